/*
 * Checks the line count and height of text wrapped to a width. Exact numbers depend on the fonts
 * installed, so most checks compare results with each other or set bounds instead of naming a
 * height.
 */
#include "frameworks/RUDazizodazi/StringDrawing.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

const QString longText = "The quick brown fox jumps over the lazy dog and keeps running far beyond the hills.";

TEST(StringDrawing, NarrowerWidthsNeedMoreLines)
{
    const QFont font("Sans", 12);
    int previousLines = 0;
    double previousHeight = 0;
    // The widths go down, so neither lines nor height may shrink from one round to the next; equal
    // values are allowed.
    for (const double width : {2000.0, 300.0, 100.0, 40.0}) {
        const int lines = lineCountForStringDrawingWithWidth(longText, font, width);
        const double height = heightForStringDrawingWithWidth(longText, font, width);
        EXPECT_GE(lines, previousLines) << width;
        EXPECT_GE(height, previousHeight) << width;
        previousLines = lines;
        previousHeight = height;
    }
    EXPECT_EQ(lineCountForStringDrawingWithWidth(longText, font, 2000), 1);
    EXPECT_GT(lineCountForStringDrawingWithWidth(longText, font, 40), 3);
}

TEST(StringDrawing, LineFeedsBreakAndEmptyTextHasNoLines)
{
    const QFont font("Sans", 12);
    // The pair \r\n is one break, not two, so the text has three lines.
    EXPECT_EQ(lineCountForStringDrawingWithWidth("one\ntwo\r\nthree", font, 1000), 3);
    EXPECT_EQ(lineCountForStringDrawingWithWidth("", font, 100), 0);
    EXPECT_EQ(heightForStringDrawingWithWidth("", font, 100), 0.0);
    EXPECT_NEAR(heightForStringDrawingWithWidth("a\nb", font, 1000),
                2 * heightForStringDrawingWithWidth("a", font, 1000), 0.01);
}

TEST(StringDrawing, DegenerateWidthsStillEnd)
{
    const QFont font("Sans", 12);
    // No text fits these first three widths, and comparisons with NaN are false, so wrapping that
    // waits for a fit would never end.
    for (const double width : {0.0, -5.0, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity()}) {
        const int lines = lineCountForStringDrawingWithWidth("abc def", font, width);
        EXPECT_GE(lines, 1) << width;
        // The text has seven characters, so even one character per line gives no more than seven
        // lines.
        EXPECT_LE(lines, 7) << width;
    }
}

}  // namespace
