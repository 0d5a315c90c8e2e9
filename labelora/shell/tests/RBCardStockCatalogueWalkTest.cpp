// Walks the generated card-stock catalogue and checks every record: paper,
// units and text form, labels on the page, no overlap, corner radius, disc
// holes, and the round trip of every length through the wizard's conversion.
#include "labelora/shell/RBCardStockCatalog.h"
#include "labelora/shell/RBLabelLayoutRecord.h"
#include "labelora/shell/RBProjectTypes.h"
#include "platform/foundation/Log.h"

#include <QDir>
#include <QFile>
#include <QPointF>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <iostream>

#include <gtest/gtest.h>

namespace {

// Half a millimetre in points, the slack for labels that reach the edge of the page.
constexpr double tolerance = 0.5 * rblayout::pointsPerMillimetre;

const QString catalogue = QStringLiteral(LABELORA_CARD_STOCKS);

// Inches exact in 1/32 or to 4 decimals; millimetres to 3 decimals.
bool isShortDecimal(const QString& text, bool inches)
{
    // Five decimals are let through because 1/32 is 0.03125. The longer texts are then tested
    // below.
    static const QRegularExpression inch(QStringLiteral("^\\d+(\\.\\d{1,5})?$"));
    static const QRegularExpression mm(QStringLiteral("^\\d+(\\.\\d{1,3})?$"));
    if (!(inches ? inch : mm).match(text).hasMatch())
        return false;
    // A text without a point has an empty section here and passes as a whole number.
    if (!inches || text.section(u'.', 1).size() <= 4)
        return true;
    // Five decimals must be a whole number of 32nds: 0.15625 * 32 is 5 and passes, 0.33333 * 32 is
    // 10.66656 and fails.
    const double value = text.toDouble() * 32;
    return std::abs(value - std::round(value)) < 1e-9;
}

// Holds the checks for one record, which the walk calls for every card it reads. The log is
// gathered as well, because a catalogue that loads with complaints counts as a failure.
class CardStockCatalogue : public ::testing::Test {
protected:
    void SetUp() override
    {
        _previous = platform::setLogHandler([this](platform::LogLevel, const QString& t) { _log.append(t); });
    }
    void TearDown() override { platform::setLogHandler(_previous); }

    // Tests the lengths as they are written, before any conversion, since a rounded text can't be
    // told from an exact one afterwards. Keys the record lacks are skipped.
    void checkLengthTexts(const QVariantMap& record, const QString& where)
    {
        const bool inches = rblayout::usesInches(record);
        const double factor = inches ? rblayout::pointsPerInch : rblayout::pointsPerMillimetre;
        for (const QString& key : rblayout::lengthKeys) {
            if (!record.contains(key))
                continue;
            const QString text = record.value(key).toString();
            EXPECT_TRUE(isShortDecimal(text, inches))
                << where.toStdString() << " " << key.toStdString() << " " << text.toStdString();
            // Reads the text once in single and once in double precision. The two may differ by at
            // most 0.02 points, so a length survives being held as a float.
            EXPECT_LE(std::abs(double(text.toFloat()) * factor - text.toDouble() * factor), 0.02)
                << where.toStdString();
        }
    }

