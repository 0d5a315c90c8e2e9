/*
 * Checks resizing, turning and handle dragging of graphics by their numbered knobs, at two levels.
 * Some tests call resizeGraphic or rotateGraphic directly and pass the state of a drag from call
 * to call: the current knob and pre-resize frame, or the initial angle. The others send a whole
 * mouse drag through the view, which also brings in undo grouping, the inspector calls and the
 * temporary grouping of several selected graphics. Expected frames are mostly worked out by hand
 * from a 100 x 50 box, so its 2:1 ratio returns in many of the numbers.
 */
#include "labelora/canvas/RBGraphicView.h"
#include "labelora/canvas/tests/RBGraphicViewTestSupport.h"

#include "labelora/model/RBBarcodeImage.h"
#include "labelora/model/RBPlainShapes.h"
#include "labelora/model/RBTextArea.h"

#include "platform/foundation/UndoManager.h"

#include "testing/MouseGestures.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using canvas_test::Box;

// Means "not given": as a size it sets no minimum for a resize, and as an initial angle it makes
// rotateGraphic measure one.
constexpr double kUnset = RBGraphicView::knobUnsetValue;

// Counts the contextual inspector calls.
class Controller : public canvas_test::Controller {
public:
    using canvas_test::Controller::Controller;
    void hideContextualInspector() override { ++hides; }
    void updateInspectorFromGraphicView(RBGraphicView*) override { ++updates; }
    void updateRotateFlipTools() override { ++rotateFlipUpdates; }
    // A resize drag must hide the inspector once and update it once, however many movements it
    // has, so calls are counted and not just noted.
    int hides = 0;
    int updates = 0;
    int rotateFlipUpdates = 0;
};

// A press tracks the knob the test names, as a click on a knob of a selected graphic
// does; without a knob named the canvas handles the press itself.
class KnobView : public RBGraphicView {
public:
    // Zero leaves the press to the canvas. dragKnob sets this and the graphic before the press,
    // and both stay until the next drag.
    int knob = 0;
    RBGraphicRef graphic;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (knob == 0)
            RBGraphicView::mousePressEvent(event);
        else
            trackKnob(knob, graphic, *event);
    }
};

// Records what the modifier and effect handles are given; each move is an undoable change.
class Handles : public Box {
public:
    // What one call was given, kept so that a test can check the point after it was turned back
    // into the graphic's frame.
    struct Move {
        int knob;
        QPointF point;
        bool constrain;
    };
    // The knob is handed back unchanged, so the drag goes on with the same one.
    int moveModifierKnob(int knob, const QPointF& point, bool constrain) override
    {
        return record(knob, point, constrain);
    }
    int moveEffectKnob(int knob, const QPointF& point, bool constrain) override
    {
        return record(knob, point, constrain);
    }
    // Counted because it has to happen once for an effect drag, and not at all for a shape handle.
    void saveOriginalEffectLocations() override { ++savedLocations; }
    std::vector<Move> moves;
    int savedLocations = 0;

private:
    // The stroke width is changed so that the drag has something to undo; without a change there
    // would be no step whose name could be checked.
    int record(int knob, const QPointF& point, bool constrain)
    {
        moves.push_back({ knob, point, constrain });
        setStrokeLineWidth(strokeLineWidth() + 1);
        return knob;
    }
};

// Uses KnobView in place of the plain view, so a test can name the knob to track and need not hit
// it with the pointer.
class RBGraphicViewKnobsTest : public ::testing::Test, public canvas_test::CanvasScene<Controller, KnobView> {
protected:
    // Frame and rotation are set before the graphic enters the document. It goes in at the end of
    // the layer, so the layer lists graphics in the order they were added, which the tests of
    // layer order rely on.
    template <typename T = Box> std::shared_ptr<T> add(const QRectF& bounds, double rotation = 0)
    {
        auto graphic = std::make_shared<T>();
        graphic->setBounds(bounds);
        graphic->setRotation(rotation);
        document.insertGraphic(graphic, layer().size(), 0, 0);
        return graphic;
    }
    // A reference to the document's own list, so each call shows the order as it is now.
    const RBLayer& layer() const { return (*document.graphicsOnPage(0))[0]; }
    // Drags the knob of the graphic through the points (canvas and widget agree at zoom 1).
    void dragKnob(int knob, const RBGraphicRef& graphic, const std::vector<QPointF>& points,
        const std::vector<Qt::KeyboardModifiers>& modifiers = { Qt::NoModifier })
    {
        // One entry in modifiers serves a drag of any number of points; the rotation test gives
        // one per point to press Shift at the end.
        view.knob = knob;
        view.graphic = graphic;
        testing_support::drag(&view, points, modifiers);
        // Makes the drag a finished undo step, so its name can be read and one undo can take it
        // back.
        undo().closeAutomaticGroup();
    }
};

