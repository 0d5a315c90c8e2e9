/*
 * Runs the calendar's drop conversions on a real library file: events moved to another day,
 * contacts turned into a call or a meeting, events turned into tasks and tasks into events. Each
 * test starts from a connected library with one saved calendar, and the helpers save what they
 * make, so the drop code works on stored records. The move and convert calls return a collection
 * that is empty when nothing was done, and otherwise goes to saveLibraries. The checks then read
 * the shared calendar or a second library opened on the same file.
 */
#include "Organizer/Source/calendar/LWCalendarTableDrops.h"

#include "frameworks/QKDataModel/QKCalendarAttendee.h"
#include "frameworks/QKDataModel/QKCalendarDisplayAlarm.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModel/QKRecordPasteboard.h"

#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// A named zone rather than the machine's own, so the expected times hold anywhere and a moved
// event can be checked for keeping its zone id.
const QTimeZone newYork("America/New_York");

class TableDropsTest : public testing::Test {
protected:
    // A failed ASSERT here makes gtest skip the test body, so the tests may use library and
    // calendar without checking them again.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        library = std::make_unique<QKLibrary>(folder.filePath("Local.qkdb"), QStringLiteral("Local"), 7);
        platform::Error error;
        ASSERT_TRUE(library->connectWithError(&error));
        calendar = std::make_shared<QKDMCalendar>();
        calendar->setTitle(QStringLiteral("Work"));
        ASSERT_TRUE(library->addRecord(calendar));
        ASSERT_TRUE(library->save());
    }

    // Uses EXPECT because ASSERT returns without a value and does not compile in a function that
    // returns one.
    std::shared_ptr<QKPerson> person(const char* first, const char* last)
    {
        auto made = std::make_shared<QKPerson>();
        made->setValue(QString::fromLatin1(first), QKFirstNameProperty);
        made->setValue(QString::fromLatin1(last), QKLastNameProperty);
        EXPECT_TRUE(library->addRecord(made));
        EXPECT_TRUE(library->save());
        return made;
    }

    // Makes a stored event with a location and one alarm, so a test can check what a move or a
    // conversion carries along.
    std::shared_ptr<QKDMCalendarEvent> event(
        const QDateTime& start, const QDateTime& end, bool allDay = false)
    {
        auto made = std::make_shared<QKDMCalendarEvent>();
        made->setSummary(QStringLiteral("Review"));
        made->setStartDate(start);
        made->setEndDate(end);
        made->setAllDay(allDay);
        made->setValue(QStringLiteral("Room 4"), QKCalendarLocationProperty);
        made->addAlarm(std::make_shared<QKCalendarDisplayAlarm>());
        // The event joins its calendar before it is added and saved, so the stored record already
        // belongs to that calendar.
        calendar->addEvent(made);
        EXPECT_TRUE(library->addRecordAndChildren(made));
        EXPECT_TRUE(library->save());
        return made;
    }

    // Declared before the library so that it is destroyed after it; the folder must outlive the
    // open file inside it.
    QTemporaryDir folder;
    std::unique_ptr<QKLibrary> library;
    std::shared_ptr<QKDMCalendar> calendar;
};

} // namespace

