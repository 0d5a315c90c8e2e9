/*
 * Checks how Bezier paths are measured, split and trimmed, and how glyphs and strings are laid
 * along them and drawn. Paths enter as short texts through pathFrom, and trimmed paths come back
 * through describe, so that expected results are written in the same notation. The glyph tests lay
 * plain squares from squareGlyphs and read them back through placed, which reduces an outline to
 * two edge middles. Many expected positions rest on one rule: text begins 200 points along the
 * path, or at the path's start when the path is shorter than that. Upright glyphs rise towards
 * smaller y.
 */
#include "labelora/model/BezierPathGeometry.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/text/Font.h"
#include "platform/text/TextAttributes.h"

#include <QImage>
#include <QPainter>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using platform::BezierPath;
using platform::BezierPathElement;

namespace {

constexpr double kPi = std::numbers::pi;

// Paths written as "M x y", "L x y", "C x1 y1 x2 y2 x y" (control points, then end) and "Z".
BezierPath pathFrom(const QString& text)
{
    BezierPath path;
    // Skipping empty parts makes an empty text give no words and so an empty path, which several
    // cases below rely on.
    const QStringList words = text.split(' ', Qt::SkipEmptyParts);
    // Nothing checks that enough words follow an operator, so each text must be complete; a word
    // that is no number reads as 0.
    auto number = [&](qsizetype i) { return words.at(i).toDouble(); };
    for (qsizetype i = 0; i < words.size();) {
        const QString op = words.at(i);
        if (op == "M") {
            path.moveToPoint({ number(i + 1), number(i + 2) });
            i += 3;
        } else if (op == "L") {
            path.lineToPoint({ number(i + 1), number(i + 2) });
            i += 3;
        } else if (op == "C") {
            // The end point is passed first and the control points after it, while the text has
            // the end last; hence words 5 and 6 come before 1 to 4.
            path.curveToPoint({ number(i + 5), number(i + 6) }, { number(i + 1), number(i + 2) },
                { number(i + 3), number(i + 4) });
            i += 7;
        } else {
            // Whatever is not M, L or C ends up here, so a mistyped letter closes the path, and
            // each number after it closes it again.
            path.closePath();
            i += 1;
        }
    }
    return path;
}

// Rounds to four decimals so that results can be compared as text: 0.30000000000000004 gives 0.3.
// A tiny negative such as -0.00001 rounds to negative zero, which equals 0 and is therefore
// written without its sign.
QString numberText(double v)
{
    const double rounded = std::round(v * 1e4) / 1e4;
    return QString::number(rounded == 0 ? 0.0 : rounded, 'g', 10);
}

// The reverse of pathFrom: each element becomes its letter and its points, rounded by numberText.
// For a curve the points come as the two control points and then the end, which is the order
// pathFrom reads.
QString describe(const BezierPath& path)
{
    QStringList words;
    for (int i = 0; i < path.elementCount(); ++i) {
        QPointF p[3];
        switch (path.elementAtIndex(i, p)) {
        case BezierPathElement::MoveTo:
            words << "M" << numberText(p[0].x()) << numberText(p[0].y());
            break;
        case BezierPathElement::LineTo:
            words << "L" << numberText(p[0].x()) << numberText(p[0].y());
            break;
        case BezierPathElement::CurveTo:
            words << "C";
            for (int k = 0; k < 3; ++k)
                words << numberText(p[k].x()) << numberText(p[k].y());
            break;
        case BezierPathElement::ClosePath:
            words << "Z";
            break;
        }
    }
    return words.join(' ');
}

// The usual cubic for a quarter of a circle of radius 100 about the origin,
// from angle 0 to 90 degrees; it runs a little longer than the arc's 50 pi.
const char* const kQuarterCircle = "M 100 0 C 100 55.2285 55.2285 100 0 100";
const double kQuarterCircleLength = 157.1017;

// A closing edge counts towards the length, so the 3 by 4 corner with Z gives 3 + 4 + 5 = 12, but
// the jump of a move does not: 5 + 2 = 7 for the two separate lines. The second flat curve has its
// control points in swapped order; its x still only grows, so its length stays 3.
TEST(BezierPathGeometry, Lengths)
{
    struct Case {
        const char* path;
        double length;
    };
    const Case cases[] = {
        { "M 0 0 L 3 4", 5 },
        { "M 0 0 L 1 0 L 1 1 L 0 1 Z", 4 },
        { "M 0 0 L 3 0 L 3 4 Z", 12 },
        { "M 0 0 C 1 0 2 0 3 0", 3 },
        { "M 0 0 C 2 0 1 0 3 0", 3 },
        { "M 0 0 L 3 4 M 10 10 L 10 12", 7 },
        { "M 1 1 L 1 1 L 1 1", 0 },
        { "M 1 1 Z", 0 },
        { "M 1 1", 0 },
        { "", 0 },
        { kQuarterCircle, kQuarterCircleLength },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_NEAR(length(pathFrom(c.path)), c.length, 0.05);
    }
    // With a smaller permitted error the result must come closer, within 0.001 instead of 0.05.
    EXPECT_NEAR(lengthWithMaximumError(pathFrom(kQuarterCircle), 1e-4), kQuarterCircleLength, 0.001);
}

// No refinement can get below an error of zero or less, so these calls must stop on their own and
// still give a good length. The same goes for points that are infinite or not a number, where
// halving brings no progress.
TEST(BezierPathGeometry, LengthEndsForToleranceZeroAndPointsNotFinite)
{
    EXPECT_NEAR(lengthWithMaximumError(pathFrom(kQuarterCircle), 0), kQuarterCircleLength, 0.001);
    EXPECT_NEAR(lengthWithMaximumError(pathFrom(kQuarterCircle), -1), kQuarterCircleLength, 0.001);
    const BezierSegment infinite { { 0, 0 }, { INFINITY, 0 }, { 0, NAN }, { 1, 1 } };
    EXPECT_FALSE(std::isfinite(bezierSegmentLength(infinite, 0.1)));
    BezierSegment left, right;
    // There is no meaningful result to compare here; the call only has to return.
    splitBezierAtLength(infinite, left, right, 1, 0.1);
}

// The expected points follow from repeated interpolation between neighbours. At 0.5 the arch gives
// (0,2), (2,4), (4,2), then (1,3), (3,3), then the shared point (2,3). At the ends one side
// shrinks to four equal points and the other is the whole arch.
TEST(BezierPathGeometry, SplitsAtT)
{
    const BezierSegment arch { { 0, 0 }, { 0, 4 }, { 4, 4 }, { 4, 0 } };
    struct Case {
        double t;
        BezierSegment left, right;
    };
    const Case cases[] = {
        { 0.5, { { 0, 0 }, { 0, 2 }, { 1, 3 }, { 2, 3 } }, { { 2, 3 }, { 3, 3 }, { 4, 2 }, { 4, 0 } } },
        { 0.25, { { 0, 0 }, { 0, 1 }, { 0.25, 1.75 }, { 0.625, 2.25 } },
            { { 0.625, 2.25 }, { 1.75, 3.75 }, { 4, 3 }, { 4, 0 } } },
        { 0, { { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 } }, arch },
        { 1, arch, { { 4, 0 }, { 4, 0 }, { 4, 0 }, { 4, 0 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        BezierSegment left, right;
        splitBezierAtT(arch, c.t, left, right);
        const QPointF got[] = { left.p0, left.p1, left.p2, left.p3, right.p0, right.p1, right.p2, right.p3 };
        const QPointF want[]
            = { c.left.p0, c.left.p1, c.left.p2, c.left.p3, c.right.p0, c.right.p1, c.right.p2, c.right.p3 };
        // Indexes 0 to 3 in a failure message are points of the left part, 4 to 7 of the right.
        for (int i = 0; i < 8; ++i) {
            EXPECT_DOUBLE_EQ(got[i].x(), want[i].x()) << i;
            EXPECT_DOUBLE_EQ(got[i].y(), want[i].y()) << i;
        }
    }
}

TEST(BezierPathGeometry, SplitsAtLength)
{
    BezierSegment left, right;
    // Evenly spaced control points make x equal to 3t, so the length 1 is reached at t = 1/3 and
    // at x = 1.
    const BezierSegment straight { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 } };
    EXPECT_NEAR(splitBezierAtLength(straight, left, right, 1, 0.01), 1, 0.01);
    EXPECT_NEAR(left.p3.x(), 1, 0.01);
    // The outer ends and the joint are compared exactly: a split may miss the wanted length
    // slightly, but must leave no gap.
    EXPECT_EQ(left.p0, straight.p0);
    EXPECT_EQ(left.p3, right.p0);
    EXPECT_EQ(right.p3, straight.p3);

    // The curve is symmetric about the diagonal, so half its length lies at 45 degrees. The right
    // part is allowed 0.15 rather than 0.1 because the error of the split and that of measuring
    // the part add up.
    const BezierSegment quarter { { 100, 0 }, { 100, 55.2285 }, { 55.2285, 100 }, { 0, 100 } };
    const double measured = splitBezierAtLength(quarter, left, right, kQuarterCircleLength / 2, 0.1);
    EXPECT_NEAR(measured, kQuarterCircleLength / 2, 0.1);
    EXPECT_NEAR(std::atan2(left.p3.y(), left.p3.x()), kPi / 4, 0.002);
    EXPECT_NEAR(bezierSegmentLength(right, 0.01), kQuarterCircleLength / 2, 0.15);
}

TEST(BezierPathGeometry, Trims)
{
    // To keeps the first a points, From drops them, FromTo starts at a and keeps b points,
    // BothEnds drops a at each end, and Centre cuts a gap of a out of the middle. On the line of
    // 10, FromTo 2, 5 leaves 2 to 7, and Centre 2 leaves 4 on each side.
    enum Op { To, From, FromTo, BothEnds, Centre };
    struct Case {
        const char* path;
        Op op;
        double a, b;
        const char* expected;
    };
    const char* const line = "M 0 0 L 10 0";
    const char* const square = "M 0 0 L 1 0 L 1 1 L 0 1 Z";
    const char* const twoLines = "M 0 0 L 4 0 M 10 0 L 10 6";
    // Cutting nothing, or less than nothing, off the start gives the path back, and so does
    // keeping more than its length; cutting off everything gives an empty path. A cut subpath
    // loses its Z, and what remains of its closing edge becomes a line, while an uncut later
    // subpath keeps the Z. Lengths run on across subpaths: dropping 5 from twoLines uses up the
    // first line's 4 and starts 1 into the second, at (10,1).
    const Case cases[] = {
        { line, To, 4, 0, "M 0 0 L 4 0" },
        { line, From, 4, 0, "M 4 0 L 10 0" },
        { line, FromTo, 2, 5, "M 2 0 L 7 0" },
        { line, BothEnds, 3, 0, "M 3 0 L 7 0" },
        { line, Centre, 2, 0, "M 0 0 L 4 0 M 6 0 L 10 0" },
        { line, To, 10, 0, "M 0 0 L 10 0" },
        { line, To, 20, 0, "M 0 0 L 10 0" },
        { line, From, 0, 0, "M 0 0 L 10 0" },
        { line, From, -3, 0, "M 0 0 L 10 0" },
        { line, From, 10, 0, "" },
        { line, From, 20, 0, "" },
        { line, To, -1, 0, "" },
        { line, BothEnds, 6, 0, "" },
        { line, Centre, 12, 0, "" },
        { square, To, 2.5, 0, "M 0 0 L 1 0 L 1 1 L 0.5 1" },
        { square, To, 3.5, 0, "M 0 0 L 1 0 L 1 1 L 0 1 L 0 0.5" },
        { square, From, 0.5, 0, "M 0.5 0 L 1 0 L 1 1 L 0 1 L 0 0" },
        { square, From, 3.5, 0, "M 0 0.5 L 0 0" },
        { square, FromTo, 0.5, 1, "M 0.5 0 L 1 0 L 1 0.5" },
        { "M 0 0 L 2 0 M 0 10 L 1 10 L 1 11 L 0 11 Z", From, 1, 0,
            "M 1 0 L 2 0 M 0 10 L 1 10 L 1 11 L 0 11 L 0 10 Z" },
        { twoLines, From, 5, 0, "M 10 1 L 10 6" },
        { twoLines, From, 2, 0, "M 2 0 L 4 0 M 10 0 L 10 6" },
        { twoLines, To, 6, 0, "M 0 0 L 4 0 M 10 0 L 10 2" },
        { "M 0 0 L 0 0 L 10 0", To, 5, 0, "M 0 0 L 0 0 L 5 0" },
        { "M 0 0 L 0 0 L 10 0", From, 5, 0, "M 5 0 L 10 0" },
        { "M 0 0 L 4 0 L 4 0 L 10 0", From, 4, 0, "M 4 0 L 10 0" },
        { "", To, 1, 0, "" },
        { "", From, 1, 0, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 / op %2 (%3, %4)").arg(c.path).arg(c.op).arg(c.a).arg(c.b).toStdString());
        const BezierPath path = pathFrom(c.path);
        BezierPath cut;
        switch (c.op) {
        case To:
            cut = bezierPathByTrimmingToLength(path, c.a);
            break;
        case From:
            cut = bezierPathByTrimmingFromLength(path, c.a);
            break;
        case FromTo:
            cut = bezierPathByTrimmingFromLengthToLength(path, c.a, c.b);
            break;
        case BothEnds:
            cut = bezierPathByTrimmingFromBothEnds(path, c.a);
            break;
        case Centre:
            cut = bezierPathByTrimmingFromCentre(path, c.a);
            break;
        }
        // Comparing text exactly is possible because describe has already rounded away the noise
        // of the arithmetic.
        EXPECT_EQ(describe(cut).toStdString(), c.expected);
    }
}

// The cuts fall on the first, second, third and closing edges of a square with a perimeter of 400,
// the last only half a point before the end. Straight edges need no approximation, hence the
// narrow 1e-9.
TEST(BezierPathGeometry, TrimmedClosedPathKeepsItsRemainingLength)
{
    const BezierPath square = BezierPath::bezierPathWithRect(QRectF(0, 0, 100, 100));
    for (double cut : { 0.5, 37.0, 150.0, 299.0, 399.5 })
        EXPECT_NEAR(length(bezierPathByTrimmingFromLength(square, cut)), 400 - cut, 1e-9) << cut;
}

TEST(BezierPathGeometry, CurveTrimsEndAtTheirArcLength)
{
    const BezierPath quarter = pathFrom(kQuarterCircle);
    for (double at : { 10.0, 40.0, 100.0, 150.0 }) {
        SCOPED_TRACE(at);
        const BezierPath head = bezierPathByTrimmingToLength(quarter, at);
        const QPointF end = head.currentPoint();
        EXPECT_NEAR(std::hypot(end.x(), end.y()), 100, 0.05);
        EXPECT_NEAR(std::atan2(end.y(), end.x()) * 100, at, 0.3);
        EXPECT_NEAR(length(head), at, 0.2);

        const BezierPath tail = bezierPathByTrimmingFromLength(quarter, at);
        QPointF start[3];
        ASSERT_EQ(tail.elementAtIndex(0, start), BezierPathElement::MoveTo);
        // Head and tail are cut by separate calls, yet must meet in the same point, far closer
        // than either matches the true arc length.
        EXPECT_NEAR(start[0].x(), end.x(), 1e-9);
        EXPECT_NEAR(start[0].y(), end.y(), 1e-9);
        EXPECT_NEAR(length(tail), kQuarterCircleLength - at, 0.2);
    }
}

// Each cut returns another path, which must bring along the line width and dash pattern of its
// source. The centre cut matters here too, as its result consists of two pieces.
TEST(BezierPathGeometry, CutsKeepStrokeAttributes)
{
    BezierPath path = pathFrom("M 0 0 L 10 0");
    path.setLineWidth(3);
    path.setLineDash({ 2, 1 }, 0.5);
    for (const BezierPath& cut : { bezierPathByTrimmingToLength(path, 4),
             bezierPathByTrimmingFromLength(path, 4), bezierPathByTrimmingFromCentre(path, 2) }) {
        EXPECT_EQ(cut.lineWidth(), 3);
        EXPECT_EQ(cut.lineDashPattern(), std::vector<double>({ 2, 1 }));
    }
}

// The slope is an angle in radians, with pi rather than -pi for a line running straight left. A
// curve whose first control point lies on its start takes its direction from the second, here
// (5,5), giving pi / 4. A line without length is passed over for the next one, but not across a
// move; with no direction to be found the result is 0.
TEST(BezierPathGeometry, SlopeAtStart)
{
    struct Case {
        const char* path;
        double slope;
    };
    const Case cases[] = {
        { "M 0 0 L 1 1", kPi / 4 },
        { "M 0 0 L -1 0", kPi },
        { "M 5 5 L 5 0", -kPi / 2 },
        { "M 0 0 C 0 5 5 5 5 0", kPi / 2 },
        { "M 0 0 C 0 0 5 5 5 0", kPi / 4 },
        { "M 0 0 L 0 0 L 0 10", kPi / 2 },
        { "M 0 0 L 0 0 M 3 3 L 4 4", 0 },
        { "M 0 0 Z", 0 },
        { "M 0 0", 0 },
        { "", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_NEAR(slopeStartingPath(pathFrom(c.path)), c.slope, 1e-12);
    }
}

// Square glyphs of the given side, each in the middle of its advance, on line 0.
PathText squareGlyphs(int count, double side, double advance)
{
    PathText text;
    // With side 4 and advance 10 the square covers 3 to 7, so its middle is at 5, half the
    // advance.
    const BezierPath square = BezierPath::bezierPathWithRect(QRectF((advance - side) / 2, 0, side, side));
    for (int i = 0; i < count; ++i)
        text.glyphs.push_back({ square, advance, true, 0 });
    // The height counts as well as the width: KerningToFit derives the limit for squeezing from
    // it.
    text.size = QSizeF(count * advance, side * 2);
    return text;
}

// The middles of a placed square glyph's baseline and of its top edge.
struct PlacedSquare {
    QPointF baseline, top;
};

// Takes elements 1 to 4 of the outline as the corners, the two on the baseline before the two of
// the top edge, and passes over element 0. Averaging corners gives the true edge middles for a
// rotated glyph too. It fits outlines of squares only.
PlacedSquare placed(const BezierPath& glyphPath)
{
    QPointF p[5][3];
    for (int i = 0; i < 5; ++i)
        glyphPath.elementAtIndex(i + 1, p[i]);
    return { (p[0][0] + p[1][0]) / 2, (p[2][0] + p[3][0]) / 2 };
}

// On a horizontal path starting at x 0 these are also the distances along the path.
std::vector<double> baselineMiddlesX(const QList<BezierPath>& glyphs)
{
    std::vector<double> xs;
    for (const BezierPath& glyph : glyphs)
        xs.push_back(placed(glyph).baseline.x());
    return xs;
}

// The size check comes first because the loop indexes both lists. A failed ASSERT leaves this
// helper only, so the calling test goes on with its next case.
void expectNear(const std::vector<double>& got, const std::vector<double>& want, double tolerance)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], tolerance) << i;
}

// Thirty glyphs of 8 take up 240 of the circle's 628 points, so from 200 they end at 440 and none
// wraps. Tops at radius + 6 show that the squares stand outwards, and neighbours 8 apart that the
// advance is measured along the curve; the chord is shorter by only about 0.002.
TEST(GlyphsOnPath, StayOnACircleFacingOutwards)
{
    const QPointF centre(150, 150);
    const double radius = 100;
    const BezierPath circle = BezierPath::bezierPathWithOvalInRect(QRectF(50, 50, 200, 200));
    const QList<BezierPath> glyphs = bezierPathsWithGlyphsOnPath(circle, squareGlyphs(30, 6, 8), 0, false);
    ASSERT_EQ(glyphs.size(), 30);
    auto distanceFromCentre = [&](QPointF p) { return std::hypot(p.x() - centre.x(), p.y() - centre.y()); };
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        SCOPED_TRACE(i);
        const PlacedSquare square = placed(glyphs[i]);
        EXPECT_NEAR(distanceFromCentre(square.baseline), radius, 0.5);
        EXPECT_NEAR(distanceFromCentre(square.top), radius + 6, 0.5);
        if (i > 0) {
            const QPointF previous = placed(glyphs[i - 1]).baseline;
            EXPECT_NEAR(
                std::hypot(square.baseline.x() - previous.x(), square.baseline.y() - previous.y()), 8, 0.2);
        }
    }
    // The oval starts at its top and runs towards increasing angles; the
    // first glyph's middle lies 200 + 4 points along it.
    const double angle = -kPi / 2 + 204 / radius;
    // 204 / 100 less a quarter turn is about 0.47 radians, which puts this point near (239.2,
    // 195.2).
    const QPointF first = placed(glyphs[0]).baseline;
    EXPECT_NEAR(first.x(), centre.x() + radius * std::cos(angle), 0.5);
    EXPECT_NEAR(first.y(), centre.y() + radius * std::sin(angle), 0.5);
}

// A positive offset lifts the glyph off the line, towards smaller y: with 3 the baseline is at 47
// and the top at 41. The x of 204 is the start offset of 200 plus half the advance of 8.
TEST(GlyphsOnPath, UprightAboveALineAndRaisedByTheOffset)
{
    const BezierPath line = pathFrom("M 0 50 L 1000 50");
    for (double yOffset : { 0.0, 3.0, -2.0 }) {
        const QList<BezierPath> glyphs
            = bezierPathsWithGlyphsOnPath(line, squareGlyphs(1, 6, 8), yOffset, false);
        ASSERT_EQ(glyphs.size(), 1);
        const PlacedSquare square = placed(glyphs[0]);
        EXPECT_NEAR(square.baseline.x(), 204, 1e-6);
        EXPECT_NEAR(square.baseline.y(), 50 - yOffset, 1e-6);
        EXPECT_NEAR(square.top.y(), 50 - yOffset - 6, 1e-6);
    }
}

// The perimeter is 400 and the text starts at 200, the corner (100,100). Glyphs 0 to 19 fill the
// way to the end, glyphs 20 to 59 go once around from the start, and the last ten of the 70 are
// left out. Glyphs 19 and 59 therefore share the middle 395, at (0,5).
TEST(GlyphsOnPath, WrapOnceToTheStartOfAClosedPath)
{
    const BezierPath square = BezierPath::bezierPathWithRect(QRectF(0, 0, 100, 100));
    const QList<BezierPath> glyphs = bezierPathsWithGlyphsOnPath(square, squareGlyphs(70, 4, 10), 0, false);
    ASSERT_EQ(glyphs.size(), 60);
    struct Expected {
        int index;
        QPointF baseline;
    };
    const Expected expected[] = { { 0, { 95, 100 } }, { 19, { 0, 5 } }, { 20, { 5, 0 } }, { 59, { 0, 5 } } };
    for (const Expected& e : expected) {
        const QPointF p = placed(glyphs[e.index]).baseline;
        EXPECT_NEAR(p.x(), e.baseline.x(), 1e-6) << e.index;
        EXPECT_NEAR(p.y(), e.baseline.y(), 1e-6) << e.index;
    }
}

TEST(GlyphsOnPath, AlignmentPlacesTheLine)
{
    const BezierPath line = pathFrom("M 0 0 L 1000 0");
    struct Case {
        int alignment;
        std::vector<double> middles;
    };
    // The line is 20 wide. Alignment 2 adds half of the free 980 to the offset, so the text starts
    // at 690 and its middles are 695 and 705. Alignment 1 is expected at the start of the path
    // instead.
    const Case cases[] = {
        { 0, { 205, 215 } },
        { 4, { 205, 215 } },
        { 2, { 695, 705 } },
        { 1, { 5, 15 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        PathText text = squareGlyphs(2, 4, 10);
        text.alignment = c.alignment;
        expectNear(baselineMiddlesX(bezierPathsWithGlyphsOnPath(line, text, 0, false)), c.middles, 1e-6);
    }
}

TEST(GlyphsOnPath, KerningToFit)
{
    struct Case {
        const char* name;
        double pathLength;
        int glyphs;
        int alignment;
        bool kernToFit;
        std::vector<double> middles;
    };
    // Spread: (1000 - 50) / 4 = 237.5 after each glyph; the last glyph ends
    // at 1000, past the end once started at 200, so it wraps to the start.
    // Squeeze: (100 - 200) / 19 would overlap; 0.15 of the height 8 allows -1.2.
    std::vector<double> squeezed;
    // Each step is the advance 10 less the allowed 1.2. The path is shorter than the offset, so
    // the text starts at 0; the eleventh middle is at 93, and a twelfth at 101.8 would be past the
    // end of 100.
    for (int i = 0; i < 11; ++i)
        squeezed.push_back(5 + i * 8.8);
    // The justified alignment 3 and an explicit request must spread alike: steps of 10 + 237.5
    // give 205, 452.5 and so on. A single glyph has no gap to widen and stays at 205 although both
    // ask for it.
    const Case cases[] = {
        { "justified", 1000, 5, 3, false, { 205, 452.5, 700, 947.5, 5 } },
        { "asked", 1000, 5, 0, true, { 205, 452.5, 700, 947.5, 5 } },
        { "not asked", 1000, 5, 0, false, { 205, 215, 225, 235, 245 } },
        { "too long", 100, 20, 3, false, squeezed },
        { "one glyph", 1000, 1, 3, true, { 205 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PathText text = squareGlyphs(c.glyphs, 4, 10);
        text.alignment = c.alignment;
        text.size = QSizeF(c.glyphs * 10, 8);
        const BezierPath line = pathFrom(QString("M 0 0 L %1 0").arg(c.pathLength));
        expectNear(
            baselineMiddlesX(bezierPathsWithGlyphsOnPath(line, text, 0, c.kernToFit)), c.middles, 1e-6);
    }
}

TEST(GlyphsOnPath, FirstLineOnlyAndHiddenOrEmptyGlyphs)
{
    const BezierPath square = BezierPath::bezierPathWithRect(QRectF(3, 0, 4, 4));
    PathText text;
    text.glyphs = {
        { square, 10, true, 0 },
        { square, 0, true, 0 },
        { square, 10, false, 0 },
        { square, 10, true, 0 },
        { BezierPath(), 10, false, 0 },
        { square, 10, true, 1 },
    };
    text.size = QSizeF(40, 24);
    const BezierPath line = pathFrom("M 0 0 L 1000 0");
    expectNear(baselineMiddlesX(bezierPathsWithGlyphsOnPath(line, text, 0, false)), { 205, 225 }, 1e-6);
}

// Covers a path with no elements, one with only a move, a text without glyphs while fitting is
// asked for, a path of zero length, and a path of 5 that is too short for a glyph of 10.
TEST(GlyphsOnPath, NothingToLay)
{
    const PathText text = squareGlyphs(3, 4, 10);
    EXPECT_TRUE(bezierPathsWithGlyphsOnPath(BezierPath(), text, 0, false).isEmpty());
    EXPECT_TRUE(bezierPathsWithGlyphsOnPath(pathFrom("M 0 0"), text, 0, false).isEmpty());
    EXPECT_TRUE(bezierPathsWithGlyphsOnPath(pathFrom("M 0 0 L 100 0"), PathText(), 0, true).isEmpty());
    EXPECT_TRUE(bezierPathsWithGlyphsOnPath(pathFrom("M 0 0 L 0 0"), text, 0, false).isEmpty());
    EXPECT_TRUE(bezierPathWithTextOnPath(pathFrom("M 0 0 L 5 0"), text, 0).isEmpty());
}

TEST(GlyphsOnPath, TextPathJoinsTheGlyphs)
{
    const BezierPath line = pathFrom("M 0 0 L 1000 0");
    const PathText text = squareGlyphs(3, 4, 10);
    const QList<BezierPath> glyphs = bezierPathsWithGlyphsOnPath(line, text, 0, false);
    BezierPath joined;
    for (const BezierPath& glyph : glyphs)
        joined.appendBezierPath(glyph);
    EXPECT_EQ(describe(bezierPathWithTextOnPath(line, text, 0)), describe(joined));
    // The squares alone span 203 to 227. The bounds begin at 200, where the first advance begins,
    // so the joined path also holds a point there.
    EXPECT_EQ(bezierPathWithTextOnPath(line, text, 0).bounds(), QRectF(200, -4, 27, 4));
}

TEST(GlyphsOnPath, DrawFillsAndStrokesWithTheFirstCharacterColours)
{
    // A path shorter than the start offset puts the one glyph at its start:
    // the square covers x 20 to 30 and y 20 to 30.
    const BezierPath line = pathFrom("M 20 30 L 120 30");
    struct Case {
        const char* name;
        std::optional<QColor> foreground;
        std::optional<double> strokeWidth;
        std::optional<QColor> strokeColor;
        QColor inside, justOutside;
    };
    const QColor white(Qt::white);
    // Without a foreground colour the fill is black, and without a stroke colour the stroke takes
    // the fill's. The inside stays filled for either sign of the stroke width, and a width of 0
    // draws no stroke even when a colour is set.
    const Case cases[] = {
        { "plain", std::nullopt, std::nullopt, std::nullopt, Qt::black, white },
        { "coloured", QColor(Qt::red), std::nullopt, std::nullopt, Qt::red, white },
        { "stroked", QColor(Qt::red), -25.0, QColor(Qt::blue), Qt::red, Qt::blue },
        { "stroked in fill colour", QColor(Qt::red), 25.0, std::nullopt, Qt::red, Qt::red },
        { "zero stroke", QColor(Qt::red), 0.0, QColor(Qt::blue), Qt::red, white },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PathText text = squareGlyphs(1, 10, 10);
        text.foregroundColor = c.foreground;
        text.strokeWidth = c.strokeWidth;
        text.strokeColor = c.strokeColor;
        QImage image(150, 50, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            // The block ends the painter before the pixels are read, and the context, declared
            // after the painter, goes before it.
            QPainter painter(&image);
            platform::GraphicsContext context(painter);
            drawTextOnPath(line, text, 0);
        }
        EXPECT_EQ(image.pixelColor(25, 25), c.inside);
        // This pixel lies just left of the edge at x 20. A stroke is centred on the edge and so
        // reaches it, while the fill alone leaves it white.
        EXPECT_EQ(image.pixelColor(19, 25), c.justOutside);
    }
}

} // namespace

TEST(StringOnPath, APlainStringIsLaidInHelvetica12UnlessGivenAttributes)
{
    const BezierPath line = pathFrom("M 0 0 L 1000 0");
    const BezierPath plain = bezierPathWithStringOnPath(line, QStringLiteral("Hello"));
    ASSERT_FALSE(plain.isEmpty());
    // The text starts 200 points along the path; capitals of 12 points stand about 9 high.
    EXPECT_NEAR(plain.bounds().left(), 200, 2);
    EXPECT_NEAR(plain.bounds().height(), 9, 1.5);
    // Doubling the size to 24 must double the height, which holds only if the plain string was
    // laid at 12.
    const QVariantMap large { { platform::FontAttributeName,
        platform::Font::fontWithName(QStringLiteral("Helvetica"), 24).attributeValue() } };
    EXPECT_NEAR(bezierPathWithStringOnPath(line, QStringLiteral("Hello"), large).bounds().height(),
        2 * plain.bounds().height(), 1);
    EXPECT_TRUE(bezierPathWithStringOnPath(line, QString()).isEmpty());

    QImage image(1200, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        platform::GraphicsContext context(painter, platform::GraphicsContext::Destination::Output);
        // The path lies at y 0 and the letters rise to negative y, so without this shift they
        // would fall outside the image.
        painter.translate(0, 20);
        drawStringOnPath(line, QStringLiteral("Hello"));
    }
    // Counts dark pixels only from x 195 to 240, around the expected start at 200, so text drawn
    // elsewhere on the path would not pass.
    int dark = 0;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y)
            dark += qGray(image.pixel(x, y)) < 128 && (x >= 195 && x <= 240);
    }
    EXPECT_GT(dark, 20) << "the string is drawn in black where the path starts it";
}
