/*
 * Checks the small controls around the calendar views one at a time, with no controller or library
 * behind them. Drawing is tested by rendering into an image and reading single pixels, while
 * behaviour is driven by window activation, mouse gestures and a focus event sent by the test. The
 * two task table tests share one object that serves as data source and delegate. Tests that look
 * at shown windows or change the ICU default locale depend on order: activate and run the event
 * loop before checking, and restore the locale at the end.
 */
#include "Organizer/Source/calendar/LWCalendarOutlineView.h"
#include "Organizer/Source/calendar/LWDateBarGradientView.h"
#include "Organizer/Source/calendar/LWMiniCalendarMatrix.h"
#include "Organizer/Source/calendar/LWTaskTableView.h"
#include "Organizer/Source/calendar/LWWeekViewCornerView.h"
#include "Organizer/Source/calendar/LWWeekViewHeaderCell.h"
#include "Organizer/Source/shell/controls/AutoRowHeightTableColumn.h"
#include "frameworks/RUDazizodazi/CalendarDate.h"

#include "testing/MouseGestures.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTimeZone>
#include <QWindow>

#include <gtest/gtest.h>

#include <unicode/locid.h>

namespace {

// Data source and delegate in one. Three rows leave empty space at the bottom of a table 200
// pixels high, and the counter rises only for double clicks that the table reports as hitting no
// task.
struct TaskRows : platform::TableViewDataSource, platform::TableViewDelegate, LWTaskTableViewDelegate {
    int doubleClicks = 0;
    int numberOfRowsInTableView(platform::TableView*) override { return 3; }
    QVariant objectValue(platform::TableView*, platform::TableColumn*, int row) override
    {
        return QStringLiteral("Task %1").arg(row);
    }
    void tableViewDoubleClickedWithNoSelection(LWTaskTableView*) override { ++doubleClicks; }
};

} // namespace

TEST(LWMiniCalendarMatrix, BlueWhileItsWindowIsActiveGreyOtherwise)
{
    QWidget window;
    auto* matrix = new LWMiniCalendarMatrix(&window);
    auto* back = new QKCompImageButton(QString(), &window);
    // The button is a sibling of the matrix in the window. Once handed over, its arrow and its
    // background images follow the look of the matrix.
    matrix->setBackButton(back);
    matrix->setPrototype(LWMiniCalendarCell());
    matrix->renewRows(2);
    EXPECT_EQ(matrix->numberOfRows(), 2);
    window.show();
    window.windowHandle()->requestActivate();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
    // Called by hand after the activation has been processed, so the matrix takes its look from
    // the new state.
    matrix->lwWindowChangedSomehow();
    // The blue look is only to be expected in an active window of an active application, so the
    // test stops here if the platform did not grant that.
    ASSERT_TRUE(window.isActiveWindow());
    ASSERT_EQ(QGuiApplication::applicationState(), Qt::ApplicationActive);
    EXPECT_TRUE(matrix->hasActiveLook());
    EXPECT_EQ(matrix->backgroundColor(), QColor::fromRgbF(231 / 255.f, 237 / 255.f, 246 / 255.f));
    EXPECT_EQ(back->property("imageName").toString(), QStringLiteral("BlueLeftArrow"));
    EXPECT_TRUE(back->componentImageString().startsWith(QStringLiteral("BlueSmButtonMiddle|")));

    QWidget other;
    other.show();
    other.windowHandle()->requestActivate();
    QApplication::setActiveWindow(&other);
    QCoreApplication::processEvents();
    // This time the test does not call the matrix after the switch, so it must have noticed the
    // loss of the active window by itself.
    EXPECT_FALSE(matrix->hasActiveLook());
    EXPECT_EQ(back->property("imageName").toString(), QStringLiteral("GreyLeftArrow"));
    EXPECT_EQ(back->componentImageString(),
        QStringLiteral("GreySmButtonMiddle|GreySmButtonMiddle|GreySmButtonRight|GreySmButtonMiddle1|"
                       "GreySmButtonMiddle1|GreySmButtonRight"));
}

