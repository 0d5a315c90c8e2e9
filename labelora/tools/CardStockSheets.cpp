// The checks of a sheet use a tolerance of 0.5 mm; a label slightly longer
// than its pitch is cut to the pitch so that every label keeps its place.
#include "CardStockSheets.h"

#include <QList>
#include <QPointF>
#include <QVariantList>

#include <algorithm>
#include <cmath>

namespace {

// Template lengths are in points, 72 to the inch, and an inch is 25.4 mm. Dividing by this gives
// millimetres.
constexpr double pointsPerMillimetre = 72 / 25.4;
// About 1.417 points, since it is compared with lengths in points.
constexpr double tolerance = 0.5 * pointsPerMillimetre;

struct Paper {
    const char* glabelsId;
    const char* paperSize;
    double width;
    double height;
};

// The paper names the document window knows, with their sizes in points.
constexpr Paper papers[] = {
    { "US-Letter", "Letter", 612, 792 },
    { "A4", "A4", 595.2755907, 841.88976399 },
    { "A3", "A3", 841.68, 1190.88 },
    { "A5", "A5", 419.52755916, 595.2755907 },
};

// Matches the template's paper id exactly, case included. The result points into the constant
// table, so the caller must not free it, and it is null for an unknown id such as "Other".
const Paper* paperForId(const QString& id)
{
    for (const Paper& p : papers) {
        if (id == QLatin1String(p.glabelsId))
            return &p;
    }
    return nullptr;
}

// Shortens a fixed-point number: "1.500" becomes "1.5" and "2.000" becomes "2". Zeros are cut only
// when there is a decimal point, as "100" would otherwise turn into "1". A tiny negative length
// printed as "-0.000" ends up as "-0" and is written as "0".
QString strippedDecimal(QString text)
{
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

// Looks for substrings, not whole words, and ignores case, so "badge" also matches "Badges". Keep
// new search words specific enough for that.
bool containsAny(const QString& text, std::initializer_list<const char*> words)
{
    return std::any_of(words.begin(), words.end(),
        [&](const char* w) { return text.contains(QLatin1String(w), Qt::CaseInsensitive); });
}

// Gives the one spelling of a maker that the rest of the code compares with and builds file names
// from. A slash is replaced because it would act as a path separator in a file name.
QString makerName(const QString& brand)
{
    if (brand.compare(QLatin1String("Dymo"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("DYMO");
    QString name = brand;
    name.replace(u'/', u'-');
    return name;
}

// Compares case-sensitively, so it expects a name that has already passed through makerName, which
// turns any spelling of "Dymo" into "DYMO".
bool isLabelPrinter(const QString& maker)
{
    return maker == QLatin1String("DYMO") || maker == QLatin1String("Brother");
}

// The label project a grid sheet belongs to, by its description and categories.
QString labelProject(const GlabelsTemplate& t)
{
    // The first match wins, so the order of the tests is part of the result: specific uses come
    // before the broad mail test. A sheet in category "mail" described as "Diskette mailing
    // labels" becomes "Diskette Labels", not "Address Labels". Categories must match whole, while
    // description words match anywhere.
    const QString& d = t.description;
    auto has = [&](const char* category) { return t.categories.contains(QLatin1String(category)); };
    if (has("name-badge") || containsAny(d, { "badge" }))
        return QStringLiteral("Name Badge Labels");
    if (has("filing") || containsAny(d, { "file folder", "filing" }))
        return QStringLiteral("File Folder Labels");
    if (containsAny(d, { "video", "vhs" }))
        return QStringLiteral("Video Tape Labels");
    if (containsAny(d, { "audio", "cassette" }))
        return QStringLiteral("Audio Tape Labels");
    if (containsAny(d, { "zip disk", "zip-disk" }))
        return QStringLiteral("Zip Disk Labels");
    if (containsAny(d, { "diskette", "floppy", "3.5\"", "3.5''" }))
        return QStringLiteral("Diskette Labels");
    if (containsAny(d, { "color coding", "colour coding", "color-coding" }))
        return QStringLiteral("Color Coding Labels");
    if (containsAny(d, { "permanent" }))
        return QStringLiteral("Permanent ID Labels");
    if (has("mail") || containsAny(d, { "address", "shipping", "mailing" }))
        return QStringLiteral("Address Labels");
    return QStringLiteral("MultiUse Labels");
}

// The disc label type of a rectangular media label, or empty when it is none.
QString discTypeForMediaRectangle(const QString& d)
{
    // The order decides when several words occur: "CD jewel case booklet" is a CDBooklet, because
    // "booklet" is tested before "case". A spine has a single type, whether or not the text
    // mentions a DVD.
    const bool dvd = containsAny(d, { "dvd" });
    if (containsAny(d, { "spine" }))
        return QStringLiteral("CDSpine");
    if (containsAny(d, { "booklet" }))
        return dvd ? QStringLiteral("DVDBooklet") : QStringLiteral("CDBooklet");
    if (containsAny(d, { "insert", "inlay", "tray" }))
        return dvd ? QStringLiteral("DVDInsert") : QStringLiteral("CDTrayInsert");
    if (containsAny(d, { "cover", "case", "jewel" }))
        return dvd ? QStringLiteral("DVDCover") : QStringLiteral("CDCover");
    return {};
}

// Takes the diameter in points, not the radius, and sorts it by size in millimetres with inclusive
// lower limits: 117 mm gives CDDisc, 78 mm CDMini and 41 mm CDCore. It never returns an empty
// string, so every disc template takes the disc branch of cardStockSheetFromTemplate.
QString discTypeForDisc(double outerDiameter)
{
    const double mm = outerDiameter / pointsPerMillimetre;
    if (mm >= 100)
        return QStringLiteral("CDDisc");
    if (mm >= 60)
        return QStringLiteral("CDMini");
    return QStringLiteral("CDCore");
}

// Builds a fresh result that carries just the reason, so a record the caller has partly filled is
// left behind when a template is rejected late.
CardStockResult dropped(const QString& reason)
{
    CardStockResult r;
    r.dropReason = reason;
    return r;
}

QString millimetres(double points)
{
    return cardStockLengthText(points, false);
}

// Every label of every layout as disc label entries, in millimetres.
QVariantList discLabels(const GlabelsTemplate& t, const QString& type, double w, double h)
{
    QVariantList labels;
    for (const GlabelsLayout& l : t.layouts) {
        // Labels are listed layout by layout, row by row and left to right within a row. Each
        // origin is the layout's start plus whole pitches.
        for (int row = 0; row < l.ny; ++row) {
            for (int column = 0; column < l.nx; ++column) {
                QVariantMap entry;
                entry.insert(QStringLiteral("labelType"), type);
                entry.insert(QStringLiteral("x"), millimetres(l.x0 + column * l.dx));
                entry.insert(QStringLiteral("y"), millimetres(l.y0 + row * l.dy));
                entry.insert(QStringLiteral("width"), millimetres(w));
                entry.insert(QStringLiteral("height"), millimetres(h));
                // A disc entry carries two diameters, doubled from the template's radii, where
                // other shapes carry a corner radius.
                if (t.shape == GlabelsShape::Disc) {
                    entry.insert(QStringLiteral("outerDiameter"), millimetres(2 * t.radius));
                    entry.insert(QStringLiteral("innerDiameter"), millimetres(2 * t.hole));
                } else {
                    entry.insert(QStringLiteral("cornerRadius"), millimetres(t.round));
                }
                labels.append(entry);
            }
        }
    }
    return labels;
}

// Whether two labels of the sheet's layouts cover the same place by more than
// the tolerance: discs by their circles, other shapes by their frames.
bool labelsOverlap(const GlabelsTemplate& t, double w, double h)
{
    QList<QPointF> origins;
    for (const GlabelsLayout& l : t.layouts) {
        for (int row = 0; row < l.ny; ++row)
            for (int column = 0; column < l.nx; ++column)
                origins.append(QPointF(l.x0 + column * l.dx, l.y0 + row * l.dy));
    }
    const bool round = t.shape == GlabelsShape::Disc || t.shape == GlabelsShape::Round;
    const double diameter = 2 * t.radius;
    // Compares each pair once, across layouts as well, because labels of different layouts can
    // collide even if each layout is sound by itself.
    for (qsizetype i = 0; i < origins.size(); ++i) {
        for (qsizetype j = i + 1; j < origins.size(); ++j) {
            const QPointF d = origins[j] - origins[i];
            if (round) {
                // The origins are frame corners, but with equal discs their distance equals that
                // of the centres. Discs of 117 mm set 100 mm across and 70 mm down are about 122
                // mm apart and do not overlap, although their square frames do.
                if (std::hypot(d.x(), d.y()) < diameter - tolerance)
                    return true;
            } else if (std::abs(d.x()) < w - tolerance && std::abs(d.y()) < h - tolerance) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

// Writes millimetres with up to three decimals, or inches when asked: 72 points give "25.4" or
// "1".
QString cardStockLengthText(double points, bool inches)
{
    if (!inches)
        return strippedDecimal(QString::number(points / pointsPerMillimetre, 'f', 3));
    const double value = points / 72;
    const double thirtySeconds = std::round(value * 32);
    // Inch sizes within a thousandth of a 32nd are snapped to it, which removes rounding noise.
    // Five decimals hold any 32nd exactly, as 1/32 is 0.03125. So 189 points give 84/32, written
    // "2.625", while 100 points are no 32nd and give "1.3889".
    if (std::abs(value * 32 - thirtySeconds) < 1e-3)
        return strippedDecimal(QString::number(thirtySeconds / 32, 'f', 5));
    return strippedDecimal(QString::number(value, 'f', 4));
}

// Turns one template into a sheet record, or into a result with a drop reason. Shape and size
// checks come first, then one of three branches fills the record: a label printer's single label,
// a disc sheet that lists each label, or a regular grid given by margins and gaps. Only a finished
// branch sets kept.
CardStockResult cardStockSheetFromTemplate(const GlabelsTemplate& t)
{
    if (t.shape == GlabelsShape::None)
        return dropped(t.equiv.isEmpty() ? QStringLiteral("no readable label shape")
                                         : QStringLiteral("equivalent of an unknown part"));
    if (t.shapeCount > 1)
        return dropped(QStringLiteral("several label shapes"));
    if (t.layouts.isEmpty())
        return dropped(QStringLiteral("no layout"));

    const QString maker = makerName(t.brand);
    // Both conditions are needed: a sheet by the same maker on a known paper size goes on to the
    // page branches.
    const bool labelPrinter = isLabelPrinter(maker) && t.paperId == QLatin1String("Other");
    const bool media = t.categories.contains(QLatin1String("media"));

    double w = t.width;
    double h = t.height;
    // Round labels are described by their radius alone, so the frame is the square around the
    // circle. A disc may state its own width or height, and only a missing one is replaced by the
    // diameter.
    if (t.shape == GlabelsShape::Round) {
        w = h = 2 * t.radius;
    } else if (t.shape == GlabelsShape::Disc) {
        if (w <= 0)
            w = 2 * t.radius;
        if (h <= 0)
            h = 2 * t.radius;
    }
    // Written as a negated test so that NaN is rejected along with zero and negative sizes.
    if (!(w > 0 && h > 0))
        return dropped(QStringLiteral("label without a size"));
    if (t.round > std::min(w, h) / 2 + tolerance)
        return dropped(QStringLiteral("corner radius above half the shorter side"));
    // A radius slightly too large has passed the check above and is cut to half the shorter side:
    // on a label 20 points high, 11 is accepted and becomes 10.
    const double cornerRadius = std::min(t.round, std::min(w, h) / 2);
    if (t.shape == GlabelsShape::Disc && !(t.hole < t.radius))
        return dropped(QStringLiteral("hole not inside the disc"));

    CardStockResult result;
    // A reference into the result, so every insert below lands in the sheet that is returned.
    QVariantMap& r = result.sheet.record;
    r.insert(QStringLiteral("paperManufacturer"), maker);
    r.insert(QStringLiteral("paperCode"), t.part);
    r.insert(QStringLiteral("description"), t.description);
    r.insert(QStringLiteral("startLabel"), qint64(1));
    r.insert(QStringLiteral("labelDirection"), qint64(1));

    // Must come before the paper lookup, because these templates have the paper id "Other", which
    // the table does not hold.
    if (labelPrinter) {
        // One label per page, as the printer feeds it.
        if (t.layouts.size() != 1 || t.layouts[0].nx * t.layouts[0].ny != 1)
            return dropped(QStringLiteral("label-printer template with several labels"));
        const QString project = labelProject(t);
        result.sheet.projectFolders = { project,
            maker == QLatin1String("DYMO") ? QStringLiteral("All DYMO") : QStringLiteral("All Brother") };
        result.sheet.makerFile = maker;
        r.insert(QStringLiteral("documentType"), qint64(1));
        r.insert(QStringLiteral("category"), QStringLiteral("Address Labels"));
        r.insert(QStringLiteral("paperSize"), QStringLiteral("A4"));
        r.insert(QStringLiteral("labelType"), qint64(5));
        // Lengths in this branch are written in millimetres, whatever units the template's maker
        // uses.
        r.insert(QStringLiteral("labelWidth"), millimetres(w));
        r.insert(QStringLiteral("labelHeight"), millimetres(h));
        r.insert(QStringLiteral("numRows"), qint64(0));
        r.insert(QStringLiteral("numColumns"), qint64(1));
        for (const char* key : { "topMargin", "leftMargin", "hLabelSpace", "vLabelSpace", "innerDiameter" })
            r.insert(QLatin1String(key), QStringLiteral("0"));
        r.insert(QStringLiteral("cornerRadius"), millimetres(cornerRadius));
        r.insert(QStringLiteral("outerDiameter"),
            t.shape == GlabelsShape::Round ? millimetres(w) : QStringLiteral("0"));
        // A square label counts as Landscape, since only a height above the width gives Portrait.
        r.insert(
            QStringLiteral("orientation"), h > w ? QStringLiteral("Portrait") : QStringLiteral("Landscape"));
        r.insert(QStringLiteral("printableWidth"), millimetres(w));
        r.insert(QStringLiteral("printableHeight"), millimetres(h));
        result.kept = true;
        return result;
    }

    const Paper* paper = paperForId(t.paperId);
    if (!paper)
        return dropped(QStringLiteral("paper size not in the paper table (%1)").arg(t.paperId));
    // Letter sheets are written in inches and all other papers in millimetres. The text helper
    // below keeps one record's page lengths in one unit.
    const bool inches = QLatin1String(paper->paperSize) == QLatin1String("Letter");
    auto text = [&](double points) { return cardStockLengthText(points, inches); };

    // Every label of every layout lies on the page.
    for (const GlabelsLayout& l : t.layouts) {
        if (l.nx < 1 || l.ny < 1)
            return dropped(QStringLiteral("layout without labels"));
        // Caps the counts before the disc branch expands every label into a list and compares them
        // in pairs.
        if (l.nx > 1000 || l.ny > 1000)
            return dropped(QStringLiteral("more than 1000 rows or columns"));
        // Checks the first label's near edges and the last label's far edges. On Letter, three
        // columns from 13.5 with pitch 200 and width 189 end at 13.5 + 400 + 189 = 602.5, within
        // 612.
        if (l.x0 < -tolerance || l.y0 < -tolerance || l.x0 + (l.nx - 1) * l.dx + w > paper->width + tolerance
            || l.y0 + (l.ny - 1) * l.dy + h > paper->height + tolerance)
            return dropped(QStringLiteral("labels off the page"));
    }

    // A non-empty type selects the disc branch. A rectangle needs both the "media" category and a
    // telling word in its description, and otherwise goes on as an ordinary grid label.
    QString discType;
    if (t.shape == GlabelsShape::Disc)
        discType = discTypeForDisc(2 * t.radius);
    else if (media && t.shape == GlabelsShape::Rectangle)
        discType = discTypeForMediaRectangle(t.description);

    if (!discType.isEmpty()) {
        if (labelsOverlap(t, w, h))
            return dropped(QStringLiteral("overlapping labels"));
        // One maker entry in the wizard: a maker's Letter and A4 disc sheets share a file.
        result.sheet.projectFolders = { QStringLiteral("Disc Labels") };
        result.sheet.makerFile = maker;
        r.insert(QStringLiteral("documentType"), qint64(1));
        r.insert(QStringLiteral("category"), QStringLiteral("Disc Labels"));
        r.insert(QStringLiteral("paperSize"), QLatin1String(paper->paperSize));
        r.insert(QStringLiteral("labelType"), qint64(17));
        r.insert(QStringLiteral("labelWidth"), text(w));
        r.insert(QStringLiteral("labelHeight"), text(h));
        // The counts are fixed at 1 because the real positions are in the labels list. Its entries
        // are in millimetres even on Letter, where labelWidth and labelHeight above are in inches.
        r.insert(QStringLiteral("numRows"), qint64(1));
        r.insert(QStringLiteral("numColumns"), qint64(1));
        r.insert(QStringLiteral("rotateLabels"), QStringLiteral("NO"));
        r.insert(QStringLiteral("labels"), discLabels(t, discType, w, h));
        result.kept = true;
        return result;
    }

    // A grid record has room for one set of margins, counts and gaps, so it cannot describe a
    // second layout.
    if (t.layouts.size() != 1)
        return dropped(QStringLiteral("several layouts on a grid sheet"));
    if (t.shape == GlabelsShape::Disc)
        return dropped(QStringLiteral("disc label"));

    const GlabelsLayout& l = t.layouts[0];
    // A label at most the tolerance longer than its pitch is cut to the pitch.
    if (l.nx > 1 && w > l.dx) {
        // The pitch matters only with more than one column. At pitch 189 a width of 190 is cut to
        // 189, while 191 exceeds 190.417 and drops the sheet.
        if (w > l.dx + tolerance)
            return dropped(QStringLiteral("overlapping labels"));
        w = l.dx;
    }
    if (l.ny > 1 && h > l.dy) {
        if (h > l.dy + tolerance)
            return dropped(QStringLiteral("overlapping labels"));
        h = l.dy;
    }
    const QString project = labelProject(t);
    result.sheet.projectFolders = { project };
    if (maker == QLatin1String("Avery"))
        result.sheet.projectFolders.append(QStringLiteral("All Avery"));
    // The suffix follows the unit, not the exact paper, so A3 and A5 sheets also go to the maker's
    // "-A4" file.
    result.sheet.makerFile = maker + (inches ? QStringLiteral("-Letter") : QStringLiteral("-A4"));
    r.insert(QStringLiteral("documentType"), qint64(1));
    r.insert(QStringLiteral("category"), QStringLiteral("Address Labels"));
    r.insert(QStringLiteral("paperSize"), QLatin1String(paper->paperSize));
    r.insert(QStringLiteral("labelType"), qint64(cornerRadius > 0 ? 3 : 1));
    r.insert(QStringLiteral("labelWidth"), text(w));
    r.insert(QStringLiteral("labelHeight"), text(h));
    r.insert(QStringLiteral("numRows"), qint64(l.ny));
    r.insert(QStringLiteral("numColumns"), qint64(l.nx));
    r.insert(QStringLiteral("topMargin"), text(l.y0));
    r.insert(QStringLiteral("leftMargin"), text(l.x0));
    // The record stores the gap between labels, not the pitch: pitch 198 and width 189 leave 9
    // points, "0.125" in inches. It uses the width after the cut above, so a trimmed label gets a
    // gap of 0, as does a single column.
    r.insert(QStringLiteral("hLabelSpace"), text(l.nx > 1 ? std::max(0.0, l.dx - w) : 0));
    r.insert(QStringLiteral("vLabelSpace"), text(l.ny > 1 ? std::max(0.0, l.dy - h) : 0));
    // Only rectangles keep a corner radius here, and only round labels get an outer diameter
    // below, taken from the width after any cut.
    r.insert(QStringLiteral("cornerRadius"), text(t.shape == GlabelsShape::Rectangle ? cornerRadius : 0));
    r.insert(QStringLiteral("innerDiameter"), QStringLiteral("0"));
    r.insert(QStringLiteral("outerDiameter"), t.shape == GlabelsShape::Round ? text(w) : QStringLiteral("0"));
    result.kept = true;
    return result;
}
