/*
 * Checks that the answer a library keeps for the events of a month stays equal to one worked out
 * from nothing. A test asks for March once to fill the cache, makes a change, asks again, then
 * forgets the cache and compares. The same table of changes runs twice, once saved and once merely
 * staged. Single tests add long events, a discarded change, a change from another connection and a
 * change that has nothing to do with events.
 */
#include "LibraryFixture.h"

#include "frameworks/QKDataModel/QKCalendarRecurrenceRule.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKOccurrenceQueries.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"

#include <QTimeZone>

namespace {

const QDateTime keptMonth(QDate(2026, 3, 1), QTime(0, 0), QTimeZone::utc());

QDateTime inMarch(int day, int hour)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, 0), QTimeZone::utc());
}

// Turns occurrences into text of summary and start time, and sorts it, so answers compare equal
// whatever order the query gave and whichever objects it built.
QStringList occurrenceLines(const QKRecordList& records)
{
    QStringList lines;
    for (const QKRecordRef& record : records) {
        const auto activity = qkRecordCast<QKCalendarActivity>(record);
        lines.append(activity->summary() + QLatin1Char(' ') + activity->startDate().toString(Qt::ISODate));
    }
    lines.sort();
    return lines;
}

// Public: the table's changes reach in.
class KeptOccurrences : public LibraryFixture {
public:
    using LibraryFixture::library;

    // March starts with six occurrences: Single on the 10th, and Weekly on the 2nd, 9th, 16th,
    // 23rd and 30th. Outside lies in May, so it can be moved in.
    void SetUp() override
    {
        LibraryFixture::SetUp();
        calendar = std::make_shared<QKDMCalendar>();
        calendar->setTitle(QStringLiteral("Work"));
        library->addRecord(calendar);
        single = event(*library, "Single", inMarch(10, 9));
        outside = event(*library, "Outside", inMarch(10, 9).addMonths(2));
        weekly = event(*library, "Weekly", inMarch(2, 8));
        weekly->setRecurrenceRule(QKCalendarRecurrenceRule::fromText("FREQ=WEEKLY"));
        person = added<QKPerson>(*library);
        ASSERT_TRUE(library->save());
    }

    // Makes an event of one hour, puts it in the shared calendar and stages it. The caller still
    // has to save.
    std::shared_ptr<QKDMCalendarEvent> event(QKLibrary& into, const char* summary, const QDateTime& start)
    {
        auto made = std::make_shared<QKDMCalendarEvent>();
        made->setSummary(QString::fromUtf8(summary));
        made->setStartDate(start);
        made->setEndDate(start.addSecs(3600));
        calendar->addEvent(made);
        EXPECT_TRUE(into.addRecord(made));
        return made;
    }

    QKRecordList month() { return qkEventsOccurringBetween(*library, keptMonth, keptMonth.addMonths(1)); }

    // The kept answer against one worked out afresh.
    void expectAsIfAskedAfresh(const QKRecordList& kept)
    {
        // The kept answer has to be fetched before this call, since it empties the cache. The next
        // question then works March out again.
        library->forgetCachedQueries();
        EXPECT_EQ(occurrenceLines(kept), occurrenceLines(month()));
    }

    QKDMCalendarRef calendar;
    std::shared_ptr<QKDMCalendarEvent> single, outside, weekly;
    std::shared_ptr<QKPerson> person;
};

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// The change is a plain function pointer: its lambda can capture nothing and reaches all it needs
// through the fixture.
struct KeptOccurrencesChange {
    const char* name;
    void (*change)(KeptOccurrences&);
};

class KeptOccurrencesAfterAChange : public KeptOccurrences,
                                    public ::testing::WithParamInterface<KeptOccurrencesChange> { };

TEST_P(KeptOccurrencesAfterAChange, AreWhatAFreshQuestionGives)
{
    // This first question fills the cache. Without it the later answer would be a fresh one and
    // the comparison would prove nothing.
    const QStringList before = occurrenceLines(month());
    GetParam().change(*this);
    ASSERT_TRUE(library->save());
    const QKRecordList kept = month();
    // Guards the test itself: a change that leaves March as it was would pass even if the cache
    // ignored it.
    EXPECT_NE(occurrenceLines(kept), before);
    expectAsIfAskedAfresh(kept);
}

