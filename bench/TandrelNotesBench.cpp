// Tandrel with a notes library of 20,000 notes of 4 KiB in 200 folders,
// 2,000 links between notes and 20 notes of 6 MiB (which stay local): a slow
// sync into an empty truth, a fast sync of 10 changed notes, and a pull that
// replaces every note by the truth's. Each runs the staged program as a
// process in folders of its own.
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKNote.h"
#include "frameworks/QKDataModel/QKNoteFolder.h"
#include "platform/foundation/StandardFolders.h"
#include "platform/ipc/PrivateSessionBus.h"
#include "platform/sync/SyncClient.h"
#include "platform/sync/SyncManager.h"
#include "bench/TandrelBenchHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// 20,000 unless TANDREL_BENCH_NOTES says otherwise; folders, links and large notes scale along.
const int noteCount = [] {
    // An unset, unreadable or zero variable reads as 0 here, and a negative count is no use
    // either, so all of these fall back to 20,000.
    const int count = qEnvironmentVariableIntValue("TANDREL_BENCH_NOTES");
    return count > 0 ? count : 20000;
}();

class NotesHome : public TandrelBenchHome {
public:
    void fill()
    {
        // At least one folder, because the notes are dealt out with i % folderCount, which a count
        // of zero would break. 20,000 notes give 200 folders; 50 notes give one.
        const int folderCount = std::max(1, noteCount / 100);
        QList<std::shared_ptr<QKNoteFolder>> folders;
        for (int i = 0; i < folderCount; ++i) {
            folders.append(std::make_shared<QKNoteFolder>());
            folders.last()->setName(QStringLiteral("Folder %1").arg(i));
            database().addRecord(folders.last());
        }
        database().save();
        const QByteArray body(4096, 'n');
        const QByteArray large(6 * 1024 * 1024, 'L');
        QKRecordList notes;
        for (int i = 0; i < noteCount; ++i) {
            auto note = std::make_shared<QKNote>();
            note->setTitle(QStringLiteral("Note %1").arg(i));
            // The large notes come first: with 20,000 notes they are numbers 0 to 19. Below 1,000
            // notes the division gives 0 and there are none.
            note->setContents(i < noteCount / 1000 ? large : body);
            // Dates count up by one second from a fixed start, so each run builds the same
            // library.
            note->setCreationDate(QDateTime::fromSecsSinceEpoch(1700000000 + i, QTimeZone::utc()));
            folders[i % folderCount]->addNote(note);
            database().addRecord(note);
            notes.append(note);
        }
        database().save();
        // Every tenth note links to the one after it: 0 to 1, 10 to 11, up to 19,990 to 19,991.
        // The index i * 10 + 1 stays in range for any count, since fewer than 10 notes give no
        // links.
        for (int i = 0; i < noteCount / 10; ++i) {
            const auto note = qkRecordCast<QKNote>(notes[i * 10]);
            note->linkToNote(notes[i * 10 + 1]);
            database().updateRecord(note);
        }
        database().save();
    }

    void enableNotes() { enable({ QStringLiteral("com.varimel.") }); }
};

void BM_NotesSlowSync(benchmark::State& state)
{
    // Each pass builds a home of its own, since a second run in the same one would find the notes
    // already synced. Filling it is kept out of the measured time.
    for (auto _ : state) {
        state.PauseTiming();
        NotesHome home;
        home.fill();
        home.enableNotes();
        home.closeDatabase();
        state.ResumeTiming();
        NotesHome::run(TANDREL_EXECUTABLE);
    }
}
BENCHMARK(BM_NotesSlowSync)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_NotesFastSyncOfTenChanges(benchmark::State& state)
{
    NotesHome home;
    home.fill();
    home.enableNotes();
    // This untimed run does the slow sync, so that the runs in the loop have only the changed
    // notes to carry. They all share this one home, each starting from what the last one left.
    NotesHome::run(TANDREL_EXECUTABLE);
    home.quiet();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QKRecordList notes = home.database().notes();
        for (int i = 0; i < 10; ++i) {
            // Round 0 takes indices 100 to 109, round 1 takes 110 to 119, so successive rounds
            // touch different notes. The modulo wraps around in a small library; the list must not
            // be empty.
            const auto note = qkRecordCast<QKNote>(notes[(round * 10 + i + 100) % notes.size()]);
            note->setTitle(QStringLiteral("Changed %1").arg(round));
            home.database().updateRecord(note);
        }
        home.database().save();
        ++round;
        state.ResumeTiming();
        NotesHome::run(TANDREL_EXECUTABLE);
    }
}
BENCHMARK(BM_NotesFastSyncOfTenChanges)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_NotesReplaceAllPull(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        NotesHome home;
        home.fill();
        home.enableNotes();
        // The first run gives the truth its records; without it the replacing pull below would
        // have nothing to bring back. The request to replace follows this run, so that it applies
        // to the timed one.
        NotesHome::run(TANDREL_EXECUTABLE);
        home.quiet();
        home.tandrel()->setShouldReplaceClientRecords(true, home.tandrel()->enabledEntityNames());
        home.closeDatabase();
        state.ResumeTiming();
        NotesHome::run(TANDREL_EXECUTABLE);
    }
}
// A fixed single iteration keeps the benchmark library from repeating the costly untimed fill and
// first sync to reach its usual minimum time.
BENCHMARK(BM_NotesReplaceAllPull)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return runTandrelBenchmarks(argc, argv);
}
