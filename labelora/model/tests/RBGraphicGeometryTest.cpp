// Graphic geometry: bounds, gestures, groups, rotation, painted areas, hit
// testing and the drawing transform.
#include "labelora/model/tests/RBGraphicTestSupport.h"

#include "labelora/model/LabeloraNotifications.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UndoManager.h"
#include "platform/graphics/AffineTransform.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

using graphic_test::CountingDocument;
using graphic_test::TestShape;

namespace {

// EXPECT_DOUBLE_EQ allows only a few units in the last place, so expected values passed here must
// be what the arithmetic yields almost exactly.
void expectRect(const QRectF& actual, double x, double y, double w, double h)
{
    EXPECT_DOUBLE_EQ(actual.x(), x);
    EXPECT_DOUBLE_EQ(actual.y(), y);
    EXPECT_DOUBLE_EQ(actual.width(), w);
    EXPECT_DOUBLE_EQ(actual.height(), h);
}

// Points come out of sines and cosines, where an expected 0 may arrive as about 1e-15. A relative
// comparison fails against 0, hence the absolute tolerance.
void expectPoint(const QPointF& actual, double x, double y)
{
    EXPECT_NEAR(actual.x(), x, 1e-9);
    EXPECT_NEAR(actual.y(), y, 1e-9);
}

// p turned by degrees about c, as the page turns a graphic (clockwise on screen).
QPointF turned(const QPointF& p, const QPointF& c, double degrees)
{
    const double a = degrees * std::numbers::pi / 180;
    const QPointF d = p - c;
    // With y growing downward this is a clockwise turn: the offset (-5, -10) turned by 90 degrees
    // becomes (10, -5). The tests use it as a reference worked out apart from the graphic's own
    // code.
    return c + QPointF(d.x() * std::cos(a) - d.y() * std::sin(a), d.x() * std::sin(a) + d.y() * std::cos(a));
}

// Puts a shape into a document with an undo manager and counts what the shape posts. Members are
// destroyed in reverse order, so the observer goes before the graphic it watches and the document
// goes last.
class RBGraphicGeometryTest : public testing::Test {
protected:
    RBGraphicGeometryTest()
    {
        graphic->setDocument(&doc.document);
        // Observes this one graphic. A change is announced before and after it happens, so one
        // effective setBounds raises the count by 2.
        observer.observe(RBGraphicDidChange, graphic.get(), [this](const platform::Notification&) { ++changes; });
        observer.observe(RBStopBoundsManipulationNotification, graphic.get(),
                         [this](const platform::Notification&) { ++stops; });
    }
    platform::UndoManager& undo() { return *doc.document.undoManager(); }
    // Closes the open automatic undo group. Changes made before the call then form one undo step,
    // and later changes start another; without it the setup and the tested change would be undone
    // together.
    void endStep() { undo().closeAutomaticGroup(); }

