// A bar along the bottom of a window drawn from one image stretched across
// its width; its controls are placed by their frames.
#pragma once

#include <QImage>
#include <QWidget>

class QKControlBar : public QWidget {
public:
    explicit QKControlBar(QWidget* parent = nullptr);

    void setBarImage(const QImage& image);
    QImage barImage() const { return _barImage; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage _barImage;
};
