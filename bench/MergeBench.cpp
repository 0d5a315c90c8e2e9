// The merge's contact records on a folder of 10,000 cards: the folder read and
// the person table of "All" built, then a two-word search typed into the
// window's search field (every word or-combined over every person property,
// the words' results intersected, narrowed to the group and sorted). The
// counter "peakMB" is the process's maximum resident set size afterwards.
#include "bench/BenchmarkMain.h"
#include "bench/PeakMemory.h"
#include "bench/CardFolder.h"
#include "labelora/model/RBDocument.h"
#include "labelora/output/RBContactServer.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/calendarstore/CalCalendarStore.h"
#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using bench::cardFolder;

RBMergeEnvironment environment()
{
    RBMergeEnvironment environment = RBMergeEnvironment::processEnvironment();
    static platform::UserDefaults defaults(QStringLiteral("com.varimel.Labelora.merge-bench"));
    environment.defaults = &defaults;
    return environment;
}

void search(RBContactServer& server, const QString& text)
{
    platform::NotificationCenter::defaultCenter().postNotification(
        RBProcessSearchStringNotification, server.searchField(), { { RBSearchTextStr, text } });
}

void BM_OpenFolderAndListAll(benchmark::State& state)
{
    platform::CalCalendarStore store(QDir(cardFolder()).filePath("none"));
    for (auto _ : state) {
        platform::ABAddressBook book(cardFolder());
        RBDocument document;
        RBContactServer server(&book, &store, environment());
        server.setDocument(&document);
        server.groupTable().selectRowIndexes({ 0 });
        server.readAddressBook();
        benchmark::DoNotOptimize(server.personArray().size());
    }
    state.counters["peakMB"] = peakResidentMegabytes();
}
BENCHMARK(BM_OpenFolderAndListAll)->Unit(benchmark::kMillisecond);

void BM_TwoWordSearch(benchmark::State& state)
{
    platform::CalCalendarStore store(QDir(cardFolder()).filePath("none"));
    platform::ABAddressBook book(cardFolder());
    RBDocument document;
    RBContactServer server(&book, &store, environment());
    server.setDocument(&document);
    server.groupTable().selectRowIndexes({ 0 });
    server.readAddressBook();
    for (auto _ : state) {
        search(server, QStringLiteral("berlin given4"));
        benchmark::DoNotOptimize(server.personArray().size());
        state.PauseTiming();
        search(server, QString());
        state.ResumeTiming();
    }
    search(server, QStringLiteral("berlin given4"));
    state.counters["found"] = double(server.personArray().size());
    state.counters["peakMB"] = peakResidentMegabytes();
}
BENCHMARK(BM_TwoWordSearch)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The cards are written before any timing starts.
    return runBenchmarks<QCoreApplication>(argc, argv, [] { cardFolder(); });
}
