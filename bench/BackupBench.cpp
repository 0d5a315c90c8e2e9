// Backing up and restoring the organizer's library at size (10,000 people,
// 20,000 events): a plain and a gzip snapshot, the check of a backup file,
// and a restore into the live file while another connection stays open.
#include "bench/BenchmarkMain.h"
#include "bench/FilledLibrary.h"
#include "frameworks/QKDataModel/QKDBBackup.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

namespace {

// One fixed path per extension, so repeated backups of a kind go to the same file. The extension
// follows the dot directly.
QString backupPath(const QString& extension)
{
    return bench::folder().filePath(QStringLiteral("Bench.") + extension);
}

void BM_Backup(benchmark::State& state)
{
    // Fetched before the loop, so that filling the library is not counted as backup time.
    const QString library = bench::filledLibrary();
    // The benchmark's argument picks the kind: 0 is the plain snapshot, 1 the compressed one. The
    // label shows the extension in the results.
    const QString extension = state.range(0) ? QKDBBackupCompressedExtension : QKDBBackupPlainExtension;
    state.SetLabel(extension.toStdString());
    for (auto _ : state) {
        if (!QKDBBackup::backupLibraryAtPath(library, backupPath(extension), false)) {
            state.SkipWithError("the backup failed");
            // SkipWithError only marks the run as failed; leaving the function is up to the code
            // here.
            return;
        }
    }
    // Measured on the file the last round left, in units of a million bytes: 12,500,000 bytes show
    // as 12.5.
    state.counters["MB"] = double(QFileInfo(backupPath(extension)).size()) / 1e6;
}
BENCHMARK(BM_Backup)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CheckBackup(benchmark::State& state)
{
    const QString extension = state.range(0) ? QKDBBackupCompressedExtension : QKDBBackupPlainExtension;
    state.SetLabel(extension.toStdString());
    // One backup is written outside the timing, and every round then checks that same file.
    if (!QKDBBackup::backupLibraryAtPath(bench::filledLibrary(), backupPath(extension), false)) {
        state.SkipWithError("the backup failed");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(QKDBBackup::checkBackupAtPath(backupPath(extension)));
}
BENCHMARK(BM_CheckBackup)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Restore(benchmark::State& state)
{
    const QString live = bench::folder().filePath(QStringLiteral("Live.qkdb"));
    // The restore writes into this copy, so the filled library that the other benchmarks read
    // stays as it is. QFile::copy does not replace an existing file, so a repeated call keeps the
    // live file already there.
    QFile::copy(bench::filledLibrary(), live);
    const QString backup = backupPath(QKDBBackupCompressedExtension);
    QKDBBackup::backupLibraryAtPath(bench::filledLibrary(), backup, false);
    QKLibrary library(live, QStringLiteral("Live"), 7);
    // A second connection to the same file, held open until the function ends, so every restore
    // has to work beside it.
    QKLibrary other(live, QStringLiteral("Other"), 7);
    if (!library.connectWithError(nullptr) || !other.connectWithError(nullptr)) {
        state.SkipWithError("the library did not connect");
        return;
    }
    for (auto _ : state) {
        if (!QKDBBackup::restoreLibrary(library, backup)) {
            state.SkipWithError("the restore failed");
            return;
        }
    }
}
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
