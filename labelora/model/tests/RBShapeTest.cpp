/*
 * Compares the outlines of the plain shapes with points worked out by hand, then covers kind
 * questions, rotated bounds, natural size, flipping, archiving and copying. The RBShapeOutlineTest
 * cases take their shapes from make, which uses one shared frame, and read the path back through
 * corners, bounds or containsPoint. A drawn stroke pulls the outline in by half its width, or by
 * the full width for the triangle, so the expected numbers depend on the stroke settings. The
 * archive tests send a shape through its property list and the RBGraphic factory and look at what
 * comes back.
 */
#include "labelora/model/RBPlainShapes.h"

#include "platform/appkit/Document.h"
#include "platform/text/TextStorage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

using platform::BezierPath;
using platform::BezierPathElement;

namespace {

// The points of the move and line elements, in order.
std::vector<QPointF> corners(const BezierPath& path)
{
    std::vector<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i) {
        // A curve element fills three points, so the buffer needs room for three even though
        // curves are skipped here. Move and line elements use just the first.
        QPointF p[3];
        const BezierPathElement e = path.elementAtIndex(i, p);
        if (e == BezierPathElement::MoveTo || e == BezierPathElement::LineTo)
            points.push_back(p[0]);
    }
    return points;
}

// The tolerance absorbs rounding in the sines and cosines; it is far too small to hide a wrong
// inset.
void expectNear(const QPointF& a, const QPointF& b)
{
    EXPECT_NEAR(a.x(), b.x(), 1e-9);
    EXPECT_NEAR(a.y(), b.y(), 1e-9);
}

// The caller picks the tolerance because the bounds of curves are less exact than plain corners.
void expectRectNear(const QRectF& a, const QRectF& b, double tolerance)
{
    EXPECT_NEAR(a.left(), b.left(), tolerance);
    EXPECT_NEAR(a.top(), b.top(), tolerance);
    EXPECT_NEAR(a.width(), b.width(), tolerance);
    EXPECT_NEAR(a.height(), b.height(), tolerance);
}

// Counts the beeps sounded while it lives.
struct BeepCounter {
    // setBeepHandler hands back the handler it replaces, which the destructor puts back. The new
    // handler holds this, so the counter must stay where it was built, without being copied or
    // moved, and must be gone from the platform before it dies.
    BeepCounter() { old = platform::setBeepHandler([this] { ++beeps; }); }
    ~BeepCounter() { platform::setBeepHandler(old); }
    int beeps = 0;
    platform::BeepHandler old;
};

// The frame runs to 110 on the right and 80 at the bottom, with its centre at (60, 50). The offset
// origin and unequal sides make a swapped axis or a forgotten origin show up in the results.
const QRectF frame(10, 20, 100, 60);

// With drawsStroke false the stroke width has no effect on the outline, which then fills the
// frame. With the default stroke of 4, most shapes are inset by 2 on each side.
template <typename T> std::shared_ptr<T> make(double stroke = 4, bool drawsStroke = true)
{
    auto g = std::make_shared<T>();
    g->setBounds(frame);
    g->setStrokeLineWidth(stroke);
    g->setDrawsStroke(drawsStroke);
    return g;
}

// points are compared index by index, so the starting corner and the direction of travel count as
// well as the positions.
struct CornerCase {
    const char* name;
    std::function<std::shared_ptr<RBShape>()> make;
    std::vector<QPointF> points;
};

