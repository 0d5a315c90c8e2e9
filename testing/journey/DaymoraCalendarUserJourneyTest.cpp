// Daymora's calendar as a new user tries it, with real input on the screen:
// an event drawn in the week grid, named and given an alarm, shows in the
// week, the day and the month and again after a relaunch; dragged to another
// day it moves there and Undo moves it back.
#include "testing/journey/CalendarJourneyFixture.h"

#include "frameworks/QKDataModel/QKCalendarAlarm.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace journey {
namespace {

// Two fixtures drive the calendar with real input and compare what the screen shows with what the
// library has stored. Screen lookups pass a finder over a widget map to need, while stored records
// are read through a library opened anew for each read. Tests that aim at a time of day save the
// anchor event before the launch, then take the grid and the anchor from the week view and hand
// both to pointAt. The second fixture adds a probe path through the environment, by which a test
// watches the alarm service running as a separate process.
const QString weekGrid = QStringLiteral("WeekMultidayView");
// Today's event from noon to one, whose place in the week grid tells where
// the hours and today's column are.
const QString anchorSummary = QStringLiteral("Piano lesson");

class DaymoraCalendarUserJourney : public CalendarJourneyFixture {
protected:
    // The activity as saved, read by a library that lives until the next read.
    template <typename Activity>
    std::shared_ptr<Activity> storedActivity(QKRecordList (QKLibrary::*records)(), const QString& summary)
    {
        // Opening the library again for each read lets a test see what the running program has
        // saved since the last one. The assignment lets go of the previous library, so finish with
        // a record from one read before starting the next.
        _reader = openLocalLibrary();
        // The member pointer chooses the list, events or tasks, and the cast passes over records
        // of another type. The first one with the summary wins; without a match the result is
        // null.
        for (const QKRecordRef& record : ((*_reader).*records)())
            if (auto activity = qkRecordCast<Activity>(record); activity && activity->summary() == summary)
                return activity;
        return nullptr;
    }
    std::shared_ptr<QKDMCalendarEvent> storedEvent(const QString& summary)
    {
        return storedActivity<QKDMCalendarEvent>(&QKLibrary::calendarEvents, summary);
    }

    // Turns the wheel over the window's scroll bar (a pop-up under the
    // pointer would take the turns) until the widget lies inside it, above
    // its buttons.
    WidgetEntry scrollTo(const WidgetEntry& window, const QString& objectName,
        const QString& className = QStringLiteral("QComboBox"))
    {
        // Name and class both have to match, so a widget of another class that shares the object
        // name is not taken for the pop-up.
        const auto find = [&](const WidgetMap& m) {
            return m.find(
                [&](const WidgetEntry& e) { return e.objectName == objectName && e.className == className; });
        };
        const QPoint bar(window.rect.right() - 12, window.rect.center().y());
        // Each turn looks the widget up again because its rectangle moves with the scrolling, and
        // twelve turns bound the loop if it never comes into place.
        for (int turn = 0; turn < 12; ++turn) {
            const WidgetEntry entry = need(objectName, find);
            // In a window from 100 to 700 the widget has to start below 130 and end above 640,
            // which leaves the lower strip to the buttons.
            if (entry.rect.top() > window.rect.top() + 30 && entry.rect.bottom() < window.rect.bottom() - 60)
                return entry;
            // Buttons 4 and 5 are the wheel's up and down in X11: up when the widget starts above
            // the window, down otherwise.
            input().click(bar, entry.rect.top() < window.rect.top() ? 4 : 5);
        }
        shot(QStringLiteral("not-scrolled-to-") + objectName);
        saveMap(QStringLiteral("not-scrolled-to-") + objectName);
        // This failure is not fatal: the test goes on with the widget wherever it is, and the
        // picture and the map saved before it show how far the scrolling came.
        ADD_FAILURE() << objectName.toStdString() << " not brought into the window";
        return need(objectName, find);
    }

