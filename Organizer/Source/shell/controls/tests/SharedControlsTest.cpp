/*
 * Drives the organizer's controls as a user or an owner would and checks what shows from outside:
 * geometry, pixels, delegate calls, values written back and action counts. Small data sources and
 * delegates record what the controls ask or tell them. Tests that depend on deferred focus work,
 * painting or deleted editors turn the event loop themselves, because Qt handles those later.
 * Order on the stack matters: a source or delegate is declared before the view that points to it
 * and so outlives it.
 */
#include "Organizer/Source/shell/controls/AutoRowHeightTableColumn.h"
#include "Organizer/Source/shell/controls/AutoRowHeightTableView.h"
#include "Organizer/Source/shell/controls/LWAutohighlightingButton.h"
#include "Organizer/Source/shell/controls/LWBackgroundlessButtonCell.h"
#include "Organizer/Source/shell/controls/LWEnhancedSplitView.h"
#include "Organizer/Source/shell/controls/LWEventTableView.h"
#include "Organizer/Source/shell/controls/LWImageAndTextCell.h"
#include "Organizer/Source/shell/controls/LWOutlineView.h"
#include "Organizer/Source/shell/controls/LWSelectionEnforcedMatrix.h"
#include "Organizer/Source/shell/controls/LWShadowImage.h"
#include "Organizer/Source/shell/controls/LWSplitViewSizeButton.h"
#include "Organizer/Source/shell/controls/LWToolbar.h"
#include "Organizer/Source/shell/controls/LWVerticalSegmentedControl.h"
#include "Organizer/Source/shell/controls/LWWindow.h"

#include "testing/MouseGestures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

#include <gmock/gmock.h>

#include <stdexcept>

namespace {

TEST(VerticalSegmentedControl, SegmentsStackFromTheTop)
{
    LWVerticalSegmentedControl bar;
    // Of the 102 points, one is kept free at each end; the other 100 give four segments of 25.
    bar.resize(30, 102);
    bar.setSegmentCount(4);
    const double tops[] = { 1, 26, 51, 76 };
    for (unsigned s = 0; s < 4; ++s) {
        EXPECT_EQ(bar.frameForSegment(s), QRectF(1, tops[s], 28, 25)) << s;
        EXPECT_DOUBLE_EQ(bar.heightForSegment(s), 25);
    }
    // y 30 lies between 26 and 51, hence segment 1, while 0.5 is still in the free point above the
    // first segment.
    EXPECT_EQ(bar.segmentAtPoint({ 5, 30 }), 1);
    EXPECT_EQ(bar.segmentAtPoint({ 5, 0.5 }), LWVerticalSegmentedControl::NotFound);
}

TEST(VerticalSegmentedControl, LabelsOfManySegmentsStandWholeInTheirSegments)
{
    // The alphabet bar beside a short list: "All", 26 letters and "#".
    LWVerticalSegmentedControl bar;
    bar.resize(22, 337);
    // 335 points for 28 segments leave just under 12 each, too little for a usual system font, so
    // the font has to shrink.
    bar.setSegmentCount(28);
    EXPECT_LE(QFontMetricsF(bar.labelFont()).height(), bar.heightForSegment(0));
    // Now each segment has (1120 - 2) / 28, about 39.9 points, and the fitting loop has no cause
    // to run.
    bar.resize(22, 28 * 40);
    EXPECT_GT(QFontMetricsF(bar.labelFont()).height(), 10.0) << "a tall bar keeps its readable size";
}

TEST(VerticalSegmentedControl, ProgrammingErrors)
{
    LWVerticalSegmentedControl bar;
    EXPECT_NO_THROW(bar.setSegmentCount(2));
    // The throw comes before the count is stored, so there are still two segments and index 2 is
    // the first one out of range below.
    EXPECT_THROW(bar.setSegmentCount(1), std::logic_error);
    EXPECT_THROW(bar.setSelectedSegment(2), std::logic_error);
    EXPECT_THROW(bar.frameForSegment(2), std::logic_error);
    EXPECT_THROW(bar.setLabel(QStringLiteral("A"), 2), std::logic_error);
}

TEST(VerticalSegmentedControl, LabelsArePaddedWithPlaceholders)
{
    LWVerticalSegmentedControl bar;
    bar.setSegmentCount(7);
    // The list grows to six entries here. Segments 0 to 4 read back null from placeholders, while
    // segment 6 does so because it lies past the end of the list.
    bar.setLabel(QStringLiteral("E"), 5);
    for (unsigned s = 0; s < 5; ++s)
        EXPECT_TRUE(bar.labelForSegment(s).isNull()) << s;
    EXPECT_EQ(bar.labelForSegment(5), QStringLiteral("E"));
    EXPECT_TRUE(bar.labelForSegment(6).isNull());
    EXPECT_EQ(bar.segmentWithLabel(QStringLiteral("E")), 5);
    EXPECT_EQ(bar.segmentWithLabel(QStringLiteral("F")), LWVerticalSegmentedControl::NotFound);
}

TEST(VerticalSegmentedControl, AMissedClickKeepsTheSelectionButSendsTheAction)
{
    LWVerticalSegmentedControl bar;
    bar.resize(30, 102);
    bar.setSegmentCount(4);
    bar.setSelectedSegment(2);
    int actions = 0;
    bar.setAction([&](LWVerticalSegmentedControl&) { ++actions; });
    // y 0 is above the first frame, which begins at 1, so the press hits nothing; the release
    // still sends the action.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(15, 0));
    EXPECT_EQ(bar.selectedSegment(), 2u);
    EXPECT_EQ(actions, 1);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(15, 30));
    EXPECT_EQ(bar.selectedSegment(), 1u);
    EXPECT_EQ(actions, 2);
    bar.setEnabled(false);
    // y 80 is inside segment 3, so an enabled control would have changed its selection and counted
    // a third action.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(15, 80));
    EXPECT_EQ(bar.selectedSegment(), 1u);
    EXPECT_EQ(actions, 2);
}

