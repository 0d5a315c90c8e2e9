// Picture formats told by their content, never by a file name.
#pragma once

#include <QByteArray>

namespace platform {

enum class ImageFormat { Unknown, JPEG, PNG, TIFF, GIF, BMP, WebP, PDF, EPS, PSD };

ImageFormat imageFormatOfData(const QByteArray& data);

// A DOS EPS file's PostScript section, or the data itself for plain PostScript;
// empty when the binary header points outside the data.
QByteArray postScriptOfEPS(const QByteArray& data);

} // namespace platform
