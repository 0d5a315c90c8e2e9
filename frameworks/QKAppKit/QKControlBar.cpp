/*
 * Paints the bar as one image stretched over the whole widget in both directions, or as the
 * palette's window colour while no image is set.
 */
#include "frameworks/QKAppKit/QKControlBar.h"

#include <QPainter>

QKControlBar::QKControlBar(QWidget* parent)
    : QWidget(parent)
{
}

void QKControlBar::setBarImage(const QImage& image)
{
    _barImage = image;
    update();
}

void QKControlBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (_barImage.isNull()) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    painter.drawImage(QRectF(rect()), _barImage);
}