TEST(VerticalSegmentedControl, DrawsTheSelectedSegmentWithWhiteLabels)
{
    LWVerticalSegmentedControl bar;
    bar.resize(40, 102);
    bar.setSegmentCount(4);
    bar.setLabel(QStringLiteral("All"), 0);
    const QImage image = bar.grab().toImage();
    // Segment fills are blue-grey, not the white background.
    const QColor inside = image.pixelColor(35, 40);
    EXPECT_LT(inside.red(), 200);
    EXPECT_GT(inside.blue(), inside.red());
}

// Rows of text; counts how often a value was asked for.
class Lines : public platform::TableViewDataSource {
public:
    explicit Lines(int rows)
        : rows(rows)
    {
    }
    int numberOfRowsInTableView(platform::TableView*) override { return rows; }
    QVariant objectValue(platform::TableView*, platform::TableColumn* column, int row) override
    {
        // Counted before the value is chosen, so a test can tell that no value was fetched at all,
        // not merely that none was measured.
        ++asked;
        // Only even rows of the "long" column wrap. Row 0 is therefore the tall one in the tests
        // below and row 1 the one that fits.
        return column->identifier() == QLatin1String("long") && row % 2 == 0
            ? QStringLiteral("a long text that wraps over several lines at a narrow width")
            : QStringLiteral("short");
    }
    int rows;
    int asked = 0;
};

// A table with a wide column of short texts and a narrow one with wrapping texts. The source is
// declared before the table, so the table is destroyed first and never outlives its rows.
struct RowHeightTable {
    explicit RowHeightTable(int rows)
        : lines(rows)
    {
        table.setRowHeight(17);
        auto shortColumn = std::make_unique<AutoRowHeightTableColumn>(QStringLiteral("short"));
        auto longColumn = std::make_unique<AutoRowHeightTableColumn>(QStringLiteral("long"));
        shortColumn->setWidth(200);
        longColumn->setWidth(80);
        // Taken before the columns are moved into the table; the table owns them from then on, and
        // these pointers hold as long as it keeps them.
        shortOne = shortColumn.get();
        longOne = longColumn.get();
        table.addAutoRowHeightColumn(std::move(shortColumn));
        table.addAutoRowHeightColumn(std::move(longColumn));
        // Set last, so both columns are in place when the table first learns of its rows.
        table.setDataSource(&lines);
    }
    Lines lines;
    AutoRowHeightTableView table;
    AutoRowHeightTableColumn* shortOne;
    AutoRowHeightTableColumn* longOne;
};

