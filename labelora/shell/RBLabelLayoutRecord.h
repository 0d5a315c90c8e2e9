// The label layout record (a dictionary describing one sheet) as the wizard
// reads it: label type codes, disc label types, conversion of card-stock
// values to points, and the check that refuses records unsafe to lay out.
#pragma once

#include "platform/foundation/Error.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

namespace rblayout {

constexpr double pointsPerInch = 72;
constexpr double pointsPerMillimetre = 2.83464567;
constexpr double pointsPerCentimetre = 28.3464567;

// The lengths of a record, in the order the card-stock conversion lists them.
extern const QStringList lengthKeys;

// A record's number by its integer or floating-point value (numbers or
// decimal strings); a missing key reads as 0.
qint64 integerValue(const QVariantMap& record, const QString& key);
double realValue(const QVariantMap& record, const QString& key);

// 1, 3, 5, 7, 9, 11, 13 and 17 lay a sheet out horizontally.
bool isHorizontalLabelType(qint64 labelType);
// "DYMO", "Seiko" or "Brother".
bool isLabelPrinterMaker(const QString& maker);
// The sheet's lengths are inches when its paper size begins with "Letter".
bool usesInches(const QVariantMap& record);

struct DiscLabelType {
    QString group; // "CD", "DVD", "jewel box", "Pappa", "VHS"
    QString displayName;
    QString identifier;
};
// In the order and groups of the label type pop-up.
const QList<DiscLabelType>& discLabelTypes();
// The identifier for a display name; empty for any other name.
QString discLabelTypeForName(const QString& name);

// A card-stock record in points (lengths times 72 for "Letter" sheets, else
// times the points of a millimetre, each read through single precision);
// swap trades width with height and rows with columns. Disc records come back
// as they are.
QVariantMap convertDimensionsToPoints(const QVariantMap& record, bool swapSignDimensions, bool isDiscProject);
// The string's value times the factor its ending names ("mm", "cm", "in",
// "inch", "inches"), to points or to millimetres; else the default factor.
double convertStringToPoints(const QString& text, bool toPoints, double defaultMultiplier);
// "2.6250" gives "2.625" and "1.00" gives "1"; only digits after a decimal
// point are stripped ("100" stays), and "0.000" gives "0".
QString stripTrailingZerosFromString(const QString& text);

// The page size in points of a paper name ("Letter", "A4", "CD-R Tray C" …);
// Letter size and *known NO for a name the table lacks.
QSizeF paperSizeForName(const QString& name, bool* known = nullptr);

// Records from outside (saved custom layouts, a design's layout) must have
// finite numbers, no negative sizes and at most 1000 rows and columns before a
// preview or a renderer loops over them; false and an error otherwise.
bool isSafeLayoutRecord(const QVariantMap& record, platform::Error* error = nullptr);

} // namespace rblayout
