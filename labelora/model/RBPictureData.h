// Pictures of a design read from their data or files for the picture fields:
// bitmaps up to 100 megapixels turned upright, PDF and EPS with their vector
// data (their bitmaps one pixel a point), Photoshop data flattened. Data that make
// no picture give a null image and a warning naming the file.
#pragma once

#include "platform/graphics/Image.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace rbpictures {

// name says in the warning where the data came from.
platform::ImageRef imageFromData(const QByteArray& data, const QString& name);
// The same picture's bitmap.
QImage pictureFromData(const QByteArray& data, const QString& name);
QImage pictureFromFile(const QString& path);
// The picture of a regular file, vectors kept; null with a warning when it does not read.
platform::ImageRef imageFromFile(const QString& path);

// Whether the data are a picture the suite reads (told by content).
bool isPictureData(const QByteArray& data);

// Whether the file name's extension is one of a format converted inside a package (EPS, Photoshop).
bool needsConversion(const QString& fileName);

} // namespace rbpictures
