/*
 * Checks the commands that reorder, align, distribute, resize, delete and duplicate selected
 * graphics. The tests fill one layer with numbered boxes, select some by number, run a command
 * directly or by its action name, then compare the layer, the bounds and the undo name. Index 0 of
 * a layer is its front. The order of selection matters too, since aligning and resizing take the
 * first selected graphic as their model. Where an undo name is compared, startFresh usually comes
 * after the setup, so that the name belongs to the command under test.
 */
#include "labelora/canvas/RBGraphicView.h"
#include "labelora/canvas/tests/RBGraphicViewTestSupport.h"

#include "labelora/model/RBCurvedLine.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UndoManager.h"

#include <QAction>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <vector>

namespace {

using canvas_test::Box;

class ArrangeTest : public ::testing::Test, public canvas_test::CanvasScene<> {
protected:
    ArrangeTest()
        : canvas_test::CanvasScene<>(400)
    {
    }

    // Boxes 0 .. n-1 at layer indices 0 .. n-1, box i at x = 20 i.
    void addBoxes(int n)
    {
        // Each insertion at index 0 pushes the earlier boxes back, so counting down leaves box 0
        // in front: for n = 3, inserting 2, 1, 0 gives 0, 1, 2.
        for (int i = n - 1; i >= 0; --i) {
            auto box = std::make_shared<Box>();
            box->setBounds(QRectF(20 * i, 10, 10, 10));
            document.insertGraphic(box, 0, 0, 0);
        }
        // A copy of the starting order. It doesn't follow later moves, so boxes[i] goes on meaning
        // box i, and it also keeps deleted boxes alive.
        boxes = layer();
    }
    RBLayer layer() const { return document.graphicsOnPage(0)->at(0); }
    void select(std::initializer_list<qint64> indexes)
    {
        // Starting from nothing makes the first index given the first selected graphic.
        view.clearSelection();
        for (qint64 i : indexes)
            view.selectGraphic(boxes[i]);
    }
    QString undoName()
    {
        // The step gathered so far has to be closed before its name is read. This also means a
        // command run afterwards begins a step of its own.
        undo().closeAutomaticGroup();
        return undo().undoActionName();
    }
    // Runs a command by name with a sender carrying the tag, as a menu item would, and returns
    // whether the view performed it.
    bool perform(const char* action, qint64 tag = 0)
    {
        QAction sender;
        platform::ValidatedItem::setAction(&sender, QString::fromLatin1(action), tag);
        return view.performAction(QString::fromLatin1(action), &sender);
    }

