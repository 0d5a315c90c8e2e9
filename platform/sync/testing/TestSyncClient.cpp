/*
 * Plays a sync client whose records live in a map from identifier to properties. Local edits
 * change the map at once and leave a note in _added, _modified or _deleted; sync() opens a
 * session, push() turns the notes into changes, and pull() applies the incoming ones to a copy of
 * the map. That copy replaces the real one after the session has finished, so an aborted session
 * leaves no pulled data behind.
 */
#include "platform/sync/testing/TestSyncClient.h"

#include "platform/sync/SyncClient.h"
#include "platform/sync/SyncManager.h"
#include "platform/sync/SyncSession.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace platform;

TestSyncClient::TestSyncClient(SyncManager& manager, QString identifier)
    : _manager(manager)
    , _identifier(std::move(identifier))
{
    // A client the manager already knows is used as it is, with its settings; otherwise it is
    // registered from the test description. A failed registration is reported as a test failure
    // with the error's text.
    _client = _manager.clientWithIdentifier(_identifier);
    if (!_client) {
        Error error;
        _client = _manager.registerClientWithIdentifier(
            _identifier, QStringLiteral(SUITE_SYNC_TEST_CLIENT_DESCRIPTION), &error);
        EXPECT_TRUE(_client) << error.localizedDescription().toStdString();
    }
}

QString TestSyncClient::add(const QString& entity, const QVariantMap& properties)
{
    // The counter goes up before use, so the first record of "com.example.phone" is
    // "com.example.phone-1". pull() draws on the same counter, which keeps added and pulled
    // records from sharing an identifier.
    const QString id = QStringLiteral("%1-%2").arg(_identifier).arg(++_next);
    QVariantMap record = properties;
    record.insert(ISyncRecordEntityNameKey, entity);
    _records.insert(id, record);
    _added.insert(id);
    return id;
}

// Only the property's name is noted; push() reads the value from the record later, so two calls
// before a sync send the last value. The identifier should belong to an existing record.
void TestSyncClient::set(const QString& id, const QString& property, const QVariant& value)
{
    _records[id].insert(property, value);
    _modified[id].insert(property);
}

// The name is noted although the property is gone: push() finds it missing from the record and
// sends a clear.
void TestSyncClient::clear(const QString& id, const QString& property)
{
    _records[id].remove(property);
    _modified[id].insert(property);
}

void TestSyncClient::remove(const QString& id)
{
    // The entity name has to be read before the record goes, because push() needs it to decide
    // whether the delete may be sent.
    _deleted.insert(id, _records.value(id).value(ISyncRecordEntityNameKey).toString());
    _records.remove(id);
    _added.remove(id);
    _modified.remove(id);
}

// The pending notes go too, so no deletes are pushed for the lost records. The counter stays, and
// later records get new identifiers.
void TestSyncClient::loseAllRecords()
{
    _records.clear();
    _added.clear();
    _modified.clear();
    _deleted.clear();
}

// With several matches the first in string order of the identifiers wins, where "-10" comes before
// "-2". No match gives an empty string.
QString TestSyncClient::idWhere(const QString& property, const QVariant& value) const
{
    for (auto it = _records.constBegin(); it != _records.constEnd(); ++it) {
        if (it.value().value(property) == value)
            return it.key();
    }
    return {};
}

namespace {

QVariantList allProperties(const QVariantMap& record)
{
    QVariantList changes;
    // The entity name goes first and is skipped in the loop, so it appears once.
    changes.append(SyncChange::setEntry(ISyncRecordEntityNameKey, record.value(ISyncRecordEntityNameKey)));
    for (auto it = record.constBegin(); it != record.constEnd(); ++it) {
        if (it.key() != ISyncRecordEntityNameKey)
            changes.append(SyncChange::setEntry(it.key(), it.value()));
    }
    return changes;
}

} // namespace