// Bounds (10, 20, 100, 60), stroke 4: R is (12, 22, 96, 56) except for the
// triangle, inset by the full 4 to (14, 24, 92, 52).
TEST(RBShapeOutlineTest, CornersOfPolygonOutlines)
{
    // Takes an angle and returns a factory. The inner lambda copies the angle, since the parameter
    // is gone by the time the loop calls the factory.
    const auto triangle = [](qint64 angle) {
        return [angle] {
            auto t = make<RBTriangle>();
            t->setAngle(angle);
            return std::static_pointer_cast<RBShape>(t);
        };
    };
    const auto right = [](qint64 angle) {
        return [angle] {
            auto t = make<RBRightTriangle>();
            t->setAngle(angle);
            return std::static_pointer_cast<RBShape>(t);
        };
    };
    // y grows downwards. The triangle's apex goes from the top at 0 to the left at 90, the bottom
    // at 180 and the right at 270. The square corner of the right triangle sits bottom right at 0,
    // then top right, bottom left and top left.
    const std::vector<CornerCase> cases = {
        {"rectangle", [] { return make<RBRectangle>(); }, {{12, 22}, {108, 22}, {108, 78}, {12, 78}}},
        {"diamond", [] { return make<RBDiamond>(); }, {{60, 22}, {108, 50}, {60, 78}, {12, 50}}},
        {"triangle 0", triangle(0), {{14, 76}, {60, 24}, {106, 76}}},
        {"triangle 90", triangle(90), {{106, 76}, {14, 50}, {106, 24}}},
        {"triangle 180", triangle(180), {{14, 24}, {60, 76}, {106, 24}}},
        {"triangle 270", triangle(270), {{14, 24}, {106, 50}, {14, 76}}},
        {"right 0", right(0), {{12, 78}, {108, 78}, {108, 22}}},
        {"right 90", right(90), {{12, 22}, {108, 22}, {108, 78}}},
        {"right 180", right(180), {{12, 22}, {12, 78}, {108, 78}}},
        {"right 270", right(270), {{12, 78}, {12, 22}, {108, 22}}},
    };
    for (const CornerCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<BezierPath> path = c.make()->shapeBezierPath();
        ASSERT_TRUE(path);
        const std::vector<QPointF> points = corners(*path);
        // The sizes must agree before the loop indexes both lists; a mismatch ends the test here.
        ASSERT_EQ(points.size(), c.points.size());
        for (size_t i = 0; i < points.size(); ++i)
            expectNear(points[i], c.points[i]);
        // The closing element supplies the last side, which is why the expected lists do not
        // repeat their first point.
        EXPECT_EQ(path->elementAtIndex(path->elementCount() - 1), BezierPathElement::ClosePath);
    }
}

TEST(RBShapeOutlineTest, StarVisitsEverySecondPentagonCorner)
{
    const auto star = make<RBStar>();
    const std::vector<QPointF> points = corners(*star->shapeBezierPath());
    ASSERT_EQ(points.size(), 5u);
    // Gives the point at an angle on the oval that fits R: centre (60, 50), radii 96 / 2 = 48 and
    // 56 / 2 = 28. As y grows downwards, 270 degrees is the top.
    const auto p = [](double degrees) {
        const double t = degrees * std::numbers::pi / 180;
        return QPointF(60 + 48 * std::cos(t), 50 + 28 * std::sin(t));
    };
    // Each step goes back 144 degrees, twice the 72 between neighbouring corners: 342 - 144 = 198,
    // 198 - 144 = 54, and 54 - 144 = -90, which is 270.
    const double order[] = {342, 198, 54, 270, 126};
    for (size_t i = 0; i < 5; ++i)
        expectNear(points[i], p(order[i]));
    expectNear(points[3], {60, 22});
}

TEST(RBShapeOutlineTest, CurvedOutlinesReachTheirEdges)
{
    // Stroke off: the outline touches the bounds.
    expectRectNear(make<RBCircle>(4, false)->shapeBezierPath()->bounds(), frame, 1e-6);
    // The same shape with its stroke drawn moves in by 4 / 2 = 2 on each side.
    expectRectNear(make<RBCircle>(4, true)->shapeBezierPath()->bounds(), QRectF(12, 22, 96, 56), 1e-6);
    // The semicircle's curve peaks exactly at the top of R.
    expectRectNear(make<RBSemiCircle>()->shapeBezierPath()->bounds(), QRectF(12, 22, 96, 56), 1e-6);
    expectRectNear(make<RBSemiCircle>(4, false)->shapeBezierPath()->bounds(), frame, 1e-6);
    // The flow document: flat top and right edge, wavy bottom.
    const QRectF flow = make<RBFlowDocument>()->shapeBezierPath()->bounds();
    EXPECT_NEAR(flow.left(), 12, 1e-6);
    EXPECT_NEAR(flow.top(), 22, 1e-6);
    EXPECT_NEAR(flow.right(), 108, 1e-6);
    // The wave does not reach the bottom of R, so the test asks for less than 78 and no exact
    // value.
    EXPECT_LT(flow.bottom(), 78);
    // The cloud stays inside R.
    const QRectF cloud = make<RBCloud>()->shapeBezierPath()->bounds();
    // R is grown by a hair because contains has no tolerance of its own, and rounding at an edge
    // would otherwise fail the test.
    EXPECT_TRUE(QRectF(12, 22, 96, 56).adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(cloud));
}

