// The second half of a session: every pulled change goes through one dispatch
// table to the engine of its entity, the engines write what they gathered,
// whole kinds that the service replaces lose what it did not deliver, and the
// session is committed.
#include "Tandrel/Source/LWDebugLogging.h"
#include "Tandrel/Source/LWISynchronizer.h"
#include "Tandrel/Source/LWISynchronizerAB.h"
#include "Tandrel/Source/LWISynchronizerCAL.h"
#include "Tandrel/Source/LWISynchronizerNotes.h"
#include "Tandrel/Source/LWSyncServicesExtensions.h"
#include "Tandrel/Source/LWTestStops.h"
#include "frameworks/QKDataModel/QKGroup.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKNoteFolder.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/RUDazizodazi/SelectorWrapper.h"
#include "platform/sync/SyncClient.h"
#include "platform/sync/SyncException.h"
#include "platform/sync/SyncSession.h"

#include <QSet>

#include <map>
#include <set>

using platform::SyncChange;

namespace {

// Serves as the key of the per-engine bookkeeping in pullChangesFromSession: what was delivered,
// what failed, and which replaced kinds are cleared out after which engine has written.
enum class EngineKind { Contacts, Calendars, Notes };

// One row sends the changes of one or more entity names to the same three handlers of one engine.
// The rows are pulled in table order, so a row's place decides when its records reach the engine.
struct DispatchRow {
    QStringList entities;
    EngineKind engine;
    QKSelectorWrapper<SyncChange> addSelector; // answers the new local identifier, or nothing
    QKSelectorWrapper<SyncChange> modifySelector; // null for the note links
    QKSelectorWrapper<SyncChange> deleteSelector;
};

// A kind of records that the service may have the client replace by the truth.
struct ReplacedKind {
    // Copied from the synchronizer's member when the list is built, at the start of the pull.
    bool flag;
    // Used when the replacement has to be put off: these names are then handed back to the sync
    // client so that the kind is asked for again.
    QStringList entities;
    EngineKind engine;
    // Called only at removal time, after the engine has written, so it lists the library as the
    // pull left it and not as it was when the list was built.
    std::function<QKRecordList(QKLibrary&)> records;
    const char* message;
};

// Plain groups only: the all-contacts group and smart groups are not synced,
// so the truth cannot give them back.
QKRecordList plainGroups(QKLibrary& library)
{
    QKRecordList groups;
    for (const QKRecordRef& record : library.groups()) {
        // The cast result is tested before use, so a record that is no QKGroup is passed over.
        const auto group = qkRecordCast<QKGroup>(record);
        if (group && group->groupType() == QKGroup::Plain)
            groups.append(record);
    }
    return groups;
}

// Lists the candidates for replacement, each folder's children ahead of the folder itself. The
// removal loop keeps this order, so a note is dealt with before the folder that holds it.
QKRecordList foldersAndNotes(QKLibrary& library)
{
    QKRecordList records;
    for (const QKRecordRef& folder : library.folders()) {
        // A folder of type 5 is skipped together with its children, so neither it nor its contents
        // are ever candidates for removal. A folder without a type value reads as 0 and is listed.
        if (folder->valueForProperty(QKNoteFolderTypeProperty).toInt() == 5)
            continue;
        records.append(folder->children());
        records.append(folder);
    }
    return records;
}

// Wraps a handler that answers an identifier. The engine is captured by reference and the member
// pointer by value, so the wrapper must not outlive the engine; the table that holds the wrappers
// is local to one pull.
template <typename Engine>
QKSelectorWrapper<SyncChange> add(Engine& engine, QString (Engine::*handler)(const SyncChange&))
{
    return QKSelectorWrapper<SyncChange>(
        [&engine, handler](const SyncChange& change) { return (engine.*handler)(change); });
}

// The same binding for handlers that answer yes or no, used for modify and delete. It is a
// separate template because the return type is part of the member pointer's type.
template <typename Engine>
QKSelectorWrapper<SyncChange> check(Engine& engine, bool (Engine::*handler)(const SyncChange&))
{
    return QKSelectorWrapper<SyncChange>(
        [&engine, handler](const SyncChange& change) { return (engine.*handler)(change); });
}

} // namespace

