// A library of records in one SQLite file, which Daymora, Tandrel and
// Chimewell use at once. Changes are staged (add, update, remove) and
// `save` commits them in one transaction; other processes hear of a save
// through the journal in the file, a session-bus signal and a poll.
#pragma once

#include "frameworks/QKDataModel/QKDatabase.h"
#include "frameworks/QKDataModel/QKOccurrenceCache.h"
#include "frameworks/QKDataModel/QKRecord.h"
#include "platform/foundation/Error.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QRecursiveMutex>
#include <QVariantList>

#include <functional>
#include <memory>

class QKLibraryChangeMonitor;

// Journal entries kept for other processes to read.
inline constexpr qint64 qkJournalLength = 10000;
class QKDMCalendar;
class QKPerson;
class QKGroup;
class QKNoteFolder;

// Model masks of `modelSupportMask` and `librariesSupportingModelMask`.
enum QKModelMask { QKContactsModelMask = 1, QKCalendarsModelMask = 2, QKNotesModelMask = 4 };
// Why a library is offline (`offlineReason`); 1 means online.
enum QKOfflineReason {
    QKOfflineReasonUnspecified = 0,
    QKOfflineReasonOnline = 1,
    QKOfflineReasonDisconnected = 2,
    QKOfflineReasonUser = 3,
    QKOfflineReasonUnreachable = 4,
    QKOfflineReasonConnectionError = 5,
    QKOfflineReasonPreferenceChanged = 6,
};
// Bits of the user access levels.
enum QKAccessLevel { QKAccessMayAddAttendees = 1, QKAccessMayWrite = 2 };

class QKLibrary : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool online READ isOnline NOTIFY onlineChanged)
    Q_PROPERTY(bool isFetching READ isFetching NOTIFY isFetchingChanged)
    Q_PROPERTY(QString lastSaveError READ lastSaveError NOTIFY lastSaveErrorChanged)
    Q_PROPERTY(bool isGoingOnline READ isGoingOnline NOTIFY isGoingOnlineChanged)
    Q_PROPERTY(int offlineReason READ offlineReason NOTIFY offlineReasonChanged)
    Q_PROPERTY(QString lastOnlineError READ lastOnlineError NOTIFY lastOnlineErrorChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY isSavingChanged)
    Q_PROPERTY(QString lastConnectError READ lastConnectError NOTIFY lastConnectErrorChanged)
    Q_PROPERTY(QString lastFetchError READ lastFetchError NOTIFY lastFetchErrorChanged)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)

