// The value forms of design and graphic dictionaries. Designs are old-style
// text property lists, so numbers and flags come back as text; other
// property-list forms give real numbers. Everything is read and written in the
// C locale, and a value of the wrong kind reads as 0, NO or absent.
#pragma once

#include "platform/foundation/Archive.h"
#include "platform/foundation/Color.h"

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace rbvalues {

// True for the numbers of binary and XML property lists (booleans included).
bool isNumber(const QVariant& value);

// The decimal number the text begins with (after blanks), or the number
// itself; 0 when there is none or it is out of range.
double realValue(const QVariant& value);
// The integer the text begins with (after blanks; "1e3" gives 1), or the
// number itself, limited to the 64-bit range; 0 when there is none.
qint64 integerValue(const QVariant& value);
// realValue read through single precision and widened; what a float cannot
// hold reads as 0.
double floatValue(const QVariant& value);
// YES for a true number, or for text that begins (after blanks and zeros) with
// Y, y, T, t or a digit 1 to 9.
bool boolValue(const QVariant& value);
// A flag is YES exactly when it is the text "YES".
bool flagValue(const QVariant& value);
QString flagString(bool flag);

// A picture decoded from file data by a raster codec only: a vector picture
// could draw in other files. A null image when the data holds none.
QImage rasterPicture(const QByteArray& data);
// The same for a regular file of at most a design package's picture size; null
// for a file that is missing, too large or no raster picture.
QImage rasterPictureFile(const QString& path);

// Readers of one key of a dictionary. Each answers nullopt for an absent key
// and, but for flags, for a value of the wrong kind.
std::optional<bool> readFlag(const QVariantMap& d, const QString& key);
std::optional<qint64> readInteger(const QVariantMap& d, const QString& key);
// Read through single precision and widened.
std::optional<double> readReal(const QVariantMap& d, const QString& key);
// A string that is there is never the missing string, empty or not.
std::optional<QString> readString(const QVariantMap& d, const QString& key);
std::optional<QRectF> readRect(const QVariantMap& d, const QString& key);
std::optional<QPointF> readPoint(const QVariantMap& d, const QString& key);
std::optional<QByteArray> readData(const QVariantMap& d, const QString& key);
// nullptr when the data holds no colour.
std::optional<platform::ColorRef> readColor(const QVariantMap& d, const QString& key, platform::ArchiveKind kind);
// A null image when no picture can be made from the data.
std::optional<QImage> readPicture(const QVariantMap& d, const QString& key);

} // namespace rbvalues
