// The calendar folders' sync client.
#include "platform/sync/folders/FolderSyncCalendars.h"

#include "platform/calendarstore/ICalendarReader.h"
#include "platform/calendarstore/ICalendarValues.h"
#include "platform/foundation/Archive.h"
#include "platform/foundation/FileOperations.h"
#include "platform/foundation/Log.h"
#include "platform/sync/SyncChangeEnumerator.h"
#include "platform/sync/SyncClient.h"
#include "platform/sync/SyncException.h"
#include "platform/sync/SyncManager.h"
#include "platform/sync/SyncSession.h"
#include "platform/sync/SyncTruth.h"
#include "platform/sync/folders/FolderSyncSession.h"

#include <QCryptographicHash>
#include <QDir>

namespace platform {

// Keeps the calendar store's folders and the sync truth in step, one session at a time. syncOnce
// reloads what the client last knew, pushes what other programs did to the item files, pulls the
// truth's changes into _records, and turns the touched records into folders and files once the
// session has finished. Two maps carry the state between sessions: _records, the sync records by
// identifier, and _files, which holds for each main record the file written for it and the hash of
// its bytes. The pull only notes which items and calendars it touched; the folders are left alone
// until writeBack.
const QString FolderSyncCalendarsClientIdentifier = QStringLiteral("com.varimel.CalendarStore");

namespace {

const QString calendarRecordsKey = QStringLiteral("CalendarStoreRecords");
const QString calendarFilesKey = QStringLiteral("CalendarStoreFiles");
const QString calendarEntityName = QStringLiteral("com.apple.calendars.Calendar");
const QString calendarOrderEntityName = QStringLiteral("com.apple.calendars.CalendarOrder");

// The hash stands for the file's bytes as last written or pushed. A difference that changes no
// field, such as a reordered line, still counts as an edit, and pushEditedItem then finds nothing
// to push.
QString hashOfCalendarFile(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
}

QString entityNameOfRecord(const QVariantMap& record)
{
    return record.value(ISyncRecordEntityNameKey).toString();
}

// The records that go with an item: its detached occurrences and the attributes of all of them.
QStringList recordsOfItem(const CalendarRecords& records, const QString& main)
{
    // The list grows while it is walked, so links of links are found too. With main E1, an
    // occurrence E2 whose "main event" is E1 and an attribute R owned by E2, the first pass adds
    // E2 and the second adds R. The contains check keeps out duplicates and ends the walk when
    // links form a circle.
    QStringList found { main };
    for (int i = 0; i < found.size(); ++i) {
        for (auto it = records.constBegin(); it != records.constEnd(); ++it) {
            const QVariantMap& record = it.value();
            const QString link = record.value("owner").toStringList().value(0);
            const QString series
                = record.value(record.contains("main task") ? "main task" : "main event").toStringList().value(0);
            if ((link == found[i] || series == found[i]) && !found.contains(it.key()))
                found.append(it.key());
        }
    }
    return found;
}

} // namespace

FolderSyncCalendars::FolderSyncCalendars(
    SyncManager& manager, CalCalendarStore& store, QString descriptionPath, QString alertToolPath)
    : _manager(manager)
    , _store(store)
    , _descriptionPath(std::move(descriptionPath))
    , _alertToolPath(std::move(alertToolPath))
{
}

void FolderSyncCalendars::loadState()
{
    // Emptied first, so that what an abandoned session changed in memory is dropped and the saved
    // state counts again. With nothing saved yet, both maps stay empty and push has nothing to
    // compare.
    _records.clear();
    _files.clear();
    const QVariantMap records = _client->objectForKey(calendarRecordsKey).toMap();
    for (auto it = records.constBegin(); it != records.constEnd(); ++it)
        _records.insert(it.key(), it.value().toMap());
    const QVariantMap files = _client->objectForKey(calendarFilesKey).toMap();
    for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
        const QVariantMap file = it.value().toMap();
        // The values are set by position and must follow the member order of ItemFile: calendar,
        // file, hash.
        _files.insert(it.key(),
            { file.value("calendar").toString(), file.value("file").toString(), file.value("hash").toString() });
    }
}

