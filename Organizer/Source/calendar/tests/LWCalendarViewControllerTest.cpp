/*
 * Drives the calendar tab controller through its pages: panes that move between view types, pages
 * that turn by clock or command, hidden calendars, search, sidebar, sheets, themes and widths. The
 * fixture fixes the time zone and answers alerts; each test then builds its own controller, calls
 * view(), acts on it and reads the grids, split views or records back. Tests with data of their
 * own write to one local library shared by the whole program, so they look for their own records
 * or compare with an earlier count, and remove what they added. Layout checks size and show a page
 * and run the event loop before measuring.
 */
#include "Organizer/Source/calendar/LWCalendarViewController.h"
#include "Organizer/Source/calendar-exchange/LWCalendarTheme.h"
#include "Organizer/Source/calendar/LWCalendarPageDates.h"
#include "Organizer/Source/calendar/LWMiniCalendarCell.h"
#include "Organizer/Source/calendar/LWMiniCalendarMatrix.h"
#include "Organizer/Source/calendar/LWMiniCalendarView.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMonthView.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMultidayView.h"
#include "frameworks/QKAppKit/QKGradientOutlineView.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarGroup.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKOccurrenceQueries.h"
#include "frameworks/RUDazizodazi/CalendarDate.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/DatePicker.h"
#include "platform/appkit/RadioMatrix.h"
#include "platform/appkit/ResizeObserver.h"
#include "platform/appkit/SegmentedControl.h"
#include "platform/appkit/Sheet.h"
#include "platform/appkit/SplitView.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Color.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ProcessTimeZone.h"
#include "platform/ipc/PrivateSessionBus.h"
#include "platform/ipc/SystemPower.h"
#include "testing/MouseGestures.h"

#include "frameworks/QKDataModel/QKCalendarSearchSession.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace {

// Holds the process-wide settings steady for a test and puts them back afterwards, so that the
// order of tests does not matter to them.
class LWCalendarViewControllerTest : public ::testing::Test {
protected:
    // The static local is built when the suite starts and lives until the program ends, so the
    // suite's tests share one bus.
    static void SetUpTestSuite() { static platform::PrivateSessionBus bus; }
    void SetUp() override
    {
        _oldZone = platform::processTimeZone();
        // Times written without a zone are local ones, and several tests count on Berlin's clock
        // changes, so the machine's own zone must not show through.
        platform::setProcessTimeZone(QTimeZone("Europe/Berlin"));
        // Alerts get the second button as their answer without waiting for a user. The call hands
        // back the responder it replaces, which TearDown needs.
        _previousResponder = platform::Alert::setResponderForTesting(
            [](platform::Alert&) { return qint64(platform::AlertSecondButtonReturn); });
    }
    void TearDown() override
    {
        platform::Alert::setResponderForTesting(_previousResponder);
        platform::setProcessTimeZone(_oldZone);
    }

    // The local library, connected, or null.
    static QKLibrary* connectedLocalLibrary()
    {
        QKLibrary* local = QKLibraryManager::sharedManager().localLibrary();
        // The manager and its library outlive a single test, so the library may be connected
        // already. A failed connection gives null just as a missing library does, and callers have
        // to assert on it.
        if (local && !local->isConnected() && !local->connectWithError(nullptr))
            return nullptr;
        return local;
    }

    // A calendar added to the library, not yet saved.
    static std::shared_ptr<QKDMCalendar> addCalendar(QKLibrary& library, const QString& title)
    {
        auto calendar = std::make_shared<QKDMCalendar>();
        calendar->setTitle(title);
        // EXPECT is used because a fatal gtest assertion cannot stand in a function that returns a
        // value.
        EXPECT_TRUE(library.addRecord(calendar));
        return calendar;
    }

    // An event of the calendar added to the library, not yet saved.
    static std::shared_ptr<QKDMCalendarEvent> addEvent(QKLibrary& library, QKDMCalendar& calendar,
        const QString& summary, const QDateTime& start, const QDateTime& end)
    {
        auto event = std::make_shared<QKDMCalendarEvent>();
        event->setSummary(summary);
        event->setStartDate(start);
        event->setEndDate(end);
        // The event joins its calendar before the library takes it in. Saving is left to the
        // caller, so that several records can go into one save.
        calendar.addEvent(event);
        EXPECT_TRUE(library.addRecordAndChildren(event));
        return event;
    }

    // Adds up the panes without the dividers between them, to show that space moved from pane to
    // pane and was not lost.
    static double totalWidth(platform::SplitView* split)
    {
        double total = 0;
        for (double length : split->subviewLengths())
            total += length;
        return total;
    }

    // What was in force before SetUp, for TearDown to restore.
    QTimeZone _oldZone;
    platform::Alert::Responder _previousResponder;
};

} // namespace

TEST_F(LWCalendarViewControllerTest, TheSidebarAndTasksPaneMoveWithTheViewTypeAndWidthsStay)
{
    LWCalendarViewController controller;
    QWidget* dayView = controller.view();
    ASSERT_NE(dayView, nullptr);
    // Each of these types has a split view of its own, but there is one sidebar and one tasks
    // pane, which are moved into the split view being shown.
    platform::SplitView* day = controller.splitViewOfType(LWCalendarDayViewType);
    platform::SplitView* week = controller.splitViewOfType(LWCalendarWeekViewType);
    platform::SplitView* year = controller.splitViewOfType(LWCalendarYearViewType);
    EXPECT_EQ(day->subviews().front(), controller.calendarsTableSuperview());
    EXPECT_EQ(day->subviews().back(), controller.tasksTableSuperview());
    // The week's total is taken while it does not hold the two panes yet, so the later comparison
    // shows that taking them in does not change it.
    const double dayTotal = totalWidth(day);
    const double weekTotal = totalWidth(week);
    const std::vector<double> dayLengths = day->subviewLengths();

    QWidget* shown = nullptr;
    // The signal hands over the page to show, so this records what the controller announced and
    // not what it answers when asked.
    QObject::connect(
        &controller, &LWOrganizerViewController::viewDidChange, [&shown](QWidget* view) { shown = view; });
    controller.setViewType(LWCalendarWeekViewType);
    EXPECT_EQ(shown, controller.viewOfType(LWCalendarWeekViewType));
    EXPECT_EQ(week->subviews().front(), controller.calendarsTableSuperview());
    EXPECT_EQ(week->subviews().back(), controller.tasksTableSuperview());
    EXPECT_NE(day->subviews().front(), controller.calendarsTableSuperview())
        << "the day view got its space back";
    EXPECT_NE(day->subviews().back(), controller.tasksTableSuperview());
    EXPECT_DOUBLE_EQ(totalWidth(week), weekTotal);

    controller.setViewType(LWCalendarDayViewType);
    EXPECT_EQ(day->subviews().front(), controller.calendarsTableSuperview());
    EXPECT_EQ(day->subviews().back(), controller.tasksTableSuperview());
    EXPECT_DOUBLE_EQ(totalWidth(day), dayTotal);
    // The lengths are compared one by one after the round trip; an equal total alone would not
    // show that each pane got its own width back.
    EXPECT_EQ(day->subviewLengths(), dayLengths);

    // The panes are in the day's split view from the switch just before, and the journal does not
    // fetch them.
    controller.setViewType(LWCalendarJournalViewType);
    EXPECT_EQ(day->subviews().front(), controller.calendarsTableSuperview())
        << "the journal leaves both panes";
    // Only the sidebar moves from the day to the year, whose split view has two parts instead of
    // three.
    controller.setViewType(LWCalendarYearViewType);
    EXPECT_EQ(year->subviews().front(), controller.calendarsTableSuperview());
    EXPECT_EQ(day->subviews().back(), controller.tasksTableSuperview()) << "the year view has no tasks pane";
    EXPECT_EQ(year->subviews().size(), 2u);
}

TEST_F(LWCalendarViewControllerTest, SwitchingToTheShownTypeDoesNothing)
{
    LWCalendarViewController controller;
    controller.view();
    int labelUpdates = 0;
    platform::ScopedObserver observer;
    // Observing starts after view(), so notifications posted while the page was built are not
    // counted. The null sender lets posts from any tab through.
    observer.observe(
        QStringLiteral("LWUpdateTabLabels"), nullptr, [&labelUpdates](const auto&) { ++labelUpdates; });
    // A new controller starts in the day view, so this asks for what is already there.
    controller.setViewType(LWCalendarDayViewType);
    EXPECT_EQ(labelUpdates, 0);
    controller.setViewType(LWCalendarMonthViewType);
    // The number of label updates for one switch is left open; there has to be at least one.
    EXPECT_GT(labelUpdates, 0);
}

