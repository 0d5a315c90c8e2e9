// Tandrel and the address-book folder's client with 10,000 contacts of two
// phone numbers and an e-mail address each: a slow sync into an empty truth,
// a fast sync of 10 changes, a pull into an empty database and the folder
// client's first session. Each runs the staged program as a process in
// folders of its own.
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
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

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// 10,000 unless TANDREL_BENCH_CONTACTS says otherwise (to see how the times grow).
const int contacts = [] {
    // The call returns 0 for a variable that is unset or not a number, so these cases and negative
    // values give the default.
    const int count = qEnvironmentVariableIntValue("TANDREL_BENCH_CONTACTS");
    return count > 0 ? count : 10000;
}();

// Adds the contacts and the folder client to the shared home. A benchmark fills the database first
// and then calls enableContacts(), which runs Tandrel once to register its client; the Tandrel run
// being timed is therefore never its first start.
class Home : public TandrelBenchHome {
public:
    Home() { disableClient(folderClientIdentifier, QStringLiteral(FOLDER_SYNC_DESCRIPTION)); }

    // The constructor has already registered this client, so the call finds it again, still
    // disabled until a benchmark turns it on.
    std::shared_ptr<platform::SyncClient> folderClient()
    {
        return client(folderClientIdentifier, QStringLiteral(FOLDER_SYNC_DESCRIPTION));
    }

    void fill(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto person = std::make_shared<QKPerson>();
            person->setValue(QStringLiteral("First%1").arg(i), QKFirstNameProperty);
            person->setValue(QStringLiteral("Last%1").arg(i), QKLastNameProperty);
            QKMultiValue phones;
            // The index is padded with zeros to six digits: contact 42 gets "+1 555 000042" and,
            // for work, "+1 556 000042".
            phones.addValue(QStringLiteral("+1 555 %1").arg(i, 6, 10, QLatin1Char('0')), QKLabelMobile);
            phones.addValue(QStringLiteral("+1 556 %1").arg(i, 6, 10, QLatin1Char('0')), QKLabelWork);
            person->setValue(QVariant::fromValue(phones), QKPhoneNumbersProperty);
            QKMultiValue emails;
            emails.addValue(QStringLiteral("person%1@example.org").arg(i), QKLabelHome);
            person->setValue(QVariant::fromValue(emails), QKEmailAddressesProperty);
            database().addRecord(person);
        }
        // One save after the loop covers all the records.
        database().save();
    }

    void enableContacts() { enable({ QStringLiteral("com.apple.contacts.") }); }

private:
    static inline const QString folderClientIdentifier = QStringLiteral("com.varimel.AddressBook");
};

void BM_SlowSyncIntoEmptyTruth(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Home home;
        home.fill(contacts);
        home.enableContacts();
        // Releases this process's library object before the program opens the same database.
        home.closeDatabase();
        state.ResumeTiming();
        // run() waits for the process to end, so the time includes its start and exit.
        Home::run(TANDREL_EXECUTABLE);
    }
}
BENCHMARK(BM_SlowSyncIntoEmptyTruth)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FastSyncOfTenChanges(benchmark::State& state)
{
    Home home;
    home.fill(contacts);
    home.enableContacts();
    // This untimed run brings the contacts into the truth, so the runs in the loop have ten
    // changes to sync.
    Home::run(TANDREL_EXECUTABLE);
    home.quiet();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QKRecordList people = home.database().people();
        for (int i = 0; i < 10; ++i) {
            // Round 0 changes people 0 to 9, round 1 changes 10 to 19. The remainder keeps the
            // index valid when the environment variable asks for fewer contacts than the rounds
            // need.
            const QKRecordRef& person = people[(round * 10 + i) % people.size()];
            person->setValue(QStringLiteral("Changed%1").arg(round), QKJobTitleProperty);
            home.database().updateRecord(person);
        }
        // The edits have to be saved before the run, since the program is a separate process and
        // reads them from the database.
        home.database().save();
        ++round;
        state.ResumeTiming();
        Home::run(TANDREL_EXECUTABLE);
    }
}
BENCHMARK(BM_FastSyncOfTenChanges)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PullIntoEmptyDatabase(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Home home;
        home.fill(contacts);
        home.enableContacts();
        Home::run(TANDREL_EXECUTABLE);
        home.quiet();
        // The truth keeps the contacts from the run above, while the local database is deleted and
        // made anew, so the timed run has to pull them all. removeDatabase() opens the new
        // database, which is why closeDatabase() still follows.
        home.removeDatabase();
        home.closeDatabase();
        state.ResumeTiming();
        Home::run(TANDREL_EXECUTABLE);
    }
}
BENCHMARK(BM_PullIntoEmptyDatabase)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FolderSyncFirstSession(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Home home;
        home.fill(contacts);
        home.enableContacts();
        Home::run(TANDREL_EXECUTABLE);
        home.quiet();
        // The folder client is turned on after Tandrel's sync, so its first session meets a truth
        // that already holds the contacts.
        home.folderClient()->setEnabled(true, home.folderClient()->supportedEntityNames());
        state.ResumeTiming();
        Home::run(FOLDER_SYNC_EXECUTABLE);
    }
}
BENCHMARK(BM_FolderSyncFirstSession)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return runTandrelBenchmarks(argc, argv);
}
