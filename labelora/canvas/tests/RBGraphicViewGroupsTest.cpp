/*
 * Checks how the view groups, selects, rotates and ungroups graphics in one layer. A group is
 * flat: its members stand next to each other in the layer, the front-most is the parent and holds
 * the count of the others, and all share the same group bounds and rotation. The tests place
 * boxes, select by index, run a command and compare layer order and group fields, often again
 * after an undo.
 */
#include "labelora/canvas/RBGraphicView.h"
#include "labelora/canvas/tests/RBGraphicViewTestSupport.h"

#include "platform/foundation/UndoManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using canvas_test::Box;
using canvas_test::Controller;

// Index i in boxes is the box's layer index only until a command reorders the layer; boxes itself
// keeps the order of creation.
class RBGraphicViewGroupsTest : public ::testing::Test, public canvas_test::CanvasScene<> {
protected:
    // n boxes at layer indexes 0 … n−1, box i at (10 + 30 i, 10 + 20 i).
    void addBoxes(qint64 n)
    {
        for (qint64 i = 0; i < n; ++i) {
            auto box = std::make_shared<Box>();
            box->setBounds(QRectF(10 + 30 * i, 10 + 20 * i, 20, 10));
            document.insertGraphic(box, i, 0, 0);
            boxes.append(box);
        }
    }
    // A reference to the document's own layer, so each call shows the order at that moment.
    const RBLayer& layer() const { return (*document.graphicsOnPage(0))[0]; }
    // Starts from an empty selection. An index of a grouped box brings in its whole group, so more
    // boxes may end up selected than were named.
    void select(std::initializer_list<qint64> indexes)
    {
        view.clearSelection();
        for (qint64 i : indexes)
            view.selectGraphic(boxes[i]);
    }

    QList<RBGraphicRef> boxes;
};

// Selected as 7, 2, 5, the boxes are still grouped in layer order. Box 2 is front-most and becomes
// the parent, 5 and 7 move up behind it, and 3, 4 and 6 follow in their old order.
TEST_F(RBGraphicViewGroupsTest, GroupingMakesOneFlatRunAndOneUndoRestoresOrderAndFields)
{
    addBoxes(8);
    select({ 7, 2, 5 });
    startFresh();

    view.group();
    EXPECT_EQ(
        layer(), RBLayer({ boxes[0], boxes[1], boxes[2], boxes[5], boxes[7], boxes[3], boxes[4], boxes[6] }));
    // The parent does not count itself, so three members give 2. Children hold 0.
    EXPECT_EQ(boxes[2]->groupedChildrenCount(), 2);
    EXPECT_EQ(boxes[5]->groupedChildrenCount(), 0);
    EXPECT_EQ(boxes[7]->groupedChildrenCount(), 0);
    // Box 2 starts at (70, 50) and box 7 ends at (240, 160), so the shared bounds are 170 by 110
    // at (70, 50).
    const QRectF united = boxes[2]->bounds().united(boxes[5]->bounds()).united(boxes[7]->bounds());
    for (qint64 i : { 2, 5, 7 }) {
        EXPECT_TRUE(boxes[i]->isGrouped());
        EXPECT_EQ(boxes[i]->groupBounds(), united);
        EXPECT_EQ(boxes[i]->groupRotation(), 0);
    }
    EXPECT_FALSE(boxes[3]->isGrouped());
    EXPECT_EQ(view.groupParentOfGraphic(boxes[7], true), boxes[2]);
    EXPECT_EQ(view.groupParentOfGraphic(boxes[7], false), boxes[2]);
    EXPECT_EQ(view.groupParentOfGraphic(boxes[1], false), nullptr);

    undo().closeAutomaticGroup();
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Group"));
    ASSERT_TRUE(undo().undo());
    EXPECT_EQ(layer(), RBLayer(boxes.begin(), boxes.end()));
    for (qint64 i : { 2, 5, 7 }) {
        EXPECT_FALSE(boxes[i]->isGrouped());
        EXPECT_EQ(boxes[i]->groupedChildrenCount(), 0);
        EXPECT_EQ(boxes[i]->groupBounds(), QRectF());
    }
}

// Selecting box 1 takes box 2 along, which makes three with box 3. Grouping again must give one
// parent with two children and no group inside a group.
TEST_F(RBGraphicViewGroupsTest, GroupingAGroupWithOneMoreStaysFlat)
{
    addBoxes(4);
    select({ 1, 2 });
    view.group();
    select({ 1, 3 }); // the group and one more graphic
    EXPECT_EQ(view.selectedGraphics(false).size(), 3);
    EXPECT_TRUE(view.groupCommandEnabled());

    view.group();
    EXPECT_EQ(layer(), RBLayer({ boxes[0], boxes[1], boxes[2], boxes[3] }));
    EXPECT_EQ(boxes[1]->groupedChildrenCount(), 2);
    EXPECT_EQ(boxes[2]->groupedChildrenCount(), 0);
    EXPECT_EQ(boxes[3]->groupedChildrenCount(), 0);
    EXPECT_EQ(boxes[3]->groupBounds(), boxes[1]->groupBounds());
}

