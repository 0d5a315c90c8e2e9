// The picture file types that Image reads, by file name extension.
#pragma once

#include <QStringList>

namespace platform {

// Lower-case extensions: Qt's image readers (with the image format plug-ins),
// PDF, EPS and PostScript, and Photoshop files.
QStringList imageFileTypes();
// Whether the extension (any case, without the dot) names a picture type we read.
bool isImageFileType(const QString& extension);

} // namespace platform