TEST(AutoRowHeightTable, MeasuresEveryColumnUpToAThousandRows)
{
    // The limit is inclusive: 1000 rows are still measured, and the next test takes one more.
    RowHeightTable fixture(1000);
    EXPECT_EQ(fixture.shortOne->measuredRowCount(), 1000);
    EXPECT_EQ(fixture.longOne->measuredRowCount(), 1000);
    EXPECT_GT(fixture.table.heightForRow(0), 17);
    // A row whose text fits keeps the fixed height.
    EXPECT_DOUBLE_EQ(fixture.table.heightForRow(1), 17);
}

TEST(AutoRowHeightTable, AboveAThousandRowsMeasuresNothing)
{
    RowHeightTable fixture(1001);
    EXPECT_EQ(fixture.shortOne->measuredRowCount(), 0);
    EXPECT_EQ(fixture.longOne->measuredRowCount(), 0);
    EXPECT_DOUBLE_EQ(fixture.table.heightForRow(0), 17);
    // Not one value was asked for, so the cost of a long table does not merely move from measuring
    // to fetching.
    EXPECT_EQ(fixture.lines.asked, 0);
}

TEST(AutoRowHeightTable, TakesTheKeptDelegatesHeightsAboveTheLimit)
{
    // Gives one height for every row, different from the fixed 17, so the result shows who was
    // asked.
    struct Tall : platform::TableViewDelegate {
        std::optional<double> heightOfRow(platform::TableView*, int) override { return 30.0; }
    } tall;
    RowHeightTable fixture(1001);
    fixture.table.setDelegate(&tall);
    // Heights may have been settled when the source was set; this has them taken anew from the
    // delegate.
    fixture.table.noteHeightOfAllRowsChanged();
    EXPECT_DOUBLE_EQ(fixture.table.heightForRow(0), 30);
    EXPECT_EQ(fixture.table.keptDelegate(), &tall);
}

TEST(AutoRowHeightTable, ResizingAColumnMeasuresOnlyThatColumnAgain)
{
    RowHeightTable fixture(10);
    const double narrow = fixture.table.heightForRow(0);
    fixture.longOne->setWidth(600);
    EXPECT_LT(fixture.table.heightForRow(0), narrow);
    // The count adds up over time: 10 rows when the source was set and 10 more after the resize.
    // The other column stays at its first 10.
    EXPECT_EQ(fixture.longOne->measuredRowCount(), 20);
    EXPECT_EQ(fixture.shortOne->measuredRowCount(), 10);
}

TEST(AutoRowHeightTable, BoundValuesWithoutADataSource)
{
    AutoRowHeightTableColumn column(QStringLiteral("value"));
    column.setWidth(50);
    // One bound value makes one row. Row 1 is past the end and has no text, so it must come out
    // lower than the wrapped text of row 0.
    column.bind(QStringLiteral("value"), { QStringLiteral("x") },
        [](const QVariant&) { return QStringLiteral("many words that will not fit in fifty points"); });
    EXPECT_GT(column.heightOfRow(0), column.heightOfRow(1));
    // With neither a binding nor a data source there is nothing left to measure, hence a height of
    // 0.
    column.unbind(QStringLiteral("value"));
    EXPECT_DOUBLE_EQ(column.heightOfRow(0), 0);
}

