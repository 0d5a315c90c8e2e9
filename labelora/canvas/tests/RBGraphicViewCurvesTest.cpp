/*
 * Drives a canvas with simulated mouse gestures and checks the control points of a curved line,
 * both while it is being made and when a point is dragged later. Curve making needs the
 * controller's mode on and a curve handed to the view; closing the path, a double click or an undo
 * ends both together. The drag and snapping tests build their points directly instead. Gestures
 * use widget coordinates and points use canvas units, which agree only at zoom 1.
 */
#include "labelora/canvas/RBGraphicView.h"
#include "labelora/canvas/tests/RBGraphicViewTestSupport.h"

#include "labelora/model/RBCurvedLine.h"

#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"
#include "testing/MouseGestures.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using testing_support::click;
using testing_support::doubleClick;
using testing_support::drag;

// Backs curve mode with a flag both sides can change: a test sets it to start, and the view's way
// to end the mode is setBezierMode().
class Controller : public canvas_test::Controller {
public:
    using canvas_test::Controller::Controller;
    bool bezierMode() const override { return curveMode; }
    void setBezierMode(bool on) override { curveMode = on; }
    bool curveMode = false;
};

class CurvesTest : public ::testing::Test, public canvas_test::CanvasScene<Controller> {
protected:
    CurvesTest()
    {
        // The defaults are shared by the whole process and one test turns the guides on, so the
        // fixture turns them off each time; otherwise points could snap away from where the
        // gesture put them.
        platform::UserDefaults::standardUserDefaults().setBool(false, QStringLiteral("Draw Dynamic Guides"));
        view.setSnapsToGrid(false);
    }
    // A new curve being made, as inserting one from the shapes starts it.
    std::shared_ptr<RBCurvedLine> startCurve()
    {
        auto curve = std::make_shared<RBCurvedLine>();
        curve->setDocument(&document);
        document.insertGraphic(curve, 0, 0, 0);
        controller.curveMode = true;
        view.setEditingBezierGraphic(curve.get());
        return curve;
    }
    QString undoName()
    {
        // Pending events run and the open undo group is closed first, so the name is that of the
        // last gesture. With nothing recorded it is empty.
        QCoreApplication::processEvents();
        undo().closeAutomaticGroup();
        return undo().undoActionName();
    }
    QPointF widget(const QPointF& canvas) const { return canvas * controller.zoom; }
};

TEST_F(CurvesTest, ClicksAddPointsAndTheFirstPointClosesTheCurve)
{
    auto curve = startCurve();
    EXPECT_TRUE(view.triggerBezierToolCursor());
    click(&view, QPointF(20, 20));
    ASSERT_EQ(curve->numControlPoints(), 1);
    EXPECT_EQ(curve->controlPointAtIndex(0, true), QPointF(20, 20));
    EXPECT_EQ(curve->selectedControlPoints(), QList<qint64>({ 0 }));
    EXPECT_EQ(undoName(), QStringLiteral("Add Point"));
    // On the only point: nothing is added.
    click(&view, QPointF(20, 20));
    EXPECT_EQ(curve->numControlPoints(), 1);

    click(&view, QPointF(120, 30));
    click(&view, QPointF(80, 120));
    ASSERT_EQ(curve->numControlPoints(), 3);
    EXPECT_EQ(curve->selectedControlPoints(), QList<qint64>({ 2 }));
    // Lands on the first of three points, so it closes the path instead of adding a fourth; the
    // selection passes from the point to the whole curve.
    click(&view, QPointF(20, 20));
    EXPECT_TRUE(curve->closedPath());
    EXPECT_EQ(curve->numControlPoints(), 3);
    EXPECT_TRUE(view.graphicIsSelected(curve.get()));
    EXPECT_TRUE(curve->selectedControlPoints().isEmpty());
    EXPECT_FALSE(controller.curveMode);
    EXPECT_EQ(view.editingBezierGraphic(), nullptr);
}

TEST_F(CurvesTest, ASmallMoveAddsASharpPointAndAPullDrawsTheHandles)
{
    auto curve = startCurve();
    drag(&view, { QPointF(50, 50), QPointF(52, 51) });
    ASSERT_EQ(curve->numControlPoints(), 1);
    // The rectangle carries two points, not an area: its origin is the first handle, and its width
    // and height are the coordinates of the second. Both equal to the point itself means a sharp
    // corner.
    const QRectF sharp = curve->modifierRectAtIndex(0, true);
    EXPECT_EQ(sharp.topLeft(), QPointF(50, 50));
    EXPECT_EQ(QPointF(sharp.width(), sharp.height()), QPointF(50, 50));

    drag(&view, { QPointF(150, 50), QPointF(160, 60), QPointF(170, 70) });
    ASSERT_EQ(curve->numControlPoints(), 2);
    // Pressed at (150, 50) and released at (170, 70): the first handle is mirrored to 2 * 150 -
    // 170 = 130 and 2 * 50 - 70 = 30.
    const QRectF pulled = curve->modifierRectAtIndex(1, true);
    // The second handle follows the pointer, the first mirrors it.
    EXPECT_NEAR(pulled.width(), 170, 1e-6);
    EXPECT_NEAR(pulled.height(), 70, 1e-6);
    EXPECT_NEAR(pulled.x(), 130, 1e-6);
    EXPECT_NEAR(pulled.y(), 30, 1e-6);
}

TEST_F(CurvesTest, ADoubleClickEndsCurveMaking)
{
    auto curve = startCurve();
    click(&view, QPointF(20, 20));
    click(&view, QPointF(100, 100));
    doubleClick(&view, QPointF(100, 100));
    EXPECT_FALSE(controller.curveMode);
    EXPECT_EQ(view.editingBezierGraphic(), nullptr);
    EXPECT_FALSE(curve->closedPath());
}

