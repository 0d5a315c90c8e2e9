// The first half of a session: the local database's change records become
// sync changes, the push mode of every kind is settled with the session and
// the changes are pushed in paced batches.
#include "Tandrel/Source/LWCalendarsSyncMapping.h"
#include "Tandrel/Source/LWDebugLogging.h"
#include "Tandrel/Source/LWISynchronizer.h"
#include "Tandrel/Source/LWISynchronizerAB.h"
#include "Tandrel/Source/LWISynchronizerCAL.h"
#include "Tandrel/Source/LWISynchronizerNotes.h"
#include "Tandrel/Source/LWRemovalQueue.h"
#include "Tandrel/Source/LWSyncServicesExtensions.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKNote.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModel/QKSyncChangeLog.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sync/SyncClient.h"
#include "platform/sync/SyncException.h"
#include "platform/sync/SyncManager.h"
#include "platform/sync/SyncSession.h"

using platform::SyncChange;

namespace {

// This key and the next four name one-shot requests in the settings: pushChangesToSession reads
// them, passes them on to the session and then removes them. The spelling is the stored key, so
// renaming one would orphan a request that is already saved.
const QString DoSlowSync = QStringLiteral("DoSlowSync");
const QString DoRefreshSyncOfContacts = QStringLiteral("DoRefreshSyncOfContacts");
const QString DoRefreshSyncOfCalendars = QStringLiteral("DoRefreshSyncOfCalendars");
const QString DoRefreshSyncOfNotes = QStringLiteral("DoRefreshSyncOfNotes");
const QString EnableNoteSizeThresholdChanged = QStringLiteral("EnableNoteSizeThresholdChanged");
const QString PushCalendarOrderChange = QStringLiteral("PushCalendarOrderChange");
const QString calendarOrderEntity = QStringLiteral("com.apple.calendars.CalendarOrder");
// Fixed identifier of the single calendar order record. Finding it in the truth is what decides
// between a modify and an add in loadChangesToPush.
const QString calendarOrderIdentifier = QStringLiteral("LWCalendarOrder");

// A library with more change records than this is not read change by change.
constexpr int maximumChangesToLoad = 10000;

// The three kinds match the three change lists and the three sync engines. None marks a record
// name in no list; such an entry produces no change but is still queued for removal.
enum class Kind { None, Contacts, Calendars, Notes };

// Sorts a change record by exact, case-sensitive name. A new record type has to be entered in one
// of these lists, or its changes fall through to None and are dropped without a log line. The
// lists are static, so they are built once and not for every entry.
Kind kindOfChangeRecord(const QString& name)
{
    static const QStringList contacts { "Contact", "Group", "Address", "Phone", "Email", "IM", "URL",
        "OtherDates", "RelatedNames", "CustomField" };
    static const QStringList calendars { "Calendar", "CalendarAlarm", "Attendee", "RecurrenceRule",
        "Organizer", "Event", "Task" };
    static const QStringList notes { "Folder", "Note", "NoteAlarm", "Icon", "Color", "SmartFolderRule",
        "Form", "KeywordsRepository", "Label" };
    if (contacts.contains(name))
        return Kind::Contacts;
    if (calendars.contains(name))
        return Kind::Calendars;
    if (notes.contains(name))
        return Kind::Notes;
    return Kind::None;
}

// Wording for the log only. The session gives one yes or no for pushing everything, so a slow and
// a refresh sync cannot be told apart here.
const char* pushMode(bool all)
{
    return all ? "Slow or Refresh" : "Fast";
}

const char* replaceMode(bool all)
{
    return all ? "Refresh or Pull Truth" : "Fast";
}

// Appends the change unless an equal one is there; true when appended.
bool appendNew(QList<SyncChange>& list, const std::optional<SyncChange>& change)
{
    // The empty case must be tested first, because the comparison dereferences the optional.
    // Callers rely on the same order: they dereference the change for logging only after true came
    // back.
    if (!change || list.contains(*change))
        return false;
    list.append(*change);
    return true;
}

} // namespace