    CountingDocument doc;
    std::shared_ptr<TestShape> graphic = std::make_shared<TestShape>();
    platform::ScopedObserver observer;
    int changes = 0;
    int stops = 0;
};

// Width and height are raised to 1 separately and the origin stays put. A negative width is not
// normalized: {2, 3, -4, 0.5} becomes 1 x 1 still at (2, 3), not a rectangle starting at x = -2.
TEST_F(RBGraphicGeometryTest, BoundsAreNeverSmallerThanOnePoint)
{
    graphic->setBounds({10, 10, 0, 5});
    expectRect(graphic->bounds(), 10, 10, 1, 5);
    graphic->setBoundsNoOtherChanges({2, 3, -4, 0.5});
    expectRect(graphic->bounds(), 2, 3, 1, 1);
}

TEST_F(RBGraphicGeometryTest, SetBoundsNotifiesBeforeAndAfterAndRegistersTheOldBounds)
{
    graphic->setBounds({1, 2, 3, 4});
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(doc.redraws, 2);
    endStep();
    undo().undo();
    // A new shape starts with the bounds (0, 0, 1, 1), which is what undoing the first setBounds
    // brings back.
    expectRect(graphic->bounds(), 0, 0, 1, 1);

    // The stored rectangle again changes nothing.
    changes = 0;
    // Empties the undo manager so that canUndo below answers for the next setBounds alone.
    undo().removeAllActions();
    graphic->setBounds(graphic->bounds());
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(undo().canUndo());
}

// The check for an unchanged rectangle has to be exact. QRectF's own == compares with a relative
// tolerance of about 1e-12 and would take heights of 10 and 10 + 1e-12 for equal, dropping the
// change.
TEST_F(RBGraphicGeometryTest, AChangeBelowAnyToleranceStillCounts)
{
    graphic->setBounds({10, 10, 10, 10});
    changes = 0;
    graphic->setBounds({10, 10, 10, 10 + 1e-12});
    EXPECT_EQ(changes, 2);
}

// Between start and stop the bounds change silently; stop then announces the whole move once and
// registers one undo action that leads back to the rectangle held at the start.
TEST_F(RBGraphicGeometryTest, AGestureIsOneUndoStep)
{
    graphic->setBounds({0, 0, 10, 10});
    // Keeps the initial setBounds in its own step, so the first undo below ends at (0, 0, 10, 10)
    // and not at the bounds of a new shape.
    endStep();
    changes = 0;

    graphic->startBoundsManipulation();
    graphic->setBounds({5, 0, 10, 10});
    graphic->setBounds({7, 3, 12, 10});
    graphic->setBounds({9, 4, 20, 15});
    // Three moves have been made, yet none is announced until the gesture stops.
    EXPECT_EQ(changes, 0);
    graphic->stopBoundsManipulation();
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(changes, 2);
    expectRect(graphic->bounds(), 9, 4, 20, 15);
    endStep();

    ASSERT_TRUE(undo().undo());
    expectRect(graphic->bounds(), 0, 0, 10, 10);
    ASSERT_TRUE(undo().redo());
    expectRect(graphic->bounds(), 9, 4, 20, 15);
    ASSERT_TRUE(undo().undo());
    // The first of these two undos takes back the redone gesture, the second the setBounds made
    // before it, which empties the undo stack.
    ASSERT_TRUE(undo().undo());
    expectRect(graphic->bounds(), 0, 0, 1, 1);
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(RBGraphicGeometryTest, AGestureThatEndsWhereItBeganRegistersNothing)
{
    graphic->startBoundsManipulation();
    graphic->setBounds({5, 5, 5, 5});
    // Returns to the bounds of a new shape, where the gesture began. Only start and end count for
    // undo, so the detour over (5, 5, 5, 5) leaves no action.
    graphic->setBounds({0, 0, 1, 1});
    graphic->stopBoundsManipulation();
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(undo().canUndo());

    // Stopping without a start still tells the canvas.
    graphic->stopBoundsManipulation();
    EXPECT_EQ(stops, 2);
    EXPECT_FALSE(undo().canUndo());
}

// Bounds and group bounds are set alternately, as when a whole group is dragged. The gesture must
// remember both starting rectangles, or an undo would put the member back while its group frame
// stayed at the new place.
TEST_F(RBGraphicGeometryTest, AGroupedGestureRestoresBoundsAndGroupBoundsInOneStep)
{
    graphic->setIsGrouped(true);
    graphic->setBounds({10, 10, 20, 20});
    graphic->setGroupBounds({0, 0, 100, 100});
    endStep();

    graphic->startBoundsManipulation();
    graphic->setBounds({15, 12, 20, 20});
    graphic->setGroupBounds({5, 2, 100, 100});
    graphic->setBounds({20, 14, 20, 20});
    graphic->setGroupBounds({10, 4, 100, 100});
    graphic->stopBoundsManipulation();
    endStep();

    // One undo restores both rectangles to their values before the start; the intermediate
    // positions (15, 12) and (5, 2) never appear in undo or redo.
    ASSERT_TRUE(undo().undo());
    expectRect(graphic->bounds(), 10, 10, 20, 20);
    expectRect(graphic->groupBounds(), 0, 0, 100, 100);
    ASSERT_TRUE(undo().redo());
    expectRect(graphic->bounds(), 20, 14, 20, 20);
    expectRect(graphic->groupBounds(), 10, 4, 100, 100);
}

TEST_F(RBGraphicGeometryTest, LayingOutAGroupMemberMovesItsGroupWithoutUndo)
{
    graphic->setIsGrouped(true);
    graphic->setBoundsNoOtherChanges({10, 10, 20, 20});
    // Set after the member's bounds, because setBoundsNoOtherChanges on a grouped graphic shifts
    // the group bounds too. In the other order they would start at (10, 10).
    graphic->setGroupBounds({0, 0, 100, 100});
    undo().removeAllActions();
    changes = 0;

    // The origin moves by (5, -5) and the group follows by the same amount, from (0, 0) to (5,
    // -5). Growing the member from 20 to 40 leaves the group's size alone.
    graphic->setBoundsNoOtherChanges({15, 5, 40, 40});
    expectRect(graphic->groupBounds(), 5, -5, 100, 100);
    EXPECT_FALSE(undo().canUndo());
    EXPECT_EQ(changes, 0);
}

TEST_F(RBGraphicGeometryTest, ScriptingPositionsMoveTheGroupAlongSizesDoNot)
{
    graphic->setIsGrouped(true);
    graphic->setBounds({10, 10, 20, 20});
    graphic->setGroupBounds({0, 0, 100, 100});
    // x goes from 10 to 25, so the group moves by the difference of 15 and not to 25 itself.
    graphic->setXPosition(25);
    expectRect(graphic->bounds(), 25, 10, 20, 20);
    expectRect(graphic->groupBounds(), 15, 0, 100, 100);
    // y goes from 10 to 0 and takes the group from 0 to -10; a group origin may be negative.
    graphic->setYPosition(0);
    expectRect(graphic->groupBounds(), 15, -10, 100, 100);
    // Resizing keeps the member's origin, so there is no offset to pass on to the group.
    graphic->setWidth(50);
    graphic->setHeight(5);
    expectRect(graphic->bounds(), 25, 0, 50, 5);
    expectRect(graphic->groupBounds(), 15, -10, 100, 100);
    graphic->moveBy({1, 1});
    expectRect(graphic->bounds(), 26, 1, 50, 5);
    expectRect(graphic->groupBounds(), 16, -9, 100, 100);
}

// Both sides take the shorter length whichever side that is, and the origin is kept, so 30 x 10
// and 10 x 30 both end as 10 x 10 at (4, 5).
TEST_F(RBGraphicGeometryTest, NaturalSizeIsSquareOnTheShorterSide)
{
    graphic->setBounds({4, 5, 30, 10});
    graphic->makeNaturalSize();
    expectRect(graphic->bounds(), 4, 5, 10, 10);
    graphic->setBounds({4, 5, 10, 30});
    graphic->makeNaturalSize();
    expectRect(graphic->bounds(), 4, 5, 10, 10);
}

TEST_F(RBGraphicGeometryTest, RotatedPoints)
{
    graphic->setBounds({0, 0, 10, 20});
    expectPoint(graphic->rotatedPoint({3, 4}, false), 3, 4);  // no rotation

    graphic->setRotation(90);
    // The centre is (5, 10), so the corner's offset (-5, -10) turns into (10, -5) and lands on
    // (15, 5). unrotatedPoint must take the same way back.
    expectPoint(graphic->rotatedPoint({0, 0}, false), 15, 5);
    expectPoint(graphic->unrotatedPoint({15, 5}, false), 0, 0);
    // Group only: the group rotation (none) about the group centre.
    expectPoint(graphic->rotatedPoint({0, 0}, true), 0, 0);

    graphic->setGroupBounds({0, 0, 40, 40});
    graphic->setGroupRotation(90);
    // About the group centre (20, 20) the offset (-20, -20) becomes (20, -20), giving (40, 0). The
    // graphic's own 90 degrees play no part when only the group is asked for.
    expectPoint(graphic->rotatedPoint({0, 0}, true), 40, 0);
    // Both rotations about the bounds' centre: a half turn.
    expectPoint(graphic->rotatedPoint({0, 0}, false), 10, 20);
}

TEST_F(RBGraphicGeometryTest, RotatedPathsAndBoundingBoxes)
{
    graphic->setBounds({0, 0, 10, 20});
    expectRect(graphic->rotatedDrawingBounds(), 0, 0, 10, 20);
    graphic->setRotation(90);
    // A quarter turn about the centre (5, 10) swaps the sides: 20 wide and 10 high around the same
    // centre gives x from -5 to 15 and y from 5 to 15.
    expectRect(graphic->rotatedDrawingBounds(), -5, 5, 20, 10);
    expectRect(graphic->rotatedBounds(), -5, 5, 20, 10);
    const QPointF corner(0, 0);
    // The second argument is the pivot. About the corner (0, 0) the far corner (10, 20) goes to
    // (-20, 10), so the box extends to the left of the pivot.
    expectRect(graphic->rotatedPathFromRect({0, 0, 10, 20}, corner).bounds(), -20, 0, 20, 10);

    graphic->setGroupBounds({0, 0, 40, 20});
    // The graphic is still turned by 90 degrees here, but the group's box follows the group
    // rotation alone and stays unturned.
    expectRect(graphic->groupRotatedDrawingBounds(), 0, 0, 40, 20);
    graphic->setGroupRotation(90);
    // The group centre is (20, 10); 40 x 20 becomes 20 x 40 around it, from (10, -10) to (30, 30).
    expectRect(graphic->groupRotatedDrawingBounds(), 10, -10, 20, 40);
}

// The turned box is read after each kind of change, so a result kept from an earlier read would
// show up at once. That includes the setters that post nothing: setBoundsNoOtherChanges and
// setBounds within a gesture.
TEST_F(RBGraphicGeometryTest, TurnedBoundsFollowEveryChangeOfFrameAndAngle)
{
    graphic->setBounds({0, 0, 10, 20});
    graphic->setRotation(90);
    expectRect(graphic->rotatedDrawingBounds(), -5, 5, 20, 10);
    graphic->setBoundsNoOtherChanges({10, 0, 10, 20});
    expectRect(graphic->rotatedDrawingBounds(), 5, 5, 20, 10);
    graphic->startBoundsManipulation();
    graphic->setBounds({0, 0, 10, 40});
    // Read while the gesture is still running: the centre is now (5, 20), and 10 x 40 turns into
    // 40 x 10 from (-15, 15).
    expectRect(graphic->rotatedDrawingBounds(), -15, 15, 40, 10);
    graphic->stopBoundsManipulation();
    graphic->setRotation(0);
    expectRect(graphic->rotatedDrawingBounds(), 0, 0, 10, 40);
    graphic->setGroupRotation(90);
    // The group rotation alone turns the graphic's box just as its own rotation did, about the
    // centre of its own bounds.
    expectRect(graphic->rotatedDrawingBounds(), -15, 15, 40, 10);
}

TEST_F(RBGraphicGeometryTest, DrawingBoundsLeaveRoomForStrokeAndKnobs)
{
    graphic->setBounds({10, 10, 10, 10});
    graphic->setDrawsStroke(false);
    // Even without a stroke 5 points are added on each side: the origin goes from 10 to 5 and the
    // size from 10 to 20.
    expectRect(graphic->drawingBounds(), 5, 5, 20, 20);
    graphic->setDrawsStroke(true);
    graphic->setStrokeLineWidth(10);
    // With a line width of 10 the margin is 7 on each side, so 10 - 7 = 3 and 10 + 14 = 24. The
    // group's drawing bounds below use the same margin: 50 + 14 = 64.
    expectRect(graphic->drawingBounds(), 3, 3, 24, 24);
    graphic->setGroupBounds({0, 0, 50, 50});
    expectRect(graphic->groupDrawingBounds(), -7, -7, 64, 64);
}

TEST_F(RBGraphicGeometryTest, ShadowDrawingBounds)
{
    graphic->setBounds({10, 10, 10, 10});
    graphic->setDrawsStroke(false);
    expectRect(graphic->shadowDrawingBoundsWithHandles(false), 10, 10, 10, 10);
    graphic->setShadowInfo(1, 3, 3, 90, 0.25, nullptr);
    // The area now runs from 5.5 to 23.5 on both axes, 4.5 beyond the left and top edges of the
    // frame but 3.5 beyond the right and bottom ones. Asking for handles adds 5 more on each side.
    expectRect(graphic->shadowDrawingBoundsWithHandles(false), 5.5, 5.5, 18, 18);
    expectRect(graphic->shadowDrawingBoundsWithHandles(true), 0.5, 0.5, 28, 28);
    graphic->setDrawsStroke(true);
    graphic->setStrokeLineWidth(4);
    // Half the line width is added on each side: 5.5 - 2 = 3.5 and 18 + 4 = 22.
    expectRect(graphic->shadowDrawingBoundsWithHandles(false), 3.5, 3.5, 22, 22);
}

TEST_F(RBGraphicGeometryTest, IntegerBoundariesAndPinnedPoints)
{
    // Each of the four numbers is rounded by itself, with halves going up: 1.5 gives 2, 3.5 gives
    // 4 and -0.5 gives 0, where std::round would give -1.
    expectRect(RBGraphic::roundRectToIntegerBoundaries({1.5, 2.49, 3.5, -0.5}), 2, 2, 4, 0);
    // Each axis is clamped separately: x is raised from -5 to 0 and y lowered from 50 to 20.
    expectPoint(RBGraphic::pinPoint({-5, 50}, {0, 0, 10, 20}), 0, 20);
    expectPoint(RBGraphic::pinPoint({5, 7}, {0, 0, 10, 20}), 5, 7);
}

TEST_F(RBGraphicGeometryTest, FlippingAGraphicIsUndoable)
{
    graphic->flipHorizontally();
    graphic->flipVertically();
    EXPECT_TRUE(graphic->flippedHorizontally());
    EXPECT_TRUE(graphic->flippedVertically());
    endStep();
    // Both flips were made in the same step, so a single undo takes back the two of them.
    undo().undo();
    EXPECT_FALSE(graphic->flippedHorizontally());
    EXPECT_FALSE(graphic->flippedVertically());
}

// Hit tests of a turned and mirrored shape, against the geometry computed here.
struct HitCase {
    QPointF offset;  // from the centre, in the unturned frame
    bool inside;
};

TEST_F(RBGraphicGeometryTest, ATurnedShapeIsHitInsideItsTurnedFrame)
{
    const QRectF frame(100, 100, 100, 40);
    const QPointF c = frame.center();
    graphic->setBounds(frame);
    graphic->setRotation(30);
    // The mirror must not change where the shape is hit: the cases still expect a turn by +30,
    // since the shape is mirrored within its own frame.
    graphic->setFlippedHorizontally(true);

    // The frame reaches 50 points sideways and 20 up and down from its centre. Offsets lie on both
    // sides of these limits, such as (0, 18) and (0, 22), but never on an edge, where rounding
    // could decide.
    const HitCase cases[] = {
        {{0, 0}, true},     {{45, 0}, true},    {{-45, 0}, true},  {{0, 18}, true},   {{44, -17}, true},
        {{55, 0}, false},   {{0, 22}, false},   {{-49, 21}, false}, {{48, -25}, false},
    };
    for (const HitCase& hit : cases) {
        const QPointF p = turned(c + hit.offset, c, 30);
        EXPECT_EQ(graphic->hitTest(p, false), hit.inside) << hit.offset.x() << ", " << hit.offset.y();
    }
    // The unturned frame is not the test: its right end lies outside.
    EXPECT_FALSE(graphic->hitTest(QPointF(195, 102), false));
    // The offset (45, -18) lies inside 50 x 20 before turning. The same point left unturned has an
    // offset of about (30, -38) in the shape's frame, too far up to be hit.
    EXPECT_TRUE(graphic->hitTest(turned(QPointF(195, 102), c, 30), false));
}

TEST_F(RBGraphicGeometryTest, AnUnturnedShapeIsHitInsideItsOutline)
{
    const auto oval = std::make_shared<TestShape>(TestShape::Outline::Oval);
    // The half axes are 50 and 25. For (5, 5) the sum 0.9² + 0.8² is 1.45, above 1 and so outside;
    // (95, 25) gives 0.81 and is inside.
    oval->setBounds({0, 0, 100, 50});
    oval->setDrawsStroke(false);
    EXPECT_TRUE(oval->hitTest({50, 25}, false));
    EXPECT_TRUE(oval->hitTest({95, 25}, false));
    EXPECT_FALSE(oval->hitTest({5, 5}, false));      // inside the frame, outside the oval
    EXPECT_FALSE(oval->hitTest({95, 45}, false));
    // Selected, its corner knob is hit although the oval is not.
    EXPECT_TRUE(oval->hitTest({1, 1}, true));

    // A graphic without outline is hit inside its bounds, right and bottom edges excluded.
    RBGraphic plain;
    plain.setBounds({0, 0, 10, 10});
    EXPECT_TRUE(plain.hitTest({0, 0}, false));
    EXPECT_FALSE(plain.hitTest({10, 5}, false));
    EXPECT_FALSE(plain.hitTest({5, 10}, false));
}

// The transform of applyTransformForBounds as it maps points.
class DrawingTransformTest : public testing::Test {
protected:
    // Where the transform set up for the arguments takes p.
    static QPointF mapped(bool vFlip, bool hFlip, double rotation, const QPointF& p, bool* applied = nullptr)
    {
        QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        platform::GraphicsContext context(painter);
        // The call takes no context and works on the current one. It returns that context after
        // saving its state, and the caller must then restore it; null means nothing was saved and
        // nothing may be restored.
        platform::GraphicsContext* saved = RBGraphic::applyTransformForBounds(kFrame, vFlip, hFlip, rotation);
        if (applied)
            *applied = saved != nullptr;
        // Read before the restore below, which would drop the transform again.
        const QPointF result = context.currentTransform().transformPoint(p);
        if (saved) {
            EXPECT_EQ(saved, &context);
            EXPECT_EQ(context.savedStateCount(), 1);
            saved->restoreGraphicsState();
        }
        return result;
    }
    static QPointF mirrored(const QPointF& p, bool vFlip, bool hFlip)
    {
        const QPointF c = kFrame.center();
        // A reflection about the centre takes v to 2c - v. The centre of kFrame is (40, 40), so x
        // = 10 becomes 70 and y = 20 becomes 60.
        return QPointF(hFlip ? 2 * c.x() - p.x() : p.x(), vFlip ? 2 * c.y() - p.y() : p.y());
    }
    static constexpr QRectF kFrame{10, 20, 60, 40};
};

TEST_F(DrawingTransformTest, NothingToDoWithoutFlipsOrRotation)
{
    // Starts as true, so the check below passes only if mapped stores the null result.
    bool applied = true;
    expectPoint(mapped(false, false, 0, {3, 4}, &applied), 3, 4);
    EXPECT_FALSE(applied);
}

TEST_F(DrawingTransformTest, FlipsReflectAboutTheCentre)
{
    expectPoint(mapped(true, false, 0, {10, 20}), 10, 60);
    expectPoint(mapped(false, true, 0, {10, 20}), 70, 20);
    expectPoint(mapped(true, true, 0, {10, 20}), 70, 60);
}

TEST_F(DrawingTransformTest, APointIsTurnedFirstThenMirrored)
{
    const QPointF c = kFrame.center();
    // The offset (25, -15) from the centre differs in size and sign on the two axes, so a wrong
    // order, angle or mirror axis gives another point.
    const QPointF p(65, 25);
    // No flip and both flips turn by +30; a single flip by -30.
    expectPoint(mapped(false, false, 30, p), turned(p, c, 30).x(), turned(p, c, 30).y());
    const QPointF both = mirrored(turned(p, c, 30), true, true);
    expectPoint(mapped(true, true, 30, p), both.x(), both.y());
    // Mirroring once reverses the sense of a turn: turning by -30 and then mirroring equals
    // mirroring first and then turning by +30. The mirrored shape therefore appears turned the
    // same way as the plain one.
    const QPointF horizontal = mirrored(turned(p, c, -30), false, true);
    expectPoint(mapped(false, true, 30, p), horizontal.x(), horizontal.y());
    const QPointF vertical = mirrored(turned(p, c, -30), true, false);
    expectPoint(mapped(true, false, 30, p), vertical.x(), vertical.y());
}

TEST(RBGraphicTransformWithoutContext, ChangesNothing)
{
    // Flips and a rotation are asked for, but there is no current graphics context here, and the
    // function must return null instead of using one.
    EXPECT_EQ(RBGraphic::applyTransformForBounds({0, 0, 1, 1}, true, true, 10), nullptr);
}

}  // namespace

TEST(RBGraphicGeometryFlip, AFlipMirrorsThePictureOfAGraphicTooLargeToCompose)
{
    // Tiled over 20000 x 20000 points is beyond what the fill composes, yet the graphic has a picture.
    TestShape g;
    g.setFillImageScaling(1);
    QImage picture(10, 10, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    g.setImage(picture, 0);
    g.setBounds(QRectF(0, 0, 20000, 20000));
    g.setCropImageBounds(QRectF(0, 0, 5000, 20000), QRectF(0, 0, 20000, 20000));
    g.setFlippedHorizontally(true);
    // The crop covers x from 0 to 5000 of 20000. Mirrored, it starts at 20000 - 5000 = 15000; the
    // vertical extent stays.
    EXPECT_EQ(g.origCropImageBounds(), QRectF(15000, 0, 5000, 20000));
    bool h = false;
    // Null is passed for the results not wanted. h starts as false, so the flip must really be
    // reported.
    g.getFillImageRotation(nullptr, &h, nullptr);
    EXPECT_TRUE(h);
}