void FolderSyncCalendars::saveState()
{
    QVariantMap records;
    for (auto it = _records.constBegin(); it != _records.constEnd(); ++it)
        records.insert(it.key(), it.value());
    QVariantMap files;
    for (auto it = _files.constBegin(); it != _files.constEnd(); ++it)
        files.insert(it.key(),
            QVariantMap { { "calendar", it->calendar }, { "file", it->file }, { "hash", it->hash } });
    _client->setObject(records, calendarRecordsKey);
    _client->setObject(files, calendarFilesKey);
}

bool FolderSyncCalendars::syncOnce()
{
    FolderSyncSession run = FolderSyncSession::begin(
        _manager, FolderSyncCalendarsClientIdentifier, _descriptionPath, _alertToolPath);
    _client = run.client;
    if (!run.session)
        return false;
    // The order matters from here on: push compares the files with the loaded state, and writeBack
    // renews _files, so saveState has to come last. A return in between saves nothing, and the
    // next session starts again from the earlier state.
    loadState();
    push(*run.session);
    QStringList ordered;
    // Keeps the order of enabledNames and drops names that the session does not carry.
    for (const QString& name : run.enabledNames) {
        if (run.session->entityNames().contains(name))
            ordered.append(name);
    }
    if (!run.preparePull(ordered))
        return false;
    pull(*run.session, ordered);
    if (!run.finish(QStringLiteral("The calendar folders'")))
        return false;
    writeBack();
    saveState();
    return true;
}

void FolderSyncCalendars::push(SyncSession& session)
{
    // An item file another program removed removes the item; an unreadable one is kept.
    const QList<QString> mains = _files.keys();
    // Walks a copy of the keys, because the loop removes entries from _files.
    for (const QString& main : mains) {
        const ItemFile item = _files.value(main);
        const QString folder = QDir(_store.folder()).filePath(item.calendar);
        const QString path = QDir(folder).filePath(item.file);
        // Only a file missing from a folder that still exists counts as removed. When the whole
        // calendar folder is gone, its items are kept, so a missing folder does not delete all its
        // events in the truth.
        if (!QDir(folder).exists() || itemExists(path)) {
            if (itemExists(path)) {
                Error error;
                const std::optional<QByteArray> data = readRegularFile(path, maximumCalendarFileSize, &error);
                // The file is parsed before its hash is compared. One that cannot be read keeps
                // its old hash and record, so it is looked at again in the next session.
                if (!data || !readICalendar(*data, nullptr, &error, path))
                    logWarning(QStringLiteral("The calendar file %1 cannot be read and is skipped: %2")
                                   .arg(path, error.localizedDescription()));
                else if (hashOfCalendarFile(*data) != item.hash)
                    pushEditedItem(session, main, *data, path);
            }
            continue;
        }
        // The identifiers are gathered before the loop starts, so removing records inside it does
        // not disturb the walk. Occurrences and attributes go together with their main record.
        for (const QString& identifier : recordsOfItem(_records, main)) {
            try {
                session.pushChange(SyncChange::changeWithType(ISyncChangeTypeDelete, identifier, {}));
            } catch (const SyncException& exception) {
                logWarning(QStringLiteral("The removal of %1 could not be pushed: %2").arg(identifier, exception.reason()));
                continue;
            }
            _records.remove(identifier);
        }
        _files.remove(main);
    }
}

