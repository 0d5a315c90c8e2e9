/*
 * Drives a month grid through its public calls and simulated mouse and key input, and checks its
 * geometry, the ranges it asks for and the changes it proposes. Most tests build the fixture,
 * choose the weeks with setEra, load records and then compare frames, dates or the calls logged by
 * the fake source. Where a ZoneScope and a fixture meet, the scope comes first, so the zone holds
 * for the whole life of the view. Two tests bypass the view and run the layout or the painter's
 * text fitting alone.
 */
#include "frameworks/QKAppKit/CalendarGrids/QKCalendarGridPainting.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMonthLayout.h"
#include "frameworks/QKAppKit/CalendarGrids/tests/CalendarGridTestSupport.h"
#include "testing/MouseGestures.h"

#include <QFontMetricsF>
#include <QTimer>

#include <gtest/gtest.h>

#include <unicode/gregocal.h>

using namespace grid_testing;

namespace {

// The first weekday is set outright, so the expected columns do not rest on locale data.
std::shared_ptr<icu::Calendar> sundayFirst()
{
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_shared<icu::GregorianCalendar>(icu::Locale("en_US"), status);
    calendar->setFirstDayOfWeek(UCAL_SUNDAY);
    return calendar;
}

// The source is declared before the view and is therefore destroyed after it, which keeps the
// pointers given to the view valid for its whole life. It acts as both data source and delegate.
struct MonthFixture {
    FakeGridSource source;
    QKMonthView view;

    MonthFixture()
    {
        // The width comes to 808 pixels. The fixed size also fixes how many rows are in view,
        // which the scrolling test counts on.
        view.resize(28 * 7 * 4 + 24, 600);
        view.setCalendar(sundayFirst());
        view.setDataSource(&source);
        view.setDelegate(&source);
    }
    // Replaces the events but leaves source.tasks alone. The reload is needed because the source's
    // lists are plain data that tell the view nothing when they change.
    void load(const QList<QKCalendarActivityRef>& records)
    {
        source.events = records;
        view.reloadData();
    }
};

} // namespace

TEST(QKMonthView, LaysOutTheMonthsWeeks)
{
    MonthFixture month;
    // May 2024 begins on a Wednesday. In weeks from Sunday it spans 28 April to 1 June, which is
    // 35 days in 5 rows.
    month.view.setEra(1, 2024, 5);
    EXPECT_EQ(month.view.numberOfRows(), 5);
    EXPECT_EQ(month.view.numberOfColumns(), 7);
    EXPECT_EQ(month.view.dateAtRow(0, 0).date(), QDate(2024, 4, 28));
    EXPECT_EQ(month.view.dateAtRow(4, 6).date(), QDate(2024, 6, 1));
    // Rows count from 0, so row 5 is the first one past the grid.
    EXPECT_FALSE(month.view.dateAtRow(5, 0).isValid());
    EXPECT_EQ(month.view.eraYearMonthWeek().month, 5);
    // The data source was asked for the five weeks shown.
    ASSERT_FALSE(month.source.eventRanges.isEmpty());
    EXPECT_EQ(month.source.eventRanges.last().first.date(), QDate(2024, 4, 28));
    // The end of the range is exclusive: the last day shown is 1 June, so the range ends with the
    // start of 2 June.
    EXPECT_EQ(month.source.eventRanges.last().second.date(), QDate(2024, 6, 2));
    month.view.setDrawsOnlyBusinessDays(true);
    EXPECT_EQ(month.view.numberOfColumns(), 5);
    // Without the weekend, column 0 moves from Sunday the 28th to Monday the 29th.
    EXPECT_EQ(month.view.dateAtRow(0, 0).date(), QDate(2024, 4, 29));
}