// Both points are for an outline without a stroke, so it uses the whole frame.
struct Probe {
    const char* name;
    std::function<std::shared_ptr<RBShape>()> make;
    QPointF inside;
    QPointF outside;
};

TEST(RBShapeOutlineTest, ContainmentProbes)
{
    // Builds the shape at once, unlike the helper in the corner test; here the lambda in the table
    // does the waiting.
    const auto triangle = [](qint64 angle) {
        auto t = make<RBTriangle>(0, false);
        t->setAngle(angle);
        return std::static_pointer_cast<RBShape>(t);
    };
    const auto right = [](qint64 angle) {
        auto t = make<RBRightTriangle>(0, false);
        t->setAngle(angle);
        return std::static_pointer_cast<RBShape>(t);
    };
    // Many outside points lie within the frame but in a part the shape cuts away: for the diamond,
    // (20, 25) gives 40 / 50 + 25 / 30, about 1.63, and anything above 1 is outside. The speech
    // bubble reaches 10 beyond the frame, to x = 0, so 3 is inside it and -5 is not.
    const std::vector<Probe> probes = {
        {"rectangle", [] { return make<RBRectangle>(0, false); }, {11, 21}, {9, 50}},
        {"circle", [] { return make<RBCircle>(0, false); }, {60, 50}, {13, 23}},
        {"diamond", [] { return make<RBDiamond>(0, false); }, {60, 50}, {20, 25}},
        {"semicircle", [] { return make<RBSemiCircle>(0, false); }, {60, 70}, {12, 22}},
        {"flow document", [] { return make<RBFlowDocument>(0, false); }, {15, 22}, {105, 78}},
        {"star centre", [] { return make<RBStar>(0, false); }, {60, 50}, {15, 22}},
        {"cloud", [] { return make<RBCloud>(0, false); }, {60, 50}, {11, 21}},
        {"speech bubble", [] { return make<RBSpeechBubble>(0, false); }, {3, 50}, {-5, 50}},
        {"triangle 0", [&] { return triangle(0); }, {60, 70}, {15, 25}},
        {"triangle 90", [&] { return triangle(90); }, {100, 50}, {15, 25}},
        {"triangle 180", [&] { return triangle(180); }, {60, 25}, {15, 75}},
        {"triangle 270", [&] { return triangle(270); }, {15, 50}, {105, 25}},
        {"right 0", [&] { return right(0); }, {105, 75}, {15, 25}},
        {"right 90", [&] { return right(90); }, {105, 25}, {15, 75}},
        {"right 180", [&] { return right(180); }, {15, 75}, {105, 25}},
        {"right 270", [&] { return right(270); }, {15, 25}, {105, 75}},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.name);
        const std::optional<BezierPath> path = p.make()->shapeBezierPath();
        ASSERT_TRUE(path);
        EXPECT_TRUE(path->containsPoint(p.inside));
        EXPECT_FALSE(path->containsPoint(p.outside));
    }
}

