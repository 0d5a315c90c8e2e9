// Bitmap decoding through QImageReader. Qt refuses allocations above a global
// limit (128 MB by default) that a large scan exceeds; our reads check the
// pixel count first and raise the limit to what that picture needs just for
// the read, under a lock, putting the old limit back afterwards.
#include "platform/graphics/BitmapReading.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <mutex>

namespace platform {

const QString ImageErrorDomain = QStringLiteral("ImageErrorDomain");

std::optional<QImage> readBitmap(const QByteArray& data, Error* error)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) {
        setError(error,
            Error::withDescription(ImageErrorDomain, ImageUnreadable, "The data is not a readable picture."));
        return std::nullopt;
    }
    const qint64 pixels = qint64(size.width()) * size.height();
    if (pixels > maximumImagePixels) {
        setError(error,
            Error::withDescription(ImageErrorDomain, ImageTooLarge,
                QStringLiteral("The picture has %1 × %2 pixels, more than 100 megapixels.")
                    .arg(size.width())
                    .arg(size.height())));
        return std::nullopt;
    }
    QImage image;
    {
        static std::mutex limitLock;
        const std::lock_guard lock(limitLock);
        const int previous = QImageReader::allocationLimit();
        // Up to 8 bytes a pixel (16-bit RGBA) and a second copy for a format conversion.
        const int needed = static_cast<int>(pixels * 16 / (1 << 20) + 1);
        QImageReader::setAllocationLimit(std::max(previous, needed));
        image = reader.read();
        QImageReader::setAllocationLimit(previous);
    }
    if (image.isNull()) {
        setError(error,
            Error::withDescription(ImageErrorDomain, ImageUnreadable,
                QStringLiteral("The picture could not be read: %1.").arg(reader.errorString())));
        return std::nullopt;
    }
    return image;
}

} // namespace platform