TEST(QKMonthView, ANewCalendarLaysTheColumnsOutFromItsFirstWeekday)
{
    MonthFixture month;
    month.view.setEra(1, 2024, 5);
    ASSERT_EQ(month.view.dateAtRow(0, 0).date(), QDate(2024, 4, 28));
    // clone() returns an object its caller owns, which the shared pointer takes over. Changing a
    // copy keeps the calendar the view already holds as it was until setCalendar is called.
    std::shared_ptr<icu::Calendar> mondayFirst(sundayFirst()->clone());
    mondayFirst->setFirstDayOfWeek(UCAL_MONDAY);
    month.view.setCalendar(mondayFirst);
    // The same month, its weeks now from Monday.
    EXPECT_EQ(month.view.eraYearMonthWeek().month, 5);
    // Weeks from Monday cover 29 April to 2 June: still five rows, each beginning one day later.
    EXPECT_EQ(month.view.dateAtRow(0, 0).date(), QDate(2024, 4, 29));
    EXPECT_EQ(month.view.dateAtRow(4, 6).date(), QDate(2024, 6, 2));
    ASSERT_FALSE(month.source.eventRanges.isEmpty());
    // The new first weekday must also reach the query, or the last column would show days that
    // were not asked for.
    EXPECT_EQ(month.source.eventRanges.last().first.date(), QDate(2024, 4, 29));
}

TEST(QKMonthView, ARunOfWeeksKeepsItsFirstWeekUnderANewFirstWeekday)
{
    MonthFixture month;
    // The fourth argument is the number of weeks to show. The third names where the run begins and
    // here cannot be a month, as it is 20.
    month.view.setEra(1, 2024, 20, 3);
    const QDate first = month.view.dateAtRow(0, 0).date();
    ASSERT_EQ(first.dayOfWeek(), Qt::Sunday);
    std::shared_ptr<icu::Calendar> mondayFirst(sundayFirst()->clone());
    mondayFirst->setFirstDayOfWeek(UCAL_MONDAY);
    month.view.setCalendar(mondayFirst);
    EXPECT_EQ(month.view.numberOfRows(), 3);
    // The run keeps its first week, so its start moves one day, from the Sunday to the Monday
    // after it, and not a whole week.
    EXPECT_EQ(month.view.dateAtRow(0, 0).date(), first.addDays(1));
}

TEST(QKMonthView, AnAllDayEventFillsOnlyItsCellInAnyZone)
{
    // The two zones lie on opposite sides of UTC. Midnight of 10 May in Tokyo is 15:00 UTC on the
    // 9th, and an all-day event in Honolulu ends at 10:00 UTC on the 11th, so days worked out in
    // UTC would shift or spill into a second cell.
    for (const char* name : { "Asia/Tokyo", "Pacific/Honolulu" }) {
        ZoneScope zone(name);
        MonthFixture month;
        month.view.setEra(1, 2024, 5);
        const auto tenth = allDayEvent("tenth", QDate(2024, 5, 10), QDate(2024, 5, 11));
        month.load({ tenth });
        const QRectF frame = month.view.frameForEvent(tenth);
        // 10 May 2024 is the Friday of the second row.
        EXPECT_NEAR(frame.left(), month.view.weekNumberWidth() + 5 * month.view.columnWidth() + 1, 0.01)
            << name;
        // The entry is inset by 1 pixel on each side, hence one column less 2. A wider frame would
        // mean that the exclusive end day was counted.
        EXPECT_NEAR(frame.width(), month.view.columnWidth() - 2, 0.01) << name;
        EXPECT_GT(frame.top(),
            month.view.weekdayRegionHeight() + month.view.titleRegionHeight() + month.view.rowHeight());
        EXPECT_LT(frame.bottom(),
            month.view.weekdayRegionHeight() + month.view.titleRegionHeight() + 2 * month.view.rowHeight());
    }
}