TEST_F(LWCalendarViewControllerTest, ADayPageTurnsAtOneMinutePastMidnightAcrossTheClockChange)
{
    // This is the evening before summer time ends: 27 October 2024 lasts 25 hours in Berlin.
    platform::ScopedClock clock(QDateTime(QDate(2024, 10, 26), QTime(23, 59), QTimeZone("Europe/Berlin")));
    LWCalendarViewController controller;
    controller.view();
    // The page turner is armed because the page shows today by the test's clock; its fire date is
    // the first 00:01 ahead.
    controller.setCurrentDate(platform::Clock::now());
    EXPECT_EQ(controller.pageTurnerFireDate(),
        QDateTime(QDate(2024, 10, 27), QTime(0, 1), QTimeZone("Europe/Berlin")));

    // Two minutes from 23:59 reach 00:01 exactly. The page turner follows the test's clock, so it
    // fires as the clock is advanced.
    platform::Clock::advance(2 * 60);
    EXPECT_EQ(controller.currentDate().date(), QDate(2024, 10, 27));
    EXPECT_EQ(controller.pageTurnerFireDate(),
        QDateTime(QDate(2024, 10, 28), QTime(0, 1), QTimeZone("Europe/Berlin")))
        << "re-armed for the next 00:01, 25 hours later";

    // 24 hours after 00:01 summer time it is 23:01 winter time on the same date, so a timer with a
    // fixed daily interval would turn the page too early.
    platform::Clock::advance(24 * 3600);
    EXPECT_EQ(controller.currentDate().date(), QDate(2024, 10, 27)) << "not at 23:01";
    // The 25th hour brings the clock to 00:01 on the 28th.
    platform::Clock::advance(3600);
    EXPECT_EQ(controller.currentDate().date(), QDate(2024, 10, 28));
}

TEST_F(LWCalendarViewControllerTest, WakingOnAnotherDayTurnsThePage)
{
    platform::ScopedClock clock(QDateTime(QDate(2024, 5, 10), QTime(22, 0), QTimeZone("Europe/Berlin")));
    LWCalendarViewController controller;
    controller.view();
    controller.setCurrentDate(platform::Clock::now());
    // The trip to the week and back checks that a day page which follows today goes on doing so
    // after a switch.
    controller.setViewType(LWCalendarWeekViewType);
    controller.setViewType(LWCalendarDayViewType);
    platform::NotificationCenter::defaultCenter().postNotification(platform::WorkspaceWillSleepNotification);
    // The clock jumps from 22:00 to 8:00, past the 00:01 at which the page was due to turn. After
    // waking, the page has to stand on the new day and the next turn has to be set for the 12th.
    platform::Clock::setTime(QDateTime(QDate(2024, 5, 11), QTime(8, 0), QTimeZone("Europe/Berlin")));
    platform::NotificationCenter::defaultCenter().postNotification(platform::WorkspaceDidWakeNotification);
    EXPECT_EQ(controller.currentDate().date(), QDate(2024, 5, 11));
    EXPECT_EQ(controller.pageTurnerFireDate(),
        QDateTime(QDate(2024, 5, 12), QTime(0, 1), QTimeZone("Europe/Berlin")));
}

TEST_F(LWCalendarViewControllerTest, UncheckingACalendarHidesItsEventsAndTheStateComesBack)
{
    QKLibrary* local = connectedLocalLibrary();
    ASSERT_NE(local, nullptr);
    const auto calendar = addCalendar(*local, QStringLiteral("Work"));
    const auto event = addEvent(*local, *calendar, QStringLiteral("Review"),
        QDateTime(QDate(2024, 6, 3), QTime(9, 0), QTimeZone("Europe/Berlin")),
        QDateTime(QDate(2024, 6, 3), QTime(10, 0), QTimeZone("Europe/Berlin")));
    // The records are saved before the controller is built, so that it meets them as stored data.
    ASSERT_TRUE(local->save());

    LWCalendarViewController controller;
    controller.view();
    // No zone is given, so both ends are local times, which SetUp has made Berlin times.
    const QDateTime start(QDate(2024, 6, 3), QTime(0, 0));
    const QDateTime end(QDate(2024, 6, 3), QTime(23, 59, 59));
    // Despite its name this collects unique ids, which tell the event from another one with the
    // same summary.
    const auto summaries = [&](LWCalendarViewController& tab) {
        QStringList found;
        for (const QKRecordRef& record : tab.multidayViewEventsInRange(tab.dayMultidayView(), start, end))
            found.append(record->uniqueId());
        return found;
    };
    // Other suites of this program may leave events of their own in the shared library.
    QStringList stored;
    for (const QKRecordRef& record : qkEventsOccurringBetween(*local, start, end))
        stored.append(record->uniqueId());
    ASSERT_TRUE(stored.contains(event->uniqueId()));
    // With the query above, this shows that the event is stored and its library is one that
    // supplies calendars, so a failure below points to the controller.
    ASSERT_TRUE(
        QKLibraryManager::sharedManager().librariesSupportingModelMask(QKCalendarsModelMask).contains(local));
    EXPECT_TRUE(summaries(controller).contains(event->uniqueId()));
    controller.uncheckCalendarsWithUniqueIDs(QStringList { calendar->uniqueId() });
    EXPECT_FALSE(summaries(controller).contains(event->uniqueId()));
    // Events are switched on explicitly, so that the event is missing from the month because of
    // its calendar and not because events are hidden.
    controller.setDayWeekMonthListViewsShowEvents(true);
    for (const QKRecordRef& record : controller.monthViewEventsInRange(controller.monthView(), start, end))
        EXPECT_NE(record->uniqueId(), event->uniqueId()) << "the month view hides it too";

    LWCalendarViewController restored;
    restored.view();
    restored.uncheckCalendarsWithUniqueIDs(controller.uniqueIDsOfUncheckedCalendars());
    EXPECT_FALSE(summaries(restored).contains(event->uniqueId()));
    // The list has to come back exactly as it was handed in, without ids added or lost.
    EXPECT_EQ(restored.uniqueIDsOfUncheckedCalendars().toStringList(), QStringList { calendar->uniqueId() });

    ASSERT_TRUE(local->removeRecord(calendar));
    ASSERT_TRUE(local->save());
}

TEST(LWCalendarViewControllerPages, YearLayouts)
{
    // The two rows with asMuch false get four columns and as many rows as they need: 12 months
    // make 3 rows, 13 make 4 with 13 of the 16 places used. With asMuch true the visible size
    // decides: 650 by 320 takes 2 rows of 3, so 6 of the 12 months, a very small area still gets
    // one, and 800 by 460 takes the whole year.
    const struct {
        bool asMuch;
        QSizeF visible;
        int months;
        int rows, columns, cells;
    } cases[] = {
        { false, { 800, 600 }, 12, 3, 4, 12 },
        { false, { 800, 600 }, 13, 4, 4, 13 },
        { true, { 650, 320 }, 12, 2, 3, 6 },
        { true, { 199, 100 }, 12, 1, 1, 1 },
        { true, { 800, 460 }, 12, 3, 4, 12 },
    };
    for (const auto& c : cases) {
        const LWYearLayout layout = LWCalendarViewController::yearLayout(c.asMuch, c.visible, c.months);
        EXPECT_EQ(layout.rows, c.rows) << c.visible.width();
        EXPECT_EQ(layout.columns, c.columns) << c.visible.width();
        EXPECT_EQ(layout.cells, c.cells) << c.visible.width();
    }
}

