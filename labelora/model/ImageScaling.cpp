/*
 * Resamples images by painting them onto a fresh transparent canvas. When no resampling is needed
 * the input comes back in its own format, so only a drawn result is sure to be premultiplied ARGB.
 * Encoded data are decoded first and then take the same path.
 */
#include "labelora/model/ImageScaling.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

QImage imageScaledToSize(const QImage& image, QSize target, bool proportional, bool downscaleOnly)
{
    if (image.isNull() || target.isEmpty())
        return {};
    const QSize size = image.size();
    if (downscaleOnly ? target.width() >= size.width() && target.height() >= size.height() : target == size)
        return image;
    if (proportional) {
        // A 400 by 300 image with a 200 by 200 target has scales 0.5 and 0.667; 0.5 wins and gives
        // 200 by 150. The floor of 1 keeps a very thin image from rounding to nothing.
        const double scale = std::min(double(target.width()) / size.width(), double(target.height()) / size.height());
        target = QSize(std::max(1, static_cast<int>(std::lround(size.width() * scale))),
                       std::max(1, static_cast<int>(std::lround(size.height() * scale))));
    }

    QImage scaled(target, QImage::Format_ARGB32_Premultiplied);
    if (scaled.isNull())
        return {};  // too large to allocate
    scaled.fill(Qt::transparent);
    QPainter painter(&scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(target)), image, QRectF(image.rect()));
    return scaled;
}

QImage imageWithData(const QByteArray& data, QSize target, bool proportional, bool downscaleOnly)
{
    return imageScaledToSize(QImage::fromData(data), target, proportional, downscaleOnly);
}

QImage bitmapImageRep(const QImage& image)
{
    return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage forcedBitmapImageRep(const QImage& image)
{
    return bitmapImageRep(image);
}
