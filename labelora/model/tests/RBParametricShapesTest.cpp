/*
 * Checks shapes whose outlines are governed by two numeric modifiers, each held to a range set by
 * its class. Separate corner formulas rebuild the outlines from the inset bounds, and a table of
 * deferred builders pairs each shape with its formula. Further tests drag the handles and read the
 * modifiers back, then cover variants, undo, titles, copies and loading. Order matters in several
 * places: choosing a variant can replace the modifiers, and some handles are placed by the latest
 * outline.
 */
#include "ShapeTestSupport.h"

#include "labelora/model/RBParametricShapes.h"
#include "labelora/model/RBRoundedRects.h"

#include "RBGraphicTestSupport.h"

#include "platform/appkit/Document.h"
#include "platform/foundation/UndoManager.h"

#include <functional>
#include <numbers>

using platform::BezierPath;
using platform::BezierPathElement;
using namespace shape_test;

namespace {

constexpr double pi = std::numbers::pi;

// P(t, r) of the catalogue: counter-clockwise on the page, pi/2 up.
QPointF polar(const QPointF& c, double t, double r)
{
    // The sine is subtracted because y grows downward. From (50, 50) with t = pi/2 and r = 50 this
    // gives (50, 0), the top.
    return { c.x() + r * std::cos(t), c.y() - r * std::sin(t) };
}

QPointF degreesPoint(const QPointF& c, double r, double degrees)
{
    // Here the sine is added, so angles run clockwise on the page, against the sense of polar.
    // From (100, 100) with r = 100, -45 degrees is up and to the right, about (170.7, 29.3).
    const double a = degrees * pi / 180;
    return c + r * QPointF(std::cos(a), std::sin(a));
}

// ---- Outlines as element lists against the formulas ----

struct OutlineCase {
    const char* name;
    // A function and not a finished shape, so each shape is built inside the loop, under its own
    // trace.
    std::function<std::shared_ptr<RBModifiedShape>()> make;
    // The corners expected for the shape's R (the bounds inset as the class says).
    std::function<std::vector<QPointF>(const QRectF& r, double m1, double m2)> expected;
    // At stroke 4 an inset of 1.5 takes 6 off each side, turning the frame (10, 20, 200, 100) into
    // (16, 26, 188, 88).
    double inset; // in stroke widths
};

// Unequal sides and an origin away from zero expose formulas that swap width and height or forget
// the offset.
const QRectF frame(10, 20, 200, 100);

// Returns a builder for one outline case. A negative m2 leaves the class's default second modifier
// in place.
template <typename T>
std::function<std::shared_ptr<RBModifiedShape>()> maker(double m1, double m2 = -1, qint64 variant = 0)
{
    return [=] {
        auto s = shapeIn<T>(frame, 4);
        // The variant comes first because choosing one can load preset modifiers, as the star
        // does, and these would overwrite m1 and m2.
        s->setAlternateShape(variant);
        s->setModifier1(m1);
        if (m2 >= 0)
            s->setModifier2(m2);
        return std::static_pointer_cast<RBModifiedShape>(s);
    };
}

std::vector<QPointF> polygonCorners(const QRectF& r, double m1, double)
{
    // The corner count drops the fraction but the step keeps it. For 5.5 that is 5 corners 65.45
    // degrees apart, which leaves 98.2 degrees for the closing edge.
    const int n = static_cast<int>(m1);
    const double step = 2 * pi / m1;
    // With y down, pi/2 points to the bottom. Starting half a step past it makes the first edge a
    // level base, from lower left to lower right.
    const double a0 = pi / 2 + step / 2;
    std::vector<QPointF> v;
    for (int k = 0; k < n; ++k)
        v.push_back({ r.center().x() + r.width() / 2 * std::cos(a0 - k * step),
            r.center().y() + r.height() / 2 * std::sin(a0 - k * step) });
    return v;
}

std::vector<QPointF> starCorners(const QRectF& r, double m1, double m2)
{
    const int n = static_cast<int>(m1);
    const double step = 2 * pi / n;
    // The star sits on a circle fitted to the shorter side, unlike the polygon, which stretches
    // with its bounds.
    const double outer = std::min(r.width(), r.height()) / 2;
    std::vector<QPointF> v { polar(r.center(), pi / 2, outer) };
    // Each turn adds an inner corner and the next point. The last turn lands on the top point
    // again, so a star of 8 has 17 corners, not 16.
    for (int i = 1; i <= n; ++i) {
        const double t = pi / 2 + i * step;
        // The factor 2 makes modifier 2 a share of the diameter: 0.25 puts the inner corners at
        // half the outer radius, 0.45 at nine tenths.
        v.push_back(polar(r.center(), t - step / 2, 2 * m2 * outer));
        v.push_back(polar(r.center(), t, outer));
    }
    return v;
}

std::vector<QPointF> gearCorners(const QRectF& r, double m1, double m2)
{
    const int n = static_cast<int>(m1);
    const double step = 2 * pi / n;
    // A tooth's step is split into quarters: two corners on the root circle, then two on the outer
    // one. With the starting corner, a gear of 5 has 4 x 5 + 1 = 21 corners.
    const double q = step / 4;
    const double outer = std::min(r.width(), r.height()) / 2;
    // There is no factor 2 here, so 0.5 already means half the outer radius.
    const double root = m2 * outer;
    std::vector<QPointF> v { polar(r.center(), pi / 2, outer) };
    for (int i = 1; i <= n; ++i) {
        const double t = pi / 2 + i * step;
        for (const auto& [angle, radius] : { std::pair(t - 3 * q, root), std::pair(t - 2 * q, root),
                 std::pair(t - q, outer), std::pair(t, outer) })
            v.push_back(polar(r.center(), angle, radius));
    }
    return v;
}

std::vector<QPointF> crossCorners(const QRectF& r, double m1, double)
{
    // Both arms take their thickness from the shorter side. The frame inset by 2 is 196 x 96, so
    // 0.5 gives 48: the upright arm runs from x 86 to 134 and the level one from y 46 to 94.
    const double t = m1 * std::min(r.width(), r.height());
    const double a = r.center().x() - t / 2, b = a + t, c = r.center().y() - t / 2, d = c + t;
    return { { a, r.top() }, { b, r.top() }, { b, c }, { r.right(), c }, { r.right(), d }, { b, d },
        { b, r.bottom() }, { a, r.bottom() }, { a, d }, { r.left(), d }, { r.left(), c }, { a, c } };
}

std::vector<QPointF> trapezoidCorners(const QRectF& r, double m1, double)
{
    // Modifier 1 is cut from the top edge at both sides. At 0.5 the two top corners meet in the
    // middle, but both stay in the list, so a triangle still has four corners.
    return { { r.left(), r.bottom() }, { r.right(), r.bottom() }, { r.right() - m1 * r.width(), r.top() },
        { r.left() + m1 * r.width(), r.top() } };
}

std::vector<QPointF> arrowCorners(const QRectF& r, double m1, double m2)
{
    // The base is where the head meets the shaft, measured from the left, and the inset is the gap
    // above and below the shaft. With 0.6 and 0.3 in the 196 x 96 bounds, the base is at x 129.6
    // and the shaft is 96 - 2 x 28.8 = 38.4 high.
    const double base = r.left() + m1 * r.width(), inset = m2 * r.height();
    return { { r.left(), r.top() + inset }, { base, r.top() + inset }, { base, r.top() },
        { r.right(), r.center().y() }, { base, r.bottom() }, { base, r.bottom() - inset },
        { r.left(), r.bottom() - inset } };
}

std::vector<QPointF> doubleArrowCorners(const QRectF& r, double m1, double m2)
{
    // The left head mirrors the right one. At 0.7 the bases fall at x 70.8 and 149.2; at 0.5 they
    // would meet, and below that they would cross.
    const double base = r.left() + m1 * r.width(), left = r.left() + (1 - m1) * r.width();
    const double inset = m2 * r.height();
    return { { r.left(), r.center().y() }, { left, r.top() }, { left, r.top() + inset },
        { base, r.top() + inset }, { base, r.top() }, { r.right(), r.center().y() }, { base, r.bottom() },
        { base, r.bottom() - inset }, { left, r.bottom() - inset }, { left, r.bottom() } };
}

std::function<std::vector<QPointF>(const QRectF&, double, double)> arrowHeadCorners(qint64 angle)
{
    // The angle is captured by value because the returned function outlives this call.
    return [angle](const QRectF& r, double m1, double) -> std::vector<QPointF> {
        const double minX = r.left(), maxX = r.right(), minY = r.top(), maxY = r.bottom();
        const double midX = r.center().x(), midY = r.center().y(), w = r.width(), h = r.height();
        // The fourth corner is the notch. In each direction it lies modifier 1 of the shape's
        // length in from the back edge, toward the tip, so the formula flips when the tip is at
        // the top or left.
        switch (angle) {
        case 0:
            return { { minX, maxY }, { midX, minY }, { maxX, maxY }, { midX, minY + (1 - m1) * h } };
        case 90:
            return { { maxX, maxY }, { minX, midY }, { maxX, minY }, { minX + (1 - m1) * w, midY } };
        case 180:
            return { { minX, minY }, { midX, maxY }, { maxX, minY }, { midX, minY + m1 * h } };
        default:
            return { { minX, minY }, { maxX, midY }, { minX, maxY }, { minX + m1 * w, midY } };
        }
    };
}

// Builds a head of a fixed direction: 0 points up, 90 left, 180 down and 270 right.
template <qint64 angle> std::function<std::shared_ptr<RBModifiedShape>()> arrowHead(double m1)
{
    return [=] {
        auto s = shapeIn<RBArrowHead>(frame, 4);
        s->setAngle(angle);
        s->setModifier1(m1);
        return std::static_pointer_cast<RBModifiedShape>(s);
    };
}

TEST(RBParametricShapesTest, OutlinesFollowTheirFormulas)
{
    const std::vector<OutlineCase> cases {
        { "polygon of 3", maker<RBPolygon>(3), polygonCorners, 0.5 },
        { "polygon of 4", maker<RBPolygon>(4), polygonCorners, 0.5 },
        { "polygon of 5.5", maker<RBPolygon>(5.5), polygonCorners, 0.5 },
        { "polygon of 13", maker<RBPolygon>(13), polygonCorners, 0.5 },
        { "star of 8", maker<RBStarPolygon>(8, 0.25), starCorners, 1.5 },
        { "star of 3", maker<RBStarPolygon>(3, 0.45), starCorners, 1.5 },
        { "gear of 5", maker<RBGear>(5, 0.5), gearCorners, 1 },
        { "gear of 12", maker<RBGear>(12, 0.8), gearCorners, 1 },
        { "cross", maker<RBCross>(0.5), crossCorners, 0.5 },
        { "thin cross", maker<RBCross>(0.01), crossCorners, 0.5 },
        { "trapezoid", maker<RBIsocelesTrapezoid>(0.25), trapezoidCorners, 1 },
        { "trapezoid as triangle", maker<RBIsocelesTrapezoid>(0.5), trapezoidCorners, 1 },
        { "arrow", maker<RBArrow>(0.6, 0.3), arrowCorners, 0.5 },
        { "double arrow", maker<RBArrow>(0.7, 0.2, 1), doubleArrowCorners, 0.5 },
        { "arrow head up", arrowHead<0>(0.25), arrowHeadCorners(0), 1 },
        { "arrow head left", arrowHead<90>(0.5), arrowHeadCorners(90), 1 },
        { "arrow head down", arrowHead<180>(0.25), arrowHeadCorners(180), 1 },
        { "arrow head right", arrowHead<270>(0.9), arrowHeadCorners(270), 1 },
    };
    for (const OutlineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto shape = c.make();
        // The 4 must match the stroke width that the builders pass to shapeIn.
        const double k = c.inset * 4;
        const QRectF r = frame.adjusted(k, k, -k, -k);
        const std::optional<BezierPath> path = shape->shapeBezierPath();
        ASSERT_TRUE(path);
        const std::vector<QPointF> got = corners(*path);
        // The modifiers are read back from the shape, so a case that leaves the second one alone
        // still hands the formula a real value.
        const std::vector<QPointF> want = c.expected(r, shape->modifier1(), shape->modifier2());
        // This must stop the test on a mismatch, since the loop below indexes both lists by the
        // expected size.
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i)
            EXPECT_TRUE(near(got[i], want[i])) << "corner " << i;
        EXPECT_EQ(elements(*path).back().type, BezierPathElement::ClosePath);
        EXPECT_EQ(path->lineWidth(), 4);
    }
}