    // The ASSERTs end only this helper, so after a bad record the walk goes on to the next card.
    // The order matters: the record must be safe before its values are converted and used in sums.
    void checkSheet(const QVariantMap& card, const QString& where, bool labelPrinter)
    {
        platform::Error error;
        ASSERT_TRUE(rblayout::isSafeLayoutRecord(card, &error)) << where.toStdString();
        checkLengthTexts(card, where);
        bool known = false;
        const QSizeF page = rblayout::paperSizeForName(card.value("paperSize").toString(), &known);
        EXPECT_TRUE(known) << where.toStdString();
        // From here the lengths are in points, the same unit as the page size they are compared
        // with.
        const QVariantMap p = rblayout::convertDimensionsToPoints(card, false, false);
        const double w = p.value("labelWidth").toDouble(), h = p.value("labelHeight").toDouble();
        const double r = p.value("cornerRadius").toDouble();
        EXPECT_GT(w, 0) << where.toStdString();
        EXPECT_GT(h, 0) << where.toStdString();
        // A corner can't be rounder than half the shorter side: a label of 189 by 72 points allows
        // a radius of 36. The small addition takes up rounding.
        EXPECT_LE(r, std::min(w, h) / 2 + 1e-3) << where.toStdString();
        // An envelope or a page is one item, the page itself.
        const QString category = card.value("category").toString();
        if (category == "Envelopes" || category == "Letterhead") {
            // The product is 1 for one row and one column. Margins and gaps are not looked at for
            // these records, as the function returns next.
            EXPECT_EQ(
                rblayout::integerValue(card, "numRows") * rblayout::integerValue(card, "numColumns"), 1);
            return;
        }
        if (labelPrinter) {
            // Label-printer records have no grid, so they must leave before the check for at least
            // one row. They carry an orientation and a printable area instead.
            EXPECT_EQ(rblayout::integerValue(card, "numRows"), 0) << where.toStdString();
            EXPECT_TRUE(card.contains("orientation") && card.contains("printableWidth")
                && card.contains("printableHeight"));
            return;
        }
        const qint64 rows = rblayout::integerValue(card, "numRows"),
                     columns = rblayout::integerValue(card, "numColumns");
        // ASSERT, not EXPECT, because the sums below use columns - 1 and rows - 1, which mean
        // nothing for an empty grid.
        ASSERT_GE(rows, 1) << where.toStdString();
        ASSERT_GE(columns, 1) << where.toStdString();
        const double left = p.value("leftMargin").toDouble(), top = p.value("topMargin").toDouble();
        const double hs = p.value("hLabelSpace").toDouble(), vs = p.value("vLabelSpace").toDouble();
        // These are gaps between labels, not pitches, so a negative value would mean that
        // neighbours overlap.
        EXPECT_GE(hs, 0) << where.toStdString();
        EXPECT_GE(vs, 0) << where.toStdString();
        // The last label has no gap after it. Three labels of 2.625 in with gaps of 0.125 and a
        // margin of 0.1875 end at 8.3125 in, inside a page 8.5 in wide.
        EXPECT_LE(left + columns * w + (columns - 1) * hs, page.width() + tolerance) << where.toStdString();
        EXPECT_LE(top + rows * h + (rows - 1) * vs, page.height() + tolerance) << where.toStdString();
    }

    // A disc record has no grid: it lists its labels one by one with their own places, so each is
    // held against the page and then against the others.
    void checkDisc(const QVariantMap& card, const QString& where)
    {
        // The record's own labelType is a number, while the entries in "labels" use the same key
        // for a text identifier.
        EXPECT_EQ(rblayout::integerValue(card, "labelType"), 17) << where.toStdString();
        // Only the two overall sizes are held to the text form. The paper size goes along because
        // the unit is worked out from the record.
        checkLengthTexts(
            QVariantMap { { "paperSize", card.value("paperSize") },
                { "labelWidth", card.value("labelWidth") }, { "labelHeight", card.value("labelHeight") } },
            where);
        bool known = false;
        const QSizeF page = rblayout::paperSizeForName(card.value("paperSize").toString(), &known);
        EXPECT_TRUE(known) << where.toStdString();
        const QVariantList labels = card.value("labels").toList();
        // An empty list would let the loops below pass without checking anything.
        ASSERT_FALSE(labels.isEmpty()) << where.toStdString();
        for (const QVariant& l : labels) {
            const QVariantMap label = l.toMap();
            const QString type = label.value("labelType").toString();
            // The type has to be in the table of known disc label types.
            EXPECT_TRUE(std::any_of(rblayout::discLabelTypes().cbegin(), rblayout::discLabelTypes().cend(),
                [&](const rblayout::DiscLabelType& t) { return t.identifier == type; }))
                << where.toStdString() << " " << type.toStdString();
            // Places inside a disc sheet are read as millimetres whatever the paper, so no
            // usesInches here. A missing key reads as 0.
            auto mm = [&](const char* key) {
                return label.value(key).toString().toDouble() * rblayout::pointsPerMillimetre;
            };
            EXPECT_GE(mm("x"), -tolerance) << where.toStdString();
            EXPECT_GE(mm("y"), -tolerance) << where.toStdString();
            EXPECT_LE(mm("x") + mm("width"), page.width() + tolerance) << where.toStdString();
            EXPECT_LE(mm("y") + mm("height"), page.height() + tolerance) << where.toStdString();
            // A label with an outer diameter is round, and its hole must be smaller than the disc.
            // Others, such as spines, have no diameters to compare.
            if (label.contains("outerDiameter"))
                EXPECT_LT(mm("innerDiameter"), mm("outerDiameter")) << where.toStdString();
        }
        // No two discs of a sheet cover each other.
        for (qsizetype i = 0; i < labels.size(); ++i) {
            // Starting at i + 1 takes each pair once and never compares a disc with itself.
            for (qsizetype j = i + 1; j < labels.size(); ++j) {
                const QVariantMap a = labels[i].toMap(), b = labels[j].toMap();
                // The distance test holds for circles only, so a pair with a label that isn't
                // round is left out.
                if (!a.contains("outerDiameter") || !b.contains("outerDiameter"))
                    continue;
                // x and y give the corner of the box around the disc, so the centre lies one
                // radius further: x 10 with a diameter of 118 gives 69. All values stay in
                // millimetres.
                const auto centre = [](const QVariantMap& l) {
                    const double r = l.value("outerDiameter").toString().toDouble() / 2;
                    return QPointF(
                        l.value("x").toString().toDouble() + r, l.value("y").toString().toDouble() + r);
                };
                const QPointF d = centre(a) - centre(b);
                // Circles are apart when their centres are at least the sum of their radii away
                // from each other. With half a millimetre of slack, two discs of 118 mm need 117.5
                // mm.
                EXPECT_GE(std::hypot(d.x(), d.y()) + 0.5,
                    (a.value("outerDiameter").toString().toDouble()
                        + b.value("outerDiameter").toString().toDouble())
                        / 2)
                    << where.toStdString();
            }
        }
    }

