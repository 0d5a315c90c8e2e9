// The contacts engine: people and groups of the local database to records of
// the contacts schema and back. Every record a pull touches is held in one of
// four caches sorted by unique identifier until the write-back.
#pragma once

#include "Tandrel/Source/LWISynchronizerHelper.h"
#include "Tandrel/Source/LWPulledRecordJournal.h"
#include "frameworks/QKDataModel/QKGroup.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "platform/sync/SyncRecordSnapshot.h"

#include <QHash>
#include <QVariantMap>

#include <map>
#include <optional>

class LWISynchronizer;
class QKLibrary;

class LWISynchronizerAB : public LWISynchronizerHelper {
public:
    explicit LWISynchronizerAB(LWISynchronizer& driver);

    void clientWantsToPullTruth(platform::SyncClient&) override { }
    void clientWillPullChanges(platform::SyncClient&) override { }
    void clientDidPullChanges(platform::SyncClient& client, platform::SyncSession& session) override;
    // The session finished: the identifiers of this pull need no keeping.
    void sessionDidFinish();

    // Push: a change for a person or a plain group; nothing for other records
    // or when the record cannot be read.
    std::optional<platform::SyncChange> addChangeForRecord(const QKRecordRef& record);
    std::optional<platform::SyncChange> modifyChangeForRecord(const QKRecordRef& record);

    // Pull handlers.
    QString addContactChangePulledFromAddressBook(const platform::SyncChange& change);
    bool modifyContactChangePulledFromAddressBook(const platform::SyncChange& change);
    bool deleteContactChangePulledFromAddressBook(const platform::SyncChange& change);
    QString addGroupChangePulledFromAddressBook(const platform::SyncChange& change);
    bool modifyGroupChangePulledFromAddressBook(const platform::SyncChange& change);
    bool deleteGroupChangePulledFromAddressBook(const platform::SyncChange& change);
    QString addMultiValueChangePulledFromAddressBook(const platform::SyncChange& change);
    bool modifyMultiValueChangePulledFromAddressBook(const platform::SyncChange& change);
    bool deleteMultiValueChangePulledFromAddressBook(const platform::SyncChange& change);

private:
    // Push side.
    std::optional<platform::SyncChange> changeForRecord(const QKRecordRef& record, int type);
    std::optional<QVariantMap> changeDictionaryForRecord(const QKRecord& record, const QString& property);
    std::optional<platform::SyncChange> addChangeForMultiValue(const QKMultiValue& multiValue,
        const QString& identifier, const QString& property, const QKPerson& person);
    QVariantList changeArrayForLabelInMultiValue(
        const QKMultiValue& multiValue, int index, const QString& recordEntityName);
    QVariantList changeArrayForMultiValue(const QKMultiValue& multiValue, const QString& property, int index);
    std::optional<platform::SyncChange> modifyChangeForPrimaryIdentifierInMultiValue(
        const QKMultiValue& multiValue, const QString& property, const QKPerson& person);
    QString multiValueTypePropertyForQKLabel(const QString& label, const QString& recordEntityName);

    // Caches.
    QKRecordRef getRecordWithUniqueID(const QString& uniqueId, bool shouldCache = true);
    QKPersonRef getPersonOwningMultiValueWithIdentifier(const QString& identifier, QString* property);
    void addRecordToLocalCache(const QKRecordRef& record);
    void markRecordToDelete(const QKRecordRef& record);
    // The local record a pulled add names, directly or through the journal.
    QKRecordRef localRecordForPulledAdd(const platform::SyncChange& change);
    // The record a pulled relationship names: a local one, or one pulled this session.
    QKRecordRef recordForPulledReference(const QString& identifier, bool shouldCache = true);
    // Groups whose members named the record before it was pulled take it now.
    void addPendingMembers(const QString& pulledIdentifier, const QKRecordRef& record);

    // Merging pulled property changes.
    void mergeChangesIntoPerson(const QVariantList& changes, QKPerson& person);
    void mergeChangesIntoGroup(const QVariantList& changes, QKGroup& group);
    void mergeChangeIntoMultiValue(const platform::SyncChange& change, QKPerson& person,
        const QString& property, const QString& identifier);

    // Write-back.
    void purgeCachesWhilePingingSession(platform::SyncSession& session);
    bool saveLibrary(const char* failureMessage, bool forcesRefresh);

    LWISynchronizer& _driver;
    QKLibrary* _library = nullptr;
    using Cache = std::map<QString, QKRecordRef>; // by upper-case unique identifier
    Cache _newContactCache;
    Cache _newGroupCache;
    Cache _existingRecordCache;
    Cache _deletedRecordCache;
    std::multimap<QString, QKGroupRef> _pendingMembers; // by upper-case pulled identifier
    QHash<QString, QVariantMap> _temporaryContactChangesForFiguringOutPrimaryIdentifierDict;
    // The truth's contacts, read once per pull when an entry needs its contact's primary entries.
    std::optional<platform::SyncRecordSnapshot> _contactTruthSnapshot;
    std::unique_ptr<LWPulledRecordJournal> _journal;
};