TEST_F(TableDropsTest, AnEventDroppedOnTheDayMovesThereKeepingTimeZoneIdAndAlarm)
{
    const auto dropped = event(QDateTime(QDate(2024, 5, 7), QTime(10, 30), newYork),
        QDateTime(QDate(2024, 5, 7), QTime(11, 15), newYork));
    const QString id = dropped->uniqueId();
    // The event travels as pasteboard bytes and is looked up again in the given library, the way a
    // drag delivers it.
    const QByteArray data = qkPasteboardDataWithRecords({ dropped });
    const QKRecordList originals = qkOriginalRecordsWithPasteboardData(data, { library.get() });
    ASSERT_EQ(originals.size(), 1);

    // Midnight of May 10 in Berlin is 18:00 on May 9 in New York. The event must still land on May
    // 10, so the shown date counts and not the converted instant.
    const QDateTime shownDay(QDate(2024, 5, 10), QTime(0, 0), QTimeZone("Europe/Berlin"));
    const auto libraries = LWCalendarTableDrops::moveEventsToDay(originals, shownDay, {});
    ASSERT_TRUE(LWCalendarTableDrops::saveLibraries(libraries, nullptr));

    // A second library on the same file reads what was written, not the objects still held in
    // memory.
    auto reopened = std::make_unique<QKLibrary>(folder.filePath("Local.qkdb"), QStringLiteral("Local"), 7);
    ASSERT_TRUE(reopened->connectWithError(nullptr));
    const auto moved = qkRecordCast<QKDMCalendarEvent>(reopened->recordWithUniqueId(id));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->startDate(), QDateTime(QDate(2024, 5, 10), QTime(10, 30), newYork));
    EXPECT_EQ(moved->endDate(), QDateTime(QDate(2024, 5, 10), QTime(11, 15), newYork));
    // QDateTime compares instants, so equal times alone would not show that the zone was kept.
    EXPECT_EQ(moved->startDate().timeZone().id(), "America/New_York");
    EXPECT_EQ(moved->alarms().size(), 1);
}

TEST_F(TableDropsTest, RecurringEventsAskAndReadOnlyCalendarsRefuse)
{
    const auto series = event(QDateTime(QDate(2024, 5, 7), QTime(9, 0), newYork),
        QDateTime(QDate(2024, 5, 7), QTime(10, 0), newYork));
    series->setRecurrenceRule(QKCalendarRecurrenceRule::fromText(QStringLiteral("FREQ=WEEKLY")));
    ASSERT_TRUE(library->updateRecord(series));
    ASSERT_TRUE(library->save());
    const QDateTime day(QDate(2024, 5, 10), QTime(0, 0), newYork);
    int asked = 0;
    // The callback is asked once for the series. Its answer of 0 leaves the event on May 7 and
    // yields an empty result, so there is nothing to save.
    EXPECT_TRUE(LWCalendarTableDrops::moveEventsToDay({ series }, day, [&](const QKRecordRef&) {
        ++asked;
        return 0;
    }).isEmpty());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(series->startDate().date(), QDate(2024, 5, 7));

    calendar->setReadOnly(true);
    ASSERT_TRUE(library->updateRecord(calendar));
    ASSERT_TRUE(library->save());
    // With the calendar now read-only the result stays empty although the answer is no longer 0.
    EXPECT_TRUE(LWCalendarTableDrops::moveEventsToDay({ series }, day, [](const QKRecordRef&) {
        return 1002;
    }).isEmpty());
    EXPECT_FALSE(LWCalendarTableDrops::addActivityWithContacts(calendar, {}, day, true, nullptr));
    EXPECT_TRUE(LWCalendarTableDrops::addTasksForEvents({ series }).isEmpty());
}

