// One client of the synchronisation service as the store keeps it: its
// description, the entities it has enabled, its sync alert tool and values it
// keeps in the store. Every call reads or writes the store, so processes
// sharing the store see the same client.
#pragma once

#include "platform/sync/SyncClientDescription.h"

#include <QStringList>
#include <QVariant>

#include <functional>

namespace platform {

class SyncManager;
struct ClientEntityState;

class SyncClient {
public:
    SyncClient(SyncManager* manager, QString identifier);

    const QString& identifier() const { return _identifier; }
    QString displayName() const;
    SyncClientDescription description() const;
    // The entities of the description.
    QStringList supportedEntityNames() const;

    QStringList enabledEntityNames() const;
    bool isEnabledForEntityName(const QString& entityName) const;
    // Names that the description lacks are left out.
    void setEnabled(bool enabled, const QStringList& entityNames);

    // YES while an administrative request to replace the client's records of
    // the entity by the truth is pending (its next finished session clears it).
    bool shouldReplaceClientRecordsForEntityName(const QString& entityName) const;
    // The administrative request itself (the sync pane, tests).
    void setShouldReplaceClientRecords(bool replace, const QStringList& entityNames);

    QString syncAlertToolPath() const;
    void setSyncAlertToolPath(const QString& path);

    // Property-list values kept in the store; an invalid value removes the key.
    QVariant objectForKey(const QString& key) const;
    void setObject(const QVariant& value, const QString& key);

private:
    // Changes the stored state of each named entity the client has, in one transaction.
    void changeEntityStates(
        const QStringList& entityNames, const std::function<void(ClientEntityState&)>& change);

    SyncManager* _manager;
    QString _identifier;
};

} // namespace platform