const KeptOccurrencesChange keptOccurrencesChanges[] = {
    { "EventMovedIntoTheMonth",
        [](KeptOccurrences& t) {
            // From 10 May to 20 March, so an event that was in no kept answer has to enter one.
            t.outside->setStartDate(inMarch(20, 14));
            t.outside->setEndDate(inMarch(20, 15));
            t.library->updateRecord(t.outside);
        } },
    { "EventMovedOutOfTheMonth",
        [](KeptOccurrences& t) {
            t.single->setStartDate(inMarch(10, 9).addYears(1));
            t.single->setEndDate(inMarch(10, 10).addYears(1));
            t.library->updateRecord(t.single);
        } },
    { "SeriesEndingBeforeTheMonth",
        [](KeptOccurrences& t) {
            // The series now starts on 2 January and ends after three weeks, on 16 January. All
            // five occurrences in March must go, though the record itself remains.
            t.weekly->setStartDate(inMarch(2, 8).addMonths(-2));
            t.weekly->setEndDate(inMarch(2, 9).addMonths(-2));
            t.weekly->setRecurrenceRule(QKCalendarRecurrenceRule::fromText("FREQ=WEEKLY;COUNT=3"));
            t.library->updateRecord(t.weekly);
        } },
    { "SeriesRenamed",
        [](KeptOccurrences& t) {
            t.weekly->setSummary(QStringLiteral("Renamed"));
            t.library->updateRecord(t.weekly);
        } },
    { "EventRemoved", [](KeptOccurrences& t) { t.library->removeRecord(t.single); } },
    { "EventAdded", [](KeptOccurrences& t) { t.event(*t.library, "Added", inMarch(31, 23)); } },
    // More than are worth recomputing one by one.
    { "ManyEventsAdded",
        [](KeptOccurrences& t) {
            // One event an hour from 1 March 00:00. The last one starts 299 hours later, on 13
            // March at 11:00, so all 300 fall within the month.
            for (int i = 0; i < 300; ++i)
                t.event(*t.library, "Many", inMarch(1, 0).addSecs(i * 3600));
        } },
};

INSTANTIATE_TEST_SUITE_P(Changes, KeptOccurrencesAfterAChange, ::testing::ValuesIn(keptOccurrencesChanges),
    [](const ::testing::TestParamInfo<KeptOccurrencesChange>& info) { return std::string(info.param.name); });

// Staged, not yet saved: kept and fresh answers already show the change as the save will.
class OccurrencesOfAStagedChange : public KeptOccurrences,
                                   public ::testing::WithParamInterface<KeptOccurrencesChange> { };

// Takes three answers after the change: from the kept cache, from an empty cache with the change
// still staged, and from an empty cache after the save. All must agree.
TEST_P(OccurrencesOfAStagedChange, AreWhatTheSaveGives)
{
    const QStringList before = occurrenceLines(month());
    GetParam().change(*this);
    const QStringList kept = occurrenceLines(month());
    library->forgetCachedQueries();
    const QStringList fresh = occurrenceLines(month());
    ASSERT_TRUE(library->save());
    // Forgotten again, so the last answer comes from what was saved and not from what the staged
    // question left behind.
    library->forgetCachedQueries();
    const QStringList saved = occurrenceLines(month());
    EXPECT_NE(saved, before);
    EXPECT_EQ(kept, saved);
    EXPECT_EQ(fresh, saved);
}

INSTANTIATE_TEST_SUITE_P(Changes, OccurrencesOfAStagedChange, ::testing::ValuesIn(keptOccurrencesChanges),
    [](const ::testing::TestParamInfo<KeptOccurrencesChange>& info) { return std::string(info.param.name); });

