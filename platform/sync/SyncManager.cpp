/*
 * Opens the truth store on first use and runs schema registration, client registration, snapshots
 * and sessions on top of it. Public calls that need the store go through openStore, which also
 * stores the built-in schemas and fills _entities, the cache of entity descriptions that entity()
 * answers from. Registering a schema rebuilds that cache, and so does beginning a session. Client
 * registration checks a description against the cache before it writes. storeSchema and
 * loadEntities use _truth directly and so need an open store.
 */
#include "platform/sync/SyncManager.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/StandardFolders.h"
#include "platform/store/Transaction.h"
#include "platform/sync/SyncAlertToolLauncher.h"
#include "platform/sync/SyncChange.h"
#include "platform/sync/SyncClient.h"
#include "platform/sync/SyncException.h"
#include "platform/sync/SyncSession.h"
#include "platform/sync/SyncSessionLock.h"

#include <QDir>

namespace platform {

// The static local is built on the first call and shared from then on; building it only records
// the two paths, and the store opens when a call first needs it.
SyncManager* SyncManager::sharedManager()
{
    static SyncManager manager(applicationSupportFolder(QStringLiteral("SyncServices")) + "/Truth.sqlite3",
        Bundle(QStringLiteral("SyncServices")).resourcePath() + "/Schemas");
    return &manager;
}

SyncManager::SyncManager(QString truthPath, QString builtInSchemasFolder)
    : _truthPath(std::move(truthPath))
    , _builtInSchemasFolder(std::move(builtInSchemasFolder))
{
}

SyncManager::~SyncManager() = default;

// A non-null _truth means the store is open. After a failure _truth stays null and the reason is
// kept, so the next call tries again instead of remembering the failure.
bool SyncManager::openStore()
{
    if (_truth)
        return true;
    auto truth = std::make_unique<SyncTruth>();
    Error error;
    if (!truth->open(_truthPath, &error)) {
        _disabledReason = error;
        return false;
    }
    // _truth has to be in place before the schemas are handled, because storeSchema and
    // loadEntities reach the store through it.
    _truth = std::move(truth);
    _disabledReason = Error();
    const QStringList bundles = QDir(_builtInSchemasFolder).entryList({ "*.syncschema" }, QDir::Dirs);
    for (const QString& bundle : bundles) {
        // A built-in schema that cannot be read or stored is passed over and its error dropped;
        // the store still counts as open.
        std::optional<SyncSchema> schema = SyncSchema::fromBundlePath(_builtInSchemasFolder + "/" + bundle);
        if (schema)
            storeSchema(*schema, nullptr);
    }
    loadEntities();
    return true;
}

bool SyncManager::isEnabled()
{
    return openStore();
}

Error SyncManager::syncDisabledReason()
{
    // The attempt to open brings the reason up to date: success resets it to an empty Error,
    // failure replaces it with the latest one.
    openStore();
    return _disabledReason;
}

SyncTruth* SyncManager::truth()
{
    return openStore() ? _truth.get() : nullptr;
}

// Rebuilds the cache from the stored schemas. Pointers handed out by entity() point into
// _entities, so none may be kept across a call to this method.
void SyncManager::loadEntities()
{
    _entities.clear();
    Statement& select = _truth->statement("SELECT plist FROM schemas");
    while (select.next()) {
        std::optional<SyncSchema> schema = SyncSchema::fromPropertyList(SyncTruth::decode(select.blob(0)));
        // A stored schema that does not parse is skipped, which makes its entities unknown to
        // entity().
        if (!schema)
            continue;
        for (const SyncEntity& entity : schema->entities())
            _entities.insert(entity.name, entity);
    }
}

const SyncEntity* SyncManager::entity(const QString& name)
{
    if (!openStore())
        return nullptr;
    const auto it = _entities.constFind(name);
    return it == _entities.constEnd() ? nullptr : &it.value();
}

// Checks that no other schema owns one of the entities, then writes the schema, all in one
// transaction. It does not refresh _entities; the callers run loadEntities afterwards.
bool SyncManager::storeSchema(const SyncSchema& schema, Error* error)
{
    // An entity belongs to one schema; another schema may not declare it again.
    Transaction transaction(_truth->database());
    // The schema's own row is left out so that it can be registered again. If schema A declares
    // Person, storing A once more passes, while storing B with Person is refused.
    Statement& select = _truth->statement("SELECT name, plist FROM schemas WHERE name <> ?");
    select.bind(1, schema.name());
    while (select.next()) {
        std::optional<SyncSchema> other = SyncSchema::fromPropertyList(SyncTruth::decode(select.blob(1)));
        if (!other)
            continue;
        for (const SyncEntity& theirs : other->entities()) {
            for (const SyncEntity& ours : schema.entities()) {
                if (theirs.name == ours.name) {
                    setError(error,
                        Error::withDescription(SyncErrorDomain, SyncMalformedSchemaError,
                            QStringLiteral("The entity %1 already belongs to the schema %2.")
                                .arg(ours.name, other->name())));
                    return false;
                }
            }
        }
    }
    select.reset();
    if (!_truth->statement("INSERT OR REPLACE INTO schemas (name, plist) VALUES (?, ?)")
             .bind(1, schema.name())
             .bind(2, SyncTruth::encode(schema.propertyList()))
             .exec()
        || !transaction.commit()) {
        setError(error,
            Error::withDescription(SyncErrorDomain, SyncStoreUnavailableError,
                QStringLiteral("The schema could not be stored: %1").arg(_truth->lastError())));
        return false;
    }
    return true;
}

bool SyncManager::registerSchemaWithBundlePath(const QString& path, Error* error)
{
    if (!openStore()) {
        setError(error, _disabledReason);
        return false;
    }
    std::optional<SyncSchema> schema = SyncSchema::fromBundlePath(path, error);
    if (!schema || !storeSchema(*schema, error))
        return false;
    // A full reload also removes entities that an earlier form of the schema declared and the new
    // one does not.
    loadEntities();
    return true;
}

// Gives null both when the store cannot be opened and when no row has the identifier. Each call
// makes a new SyncClient object, so two objects can stand for the same client.
std::shared_ptr<SyncClient> SyncManager::clientWithIdentifier(const QString& identifier)
{
    if (!openStore())
        return nullptr;
    Statement& select = _truth->statement("SELECT 1 FROM clients WHERE id = ?");
    select.bind(1, identifier);
    const bool known = select.next();
    select.reset();
    return known ? std::make_shared<SyncClient>(this, identifier) : nullptr;
}

// Works in two stages: the description is read and checked in full, and only then does a
// transaction change the tables. A malformed file or an unknown name therefore leaves an earlier
// registration as it was.
std::shared_ptr<SyncClient> SyncManager::registerClientWithIdentifier(
    const QString& identifier, const QString& descriptionFilePath, Error* error)
{
    if (!openStore()) {
        setError(error, _disabledReason);
        return nullptr;
    }
    const auto fail = [error](const QString& reason) {
        setError(error, Error::withDescription(SyncErrorDomain, SyncMalformedClientDescriptionError, reason));
        return nullptr;
    };
    if (identifier.isEmpty())
        return fail(QStringLiteral("A client needs an identifier."));
    const QVariant plist
        = readSyncPropertyListFile(descriptionFilePath, SyncMalformedClientDescriptionError, error);
    // An invalid value means the file gave no property list; the reader was handed the error
    // pointer, so no second error is set here.
    if (!plist.isValid())
        return nullptr;
    const std::optional<SyncClientDescription> description
        = SyncClientDescription::fromPropertyList(plist, error);
    if (!description)
        return nullptr;
    for (auto it = description->entities().constBegin(); it != description->entities().constEnd(); ++it) {
        const SyncEntity* known = entity(it.key());
        if (!known)
            return fail(QStringLiteral("The client description names the unknown entity %1.").arg(it.key()));
        for (const QString& property : it.value()) {
            if (!known->hasProperty(property))
                return fail(QStringLiteral("The client description names the unknown property %1 of %2.")
                                .arg(property, it.key()));
        }
    }
    Transaction transaction(_truth->database());
    // The states as they were before this registration drive both loops below. With stored
    // entities A and B and a description naming B and C, C is added, A is deleted and the row of B
    // is not touched, which preserves its settings.
    QMap<QString, ClientEntityState> states = _truth->clientEntities(identifier);
    bool ok = transaction.isActive()
        && _truth
               ->statement("INSERT INTO clients (id, description) VALUES (?, ?) "
                           "ON CONFLICT (id) DO UPDATE SET description = excluded.description")
               .bind(1, identifier)
               .bind(2, SyncTruth::encode(plist))
               .exec();
    // Once ok is false, the && chains run no further statements, and the check after the loops
    // returns without committing.
    for (const QString& name : description->entityNames()) {
        if (!states.contains(name))
            ok = ok
                && _truth->setClientEntity(
                    identifier, name, ClientEntityState { true, false, false, false, false, 0 });
    }
    for (auto it = states.constBegin(); it != states.constEnd(); ++it) {
        if (!description->entities().contains(it.key()))
            ok = ok
                && _truth->statement("DELETE FROM client_entities WHERE client = ? AND entity = ?")
                       .bind(1, identifier)
                       .bind(2, it.key())
                       .exec();
    }
    if (!ok || !transaction.commit()) {
        setError(error,
            Error::withDescription(SyncErrorDomain, SyncStoreUnavailableError,
                QStringLiteral("The client could not be stored: %1").arg(_truth->lastError())));
        return nullptr;
    }
    return std::make_shared<SyncClient>(this, identifier);
}

// Builds a map from the client's own identifiers to record data, translating both the record
// identifiers and the targets of relationships. Deleted records are left out, and an unopened
// store gives an empty snapshot.
SyncRecordSnapshot SyncManager::snapshotOfRecordsInTruthWithEntityNames(
    const QStringList& entityNames, const SyncClient& client)
{
    if (!openStore())
        return {};
    const QString& id = client.identifier();
    QMap<QString, QVariantMap> records;
    // All rows are collected first, so the select is finished before the identifier lookups start.
    // Only the entity and data of these records are used; the sequence number and writer are
    // fillers.
    QList<QPair<QString, TruthRecord>> found;
    Statement& select = _truth->statement("SELECT id, data FROM records WHERE entity = ? AND deleted = 0");
    for (const QString& entityName : entityNames) {
        select.reset();
        select.bind(1, entityName);
        while (select.next())
            found.append({ select.text(0),
                TruthRecord { entityName, SyncTruth::decode(select.blob(1)).toMap(), 0, {}, false } });
    }
    select.reset();
    for (const auto& [truthId, record] : found) {
        const SyncEntity* description = entity(record.entity);
        QVariantMap data = record.data;
        for (auto it = data.begin(); it != data.end(); ++it) {
            // Only relationships hold record identifiers. Other properties pass unchanged, as does
            // everything in a record whose entity is no longer known.
            if (!description || !description->relationships.contains(it.key()))
                continue;
            QStringList targets;
            for (const QString& target : it.value().toStringList()) {
                const QString local = _truth->localIdForTruth(id, target);
                // A target the client has no mapping for keeps its truth identifier. If T1 maps to
                // "p1" and T2 has no mapping, the targets T1 and T2 become "p1" and T2.
                targets.append(local.isEmpty() ? target : local);
            }
            it.value() = targets;
        }
        // Added after the translation loop, so the entity name is not taken for a property of the
        // record.
        data.insert(ISyncRecordEntityNameKey, record.entity);
        const QString local = _truth->localIdForTruth(id, truthId);
        records.insert(local.isEmpty() ? truthId : local, data);
    }
    return SyncRecordSnapshot(records);
}

// The store and the client are checked before the lock is asked for, so a call that is going to
// throw does not wait for another session first.
std::shared_ptr<SyncSession> SyncManager::beginSessionWithClient(
    const std::shared_ptr<SyncClient>& client, const QStringList& entityNames, const QDateTime& beforeDate)
{
    if (_unreachableForTesting || !openStore()) {
        throw SyncException(NSObjectInaccessibleException,
            _unreachableForTesting ? QStringLiteral("The synchronisation store cannot be reached.")
                                   : _disabledReason.localizedDescription());
    }
    // Another process may have registered schemas since.
    loadEntities();
    if (!client || !clientWithIdentifier(client->identifier()))
        throw SyncException(SyncInvalidChangeException, QStringLiteral("The client is not registered."));
    // The lock's path comes from the store's path, so managers of the same store path compete for
    // the same lock. Ownership passes to the session; when the time limit is reached, the lock
    // object is destroyed here and the caller gets null.
    auto lock = std::make_unique<SyncSessionLock>(_truthPath + ".lock");
    if (!lock->acquireBeforeDate(beforeDate))
        return nullptr;
    return std::make_shared<SyncSession>(this, client, entityNames, std::move(lock));
}

QList<SyncConflict> SyncManager::conflicts()
{
    QList<SyncConflict> found;
    if (!openStore())
        return found;
    Statement& select = _truth->statement(
        "SELECT record, property, winner, loser, winner_value, loser_value FROM conflicts ORDER BY id");
    // A NULL column becomes an invalid QVariant. SyncPushApplier stores NULL for the winner when
    // the push removed the property and for the loser when the truth no longer had it.
    while (select.next()) {
        found.append({ select.text(0), select.text(1), select.text(2), select.text(3),
            select.isNull(4) ? QVariant() : SyncTruth::decode(select.blob(4)),
            select.isNull(5) ? QVariant() : SyncTruth::decode(select.blob(5)) });
    }
    return found;
}

// Collects the tools first and launches them after the select has been reset. Only clients that
// have the entity enabled and a non-empty alert tool count, and the client passed as the exception
// is left out.
void SyncManager::launchAlertToolsForChangedEntities(
    const QSet<QString>& entities, const QString& exceptClient)
{
    if (entities.isEmpty() || !openStore())
        return;
    QStringList tools;
    Statement& select = _truth->statement(
        "SELECT DISTINCT c.alert_tool FROM clients c JOIN client_entities e ON e.client = c.id "
        "WHERE c.id <> ? AND e.enabled = 1 AND e.entity = ? AND c.alert_tool IS NOT NULL AND c.alert_tool <> "
        "''");
    for (const QString& entityName : entities) {
        // One statement serves all the entities, so it is reset before the next pair of values is
        // bound.
        select.reset();
        select.bind(1, exceptClient).bind(2, entityName);
        while (select.next()) {
            // A tool is started once per call, even if it belongs to several clients or its client
            // syncs several of the changed entities.
            if (!tools.contains(select.text(0)))
                tools.append(select.text(0));
        }
    }
    select.reset();
    for (const QString& tool : tools)
        launchSyncAlertTool(tool);
}

} // namespace platform