TEST(QKMonthView, TheDaysLinesStartBelowItsNumber)
{
    MonthFixture month;
    month.view.setEra(1, 2024, 5);
    QFont big = month.view.font();
    // A number font this tall shows whether the first line's position follows the font's height or
    // a fixed offset.
    big.setPixelSize(24);
    month.view.setDayNumbersFont(big);
    const auto lesson
        = event(QStringLiteral("lesson"), at("UTC", 2024, 5, 10, 9), at("UTC", 2024, 5, 10, 10));
    month.load({ lesson });
    const QRectF frame = month.view.frameForEvent(lesson);
    ASSERT_FALSE(frame.isEmpty());
    // 10 May 2024 is in the second row.
    const double rowTop
        = month.view.titleRegionHeight() + month.view.weekdayRegionHeight() + month.view.rowHeight();
    EXPECT_GE(frame.top(), rowTop + QFontMetricsF(big).height());
}

TEST(QKMonthView, ABarPerWeekRowCutAtTheEdges)
{
    // Fourteen days from Sunday 5 May make two rows of seven. The bar's first day, the 9th, has
    // index 4: row 0, column 4. Its last day, the 13th, has index 8: row 1, column 1.
    QList<QDate> days;
    for (int i = 0; i < 14; ++i)
        days.append(QDate(2024, 5, 5).addDays(i));
    QKMonthLayout::Entry bar;
    bar.startDay = QDate(2024, 5, 9);
    bar.endDay = QDate(2024, 5, 14); // exclusive: 9 to 13 May
    bar.bar = true;
    QKMonthGeometry geometry;
    QKMonthLayout layout;
    layout.layOut(days, 7, 0, 2, { bar }, geometry);
    ASSERT_EQ(layout.segments().size(), 2);
    const auto& first = layout.segments()[0];
    const auto& second = layout.segments()[1];
    EXPECT_EQ(first.row, 0);
    EXPECT_EQ(first.column, 4);
    EXPECT_EQ(first.lastColumn, 6);
    // The flags tell a true end of the event from a cut at the row's edge: the first piece goes on
    // after Saturday and the second comes from before Sunday.
    EXPECT_FALSE(first.continuesBefore);
    EXPECT_TRUE(first.continuesAfter);
    EXPECT_EQ(second.row, 1);
    EXPECT_EQ(second.column, 0);
    EXPECT_EQ(second.lastColumn, 1);
    EXPECT_TRUE(second.continuesBefore);
    EXPECT_FALSE(second.continuesAfter);
}

TEST(QKMonthView, AFullDaySaysHowManyItHides)
{
    ZoneScope zone("Europe/Berlin");
    MonthFixture month;
    month.view.setEra(1, 2024, 5);
    // Twenty events a minute apart, from 8:00 to 8:19, all on one day and too many for its cell.
    QList<QKCalendarActivityRef> many;
    for (int i = 0; i < 20; ++i)
        many.append(event(QStringLiteral("e%1").arg(i), at("Europe/Berlin", 2024, 5, 15, 8, i),
            at("Europe/Berlin", 2024, 5, 15, 9, i)));
    month.load(many);
    int drawn = 0;
    // An event left out for want of room has an empty frame, so counting the others gives the
    // number drawn.
    for (const auto& e : many)
        if (!month.view.frameForEvent(e).isEmpty())
            ++drawn;
    const auto marks = month.view.hiddenMarks();
    ASSERT_EQ(marks.size(), 1);
    // How many fit depends on the font, so the test holds on to the sum: drawn plus hidden must be
    // all 20. The next check rules out a grid that hides every one.
    EXPECT_EQ(drawn + marks.first().second, 20);
    EXPECT_GT(drawn, 0);
    // A timed event after midnight's turn shows in both days.
    const auto night
        = event("night", at("Europe/Berlin", 2024, 5, 20, 22), at("Europe/Berlin", 2024, 5, 21, 2));
    // Added to the loaded events without a new query; the source's own list does not contain it.
    month.view.loadAdditionOfEvents({ night });
    EXPECT_FALSE(month.view.frameForEvent(night).isEmpty());
}