// Ends in one of two ways: the session is prepared and pullChangesFromSession carries it through,
// or it is cancelled here. Both store the timestamp. The try block also covers the pull itself, so
// a standard exception that escapes from there is logged with the same "Couldn't start pulling"
// text and the session is cancelled.
void LWISynchronizer::askSessionToBeginPulling(platform::SyncSession& session)
{
    try {
        const QStringList names
            = shouldPullChangesForEntityNames(session, safeEnabledEntityNames(*_syncClient));
        logIfDebugging(
            QStringLiteral("Preparing to pull the following entities: (%1)").arg(names.join(", ")));
        // False means that the service declined. It is no exception, so it has its own log line
        // before control falls through to the cancelling below.
        if (session.prepareToPullChangesForEntityNames(names, QDateTime())) {
            pullChangesFromSession(session);
            // The pull has finished the session and stored the timestamp itself; without this
            // return the finished session would go on to be cancelled.
            return;
        }
        logUnconditionally(QStringLiteral("Couldn't start pulling; exiting early. syncSession returned NO."));
    } catch (const std::exception& exception) {
        logUnconditionally(QStringLiteral("Couldn't start pulling; exiting early. Exception: %1")
                               .arg(QString::fromUtf8(exception.what())));
    }
    // Reached after a declined preparation and after a caught exception alike.
    session.cancelSyncing();
    storeLastSyncTimestamp();
}