// Fills the three push lists from every library and then adds the calendar order, which has no
// change record of its own here and is announced by a flag in the settings.
void LWISynchronizer::loadChangesToPush()
{
    for (QKLibrary* library : QKLibraryManager::sharedManager().libraries())
        loadChangesOfLibrary(*library);

    platform::UserDefaults& defaults = settings();
    if (defaults.boolForKey(PushCalendarOrderChange)) {
        // The truth is consulted because the flag only says that the order changed. A record
        // already there needs a modify change, while a missing one needs an add.
        const platform::SyncRecordSnapshot snapshot
            = snapshotOfRecordsInTruthWithEntityName(*_syncManager, calendarOrderEntity, *_syncClient);
        std::optional<SyncChange> change;
        if (recordExistsWithIdentifier(snapshot, calendarOrderIdentifier)) {
            change = _calSyncEngine->modifyChangeForCalendarOrderRecord();
            if (change)
                logIfDebugging(
                    QStringLiteral("Modify calendar change detected: %1").arg(describeChange(*change)));
        } else {
            change = _calSyncEngine->addChangeForCalendarOrderRecord();
            if (change)
                logIfDebugging(
                    QStringLiteral("Add calendar change detected: %1").arg(describeChange(*change)));
        }
        if (change)
            _calendarChangesForPush.append(*change);
        // Lowered whether or not a change was built, so the next load does not look at the truth
        // again until something raises the flag anew.
        defaults.setBool(false, PushCalendarOrderChange);
    }
}