TEST(RBParametricShapesTest, PolygonsOfWholeSidesAreRegularAndOfFractionalSidesCloseWithALongerEdge)
{
    // Without a stroke argument these bounds are not inset, so the radius is the full 50.
    const auto square = shapeIn<RBPolygon>(QRectF(0, 0, 100, 100));
    square->setModifier1(4);
    const std::vector<QPointF> four = corners(*square->shapeBezierPath());
    ASSERT_EQ(four.size(), 4u);
    // On the ellipse at 135, 45, 315 and 225 degrees (y down).
    const double d = 50 * std::cos(pi / 4);
    EXPECT_TRUE(near(four[0], { 50 - d, 50 + d }));
    EXPECT_TRUE(near(four[1], { 50 + d, 50 + d }));

    // Three sides put the corners at 150, 30 and -90 degrees: the base lies at y 75 and the apex
    // at the top.
    square->setModifier1(3);
    const std::vector<QPointF> three = corners(*square->shapeBezierPath());
    ASSERT_EQ(three.size(), 3u);
    EXPECT_NEAR(three[0].y(), three[1].y(), 1e-9); // horizontal base
    EXPECT_TRUE(near(three[2], { 50, 0 })); // apex at the top

    square->setModifier1(5.5);
    const std::vector<QPointF> five = corners(*square->shapeBezierPath());
    ASSERT_EQ(five.size(), 5u);
    // On a radius of 50 the ordinary edge is about 54.1 long and the closing one about 75.6, so
    // the margin of 1 is cleared easily.
    EXPECT_GT(distance(five[4], five[0]), distance(five[0], five[1]) + 1);
}