    // Picks the entry of a pop-up by its text.
    void choose(const WidgetEntry& popUp, const QString& item)
    {
        click(popUp);
        // Only rows count, so a label or the closed pop-up showing the same text is not clicked in
        // place of the item.
        click(need(QStringLiteral("the item ") + item, [&item](const WidgetMap& m) {
            return m.find([&item](const WidgetEntry& e) {
                return e.kind.endsWith(QLatin1String("row")) && e.text == item;
            });
        }));
    }

    QList<WidgetEntry> rowsOf(const QString& view, const QString& summary)
    {
        // Takes a single map without waiting. An empty list can mean that no map was had or that
        // no row matched, so the tests repeat the call inside need until the number is right.
        const auto map = app().map();
        if (!map)
            return {};
        return map->findAll([&](const WidgetEntry& e) {
            return e.kind.endsWith(QLatin1String("row")) && e.objectName == view && e.text == summary;
        });
    }

    std::shared_ptr<QKDMCalendarTask> storedTask(const QString& summary)
    {
        return storedActivity<QKDMCalendarTask>(&QKLibrary::calendarTasks, summary);
    }

    // Keeps the library of the latest read open while a test looks at the record it got. It is
    // replaced by each call of storedActivity.
    std::unique_ptr<QKLibrary> _reader;

    // Call it right after launchProgram: it gives the first window a long limit of its own, as the
    // program is still starting then, and returns once the week grid is there.
    void openWeek()
    {
        needObject(QStringLiteral("OrganizerWindow"), 60000);
        click(needText(QStringLiteral("View"), QStringLiteral("action")));
        click(needText(QStringLiteral("Week"), QStringLiteral("action")));
        needObject(weekGrid);
    }

    // Waits for the grid of the chosen view, so a caller can look for its rows straight away.
    void chooseView(const QString& title, const QString& grid)
    {
        click(needText(QStringLiteral("View"), QStringLiteral("action")));
        click(needText(title, QStringLiteral("action")));
        needObject(grid);
    }

    // The point of the week grid at the time of today, found from the anchor
    // event; columnOffset moves it by whole days.
    QPoint pointAt(const WidgetEntry& grid, const WidgetEntry& anchor, QTime time, int columnOffset = 0) const
    {
        // The anchor lasts one hour, so its height gives the scale; the pixel added makes a height
        // of 47 count as an hour of 48.
        const double hour = anchor.rect.height() + 1;
        // Negative before noon: ten o'clock gives -120 minutes. With the anchor's top at 500 and
        // an hour of 48, the point lies at 500 - 96 + 2 = 406.
        const double minutes = QTime(12, 0).secsTo(time) / 60.0;
        // Leaves 44 pixels of the width out of the seven day columns: a grid 744 wide has columns
        // of 100.
        const double column = (grid.rect.width() - 44) / 7.0;
        // The two pixels added put the point just inside the time slot and not on its upper line.
        return QPoint(int(anchor.center().x() + columnOffset * column),
            int(anchor.rect.top() + minutes / 60.0 * hour + 2));
    }

    // A row of the grid with the summary that lies apart from the place given.
    WidgetEntry needRowAway(const QString& view, const QString& summary, const QRect& from)
    {
        return need(summary + QStringLiteral(" moved in ") + view,
            [&](const WidgetMap& map) -> std::optional<WidgetEntry> {
                const auto row = map.row(view, summary);
                // Only the horizontal distance counts, so an event that merely changed its hour
                // has not moved in this sense. The limits here and in needRowAt leave a gap: a row
                // 8 pixels off is neither away nor back, which keeps a drag or a return in
                // progress from matching.
                if (row && std::abs(row->rect.left() - from.left()) > 10)
                    return row;
                return std::nullopt;
            });
    }

    WidgetEntry needRowAt(const QString& view, const QString& summary, const QRect& at)
    {
        return need(summary + QStringLiteral(" back in ") + view,
            [&](const WidgetMap& map) -> std::optional<WidgetEntry> {
                const auto row = map.row(view, summary);
                if (row && std::abs(row->rect.left() - at.left()) <= 4)
                    return row;
                return std::nullopt;
            });
    }