TEST(LWCalendarViewControllerPages, TasksHiddenByTheThemesRules)
{
    const QTimeZone zone("Europe/Berlin");
    // With the 7 days passed below, completion on 5 June is recent enough to be shown and
    // completion on 1 June is not.
    const QDateTime now(QDate(2024, 6, 10), QTime(15, 0), zone);
    const auto task = [&](const char* title, QDateTime due, QDateTime completed) {
        auto made = std::make_shared<QKDMCalendarTask>();
        made->setSummary(QString::fromLatin1(title));
        made->setDueDate(due);
        made->setCompletionDate(completed);
        return QKRecordRef(made);
    };
    // The task called today is due at 00:30, hours before now, to show that a task counts as past
    // due by its day and not by the minute.
    const QKRecordList tasks = {
        task("yesterday", QDateTime(QDate(2024, 6, 9), QTime(18, 0), zone), {}),
        task("today", QDateTime(QDate(2024, 6, 10), QTime(0, 30), zone), {}),
        task("undated", {}, {}),
        task("done long ago", {}, QDateTime(QDate(2024, 6, 1), QTime(9, 0), zone)),
        task("done lately", {}, QDateTime(QDate(2024, 6, 5), QTime(9, 0), zone)),
    };
    UErrorCode status = U_ZERO_ERROR;
    // ICU's createInstance takes over the time zone object, so it is not deleted here.
    std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(icu::TimeZone::createTimeZone("Europe/Berlin"), status));
    const LWCalendarPageDates dates(*calendar);
    const auto titles = [&](bool completed, bool pastDue) {
        QStringList out;
        for (const QKRecordRef& record :
            LWCalendarViewController::tasksShown(tasks, completed, 7, pastDue, now, dates))
            out.append(std::dynamic_pointer_cast<QKCalendarActivity>(record)->summary());
        return out;
    };
    // With both rules off nothing is filtered, not even the old and overdue tasks.
    EXPECT_EQ(titles(false, false).size(), 5);
    // The past-due rule takes out yesterday alone. A task without a due date cannot be overdue,
    // and the completed ones are left to the other rule.
    EXPECT_EQ(titles(false, true), (QStringList { "today", "undated", "done long ago", "done lately" }));
    // The rule for completed tasks drops the one finished nine days before and leaves open tasks
    // alone, the overdue one included.
    EXPECT_EQ(titles(true, false), (QStringList { "yesterday", "today", "undated", "done lately" }));
}

TEST(LWCalendarViewControllerSearch, TheMaskDecidesKindsAndCriteria)
{
    // In these cases the bits 0x02 to 0x10 bring events and 0x20 to 0x80 bring tasks: 0x1E gives
    // events alone, and 0x24, which is 0x04 + 0x20, gives both. The criteria number depends on the
    // combination, and the kinds may share one: 0x18 for events and 0x40 for tasks both give 3. An
    // empty mask searches neither kind.
    const struct {
        qint32 mask;
        bool events, tasks;
        int criteria;
    } cases[] = {
        { 0x1E, true, false, 0 },
        { 0xFE, true, true, 0 },
        { 0x24, true, true, 1 },
        { 0x40, false, true, 3 },
        { 0x04, true, false, 2 },
        { 0x18, true, false, 3 },
        { 0x80, false, true, 4 },
        { 0x00, false, false, 0 },
    };
    for (const auto& c : cases) {
        const LWCalendarSearchPlan plan = LWCalendarViewController::searchPlanForMask(c.mask);
        EXPECT_EQ(plan.events, c.events) << c.mask;
        EXPECT_EQ(plan.tasks, c.tasks) << c.mask;
        EXPECT_EQ(plan.criteria, c.criteria) << c.mask;
    }
}

TEST_F(LWCalendarViewControllerTest, ASearchReportsOnTheNextPassAndAReplacedOneIsIgnored)
{
    LWCalendarViewController controller;
    controller.view();
    // The search counts as running at once, but its result arrives through the event loop. Until
    // processEvents() is called the title has to say that it is searching.
    controller.setSearchCriteriaMask(0x1E, QStringLiteral("Review"));
    EXPECT_TRUE(controller.isSearching());
    EXPECT_NE(controller.windowTitle().indexOf(QStringLiteral("Searching")), -1)
        << qPrintable(controller.windowTitle());
    QCoreApplication::processEvents();
    EXPECT_NE(controller.windowTitle().indexOf(QStringLiteral("Found")), -1)
        << qPrintable(controller.windowTitle());

    // The local variable keeps the replaced session alive, so that its address can still serve as
    // the sender of the late notification below.
    auto replaced = QKCalendarSearchSession::searchSessionWithLogic(2, 0, 7, QStringLiteral("x"));
    controller.setSearchSession(replaced, true, false);
    controller.setSearchCriteriaMask(0x1E, QStringLiteral("Other"));
    QCoreApplication::processEvents();
    // The older session reports its end after the newer search was started; the newer search
    // string has to survive that.
    platform::NotificationCenter::defaultCenter().postNotification(
        QKCalendarSearchSessionEventsDidFinishNotification, replaced.get());
    EXPECT_EQ(controller.searchString(), "Other");
    // A null string in place of a text ends the search, although the mask still names criteria.
    controller.setSearchCriteriaMask(0x1E, QString());
    EXPECT_FALSE(controller.isSearching());
}

TEST_F(LWCalendarViewControllerTest, PagesTurnByCalendarUnits)
{
    LWCalendarViewController controller;
    controller.view();
    const QTimeZone berlin("Europe/Berlin");
    controller.setCurrentDate(QDateTime(QDate(2024, 10, 26), QTime(12, 0), berlin));
    // The step keeps the time of day, so noon goes to noon although more than 24 hours lie
    // between. Adding 24 hours would land on 11:00.
    controller.selectNext();
    EXPECT_EQ(controller.currentDate(), QDateTime(QDate(2024, 10, 27), QTime(12, 0), berlin))
        << "a 25-hour day";
    QDateTime start;
    QDateTime end;
    controller.startDateInCurrentView(&start, &end);
    // The end is the last second of the day and not the next midnight, hence one less than 25 ×
    // 3600.
    EXPECT_EQ(start.secsTo(end), 25 * 3600 - 1);
    controller.selectPrevious();
    EXPECT_EQ(controller.currentDate().date(), QDate(2024, 10, 26));

    // The steps below build on each other: a week from 26 October is 2 November, a month on is 2
    // December, and a year back is 2 December 2023.
    controller.setViewType(LWCalendarWeekViewType);
    controller.selectNext();
    EXPECT_EQ(controller.currentDate().date(), QDate(2024, 11, 2));
    const QDateTime weekStart = controller.weekMultidayView()->startDate();
    // This step moves the first day of the grid by one day, unlike selectNext(), which moves the
    // date by a whole week.
    controller.stepOnceForwardOnWeekView();
    EXPECT_EQ(controller.weekMultidayView()->startDate().date(), weekStart.date().addDays(1));
    EXPECT_EQ(controller.currentDate().date(), QDate(2024, 11, 2)) << "a day step leaves the date";

    controller.setViewType(LWCalendarMonthViewType);
    controller.selectNext();
    EXPECT_EQ(controller.currentDate().date(), QDate(2024, 12, 2));
    controller.setViewType(LWCalendarYearViewType);
    controller.selectPrevious();
    EXPECT_EQ(controller.currentDate().date(), QDate(2023, 12, 2));
    EXPECT_EQ(controller.labelText(), "Year: 2023");
}

TEST_F(LWCalendarViewControllerTest, TheSidebarListsCalendarsWithChecksAndARestoredTabBringsThemBack)
{
    QKLibrary* local = connectedLocalLibrary();
    ASSERT_NE(local, nullptr);
    QList<std::shared_ptr<QKDMCalendar>> calendars;
    for (const char* title : { "Work", "Home" }) {
        const auto calendar = addCalendar(*local, QString::fromLatin1(title));
        calendars.append(calendar);
    }
    ASSERT_TRUE(local->save());

    LWCalendarViewController controller;
    controller.view();
    // These pointers are borrowed from the controller's tree of items, so nothing that rebuilds
    // the tree may come between finding an item and using it.
    const LWCalendarTableItem* root = nullptr;
    for (const auto& item : controller.calendarTableRoots())
        if (item->library == local)
            root = item.get();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->title, local->name().toUpper());
    // At least two, not exactly two, because the shared library may hold other calendars.
    ASSERT_GE(root->children.size(), 2);
    const LWCalendarTableItem* work = nullptr;
    // An item may have no record, so that is tested before its id is read.
    for (const auto& child : root->children)
        if (child->record && child->record->uniqueId() == calendars.at(0)->uniqueId())
            work = child.get();
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->title, "Work");
    EXPECT_EQ(controller.checkStateOfItem(root), 1);
    // The states are 1 for checked, 0 for unchecked and -1 for a parent whose children differ.
    // With Work off and Home still on, the library's row turns from 1 to -1.
    controller.setCheckStateOfItem(work, false);
    EXPECT_EQ(controller.checkStateOfItem(work), 0);
    EXPECT_EQ(controller.checkStateOfItem(root), -1) << "mixed";

    controller.selectCalendarTableItemWithUniqueID(calendars.at(1)->uniqueId());
    EXPECT_EQ(controller.selectedCalendar()->uniqueId(), calendars.at(1)->uniqueId());
    // The library's row is open without the test having expanded it, and it is listed under the
    // persistent library id because it stands for no record.
    const QVariant expanded = controller.uniqueIDsOfExpandedCalendarTableItems();
    EXPECT_TRUE(expanded.toStringList().contains(local->persistentLibraryID()));

    LWCalendarViewController restored;
    restored.view();
    // A tab is restored from three separate values, each passed on in the form in which the first
    // tab returned it.
    restored.expandCalendarTableItemsWithUniqueIDs(expanded);
    restored.selectCalendarTableItemWithUniqueID(controller.uniqueIDOfSelectedCalendarTableItem());
    restored.uncheckCalendarsWithUniqueIDs(controller.uniqueIDsOfUncheckedCalendars());
    EXPECT_EQ(restored.uniqueIDOfSelectedCalendarTableItem(), calendars.at(1)->uniqueId());
    // Only Work is listed: the mixed state of the library's row is not stored as an unchecked
    // calendar.
    EXPECT_EQ(
        restored.uniqueIDsOfUncheckedCalendars().toStringList(), QStringList { calendars.at(0)->uniqueId() });
    EXPECT_TRUE(restored.uniqueIDsOfExpandedCalendarTableItems().toStringList().contains(
        local->persistentLibraryID()));

    for (const auto& calendar : calendars)
        ASSERT_TRUE(local->removeRecord(calendar));
    ASSERT_TRUE(local->save());
}