TEST(QKMonthView, TenYearsOfWeeksAskOnlyForTheRowsInView)
{
    ZoneScope zone("Europe/Berlin");
    MonthFixture month;
    const auto daily
        = event("daily", at("Europe/Berlin", 2020, 1, 1, 9), at("Europe/Berlin", 2020, 1, 1, 10));
    makeDaily(daily);
    month.source.events = { daily };
    // Setting up the fixture may already have asked for ranges, so the log is emptied to count
    // from setEra on.
    month.source.eventRanges.clear();
    month.view.setEra(1, 2024, 1, 520);
    EXPECT_EQ(month.view.numberOfRows(), 520);
    ASSERT_EQ(month.source.eventRanges.size(), 1);
    const auto [first, last] = month.view.visibleRows();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 5);
    // Rows 0 to 5 are six weeks, or 42 days, and a daily event gives 42 occurrences. Asking for
    // all 520 rows would give 3640.
    EXPECT_EQ(month.source.eventRanges[0].first.daysTo(month.source.eventRanges[0].second), 42);
    EXPECT_EQ(month.view.numberOfEvents(), 42);

    // A screen further: only the new rows are asked for; back again: nothing.
    const double screen = 6 * month.view.rowHeight();
    // Six rows further the view shows rows 6 to 11. The first six stay loaded, so the count
    // doubles to 84 and the second range starts at row 6.
    month.view.setScrollOffset(screen);
    ASSERT_EQ(month.source.eventRanges.size(), 2);
    EXPECT_EQ(month.source.eventRanges[1].first, month.view.dateAtRow(6, 0));
    EXPECT_EQ(month.view.numberOfEvents(), 84);
    month.view.setScrollOffset(0);
    // Scrolling back finds its rows already loaded, and the painting below must not query the
    // source either.
    EXPECT_EQ(month.source.eventRanges.size(), 2);
    month.view.grab();
    EXPECT_EQ(month.source.eventRanges.size(), 2);
}

TEST(QKMonthView, DraggingToAnotherDayMovesTheEvent)
{
    ZoneScope zone("Europe/Berlin");
    MonthFixture month;
    month.view.show();
    month.view.setEra(1, 2024, 5);
    const auto meeting
        = event("meeting", at("Europe/Berlin", 2024, 5, 8, 10), at("Europe/Berlin", 2024, 5, 8, 11));
    month.load({ meeting });
    const QPointF from = month.view.frameForEvent(meeting).center();
    // Two columns right and one row down is 2 + 7 = 9 days, from the 8th to the 17th. The grid
    // changes the day and keeps the time, so 10:00 to 11:00 stays.
    const QPointF to = from + QPointF(2 * month.view.columnWidth(), month.view.rowHeight());
    testing_support::drag(&month.view, { from, from + QPointF(6, 0), to });
    ASSERT_EQ(month.source.modifications.size(), 1);
    EXPECT_EQ(month.source.modifications[0].originalStart, at("Europe/Berlin", 2024, 5, 8, 10));
    EXPECT_EQ(month.source.modifications[0].newStart, at("Europe/Berlin", 2024, 5, 17, 10));
    EXPECT_EQ(month.source.modifications[0].end, at("Europe/Berlin", 2024, 5, 17, 11));
    EXPECT_EQ(month.view.selectedEvents().size(), 1);
    // The fake delegate accepts the move but does not touch its record, so the new date can only
    // come from the view's own item.
    EXPECT_EQ(month.view.startDatesOfSelectedEvents().value(0), at("Europe/Berlin", 2024, 5, 17, 10));
}

namespace {

// Reads the title from the record the view hands out, not from the source's event, because after
// an accepted rename the two differ. With nothing selected the result is an empty string.
QString shownTitle(const QKMonthView& view)
{
    const QKRecordList selected = view.selectedEvents();
    return selected.isEmpty() ? QString() : qkRecordCast<QKCalendarActivity>(selected.first())->summary();
}

// One row of the rename table: what is typed, the key that ends editing and the delegate's answer,
// then whether the delegate should be asked at all and the title the view should show afterwards.
struct MonthRenameCase {
    // Becomes the end of the test's name, so it must be unique and made of letters and digits, as
    // GoogleTest requires.
    const char* name;
    QString typed;
    Qt::Key key;
    bool accept;
    bool asked;
    QString shown;
};

class QKMonthViewRename : public testing::TestWithParam<MonthRenameCase> { };

} // namespace

