/*
 * Turns pictures into thumbnails and decodes stored ones, checking the claimed size before any
 * pixels are read.
 */
#include "labelora/shell/RBLibraryThumbnails.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <algorithm>

QImage RBThumbnailFromImage(const QImage& image)
{
    if (image.isNull() || (image.width() <= RBThumbnailSide && image.height() <= RBThumbnailSide))
        return image;
    // The longer side decides the scale, which keeps the proportions: 400 by 200 gives 0.3, so 120
    // by 60, drawn 30 down from the top with transparent bands above and below.
    const double f = double(RBThumbnailSide) / std::max(image.width(), image.height());
    const QSizeF size(f * image.width(), f * image.height());
    QImage thumbnail(RBThumbnailSide, RBThumbnailSide, QImage::Format_ARGB32_Premultiplied);
    thumbnail.fill(Qt::transparent);
    QPainter painter(&thumbnail);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(
        QRectF(QPointF((RBThumbnailSide - size.width()) / 2, (RBThumbnailSide - size.height()) / 2), size),
        image);
    return thumbnail;
}

QImage RBImageFromThumbnailData(const QByteArray& data)
{
    if (data.isEmpty())
        return {};
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // Our thumbnails are PNG: told so, the reader skips guessing the format.
    QImageReader reader(&buffer, bytes.startsWith("\x89PNG") ? QByteArrayLiteral("png") : QByteArray());
    // The reader takes this size without decoding the picture. A format that cannot report one
    // gives an invalid size and is refused too.
    const QSize claimed = reader.size();
    if (!claimed.isValid() || claimed.width() > RBMaximumThumbnailPixels
        || claimed.height() > RBMaximumThumbnailPixels)
        return {};
    QImage image;
    if (!reader.read(&image) || image.size() != claimed)
        return {};
    return image;
}
