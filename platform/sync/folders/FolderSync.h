// The sync client of the address-book folder ("com.varimel.AddressBook"):
// one session pushes the cards added, changed or removed since the last one
// and writes what the truth changed into the folder. What the client last
// saw of each card (file, UID, size, time, hash and the identifiers of its
// entries) is kept in the client's store.
#pragma once

#include "platform/addressbook/ABAddressBook.h"
#include "platform/sync/SyncChange.h"

#include <QHash>
#include <QVariantMap>

#include <memory>

namespace platform {

class SyncClient;
class SyncManager;
class SyncSession;

extern const QString FolderSyncClientIdentifier; // "com.varimel.AddressBook"

class FolderSync {
public:
    // The alert tool is the program that the service starts when others changed contacts.
    FolderSync(
        SyncManager& manager, ABAddressBook& book, QString descriptionPath, QString alertToolPath = {});
    // One session; false when none could be run (no entity enabled, no session).
    bool syncOnce();

private:
    struct Entry {
        QString id;
        QString property;
        int index = 0;
    };
    struct Card {
        QString file;
        qint64 size = -1;
        QString time;
        QString hash;
        bool group = false;
        QList<Entry> entries;
    };

    void loadState();
    void saveState();
    // The entries of the person under the identifiers they had, or new ones.
    QList<Entry> matchEntries(const ABPerson& person, const QList<Entry>& known) const;
    Card cardOf(const std::shared_ptr<ABRecord>& record, const QList<Entry>& entries) const;
    QString hashOf(const ABPerson& person, const QList<Entry>& entries) const;
    QString hashOf(const ABGroup& group) const;
    QVariantMap groupRecord(const ABGroup& group) const;

    void push(SyncSession& session);
    void pushPerson(SyncSession& session, const ABPerson& person, bool all);
    void pull(SyncSession& session, const QStringList& names);
    bool pullContact(const SyncChange& change, QString* newIdentifier);
    bool pullGroup(const SyncChange& change, QString* newIdentifier);
    bool pullEntry(const SyncChange& change, QString* newIdentifier);
    void writeBack();

    SyncManager& _manager;
    ABAddressBook& _book;
    QString _descriptionPath;
    QString _alertToolPath;
    std::shared_ptr<SyncClient> _client;
    QHash<QString, Card> _cards; // by the record's unique id
    QVariantMap _pulled; // pulled identifier to local one, until the session finished
    // During the pull.
    QHash<QString, std::shared_ptr<ABRecord>> _touched;
    QHash<QString, QVariantMap> _pulledContactRecords;
    QList<std::shared_ptr<ABRecord>> _removed;
};

} // namespace platform