// Reads the library's add, modify and delete entries in that order and turns them into changes for
// the session. Contacts and notes count only from the local library, calendars from any library.
// Every entry read is also scheduled for removal, even when it led to no change.
void LWISynchronizer::loadChangesOfLibrary(QKLibrary& library)
{
    logIfDebugging(QStringLiteral("Loading the number of changes for database \"%1\" on host \"%2\"...")
                       .arg(library.name(), library.hostName()));
    const int count = library.numberOfChangesSinceLastSync();
    // Exactly 10000 entries are still read one by one; 10001 take the shortcut. It applies to
    // whichever library is over the limit, and asks for a refresh of all three kinds, since
    // without reading the entries nobody knows which kinds they touch.
    if (count > maximumChangesToLoad) {
        logIfDebugging(
            QStringLiteral("Wow! We determined you have %1 changes since last time. That will take too "
                           "long to process. Forcing a refresh sync and attempting to clear out all of "
                           "those changes in the background.")
                .arg(count));
        platform::UserDefaults& defaults = settings();
        defaults.setBool(true, DoRefreshSyncOfContacts);
        defaults.setBool(true, DoRefreshSyncOfCalendars);
        defaults.setBool(true, DoRefreshSyncOfNotes);
        // Written before the records go, so that a run killed meanwhile still refreshes next time.
        defaults.synchronize();
        // Removes the whole log of this library by path. The entries were never loaded, so there
        // is no list of them to hand over, and the refresh makes them unnecessary.
        _removeChangesDuringAddQueue->addRemoveAllSyncChanges(library.path());
        return;
    }
    logIfDebugging(QStringLiteral("Loading %1 changes for database \"%2\" on host \"%3\"...")
                       .arg(count)
                       .arg(library.name(), library.hostName()));
    // Compared by address, so this holds only for the very object the manager returns as its local
    // library, not for another one with the same name or path.
    const bool local = &library == QKLibraryManager::sharedManager().localLibrary();

    for (const QVariant& entryValue : library.addChangesSinceLastSync()) {
        const QVariantMap entry = entryValue.toMap();
        const QString name = entry.value(QKSyncEntityNameKey).toString();
        const QString uniqueId = entry.value(QKSyncEntityUniqueIDKey).toString();
        switch (kindOfChangeRecord(name)) {
        case Kind::Contacts:
            // Only the contact or group itself becomes an add. An entry for a Phone or an Address
            // passes through without a change of its own, yet is still removed below.
            if (local && (name == QLatin1String("Contact") || name == QLatin1String("Group"))) {
                // The entry holds only a name and an ID, so the record is fetched afresh. If the
                // library no longer has it, no add is made.
                if (const QKRecordRef record = library.recordWithUniqueId(uniqueId)) {
                    const std::optional<SyncChange> change = _abSyncEngine->addChangeForRecord(record);
                    if (appendNew(_contactChangesForPush, change))
                        logIfDebugging(
                            QStringLiteral("Add contact change detected: %1").arg(describeChange(*change)));
                }
            }
            break;
        case Kind::Calendars:
            if (const QKRecordRef record = library.recordWithUniqueId(uniqueId)) {
                const std::optional<SyncChange> change = _calSyncEngine->addChangeForCalendarRecord(record);
                if (appendNew(_calendarChangesForPush, change))
                    logIfDebugging(
                        QStringLiteral("Add calendar change detected: %1").arg(describeChange(*change)));
            }
            break;
        case Kind::Notes:
            if (local) {
                // Keywords have their own lookup. The choice depends on the unique ID containing
                // "Keyword", with that capital, and not on the entity name of the entry.
                const QKRecordRef record = uniqueId.contains(QLatin1String("Keyword"))
                    ? library.keywordWithUniqueID(uniqueId)
                    : library.recordWithUniqueId(uniqueId);
                if (record) {
                    const std::optional<SyncChange> change = _noteSyncEngine->addChangeForNoteRecord(record);
                    if (appendNew(_noteChangesForPush, change))
                        logIfDebugging(
                            QStringLiteral("Add note change detected: %1").arg(describeChange(*change)));
                }
            }
            break;
        case Kind::None:
            break;
        }
        // Local entries are only collected here and handed over after the push, so a run that
        // stops before then finds them in the database again. Entries of other libraries go to the
        // removal queue at once.
        if (local)
            _removeChanges.append(entry);
        else
            _removeChangesDuringAddQueue->addRemoveSyncChanges(library.path(), { entry });
    }

    // Same filters and lookups as for the adds, but with the engines' modify builders. The
    // difference in type matters later: pushChangesWithArray holds back modifies for an entity
    // whose records are all being pushed.
    for (const QVariant& entryValue : library.modifyChangesSinceLastSync()) {
        const QVariantMap entry = entryValue.toMap();
        const QString name = entry.value(QKSyncEntityNameKey).toString();
        const QString uniqueId = entry.value(QKSyncEntityUniqueIDKey).toString();
        switch (kindOfChangeRecord(name)) {
        case Kind::Contacts:
            if (local && (name == QLatin1String("Contact") || name == QLatin1String("Group"))) {
                if (const QKRecordRef record = library.recordWithUniqueId(uniqueId)) {
                    const std::optional<SyncChange> change = _abSyncEngine->modifyChangeForRecord(record);
                    if (appendNew(_contactChangesForPush, change))
                        logIfDebugging(QStringLiteral("Modify contact change detected: %1")
                                           .arg(describeChange(*change)));
                }
            }
            break;
        case Kind::Calendars:
            if (const QKRecordRef record = library.recordWithUniqueId(uniqueId)) {
                const std::optional<SyncChange> change
                    = _calSyncEngine->modifyChangeForCalendarRecord(record);
                if (appendNew(_calendarChangesForPush, change))
                    logIfDebugging(
                        QStringLiteral("Modify calendar change detected: %1").arg(describeChange(*change)));
            }
            break;
        case Kind::Notes:
            if (local) {
                const QKRecordRef record = uniqueId.contains(QLatin1String("Keyword"))
                    ? library.keywordWithUniqueID(uniqueId)
                    : library.recordWithUniqueId(uniqueId);
                if (record) {
                    const std::optional<SyncChange> change
                        = _noteSyncEngine->modifyChangeForNoteRecord(record);
                    if (appendNew(_noteChangesForPush, change))
                        logIfDebugging(
                            QStringLiteral("Modify note change detected: %1").arg(describeChange(*change)));
                }
            }
            break;
        case Kind::None:
            break;
        }
        if (local)
            _removeChanges.append(entry);
        else
            _removeChangesDuringAddQueue->addRemoveSyncChanges(library.path(), { entry });
    }

    // The deleted record cannot be looked up any more, so the change is made from the unique ID
    // alone, with no properties.
    for (const QVariant& entryValue : library.deleteChangesSinceLastSync()) {
        const QVariantMap entry = entryValue.toMap();
        const QString name = entry.value(QKSyncEntityNameKey).toString();
        const SyncChange change = SyncChange::changeWithType(
            platform::ISyncChangeTypeDelete, entry.value(QKSyncEntityUniqueIDKey).toString(), {});
        switch (kindOfChangeRecord(name)) {
        // Unlike adds and modifies, a delete is made for every contact name, including Phone,
        // Address and the other multi-values, because each of them can have its own identifier to
        // delete.
        case Kind::Contacts:
            if (local && appendNew(_contactChangesForPush, change))
                logIfDebugging(QStringLiteral("Delete contact/multi-value change detected: %1")
                                   .arg(describeChange(change)));
            break;
        case Kind::Calendars:
            if (appendNew(_calendarChangesForPush, change))
                logIfDebugging(
                    QStringLiteral("Delete calendar change detected: %1").arg(describeChange(change)));
            // The rule of an event or task is a record of its own in the truth.
            if (name == QLatin1String("Event") || name == QLatin1String("Task"))
                appendNew(_calendarChangesForPush,
                    SyncChange::changeWithType(platform::ISyncChangeTypeDelete,
                        lwRecurrenceIdentifierForActivity(change.recordIdentifier()), {}));
            break;
        case Kind::Notes:
            if (local && appendNew(_noteChangesForPush, change))
                logIfDebugging(QStringLiteral("Delete note change detected: %1").arg(describeChange(change)));
            break;
        case Kind::None:
            break;
        }
        // As in the two loops above, removal is scheduled for every entry, whatever the switch
        // made of it.
        if (local)
            _removeChanges.append(entry);
        else
            _removeChangesDuringAddQueue->addRemoveSyncChanges(library.path(), { entry });
    }
}

