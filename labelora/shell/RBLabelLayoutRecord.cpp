/*
 * Helpers for label layout records, which are maps from key to value. They read numbers, convert
 * lengths to points, look up paper sizes and disc label types, and check a record's numbers before
 * use. The functions keep no state between calls and return new values instead of changing the
 * record passed in. A record's lengths are in inches or millimetres depending on its paper size,
 * so usesInches() decides the factor for the whole conversion.
 */
#include "labelora/shell/RBLabelLayoutRecord.h"

#include "labelora/model/RBValueForms.h"

#include <cmath>

namespace rblayout {

// Shared by convertDimensionsToPoints(), which scales these keys, and isSafeLayoutRecord(), which
// checks them. A key added here is therefore both converted and checked.
const QStringList lengthKeys
    = { QStringLiteral("labelWidth"), QStringLiteral("labelHeight"), QStringLiteral("topMargin"),
          QStringLiteral("leftMargin"), QStringLiteral("hLabelSpace"), QStringLiteral("vLabelSpace"),
          QStringLiteral("cornerRadius"), QStringLiteral("innerDiameter"), QStringLiteral("outerDiameter") };

qint64 integerValue(const QVariantMap& record, const QString& key)
{
    return rbvalues::integerValue(record.value(key));
}

double realValue(const QVariantMap& record, const QString& key)
{
    return rbvalues::realValue(record.value(key));
}

bool isHorizontalLabelType(qint64 t)
{
    // The odd numbers from 1 to 13, and 17; 15 is not among them, so a plain odd test would not
    // do.
    return t == 1 || t == 3 || t == 5 || t == 7 || t == 9 || t == 11 || t == 13 || t == 17;
}

bool isLabelPrinterMaker(const QString& maker)
{
    return maker == QLatin1String("DYMO") || maker == QLatin1String("Seiko")
        || maker == QLatin1String("Brother");
}

bool usesInches(const QVariantMap& record)
{
    // A prefix test, so "Letter1" and "Letter2" count as inches too. A record without a paper size
    // counts as millimetres.
    return record.value(QStringLiteral("paperSize")).toString().startsWith(QLatin1String("Letter"));
}

const QList<DiscLabelType>& discLabelTypes()
{
    // Built on the first call and then shared. Identifiers cannot be worked out from the displayed
    // names: "Super Jewel Box CD Insert Front" goes with "SuperJewelBoxCDTrayInsertInside".
    static const QList<DiscLabelType> types = {
        { "CD", "CD/DVD Disc", "CDDisc" },
        { "CD", "CD Cover", "CDCover" },
        { "CD", "CD Tray Insert", "CDTrayInsert" },
        { "CD", "CD Slim Case Insert", "CDSlimCaseInsert" },
        { "CD", "CD Folding Booklet", "CDBooklet" },
        { "CD", "CD Spine", "CDSpine" },
        { "CD", "CD Core", "CDCore" },
        { "CD", "CD Mini Disc", "CDMini" },
        { "DVD", "DVD Cover", "DVDCover" },
        { "DVD", "DVD Slim Cover", "DVDSlimCover" },
        { "DVD", "DVD Insert", "DVDInsert" },
        { "DVD", "DVD Folding Booklet", "DVDBooklet" },
        { "jewel box", "Super Jewel Box CD Insert Front", "SuperJewelBoxCDTrayInsertInside" },
        { "jewel box", "Super Jewel Box CD Insert Rear", "SuperJewelBoxCDTrayInsertOutside" },
        { "jewel box", "Super Jewel Box CD Booklet", "SuperJewelBoxCDBooklet" },
        { "jewel box", "Super Jewel Box DVD Insert Front", "SuperJewelBoxDVDTrayInsertInside" },
        { "jewel box", "Super Jewel Box DVD Insert Rear", "SuperJewelBoxDVDTrayInsertOutside" },
        { "jewel box", "Super Jewel Box DVD Booklet", "SuperJewelBoxDVDBooklet" },
        { "Pappa", "Pappa Vinyl CD", "PappaVinylCD" },
        { "Pappa", "Pappa Super Coverage", "PappaSuperCD" },
        { "Pappa", "Pappa Partial Label Short", "PappaPartialShort" },
        { "Pappa", "Pappa Partial Label Medium", "PappaPartialMedium" },
        { "Pappa", "Pappa Partial Label Long", "PappaPartialLong" },
        { "Pappa", "Pappa Full Label Short", "PappaFullShort" },
        { "Pappa", "Pappa Full Label Long", "PappaFullLong" },
        { "VHS", "VHS Wrap", "VHSWrap" },
        { "VHS", "VHS Face Label", "VHSFace" },
        { "VHS", "VHS Spine Label", "VHSSpine" },
    };
    return types;
}

QString discLabelTypeForName(const QString& name)
{
    for (const DiscLabelType& t : discLabelTypes()) {
        if (t.displayName == name)
            return t.identifier;
    }
    return QString(QLatin1String(""));
}

QVariantMap convertDimensionsToPoints(const QVariantMap& record, bool swapSignDimensions, bool isDiscProject)
{
    // Disc records come back unchanged, and the swap is skipped for them as well.
    if (isDiscProject)
        return record;
    QVariantMap points = record;
    const double factor = usesInches(record) ? pointsPerInch : pointsPerMillimetre;
    // Every length key is written, even one the record lacks. The result carries no mark of its
    // new unit, so converting it again would scale it twice. At 72 points to the inch, a
    // labelWidth of 2 on Letter paper becomes 144.
    for (const QString& key : lengthKeys)
        points.insert(key, rbvalues::floatValue(record.value(key)) * factor);
    if (swapSignDimensions) {
        // The old width is kept aside because the next line overwrites it. Rows and columns change
        // places along with the sides: 2 rows of 5 columns become 5 rows of 2.
        const QVariant width = points.value(QStringLiteral("labelWidth"));
        points.insert(QStringLiteral("labelWidth"), points.value(QStringLiteral("labelHeight")));
        points.insert(QStringLiteral("labelHeight"), width);
        const QVariant rows = record.value(QStringLiteral("numRows"));
        points.insert(QStringLiteral("numRows"), record.value(QStringLiteral("numColumns")));
        points.insert(QStringLiteral("numColumns"), rows);
    }
    return points;
}

double convertStringToPoints(const QString& text, bool toPoints, double defaultMultiplier)
{
    // A unit at the end of the text overrides defaultMultiplier, which applies only when no unit
    // matches, whatever toPoints says. With toPoints false the factors give millimetres: "2 in" is
    // 50.8 and "1.5 cm" is 15. The match is case-sensitive, so "MM" counts as no unit.
    const QString t = text.trimmed();
    double factor = defaultMultiplier;
    if (t.endsWith(QLatin1String("mm")))
        factor = toPoints ? pointsPerMillimetre : 1;
    else if (t.endsWith(QLatin1String("inches")) || t.endsWith(QLatin1String("inch"))
        || t.endsWith(QLatin1String("in")))
        factor = toPoints ? pointsPerInch : 25.4;
    else if (t.endsWith(QLatin1String("cm")))
        factor = toPoints ? pointsPerCentimetre : 10;
    // The unit is still in the text here, so this relies on realValue() reading the number in
    // front of it.
    return rbvalues::realValue(t) * factor;
}

QString stripTrailingZerosFromString(const QString& text)
{
    // Without this test the zeros of a whole number would go too, and "100" would become "1".
    if (!text.contains(u'.'))
        return text;
    QString stripped = text;
    while (stripped.endsWith(u'0'))
        stripped.chop(1);
    // "12.50" is already done as "12.5", but "3.00" has become "3." and still has to lose its
    // point.
    if (stripped.endsWith(u'.'))
        stripped.chop(1);
    // Only zeros: keep a zero rather than an empty text.
    return stripped.isEmpty() ? QStringLiteral("0") : stripped;
}

QSizeF paperSizeForName(const QString& name, bool* known)
{
    struct Paper {
        const char* name;
        double width;
        double height;
    };
    // Width and height in points, so Letter is 8.5 by 11 inches at 72 points to the inch. Names
    // must match exactly.
    static constexpr Paper papers[] = {
        { "Letter", 612, 792 },
        { "Letter1", 288, 432 },
        { "Letter2", 306, 720 },
        { "Tabloid", 792, 1224 },
        { "A3", 841.68, 1190.88 },
        { "A4", 595.2755907, 841.88976399 },
        { "A4-Long", 558.72, 1190.88 },
        { "A5", 419.52755916, 595.2755907 },
        { "B4 JIS", 728.50393719, 1031.81102388 },
        { "B5", 515.90551194, 728.50393719 },
        { "A4-Half", 420.944881995, 595.2755907 },
        { "CD-R Tray C", 390.24, 676.8 },
        { "HP CD Tray", 390.24, 676.8 },
        { "Primera CD Tray", 612, 792 },
    };
    for (const Paper& p : papers) {
        if (name == QLatin1String(p.name)) {
            if (known)
                *known = true;
            return { p.width, p.height };
        }
    }
    // An unknown name still gets the Letter size, so only the known flag tells it from a real
    // match.
    if (known)
        *known = false;
    return { 612, 792 };
}

bool isSafeLayoutRecord(const QVariantMap& record, platform::Error* error)
{
    // Returns false so that a check can fail in one statement; the error is filled in only if the
    // caller passed one.
    auto refuse = [&](const QString& why) {
        if (error)
            *error = platform::Error::withDescription(QStringLiteral("RBLayoutErrorDomain"), 1,
                QStringLiteral("The paper layout cannot be used: %1.").arg(why));
        return false;
    };
    QStringList keys = lengthKeys;
    keys << QStringLiteral("pageWidth") << QStringLiteral("pageHeight");
    for (const QString& key : keys) {
        // A missing length is accepted; only values that are present are checked.
        if (!record.contains(key))
            continue;
        const QVariant value = record.value(key);
        const QString text = value.toString().trimmed().toLower();
        const double number = rbvalues::realValue(value);
        if (!std::isfinite(value.toDouble()) || text.contains(QLatin1String("inf"))
            || text.contains(QLatin1String("nan")) || !std::isfinite(number))
            return refuse(QStringLiteral("%1 is not a finite number").arg(key));
        if (number < 0)
            return refuse(QStringLiteral("%1 is negative").arg(key));
    }
    // Unlike the lengths, the counts are read even when missing. Both 0 and 1000 are accepted.
    for (const QString& key : { QStringLiteral("numRows"), QStringLiteral("numColumns") }) {
        const qint64 count = integerValue(record, key);
        if (count < 0 || count > 1000)
            return refuse(QStringLiteral("%1 is not from 0 to 1000").arg(key));
    }
    return true;
}

} // namespace rblayout
