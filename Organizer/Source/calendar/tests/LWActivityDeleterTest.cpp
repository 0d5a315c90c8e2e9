// Deleting records and occurrences of series, and duplicating, on a real library file.
#include "Organizer/Source/calendar/LWActivityDeleter.h"
#include "Organizer/Source/calendar/LWActivityLibrarySaver.h"
#include "Organizer/Source/calendar/LWCalendarOccurrableRecordSpinoffMaker.h"
#include "Organizer/Source/calendar/tests/ActivityLibraryTest.h"

#include "frameworks/QKDataModel/QKCalendarDisplayAlarm.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "platform/appkit/Alert.h"

#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Saves a series in a library, fetches one of its occurrences, hands that to the deleter with one
// of three scopes, and then checks what is left of the series. The fixture supplies one calendar
// to hold the events, while the library and the sync counter come from its base class. Because
// addSeries saves before it returns, the deletions act on stored records. The confirmation test
// stands apart: it needs no library and compares texts alone.
const QTimeZone deleteZone("Europe/Berlin");

QDateTime deleteTime(int month, int day, int hour)
{
    return QDateTime(QDate(2024, month, day), QTime(hour, 0), deleteZone);
}

class Deleting : public ActivityLibraryTest {
protected:
    // The base set-up runs first because the inherited library is used right after it. The
    // calendar is added but not yet saved; the save in addSeries covers it.
    void SetUp() override
    {
        ActivityLibraryTest::SetUp();
        calendar = std::make_shared<QKDMCalendar>();
        library->addRecord(calendar);
    }

    // An empty rule gives a single event on 3 June from 9 to 10. The checks are EXPECT because a
    // fatal ASSERT returns without a value and does not compile in a function that returns one.
    QKDMCalendarEventRef addSeries(const QString& rule)
    {
        auto series = std::make_shared<QKDMCalendarEvent>();
        series->setSummary("Daily");
        series->setStartDate(deleteTime(6, 3, 9));
        series->setEndDate(deleteTime(6, 3, 10));
        if (!rule.isEmpty())
            series->setRecurrenceRule(QKCalendarRecurrenceRule::fromText(rule));
        calendar->addEvent(series);
        EXPECT_TRUE(library->addRecordAndChildren(series));
        EXPECT_TRUE(library->save());
        return series;
    }

    QKCalendarActivityRef occurrenceOn(const QKCalendarActivity& series, int day)
    {
        // The window runs from midnight to midnight, so the day must be below 30: day + 1 would
        // otherwise name 31 June, an invalid date. A day without an occurrence yields null.
        const QKRecordList found
            = series.occurrencesBetween(deleteTime(6, day, 0), deleteTime(6, day + 1, 0));
        return found.isEmpty() ? nullptr : qkRecordCast<QKCalendarActivity>(found.first());
    }

    int countIn(const QKCalendarActivity& series)
    {
        // The window is finite, so an endless rule is counted too: a daily series from 3 June
        // would give 28 days in June and 31 in July, 59 in all. A smaller number shows that the
        // series was cut.
        return int(series.occurrenceStartsBetween(deleteTime(5, 1, 0), deleteTime(8, 1, 0)).size());
    }

    QKDMCalendarRef calendar;
    LWActivityDeleter deleter { nullptr };
};

TEST_F(Deleting, TheFirstOccurrenceOfACountedSeriesLowersTheCount)
{
    const auto series = addSeries("FREQ=DAILY;COUNT=5");
    ASSERT_TRUE(deleter.deleteOccurrence(occurrenceOn(*series, 3), LWActivityDeleter::OnlyThisOccurrence));
    // The series itself moves on to its second day. With the count lowered from 5 to 4 it still
    // ends on 7 June; an unchanged count would stretch it to 8 June.
    EXPECT_EQ(series->startDate(), deleteTime(6, 4, 9));
    EXPECT_EQ(series->endDate(), deleteTime(6, 4, 10));
    EXPECT_EQ(series->recurrenceRule().numberOfTimes(), 4);
    EXPECT_EQ(countIn(*series), 4);
    EXPECT_EQ(syncs, 1);
}

TEST_F(Deleting, ALaterOccurrenceBecomesAnExceptionDate)
{
    const auto series = addSeries("FREQ=DAILY;COUNT=5");
    ASSERT_TRUE(deleter.deleteOccurrence(occurrenceOn(*series, 5), LWActivityDeleter::OnlyThisOccurrence));
    // The exception carries the start time of the occurrence, 9:00, and not just its day. Five
    // dates by the rule less this one leave four.
    EXPECT_EQ(series->exceptionDates(), QList<QDateTime>({ deleteTime(6, 5, 9) }));
    EXPECT_EQ(countIn(*series), 4);
}