TEST_F(LWCalendarViewControllerTest, HidingTheSidebarInTheJournalViewActsOnTheSplitViewHoldingIt)
{
    LWCalendarViewController controller;
    controller.view();
    controller.setViewType(LWCalendarJournalViewType);
    platform::SplitView* day = controller.splitViewOfType(LWCalendarDayViewType);
    const double total = totalWidth(day);
    // Hiding sets the sidebar's length to 0 and gives its width to the rest of the split view, so
    // the total does not move.
    controller.setAuxiliaryViewHidden(true);
    EXPECT_TRUE(controller.isAuxiliaryViewHidden());
    EXPECT_EQ(day->subviewLengths().front(), 0);
    EXPECT_DOUBLE_EQ(totalWidth(day), total);
    controller.setAuxiliaryViewHidden(false);
    // The sidebar has to come back with some width; which one is not fixed here.
    EXPECT_GT(day->subviewLengths().front(), 0);
    EXPECT_DOUBLE_EQ(totalWidth(day), total);
}

TEST_F(LWCalendarViewControllerTest, ASavedEventReachesTheShownGridIncrementally)
{
    QKLibrary* local = connectedLocalLibrary();
    ASSERT_NE(local, nullptr);
    const auto calendar = addCalendar(*local, QStringLiteral("Trips"));
    ASSERT_TRUE(local->save());

    LWCalendarViewController controller;
    controller.view();
    const QTimeZone berlin("Europe/Berlin");
    controller.setCurrentDate(QDateTime(QDate(2024, 9, 11), QTime(12, 0), berlin));
    controller.setViewType(LWCalendarWeekViewType);
    // The grid is reloaded first, so that the count includes whatever the shared library already
    // holds for this week.
    controller.weekMultidayView()->reloadData();
    const qsizetype before = controller.weekMultidayView()->numberOfEvents();

    const auto event = addEvent(*local, *calendar, QStringLiteral("Train"),
        QDateTime(QDate(2024, 9, 12), QTime(7, 0), berlin),
        QDateTime(QDate(2024, 9, 12), QTime(9, 0), berlin));
    ASSERT_TRUE(local->save());
    // There is no reloadData() after the save: the new event has to reach the grid through the
    // event loop alone.
    QCoreApplication::processEvents();
    EXPECT_EQ(controller.weekMultidayView()->numberOfEvents(), before + 1);

    controller.uncheckCalendarsWithUniqueIDs(QStringList { calendar->uniqueId() });
    // Unchecking is followed by an explicit reload, so this part checks what the grid is given and
    // not when it asks.
    controller.weekMultidayView()->reloadData();
    EXPECT_EQ(controller.weekMultidayView()->numberOfEvents(), before) << "unchecked, it is hidden";

    ASSERT_TRUE(local->removeRecord(calendar));
    ASSERT_TRUE(local->save());
}

TEST_F(LWCalendarViewControllerTest, AnEventSavedInTheWeekShowsInTheMonthAndDayOpenedAfter)
{
    QKLibrary* local = connectedLocalLibrary();
    ASSERT_NE(local, nullptr);
    const auto calendar = addCalendar(*local, QStringLiteral("Errands"));
    ASSERT_TRUE(local->save());

    LWCalendarViewController controller;
    controller.view();
    const QTimeZone berlin("Europe/Berlin");
    controller.setCurrentDate(QDateTime(QDate(2024, 9, 11), QTime(12, 0), berlin));
    // Every grid has shown this page once.
    controller.setViewType(LWCalendarMonthViewType);
    controller.setViewType(LWCalendarDayViewType);
    controller.setViewType(LWCalendarWeekViewType);
    // Both counts are read while the week is shown, after the month and day grids were filled for
    // this page.
    const qsizetype monthBefore = controller.monthView()->numberOfEvents();
    const qsizetype dayBefore = controller.dayMultidayView()->numberOfEvents();

    const auto event = addEvent(*local, *calendar, QStringLiteral("Post office"),
        QDateTime(QDate(2024, 9, 11), QTime(9, 0), berlin),
        QDateTime(QDate(2024, 9, 11), QTime(10, 0), berlin));
    ASSERT_TRUE(local->save());
    QCoreApplication::processEvents();

    // Neither grid was showing when the event was saved, so each has to catch up when it is
    // switched to and must not keep its old contents.
    controller.setViewType(LWCalendarMonthViewType);
    EXPECT_EQ(controller.monthView()->numberOfEvents(), monthBefore + 1);
    controller.setViewType(LWCalendarDayViewType);
    EXPECT_EQ(controller.dayMultidayView()->numberOfEvents(), dayBefore + 1);

    // Moved to another month while the day is shown, it leaves the month.
    event->setStartDate(QDateTime(QDate(2024, 10, 16), QTime(9, 0), berlin));
    event->setEndDate(QDateTime(QDate(2024, 10, 16), QTime(10, 0), berlin));
    // 16 October lies beyond the days of neighbouring months that a September page can show, so
    // the event must leave the grid and not just move within it.
    ASSERT_TRUE(local->updateRecord(event));
    ASSERT_TRUE(local->save());
    QCoreApplication::processEvents();
    controller.setViewType(LWCalendarMonthViewType);
    EXPECT_EQ(controller.monthView()->numberOfEvents(), monthBefore);

    ASSERT_TRUE(local->removeRecord(calendar));
    ASSERT_TRUE(local->save());
}

TEST_F(LWCalendarViewControllerTest, ANewEventAtDawnScrollsTheWeekToIt)
{
    QKLibrary* local = connectedLocalLibrary();
    ASSERT_NE(local, nullptr);
    const auto calendar = addCalendar(*local, QStringLiteral("Early"));
    ASSERT_TRUE(local->save());

    LWCalendarViewController controller;
    controller.view();
    controller.setViewType(LWCalendarWeekViewType);
    QWidget* page = controller.viewOfType(LWCalendarWeekViewType);
    // The frame of the event is measured further down, which needs a page with a real size on the
    // screen.
    page->resize(1000, 700);
    page->show();
    const QTimeZone berlin("Europe/Berlin");
    controller.setCurrentDate(QDateTime(QDate(2024, 9, 11), QTime(12, 0), berlin));
    // A calendar is selected beforehand because a new event needs one to go into.
    controller.selectCalendarTableItemWithUniqueID(calendar->uniqueId());
    QKMultidayView* week = controller.weekMultidayView();
    // The grid is scrolled to hour 8 first, so that an event at 5 o'clock has to bring it back up.
    week->scrollHourToVisible(8);
    QCoreApplication::processEvents();

    const QKRecordRef made = controller.addNewActivityOfClass(LWActivityKind::Event,
        QDateTime(QDate(2024, 9, 11), QTime(5, 0), berlin),
        QDateTime(QDate(2024, 9, 11), QTime(6, 0), berlin), QStringLiteral("Run"), false);
    ASSERT_TRUE(made);
    const QRectF frame = week->frameForEvent(made);
    ASSERT_FALSE(frame.isEmpty());
    // The event has to lie wholly between the top of the time area and the lower edge of the grid;
    // touching the visible part is not enough.
    EXPECT_GE(frame.top(), week->timeAreaTop());
    EXPECT_LE(frame.bottom(), week->height());
    // Closes the other visible top-level windows, so that nothing opened along with the new event
    // stays on the screen for later tests.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != page && window->isVisible())
            window->close();

    ASSERT_TRUE(local->removeRecord(calendar));
    ASSERT_TRUE(local->save());
}