public:
    QKLibrary(QString path, QString name, int modelSupportMask, QObject* parent = nullptr);
    ~QKLibrary() override;

    const QString& path() const { return _path; }
    QString name() const;
    void setName(const QString& name);
    // The machine that holds the library's records.
    virtual QString hostName() const;
    // Unique among the libraries of this process.
    const QString& libraryID() const { return _libraryID; }
    // Kept in the file; empty until connected.
    const QString& persistentLibraryID() const { return _persistentLibraryID; }
    int modelSupportMask() const { return _modelSupportMask; }
    virtual int userAccessLevelForContacts() const { return QKAccessMayWrite; }
    virtual int userAccessLevelForCalendar(const QKRecordRef& calendar) const;
    virtual int userAccessLevelForFolder(const QKRecordRef& folder) const;
    // Whether the user administers the library: makes, renames, deletes and
    // publishes its calendars and groups. A library in the user's own file is
    // theirs (its calendars' access levels only say who may write activities);
    // a library whose account says otherwise answers that.
    virtual bool isAdmin() const { return true; }

    bool exists() const;
    void setCreateDatabaseIfNonexistent(bool create) { _createIfNonexistent = create; }
    // An isolated connection, for reading on a worker thread, posts no
    // notifications and does not follow other connections' saves.
    void setIsolated(bool isolated) { _isolated = isolated; }
    // NO with an error when the file cannot be used: not a library (never
    // touched), written by a newer model (code 134100, untouched), unreadable.
    virtual bool connectWithError(platform::Error* error);
    void disconnect();
    bool isConnected() const { return _database.isOpen(); }

    // Staging. A record belongs to the first library it is added to.
    bool addRecord(const QKRecordRef& record);
    bool addRecordAndChildren(const QKRecordRef& record);
    bool updateRecord(const QKRecordRef& record);
    bool removeRecord(const QKRecordRef& record);
    bool hasStagedChanges() const;
    // Commits everything staged in one transaction, or nothing: then NO with
    // an error, and the staged changes stay.
    bool save(platform::Error* error = nullptr);
    // Drops the staged changes and every unsaved edit of the records in memory.
    void discardChanges();
    // Takes in what other processes saved since the last look.
    bool refreshLocal();

    // One object per id in this process; ids match in any letter case.
    QKRecordRef recordWithUniqueId(const QString& uniqueId);
    QKRecordList recordsWithUniqueIDs(const QStringList& uniqueIds);
    QKRecordList recordsOfClass(const QString& className);
    QKRecordList recordsOwnedBy(const QString& uniqueId);
    // Reads what the owners own in one go and answers `recordsOwnedBy` for
    // them from that until `forgetOwnedRecords` (a query over many records
    // calls both); the records read come back, to be held meanwhile.
    QKRecordList readOwnedRecords(const QStringList& owners);
    void forgetOwnedRecords();
    QKRecordList recordsHavingMember(const QString& uniqueId, const QString& relation);
    // Events or tasks whose span (a series: to its last end) may meet [start, end), and
    // staged added or updated ones of the class; none staged for removal.
    QKRecordList activitiesMeeting(const QString& className, const QDateTime& start, const QDateTime& end);
    bool isRemovalStaged(const QKRecordRef& record) const;

    // Contacts.
    QKRecordList people();
    // The person with a multi-value entry of that identifier, and the entry's
    // property; null when no person has it.
    std::shared_ptr<QKPerson> personOwningMultiValueWithIdentifier(
        const QString& identifier, QString* property);
    QKRecordList groups();
    // The first is the all-contacts group.
    QKRecordList topLevelGroups();
    std::shared_ptr<QKGroup> allContactsGroup();
    std::shared_ptr<QKPerson> me();
    void setMe(const std::shared_ptr<QKPerson>& person);

    // Calendars and notes.
    QKRecordList calendars();
    QKRecordList calendarEvents() { return recordsOfClass(QStringLiteral("QKDMCalendarEvent")); }
    QKRecordList calendarTasks() { return recordsOfClass(QStringLiteral("QKDMCalendarTask")); }
    QKRecordList notes() { return recordsOfClass(QStringLiteral("QKNote")); }
    QKRecordList calendarAlarms();
    QKRecordList calendarAttendees() { return recordsOfClass(QStringLiteral("QKCalendarAttendee")); }
    QKRecordList calendarOrganizers() { return recordsOfClass(QStringLiteral("QKCalendarOrganizer")); }
    // Rules are values of their activities: the events and tasks that have one.
    QKRecordList calendarRecurrenceRules();
    // The unique ids of the calendars in the order the organizer shows them
    // (by their "order", then as stored).
    QStringList calendarOrder();
    // Numbers the named calendars in that order, the others after them; staged.
    void setCalendarOrder(const QStringList& uniqueIds);
    // A colour string of the stock calendar colours that no calendar has yet
    // (the least used when every one is taken).
    QString nextAvailableCalendarColorString();
    QKRecordList noteColors() { return recordsOfClass(QStringLiteral("QKNoteColor")); }
    QKRecordList noteAlarms() { return recordsOfClass(QStringLiteral("QKNoteAlarm")); }
    QKRecordList noteIcons() { return recordsOfClass(QStringLiteral("QKNoteIcon")); }
    QKRecordList noteLabels() { return recordsOfClass(QStringLiteral("QKNoteLabel")); }
    QKRecordList smartFolderRules() { return recordsOfClass(QStringLiteral("QKNoteSmartFolderRule")); }
    QKRecordList formDefinitions() { return recordsOfClass(QStringLiteral("QKFormDefinition")); }
    QKRecordList keywordsWithUniqueIDs() { return recordsOfClass(QStringLiteral("QKNoteKeyword")); }
    // Null unless the id names a keyword.
    QKRecordRef keywordWithUniqueID(const QString& uniqueId);
    // The event or task with that iCalendar UID, or null.
    QKRecordRef calendarActivityWithVCalUID(const QString& uid);
    // Replaces a stored event or task by a new version from elsewhere: the
    // stored one goes, the new one leaves the calendar it was read into and
    // is added to the calendar with its children and detached occurrences.
    bool replaceExistingActivity(const QKRecordRef& existing, const QKRecordRef& newVersion,
        QKDMCalendar& calendar, QKRecord* readInto = nullptr);
    QKRecordList folders();
    QKRecordList foldersWithFolderType(int folderType);
    // The folders that have no parent folder, by name.
    QKRecordList topLevelFolders();
    std::shared_ptr<QKNoteFolder> unfiledFolder();
    // The notes linked to the person, and the events and tasks that have
    // the person as an attendee.
    QKRecordList notesLinkedToPerson(const QKRecordRef& person);
    QKRecordList eventsWithPersonAsAttendee(const QKRecordRef& person);
    QKRecordList tasksWithPersonAsAttendee(const QKRecordRef& person);
    // The notes this note links to.
    QKRecordList notesLinkedToNote(const QKRecordRef& note);
    // The keyword list, in its order. Each change is saved at once; none posts
    // change records while posting is off.
    QStringList keywords();
    // The new keyword's unique identifier; empty for an empty text or a failed save.
    QString addKeyword(const QString& keyword);
    bool replaceKeywordAtIndex(int index, const QString& keyword);
    // Each text removes its first keyword in the list.
    bool removeKeywords(const QStringList& keywords);
    // The stock records of a fresh library, staged and saved.
    bool addDefaultFolderIconsWithError(platform::Error* error);
    bool addDefaultColorsWithError(platform::Error* error);
    bool addDefaultFoldersWithError(platform::Error* error);

    // Change records for Tandrel.
    int numberOfChangesSinceLastSync();
    QVariantList addChangesSinceLastSync();
    QVariantList modifyChangesSinceLastSync();
    QVariantList deleteChangesSinceLastSync();
    bool removeSyncChanges(const QVariantList& entries);
    bool removeAllSyncChanges();
    void disablePostingISyncChangeRecords() { _postingChangeRecords = false; }
    void enablePostingISyncChangeRecords() { _postingChangeRecords = true; }

    bool isOnline() const { return isConnected(); }
    bool isFetching() const;
    QString lastSaveError() const { return _lastSaveError; }

    // Online state of an account. A local file is online while connected.
    bool isGoingOnline() const { return _goingOnline; }
    int offlineReason() const { return _offlineReason; }
    QString lastOnlineError() const { return _lastOnlineError; }
    void setGoingOnline(bool goingOnline);
    void setOfflineReason(int reason);
    void setLastOnlineError(const QString& error);

    // Server activity. Each may change on any thread; the signal is sent on
    // the thread that changed it.
    bool isSaving() const;
    void setSaving(bool saving);
    QString lastConnectError() const;
    void setLastConnectError(const QString& error);
    QString lastFetchError() const;
    void setLastFetchError(const QString& error);
    void setFetching(bool fetching);
    // Whether the library is fetching that calendar from its server now.
    virtual bool isFetchingCalendar(const QKRecordRef& calendar) const;
    // Connects now, or on the library's thread once the caller returns; the
    // state properties tell how it went.
    void goOnline();
    virtual void goOnlineInBackground();
    // Reads the server's changes; a local file takes in other processes' saves.
    virtual void refreshRemote();

    // What the library's calendars may hold (1 events, 2 tasks, 3 both).
    virtual bool knowsAllowedCalendarComponents() const { return true; }
    virtual bool allowsCalendarComponentsMask(int mask) const;
    // The widest mask the library allows that holds the given one; 0 for none.
    virtual int mostPermissiveSupportedCalendarComponentsSetIncludingAtLeast(int mask) const;
    virtual bool modelSupportsCalendarGroups() const { return (_modelSupportMask & 2) != 0; }

    // Groups and the calendars in no group, by their order.
    QKRecordList topLevelCalendarsAndGroups();
    QKRecordList calendarGroups() { return recordsOfClass(QStringLiteral("QKDMCalendarGroup")); }
    // Takes the calendars and groups in that order (a group's calendars
    // follow it), staged, and posts the ordering notification.
    void setCalendarOrderUsingCalendars(const QKRecordList& calendarsAndGroups);

    // The journal sequence this process has taken in.
    qint64 lastSequence() const { return _lastSequence; }
    // Low-level access for the importers and queries of this framework.
    QKDatabase& database() { return _database; }
    // The answer of a query by its key, kept until the library changes
    // (staged, saved, discarded or taken in from another process).
    QKRecordList cachedQuery(const QString& key, const std::function<QKRecordList()>& compute);
    // Drops every kept answer, occurrences included.
    void forgetCachedQueries();
    // Occurrences of ranges, kept until a change reaches their series.
    QKOccurrenceCache& occurrenceCache() { return _occurrenceCache; }

