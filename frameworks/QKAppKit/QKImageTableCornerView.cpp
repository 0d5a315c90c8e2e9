/*
 * Paints its image over the whole widget without keeping the proportions, or the palette's button
 * colour while no image is set.
 */
#include "frameworks/QKAppKit/QKImageTableCornerView.h"

#include <QPainter>

QKImageTableCornerView::QKImageTableCornerView(QWidget* parent)
    : QWidget(parent)
{
}

void QKImageTableCornerView::setImage(const QImage& image)
{
    _image = image;
    update();
}

void QKImageTableCornerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (_image.isNull())
        painter.fillRect(rect(), palette().color(QPalette::Button));
    else
        painter.drawImage(QRectF(rect()), _image);
}
