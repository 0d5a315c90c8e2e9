// New events and tasks: the checks in order and the record made and saved.
#include "Organizer/Source/calendar/LWNewActivityMaker.h"
#include "Organizer/Source/calendar/LWActivityLibrarySaver.h"
#include "Organizer/Source/calendar/tests/ActivityLibraryTest.h"

#include "Organizer/Source/calendar-exchange/LWCalendarTheme.h"
#include "frameworks/QKDataModel/QKCalendarDisplayAlarm.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "platform/appkit/Alert.h"
#include "platform/foundation/UserDefaults.h"

#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// A named zone with daylight saving keeps the expected times independent of the machine, and the
// all-day check needs its change of clocks.
const QTimeZone newZone("Europe/Berlin");

// A time in June 2024, a month without a change of clocks in this zone.
QDateTime newTime(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2024, 6, day), QTime(hour, minute), newZone);
}

// Each test starts with an open library named Work that gets a calendar only through addCalendar,
// so the case without calendars can be tested first. The alerts and syncs that the tests count
// come from the base fixture.
class NewActivities : public ActivityLibraryTest {
protected:
    void SetUp() override
    {
        ActivityLibraryTest::SetUp();
        library = openLibrary(QStringLiteral("Work"));
    }

    // The calendar is saved at once, so a test that disconnects the library afterwards makes only
    // the save of the new activity fail.
    QKDMCalendarRef addCalendar()
    {
        auto calendar = std::make_shared<QKDMCalendar>();
        calendar->setTitle("Home");
        library->addRecord(calendar);
        EXPECT_TRUE(library->save());
        return calendar;
    }
};

TEST_F(NewActivities, TheChecksRunInOrderWithTheirAlerts)
{
    // Both the library's calendars and the selected calendar are missing here, and the first lack
    // must be the one reported. The third argument picks the wording: false names the library and
    // points to the administrator, true speaks of the personal database.
    auto none = LWNewActivityMaker::refusal(library.get(), nullptr, false, true);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->title, "You must first create a calendar.");
    EXPECT_EQ(none->message,
        "There are no calendars present in the database \u201CWork\u201D. Please ask your administrator to "
        "create a "
        "calendar and give you write access to the calendar.");
    EXPECT_TRUE(
        LWNewActivityMaker::refusal(library.get(), nullptr, true, true)
            ->message.startsWith("There are no calendars present in your personal database. You may create"));

    // Once a calendar exists, the same null selection gets the second refusal, and a writable
    // calendar gets none.
    const auto calendar = addCalendar();
    EXPECT_EQ(
        LWNewActivityMaker::refusal(library.get(), nullptr, true, true)->title, "Please select a calendar.");
    EXPECT_FALSE(LWNewActivityMaker::refusal(library.get(), calendar, true, false));
    calendar->setReadOnly(true);
    // mayCreate shows the refusal as an alert, while refusal only returns it. The list therefore
    // holds exactly one text, although refusal was called several times above.
    EXPECT_FALSE(LWNewActivityMaker::mayCreate(library.get(), calendar, true, true));
    EXPECT_EQ(alerts, QStringList({ "This calendar is read-only." }));
}

TEST_F(NewActivities, AnEventWithoutAStartBeginsAtTheNextFullHourOfTheTabsDayForAnHour)
{
    const auto calendar = addCalendar();
    auto theme = LWCalendarTheme::withPlistDictionary({});
    auto alarm = std::make_shared<QKCalendarDisplayAlarm>();
    theme.setPrototypeAlarmForAllNewEvents(alarm);
    LWNewActivityMaker::Request request;
    // The day comes from the tab and the hour from the clock: now is 14:20 on the 3rd, so the next
    // full hour is 15:00, and on the tab's 12th the event runs from 15:00 to 16:00.
    request.currentDate = newTime(12, 0);
    request.now = newTime(3, 14, 20);
    const auto event = LWNewActivityMaker::makeActivity(request, *library, calendar, &theme, nullptr);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->summary(), "New Event");
    EXPECT_EQ(event->startDate(), newTime(12, 15));
    EXPECT_EQ(event->endDate(), newTime(12, 16));
    EXPECT_EQ(event->alarms().size(), 1);
    EXPECT_EQ(event->calendar(), calendar);
    EXPECT_EQ(syncs, 1);

    request.allDay = true;
    request.summary = QString("");
    // Clocks go back in Berlin on 27 October 2024, so this day lasts 25 hours. Adding 24 hours to
    // the start would end the event at 23:00 the same day; the end must be the next midnight.
    request.startDate = QDateTime(QDate(2024, 10, 27), QTime(0, 0), newZone);
    const auto allDay = LWNewActivityMaker::makeActivity(request, *library, calendar, nullptr, nullptr);
    EXPECT_EQ(allDay->summary(), "");
    EXPECT_EQ(allDay->endDate(), QDateTime(QDate(2024, 10, 28), QTime(0, 0), newZone));
}