    QStringList _log;
    platform::LogHandler _previous;
};

// Goes from project folder to maker to card, sends each card to the disc or the sheet check, and
// prints the counts as it goes.
TEST_F(CardStockCatalogue, EveryRecordPassesTheChecks)
{
    ASSERT_TRUE(QDir(catalogue).exists());
    const QStringList projects = rbcardstock::buildLabelsProjectArray(catalogue);
    std::cout << "Sheets per project folder and paper system:\n";
    qsizetype total = 0;
    for (const QString& project : projects) {
        const qint64 type = rbproject::projectTypeForName(project);
        // Type 0 is accepted for Envelopes alone. For another folder it means that the name
        // matches no project.
        ASSERT_TRUE(type != 0 || project == "Envelopes") << project.toStdString();
        const bool disc = type == rbproject::DiscLabels;
        // The project path needs the closing slash, and the disc flag decides how makers are named
        // and sorted into the two lists.
        const RBManufacturerLists lists
            = rbcardstock::buildManufacturerArrays(catalogue + "/" + project + "/", disc);
        qsizetype letter = 0, metric = 0, printers = 0;
        for (const QString& file : QDir(catalogue + "/" + project).entryList({ "*.plist" }, QDir::Files)) {
            const bool paperSystem = file.endsWith("-Letter.plist") || file.endsWith("-A4.plist");
            // Disc makers have one file each, whatever the paper; sheet makers one per paper system.
            if (disc)
                EXPECT_FALSE(paperSystem) << file.toStdString();
            else
                EXPECT_TRUE(paperSystem || file == "DYMO.plist" || file == "Brother.plist")
                    << file.toStdString();
        }
        if (disc) {
            QStringList makers;
            for (const RBManufacturerEntry& maker : lists.us)
                makers.append(maker.paperManufacturer);
            // A set drops duplicates, so a smaller set means that two disc makers would show under
            // the same name in the menu.
            EXPECT_EQ(makers.size(), QSet<QString>(makers.begin(), makers.end()).size())
                << makers.join(", ").toStdString();
        }
        for (const auto* list : { &lists.us, &lists.a4 }) {
            for (const RBManufacturerEntry& maker : *list) {
                for (const QVariant& c : maker.cards) {
                    const QVariantMap card = c.toMap();
                    // Goes into the failure messages, since one test covers the whole catalogue.
                    const QString where
                        = project + "/" + maker.paperManufacturer + " " + card.value("paperCode").toString();
                    // Uses the manufacturer stored in the card, as the name of the list entry may
                    // carry an addition such as "(US)".
                    const bool labelPrinter
                        = rblayout::isLabelPrinterMaker(card.value("paperManufacturer").toString());
                    if (disc)
                        checkDisc(card, where);
                    else
                        checkSheet(card, where, labelPrinter);
                    (labelPrinter ? printers : rblayout::usesInches(card) ? letter : metric) += 1;
                }
            }
        }
        // Each card was counted once: label printers first, whatever their unit, then the rest by
        // inches or millimetres.
        total += letter + metric + printers;
        std::cout << "  " << project.toStdString() << ": Letter " << letter << ", metric " << metric
                  << ", label printer " << printers << "\n";
    }
    // Reading a damaged file logs a line and skips the file, so without this check its cards would
    // just be absent.
    EXPECT_TRUE(_log.isEmpty()) << _log.join("\n").toStdString();
    // The loops pass on an empty catalogue, so a lower limit on the total is needed to notice
    // missing data.
    EXPECT_GT(total, 1600);

    QFile report(QStringLiteral(LABELORA_CARD_STOCK_REPORT));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly | QIODevice::Text));
    std::cout << "Dropped templates by reason:\n";
    const QStringList lines = QString::fromUtf8(report.readAll()).split(u'\n');
    std::cout << lines.value(0).toStdString() << "\n";
    bool dropped = false;
    for (const QString& line : lines) {
        // Stays true from the first line that begins with "Dropped", so similar lines above that
        // heading are not printed.
        dropped = dropped || line.startsWith("Dropped");
        // Two spaces of indent mark a reason. Lines indented by four or more are the details under
        // it and are left out.
        if (dropped && line.startsWith("  ") && !line.startsWith("    "))
            std::cout << line.toStdString() << "\n";
    }
}