TEST_F(Deleting, ThisAndFutureCutsTheSeriesAndItsDetachedOccurrences)
{
    const auto series = addSeries("FREQ=DAILY");
    // Moving the 8 June occurrence to 15:00 and spinning it off gives the series a detached
    // occurrence that lies after the cut made below.
    auto moved = occurrenceOn(*series, 8);
    moved->setStartDate(deleteTime(6, 8, 15));
    ASSERT_TRUE(
        LWCalendarOccurrableRecordSpinoffMaker::sharedMaker().createSpinoffOfRecord(moved, {}, nullptr));
    ASSERT_TRUE(
        deleter.deleteOccurrence(occurrenceOn(*series, 6), LWActivityDeleter::ThisAndFutureOccurrences));
    // Cutting at 6 June leaves 3, 4 and 5 June. The endless rule now ends on a date, and the
    // detached occurrence of 8 June is gone as well.
    EXPECT_EQ(countIn(*series), 3);
    EXPECT_TRUE(series->detachedOccurrences().isEmpty());
    EXPECT_EQ(series->recurrenceRule().end(), QKCalendarRecurrenceRule::OnDate);
}

TEST_F(Deleting, ADetachedOccurrenceGoesAndLeavesNoGapFilled)
{
    const auto series = addSeries("FREQ=DAILY;COUNT=5");
    auto moved = occurrenceOn(*series, 4);
    moved->setStartDate(deleteTime(6, 4, 15));
    const auto spinoff
        = LWCalendarOccurrableRecordSpinoffMaker::sharedMaker().createSpinoffOfRecord(moved, {}, nullptr);
    ASSERT_TRUE(spinoff);
    ASSERT_TRUE(deleter.deleteOccurrence(spinoff, LWActivityDeleter::OnlyThisOccurrence));
    // The spinoff is a record of its own and leaves the library. Its day does not return to the
    // series: a count of 5 here would mean that 4 June had been filled again.
    EXPECT_FALSE(library->recordWithUniqueId(spinoff->uniqueId()));
    EXPECT_EQ(countIn(*series), 4);
}

TEST_F(Deleting, AllOccurrencesRemoveTheSeries)
{
    const auto series = addSeries("FREQ=WEEKLY");
    // The occurrence passed is the second one, a week after 3 June, yet the whole series goes.
    ASSERT_TRUE(deleter.deleteOccurrence(occurrenceOn(*series, 10), LWActivityDeleter::AllOccurrences));
    EXPECT_TRUE(library->calendarEvents().isEmpty());
}

TEST_F(Deleting, DuplicatesAreSavedWithTheirChildrenAndOwnUids)
{
    QKRecordList sources;
    for (int i = 0; i < 12; ++i) {
        auto event = addSeries({});
        // The alarm is added after addSeries has saved the event, so the event is marked as
        // updated and saved again before it is duplicated.
        event->addAlarm(std::make_shared<QKCalendarDisplayAlarm>());
        library->updateRecord(event);
        sources.append(event);
    }
    ASSERT_TRUE(library->save());
    const QKRecordList duplicates = deleter.duplicateRecords(sources);
    ASSERT_EQ(duplicates.size(), 12);
    // Twelve sources and twelve duplicates make 24; deleting the duplicates brings the library
    // back to 12.
    EXPECT_EQ(library->calendarEvents().size(), 24);
    EXPECT_EQ(qkRecordCast<QKCalendarActivity>(duplicates.first())->alarms().size(), 1);
    EXPECT_EQ(qkRecordCast<QKCalendarActivity>(duplicates.first())->calendar(), calendar);
    EXPECT_TRUE(deleter.deleteRecords(duplicates));
    EXPECT_EQ(library->calendarEvents().size(), 12);
}

TEST(DeleteConfirmation, CountsEventsAndTasks)
{
    // A count of one drops the number and takes the singular, a count of zero drops its kind
    // altogether, and a title replaces the word "selected" for a single event.
    EXPECT_EQ(LWActivityDeleter::confirmationMessage(3, 2, {}),
        "Are you sure you want to delete the 3 selected events and 2 selected tasks?");
    EXPECT_EQ(LWActivityDeleter::confirmationMessage(1, 4, {}),
        "Are you sure you want to delete the selected event and selected 4 tasks?");
    EXPECT_EQ(LWActivityDeleter::confirmationMessage(1, 1, {}),
        "Are you sure you want to delete the selected event and task?");
    EXPECT_EQ(LWActivityDeleter::confirmationMessage(0, 5, {}),
        "Are you sure you want to delete the 5 selected tasks?");
    EXPECT_EQ(LWActivityDeleter::confirmationMessage(1, 0, "Lunch"),
        "Are you sure you want to delete the event \u201CLunch\u201D?");
}

} // namespace