TEST(LWCalendarViewControllerLayout, SnapsAndZooms)
{
    const double month = 152;
    const double button = 20;
    // The height passed in leaves out the button strip, while the result includes it. For 2.4
    // months, 364.8 points go in and 2 × 152 + 20 = 324 come out. A half rounds up, so 2.5 gives
    // 3.
    const struct {
        double shownMonths;
        int rows;
        double expectedMonths;
    } snaps[] = { { 0.5, 1, 1 }, { 2.4, 3, 2 }, { 2.5, 3, 3 }, { 3.0, 3, 3 } };
    for (const auto& c : snaps)
        EXPECT_DOUBLE_EQ(
            LWCalendarViewController::snappedMiniMonthsHeight(month, c.shownMonths * month, button, c.rows),
            c.expectedMonths * month + button)
            << c.shownMonths;
    // A zoom close to 1 is pulled to exactly 1; 0.96 is near enough and 1.05 is not.
    EXPECT_DOUBLE_EQ(LWCalendarViewController::snappedZoom(0.96), 1.0);
    EXPECT_DOUBLE_EQ(LWCalendarViewController::snappedZoom(1.05), 1.05);
    // Both values follow 2·z²: 2 × 1.5 × 1.5 = 4.5 and 2 × 0.5 × 0.5 = 0.5.
    EXPECT_DOUBLE_EQ(LWCalendarViewController::monthZoom(1.5), 4.5);
    EXPECT_DOUBLE_EQ(LWCalendarViewController::monthZoom(0.5), 0.5);
}

TEST_F(LWCalendarViewControllerTest, ResizingTheWindowChangesOnlyTheContentAndWidthsKeepTheTotal)
{
    LWCalendarViewController controller;
    QWidget* view = controller.view();
    view->show();
    QCoreApplication::processEvents();
    platform::SplitView* day = controller.splitViewOfType(LWCalendarDayViewType);
    const std::vector<double> before = day->subviewLengths();
    view->resize(view->width() + 200, view->height());
    QCoreApplication::processEvents();
    const std::vector<double> after = day->subviewLengths();
    // Index 0 is the sidebar, 1 the content and 2 the tasks pane. The content in the middle takes
    // up all 200 points of the wider window.
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[2], before[2]);
    EXPECT_EQ(after[1], before[1] + 200);

    const double total = totalWidth(day);
    // Two widths are set and the total is kept, so the tasks pane has to take up the difference.
    controller.setCalendarTableWidth(220, 500);
    EXPECT_EQ(day->subviewLengths()[0], 220);
    EXPECT_EQ(day->subviewLengths()[1], 500);
    EXPECT_NEAR(totalWidth(day), total, 1.0) << "the dividers' pixel aside";
    // The first divider cannot go below the width of one mini month, whatever smaller value is
    // proposed. The second gets 17 points on top of the proposed 300.
    EXPECT_EQ(controller.constrainMinCoordinate(day, 10, 0), LWMiniCalendarCell::cellSize().width());
    EXPECT_EQ(controller.constrainMinCoordinate(day, 300, 1), 317);
}

TEST_F(LWCalendarViewControllerTest, TheGoToSheetTakesThePickedDate)
{
    LWCalendarViewController controller;
    QWidget* view = controller.view();
    view->show();
    controller.setCurrentDate(QDateTime(QDate(2024, 2, 1), QTime(9, 0)));
    controller.goToDayClicked();
    // The sheet is looked up by its object name first and otherwise as the sheet attached to the
    // window.
    auto* sheet = view->window()->findChild<QDialog*>(QStringLiteral("GoToSheet"));
    if (!sheet)
        sheet = platform::Sheet::attachedSheet(view->window());
    ASSERT_NE(sheet, nullptr);
    auto pickers = sheet->findChildren<platform::DatePicker*>();
    ASSERT_EQ(pickers.size(), 2);
    // Only the first of the two pickers is set, and its date is the one that has to be taken over.
    pickers.first()->setDateValue(QDateTime(QDate(2025, 7, 14), QTime(9, 0)));
    controller.sheetOKClicked();
    // The event loop runs once before the date is read, so that whatever the closing sheet still
    // has to deliver can arrive.
    QCoreApplication::processEvents();
    EXPECT_EQ(controller.currentDate().date(), QDate(2025, 7, 14));
}

