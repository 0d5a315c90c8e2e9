// Bitmap decoding through QImageReader. Qt refuses allocations above a global
// limit (128 MB by default) that a large scan exceeds; our reads check the
// pixel count first and raise the limit to what that picture needs just for
// the read, under a lock, putting the old limit back afterwards.
#include "platform/graphics/BitmapReading.h"

#include <QBuffer>
#include <QImageReader>

#include <mutex>

namespace platform {

const QString ImageErrorDomain = QStringLiteral("ImageErrorDomain");

namespace {

// A picture of up to this many pixels may come from any file; a larger one
// needs a file of at least one byte for each so many pixels. No codec packs
// real pictures tighter (GIF at most some 2,700 pixels a byte, PNG some
// 8,000 for one bit a pixel), while a few bytes may claim any size.
constexpr qint64 pixelsOfAnyFile = 16'000'000;
constexpr qint64 pixelsPerByte = 20'000;
// The most one pixel may take while it is decoded (16-bit RGBA).
constexpr qint64 bytesPerPixel = 8;

} // namespace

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
    if (pixels > pixelsOfAnyFile && pixels / pixelsPerByte > data.size()) {
        setError(error,
            Error::withDescription(ImageErrorDomain, ImageTooLarge,
                QStringLiteral("The picture claims %1 × %2 pixels, out of all proportion to its %3 bytes.")
                    .arg(size.width())
                    .arg(size.height())
                    .arg(data.size())));
        return std::nullopt;
    }
    QImage image;
    {
        static std::mutex limitLock;
        const std::lock_guard lock(limitLock);
        const int previous = QImageReader::allocationLimit();
        // No allocation of the decoder may exceed what the picture itself needs.
        const int needed = static_cast<int>(pixels * bytesPerPixel / (1 << 20) + 1);
        QImageReader::setAllocationLimit(needed);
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
