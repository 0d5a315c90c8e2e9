// Graphic knobs: masks, positions, the knob under a point, drawing and the
// drag-target highlight.
#include "labelora/model/tests/RBGraphicTestSupport.h"

#include "platform/foundation/Color.h"

#include <gmock/gmock.h>

using graphic_test::pixel;
using graphic_test::render;
using graphic_test::TestShape;

namespace {

// A shape with the second modifier knob, like the star polygon and the gear.
class ModifiedShape : public TestShape {
public:
    // 0xFF stands for the eight resize knobs; 0x200 adds the bit of the second modifier knob.
    quint64 knobMask() const override { return 0x2FF; }
    // The centre is far from the resize knobs of the frames used here, so a hit there can only
    // come from the modifier knob.
    QPointF modifierKnob2Point() const override { return bounds().center(); }
};

// The resize knob points of a frame, knobs 1 to 8.
std::vector<QPointF> resizePoints(const QRectF& f)
{
    const double mx = f.center().x(), my = f.center().y();
    // The order goes row by row from the top left, with no entry for the centre; knob n is at
    // index n - 1, and the loops below rely on this.
    return {{f.left(), f.top()},     {mx, f.top()},    {f.right(), f.top()}, {f.left(), my},
            {f.right(), my},         {f.left(), f.bottom()}, {mx, f.bottom()}, {f.right(), f.bottom()}};
}

bool isWhite(const QColor& c)
{
    // The tests take white for untouched background. The margin of 10 lets a nearly white pixel
    // pass as well.
    return c.red() > 245 && c.green() > 245 && c.blue() > 245;
}

TEST(RBGraphicKnobsTest, MasksFollowTheEffectHandles)
{
    RBGraphic g;
    EXPECT_EQ(g.knobMask(), 0xFFu);
    g.setEffectLocationKnobType(1, 0);
    // Type 1 adds one bit, 0x800, for its single handle; type 2 adds four, 0x7800, and the resize
    // knobs stay in the mask in both cases.
    EXPECT_EQ(g.knobMask(), 0x8FFu);
    g.setEffectLocationKnobType(2, 0);
    EXPECT_EQ(g.knobMask(), 0x78FFu);
}

TEST(RBGraphicKnobsTest, EachResizeKnobIsFoundAtItsPoint)
{
    TestShape g;
    const QRectF frame(10, 20, 100, 50);
    g.setBounds(frame);
    const std::vector<QPointF> points = resizePoints(frame);
    for (int knob = 1; knob <= 8; ++knob)
        EXPECT_EQ(g.knobUnderPoint(points[knob - 1]), knob);
    EXPECT_EQ(g.knobUnderPoint(frame.center()), 0);

    // Turned with the graphic.
    g.setRotation(90);
    // A knob keeps its number when the graphic turns: knob 1 moves from (10, 20) to (85, -5), the
    // top right on screen, and is still knob 1.
    for (int knob = 1; knob <= 8; ++knob)
        EXPECT_EQ(g.knobUnderPoint(g.rotatedPoint(points[knob - 1], false)), knob);
}

TEST(RBGraphicKnobsTest, HitSquaresKeepTheirSizeOnScreen)
{
    TestShape g;
    g.setBounds({0, 0, 100, 100});
    // Zoom 1: side 10 points around the knob.
    EXPECT_EQ(g.knobUnderPoint({104.9, 50}), RBGraphic::MiddleRightKnob);
    EXPECT_EQ(g.knobUnderPoint({105.1, 50}), 0);
    // Zoom 2: side 5 points.
    g.setZoomFactor(2);
    // The half side is 5 points divided by the zoom, so 2.5 here: 102.4 is within reach of the
    // knob at x = 100 and 102.6 is not.
    EXPECT_EQ(g.knobUnderPoint({102.4, 50}), RBGraphic::MiddleRightKnob);
    EXPECT_EQ(g.knobUnderPoint({102.6, 50}), 0);
}

TEST(RBGraphicKnobsTest, TheFirstGroupMemberShowsTheGroupFrame)
{
    TestShape g;
    g.setBounds({10, 10, 20, 20});
    g.setIsGrouped(true);
    g.setGroupBounds({0, 0, 200, 100});
    g.setGroupRotation(90);
    // The lower-right corner of the group frame, turned about (100, 50), lies at (50, 150), well
    // away from the shape's own knobs around (10, 10) to (30, 30).
    const QPointF groupCorner = g.rotatedPoint(QPointF(200, 100), true);
    EXPECT_EQ(g.knobUnderPoint(groupCorner), 0);  // other members show their own frame
    // A count of grouped children marks this shape as the member that answers for the whole group,
    // so its knobs move to the turned group frame.
    g.setGroupedChildrenCount(2);
    EXPECT_EQ(g.knobUnderPoint(groupCorner), RBGraphic::LowerRightKnob);
}

TEST(RBGraphicKnobsTest, ModifierKnobsOnlyWhileNotGrouped)
{
    ModifiedShape g;
    g.setBounds({0, 0, 100, 100});
    EXPECT_EQ(g.knobUnderPoint({50, 50}), RBGraphic::ModifierKnob2);
    // Grouping removes the modifier knob from the test but not the resize knobs, which stay on the
    // shape's own bounds because no children count is set.
    g.setIsGrouped(true);
    EXPECT_EQ(g.knobUnderPoint({50, 50}), 0);
    EXPECT_EQ(g.knobUnderPoint({0, 0}), RBGraphic::UpperLeftKnob);
}

TEST(RBGraphicKnobsTest, EffectHandlesAreTestedBeforeTheCornersTheyCover)
{
    // Without effect locations the handles stand for the zero point of the
    // picture, the lower-left corner of this frame (y up in the picture).
    TestShape g;
    g.setBounds({0, 0, 50, 50});
    EXPECT_EQ(g.knobUnderPoint({0, 50}), RBGraphic::LowerLeftKnob);
    g.setEffectLocationKnobType(2, 0);
    // All four handles of type 2 lie on this one point together with the corner knob. The first
    // handle wins, so both the order among handles and their priority over corners matter.
    EXPECT_EQ(g.knobUnderPoint({0, 50}), RBGraphic::EffectLocationKnob0);
    g.setEffectLocationKnobType(1, 0);
    EXPECT_EQ(g.knobUnderPoint({0, 50}), RBGraphic::EffectLocationKnob0);
    // The single location handle reaches 9.5 + 1 points.
    EXPECT_EQ(g.knobUnderPoint({10.4, 50}), RBGraphic::EffectLocationKnob0);
}

// Locking affects what is drawn, not what is found: a locked graphic shows a single knob, yet each
// of the eight can still be hit.
TEST(RBGraphicKnobsTest, ALockedGraphicIsStillTestedForEveryKnob)
{
    TestShape g;
    const QRectF frame(0, 0, 40, 40);
    g.setBounds(frame);
    g.setLocked(true);
    const std::vector<QPointF> points = resizePoints(frame);
    for (int knob = 1; knob <= 8; ++knob)
        EXPECT_EQ(g.knobUnderPoint(points[knob - 1]), knob);
}

TEST(RBGraphicKnobsTest, MirroredKnobs)
{
    // Left and right swap, 1 with 3, 4 with 5 and 6 with 8, while the middle knobs 2 and 7 keep
    // their numbers. The vertical table swaps rows and keeps 4 and 5.
    const int horizontal[] = {3, 2, 1, 5, 4, 8, 7, 6};
    const int vertical[] = {6, 7, 8, 4, 5, 1, 2, 3};
    for (int knob = 1; knob <= 8; ++knob) {
        EXPECT_EQ(RBGraphic::flipKnob(knob, true), horizontal[knob - 1]);
        EXPECT_EQ(RBGraphic::flipKnob(knob, false), vertical[knob - 1]);
    }
    EXPECT_EQ(RBGraphic::flipKnob(6, false), 1);
    // Numbers outside 1 to 8 have no mirror image and give 0, the value for no knob.
    EXPECT_EQ(RBGraphic::flipKnob(9, true), 0);
    EXPECT_EQ(RBGraphic::flipKnob(0, false), 0);
}

// Knob images are centred on their points.
class KnobDrawingTest : public testing::Test {
protected:
    QImage drawHandles(RBGraphic& g) const
    {
        return render({100, 80}, [&] { g.drawHandlesInView(nullptr); });
    }
    TestShape g;
};

TEST_F(KnobDrawingTest, KnobsAreCentredOnTheirPoints)
{
    g.setBounds({20, 20, 60, 40});
    const QImage image = drawHandles(g);
    for (const QPointF& p : resizePoints(g.bounds())) {
        const int x = qRound(p.x()), y = qRound(p.y());
        EXPECT_FALSE(isWhite(pixel(image, x, y))) << x << ", " << y;
        // A knob is 8 pixels wide and covers about 4 on each side of its point, so offsets of -3
        // and +2 fall inside and 6 outside. Neighbouring knobs are at least 20 apart and cannot
        // disturb the samples.
        EXPECT_FALSE(isWhite(pixel(image, x - 3, y - 3))) << x << ", " << y;
        EXPECT_FALSE(isWhite(pixel(image, x + 2, y + 2))) << x << ", " << y;
        EXPECT_TRUE(isWhite(pixel(image, x + 6, y))) << x << ", " << y;
        EXPECT_TRUE(isWhite(pixel(image, x, y - 6))) << x << ", " << y;
    }
    EXPECT_TRUE(isWhite(pixel(image, 50, 40)));
}

TEST_F(KnobDrawingTest, KnobsKeepTheirScreenSizeWhenZoomed)
{
    g.setBounds({10, 10, 30, 20});
    g.setZoomFactor(2);
    const QImage image = render({100, 80}, [&] {
        // Scales the painter by the same factor as the zoom set on the graphic. The knob has to be
        // drawn at half size to make up for it; otherwise it would reach from 12 to 28 and cover
        // the pixel at x = 26.
        platform::GraphicsContext::current()->painter()->scale(2, 2);
        g.drawHandlesInView(nullptr);
    });
    // The top-left knob at (20, 20) on screen, 8 screen pixels wide.
    EXPECT_FALSE(isWhite(pixel(image, 17, 17)));
    EXPECT_FALSE(isWhite(pixel(image, 22, 22)));
    EXPECT_TRUE(isWhite(pixel(image, 26, 20)));
}

TEST_F(KnobDrawingTest, ALockedGraphicShowsOnlyItsTopRightKnob)
{
    g.setBounds({20, 20, 60, 40});
    g.setLocked(true);
    const QImage image = drawHandles(g);
    // Three pixels up and left of the top-right corner (80, 20), still within the knob's image.
    EXPECT_FALSE(isWhite(pixel(image, 77, 17)));
    const QColor lock = pixel(image, 78, 22);
    EXPECT_GT(lock.red(), lock.blue());  // the lock image, not the plain knob
    for (const QPointF& p : {QPointF(20, 20), QPointF(50, 20), QPointF(20, 40), QPointF(80, 60), QPointF(50, 60)})
        EXPECT_TRUE(isWhite(pixel(image, qRound(p.x()), qRound(p.y())))) << p.x() << ", " << p.y();
}

TEST_F(KnobDrawingTest, PerspectiveHandlesReplaceTheCornerKnobs)
{
    g.setBounds({20, 20, 60, 40});
    g.setEffectLocationKnobType(2, 0);
    const QImage image = drawHandles(g);
    // The lower-left corner (20, 60) is left out, because the four handles themselves are drawn
    // there.
    for (const QPointF& p : {QPointF(20, 20), QPointF(80, 20), QPointF(80, 60)})
        EXPECT_TRUE(isWhite(pixel(image, qRound(p.x()), qRound(p.y())))) << p.x() << ", " << p.y();
    for (const QPointF& p : {QPointF(50, 20), QPointF(20, 40), QPointF(80, 40), QPointF(50, 60)})
        EXPECT_FALSE(isWhite(pixel(image, qRound(p.x()), qRound(p.y())))) << p.x() << ", " << p.y();
    // Without effects every location handle stands for the picture's lower-left corner.
    EXPECT_FALSE(isWhite(pixel(image, 25, 63)));
}

TEST_F(KnobDrawingTest, NothingIsDrawnDuringAGesture)
{
    g.setBounds({20, 20, 60, 40});
    g.startBoundsManipulation();
    const QImage image = drawHandles(g);
    // (20, 20) is the top-left corner, where a knob would cover the background outside a gesture.
    EXPECT_TRUE(isWhite(pixel(image, 20, 20)));
    g.stopBoundsManipulation();
}

TEST_F(KnobDrawingTest, ADragTargetShowsItsOutlineOnce)
{
    g.setBounds({20, 20, 60, 40});
    // The dash pattern shows two things: the highlight must ignore it, and drawing must leave it
    // in place, as the dash count afterwards confirms.
    g.setLineDash({2, 2, 0, 0}, 2);
    g.setIsDragTarget(true);
    const QColor highlight = platform::Color::alternateSelectedControlColor()->toQColor();

    const QImage outlined = drawHandles(g);
    const QColor edge = pixel(outlined, 50, 20);  // solid although the graphic is dashed
    EXPECT_NEAR(edge.red(), highlight.red(), 40);
    EXPECT_NEAR(edge.blue(), highlight.blue(), 40);
    // Two points along from the first sample: with dashes of 2 on and 2 off, one of the two would
    // fall into a gap.
    EXPECT_FALSE(isWhite(pixel(outlined, 52, 20)));
    EXPECT_TRUE(isWhite(pixel(outlined, 50, 40)));
    EXPECT_EQ(g.lineDashCount(), 2);

    // The next draw shows the knobs again.
    const QImage knobs = drawHandles(g);
    // x = 35 lies on the top edge midway between the knobs at 20 and 50, so only the highlight
    // outline could colour it. The first draw has used up the drag-target state.
    EXPECT_TRUE(isWhite(pixel(knobs, 35, 20)));
    EXPECT_FALSE(isWhite(pixel(knobs, 20, 20)));
}

}  // namespace
