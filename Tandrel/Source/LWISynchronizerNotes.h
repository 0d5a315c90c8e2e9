// The notes engine: folders, notes, their colours, alarms, icons, labels,
// smart-folder rules, form definitions, links to contacts and tasks, and the
// keyword list, to the records of the notes schemas and back. Pulled records
// are held in caches sorted by unique identifier until one write-back.
#pragma once

#include "Tandrel/Source/LWISynchronizerHelper.h"
#include "Tandrel/Source/LWISynchronizerNotesCache.h"
#include "frameworks/QKDataModel/QKRecord.h"

#include <QMultiHash>
#include <QSet>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class QKLibrary;
class QKNote;
class QKNoteFolder;
namespace platform {
class UserDefaults;
}

class LWISynchronizerNotes : public LWISynchronizerHelper {
public:
    // What the engine asks of the session driver.
    struct Driver {
        // Queues a change for the push unless an equal one is queued.
        std::function<void(const platform::SyncChange&)> addNoteChange;
        // Notes with large contents that a replace-all is about to remove.
        std::function<QList<std::shared_ptr<QKRecord>>()> oldNotesWhenPullingTruth;
    };

    // Reads the size settings, writing back the defaults it had to take.
    LWISynchronizerNotes(QKLibrary* library, platform::UserDefaults& settings, Driver driver);
    ~LWISynchronizerNotes() override;

    void clientWantsToPullTruth(platform::SyncClient&) override { }
    void clientWillPullChanges(platform::SyncClient&) override { }
    void clientDidPullChanges(platform::SyncClient& client, platform::SyncSession& session) override;
    // The write-back and the stock records of an emptied library; `ping`
    // keeps the session alive.
    void writeBackPulledRecords(const std::function<void()>& ping);
    // The write-back goes to this store instead of the library (not owned).
    void setRecordStore(LWNotesRecordStore* store) { _store = store; }

    // Push: a note, folder, colour, alarm, icon, label, rule, form or
    // keyword; any other record throws NSObjectInaccessibleException.
    std::optional<platform::SyncChange> addChangeForNoteRecord(const QKRecordRef& record);
    std::optional<platform::SyncChange> modifyChangeForNoteRecord(const QKRecordRef& record);

    // Pull handlers, in the order the driver pulls their entities.
    QString addColorChangePulledFromTruth(const platform::SyncChange& change);
    bool modifyColorChangePulledFromTruth(const platform::SyncChange& change);
    bool deleteColorChangePulledFromTruth(const platform::SyncChange& change);
    QString addIconChangePulledFromTruth(const platform::SyncChange& change);
    bool modifyIconChangePulledFromTruth(const platform::SyncChange& change);
    bool deleteIconChangePulledFromTruth(const platform::SyncChange& change);
    QString addFolderChangePulledFromTruth(const platform::SyncChange& change);
    bool modifyFolderChangePulledFromTruth(const platform::SyncChange& change);
    bool deleteFolderChangePulledFromTruth(const platform::SyncChange& change);
    QString addLabelChangePulledFromTruth(const platform::SyncChange& change);
    bool modifyLabelChangePulledFromTruth(const platform::SyncChange& change);
    bool deleteLabelChangePulledFromTruth(const platform::SyncChange& change);
    QString addFormDefinitionChangePulledFromTruth(const platform::SyncChange& change);
    bool modifyFormDefinitionChangePulledFromTruth(const platform::SyncChange& change);
    bool deleteFormDefinitionChangePulledFromTruth(const platform::SyncChange& change);
    QString addNoteChangePulledFromTruth(const platform::SyncChange& change);
    bool modifyNoteChangePulledFromTruth(const platform::SyncChange& change);
    bool deleteNoteChangePulledFromTruth(const platform::SyncChange& change);
    QString addAlarmChangePulledFromTruth(const platform::SyncChange& change);
    bool modifyAlarmChangePulledFromTruth(const platform::SyncChange& change);
    bool deleteAlarmChangePulledFromTruth(const platform::SyncChange& change);
    QString addLinkedContactChangePulledFromTruth(const platform::SyncChange& change);
    bool deleteLinkedContactChangePulledFromTruth(const platform::SyncChange& change);
    QString addLinkedTaskChangePulledFromTruth(const platform::SyncChange& change);
    bool deleteLinkedTaskChangePulledFromTruth(const platform::SyncChange& change);
    QString addSmartFolderRuleChangePulledFromTruth(const platform::SyncChange& change);
    bool modifySmartFolderRuleChangePulledFromTruth(const platform::SyncChange& change);
    bool deleteSmartFolderRuleChangePulledFromTruth(const platform::SyncChange& change);
    QString addKeywordChangePulledFromTruth(const platform::SyncChange& change);
    bool modifyKeywordChangePulledFromTruth(const platform::SyncChange& change);
    bool deleteKeywordChangePulledFromTruth(const platform::SyncChange& change);

