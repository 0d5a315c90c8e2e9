/*
 * Draws the stored vector picture either straight into a given painter or onto a white bitmap made
 * for it.
 */
#include "labelora/model/RBBarcodeImageRep.h"

#include <QPainter>

#include <cmath>

QImage RBBarcodeImageRep::bitmap(QSize pixels) const
{
    if (_picture.isNull())
        return {};
    // Rounding up keeps the far edge: 100.2 by 40 points gives 101 by 40 pixels.
    if (pixels.isEmpty())
        pixels = QSize(int(std::ceil(_picture.size().width())), int(std::ceil(_picture.size().height())));
    QImage image(pixels, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(Qt::white);
    QPainter painter(&image);
    _picture.draw(painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    return image;
}

void RBBarcodeImageRep::drawInRect(QPainter& painter, const QRectF& rect) const
{
    _picture.draw(painter, rect);
}