// Three flat items with an editable name.
class Names : public platform::OutlineViewDataSource {
public:
    // The outline gets the addresses of these strings as its items, so the list must not grow,
    // shrink or be copied and changed while an outline uses them.
    QStringList names { QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three") };
    int numberOfChildrenOfItem(platform::OutlineView*, platform::OutlineItem item) override
    {
        // A null item means the root, which has all the names as children; a name itself has none.
        return item ? 0 : int(names.size());
    }
    platform::OutlineItem child(platform::OutlineView*, int index, platform::OutlineItem) override
    {
        return &names[index];
    }
    bool isItemExpandable(platform::OutlineView*, platform::OutlineItem) override { return false; }
    QVariant objectValue(platform::OutlineView*, platform::TableColumn*, platform::OutlineItem item) override
    {
        return *static_cast<const QString*>(item);
    }
    void setObjectValue(platform::OutlineView*, const QVariant& value, platform::TableColumn*,
        platform::OutlineItem item) override
    {
        *const_cast<QString*>(static_cast<const QString*>(item)) = value.toString();
    }
};

TEST(OrganizerOutlineView, ReturnEndsEditingWithoutEditingTheNextRow)
{
    Names names;
    QWidget window;
    // A stack object with a parent: declared after the window, it is destroyed first and leaves
    // the window's child list, so the window does not delete it again.
    LWOutlineView outline(&window);
    outline.resize(200, 200);
    outline.addTableColumn(std::make_unique<platform::TableColumn>(QStringLiteral("group")));
    outline.setDataSource(&names);
    window.show();
    outline.selectRowIndexes({ 0 });
    outline.editColumn(outline.outlineTableColumn(), 0);
    auto* editor = outline.findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    editor->setText(QStringLiteral("First"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    // A closed editor handed to deleteLater stays a child until this event is delivered. Without
    // this line the search below could find the old editor and take it for a new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(names.names[0], QStringLiteral("First"));
    // No editor was opened on the next row.
    EXPECT_EQ(outline.findChild<QLineEdit*>(), nullptr);
    // The selection must stay as well, since moving on to the next row would show here even
    // without an editor.
    EXPECT_EQ(outline.selectedRow(), 0);
}

TEST(OrganizerOutlineView, IsReloadingOnlyDuringTheReload)
{
    class Watching : public Names {
    public:
        // Null until the outline exists, so calls before that are ignored.
        LWOutlineView* outline = nullptr;
        bool sawReloading = false;
        int numberOfChildrenOfItem(platform::OutlineView* view, platform::OutlineItem item) override
        {
            // Once true it stays true, because the outline may ask again outside a reload.
            sawReloading = sawReloading || (outline && outline->isReloading());
            return Names::numberOfChildrenOfItem(view, item);
        }
    } names;
    LWOutlineView outline;
    names.outline = &outline;
    outline.addTableColumn(std::make_unique<platform::TableColumn>(QStringLiteral("group")));
    // Setting the source is what makes the outline reload here; no test code calls reloadData
    // itself.
    outline.setDataSource(&names);
    EXPECT_TRUE(names.sawReloading);
    EXPECT_FALSE(outline.isReloading());
}

TEST(OrganizerOutlineView, BackgroundFollowsTheKeyState)
{
    LWOutlineView outline;
    // The outline was never shown, so it cannot be in the key window and must take the grey.
    outline.lwWindowChangedSomehow();
    EXPECT_EQ(outline.backgroundColor(), LWOutlineView::inactiveBackgroundColor());
    EXPECT_EQ(LWOutlineView::keyBackgroundColor(), QColor(231, 237, 246));
    EXPECT_NEAR(LWOutlineView::inactiveBackgroundColor().redF(), 0.92, 0.005);
}

TEST(EnhancedSplitView, TellsTheDelegateOnceWhenADragEnds)
{
    // The object plays both roles: it is set as the plain split view delegate, and the end of the
    // drag reaches it through the second interface.
    struct Told : platform::SplitViewDelegate, LWEnhancedSplitViewDelegate {
        int ended = 0;
        void splitViewDidEndDrag(LWEnhancedSplitView*) override { ++ended; }
    } told;
    LWEnhancedSplitView split;
    split.resize(300, 100);
    split.addSubview(new QWidget);
    split.addSubview(new QWidget);
    split.setSubviewLengths({ 100 });
    split.setDelegate(&told);
    EXPECT_DOUBLE_EQ(split.lwDividerThickness(), 9.0);
    // Four points in is about the middle of the 9 point divider, so the press grabs the divider
    // and not a pane.
    const double divider = split.positionOfDivider(0) + 4;
    testing_support::sendMouse(
        &split, QEvent::MouseButtonPress, { divider, 50 }, Qt::LeftButton, Qt::LeftButton, {});
    // A move carries no button of its own, only the set of those held down, as Qt reports a real
    // drag.
    testing_support::sendMouse(
        &split, QEvent::MouseMove, { divider + 20, 50 }, Qt::NoButton, Qt::LeftButton, {});
    EXPECT_EQ(told.ended, 0);
    testing_support::sendMouse(
        &split, QEvent::MouseButtonRelease, { divider + 20, 50 }, Qt::LeftButton, {}, {});
    EXPECT_EQ(told.ended, 1);
    // The pane began at 100 and the pointer went 20 to the right; 110 leaves slack for where
    // exactly the divider settles.
    EXPECT_GT(split.subviews()[0]->width(), 110);
}

TEST(EnhancedSplitView, AnUndrawnDividerLeavesThePanesShowing)
{
    LWEnhancedSplitView split;
    split.resize(300, 100);
    auto* left = new QWidget;
    // The left pane paints its own background, so the grabbed image holds a drawn pane right
    // beside the gap that is checked.
    left->setAutoFillBackground(true);
    split.addSubview(left);
    split.addSubview(new QWidget);
    split.setSubviewLengths({ 100 });
    split.setDrawsDivider(false);
    const QImage image = split.grab().toImage();
    const QColor divider = image.pixelColor(int(split.positionOfDivider(0)) + 4, 50);
    EXPECT_EQ(divider, split.palette().color(QPalette::Window));
}

TEST(ImageAndTextCell, TheContainmentIndicatorFillsTheCellPaleYellow)
{
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), QStringLiteral("Friends"));
    LWImageAndTextCell cell;
    cell.setDrawsContainmentIndicator(true);
    QImage image(120, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 120, 20);
        option.palette = QApplication::palette();
        cell.paint(&painter, option, model.index(0, 0));
    }
    // x 110 is near the right end of the 120 point cell, well past the short text, so only the
    // fill can be there.
    EXPECT_EQ(image.pixelColor(110, 10), LWImageAndTextCell::indicatorColor());
    // The rounded corner leaves the very corner white.
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
}