TEST(RBParametricShapesTest, TheRegularStarVariant)
{
    const auto star = shapeIn<RBStarPolygon>(QRectF(0, 0, 100, 100));
    const QPointF c(50, 50);
    star->setAlternateShape(1);
    // Choosing the variant replaces the default 8 points and 0.25.
    EXPECT_EQ(star->modifier1(), 5);
    EXPECT_DOUBLE_EQ(star->modifier2(), 0.6 / pi);
    const std::vector<QPointF> regular = corners(*star->shapeBezierPath());
    EXPECT_NEAR(distance(regular[1], c) / 50, 1.2 / pi, 1e-12);
    // Nearly regular (0.6 / pi stands for (3 - sqrt 5) / 2): the inner corners
    // lie close to the lines between the outer points.
    const QPointF a = regular[0], b = regular[4], inner = regular[1];
    // Twice the area of the triangle a, b, inner. Divided by the length of a-b it is the corner's
    // distance from that line, and divided by 50 a share of the radius.
    const double cross = (b.x() - a.x()) * (inner.y() - a.y()) - (b.y() - a.y()) * (inner.x() - a.x());
    EXPECT_NEAR(cross / (distance(a, b) * 50), 0, 1e-4);
}

TEST(RBParametricShapesTest, SecondHandlesOfStarAndGearStayWhereTheLastOutlinePutThem)
{
    const auto gear = shapeIn<RBGear>(QRectF(0, 0, 100, 100));
    // Building the outline is what places the second handle, so it has to come before the first
    // read.
    gear->shapeBezierPath();
    const QPointF before = gear->modifierKnob2Point();
    // The handle is the first root corner of the loop's last tooth, at radius 0.5 x 50 = 25.
    EXPECT_TRUE(near(before, polar({ 50, 50 }, pi / 2 + 2 * pi - 3 * (2 * pi / 5) / 4, 25)));
    gear->setModifier1(9);
    // A new modifier alone does not move the handle. Whoever needs its current place must rebuild
    // the outline first.
    EXPECT_TRUE(near(gear->modifierKnob2Point(), before));
    gear->shapeBezierPath();
    EXPECT_FALSE(near(gear->modifierKnob2Point(), before));

    const auto star = shapeIn<RBStarPolygon>(QRectF(0, 0, 100, 100));
    star->shapeBezierPath();
    // The inner corner just right of the top point.
    EXPECT_TRUE(near(star->modifierKnob2Point(), polar({ 50, 50 }, pi / 2 - pi / 8, 25)));
}