TEST(RBShapeOutlineTest, PathCarriesStrokeWidthAndDash)
{
    const auto g = make<RBDiamond>(3);
    // The shape's own width of 3 differs from the 10 asked for, so the checks can tell which of
    // the two the path uses.
    std::optional<BezierPath> solid = g->bezierPathForStrokeWidth(10);
    EXPECT_EQ(solid->lineWidth(), 3);
    EXPECT_TRUE(solid->lineDashPattern().empty());
    EXPECT_EQ(solid->windingRule(), platform::WindingRule::NonZero);

    // The count of 2 takes the first two entries, and the path scales them by the stroke width: 2
    // x 3 = 6 and 1 x 3 = 3.
    g->setLineDash({2, 1, 0, 0}, 2);
    // The top corner of the diamond lands at 20 + 10 / 2 = 25. An inset from the shape's own width
    // would put it at 21.5.
    const std::optional<BezierPath> dashed = g->bezierPathForStrokeWidth(10);
    EXPECT_EQ(dashed->lineDashPattern(), (std::vector<double>{6, 3}));
    EXPECT_EQ(dashed->lineDashPhase(), 0);
    // The width asked for sets the inset, not the path's line width.
    expectNear(corners(*dashed)[0], {60, 25});
}

TEST(RBShapeOutlineTest, BadAngleBeepsAndGivesEmptyPath)
{
    BeepCounter counter;
    const auto t = make<RBTriangle>();
    t->setAngle(45);
    EXPECT_TRUE(t->shapeBezierPath()->isEmpty());
    const auto r = make<RBRightTriangle>();
    // -90 is not wrapped round to 270; it counts as a bad angle just like 45.
    r->setAngle(-90);
    EXPECT_TRUE(r->shapeBezierPath()->isEmpty());
    EXPECT_TRUE(r->bezierPathForStrokeWidth(0)->isEmpty());
    // One beep for each path asked for: one from the triangle and two from the right triangle. The
    // calls to setAngle add none.
    EXPECT_EQ(counter.beeps, 3);
}

TEST(RBShapeOutlineTest, StrokeWiderThanShapeIsNotClamped)
{
    // The inset is 80 / 2 = 40 on each side. The left edge goes to 50 and the right to 70, but the
    // top goes to 60 and the bottom to 40, so the rectangle is turned over vertically and still
    // has four corners.
    const auto g = make<RBRectangle>(80);
    const std::vector<QPointF> points = corners(*g->shapeBezierPath());
    ASSERT_EQ(points.size(), 4u);
    expectNear(points[0], {50, 60});
    expectNear(points[2], {70, 40});
}

TEST(RBShapeSpeechBubbleTest, SpansTheEndPiecesAndATail)
{
    const auto g = std::make_shared<RBSpeechBubble>();
    g->setBounds(QRectF(0, 0, 100, 40));
    g->setDrawsStroke(false);
    const QRectF box = g->shapeBezierPath()->bounds();
    // The widened frame is (-1, -3, 102, 46); the end pieces lie 9 outside it.
    EXPECT_NEAR(box.left(), -10, 1e-6);
    // The widening adds 1 at each side and 3 above and below: 0 - 3 = -3 and 40 + 3 = 43.
    EXPECT_NEAR(box.top(), -3, 1e-6);
    EXPECT_NEAR(box.bottom(), 43, 1e-6);

    // The tip of the tail: the end of the arc plus (7.5, -8.5).
    const BezierPath path = RBSpeechBubble::leftSpeechBubbleAroundRect(QRectF(0, 0, 100, 40), false);
    // At 298 degrees the arc ends near (105.2, 35.1), which puts the tip near (112.7, 26.6).
    const double t = 298 * std::numbers::pi / 180;
    const QPointF tip(101 + 9 * std::cos(t) + 7.5, 43 + 9 * std::sin(t) - 8.5);
    bool found = false;
    for (int i = 0; i < path.elementCount(); ++i) {
        QPointF p[3];
        // For a curve p[2] is the end point, while p[0] and p[1] are control points. The tip
        // therefore has to be a joint between curves, not just a point on one.
        if (path.elementAtIndex(i, p) == BezierPathElement::CurveTo && std::abs(p[2].x() - tip.x()) < 1e-9
            && std::abs(p[2].y() - tip.y()) < 1e-9)
            found = true;
    }
    EXPECT_TRUE(found);
    EXPECT_NEAR(tip.x() - 101, 11.7, 0.1);
    EXPECT_NEAR(box.right(), tip.x(), 1e-6);
    // Before the tail the bubble spans 100 + 2 + 18 points.
    EXPECT_TRUE(path.containsPoint({109.5, 30}));
    // The body ends at 101 + 9 = 110, and at height 20 the tail does not yet stick out past it.
    EXPECT_FALSE(path.containsPoint({110.5, 20}));

    // Flipped, the tail hangs from the top edge.
    const BezierPath flipped = RBSpeechBubble::leftSpeechBubbleAroundRect(QRectF(0, 0, 100, 40), true);
    // The body stays in place when flipped: the middle is still filled and the lower edge is still
    // at 43.
    EXPECT_TRUE(flipped.containsPoint({50, 20}));
    EXPECT_NEAR(flipped.bounds().bottom(), 43, 1e-6);
}