// A second click on a selected entry opens the field over its title; the
// title changes only as the delegate takes it.
TEST_P(QKMonthViewRename, TheEntryShowsOnlyWhatTheDelegateTakes)
{
    const MonthRenameCase& c = GetParam();
    ZoneScope zone("Europe/Berlin");
    MonthFixture month;
    month.view.show();
    month.view.setEra(1, 2024, 5);
    const auto meeting = event("meeting", at("Europe/Berlin", 2024, 5, 8, 10),
        at("Europe/Berlin", 2024, 5, 8, 11), QStringLiteral("Standup"));
    month.load({ meeting });
    month.source.accept = c.accept;
    const QRectF frame = month.view.frameForEvent(meeting);
    // This click selects the entry; the next one, on an entry already selected, opens the field.
    testing_support::click(&month.view, frame.center());
    auto* editor = clickToRename(&month.view, frame.center());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("Standup"));
    EXPECT_TRUE(frame.toAlignedRect().contains(editor->geometry().center()));
    editor->setText(c.typed);
    pressKey(editor, c.key);
    QCoreApplication::processEvents();
    EXPECT_EQ(month.view.findChild<QKCalendarGridTitleEditor*>(), nullptr);
    // A rename carries the new summary alone. Both dates are invalid, meaning unchanged, and
    // originalStart still says where the occurrence was.
    if (c.asked) {
        ASSERT_EQ(month.source.modifications.size(), 1);
        const auto& asked = month.source.modifications[0];
        EXPECT_EQ(asked.record->uniqueId(), QStringLiteral("meeting"));
        EXPECT_EQ(asked.originalStart, at("Europe/Berlin", 2024, 5, 8, 10));
        EXPECT_FALSE(asked.newStart.isValid());
        EXPECT_FALSE(asked.end.isValid());
        EXPECT_EQ(asked.summary, std::optional<QString>(c.typed));
    } else {
        EXPECT_TRUE(month.source.modifications.isEmpty());
    }
    EXPECT_EQ(shownTitle(month.view), c.shown);
    EXPECT_EQ(meeting->summary(), QStringLiteral("Standup")); // the delegate's to change
    // Neither an accepted nor a refused title may move or resize the entry.
    EXPECT_EQ(month.view.frameForEvent(meeting), frame);
}

// Escaped, Emptied and Unchanged let the delegate accept, so the old title there shows that it was
// not asked, not that it refused. Two spaces count as an empty title.
INSTANTIATE_TEST_SUITE_P(Cases, QKMonthViewRename,
    testing::Values(MonthRenameCase { "Taken", QStringLiteral("Planning"), Qt::Key_Return, true, true,
                        QStringLiteral("Planning") },
        MonthRenameCase { "TakenWithEnter", QStringLiteral("Planning"), Qt::Key_Enter, true, true,
            QStringLiteral("Planning") },
        MonthRenameCase {
            "Refused", QStringLiteral("Planning"), Qt::Key_Return, false, true, QStringLiteral("Standup") },
        MonthRenameCase {
            "Escaped", QStringLiteral("Planning"), Qt::Key_Escape, true, false, QStringLiteral("Standup") },
        MonthRenameCase {
            "Emptied", QStringLiteral("  "), Qt::Key_Return, true, false, QStringLiteral("Standup") },
        MonthRenameCase {
            "Unchanged", QStringLiteral("Standup"), Qt::Key_Return, true, false, QStringLiteral("Standup") }),
    [](const testing::TestParamInfo<MonthRenameCase>& info) { return std::string(info.param.name); });