// One table of the catalogue's worked examples.
TEST(RBParametricShapesTest, WorkedExamples)
{
    const QPointF c(50, 50);
    const auto wedgeRadius = [](QRectF bounds) {
        const auto wedge = shapeIn<RBWedge>(bounds);
        // Element 1 is the straight edge from the centre to the start of the arc, so its end is
        // one radius away.
        return distance(elements(*wedge->shapeBezierPath()).at(1).end(), bounds.center());
    };
    struct Example {
        const char* name;
        std::function<double()> value;
        double expected;
    };
    const std::vector<Example> examples {
        { "star of 100 x 100 at 0.25: outer radius",
            [c] {
                const auto star = shapeIn<RBStarPolygon>(QRectF(0, 0, 100, 100));
                return distance(corners(*star->shapeBezierPath())[0], c);
            },
            50 },
        { "star of 100 x 100 at 0.25: inner radius",
            [c] {
                const auto star = shapeIn<RBStarPolygon>(QRectF(0, 0, 100, 100));
                return distance(corners(*star->shapeBezierPath())[1], c);
            },
            25 },
        { "wedge knob 9 straight above with sweep 90: turn",
            [] {
                const auto wedge = shapeIn<RBWedge>(QRectF(0, 0, 200, 200));
                // The first handle marks the arc's middle. With it straight up and a sweep of 90,
                // the start edge is 45 degrees left of up, which counted counter-clockwise from
                // the right is 90 + 45 = 135.
                wedge->moveModifierKnob(RBGraphic::ModifierKnob1, { 100, 10 }, false);
                return wedge->modifier1();
            },
            135 },
        { "default wedge knob 10 straight left: sweep",
            [] {
                const auto wedge = shapeIn<RBWedge>(QRectF(0, 0, 200, 200));
                // The second handle sets the end edge. The default start is straight up, and from
                // there clockwise to the left is 270.
                wedge->moveModifierKnob(RBGraphic::ModifierKnob2, { 0, 100 }, false);
                return wedge->modifier2();
            },
            270 },
        { "wedge 300 x 200: radius",
            [=] {
                return wedgeRadius({ 0, 0, 300, 200 });
            },
            150 },
        { "wedge 500 x 200: radius",
            [=] {
                return wedgeRadius({ 0, 0, 500, 200 });
            },
            100 },
        { "wedge 200 x 200: radius",
            [=] {
                return wedgeRadius({ 0, 0, 200, 200 });
            },
            100 },
        { "arrow head left, 200 x 100, handle to the middle",
            [] {
                const auto head = shapeIn<RBArrowHead>(QRectF(0, 0, 200, 100));
                head->setAngle(90);
                // The tip is at x 0 and the back at 200, so the notch at 100 gives (200 - 100) /
                // 200.
                head->moveModifierKnob(RBGraphic::ModifierKnob1, { 100, 50 }, false);
                return head->modifier1();
            },
            0.5 },
        { "double arrow through its handle: lowest modifier 1",
            [] {
                const auto arrow = shapeIn<RBArrow>(QRectF(0, 0, 200, 100));
                arrow->setAlternateShape(1);
                // x 0 asks for a modifier of 0, which the double arrow's range lifts to 0.51, so
                // the two head bases cannot cross.
                arrow->moveModifierKnob(RBGraphic::ModifierKnob1, { 0, 30 }, false);
                return arrow->modifier1();
            },
            0.51 },
    };
    for (const Example& e : examples)
        EXPECT_NEAR(e.value(), e.expected, 1e-9) << e.name;
}