TEST_F(LWCalendarViewControllerTest, TheWeeksPanelProposesThreeWeeksAndTheMonthShowsThem)
{
    LWCalendarViewController controller;
    controller.view()->show();
    controller.setViewType(LWCalendarMonthViewType);
    // The clocks change on 31 March within the proposed weeks.
    const QDateTime now(QDate(2024, 3, 20), QTime(9, 0));
    controller.setCurrentDate(now);
    controller.numberOfWeeksClicked();
    QWidget* panel = controller.numberOfWeeksPanel();
    ASSERT_NE(panel, nullptr);
    auto* from = panel->findChild<LWMiniCalendarView*>(QStringLiteral("NumberOfWeeksFrom"));
    auto* to = panel->findChild<LWMiniCalendarView*>(QStringLiteral("NumberOfWeeksTo"));
    auto* show = panel->findChild<platform::RadioMatrix*>();
    ASSERT_TRUE(from && to && show);
    const LWCalendarPageDates dates = controller.pageDates();
    // Both ends stand on the last day of their week. The second lies two weeks after the first,
    // which makes three weeks with both ends counted.
    EXPECT_EQ(from->dateValue(), dates.lastDayOfWeek(now));
    EXPECT_EQ(to->dateValue(), dates.lastDayOfWeek(dates.add(now, UCAL_WEEK_OF_YEAR, 2)));
    EXPECT_EQ(show->selectedRow(), 0);
    EXPECT_FALSE(from->isEnabled()) << "the whole month is chosen";
    // Row 1 chooses a range of weeks and with it enables the picker, which is off while the whole
    // month is chosen.
    show->performClickOnRow(1);
    EXPECT_TRUE(from->isEnabled());

    // A month on, the first week would pass the last: it is held there, and back again.
    auto* arrows = panel->findChild<platform::SegmentedControl*>(QStringLiteral("NumberOfWeeksFromArrows"));
    ASSERT_NE(arrows, nullptr);
    // Segment 1 moves the first week a month on, past the last week two weeks away.
    arrows->performClick(1);
    EXPECT_EQ(from->dateValue(), to->dateValue());
    from->setDateValue(now);
    // Setting the date from code does not report a click, so the control's action is called by
    // hand.
    controller.noWeeksControlClicked(from);

    platform::Sheet::endSheet(static_cast<QDialog*>(panel), 1);
    QCoreApplication::processEvents();
    const auto place = controller.superMonthViewPlace();
    ASSERT_TRUE(place);
    // The stored length is the distance from the first week to the last, so 2 here goes with three
    // rows in the grid.
    EXPECT_EQ(place->weekLength, 2u);
    EXPECT_EQ(place->dateOrigin.value(QStringLiteral("weekOfYear")).toInt(), dates.weekOfDate(now).week);
    EXPECT_EQ(controller.monthView()->numberOfRows(), 3) << "three weeks shown";

    // Reopened, it shows the range; the whole month removes it.
    controller.numberOfWeeksClicked();
    // The widgets found earlier are used again here, so the panel has to be the same object when
    // it is reopened.
    EXPECT_EQ(show->selectedRow(), 1);
    EXPECT_EQ(from->dateValue(), dates.lastDayOfWeek(now));
    EXPECT_EQ(to->dateValue(), dates.lastDayOfWeek(dates.add(now, UCAL_WEEK_OF_YEAR, 2)));
    // Choosing the whole month does not clear the range by itself in this test: the sheet is ended
    // with 1 first, and the stored place is read after that.
    show->performClickOnRow(0);
    platform::Sheet::endSheet(static_cast<QDialog*>(panel), 1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(controller.superMonthViewPlace());
}

TEST_F(LWCalendarViewControllerTest, EveryViewTypeDraws)
{
    LWCalendarViewController controller;
    QWidget* first = controller.view();
    first->show();
    // The loop runs through the numbers from the day to the journal type, so a view type numbered
    // between them is drawn as well.
    for (qint32 type = LWCalendarDayViewType; type <= LWCalendarJournalViewType; ++type) {
        controller.setViewType(type);
        QWidget* view = controller.viewOfType(type);
        view->resize(1000, 700);
        view->show();
        QCoreApplication::processEvents();
        const QImage grab = view->grab().toImage();
        ASSERT_FALSE(grab.isNull()) << type;
        // Something is drawn: the picture is not one colour.
        const QRgb corner = grab.pixel(2, 2);
        // Each seventh pixel in both directions is enough to find a second colour, and the loops
        // stop at the first one found.
        bool varied = false;
        for (int y = 0; y < grab.height() && !varied; y += 7)
            for (int x = 0; x < grab.width() && !varied; x += 7)
                varied = grab.pixel(x, y) != corner;
        EXPECT_TRUE(varied) << type;
        // The page is hidden again so that just one is on the screen at a time.
        view->hide();
    }
}

TEST_F(LWCalendarViewControllerTest, SelectingAnEventSelectsItsCalendarWhichHighlightsIt)
{
    QKLibrary* local = connectedLocalLibrary();
    ASSERT_NE(local, nullptr);
    const auto calendar = addCalendar(*local, QStringLiteral("Club"));
    const QTimeZone berlin("Europe/Berlin");
    const auto event = addEvent(*local, *calendar, QStringLiteral("Match"),
        QDateTime(QDate(2024, 4, 2), QTime(18, 0), berlin),
        QDateTime(QDate(2024, 4, 2), QTime(20, 0), berlin));
    ASSERT_TRUE(local->save());

    LWCalendarViewController controller;
    controller.view();
    // No calendar is selected yet, so the event is not highlighted. This makes the check after the
    // selection meaningful.
    EXPECT_FALSE(controller.multidayViewShouldHighlightEvent(controller.dayMultidayView(), event));
    // The controller is told of the selection in the way a grid reports it, without a click.
    controller.multidayViewEventsWereSelected(controller.dayMultidayView(), { event }, 1);
    ASSERT_NE(controller.selectedCalendar(), nullptr);
    EXPECT_EQ(controller.selectedCalendar()->uniqueId(), calendar->uniqueId());
    // The highlight follows the selected calendar, which was set through the event and not through
    // the sidebar.
    EXPECT_TRUE(controller.multidayViewShouldHighlightEvent(controller.dayMultidayView(), event));
    EXPECT_EQ(controller.selectedCalendarEvents(), QKRecordList { event });

    ASSERT_TRUE(local->removeRecord(calendar));
    ASSERT_TRUE(local->save());
}

TEST_F(LWCalendarViewControllerTest, AGroupHoldsItsCalendarsInTheSidebar)
{
    QKLibrary* local = connectedLocalLibrary();
    ASSERT_NE(local, nullptr);
    const auto calendar = addCalendar(*local, QStringLiteral("Choir"));
    auto group = std::make_shared<QKDMCalendarGroup>();
    group->setTitle(QStringLiteral("Leisure"));
    // The group keeps its member by unique id under the name calendars; the calendar is a record
    // of the library in its own right.
    group->addMemberId(QStringLiteral("calendars"), calendar->uniqueId());
    ASSERT_TRUE(local->addRecord(group));
    ASSERT_TRUE(local->save());

    LWCalendarViewController controller;
    controller.view();
    const LWCalendarTableItem* found = nullptr;
    // One pass checks two things: the calendar does not stand directly under a library, and the
    // group does.
    for (const auto& root : controller.calendarTableRoots())
        for (const auto& child : root->children) {
            EXPECT_FALSE(child->record->uniqueId() == calendar->uniqueId())
                << "a grouped calendar sits in its group";
            if (child->kind == LWCalendarTableItem::Group && child->record->uniqueId() == group->uniqueId())
                found = child.get();
        }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->title, "Leisure");
    ASSERT_EQ(found->children.size(), 1);
    EXPECT_EQ(found->children.first()->title, "Choir");
    // Unchecking a group is stored as its calendars: the list holds the calendar's id and not the
    // group's.
    controller.setCheckStateOfItem(found, false);
    EXPECT_EQ(
        controller.uniqueIDsOfUncheckedCalendars().toStringList(), QStringList { calendar->uniqueId() });

    ASSERT_TRUE(local->removeRecord(group));
    ASSERT_TRUE(local->removeRecord(calendar));
    ASSERT_TRUE(local->save());
}

TEST_F(LWCalendarViewControllerTest, TheMiniMonthsCollapseAndComeBack)
{
    LWCalendarViewController controller;
    controller.view();
    controller.setNumberOfMiniCalendarsInMatrix(2);
    EXPECT_EQ(controller.numberOfMiniCalendarsInMatrix(), 2);
    // While the matrix is hidden its number reads 0, but the 2 is remembered and comes back with
    // the second call.
    controller.showOrHideMiniMonths();
    EXPECT_TRUE(controller.isMiniCalendarMatrixHidden());
    EXPECT_EQ(controller.numberOfMiniCalendarsInMatrix(), 0);
    controller.showOrHideMiniMonths();
    EXPECT_FALSE(controller.isMiniCalendarMatrixHidden());
    EXPECT_EQ(controller.numberOfMiniCalendarsInMatrix(), 2);
    // Asking for no months at all counts as hiding the matrix.
    controller.setNumberOfMiniCalendarsInMatrix(0);
    EXPECT_TRUE(controller.isMiniCalendarMatrixHidden());
}

namespace {

// A theme reaches every grid of the tab: the week's day count and grid colour,
// the day grid kept at one day, the month's week numbers in the mini months.
TEST_F(LWCalendarViewControllerTest, ALoadedThemeReachesEveryGrid)
{
    LWCalendarViewController controller;
    controller.view();
    LWCalendarTheme theme(QStringLiteral("Five days"));
    theme.setNumberOfDaysInWeek(5);
    theme.setDayGridColor(platform::Color::colorWithDeviceRed(1, 0, 0, 1));
    theme.setMonthShowWeekOfYear(false);
    controller.loadThemeIntoAllViews(theme);
    EXPECT_EQ(controller.weekMultidayView()->numberOfDays(), 5);
    // The full device red of the theme has to arrive as the same colour in Qt's terms.
    EXPECT_EQ(controller.weekMultidayView()->gridColor(), QColor(Qt::red));
    EXPECT_EQ(controller.dayMultidayView()->numberOfDays(), 1);
    EXPECT_EQ(controller.dayMultidayView()->gridColor(), QColor(Qt::red));
    EXPECT_FALSE(controller.monthView()->drawsWeekInYearNumbers());
    EXPECT_FALSE(controller.miniCalendarMatrix()->cellAtRow(0).drawsWeekInYearNumbers());
}

} // namespace
namespace {

// Several widgets may carry the name, so the first that really is a segmented control is taken.
// The result is null if there is none, and callers assert on it.
platform::SegmentedControl* namedSegments(QWidget* view, const QString& name)
{
    for (QWidget* child : view->findChildren<QWidget*>(name))
        if (auto* control = dynamic_cast<platform::SegmentedControl*>(child))
            return control;
    return nullptr;
}

// Clicks the middle of a segment. Its left edge is the sum of the widths before it: with widths
// 30, 40 and 50, segment 2 is clicked at 30 + 40 + 25 = 95. The segment must exist.
void clickSegment(platform::SegmentedControl* control, int segment)
{
    double x = 0;
    for (int i = 0; i < segment; ++i)
        x += control->widthForSegment(i);
    testing_support::click(
        control, QPointF(x + control->widthForSegment(segment) / 2, control->height() / 2.0));
}

// The split view that holds the calendars table above the mini months is reached as the table's
// parent. The cast gives null if the table ever gets another parent.
platform::SplitView* sidebarSplit(LWCalendarViewController& controller)
{
    return dynamic_cast<platform::SplitView*>(controller.calendarsTable()->parentWidget());
}

// Records are matched by unique id, because the grid may be given another object for the same
// stored record.
bool holds(const QKRecordList& records, const QKRecordRef& record)
{
    return std::any_of(records.begin(), records.end(),
        [&](const QKRecordRef& each) { return each->uniqueId() == record->uniqueId(); });
}

} // namespace