TEST_F(RBGraphicViewGroupsTest, CommandsAreEnabledByWhatIsSelected)
{
    addBoxes(4);
    select({ 1, 2 });
    view.group();

    struct Case {
        // Only refers to its numbers, which live as long as the cases array; a Case copied out
        // must not outlive it.
        std::initializer_list<qint64> selection;
        bool group;
        bool ungroup;
    };
    const Case cases[] = {
        { {}, false, false },
        { { 0 }, false, false },
        { { 0, 3 }, true, false },
        { { 1 }, false, true }, // exactly one whole group
        { { 1, 0 }, true, true },
    };
    for (const Case& c : cases) {
        select(c.selection);
        EXPECT_EQ(view.groupCommandEnabled(), c.group) << view.selectedGraphics(false).size();
        EXPECT_EQ(view.ungroupCommandEnabled(), c.ungroup) << view.selectedGraphics(false).size();
    }
}

// Any member stands for the group: picking the last selects all three in layer order, and dropping
// the middle one empties the selection.
TEST_F(RBGraphicViewGroupsTest, SelectingOrDeselectingAMemberTakesTheWholeGroup)
{
    addBoxes(4);
    select({ 1, 2, 3 });
    view.group();
    view.clearSelection();

    view.selectGraphic(boxes[3]);
    EXPECT_EQ(view.orderedSelectedGraphics(), QList<RBGraphicRef>({ boxes[1], boxes[2], boxes[3] }));
    view.deselectGraphic(boxes[2]);
    EXPECT_TRUE(view.selectedGraphics(true).isEmpty());

    view.selectGraphic(boxes[0]); // in front of the group, not a member
    EXPECT_EQ(view.selectedGraphics(true), QList<RBGraphicRef>({ boxes[0] }));
}

// The group spans (0, 0) to (100, 20), so its centre is (50, 10). A quarter turn takes the offset
// (-40, 0) to (0, -40) and (40, 0) to (0, 40), which gives the centres (50, -30) and (50, 50).
TEST_F(RBGraphicViewGroupsTest, GroupRotationTurnsCentresAndUngroupFoldsItIntoEachMember)
{
    addBoxes(3);
    boxes[0]->setBounds(QRectF(0, 0, 20, 20));
    boxes[1]->setBounds(QRectF(80, 0, 20, 20));
    select({ 0, 1 });
    view.group();
    boxes[1]->setRotation(10); // its own turn, kept apart from the group's
    ASSERT_EQ(boxes[0]->groupBounds().center(), QPointF(50, 10));

    // Given one member, the view turns the whole group. Bounds move, but sizes and each member's
    // own rotation stay; the angle goes into the group rotation.
    view.setRotation(90, boxes[0]);
    // Centres (10, 10) and (90, 10) turn a quarter about (50, 10).
    EXPECT_NEAR(boxes[0]->bounds().center().x(), 50, 1e-9);
    EXPECT_NEAR(boxes[0]->bounds().center().y(), -30, 1e-9);
    EXPECT_NEAR(boxes[1]->bounds().center().x(), 50, 1e-9);
    EXPECT_NEAR(boxes[1]->bounds().center().y(), 50, 1e-9);
    EXPECT_EQ(boxes[1]->bounds().size(), QSizeF(20, 20));
    EXPECT_EQ(boxes[0]->rotation(), 0);
    EXPECT_EQ(boxes[1]->rotation(), 10);
    EXPECT_EQ(boxes[1]->groupRotation(), 90);
    EXPECT_EQ(boxes[2]->groupRotation(), 0);

    startFresh();
    view.ungroup();
    EXPECT_EQ(layer(), RBLayer(boxes.begin(), boxes.end()));
    EXPECT_EQ(boxes[0]->rotation(), 90);
    // Own turn plus group turn: 10 + 90 = 100. The group rotation can then go back to 0 without
    // changing how the box looks.
    EXPECT_EQ(boxes[1]->rotation(), 100);
    for (qint64 i : { 0, 1 }) {
        EXPECT_FALSE(boxes[i]->isGrouped());
        EXPECT_EQ(boxes[i]->groupedChildrenCount(), 0);
        EXPECT_EQ(boxes[i]->groupRotation(), 0);
    }

    undo().closeAutomaticGroup();
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Ungroup"));
    ASSERT_TRUE(undo().undo());
    // Undo has to separate the two angles again, 10 and 90, and not leave the sum in the box.
    EXPECT_EQ(boxes[0]->groupedChildrenCount(), 1);
    EXPECT_TRUE(boxes[1]->isGrouped());
    EXPECT_EQ(boxes[1]->rotation(), 10);
    EXPECT_EQ(boxes[1]->groupRotation(), 90);
}

} // namespace
