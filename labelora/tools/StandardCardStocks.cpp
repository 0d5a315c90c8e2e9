// Envelopes are stored with their longer side as the width (label type 5);
// pages are whole sheets of paper in each page project's folder.
#include "StandardCardStocks.h"

namespace {

struct Envelope {
    const char* title;
    double shorterSide;
    double longerSide;
    bool inches; // else centimetres
};

constexpr Envelope envelopes[] = {
    { "Size 6 3/4", 3.625, 6.5, true },
    { "Size 9", 3.875, 8.875, true },
    { "Size 10", 4.125, 9.5, true },
    { "Size 11", 4.5, 10.375, true },
    { "Size 12", 4.75, 11, true },
    { "Size 14", 5, 11.5, true },
    { "B4", 25, 35.3, false },
    { "B5", 17.6, 25, false },
    { "B6", 12.5, 17.6, false },
    { "C3", 32.4, 45.8, false },
    { "C4", 22.9, 32.4, false },
    { "C5", 16.2, 22.9, false },
    { "C6", 11.4, 16.2, false },
    { "C65", 11.4, 22.9, false },
    { "DL", 11, 22, false },
    { "E4", 22, 31, false },
    { "E5", 15.5, 22, false },
    { "E6", 11, 15.5, false },
    { "E65", 11, 22, false },
    { "Italian", 11, 23, false },
    { "M5", 15.5, 22.3, false },
    { "M65", 11.2, 22.3, false },
    { "Monarch", 3.875, 7.5, true },
};

QVariantMap singleItem(const QString& maker, const QString& code, const QString& category, qint64 labelType,
    bool letter, double width, double height)
{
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
    for (const char* key : { "topMargin", "leftMargin", "hLabelSpace", "vLabelSpace", "cornerRadius",
             "innerDiameter", "outerDiameter" })
        r.insert(QLatin1String(key), QStringLiteral("0"));
    return r;
}

} // namespace

QList<CardStockSheet> standardCardStockSheets()
{
    QList<CardStockSheet> sheets;
    for (const Envelope& e : envelopes) {
        const double factor = e.inches ? 1 : 10; // centimetres to millimetres
        sheets.append({ { QStringLiteral("Envelopes") },
            e.inches ? QStringLiteral("Standard-Letter") : QStringLiteral("Standard-A4"),
            singleItem(QStringLiteral("Standard"), QLatin1String(e.title), QStringLiteral("Envelopes"), 5,
                e.inches, e.longerSide * factor, e.shorterSide * factor) });
    }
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