    // Matches by window class and not by title, so it finds the window of a new event and of a new
    // task alike. Tests use it both to wait for the window and, with waitUntilGone, for its
    // closing.
    std::optional<WidgetEntry> eventWindow(const WidgetMap& map) const
    {
        return map.find([](const WidgetEntry& e) {
            return e.kind == QLatin1String("window")
                && e.className == QLatin1String("LWActivityWindowController");
        });
    }
};

// Daymora with the alarm service it starts listening at a probe of its own.
class DaymoraChimewellJourney : public DaymoraCalendarUserJourney {
protected:
    void SetUp() override
    {
        DaymoraCalendarUserJourney::SetUp();
        // The base fixture may have skipped or failed the test; then the environment is left
        // untouched.
        if (IsSkipped() || HasFatalFailure())
            return;
        _startedProbe = QDir(QDir::tempPath()).filePath(QStringLiteral("probe-chimewell-started-by-daymora"));
        // A process receives its environment when it starts, so this has to be set before the test
        // body launches the program.
        qputenv("SUITE_WIDGET_PROBE_OF_STARTED", _startedProbe.toLocal8Bit());
    }
    void TearDown() override
    {
        // Removed again so that programs started by later tests in the same process do not get
        // this path. Removing it does no harm when SetUp returned before setting it.
        qunsetenv("SUITE_WIDGET_PROBE_OF_STARTED");
        DaymoraCalendarUserJourney::TearDown();
    }

    // What Chimewell shows, polled until it matches and stands still.
    std::optional<WidgetEntry> waitInChimewell(
        const std::function<std::optional<WidgetEntry>(const WidgetMap&)>& find, int milliseconds) const
    {
        // The loop body runs before the deadline is looked at, but a match needs two passes, so a
        // limit of 0 ends without a result.
        const QDeadlineTimer deadline(milliseconds);
        std::optional<WidgetEntry> previous;
        do {
            // Without a map, for instance while the service is still starting, the pass is skipped
            // and the next one tries again. A failed query therefore never counts as a window that
            // has gone.
            if (const std::optional<WidgetMap> map = WidgetMap::query(_startedProbe)) {
                std::optional<WidgetEntry> found = find(*map);
                // Accepts a widget only when two finds in a row have the same rectangle, so a
                // click aimed at it does not miss a window still moving. A finder that reports an
                // absence with a blank entry also passes here on its second find, as two blank
                // rectangles are equal.
                if (found && previous && found->rect == previous->rect)
                    return found;
                previous = found;
            }
            QThread::msleep(150);
        } while (!deadline.hasExpired());
        return std::nullopt;
    }