// Compares the main item of the file with the stored record and pushes only the fields that
// differ. Detached occurrences in the file are not looked at. Without a stored record, or without
// a fitting component, nothing is pushed.
void FolderSyncCalendars::pushEditedItem(
    SyncSession& session, const QString& main, const QByteArray& data, const QString& path)
{
    const auto roots = readICalendar(data, nullptr, nullptr, path);
    QVariantMap record = _records.value(main);
    if (!roots || record.isEmpty())
        return;
    const bool isTask = entityNameOfRecord(record) == QLatin1String("com.apple.calendars.Task");
    const ICalendarComponent* item = nullptr;
    ICalendarZones zones;
    for (const ICalendarComponent& root : *roots) {
        for (const ICalendarComponent& component : root.components) {
            // A component with RECURRENCE-ID is a detached occurrence, so the first one without it
            // is the main item. The zones are taken from the same root, as its times refer to the
            // zone definitions there. The pointer is into roots, which must outlive it.
            if (component.name == (isTask ? QLatin1String("VTODO") : QLatin1String("VEVENT"))
                && !component.property(QStringLiteral("RECURRENCE-ID")) && !item) {
                item = &component;
                zones = icalendarZones(root);
            }
        }
    }
    if (!item)
        return;
    QVariantMap fields;
    for (const auto& [name, property] : QList<std::pair<const char*, const char*>> { { "summary", "SUMMARY" },
             { "description", "DESCRIPTION" }, { "location", "LOCATION" }, { "url", "URL" } }) {
        if (isTask && QLatin1String(name) == QLatin1String("location"))
            continue;
        const QString text = icalUnescapeText(item->value(QLatin1String(property)));
        // An invalid QVariant means that the file has no such field. It equals what record.value
        // gives for a missing key, so a field absent on both sides is no change.
        fields.insert(QLatin1String(name), text.isEmpty() ? QVariant() : QVariant(text));
    }
    const auto time = [&](const char* property) -> std::optional<ICalendarTime> {
        const ICalendarProperty* found = item->property(QLatin1String(property));
        return found ? parseICalendarTime(*found, zones) : std::nullopt;
    };
    const std::optional<ICalendarTime> start = time("DTSTART");
    const std::optional<ICalendarTime> end = time(isTask ? "DUE" : "DTEND");
    fields.insert(QStringLiteral("start date"), start ? QVariant(start->time) : QVariant());
    fields.insert(isTask ? QStringLiteral("due date") : QStringLiteral("end date"), end ? QVariant(end->time) : QVariant());
    // An event with a time of day gets no value rather than false, so "all day" is either true or
    // absent.
    if (!isTask)
        fields.insert(QStringLiteral("all day"), start && start->isDate ? QVariant(true) : QVariant());
    // A zone that the file itself defines is not passed on by name, since its name has a meaning
    // only together with that definition.
    const QString zone = start && start->zone.isValid() && !start->zone.isDefinedByFile() ? start->zone.tzid() : QString();
    fields.insert(QStringLiteral("time zone"), zone.isEmpty() ? QVariant() : QVariant(zone));

    QVariantList changes;
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it) {
        // For example, with "Lunch" in the record and "Dinner" in the file, the summary is set;
        // with a description in the record and none in the file, it is cleared; an equal location
        // adds nothing.
        if (record.value(it.key()) == it.value())
            continue;
        changes.append(it.value().isValid() ? SyncChange::setEntry(it.key(), it.value()) : SyncChange::clearEntry(it.key()));
        if (it.value().isValid())
            record.insert(it.key(), it.value());
        else
            record.remove(it.key());
    }
    if (changes.isEmpty())
        return;
    // The record and the hash are renewed only after the push went through. After a refusal the
    // old hash stays, so the edit is found again in the next session unless the file is rewritten
    // before.
    try {
        session.pushChange(SyncChange::changeWithType(ISyncChangeTypeModify, main, changes));
    } catch (const SyncException& exception) {
        logWarning(QStringLiteral("The changes of the calendar file %1 could not be pushed: %2")
                       .arg(path, exception.reason()));
        return;
    }
    _records.insert(main, record);
    _files[main].hash = hashOfCalendarFile(data);
}

// Brings one change into _records and notes what writeBack must redo. A change to an occurrence or
// attribute touches the main item, because the whole item is one file.
void FolderSyncCalendars::applyPulledChange(const SyncChange& change)
{
    const QString& identifier = change.recordIdentifier();
    const CalendarStoreFile before(_records);
    // Must be asked before _records changes: afterwards a deleted record, or one linked to another
    // item, no longer leads to its former main item.
    const QString oldMain = before.mainOfRecord(identifier);
    const QVariantMap old = _records.value(identifier);
    if (change.type() == ISyncChangeTypeDelete)
        _records.remove(identifier);
    else
        _records.insert(identifier, change.record());
    // The entity name of a deleted record comes from the stored copy, so that the deletion of a
    // calendar is told from that of an item.
    const QVariantMap& record = change.type() == ISyncChangeTypeDelete ? old : change.record();
    const QString entity = entityNameOfRecord(record);
    if (entity == calendarEntityName) {
        (change.type() == ISyncChangeTypeDelete ? _removedCalendars : _touchedCalendars).insert(identifier);
        return;
    }
    if (entity == calendarOrderEntityName) {
        _orderChanged = true;
        return;
    }
    if (!oldMain.isEmpty())
        _touchedItems.insert(oldMain);
    // The main item can differ after the change. If an occurrence passes from E1 to E2, both are
    // touched and both files are written anew.
    const QString main = CalendarStoreFile(_records).mainOfRecord(identifier);
    if (!main.isEmpty())
        _touchedItems.insert(main);
    // With no main item known, the identifier itself is noted; writeBack finds no record for it
    // and removes the file, if _files has one.
    if (change.type() == ISyncChangeTypeDelete && oldMain.isEmpty())
        _touchedItems.insert(identifier);
}