TEST(RBShapeKindTest, KindQuestions)
{
    RBRectangle shape;
    EXPECT_TRUE(shape.isShape());
    EXPECT_FALSE(shape.isTextBox());
    EXPECT_FALSE(shape.isShapeWithText());
    // Having contents set is what changes the answer, even when the string holds no characters.
    shape.setContents(QString());
    EXPECT_TRUE(shape.isShapeWithText());
}

TEST(RBShapeGeometryTest, CircleRotatedBoundsFollowTheOval)
{
    const auto c = std::make_shared<RBCircle>();
    c->setBounds(QRectF(0, 0, 100, 50));
    c->setDrawsStroke(false);
    EXPECT_EQ(c->rotatedBounds(), QRectF(0, 0, 100, 50));
    c->setRotation(45);
    // The box must fit the turned oval. The box of the turned rectangle would be (100 + 50) /
    // sqrt(2), about 106, on each side.
    const QRectF r = c->rotatedBounds();
    // sqrt((50^2 + 25^2) / 2) * 2 ~ 79.06 each way, about the centre.
    const double side = 2 * std::sqrt((50.0 * 50 + 25.0 * 25) / 2);
    expectRectNear(r, QRectF(50 - side / 2, 25 - side / 2, side, side), 0.05);
}

TEST(RBShapeGeometryTest, SemicircleNaturalSize)
{
    // The natural height is half the width, and the side that is too long shrinks: 80 becomes 100
    // / 2 = 50, while for a height of 20 the width becomes 40. The origin stays put.
    const struct {
        QRectF before;
        QRectF after;
    } cases[] = {
        {{5, 6, 100, 80}, {5, 6, 100, 50}},
        {{5, 6, 100, 20}, {5, 6, 40, 20}},
        {{5, 6, 100, 50}, {5, 6, 100, 50}},
    };
    for (const auto& c : cases) {
        RBSemiCircle s;
        s.setBounds(c.before);
        s.makeNaturalSize();
        EXPECT_EQ(s.bounds(), c.after);
    }
}

TEST(RBShapeFlipTest, TriangleAnglesFlip)
{
    // The triangle is symmetric about its apex line, so a horizontal flip swaps just 90 and 270
    // and a vertical one just 0 and 180. The right triangle changes either way: at 0 its square
    // corner is bottom right, which mirrors to bottom left (180) or top right (90). An angle of 45
    // is left alone.
    const struct {
        qint64 angle, horizontal, vertical;
    } triangle[] = {{0, 0, 180}, {90, 270, 90}, {180, 180, 0}, {270, 90, 270}, {45, 45, 45}},
      right[] = {{0, 180, 90}, {90, 270, 0}, {180, 0, 270}, {270, 90, 180}, {45, 45, 45}};
    for (const auto& c : triangle) {
        RBTriangle h, v;
        h.setAngle(c.angle);
        v.setAngle(c.angle);
        h.flipHorizontally();
        v.flipVertically();
        EXPECT_EQ(h.angle(), c.horizontal) << c.angle;
        EXPECT_EQ(v.angle(), c.vertical) << c.angle;
        // The new angle carries the whole flip. If the flag were set too, the flip would be
        // recorded twice.
        EXPECT_FALSE(h.flippedHorizontally());
        EXPECT_FALSE(v.flippedVertically());
    }
    for (const auto& c : right) {
        RBRightTriangle h, v;
        h.setAngle(c.angle);
        v.setAngle(c.angle);
        h.flipHorizontally();
        v.flipVertically();
        EXPECT_EQ(h.angle(), c.horizontal) << c.angle;
        EXPECT_EQ(v.angle(), c.vertical) << c.angle;
    }
}