TEST(RBParametricShapesTest, WedgeSweepAndHandles)
{
    const auto wedge = shapeIn<RBWedge>(QRectF(0, 0, 200, 200));
    // The default quarter runs from straight up to the right.
    std::vector<Element> e = elements(*wedge->shapeBezierPath());
    EXPECT_TRUE(near(e[0].p[0], { 100, 100 }));
    EXPECT_TRUE(near(e[1].p[0], { 100, 0 }));
    // The element before the last ends the arc, as the last one closes the path.
    EXPECT_TRUE(near(e[e.size() - 2].end(), { 200, 100 }, 1e-9));
    EXPECT_TRUE(near(wedge->modifierKnob1Point(), degreesPoint({ 100, 100 }, 100, -45)));
    // The second handle sits halfway along the end edge, at radius 50, not on the rim.
    EXPECT_TRUE(near(wedge->modifierKnob2Point(), degreesPoint({ 100, 100 }, 50, 0)));

    wedge->moveModifierKnob(RBGraphic::ModifierKnob1, { 100, 10 }, false);
    // The arc's middle now points up.
    EXPECT_TRUE(near(wedge->modifierKnob1Point(), { 100, 0 }, 1e-9));

    wedge->setModifier2(0);
    // Without a sweep there is no arc left, just the centre and one point on the rim.
    EXPECT_EQ(corners(*wedge->shapeBezierPath()).size(), 2u);
    // Start and end edges coincide here too, yet the result must be a full disc. Both sample
    // points are 90 from the centre and outside the default quarter.
    wedge->setModifier2(360);
    EXPECT_TRUE(wedge->shapeBezierPath()->containsPoint({ 100, 190 }));
    EXPECT_TRUE(wedge->shapeBezierPath()->containsPoint({ 10, 100 }));
}

TEST(RBParametricShapesTest, WedgeBearingIsClockwiseFromUp)
{
    // With y down, (0, -1) is above the centre and has bearing 0. A point on the centre has no
    // direction and also gives 0.
    const QPointF c(0, 0);
    struct {
        QPointF p;
        double bearing;
    } const cases[] = { { { 0, -1 }, 0 }, { { 1, -1 }, 45 }, { { 1, 0 }, 90 }, { { 0, 1 }, 180 },
        { { -1, 0 }, 270 }, { { 0, 0 }, 0 } };
    for (const auto& c2 : cases)
        EXPECT_NEAR(RBWedge::bearing(c, c2.p), c2.bearing, 1e-9);
}

struct HandleCase {
    const char* name;
    std::function<std::shared_ptr<RBModifiedShape>()> make;
    QPointF handle; // where knob 9 is
    QPointF dragTo; // a drag of knob 9 to here
    double modifier1; // gives this
    double modifier2;
};

