// The calendar list at scale: an advanced search of two criteria over
// 100,000 stored events until the list's first screen of rows is written,
// and a three-criteria sort of 100,000 rows.
#include "BenchmarkMain.h"

#include "Organizer/Source/calendar/LWCalendarListColumns.h"
#include "Organizer/Source/calendar/LWCalendarListSorting.h"
#include "frameworks/QKDataModel/QKCalendarSearchSession.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKProperties.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimeZone>

namespace {

// Used for both the stored library and the rows to sort. Above about 271,000, the product with
// 7919 in the sort benchmark would no longer fit an int.
constexpr int listBenchRows = 100000;

// Everything set here follows from i, so each run searches and sorts the same data. For i = 100
// that is "Lunch 3" on 10 April 2024 from 08:00 to 08:30 in Room 20.
std::shared_ptr<QKDMCalendarEvent> listBenchEvent(int i)
{
    static const QTimeZone zone("Europe/Berlin");
    static const char* const words[] = { "Review", "standup", "Lunch", "planning", "Call", "retro", "Demo" };
    auto event = std::make_shared<QKDMCalendarEvent>();
    event->setSummary(QStringLiteral("%1 %2").arg(QString::fromLatin1(words[i % 7])).arg(i % 97));
    const QDateTime start(QDate(2024, 1, 1).addDays(i % 365), QTime(8 + i % 10, (i % 4) * 15), zone);
    event->setStartDate(start);
    // Lengths run from 30 to 90 minutes in steps of 15.
    event->setEndDate(start.addSecs(1800 + (i % 5) * 900));
    event->setStatus(i % 4);
    // Events whose number divides by 3 get no location, so searching and sorting by location also
    // meet rows without one.
    if (i % 3)
        event->setValue(QStringLiteral("Room %1").arg(i % 40), QKCalendarLocationProperty);
    return event;
}

struct ListBenchLibrary {
    // Comes before the library so that it is destroyed after it, and the database file stays in
    // place while the library is open.
    QTemporaryDir folder;
    std::unique_ptr<QKLibrary> library;

    ListBenchLibrary()
    {
        library = std::make_unique<QKLibrary>(folder.filePath("Bench.qkdb"), QStringLiteral("Bench"), 7);
        library->connectWithError(nullptr);
        auto calendar = std::make_shared<QKDMCalendar>();
        calendar->setTitle(QStringLiteral("Work"));
        library->addRecord(calendar);
        for (int i = 0; i < listBenchRows; ++i) {
            auto event = listBenchEvent(i);
            calendar->addEvent(event);
            library->addRecord(event);
        }
        // One save for the calendar and all its events, after the loop.
        library->save(nullptr);
    }
};

void BM_AdvancedSearchUntilTheListShowsItsRows(benchmark::State& state)
{
    // Static, so the 100,000 events are stored once, however often the framework calls this
    // function.
    static ListBenchLibrary stored;
    const QStringList columns = LWCalendarListColumns::defaultColumnIdentifiers();
    for (auto _ : state) {
        // All means an event has to meet both criteria. "Room 1" is matched as a beginning, so
        // Room 10 to Room 19 fit it as well.
        QKCalendarSearchSession session(QKSearchLogicAll);
        session.addCriteria(1, QKSearchContains, QStringLiteral("re"));
        session.addCriteria(3, QKSearchBeginsWith, QStringLiteral("Room 1"));
        session.setLibrariesForInternalSearch({ stored.library.get() });
        session.startInternalEventQuery();
        // Read directly after the start, with no return to an event loop in between, so the query
        // has to be finished when the start call returns.
        QKRecordList rows = session.eventResults();
        LWCalendarListSorting::sortRows(rows, LWCalendarListSorting::defaultCriteria());
        // The first screen of rows.
        for (qsizetype r = 0; r < rows.size() && r < 40; ++r) {
            // An unchecked cast: it relies on the event query returning nothing but calendar
            // activities.
            const auto& activity = static_cast<const QKCalendarActivity&>(*rows[r]);
            for (const QString& column : columns)
                benchmark::DoNotOptimize(LWCalendarListColumns::cellValue(activity, column));
        }
        state.counters["rows"] = double(rows.size());
    }
}
BENCHMARK(BM_AdvancedSearchUntilTheListShowsItsRows)->Unit(benchmark::kMillisecond);

void BM_ThreeCriteriaSortOf100000Rows(benchmark::State& state)
{
    QKRecordList rows;
    rows.reserve(listBenchRows);
    // 7919 shares no factor with 100,000, so every event number comes up exactly once, in
    // scattered order: 0, 7919, 15838 and so on.
    for (int i = 0; i < listBenchRows; ++i)
        rows.append(listBenchEvent((i * 7919) % listBenchRows));
    // There are only 40 rooms, so many rows tie on the location and the summary and start date
    // have to decide.
    const QList<LWListSortCriterion> criteria { { QStringLiteral("location"), true },
        { QStringLiteral("summary"), false }, { QStringLiteral("startDate"), true } };
    for (auto _ : state) {
        state.PauseTiming();
        // Sorting happens in place, so each round needs an unsorted copy; otherwise every round
        // after the first would sort rows already in order. The timer is stopped while the copy is
        // made.
        QKRecordList copy = rows;
        state.ResumeTiming();
        LWCalendarListSorting::sortRows(copy, criteria);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_ThreeCriteriaSortOf100000Rows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