    // Filled by SetUp and read by waitInChimewell; it is apart from the probe through which app()
    // is asked.
    QString _startedProbe;
};

TEST_F(DaymoraCalendarUserJourney, AnEventDrawnInTheWeekShowsInEveryViewAndAfterARelaunch)
{
    saveCalendar(QStringLiteral("Home"), anchorSummary);
    launchProgram(QStringLiteral(DAYMORA_STAGED_EXECUTABLE), QStringLiteral("draw"));
    openWeek();
    click(needRow(QStringLiteral("CalendarsTable"), QStringLiteral("Home")));
    const WidgetEntry grid = needObject(weekGrid);
    const WidgetEntry anchor = needRow(weekGrid, anchorSummary);
    shot(QStringLiteral("week-before"));

    // From ten to eleven in the morning of today.
    input().drag(pointAt(grid, anchor, QTime(10, 0)), pointAt(grid, anchor, QTime(10, 50)));
    need(QStringLiteral("the new event's window"), [this](const WidgetMap& m) { return eventWindow(m); });
    shot(QStringLiteral("drawn"));
    // The window opens on its selected summary: typing replaces it.
    type(QStringLiteral("Team meeting"));
    click(needObject(QStringLiteral("addAlarm")));
    // Rings a minute from now: that many minutes before or after the start.
    const QDateTime start(QDate::currentDate(), QTime(10, 0));
    // Positive when the alarm comes before the start, negative after it. At 09:29:30 there are
    // 1770 seconds left from a minute later, so 29 minutes before; at 14:00 the result is -241, so
    // 241 minutes after.
    const qint64 minutes = QDateTime::currentDateTime().addSecs(60).secsTo(start) / 60;
    // The amount is found by its place: the spin box whose centre lies within 6 pixels of the
    // height of the word "minutes". Other spin boxes in the window lie on other lines.
    const WidgetEntry amount = need(QStringLiteral("the alarm's amount"), [](const WidgetMap& m) {
        const auto unit = m.byText(QStringLiteral("minutes"));
        return unit ? m.find([&unit](const WidgetEntry& e) {
            return e.className == QLatin1String("QSpinBox")
                && std::abs(e.center().y() - unit->center().y()) < 6;
        })
                    : std::nullopt;
    });
    click(amount);
    key(QStringLiteral("ctrl+a"));
    type(QString::number(std::abs(minutes)));
    // The field takes only the amount, so the direction has to be chosen apart from it. With 0
    // minutes the preset "before" can stay.
    if (minutes < 0) {
        click(needText(QStringLiteral("before")));
        click(needText(QStringLiteral("after"), QStringLiteral("row")));
    }
    shot(QStringLiteral("named-with-alarm"));
    click(needText(QStringLiteral("Done")));
    // Waits for the window to go, so that the row looked up next is the one in the grid and
    // nothing covers it.
    EXPECT_TRUE(app().waitUntilGone([this](const WidgetMap& m) { return eventWindow(m); }));
    const WidgetEntry drawn = needRow(weekGrid, QStringLiteral("Team meeting"));
    EXPECT_LT(drawn.rect.bottom(), anchor.rect.top()) << "the event lies above noon's";
    EXPECT_NEAR(drawn.rect.left(), anchor.rect.left(), 4) << "the event lies on today";
    shot(QStringLiteral("week-with-event"));

    chooseView(QStringLiteral("Day"), QStringLiteral("DayMultidayView"));
    needRow(QStringLiteral("DayMultidayView"), QStringLiteral("Team meeting"));
    shot(QStringLiteral("day-with-event"));
    chooseView(QStringLiteral("Month"), QStringLiteral("MonthGrid"));
    needRow(QStringLiteral("MonthGrid"), QStringLiteral("Team meeting"));
    shot(QStringLiteral("month-with-event"));
    // The program quits before the library is read, so the checks below see what is left after a
    // complete session.
    key(QStringLiteral("ctrl+q"));
    expectCleanExit(app());

    const auto stored = storedEvent(QStringLiteral("Team meeting"));
    ASSERT_TRUE(stored) << "the named event was saved";
    EXPECT_EQ(stored->startDate(), start);
    EXPECT_EQ(stored->endDate(), start.addSecs(3600));
    ASSERT_EQ(stored->alarms().size(), 1);
    const auto alarm = qkRecordCast<QKCalendarAlarm>(stored->alarms().first());
    ASSERT_TRUE(alarm);
    // The stored duration counts from the start with the opposite sign: 29 minutes before is -1740
    // seconds, 241 minutes after is 14460.
    EXPECT_EQ(alarm->triggerDuration(), -minutes * 60);

    // The second launch gets no new data from the test, so the event in its week grid can only
    // come from what the first session saved.
    launchProgram(QStringLiteral(DAYMORA_STAGED_EXECUTABLE), QStringLiteral("relaunched"));
    openWeek();
    needRow(weekGrid, QStringLiteral("Team meeting"));
    shot(QStringLiteral("week-after-relaunch"));
    key(QStringLiteral("ctrl+q"));
    expectCleanExit(app());
}

TEST_F(DaymoraCalendarUserJourney, AnEventDraggedToAnotherDayMovesAndUndoMovesItBack)
{
    saveCalendar(QStringLiteral("Home"), anchorSummary);
    launchProgram(QStringLiteral(DAYMORA_STAGED_EXECUTABLE), QStringLiteral("move"));
    openWeek();
    const WidgetEntry grid = needObject(weekGrid);
    const WidgetEntry anchor = needRow(weekGrid, anchorSummary);
    // Toward the middle of the week, so that the day stays in it.
    const double column = (grid.rect.width() - 44) / 7.0;
    // One column to the right if that still lies in the grid, otherwise one to the left. With
    // columns of 100 and a right edge at 743, a centre at 594 moves right, but one at 694 would
    // land at 794 and moves left.
    const int offset = anchor.center().x() + column < grid.rect.right() ? 1 : -1;
    // The drag is level, so only the day should change; the next checks hold the row's top and the
    // stored hour of twelve against that.
    input().drag(anchor.center(), anchor.center() + QPoint(int(offset * column), 0));
    const WidgetEntry moved = needRowAway(weekGrid, anchorSummary, anchor.rect);
    EXPECT_NEAR(moved.rect.top(), anchor.rect.top(), 2) << "the time of day stays";
    shot(QStringLiteral("moved"));
    // Read while the program still runs, so the move has to be in the library soon after the drop
    // and not only at quitting.
    const auto stored = storedEvent(anchorSummary);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->startDate(), QDateTime(QDate::currentDate().addDays(offset), QTime(12, 0)));