TEST(RBParametricShapesTest, HandlesAndDrags)
{
    const QRectF b(0, 0, 200, 100);
    // The unnamed pointer parameter only carries the type, which lets the call deduce T. It is
    // passed as null and never read.
    const auto in
        = [b]<typename T>(T*, double m1, double m2 = 0.3, bool mirrored = false, qint64 variant = 0) {
              return [=]() {
                  auto s = shapeIn<T>(b);
                  s->setAlternateShape(variant);
                  s->setModifier1(m1);
                  // Shapes without a second modifier hold it at 0, so their rows expect 0 although
                  // 0.3 is set here.
                  s->setModifier2(m2);
                  if (mirrored)
                      s->setFlippedHorizontally(true);
                  return std::static_pointer_cast<RBModifiedShape>(s);
              };
          };
    const auto head = [b](qint64 angle) {
        return [=]() {
            auto s = shapeIn<RBArrowHead>(b);
            s->setAngle(angle);
            s->setModifier1(0.25);
            return std::static_pointer_cast<RBModifiedShape>(s);
        };
    };
    // The arrow's one handle drives both modifiers. In 200 x 100, a drag to (40, 20) gives 40 /
    // 200 = 0.2 and 20 / 100 = 0.2. Mirrored, x is counted from the right edge, so the same point
    // gives 160 / 200 = 0.8.
    const std::vector<HandleCase> cases {
        { "cross", in((RBCross*)nullptr, 0.5), { 125, 25 }, { 150, 0 }, 0.5, 0 },
        { "cross clamped", in((RBCross*)nullptr, 0.5), { 125, 25 }, { 300, 0 }, 0.95, 0 },
        { "trapezoid", in((RBIsocelesTrapezoid*)nullptr, 0.25), { 150, 0 }, { 180, 40 }, 0.1, 0 },
        { "arc ends", in((RBArcEndRect*)nullptr, 0.25), { 150, 0 }, { 100, 0 }, 0.5, 0 },
        { "arrow head up", head(0), { 100, 75 }, { 0, 60 }, 0.4, 0 },
        { "arrow head left", head(90), { 150, 50 }, { 100, 0 }, 0.5, 0 },
        { "arrow head down", head(180), { 100, 25 }, { 0, 10 }, 0.1, 0 },
        { "arrow head right", head(270), { 50, 50 }, { 20, 0 }, 0.1, 0 },
        { "arrow", in((RBArrow*)nullptr, 0.6, 0.3), { 120, 30 }, { 40, 20 }, 0.2, 0.2 },
        { "mirrored arrow", in((RBArrow*)nullptr, 0.6, 0.3, true), { 80, 30 }, { 40, 20 }, 0.8, 0.2 },
    };
    for (const HandleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto shape = c.make();
        EXPECT_TRUE(near(shape->modifierKnob1Point(), c.handle));
        // The call returns the knob that was dragged.
        EXPECT_EQ(
            shape->moveModifierKnob(RBGraphic::ModifierKnob1, c.dragTo, false), RBGraphic::ModifierKnob1);
        EXPECT_NEAR(shape->modifier1(), c.modifier1, 1e-12);
        EXPECT_NEAR(shape->modifier2(), c.modifier2, 1e-12);
    }

    const auto star = shapeIn<RBStarPolygon>(b);
    star->moveModifierKnob(RBGraphic::ModifierKnob2, { 100, 20 }, false);
    EXPECT_DOUBLE_EQ(star->modifier2(), 30.0 / 200);
    const auto gear = shapeIn<RBGear>(b);
    gear->moveModifierKnob(RBGraphic::ModifierKnob2, { 100, 20 }, false);
    EXPECT_DOUBLE_EQ(gear->modifier2(), 0.3);
}

TEST(RBParametricShapesTest, ArcEndsBulgeAQuarterOfTheirRadius)
{
    const auto shape = shapeIn<RBArcEndRect>(QRectF(0, 0, 200, 100));
    shape->setModifier1(0.4);
    const BezierPath path = *shape->shapeBezierPath();
    // Modifier 1 of 0.4 on the 100-point height gives 40. A quarter of it is 10, so at half height
    // the ends lie at x 190 and x 10, each probed 0.01 to either side.
    const double r = 40;
    EXPECT_TRUE(path.containsPoint({ 200 - r / 4 - 0.01, 50 }));
    EXPECT_FALSE(path.containsPoint({ 200 - r / 4 + 0.01, 50 }));
    EXPECT_TRUE(path.containsPoint({ r / 4 + 0.01, 50 }));
    EXPECT_FALSE(path.containsPoint({ r / 4 - 0.01, 50 }));
}

TEST(RBParametricShapesTest, ArrowHeadWithAnUnknownAngleBeepsAndIsEmpty)
{
    int beeps = 0;
    const platform::BeepHandler old = platform::setBeepHandler([&] { ++beeps; });
    const auto head = shapeIn<RBArrowHead>(QRectF(0, 0, 100, 100));
    head->setAngle(45);
    // The result holds a path that has no elements, so dereferencing it is valid even for an
    // unknown angle.
    EXPECT_TRUE(head->shapeBezierPath()->isEmpty());
    // Counted before the handle calls, so it covers setting the angle and building one outline.
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(near(head->modifierKnob1Point(), { 0, 0 }));
    head->moveModifierKnob(RBGraphic::ModifierKnob1, { 50, 50 }, false);
    // The drag does not keep the default 0.25; the modifier ends at 0, the bottom of its range.
    EXPECT_EQ(head->modifier1(), 0);
    platform::setBeepHandler(old);
}

TEST(RBParametricShapesTest, ArrowHeadFlipsLikeTheTriangleAndKeepsItsAngle)
{
    RBArrowHead head;
    struct {
        qint64 angle, horizontal, vertical;
    } const cases[] = { { 0, 0, 180 }, { 90, 270, 90 }, { 180, 180, 0 }, { 270, 90, 270 }, { 45, 45, 45 } };
    for (const auto& c : cases) {
        head.setAngle(c.angle);
        head.flipHorizontally();
        EXPECT_EQ(head.angle(), c.horizontal);
        head.setAngle(c.angle);
        head.flipVertically();
        EXPECT_EQ(head.angle(), c.vertical);
    }
    head.setAngle(270);
    EXPECT_EQ(std::static_pointer_cast<RBArrowHead>(head.copy())->angle(), 270);
    const auto loaded = std::static_pointer_cast<RBArrowHead>(
        RBGraphic::graphicWithPropertyListRepresentation(head.propertyListRepresentation()));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->angle(), 270);
}

