// Envelopes are stored with their longer side as the width (label type 5);
// pages are whole sheets of paper in each page project's folder.
#include "StandardCardStocks.h"

#include "labelora/shell/RBEnvelopeSizes.h"

namespace {

// Makes the record for a sheet that is one single item. The letter flag sets the unit of width and
// height (inches, else millimetres), the paper size name and the form of the length texts, so the
// three cannot disagree.
QVariantMap singleItem(const QString& maker, const QString& code, const QString& category, qint64 labelType,
    bool letter, double width, double height)
{
    // A width of 8.5 inches becomes 612 points; 210 millimetres become about 595.3.
    const double points = letter ? 72 : 72 / 25.4;
    QVariantMap r;
    r.insert(QStringLiteral("documentType"), qint64(0));
    r.insert(QStringLiteral("category"), category);
    r.insert(QStringLiteral("paperManufacturer"), maker);
    r.insert(QStringLiteral("paperCode"), code);
    r.insert(QStringLiteral("description"), code);
    r.insert(QStringLiteral("paperSize"), letter ? QStringLiteral("Letter") : QStringLiteral("A4"));
    r.insert(QStringLiteral("labelType"), labelType);
    r.insert(QStringLiteral("startLabel"), qint64(1));
    r.insert(QStringLiteral("labelDirection"), qint64(1));
    r.insert(QStringLiteral("labelWidth"), cardStockLengthText(width * points, letter));
    r.insert(QStringLiteral("labelHeight"), cardStockLengthText(height * points, letter));
    r.insert(QStringLiteral("numRows"), qint64(1));
    r.insert(QStringLiteral("numColumns"), qint64(1));
    // With one row and one column there is nothing to space out, so margins, gaps and radii are
    // zero. They are stored as text, unlike the integer counts above.
    for (const char* key : { "topMargin", "leftMargin", "hLabelSpace", "vLabelSpace", "cornerRadius",
             "innerDiameter", "outerDiameter" })
        r.insert(QLatin1String(key), QStringLiteral("0"));
    return r;
}

} // namespace

QList<CardStockSheet> standardCardStockSheets()
{
    QList<CardStockSheet> sheets;
    // The loop stops at catalogueEnvelopeCount, so a size enters the catalogue only if it stands
    // before that position in envelopeSizes.
    for (int i = 0; i < rbenvelopes::catalogueEnvelopeCount; ++i) {
        const rbenvelopes::EnvelopeSize& e = rbenvelopes::envelopeSizes[i];
        // A longer side of 22 centimetres becomes 220 millimetres here and about 623.6 points in
        // singleItem.
        const double factor = e.inches ? 1 : 10; // centimetres to millimetres
        sheets.append({ { QStringLiteral("Envelopes") },
            e.inches ? QStringLiteral("Standard-Letter") : QStringLiteral("Standard-A4"),
            singleItem(QStringLiteral("Standard"), QLatin1String(e.title), QStringLiteral("Envelopes"), 5,
                e.inches, e.longerSide * factor, e.shorterSide * factor) });
    }
    // One sheet lists all five folders, and the catalogue builder copies its record into each. The
    // record's category therefore reads Letterhead in the other four folders as well.
    const QStringList pageProjects = { QStringLiteral("Letterhead"), QStringLiteral("Fax Covers"),
        QStringLiteral("Invoices"), QStringLiteral("Contact Lists"), QStringLiteral("Activity Reports") };
    sheets.append({ pageProjects, QStringLiteral("QUOM-Letter"),
        singleItem(QStringLiteral("QUOM"), QStringLiteral("US Letter"), QStringLiteral("Letterhead"), 7, true,
            8.5, 11) });
    sheets.append({ pageProjects, QStringLiteral("QUOM-A4"),
        singleItem(QStringLiteral("QUOM"), QStringLiteral("A4"), QStringLiteral("Letterhead"), 7, false, 210,
            297) });
    return sheets;
}