    click(needText(QStringLiteral("Edit"), QStringLiteral("action")));
    // Matches the beginning of the text, as an Undo entry may go on with the name of the action it
    // takes back.
    click(need(QStringLiteral("the Edit menu's Undo"), [](const WidgetMap& m) {
        return m.find([](const WidgetEntry& e) {
            return e.kind == QLatin1String("action") && e.text.startsWith(QLatin1String("Undo"));
        });
    }));
    needRowAt(weekGrid, anchorSummary, anchor.rect);
    shot(QStringLiteral("undone"));
    key(QStringLiteral("ctrl+q"));
    expectCleanExit(app());
    // Read again after quitting: Undo has to restore the stored date as well as the row on the
    // screen.
    const auto back = storedEvent(anchorSummary);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->startDate(), QDateTime(QDate::currentDate(), QTime(12, 0)));
}

TEST_F(DaymoraCalendarUserJourney, AWeeklyEventShowsOnThreeWeeksAndOneDeletedOccurrenceLeavesTwo)
{
    saveCalendar(QStringLiteral("Home"));
    launchProgram(QStringLiteral(DAYMORA_STAGED_EXECUTABLE), QStringLiteral("repeat"));
    needObject(QStringLiteral("OrganizerWindow"), 60000);
    chooseView(QStringLiteral("Month"), QStringLiteral("MonthGrid"));
    click(needRow(QStringLiteral("CalendarsTable"), QStringLiteral("Home")));
    click(needText(QStringLiteral("File"), QStringLiteral("action")));
    click(needText(QStringLiteral("New Event"), QStringLiteral("action")));
    // The window's rectangle is kept because scrollTo measures against it and turns the wheel at
    // its right edge.
    const WidgetEntry window = need(
        QStringLiteral("the new event's window"), [this](const WidgetMap& m) { return eventWindow(m); });
    type(QStringLiteral("Book club"));
    shot(QStringLiteral("new-event-window"));
    choose(scrollTo(window, QStringLiteral("repeat")), QStringLiteral("Every Week"));
    choose(scrollTo(window, QStringLiteral("end")), QStringLiteral("After"));
    // Looked up again after the choice, as the layout may have changed; the position of the pop-up
    // is what identifies the field beside it.
    const WidgetEntry end = scrollTo(window, QStringLiteral("end"));
    const WidgetEntry count = need(QStringLiteral("the number of times"), [&end](const WidgetMap& m) {
        return m.find([&end](const WidgetEntry& e) {
            // The count has no name to go by here, so it is taken as the spin box to the right of
            // the pop-up and on the same line.
            return e.className == QLatin1String("QSpinBox") && e.rect.left() > end.rect.right()
                && std::abs(e.center().y() - end.center().y()) < 6;
        });
    });
    click(count);
    key(QStringLiteral("ctrl+a"));
    type(QStringLiteral("3"));
    shot(QStringLiteral("weekly-three-times"));
    click(needText(QStringLiteral("Done")));
    EXPECT_TRUE(app().waitUntilGone([this](const WidgetMap& m) { return eventWindow(m); }));

    // The occurrences the month's grid holds: the weeks from the one of the
    // first to the one of the last day of the month.
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    // Qt numbers Monday 1 to Sunday 7, so the remainder by 7 makes Sunday 0 and the weeks start on
    // Sunday. For May 2024, whose first day is a Wednesday, this goes back 3 days to 28 April.
    const QDate gridStart = first.addDays(-(first.dayOfWeek() % 7));
    const QDate last = first.addMonths(1).addDays(-1);
    // Goes forward to the Saturday of the last week: 31 May 2024 is a Friday, remainder 5, so one
    // day is added and the grid ends on 1 June.
    const QDate gridEnd = last.addDays(6 - last.dayOfWeek() % 7);
    int expected = 0;
    // In that May grid a series from the 20th counts 2, as 3 June lies outside, and one from the
    // 27th counts 1. Today itself is inside the grid, so the count is at least 1 and the first row
    // can be returned below.
    for (int week = 0; week < 3; ++week)
        if (today.addDays(7 * week) >= gridStart && today.addDays(7 * week) <= gridEnd)
            ++expected;
    need(QStringLiteral("the occurrences in the month"), [&](const WidgetMap&) -> std::optional<WidgetEntry> {
        const QList<WidgetEntry> rows = rowsOf(QStringLiteral("MonthGrid"), QStringLiteral("Book club"));
        if (rows.size() == expected)
            return rows.first();
        return std::nullopt;
    });
    shot(QStringLiteral("month-with-occurrences"));

    // The last one shown goes, only it.
    QList<WidgetEntry> rows = rowsOf(QStringLiteral("MonthGrid"), QStringLiteral("Book club"));
    // Weekly occurrences fall on the same weekday, one to each week's line, so the order from top
    // to bottom is the order of dates.
    std::sort(rows.begin(), rows.end(),
        [](const WidgetEntry& a, const WidgetEntry& b) { return a.rect.top() < b.rect.top(); });
    ASSERT_FALSE(rows.isEmpty());
    click(rows.last());
    click(needText(QStringLiteral("Edit"), QStringLiteral("action")));
    click(needText(QStringLiteral("Delete"), QStringLiteral("action")));
    // The choice appears because the event repeats. It has to be made before OK, so that the rest
    // of the series is kept.
    const WidgetEntry onlyThis
        = need(QStringLiteral("the choice of only this occurrence"), [](const WidgetMap& m) {
              return m.find([](const WidgetEntry& e) {
                  return e.className == QLatin1String("QRadioButton")
                      && e.text.startsWith(QLatin1String("Delete only this occurrence"));
              });
          });
    click(onlyThis);
    shot(QStringLiteral("delete-only-this"));
    click(need(QStringLiteral("the sheet's OK"), [](const WidgetMap& m) {
        return m.find([](const WidgetEntry& e) {
            return e.className == QLatin1String("QPushButton") && e.text == QLatin1String("OK");
        });
    }));
    need(QStringLiteral("one occurrence fewer"), [&](const WidgetMap&) -> std::optional<WidgetEntry> {
        const QList<WidgetEntry> left = rowsOf(QStringLiteral("MonthGrid"), QStringLiteral("Book club"));
        if (left.size() == expected - 1)
            return left.isEmpty() ? WidgetEntry {} : left.first();
        return std::nullopt;
    });
    shot(QStringLiteral("occurrence-deleted"));
    key(QStringLiteral("ctrl+q"));
    expectCleanExit(app());

    const auto stored = storedEvent(QStringLiteral("Book club"));
    ASSERT_TRUE(stored) << "the series stays";
    // Counts in the library what the month may not show: the occurrences on days 0, 7 and 14 all
    // fall within 30 days, so deleting one leaves 2 whatever today's date is.
    EXPECT_EQ(
        stored->occurrencesBetween(QDateTime(today, QTime(0, 0)), QDateTime(today.addDays(30), QTime(0, 0)))
            .size(),
        2);
}