TEST(RBParametricShapesTest, KnobMasks)
{
    // The low eight bits are the resize knobs, 0x100 is the first modifier handle and 0x200 the
    // second. Star and gear show only the second, so their count of points or teeth has no handle.
    EXPECT_EQ(RBPolygon().knobMask(), 0xFFu);
    EXPECT_EQ(RBStarPolygon().knobMask(), 0x2FFu);
    EXPECT_EQ(RBGear().knobMask(), 0x2FFu);
    EXPECT_EQ(RBWedge().knobMask(), 0x3FFu);
    EXPECT_EQ(RBCross().knobMask(), 0x1FFu);
    EXPECT_EQ(RBArrow().knobMask(), 0x1FFu);
    RBRoundedRect rounded;
    EXPECT_EQ(rounded.knobMask(), 0x1FFu);
    rounded.setAlternateShape(1);
    // Variant 1 drops the modifier handle, leaving the resize knobs.
    EXPECT_EQ(rounded.knobMask(), 0xFFu);
}

// ---- Modifiers: ranges, defaults, undo, titles ----

TEST(RBModifiedShapeTest, DefaultsAndRanges)
{
    struct Case {
        const char* name;
        std::shared_ptr<RBModifiedShape> shape;
        // Defaults first, then the limits. A range of 0 to 0 marks a shape that does not use its
        // second modifier.
        double m1, m2, min1, max1, min2, max2;
    };
    const std::vector<Case> cases {
        { "polygon", std::make_shared<RBPolygon>(), 5, 0, 3, 13, 0, 0 },
        { "star", std::make_shared<RBStarPolygon>(), 8, 0.25, 3, 25, 0.005, 0.45 },
        { "gear", std::make_shared<RBGear>(), 5, 0.5, 3, 25, 0.01, 0.95 },
        { "wedge", std::make_shared<RBWedge>(), 90, 90, 90, 450, 0, 360 },
        { "cross", std::make_shared<RBCross>(), 0.5, 0, 0.01, 0.95, 0, 0 },
        { "trapezoid", std::make_shared<RBIsocelesTrapezoid>(), 0.25, 0, 0, 0.5, 0, 0 },
        { "arc ends", std::make_shared<RBArcEndRect>(), 0.25, 0, 0.01, 0.5, 0, 0 },
        { "arrow head", std::make_shared<RBArrowHead>(), 0.25, 0, 0, 0.95, 0, 0 },
        { "arrow", std::make_shared<RBArrow>(), 0.6, 0.3, 0.01, 0.99, 0.01, 0.49 },
        { "rounded", std::make_shared<RBRoundedRect>(), 0.25, 0, 0.01, 0.5, 0, 0 },
        { "one corner", std::make_shared<RBOneRoundCorner>(), 0.25, 0, 0.01, 0.99, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The defaults have to be read before the sets below move the modifiers.
        EXPECT_EQ(c.shape->modifier1(), c.m1);
        EXPECT_EQ(c.shape->modifier2(), c.m2);
        // -1000 and 1000 lie outside every range in the table, so each set must stop exactly at a
        // limit.
        c.shape->setModifier1(-1000);
        EXPECT_EQ(c.shape->modifier1(), c.min1);
        c.shape->setModifier1(1000);
        EXPECT_EQ(c.shape->modifier1(), c.max1);
        c.shape->setModifier2(-1000);
        EXPECT_EQ(c.shape->modifier2(), c.min2);
        c.shape->setModifier2(1000);
        EXPECT_EQ(c.shape->modifier2(), c.max2);
    }
}

// A range whose minimum lies above its maximum.
class UpsideDownShape : public RBModifiedShape {
public:
    // The setter takes its range from these virtual functions, so overriding them is enough to
    // turn it upside down.
    double minModifier1() const override { return 5; }
    double maxModifier1() const override { return 2; }
};

TEST(RBModifiedShapeTest, TheMaximumWinsAnUpsideDownRange)
{
    UpsideDownShape shape;
    // Raising 0 to the minimum 5 and then cutting to the maximum 2 gives 2. Applying the limits
    // the other way round would give 5.
    shape.setModifier1(0);
    EXPECT_EQ(shape.modifier1(), 2);
    shape.setModifier1(9);
    EXPECT_EQ(shape.modifier1(), 2);
}

TEST(RBModifiedShapeTest, EverySetIsUndoableEvenWithTheSameValue)
{
    graphic_test::CountingDocument doc;
    const auto shape = std::make_shared<RBRoundedRect>();
    shape->setDocument(&doc.document);
    platform::UndoManager& undo = *doc.document.undoManager();

    // 0.25 is already the default, and still a step is recorded, unlike the line's arrow setters,
    // which skip equal values.
    shape->setModifier1(0.25);
    undo.closeAutomaticGroup();
    EXPECT_TRUE(undo.canUndo());
    undo.undo();
    EXPECT_EQ(shape->modifier1(), 0.25);

    shape->setModifier1(0.4);
    // Closing the group makes this change a step of its own for the undo that follows.
    undo.closeAutomaticGroup();
    undo.undo();
    EXPECT_EQ(shape->modifier1(), 0.25);
    undo.redo();
    EXPECT_EQ(shape->modifier1(), 0.4);
}

TEST(RBModifiedShapeTest, TitlesComeFromTheSliderTable)
{
    EXPECT_EQ(RBPolygon().modifier1Title(), "Sides");
    EXPECT_EQ(RBGear().modifier1Title(), "Sides");
    EXPECT_EQ(RBStarPolygon().modifier1Title(), "Points");
    // An empty title does not mean an unused modifier: the wedge's first and the star's second
    // both shape the outline.
    EXPECT_EQ(RBWedge().modifier1Title(), "");
    EXPECT_EQ(RBStarPolygon().modifier2Title(), "");
}

// ---- Copies and loading ----

template <typename T> std::shared_ptr<T> reloaded(const RBGraphic& g)
{
    // The cast gives null if loading fails or yields another class, so callers assert the result
    // before using it.
    return std::dynamic_pointer_cast<T>(
        RBGraphic::graphicWithPropertyListRepresentation(g.propertyListRepresentation()));
}

TEST(RBModifiedShapeTest, CopiesAndLoadsKeepTheModifiersOfAVariant)
{
    RBStarPolygon star;
    star.setAlternateShape(1);
    // 7 differs from the variant's preset of 5, so a copy or load that applied the preset again
    // would show.
    star.setModifier1(7);
    const auto copy = std::static_pointer_cast<RBStarPolygon>(star.copy());
    EXPECT_EQ(copy->alternateShape(), 1);
    EXPECT_EQ(copy->modifier1(), 7);
    // The stored points come back: the preset is for new shapes only.
    const auto loadedStar = reloaded<RBStarPolygon>(star);
    ASSERT_TRUE(loadedStar);
    EXPECT_EQ(loadedStar->alternateShape(), 1);
    EXPECT_EQ(loadedStar->modifier1(), 7);

    RBRoundedRect rounded;
    rounded.setAlternateShape(1);
    EXPECT_EQ(rounded.modifier1(), 0.5);
    QVariantMap d = rounded.propertyListRepresentation();
    // The entry is changed in the stored map, so the loaded value must come from there and not
    // from the preset 0.5.
    d.insert("ShapeModifier1", "0.300000");
    const auto loadedRounded
        = std::dynamic_pointer_cast<RBRoundedRect>(RBGraphic::graphicWithPropertyListRepresentation(d));
    ASSERT_TRUE(loadedRounded);
    EXPECT_EQ(loadedRounded->alternateShape(), 1);
    // The text is read in single precision, so the value is the float nearest 0.3 widened to
    // double, not 0.3 itself.
    EXPECT_DOUBLE_EQ(loadedRounded->modifier1(), double(0.3f));

    // A double arrow keeps a stored 0.3 below its minimum: the modifier is read first.
    RBArrow arrow;
    d = arrow.propertyListRepresentation();
    d.insert("ShapeModifier1", "0.300000");
    // With the variant read first, the minimum of 0.51 would already apply and lift the 0.3.
    d.insert("AlternateShape", "1");
    const auto loadedArrow
        = std::dynamic_pointer_cast<RBArrow>(RBGraphic::graphicWithPropertyListRepresentation(d));
    ASSERT_TRUE(loadedArrow);
    EXPECT_EQ(loadedArrow->alternateShape(), 1);
    EXPECT_DOUBLE_EQ(loadedArrow->modifier1(), double(0.3f));
}

TEST(RBModifiedShapeTest, MissingAndNonFiniteModifiersLeaveTheDefaults)
{
    // The invalid QVariant stands for a missing entry. -1e999 is too large for a double, while
    // 1e300 fits one but overflows in single precision.
    for (const QVariant& bad : { QVariant(), QVariant("nan"), QVariant("inf"), QVariant("-1e999"),
             QVariant(std::nan("")), QVariant(1e300) }) {
        QVariantMap d = RBPolygon().propertyListRepresentation();
        d.remove("ShapeModifier1");
        if (bad.isValid())
            d.insert("ShapeModifier1", bad);
        const auto polygon
            = std::dynamic_pointer_cast<RBPolygon>(RBGraphic::graphicWithPropertyListRepresentation(d));
        ASSERT_TRUE(polygon);
        // The default 5 shows that the value was dropped. An infinity that reached the setter
        // would have ended at a limit, 3 or 13.
        EXPECT_EQ(polygon->modifier1(), 5) << bad.toString().toStdString();
    }
    QVariantMap d = RBPolygon().propertyListRepresentation();
    // The counter-check: a valid entry under the same key is taken, so the defaults above are not
    // simply what loading always gives.
    d.insert("ShapeModifier1", "7.000000");
    EXPECT_EQ(
        std::static_pointer_cast<RBPolygon>(RBGraphic::graphicWithPropertyListRepresentation(d))->modifier1(),
        7);
}

} // namespace