    RBLayer boxes;
};

TEST_F(ArrangeTest, OrderCommandsMoveTheSelectionInTheLayer)
{
    struct Case {
        const char* action;
        std::initializer_list<qint64> selection;
        std::vector<qint64> expected; // box numbers front to back
        const char* undoName;
    };
    // Moving box 2 forward swaps it with box 1. For "bringToFront:" the selection is 3 then 2, yet
    // the result starts 2, 3: the moved boxes keep their order in the layer, whatever the order of
    // selection.
    const Case cases[] = {
        { "bringForward:", { 2 }, { 0, 2, 1, 3 }, "Bring Forward" },
        // Nothing moves: an earlier step keeps its name.
        { "bringForward:", { 0 }, { 0, 1, 2, 3 }, "" },
        { "sendBackward:", { 1 }, { 0, 2, 1, 3 }, "Send Backward" },
        { "sendBackward:", { 3 }, { 0, 1, 2, 3 }, "" },
        { "bringToFront:", { 3, 2 }, { 2, 3, 0, 1 }, "Bring To Front" },
        { "sendToBack:", { 1, 0 }, { 2, 3, 0, 1 }, "Send To Back" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        view.clearSelection();
        // The loop runs over the copy that layer() returns, so removing graphics from the document
        // doesn't disturb it.
        for (const RBGraphicRef& graphic : layer())
            document.removeGraphic(graphic, 0, 0);
        addBoxes(4);
        select(c.selection);
        startFresh();
        EXPECT_TRUE(perform(c.action));
        RBLayer expected;
        for (qint64 i : c.expected)
            expected.append(boxes[i]);
        EXPECT_EQ(layer(), expected);
        EXPECT_EQ(undoName(), QString::fromLatin1(c.undoName));
    }
}

TEST_F(ArrangeTest, BringingForwardPassesAWholeGroup)
{
    addBoxes(4);
    select({ 0, 1, 2 });
    view.group();
    const RBLayer grouped = layer();
    // The place box 3 should take. A single step up would leave it between the parts of the group,
    // so it has to pass them all at once.
    const qint64 parentIndex = grouped.indexOf(view.groupParentOfGraphic(boxes[1], true));
    ASSERT_GE(parentIndex, 0);
    select({ 3 });
    view.bringForward();
    EXPECT_EQ(layer().indexOf(boxes[3]), parentIndex);
    // The group's members stay together behind it.
    for (qint64 i = 0; i < 3; ++i)
        EXPECT_GT(layer().indexOf(grouped[i]), layer().indexOf(boxes[3]));
}

TEST_F(ArrangeTest, AlignsToTheFirstSelectedGraphic)
{
    addBoxes(3);
    boxes[0]->setBounds(QRectF(50, 40, 20, 30));
    boxes[1]->setBounds(QRectF(0, 0, 10, 10));
    boxes[2]->setBounds(QRectF(100, 200, 40, 50));
    struct Case {
        RBGraphicView::AlignEdge edge;
        QPointF origin1;
        QPointF origin2;
        const char* undoName;
    };
    // Box 0 spans x 50 to 70 and y 40 to 70. Right edges: 70 - 10 = 60 and 70 - 40 = 30.
    // Horizontal centres meet at 60, giving 60 - 5 = 55 and 60 - 20 = 40. Bottom edges: 70 - 10 =
    // 60 and 70 - 50 = 20. Vertical centres meet at 55, giving 50 and 30. The other coordinate
    // stays as it was.
    const Case cases[] = {
        { RBGraphicView::AlignLeftEdges, { 50, 0 }, { 50, 200 }, "Align Left Edges" },
        { RBGraphicView::AlignRightEdges, { 60, 0 }, { 30, 200 }, "Align Right Edges" },
        { RBGraphicView::AlignHorizontalCenters, { 55, 0 }, { 40, 200 }, "Align Horizontal Centers" },
        { RBGraphicView::AlignTopEdges, { 0, 40 }, { 100, 40 }, "Align Top Edges" },
        { RBGraphicView::AlignBottomEdges, { 0, 60 }, { 100, 20 }, "Align Bottom Edges" },
        { RBGraphicView::AlignVerticalCenters, { 0, 50 }, { 100, 30 }, "Align Vertical Centers" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.undoName);
        // The case before moved these two, so they go back to their starting places.
        boxes[1]->setBounds(QRectF(0, 0, 10, 10));
        boxes[2]->setBounds(QRectF(100, 200, 40, 50));
        select({ 0, 1, 2 });
        startFresh();
        view.alignSelection(c.edge);
        // The model itself must not move.
        EXPECT_EQ(boxes[0]->bounds(), QRectF(50, 40, 20, 30));
        EXPECT_EQ(boxes[1]->bounds().topLeft(), c.origin1);
        EXPECT_EQ(boxes[2]->bounds().topLeft(), c.origin2);
        EXPECT_EQ(undoName(), QString::fromLatin1(c.undoName));
    }
}

TEST_F(ArrangeTest, AligningWithAGroupFirstUsesItsGroupBounds)
{
    addBoxes(3);
    boxes[0]->setBounds(QRectF(50, 40, 20, 30));
    boxes[1]->setBounds(QRectF(80, 60, 20, 30));
    select({ 0, 1 });
    view.group();
    const QRectF group = boxes[0]->groupBounds();
    // The union of both members: x from 50 to 100, y from 40 to 90.
    ASSERT_EQ(group, QRectF(50, 40, 50, 50));
    boxes[2]->setBounds(QRectF(0, 0, 10, 10));
    view.clearSelection();
    // Selecting one member is enough for the group to count as a whole, and being first makes it
    // the model: the right edge is 100, so box 2 goes to 100 - 10 = 90.
    view.selectGraphic(boxes[0]);
    view.selectGraphic(boxes[2]);
    view.alignSelection(RBGraphicView::AlignRightEdges);
    EXPECT_EQ(boxes[2]->bounds().topLeft(), QPointF(90, 0));
    // Aligned the other way, the whole group moves by one amount.
    view.clearSelection();
    view.selectGraphic(boxes[2]);
    view.selectGraphic(boxes[0]);
    // Box 2 has its top at 0 and the group at 40, so both members move up by 40. Box 1 goes from
    // 60 to 20 and keeps its distance of 20 to box 0.
    view.alignSelection(RBGraphicView::AlignTopEdges);
    EXPECT_EQ(boxes[0]->bounds().topLeft(), QPointF(50, 0));
    EXPECT_EQ(boxes[1]->bounds().topLeft(), QPointF(80, 20));
    EXPECT_EQ(boxes[0]->groupBounds(), QRectF(50, 0, 50, 50));
}

TEST_F(ArrangeTest, DistributesTheMiddleGraphicsEvenly)
{
    addBoxes(3);
    boxes[0]->setBounds(QRectF(0, 0, 10, 10));
    boxes[1]->setBounds(QRectF(100, 0, 10, 10));
    // Box 2 is selected last but lies between the others; position, not selection, decides which
    // graphic is in the middle.
    boxes[2]->setBounds(QRectF(15, 0, 10, 10));
    select({ 0, 1, 2 });
    startFresh();
    // The tag picks the direction: 12000 is horizontal, 13000 vertical.
    EXPECT_TRUE(perform("distributeEvenly:", 12000));
    // Between the right edge of box 0 at 10 and the left edge of box 1 at 100 lie 90 points. Less
    // the width of 10 that leaves 80, or 40 on each side, so box 2 starts at 10 + 40 = 50.
    EXPECT_EQ(boxes[2]->bounds(), QRectF(50, 0, 10, 10));
    EXPECT_EQ(boxes[0]->bounds().x(), 0);
    EXPECT_EQ(boxes[1]->bounds().x(), 100);
    EXPECT_EQ(undoName(), QStringLiteral("Distribute Horizontally"));

    // Vertically, crowded: a negative step.
    boxes[0]->setBounds(QRectF(0, 0, 10, 20));
    boxes[1]->setBounds(QRectF(0, 30, 10, 20));
    boxes[2]->setBounds(QRectF(0, 10, 10, 20));
    EXPECT_TRUE(perform("distributeEvenly:", 13000));
    // free = 30 - 20 - 20 = -10, step -5.
    EXPECT_EQ(boxes[2]->bounds().y(), 15);
    EXPECT_EQ(undoName(), QStringLiteral("Distribute Vertically"));
}

TEST_F(ArrangeTest, SameWidthAndHeightFollowTheFirstSelected)
{
    addBoxes(3);
    boxes[0]->setBounds(QRectF(0, 0, 10, 10));
    boxes[1]->setBounds(QRectF(30, 30, 40, 50));
    boxes[2]->setBounds(QRectF(80, 80, 20, 30));
    // Box 1 comes first and so gives the size, though it is neither the front box nor the first by
    // position.
    select({ 1, 0, 2 });
    view.makeSameWidth();
    EXPECT_EQ(boxes[1]->bounds(), QRectF(30, 30, 40, 50));
    // Just the width changes; origin and height stay.
    EXPECT_EQ(boxes[0]->bounds(), QRectF(0, 0, 40, 10));
    EXPECT_EQ(boxes[2]->bounds(), QRectF(80, 80, 40, 30));
    EXPECT_EQ(undoName(), QStringLiteral("Make Same Width"));
    view.makeSameHeight();
    EXPECT_EQ(boxes[0]->bounds(), QRectF(0, 0, 40, 50));
    EXPECT_EQ(undoName(), QStringLiteral("Make Same Height"));
}

TEST_F(ArrangeTest, DeleteRemovesTheSelectionWithNotices)
{
    addBoxes(3);
    select({ 0, 2 });
    std::vector<const void*> deleted;
    platform::ScopedObserver observer;
    // With a null object the observer hears this notice from any sender.
    observer.observe(RBGraphicView::RBDeleteGraphicNotification, nullptr,
        [&](const platform::Notification& n) { deleted.push_back(n.object); });
    startFresh();
    EXPECT_TRUE(perform("delete:"));
    EXPECT_EQ(layer(), RBLayer({ boxes[1] }));
    EXPECT_EQ(deleted, (std::vector<const void*> { boxes[0].get(), boxes[2].get() }));
    EXPECT_TRUE(view.selectedGraphics(true).isEmpty());
    EXPECT_EQ(undoName(), QStringLiteral("Delete"));
    // One undo brings both boxes back to their old indices, not merely back into the layer.
    undo().undo();
    EXPECT_EQ(layer(), boxes);

    // Nothing selected: nothing named.
    view.clearSelection();
    startFresh();
    view.deleteSelection();
    EXPECT_EQ(undoName(), QString());
}

TEST_F(ArrangeTest, DeleteTakesSelectedCurvePointsAndACurveWithoutPoints)
{
    auto curve = std::make_shared<RBCurvedLine>();
    document.insertGraphic(curve, 0, 0, 0);
    curve->setDocument(&document);
    for (const QPointF& p : { QPointF(10, 10), QPointF(60, 20), QPointF(30, 80) })
        curve->addControlPointAndModifiersAtPoint(p);
    view.selectGraphic(curve);
    // Both points end up selected: the second call, with false, leaves the first point's selection
    // standing.
    curve->selectControlPointAtIndex(0, true);
    curve->selectControlPointAtIndex(2, false);
    view.deleteSelection();
    // Points 0 and 2 are gone and the middle one remains. While points of a curve are selected,
    // deleting takes those and leaves the curve in the layer.
    EXPECT_EQ(curve->numControlPoints(), 1);
    EXPECT_EQ(layer().size(), 1);

    // Deleting every point deletes the curve.
    curve->selectControlPointAtIndex(0, true);
    view.deleteSelection();
    EXPECT_TRUE(layer().isEmpty());
}

TEST_F(ArrangeTest, DuplicatesInFrontOfTheCopiedGraphics)
{
    addBoxes(8);
    // Selected back to front on purpose, to show that the copies follow the layer's order instead.
    select({ 5, 3 });
    startFresh();
    EXPECT_TRUE(perform("duplicate:"));
    const RBLayer after = layer();
    // The two copies go in at index 3, just before the frontmost original. Box 3 therefore moves
    // from 3 to 5 and box 5 from 5 to 7.
    ASSERT_EQ(after.size(), 10);
    EXPECT_EQ(after[5], boxes[3]);
    EXPECT_EQ(after[7], boxes[5]);
    EXPECT_EQ(after[3]->bounds(), boxes[3]->bounds().translated(5, 5));
    EXPECT_EQ(after[4]->bounds(), boxes[5]->bounds().translated(5, 5));
    // The copies are selected, the last copy first.
    EXPECT_EQ(view.selectedGraphics(true), (QList<RBGraphicRef> { after[4], after[3] }));
    EXPECT_EQ(undoName(), QStringLiteral("Duplicate"));
}

} // namespace
