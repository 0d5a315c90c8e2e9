/*
 * Runs one sync session of a client against the truth. Pushed changes are checked and staged in
 * the database, then applied when pulling is prepared or, failing that, when the session ends.
 * Preparing builds a plan of what the client has to receive; the enumerator hands it out by index,
 * and the client accepts or refuses each entry. Finishing writes the answers down if the client
 * said it had committed them, so the calls go push, prepare, enumerate and answer, commit, finish.
 * The entity states and the plan are shared by nearly all of these steps, and the session lock is
 * held until the end.
 */
#include "platform/sync/SyncSession.h"

#include "platform/foundation/PropertyListValues.h"
#include "platform/store/Transaction.h"
#include "platform/sync/SyncClient.h"
#include "platform/sync/SyncException.h"
#include "platform/sync/SyncManager.h"
#include "platform/sync/SyncPushApplier.h"
#include "platform/sync/SyncSessionLock.h"

#include <algorithm>

namespace platform {

namespace {

// Does not return, so the code after a refused condition may rely on the condition not holding.
[[noreturn]] void refuse(const QString& reason)
{
    throw SyncException(SyncInvalidChangeException, reason);
}

} // namespace

// The manager must have a truth, which is dereferenced here without a check. The identifier is
// read through _client because the parameter was moved from.
SyncSession::SyncSession(SyncManager* manager, std::shared_ptr<SyncClient> client,
    const QStringList& entityNames, std::unique_ptr<SyncSessionLock> lock)
    : _manager(manager)
    , _client(std::move(client))
    , _clientId(_client->identifier())
    , _lock(std::move(lock))
{
    SyncTruth& truth = *_manager->truth();
    // Changes pushed in a session that ended without finishing or cancelling
    // (its process died) are applied before anything else.
    QStringList stagedClients;
    Statement& select = truth.statement("SELECT DISTINCT client FROM staged_pushes");
    while (select.next())
        stagedClients.append(select.text(0));
    // The names are read out in full and the statement reset before an applier runs, so no select
    // is still stepping through staged_pushes while its rows are being worked on.
    select.reset();
    for (const QString& stagedClient : stagedClients)
        SyncPushApplier(*_manager, truth, stagedClient).apply(SyncPushApplier::Staged::OfAnUnfinishedPush);
    _states = truth.clientEntities(_clientId);
    _description = _client->description();
    for (const QString& name : entityNames) {
        // Names that are not enabled for the client, and repeated ones, are dropped without an
        // error. What is kept here bounds the whole session: later calls ignore or refuse other
        // entities.
        if (_states.value(name).enabled && !_entityNames.contains(name))
            _entityNames.append(name);
    }
}

// A session that is dropped without an ending counts as cancelled, which also releases its lock.
SyncSession::~SyncSession()
{
    if (!_finished && !_cancelled)
        end(true);
}

void SyncSession::throwIfOver(const char* operation) const
{
    if (_finished || _cancelled)
        refuse(QStringLiteral("%1 was called after the session ended.").arg(QLatin1String(operation)));
}

// Applies change to the stored state of the given entities in one transaction. The states are read
// again first, so change starts from what the database holds and not from an older copy, and once
// more at the end. Names outside the session are skipped.
void SyncSession::updateStates(
    const QStringList& entityNames, const std::function<void(const QString&, ClientEntityState&)>& change)
{
    SyncTruth& truth = *_manager->truth();
    Transaction transaction(truth.database());
    _states = truth.clientEntities(_clientId);
    for (const QString& name : entityNames) {
        if (!_entityNames.contains(name))
            continue;
        ClientEntityState& state = _states[name];
        change(name, state);
        truth.setClientEntity(_clientId, name, state);
    }
    transaction.commit();
    _states = truth.clientEntities(_clientId);
}

void SyncSession::clientWantsToPushAllRecordsForEntityNames(const QStringList& entityNames)
{
    throwIfOver("clientWantsToPushAllRecordsForEntityNames");
    // Has to come before the pushes it is meant for: pushChange stores the slow flag with each
    // staged row, and rows staged earlier keep the flag they got.
    updateStates(entityNames, [](const QString&, ClientEntityState& state) { state.slow = true; });
}

void SyncSession::clientDidResetEntityNames(const QStringList& entityNames)
{
    throwIfOver("clientDidResetEntityNames");
    // The cached snapshot names records by the mappings that are deleted below.
    _snapshot.reset();
    SyncTruth& truth = *_manager->truth();
    // updateStates calls this within its transaction, so the reset flag and the two deletions are
    // written together.
    updateStates(entityNames, [this, &truth](const QString& name, ClientEntityState& state) {
        state.reset = true;
        // The client's records of the entity are new to the truth from now on.
        truth
            .statement("DELETE FROM mappings WHERE client = ? AND truth_id IN "
                       "(SELECT id FROM records WHERE entity = ?)")
            .bind(1, _clientId)
            .bind(2, name)
            .exec();
        // What was owed on a known record has no meaning once its mapping is gone: after a reset,
        // planEntity delivers the records the client did not push as complete adds.
        truth
            .statement("DELETE FROM redeliveries WHERE client = ? AND record IN "
                       "(SELECT id FROM records WHERE entity = ?)")
            .bind(1, _clientId)
            .bind(2, name)
            .exec();
    });
}

// An entity that has not been synced yet needs a full push like a slow or reset one. Replacement
// overrides all three, since the client's records then give way to the truth and pushChange
// refuses them.
bool SyncSession::shouldPushAllRecordsForEntityName(const QString& entityName) const
{
    const ClientEntityState state = _states.value(entityName);
    return _entityNames.contains(entityName) && !state.replace
        && (state.slow || state.reset || !state.synced);
}

bool SyncSession::shouldPushChangesForEntityName(const QString& entityName) const
{
    return _entityNames.contains(entityName) && !_states.value(entityName).replace;
}

bool SyncSession::shouldPullChangesForEntityName(const QString& entityName) const
{
    return _entityNames.contains(entityName);
}

bool SyncSession::shouldReplaceAllRecordsOnClientForEntityName(const QString& entityName) const
{
    return _entityNames.contains(entityName) && _states.value(entityName).replace;
}

// Checks the whole change before storing anything, so a refused change leaves no staged row. The
// truth records are not touched here; SyncPushApplier does that later from the staged rows.
void SyncSession::pushChange(const SyncChange& change)
{
    throwIfOver("pushChange");
    if (_prepared)
        refuse(QStringLiteral("Changes cannot be pushed once pulling was prepared."));
    const int type = change.type();
    if (type != ISyncChangeTypeAdd && type != ISyncChangeTypeModify && type != ISyncChangeTypeDelete)
        refuse(QStringLiteral("The change type %1 is unknown.").arg(type));
    const QString& local = change.recordIdentifier();
    if (local.isEmpty())
        refuse(QStringLiteral("A change needs a record identifier."));
    SyncTruth& truth = *_manager->truth();
    QString entityName = change.recordEntityName();
    // The entity is taken from the change, then from an earlier push of this session, then from
    // the truth. The second step is needed because staged changes are not in the truth yet: after
    // an add of "a1" that names its entity, a modify of "a1" may leave it out.
    if (entityName.isEmpty())
        entityName = _pushedEntities.value(local);
    if (entityName.isEmpty() && type != ISyncChangeTypeAdd) {
        const std::optional<TruthRecord> known = truth.record(truth.truthIdForLocal(_clientId, local));
        if (known)
            entityName = known->entity;
    }
    if (entityName.isEmpty()) {
        if (type == ISyncChangeTypeDelete)
            return; // nothing of the record is known, so nothing is to be deleted
        refuse(QStringLiteral("The change of %1 names no entity.").arg(local));
    }
    const SyncEntity* entity = _manager->entity(entityName);
    const SyncClientDescription& description = _description;
    if (!entity || !description.entities().contains(entityName) || !_entityNames.contains(entityName))
        refuse(QStringLiteral("The entity %1 is not synchronised by this client.").arg(entityName));
    if (!shouldPushChangesForEntityName(entityName))
        refuse(QStringLiteral("The records of %1 are being replaced by the truth.").arg(entityName));
    for (const QVariant& entryValue : change.changes()) {
        if (!isMap(entryValue))
            refuse(QStringLiteral("A property change of %1 is not a dictionary.").arg(local));
        const QVariantMap entry = entryValue.toMap();
        const QString name = entry.value(ISyncChangePropertyNameKey).toString();
        const QString action = entry.value(ISyncChangePropertyActionKey).toString();
        if (action != ISyncChangePropertySet && action != ISyncChangePropertyClear)
            refuse(QStringLiteral("The property change %1 of %2 has no valid action.").arg(name, local));
        // The entity name may appear among the changes although it is not a property of the
        // schema. It must be a set to the same entity and skips the checks below, which would
        // refuse it.
        if (name == ISyncRecordEntityNameKey) {
            if (action != ISyncChangePropertySet
                || entry.value(ISyncChangePropertyValueKey).toString() != entityName)
                refuse(QStringLiteral("The entity name of %1 does not match.").arg(local));
            continue;
        }
        if (!entity->hasProperty(name) || !description.syncsProperty(entityName, name))
            refuse(
                QStringLiteral("%1 is not a property of %2 that this client syncs.").arg(name, entityName));
        // A clear carries no value, so just a set is checked against the type of the property.
        if (action == ISyncChangePropertySet) {
            const QString problem = entity->problemWithValue(name, entry.value(ISyncChangePropertyValueKey));
            if (!problem.isEmpty())
                refuse(problem);
        }
    }
    const QVariantMap stored { { "type", type }, { "id", local }, { "changes", change.changes() } };
    const QByteArray data = SyncTruth::encode(stored);
    if (data.isEmpty())
        refuse(QStringLiteral("The change of %1 holds values that cannot be stored.").arg(local));
    // The row outlives this process: if the session does not reach its end, the constructor of a
    // later session applies it. The slow flag is evaluated now, so it records the entity's state
    // at the time of the push.
    if (!truth.statement("INSERT INTO staged_pushes (client, slow, entity, change) VALUES (?, ?, ?, ?)")
             .bind(1, _clientId)
             .bind(2, shouldPushAllRecordsForEntityName(entityName))
             .bind(3, entityName)
             .bind(4, data)
             .exec())
        throw SyncException(NSObjectInaccessibleException,
            QStringLiteral("The change could not be stored: %1").arg(truth.lastError()));
    // Remembered only after the row is stored, for later changes of the record that name no
    // entity.
    _pushedEntities.insert(local, entityName);
}

// Before pulling is prepared, the first snapshot is kept and returned again, until a reset of
// entities drops it. Afterwards the session's pushes are in the truth, so a new snapshot is taken
// at each call.
SyncRecordSnapshot SyncSession::snapshotOfRecordsInTruth()
{
    if (_prepared)
        return _manager->snapshotOfRecordsInTruthWithEntityNames(_entityNames, *_client);
    if (!_snapshot)
        _snapshot = _manager->snapshotOfRecordsInTruthWithEntityNames(_entityNames, *_client);
    return *_snapshot;
}

// The sets are gathered over all calls: the pushed truth identifiers keep planEntity from sending
// a full push back to its sender, and the changed entities are reported when the session ends. A
// failed apply leaves both as they were.
bool SyncSession::applyStagedPushes(SyncPushApplier::Staged which)
{
    SyncPushApplier applier(*_manager, *_manager->truth(), _clientId);
    if (!applier.apply(which))
        return false;
    _changedEntities.unite(applier.changedEntities());
    _pushedTruthIds.unite(applier.pushedTruthIds());
    return true;
}

// Pushes are applied first, so that the plan already reflects them. Calling it again builds a new
// plan and drops the answers given to the old one.
bool SyncSession::prepareToPullChangesForEntityNames(const QStringList& entityNames, const QDateTime&)
{
    if (_finished || _cancelled || !applyStagedPushes())
        return false;
    SyncTruth& truth = *_manager->truth();
    _states = truth.clientEntities(_clientId);
    _plan.clear();
    _planByDeliveredId.clear();
    _plannedAdds.clear();
    _accepted.clear();
    _acceptedByLocal.clear();
    _provisional.clear();
    _pullEntities.clear();
    // Taken after the pushes and before planning. recordDelivery stores it as the client's
    // lastSeq, so a write with a higher number is still found by the next session.
    _planSeq = truth.currentSeq();
    const QMap<QString, QStringList> redeliveries = truth.redeliveries(_clientId);
    QStringList names;
    for (const QString& name : entityNames) {
        if (_entityNames.contains(name) && !names.contains(name))
            names.append(name);
    }
    for (const QString& name : inRelationshipOrder(names)) {
        _pullEntities.append(name);
        if (!planEntity(name, redeliveries))
            return false;
    }
    // From here on pushChange refuses, the enumerator hands out the plan, and end() applies no
    // pushes because that has been done.
    _prepared = true;
    return true;
}

QStringList SyncSession::inRelationshipOrder(const QStringList& names) const
{
    // An entity comes after the entities its relationships point at, so that a
    // client has every record a relationship names by the time it gets it;
    // a ring of entities keeps the order it was given in.
    const auto targetsOf = [this, &names](const QString& name) {
        QSet<QString> targets;
        if (const SyncEntity* entity = _manager->entity(name)) {
            for (const SyncRelationship& relationship : entity->relationships) {
                for (const QString& target : relationship.targets) {
                    // A target outside names, or the entity itself, would not be in ordered when
                    // the entity is considered and would make it look like part of a ring.
                    if (target != name && names.contains(target))
                        targets.insert(target);
                }
            }
        }
        return targets;
    };
    QStringList remaining = names;
    QStringList ordered;
    while (!remaining.isEmpty()) {
        // Takes the first name whose targets are all ordered. With A pointing at B, the first
        // round skips A and takes B, the second takes A. If A and B point at each other, no name
        // qualifies, next stays 0 and A goes first, so each round removes a name and the loop
        // ends.
        qsizetype next = 0;
        for (qsizetype i = 0; i < remaining.size(); ++i) {
            const QSet<QString> targets = targetsOf(remaining[i]);
            if (std::all_of(targets.begin(), targets.end(),
                    [&ordered](const QString& target) { return ordered.contains(target); })) {
                next = i;
                break;
            }
        }
        ordered.append(remaining.takeAt(next));
    }
    return ordered;
}

// Plans either all records of the entity or just what changed since the client's lastSeq. Returns
// false when the select that lists the records failed, which makes the preparation fail.
bool SyncSession::planEntity(const QString& entityName, const QMap<QString, QStringList>& redeliveries)
{
    SyncTruth& truth = *_manager->truth();
    const ClientEntityState state = _states.value(entityName);
    // The index is read before the append and so is that of the new entry. Adds are delivered
    // under the truth identifier, as the client has yet to choose its own; modifies and deletes
    // use the client's identifier. Answers find their entry by this delivered identifier.
    const auto plan = [this](Planned planned) {
        _planByDeliveredId.insert(planned.deliveredId, int(_plan.size()));
        if (planned.type == ISyncChangeTypeAdd)
            _plannedAdds.insert(planned.truthId);
        _plan.append(std::move(planned));
    };
    if (state.replace || state.slow || state.reset || !state.synced) {
        // Every truth record the client did not push comes as an add.
        Statement& select
            = truth.statement("SELECT id FROM records WHERE entity = ? AND deleted = 0 ORDER BY rowid");
        select.bind(1, entityName);
        QStringList ids;
        while (select.next())
            ids.append(select.text(0));
        const bool ok = select.ok();
        select.reset();
        for (const QString& truthId : ids) {
            // A record the client has just pushed is not sent back, except for properties still
            // owed to it, which come as a modify. When the client is being replaced, pushed
            // records come as adds too.
            if (!state.replace && _pushedTruthIds.contains(truthId)) {
                const QString local = truth.localIdForTruth(_clientId, truthId);
                if (redeliveries.contains(truthId) && !local.isEmpty())
                    plan({ truthId, entityName, ISyncChangeTypeModify, redeliveries.value(truthId), local });
                continue;
            }
            plan({ truthId, entityName, ISyncChangeTypeAdd, {}, truthId, true });
        }
        return ok;
    }
    QStringList candidates;
    Statement& changed = truth.statement("SELECT id FROM records WHERE entity = ? AND seq > ? ORDER BY seq");
    changed.bind(1, entityName).bind(2, state.lastSeq);
    while (changed.next())
        candidates.append(changed.text(0));
    const bool ok = changed.ok();
    changed.reset();
    // Records owed from earlier sessions may not have changed since lastSeq, so they are added by
    // hand. The map covers all entities; the loop below drops records of other ones.
    for (auto it = redeliveries.constBegin(); it != redeliveries.constEnd(); ++it) {
        if (!candidates.contains(it.key()))
            candidates.append(it.key());
    }
    for (const QString& truthId : candidates) {
        const std::optional<TruthRecord> record = truth.record(truthId);
        if (!record || record->entity != entityName)
            continue;
        const QString local = truth.localIdForTruth(_clientId, truthId);
        if (record->deleted) {
            // Without a mapping the client does not know the record, so there is nothing for it to
            // delete.
            if (!local.isEmpty())
                plan({ truthId, entityName, ISyncChangeTypeDelete, {}, local });
            continue;
        }
        if (local.isEmpty()) {
            plan({ truthId, entityName, ISyncChangeTypeAdd, {}, truthId });
            continue;
        }
        // Owed properties are joined with those other clients wrote since lastSeq. With lastSeq
        // 10, a write of this client at 12 and one of another client at 14, only the latter
        // property is planned. If nothing but the client's own writes is new, the record is left
        // out.
        QStringList properties = redeliveries.value(truthId);
        Statement& writes = truth.statement(
            "SELECT property FROM property_writes WHERE record = ? AND seq > ? AND client <> ?");
        writes.bind(1, truthId).bind(2, state.lastSeq).bind(3, _clientId);
        while (writes.next()) {
            if (!properties.contains(writes.text(0)))
                properties.append(writes.text(0));
        }
        writes.reset();
        if (!properties.isEmpty())
            plan({ truthId, entityName, ISyncChangeTypeModify, properties, local });
    }
    return ok;
}

// Gives an empty enumerator before preparation and after the end. It receives indices into the
// plan, and plannedChange builds each change when it is asked for.
SyncChangeEnumerator SyncSession::changeEnumeratorForEntityNames(const QStringList& entityNames)
{
    QList<int> planned;
    if (_prepared && !_finished && !_cancelled) {
        for (int i = 0; i < _plan.size(); ++i) {
            if (entityNames.contains(_plan[i].entity))
                planned.append(i);
        }
    }
    return SyncChangeEnumerator(this, planned);
}

// Turns the truth identifiers of a relationship into the client's; other properties pass
// unchanged. An identifier accepted in this pull comes first, then the stored mapping, then the
// truth identifier. Targets that are deleted or unknown are left out.
QVariant SyncSession::toClient(
    const QString& truthId, const QString& entityName, const QString& property, const QVariant& value)
{
    const SyncEntity* entity = _manager->entity(entityName);
    if (!entity || !entity->relationships.contains(property))
        return value;
    SyncTruth& truth = *_manager->truth();
    QStringList targets;
    for (const QString& target : value.toStringList()) {
        const auto accepted = _accepted.constFind(target);
        if (accepted != _accepted.constEnd()) {
            targets.append(accepted.value());
            continue;
        }
        // The stored mapping of a record planned as an add is not used, because the client may be
        // about to take that record under another identifier.
        const QString local
            = _plannedAdds.contains(target) ? QString() : truth.localIdForTruth(_clientId, target);
        if (!local.isEmpty()) {
            targets.append(local);
            continue;
        }
        const std::optional<TruthRecord> record = truth.record(target);
        if (record && !record->deleted) {
            // The client has not taken this record yet: it gets the truth's
            // identifier now and the right one in a later session when it
            // takes the record under another.
            targets.append(target);
            _provisional.append({ truthId, property, target });
        }
    }
    return targets;
}

// Reads the record at the moment of the call, so relationships use the identifiers accepted so far
// in this pull. An index out of range, an ended session or a record deleted since planning gives
// nullopt.
std::optional<SyncChange> SyncSession::plannedChange(int index)
{
    if (index < 0 || index >= _plan.size() || _finished || _cancelled)
        return std::nullopt;
    const Planned& planned = _plan[index];
    if (planned.type == ISyncChangeTypeDelete) {
        return SyncChange(ISyncChangeTypeDelete, planned.deliveredId, {},
            QVariantMap { { ISyncRecordEntityNameKey, planned.entity } });
    }
    const std::optional<TruthRecord> stored = _manager->truth()->record(planned.truthId);
    if (!stored || stored->deleted)
        return std::nullopt;
    QVariantMap record;
    for (auto it = stored->data.constBegin(); it != stored->data.constEnd(); ++it)
        record.insert(it.key(), toClient(planned.truthId, planned.entity, it.key(), it.value()));
    QVariantList changes { SyncChange::setEntry(ISyncRecordEntityNameKey, planned.entity) };
    if (planned.type == ISyncChangeTypeAdd) {
        for (auto it = record.constBegin(); it != record.constEnd(); ++it)
            changes.append(SyncChange::setEntry(it.key(), it.value()));
    } else {
        // A planned property that the record no longer holds is sent as a clear.
        for (const QString& property : planned.properties) {
            changes.append(record.contains(property) ? SyncChange::setEntry(property, record.value(property))
                                                     : SyncChange::clearEntry(property));
        }
    }
    // Inserted after the changes are built: the loop for adds walks record and would otherwise
    // send the entity name a second time.
    record.insert(ISyncRecordEntityNameKey, planned.entity);
    return SyncChange(planned.type, planned.deliveredId, changes, record);
}

void SyncSession::clientAcceptedChangesForRecordWithIdentifier(
    const QString& recordIdentifier, const QVariantMap&, const QString& newRecordIdentifier)
{
    throwIfOver("clientAcceptedChangesForRecordWithIdentifier");
    const int index = _planByDeliveredId.value(recordIdentifier, -1);
    if (index < 0)
        refuse(QStringLiteral("No pulled change has the record identifier %1.").arg(recordIdentifier));
    Planned& planned = _plan[index];
    if (planned.type == ISyncChangeTypeAdd) {
        const QString local = newRecordIdentifier.isEmpty() ? planned.truthId : newRecordIdentifier;
        // An identifier is refused if it is mapped to another record, unless that record is itself
        // planned as an add and gets its identifier anew. With "7" mapped to T1, T2 may be
        // accepted as "7" only when T1 is among the planned adds. It is also refused if another
        // record was accepted under it in this pull.
        const QString mapped = _manager->truth()->truthIdForLocal(_clientId, local);
        const bool takenBefore
            = !mapped.isEmpty() && mapped != planned.truthId && !_plannedAdds.contains(mapped);
        // Looked up by the new identifier: a pull of many adds stays linear.
        bool takenNow = false;
        for (const QString& other : _acceptedByLocal.values(local))
            takenNow = takenNow || other != planned.truthId;
        if (takenBefore || takenNow)
            refuse(
                QStringLiteral("The identifier %1 already names another record of the client.").arg(local));
        // A record may be accepted again under a new identifier; the old one is released so that
        // another record can take it.
        if (const auto old = _accepted.constFind(planned.truthId); old != _accepted.constEnd())
            _acceptedByLocal.remove(old.value(), planned.truthId);
        _accepted.insert(planned.truthId, local);
        _acceptedByLocal.insert(local, planned.truthId);
    }
    planned.answer = Planned::Accepted;
}

// Takes back an earlier acceptance as well: the identifier becomes free again, and relationships
// built from now on no longer use it.
void SyncSession::clientRefusedChangesForRecordWithIdentifier(const QString& recordIdentifier)
{
    throwIfOver("clientRefusedChangesForRecordWithIdentifier");
    const int index = _planByDeliveredId.value(recordIdentifier, -1);
    if (index < 0)
        refuse(QStringLiteral("No pulled change has the record identifier %1.").arg(recordIdentifier));
    _plan[index].answer = Planned::Refused;
    if (const auto old = _accepted.constFind(_plan[index].truthId); old != _accepted.constEnd())
        _acceptedByLocal.remove(old.value(), _plan[index].truthId);
    _accepted.remove(_plan[index].truthId);
}

// Without this call finishSyncing records no delivery, lastSeq stays where it was, and a later
// session plans the changes again.
void SyncSession::clientCommittedAcceptedChanges()
{
    throwIfOver("clientCommittedAcceptedChanges");
    _committed = true;
}

// Writes the answers of the whole plan in one transaction. After the first failure ok skips the
// remaining writes and the commit.
bool SyncSession::recordDelivery()
{
    SyncTruth& truth = *_manager->truth();
    Transaction transaction(truth.database());
    bool ok = transaction.isActive();
    for (const Planned& planned : std::as_const(_plan)) {
        // For these entries the old mapping goes whatever the answer was, so a refused record is
        // left unmapped and a later session plans it as an add.
        if (planned.dropsMapping)
            ok = ok && truth.removeMappingOfTruth(_clientId, planned.truthId);
        // An entry without an answer is treated like a refused one. Since lastSeq moves past it
        // below, the redelivery is what brings it back in a later session.
        if (planned.answer != Planned::Accepted) {
            ok = ok && truth.addRedelivery(_clientId, planned.truthId, planned.properties);
            continue;
        }
        if (planned.type == ISyncChangeTypeAdd)
            ok = ok && truth.setMapping(_clientId, _accepted.value(planned.truthId), planned.truthId);
        else if (planned.type == ISyncChangeTypeDelete)
            ok = ok && truth.removeMappingOfTruth(_clientId, planned.truthId);
        ok = ok && truth.removeRedelivery(_clientId, planned.truthId);
    }
    // Must follow the loop above, whose removeRedelivery would delete what is added here. If a
    // relationship was sent with T5 and the client then accepted T5 as "17", the property is owed
    // again with the right identifier; if it kept T5, nothing is owed.
    for (const ProvisionalReference& reference : std::as_const(_provisional)) {
        if (_accepted.value(reference.target, reference.target) != reference.target)
            ok = ok && truth.addRedelivery(_clientId, reference.record, { reference.property });
    }
    QMap<QString, ClientEntityState> states = truth.clientEntities(_clientId);
    for (const QString& name : std::as_const(_pullEntities)) {
        ClientEntityState& state = states[name];
        // Entities that were not part of the pull keep their lastSeq and flags, so their changes
        // are still due.
        state.lastSeq = _planSeq;
        state.synced = true;
        state.slow = state.reset = state.replace = false;
        ok = ok && truth.setClientEntity(_clientId, name, state);
    }
    return ok && transaction.commit();
}

void SyncSession::finishSyncing()
{
    if (_finished || _cancelled)
        return;
    // With nothing prepared or nothing committed there is no delivery to record, and that counts
    // as success.
    const bool delivered = !(_committed && _prepared) || recordDelivery();
    // Comes before the throw, so the lock is released and the session is over even when the
    // recording failed.
    end(false);
    if (!delivered) {
        throw SyncException(NSObjectInaccessibleException,
            QStringLiteral("The pulled changes could not be recorded: %1")
                .arg(_manager->truth()->lastError()));
    }
}

// Answers to pulled changes are not recorded, so the same changes are planned again in a later
// session.
void SyncSession::cancelSyncing()
{
    if (_finished || _cancelled)
        return;
    end(true);
}

void SyncSession::end(bool cancelled)
{
    // Pushed changes are kept whatever happens to the pull; a slow push that
    // was cancelled may be incomplete and comes again in full.
    if (!_prepared)
        applyStagedPushes(
            cancelled ? SyncPushApplier::Staged::OfAnUnfinishedPush : SyncPushApplier::Staged::All);
    _cancelled = cancelled;
    _finished = !cancelled;
    // Released after the staged pushes were applied, so that work is still done under the lock.
    // Alert tools are launched afterwards, and not for a cancelled session.
    _lock->release();
    if (!cancelled)
        _manager->launchAlertToolsForChangedEntities(_changedEntities, _clientId);
}

} // namespace platform