TEST(RBShapeArchiveTest, RoundTripThroughTheFactory)
{
    RBTriangle t;
    t.setBounds(frame);
    t.setAngle(270);
    const QVariantMap d = t.propertyListRepresentation();
    EXPECT_EQ(d.value(QStringLiteral("Class")).toString(), QStringLiteral("RBTriangle"));
    EXPECT_EQ(d.value(QStringLiteral("TriangleAngle")).toString(), QStringLiteral("270"));
    const std::shared_ptr<RBGraphic> g = RBGraphic::graphicWithPropertyListRepresentation(d);
    // back points into the object owned by g, so g has to outlive it.
    auto* back = dynamic_cast<RBTriangle*>(g.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->angle(), 270);
    EXPECT_EQ(back->bounds(), frame);

    RBRightTriangle r;
    r.setAngle(180);
    QVariantMap rd = r.propertyListRepresentation();
    // The insert replaces the stored 180. Reading takes the leading number and ignores the text
    // after it, so the angle becomes 90.
    rd.insert(QStringLiteral("RightTriangleAngle"), QStringLiteral("90 degrees"));
    const std::shared_ptr<RBGraphic> rg = RBGraphic::graphicWithPropertyListRepresentation(rd);
    auto* rback = dynamic_cast<RBRightTriangle*>(rg.get());
    ASSERT_NE(rback, nullptr);
    EXPECT_EQ(rback->angle(), 90);
}

TEST(RBShapeArchiveTest, MissingAngleKeyGivesApexUp)
{
    RBTriangle t;
    t.setAngle(180);
    QVariantMap d = t.propertyListRepresentation();
    // The shape was at 180, so a result of 0 shows that the default was used and that a missing
    // key does not stop the shape from being made.
    d.remove(QStringLiteral("TriangleAngle"));
    const std::shared_ptr<RBGraphic> g = RBGraphic::graphicWithPropertyListRepresentation(d);
    ASSERT_NE(dynamic_cast<RBTriangle*>(g.get()), nullptr);
    EXPECT_EQ(static_cast<RBTriangle*>(g.get())->angle(), 0);
}

TEST(RBShapeArchiveTest, EveryPlainShapeIsMadeByName)
{
    const std::vector<std::shared_ptr<RBShape>> shapes = {
        std::make_shared<RBRectangle>(), std::make_shared<RBCircle>(), std::make_shared<RBDiamond>(),
        std::make_shared<RBSemiCircle>(), std::make_shared<RBFlowDocument>(), std::make_shared<RBStar>(),
        std::make_shared<RBCloud>(), std::make_shared<RBSpeechBubble>(), std::make_shared<RBTriangle>(),
        std::make_shared<RBRightTriangle>(),
    };
    for (const auto& s : shapes) {
        // The shapes keep their default settings; the class entry in the property list is what the
        // factory needs to choose the type.
        const std::shared_ptr<RBGraphic> g = RBGraphic::graphicWithPropertyListRepresentation(s->propertyListRepresentation());
        ASSERT_TRUE(g);
        EXPECT_EQ(g->graphicType(), s->graphicType());
        EXPECT_TRUE(g->isShape());
    }
}

TEST(RBShapeCopyTest, CopyKeepsTheAngle)
{
    RBRightTriangle r;
    r.setAngle(270);
    // copy returns the base type, so the cast below also proves that the copy has the same class
    // and was not cut down to a plain graphic.
    const std::shared_ptr<RBGraphic> c = r.copy();
    ASSERT_NE(dynamic_cast<RBRightTriangle*>(c.get()), nullptr);
    EXPECT_EQ(static_cast<RBRightTriangle*>(c.get())->angle(), 270);
}

}  // namespace
