// The one object that runs Tandrel's synchronisation session: it registers
// the client, sorts its enabled entities into contacts, calendars and notes,
// keeps one mapping engine per kind and runs load, push, pull and commit.
#pragma once

#include "platform/sync/SyncChange.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QVariantList>

#include <memory>

// Holds the state that the steps of a run share: the client, the entity names by kind, the flags
// for full pushes and replacements, and the queues of changes waiting for the push. The engines
// turn records into changes and put them into those queues through the add functions, so they
// depend on the driver and the driver owns them. doSync() is the way in for a run; the private
// steps take a session by reference and so need one that was opened successfully. The engines and
// the removal queue are just declared here, which keeps their headers out of this one but forces
// the destructor into a source file.
class LWISynchronizerAB;
class LWISynchronizerCAL;
class LWISynchronizerNotes;
class LWRemovalQueue;
class QKLibrary;
class QKRecord;
namespace platform {
class SyncClient;
class SyncManager;
class SyncSession;
class UserDefaults;
} // namespace platform

extern const QString TandrelBundleIdentifier; // "com.varimel.Tandrel"
extern const QString ISLastSyncTimestampKey; // "ISLastSyncTimestampKey"
extern const QString ISLocalDatabaseServerIDString; // "ISLocalDatabaseServerIDString"

class LWISynchronizer {
public:
    // Created on first use (registering the client and the engines) and
    // never destroyed.
    static LWISynchronizer& sharedSynchronizer();
    // The driver of the process, or null while none was made.
    static LWISynchronizer* existingSynchronizer();
    // Engines and notification observers keep this object's address, so a copy would be left
    // without them.
    LWISynchronizer(const LWISynchronizer&) = delete;
    LWISynchronizer& operator=(const LWISynchronizer&) = delete;

    void doSync();
    // The next push pushes everything (not synchronised here).
    void refreshEverythingOnNextSync();

    // Queue a change for the push unless an equal one is queued.
    void addContactChange(const platform::SyncChange& change);
    void addCalendarChange(const platform::SyncChange& change);
    void addNoteChange(const platform::SyncChange& change);

    bool didPullContactChange() const { return _didPullContactChange; }
    bool didPullCalendarChange() const { return _didPullCalendarChange; }
    bool didPullNoteChange() const { return _didPullNoteChange; }
    // Refers to the driver's own list, which may change later; the notes engine's callback gets a
    // copy instead.
    const QList<std::shared_ptr<QKRecord>>& oldNotesWhenPullingTruth() const
    {
        return _oldNotesWhenPullingTruth;
    }
    // Not owned by the caller. Null before the first run gets to loading and again after a run
    // that completed, so use it during a run.
    LWRemovalQueue* removeChangesQueue() const { return _removeChangesDuringAddQueue.get(); }

    platform::SyncManager& syncManager() const { return *_syncManager; }
    // May be null if registration failed. doSync() can replace the client after a broken
    // connection, so a kept copy of the pointer may be out of date.
    const std::shared_ptr<platform::SyncClient>& syncClient() const { return _syncClient; }
    platform::UserDefaults& settings() const;

    void databaseWillRestore();
    void databaseDidRestore();

private:
    // Private, as is the destructor, so that sharedSynchronizer() is the one place that makes the
    // object and no outside code can delete it.
    LWISynchronizer();
    ~LWISynchronizer();

    // The session steps (load and push; pull and commit).
    void loadChangesToPush();
    void loadChangesOfLibrary(QKLibrary& library);
    void pushChangesToSession(platform::SyncSession& session);
    bool pushAllRecords(platform::SyncSession& session);
    void pushChangesWithArray(QList<platform::SyncChange>& changes, platform::SyncSession& session);
    void clearChangeRecordsForUserInLocalDatabase();
    void askSessionToBeginPulling(platform::SyncSession& session);
    void pullChangesFromSession(platform::SyncSession& session);
    void storeLastSyncTimestamp();

    // The shared manager, set at construction and not owned.
    platform::SyncManager* _syncManager = nullptr;
    std::shared_ptr<platform::SyncClient> _syncClient;

    // One flag per kind of record. Multi-value entries have none of their own, because the
    // contacts engine queues them together with their person.
    bool _shouldPushAllContacts = false;
    bool _shouldPushAllGroups = false;
    bool _shouldPushAllCalendars = false;
    bool _shouldPushCalendarOrder = false;
    bool _shouldPushAllEvents = false;
    bool _shouldPushAllTasks = false;
    bool _shouldPushAllAlarms = false;
    bool _shouldPushAllAttendees = false;
    bool _shouldPushAllRecurrences = false;
    bool _shouldPushAllOrganizers = false;
    bool _shouldPushAllNoteFolders = false;
    bool _shouldPushAllNotes = false;
    bool _shouldPushAllNoteColors = false;
    bool _shouldPushAllNoteAlarms = false;
    bool _shouldPushAllNoteIcons = false;
    bool _shouldPushAllNoteLabels = false;
    bool _shouldPushAllNoteSmartFolderRules = false;
    bool _shouldPushAllNoteFormDefinitions = false;
    bool _shouldPushAllKeywordsRepository = false;

    // Coarser than the push flags: note folders and notes share one, and events and tasks have
    // none beside that of the calendars.
    bool _shouldReplaceAllContacts = false;
    bool _shouldReplaceAllGroups = false;
    bool _shouldReplaceAllCalendars = false;
    bool _shouldReplaceAllNoteFoldersAndNotes = false;
    bool _shouldReplaceAllNoteColors = false;
    bool _shouldReplaceAllNoteAlarms = false;
    bool _shouldReplaceAllNoteIcons = false;
    bool _shouldReplaceAllNoteLabels = false;
    bool _shouldReplaceAllNoteSmartFolderRules = false;
    bool _shouldReplaceAllNoteFormDefinitions = false;
    bool _shouldReplaceAllKeywordsRepository = false;

    bool _didPullContactChange = false;
    bool _didPullCalendarChange = false;
    bool _didPullNoteChange = false;

    QStringList _contactEntityNames;
    QStringList _calendarEntityNames;
    // A subset of _contactEntityNames: the names other than those of contacts and groups.
    QStringList _multiValueEntityNames;
    QStringList _noteEntityNames;

    // Free of equal changes and in order of arrival, as long as additions go through the add
    // functions.
    QList<platform::SyncChange> _contactChangesForPush;
    QList<platform::SyncChange> _calendarChangesForPush;
    QList<platform::SyncChange> _noteChangesForPush;
    // Made anew by doSync() before the loading, and released once its operations have finished.
    std::unique_ptr<LWRemovalQueue> _removeChangesDuringAddQueue;
    QVariantList _removeChanges;
    QList<std::shared_ptr<QKRecord>> _oldNotesWhenPullingTruth;

    // The contacts engine holds a reference back to this driver, so it mustn't outlive it.
    std::unique_ptr<LWISynchronizerAB> _abSyncEngine;
    std::unique_ptr<LWISynchronizerCAL> _calSyncEngine;
    std::unique_ptr<LWISynchronizerNotes> _noteSyncEngine;
};