// Requests must come first, then the reading of the modes, then the pushing. The session's answers
// depend on what was asked of it, and both pushAllRecords and pushChangesWithArray act on those
// answers.
void LWISynchronizer::pushChangesToSession(platform::SyncSession& session)
{
    if (shouldReplaceClientRecordsForEntityNames(*_syncClient, _contactEntityNames))
        _abSyncEngine->clientWantsToPullTruth(*_syncClient);
    if (shouldReplaceClientRecordsForEntityNames(*_syncClient, _calendarEntityNames))
        _calSyncEngine->clientWantsToPullTruth(*_syncClient);

    platform::UserDefaults& defaults = settings();
    const QStringList enabled = safeEnabledEntityNames(*_syncClient);
    // A slow sync covers all enabled entities, so the narrower requests are not even looked at.
    // They are still removed below, as the slow sync already includes them. Without it, each kind
    // is handled on its own and several requests can apply together.
    if (defaults.boolForKey(DoSlowSync)) {
        session.clientWantsToPushAllRecordsForEntityNames(enabled);
    } else {
        if (defaults.boolForKey(DoRefreshSyncOfContacts))
            session.clientDidResetEntityNames(_contactEntityNames);
        if (defaults.boolForKey(DoRefreshSyncOfCalendars))
            session.clientDidResetEntityNames(_calendarEntityNames);
        if (defaults.boolForKey(DoRefreshSyncOfNotes))
            session.clientDidResetEntityNames(_noteEntityNames);
        // A changed threshold affects only the notes, so only the Note entity is pushed in full;
        // folders, colors and the rest keep their mode. The entity must be enabled before the
        // session is asked for it.
        if (defaults.boolForKey(EnableNoteSizeThresholdChanged)
            && enabled.contains(QLatin1String("com.varimel.notes.Note")))
            session.clientWantsToPushAllRecordsForEntityNames({ QStringLiteral("com.varimel.notes.Note") });
    }
    // The requests now rest with the session, so the keys are removed and written out at once.
    // Left in place, they would force a full sync in every later session.
    for (const QString& key : { DoSlowSync, EnableNoteSizeThresholdChanged, DoRefreshSyncOfContacts,
             DoRefreshSyncOfCalendars, DoRefreshSyncOfNotes })
        defaults.removeObjectForKey(key);
    defaults.synchronize();

    QKLibrary& library = *QKLibraryManager::sharedManager().localLibrary();
    // Testing the entity names first avoids fetching all people when contacts are not synced. With
    // 0 or 1 contacts a refresh is requested, with 2 it is not, regardless of the flags handled
    // above.
    if (!_contactEntityNames.isEmpty() && library.people().size() <= 1) {
        logIfDebugging(QStringLiteral(
            "Detected 1 or less contacts in the database. Asking for a refresh sync on contacts."));
        session.clientDidResetEntityNames(_contactEntityNames);
    }
    // Both limits must hold: two calendars without events ask for a refresh, but two calendars
    // with a single event do not, and neither do three empty ones.
    if (!_calendarEntityNames.isEmpty() && library.calendars().size() <= 2
        && library.calendarEvents().isEmpty()) {
        logIfDebugging(
            QStringLiteral("Detected 2 or less calendars in the database, and 0 events. Asking for a "
                           "refresh sync on calendars."));
        session.clientDidResetEntityNames(_calendarEntityNames);
    }
    // The client remembers the ID of the database it last dealt with. Another ID means that the
    // change records say nothing about how this database differs from the truth, hence the full
    // push. Storing the new ID keeps the next session from asking again for the same database.
    if (!_noteEntityNames.isEmpty()
        && _syncClient->objectForKey(ISLocalDatabaseServerIDString).toString()
            != library.persistentLibraryID()) {
        logIfDebugging(QStringLiteral(
            "Detected complete change of your personal database. Asking for a slow sync on notes."));
        session.clientWantsToPushAllRecordsForEntityNames(_noteEntityNames);
        _syncClient->setObject(library.persistentLibraryID(), ISLocalDatabaseServerIDString);
    }

    // Asks the session rather than reusing the requests above, because it has the last word on the
    // mode of each entity. The flags set from it choose the passes in pushAllRecords.
    const auto all = [&](const char* entity) {
        return session.shouldPushAllRecordsForEntityName(QLatin1String(entity));
    };
    _shouldPushAllContacts = all("com.apple.contacts.Contact");
    _shouldPushAllGroups = all("com.apple.contacts.Group");
    _shouldPushAllCalendars = all("com.apple.calendars.Calendar");
    _shouldPushCalendarOrder = all("com.apple.calendars.CalendarOrder");
    _shouldPushAllEvents = all("com.apple.calendars.Event");
    _shouldPushAllTasks = all("com.apple.calendars.Task");
    // Three alarm entities share one flag, as the library delivers all calendar alarms in one
    // list. If only MailAlarm needs a full push, the pass still builds a change for every alarm.
    _shouldPushAllAlarms = all("com.apple.calendars.AudioAlarm") || all("com.apple.calendars.DisplayAlarm")
        || all("com.apple.calendars.MailAlarm");
    _shouldPushAllAttendees = all("com.apple.calendars.Attendee");
    _shouldPushAllRecurrences = all("com.apple.calendars.Recurrence");
    _shouldPushAllOrganizers = all("com.apple.calendars.Organizer");
    _shouldPushAllNoteFolders = all("com.varimel.notes.Folder");
    _shouldPushAllNotes = all("com.varimel.notes.Note");
    _shouldPushAllNoteColors = all("com.varimel.notes.Color");
    _shouldPushAllNoteAlarms = all("com.varimel.notes.Alarm");
    _shouldPushAllNoteIcons = all("com.varimel.notes.Icon");
    _shouldPushAllNoteLabels = all("com.varimel.notes.Label");
    _shouldPushAllNoteSmartFolderRules = all("com.varimel.notes.SmartFolderRule");
    _shouldPushAllNoteFormDefinitions = all("com.varimel.notes.FormDefinition");
    _shouldPushAllKeywordsRepository = all("com.varimel.quomkeywords.KeywordsRepository");
    const std::pair<const char*, bool> pushModes[]
        = { { "contacts", _shouldPushAllContacts }, { "groups", _shouldPushAllGroups },
              { "calendars", _shouldPushAllCalendars }, { "calendar order", _shouldPushCalendarOrder },
              { "events", _shouldPushAllEvents }, { "tasks", _shouldPushAllTasks },
              { "alarms", _shouldPushAllAlarms }, { "attendees", _shouldPushAllAttendees },
              { "recurrences", _shouldPushAllRecurrences }, { "organizers", _shouldPushAllOrganizers },
              { "folders", _shouldPushAllNoteFolders }, { "notes", _shouldPushAllNotes },
              { "note colors", _shouldPushAllNoteColors }, { "note alarms", _shouldPushAllNoteAlarms },
              { "note icons", _shouldPushAllNoteIcons }, { "note labels", _shouldPushAllNoteLabels },
              { "note smart folder rules", _shouldPushAllNoteSmartFolderRules },
              { "note form definitions", _shouldPushAllNoteFormDefinitions },
              { "keywords repository", _shouldPushAllKeywordsRepository } };
    for (const auto& [name, flag] : pushModes)
        logIfDebugging(
            QStringLiteral("Push mode on %1: %2").arg(QLatin1String(name), QLatin1String(pushMode(flag))));

    // These answers concern the other direction, records coming back to the client. They have no
    // effect on the push below and are only stored and logged here.
    const auto replace = [&](const char* entity) {
        return session.shouldReplaceAllRecordsOnClientForEntityName(QLatin1String(entity));
    };
    _shouldReplaceAllContacts = replace("com.apple.contacts.Contact");
    _shouldReplaceAllGroups = replace("com.apple.contacts.Group");
    _shouldReplaceAllCalendars = replace("com.apple.calendars.Calendar");
    // Folders and notes are replaced together or not at all: a yes for Folder with a no for Note
    // leaves the flag false. The alarms above are the opposite case, where one yes is enough.
    _shouldReplaceAllNoteFoldersAndNotes
        = replace("com.varimel.notes.Folder") && replace("com.varimel.notes.Note");
    _shouldReplaceAllNoteColors = replace("com.varimel.notes.Color");
    _shouldReplaceAllNoteAlarms = replace("com.varimel.notes.Alarm");
    _shouldReplaceAllNoteIcons = replace("com.varimel.notes.Icon");
    _shouldReplaceAllNoteLabels = replace("com.varimel.notes.Label");
    _shouldReplaceAllNoteSmartFolderRules = replace("com.varimel.notes.SmartFolderRule");
    _shouldReplaceAllNoteFormDefinitions = replace("com.varimel.notes.FormDefinition");
    _shouldReplaceAllKeywordsRepository = replace("com.varimel.quomkeywords.KeywordsRepository");
    const std::pair<const char*, bool> replaceModes[] = { { "contacts", _shouldReplaceAllContacts },
        { "groups", _shouldReplaceAllGroups }, { "calendars", _shouldReplaceAllCalendars },
        { "folders and notes", _shouldReplaceAllNoteFoldersAndNotes },
        { "note colors", _shouldReplaceAllNoteColors }, { "note alarms", _shouldReplaceAllNoteAlarms },
        { "note icons", _shouldReplaceAllNoteIcons }, { "note labels", _shouldReplaceAllNoteLabels },
        { "note smart folder rules", _shouldReplaceAllNoteSmartFolderRules },
        { "note form definitions", _shouldReplaceAllNoteFormDefinitions },
        { "keywords repository", _shouldReplaceAllKeywordsRepository } };
    for (const auto& [name, flag] : replaceModes)
        logIfDebugging(QStringLiteral("Replace mode on %1: %2")
                           .arg(QLatin1String(name), QLatin1String(replaceMode(flag))));

    // False means the session was cancelled after a batch, so the remaining lists are not offered
    // to it.
    if (!pushAllRecords(session))
        return;

    // Each list may hold changes from the change records as well as what the full passes left
    // below a batch limit. pushChangesWithArray handles sync exceptions for each change by itself;
    // anything else ends up here and skips the kinds not yet reached.
    try {
        logIfDebugging(QStringLiteral("Beginning pushing of contacts and groups:"));
        pushChangesWithArray(_contactChangesForPush, session);
        logIfDebugging(QStringLiteral("Beginning pushing of calendars:"));
        pushChangesWithArray(_calendarChangesForPush, session);
        logIfDebugging(QStringLiteral("Beginning pushing of notes:"));
        pushChangesWithArray(_noteChangesForPush, session);
    } catch (const std::exception&) {
        logUnconditionally(
            QStringLiteral("Exception wasn't caught by push method, oh well. Skipping ahead to pulling..."));
    }
    // Comes after the pushing on purpose. Were the local entries removed earlier, a run that ended
    // in between would lose changes the session never saw.
    clearChangeRecordsForUserInLocalDatabase();
}

