// The archiver over ten calendars of 100,000 events each: the candidate
// counts of every calendar, then writing their archive files.
#include "BenchmarkMain.h"

#include "Organizer/Source/calendar/LWActivityArchive.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKLibrary.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

// Ten calendars of 100,000 events make a million events, all created before the first timed
// iteration.
constexpr int archiverBenchCalendars = 10;
constexpr int archiverBenchEventsPerCalendar = 100000;

const QDateTime& archiverBenchCutoff()
{
    static const QDateTime cutoff(QDate(2020, 1, 1), QTime(0, 0));
    return cutoff;
}

// The folder is created on first use and deleted with its contents when the static is destroyed at
// exit.
QTemporaryDir& archiverBenchFolder()
{
    static QTemporaryDir folder;
    return folder;
}

// One library for all runs: events on consecutive hours from 2010, about
// half of them before the cut-off.
QKLibrary& archiverBenchLibrary()
{
    // The initialiser runs once, in whichever benchmark asks first and before its timing loop. It
    // calls archiverBenchFolder() while it runs, so the folder is complete before the library is;
    // statics are destroyed in reverse order, and the library goes before the folder that holds
    // its file.
    static std::unique_ptr<QKLibrary> library = [] {
        auto made = std::make_unique<QKLibrary>(archiverBenchFolder().filePath(QStringLiteral("Bench.qkdb")),
            QStringLiteral("Bench"), QKCalendarsModelMask);
        made->connectWithError(nullptr);
        const QDateTime first(QDate(2010, 1, 1), QTime(0, 0));
        for (int c = 0; c < archiverBenchCalendars; ++c) {
            auto calendar = std::make_shared<QKDMCalendar>();
            calendar->setTitle(QStringLiteral("Work"));
            made->addRecord(calendar);
            for (int e = 0; e < archiverBenchEventsPerCalendar; ++e) {
                auto event = std::make_shared<QKDMCalendarEvent>();
                // Event e starts e half hours after the first and lasts 20 minutes, so event 2
                // runs from 01:00 to 01:20 and no two events of a calendar overlap.
                const QDateTime start = first.addSecs(qint64(e) * 1800);
                event->setSummary(QStringLiteral("Event %1").arg(e));
                event->setStartDate(start);
                event->setEndDate(start.addSecs(1200));
                calendar->addEvent(event);
                made->addRecord(event);
            }
            // Saving once per calendar writes its events together instead of one by one.
            made->save();
        }
        return made;
    }();
    return *library;
}

QList<LWArchiveEntry> archiverBenchEntries(QKLibrary& library)
{
    QList<LWArchiveEntry> entries;
    for (const QKRecordRef& record : library.calendars()) {
        const auto calendar = qkRecordCast<QKDMCalendar>(record);
        const LWArchiveCandidates found
            = LWActivityArchive::candidates(calendar, true, true, true, archiverBenchCutoff());
        // Events and tasks are joined into one list per calendar, and a calendar without
        // candidates still gets an entry.
        entries.append({ calendar, found.events + found.tasks });
    }
    return entries;
}

void BM_ArchiveCandidateCounts(benchmark::State& state)
{
    QKLibrary& library = archiverBenchLibrary();
    qsizetype candidates = 0;
    for (auto _ : state) {
        // Reset in each iteration, so that the counter reports one pass and not the sum of three.
        candidates = 0;
        for (const LWArchiveEntry& entry : archiverBenchEntries(library))
            candidates += entry.records.size();
        benchmark::DoNotOptimize(candidates);
    }
    state.counters["candidates"] = double(candidates);
}
BENCHMARK(BM_ArchiveCandidateCounts)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ArchiveFiles(benchmark::State& state)
{
    QKLibrary& library = archiverBenchLibrary();
    // The candidates are collected once outside the loop, which leaves only the writing of the
    // archive to be timed.
    const QList<LWArchiveEntry> entries = archiverBenchEntries(library);
    int run = 0;
    for (auto _ : state) {
        // The run number gives each iteration a new path: "Archive 0", then "Archive 1".
        const QString path = archiverBenchFolder().filePath(QStringLiteral("Archive %1").arg(run++));
        QString made;
        LWActivityArchive::archiveToNewFolder(
            library, path, entries, true, true, false, nullptr, &made, nullptr);
        // Removing the written files is kept off the clock.
        state.PauseTiming();
        QDir(made).removeRecursively();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ArchiveFiles)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
