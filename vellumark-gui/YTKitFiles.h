// Files of the kits in the library folder: paths checked to stay inside
// their kit, the bytes a grid cell or a preview shows, and image sizes in
// points.
#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

namespace YTKitFiles {

// «library»/Kits/‹kit›, or nullopt when the kit's folder name is not a plain
// name of a folder entry that stays inside Kits.
std::optional<QString> kitFolder(const QString& kitFilename, platform::Error* error = nullptr);
// «library»/Kits/‹kit›/‹subfolder›/‹name› (no subfolder when empty), when
// every step stays inside the one before it, links followed; else nullopt.
std::optional<QString> kitItemPath(const QString& kitFilename, const QString& subfolder, const QString& name,
    platform::Error* error = nullptr);

// The bytes of the first of the kit's files that reads as a regular file;
// empty when none does. For worker threads: it touches only the file system.
QByteArray firstReadableFile(const QString& kitFilename, const QString& subfolder, const QStringList& names);
QImage firstReadableImage(const QString& kitFilename, const QString& subfolder, const QStringList& names);

// A picture's size in points: pixels × 72 ÷ its resolution, 72 dpi when it
// has none; a zero size when the bytes give no picture.
QSizeF imageSizeInPoints(const QByteArray& bytes);
// The size of the picture file at path in the platform's text form, "{0, 0}"
// when it cannot be read.
QString imageSizeString(const QString& path);

// The largest image file read.
constexpr qint64 maximumImageFileSize = 256 * 1024 * 1024;

} // namespace YTKitFiles