    // A replace-all keeps a local note whose contents never reached the truth
    // unless a pulled note took them back.
    bool keepsNoteDuringReplaceAll(const QKRecordRef& note) const;

    bool noteSizeThresholdEnabled() const { return _noteSizeThresholdEnabled; }
    quint64 noteSizeThresholdInBytes() const { return _noteSizeThresholdInBytes; }
    const LWNotesRecordCache& caches() const { return _caches; }

private:
    // Push side.
    std::optional<platform::SyncChange> changeForRecord(const QKRecordRef& record, int type);
    std::optional<platform::SyncChange> changeForKeyword(const QKRecordRef& keyword, int type);
    std::optional<QVariantMap> changeDictionaryForFolder(const QKNoteFolder& folder, const QString& property);
    std::optional<QVariantMap> changeDictionaryForNote(const QKNote& note, const QString& property);
    std::optional<QVariantMap> changeDictionaryForColor(const QKRecord& color, const QString& property);
    std::optional<QVariantMap> changeDictionaryForAlarm(const QKRecord& alarm, const QString& property);
    std::optional<QVariantMap> changeDictionaryForIcon(const QKRecord& icon, const QString& property);
    std::optional<QVariantMap> changeDictionaryForLabel(const QKRecord& label, const QString& property);
    std::optional<QVariantMap> changeDictionaryForSmartFolderRule(
        const QKRecord& rule, const QString& property);
    std::optional<QVariantMap> changeDictionaryForFormDefinition(
        const QKRecord& form, const QString& property);
    std::optional<platform::SyncChange> changeForLinkedContact(
        const QKRecordRef& contact, const QKNote& note);
    std::optional<platform::SyncChange> changeForLinkedTask(const QKRecordRef& task, const QKNote& note);
    QVariantList linkChangesForNote(const QKNote& note, bool tasks);

    // Caches.
    QKRecordRef getRecordWithUniqueID(const QString& uniqueId, bool shouldCache = true);
    void addRecordToLocalCache(const QKRecordRef& record) { _caches.addNewRecord(record); }
    void markRecordToDelete(const QKRecordRef& record) { _caches.markRecordToDelete(record); }
    // The common add, modify and delete of the small kinds.
    QString addRecordPulledFromTruth(const platform::SyncChange& change, const QKRecordRef& record,
        void (LWISynchronizerNotes::*merge)(const QVariantList&, QKRecord&));
    bool modifyRecordPulledFromTruth(const platform::SyncChange& change, const QString& className,
        void (LWISynchronizerNotes::*merge)(const QVariantList&, QKRecord&));
    bool deleteRecordPulledFromTruth(const platform::SyncChange& change, const QString& className);

    // Merging pulled property changes.
    void mergeChangesIntoFolder(const QVariantList& changes, QKRecord& folder);
    void mergeChangesIntoNote(const QVariantList& changes, QKRecord& note);
    void mergeChangesIntoColor(const QVariantList& changes, QKRecord& color);
    void mergeChangesIntoAlarm(const QVariantList& changes, QKRecord& alarm);
    void mergeChangesIntoIcon(const QVariantList& changes, QKRecord& icon);
    void mergeChangesIntoLabel(const QVariantList& changes, QKRecord& label);
    void mergeChangesIntoSmartFolderRule(const QVariantList& changes, QKRecord& rule);
    void mergeChangesIntoFormDefinition(const QVariantList& changes, QKRecord& form);
    void applyNoteLinks(QKNote& note);
    QString addLinkPulledFromTruth(const platform::SyncChange& change, bool tasks);

    QKLibrary* _library = nullptr;
    platform::UserDefaults& _settings;
    Driver _driver;
    std::unique_ptr<LWNotesLibraryStore> _libraryStore;
    LWNotesRecordStore* _store = nullptr;
    LWNotesRecordCache _caches;
    QKRecordList _notesToLink;
    QKRecordList _notesToUnlink;
    bool _noteSizeThresholdEnabled = true;
    quint64 _noteSizeThresholdInBytes = 5242880;
    // Unique identifiers of the removed large notes whose contents a pulled note took back.
    QSet<QString> _largeNotesTakenBack;
    // Folders and notes that named a record before its own add arrived in this
    // pull, by the identifier they named: subfolders, and notes linking to it.
    QMultiHash<QString, QKRecordRef> _pendingSubfolders;
    QMultiHash<QString, QKRecordRef> _pendingNoteLinks;
    bool _unfiledFolderPulled = false;
};
