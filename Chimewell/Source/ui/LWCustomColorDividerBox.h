// The line under the agenda's heading, on the agenda's own background.
#pragma once

#include <QColor>
#include <QWidget>

class LWCustomColorDividerBox : public QWidget {
public:
    explicit LWCustomColorDividerBox(QWidget* parent = nullptr);

    QColor borderColor() const { return _borderColor; }
    void setBorderColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _borderColor = Qt::white;
};
