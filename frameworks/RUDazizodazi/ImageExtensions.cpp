// Image variants: more transparent, or tinted in one colour.
#include "frameworks/RUDazizodazi/ImageExtensions.h"

#include <QPainter>

#include <algorithm>

QImage imageWithAlpha(const QImage& image, double alpha)
{
    if (image.isNull())
        return image;
    QImage result(image.size(), QImage::Format_ARGB32_Premultiplied);
    // The ratio must match the source: 200 pixels at ratio 2 are drawn 100 units wide, which fills
    // the result only at the same ratio.
    result.setDevicePixelRatio(image.devicePixelRatio());
    // A new QImage has undefined pixels, and the drawing below blends with what is there.
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setOpacity(std::clamp(alpha, 0.0, 1.0));
    painter.drawImage(QPoint(0, 0), image);
    return result;
}

QImage tintedImageWithColor(const QImage& image, const QColor& color)
{
    if (image.isNull())
        return image;
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&result);
    // SourceIn scales the fill by the alpha already in the image: an opaque colour on a pixel of
    // alpha 128 gives alpha 128.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRect(QPoint(0, 0), image.size()), color);
    return result;
}
