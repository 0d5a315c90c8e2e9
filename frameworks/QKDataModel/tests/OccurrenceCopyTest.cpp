// Occurrence copies as editors hand them back, and duplicates of series.
#include "LibraryFixture.h"

#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKOccurrenceQueries.h"
#include "frameworks/QKDataModel/QKProperties.h"

#include <QTimeZone>

namespace {

// Each test starts from a saved library with one calendar and one daily series of ten, running 25
// March to 3 April 2024 from 10:00 to 11:00 Berlin time. Clocks there go forward on 31 March, so
// the series crosses a change of offset.
class OccurrenceCopies : public LibraryFixture {
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        calendar = added<QKDMCalendar>(*library);
        series = std::make_shared<QKDMCalendarEvent>();
        series->setSummary("Stand-up");
        series->setStartDate(at(QDate(2024, 3, 25), 10));
        series->setEndDate(at(QDate(2024, 3, 25), 11));
        series->setRecurrenceRule(QKCalendarRecurrenceRule::fromText("FREQ=DAILY;COUNT=10"));
        // A known uid is stored so that the duplicate test sees it dropped, not merely never set.
        series->setValue("series-uid", QKDMCalendarVCalUIDProperty);
        calendar->addEvent(series);
        ASSERT_TRUE(library->addRecordAndChildren(series));
        ASSERT_TRUE(library->save());
    }

    // The hour is Berlin wall-clock time, not a fixed offset: 10 on 30 March is 09:00 UTC, while
    // 10 on 1 April is 08:00 UTC.
    static QDateTime at(const QDate& day, int hour)
    {
        return QDateTime(day, QTime(hour, 0), QTimeZone("Europe/Berlin"));
    }

    // Searches from midnight to midnight, which holds one start at most for a daily series. Any
    // other count gives null, so a test should assert the result before using it.
    QKCalendarActivityRef occurrenceOn(const QDate& day) const
    {
        const QKRecordList found = series->occurrencesBetween(at(day, 0), at(day.addDays(1), 0));
        return found.size() == 1 ? qkRecordCast<QKCalendarActivity>(found.first()) : nullptr;
    }

    QKDMCalendarRef calendar;
    QKDMCalendarEventRef series;
};

TEST_F(OccurrenceCopies, AChangedOccurrenceSavedForTheSeriesKeepsTheSeriesStart)
{
    const auto third = occurrenceOn(QDate(2024, 3, 27));
    ASSERT_TRUE(third);
    EXPECT_EQ(third->occurrenceStartDate(), at(QDate(2024, 3, 27), 10));
    // The occurrence already has its own date, yet reports no changes; only the summary set below
    // counts as an edit.
    EXPECT_TRUE(third->changedProperties().isEmpty());
    third->setSummary("Stand-up, longer");
    // The occurrence stands for its series here: the record found below under the series' id
    // carries the new summary, while its start stays 25 March and does not move to the 27th.
    ASSERT_TRUE(library->updateRecord(third));
    ASSERT_TRUE(library->save());

    auto reopened = open();
    const auto stored = qkRecordCast<QKCalendarActivity>(reopened->recordWithUniqueId(series->uniqueId()));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->summary(), "Stand-up, longer");
    EXPECT_EQ(stored->startDate(), at(QDate(2024, 3, 25), 10));
    EXPECT_EQ(stored->endDate(), at(QDate(2024, 3, 25), 11));
}

TEST_F(OccurrenceCopies, SeriesQuestionsOfAnOccurrenceAreAnsweredByTheStoredSeries)
{
    const auto third = occurrenceOn(QDate(2024, 3, 27));
    ASSERT_TRUE(third);
    EXPECT_EQ(third->series().start, at(QDate(2024, 3, 25), 10));
    // The search excludes the given moment: asked at the occurrence's own start on the 27th, it
    // answers the 26th.
    const auto previous = qkPreviousOccurrenceOfRecordBeforeDate(*third, at(QDate(2024, 3, 27), 10));
    ASSERT_TRUE(previous);
    EXPECT_EQ(*previous, at(QDate(2024, 3, 26), 10));
    // COUNT is counted from the series' start, so asking the third occurrence still gives all ten
    // starts, including the two before it.
    EXPECT_EQ(third->occurrenceStartsBetween(at(QDate(2024, 3, 1), 0), at(QDate(2024, 5, 1), 0)).size(), 10);
    // The tenth day is 25 March plus nine, 3 April, and the end is that day's 11:00.
    EXPECT_EQ(third->absoluteEndDate(), at(QDate(2024, 4, 3), 11));
}

