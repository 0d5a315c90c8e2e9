// The synchronisation service's entry point: the truth store, registration of
// schemas and clients, snapshots of the truth and the beginning of sessions.
#pragma once

#include "platform/foundation/Error.h"
#include "platform/sync/SyncRecordSnapshot.h"
#include "platform/sync/SyncSchema.h"
#include "platform/sync/SyncTruth.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <memory>

namespace platform {

class SyncClient;
class SyncSession;

// One recorded conflict: both clients changed the property since their last
// sessions; the later push won.
struct SyncConflict {
    QString recordIdentifier; // in the truth
    QString property;
    QString winner;
    QString loser;
    QVariant winnerValue;
    QVariant loserValue;
};

class SyncManager {
public:
    // The manager of the user's store, "$XDG_DATA_HOME/SyncServices/Truth.sqlite3",
    // with the schemas shipped in the "SyncServices" bundle.
    static SyncManager* sharedManager();
    // A manager of the store at the path, which registers every schema of the
    // folder of built-in schemas when it opens the store.
    SyncManager(QString truthPath, QString builtInSchemasFolder);
    ~SyncManager();

    // NO while the store cannot be opened; the reason is then kept.
    bool isEnabled();
    Error syncDisabledReason();

    // Registers (or registers again) the schema of a "<Name>.syncschema" bundle.
    bool registerSchemaWithBundlePath(const QString& path, Error* error = nullptr);
    std::shared_ptr<SyncClient> clientWithIdentifier(const QString& identifier);
    // Registers the client with the description file, or brings a new
    // description into effect for a known client (its enabled entities stay).
    // A new client starts with every entity of its description enabled.
    std::shared_ptr<SyncClient> registerClientWithIdentifier(
        const QString& identifier, const QString& descriptionFilePath, Error* error = nullptr);

    // The truth records of the entities under the client's identifiers.
    SyncRecordSnapshot snapshotOfRecordsInTruthWithEntityNames(
        const QStringList& entityNames, const SyncClient& client);

    // Waits until no other session runs, at the latest until the limit (then
    // null). Throws SyncException NSObjectInaccessibleException when the store
    // cannot be reached.
    std::shared_ptr<SyncSession> beginSessionWithClient(const std::shared_ptr<SyncClient>& client,
        const QStringList& entityNames, const QDateTime& beforeDate);

    QList<SyncConflict> conflicts();

    // Tests: makes the store unreachable for beginSessionWithClient.
    void setStoreUnreachableForTesting(bool unreachable) { _unreachableForTesting = unreachable; }

    // For the service's own classes.
    SyncTruth* truth();
    const SyncEntity* entity(const QString& name);
    // Starts the alert tool of every client but one that syncs one of the entities.
    void launchAlertToolsForChangedEntities(const QSet<QString>& entities, const QString& exceptClient);

private:
    bool openStore();
    bool storeSchema(const SyncSchema& schema, Error* error);
    void loadEntities();

    QString _truthPath;
    QString _builtInSchemasFolder;
    std::unique_ptr<SyncTruth> _truth;
    Error _disabledReason;
    QHash<QString, SyncEntity> _entities;
    bool _unreachableForTesting = false;
};

} // namespace platform
