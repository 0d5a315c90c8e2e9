/*
 * Merges the staged pushes of one client into the truth within a single transaction. apply reads
 * the staged rows in order, has resolveIdentifiers settle which truth record an item means, and
 * then passes the items one by one to write, which compares each property with the stored record
 * and logs conflicts, history and last writes. The steps share _lastSeqs, which must be filled
 * before write runs, and _seq, which starts from the stored sequence number and is saved at the
 * end. The staged rows are deleted in the same transaction.
 */
#include "platform/sync/SyncPushApplier.h"

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Uuid.h"
#include "platform/store/Transaction.h"
#include "platform/sync/SyncChange.h"
#include "platform/sync/SyncManager.h"
#include "platform/sync/SyncTruth.h"

#include <QDateTime>
#include <QHash>

namespace platform {

// One staged change on its way to the truth. truthId stays empty for deletes and for further
// changes to a record still waiting for an identity match; write then looks the identifier up by
// the mapping.
struct SyncPushApplier::Item {
    SyncChange change;
    QString entity;
    bool slow = false;
    QString truthId;
};

SyncPushApplier::SyncPushApplier(SyncManager& manager, SyncTruth& truth, QString client)
    : _manager(manager)
    , _truth(truth)
    , _client(std::move(client))
{
}

// Joins the identity properties, in the entity's order, into one comparable string. Relationship
// targets must already be truth identifiers, or equal records of two clients would get different
// keys. With a missing name and an owner relationship to T2 and T1, the parts are "-" and
// "r:T1,T2", separated by the character 0x1f.
QString SyncPushApplier::identityKey(const SyncEntity& entity, const QVariantMap& data)
{
    QStringList parts;
    for (const QString& property : entity.identityProperties) {
        const auto it = data.constFind(property);
        if (it == data.constEnd()) {
            parts.append(QStringLiteral("-"));
        } else if (entity.relationships.contains(property)) {
            QStringList targets = it.value().toStringList();
            // Sorted because the same targets in another order must give the same key.
            targets.sort();
            parts.append(QStringLiteral("r:") + targets.join(','));
        } else {
            parts.append(
                QStringLiteral("v:") + QString::fromLatin1(SyncTruth::encode(it.value()).toBase64()));
        }
    }
    return parts.join(QChar(0x1f));
}

// The mapping is stored at once, so a second mention of the same local identifier yields the same
// truth identifier.
QString SyncPushApplier::truthIdCreatingPlaceholder(const QString& localId)
{
    QString truthId = _truth.truthIdForLocal(_client, localId);
    if (truthId.isEmpty()) {
        // A record the client names before pushing it: its truth identifier
        // is fixed now and its record comes with its own push.
        truthId = uuidString();
        _truth.setMapping(_client, localId, truthId);
    }
    return truthId;
}

// Translates relationship targets and returns other values as they are. This is more than a
// lookup: an unmapped target gets a new mapping as a side effect.
QVariant SyncPushApplier::toTruth(const SyncEntity& entity, const QString& property, const QVariant& value)
{
    if (!entity.relationships.contains(property))
        return value;
    QStringList targets;
    for (const QString& local : value.toStringList())
        targets.append(truthIdCreatingPlaceholder(local));
    return targets;
}

bool SyncPushApplier::apply(Staged which)
{
    Transaction transaction(_truth.database());
    if (!transaction.isActive())
        return false;
    QList<Item> items;
    Statement& select
        = _truth.statement("SELECT slow, entity, change FROM staged_pushes WHERE client = ? ORDER BY id");
    select.bind(1, _client);
    while (select.next()) {
        const QVariantMap stored = SyncTruth::decode(select.blob(2)).toMap();
        items.append(Item { SyncChange::changeWithType(stored.value("type").toInt(),
                                stored.value("id").toString(), stored.value("changes").toList()),
            select.text(1), select.integer(0) != 0, {} });
    }
    // The loop ends both at the last row and on a read error, so the status is saved before the
    // reset. Without this check a partly read push would be applied and all its staged rows
    // deleted.
    const bool readOk = select.ok();
    select.reset();
    if (!readOk)
        return false;
    if (which == Staged::OfAnUnfinishedPush)
        dropSlowItemsNamingMissingRecords(items);
    // Even with nothing left to write, the rows are deleted and the transaction committed, so
    // dropped items do not come back at the next run.
    if (items.isEmpty()) {
        return _truth.statement("DELETE FROM staged_pushes WHERE client = ?").bind(1, _client).exec()
            && transaction.commit();
    }
    // Takes the sequence number of this client's last session for each entity; write uses it to
    // tell changes the client has seen from later ones.
    const QMap<QString, ClientEntityState> states = _truth.clientEntities(_client);
    for (auto it = states.constBegin(); it != states.constEnd(); ++it)
        _lastSeqs.insert(it.key(), it->lastSeq);
    if (!resolveIdentifiers(items))
        return false;
    // Each written item takes the next number. From a stored 40, three pushed records get 41, 42
    // and 43, and 43 is saved below.
    _seq = _truth.currentSeq();
    for (const Item& item : items) {
        if (!write(item))
            return false;
    }
    return _truth.setCurrentSeq(_seq)
        && _truth.statement("DELETE FROM staged_pushes WHERE client = ?").bind(1, _client).exec()
        && transaction.commit();
}

// Removes slow, non-delete items whose relationships name a record that is neither pushed here nor
// mapped for the client. Other items are kept, and an item whose entity is unknown counts as
// naming nothing missing.
void SyncPushApplier::dropSlowItemsNamingMissingRecords(QList<Item>& items)
{
    QHash<QString, int> pushed; // local identifier -> items that push it
    for (const Item& item : std::as_const(items)) {
        if (item.change.type() != ISyncChangeTypeDelete)
            ++pushed[item.change.recordIdentifier()];
    }
    // The lookups are remembered because the passes repeat; no mapping is written in this method,
    // so the answers stay right. The pushed counts do change and are therefore asked first.
    QHash<QString, bool> mapped;
    const auto known = [&](const QString& local) {
        if (pushed.value(local) > 0)
            return true;
        auto it = mapped.constFind(local);
        if (it == mapped.constEnd())
            it = mapped.insert(local, !_truth.truthIdForLocal(_client, local).isEmpty());
        return it.value();
    };
    const auto namesMissingRecord = [&](const Item& item) {
        const SyncEntity* entity = _manager.entity(item.entity);
        if (!entity)
            return false;
        const QVariantMap record = item.change.record();
        for (auto it = entity->relationships.constBegin(); it != entity->relationships.constEnd(); ++it) {
            for (const QString& local : record.value(it.key()).toStringList()) {
                if (!known(local))
                    return true;
            }
        }
        return false;
    };
    // Dropping a record can leave others naming it: until nothing changes.
    for (bool dropped = true; dropped;) {
        dropped = false;
        for (auto it = items.begin(); it != items.end();) {
            if (it->slow && it->change.type() != ISyncChangeTypeDelete && namesMissingRecord(*it)) {
                // At zero, this record no longer counts as pushed for the others. Say slow items A
                // and B have no mappings, A names B and B names an absent C: the first pass keeps
                // A and drops B, the second drops A.
                --pushed[it->change.recordIdentifier()];
                it = items.erase(it);
                dropped = true;
            } else {
                ++it;
            }
        }
    }
}

// Uses an existing mapping where there is one and a fresh identifier where no identity match is
// possible. The remaining slow items are matched in rounds, each round settling those whose
// referenced records are already settled.
bool SyncPushApplier::resolveIdentifiers(QList<Item>& items)
{
    // Records that a slow sync may match by identity wait until the records
    // their identity refers to have truth identifiers.
    QList<int> pending;
    QSet<QString> pendingLocal;
    for (int i = 0; i < items.size(); ++i) {
        Item& item = items[i];
        const QString& local = item.change.recordIdentifier();
        // A delete must not create a mapping for a record the truth never had. A second change to
        // a pending record waits for the mapping that the first one will get.
        if (item.change.type() == ISyncChangeTypeDelete || pendingLocal.contains(local))
            continue;
        item.truthId = _truth.truthIdForLocal(_client, local);
        if (!item.truthId.isEmpty())
            continue;
        const SyncEntity* entity = _manager.entity(item.entity);
        if (item.slow && entity && !entity->identityProperties.isEmpty()) {
            pending.append(i);
            pendingLocal.insert(local);
        } else {
            item.truthId = uuidString();
            if (!_truth.setMapping(_client, local, item.truthId))
                return false;
        }
    }
    // Truth records already mapped for this client are excluded, so two of its records with equal
    // identities do not end up as one truth record.
    Statement& match = _truth.statement(
        "SELECT id FROM records r WHERE entity = ? AND identity = ? AND deleted = 0 AND NOT EXISTS "
        "(SELECT 1 FROM mappings m WHERE m.client = ? AND m.truth_id = r.id) LIMIT 1");
    bool progress = true;
    while (!pending.isEmpty()) {
        // A round that settles nothing means the pending records refer to each other, as when P is
        // identified by Q and Q by P. The next round then treats all of them as ready, so the loop
        // ends.
        const bool lastRound = !progress;
        progress = false;
        for (auto it = pending.begin(); it != pending.end();) {
            Item& item = items[*it];
            // Only items with a known entity enter pending, which is why the pointer is
            // dereferenced without a check.
            const SyncEntity& entity = *_manager.entity(item.entity);
            bool ready = true;
            QVariantMap identity;
            for (const QString& property : entity.identityProperties) {
                // A property the push does not carry stays out of the map and becomes "-" in the
                // key, just as it does for a truth record without it.
                if (!item.change.record().contains(property))
                    continue;
                QVariant value = item.change.record().value(property);
                if (entity.relationships.contains(property)) {
                    for (const QString& local : value.toStringList())
                        ready = ready && (lastRound || !pendingLocal.contains(local));
                    // Translation waits until the targets are settled, because toTruth would give
                    // a still pending target a new identifier before it had its chance to match.
                    if (ready)
                        value = toTruth(entity, property, value);
                }
                identity.insert(property, value);
            }
            if (!ready) {
                ++it;
                continue;
            }
            match.reset();
            match.bind(1, item.entity).bind(2, identityKey(entity, identity)).bind(3, _client);
            item.truthId = match.next() ? match.text(0) : QString();
            match.reset();
            // Without a match, a placeholder made while another record was translated is taken
            // over, so the reference to it leads to this record.
            if (item.truthId.isEmpty())
                item.truthId = _truth.truthIdForLocal(_client, item.change.recordIdentifier());
            if (item.truthId.isEmpty())
                item.truthId = uuidString();
            if (!_truth.setMapping(_client, item.change.recordIdentifier(), item.truthId))
                return false;
            // Records that wait for this one can become ready later in the same round.
            pendingLocal.remove(item.change.recordIdentifier());
            it = pending.erase(it);
            progress = true;
        }
    }
    return true;
}

// Applies one change to its truth record. False means a store failure and makes apply stop without
// committing; a change with nothing to do returns true.
bool SyncPushApplier::write(const Item& item)
{
    const QString& local = item.change.recordIdentifier();
    const QString truthId = item.truthId.isEmpty() ? _truth.truthIdForLocal(_client, local) : item.truthId;
    if (truthId.isEmpty())
        return true; // a delete of a record the truth does not know
    std::optional<TruthRecord> existing = _truth.record(truthId);
    // A record marked deleted counts as absent: a push to it starts from empty data and brings it
    // back as a live record.
    const bool live = existing && !existing->deleted;
    if (item.change.type() == ISyncChangeTypeDelete) {
        if (live) {
            // The row stays, marked as deleted under a new sequence number and with an empty
            // identity. If it was deleted before, only this client's mapping and redelivery are
            // removed.
            existing->deleted = true;
            existing->seq = ++_seq;
            existing->writer = _client;
            if (!_truth.writeRecord(truthId, *existing, QString()))
                return false;
            _changedEntities.insert(existing->entity);
        }
        return _truth.removeMappingOfTruth(_client, truthId) && _truth.removeRedelivery(_client, truthId);
    }
    const SyncEntity* entity = _manager.entity(item.entity);
    if (!entity)
        return true;
    const qint64 lastSeq = _lastSeqs.value(item.entity);
    TruthRecord record { item.entity, live ? existing->data : QVariantMap(), 0, _client, false };
    // The number is taken before it is known whether anything changes, so a push without changes
    // leaves a gap in the sequence.
    const qint64 seq = ++_seq;
    record.seq = seq;
    bool changed = !live;
    QSet<QString> pushedNames;
    for (const QVariant& entryValue : item.change.changes()) {
        const QVariantMap entry = entryValue.toMap();
        const QString name = entry.value(ISyncChangePropertyNameKey).toString();
        if (name == ISyncRecordEntityNameKey)
            continue;
        pushedNames.insert(name);
        const bool set = entry.value(ISyncChangePropertyActionKey).toString() == ISyncChangePropertySet;
        const QVariant value
            = set ? toTruth(*entity, name, entry.value(ISyncChangePropertyValueKey)) : QVariant();
        const bool had = record.data.contains(name);
        const QVariant old = record.data.value(name);
        // Setting an equal value or clearing an absent property is no change: it causes no
        // conflict, no history and no new last write.
        if (set ? (had && propertyListsEqual(old, value)) : !had)
            continue;
        if (live) {
            const std::optional<PropertyWrite> last = _truth.lastWrite(truthId, name);
            // With a last session at 40, another client's write at 45 is news to this client and
            // is examined, while one at 38 was already there and is simply replaced.
            if (last && last->client != _client && last->seq > lastSeq) {
                // Another client changed it since this one's last session. The
                // value this one knew then, pushed again, is no change of its
                // own (clients push whole records): the other's value stays.
                const std::optional<QVariant> known = _truth.valueAsOf(truthId, name, lastSeq);
                // If the name was "Ann" at 40 and another client made it "Anna" at 45, pushing
                // "Ann" is skipped, while pushing "Anne" is recorded as a conflict and wins. For a
                // removal, the property having been absent at 40 counts as the same old knowledge.
                if (set ? (known && propertyListsEqual(*known, value)) : !known)
                    continue;
                // Both changed it since their last sessions; this later push wins.
                if (!_truth
                         .statement("INSERT INTO conflicts (record, property, winner, loser, winner_value, "
                                    "loser_value, time) VALUES (?, ?, ?, ?, ?, ?, ?)")
                         .bind(1, truthId)
                         .bind(2, name)
                         .bind(3, _client)
                         .bind(4, last->client)
                         .bind(5, set ? QVariant(SyncTruth::encode(value)) : QVariant())
                         .bind(6, had ? QVariant(SyncTruth::encode(old)) : QVariant())
                         .bind(7, QDateTime::currentDateTimeUtc().toString(Qt::ISODate))
                         .exec())
                    return false;
            }
            // The value being replaced, from its write on; a value written with
            // the record itself has no write of its own and counts from the start.
            if ((last || had)
                && !_truth.addHistory(truthId, name, last ? last->seq : 0, had ? old : QVariant()))
                return false;
            if (!_truth.setLastWrite(truthId, name, PropertyWrite { seq, _client }))
                return false;
        }
        if (set)
            record.data.insert(name, value);
        else
            record.data.remove(name);
        changed = true;
    }
    _pushedTruthIds.insert(truthId);
    if (item.slow && live) {
        // The truth knows more of the record than the client pushed: send it back.
        QStringList missing;
        // If the truth holds name, phone and email and the push mentions only name and phone,
        // email is sent back. A property the push clears counts as mentioned.
        for (auto it = record.data.constBegin(); it != record.data.constEnd(); ++it) {
            if (!pushedNames.contains(it.key()))
                missing.append(it.key());
        }
        if (!missing.isEmpty() && !_truth.addRedelivery(_client, truthId, missing))
            return false;
    }
    // Returning here keeps the stored row's sequence number and writer, so an unchanged record
    // does not look new. A record that was not live counts as changed even without properties and
    // is stored.
    if (!changed)
        return true;
    _changedEntities.insert(item.entity);
    // The identity is computed from the merged data, so later matches see properties that this
    // push did not carry as well.
    return _truth.writeRecord(truthId, record, identityKey(*entity, record.data));
}

} // namespace platform