void TestSyncClient::push(SyncSession& session)
{
    for (auto it = _records.constBegin(); it != _records.constEnd(); ++it) {
        const QString entity = it.value().value(ISyncRecordEntityNameKey).toString();
        if (!session.shouldPushChangesForEntityName(entity))
            continue;
        // A record goes out whole as an add when its entity is pushed in full or the record is
        // new. This test precedes the one for modifications, so a record added and then edited is
        // sent once, with its latest values.
        if (session.shouldPushAllRecordsForEntityName(entity) || _added.contains(it.key())) {
            session.pushChange(
                SyncChange::changeWithType(ISyncChangeTypeAdd, it.key(), allProperties(it.value())));
        } else if (_modified.contains(it.key())) {
            // The entity name leads here as well, followed by a set or a clear for each noted
            // property, in no fixed order.
            QVariantList changes { SyncChange::setEntry(ISyncRecordEntityNameKey, entity) };
            for (const QString& property : _modified.value(it.key())) {
                changes.append(it.value().contains(property)
                        ? SyncChange::setEntry(property, it.value().value(property))
                        : SyncChange::clearEntry(property));
            }
            session.pushChange(SyncChange::changeWithType(ISyncChangeTypeModify, it.key(), changes));
        }
    }
    // Where an entity is pushed in full no deletes are sent; the removed record is simply not
    // among the adds.
    for (auto it = _deleted.constBegin(); it != _deleted.constEnd(); ++it) {
        if (session.shouldPushChangesForEntityName(it.value())
            && !session.shouldPushAllRecordsForEntityName(it.value()))
            session.pushChange(SyncChange::changeWithType(ISyncChangeTypeDelete, it.key(), {}));
    }
}

// Works on the caller's copy and answers each change as accepted or refused. The first loop drops
// the records of entities that are to be replaced entirely, before their new content arrives as
// changes.
void TestSyncClient::pull(SyncSession& session, const Options& options, QMap<QString, QVariantMap>& records)
{
    for (const QString& entity : session.entityNames()) {
        if (!session.shouldReplaceAllRecordsOnClientForEntityName(entity))
            continue;
        for (auto it = records.begin(); it != records.end();) {
            if (it.value().value(ISyncRecordEntityNameKey) == entity)
                it = records.erase(it);
            else
                ++it;
        }
    }
    ASSERT_TRUE(session.prepareToPullChangesForEntityNames(session.entityNames(), QDateTime()));
    SyncChangeEnumerator changes = session.changeEnumeratorForEntityNames(session.entityNames());
    while (std::optional<SyncChange> change = changes.nextObject()) {
        // Noted before the answer, so pulled() also lists refused changes.
        _pulled.append(*change);
        const QString& id = change->recordIdentifier();
        if (options.refuse && options.refuse(*change)) {
            session.clientRefusedChangesForRecordWithIdentifier(id);
            continue;
        }
        switch (change->type()) {
        case ISyncChangeTypeAdd: {
            // A new record gets a local identifier, which is passed back with the acceptance.
            // Later changes are looked up under that identifier, so the map key and the reported
            // one must agree.
            const QString local = QStringLiteral("%1-%2").arg(_identifier).arg(++_next);
            records.insert(local, change->record());
            session.clientAcceptedChangesForRecordWithIdentifier(id, {}, local);
            break;
        }
        case ISyncChangeTypeModify: {
            // Without the record there is nothing to apply the changes to, so they are refused
            // instead of building a partial record.
            if (!records.contains(id)) {
                session.clientRefusedChangesForRecordWithIdentifier(id);
                break;
            }
            QVariantMap& record = records[id];
            for (const QVariant& entry : change->changes()) {
                const QVariantMap map = entry.toMap();
                const QString name = map.value(ISyncChangePropertyNameKey).toString();
                // Any action other than set removes the property.
                if (map.value(ISyncChangePropertyActionKey) == ISyncChangePropertySet)
                    record.insert(name, map.value(ISyncChangePropertyValueKey));
                else
                    record.remove(name);
            }
            session.clientAcceptedChangesForRecordWithIdentifier(id, {}, {});
            break;
        }
        case ISyncChangeTypeDelete:
            records.remove(id);
            session.clientAcceptedChangesForRecordWithIdentifier(id, {}, {});
            break;
        }
    }
}

bool TestSyncClient::sync(const Options& options)
{
    std::shared_ptr<SyncSession> session = _manager.beginSessionWithClient(
        _client, _client->enabledEntityNames(), QDateTime::currentDateTimeUtc().addSecs(30));
    if (!session)
        return false;
    _pulled.clear();
    // Both requests come before push(), which asks the session what to send and so depends on
    // them.
    if (options.refresh)
        session->clientDidResetEntityNames(session->entityNames());
    if (options.slow)
        session->clientWantsToPushAllRecordsForEntityNames(session->entityNames());
    push(*session);
    // Local changes are in the store now; what is pulled is kept only once finished.
    _added.clear();
    _modified.clear();
    _deleted.clear();
    // With stopAfterPull this copy is dropped and _records keeps its state from before the pull,
    // though the pushed edits are no longer pending. An exception from finishSyncing leaves
    // _records untouched in the same way.
    QMap<QString, QVariantMap> records = _records;
    pull(*session, options, records);
    if (options.stopAfterPull)
        return true;
    session->clientCommittedAcceptedChanges();
    session->finishSyncing();
    _records = records;
    return true;
}