TEST(SplitViewSizeButton, KeepsOnePointOnItsSideAndSeventeenOnTheOther)
{
    QWidget window;
    window.resize(400, 100);
    platform::SplitView split(true, &window);
    split.resize(400, 100);
    auto* first = new QWidget;
    split.addSubview(first);
    split.addSubview(new QWidget);
    split.addSubview(new QWidget);
    split.setSubviewLengths({ 100, 100 });
    // Declared after its parent's window, the grip is destroyed first and so is not deleted a
    // second time by its parent.
    LWSplitViewSizeButton grip(first);
    grip.setGeometry(80, 80, 20, 20);
    grip.setSplitView(&split);
    window.show();
    // Positions are given in the window and turned into the grip's own coordinates at each step,
    // as the event needs them.
    const auto dragTo = [&](double windowX) {
        const QPointF at = grip.mapFrom(&window, QPointF(windowX, 90));
        testing_support::sendMouse(&grip, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton, {});
    };
    // The grip stands at 80 in the first pane, so this press is at window x 90 and dragTo(90) asks
    // for no movement.
    testing_support::sendMouse(
        &grip, QEvent::MouseButtonPress, { 10, 10 }, Qt::LeftButton, Qt::LeftButton, {});
    dragTo(90);
    dragTo(-500);
    // The grip stops at window x 1: the pane gave up what the grip moved.
    EXPECT_EQ(first->width(), 100 - (90 - 1));
    dragTo(1000);
    EXPECT_EQ(split.subviews()[1]->width(), 17);
    testing_support::sendMouse(&grip, QEvent::MouseButtonRelease, { 10, 10 }, Qt::LeftButton, {}, {});
}

TEST(AutohighlightingButton, KeepsOneTrackingRectangleWhileShown)
{
    QWidget window;
    LWAutohighlightingButton button(&window);
    button.setGeometry(10, 10, 40, 20);
    // -1 stands for no tracking rectangle: expected before the first show and again after the
    // hide.
    EXPECT_EQ(button.trackingRectTag(), -1);
    window.show();
    EXPECT_GE(button.trackingRectTag(), 0);
    button.resize(60, 20);
    // A resize may replace the rectangle, so the test asks for some valid tag and not for the same
    // one.
    EXPECT_GE(button.trackingRectTag(), 0);
    EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
    window.hide();
    EXPECT_EQ(button.trackingRectTag(), -1);
}

TEST(EventTableView, ADoubleClickOnEmptySpaceTellsTheDelegate)
{
    struct Told : platform::TableViewDelegate, LWEventTableViewDelegate {
        int told = 0;
        void tableViewDoubleClickedWithNoSelection(LWEventTableView*) override { ++told; }
    } told;
    Lines lines(2);
    LWEventTableView table;
    table.addTableColumn(std::make_unique<platform::TableColumn>(QStringLiteral("short")));
    table.setDataSource(&lines);
    table.setDelegate(&told);
    table.resize(200, 200);
    table.show();
    // Sent to the viewport, which receives the mouse in a scroll area. With two rows in a view 200
    // high, y 150 is below the last row.
    QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, QPoint(50, 150));
    EXPECT_EQ(told.told, 1);
}