TEST_F(NewActivities, ATaskStartsAtMidnightAndIsDueThenWhenTheThemeSaysSo)
{
    const auto calendar = addCalendar();
    auto theme = LWCalendarTheme::withPlistDictionary({});
    theme.setAllNewTasksHaveDueDates(true);
    theme.setPrototypeAlarmForAllNewTasks(std::make_shared<QKCalendarDisplayAlarm>());
    LWNewActivityMaker::Request request;
    request.isEvent = false;
    // The time of day is dropped for a task: 15:30 on the 12th becomes midnight of the 12th. The
    // theme's due-date setting then makes the task due at that same midnight, marked as a date
    // without a time.
    request.startDate = newTime(12, 15, 30);
    const auto task = qkRecordCast<QKDMCalendarTask>(
        LWNewActivityMaker::makeActivity(request, *library, calendar, &theme, nullptr));
    ASSERT_TRUE(task);
    EXPECT_EQ(task->summary(), "New Task");
    EXPECT_EQ(task->startDate(), newTime(12, 0));
    EXPECT_EQ(task->dueDate(), newTime(12, 0));
    EXPECT_TRUE(task->dueDateIsDateOnly());
    EXPECT_EQ(task->alarms().size(), 1);
}

TEST_F(NewActivities, AFailedSaveShowsTheErrorAndAsksForNoSync)
{
    const auto calendar = addCalendar();
    // Disconnecting makes the save inside makeActivity fail. The caller must then get null, the
    // user one alert, and no sync may be asked for.
    library->disconnect();
    LWNewActivityMaker::Request request;
    request.startDate = newTime(12, 9);
    EXPECT_FALSE(LWNewActivityMaker::makeActivity(request, *library, calendar, nullptr, nullptr));
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_EQ(syncs, 0);
}

TEST_F(NewActivities, AGridDragDecidesItsKindByTheDefaultsAndWhatTheTabShows)
{
    using Creation = LWNewActivityMaker::GridCreation;
    // These defaults are shared by the whole process, so the test sets the switches it relies on
    // and turns both suppression switches off again when done.
    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setBool(false, "DontShowActivitySelectorWindow");
    // The last two arguments say whether the tab shows events and tasks. With both shown, false
    // and true in front give an event at once, while the other pairs tried here ask. With one kind
    // hidden, the visible kind is made without asking.
    EXPECT_EQ(LWNewActivityMaker::gridCreation(false, true, true, true), Creation::Event);
    EXPECT_EQ(LWNewActivityMaker::gridCreation(true, true, true, true), Creation::Ask);
    EXPECT_EQ(LWNewActivityMaker::gridCreation(false, false, true, true), Creation::Ask);
    EXPECT_EQ(LWNewActivityMaker::gridCreation(true, true, false, true), Creation::TaskOnTabDay);
    EXPECT_EQ(LWNewActivityMaker::gridCreation(true, true, true, false), Creation::Event);
    EXPECT_EQ(LWNewActivityMaker::gridCreation(true, false, false, false), Creation::AskBothHidden);
    // With the selector window suppressed, its stored choice answers instead of a question, here a
    // task. The drag that gives an event at once ignores that choice.
    defaults.setBool(true, "DontShowActivitySelectorWindow");
    defaults.setBool(false, "ActivitySelectorWindowChoseEvent");
    EXPECT_EQ(LWNewActivityMaker::gridCreation(true, false, true, true), Creation::Task);
    EXPECT_EQ(LWNewActivityMaker::gridCreation(false, true, true, true), Creation::Event);
    defaults.setBool(false, "DontShowActivitySelectorWindow");

    defaults.setBool(false, "DontShowNewEventWarning");
    // The responder stands in for a user who ticks the suppression box and presses the first
    // button. The first warning thus stores the switch and the second call stays silent, leaving
    // one alert from two calls.
    platform::Alert::setResponderForTesting([this](platform::Alert& alert) {
        alerts.append(alert.messageText());
        alert.setSuppressionButtonState(true);
        return qint64(platform::AlertFirstButtonReturn);
    });
    LWNewActivityMaker::warnOfHiddenKind(false);
    LWNewActivityMaker::warnOfHiddenKind(true);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.first().endsWith(
        "will create a new task, but you have chosen to not show tasks in this view."));
    EXPECT_TRUE(defaults.boolForKey("DontShowNewEventWarning"));
    defaults.setBool(false, "DontShowNewEventWarning");
}

} // namespace
