/*
 * The tests run the alarm manager against a settable clock and a real library, and compare what
 * rang with an exact list of titles and fire dates. A table of scenarios drives one parameterized
 * test; each entry saves records, launches, moves time and states the expected firings and the
 * number of alarms left armed. Single tests after the table look at the next wake-up, changed
 * records, the time zone, the quit and the time text. Day 1 is 4 March 2030. An alarm rung by its
 * timer carries its fire date plus one second, while one caught up at launch or wake carries the
 * bare fire date, so the expected seconds also show which path rang it.
 */
#include "AlarmFixture.h"

#include "frameworks/QKDataModel/QKCalendarRecurrenceRule.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SystemClockNotices.h"
#include "platform/ipc/SystemPower.h"

#include <QTimeZone>

namespace {

void post(const QString& name)
{
    platform::NotificationCenter::defaultCenter().postNotification(name);
}

// One row of the table. The name becomes part of the test's name, so it must be unique and hold
// only letters, digits or underscores. The count of armed alarms is read after the run has ended.
struct Scenario {
    const char* name;
    // The class is declared here by its mention, because it needs the complete Scenario as its
    // parameter type and so can only be defined afterwards.
    std::function<void(class AlarmScheduling&)> run;
    std::vector<Firing> expected;
    int armedAtEnd;
};

// The scenarios are plain lambdas outside the class, so what they call on the fixture has to be
// public here.
class AlarmScheduling : public AlarmFixture, public ::testing::WithParamInterface<Scenario> {
public:
    using AlarmFixture::event;
    using AlarmFixture::launch;
    using AlarmFixture::runTo;
    using AlarmFixture::save;
    // An orderly quit: the manager is told of it while it still exists, then dropped. A scenario
    // has to launch again afterwards, since the test ends by asking the manager for its count.
    void stop()
    {
        manager->applicationWillTerminate();
        manager.reset();
    }
    void killService() { kill(); }
    // Plants the date from which the next launch catches up, so it has to be called before launch.
    void setLastLaunchDate(const QDateTime& date)
    {
        auto& defaults = platform::UserDefaults::standardUserDefaults();
        defaults.setObject(date, LWCalendarAlarmManagerLastLaunchDate);
        defaults.synchronize();
    }
    // Gives a task that is not yet in the library; passing it to save adds it together with its
    // alarm.
    std::shared_ptr<QKDMCalendarTask> task(const QString& summary, const QDateTime& due, bool dateOnly)
    {
        auto record = std::make_shared<QKDMCalendarTask>();
        record->setSummary(summary);
        record->setDueDate(due);
        record->setDueDateIsDateOnly(dateOnly);
        return record;
    }
};

const std::vector<Scenario> scenarios = {
    { "OneTimeEventFifteenMinutesBefore",
        [](AlarmScheduling& t) {
            // 10:00 less 900 seconds is 9:45, and the timer adds its second: 9:45:01. An event
            // without a rule has no later date, so nothing stays armed.
            t.save(t.event("Dentist", at(1, 10)), -900);
            t.launch();
            t.runTo(at(3, 0));
        },
        { { "Dentist", at(1, 9, 45, 1) } }, 0 },
    { "WeeklyMeetingReArmedAWeekLater",
        [](AlarmScheduling& t) {
            // The run ends on day 9, after the rings of days 1 and 8; the one left armed is for
            // day 15.
            t.save(t.event("Standup", at(1, 11), "FREQ=WEEKLY"), 0);
            t.launch();
            t.runTo(at(9, 0));
        },
        { { "Standup", at(1, 11, 0, 1) }, { "Standup", at(8, 11, 0, 1) } }, 1 },
    { "HourlyRepetitionRingsAboutOnceADay",
        [](AlarmScheduling& t) {
            // After 9:00 on day 1 the next ring is 9:00 on day 2, not 10:00 on day 1. The run goes
            // on to noon of day 2, so hourly rings after the second one would show up too.
            t.save(t.event("Stretch", at(1, 9), "FREQ=HOURLY", false, 600), 0);
            t.launch();
            t.runTo(at(2, 12));
        },
        { { "Stretch", at(1, 9, 0, 1) }, { "Stretch", at(2, 9, 0, 1) } }, 1 },
    { "AllDayEventADayBeforeRingsAtLocalMidnight",
        [](AlarmScheduling& t) {
            // Midnight of day 3 less 86400 seconds is midnight of day 2.
            t.save(t.event("Party", at(3, 0), {}, true, 86400), -86400);
            t.launch();
            t.runTo(at(4, 0));
        },
        { { "Party", at(2, 0, 0, 1) } }, 0 },
    { "DateOnlyTaskCountsFromItsDueDay",
        [](AlarmScheduling& t) {
            // The 17:00 in the due date must not count: midnight of day 2 less one hour is 23:00
            // on day 1. Counted from 17:00 it would ring at 16:00 on day 2, which is still inside
            // the run and would fail the comparison.
            t.save(t.task("Report", at(2, 17), true), -3600);
            t.launch();
            t.runTo(at(3, 0));
        },
        { { "Report", at(1, 23, 0, 1) } }, 0 },
    { "MasterSwitchOffRingsNothingButStaysArmed",
        [](AlarmScheduling& t) {
            // The switch is stored before the launch. The alarm still moves from day to day
            // without ringing, which is why one stays armed at the end.
            auto& defaults = platform::UserDefaults::standardUserDefaults();
            defaults.setBool(false, LWCalendarAlarmManagerAlarmsEnabled);
            defaults.synchronize();
            t.save(t.event("Daily", at(1, 9), "FREQ=DAILY"), 0);
            t.launch();
            t.runTo(at(3, 0));
        },
        {}, 1 },
    { "LaunchCatchesUpOnceEachOldestFirst",
        [](AlarmScheduling& t) {
            // Saved latest first, so the expected order can only come from sorting by date. The
            // second launch at 10:00 catches up 8:30 and 9:30 with bare dates; 11:00 is still
            // ahead and rings by its timer, with the second.
            t.save(t.event("Later", at(1, 11)), 0);
            t.save(t.event("Second", at(1, 9, 30)), 0);
            t.save(t.event("First", at(1, 8, 30)), 0);
            t.launch();
            t.stop();
            platform::Clock::setTime(at(1, 10));
            t.launch();
            t.runTo(at(1, 12));
        },
        { { "First", at(1, 8, 30) }, { "Second", at(1, 9, 30) }, { "Later", at(1, 11, 0, 1) } }, 0 },
    { "CatchUpReachesBackSevenDaysAndFiresADailyAlarmOnce",
        [](AlarmScheduling& t) {
            // Seven days back from day 12 at 10:00 is day 5 at 10:00, so the ring of day 5 at 9:00
            // is just too old and day 6 is the first in reach. Days 6 to 12 hold seven missed
            // rings, of which only that first one fires; the next is armed for day 13.
            t.save(t.event("Daily", at(1, 9), "FREQ=DAILY"), 0);
            t.setLastLaunchDate(at(1, 8));
            platform::Clock::setTime(at(12, 10));
            t.launch();
            t.runTo(at(12, 20));
        },
        { { "Daily", at(6, 9) } }, 1 },
    { "LastLaunchDateToComeFiresNothing",
        [](AlarmScheduling& t) {
            // The stored date lies four days ahead of the clock, as after a clock that was once
            // wrong. There is then no span to catch up, and the 9:00 event is neither rung nor
            // armed.
            t.save(t.event("Missed", at(1, 9)), 0);
            t.setLastLaunchDate(at(5, 8));
            platform::Clock::setTime(at(1, 10));
            t.launch();
            t.runTo(at(2, 0));
        },
        {}, 0 },
    { "AKillAfterAFiringFiresNothingAgain",
        [](AlarmScheduling& t) {
            // The service dies without the quit call, so what has rung must already be on record
            // when the relaunch at 9:40 looks back. Otherwise both alarms would ring a second
            // time.
            t.save(t.event("Once", at(1, 9)), 0);
            t.save(t.event("Daily", at(1, 9, 10), "FREQ=DAILY"), 0);
            t.launch();
            t.runTo(at(1, 9, 30));
            t.killService();
            platform::Clock::setTime(at(1, 9, 40));
            t.launch();
            t.runTo(at(1, 23));
        },
        { { "Once", at(1, 9, 0, 1) }, { "Daily", at(1, 9, 10, 1) } }, 1 },
    { "WakeFiresWhatFellDueInSleepOnceAndReArms",
        [](AlarmScheduling& t) {
            // Lunch falls due at 12:30 while the machine sleeps from 12:00 to 13:00, so the wake
            // rings it with its bare date. Call is armed afresh and rings by its timer at
            // 14:00:01.
            t.save(t.event("Lunch", at(1, 12, 30)), 0);
            t.save(t.event("Call", at(1, 14)), 0);
            t.launch();
            t.runTo(at(1, 12));
            post(platform::WorkspaceWillSleepNotification);
            platform::Clock::setTime(at(1, 13));
            post(platform::WorkspaceDidWakeNotification);
            t.runTo(at(1, 15));
        },
        { { "Lunch", at(1, 12, 30) }, { "Call", at(1, 14, 0, 1) } }, 0 },
    { "ClockSetForwardFiresWhatItPassedOnce",
        [](AlarmScheduling& t) {
            // The jump to day 3 passes all three dates, Ahead included. Daily has passed its dates
            // of days 1, 2 and 3 but rings for the first alone and is then armed for day 4. Here
            // the dates keep the timer's extra second, unlike after a sleep.
            t.save(t.event("Passed", at(1, 9)), 0);
            t.save(t.event("Daily", at(1, 9, 30), "FREQ=DAILY"), 0);
            t.save(t.event("Ahead", at(1, 12)), 0);
            t.launch();
            platform::Clock::setTime(at(3, 11));
            post(platform::SystemClockDidChangeNotification);
            t.runTo(at(3, 13));
        },
        { { "Passed", at(1, 9, 0, 1) }, { "Daily", at(1, 9, 30, 1) }, { "Ahead", at(1, 12, 0, 1) } }, 1 },
    { "ClockSetBackFiresNothingTwice",
        [](AlarmScheduling& t) {
            // The clock passes 9:00 on day 1 twice. The second pass must stay silent, and the
            // alarm has to wait for day 2.
            t.save(t.event("Daily", at(1, 9), "FREQ=DAILY"), 0);
            t.launch();
            t.runTo(at(1, 10));
            platform::Clock::setTime(at(1, 8, 30));
            post(platform::SystemClockDidChangeNotification);
            t.runTo(at(2, 10));
        },
        { { "Daily", at(1, 9, 0, 1) }, { "Daily", at(2, 9, 0, 1) } }, 1 },
};

TEST_P(AlarmScheduling, FiresEachAlarmOncePerFireDate)
{
    GetParam().run(*this);
    EXPECT_EQ(firings, GetParam().expected);
    // A scenario that stopped the manager and did not launch again would leave none to ask, so the
    // test ends here instead of calling through null.
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->numberOfArmedAlarms(), GetParam().armedAtEnd);
}