TEST_F(DaymoraCalendarUserJourney, ATaskAddedInTheTasksPaneIsTickedCompleteWithItsStatusPopUp)
{
    saveCalendar(QStringLiteral("Home"));
    launchProgram(QStringLiteral(DAYMORA_STAGED_EXECUTABLE), QStringLiteral("task"));
    openWeek();
    click(needRow(QStringLiteral("CalendarsTable"), QStringLiteral("Home")));
    // The button is told apart by its class and tool tip, as it is looked up without an object
    // name.
    click(need(QStringLiteral("the tasks pane's add button"), [](const WidgetMap& m) {
        return m.find([](const WidgetEntry& e) {
            return e.className == QLatin1String("QToolButton") && e.toolTip == QLatin1String("New Task");
        });
    }));
    need(QStringLiteral("the new task's window"), [this](const WidgetMap& m) { return eventWindow(m); });
    type(QStringLiteral("Buy milk"));
    shot(QStringLiteral("new-task"));
    click(needText(QStringLiteral("Done")));
    EXPECT_TRUE(app().waitUntilGone([this](const WidgetMap& m) { return eventWindow(m); }));
    // The probe names a task's row by its first column, the status.
    const WidgetEntry row
        = need(QStringLiteral("the task's row"), [](const WidgetMap& m) -> std::optional<WidgetEntry> {
              const QList<WidgetEntry> rows = m.rows(QStringLiteral("TasksTable"));
              // The row cannot be looked up by the summary, so the test waits for the table to
              // hold exactly one and takes that.
              if (rows.size() == 1)
                  return rows.first();
              return std::nullopt;
          });
    ASSERT_TRUE(storedTask(QStringLiteral("Buy milk")));
    shot(QStringLiteral("task-listed"));

    // The status icon stands at the row's left.
    input().click(QPoint(row.rect.left() + 11, row.rect.top() + 9));
    const WidgetEntry completed = needText(QStringLiteral("Completed"), QStringLiteral("action"));
    shot(QStringLiteral("status-pop-up"));
    click(completed);
    need(QStringLiteral("the task saved as completed"),
        [this](const WidgetMap& m) -> std::optional<WidgetEntry> {
            // Opens the library anew on each try, because the program may save a moment after the
            // click. Status and completion date must both be there; the table returned only tells
            // need that the wait is over.
            const auto task = storedTask(QStringLiteral("Buy milk"));
            if (task && task->status() == 3 && task->completionDate().isValid())
                return m.byObjectName(QStringLiteral("TasksTable"));
            return std::nullopt;
        });
    shot(QStringLiteral("task-completed"));
    key(QStringLiteral("ctrl+q"));
    expectCleanExit(app());
}