TEST(QKMonthView, ReturnRenamesTheSelectedTaskAndAClickElsewhereCommits)
{
    ZoneScope zone("Europe/Berlin");
    MonthFixture month;
    month.view.show();
    month.view.setEra(1, 2024, 5);
    auto task = std::make_shared<QKDMCalendarTask>(QStringLiteral("task"));
    task->setSummary(QStringLiteral("Call"));
    // The task has a due date and no start date set, and it must still get a place in the grid.
    task->setDueDate(at("Europe/Berlin", 2024, 5, 8, 12));
    month.source.tasks = { task };
    month.view.reloadData();
    const QRectF frame = month.view.frameForTask(task);
    ASSERT_FALSE(frame.isEmpty());
    // Clicks 4 pixels from the right edge, well away from the check box at the left, so that the
    // task is selected and not ticked off.
    testing_support::click(&month.view, QPointF(frame.right() - 4, frame.center().y()));
    ASSERT_EQ(month.view.selectedTasks().size(), 1);
    pressKey(&month.view, Qt::Key_Return);
    auto* editor = month.view.findChild<QKCalendarGridTitleEditor*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_GT(editor->geometry().left(), frame.left() + 9); // the check box stays free
    editor->setText(QStringLiteral("Call back"));
    // A press on another day ends editing as a loss of focus does.
    testing_support::click(&month.view, frame.center() + QPointF(0, 2 * month.view.rowHeight()));
    // Exactly one request: the loss of focus and the closing of the field must not both commit.
    ASSERT_EQ(month.source.modifications.size(), 1);
    EXPECT_EQ(month.source.modifications[0].summary, std::optional<QString>(QStringLiteral("Call back")));
    // An empty status keeps a rename from changing whether the task is done.
    EXPECT_EQ(month.source.modifications[0].status, std::nullopt);
    EXPECT_EQ(month.view.findChild<QKCalendarGridTitleEditor*>(), nullptr);
}

TEST(QKMonthView, AnEventTheDelegateKeepsFromChangeIsNotRenamed)
{
    ZoneScope zone("Europe/Berlin");
    MonthFixture month;
    month.view.show();
    month.view.setEra(1, 2024, 5);
    const auto meeting
        = event("meeting", at("Europe/Berlin", 2024, 5, 8, 10), at("Europe/Berlin", 2024, 5, 8, 11));
    month.load({ meeting });
    // Withdrawn after loading, so the view must ask for permission when the rename is tried and
    // not rely on an answer from load time.
    month.source.allowsChanges = false;
    const QPointF title = month.view.frameForEvent(meeting).center();
    testing_support::click(&month.view, title);
    // Selecting is still allowed. This check also ensures that the click and the Return key below
    // act on a selected event, so their failure to open a field means something.
    ASSERT_EQ(month.view.selectedEvents().size(), 1);
    EXPECT_EQ(clickToRename(&month.view, title), nullptr);
    pressKey(&month.view, Qt::Key_Return);
    EXPECT_EQ(month.view.findChild<QKCalendarGridTitleEditor*>(), nullptr);
    EXPECT_TRUE(month.source.modifications.isEmpty());
}

TEST(QKMonthView, AGridClosedWhileRenamingAsksNothing)
{
    ZoneScope zone("Europe/Berlin");
    // Built by hand because the view must die in the middle of the test, while the source,
    // declared first, lives on to be inspected.
    FakeGridSource source;
    auto view = std::make_unique<QKMonthView>();
    view->resize(28 * 7 * 4 + 24, 600);
    view->setCalendar(sundayFirst());
    view->setDataSource(&source);
    view->setDelegate(&source);
    view->show();
    // The window must be active for the field to take real focus; without focus, closing the view
    // would not try the path where losing it commits the text.
    view->activateWindow();
    QCoreApplication::processEvents();
    view->setEra(1, 2024, 5);
    const auto meeting
        = event("meeting", at("Europe/Berlin", 2024, 5, 8, 10), at("Europe/Berlin", 2024, 5, 8, 11));
    source.events = { meeting };
    view->reloadData();
    const QPointF title = view->frameForEvent(meeting).center();
    testing_support::click(view.get(), title);
    auto* editor = clickToRename(view.get(), title);
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Planning"));
    EXPECT_TRUE(editor->hasFocus()) << "the field ends through its focus";
    // Destroys the view with changed text still in the open field. The events run afterwards give
    // anything queued a chance to reach the source before the check.
    view.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(source.modifications.isEmpty());
}