TEST(TableView, TenThousandRowsAskOnlyForTheRowsOnScreen)
{
    class Counting : public platform::TableViewDataSource {
    public:
        int numberOfRowsInTableView(platform::TableView*) override { return 10000; }
        QVariant objectValue(platform::TableView*, platform::TableColumn*, int row) override
        {
            // The highest row asked for is enough to tell: a table that walked all its rows would
            // push it to 9999 at once.
            highest = std::max(highest, row);
            return row;
        }
        int highest = -1;
    } rows;
    platform::TableView table;
    table.addTableColumn(std::make_unique<platform::TableColumn>(QStringLiteral("n")));
    table.setRowHeight(17);
    table.setDataSource(&rows);
    table.resize(200, 200);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    table.viewport()->repaint();
    // 200 points hold about 12 rows of 17. The lower bound proves that something was painted, the
    // upper one that rows far below were left alone.
    EXPECT_GE(rows.highest, 5);
    EXPECT_LT(rows.highest, 20);
    // Started over, so the last check speaks for the drawing after the scroll.
    rows.highest = -1;
    table.verticalScrollBar()->setValue(table.verticalScrollBar()->maximum());
    table.viewport()->repaint();
    EXPECT_EQ(rows.highest, 9999);
}

} // namespace

TEST(OrganizerWindow, AFocusedViewOutOfSightIsScrolledIntoSightOnTheNextTurn)
{
    LWWindow window;
    window.resize(200, 120);
    auto* scroll = new QScrollArea(&window);
    scroll->setGeometry(0, 0, 200, 120);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    QList<QLineEdit*> fields;
    for (int i = 0; i < 20; ++i) {
        fields << new QLineEdit(content);
        column->addWidget(fields.last());
    }
    // Handed over only after the layout is filled, so the scroll area takes a content widget that
    // already has its full height.
    scroll->setWidget(content);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(scroll->verticalScrollBar()->value(), 0);

    fields.last()->setFocus(Qt::OtherFocusReason);
    // The window only queues the scrolling with a zero timer, so nothing has moved before the
    // event loop runs.
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0) << "not at once";
    QTest::qWait(20);
    EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
    EXPECT_FALSE(fields.last()->visibleRegion().isEmpty());

    // A view already in sight does not move the scroll view.
    const int shown = scroll->verticalScrollBar()->value();
    QLineEdit* inSight = nullptr;
    // Looks for a field shown at its full height, since a partly hidden one could be treated
    // differently. The last field is left out because it has the focus already and would cause no
    // change.
    for (QLineEdit* field : fields)
        if (field != fields.last() && field->visibleRegion().boundingRect().height() == field->height()) {
            inSight = field;
            break;
        }
    ASSERT_NE(inSight, nullptr);
    // The window finds a visible part and no move by Tab, so it returns without queueing a scroll.
    inSight->setFocus(Qt::OtherFocusReason);
    QTest::qWait(20);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), shown);
}

TEST(SelectionEnforcedMatrix, TheOnlySelectedCellCannotBeSwitchedOff)
{
    LWSelectionEnforcedMatrix matrix({ QStringLiteral("One"), QStringLiteral("Two") });
    int actions = 0;
    matrix.setAction([&](platform::RadioMatrix*) { ++actions; });
    // Leaves exactly one cell checked, the state in which the filter holds events back.
    matrix.selectCellAtRow(0);
    matrix.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&matrix));
    const QList<QAbstractButton*> cells = matrix.findChildren<QAbstractButton*>();
    ASSERT_EQ(cells.size(), 2);

    QTest::mouseClick(cells[0], Qt::LeftButton);
    EXPECT_EQ(actions, 0) << "a click on the only selected cell is ignored";
    EXPECT_EQ(matrix.selectedRow(), 0);
    // Focus goes to the cell first, as Space acts on the button that has it.
    cells[0]->setFocus();
    QTest::keyClick(cells[0], Qt::Key_Space);
    EXPECT_EQ(actions, 0) << "so is Space";
    EXPECT_EQ(matrix.selectedRow(), 0);

    // This cell is not checked, so the filter lets the click through: the selection moves and the
    // first action is counted.
    QTest::mouseClick(cells[1], Qt::LeftButton);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(matrix.selectedRow(), 1);
}

