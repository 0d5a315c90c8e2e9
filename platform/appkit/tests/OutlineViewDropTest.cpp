/*
 * Sends synthetic Qt drag events to an outline's viewport and checks which item and child index
 * the delegate hears about, and where the drop highlight shows. One tree object serves as both
 * data source and delegate, and it stores the last drop so that a test can read it back. The
 * fixture builds the outline with Home expanded before each test. Every drag must begin with an
 * enter event, followed by moves, a leave or a drop.
 */
#include "platform/appkit/OutlineView.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

// "Home" with "Kitchen" and "Garden" under it, then "Work"; takes text
// drops and notes where each one went.
struct DropTree : platform::OutlineViewDataSource, platform::OutlineViewDelegate {
    // The addresses of these strings serve as the outline's items, so an item is compared by
    // pointer and not by its text. The tree has to stay where it is while the outline shows it.
    const QString home = QStringLiteral("Home");
    const QString kitchen = QStringLiteral("Kitchen");
    const QString garden = QStringLiteral("Garden");
    const QString work = QStringLiteral("Work");

    int numberOfChildrenOfItem(platform::OutlineView*, platform::OutlineItem item) override
    {
        // A null item stands for the invisible root, which has two children, Home and Work. Home
        // has two as well, and the leaves have none.
        return !item ? 2 : item == &home ? 2 : 0;
    }
    platform::OutlineItem child(platform::OutlineView*, int index, platform::OutlineItem item) override
    {
        if (!item)
            return index == 0 ? &home : &work;
        return index == 0 ? &kitchen : &garden;
    }
    bool isItemExpandable(platform::OutlineView*, platform::OutlineItem item) override
    {
        return item == &home;
    }
    QVariant objectValue(platform::OutlineView*, platform::TableColumn*, platform::OutlineItem item) override
    {
        return *static_cast<const QString*>(item);
    }
    int outlineViewValidateDrop(
        platform::OutlineView*, const QMimeData& data, platform::OutlineItem item, int childIndex) override
    {
        // The result is a drag operation mask. Zero refuses the drop, which is how the tests get a
        // refusal for data without text.
        return data.hasText() ? 1 : 0;
    }
    bool outlineViewAcceptDrop(
        platform::OutlineView*, const QMimeData&, platform::OutlineItem item, int childIndex) override
    {
        dropped = { item, childIndex };
        return true;
    }
    int outlineViewValidateDropOnItem(
        platform::OutlineView*, const QMimeData& data, platform::OutlineItem) override
    {
        return data.hasText() ? 16 : 0;
    }
    bool outlineViewAcceptDropOnItem(
        platform::OutlineView*, const QMimeData&, platform::OutlineItem item) override
    {
        droppedOn = item;
        return true;
    }
    // The index starts at -2 because real drops report -1 for "on the item" or a position from 0
    // up. A value still at -2 therefore proves that the between-rows hook never ran.
    std::pair<platform::OutlineItem, int> dropped { nullptr, -2 };
    platform::OutlineItem droppedOn = nullptr;
};

// Holds a shown outline over the tree. The tree is declared before the outline, so it is destroyed
// after it and the outline's pointers to its data source and delegate stay valid throughout.
class OutlineViewDrops : public ::testing::Test {
protected:
    void SetUp() override
    {
        outline.addTableColumn(std::make_unique<platform::TableColumn>(QStringLiteral("title")));
        // The source and delegate have to be in place before reloadData, which reads the rows, and
        // Home can be expanded only once it has been loaded.
        outline.setDataSource(&tree);
        outline.setDelegate(&tree);
        outline.setAcceptDrops(true);
        outline.resize(200, 300);
        outline.show();
        outline.reloadData();
        outline.expandItem(&tree.home);
        // Two top-level rows plus Home's two children. The row numbers in the tests rely on this
        // count, so a failed setup stops here and not in a confusing later check.
        ASSERT_EQ(outline.numberOfRows(), 4);
    }

    // Enters first: a drop goes only to the widget that took the drag's entry.
    bool drop(const QPoint& at, const QMimeData& data)
    {
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(outline.viewport(), &enter);
        // The result is whether the drop event itself was accepted. The acceptance of the enter
        // event is not looked at.
        QDropEvent event(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(outline.viewport(), &event);
        return event.isAccepted();
    }
    // Gives a point at a fraction of the row's height. In a row 20 pixels high, 0.05 lies 1 pixel
    // below the top, 0.5 in the middle and 0.95 lies 19 pixels down, so the fraction picks the
    // upper edge, the body or the lower edge.
    QPoint inRow(int row, double fraction) const
    {
        const QRect frame = outline.rectOfRow(row);
        return { 20, frame.top() + int(frame.height() * fraction) };
    }

    DropTree tree;
    platform::OutlineView outline;
};

} // namespace