TEST_F(CardStockCatalogue, HoldsTheStandardEnvelopesAndPages)
{
    const RBManufacturerLists envelopes
        = rbcardstock::buildManufacturerArrays(catalogue + "/Envelopes/", false);
    qsizetype count = 0;
    for (const auto* list : { &envelopes.us, &envelopes.a4 }) {
        for (const RBManufacturerEntry& maker : *list) {
            EXPECT_TRUE(maker.paperManufacturer.startsWith("Standard"));
            for (const QVariant& c : maker.cards) {
                const QVariantMap p = rblayout::convertDimensionsToPoints(c.toMap(), false, false);
                // Read from the converted record, so this also shows that the conversion keeps the
                // label type.
                EXPECT_EQ(rblayout::integerValue(p, "labelType"), 5);
                // Envelopes are stored lying down, wider than high.
                EXPECT_GT(p.value("labelWidth").toDouble(), p.value("labelHeight").toDouble());
                ++count;
            }
        }
    }
    // An exact count: adding or removing a standard envelope means changing this number.
    EXPECT_EQ(count, 23);
    // Depends on the order of the file, as it takes the third card of the first US maker. value()
    // gives an empty map if the list is shorter, so the test fails without a crash.
    const QVariantMap size10 = envelopes.us.value(0).cards.value(2).toMap();
    EXPECT_EQ(size10.value("paperCode"), "Size 10");
    // Compares the stored text, so "9.50" would fail although the length is the same.
    EXPECT_EQ(size10.value("labelWidth"), "9.5");
    for (const char* project :
        { "Letterhead", "Fax Covers", "Invoices", "Contact Lists", "Activity Reports" }) {
        const RBManufacturerLists pages
            = rbcardstock::buildManufacturerArrays(catalogue + "/" + project + "/", false);
        // Must hold before pages.us[0] and pages.a4[0] are used below, as indexing an empty list
        // isn't allowed.
        ASSERT_EQ(pages.us.size(), 1) << project;
        ASSERT_EQ(pages.a4.size(), 1) << project;
        EXPECT_EQ(pages.us[0].cards.value(0).toMap().value("paperCode"), "US Letter");
        EXPECT_EQ(pages.a4[0].cards.value(0).toMap().value("labelHeight"), "297");
        // The five projects share this category, the one for which checkSheet expects a single
        // item.
        EXPECT_EQ(pages.a4[0].cards.value(0).toMap().value("category"), "Letterhead");
    }
}

} // namespace
