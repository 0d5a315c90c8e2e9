// The synchronisation service: a slow sync of 10,000 contacts and 20,000
// events into an empty truth, and then a fast sync of 10 changed records.
#include "platform/foundation/PropertyList.h"
#include "platform/sync/SyncChange.h"
#include "platform/sync/SyncClient.h"
#include "platform/sync/SyncManager.h"
#include "platform/sync/SyncSession.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace platform;

// Times whole sync sessions against a truth database in a temporary folder. A Truth registers one
// client from a description it writes itself, and sync() takes a caller's pushes through a
// complete session: push, pull, accept, commit, finish. The slow benchmark uses a new Truth per
// iteration, while the fast one fills a single Truth first and then changes records that are
// already in it.
const QString contactEntity = QStringLiteral("com.apple.contacts.Contact");
const QString eventEntity = QStringLiteral("com.apple.calendars.Event");
const QString calendarEntity = QStringLiteral("com.apple.calendars.Calendar");
constexpr int contacts = 10000;
constexpr int events = 20000;

// The values become a list of set entries. Type 1 is used here for records new to the truth and
// type 2 for changes to contacts already pushed.
SyncChange change(int type, const QString& id, const QString& entity, const QVariantMap& values)
{
    // The entity name goes in first, even for a change to one property: a new job title makes two
    // entries.
    QVariantList entries { SyncChange::setEntry(ISyncRecordEntityNameKey, entity) };
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        entries.append(SyncChange::setEntry(it.key(), it.value()));
    return SyncChange::changeWithType(type, id, entries);
}

class Truth {
public:
    Truth()
    {
        const QString description = _folder.path() + "/Client.plist";
        // The description has to be on disk before the client is registered from its path. An
        // entity or property used in the pushes below is listed here.
        writePropertyListToFile(
            QVariantMap { { "DisplayName", "Bench" },
                { "Entities",
                    QVariantMap {
                        { contactEntity,
                            QStringList { "first name", "last name", "company name", "notes", "job title" } },
                        { eventEntity,
                            QStringList { "summary", "start date", "end date", "location", "calendar" } },
                        { calendarEntity, QStringList { "title" } } } } },
            description, PropertyListFormat::XML);
        _manager = std::make_unique<SyncManager>(_folder.path() + "/Truth.sqlite3", SUITE_SYNC_SCHEMAS_DIR);
        _client = _manager->registerClientWithIdentifier("com.example.bench", description);
    }

    // One session that pushes the changes and pulls what there is.
    void sync(const std::function<void(SyncSession&)>& push)
    {
        std::shared_ptr<SyncSession> session = _manager->beginSessionWithClient(
            _client, _client->enabledEntityNames(), QDateTime::currentDateTimeUtc().addSecs(60));
        // All pushes come before the pull is prepared, so the session has the client's changes
        // before it hands any out.
        push(*session);
        session->prepareToPullChangesForEntityNames(session->entityNames(), QDateTime());
        SyncChangeEnumerator pulled = session->changeEnumeratorForEntityNames(session->entityNames());
        // Each pulled change is accepted by its record identifier before the commit, which covers
        // what has been accepted so far.
        while (std::optional<SyncChange> next = pulled.nextObject())
            session->clientAcceptedChangesForRecordWithIdentifier(next->recordIdentifier(), {}, {});
        session->clientCommittedAcceptedChanges();
        session->finishSyncing();
    }

    // Pushes 30,001 records: one calendar, 10,000 contacts and 20,000 events. The calendar goes
    // first because the events refer to it by its identifier. Contacts get no job title, which
    // leaves that property for the fast sync to set.
    void slowSync()
    {
        sync([](SyncSession& session) {
            const QDateTime start(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC);
            session.pushChange(change(1, "calendar", calendarEntity, { { "title", "Home" } }));
            for (int i = 0; i < contacts; ++i) {
                session.pushChange(change(1, QStringLiteral("c%1").arg(i), contactEntity,
                    { { "first name", QStringLiteral("First %1").arg(i) },
                        { "last name", QStringLiteral("Last %1").arg(i) }, { "company name", "Example" },
                        { "notes", QStringLiteral("A few words of notes on contact %1.").arg(i) } }));
            }
            for (int i = 0; i < events; ++i) {
                session.pushChange(change(1, QStringLiteral("e%1").arg(i), eventEntity,
                    { { "summary", QStringLiteral("Meeting %1").arg(i) },
                        { "start date", start.addSecs(3600 * i) },
                        { "end date", start.addSecs(3600 * i + 1800) }, { "location", "Room 2" },
                        { "calendar", QStringList { "calendar" } } }));
            }
        });
    }

private:
    // Members are destroyed in reverse order, so the folder has to stay first: it is then removed
    // after the client and the manager that keeps its database there.
    QTemporaryDir _folder;
    std::unique_ptr<SyncManager> _manager;
    std::shared_ptr<SyncClient> _client;
};

void BM_SlowSyncIntoEmptyTruth(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Truth truth;
        state.ResumeTiming();
        truth.slowSync();
    }
}
BENCHMARK(BM_SlowSyncIntoEmptyTruth)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FastSyncOfTenChanges(benchmark::State& state)
{
    Truth truth;
    truth.slowSync();
    int round = 0;
    for (auto _ : state) {
        // The round goes into the job title, so each iteration pushes values that differ from
        // those of the last one.
        ++round;
        truth.sync([round](SyncSession& session) {
            for (int i = 0; i < 10; ++i) {
                // The factor spreads the ten changes over the contacts: c0, c997 and so on up to
                // c8973, which stays below the 10,000 that exist.
                session.pushChange(change(2, QStringLiteral("c%1").arg(i * 997), contactEntity,
                    { { "job title", QStringLiteral("Title %1").arg(round) } }));
            }
        });
    }
}
BENCHMARK(BM_FastSyncOfTenChanges)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