TEST_F(TableDropsTest, ContactsMakeAMeetingOrACallWithThemAsAttendees)
{
    const auto ada = person("Ada", "Lovelace");
    const auto alan = person("Alan", "Turing");
    const QDateTime day(QDate(2024, 5, 10), QTime(15, 0), newYork);
    platform::Error error;
    // The flag before the error argument picks the kind of record: false makes a task, true an
    // event.
    const auto call = qkRecordCast<QKDMCalendarTask>(
        LWCalendarTableDrops::addActivityWithContacts(calendar, { ada, alan }, day, false, &error));
    ASSERT_TRUE(call);
    EXPECT_EQ(call->summary(), "Call Ada Lovelace and Alan Turing");
    // The time of day is dropped: 15:00 on May 10 becomes 00:00 on the same date in the same zone.
    EXPECT_EQ(call->startDate(), QDateTime(QDate(2024, 5, 10), QTime(0, 0), newYork));
    ASSERT_EQ(call->attendees().size(), 2);
    // The attendee leads back to the very person record that was dropped, not to a copy of the
    // name.
    EXPECT_EQ(qkRecordCast<QKCalendarAttendee>(call->attendees()[0])->localRecord(), ada);
    EXPECT_EQ(call->calendar(), calendar);

    const auto meeting = qkRecordCast<QKDMCalendarEvent>(
        LWCalendarTableDrops::addActivityWithContacts(calendar, { ada }, day, true, &error));
    ASSERT_TRUE(meeting);
    EXPECT_EQ(meeting->summary(), "Meeting with Ada Lovelace");
    EXPECT_TRUE(meeting->isAllDay());
    // An all-day event ends at the next midnight, so one day spans 86400 seconds.
    EXPECT_EQ(meeting->startDate().secsTo(meeting->endDate()), 86400);

    // Two names are joined with "and", as in the call above; from three names here only the first
    // is kept.
    EXPECT_EQ(LWCalendarTableDrops::titleForContactNames({ "A", "B", "C" }, true), "Meeting with A et al.");
    EXPECT_EQ(LWCalendarTableDrops::titleForContactNames({}, false), "New Task");
}

TEST_F(TableDropsTest, EventsBecomeTasksAndTasksBecomeOneHourEvents)
{
    // The all-day event runs from midnight to the next midnight, which gives a date-only due date
    // below.
    const auto allDay = event(QDateTime(QDate(2024, 5, 7), QTime(0, 0), newYork),
        QDateTime(QDate(2024, 5, 8), QTime(0, 0), newYork), true);
    const auto timed = event(QDateTime(QDate(2024, 5, 7), QTime(10, 30), newYork),
        QDateTime(QDate(2024, 5, 7), QTime(11, 15), newYork));
    const auto libraries = LWCalendarTableDrops::addTasksForEvents({ allDay, timed });
    ASSERT_TRUE(LWCalendarTableDrops::saveLibraries(libraries, nullptr));
    const QKRecordList tasks = calendar->tasks();
    ASSERT_EQ(tasks.size(), 2);
    // The order of the tasks is not relied on: the one with a date-only due date comes from the
    // all-day event, the other from the timed one.
    const auto first = qkRecordCast<QKDMCalendarTask>(
        tasks[0]->valueForProperty("dueDateIsDateOnly").toBool() ? tasks[0] : tasks[1]);
    const auto second = qkRecordCast<QKDMCalendarTask>(first == tasks[0] ? tasks[1] : tasks[0]);
    EXPECT_TRUE(first->dueDateIsDateOnly());
    EXPECT_FALSE(second->dueDateIsDateOnly());
    EXPECT_EQ(second->dueDate(), timed->endDate());
    // The due date keeps the event's end, 11:15, while the start falls back to midnight of that
    // day.
    EXPECT_EQ(second->startDate(), QDateTime(QDate(2024, 5, 7), QTime(0, 0), newYork));
    EXPECT_EQ(second->summary(), "Review");

    const QDateTime day(QDate(2024, 5, 10), QTime(0, 0), newYork);
    const int before = int(calendar->events().size());
    ASSERT_TRUE(LWCalendarTableDrops::saveLibraries(
        LWCalendarTableDrops::addEventsForTasks({ second }, day), nullptr));
    const QKRecordList events = calendar->events();
    ASSERT_EQ(events.size(), before + 1);
    std::shared_ptr<QKDMCalendarEvent> made;
    for (const auto& record : events) {
        auto candidate = qkRecordCast<QKDMCalendarEvent>(record);
        // The source events start on May 7, so a start at midnight of May 10 singles out the new
        // one.
        if (candidate->startDate() == day)
            made = candidate;
    }
    ASSERT_TRUE(made);
    EXPECT_EQ(made->endDate(), day.addSecs(3600));
    EXPECT_EQ(made->summary(), "Review");
}