// Works through a table of passes, one for each flag. A flagged pass turns all its records into
// add changes on the list of its kind and pushes that list whenever a batch is full. A remainder
// stays on the list for the caller to push. Returns false only when the session turns out to be
// cancelled after a batch.
bool LWISynchronizer::pushAllRecords(platform::SyncSession& session)
{
    QKLibrary& library = *QKLibraryManager::sharedManager().localLibrary();
    using Builder = std::function<std::optional<SyncChange>(const QKRecordRef&)>;
    // All builders make adds, also for records the truth may already know. For an entity in
    // push-all mode pushChangesWithArray lets nothing but adds through.
    const Builder contact
        = [this](const QKRecordRef& record) { return _abSyncEngine->addChangeForRecord(record); };
    const Builder calendar
        = [this](const QKRecordRef& record) { return _calSyncEngine->addChangeForCalendarRecord(record); };
    const Builder note
        = [this](const QKRecordRef& record) { return _noteSyncEngine->addChangeForNoteRecord(record); };
    // One row of the table. The list is a pointer to a member, so passes of the same kind fill the
    // same list. Empty records and build functions mark the calendar order, which is a single
    // change without a record to fetch.
    struct Pass {
        bool flag;
        std::function<QKRecordList()> records;
        Builder build;
        QList<SyncChange>* list;
        const char* grabbing;
        const char* pushing;
        const char* more;
        bool notes = false;
    };
    // Leaves out folders whose type property is 5; all others are pushed. The filter applies to
    // this full pass only, not to the folder entries read in loadChangesOfLibrary.
    const auto foldersToPush = [&library] {
        QKRecordList folders;
        for (const QKRecordRef& folder : library.folders()) {
            if (folder->valueForProperty(QKNoteFolderTypeProperty).toInt() != 5)
                folders.append(folder);
        }
        return folders;
    };
    // Records are given as functions, so the library is queried only when a pass is flagged and
    // its turn comes. Initializers follow the member order of Pass, and only the notes row sets
    // the last one.
    const QList<Pass> passes {
        { _shouldPushAllContacts, [&] { return library.people(); }, contact, &_contactChangesForPush,
            "Grabbing all people...", "Pushing some people...", "Grabbing more people..." },
        { _shouldPushAllGroups, [&] { return library.groups(); }, contact, &_contactChangesForPush,
            "Grabbing all groups...", "Pushing some groups...", "Grabbing more groups..." },
        { _shouldPushAllCalendars, [&] { return library.calendars(); }, calendar, &_calendarChangesForPush,
            "Grabbing all calendars...", "Pushing some calendars...", "Grabbing more calendars..." },
        { _shouldPushCalendarOrder, {}, {}, &_calendarChangesForPush, "Grabbing calendar order...", "", "" },
        { _shouldPushAllEvents, [&] { return library.calendarEvents(); }, calendar, &_calendarChangesForPush,
            "Grabbing all events...", "Pushing some events...", "Grabbing more events..." },
        { _shouldPushAllTasks, [&] { return library.calendarTasks(); }, calendar, &_calendarChangesForPush,
            "Grabbing all tasks...", "Pushing some tasks...", "Grabbing more tasks..." },
        { _shouldPushAllAlarms, [&] { return library.calendarAlarms(); }, calendar, &_calendarChangesForPush,
            "Grabbing all calendar alarms...", "Pushing some calendar alarms...",
            "Grabbing more calendar alarms..." },
        { _shouldPushAllAttendees, [&] { return library.calendarAttendees(); }, calendar,
            &_calendarChangesForPush, "Grabbing all attendees...", "Pushing some attendees...",
            "Grabbing more attendees..." },
        { _shouldPushAllRecurrences, [&] { return library.calendarRecurrenceRules(); },
            [this](const QKRecordRef& record) { return _calSyncEngine->addChangeForRecurrenceOfActivity(record); },
            &_calendarChangesForPush, "Grabbing all recurrences...", "Pushing some recurrences...",
            "Grabbing more recurrences..." },
        { _shouldPushAllOrganizers, [&] { return library.calendarOrganizers(); }, calendar,
            &_calendarChangesForPush, "Grabbing all organizers...", "Pushing some organizers...",
            "Grabbing more organizers..." },
        { _shouldPushAllNoteFolders, foldersToPush, note, &_noteChangesForPush, "Grabbing all folders...",
            "Pushing some folders...", "Grabbing more folders..." },
        { _shouldPushAllNotes, [&] { return library.notes(); }, note, &_noteChangesForPush,
            "Grabbing all notes...", "Pushing some notes...", "Grabbing more notes...", true },
        { _shouldPushAllNoteColors, [&] { return library.noteColors(); }, note, &_noteChangesForPush,
            "Grabbing all note colors...", "Pushing some note colors...", "Grabbing more note colors..." },
        { _shouldPushAllNoteAlarms, [&] { return library.noteAlarms(); }, note, &_noteChangesForPush,
            "Grabbing all note alarms...", "Pushing some note alarms...", "Grabbing more note alarms..." },
        { _shouldPushAllNoteIcons, [&] { return library.noteIcons(); }, note, &_noteChangesForPush,
            "Grabbing all note icons...", "Pushing some note icons...", "Grabbing more note icons..." },
        { _shouldPushAllNoteLabels, [&] { return library.noteLabels(); }, note, &_noteChangesForPush,
            "Grabbing all note labels...", "Pushing some note labels...", "Grabbing more note labels..." },
        { _shouldPushAllNoteSmartFolderRules, [&] { return library.smartFolderRules(); }, note,
            &_noteChangesForPush, "Grabbing all note smart folder rules...",
            "Pushing some note smart folder rules...", "Grabbing more note smart folder rules..." },
        { _shouldPushAllNoteFormDefinitions, [&] { return library.formDefinitions(); }, note,
            &_noteChangesForPush, "Grabbing all note form definitions...",
            "Pushing some note form definitions...", "Grabbing more note form definitions..." },
        { _shouldPushAllKeywordsRepository, [&] { return library.keywordsWithUniqueIDs(); }, note,
            &_noteChangesForPush, "Grabbing all keywords in the repository...",
            "Pushing some note keywords...", "Grabbing more note keywords..." },
    };

    // Runs on across the passes and is not reset. After 30 contacts, the 20th group is record 50
    // and sends off contacts and groups together. Were it the 20th calendar instead, only the
    // calendar list would go and the contacts would wait for the caller.
    int counter = 0;
    for (const Pass& pass : passes) {
        if (!pass.flag)
            continue;
        logIfDebugging(QLatin1String(pass.grabbing));
        // The single change is merely appended here. It leaves with the next calendar batch or, if
        // none fills up, with the caller's final push.
        if (!pass.records) {
            if (std::optional<SyncChange> change = _calSyncEngine->addChangeForCalendarOrderRecord())
                pass.list->append(*change);
            continue;
        }
        qint64 size = 0;
        int notesInBatch = 0;
        for (const QKRecordRef& record : pass.records()) {
            // The record counts toward the batch even if no change could be built or an equal one
            // was already waiting.
            appendNew(*pass.list, pass.build(record));
            ++counter;
            bool batch = counter % 50 == 0;
            if (pass.notes) {
                // Notes replace the rule of 50 with their own: 20 notes, or a summed size of
                // 10485760 (10 x 1024 x 1024). Three notes of 4000000 each reach 12000000 and go
                // at the third, while small ones go at the 20th. The count stands left of the
                // "or", so it rises even when the size decides.
                size += record->valueForProperty(QKNoteContentsSizeProperty).toLongLong();
                batch = ++notesInBatch % 20 == 0 || size >= 10485760;
            }
            if (!batch)
                continue;
            size = 0;
            notesInBatch = 0;
            logIfDebugging(QLatin1String(pass.pushing));
            pushChangesWithArray(*pass.list, session);
            // pushChangesWithArray returns nothing, so cancellation has to be checked here before
            // more records are built.
            if (session.isCancelled())
                return false;
            logIfDebugging(QLatin1String(pass.more));
        }
    }
    return true;
}