// The knobs count row by row: 1, 2, 3 along the top, 4 and 5 at the sides, 6, 7, 8 along the
// bottom. Crossing the fixed side swaps a knob for its mirror image, 4 for 5 or 8 for 6, and
// crossing both sides turns 8 into 1.
TEST_F(RBGraphicViewKnobsTest, ResizeFollowsTheTableOfKnobs)
{
    struct Case {
        const char* what;
        int knob;
        QPointF point;
        bool proportional;
        bool centre;
        QRectF expected;
        // The knob under the pointer after the resize; it differs from the one dragged when the
        // graphic has crossed over.
        int knobAfter;
        bool flippedH;
        bool flippedV;
        // The frame that later resizes measure from. On crossing over it keeps its size but is
        // mirrored about the fixed side: with the right side fixed at 110, (10, 10, 100, 50)
        // becomes (110, 10, 100, 50).
        QRectF preResizeAfter;
    };
    const QRectF b(10, 10, 100, 50);
    // With the ratio kept, a corner takes the smaller of the two scales. Dragging to (130, 100)
    // asks for 120 x 90, scales 1.2 and 1.8, and gives 120 x 60. An edge knob sets one side and
    // the other grows about its middle: 120 wide gives 60 high, from y = 5. Going to (0, 70) asks
    // for 10 x 60 on the far side, so 0.1 wins and gives 10 x 5.
    const Case cases[] = {
        { "corner", 8, { 130, 70 }, false, false, { 10, 10, 120, 60 }, 8, false, false, b },
        { "corner, ratio holds", 8, { 130, 70 }, true, false, { 10, 10, 120, 60 }, 8, false, false, b },
        { "width follows height", 8, { 130, 60 }, true, false, { 10, 10, 100, 50 }, 8, false, false, b },
        { "height follows width", 8, { 130, 100 }, true, false, { 10, 10, 120, 60 }, 8, false, false, b },
        { "top-left corner", 1, { 0, 0 }, false, false, { 0, 0, 110, 60 }, 1, false, false, b },
        { "top edge", 2, { 60, 0 }, false, false, { 10, 0, 100, 60 }, 2, false, false, b },
        { "bottom edge, ratio", 7, { 60, 70 }, true, false, { 0, 10, 120, 60 }, 7, false, false, b },
        { "right edge, ratio", 5, { 130, 35 }, true, false, { 10, 5, 120, 60 }, 5, false, false, b },
        { "about the centre", 5, { 120, 35 }, false, true, { 0, 10, 120, 50 }, 5, false, false, b },
        { "left edge past the right", 4, { 130, 35 }, false, false, { 110, 10, 20, 50 }, 5, true, false,
            { 110, 10, 100, 50 } },
        { "corner past both sides", 8, { 0, 0 }, false, false, { 0, 0, 10, 10 }, 1, true, true,
            { -90, -40, 100, 50 } },
        { "ratio, past one side only", 8, { 0, 70 }, true, false, { 0, 10, 10, 5 }, 6, true, false,
            { -90, 10, 100, 50 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto box = std::make_shared<Box>();
        box->setBounds(b);
        // Passed by reference and changed by the call when the graphic crosses over, so each row
        // needs its own copy.
        QRectF preResize = b;
        const int knob = view.resizeGraphic(
            box, c.knob, c.point, preResize, c.proportional, c.centre, false, { kUnset, kUnset });
        EXPECT_EQ(knob, c.knobAfter);
        EXPECT_EQ(box->bounds(), c.expected);
        EXPECT_EQ(box->flippedHorizontally(), c.flippedH);
        EXPECT_EQ(box->flippedVertically(), c.flippedV);
        EXPECT_EQ(preResize, c.preResizeAfter);
    }
}

TEST_F(RBGraphicViewKnobsTest, SuccessiveResizesMeasureFromThePreResizeFrame)
{
    struct Step {
        QPointF point;
        bool centre;
        // Set on the one step where Option has just been let go.
        bool reset;
        QRectF expected;
        int knobAfter;
        bool flippedH;
    };
    struct Case {
        const char* what;
        int knob;
        std::vector<Step> steps;
    };
    // In the first case the right side stays at 110, so 130 and 150 give widths of 20 and 40
    // beyond it, and 50 gives 60 on the old side. In the second the centre stays at x = 60, so the
    // width is twice the distance to it: 50 gives 20 and 40 gives 40. In the third the left side
    // returns from 0 to 10 and the width from 120 to 110.
    const Case cases[] = {
        { "crossing continues with the mirror knob", 4,
            { { { 130, 35 }, false, false, { 110, 10, 20, 50 }, 5, true },
                { { 150, 35 }, false, false, { 110, 10, 40, 50 }, 5, true },
                { { 50, 35 }, false, false, { 50, 10, 60, 50 }, 4, false } } },
        { "crossing the centre mirrors about it", 5,
            { { { 50, 35 }, true, false, { 50, 10, 20, 50 }, 4, true },
                { { 40, 35 }, true, false, { 40, 10, 40, 50 }, 4, true },
                { { 70, 35 }, true, false, { 50, 10, 20, 50 }, 5, false } } },
        { "releasing Option puts the static side back", 5,
            { { { 120, 35 }, true, false, { 0, 10, 120, 50 }, 5, false },
                { { 120, 35 }, false, true, { 10, 10, 110, 50 }, 5, false },
                { { 130, 35 }, false, false, { 10, 10, 120, 50 }, 5, false } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto box = std::make_shared<Box>();
        box->setBounds(QRectF(10, 10, 100, 50));
        QRectF preResize = box->bounds();
        int knob = c.knob;
        for (const Step& step : c.steps) {
            // The returned knob and the updated frame go into the next call. With the old knob, a
            // step after a crossing would move the side that should stay fixed.
            knob = view.resizeGraphic(
                box, knob, step.point, preResize, false, step.centre, step.reset, { kUnset, kUnset });
            EXPECT_EQ(knob, step.knobAfter);
            EXPECT_EQ(box->bounds(), step.expected);
            EXPECT_EQ(box->flippedHorizontally(), step.flippedH);
        }
    }
}

TEST_F(RBGraphicViewKnobsTest, TurnedGraphicCrossesOverAboutItsFixedCorner)
{
    // 100 x 50 turned a quarter: its top-left corner lies at (175, 75) on the page,
    // its bottom-right knob at (125, 175). Page points that lie 20 x 10 and then
    // 40 x 20 beyond the corner in the graphic's own frame:
    auto rect = add<RBRectangle>({ 100, 100, 100, 50 }, 90);
    // Shared by the three calls below, just as during a drag.
    QRectF preResize = rect->bounds();
    const QSizeF none(kUnset, kUnset);

    // The new centre lies midway between the fixed corner (175, 75) and the pointer (185, 55), at
    // (180, 65). A 20 x 10 frame about it starts at (170, 60).
    int knob = view.resizeGraphic(rect, 8, { 185, 55 }, preResize, false, false, false, none);
    EXPECT_EQ(knob, 1);
    canvas_test::expectRect(rect->bounds(), { 170, 60, 20, 10 }, 1e-9);
    EXPECT_TRUE(rect->flippedHorizontally());
    EXPECT_TRUE(rect->flippedVertically());
    // After crossing over, the fixed corner is the bottom-right of the frame, (190, 70). That is
    // (10, 5) from the centre (180, 65); a quarter turn makes it (-5, 10), so it lands on (175,
    // 75).
    EXPECT_NEAR(rect->rotatedPoint({ 190, 70 }, false).x(), 175, 1e-9); // still the fixed corner
    EXPECT_NEAR(rect->rotatedPoint({ 190, 70 }, false).y(), 75, 1e-9);

    // Again midway, now to (195, 35): the centre is (185, 55), and 40 x 20 about it starts at
    // (165, 45).
    knob = view.resizeGraphic(rect, knob, { 195, 35 }, preResize, false, false, false, none);
    EXPECT_EQ(knob, 1);
    canvas_test::expectRect(rect->bounds(), { 165, 45, 40, 20 }, 1e-9);

    // Back to where the knob started: the original frame, unmirrored.
    knob = view.resizeGraphic(rect, knob, { 125, 175 }, preResize, false, false, false, none);
    EXPECT_EQ(knob, 8);
    canvas_test::expectRect(rect->bounds(), { 100, 100, 100, 50 }, 1e-9);
    EXPECT_FALSE(rect->flippedHorizontally());
    EXPECT_FALSE(rect->flippedVertically());
}

TEST_F(RBGraphicViewKnobsTest, DraggingPastTheCornerOfATurnedRectangleFlipsItAndOneUndoRestoresIt)
{
    auto rect = add<RBRectangle>({ 100, 100, 100, 50 }, 90);
    view.selectGraphic(rect);
    startFresh();

    // Begins on the knob's place on the page, (125, 175), passes a point before the corner and
    // ends beyond it, so the crossing happens in the middle of the drag.
    dragKnob(8, rect, { { 125, 175 }, { 150, 120 }, { 185, 55 }, { 195, 35 } });
    canvas_test::expectRect(rect->bounds(), { 165, 45, 40, 20 }, 1e-9);
    EXPECT_TRUE(rect->flippedHorizontally());
    EXPECT_TRUE(rect->flippedVertically());
    EXPECT_EQ(rect->rotation(), 90);
    // The mark set for the time of a drag must be gone when the mouse is released.
    EXPECT_FALSE(rect->isManipulatingBounds());
    EXPECT_EQ(controller.hides, 1);
    EXPECT_EQ(controller.updates, 1);

    // The flip is named where the user undoes it.
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Resize and Flip"));
    ASSERT_TRUE(undo().undo());
    EXPECT_EQ(rect->bounds(), QRectF(100, 100, 100, 50));
    EXPECT_FALSE(rect->flippedHorizontally());
    EXPECT_FALSE(rect->flippedVertically());
    // Nothing is left to undo, so all movements and both flips were one step.
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(RBGraphicViewKnobsTest, ShiftDragKeepsTheRatioAndOptionDragKeepsTheCentre)
{
    struct Case {
        int knob;
        QPointF from;
        QPointF to;
        Qt::KeyboardModifiers modifiers;
        QRectF expected;
    };
    // The point (130, 70) is in the ratio already, so Shift makes no difference there. At (130,
    // 60) it does: without Shift the box would be 120 x 50, with it the height holds the width at
    // 100.
    const Case cases[] = {
        { 8, { 110, 60 }, { 130, 70 }, Qt::NoModifier, { 10, 10, 120, 60 } },
        { 8, { 110, 60 }, { 130, 70 }, Qt::ShiftModifier, { 10, 10, 120, 60 } },
        { 8, { 110, 60 }, { 130, 60 }, Qt::ShiftModifier, { 10, 10, 100, 50 } },
        { 5, { 110, 35 }, { 120, 35 }, Qt::AltModifier, { 0, 10, 120, 50 } },
    };
    for (const Case& c : cases) {
        auto box = add({ 10, 10, 100, 50 });
        view.selectGraphic(box);
        dragKnob(c.knob, box, { c.from, c.to }, { c.modifiers });
        EXPECT_EQ(box->bounds(), c.expected) << c.knob << " to " << c.to.x() << "," << c.to.y();
        // Boxes of earlier rows stay on the page in the same place. Were they still selected, the
        // next drag would resize them together as a group.
        view.clearSelection();
    }
}

TEST_F(RBGraphicViewKnobsTest, ABarcodeDraggedPastItsOppositeEdgeStopsAtItsSmallestSizeUnmirrored)
{
    auto barcode = add<RBBarcodeImage>({ 10, 10, 100, 50 });
    view.selectGraphic(barcode);
    startFresh();
    // Passes through a width of 50 and then goes to x = 0, left of the fixed edge at 10, where
    // another graphic would flip.
    dragKnob(5, barcode, { { 110, 35 }, { 60, 35 }, { 0, 35 } });
    // A barcode keeps its proportions: it shrinks to its smallest size at the left edge.
    EXPECT_EQ(barcode->bounds().left(), 10);
    // An upper limit is enough, as the exact smallest size is not the point here.
    EXPECT_LE(barcode->bounds().width(), 2);
    EXPECT_FALSE(barcode->flippedHorizontally());
    EXPECT_FALSE(barcode->flippedVertically());
    // The name would be "Resize and Flip" had the barcode crossed over on the way.
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Resize"));
    view.clearSelection();

    auto corner = add<RBBarcodeImage>({ 10, 10, 100, 50 });
    view.selectGraphic(corner);
    // The same with a corner dragged past both of its fixed sides.
    dragKnob(8, corner, { { 110, 60 }, { -50, -50 } });
    EXPECT_EQ(corner->bounds().topLeft(), QPointF(10, 10));
    EXPECT_LE(corner->bounds().width(), 2);
    EXPECT_FALSE(corner->flippedHorizontally());
    EXPECT_FALSE(corner->flippedVertically());
}

TEST_F(RBGraphicViewKnobsTest, MinimumSizes)
{
    // A text box stops at its minimum and never crosses over.
    auto text = add<RBTextArea>({ 10, 10, 100, 50 });
    view.selectGraphic(text);
    // The pointer ends at x = 0, left of the box's left edge at 10. The height is not touched,
    // because knob 5 moves the right side alone.
    dragKnob(5, text, { { 110, 35 }, { 0, 35 } });
    EXPECT_EQ(text->bounds(), QRectF(10, 10, RBTextArea::minSize().width(), 50));
    EXPECT_FALSE(text->flippedHorizontally());
    view.clearSelection();

    // A group keeps 0.1 in either direction, also while its ratio is kept.
    struct Case {
        bool proportional;
        QSizeF expected;
    };
    // The pointer lies past both fixed sides, so both directions would reach their limit. The
    // frame is 2:1, so with its ratio kept the height stops at 0.1 and the width is then 0.2.
    for (const Case& c : { Case { false, { 0.1, 0.1 } }, Case { true, { 0.2, 0.1 } } }) {
        auto a = add({ 10, 10, 40, 20 });
        auto b = add({ 70, 40, 40, 20 });
        view.clearSelection();
        view.selectGraphic(a);
        view.selectGraphic(b);
        view.group();
        QRectF preResize = a->groupBounds();
        // The frame around both boxes, from (10, 10) to (110, 60). The expected sizes rest on its
        // ratio, so the test stops here if it differs.
        ASSERT_EQ(preResize, QRectF(10, 10, 100, 50));
        const int knob
            = view.resizeGraphic(a, 8, { 0, 0 }, preResize, c.proportional, false, false, { 0.1, 0.1 });
        // Stopping at the minimum is no crossing, so the knob stays 8.
        EXPECT_EQ(knob, 8);
        EXPECT_NEAR(a->groupBounds().width(), c.expected.width(), 1e-12);
        EXPECT_NEAR(a->groupBounds().height(), c.expected.height(), 1e-12);
        // A member's group frame is that of the whole group, so resizing through one member must
        // show in the other.
        EXPECT_EQ(b->groupBounds(), a->groupBounds());
        EXPECT_FALSE(a->flippedHorizontally());
        EXPECT_FALSE(a->flippedVertically());
    }
}

TEST_F(RBGraphicViewKnobsTest, TwoSelectedGraphicsResizeAsOneGroupAndStayUngroupedSideBySide)
{
    auto a = add({ 10, 10, 40, 20 });
    // Added between the two in the layer, so that grouping them has to change the order.
    auto between = add({ 200, 200, 10, 10 });
    auto b = add({ 60, 40, 40, 20 });
    view.selectGraphic(a);
    view.selectGraphic(b);
    startFresh();

    // The corner of b is the corner of the pair's frame (10, 10, 90, 50).
    dragKnob(8, b, { { 100, 60 }, { 150, 90 }, { 190, 110 } });
    // The frame grows from 90 x 50 to 180 x 100, a scale of 2. The offset of b from the frame's
    // corner goes from (50, 30) to (100, 60), so b starts at (110, 70).
    canvas_test::expectRect(a->bounds(), { 10, 10, 80, 40 }, 1e-9);
    canvas_test::expectRect(b->bounds(), { 110, 70, 80, 40 }, 1e-9);
    EXPECT_EQ(between->bounds(), QRectF(200, 200, 10, 10));
    // The pair is grouped for the drag, which brings the two next to each other, and they stay so
    // when ungrouped. Undo below has to restore the old order as well as the frames.
    EXPECT_EQ(layer(), RBLayer({ a, b, between }));
    for (const auto& g : { a, b }) {
        EXPECT_FALSE(g->isGrouped());
        EXPECT_EQ(g->groupedChildrenCount(), 0);
        EXPECT_FALSE(g->isManipulatingBounds());
        EXPECT_TRUE(view.graphicIsSelected(g.get()));
    }

    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Resize"));
    ASSERT_TRUE(undo().undo());
    EXPECT_EQ(a->bounds(), QRectF(10, 10, 40, 20));
    EXPECT_EQ(b->bounds(), QRectF(60, 40, 40, 20));
    EXPECT_EQ(layer(), RBLayer({ a, between, b }));
    EXPECT_FALSE(a->isGrouped());
    EXPECT_FALSE(b->isGrouped());
}

// A member turned by 90 degrees makes the whole group keep its proportions, even when an edge knob
// is dragged. With no turned member the same drag stretches the width and leaves the height at 40.
TEST_F(RBGraphicViewKnobsTest, AGroupWithATurnedMemberResizesInProportion)
{
    struct Case {
        double rotation;
        double height;
    };
    for (const Case& c : { Case { 0, 40 }, Case { 90, 80 } }) {
        SCOPED_TRACE(c.rotation);
        // Squares, so the turned one keeps its frame: the group frame is (10, 50, 130, 40).
        auto a = add({ 10, 50, 40, 40 });
        auto b = add({ 100, 50, 40, 40 }, c.rotation);
        // The group of the first row is still on the page and must not join the new one.
        view.clearSelection();
        view.selectGraphic(a);
        view.selectGraphic(b);
        view.group();
        ASSERT_EQ(a->groupBounds(), QRectF(10, 50, 130, 40));

        // The right side goes from 140 to 270, so the width doubles from 130 to 260.
        dragKnob(5, a, { { 140, 70 }, { 270, 70 } });
        // The height changes about the middle line at y = 70: a height of 80 starts at 30, one of
        // 40 at 50.
        const double top = 70 - c.height / 2;
        const double scale = c.height / 40;
        EXPECT_EQ(a->groupBounds(), QRectF(10, top, 260, c.height));
        EXPECT_EQ(b->groupBounds(), a->groupBounds());
        EXPECT_EQ(a->bounds(), QRectF(10, top, 80, 40 * scale));
        // The offset of b doubles from 90 to 180, so it starts at 190, turned or not.
        EXPECT_EQ(b->bounds(), QRectF(190, top, 80, 40 * scale));
        EXPECT_EQ(b->rotation(), c.rotation);
        EXPECT_TRUE(a->isGrouped());
    }
}

TEST_F(RBGraphicViewKnobsTest, AGroupShrunkAndGrownBackInOneDragGetsItsMembersBack)
{
    // On the way the small member would be under one point wide.
    auto a = add({ 10, 10, 90, 40 });
    auto b = add({ 100, 45, 5, 5 });
    view.selectGraphic(a);
    view.selectGraphic(b);
    view.group();
    ASSERT_EQ(a->groupBounds(), QRectF(10, 10, 95, 40));

    // At (20, 14) the frame is 10 x 4 and b would be 5 x 10 / 95, about 0.5 wide. Members must be
    // scaled from their frames at the start of the drag; measured from the shrunken ones, a size
    // limit met on the way would remain.
    dragKnob(8, a, { { 105, 50 }, { 20, 14 }, { 105, 50 } });
    EXPECT_EQ(a->bounds(), QRectF(10, 10, 90, 40));
    EXPECT_EQ(b->bounds(), QRectF(100, 45, 5, 5));
    EXPECT_EQ(a->groupBounds(), QRectF(10, 10, 95, 40));
}

TEST_F(RBGraphicViewKnobsTest, RotationFollowsTheDirectionOfThePointer)
{
    // Centre (50, 50): the initial angle taken is the pointer's direction.
    struct Case {
        QPointF point;
        double direction;
    };
    // Angles run clockwise from straight up, in the range from 0 up to 360. A pointer on the
    // centre has no direction and counts as 0.
    const Case cases[] = {
        { { 50, 0 }, 0 },
        { { 100, 0 }, 45 },
        { { 100, 50 }, 90 },
        { { 100, 100 }, 135 },
        { { 50, 100 }, 180 },
        { { 0, 100 }, 225 },
        { { 0, 50 }, 270 },
        { { 0, 0 }, 315 },
        { { 50, 50 }, 0 },
    };
    auto box = add({ 0, 0, 100, 100 });
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(view.rotateGraphic(box, 3, c.point, kUnset, false), c.direction)
            << c.point.x() << "," << c.point.y();
        // Taking the initial angle must not turn the box, or it would jump at the first movement.
        EXPECT_EQ(box->rotation(), 0);
    }
}

TEST_F(RBGraphicViewKnobsTest, RotationStepsBy45WithShiftAndEndsOnWholeDegrees)
{
    // The pointer right of the centre points at 90 degrees; the initial angle sets the turn.
    struct Case {
        double initialAngle;
        bool constrain;
        double rotation;
    };
    // The turn is 90 less the initial angle, brought into 0 to 360, and any fraction is cut off:
    // 50.5 gives 39.5 and so 39, and 120 gives -30 and so 330. With constrain it first goes to the
    // nearest multiple of 45: 30 becomes 45, 20 becomes 0, 330 becomes 315, and 355 becomes 360,
    // which is 0.
    const Case cases[] = {
        { 60, false, 30 },
        { 60, true, 45 },
        { 70, true, 0 },
        { 67.5, true, 22 }, // half-way stays, then is cut to whole degrees
        { 50.5, false, 39 },
        { 120, false, 330 },
        { 120, true, 315 },
        { 95, true, 0 },
    };
    for (const Case& c : cases) {
        // A new box for each row, so that the turn starts from 0.
        auto box = add({ 0, 0, 100, 100 });
        EXPECT_EQ(view.rotateGraphic(box, 3, { 100, 50 }, c.initialAngle, c.constrain), c.initialAngle);
        EXPECT_EQ(box->rotation(), c.rotation) << c.initialAngle << (c.constrain ? " stepped" : "");
    }
}

TEST_F(RBGraphicViewKnobsTest, CommandDragRotatesAndOneUndoTurnsBack)
{
    auto box = add({ 100, 100, 100, 100 });
    view.selectGraphic(box);
    startFresh();

    // The first movement takes the angle (the top-right corner, 45 degrees); then through
    // the bottom-right corner (135) to a point at about 72.6 degrees: 27.6 degrees in
    // all, 45 with Shift at the end.
    const std::vector<QPointF> points { { 200, 100 }, { 200, 100 }, { 200, 200 }, { 198, 135 } };
    dragKnob(3, box, points,
        { Qt::ControlModifier, Qt::ControlModifier, Qt::ControlModifier,
            Qt::ControlModifier | Qt::ShiftModifier });
    // 27.6 is nearer to 45 than to 0, the limit being 22.5.
    EXPECT_EQ(box->rotation(), 45);
    EXPECT_EQ(box->bounds(), QRectF(100, 100, 100, 100));
    EXPECT_GE(controller.rotateFlipUpdates, 2);

    // A turn made with a knob carries the name of a resize.
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Resize"));
    ASSERT_TRUE(undo().undo());
    EXPECT_EQ(box->rotation(), 0);

    // The same drag without Shift at the end: 27.6 is cut to 27.
    dragKnob(3, box, points, { Qt::ControlModifier });
    EXPECT_EQ(box->rotation(), 27);
}

TEST_F(RBGraphicViewKnobsTest, AWholeTurnOfThePointerIsNotCutShortByADegree)
{
    // From (-40, 30) to (-30, -40) about the centre is a quarter turn; the release
    // measures it again in the turned frame.
    auto box = add({ 100, 100, 100, 100 });
    view.selectGraphic(box);
    dragKnob(6, box, { { 110, 180 }, { 110, 180 }, { 120, 110 } }, { Qt::ControlModifier });
    // Since fractions are cut off, a result a hair under 90 would come out as 89 if rounding
    // errors were not allowed for.
    EXPECT_EQ(box->rotation(), 90);
}

TEST_F(RBGraphicViewKnobsTest, TwoSelectedGraphicsTurnAsOneGroup)
{
    auto a = add({ 0, 100, 100, 100 });
    auto b = add({ 200, 100, 100, 100 });
    view.selectGraphic(a);
    view.selectGraphic(b);

    // The pair's frame (0, 100, 300, 100) turns a quarter about (150, 150): the pointer
    // goes from straight right of the centre to straight below it.
    dragKnob(3, b, { { 300, 100 }, { 300, 150 }, { 150, 300 } }, { Qt::ControlModifier });
    // When the temporary group is dissolved its turn passes to the members, so each has 90 of its
    // own and a group rotation of 0.
    for (const auto& g : { a, b }) {
        EXPECT_FALSE(g->isGrouped());
        EXPECT_EQ(g->rotation(), 90);
        EXPECT_EQ(g->groupRotation(), 0);
    }
    // The centre of a is 100 left of (150, 150); a quarter turn puts it 100 above, at (150, 50),
    // so the frame starts at (100, 0). That of b goes from 100 right to 100 below.
    canvas_test::expectRect(a->bounds(), { 100, 0, 100, 100 }, 1e-9);
    canvas_test::expectRect(b->bounds(), { 100, 200, 100, 100 }, 1e-9);
}

TEST_F(RBGraphicViewKnobsTest, ShapeAndEffectHandlesGetTheUnturnedPointAndNameTheirStep)
{
    struct Case {
        int knob;
        qint64 effectKnobType;
        const char* name;
    };
    // Knobs 9 and 10 go to the shape and keep their name even when an effect type is set, as the
    // second row shows. Knobs 12 and 15 go to the effect, and there type 1 or 2 decides the name.
    const Case cases[] = {
        { 9, 0, "Modify Shape" },
        { 10, 1, "Modify Shape" },
        { 12, 1, "Effect Location" },
        { 15, 2, "Perspective Change" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.knob);
        // Turned a quarter about (60, 35): the page point (80, 45) is (70, 15) in its frame.
        auto handles = add<Handles>({ 10, 10, 100, 50 }, 90);
        handles->setEffectLocationKnobType(c.effectKnobType, 0);
        view.selectGraphic(handles);
        startFresh();
        dragKnob(c.knob, handles, { { 60, 35 }, { 80, 45 } }, { Qt::ShiftModifier });
        EXPECT_EQ(undo().undoActionName(), QString::fromLatin1(c.name));
        // The movement and the release each hand on the point. The test stops if the number
        // differs, as the lines below read the first entry.
        ASSERT_EQ(handles->moves.size(), 2u);
        EXPECT_EQ(handles->moves.front().knob, c.knob);
        EXPECT_NEAR(handles->moves.front().point.x(), 70, 1e-9);
        EXPECT_NEAR(handles->moves.front().point.y(), 15, 1e-9);
        EXPECT_TRUE(handles->moves.front().constrain);
        EXPECT_EQ(handles->savedLocations, c.knob >= 12 ? 1 : 0);
        // Dragging a handle must not resize the graphic, even with Shift held.
        EXPECT_EQ(handles->bounds(), QRectF(10, 10, 100, 50));
        view.clearSelection();
    }
    // Over all four rows: dragging these handles leaves the inspector in place, unlike a resize.
    EXPECT_EQ(controller.hides, 0);
}

TEST_F(RBGraphicViewKnobsTest, APressOnAKnobOfTheSelectedGraphicDragsThatKnob)
{
    auto box = add({ 10, 10, 100, 50 });
    view.selectGraphic(box);
    startFresh();
    // With knob 0 the press goes to the canvas, which must itself find the bottom-right knob at
    // (110, 60) and track it.
    dragKnob(0, nullptr, { { 110, 60 }, { 120, 65 }, { 130, 70 } });
    EXPECT_EQ(box->bounds(), QRectF(10, 10, 120, 60));
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Resize"));
}

// Tracking is asked for directly here, so the refusal has to come from trackKnob and not from the
// search for a knob. It must come early enough that the inspector is not hidden either.
TEST_F(RBGraphicViewKnobsTest, ALockedGraphicIsNotTracked)
{
    auto box = add({ 10, 10, 100, 50 });
    box->setLocked(true);
    view.selectGraphic(box);
    dragKnob(8, box, { { 110, 60 }, { 150, 90 } });
    EXPECT_EQ(box->bounds(), QRectF(10, 10, 100, 50));
    EXPECT_EQ(controller.hides, 0);
}

} // namespace
