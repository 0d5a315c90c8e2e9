/*
 * Checks the text form of points, sizes, rectangles and integer ranges in both directions. Writing
 * must give the shortest text that reads back to the same number. Reading is lenient: it picks
 * numbers out of the text in order, ignores what lies between them and fills missing ones with
 * zero. A few checks of range arithmetic follow.
 */
#include "platform/foundation/GeometryStrings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform;

TEST(GeometryStrings, WritesShortestRoundTripForms)
{
    EXPECT_EQ(stringFromRect({ 10, 20, 30.5, 40 }), "{{10, 20}, {30.5, 40}}");
    EXPECT_EQ(stringFromRect({ -1.25, 0, 0.1, 1e20 }), "{{-1.25, 0}, {0.1, 1e+20}}");
    EXPECT_EQ(stringFromPoint({ 0.3, -7 }), "{0.3, -7}");
    EXPECT_EQ(stringFromSize({ 100000000, 0.0001 }), "{100000000, 0.0001}");
    EXPECT_EQ(stringFromRange({ 3, 12 }), "{3, 12}");
}

TEST(GeometryStrings, WrittenNumbersReadBackEqual)
{
    // The values include the smallest and largest positive doubles and 0.1 + 0.2, which needs 17
    // digits to be told apart from 0.3.
    for (const double v : { 1.0 / 3.0, 0.1 + 0.2, 1e-7, 123456789.123456789, -2.5e300, 5e-324,
             std::numeric_limits<double>::max(), -0.0 }) {
        const QPointF back = pointFromString(stringFromPoint({ v, -v }));
        EXPECT_EQ(back.x(), v) << qPrintable(stringFromPoint({ v, -v }));
        EXPECT_EQ(back.y(), -v);
        // Negative zero compares equal to zero, so its sign has to be checked separately.
        EXPECT_EQ(std::signbit(back.x()), std::signbit(v));
    }
}

TEST(GeometryStrings, ReadsLeniently)
{
    struct Case {
        const char* text;
        QRectF rect;
    };
    // Brackets carry no meaning. In "1.2.3, 1e" the second dot starts a new number, giving 1.2,
    // 0.3 and 1; then 4 fills the last place and 5 is dropped. A number too large for a double
    // becomes 0 but keeps its place.
    const Case cases[] = {
        { "", { 0, 0, 0, 0 } },
        { "{{1, 2}, {3, 4}}", { 1, 2, 3, 4 } },
        { "{{1,2},{3,4}}", { 1, 2, 3, 4 } },
        { "1 2 3 4 5", { 1, 2, 3, 4 } },
        { "{{1.5e2, -.5}, {+3, 4}}", { 150, -0.5, 3, 4 } },
        { "{{7}}", { 7, 0, 0, 0 } },
        { "x=9; y=-3abc", { 9, -3, 0, 0 } },
        { "{{nan, inf}, {- 1, .}}", { 1, 0, 0, 0 } },
        { "{{1.2.3, 1e}, {4, 5}}", { 1.2, 0.3, 1, 4 } },
        { "{{1e999, 2}}", { 0, 2, 0, 0 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(rectFromString(QString::fromLatin1(c.text)), c.rect) << c.text;

    EXPECT_EQ(pointFromString("{1}"), QPointF(1, 0));
    EXPECT_EQ(sizeFromString("{640, 480}"), QSizeF(640, 480));
    EXPECT_EQ(sizeFromString("nothing here"), QSizeF(0, 0));
}

TEST(GeometryStrings, RangesReadIntegers)
{
    EXPECT_EQ(rangeFromString("{5, 10}"), (Range { 5, 10 }));
    // Ranges take whole numbers, so the dot separates: 1 and 5 are read and the 2 is left over.
    EXPECT_EQ(rangeFromString("{1.5, 2}"), (Range { 1, 5 }));
    EXPECT_EQ(rangeFromString("{-3}"), (Range { -3, 0 }));
    EXPECT_EQ(rangeFromString(".5 7"), (Range { 5, 7 }));
    EXPECT_EQ(
        rangeFromString("{99999999999999999999, 1}"), (Range { std::numeric_limits<qint64>::max(), 1 }));
}

TEST(Range, Helpers)
{
    // The end is exclusive: 5 plus 10 gives 15, which is outside. The overlap with 12 to 22 is 12
    // to 15, length 3. The union spans the gap up to 21, length 16.
    const Range r { 5, 10 };
    EXPECT_EQ(maxRange(r), 15);
    EXPECT_TRUE(locationInRange(5, r));
    EXPECT_FALSE(locationInRange(15, r));
    EXPECT_EQ(intersectionRange(r, { 12, 10 }), (Range { 12, 3 }));
    EXPECT_EQ(intersectionRange(r, { 20, 1 }), (Range {}));
    EXPECT_EQ(unionRange(r, { 20, 1 }), (Range { 5, 16 }));
}