void FolderSyncCalendars::pull(SyncSession& session, const QStringList& names)
{
    // These notes belong to one pull; left over from an earlier one, they would make writeBack
    // redo items that did not change.
    _touchedItems.clear();
    _touchedCalendars.clear();
    _removedCalendars.clear();
    _orderChanged = false;
    SyncChangeEnumerator changes = session.changeEnumeratorForEntityNames(names);
    while (std::optional<SyncChange> change = changes.nextObject()) {
        applyPulledChange(*change);
        session.clientAcceptedChangesForRecordWithIdentifier(change->recordIdentifier(), {}, {});
    }
}

void FolderSyncCalendars::writeBack()
{
    const CalendarStoreFile files(_records);
    // Calendars come first, so that their folders stand before items are written into them.
    // Removed calendars come after the items, when those that moved elsewhere have already left
    // the folder.
    for (const QString& identifier : _touchedCalendars) {
        const QVariantMap calendar = _records.value(identifier);
        Error error;
        const ColorRef color = unarchiveColor(calendar.value("color").toByteArray(), ArchiveKind::Keyed);
        if (!_store.writeCalendar(CalendarStoreFile::plainName(identifier), calendar.value("title").toString(), color, &error))
            logWarning(QStringLiteral("The calendar folder of %1 could not be written: %2")
                           .arg(identifier, error.localizedDescription()));
    }
    for (const QString& main : _touchedItems) {
        const QVariantMap record = _records.value(main);
        const QString calendar = record.value("calendar").toStringList().value(0);
        const ItemFile old = _files.value(main);
        // An item counts as present only when its calendar is known too; without one there is no
        // folder to hold its file.
        const bool present = !record.isEmpty() && _records.contains(calendar);
        ItemFile now { CalendarStoreFile::plainName(calendar), CalendarStoreFile::plainName(main) + ".ics", {} };
        // When an event moves from calendar A to B, its file in A is removed here and a new one is
        // written in B below. An item that stays in its calendar keeps its entry and is written
        // over.
        if (!old.file.isEmpty() && (!present || old.calendar != now.calendar)) {
            _store.removeItem(old.calendar, old.file);
            _files.remove(main);
        }
        if (!present)
            continue;
        // The calendar may not have been touched in this pull while its folder is gone, so the
        // folder is made again from the stored title and color.
        if (!QDir(QDir(_store.folder()).filePath(now.calendar)).exists())
            _store.writeCalendar(now.calendar, _records.value(calendar).value("title").toString(),
                unarchiveColor(_records.value(calendar).value("color").toByteArray(), ArchiveKind::Keyed));
        const QByteArray data = files.fileOfItem(main);
        Error error;
        if (data.isEmpty() || !_store.writeItem(now.calendar, now.file, data, &error)) {
            logWarning(QStringLiteral("The calendar file of %1 could not be written: %2")
                           .arg(main, error.localizedDescription()));
            continue;
        }
        // Hashing the bytes just written keeps the next push from taking this client's own writing
        // for an edit by another program.
        now.hash = hashOfCalendarFile(data);
        _files.insert(main, now);
    }
    for (const QString& identifier : _removedCalendars) {
        // Entries of the removed folder are forgotten, or later sessions would go on looking for
        // their files.
        for (auto it = _files.begin(); it != _files.end();)
            it = it->calendar == CalendarStoreFile::plainName(identifier) ? _files.erase(it) : std::next(it);
        _store.removeCalendar(CalendarStoreFile::plainName(identifier));
    }
    if (_orderChanged) {
        QStringList order;
        for (const QVariantMap& record : _records) {
            if (entityNameOfRecord(record) != calendarOrderEntityName)
                continue;
            for (const QString& calendar : record.value("calendars").toStringList())
                order.append(CalendarStoreFile::plainName(calendar));
        }
        CalCalendarStore::setCalendarOrder(order);
    }
}

} // namespace platform