TEST_F(LWCalendarViewControllerTest, TheEventAndTaskSegmentsToggleOnTheirOwnAndFilterTheGrids)
{
    QKLibrary* local = connectedLocalLibrary();
    ASSERT_NE(local, nullptr);
    const auto calendar = addCalendar(*local, QStringLiteral("Errands"));
    const QTimeZone berlin("Europe/Berlin");
    const auto event = addEvent(*local, *calendar, QStringLiteral("Dentist"),
        QDateTime(QDate(2024, 6, 3), QTime(9, 0), berlin),
        QDateTime(QDate(2024, 6, 3), QTime(10, 0), berlin));
    auto task = std::make_shared<QKDMCalendarTask>();
    task->setSummary(QStringLiteral("Post"));
    task->setDueDate(QDateTime(QDate(2024, 6, 3), QTime(12, 0), berlin));
    calendar->addTask(task);
    ASSERT_TRUE(local->addRecordAndChildren(task));
    ASSERT_TRUE(local->save());

    LWCalendarViewController controller;
    QWidget* view = controller.view();
    view->show();
    QCoreApplication::processEvents();
    // Each page has its own control with its own name, so a click on one has to show up in the
    // others.
    platform::SegmentedControl* day = namedSegments(view, QStringLiteral("DayViewEventSegmentedControl"));
    platform::SegmentedControl* week = namedSegments(
        controller.viewOfType(LWCalendarWeekViewType), QStringLiteral("WeekViewEventSegmentedControl"));
    platform::SegmentedControl* list = namedSegments(
        controller.viewOfType(LWCalendarListViewType), QStringLiteral("ListViewEventSegmentedControl"));
    ASSERT_TRUE(day && week && list);
    const QDateTime start(QDate(2024, 6, 3), QTime(0, 0), berlin);
    const QDateTime end(QDate(2024, 6, 3), QTime(23, 59, 59), berlin);
    // Compares one expected state with the controller's two flags, the segments of three pages and
    // what the grids are given, so that each click is checked in all of these places.
    const auto shows = [&](bool events, bool tasks) {
        EXPECT_EQ(controller.dayWeekMonthListViewsShowEvents(), events);
        EXPECT_EQ(controller.dayWeekMonthListViewsShowTasks(), tasks);
        // Day, week and month controls: 1 events, 2 tasks; the list's: 0 and 1.
        for (platform::SegmentedControl* control : { day, week }) {
            EXPECT_FALSE(control->isSelectedForSegment(0)) << "the new-event segment keeps no state";
            EXPECT_EQ(control->isSelectedForSegment(1), events);
            EXPECT_EQ(control->isSelectedForSegment(2), tasks);
        }
        EXPECT_EQ(list->isSelectedForSegment(0), events);
        EXPECT_EQ(list->isSelectedForSegment(1), tasks);
        EXPECT_EQ(
            holds(controller.multidayViewEventsInRange(controller.dayMultidayView(), start, end), event),
            events);
        EXPECT_EQ(holds(controller.multidayViewTasksInRange(controller.weekMultidayView(), start, end), task),
            tasks);
        EXPECT_EQ(holds(controller.monthViewTasksInRange(controller.monthView(), start, end), task), tasks);
        EXPECT_EQ(
            holds(controller.monthViewEventsInRange(controller.monthView(), start, end), event), events);
    };
    // Both kinds are on to begin with. From here each click flips one of them and has to leave the
    // other as it was.
    shows(true, true);
    clickSegment(day, 2);
    shows(true, false);
    clickSegment(day, 1);
    shows(false, false);
    // The list's control has no new-event segment, so its tasks segment is 1 where the day's is 2.
    clickSegment(list, 1);
    shows(false, true);

    // The new-event segment asks for a calendar (none is selected) and stays off.
    int alerts = 0;
    // Counts the alerts in place of the fixture's responder; TearDown puts the earlier one back.
    platform::Alert::setResponderForTesting([&alerts](platform::Alert&) {
        ++alerts;
        return qint64(platform::AlertFirstButtonReturn);
    });
    clickSegment(day, 0);
    EXPECT_EQ(alerts, 1);
    shows(false, true);

    ASSERT_TRUE(local->removeRecord(calendar));
    ASSERT_TRUE(local->save());
}

TEST_F(LWCalendarViewControllerTest, ADividerDragStoresTheWidthsAndTheWindowKeepsRoomForTheSidePanes)
{
    LWCalendarViewController controller;
    QWidget* view = controller.view();
    view->resize(1000, 700);
    view->show();
    QCoreApplication::processEvents();
    platform::SplitView* day = controller.splitViewOfType(LWCalendarDayViewType);
    const double divider = day->positionOfDivider(0);
    // The divider is dragged in two steps of 20 points, and the sidebar has to end up exactly 40
    // points wider.
    testing_support::drag(day, { { divider, 300 }, { divider + 20, 300 }, { divider + 40, 300 } });
    const std::vector<double> lengths = day->subviewLengths();
    EXPECT_EQ(lengths[0], divider + 40);
    // The stored widths are read without another call to the controller, so the drag itself has to
    // record them.
    EXPECT_EQ(controller.calendarTableWidth(), lengths[0]);
    EXPECT_EQ(controller.eventColumnWidth(), lengths[1]);

    view->resize(1200, 700);
    QCoreApplication::processEvents();
    // The smallest window still holds both side panes and 17 points more. The lengths are
    // fractional and a minimum is a whole number, hence the rounding up.
    EXPECT_EQ(view->minimumWidth(), int(std::ceil(lengths[0] + lengths[2] + 17)));
    EXPECT_EQ(day->subviewLengths()[2], lengths[2]) << "the tasks pane keeps its width";
}

TEST_F(LWCalendarViewControllerTest, TheWidthsSavedWithTheTabAreThoseOnTheScreen)
{
    // The page of a view type on the screen, as the window shows it.
    const auto show = [](LWCalendarViewController& controller, qint32 type, int width) {
        controller.view();
        // The type is switched before its page is sized and shown, and the event loop then runs so
        // that the widths read afterwards are final.
        controller.setViewType(type);
        QWidget* page = controller.viewOfType(type);
        page->resize(width, 700);
        page->show();
        QCoreApplication::processEvents();
        return page;
    };
    LWCalendarViewController controller;
    QWidget* page = show(controller, LWCalendarWeekViewType, 1000);
    const std::vector<double> week = controller.splitViewOfType(LWCalendarWeekViewType)->subviewLengths();
    // No divider has been touched, so these widths come from the layout alone.
    EXPECT_EQ(controller.calendarTableWidth(), week[0]);
    EXPECT_EQ(controller.eventColumnWidth(), week[1]);

    page->resize(1200, 700);
    QCoreApplication::processEvents();
    const std::vector<double> wider = controller.splitViewOfType(LWCalendarWeekViewType)->subviewLengths();
    EXPECT_GT(wider[1], week[1]);
    // A resized window changes the stored content width too; without that a saved tab would come
    // back with the width from before.
    EXPECT_EQ(controller.eventColumnWidth(), wider[1]);

    // Restored into a tab of the same size, the grid keeps its width.
    const double table = controller.calendarTableWidth();
    const double content = controller.eventColumnWidth();
    LWCalendarViewController restored;
    show(restored, LWCalendarWeekViewType, 1200);
    // The widths are set once the page has its full size, because they have to share out the width
    // that is there.
    restored.setCalendarTableWidth(table, content);
    QCoreApplication::processEvents();
    EXPECT_EQ(restored.splitViewOfType(LWCalendarWeekViewType)->subviewLengths()[1], content);
}

TEST_F(LWCalendarViewControllerTest, TheMonthsTitleInItsBottomBarIsNotCut)
{
    LWCalendarViewController controller;
    controller.view();
    controller.setCurrentDate(QDateTime(QDate(2024, 9, 11), QTime(12, 0), QTimeZone("Europe/Berlin")));
    controller.setViewType(LWCalendarMonthViewType);
    // As narrow as a first window leaves it.
    QWidget* page = controller.viewOfType(LWCalendarMonthViewType);
    page->resize(720, 480);
    page->show();
    QCoreApplication::processEvents();
    // The expected title is built with the user's locale, since the month's name depends on it.
    const QString title = QLocale().toString(QDate(2024, 9, 1), QStringLiteral("MMMM yyyy"));
    QLabel* label = nullptr;
    // The label is found by its text, passing over any that is hidden within the page.
    for (QLabel* candidate : page->findChildren<QLabel*>())
        if (candidate->text() == title && candidate->isVisibleTo(page))
            label = candidate;
    ASSERT_TRUE(label) << title.toStdString();
    // The text's own width in the label's font is the least that shows it whole.
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(title));
}

