// A client for tests of the synchronisation service and of its clients:
// records in memory under its own identifiers, synced through the service's
// API as a real client does it.
#pragma once

#include "platform/sync/SyncChange.h"

#include <QMap>
#include <QSet>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace platform {
class SyncManager;
class SyncClient;
class SyncSession;
} // namespace platform

class TestSyncClient {
public:
    // Registers the client (every entity of the test description) when needed.
    TestSyncClient(platform::SyncManager& manager, QString identifier);

    struct Options {
        bool slow = false; // ask to push every record
        bool refresh = false; // reset the client's records first
        std::function<bool(const platform::SyncChange&)> refuse; // refuse the pulled changes it names
        bool stopAfterPull = false; // answer every pulled change, then drop the session uncommitted
    };
    // One session over every enabled entity; false when it could not begin.
    bool sync(const Options& options);
    bool sync() { return sync(Options()); }

    // Local edits, remembered for the next push.
    QString add(const QString& entity, const QVariantMap& properties);
    void set(const QString& id, const QString& property, const QVariant& value);
    void clear(const QString& id, const QString& property);
    void remove(const QString& id);
    // Forgets every record without telling the service (a lost database).
    void loseAllRecords();

    const QString& identifier() const { return _identifier; }
    std::shared_ptr<platform::SyncClient> client() const { return _client; }
    // Identifier to record; each record holds its entity name.
    const QMap<QString, QVariantMap>& records() const { return _records; }
    QString idWhere(const QString& property, const QVariant& value) const;
    // The pulled changes of the last session.
    const QList<platform::SyncChange>& pulled() const { return _pulled; }

private:
    void push(platform::SyncSession& session);
    void pull(platform::SyncSession& session, const Options& options, QMap<QString, QVariantMap>& records);

    platform::SyncManager& _manager;
    QString _identifier;
    std::shared_ptr<platform::SyncClient> _client;
    QMap<QString, QVariantMap> _records;
    QSet<QString> _added;
    QMap<QString, QSet<QString>> _modified;
    QMap<QString, QString> _deleted; // identifier to entity
    QList<platform::SyncChange> _pulled;
    int _next = 0;
};