TEST_F(CurvesTest, UndoingTheCurveWhileMakingItEndsCurveMaking)
{
    startFresh();
    auto curve = startCurve();
    undo().closeAutomaticGroup();
    ASSERT_TRUE(undo().undo());
    EXPECT_TRUE(document.graphicsOnPage(0)->at(0).isEmpty());
    EXPECT_EQ(view.editingBezierGraphic(), nullptr);
    EXPECT_FALSE(controller.curveMode);
    // Gives up the test's own reference; the view was handed a raw pointer, so it must have let go
    // of the curve by now.
    curve.reset();
    // A click afterwards does not reach the curve that is gone.
    controller.curveMode = true;
    click(&view, QPointF(30, 30));
    EXPECT_TRUE(document.graphicsOnPage(0)->at(0).isEmpty());
}

struct PointDragCase {
    double zoom;
    QPointF by; // in canvas units
    Qt::KeyboardModifiers modifiers;
    QPointF expected;
    bool named;
};

class PointDragTest : public CurvesTest, public ::testing::WithParamInterface<PointDragCase> { };

TEST_P(PointDragTest, ControlPointMovesBeyondTheThreshold)
{
    const PointDragCase& c = GetParam();
    controller.zoom = c.zoom;
    auto curve = std::make_shared<RBCurvedLine>();
    curve->setDocument(&document);
    document.insertGraphic(curve, 0, 0, 0);
    curve->addControlPointAndModifiersAtPoint(QPointF(40, 40));
    curve->addControlPointAndModifiersAtPoint(QPointF(140, 100));
    view.selectGraphic(curve);
    startFresh();

    const QPointF start(140, 100);
    drag(&view, { widget(start), widget(start + c.by / 2), widget(start + c.by) }, { c.modifiers });
    EXPECT_NEAR(curve->controlPointAtIndex(1, true).x(), c.expected.x(), 1e-6);
    EXPECT_NEAR(curve->controlPointAtIndex(1, true).y(), c.expected.y(), 1e-6);
    EXPECT_EQ(undoName(), c.named ? QStringLiteral("Move") : QString());
}

// At zoom 1 a move of 2 units stays below the threshold, while at zoom 2 it is 4 on screen and
// moves the point, so the distance is measured in the widget. With Shift the larger axis wins: (5,
// -30) moves the point only by -30 in y.
INSTANTIATE_TEST_SUITE_P(Thresholds, PointDragTest,
    ::testing::Values(PointDragCase { 1, { 2, 0 }, Qt::NoModifier, { 140, 100 }, false },
        PointDragCase { 1, { 4, 0 }, Qt::NoModifier, { 144, 100 }, true },
        PointDragCase { 2, { 2, 0 }, Qt::NoModifier, { 142, 100 }, true },
        PointDragCase { 1, { 20, 6 }, Qt::ShiftModifier, { 160, 100 }, true },
        PointDragCase { 1, { 5, -30 }, Qt::ShiftModifier, { 140, 70 }, true }));

TEST_F(CurvesTest, ADraggedPointSnapsToAnotherPointUnlessTheCurveIsTurned)
{
    platform::UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("Draw Dynamic Guides"));
    auto curve = std::make_shared<RBCurvedLine>();
    curve->setDocument(&document);
    document.insertGraphic(curve, 0, 0, 0);
    curve->addControlPointAndModifiersAtPoint(QPointF(40, 40));
    curve->addControlPointAndModifiersAtPoint(QPointF(140, 100));
    view.selectGraphic(curve);
    // The x of 43 is 3 from the other point's 40 and snaps; the y of 97 is just as near to 100,
    // but that is the height of point 1, the one being moved, so it does not count.
    const QPointF snapped = view.checkBezierGuidesAtPoint(QPointF(43, 97), 4, curve.get(), 1);
    EXPECT_EQ(snapped, QPointF(40, 97));
    EXPECT_EQ(view.verticalDynamicGuides().size(), 1);
    curve->setRotation(10);
    EXPECT_EQ(view.checkBezierGuidesAtPoint(QPointF(43, 97), 4, curve.get(), 1), QPointF(43, 97));
}

} // namespace

namespace {

TEST_F(CurvesTest, TheHintSitsAwayFromTheCurveAndClosesWithCurveMaking)
{
    view.show();
    auto curve = std::make_shared<RBCurvedLine>();
    curve->setDocument(&document);
    document.insertGraphic(curve, 0, 0, 0);
    curve->setBounds(QRectF(100, 50, 10, 10)); // begins in the upper half
    controller.curveMode = true;
    view.setEditingBezierGraphic(curve.get());
    QWidget* hint = RBGraphicView::curveHintWindow();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    const QRect frame = hint->frameGeometry();
    const QPoint viewBottom = view.mapToGlobal(QPoint(0, view.height()));
    // QRect::bottom() is the last row inside the frame, so one is added to meet the view's lower
    // edge.
    EXPECT_EQ(frame.bottom() + 1, viewBottom.y());
    EXPECT_NEAR(frame.center().x(), view.mapToGlobal(view.rect().center()).x(), 2);

    curve->setBounds(QRectF(100, 350, 10, 10)); // in the lower half: the hint goes to the top
    view.setEditingBezierGraphic(curve.get());
    EXPECT_EQ(hint->frameGeometry().top(), view.mapToGlobal(QPoint(0, 0)).y());

    view.setEditingBezierGraphic(nullptr);
    EXPECT_FALSE(hint->isVisible());
}

} // namespace