TEST(QKMonthView, ADoubleClickOpensTheEventInsteadOfRenamingIt)
{
    ZoneScope zone("Europe/Berlin");
    MonthFixture month;
    month.view.show();
    month.view.setEra(1, 2024, 5);
    const auto meeting
        = event("meeting", at("Europe/Berlin", 2024, 5, 8, 10), at("Europe/Berlin", 2024, 5, 8, 11));
    month.load({ meeting });
    const QPointF title = month.view.frameForEvent(meeting).center();
    // Selects the entry first, so that the double click begins with a click that could start a
    // rename.
    testing_support::click(&month.view, title);
    // The first click of the double click lands on the selected entry.
    testing_support::doubleClick(&month.view, title);
    // The last logged count must be 2. On an empty list value() yields 0, so the check fails
    // without an out-of-range access.
    EXPECT_EQ(month.source.selectionClickCounts.value(month.source.selectionClickCounts.size() - 1), 2);
    // The timer is looked up by its object name, so renaming it in the view breaks this test.
    // Finding it inactive proves that the rename was called off, where a missing field alone could
    // mean that it was still pending.
    auto* timer = month.view.findChild<QTimer*>(QStringLiteral("QKCalendarGridRenamingTimer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(month.view.findChild<QKCalendarGridTitleEditor*>(), nullptr);
}

TEST(QKMonthView, ThemeSettingsAreKept)
{
    // No calendar, source or delegate is set, so the grab at the end also shows that a bare view
    // can paint itself with these settings.
    QKMonthView view;
    view.setGridHorizontalLineThickness(0.5);
    view.setDayOutsideMonthColor(Qt::blue);
    view.setVerticalGridStyle(1);
    view.setLeftDayMargin(3);
    EXPECT_DOUBLE_EQ(view.look().horizontalThickness, 0.5);
    EXPECT_EQ(view.look().dayOutsideMonth, QColor(Qt::blue));
    EXPECT_EQ(view.look().verticalGridStyle, 1);
    EXPECT_DOUBLE_EQ(view.look().leftMargin, 3);
    view.resize(400, 300);
    EXPECT_FALSE(view.grab().isNull());
}

namespace {

// A month day's one-line entry keeps the time and the start of the title on
// its line; a piece of several lines keeps the whole text to wrap.
TEST(QKMonthView, AOneLineEntryKeepsTheTitleAfterItsTime)
{
    const QFont font;
    const QFontMetricsF metrics(font);
    const QString title = QStringLiteral("12:00 Piano lesson with the new teacher");
    // Just wide enough for the time and the first word, and one line high, so the rest of the
    // title has to be cut.
    const QRectF oneLine(
        0, 0, metrics.horizontalAdvance(QStringLiteral("12:00 Piano")) + 1, metrics.height());
    const QString drawn = QKCalendarGridPainter::textForFrame(title, oneLine, metrics);
    // Only "Pi" is required of the word, because the ellipsis, U+2026, needs room and may push out
    // its last letters.
    EXPECT_TRUE(drawn.startsWith(QStringLiteral("12:00 Pi"))) << drawn.toStdString();
    EXPECT_TRUE(drawn.endsWith(QChar(0x2026))) << drawn.toStdString();
    EXPECT_LE(metrics.horizontalAdvance(drawn), oneLine.width());
    // The width is the same but there is room for four lines, so the text must come back whole and
    // leave the wrapping to the drawing.
    const QRectF tall(0, 0, oneLine.width(), 4 * metrics.lineSpacing());
    EXPECT_EQ(QKCalendarGridPainter::textForFrame(title, tall, metrics), title);
}

} // namespace