TEST_F(DaymoraChimewellJourney, AnAlarmMadeInDaymorasWindowRingsInChimewellAndIsDismissed)
{
    // Daymora starts the alarm service only when none of this user runs; one
    // of another home (another journey on the machine) would be taken for it.
    const QDeadlineTimer othersGone(120000);
    while (!processesNamed(QStringLiteral("Chimewell"), false).isEmpty() && !othersGone.hasExpired())
        QThread::msleep(500);
    // Asked again because the loop also ends when the time is up; a service still running then
    // makes the test skip and not fail.
    if (!processesNamed(QStringLiteral("Chimewell"), false).isEmpty())
        GTEST_SKIP() << "a Chimewell of another home runs";
    saveCalendar(QStringLiteral("Home"));
    launchProgram(QStringLiteral(DAYMORA_STAGED_EXECUTABLE), QStringLiteral("meeting"));
    openWeek();
    // Has to hold before the alarm is set, or there would be no service to ring it.
    ASSERT_TRUE(waitForProcesses(QStringLiteral("Chimewell"), 1)) << "Daymora starts its alarm service";
    click(needRow(QStringLiteral("CalendarsTable"), QStringLiteral("Home")));
    click(needText(QStringLiteral("File"), QStringLiteral("action")));
    click(needText(QStringLiteral("New Event"), QStringLiteral("action")));
    need(QStringLiteral("the new event's window"), [this](const WidgetMap& m) { return eventWindow(m); });
    const QString summary = QStringLiteral("Meeting with Ana");
    type(summary);
    click(needObject(QStringLiteral("addAlarm")));
    const WidgetEntry amount = need(QStringLiteral("the alarm's amount"), [](const WidgetMap& m) {
        const auto unit = m.byText(QStringLiteral("minutes"));
        return unit ? m.find([&unit](const WidgetEntry& e) {
            return e.className == QLatin1String("QSpinBox")
                && std::abs(e.center().y() - unit->center().y()) < 6;
        })
                    : std::nullopt;
    });
    // A new event starts at the next full hour: the alarm rings that many
    // whole minutes before it, one to two minutes from now.
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime start(now.date(), QTime(now.time().hour(), 0));
    // At 14:37:20 there are 1360 seconds to 15:00, which is 22 whole minutes, less one is 21: the
    // alarm is due at 14:39. In the last minute of an hour the result would be -1, so it is held
    // at 0 and the alarm is due at the start itself. After 23:00 the added hour runs into the next
    // day.
    const qint64 before = std::max<qint64>(0, now.secsTo(start.addSecs(3600)) / 60 - 1);
    click(amount);
    key(QStringLiteral("ctrl+a"));
    type(QString::number(before));
    shot(QStringLiteral("alarm-set"));
    click(needText(QStringLiteral("Done")));
    EXPECT_TRUE(app().waitUntilGone([this](const WidgetMap& m) { return eventWindow(m); }));
    // Checks the saved alarm first, so that a ring that fails to come later is not confused with
    // an alarm never stored.
    const auto stored = storedEvent(summary);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->alarms().size(), 1);

    // The limit of three minutes leaves room over the two minutes at most until the alarm is due.
    ASSERT_TRUE(waitForScreenWindow(QStringLiteral("Alarms"), 180000)) << "Chimewell rang the alarm";
    const auto table = waitInChimewell(
        [&summary](const WidgetMap& m) {
            // The search stays within the alarm window and goes by the accessible name of the
            // table, which has to contain the summary.
            return m.in(QStringLiteral("Alarms")).find([&summary](const WidgetEntry& e) {
                return e.className == QLatin1String("LWCalendarAlarmTableView")
                    && e.accessibleName.contains(summary);
            });
        },
        30000);
    shot(QStringLiteral("alarm-window"));
    ASSERT_TRUE(table) << "the alarm window lists the meeting";
    // The close button is the last column of the first row.
    input().click(QPoint(table->rect.right() - 14, table->rect.top() + 16));
    EXPECT_TRUE(waitInChimewell(
        [](const WidgetMap& m) -> std::optional<WidgetEntry> {
            if (m.window(QStringLiteral("Alarms")))
                return std::nullopt;
            // A blank entry reports that the window is gone; waitInChimewell wants it on two maps
            // in a row, so a single map without the window is not enough.
            return WidgetEntry {};
        },
        15000))
        << "the alarm window stays after its close button";
    shot(QStringLiteral("dismissed"));
    key(QStringLiteral("ctrl+q"));
    expectCleanExit(app());
}

} // namespace
} // namespace journey