TEST_F(OccurrenceCopies, ADuplicateHasItsOwnUidAndNoDetachedOccurrenceFromBeforeItsStart)
{
    // One detached occurrence lies before 29 March and one after it, so the duplicate made from
    // the 29th below has to drop the first and keep the second.
    for (const QDate day : { QDate(2024, 3, 26), QDate(2024, 3, 30) }) {
        auto detached = std::make_shared<QKDMCalendarEvent>();
        detached->setSummary("Moved");
        detached->setStartDate(at(day, 15));
        detached->setEndDate(at(day, 16));
        // The original date names the 10:00 slot being replaced; the detached event itself runs
        // from 15:00.
        detached->setOriginalDate(at(day, 10));
        series->addDetachedOccurrence(detached);
    }
    ASSERT_TRUE(library->updateRecord(series));
    ASSERT_TRUE(library->save());
    ASSERT_EQ(series->detachedOccurrences().size(), 2);

    // Duplicating the series itself keeps its start, so neither detached occurrence falls away.
    const auto whole = qkRecordCast<QKCalendarActivity>(series->newDuplicate());
    EXPECT_FALSE(whole->valueForProperty(QKDMCalendarVCalUIDProperty).isValid());
    EXPECT_EQ(whole->detachedOccurrences().size(), 2);

    // The 29th is the fifth day, and the copy starts there as a series of its own: it has a plain
    // start date and no occurrence date.
    const auto fromFifth = qkRecordCast<QKCalendarActivity>(occurrenceOn(QDate(2024, 3, 29))->newDuplicate());
    EXPECT_FALSE(fromFifth->valueForProperty(QKDMCalendarVCalUIDProperty).isValid());
    EXPECT_FALSE(fromFifth->occurrenceStartDate().isValid());
    EXPECT_EQ(fromFifth->startDate(), at(QDate(2024, 3, 29), 10));
    const auto kept = fromFifth->detachedOccurrences();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first()->originalDate(), at(QDate(2024, 3, 30), 10));
    EXPECT_NE(kept.first()->uniqueId(), series->detachedOccurrences().last()->uniqueId());
    EXPECT_FALSE(kept.first()->valueForProperty(QKDMCalendarVCalUIDProperty).isValid());
}

TEST_F(OccurrenceCopies, AnOccurrenceKeepsItsOwnTimesThroughEditsAndCopiesAndTheSeriesKeepsItsOwn)
{
    const auto third = occurrenceOn(QDate(2024, 3, 27));
    ASSERT_TRUE(third);
    third->setSummary("Stand-up, moved room");
    // The copy is taken after the edit, so it must carry both the new summary and the occurrence's
    // own times.
    const auto copied = qkRecordCast<QKCalendarActivity>(third->copy());
    for (const auto& occurrence : { third, copied }) {
        EXPECT_EQ(occurrence->summary(), "Stand-up, moved room");
        EXPECT_EQ(occurrence->startDate(), at(QDate(2024, 3, 27), 10));
        // QDateTime compares instants, so an equal start could still be in another zone; the zone
        // is checked separately.
        EXPECT_EQ(occurrence->startDate().timeZone().id(), "Europe/Berlin");
        EXPECT_EQ(occurrence->endDate(), at(QDate(2024, 3, 27), 11));
        EXPECT_EQ(occurrence->occurrenceStartDate(), at(QDate(2024, 3, 27), 10));
    }
    // The edit was never handed to the library, so the series object must be untouched.
    EXPECT_EQ(series->summary(), "Stand-up");
    EXPECT_EQ(series->startDate(), at(QDate(2024, 3, 25), 10));
    EXPECT_FALSE(series->occurrenceStartDate().isValid());
}

TEST_F(OccurrenceCopies, SeriesOfOtherZonesAtTheSameInstantsKeepTheirOwnZones)
{
    auto other = std::make_shared<QKDMCalendarEvent>();
    other->setSummary("Call");
    const QTimeZone newYork("America/New_York");
    // toTimeZone keeps the instant and changes only the zone: 10:00 in Berlin is 05:00 in New York
    // on this day, and again on the 26th.
    other->setStartDate(at(QDate(2024, 3, 25), 10).toTimeZone(newYork));
    other->setEndDate(at(QDate(2024, 3, 25), 11).toTimeZone(newYork));
    other->setRecurrenceRule(QKCalendarRecurrenceRule::fromText("FREQ=DAILY;COUNT=3"));
    calendar->addEvent(other);
    ASSERT_TRUE(library->addRecordAndChildren(other));
    ASSERT_TRUE(library->save());

    const QKRecordList found
        = qkEventsOccurringBetween(*library, at(QDate(2024, 3, 26), 0), at(QDate(2024, 3, 27), 0));
    ASSERT_EQ(found.size(), 2);
    // Both starts are the same instant, so no order is assumed; the summary tells which series an
    // occurrence came from.
    for (const QKRecordRef& record : found) {
        const auto occurrence = qkRecordCast<QKCalendarActivity>(record);
        const bool isOther = occurrence->summary() == "Call";
        EXPECT_EQ(occurrence->startDate(), at(QDate(2024, 3, 26), 10));
        EXPECT_EQ(occurrence->startDate().timeZone().id(), isOther ? "America/New_York" : "Europe/Berlin");
        EXPECT_EQ(occurrence->endDate().timeZone().id(), isOther ? "America/New_York" : "Europe/Berlin");
    }
}

} // namespace
