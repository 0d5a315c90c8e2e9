// A dark rounded button whose title is drawn in a colour of its own (white
// on the cover-flow window).
#pragma once

#include <QColor>
#include <QPushButton>

class QKCompImageButton : public QPushButton {
public:
    explicit QKCompImageButton(const QString& title = {}, QWidget* parent = nullptr);

    void setTitleColor(const QColor& color);
    QColor titleColor() const { return _titleColor; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _titleColor = Qt::black;
};