TEST_F(LWCalendarViewControllerTest, TheMiniMonthsSnapToWholeMonthsAnimatedAndCollapseToNothing)
{
    LWCalendarViewController controller;
    QWidget* view = controller.view();
    view->resize(1000, 900);
    view->show();
    QCoreApplication::processEvents();
    platform::SplitView* sidebar = sidebarSplit(controller);
    ASSERT_NE(sidebar, nullptr);
    QWidget* miniMonths = sidebar->subviews().back();
    platform::SegmentedControl* segments
        = namedSegments(view, QStringLiteral("DayViewCalendarSegmentedControl"));
    ASSERT_NE(segments, nullptr);
    const double month = LWMiniCalendarCell::cellSize().height();
    // The part of the pane that is not months: a pane showing n months is n × month + 17 high.
    const double strip = 17;
    const struct {
        double shown;
        int months;
    } cases[] = { { 2.4, 2 }, { 2.6, 3 }, { 0.5, 1 } };
    for (const auto& c : cases) {
        const double pane = std::round(c.shown * month + strip);
        // Leaves the panes as a drag would have left them. The two lengths and the divider add up
        // to the sidebar's height; the snapping starts with the call below.
        sidebar->setSubviewLengths({ sidebar->height() - pane - sidebar->dividerThickness(), pane });
        int frames = 0;
        QObject probe;
        // Counts how often the pane is resized: a jump straight to the end would give one, an
        // animation gives more.
        platform::observeResize(miniMonths, &probe, [&frames] { ++frames; });
        controller.splitViewDidEndDrag(sidebar);
        // The end length is read right after the call, so the call must not return before the
        // animation has finished.
        EXPECT_EQ(sidebar->subviewLengths().back(), c.months * month + strip) << c.shown;
        EXPECT_GT(frames, 1) << "animated while the window shows";
        EXPECT_EQ(controller.numberOfMiniCalendarsInMatrix(), c.months) << c.shown;
        EXPECT_EQ(controller.miniCalendarMatrix()->numberOfRows(), c.months);
        // The minimum is made of the months, the strip, the divider and whatever the window has
        // above and below the sidebar.
        EXPECT_EQ(view->minimumHeight(),
            int(std::ceil(
                c.months * month + strip + sidebar->dividerThickness() + view->height() - sidebar->height())))
            << "the window keeps room for the mini months";
        EXPECT_TRUE(segments->isSelectedForSegment(2));
    }

    // 5.66 months over the whole sidebar: a sixth would not fit, so five stay.
    view->resize(1000, 928);
    QCoreApplication::processEvents();
    sidebar->setSubviewLengths({ 0, sidebar->height() - double(sidebar->dividerThickness()) });
    // Guards the numbers of this case: if the size of a mini month changes, this fails first and
    // shows that the window height above needs adjusting.
    ASSERT_NEAR((sidebar->subviewLengths().back() - strip) / month, 5.66, 0.01);
    controller.splitViewDidEndDrag(sidebar);
    EXPECT_EQ(sidebar->subviewLengths().back(), 5 * month + strip);
    EXPECT_EQ(controller.numberOfMiniCalendarsInMatrix(), 5);

    // Hiding also takes the divider away, so the calendars table gets the full height with no gap
    // left below it.
    controller.setMiniCalendarMatrixHidden(true);
    EXPECT_EQ(sidebar->subviewLengths().back(), 0);
    EXPECT_EQ(sidebar->dividerThickness(), 0);
    EXPECT_EQ(sidebar->subviewLengths().front(), sidebar->height());
    EXPECT_FALSE(segments->isSelectedForSegment(2));
    controller.setMiniCalendarMatrixHidden(false);
    EXPECT_EQ(sidebar->subviewLengths().back(), 5 * month + strip) << "as it was before";
    EXPECT_EQ(sidebar->dividerThickness(), 10);
    EXPECT_TRUE(segments->isSelectedForSegment(2));
}

TEST_F(LWCalendarViewControllerTest, ATabClosedWhileTheMiniMonthsSettleIsLeftAlone)
{
    // The controller is made with new because it has to be deleted in the middle of one of its own
    // calls.
    auto* controller = new LWCalendarViewController;
    QWidget* view = controller->view();
    view->resize(1000, 900);
    view->show();
    QCoreApplication::processEvents();
    platform::SplitView* sidebar = sidebarSplit(*controller);
    ASSERT_NE(sidebar, nullptr);
    const double pane = std::round(2.4 * LWMiniCalendarCell::cellSize().height() + 17);
    // The pane is left at 2.4 months, so that ending the drag has to animate it to a whole number.
    sidebar->setSubviewLengths({ sidebar->height() - pane - sidebar->dividerThickness(), pane });
    // The wait after the animation handles events: one of them closes the tab.
    QTimer::singleShot(50, [controller] { delete controller; });
    // There is nothing to compare: the test passes by returning from this call. The controller may
    // be gone by then, and its page and sidebar with it, so none of them may be used afterwards.
    controller->splitViewDidEndDrag(sidebar);
    QCoreApplication::processEvents();
}

TEST_F(LWCalendarViewControllerTest, OnlyWeeksInAScrollViewScrollAndZoom)
{
    LWCalendarViewController controller;
    QWidget* view = controller.view();
    controller.setViewType(LWCalendarMonthViewType);
    // The page is fetched again after the switch, since view() gives the page of the type being
    // shown.
    view = controller.view();
    view->resize(1000, 700);
    view->show();
    QCoreApplication::processEvents();
    QWidget* zoom = view->findChild<QWidget*>(QStringLiteral("ZoomControl"));
    ASSERT_NE(zoom, nullptr);
    EXPECT_TRUE(zoom->isHidden()) << "a whole month fits the window";

    // The range starts in week 10 of 2024; it is used twice below, with scrolling switched on and
    // then off.
    const QVariantMap origin { { "era", 1 }, { "year", 2024 }, { "weekOfYear", 10 } };
    controller.setSuperMonthViewDateOrigin({ origin, 6, true, 1.5f });
    EXPECT_FALSE(zoom->isHidden());
    // At zoom 1.5 a row is at least 70 × 4.5 = 315 points high, so the month grid asks for more
    // than the window has and has to be scrolled.
    const int zoomed = controller.monthView()->minimumHeight();
    EXPECT_GE(zoomed, int(controller.monthView()->numberOfRows() * 70 * 4.5))
        << "rows of 70 points at 2·1.5²";

    // The zoom value is the same as before, but without scrolling it must not ask for any height.
    controller.setSuperMonthViewDateOrigin({ origin, 6, false, 1.5f });
    EXPECT_TRUE(zoom->isHidden()) << "weeks fitted to the window";
    // A minimum of 0 lets the grid shrink to whatever the window offers.
    EXPECT_EQ(controller.monthView()->minimumHeight(), 0);
}

TEST_F(LWCalendarViewControllerTest, TheYearsTitleStandsWholeBesideItsModeControl)
{
    LWCalendarViewController controller;
    controller.view();
    controller.setCurrentDate(QDateTime(QDate(2024, 9, 11), QTime(12, 0), QTimeZone("Europe/Berlin")));
    controller.setViewType(LWCalendarYearViewType);
    QWidget* page = controller.viewOfType(LWCalendarYearViewType);
    page->resize(720, 480);
    page->show();
    QCoreApplication::processEvents();
    QLabel* label = nullptr;
    // The label is found by the year it contains, because the rest of the title may be worded
    // differently.
    for (QLabel* candidate : page->findChildren<QLabel*>())
        if (candidate->text().contains(QLatin1String("2024")) && candidate->isVisibleTo(page))
            label = candidate;
    ASSERT_TRUE(label);
    // A longer title, as another calendar system writes it.
    label->setText(label->text() + QStringLiteral(" Anno Persico"));
    // A change of one point in width makes the page lay itself out again for the longer title.
    page->resize(721, 480);
    QCoreApplication::processEvents();
    // The area inside the label's margins is what counts, since the text is drawn there.
    EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()));
    // Only widgets with the same parent are compared, because their geometries share one
    // coordinate system.
    for (QWidget* sibling : label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (sibling != label && sibling->isVisibleTo(page))
            EXPECT_FALSE(sibling->geometry().intersects(label->geometry()))
                << sibling->metaObject()->className() << " " << sibling->objectName().toStdString();
}