TEST_F(OutlineViewDrops, BetweenRowsTheDelegateGetsTheParentAndTheIndexAmongItsChildren)
{
    outline.setDropsBetweenRows(true);
    QMimeData text;
    text.setText(QStringLiteral("calendar"));
    // A child index of -1 means the drop is on the item. Otherwise the item is the parent and the
    // index is the place to insert at. At the top edge of row 3 the gap lies between Home and
    // Work, so the parent is the root (null) and the index 1. At its bottom edge the index is 2,
    // after both.
    struct Case {
        int row;
        double fraction;
        platform::OutlineItem item;
        int childIndex;
    };
    // Rows: Home, Kitchen, Garden, Work.
    const Case cases[] = {
        { 3, 0.5, &tree.work, -1 },
        { 3, 0.05, nullptr, 1 },
        { 3, 0.95, nullptr, 2 },
        { 2, 0.05, &tree.home, 1 },
        { 2, 0.95, &tree.home, 2 },
        { 1, 0.05, &tree.home, 0 },
        // The bottom of an open parent is on the parent, not after it.
        { 0, 0.95, &tree.home, -1 },
    };
    for (const Case& c : cases) {
        // The drop has to succeed before the record is read, since a refused one would leave the
        // previous case's values in the tree.
        ASSERT_TRUE(drop(inRow(c.row, c.fraction), text)) << c.row << " " << c.fraction;
        EXPECT_EQ(tree.dropped.first, c.item) << c.row << " " << c.fraction;
        EXPECT_EQ(tree.dropped.second, c.childIndex) << c.row << " " << c.fraction;
    }
    // The view is 300 high and the four rows end above y 290. A drop in that empty space appends
    // to the root, at index 2 after its two children.
    ASSERT_TRUE(drop({ 20, 290 }, text));
    EXPECT_EQ(tree.dropped, std::make_pair(platform::OutlineItem(nullptr), 2)) << "below the rows";
    EXPECT_EQ(tree.droppedOn, nullptr) << "the on-item hooks are not asked";

    QMimeData other;
    other.setData(QStringLiteral("application/x-other"), "x");
    EXPECT_FALSE(drop(inRow(3, 0.5), other));
}

TEST_F(OutlineViewDrops, WithoutDropsBetweenRowsADropGoesToTheItemUnderThePointer)
{
    QMimeData text;
    text.setText(QStringLiteral("note"));
    // The same spot near the top edge would count as between rows in the other mode. Here the
    // whole row belongs to Work.
    ASSERT_TRUE(drop(inRow(3, 0.05), text));
    EXPECT_EQ(tree.droppedOn, &tree.work);
    EXPECT_EQ(tree.dropped.second, -2) << "the between-rows hooks are not asked";
}

TEST_F(OutlineViewDrops, RowsCanBeDraggedOnceDragsAreEnabled)
{
    const QModelIndex first = outline.model()->index(0, 0);
    // The flags are asked again after the setter, on the same index, so the switch has to take
    // effect without a reload.
    EXPECT_FALSE(outline.model()->flags(first) & Qt::ItemIsDragEnabled);
    outline.setDragEnabled(true);
    EXPECT_TRUE(outline.model()->flags(first) & Qt::ItemIsDragEnabled);
}

TEST_F(OutlineViewDrops, TheHighlightShowsWhereTheDragWouldLand)
{
    outline.setDropsBetweenRows(true);
    QMimeData text;
    text.setText(QStringLiteral("calendar"));
    // Sends only a move, so it relies on an enter event having been delivered first.
    const auto move = [&](const QPoint& at, const QMimeData& data) {
        QDragMoveEvent event(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(outline.viewport(), &event);
    };
    QDragEnterEvent enter(inRow(3, 0.5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(outline.viewport(), &enter);
    EXPECT_EQ(outline.dropHighlight().frame(), outline.rectOfRow(3)) << "on a row: the row";
    move(inRow(3, 0.05), text);
    EXPECT_EQ(outline.dropHighlight().line(), outline.rectOfRow(3).top()) << "between rows: a line";
    // The frame and the line exclude each other, so moving to the row's edge has to clear the
    // frame set by the enter event.
    EXPECT_FALSE(outline.dropHighlight().frame().isValid());
    QMimeData other;
    other.setData(QStringLiteral("application/x-other"), "x");
    move(inRow(2, 0.5), other);
    EXPECT_FALSE(outline.dropHighlight().isShown()) << "nothing where the drop is refused";
    // Text over the middle of a row brings the highlight back, so that the leave event has
    // something to clear.
    move(inRow(2, 0.5), text);
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(outline.viewport(), &leave);
    EXPECT_FALSE(outline.dropHighlight().isShown());
}

TEST_F(OutlineViewDrops, ADragEnteringWhereNothingTakesItIsStillFollowed)
{
    // The platform sends no further moves to a view that refused the drag's
    // entry, so one refused where it enters is taken in without a drop action.
    QMimeData other;
    other.setData(QStringLiteral("application/x-other"), "x");
    QDragEnterEvent enter(inRow(3, 0.5), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(outline.viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    // The event is accepted to keep the moves coming, while the ignored action tells the drag's
    // source that nothing would happen here.
    EXPECT_EQ(enter.dropAction(), Qt::IgnoreAction);
    EXPECT_FALSE(outline.dropHighlight().isShown());
    QDragMoveEvent move(inRow(2, 0.5), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(outline.viewport(), &move);
    EXPECT_FALSE(move.isAccepted()) << "each move still asks the delegate";
    // The helper sends another enter event, which is accepted again, so this shows that an
    // accepted entry does not make the drop itself succeed.
    EXPECT_FALSE(drop(inRow(2, 0.5), other));
}