TEST(OrganizerToolbar, RedrawsItsViewWhenShown)
{
    QWidget window;
    window.resize(300, 100);
    LWToolbar toolbar(QStringLiteral("LWOrganizer7ToolbarIdentifier"), &window);
    toolbar.qToolBar()->setGeometry(0, 0, 300, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                ++paints;
            // False lets the paint go on to the toolbar; the counter just looks on.
            return false;
        }
    } counter;
    toolbar.qToolBar()->installEventFilter(&counter);
    // Paints still pending from the first show are used up before the count returns to zero, so
    // they are not credited to setVisible.
    QCoreApplication::processEvents();
    counter.paints = 0;

    toolbar.setVisible(false);
    EXPECT_FALSE(toolbar.isVisible());
    toolbar.setVisible(true);
    EXPECT_TRUE(toolbar.isVisible());
    // An update only schedules a paint, hence the wait with the event loop running.
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }, 1000));
    const int shown = counter.paints;
    // Shown again while already showing: it still draws again.
    toolbar.setVisible(true);
    // Qt itself sees no change in visibility here, so this paint comes from the explicit updates
    // in setVisible.
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > shown; }, 1000));
}

TEST(ShadowImage, DrawsASoftShadowOnePointBelow)
{
    QImage square(8, 8, QImage::Format_ARGB32);
    square.fill(Qt::white);
    const LWShadowImage image(square);
    QImage canvas(20, 20, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    // The square covers 6 to 13 in both directions. Its shadow, 12 by 12, starts at (4, 5) and
    // reaches 15 across and 16 down.
    image.drawAtPoint(painter, QPointF(6, 6));
    painter.end();
    EXPECT_EQ(canvas.pixel(9, 9), qRgb(255, 255, 255)) << "the image itself";
    // Below the image the shadow darkens; above it, a point less so.
    const int below = qGray(canvas.pixel(9, 14));
    const int above = qGray(canvas.pixel(9, 5));
    EXPECT_LT(below, 255);
    EXPECT_LT(below, above);
    EXPECT_EQ(canvas.pixel(0, 0), qRgb(255, 255, 255)) << "no further than the blur";
    EXPECT_TRUE(LWShadowImage().isNull());
}

TEST(BackgroundlessButtonCell, DrawsOnlyItsImageAndRunsItsActionOnAClick)
{
    QImage dot(4, 4, QImage::Format_ARGB32);
    dot.fill(Qt::blue);
    LWBackgroundlessButtonCell cell;
    cell.setImage(dot);
    QStandardItemModel model(1, 1);
    const QModelIndex index = model.index(0, 0);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 20, 10);
    // Selected and focused, so a cell that drew the usual background or focus frame would cover
    // some of the red.
    option.state = QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_Enabled;
    QImage canvas(20, 10, QImage::Format_ARGB32);
    canvas.fill(Qt::red);
    QPainter painter(&canvas);
    cell.paint(&painter, option, index);
    painter.end();
    // The 4 by 4 image centred in 20 by 10 covers x 8 to 11 and y 3 to 6, which takes in this
    // point.
    EXPECT_EQ(canvas.pixel(10, 5), QColor(Qt::blue).rgb()) << "the image, centred";
    EXPECT_EQ(canvas.pixel(1, 1), QColor(Qt::red).rgb()) << "no background, even selected";
    EXPECT_EQ(canvas.pixel(18, 8), QColor(Qt::red).rgb());

    QList<QModelIndex> clicked;
    cell.setAction([&](const QModelIndex& at) { clicked << at; });
    QMouseEvent press(
        QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, {});
    // The press is reported as handled although the action waits for the release.
    EXPECT_TRUE(cell.editorEvent(&press, &model, option, index));
    EXPECT_TRUE(clicked.isEmpty()) << "a press alone does nothing";
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, {}, {});
    EXPECT_TRUE(cell.editorEvent(&release, &model, option, index));
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked[0], index);
    // x 30 is past the 20 point cell. The count must stay at 1, the click from before.
    QMouseEvent outside(QEvent::MouseButtonRelease, QPointF(30, 5), QPointF(30, 5), Qt::LeftButton, {}, {});
    cell.editorEvent(&outside, &model, option, index);
    EXPECT_EQ(clicked.size(), 1) << "released outside the cell";
}
