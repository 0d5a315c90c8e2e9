// The backdrop of the zoom slider in the window's bottom bar: the small
// zoom-out and zoom-in images at its two ends, the slider lying on top.
#pragma once

#include <QImage>
#include <QWidget>

class RBSliderView : public QWidget {
public:
    explicit RBSliderView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage zoomLeft;
    QImage zoomRight;
};