TEST(LWDateBarGradientView, TheTitleButtonTurnsWhite)
{
    LWDateBarGradientView bar;
    auto* plain = new QKCompImageButton(QStringLiteral("plain"), &bar);
    auto* title = new QKCompImageButton(QStringLiteral("May 2024"), &bar);
    // The tag marks the title button, and awakeFromNib looks for it among the bar's children. The
    // tag and the parent must therefore be set before that call; the untagged button stays black.
    title->setProperty("tag", LWDateBarGradientView::titleButtonTag);
    bar.awakeFromNib();
    EXPECT_EQ(title->titleColor(), QColor(Qt::white));
    EXPECT_EQ(plain->titleColor(), QColor(Qt::black));
    EXPECT_DOUBLE_EQ(bar.gradientDrawingAngle(), 270);
    ASSERT_EQ(bar.gradient().size(), 2);
    bar.resize(200, 30);
    const QImage image = bar.grab().toImage();
    // Lighter at the top than at the bottom.
    EXPECT_GT(qGray(image.pixel(100, 5)), qGray(image.pixel(100, 25)));
}

TEST(LWWeekViewHeaderCell, SelectedAndHighlightedColumns)
{
    LWWeekViewHeaderCell cell;
    // The checks below show which colour serves what: green fills a selected column, blue a
    // highlighted one, and red is the line at the bottom.
    cell.setColorSource([] {
        return LWWeekViewHeaderCell::Colors { QColor(0, 200, 0), QColor(0, 0, 200), QColor(200, 0, 0) };
    });
    cell.setTitle(QStringLiteral("Mon 6"));
    // Starts from a white image each time, so a pixel that is still white was not painted by the
    // cell.
    const auto render = [&](auto draw) {
        QImage image(100, 20, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        draw(painter);
        return image;
    };
    const QRectF frame(0, 0, 100, 20);
    QImage image = render([&](QPainter& p) { cell.drawWithFrame(p, frame); });
    EXPECT_EQ(image.pixelColor(5, 19), QColor(200, 0, 0)); // the bottom line
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
    cell.setState(true);
    image = render([&](QPainter& p) { cell.drawWithFrame(p, frame); });
    EXPECT_EQ(image.pixelColor(5, 5), QColor(0, 200, 0));
    // The cell is still selected here, and the highlight colour wins over the selected one.
    // Drawing the highlight must leave the state and the font as they were.
    image = render([&](QPainter& p) { cell.highlight(true, p, frame); });
    EXPECT_EQ(image.pixelColor(5, 5), QColor(0, 0, 200));
    EXPECT_TRUE(cell.state()); // restored
    EXPECT_FALSE(cell.font().bold());
}

TEST(LWWeekViewHeaderCell, TitlesNameTheDayInTheGridsCalendar)
{
    UErrorCode status = U_ZERO_ERROR;
    // The ICU default locale belongs to the whole process, so it is kept here and set back on the
    // last line of the test.
    const icu::Locale saved = icu::Locale::getDefault();
    icu::Locale::setDefault(icu::Locale("en_US"), status);
    const QDateTime day(QDate(2024, 5, 15), QTime(0, 0), QTimeZone::systemTimeZone());
    const std::unique_ptr<icu::Calendar> gregorian
        = calendarWithCalendarIdentifier(QStringLiteral("gregorian"));
    // The titles run from longest to shortest, with the bare day number last. That last one is
    // what the Persian check reads.
    EXPECT_EQ(LWWeekViewHeaderCell::titlesForDay(*gregorian, day),
        QStringList({ "Wed 15", "We 15", "W 15", "15" }));
    // 15 May 2024 is 26 Ordibehesht 1403.
    const std::unique_ptr<icu::Calendar> persian = calendarWithCalendarIdentifier(QStringLiteral("persian"));
    EXPECT_EQ(LWWeekViewHeaderCell::titlesForDay(*persian, day).last(), "26");
    icu::Locale::setDefault(saved, status);
}

TEST(LWWeekViewHeaderCell, ANarrowColumnShowsTheShortTitle)
{
    LWWeekViewHeaderCell cell;
    QFont font = QApplication::font();
    font.setPointSizeF(10);
    cell.setFont(font);
    cell.setTitles({ QStringLiteral("Wed 16"), QStringLiteral("16") });
    // Measured with the cell's own font, so one pixel more just holds the long title and one pixel
    // less does not, whatever font is installed.
    const double full = QFontMetricsF(font).horizontalAdvance(QStringLiteral("Wed 16"));
    EXPECT_EQ(cell.titleFittingWidth(full + 1), "Wed 16");
    EXPECT_EQ(cell.titleFittingWidth(full - 1), "16");
    EXPECT_EQ(cell.titleFittingWidth(2), "16") << "the shortest when none fits";
    // Choosing a title for a width does not change the cell's own title, which stays the first of
    // the list.
    EXPECT_EQ(cell.title(), "Wed 16");

    // Drawn in a narrow column, no ink reaches the column's edges.
    QImage image(30, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is read.
        QPainter painter(&image);
        cell.drawWithFrame(painter, QRectF(0, 0, 30, 20));
    }
    // The lowest three rows are left out, because the cell draws its line along the bottom.
    for (int y = 0; y < 17; ++y) {
        EXPECT_EQ(image.pixelColor(0, y), QColor(Qt::white)) << y;
        EXPECT_EQ(image.pixelColor(29, y), QColor(Qt::white)) << y;
    }
}

TEST(LWWeekViewCornerView, DrawsALineAlongItsBottom)
{
    LWWeekViewCornerView corner;
    corner.resize(40, 20);
    const QImage image = corner.grab().toImage();
    // Row 19 is the last row of a view 20 pixels high.
    EXPECT_EQ(qGray(image.pixel(20, 19)), 170);
}

TEST(LWTaskTableView, DoubleClickOnNoTaskAsksForANewOne)
{
    TaskRows rows;
    LWTaskTableView table;
    table.addAutoRowHeightColumn(std::make_unique<AutoRowHeightTableColumn>(QStringLiteral("title")));
    table.setDataSource(&rows);
    table.setDelegate(&rows);
    table.resize(200, 200);
    table.show();
    table.reloadData();
    int actions = 0;
    table.setAction([&](platform::TableView&) { ++actions; });
    EXPECT_TRUE(table.acceptsFirstMouse());

    // Near the bottom of the table and below its three rows, so the click hits no task.
    const QPoint empty(100, 180);
    testing_support::doubleClick(table.viewport(), empty);
    EXPECT_EQ(rows.doubleClicks, 1);
    // The action runs twice for one double click, on a task or on empty space, which gives 2 here
    // and 4 after the second one. Only the delegate's count tells the two cases apart.
    EXPECT_EQ(actions, 2);

    // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
    // table.
    const QRect firstRow = table.visualRect(table.model()->index(0, 0));
    testing_support::doubleClick(table.viewport(), firstRow.center());
    EXPECT_EQ(rows.doubleClicks, 1);
    EXPECT_EQ(actions, 4);
    EXPECT_EQ(table.selectedRow(), 0);
}

TEST(LWTaskTableView, LosingTheFocusClearsTheSelection)
{
    TaskRows rows;
    LWTaskTableView table;
    table.addAutoRowHeightColumn(std::make_unique<AutoRowHeightTableColumn>(QStringLiteral("title")));
    table.setDataSource(&rows);
    table.setDelegate(&rows);
    table.reloadData();
    table.selectRowIndexes({ 1 });
    ASSERT_EQ(table.selectedRow(), 1);
    // Sent straight to the table, so no window has to be shown or focused. A selected row of -1
    // means no selection.
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(&table, &out);
    EXPECT_EQ(table.selectedRow(), -1);
}

TEST(LWCalendarOutlineView, OffersEveryDragOperation)
{
    LWCalendarOutlineView outline;
    // Inverting zero sets every bit of the mask, and the answer is the same for both values of the
    // argument.
    EXPECT_EQ(outline.draggingSourceOperationMask(true), ~platform::DragOperations(0));
    EXPECT_EQ(outline.draggingSourceOperationMask(false), ~platform::DragOperations(0));
}