// Runs the pull in a fixed order: note which kinds are to be replaced, feed each change to its
// handler and answer the service, let each engine write, remove what was not delivered, handle the
// calendar order, then commit. The local library is therefore already written when the service is
// told to commit. The three engines are dereferenced without a test and must exist before this is
// called.
void LWISynchronizer::pullChangesFromSession(platform::SyncSession& session)
{
    // The flags describe this session alone. They start false and turn true only when a change
    // from the table is accepted; calendar order changes do not touch them.
    _didPullContactChange = _didPullCalendarChange = _didPullNoteChange = false;
    _oldNotesWhenPullingTruth.clear();
    QKLibrary& library = *QKLibraryManager::sharedManager().localLibrary();

    // Nothing is removed before the pull: a kind being replaced loses, once
    // the engines have written what was pulled, the records the pull did not
    // deliver. A pull that fails or never ends thus removes nothing.
    const QList<ReplacedKind> replaced {
        { _shouldReplaceAllContacts, { QStringLiteral("com.apple.contacts.Contact") }, EngineKind::Contacts,
            [](QKLibrary& l) { return l.people(); },
            "Removing all people because the sync server told us to do that..." },
        { _shouldReplaceAllGroups, { QStringLiteral("com.apple.contacts.Group") }, EngineKind::Contacts,
            plainGroups, "Removing all groups because the sync server told us to do that..." },
        { _shouldReplaceAllCalendars, { QStringLiteral("com.apple.calendars.Calendar") },
            EngineKind::Calendars, [](QKLibrary& l) { return l.calendars(); },
            "Removing all calendars because the sync server told us to do that..." },
        { _shouldReplaceAllNoteFoldersAndNotes,
            { QStringLiteral("com.varimel.notes.Folder"), QStringLiteral("com.varimel.notes.Note") },
            EngineKind::Notes, foldersAndNotes,
            "Removing all folders and notes because the sync server told us to do that..." },
        { _shouldReplaceAllNoteColors, { QStringLiteral("com.varimel.notes.Color") }, EngineKind::Notes,
            [](QKLibrary& l) { return l.noteColors(); },
            "Removing all note colors because the sync server told us to do that..." },
        { _shouldReplaceAllNoteAlarms, { QStringLiteral("com.varimel.notes.Alarm") }, EngineKind::Notes,
            [](QKLibrary& l) { return l.noteAlarms(); },
            "Removing all note alarms because the sync server told us to do that..." },
        { _shouldReplaceAllNoteIcons, { QStringLiteral("com.varimel.notes.Icon") }, EngineKind::Notes,
            [](QKLibrary& l) { return l.noteIcons(); },
            "Removing all note icons because the sync server told us to do that..." },
        { _shouldReplaceAllNoteLabels, { QStringLiteral("com.varimel.notes.Label") }, EngineKind::Notes,
            [](QKLibrary& l) { return l.noteLabels(); },
            "Removing all note labels because the sync server told us to do that..." },
        { _shouldReplaceAllNoteSmartFolderRules, { QStringLiteral("com.varimel.notes.SmartFolderRule") },
            EngineKind::Notes, [](QKLibrary& l) { return l.smartFolderRules(); },
            "Removing all note smart folder rules because the sync server told us to do that..." },
        { _shouldReplaceAllNoteFormDefinitions, { QStringLiteral("com.varimel.notes.FormDefinition") },
            EngineKind::Notes, [](QKLibrary& l) { return l.formDefinitions(); },
            "Removing all note form definitions because the sync server told us to do that..." },
        { _shouldReplaceAllKeywordsRepository,
            { QStringLiteral("com.varimel.quomkeywords.KeywordsRepository") }, EngineKind::Notes,
            [](QKLibrary& l) { return l.keywordsWithUniqueIDs(); },
            "Removing all note keywords from the repository because the sync server told us to do that..." },
    };
    // Collected before the first handler runs, while the library still holds the old contents. The
    // limit 0xFFFFF is 1,048,575 and the test is strict, so a note of size 1,048,575 is left out
    // and one of 1,048,576 is taken. The class name is tested because foldersAndNotes returns
    // folders in the same list.
    if (_shouldReplaceAllNoteFoldersAndNotes) {
        for (const QKRecordRef& record : foldersAndNotes(library)) {
            if (record->className() == QLatin1String("QKNote")
                && record->valueForProperty(QKNoteContentsSizeProperty).toLongLong() > 0xFFFFF)
                _oldNotesWhenPullingTruth.append(record);
        }
    }

    LWISynchronizerAB& ab = *_abSyncEngine;
    LWISynchronizerCAL& cal = *_calSyncEngine;
    LWISynchronizerNotes& notes = *_noteSyncEngine;
    using AB = LWISynchronizerAB;
    using CAL = LWISynchronizerCAL;
    using Notes = LWISynchronizerNotes;
    // Row order matters. The three contact rows must stay first, because the loop below recognises
    // the end of the contacts by the position of the third row. Contacts come before their
    // multi-values, calendars before events and tasks, and folders before notes, which in turn
    // come before alarms and links. An entity without a row is not pulled, apart from the calendar
    // order, which has its own loop further down.
    const QList<DispatchRow> table {
        { { "com.apple.contacts.Contact" }, EngineKind::Contacts,
            add(ab, &AB::addContactChangePulledFromAddressBook),
            check(ab, &AB::modifyContactChangePulledFromAddressBook),
            check(ab, &AB::deleteContactChangePulledFromAddressBook) },
        { { "com.apple.contacts.Group" }, EngineKind::Contacts,
            add(ab, &AB::addGroupChangePulledFromAddressBook),
            check(ab, &AB::modifyGroupChangePulledFromAddressBook),
            check(ab, &AB::deleteGroupChangePulledFromAddressBook) },
        { _multiValueEntityNames, EngineKind::Contacts,
            add(ab, &AB::addMultiValueChangePulledFromAddressBook),
            check(ab, &AB::modifyMultiValueChangePulledFromAddressBook),
            check(ab, &AB::deleteMultiValueChangePulledFromAddressBook) },
        { { "com.apple.calendars.Calendar" }, EngineKind::Calendars,
            add(cal, &CAL::addCalendarChangePulledFromiCal),
            check(cal, &CAL::modifyCalendarChangePulledFromiCal),
            check(cal, &CAL::deleteCalendarChangePulledFromiCal) },
        { { "com.apple.calendars.Event" }, EngineKind::Calendars,
            add(cal, &CAL::addEventChangePulledFromiCal), check(cal, &CAL::modifyEventChangePulledFromiCal),
            check(cal, &CAL::deleteEventChangePulledFromiCal) },
        { { "com.apple.calendars.Task" }, EngineKind::Calendars, add(cal, &CAL::addTaskChangePulledFromiCal),
            check(cal, &CAL::modifyTaskChangePulledFromiCal),
            check(cal, &CAL::deleteTaskChangePulledFromiCal) },
        { { "com.apple.calendars.AudioAlarm", "com.apple.calendars.DisplayAlarm",
              "com.apple.calendars.MailAlarm" },
            EngineKind::Calendars, add(cal, &CAL::addAlarmChangePulledFromiCal),
            check(cal, &CAL::modifyAlarmChangePulledFromiCal),
            check(cal, &CAL::deleteAlarmChangePulledFromiCal) },
        { { "com.apple.calendars.Attendee" }, EngineKind::Calendars,
            add(cal, &CAL::addAttendeeChangePulledFromiCal),
            check(cal, &CAL::modifyAttendeeChangePulledFromiCal),
            check(cal, &CAL::deleteAttendeeChangePulledFromiCal) },
        { { "com.apple.calendars.Recurrence" }, EngineKind::Calendars,
            add(cal, &CAL::addRecurrenceChangePulledFromiCal),
            check(cal, &CAL::modifyRecurrenceChangePulledFromiCal),
            check(cal, &CAL::deleteRecurrenceChangePulledFromiCal) },
        { { "com.apple.calendars.Organizer" }, EngineKind::Calendars,
            add(cal, &CAL::addOrganizerChangePulledFromiCal),
            check(cal, &CAL::modifyOrganizerChangePulledFromiCal),
            check(cal, &CAL::deleteOrganizerChangePulledFromiCal) },
        { { "com.varimel.notes.Color" }, EngineKind::Notes, add(notes, &Notes::addColorChangePulledFromTruth),
            check(notes, &Notes::modifyColorChangePulledFromTruth),
            check(notes, &Notes::deleteColorChangePulledFromTruth) },
        { { "com.varimel.notes.Icon" }, EngineKind::Notes, add(notes, &Notes::addIconChangePulledFromTruth),
            check(notes, &Notes::modifyIconChangePulledFromTruth),
            check(notes, &Notes::deleteIconChangePulledFromTruth) },
        { { "com.varimel.notes.Folder" }, EngineKind::Notes,
            add(notes, &Notes::addFolderChangePulledFromTruth),
            check(notes, &Notes::modifyFolderChangePulledFromTruth),
            check(notes, &Notes::deleteFolderChangePulledFromTruth) },
        { { "com.varimel.notes.Label" }, EngineKind::Notes, add(notes, &Notes::addLabelChangePulledFromTruth),
            check(notes, &Notes::modifyLabelChangePulledFromTruth),
            check(notes, &Notes::deleteLabelChangePulledFromTruth) },
        { { "com.varimel.notes.FormDefinition" }, EngineKind::Notes,
            add(notes, &Notes::addFormDefinitionChangePulledFromTruth),
            check(notes, &Notes::modifyFormDefinitionChangePulledFromTruth),
            check(notes, &Notes::deleteFormDefinitionChangePulledFromTruth) },
        { { "com.varimel.notes.Note" }, EngineKind::Notes, add(notes, &Notes::addNoteChangePulledFromTruth),
            check(notes, &Notes::modifyNoteChangePulledFromTruth),
            check(notes, &Notes::deleteNoteChangePulledFromTruth) },
        { { "com.varimel.notes.Alarm" }, EngineKind::Notes, add(notes, &Notes::addAlarmChangePulledFromTruth),
            check(notes, &Notes::modifyAlarmChangePulledFromTruth),
            check(notes, &Notes::deleteAlarmChangePulledFromTruth) },
        { { "com.varimel.notes.Contact" }, EngineKind::Notes,
            add(notes, &Notes::addLinkedContactChangePulledFromTruth), {},
            check(notes, &Notes::deleteLinkedContactChangePulledFromTruth) },
        { { "com.varimel.notes.Task" }, EngineKind::Notes,
            add(notes, &Notes::addLinkedTaskChangePulledFromTruth), {},
            check(notes, &Notes::deleteLinkedTaskChangePulledFromTruth) },
        { { "com.varimel.notes.SmartFolderRule" }, EngineKind::Notes,
            add(notes, &Notes::addSmartFolderRuleChangePulledFromTruth),
            check(notes, &Notes::modifySmartFolderRuleChangePulledFromTruth),
            check(notes, &Notes::deleteSmartFolderRuleChangePulledFromTruth) },
        { { "com.varimel.quomkeywords.KeywordsRepository" }, EngineKind::Notes,
            add(notes, &Notes::addKeywordChangePulledFromTruth),
            check(notes, &Notes::modifyKeywordChangePulledFromTruth),
            check(notes, &Notes::deleteKeywordChangePulledFromTruth) },
    };

    // What each engine's pull delivered (local identifiers), and whether
    // anything of it went wrong.
    std::map<EngineKind, QSet<QString>> delivered;
    // Kept per engine and not per entity: one refused event is enough to put off the replacement
    // of the calendars, although no calendar was refused.
    std::set<EngineKind> failed;
    // Entity names of the replacements that were put off, gathered over the three engines and
    // handed to the sync client at the very end.
    QStringList replaceAgain;
    // Must run after the engine's clientDidPullChanges and after the last table row of that
    // engine. Called sooner, it would take records that are still to be pulled for undelivered
    // ones and remove them. It captures by reference, so it sees the sets as they stand at the
    // time of the call.
    const auto removeUndelivered = [&](EngineKind engine) {
        bool removed = false;
        for (const ReplacedKind& kind : replaced) {
            if (!kind.flag || kind.engine != engine)
                continue;
            // A refused change leaves no entry in the delivered set, so its local record would
            // look like one that the truth does not have and would be removed. With a failure on
            // the engine the kind is therefore left whole and only noted for the next session.
            if (failed.count(engine)) {
                replaceAgain.append(kind.entities);
                continue;
            }
            logIfDebugging(QLatin1String(kind.message));
            // Looked up for notes only. For the other engines it stays null, which turns off both
            // the moving below and the exemption from removal.
            const QKRecordRef unfiled
                = engine == EngineKind::Notes ? QKRecordRef(library.unfiledFolder()) : nullptr;
            // One snapshot serves both loops, so a note moved by the first is still met by the
            // second and must be recognised there through the kept set.
            const QKRecordList records = kind.records(library);
            // Contents that never reached the truth stay, moved first to where a removed
            // folder cannot take them along.
            QSet<QString> kept;
            bool moved = false;
            for (const QKRecordRef& record : records) {
                // The tests run from cheap to specific: the note engine is asked only about
                // note-side records that were not delivered. Identifiers are compared in upper
                // case throughout, so "ab-1" and "AB-1" count as the same record.
                if (engine != EngineKind::Notes || delivered[engine].contains(record->uniqueId().toUpper())
                    || !_noteSyncEngine->keepsNoteDuringReplaceAll(record))
                    continue;
                kept.insert(record->uniqueId().toUpper());
                // A kept note moves only if its folder was not delivered. Say note N lies in
                // folder F: if F was delivered, N stays where it is; if not, F is about to be
                // removed and N goes to the unfiled folder first. Without an unfiled folder N is
                // still kept but not moved.
                if (unfiled && !delivered[engine].contains(record->ownerId().toUpper())) {
                    record->setOwnerId(unfiled->uniqueId());
                    // The update stands left of the || so that it runs for each record; with moved
                    // first, the second and later notes would be skipped by short-circuiting.
                    moved = library.updateRecord(record) || moved;
                }
            }
            // Saved on its own, ahead of the removals, so that the notes already have their new
            // owner in the library when their old folder goes.
            if (moved) {
                // Posting of change records is switched off for this save alone and must be
                // switched on again right after it, or later saves would go unposted too. The save
                // after the removals follows the same pattern.
                library.disablePostingISyncChangeRecords();
                library.save();
                library.enablePostingISyncChangeRecords();
            }
            for (const QKRecordRef& record : records) {
                const QString key = record->uniqueId().toUpper();
                // Three things survive: what the pull delivered, what the loop above decided to
                // keep, and the unfiled folder, which has just served as the destination of the
                // moved notes.
                if (delivered[engine].contains(key) || kept.contains(key) || record == unfiled)
                    continue;
                // The removal is on the left for the same reason as the update above: it has to
                // run even when an earlier record has already set the flag.
                removed = library.removeRecord(record) || removed;
            }
        }
        // The flag gathers over the engine's kinds, so one save covers them together, and none is
        // made when nothing was removed.
        if (!removed)
            return;
        library.disablePostingISyncChangeRecords();
        library.save();
        library.enablePostingISyncChangeRecords();
    };

    for (const DispatchRow& row : table) {
        // Narrows the row to the names that this session should pull. A row with several names,
        // such as the alarms, may be pulled in part.
        const QStringList names = shouldPullChangesForEntityNames(session, row.entities);
        platform::SyncChangeEnumerator changes = session.changeEnumeratorForEntityNames(names);
        while (std::optional<SyncChange> change = changes.nextObject()) {
            const QString& identifier = change->recordIdentifier();
            // The try block encloses a single change, so an exception costs only that change and
            // the loop goes on with the next.
            try {
                logIfDebugging(QStringLiteral("Change pulled from Truth: %1").arg(describeChange(*change)));
                // Stays false unless a handler says otherwise, so a change of a type that the
                // switch does not list ends up refused.
                bool accept = false;
                QString newIdentifier;
                switch (change->type()) {
                case platform::ISyncChangeTypeAdd:
                    newIdentifier = row.addSelector.perform(*change).toString();
                    // An empty answer is how an add handler reports failure; there is no separate
                    // flag for it.
                    accept = !newIdentifier.isEmpty();
                    break;
                case platform::ISyncChangeTypeModify:
                    // The note links have nothing to change: the modify is taken as it is.
                    accept = row.modifySelector.isNull()
                        || performSelectorAndReturnBool(row.modifySelector, *change);
                    break;
                case platform::ISyncChangeTypeDelete:
                    accept = performSelectorAndReturnBool(row.deleteSelector, *change);
                    break;
                }
                if (accept) {
                    logIfDebugging(QStringLiteral("Accepting previously pulled change."));
                    // The new identifier is filled in only by an add. For a modify or delete it is
                    // empty, and the record goes on under the identifier it already has.
                    session.clientAcceptedChangesForRecordWithIdentifier(identifier, {}, newIdentifier);
                    // Notes the identifier that the record has in the local library, since that is
                    // what removeUndelivered compares. An add of record "a1" that the engine
                    // stored as "b2" enters "B2"; a modify of "c3" enters "C3".
                    delivered[row.engine].insert(
                        (newIdentifier.isEmpty() ? identifier : newIdentifier).toUpper());
                    (row.engine == EngineKind::Contacts           ? _didPullContactChange
                            : row.engine == EngineKind::Calendars ? _didPullCalendarChange
                                                                  : _didPullNoteChange)
                        = true;
                } else {
                    logIfDebugging(
                        QStringLiteral("Previously pulled change couldn't be processed; refusing."));
                    // A delete that the handler turns down is accepted all the same and does not
                    // count as a failure, so it does not hold up a replacement. Only a delete that
                    // raises an exception is refused and marks the engine as failed.
                    if (change->type() == platform::ISyncChangeTypeDelete) {
                        session.clientAcceptedChangesForRecordWithIdentifier(identifier, {}, {});
                    } else {
                        // A refused add or modify means that the truth holds something the library
                        // lacks, so the absence of a record from the delivered set no longer
                        // proves that it may go.
                        failed.insert(row.engine);
                        session.clientRefusedChangesForRecordWithIdentifier(identifier);
                    }
                }
            } catch (const std::exception& exception) {
                logUnconditionally(
                    QStringLiteral("Warning: Change raised exception when processing. Refusing. "
                                   "Change: %1\nException: %2")
                        .arg(describeChange(*change), QString::fromUtf8(exception.what())));
                // An exception counts as a failure for adds, modifies and deletes alike, because
                // it leaves open what the handler had done by then.
                failed.insert(row.engine);
                session.clientRefusedChangesForRecordWithIdentifier(identifier);
            }
        }
        // The row is a reference into the table, so comparing addresses tells its position. After
        // the third row, the last of the contacts, that engine writes and its replaced kinds are
        // cleared before the first calendar or note change is handled. A row inserted among or
        // above the contacts needs this index changed with it.
        if (&row == &table[2]) {
            _abSyncEngine->clientDidPullChanges(*_syncClient, session);
            removeUndelivered(EngineKind::Contacts);
        }
    }
    // Calendars and notes are written after the whole table has been pulled, calendars first. For
    // each engine the write comes before the removal, which works on the library as written. These
    // calls are made even if nothing was pulled.
    _calSyncEngine->clientDidPullChanges(*_syncClient, session);
    removeUndelivered(EngineKind::Calendars);
    _noteSyncEngine->clientDidPullChanges(*_syncClient, session);
    removeUndelivered(EngineKind::Notes);

    const QString calendarOrder = QStringLiteral("com.apple.calendars.CalendarOrder");
    // Pulled after the calendars have been written and the undelivered ones removed. Its outcome
    // enters neither the delivered nor the failed set, so a refusal here does not put off a
    // replacement.
    if (session.shouldPullChangesForEntityName(calendarOrder)) {
        platform::SyncChangeEnumerator changes = session.changeEnumeratorForEntityNames({ calendarOrder });
        while (std::optional<SyncChange> change = changes.nextObject()) {
            logIfDebugging(QStringLiteral("Change pulled from Truth: %1").arg(describeChange(*change)));
            try {
                if (change->type() == platform::ISyncChangeTypeAdd) {
                    // Unlike in the table loop, the identifier is not tested for being empty: an
                    // add is accepted unless the handler raises an exception.
                    const QString identifier = _calSyncEngine->addCalendarOrderChangePulledFromiCal(*change);
                    logIfDebugging(QStringLiteral("Accepting previously pulled change."));
                    session.clientAcceptedChangesForRecordWithIdentifier(
                        change->recordIdentifier(), {}, identifier);
                } else if (change->type() == platform::ISyncChangeTypeModify
                    && _calSyncEngine->modifyCalendarOrderChangePulledFromiCal(*change)) {
                    logIfDebugging(QStringLiteral("Accepting previously pulled change."));
                    session.clientAcceptedChangesForRecordWithIdentifier(change->recordIdentifier(), {}, {});
                } else if (change->type() == platform::ISyncChangeTypeDelete) {
                    // The order is kept; the truth may drop its record.
                    logIfDebugging(
                        QStringLiteral("A delete change on a calendar order record? That's unusual..."));
                    session.clientAcceptedChangesForRecordWithIdentifier(change->recordIdentifier(), {}, {});
                } else {
                    // Also reached by a modify that its handler turned down: the handler runs
                    // inside the condition, and a false answer falls through the delete test to
                    // this branch.
                    session.clientRefusedChangesForRecordWithIdentifier(change->recordIdentifier());
                }
            } catch (const std::exception&) {
                logIfDebugging(QStringLiteral("Refusing calendar order change. You probably have more than "
                                              "one of them in the sync database. "
                                              "We recommend resetting the sync database in iSync's "
                                              "preferences; that will make this little "
                                              "problem go away."));
                // Only this record is refused; the loop goes on to the next calendar order change.
                session.clientRefusedChangesForRecordWithIdentifier(change->recordIdentifier());
            }
        }
    }

    // Placed where the engines have written locally but the service has not yet been told to
    // commit.
    lwStopForTest(LWTestStopBeforeCommit);
    try {
        logIfDebugging(QStringLiteral("Concluding sync sesssion."));
        session.clientCommittedAcceptedChanges();
        session.finishSyncing();
        // Reached only if both the commit and the finish went through; a SyncException from either
        // skips it. The steps after the catch still run in that case, so a put-off replacement is
        // asked for again even when finishing failed.
        _abSyncEngine->sessionDidFinish();
    } catch (const platform::SyncException& exception) {
        logUnconditionally(QStringLiteral("Warning: -finishSyncing didn't work very well. Exception: %1 (%2)")
                               .arg(exception.reason(), exception.name()));
    }
    // Asked for again, so that the next session replaces what this one could not.
    if (!replaceAgain.isEmpty())
        _syncClient->setShouldReplaceClientRecords(true, replaceAgain);
    // Stored after a caught SyncException as well, so the timestamp marks the end of an attempt
    // and not a successful commit.
    storeLastSyncTimestamp();
}