INSTANTIATE_TEST_SUITE_P(Cases, AlarmScheduling, ::testing::ValuesIn(scenarios),
    [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

using AlarmManager = AlarmFixture;

TEST_F(AlarmManager, DailyAlarmRingsEachOfTenDaysAtItsFireDatePlusOneSecondAcrossTheClockChange)
{
    // The ten days hold the change to summer time (the last Sunday of March).
    platform::Clock::setTime(at(22, 8));
    save(event("Daily", at(22, 9), "FREQ=DAILY"), 0);
    launch();
    std::vector<Firing> expected;
    // Day 28 is 31 March, the day of the change, so the loop has six days before it and three
    // after. The wake-up is checked before time moves on; each run to 23:00 lets the alarm ring
    // and arm itself for the next day.
    for (int day = 22; day < 32; ++day) {
        expected.push_back({ "Daily", at(day, 9, 0, 1) });
        EXPECT_EQ(manager->nextWakeUpDate(), at(day, 9, 0, 1));
        runTo(at(day, 23));
    }
    EXPECT_EQ(firings, expected);
}

TEST_F(AlarmManager, OneWakeUpAtTheEarliestAndNoneWhenNothingIsDue)
{
    launch();
    EXPECT_FALSE(manager->nextWakeUpDate().isValid());
    // Saved after the launch, so these are armed through the library's change notices. The later
    // one comes first to show that the wake-up follows the earliest date and not the order of
    // saving: 10:00 less ten minutes gives 9:50:01.
    save(event("Late", at(1, 18)), 0);
    save(event("Early", at(1, 10)), -600);
    EXPECT_EQ(manager->numberOfArmedAlarms(), 2);
    EXPECT_EQ(manager->nextWakeUpDate(), at(1, 9, 50, 1));
    runTo(at(1, 19));
    EXPECT_FALSE(manager->nextWakeUpDate().isValid());
}

TEST_F(AlarmManager, AnAlarmRelatedToTheEndRingsThatFarFromEachEnd)
{
    // The event lasts two hours from 10:00, so ten minutes before its end is 11:50; counted from
    // the start it would be 9:50. COUNT=2 gives a second ring on day 2 and none after it.
    const auto alarm = save(event("Workshop", at(1, 10), "FREQ=DAILY;COUNT=2", false, 2 * 3600), -600);
    // The property is set on an alarm already saved, so it needs an update and a save of its own
    // before the launch reads it.
    alarm->setValue(true, QKCalendarAlarmRelatedToEndProperty);
    ASSERT_TRUE(library->updateRecord(alarm));
    ASSERT_TRUE(library->save());
    launch();
    EXPECT_EQ(manager->nextWakeUpDate(), at(1, 11, 50, 1));
    runTo(at(2, 23));
    const std::vector<Firing> expected { { "Workshop", at(1, 11, 50, 1) }, { "Workshop", at(2, 11, 50, 1) } };
    EXPECT_EQ(firings, expected);
}

// The manager is a static that outlives the application: its window must go at the quit.
TEST_F(AlarmManager, QuitReleasesTheAlarmWindowBeforeTheApplicationEnds)
{
    // A recording display that reports its own life through a flag outside it, since the window
    // itself cannot be asked once it is gone.
    struct WindowLife : RecordingDisplay {
        WindowLife(std::vector<Firing>* firings, bool* alive)
            : RecordingDisplay(firings)
            , _alive(alive)
        {
            *_alive = true;
        }
        ~WindowLife() override { *_alive = false; }
        bool* _alive;
    };
    bool alive = false;
    LWCalendarAlarmManager::setDisplayAlarmControllerFactory(
        [this, &alive] { return std::make_unique<WindowLife>(&firings, &alive); });
    save(event("Dentist", at(1, 10)), -900);
    launch();
    runTo(at(1, 9, 46));
    // The ring at 9:45:01 is what brings up the window. Without these two checks the last one
    // could pass because no window was ever made.
    ASSERT_EQ(firings.size(), 1u);
    ASSERT_TRUE(alive);
    manager->applicationWillTerminate();
    EXPECT_FALSE(alive);
}

TEST_F(AlarmManager, RecordNoticesArmAddedReArmModifiedAndCancelDeleted)
{
    auto lunch = save(event("Lunch", at(1, 12)), 0);
    auto moved = save(event("Moved", at(1, 13)), -600, {});
    // An alarm with a date of its own and no interval: it is due at 14:00, whatever the event's
    // 15:00 says.
    auto fixed = save(event("Fixed", at(1, 15)), std::nullopt, at(1, 14));
    launch();
    ASSERT_EQ(manager->numberOfArmedAlarms(), 3);

    // A notice with both lists arms the added alarm and re-arms the modified one.
    auto added = std::make_shared<QKCalendarDisplayAlarm>();
    added->setTriggerInterval(-1800);
    auto lunchEvent = qkRecordCast<QKCalendarActivity>(lunch->owner());
    lunchEvent->addAlarm(added);
    ASSERT_TRUE(library->addRecord(added));
    moved->setTriggerInterval(-3600);
    ASSERT_TRUE(library->updateRecord(moved));
    // One save for both changes, so that they arrive in a single notice. The new dates are 12:00
    // less 30 minutes and 13:00 less an hour.
    ASSERT_TRUE(library->save());
    EXPECT_EQ(manager->armedFireDateForAlarmID(added->uniqueId()), at(1, 11, 30, 1));
    EXPECT_EQ(manager->armedFireDateForAlarmID(moved->uniqueId()), at(1, 12, 0, 1));

    // An absolute alarm edited into the past loses its timer.
    fixed->setTriggerDate(at(1, 7));
    ASSERT_TRUE(library->updateRecord(fixed));
    ASSERT_TRUE(library->save());
    EXPECT_FALSE(manager->armedFireDateForAlarmID(fixed->uniqueId()).isValid());

    // A deleted activity takes its alarms' timers along, also when only it is listed.
    platform::NotificationCenter::defaultCenter().postNotification(
        QKLibraryRecordsDidChangeExternallyNotification, library,
        { { QKLibraryDeletedRecordsKey, QVariant::fromValue(QKRecordList { lunchEvent }) } });
    EXPECT_FALSE(manager->armedFireDateForAlarmID(lunch->uniqueId()).isValid());
    EXPECT_FALSE(manager->armedFireDateForAlarmID(added->uniqueId()).isValid());
    // Of the four alarms Fixed lost its timer and Lunch's two went with their event, which leaves
    // Moved.
    EXPECT_EQ(manager->numberOfArmedAlarms(), 1);
    runTo(at(2, 0));
    EXPECT_EQ(firings, (std::vector<Firing> { { "Moved", at(1, 12, 0, 1) } }));
}

TEST_F(AlarmManager, ZoneChangeReArmsLocalTimes)
{
    auto alarm = save(event("Holiday", at(3, 0), {}, true, 86400), 0);
    launch();
    EXPECT_EQ(manager->armedFireDateForAlarmID(alarm->uniqueId()), at(3, 0, 0, 1));
    // The process takes on the new zone before the notice is posted, because the manager works out
    // local midnight while handling it.
    qputenv("TZ", "Asia/Tokyo");
    ::tzset();
    post(platform::SystemTimeZoneDidChangeNotification);
    const QDateTime armed = manager->armedFireDateForAlarmID(alarm->uniqueId());
    // The zone goes back before the checks, so a failure cannot leave Tokyo behind for the tests
    // that follow.
    qputenv("TZ", "Europe/Berlin");
    ::tzset();
    // Midnight of 6 March in Tokyo is 15:00 UTC on 5 March. In Berlin it was 23:00 UTC, so a timer
    // left as it was would be eight hours late.
    EXPECT_EQ(armed.toUTC(), QDateTime(QDate(2030, 3, 5), QTime(15, 0, 1), QTimeZone::utc()))
        << armed.toUTC().toString(Qt::ISODate).toStdString();
}

TEST_F(AlarmManager, TimeTextNamesTheDayRelativeToTheTimerDate)
{
    auto tomorrow = save(event("Review", at(2, 14, 30)), -600);
    auto allDay = save(event("Trip", at(4, 0), {}, true, 86400), -3 * 86400);
    launch();
    // The day word depends on the date passed in, not on the clock: day 2 seen from day 1 is
    // tomorrow. The size check below shows that a time follows the word.
    EXPECT_TRUE(manager->timeStringForAlarm(*tomorrow, at(1, 9)).startsWith(QLatin1String("Tomorrow ")));
    EXPECT_GT(manager->timeStringForAlarm(*tomorrow, at(1, 9)).size(), QStringLiteral("Tomorrow ").size());
    // An all-day event has no time to show, so the word and its trailing space are the whole text.
    EXPECT_EQ(manager->timeStringForAlarm(*allDay, at(4, 9)), QStringLiteral("Today "));
    // Seen from its fire date the trip is three days away, too far for a day word, so the full
    // date with its year appears. The absent colon shows that no time was added.
    const QString later = manager->timeStringForAlarm(*allDay, at(1, 0, 0, 1));
    EXPECT_TRUE(later.contains(QLatin1String("2030"))) << later.toStdString();
    EXPECT_FALSE(later.contains(QLatin1Char(':'))) << later.toStdString();
}

TEST_F(AlarmManager, TimeTextIsInTheCalendarsOwnSystem)
{
    ASSERT_TRUE(calendar->setNSCalendar(QStringLiteral("persian")));
    ASSERT_TRUE(library->updateRecord(calendar));
    auto allDay = save(event("Trip", at(4, 0), {}, true, 86400), -3 * 86400);
    launch();
    // 7 March 2030 is 16 Esfand 1408.
    const QString later = manager->timeStringForAlarm(*allDay, at(1, 0, 0, 1));
    // The year must appear in Western digits, and the Gregorian year must be gone rather than
    // shown beside it.
    EXPECT_TRUE(later.contains(QLatin1String("1408"))) << later.toStdString();
    EXPECT_FALSE(later.contains(QLatin1String("2030"))) << later.toStdString();
}

} // namespace
