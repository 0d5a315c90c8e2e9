/*
 * Checks BezierPath from its stored elements up to the pixels it paints. The tests build small
 * paths whose geometry can be worked out by hand, then read them back through elementAtIndex, the
 * bounds and containsPoint. Arcs, rounded corners, reversal and flattening are judged by the
 * elements and shapes they produce. The last tests turn the line settings into a QPen and draw
 * into a white QImage, where single pixels tell whether dashes, joins and the winding rule took
 * effect.
 */
#include "platform/graphics/BezierPath.h"

#include "platform/graphics/AffineTransform.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using platform::BezierPath;
using platform::BezierPathElement;
using platform::WindingRule;

namespace {

void expectNear(const QPointF& actual, const QPointF& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

// Compares the four edges, so a wrong size shows up at the edge that is off. The default tolerance
// is looser than for points.
void expectRectNear(const QRectF& actual, const QRectF& expected, double tolerance = 1e-6)
{
    EXPECT_NEAR(actual.left(), expected.left(), tolerance);
    EXPECT_NEAR(actual.top(), expected.top(), tolerance);
    EXPECT_NEAR(actual.right(), expected.right(), tolerance);
    EXPECT_NEAR(actual.bottom(), expected.bottom(), tolerance);
}

// Two squares, the inner one drawn in the same direction as the outer one.
BezierPath nestedSquares()
{
    BezierPath path = BezierPath::bezierPathWithRect({0, 0, 30, 30});
    path.appendBezierPathWithRect({10, 10, 10, 10});
    return path;
}

// The point on the path at its end, walking all elements.
QPointF endPoint(const BezierPath& path)
{
    QPointF points[3];
    const BezierPathElement type = path.elementAtIndex(path.elementCount() - 1, points);
    // A curve stores its two control points first and its end last; a move or a line has its point
    // at index 0. The path must not be empty or end in a close, since neither gives an end point
    // here.
    return type == BezierPathElement::CurveTo ? points[2] : points[0];
}

}  // namespace

TEST(BezierPath, ContainmentFollowsTheWindingRule)
{
    // Both squares run the same way, so (15, 15) has winding number 2 and (5, 5) has 1. The
    // default non-zero rule takes both as inside; even-odd leaves out the 2.
    BezierPath path = nestedSquares();
    EXPECT_TRUE(path.containsPoint({15, 15}));
    EXPECT_TRUE(path.containsPoint({5, 5}));
    path.setWindingRule(WindingRule::EvenOdd);
    EXPECT_FALSE(path.containsPoint({15, 15}));
    EXPECT_TRUE(path.containsPoint({5, 5}));
    EXPECT_FALSE(path.containsPoint({35, 5}));

    // An inner square drawn the other way leaves a hole under both rules.
    BezierPath opposite = BezierPath::bezierPathWithRect({0, 0, 30, 30});
    // The reversed inner square counts -1 against the outer square's 1. The sum at (15, 15) is 0,
    // which is outside under either rule.
    opposite.appendBezierPath(BezierPath::bezierPathWithRect({10, 10, 10, 10}).bezierPathByReversingPath());
    EXPECT_FALSE(opposite.containsPoint({15, 15}));
    EXPECT_TRUE(opposite.containsPoint({5, 15}));
}

TEST(BezierPath, OpenSubpathsCountAsClosed)
{
    // The missing side is the line x + y = 20. (5, 5) sums to 10 and is inside; (15, 15) sums to
    // 30 and is beyond it.
    BezierPath triangle;
    triangle.moveToPoint({0, 0});
    triangle.lineToPoint({20, 0});
    triangle.lineToPoint({0, 20});
    EXPECT_TRUE(triangle.containsPoint({5, 5}));
    EXPECT_FALSE(triangle.containsPoint({15, 15}));

    // An open curve: the chord from its end back to its start closes it.
    BezierPath arch;
    arch.moveToPoint({0, 0});
    // The arguments are the end point and then the two control points. At t = 0.5 the curve is at
    // (10, 15), so y = 10 lies under it, y = 16 above it and y = -1 below the chord.
    arch.curveToPoint({20, 0}, {0, 20}, {20, 20});
    EXPECT_TRUE(arch.containsPoint({10, 10}));
    EXPECT_FALSE(arch.containsPoint({10, 16}));
    EXPECT_FALSE(arch.containsPoint({10, -1}));
}

TEST(BezierPath, CircleContainmentIsAccurateNearTheCurve)
{
    // Bézier curves can only approximate a circle, so the test stays off the radius of 100 itself
    // and probes half a unit to either side, in steps of 15 degrees.
    const BezierPath circle = BezierPath::bezierPathWithOvalInRect({-100, -100, 200, 200});
    for (int degrees = 0; degrees < 360; degrees += 15) {
        const double a = degrees * 3.14159265358979323846 / 180;
        EXPECT_TRUE(circle.containsPoint({99.5 * std::cos(a), 99.5 * std::sin(a)})) << degrees;
        EXPECT_FALSE(circle.containsPoint({100.5 * std::cos(a), 100.5 * std::sin(a)})) << degrees;
    }
}

TEST(BezierPath, BoundsAreTightWhileControlPointBoundsIncludeControlPoints)
{
    BezierPath path;
    path.moveToPoint({0, 0});
    path.curveToPoint({100, 0}, {0, 100}, {100, 100});
    // The curve's highest y is 75 (at t = 0.5); its control points reach 100.
    expectRectNear(path.bounds(), {0, 0, 100, 75});
    expectRectNear(path.controlPointBounds(), {0, 0, 100, 100});

    const BezierPath oval = BezierPath::bezierPathWithOvalInRect({10, 20, 40, 60});
    expectRectNear(oval.bounds(), {10, 20, 40, 60}, 1e-9);
    // A path without elements has a null rectangle as its bounds.
    EXPECT_EQ(BezierPath().bounds(), QRectF());
}

TEST(BezierPath, ElementsCarryTheirPointsInOrder)
{
    BezierPath path;
    path.moveToPoint({1, 2});
    path.lineToPoint({3, 4});
    // The end point is the first argument here, but elementAtIndex hands back the control points
    // first and the end in points[2].
    path.curveToPoint({9, 9}, {5, 6}, {7, 8});
    path.closePath();
    ASSERT_EQ(path.elementCount(), 4);
    QPointF points[3];
    EXPECT_EQ(path.elementAtIndex(0, points), BezierPathElement::MoveTo);
    EXPECT_EQ(points[0], QPointF(1, 2));
    EXPECT_EQ(path.elementAtIndex(1, points), BezierPathElement::LineTo);
    EXPECT_EQ(points[0], QPointF(3, 4));
    EXPECT_EQ(path.elementAtIndex(2, points), BezierPathElement::CurveTo);
    EXPECT_EQ(points[0], QPointF(5, 6));
    EXPECT_EQ(points[1], QPointF(7, 8));
    EXPECT_EQ(points[2], QPointF(9, 9));
    EXPECT_EQ(path.elementAtIndex(3), BezierPathElement::ClosePath);
    // Closing takes the current point back to the start of the subpath, not to the end of the
    // curve at (9, 9).
    EXPECT_EQ(path.currentPoint(), QPointF(1, 2));

    // These values show whether an index out of range writes to the array. It must not, and it
    // returns ClosePath, so a caller has to compare the index with elementCount to tell this from
    // a real close.
    points[0] = QPointF(-1, -1);
    EXPECT_EQ(path.elementAtIndex(4, points), BezierPathElement::ClosePath);
    EXPECT_EQ(path.elementAtIndex(-1, points), BezierPathElement::ClosePath);
    EXPECT_EQ(points[0], QPointF(-1, -1));
}

TEST(BezierPath, SegmentsAfterACloseStartFromTheClosedSubpath)
{
    BezierPath path;
    path.moveToPoint({5, 5});
    path.lineToPoint({10, 5});
    path.closePath();
    path.lineToPoint({5, 10});
    QPointF points[3];
    // The five elements are move, line, close, an inserted move and the new line. The inserted
    // move makes the new subpath begin where the closed one did.
    ASSERT_EQ(path.elementCount(), 5);
    EXPECT_EQ(path.elementAtIndex(3, points), BezierPathElement::MoveTo);
    EXPECT_EQ(points[0], QPointF(5, 5));
}

TEST(BezierPath, SegmentsWithoutACurrentPointStartASubpath)
{
    BezierPath path;
    EXPECT_FALSE(path.hasCurrentPoint());
    EXPECT_EQ(path.currentPoint(), QPointF(0, 0));
    // With no current point to draw from, the line becomes a move to its own end point.
    path.lineToPoint({4, 4});
    EXPECT_EQ(path.elementAtIndex(0), BezierPathElement::MoveTo);
    EXPECT_EQ(path.currentPoint(), QPointF(4, 4));
    path.closePath();
    // The second close adds nothing because the subpath is already closed, which leaves the move
    // and one close.
    path.closePath();
    EXPECT_EQ(path.elementCount(), 2);
}

TEST(BezierPath, RelativeFormsOffsetFromTheCurrentPoint)
{
    BezierPath path;
    path.moveToPoint({10, 10});
    path.relativeLineToPoint({5, 0});
    // The three offsets count from the current point before the curve, (15, 10), not from one
    // another: the controls land at (16, 11) and (17, 12) and the end at (15, 15).
    path.relativeCurveToPoint({0, 5}, {1, 1}, {2, 2});
    path.relativeMoveToPoint({-1, -1});
    QPointF points[3];
    path.elementAtIndex(1, points);
    EXPECT_EQ(points[0], QPointF(15, 10));
    path.elementAtIndex(2, points);
    EXPECT_EQ(points[0], QPointF(16, 11));
    EXPECT_EQ(points[1], QPointF(17, 12));
    EXPECT_EQ(points[2], QPointF(15, 15));
    EXPECT_EQ(path.currentPoint(), QPointF(14, 14));
}

TEST(BezierPath, ArcsRunCounterClockwiseByIncreasingAngle)
{
    // Angles are in degrees. The flag chooses which of the two ways round the circle leads from
    // start to end.
    struct Case {
        double start, end;
        bool clockwise;
        QPointF inside;   // a point the arc passes near
        QPointF outside;  // the mirror point it avoids
    };
    // The x and y of a point at 45 degrees on the circle of radius 10, about 7.07.
    const double d = 10 / std::sqrt(2.0);
    // From 0 to 90 clockwise the arc takes the long way, down to -270, and so passes (-d, -d).
    // From 90 to 0 counter-clockwise it goes on up to 360 and passes the same point.
    const Case cases[] = {
        {0, 90, false, {d, d}, {-d, -d}},
        {0, 90, true, {-d, -d}, {d, d}},
        {90, 0, false, {-d, -d}, {d, d}},
        {90, 0, true, {d, d}, {-d, -d}},
        {-90, 90, false, {10, 0}, {-10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << " to " << c.end << (c.clockwise ? " clockwise" : ""));
        BezierPath arc;
        arc.appendBezierPathWithArcWithCenter({0, 0}, 10, c.start, c.end, c.clockwise);
        // The end point depends on the end angle alone, whichever way the arc runs.
        expectNear(arc.currentPoint(), 10 * QPointF(std::cos(c.end * M_PI / 180), std::sin(c.end * M_PI / 180)),
                   1e-9);
        // The arc closed by its chord contains points on its own side only.
        const QPointF towardsInside = c.inside * 0.9;
        // The factor 0.9 puts the points 9 units from the centre. For the quarter and
        // three-quarter arcs the chord is 7.07 away, so 9 falls between chord and circle, on one
        // side or the other.
        const QPointF towardsOutside = c.outside * 0.9;
        EXPECT_TRUE(arc.containsPoint(towardsInside));
        EXPECT_FALSE(arc.containsPoint(towardsOutside));
    }
}

TEST(BezierPath, ArcStartsWithALineFromTheCurrentPoint)
{
    BezierPath path;
    path.moveToPoint({-20, 0});
    path.appendBezierPathWithArcWithCenter({0, 0}, 10, 180, 360);
    QPointF points[3];
    // The arc begins at (-10, 0), away from the current point at (-20, 0), so a line joins them
    // before the first curve.
    EXPECT_EQ(path.elementAtIndex(1, points), BezierPathElement::LineTo);
    expectNear(points[0], {-10, 0});
    EXPECT_EQ(path.elementAtIndex(2), BezierPathElement::CurveTo);
    expectNear(path.currentPoint(), {10, 0});
    // Counter-clockwise from 180 to 360 passes through negative y.
    EXPECT_NEAR(path.bounds().top(), -10, 1e-6);
    // In a QRectF the top is the smallest y and the bottom the largest, so an arc through negative
    // y has its extreme at the top.
    EXPECT_NEAR(path.bounds().bottom(), 0, 1e-6);

    BezierPath fresh;
    // Without a current point the arc opens with a move instead of a line. A sweep of 360 degrees
    // must give the full circle and not collapse to nothing.
    fresh.appendBezierPathWithArcWithCenter({0, 0}, 5, 0, 360);
    EXPECT_EQ(fresh.elementAtIndex(0), BezierPathElement::MoveTo);
    expectRectNear(fresh.bounds(), {-5, -5, 10, 10}, 1e-3);
}

TEST(BezierPath, ArcFromPointRoundsTheCorner)
{
    // From (0, 0) along x to the corner (10, 0), then up to (10, 10): a
    // quarter circle of radius 2 centred at (8, 2) joins the two lines.
    BezierPath path;
    path.moveToPoint({0, 0});
    // At a right angle the arc touches both lines one radius away from the corner, here at (8, 0)
    // and (10, 2).
    path.appendBezierPathWithArcFromPoint({10, 0}, {10, 10}, 2);
    QPointF points[3];
    EXPECT_EQ(path.elementAtIndex(1, points), BezierPathElement::LineTo);
    expectNear(points[0], {8, 0});
    expectNear(path.currentPoint(), {10, 2});
    const double r = 2;
    // The middle of the arc, about (9.41, 0.59). Steps of 0.05 up-left and down-right from it fall
    // just inside and just outside the rounding.
    const QPointF mid = QPointF(8, 2) + r * QPointF(std::cos(-M_PI / 4), std::sin(-M_PI / 4));
    // The extra line gives the path an area to test: without it the closing chord would run from
    // (10, 2) straight back to the origin.
    path.lineToPoint({10, 10});
    // The rounded corner lies inside the square corner and passes through mid.
    EXPECT_NEAR(path.bounds().right(), 10, 1e-9);
    EXPECT_TRUE(path.containsPoint(mid + QPointF(-0.05, 0.05)));
    EXPECT_FALSE(path.containsPoint(mid + QPointF(0.05, -0.05)));

    // Collinear points and a zero radius give a plain line to the corner.
    BezierPath straight;
    straight.moveToPoint({0, 0});
    straight.appendBezierPathWithArcFromPoint({5, 0}, {10, 0}, 3);
    // One move and one line. The line stops at the corner (5, 0) and does not go on to the second
    // point.
    EXPECT_EQ(straight.elementCount(), 2);
    EXPECT_EQ(straight.currentPoint(), QPointF(5, 0));

    BezierPath empty;
    // The first tangent line would start at the current point. There is none, so nothing is added.
    empty.appendBezierPathWithArcFromPoint({5, 0}, {5, 5}, 1);
    EXPECT_TRUE(empty.isEmpty());
}

TEST(BezierPath, ArcFromPointTurnsEitherWay)
{
    // Turning the other way at the corner: down instead of up.
    BezierPath path;
    path.moveToPoint({0, 0});
    path.appendBezierPathWithArcFromPoint({10, 0}, {10, -10}, 2);
    // The centre is now (8, -2), so the arc has to sweep in the opposite direction to reach its
    // second tangent point.
    expectNear(path.currentPoint(), {10, -2});
    EXPECT_NEAR(path.bounds().top(), -2, 1e-9);
    EXPECT_NEAR(path.bounds().bottom(), 0, 1e-9);
}

TEST(BezierPath, NonFiniteInputChangesNothing)
{
    BezierPath path = BezierPath::bezierPathWithRect({0, 0, 10, 10});
    const int count = path.elementCount();
    // The path already has a current point, so these calls are ignored for their NaN or infinite
    // arguments and not for want of a start.
    path.appendBezierPathWithArcWithCenter({0, 0}, std::nan(""), 0, 90);
    path.appendBezierPathWithArcWithCenter({0, 0}, 5, 0, INFINITY);
    path.appendBezierPathWithArcFromPoint({std::nan(""), 0}, {1, 1}, 2);
    EXPECT_EQ(path.elementCount(), count);
    EXPECT_FALSE(path.containsPoint({std::nan(""), 5}));
}

TEST(BezierPath, RoundedRectLimitsItsRadii)
{
    const BezierPath rounded = BezierPath::bezierPathWithRoundedRect({0, 0, 40, 20}, 5, 5);
    // Ten elements fit one move, a line and a curve for each of the four corners, and a close.
    EXPECT_EQ(rounded.elementCount(), 10);
    // The corner's arc is centred at (5, 5). (0.5, 0.5) is about 6.4 away, beyond the radius of 5,
    // while (5, 0.5) is 4.5 away.
    EXPECT_FALSE(rounded.containsPoint({0.5, 0.5}));
    EXPECT_TRUE(rounded.containsPoint({5, 0.5}));
    expectRectNear(rounded.bounds(), {0, 0, 40, 20});

    // Radii beyond half the sides are limited to them: the corners meet in
    // the middles of the sides, which makes an ellipse.
    const BezierPath limited = BezierPath::bezierPathWithRoundedRect({0, 0, 40, 20}, 50, 50);
    // The radii become 20 and 10 about the centre (20, 10). For (10, 0.5) the ellipse sum is 0.25
    // + 0.9025, above 1 and so outside; for (20, 0.5) it is 0.9025, inside.
    EXPECT_FALSE(limited.containsPoint({2, 2}));
    EXPECT_TRUE(limited.containsPoint({20, 0.5}));
    EXPECT_FALSE(limited.containsPoint({10, 0.5}));
    // One zero radius is enough to give a plain rectangle: a move, three lines and a close.
    EXPECT_EQ(BezierPath::bezierPathWithRoundedRect({0, 0, 40, 20}, 0, 5).elementCount(), 5);
}

TEST(BezierPath, ReversingKeepsTheShapeAndSwapsTheDirection)
{
    BezierPath open;
    open.moveToPoint({0, 0});
    open.lineToPoint({10, 0});
    open.curveToPoint({20, 10}, {15, 0}, {20, 5});
    // The reversed path begins at the old end (20, 10). The curve comes first with its control
    // points swapped and ends at (10, 0), and the line then leads back to (0, 0).
    const BezierPath reversed = open.bezierPathByReversingPath();
    ASSERT_EQ(reversed.elementCount(), 3);
    QPointF points[3];
    reversed.elementAtIndex(0, points);
    EXPECT_EQ(points[0], QPointF(20, 10));
    EXPECT_EQ(reversed.elementAtIndex(1, points), BezierPathElement::CurveTo);
    EXPECT_EQ(points[0], QPointF(20, 5));
    EXPECT_EQ(points[1], QPointF(15, 0));
    EXPECT_EQ(points[2], QPointF(10, 0));
    EXPECT_EQ(endPoint(reversed), QPointF(0, 0));

    const BezierPath square = BezierPath::bezierPathWithRect({0, 0, 10, 10});
    const BezierPath back = square.bezierPathByReversingPath();
    EXPECT_EQ(back.controlPointBounds(), square.controlPointBounds());
    // The close has to stay last. Moved to the front with the rest of the order, it would leave
    // the reversed square open.
    EXPECT_EQ(back.elementAtIndex(back.elementCount() - 1), BezierPathElement::ClosePath);
    back.elementAtIndex(1, points);
    EXPECT_EQ(points[0], QPointF(0, 10));  // the other way round
}

TEST(BezierPath, FlatteningReplacesCurvesWithinTheFlatness)
{
    BezierPath circle = BezierPath::bezierPathWithOvalInRect({0, 0, 100, 100});
    // The flatness is the distance by which the straight pieces may stray from the curve.
    circle.setFlatness(0.1);
    const BezierPath flat = circle.bezierPathByFlatteningPath();
    // A larger count than a few chords would give, so the curves were really divided.
    EXPECT_GT(flat.elementCount(), 8);
    QPointF points[3];
    for (int i = 0; i < flat.elementCount(); ++i) {
        const BezierPathElement type = flat.elementAtIndex(i, points);
        EXPECT_NE(type, BezierPathElement::CurveTo);
        if (type == BezierPathElement::LineTo) {
            // The circle has its centre at (50, 50) and radius 50, so the ends of the lines must
            // lie that far out, within the flatness.
            EXPECT_NEAR(std::hypot(points[0].x() - 50, points[0].y() - 50), 50, 0.1);
        }
    }
    // The flattened copy keeps the setting of the path it came from.
    EXPECT_DOUBLE_EQ(flat.flatness(), 0.1);
}

TEST(BezierPath, TransformMovesEveryPoint)
{
    BezierPath path = BezierPath::bezierPathWithOvalInRect({0, 0, 10, 10});
    platform::AffineTransform t;
    t.translateXBy(100, 0);
    // The scale is written last and so acts first: a width of 10 becomes 20, and the shift of 100
    // is not doubled.
    t.scaleBy(2);
    path.transformUsingAffineTransform(t);
    expectRectNear(path.bounds(), {100, 0, 20, 20});
}

TEST(BezierPath, PenCarriesWidthDashCapJoinAndMiter)
{
    BezierPath path;
    path.setLineWidth(4);
    // The path takes dash lengths and phase in its own units, while QPen counts them in line
    // widths. At width 4, {8, 4} becomes {2, 1} and the phase of 2 becomes 0.5.
    path.setLineDash({8, 4}, 2);
    path.setLineCapStyle(platform::LineCapStyle::Round);
    path.setLineJoinStyle(platform::LineJoinStyle::Bevel);
    path.setMiterLimit(6);
    const QPen pen = path.pen(Qt::red);
    EXPECT_DOUBLE_EQ(pen.widthF(), 4);
    EXPECT_EQ(pen.dashPattern(), (QList<qreal>{2, 1}));
    EXPECT_DOUBLE_EQ(pen.dashOffset(), 0.5);
    EXPECT_EQ(pen.capStyle(), Qt::RoundCap);
    EXPECT_EQ(pen.joinStyle(), Qt::BevelJoin);
    EXPECT_DOUBLE_EQ(pen.miterLimit(), 6);

    // An odd pattern repeats to make whole on-off pairs; a zero pattern is solid.
    path.setLineDash({4}, 0);
    EXPECT_EQ(path.pen(Qt::red).dashPattern(), (QList<qreal>{1, 1}));
    path.setLineDash({0, 0}, 0);
    EXPECT_EQ(path.pen(Qt::red).style(), Qt::SolidLine);
    // A negative length also makes the line solid, even beside a usable one.
    path.setLineDash({4, -1}, 0);
    EXPECT_EQ(path.pen(Qt::red).style(), Qt::SolidLine);
}

TEST(BezierPath, StrokeDrawsDashesOfTheGivenWidth)
{
    QImage image(100, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    BezierPath line;
    line.moveToPoint({0, 10});
    line.lineToPoint({100, 10});
    line.setLineWidth(6);
    // A width other than 1 matters here: without the division by it for QPen, the dashes would
    // come out 60 units long and the gap at x = 15 would be black.
    line.setLineDash({10, 10}, 0);
    QPainter painter(&image);
    line.stroke(painter, Qt::black);
    painter.end();
    // Dashes at 0-10, 20-30, ...; 6 wide about y = 10.
    EXPECT_EQ(image.pixel(5, 10), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(5, 8), qRgb(0, 0, 0));
    // The line covers y from 7 to 13, so row 8 is painted and row 3 is not.
    EXPECT_EQ(image.pixel(5, 3), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(15, 10), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(25, 10), qRgb(0, 0, 0));
}

TEST(BezierPath, MiterLimitCutsSharpJoinsAsOnThePlatform)
{
    // A 60-degree corner has a miter 2 line widths long: kept with a limit of
    // 2.5, bevelled with a limit of 1.5.
    auto tipCovered = [](double limit) {
        QImage image(200, 120, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        BezierPath corner;
        // With a half base of 60 this height gives the 60-degree angle. The miter length is the
        // width over sin 30, or 20, which puts the tip at y = 0; a bevel ends near y = 7.5.
        const double h = 60 * std::sqrt(3.0);
        corner.moveToPoint({40, 10 + h});
        corner.lineToPoint({100, 10});
        corner.lineToPoint({160, 10 + h});
        corner.setLineWidth(10);
        corner.setMiterLimit(limit);
        QPainter painter(&image);
        corner.stroke(painter, Qt::black);
        painter.end();
        // Row 2 lies between the tip and the bevel, so it is dark only with a full miter. The
        // halfway grey also accepts a partly covered pixel.
        return qGray(image.pixel(100, 2)) < 128;  // 8 units above the corner point
    };
    // The join must change to a bevel once the limit is passed, not merely be cut short at the
    // limit.
    EXPECT_TRUE(tipCovered(2.5));
    EXPECT_FALSE(tipCovered(1.5));
}

TEST(BezierPath, FillUsesTheWindingRule)
{
    QImage image(30, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    BezierPath path = nestedSquares();
    // fill has to pass the path's rule on to the painter. Under the non-zero rule the inner square
    // would be black as well.
    path.setWindingRule(WindingRule::EvenOdd);
    QPainter painter(&image);
    path.fill(painter, Qt::black);
    painter.end();
    EXPECT_EQ(image.pixel(5, 5), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(15, 15), qRgb(255, 255, 255));
}
