// Decoding bitmaps of outside data: pictures up to 100 megapixels, JPEG photos
// turned upright by their EXIF orientation; broken or larger data give an
// error, and so does a size out of all proportion to the data that claims it.
// No allocation while decoding exceeds what the picture itself needs.
#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QImage>

#include <optional>

namespace platform {

extern const QString ImageErrorDomain; // "ImageErrorDomain"

enum ImageErrorCode {
    ImageUnreadable = 1, // not a picture, or broken
    ImageTooLarge = 2, // more pixels than a picture may have
};

constexpr qint64 maximumImagePixels = 100'000'000;

std::optional<QImage> readBitmap(const QByteArray& data, Error* error = nullptr);

} // namespace platform
