/*
 * Checks the functions that turn card stock records into layout records, and the project type
 * table beside them. Lengths come in as numbers or text in the sheet's own unit, are converted to
 * points and are then tested for values that cannot be laid out. The remaining tests cover number
 * text, disc and label types, and the mapping between project names and codes.
 */
#include "labelora/shell/RBLabelLayoutRecord.h"

#include "labelora/shell/RBProjectTypes.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

TEST(RBLabelLayoutRecord, ConvertsCardStockUnitsToPointsThroughSinglePrecision)
{
    const QVariantMap letter { { "paperSize", "Letter" }, { "labelWidth", "2.625" }, { "topMargin", 0.5 },
        { "numRows", 10 }, { "numColumns", 3 }, { "paperCode", "5160" } };
    const QVariantMap points = rblayout::convertDimensionsToPoints(letter, false, false);
    // Letter sizes are in inches: 2.625 × 72 = 189 and 0.5 × 72 = 36, whether the value is text or
    // a number.
    EXPECT_DOUBLE_EQ(points.value("labelWidth").toDouble(), 189);
    EXPECT_DOUBLE_EQ(points.value("topMargin").toDouble(), 36);
    EXPECT_DOUBLE_EQ(points.value("labelHeight").toDouble(), 0); // missing reads as 0
    EXPECT_EQ(points.value("paperCode"), "5160");

    const QVariantMap a4 = rblayout::convertDimensionsToPoints(
        { { "paperSize", "A4" }, { "labelWidth", "70" } }, false, false);
    EXPECT_NEAR(a4.value("labelWidth").toDouble(), 198.425, 0.001);
    // A4 sizes are in millimetres: 70 × 2.83464567 = 198.4252. The value passes through a float on
    // its way, which the expected value repeats.
    EXPECT_DOUBLE_EQ(a4.value("labelWidth").toDouble(), double(70.0f) * 2.83464567);

    // Swapping turns the whole grid: the width of 189 becomes the height, and 10 rows by 3 columns
    // become 3 by 10.
    const QVariantMap swapped = rblayout::convertDimensionsToPoints(letter, true, false);
    EXPECT_DOUBLE_EQ(swapped.value("labelHeight").toDouble(), 189);
    EXPECT_EQ(swapped.value("numRows").toInt(), 3);
    EXPECT_EQ(swapped.value("numColumns").toInt(), 10);

    EXPECT_EQ(rblayout::convertDimensionsToPoints(letter, false, true), letter); // disc records as they are
}

TEST(RBLabelLayoutRecord, ConvertsLengthsWithUnits)
{
    struct Case {
        const char* text;
        bool toPoints;
        double expected;
    };
    // A number without a unit is multiplied by the third argument, so "5" gives 5 × 10 = 50. With
    // toPoints false the result is in millimetres, as 2 in = 50.8.
    const Case cases[] = { { "10mm", true, 28.3464567 }, { "2in", true, 144 }, { "1 inch", true, 72 },
        { "3 inches", true, 216 }, { "2cm", true, 56.6929134 }, { "5", true, 50 }, { "2in", false, 50.8 },
        { "3cm", false, 30 }, { "4mm", false, 4 } };
    for (const Case& c : cases)
        EXPECT_NEAR(rblayout::convertStringToPoints(c.text, c.toPoints, 10), c.expected, 1e-6) << c.text;
}

TEST(RBLabelLayoutRecord, StripsTrailingZerosOnlyAfterADecimalPoint)
{
    // The point goes too when nothing is left behind it, so "1.00" gives "1". Without a point the
    // zeros count, and "100" and "000" stay.
    const char* cases[][2] = { { "2.6250", "2.625" }, { "1.00", "1" }, { "100", "100" }, { "0.000", "0" },
        { "000", "000" }, { ".50", ".5" }, { "1.3333", "1.3333" } };
    for (const auto& c : cases)
        EXPECT_EQ(rblayout::stripTrailingZerosFromString(c[0]), c[1]) << c[0];
}

TEST(RBLabelLayoutRecord, DiscTypesAndLabelTypeFlags)
{
    EXPECT_EQ(rblayout::discLabelTypes().size(), 28);
    EXPECT_EQ(rblayout::discLabelTypeForName("CD/DVD Disc"), "CDDisc");
    EXPECT_EQ(rblayout::discLabelTypeForName("All"), "");
    // A null string also compares equal to "", so only this check tells the two apart.
    EXPECT_FALSE(rblayout::discLabelTypeForName("All").isNull());
    // The odd types up to 13 are horizontal, and 17 is too, but 15 is not. No even type is.
    for (qint64 t = 0; t <= 20; ++t)
        EXPECT_EQ(rblayout::isHorizontalLabelType(t),
            t == 1 || t == 3 || t == 5 || t == 7 || t == 9 || t == 11 || t == 13 || t == 17)
            << t;
}

TEST(RBLabelLayoutRecord, RefusesRecordsUnsafeToLayOut)
{
    // Numbers and numeric text are mixed on purpose, as both forms must be accepted.
    const QVariantMap good { { "labelWidth", 189.0 }, { "numRows", 10 }, { "numColumns", "3" },
        { "topMargin", "36" } };
    EXPECT_TRUE(rblayout::isSafeLayoutRecord(good));
    struct Case {
        const char* key;
        QVariant value;
    };
    const Case bad[] = { { "labelWidth", std::numeric_limits<double>::infinity() },
        { "labelHeight", std::numeric_limits<double>::quiet_NaN() }, { "topMargin", "nan" },
        { "leftMargin", "-inf" }, { "labelWidth", -1.0 }, { "hLabelSpace", "-0.5" }, { "numRows", 1001 },
        { "numColumns", "-2" }, { "pageWidth", "inf" } };
    for (const Case& c : bad) {
        // Starting from the good record leaves the one inserted value as the only cause for
        // refusal.
        QVariantMap record = good;
        record.insert(c.key, c.value);
        platform::Error error;
        EXPECT_FALSE(rblayout::isSafeLayoutRecord(record, &error))
            << c.key << " " << c.value.toString().toStdString();
        EXPECT_FALSE(error.localizedDescription().isEmpty());
    }
}

TEST(RBProjectTypes, NamesAndCodes)
{
    EXPECT_EQ(rbproject::projectNameForType(500), "Address Labels");
    EXPECT_EQ(rbproject::projectNameForType(6), "Disc Labels");
    EXPECT_EQ(rbproject::projectNameForType(514), "All Brother");
    EXPECT_TRUE(rbproject::projectNameForType(5).isNull());
    EXPECT_TRUE(rbproject::projectNameForType(8).isNull());
    for (const qint64 code : { 0, 1, 2, 3, 4, 6, 7, 500, 506, 514 })
        EXPECT_EQ(rbproject::projectTypeForName(rbproject::projectNameForType(code)), code);
    // An unknown name gives 0, which is also a code in the list above, so the result alone does
    // not tell the two apart.
    EXPECT_EQ(rbproject::projectTypeForName("Posters"), 0);
}

} // namespace
