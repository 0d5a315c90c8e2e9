// The organizer's library at size: 10,000 people and 20,000 events (1,000 of
// them recurring). Connecting, a month's and a year's occurrences (asked
// again, afresh, a month after a saved change of two events and after another
// connection's save), an event looked up by its iCalendar UID, 500 steps back
// on a rule every four minutes, reading and listing 1 MB and 10 MB iCalendar
// files, one save of 5,000 and 20,000 new events, a save until another
// connection has taken it in, and the three-process bar at 500 rounds.
#include "bench/BenchmarkMain.h"
#include "bench/FilledLibrary.h"
#include "frameworks/QKDataModel/QKCalendarImporter.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKGroup.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKOccurrenceQueries.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/ipc/PrivateSessionBus.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>

#include <benchmark/benchmark.h>

namespace {

using bench::filledLibrary;
using bench::folder;

void BM_Connect(benchmark::State& state)
{
    // The filled library is obtained before the loop, so making it does not count as connecting.
    const QString path = filledLibrary();
    for (auto _ : state) {
        // A new library object each time makes every iteration connect from the start. Its
        // construction and destruction are timed along with the connection.
        QKLibrary library(path, QStringLiteral("Bench"), 7);
        benchmark::DoNotOptimize(library.connectWithError(nullptr));
    }
}
BENCHMARK(BM_Connect)->Unit(benchmark::kMillisecond);

void BM_MonthOfOccurrences(benchmark::State& state)
{
    QKLibrary library(filledLibrary(), QStringLiteral("Bench"), 7);
    library.connectWithError(nullptr);
    const QDateTime from(QDate(2026, 3, 1), QTime(0, 0), QTimeZone::utc());
    // Declared outside the loop so that the last result can be reported as a counter, which shows
    // at once if a run found a different number of occurrences.
    qsizetype found = 0;
    // Nothing is forgotten between iterations, so later ones may be answered from what the library
    // kept. Compare this with the benchmark that asks afresh.
    for (auto _ : state) {
        found = qkEventsOccurringBetween(library, from, from.addMonths(1)).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["occurrences"] = double(found);
}
BENCHMARK(BM_MonthOfOccurrences)->Unit(benchmark::kMillisecond);

// Each iteration after a saved change of an event of the month and of a weekly series.
void BM_MonthOfOccurrencesAfterAChange(benchmark::State& state)
{
    QKLibrary library(filledLibrary(), QStringLiteral("Bench"), 7);
    library.connectWithError(nullptr);
    const QDateTime from(QDate(2026, 3, 1), QTime(0, 0), QTimeZone::utc());
    // Asks once before the loop, so that the first timed query already follows an earlier one, as
    // all later ones do.
    qsizetype found = qkEventsOccurringBetween(library, from, from.addMonths(1)).size();
    QKRecordList changed;
    for (const QKRecordRef& record :
        library.activitiesMeeting(QStringLiteral("QKDMCalendarEvent"), from, from.addMonths(1))) {
        const auto event = qkRecordCast<QKDMCalendarEvent>(record);
        // Picks at most two events. While the list is empty the comparison wants a valid rule, so
        // the first pick is recurring; after that it wants none, so the second is a single event.
        // Single events that come before the first recurring one are passed over.
        if (changed.size() < 2 && event && event->recurrenceRule().isValid() == changed.isEmpty())
            changed.append(record);
    }
    int round = 0;
    for (auto _ : state) {
        // Changing and saving are off the clock. What remains is the query that has to take the
        // changes into account.
        state.PauseTiming();
        for (const QKRecordRef& record : changed) {
            // The counter rises for each record, not each iteration: the first round writes 1 and
            // 2, the next 3 and 4. Each save therefore has a real change to store.
            record->setValue(QStringLiteral("Changed %1").arg(++round), QKCalendarSummaryProperty);
            library.updateRecord(record);
        }
        library.save();
        state.ResumeTiming();
        found = qkEventsOccurringBetween(library, from, from.addMonths(1)).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["occurrences"] = double(found);
}
BENCHMARK(BM_MonthOfOccurrencesAfterAChange)->Unit(benchmark::kMillisecond);

// Each iteration with nothing kept from before.
void BM_MonthOfOccurrencesAskedAfresh(benchmark::State& state)
{
    QKLibrary library(filledLibrary(), QStringLiteral("Bench"), 7);
    library.connectWithError(nullptr);
    const QDateTime from(QDate(2026, 3, 1), QTime(0, 0), QTimeZone::utc());
    qsizetype found = 0;
    for (auto _ : state) {
        // The forgetting is part of the timed work, together with the query that has to start
        // over.
        library.forgetCachedQueries();
        found = qkEventsOccurringBetween(library, from, from.addMonths(1)).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["occurrences"] = double(found);
}
BENCHMARK(BM_MonthOfOccurrencesAskedAfresh)->Unit(benchmark::kMillisecond);

// Each iteration after another connection saved: nothing read before can be trusted.
void BM_MonthOfOccurrencesAfterAnotherConnectionSaved(benchmark::State& state)
{
    // Two connections to the same file within one process: one only reads occurrences, the other
    // only saves.
    QKLibrary library(filledLibrary(), QStringLiteral("Bench"), 7);
    QKLibrary other(filledLibrary(), QStringLiteral("Other"), 7);
    library.connectWithError(nullptr);
    other.connectWithError(nullptr);
    const QKRecordRef person = other.people().first();
    const QDateTime from(QDate(2026, 3, 1), QTime(0, 0), QTimeZone::utc());
    qsizetype found = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A person's nickname changes, not an event, so the number of occurrences should stay the
        // same. The cost measured is that of catching up with a foreign save.
        person->setValue(QStringLiteral("Round %1").arg(++round), QKNicknameProperty);
        other.updateRecord(person);
        other.save();
        state.ResumeTiming();
        // Refreshing is timed too, because taking in the other connection's save is part of what
        // the next query costs.
        library.refreshLocal();
        found = qkEventsOccurringBetween(library, from, from.addMonths(1)).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["occurrences"] = double(found);
}
BENCHMARK(BM_MonthOfOccurrencesAfterAnotherConnectionSaved)->Unit(benchmark::kMillisecond);

void BM_YearOfOccurrencesAfterAChange(benchmark::State& state)
{
    QKLibrary library(filledLibrary(), QStringLiteral("Bench"), 7);
    library.connectWithError(nullptr);
    const QDateTime from(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc());
    qsizetype found = 0;
    for (auto _ : state) {
        // No record is changed or saved in this loop. Dropping the cached queries is what makes
        // each iteration work out the whole year again, from 1 January 2026 to 1 January 2027.
        library.forgetCachedQueries();
        found = qkEventsOccurringBetween(library, from, from.addYears(1)).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["occurrences"] = double(found);
}
BENCHMARK(BM_YearOfOccurrencesAfterAChange)->Unit(benchmark::kMillisecond);

// A UID no event has: every event would be looked at without an index.
void BM_ActivityByICalendarUid(benchmark::State& state)
{
    QKLibrary library(filledLibrary(), QStringLiteral("Bench"), 7);
    library.connectWithError(nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(library.calendarActivityWithVCalUID(QStringLiteral("no-such-uid")));
}
BENCHMARK(BM_ActivityByICalendarUid)->Unit(benchmark::kMicrosecond);

void BM_FiveHundredStepsBackEveryFourMinutes(benchmark::State& state)
{
    // The event belongs to no library, so the steps are worked out from its dates and rule alone.
    QKDMCalendarEvent event;
    const QDateTime start(QDate(2024, 1, 1), QTime(0, 0), QTimeZone::utc());
    event.setStartDate(start);
    // One minute long with a start every four, so occurrences never overlap.
    event.setEndDate(start.addSecs(60));
    event.setRecurrenceRule(QKCalendarRecurrenceRule::fromText("FREQ=MINUTELY;INTERVAL=4"));
    for (auto _ : state) {
        // The cursor starts over in each iteration, so each one walks the same 500 occurrences.
        QDateTime cursor(QDate(2025, 1, 1), QTime(0, 0), QTimeZone::utc());
        // Each result becomes the next starting point. If there were no earlier occurrence, the
        // cursor would fall back to the start of the series, and the check below would then fail.
        for (int i = 0; i < 500; ++i)
            cursor = qkPreviousOccurrenceOfRecordBeforeDate(event, cursor).value_or(start);
        // 500 steps of 4 minutes are 2,000 minutes, or 33 hours and 20 minutes. Back from midnight
        // on 1 January 2025, that is 30 December at 14:40. The sum works because that midnight is
        // itself on the four-minute grid counted from the start of the series.
        if (cursor != QDateTime(QDate(2024, 12, 30), QTime(14, 40), QTimeZone::utc()))
            state.SkipWithError("the 500th step back is wrong");
    }
}
BENCHMARK(BM_FiveHundredStepsBackEveryFourMinutes)->Unit(benchmark::kMillisecond);

// A calendar of real shape (zoned events, a weekly series every tenth,
// attendees, alarms, long descriptions) of about `megabytes` MB.
QByteArray calendarText(int megabytes)
{
    // The events name Europe/Berlin in their dates, so the calendar carries the definition of that
    // zone, with both yearly clock changes. iCalendar lines end in CR LF, which is why each one is
    // written out.
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//EN\r\nX-WR-CALNAME:Bench\r\n"
                      "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nBEGIN:STANDARD\r\nDTSTART:19701025T030000\r\n"
                      "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
                      "END:STANDARD\r\nBEGIN:DAYLIGHT\r\nDTSTART:19700329T020000\r\n"
                      "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
                      "END:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
    const QDate first(2024, 1, 1);
    // The size decides when to stop, not a number of events. The event that crosses the limit is
    // still written whole, so the text ends slightly above the size asked for.
    for (int i = 0; text.size() < qsizetype(megabytes) * 1024 * 1024; ++i) {
        // Start days repeat after 1,500: event 0 and event 1,500 are both on 1 January 2024, and
        // the latest day is 8 February 2028.
        const QString day = first.addDays(i % 1500).toString(QStringLiteral("yyyyMMdd"));
        // The fourth marker becomes either a whole RRULE line with its line end or nothing, so
        // events without a rule get no blank line. Events 0, 10, 20 and so on get ten weekly
        // occurrences. The doubled backslashes put one backslash in the text, as iCalendar
        // requires before a comma inside a description.
        text += QStringLiteral(
            "BEGIN:VEVENT\r\nUID:event-%1@bench.example\r\nDTSTAMP:20240101T000000Z\r\n"
            "DTSTART;TZID=Europe/Berlin:%2T090000\r\nDTEND;TZID=Europe/Berlin:%2T100000\r\n"
            "SUMMARY:Event %1 of the bench calendar\r\nLOCATION:Room %3\r\n"
            "DESCRIPTION:Agenda for the meeting: review the figures of the last quarter\\, plan the next "
            "steps\\, agree on owners and dates. Bring the printed report and the notes of the last "
            "meeting.\\nDial-in details follow in a separate message.\r\n"
            "CATEGORIES:Work,Bench\r\nSEQUENCE:2\r\nCREATED:20231201T080000Z\r\n"
            "LAST-MODIFIED:20231215T080000Z\r\n"
            "ORGANIZER;CN=Organizer %3:mailto:organizer%3@example.org\r\n"
            "ATTENDEE;CN=Attendee "
            "A;ROLE=REQ-PARTICIPANT;PARTSTAT=ACCEPTED;RSVP=TRUE:mailto:a%1@example.org\r\n"
            "ATTENDEE;CN=Attendee B;ROLE=OPT-PARTICIPANT;PARTSTAT=NEEDS-ACTION:mailto:b%1@example.org\r\n"
            "%4BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nDESCRIPTION:Reminder\r\nEND:VALARM\r\n"
            "END:VEVENT\r\n")
                    .arg(i)
                    .arg(day)
                    .arg(i % 40)
                    .arg(i % 10 == 0 ? QStringLiteral("RRULE:FREQ=WEEKLY;COUNT=10\r\n") : QString())
                    .toUtf8();
    }
    return text + "END:VCALENDAR\r\n";
}

void BM_ReadAndListCalendarFile(benchmark::State& state)
{
    // The argument is the size in megabytes. The text is made before the loop, so only reading and
    // listing are timed.
    const QByteArray text = calendarText(int(state.range(0)));
    qsizetype listed = 0;
    for (auto _ : state) {
        // Reset in each iteration, so the counter reports the events of one pass and not a running
        // total.
        listed = 0;
        // Asking each event for its summary makes the listing use what was read. The generator
        // gives every event a summary, so one that came back empty would lower the count.
        for (const QKDMCalendarRef& calendar : qkCalendarsWithVCalString(text, 0)) {
            for (const QKRecordRef& event : calendar->events())
                listed += qkRecordCast<QKCalendarActivity>(event)->summary().size() > 0;
        }
        benchmark::DoNotOptimize(listed);
    }
    state.counters["events"] = double(listed);
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_ReadAndListCalendarFile)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// One save of that many new events into a fresh library: linear in them.
void BM_SaveNewEvents(benchmark::State& state)
{
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The file name holds the event count and the round, as in "New5000-1.qkdb", so no
        // iteration opens a file that another one filled.
        const QString file
            = folder().filePath(QStringLiteral("New%1-%2.qkdb").arg(state.range(0)).arg(++round));
        auto library = std::make_unique<QKLibrary>(file, QStringLiteral("Bench"), 7);
        library->connectWithError(nullptr);
        auto calendar = std::make_shared<QKDMCalendar>();
        library->addRecord(calendar);
        const QDateTime first(QDate(2026, 1, 1), QTime(9, 0), QTimeZone::utc());
        for (int i = 0; i < state.range(0); ++i) {
            auto event = std::make_shared<QKDMCalendarEvent>();
            event->setSummary(QStringLiteral("Event %1").arg(i));
            // Event i starts i hours after 09:00 on 1 January and lasts half an hour: event 24
            // starts at 09:00 on 2 January. No two events overlap.
            event->setStartDate(first.addSecs(qint64(i) * 3600));
            event->setEndDate(first.addSecs(qint64(i) * 3600 + 1800));
            calendar->addEvent(event);
            library->addRecord(event);
        }
        // Only the save is timed; making the library and its records is not.
        state.ResumeTiming();
        if (!library->save())
            state.SkipWithError("the save failed");
        state.PauseTiming();
        // The library object is destroyed before its file is deleted.
        library.reset();
        QFile::remove(file);
        state.ResumeTiming();
    }
}
// The second size is four times the first, so a save that is linear in the events takes about four
// times as long.
BENCHMARK(BM_SaveNewEvents)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SaveUntilAnotherConnectionHasIt(benchmark::State& state)
{
    QKLibrary writer(filledLibrary(), QStringLiteral("Writer"), 7);
    QKLibrary reader(filledLibrary(), QStringLiteral("Reader"), 7);
    writer.connectWithError(nullptr);
    reader.connectWithError(nullptr);
    const QKRecordRef person = writer.people().first();
    // The reader's record is fetched once and held. The check in the loop looks at this same
    // object, so refreshing must update records already handed out and not only those fetched
    // later.
    const QKRecordRef seen = reader.recordWithUniqueId(person->uniqueId());
    int round = 0;
    for (auto _ : state) {
        // A new nickname in each round, so a value left over from the round before cannot pass the
        // comparison.
        person->setValue(QStringLiteral("Round %1").arg(++round), QKNicknameProperty);
        writer.updateRecord(person);
        writer.save();
        reader.refreshLocal();
        if (seen->valueForProperty(QKNicknameProperty) != person->valueForProperty(QKNicknameProperty))
            state.SkipWithError("the other connection did not take the save in");
    }
}
BENCHMARK(BM_SaveUntilAnotherConnectionHasIt)->Unit(benchmark::kMillisecond);

void BM_ThreeProcessesFiveHundredRounds(benchmark::State& state)
{
    // Declared before the loop so that the bus is there for as long as the helpers run.
    const platform::PrivateSessionBus bus;
    // A file of its own each round: repetitions start their iterations from zero again.
    static int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = folder().filePath(QStringLiteral("Bar%1.qkdb").arg(++round));
        {
            // This library lives in a scope of its own and is gone before the helpers start.
            QKLibrary library(path, QStringLiteral("Bar"), 7);
            library.connectWithError(nullptr);
            auto group = std::make_shared<QKGroup>();
            group->setValue(QStringLiteral("Shared"), QKGroupNameProperty);
            auto shared = std::make_shared<QKPerson>();
            shared->setValue(QStringLiteral("Shared"), QKShortNameProperty);
            // The nickname serves as a shared counter, starting from zero.
            shared->setValue(0, QKNicknameProperty);
            library.addRecord(group);
            library.addRecord(shared);
            library.save();
        }
        state.ResumeTiming();
        // All three processes are started before the first wait, so they work on the file at the
        // same time. Waiting inside the starting loop would run them one after another.
        std::vector<std::unique_ptr<QProcess>> helpers;
        for (int i = 0; i < 3; ++i) {
            helpers.push_back(std::make_unique<QProcess>());
            helpers.back()->start(
                QStringLiteral(QKDM_STRESS), { path, QString::number(i), QStringLiteral("500") });
        }
        for (auto& helper : helpers) {
            // A wait of -1 has no time limit, so a helper that never ends would hang the
            // benchmark.
            helper->waitForFinished(-1);
            // 1,000 is what the other two helpers contribute at 500 rounds each. Changing the
            // number of helpers or rounds means changing this text and the totals below.
            if (helper->readAllStandardOutput().trimmed() != "heard 1000 locked 0")
                state.SkipWithError("a helper missed people or met a locked database");
        }
        state.PauseTiming();
        // A new connection reads the outcome from the file after the helpers have finished, off
        // the clock.
        QKLibrary library(path, QStringLiteral("Bar"), 7);
        library.connectWithError(nullptr);
        const auto shared = library.people().first();
        // Three helpers with 500 rounds make 1,500: that many people beside the shared one, hence
        // 1,501, and a counter of 1,500. A lower counter would mean that one process overwrote
        // another's increment. The nickname check relies on the shared person being first in the
        // list.
        if (library.people().size() != 1501 || shared->valueForProperty(QKNicknameProperty).toInt() != 1500
            || library.database().scalar(QStringLiteral("PRAGMA integrity_check")).toString()
                != QLatin1String("ok"))
            state.SkipWithError("the bar's totals are wrong");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ThreeProcessesFiveHundredRounds)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // These benchmarks create no widgets, so a QCoreApplication is enough and no display is
    // needed.
    return runBenchmarks<QCoreApplication>(argc, argv);
}
