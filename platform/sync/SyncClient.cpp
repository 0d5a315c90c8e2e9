/*
 * Reads and writes what the truth store holds about one client, found by its identifier. Nothing
 * is cached here: each call asks the manager for the truth and queries it, and without a truth,
 * getters return empty or false values and setters do nothing. Changes to entity states share one
 * path, which reads the states, alters the named ones and writes them back in a transaction.
 */
#include "platform/sync/SyncClient.h"

#include "platform/store/Transaction.h"
#include "platform/sync/SyncManager.h"

namespace platform {

// Keeps a bare pointer, so the manager must outlive the client.
SyncClient::SyncClient(SyncManager* manager, QString identifier)
    : _manager(manager)
    , _identifier(std::move(identifier))
{
}

// A missing row, or data that is not a valid description, gives a default description, so callers
// cannot tell these cases from an absent truth.
SyncClientDescription SyncClient::description() const
{
    SyncTruth* truth = _manager->truth();
    if (!truth)
        return {};
    Statement& select = truth->statement("SELECT description FROM clients WHERE id = ?");
    select.bind(1, _identifier);
    const QVariant plist = select.next() ? SyncTruth::decode(select.blob(0)) : QVariant();
    // The statement is held by reference and is not destroyed here, so the read has to be ended
    // explicitly, after the column has been decoded.
    select.reset();
    return SyncClientDescription::fromPropertyList(plist).value_or(SyncClientDescription());
}

QString SyncClient::displayName() const
{
    return description().displayName();
}

QStringList SyncClient::supportedEntityNames() const
{
    return description().entityNames();
}

QStringList SyncClient::enabledEntityNames() const
{
    SyncTruth* truth = _manager->truth();
    if (!truth)
        return {};
    QStringList names;
    // QMap iterates in key order, so the names come out sorted.
    const QMap<QString, ClientEntityState> states = truth->clientEntities(_identifier);
    for (auto it = states.constBegin(); it != states.constEnd(); ++it) {
        if (it->enabled)
            names.append(it.key());
    }
    return names;
}

bool SyncClient::isEnabledForEntityName(const QString& entityName) const
{
    return enabledEntityNames().contains(entityName);
}

void SyncClient::setEnabled(bool enabled, const QStringList& entityNames)
{
    changeEntityStates(entityNames, [enabled](ClientEntityState& state) { state.enabled = enabled; });
}

// The states are read inside the transaction and each is written back whole, so fields that the
// callback does not touch keep their stored values. If enabled is changed, for instance, replace
// is written back as it was read. Names without a stored state are skipped, not added.
void SyncClient::changeEntityStates(
    const QStringList& entityNames, const std::function<void(ClientEntityState&)>& change)
{
    SyncTruth* truth = _manager->truth();
    if (!truth)
        return;
    Transaction transaction(truth->database());
    QMap<QString, ClientEntityState> states = truth->clientEntities(_identifier);
    for (const QString& name : entityNames) {
        auto it = states.find(name);
        if (it == states.end())
            continue;
        change(*it);
        truth->setClientEntity(_identifier, name, *it);
    }
    transaction.commit();
}

bool SyncClient::shouldReplaceClientRecordsForEntityName(const QString& entityName) const
{
    SyncTruth* truth = _manager->truth();
    // An entity the client does not have gets a default-constructed state from value(), and the
    // answer comes from that.
    return truth && truth->clientEntities(_identifier).value(entityName).replace;
}

void SyncClient::setShouldReplaceClientRecords(bool replace, const QStringList& entityNames)
{
    changeEntityStates(entityNames, [replace](ClientEntityState& state) { state.replace = replace; });
}

QString SyncClient::syncAlertToolPath() const
{
    SyncTruth* truth = _manager->truth();
    if (!truth)
        return {};
    Statement& select = truth->statement("SELECT alert_tool FROM clients WHERE id = ?");
    select.bind(1, _identifier);
    // Both a missing client and a NULL column give a null string.
    const QString path = select.next() && !select.isNull(0) ? select.text(0) : QString();
    select.reset();
    return path;
}

// This is an UPDATE, so nothing is stored for a client that has no row yet.
void SyncClient::setSyncAlertToolPath(const QString& path)
{
    if (SyncTruth* truth = _manager->truth())
        truth->statement("UPDATE clients SET alert_tool = ? WHERE id = ?")
            .bind(1, path)
            .bind(2, _identifier)
            .exec();
}

// The lookup uses client and key together, so two clients can use the same key without seeing each
// other's value.
QVariant SyncClient::objectForKey(const QString& key) const
{
    SyncTruth* truth = _manager->truth();
    if (!truth)
        return {};
    Statement& select = truth->statement("SELECT value FROM client_values WHERE client = ? AND key = ?");
    select.bind(1, _identifier).bind(2, key);
    const QVariant value = select.next() ? SyncTruth::decode(select.blob(0)) : QVariant();
    select.reset();
    return value;
}

void SyncClient::setObject(const QVariant& value, const QString& key)
{
    SyncTruth* truth = _manager->truth();
    if (!truth)
        return;
    const QByteArray data = value.isValid() ? SyncTruth::encode(value) : QByteArray();
    // An invalid value and one that encodes to no bytes take the same way out: the row is deleted,
    // and objectForKey() then returns an invalid variant.
    if (data.isEmpty()) {
        truth->statement("DELETE FROM client_values WHERE client = ? AND key = ?")
            .bind(1, _identifier)
            .bind(2, key)
            .exec();
        return;
    }
    truth->statement("INSERT OR REPLACE INTO client_values (client, key, value) VALUES (?, ?, ?)")
        .bind(1, _identifier)
        .bind(2, key)
        .bind(3, data)
        .exec();
}

} // namespace platform
