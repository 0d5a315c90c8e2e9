// Editing events at scale on a library file: one occurrence of a daily series
// moved ("only this occurrence") in a week of 5,000 events until the week grid
// shows it, and 1,000 events duplicated and saved.
#include "BenchmarkMain.h"

#include "Organizer/Source/calendar/LWActivityDeleter.h"
#include "Organizer/Source/calendar/LWActivityLibrarySaver.h"
#include "Organizer/Source/calendar/LWCalendarOccurrableRecordSpinoffMaker.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMultidayView.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKOccurrenceQueries.h"
#include "platform/foundation/UndoManager.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimeZone>

namespace {

// Answers the view's requests straight from the library, without a cache, so each query made by a
// reload is part of the measured time.
class EditingBenchSource : public QKMultidayViewDataSource {
public:
    explicit EditingBenchSource(QKLibrary& library)
        : _library(library)
    {
    }
    QKRecordList multidayViewEventsInRange(QKMultidayView*, const QDateTime& a, const QDateTime& b) override
    {
        return qkEventsOccurringBetween(_library, a, b);
    }

private:
    // Not owned; the library must outlive this source.
    QKLibrary& _library;
};

// A library file with one calendar holding `count` events over the week of 6 May 2024.
struct EditingBenchLibrary {
    // Declared first and so destroyed last: the library is gone before the folder with its file is
    // removed.
    QTemporaryDir folder;
    std::unique_ptr<QKLibrary> library;
    QKDMCalendarRef calendar;
    // Keeps the created events at hand, so the duplicating benchmark need not query for them.
    QKRecordList events;

    explicit EditingBenchLibrary(int count)
    {
        library = std::make_unique<QKLibrary>(folder.filePath("Bench.qkdb"), QStringLiteral("Bench"), 7);
        platform::Error error;
        library->connectWithError(&error);
        calendar = std::make_shared<QKDMCalendar>();
        library->addRecord(calendar);
        const QTimeZone zone = QTimeZone::systemTimeZone();
        for (int i = 0; i < count; ++i) {
            auto event = std::make_shared<QKDMCalendarEvent>();
            event->setSummary(QStringLiteral("Event %1").arg(i));
            // The day comes from i % 7, the hour runs from 8 to 17 and the minute moves in steps
            // of 7. For i = 100 that is day 2, hour 8 + 14 % 10 = 12 and minute 700 % 60 = 40: 8
            // May at 12:40. 5,000 events thus give 714 or 715 a day.
            const QDateTime start(
                QDate(2024, 5, 6).addDays(i % 7), QTime(8 + (i / 7) % 10, (i * 7) % 60), zone);
            event->setStartDate(start);
            event->setEndDate(start.addSecs(1800));
            calendar->addEvent(event);
            library->addRecord(event);
            events.append(event);
        }
        library->save();
    }
};

void BM_MoveOneOccurrenceOfADailySeriesInABusyWeek(benchmark::State& state)
{
    // Puts in a sync requester that does nothing. The setting is static and outlasts this
    // function, so it is cleared again at the end.
    LWActivityLibrarySaver::setSyncRequesterForTesting([](QKLibrary&) {});
    EditingBenchLibrary bench(5000);
    const QTimeZone zone = QTimeZone::systemTimeZone();
    auto series = std::make_shared<QKDMCalendarEvent>();
    series->setSummary("Stand-up");
    // The series starts 37 days before the occurrence that is moved, so that occurrence comes from
    // the daily rule and not from the series' own start date.
    series->setStartDate(QDateTime(QDate(2024, 4, 1), QTime(9, 0), zone));
    series->setEndDate(series->startDate().addSecs(900));
    series->setRecurrenceRule(QKCalendarRecurrenceRule::fromText("FREQ=DAILY"));
    bench.calendar->addEvent(series);
    bench.library->addRecord(series);
    bench.library->save();

    // Declared before the view, so that it is still there when the view is destroyed.
    EditingBenchSource source(*bench.library);
    QKMultidayView view;
    view.resize(1244, 900);
    view.setDataSource(&source);
    view.setStartDate(QDate(2024, 5, 6).startOfDay(zone));
    // The first fill happens before timing; the loop measures reloading a view that already shows
    // the week.
    view.reloadData();
    platform::UndoManager undo;
    const QDateTime original(QDate(2024, 5, 8), QTime(9, 0), zone);
    for (auto _ : state) {
        // The occurrence moves from 9:00 to 10:00 and keeps its 15 minutes, as 4500 - 3600 = 900
        // seconds.
        auto occurrence = series->occurrenceAt(original);
        occurrence->setStartDate(original.addSecs(3600));
        occurrence->setEndDate(original.addSecs(4500));
        // The original start is passed separately because the occurrence itself now says 10:00,
        // and the series has to be told which day's 9:00 is replaced.
        auto spinoff = LWCalendarOccurrableRecordSpinoffMaker::sharedMaker().createSpinoffOfRecord(
            occurrence, original, &undo);
        view.reloadData();
        benchmark::DoNotOptimize(view.numberOfEvents());
        // The move is undone off the clock, so that every iteration starts from the same series.
        // The open undo group is closed before undo() is called.
        state.PauseTiming();
        undo.closeAutomaticGroup();
        undo.undo();
        state.ResumeTiming();
    }
    state.counters["events"] = double(view.numberOfEvents());
    LWActivityLibrarySaver::setSyncRequesterForTesting({});
}
BENCHMARK(BM_MoveOneOccurrenceOfADailySeriesInABusyWeek)->Unit(benchmark::kMillisecond);

void BM_DuplicateThousandEvents(benchmark::State& state)
{
    LWActivityLibrarySaver::setSyncRequesterForTesting([](QKLibrary&) {});
    EditingBenchLibrary bench(1000);
    LWActivityDeleter deleter(nullptr);
    for (auto _ : state) {
        // Each iteration duplicates the same 1,000 originals, never the copies of an earlier one.
        const QKRecordList duplicates = deleter.duplicateRecords(bench.events);
        benchmark::DoNotOptimize(duplicates.size());
        // The copies are deleted off the clock, so that the library does not grow from one
        // iteration to the next and slow the later ones.
        state.PauseTiming();
        deleter.deleteRecords(duplicates);
        state.ResumeTiming();
    }
    LWActivityLibrarySaver::setSyncRequesterForTesting({});
}
BENCHMARK(BM_DuplicateThousandEvents)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
