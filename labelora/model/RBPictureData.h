// Pictures of a design read from their data or files as the bitmaps the
// picture fields hold: bitmaps up to 100 megapixels turned upright, PDF and
// EPS rendered at one pixel a point, Photoshop data flattened. Data that make
// no picture give a null image and a warning naming the file.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace rbpictures {

// name says in the warning where the data came from.
QImage pictureFromData(const QByteArray& data, const QString& name);
QImage pictureFromFile(const QString& path);

// Whether the data are a picture the suite reads (told by content).
bool isPictureData(const QByteArray& data);

// Whether the file name's extension is one of a format converted inside a package (EPS, Photoshop).
bool needsConversion(const QString& fileName);

} // namespace rbpictures