// Empties the caller's list and offers each change to the session. The outer loop goes round again
// if changes were appended in the meantime, which can happen while the run loop gets its turn
// below.
void LWISynchronizer::pushChangesWithArray(QList<SyncChange>& changes, platform::SyncSession& session)
{
    int counter = 0;
    while (!changes.isEmpty()) {
        // Iterating over a copy keeps the loop valid should the list grow, and clearing the list
        // first means that nothing in it is offered twice.
        const QList<SyncChange> batch = changes;
        changes.clear();
        for (const SyncChange& change : batch) {
            // The try block surrounds a single change, so one that is refused is logged and the
            // next one still gets its chance.
            try {
                QString entity = change.recordEntityName();
                // When the change does not name its entity, the truth is searched by identifier.
                // If no name is found there either, the change is skipped.
                if (entity.isEmpty())
                    entity = entityNameOfRecordWithIdentifier(
                        session.snapshotOfRecordsInTruth(), change.recordIdentifier());
                // In fast mode all types pass. When the session wants every record of the entity,
                // only adds do: a modify or delete of an Event is dropped, since the full set of
                // events already expresses it.
                if (!entity.isEmpty() && session.shouldPushChangesForEntityName(entity)
                    && (change.type() == platform::ISyncChangeTypeAdd
                        || !session.shouldPushAllRecordsForEntityName(entity)))
                    session.pushChange(change);
            } catch (const platform::SyncException& exception) {
                logUnconditionally(QStringLiteral(
                    "Warning: Change raised exception when pushing.\nException: %1 (%2)\nChange: %3")
                                       .arg(exception.reason(), exception.name(), describeChange(change)));
                if (session.isCancelled()) {
                    logIfDebugging(QStringLiteral("Sync server cancelled the session; aborting pushing."));
                    clearChangeRecordsForUserInLocalDatabase();
                    return;
                }
            }
            // Gives the run loop a turn after every 50 changes, counting skipped and refused ones
            // too. With 120 changes that happens twice, after 50 and after 100.
            if (++counter % 50 == 0)
                platform::runUntil(0.1);
        }
    }
}

// Hands the collected local entries to the removal queue. Emptying the list afterwards makes a
// second call harmless, which matters because both the cancelled push and the normal end of
// pushing call this.
void LWISynchronizer::clearChangeRecordsForUserInLocalDatabase()
{
    if (_removeChanges.isEmpty())
        return;
    _removeChangesDuringAddQueue->addRemoveSyncChanges(
        QKLibraryManager::sharedManager().localLibrary()->path(), _removeChanges);
    _removeChanges.clear();
}