signals:
    void onlineChanged();
    void isFetchingChanged();
    void lastSaveErrorChanged();
    void isGoingOnlineChanged();
    void offlineReasonChanged();
    void lastOnlineErrorChanged();
    void isSavingChanged();
    void lastConnectErrorChanged();
    void lastFetchErrorChanged();
    void nameChanged();

private:
    // Connects while going online and records how it went.
    void finishGoingOnline();
    struct Staged {
        QKRecordList adds;
        QKRecordList updates;
        QKRecordList removes;
    };

    QKRecordRef canonical(const QKRecordRef& record);
    QKRecordRef registerLoaded(const QKRecordRef& record);
    QKRecordRef cached(const QString& uniqueId) const;
    bool holdsRecords() const;
    // The stored records of the ids, then the staged new ones of the class.
    QKRecordList storedAndStaged(const QStringList& uniqueIds, const QString& className);
    bool ensureBuiltInRecords(platform::Error* error);
    bool writeStaged(QStringList* added, QStringList* modified, QStringList* deleted, qint64* sequence,
        platform::Error* error);
    bool recordChanges(const QKRecord& record, int kind, qint64 stamp, platform::Error* error);
    void setLastSaveError(const QString& text);
    // Marks the series the records' changes reach in the kept occurrences;
    // a change whose reach is not known drops them all.
    void touchOccurrences(const QKRecordList& records);
    void postChanges(const QString& name, const QStringList& added, const QStringList& modified,
        const QKRecordList& deletedRecords);

    QString _path;
    QString _name;
    QString _libraryID;
    QString _persistentLibraryID;
    QString _processToken;
    int _modelSupportMask;
    bool _createIfNonexistent = true;
    bool _isolated = false;
    bool _postingChangeRecords = true;
    bool _fetching = false;
    QString _lastSaveError;
    bool _goingOnline = false;
    int _offlineReason = QKOfflineReasonUnspecified;
    QString _lastOnlineError;
    bool _saving = false;
    QString _lastConnectError;
    QString _lastFetchError;
    mutable QMutex _stateMutex; // the state above and the name
    qint64 _lastSequence = 0;
    QKDatabase _database;
    Staged _staged;
    mutable QRecursiveMutex _mutex;
    QHash<QString, std::weak_ptr<QKRecord>> _records;
    QHash<QString, QKRecordList> _cachedQueries;
    QKOccurrenceCache _occurrenceCache;
    QHash<QString, QStringList> _ownedRead;
    // What records read before hold in the file, so that reading one again
    // takes no statement. A save drops what it wrote; when the file's data
    // version moved (another connection saved), the journal since names what
    // to drop, and a removal or a trimmed journal drops everything.
    struct StoredState {
        QString className;
        QString uniqueId;
        QString ownerId;
        QHash<QString, QVariant> values;
        QHash<QString, qint64> versions;
        QHash<QString, QStringList> members;
    };
    QHash<QString, StoredState> _storedStates;
    qint64 _storedStatesVersion = -1;
    qint64 _storedStatesSequence = -1;
    // Follows other connections' saves in the kept states.
    void dropStatesChangedElsewhere();
    // The stored records of the ids, from their kept states where there are.
    QKRecordList loadRecords(const QStringList& uniqueIds);
    void forgetStoredStates(const QStringList& written, bool deleted);
    std::unique_ptr<QKLibraryChangeMonitor> _monitor;

    friend class QKLibraryChangeMonitor;
};