TEST_F(KeptOccurrences, AStagedMoveIntoTheMonthOfAnEventNotInMemoryIsSeen)
{
    // The event is read afresh by this connection, then moved and staged.
    const QString id = outside->uniqueId();
    // Drops the fixture's reference, so the library has to load the event by its id.
    outside.reset();
    library->forgetCachedQueries();
    const auto moved = qkRecordCast<QKDMCalendarEvent>(library->recordWithUniqueId(id));
    ASSERT_TRUE(moved);
    moved->setStartDate(inMarch(12, 7));
    moved->setEndDate(inMarch(12, 8));
    ASSERT_TRUE(library->updateRecord(moved));
    EXPECT_TRUE(occurrenceLines(month()).contains("Outside 2026-03-12T07:00:00+00:00"));
    // Discarding must also take the event out of the kept answer; the cache is not cleared by hand
    // between the two questions.
    library->discardChanges();
    EXPECT_FALSE(occurrenceLines(month()).contains("Outside 2026-03-12T07:00:00+00:00"));
}

TEST_F(KeptOccurrences, AFreshQuestionFindsTheEventsThatMeetTheMonthHoweverLongTheyLast)
{
    const auto lasting = [this](const char* summary, const QDateTime& start, const QDateTime& end) {
        auto made = event(*library, summary, start);
        // Replaces the one hour end that event() set, before the save.
        made->setEndDate(end);
    };
    // Months began in December and ends on 5 March; Years spans two years up to 31 March. Both
    // start long before the window, so a search by start date within March would miss them. Ended
    // stops on 27 February and Later starts on 3 April, so neither belongs.
    lasting("Months", inMarch(1, 0).addMonths(-3), inMarch(5, 0));
    lasting("Years", inMarch(1, 0).addYears(-2), inMarch(31, 12));
    lasting("Ended", inMarch(1, 0).addMonths(-3), inMarch(1, 0).addDays(-2));
    lasting("Later", inMarch(1, 0).addMonths(1).addDays(2), inMarch(1, 0).addMonths(2));
    ASSERT_TRUE(library->save());
    library->forgetCachedQueries();
    QStringList summaries;
    for (const QString& line : occurrenceLines(month()))
        summaries.append(line.section(QLatin1Char(' '), 0, 0));
    // Weekly occurs five times but counts once here. The lines were sorted, so the names come in
    // alphabetical order.
    summaries.removeDuplicates();
    EXPECT_EQ(summaries, QStringList({ "Months", "Single", "Weekly", "Years" }));
}

TEST_F(KeptOccurrences, AnotherConnectionsChangeOfAnEventIsTakenIn)
{
    const QStringList before = occurrenceLines(month());
    auto other = open();
    const auto moved = qkRecordCast<QKDMCalendarEvent>(other->recordWithUniqueId(outside->uniqueId()));
    ASSERT_TRUE(moved);
    moved->setStartDate(inMarch(5, 7));
    moved->setEndDate(inMarch(5, 8));
    other->updateRecord(moved);
    ASSERT_TRUE(other->save());
    // The moved event was read by no question of this connection.
    outside.reset();
    // Takes in the other connection's save, which is what has to correct the kept answer: six
    // occurrences become seven.
    ASSERT_TRUE(library->refreshLocal());
    const QKRecordList kept = month();
    EXPECT_EQ(kept.size(), before.size() + 1);
    expectAsIfAskedAfresh(kept);
}

TEST_F(KeptOccurrences, AChangeOfAPersonKeepsTheMonthAsItWas)
{
    const QKRecordList before = month();
    person->setValue(QStringLiteral("Ann"), QKFirstNameProperty);
    library->updateRecord(person);
    ASSERT_TRUE(library->save());
    const QKRecordList after = month();
    ASSERT_EQ(after.size(), before.size());
    // Compares pointers, not text: a cache that was thrown away and filled again would give equal
    // lines but new objects.
    for (qsizetype i = 0; i < after.size(); ++i)
        EXPECT_EQ(after.at(i), before.at(i)) << "the same occurrence objects, not worked out again";
}

} // namespace
