/*
 * Reads an image file, shrinks the picture if needed and encodes it as PNG whatever its format
 * was; an unreadable file or image gives none.
 */
#include "Organizer/Source/contacts/LWContactPicture.h"

#include "platform/foundation/FileOperations.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <cmath>

QSize LWContactPicture::scaledSize(QSize size)
{
    const double w = size.width();
    const double h = size.height();
    // The longer side becomes 256 and the other is rounded down: 300 × 100 has the ratio 3, and
    // 256 / 3 = 85.3 gives 256 × 85.
    if (w > maximumSide && w > h)
        return { maximumSide, int(std::floor(maximumSide / (w / h))) };
    if (h > maximumSide && w < h)
        return { int(std::floor(w / h * maximumSide)), maximumSide };
    if (w > maximumSide && w == h)
        return { maximumSide, maximumSide };
    return size;
}

std::optional<QByteArray> LWContactPicture::imageDataFromFile(const QString& path)
{
    // Larger files are no picture a user would choose for a card.
    constexpr qint64 maximumFileSize = qint64(64) << 20;
    std::optional<QByteArray> bytes = platform::readRegularFile(path, maximumFileSize);
    if (!bytes)
        return std::nullopt;
    QBuffer file(&*bytes);
    file.open(QIODevice::ReadOnly);
    QImageReader reader(&file);
    // Applies the orientation stored in the file. It must be set before read, so that the size
    // measured below is that of the turned picture.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    const QSize size = scaledSize(image.size());
    // scaledSize has already kept the proportions, so the image is fitted to exactly that size.
    if (size != image.size())
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return std::nullopt;
    return data;
}
