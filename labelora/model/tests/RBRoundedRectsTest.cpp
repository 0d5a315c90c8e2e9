/*
 * Checks the outlines, drag handle, variant, copying and drawing of the rounded-rectangle family
 * against coordinates worked out by hand. A shape is built in a known frame, given a modifier and
 * asked for its path, whose elements are then compared with the expected points. The numbers rest
 * on one rule: the corner radius is the modifier times the shorter side of the frame that is left
 * after the stroke inset. The drawing test goes on to render the shapes and read single pixels.
 */
#include "ShapeTestSupport.h"

#include "labelora/model/RBRoundedRects.h"

#include "RBGraphicTestSupport.h"

#include "platform/foundation/Color.h"

#include <functional>

using platform::BezierPath;
using platform::BezierPathElement;
using namespace shape_test;

namespace {

// keys lists sharp corners as well as arc ends and starts with the point the path moves to.
// arcCenters needs no order, since a curve may match any entry.
struct FamilyCase {
    const char* name;
    std::function<std::shared_ptr<RBRoundedRect>()> make;
    std::vector<QPointF> keys; // ends of the lines and arcs, in order
    std::vector<QPointF> arcCenters;
};

// Returns a factory, not a shape, so a case is built when the loop calls it. The cast gives the
// different classes the one pointer type that FamilyCase holds.
template <typename T> std::function<std::shared_ptr<RBRoundedRect>()> make()
{
    return [] {
        auto s = shapeIn<T>(QRectF(0, 0, 100, 50));
        s->setModifier1(0.2);
        return std::static_pointer_cast<RBRoundedRect>(s);
    };
}

// Bounds (0, 0, 100, 50), no stroke, modifier 0.2: corner radius 10.
TEST(RBRoundedRectsTest, OutlinesOfTheFamily)
{
    // A convex corner has its centre 10 in from both sides, such as (90, 10); a concave one has it
    // on the frame's own corner, such as (100, 0). "rounded" and "reverse" have the same keys, so
    // the centres are what tells them apart.
    const std::vector<FamilyCase> cases {
        { "rounded", make<RBRoundedRect>(),
            { { 0, 10 }, { 10, 0 }, { 90, 0 }, { 100, 10 }, { 100, 40 }, { 90, 50 }, { 10, 50 }, { 0, 40 } },
            { { 10, 10 }, { 90, 10 }, { 90, 40 }, { 10, 40 } } },
        { "reverse", make<RBReverseRoundedRect>(),
            { { 0, 10 }, { 10, 0 }, { 90, 0 }, { 100, 10 }, { 100, 40 }, { 90, 50 }, { 10, 50 }, { 0, 40 } },
            { { 0, 0 }, { 100, 0 }, { 100, 50 }, { 0, 50 } } },
        { "one corner", make<RBOneRoundCorner>(),
            { { 0, 0 }, { 90, 0 }, { 100, 10 }, { 100, 50 }, { 0, 50 } }, { { 90, 10 } } },
        { "two corners", make<RBTwoRoundCorner>(),
            { { 0, 10 }, { 10, 0 }, { 90, 0 }, { 100, 10 }, { 100, 50 }, { 0, 50 } },
            { { 10, 10 }, { 90, 10 } } },
        { "two opposite corners", make<RBTwoRoundCorner2>(),
            { { 0, 0 }, { 90, 0 }, { 100, 10 }, { 100, 50 }, { 10, 50 }, { 0, 40 } },
            { { 90, 10 }, { 10, 40 } } },
        { "three corners", make<RBThreeRoundCorner>(),
            { { 0, 0 }, { 90, 0 }, { 100, 10 }, { 100, 40 }, { 90, 50 }, { 10, 50 }, { 0, 40 } },
            { { 90, 10 }, { 90, 40 }, { 10, 40 } } },
        { "two reversed corners", make<RBReverseTwoRoundCorner>(),
            { { 0, 0 }, { 90, 0 }, { 100, 10 }, { 100, 50 }, { 10, 50 }, { 0, 40 } },
            { { 100, 0 }, { 0, 50 } } },
    };
    for (const FamilyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<BezierPath> path = c.make()->shapeBezierPath();
        ASSERT_TRUE(path);
        const std::vector<Element> list = elements(*path);
        ASSERT_EQ(list.front().type, BezierPathElement::MoveTo);
        EXPECT_EQ(list.back().type, BezierPathElement::ClosePath);
        // The keys appear in order among the element ends.
        std::size_t key = 0;
        // key moves on by at most one per element, and an element that matches nothing is passed
        // over, so an arc may be split into several curves. If (90, 0) were missing from
        // "rounded", key would stay at 2 and later matches would not count.
        for (const Element& e : list)
            if (key < c.keys.size() && e.type != BezierPathElement::ClosePath
                && near(e.end(), c.keys[key], 1e-9))
                ++key;
        EXPECT_EQ(key, c.keys.size()) << "key " << key << " missing";
        // Every curve lies on the circle of one of the corners.
        for (const Element& e : list) {
            if (e.type != BezierPathElement::CurveTo)
                continue;
            bool onArc = false;
            // The end of a curve is measured, not its control points. For "one corner" the end
            // (100, 10) lies 10 from (90, 10).
            for (const QPointF& centre : c.arcCenters)
                onArc = onArc || std::fabs(distance(e.end(), centre) - 10) < 1e-9;
            EXPECT_TRUE(onArc) << e.end().x() << ", " << e.end().y();
        }
    }
}

TEST(RBRoundedRectsTest, WorkedExamples)
{
    // A one-corner shape at 0.99 of a 100 x 50 frame: the arc has radius 49.5.
    const auto one = shapeIn<RBOneRoundCorner>(QRectF(0, 0, 100, 50));
    // 0.99 x 50 gives the radius, so the arc leaves the top side at 100 - 49.5 = 50.5.
    one->setModifier1(0.99);
    const std::vector<QPointF> c = corners(*one->shapeBezierPath());
    EXPECT_TRUE(near(c[1], { 50.5, 0 }));
    for (const Element& e : elements(*one->shapeBezierPath()))
        if (e.type == BezierPathElement::CurveTo)
            EXPECT_NEAR(distance(e.end(), { 50.5, 49.5 }), 49.5, 1e-9);

    // A capsule: at 0.5 the short sides are half circles.
    const auto capsule = shapeIn<RBRoundedRect>(QRectF(0, 0, 100, 50));
    capsule->setModifier1(0.5);
    const BezierPath path = *capsule->shapeBezierPath();
    // The radius is 25 and the left circle is centred on (25, 25): (1, 25) is 24 away and inside,
    // (3, 3) is about 31 away and cut off.
    EXPECT_TRUE(path.containsPoint({ 1, 25 }));
    EXPECT_FALSE(path.containsPoint({ 3, 3 }));
    EXPECT_TRUE(nearRect(path.bounds(), QRectF(0, 0, 100, 50), 1e-6));

    // The concave corners of a square at 0.5 meet at the middles of the sides.
    const auto reverse = shapeIn<RBReverseRoundedRect>(QRectF(0, 0, 100, 100));
    // The radius is 0.5 x 100 = 50 about each frame corner, so the arc round (0, 0) runs between
    // (0, 50) and (50, 0) and no straight side is left.
    reverse->setModifier1(0.5);
    const std::vector<Element> e = elements(*reverse->shapeBezierPath());
    for (const QPointF& middle : { QPointF(0, 50), QPointF(50, 0), QPointF(100, 50), QPointF(50, 100) }) {
        bool found = false;
        for (const Element& x : e)
            found = found || (x.type != BezierPathElement::ClosePath && near(x.end(), middle, 1e-9));
        EXPECT_TRUE(found) << middle.x() << ", " << middle.y();
    }

    // A stroke of 10 keeps the outline 5 inside, the radius measured on the inset frame.
    const auto stroked = shapeIn<RBOneRoundCorner>(QRectF(0, 0, 110, 60), 10);
    // The radius is 0.2 x 50 = 10 and the arc starts at 105 - 10 = 95. Measured on the full height
    // of 60 it would be 12, with the start at 93.
    stroked->setModifier1(0.2);
    const std::vector<QPointF> s = corners(*stroked->shapeBezierPath());
    EXPECT_TRUE(near(s[0], { 5, 5 }));
    EXPECT_TRUE(near(s[1], { 95, 5 }));
    EXPECT_TRUE(nearRect(stroked->shapeBezierPath()->bounds(), QRectF(5, 5, 100, 50), 1e-6));
}

TEST(RBRoundedRectsTest, HandleFollowsThePointerHeight)
{
    const auto rounded = shapeIn<RBRoundedRect>(QRectF(0, 0, 200, 100));
    EXPECT_TRUE(near(rounded->modifierKnob1Point(), { 200, 25 }));
    // Pointer height over frame height gives the modifier: 40 / 100 = 0.4. The x of 150 plays no
    // part, though the handle itself sits on the right edge at 200.
    rounded->moveModifierKnob(RBGraphic::ModifierKnob1, { 150, 40 }, false);
    EXPECT_DOUBLE_EQ(rounded->modifier1(), 0.4);
    // -20 would give -0.2, which is raised to the lower limit.
    rounded->moveModifierKnob(RBGraphic::ModifierKnob1, { 150, -20 }, false);
    EXPECT_DOUBLE_EQ(rounded->modifier1(), 0.01);
    // 0.8 is held to 0.5, where two corners on the side of 100 meet at 50 each.
    rounded->moveModifierKnob(RBGraphic::ModifierKnob1, { 150, 80 }, false);
    EXPECT_DOUBLE_EQ(rounded->modifier1(), 0.5);

    const auto one = shapeIn<RBOneRoundCorner>(QRectF(0, 0, 200, 100));
    one->moveModifierKnob(RBGraphic::ModifierKnob1, { 150, 80 }, false);
    EXPECT_DOUBLE_EQ(one->modifier1(), 0.8);
    // With a single rounded corner no neighbour shares the side, so the upper limit is 0.99; 300 /
    // 100 = 3 ends there.
    one->moveModifierKnob(RBGraphic::ModifierKnob1, { 150, 300 }, false);
    EXPECT_DOUBLE_EQ(one->modifier1(), 0.99);
}

TEST(RBRoundedRectsTest, TheFullyRoundedVariantHasNoHandle)
{
    RBRoundedRect rounded;
    // No setModifier1 call follows: choosing the variant is enough to make the modifier read 0.5.
    rounded.setAlternateShape(1);
    EXPECT_EQ(rounded.modifier1(), 0.5);
    EXPECT_EQ(rounded.knobMask(), 0xFFu);
    const auto copy = std::static_pointer_cast<RBRoundedRect>(rounded.copy());
    EXPECT_EQ(copy->alternateShape(), 1);
    EXPECT_EQ(copy->modifier1(), 0.5);
}

TEST(RBRoundedRectsTest, DrawnCornersAreCutAndTheMiddleIsFilled)
{
    const std::shared_ptr<RBRoundedRect> rounded = shapeIn<RBRoundedRect>(QRectF(0, 0, 100, 60));
    rounded->setModifier1(0.5);
    rounded->setFillType(RBGraphic::SolidFill);
    rounded->setFillColor(platform::Color::redColor());
    const std::shared_ptr<RBRoundedRect> reverse = shapeIn<RBReverseRoundedRect>(QRectF(0, 0, 100, 60));
    reverse->setModifier1(0.3);
    reverse->setFillType(RBGraphic::SolidFill);
    reverse->setFillColor(platform::Color::redColor());
    // Both shapes are declared with the base pointer type because the tuples in one braced list
    // must share a type. The radii are 30 and 18: (3, 3) is about 38 from (30, 30) and about 4
    // from (0, 0), so both shapes leave it white, while (20, 20) is about 28 from (0, 0) and stays
    // red.
    for (const auto& [shape, inside, outside] : { std::tuple(rounded, QPoint(50, 30), QPoint(3, 3)),
             std::tuple(reverse, QPoint(50, 30), QPoint(3, 3)),
             std::tuple(reverse, QPoint(20, 20), QPoint(99, 59)) }) {
        // A plain local is captured because lambdas could not capture structured bindings before
        // C++20.
        const std::shared_ptr<RBRoundedRect> drawn = shape;
        const QImage image = graphic_test::render({ 100, 60 }, [&] { drawn->drawInView(nullptr, false); });
        // Colours are compared exactly, so a probe has to stay clear of the blended pixels along
        // an edge.
        EXPECT_EQ(graphic_test::pixel(image, inside.x(), inside.y()), QColor(Qt::red));
        EXPECT_EQ(graphic_test::pixel(image, outside.x(), outside.y()), QColor(Qt::white));
    }
}

} // namespace
