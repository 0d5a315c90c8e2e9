// Libraries of the data model.
#include "frameworks/QKDataModel/QKLibrary.h"

#include "frameworks/QKDataModel/QKDMCalendar.h"

#include "frameworks/QKDataModel/QKCalendarAlarm.h"
#include "frameworks/QKDataModel/QKDBBackup.h"
#include "frameworks/QKDataModel/QKDMCalendarGroup.h"
#include "frameworks/QKDataModel/QKErrors.h"
#include "frameworks/QKDataModel/QKGroup.h"
#include "frameworks/QKDataModel/QKLibraryChangeMonitor.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKNoteFolder.h"
#include "frameworks/QKDataModel/QKNotifications.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModel/QKRecordClasses.h"
#include "frameworks/QKDataModel/QKRecordStore.h"
#include "frameworks/QKDataModel/QKSchema.h"
#include "frameworks/QKDataModel/QKSyncChangeLog.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Uuid.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSysInfo>
#include <QThread>

#include <cstring>
#include <functional>
#include <limits>

namespace {

// The ids are constants because ensureBuiltInRecords inserts the records under them, while
// allContactsGroup() and unfiledFolder() look them up again by the same text.
const QString allContactsGroupId = QStringLiteral("00000000-0000-0000-0000-000000000001-QKGroup");
const QString unfiledFolderId = QStringLiteral("00000000-0000-0000-0000-000000000002-QKNoteFolder");
// The user's own card is kept as a member id on the all-contacts group, under this relation; see
// me() and setMe().
const QString meRelation = QStringLiteral("me");

// Lookups in _records and _storedStates go through this form of the id. An entry filed under the
// raw id could be missed, and a second object made for the same record.
QString key(const QString& uniqueId)
{
    return qkRecordKey(uniqueId);
}

// The kind name of a multi-value property's entries.
QString multiValueEntityName(const QString& property)
{
    // Several properties share a kind: the five messaging ones all give "IM". A property that is
    // not listed gives an empty string.
    static const QHash<QString, QString> names {
        { QStringLiteral("mvAddresses"), QStringLiteral("Address") },
        { QStringLiteral("mvPhoneNumbers"), QStringLiteral("Phone") },
        { QStringLiteral("mvEmailAddresses"), QStringLiteral("Email") },
        { QStringLiteral("mvAIM"), QStringLiteral("IM") },
        { QStringLiteral("mvICQ"), QStringLiteral("IM") },
        { QStringLiteral("mvJabber"), QStringLiteral("IM") },
        { QStringLiteral("mvMSN"), QStringLiteral("IM") },
        { QStringLiteral("mvYahoo"), QStringLiteral("IM") },
        { QStringLiteral("mvURLs"), QStringLiteral("URL") },
        { QStringLiteral("mvOtherDates"), QStringLiteral("OtherDates") },
        { QStringLiteral("mvRelatedNames"), QStringLiteral("RelatedNames") },
        { QStringLiteral("mvCustomFields"), QStringLiteral("CustomField") },
    };
    return names.value(property);
}

QString joined(const QStringList& ids)
{
    // dropStatesChangedElsewhere splits the journal's lists at the same character. An empty list
    // gives an empty text, which is how a reader sees that nothing was deleted.
    return ids.join(QLatin1Char('\n'));
}

// Appends ids to a list once each in any letter case, without a scan of the list per id.
class UniqueIdAppender {
public:
    // The list is kept by reference and has to outlive the appender. Ids already in it count as
    // seen; ids put into it by other means later do not.
    explicit UniqueIdAppender(QStringList& list)
        : _list(list)
    {
        for (const QString& id : std::as_const(list))
            _seen.insert(id.toUpper());
    }
    void append(const QString& id)
    {
        // Upper case serves the comparison alone, and the list keeps the spelling that came first:
        // "ab-1" followed by "AB-1" leaves just "ab-1".
        if (!_seen.contains(id.toUpper())) {
            _seen.insert(id.toUpper());
            _list.append(id);
        }
    }

private:
    QStringList& _list;
    QSet<QString> _seen;
};

} // namespace

// Nothing is opened here. Both generated ids belong to this object and differ on each
// construction, unlike _persistentLibraryID, which connectWithError reads from the file. The
// process token marks the journal rows this object writes.
QKLibrary::QKLibrary(QString path, QString name, int modelSupportMask, QObject* parent)
    : QObject(parent)
    , _path(std::move(path))
    , _name(std::move(name))
    , _libraryID(platform::uuidString())
    , _processToken(platform::uuidString())
    , _modelSupportMask(modelSupportMask)
{
}

QString QKLibrary::hostName() const
{
    return QSysInfo::machineHostName();
}

QKLibrary::~QKLibrary()
{
    // This is the library's own disconnect(), which hides QObject's function of that name: it
    // closes the database and announces that, or does nothing if the library is not connected.
    disconnect();
}

int QKLibrary::userAccessLevelForCalendar(const QKRecordRef& calendar) const
{
    return calendar ? QKAccessMayWrite | QKAccessMayAddAttendees : 0;
}

int QKLibrary::userAccessLevelForFolder(const QKRecordRef& folder) const
{
    return folder ? QKAccessMayWrite : 0;
}

bool QKLibrary::exists() const
{
    // The library manager prepares the file empty before anything connects.
    const QFileInfo file(_path);
    return file.exists() && file.size() > 0;
}

// The steps build on each other: lock, existence, opening, schema, built-in records, and after
// those the journal position and the monitor. A failure at any step returns false before anything
// is announced.
bool QKLibrary::connectWithError(platform::Error* error)
{
    if (isConnected())
        return true;
    // A backup or restore that died left its lock: the user decides (breakLock).
    if (QKDBBackupLock(QKDBBackup::lockPathForLibrary(_path)).isStale()) {
        platform::setError(error,
            platform::Error::withDescription(QKCDLibraryErrorDomain, QKCDLibraryBackupLockedError,
                QStringLiteral("The library “%1” is locked by a backup that did not finish.").arg(_path)));
        return false;
    }
    // Asked before opening, because creating the schema fills the file and would make a new
    // library look like an old one.
    const bool isNew = !exists();
    if (isNew && !_createIfNonexistent) {
        platform::setError(error,
            qkError(
                qkPersistentStoreOpenError, QStringLiteral("The library “%1” does not exist.").arg(_path)));
        return false;
    }
    if (!_database.open(_path, isNew, error))
        return false;
    if (!qkPrepareSchema(_database, isNew, error) || !ensureBuiltInRecords(error)) {
        // A checkpoint would write what the log holds, a stray one too, into the refused file.
        _database.closeLeavingFile();
        return false;
    }
    _persistentLibraryID
        = _database.scalar(QStringLiteral("SELECT value FROM qk_meta WHERE key='persistentLibraryID'"))
              .toString();
    // Records still held from an earlier connection catch up with what was
    // saved (or restored) meanwhile.
    const bool catchUp = _lastSequence > 0 && holdsRecords();
    // With no records held there is nothing to catch up, so the journal position starts at its
    // present end, or at 0 for an empty journal. Otherwise the old position stays, and the entries
    // after it are still to be read.
    if (!catchUp)
        _lastSequence
            = _database.scalar(QStringLiteral("SELECT coalesce(max(seq), 0) FROM qk_journal")).toLongLong();
    // An isolated library gets no monitor and sends neither onlineChanged nor the connect
    // notification from here. Without a monitor, refreshLocal() returns false and save() has
    // nobody to inform.
    if (_isolated) {
        setOfflineReason(QKOfflineReasonOnline);
        return true;
    }
    _monitor = std::make_unique<QKLibraryChangeMonitor>(this);
    setOfflineReason(QKOfflineReasonOnline);
    emit onlineChanged();
    platform::NotificationCenter::defaultCenter().postNotification(QKLibraryDidConnectNotification, this);
    // Done after the announcement, so observers learn that the library is connected before they
    // hear of changes made in the meantime.
    if (catchUp)
        _monitor->readJournal();
    return true;
}

bool QKLibrary::ensureBuiltInRecords(platform::Error* error)
{
    // The immediate form takes SQLite's write lock at the start, so two processes connecting at
    // once do this in turn. INSERT OR IGNORE then leaves rows that are already there as they are,
    // which lets this run on each connection.
    if (!_database.execute(QStringLiteral("BEGIN IMMEDIATE"), error))
        return false;
    QKStatement insert
        = _database.prepare(QStringLiteral("INSERT OR IGNORE INTO qk_records(uid, class) VALUES (?, ?)"));
    bool ok = insert.bind(1, allContactsGroupId).bind(2, QStringLiteral("QKGroup")).run();
    // SQLite does not accept new bindings on a statement that has been stepped until it is reset.
    insert.reset();
    ok = ok && insert.bind(1, unfiledFolderId).bind(2, QStringLiteral("QKNoteFolder")).run();
    if (!ok) {
        platform::setError(error, insert.error(QStringLiteral("create the built-in records")));
        _database.execute(QStringLiteral("ROLLBACK"), nullptr);
        return false;
    }
    return _database.execute(QStringLiteral("COMMIT"), error);
}

void QKLibrary::disconnect()
{
    // Records in memory, staged changes and _lastSequence outlive the disconnect; connectWithError
    // uses them to let held records catch up.
    if (!isConnected())
        return;
    // Posted first, while the database is still open, so observers can still read from the
    // library.
    if (!_isolated)
        platform::NotificationCenter::defaultCenter().postNotification(
            QKLibraryWillDisconnectNotification, this);
    _monitor.reset();
    _database.close();
    forgetCachedQueries();
    // The true flag empties the whole store of states, whatever the list says.
    forgetStoredStates({}, true);
    // SQLite's data_version values can be compared within one connection only. Resetting both
    // fields to -1 makes the next look start afresh instead of matching a number from the closed
    // connection.
    _storedStatesVersion = -1;
    _storedStatesSequence = -1;
    setOfflineReason(QKOfflineReasonDisconnected);
    emit onlineChanged();
}

bool QKLibrary::holdsRecords() const
{
    // The map holds weak pointers and entries may outlast their objects, so its size would not
    // tell whether a record is still in use.
    QMutexLocker lock(&_mutex);
    for (const std::weak_ptr<QKRecord>& record : _records) {
        if (!record.expired())
            return true;
    }
    return false;
}

QKRecordRef QKLibrary::cached(const QString& uniqueId) const
{
    QMutexLocker lock(&_mutex);
    // Taking the strong reference under the mutex gives either a live object, kept alive by the
    // caller from here on, or null if its last holder has let go.
    return _records.value(key(uniqueId)).lock();
}

// Callers must go on with the returned object, not the one they passed. The lookup and the
// insertion happen under one lock, so if two threads load the same id, the second gets the first
// one's object and its own is dropped. This keeps one object per id.
QKRecordRef QKLibrary::registerLoaded(const QKRecordRef& record)
{
    const QString recordKey = key(record->uniqueId());
    QMutexLocker lock(&_mutex);
    if (QKRecordRef existing = _records.value(recordKey).lock())
        return existing;
    record->_library = this;
    _records.insert(recordKey, record);
    return record;
}

// Memory is asked first, then the file. A record in memory is found even while the library is
// disconnected, with its unsaved edits; null means an empty id or a record that could not be
// loaded.
QKRecordRef QKLibrary::recordWithUniqueId(const QString& uniqueId)
{
    if (uniqueId.isEmpty())
        return nullptr;
    if (QKRecordRef record = cached(uniqueId))
        return record;
    // The library's connection stays with the library's own thread. Any other thread opens a
    // connection of its own for this one read, and the result is registered in the shared map like
    // any other.
    if (QThread::currentThread() != thread()) {
        QKDatabase reader;
        if (!reader.open(_path, false, nullptr))
            return nullptr;
        QKRecordRef loaded = QKRecordStore(reader).load(uniqueId);
        return loaded ? registerLoaded(loaded) : nullptr;
    }
    if (!isConnected())
        return nullptr;
    QKRecordRef loaded = QKRecordStore(_database).load(uniqueId);
    return loaded ? registerLoaded(loaded) : nullptr;
}

QKRecordList QKLibrary::recordsWithUniqueIDs(const QStringList& uniqueIds)
{
    QKRecordList records;
    // One at a time is slower, but recordWithUniqueId picks the right connection for the thread
    // and still finds records in memory when there is no connection.
    if (!isConnected() || QThread::currentThread() != thread()) {
        for (const QString& uniqueId : uniqueIds) {
            if (QKRecordRef record = recordWithUniqueId(uniqueId))
                records.append(record);
        }
        return records;
    }
    // The ones not in memory are read together; held here until every id has its object.
    QStringList keys;
    // keys and inMemory run parallel to uniqueIds, so an empty id gets a place in both; without it
    // the later indexes would shift.
    keys.reserve(uniqueIds.size());
    QKRecordList inMemory;
    inMemory.reserve(uniqueIds.size());
    QStringList missing;
    {
        QMutexLocker lock(&_mutex);
        for (const QString& uniqueId : uniqueIds) {
            keys.append(key(uniqueId));
            inMemory.append(uniqueId.isEmpty() ? nullptr : _records.value(keys.last()).lock());
            if (!uniqueId.isEmpty() && !inMemory.last())
                missing.append(uniqueId);
        }
    }
    QHash<QString, QKRecordRef> loaded;
    // loadRecords returns remembered states first and records read from the file after them, so
    // its order is not that of the request. The hash finds each one again by key.
    for (const QKRecordRef& record : loadRecords(missing)) {
        const QKRecordRef registered = registerLoaded(record);
        loaded.insert(key(registered->uniqueId()), registered);
    }
    records.reserve(uniqueIds.size());
    // The result follows the requested order and repeats repeated ids, but leaves out what is not
    // found, so positions need not match the input. {a, "", b, a} with b unknown gives {a, a}.
    for (qsizetype i = 0; i < uniqueIds.size(); ++i) {
        if (uniqueIds.at(i).isEmpty())
            continue;
        QKRecordRef record = inMemory.at(i) ? inMemory.at(i) : loaded.value(keys.at(i));
        // An id that the joint read did not bring is looked up in memory once more, in case it was
        // registered since the first look.
        if (!record)
            record = cached(uniqueIds.at(i));
        if (record)
            records.append(record);
    }
    return records;
}

// Builds fresh, unregistered records, from _storedStates where the id is known and from the file
// otherwise. Callers pass each one through registerLoaded before handing it out.
QKRecordList QKLibrary::loadRecords(const QStringList& uniqueIds)
{
    if (uniqueIds.isEmpty())
        return {};
    // Has to come before the lookup, or a state that another connection has since overwritten
    // would be turned into a record.
    dropStatesChangedElsewhere();
    QKRecordList records;
    QStringList unknown;
    {
        QMutexLocker lock(&_mutex);
        for (const QString& uniqueId : uniqueIds) {
            const auto found = _storedStates.constFind(key(uniqueId));
            if (found == _storedStates.constEnd()) {
                unknown.append(uniqueId);
                continue;
            }
            const StoredState& state = found.value();
            QKRecordRef record = qkRecordClass(state.className)->make(state.uniqueId);
            // The fields are assigned directly instead of through setters, so values that come
            // from the file are not entered in the record's _changed list.
            record->_ownerId = state.ownerId;
            record->_values = state.values;
            record->_versions = state.versions;
            record->_members = state.members;
            records.append(record);
        }
    }
    const QKRecordList read = QKRecordStore(_database).loadAll(unknown);
    QMutexLocker lock(&_mutex);
    // The store is emptied as a whole when it would pass the limit, not trimmed entry by entry.
    // With 199,990 states held and 20 records read the sum is 200,010, so it restarts with just
    // those 20.
    if (_storedStates.size() + read.size() > 200000)
        _storedStates.clear();
    for (const QKRecordRef& record : read) {
        _storedStates.insert(key(record->uniqueId()),
            { record->className(), record->uniqueId(), record->_ownerId, record->_values, record->_versions,
                record->_members });
        records.append(record);
    }
    return records;
}

void QKLibrary::dropStatesChangedElsewhere()
{
    // Read before the journal: a save landing meanwhile moves it again for the next look.
    const qint64 version = _database.scalar(QStringLiteral("PRAGMA data_version")).toLongLong();
    QMutexLocker lock(&_mutex);
    // SQLite changes data_version when another connection commits, not for commits on this one, so
    // the usual call costs a single small query. Saves made here are handled by forgetStoredStates
    // instead.
    if (version == _storedStatesVersion)
        return;
    _storedStatesVersion = version;
    const qint64 oldest
        = _database.scalar(QStringLiteral("SELECT coalesce(min(seq), 0) FROM qk_journal")).toLongLong();
    QKStatement entries = _database.prepare(
        QStringLiteral("SELECT seq, added, modified, deleted FROM qk_journal WHERE seq > ? ORDER BY seq"));
    entries.bind(1, std::max<qint64>(_storedStatesSequence, 0));
    // All states go if the journal was never followed or no longer reaches back far enough. Known
    // up to 10, an oldest entry of 11 continues without a gap, while an oldest of 12 means that 11
    // was trimmed and its ids are unknown.
    bool all = _storedStatesSequence < 0 || oldest > _storedStatesSequence + 1;
    QStringList written;
    while (!all && entries.next()) {
        _storedStatesSequence = entries.integer(0);
        // A deletion also changes the member lists of records the entry does not name, so one
        // non-empty deleted list ends the loop and leads to a full clear.
        all = !entries.text(3).isEmpty();
        written.append(entries.text(1).split(QLatin1Char('\n'), Qt::SkipEmptyParts));
        written.append(entries.text(2).split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    }
    // A failed read leaves the list of written ids incomplete, so it is treated like a gap. The
    // position then jumps to the journal's end, as nothing older is remembered any more.
    if (all || entries.failed()) {
        _storedStates.clear();
        _storedStatesSequence
            = _database.scalar(QStringLiteral("SELECT coalesce(max(seq), 0) FROM qk_journal")).toLongLong();
        return;
    }
    for (const QString& uniqueId : std::as_const(written))
        _storedStates.remove(key(uniqueId));
}

// This touches the remembered file states, not the record objects in memory. A dropped state is
// read from the file again the next time loadRecords needs it.
void QKLibrary::forgetStoredStates(const QStringList& written, bool deleted)
{
    QMutexLocker lock(&_mutex);
    // A removal also takes its record out of other records' member lists in the file.
    if (deleted) {
        _storedStates.clear();
        return;
    }
    for (const QString& uniqueId : written)
        _storedStates.remove(key(uniqueId));
}

// Staged additions are not in the file yet and are appended after the stored records, filtered by
// class. Records staged for removal are still included, because the file still has them; callers
// that mind must ask isRemovalStaged.
QKRecordList QKLibrary::storedAndStaged(const QStringList& uniqueIds, const QString& className)
{
    QKRecordList records = recordsWithUniqueIDs(uniqueIds);
    for (const QKRecordRef& added : _staged.adds) {
        if (added->className() == className)
            records.append(added);
    }
    return records;
}

QKRecordList QKLibrary::recordsOfClass(const QString& className)
{
    if (!isConnected())
        return {};
    return storedAndStaged(QKRecordStore(_database).uniqueIdsOfClass(className), className);
}

QKRecordList QKLibrary::activitiesMeeting(
    const QString& className, const QDateTime& start, const QDateTime& end)
{
    if (!isConnected())
        return {};
    // The stored spans do not know of staged edits: an update may move its record into
    // the range, so every staged one of the class comes along, and staged removals go.
    QSet<const QKRecord*> dropped;
    // The set collects what must not be taken from the stored answer: removals for good, and
    // updates because they are appended separately below and would otherwise appear twice.
    for (const QKRecordRef& removed : _staged.removes)
        dropped.insert(removed.get());
    for (const QKRecordRef& updated : _staged.updates) {
        if (updated->className() == className)
            dropped.insert(updated.get());
    }
    QKRecordList records;
    for (const QKRecordRef& record : storedAndStaged(
             QKRecordStore(_database).uniqueIdsOfActivitiesMeeting(className, start, end), className)) {
        // Comparing pointers is enough, because the library keeps one object per id.
        if (!dropped.contains(record.get()))
            records.append(record);
    }
    // Staged records come back whatever their dates, so the caller has to test the range itself.
    // An event moved from Monday to Friday but not saved is returned for a query of either day.
    for (const QKRecordRef& updated : _staged.updates) {
        if (updated->className() == className)
            records.append(updated);
    }
    return records;
}

bool QKLibrary::isRemovalStaged(const QKRecordRef& record) const
{
    // The pointers are compared, so a separate copy of a record staged for removal is not
    // recognised.
    return record && _staged.removes.contains(record);
}

QKRecordList QKLibrary::recordsOwnedBy(const QString& uniqueId)
{
    if (!isConnected())
        return {};
    {
        // Lists read ahead by readOwnedRecords answer here without a query. The ids are copied out
        // before unlocking, since recordsWithUniqueIDs takes the mutex itself.
        QMutexLocker lock(&_mutex);
        const auto read = _ownedRead.constFind(key(uniqueId));
        if (read != _ownedRead.constEnd()) {
            const QStringList ids = read.value();
            lock.unlock();
            return recordsWithUniqueIDs(ids);
        }
    }
    return recordsWithUniqueIDs(QKRecordStore(_database).uniqueIdsOwnedBy(uniqueId));
}

// Fetches the owned ids of many owners together and remembers them per owner, so that
// recordsOwnedBy need not ask the file for each. The lists stay until forgetOwnedRecords,
// forgetCachedQueries or touchOccurrences drops them, and they hold ids as stored, without staged
// additions.
QKRecordList QKLibrary::readOwnedRecords(const QStringList& owners)
{
    if (!isConnected())
        return {};
    const QHash<QString, QStringList> owned = QKRecordStore(_database).uniqueIdsOwnedByEach(owners);
    QStringList all;
    for (const QStringList& ids : owned)
        all.append(ids);
    QMutexLocker lock(&_mutex);
    for (auto it = owned.begin(); it != owned.end(); ++it)
        _ownedRead.insert(it.key(), it.value());
    lock.unlock();
    return recordsWithUniqueIDs(all);
}

void QKLibrary::forgetOwnedRecords()
{
    QMutexLocker lock(&_mutex);
    _ownedRead.clear();
}

QKRecordList QKLibrary::recordsHavingMember(const QString& uniqueId, const QString& relation)
{
    QKRecordList result;
    if (!isConnected())
        return result;
    // The query names owners through whatever relation they hold the member, so each owner is
    // checked for the relation asked for. An owner that names the member in staged changes alone
    // is not among the candidates.
    for (const QKRecordRef& owner : recordsWithUniqueIDs(QKRecordStore(_database).ownersOfMember(uniqueId))) {
        if (owner->memberIds(relation).contains(uniqueId, Qt::CaseInsensitive))
            result.append(owner);
    }
    return result;
}

// Callers must go on with the result, which may be another object than the one passed. If the id
// is not in memory, the record itself becomes the one to use.
QKRecordRef QKLibrary::canonical(const QKRecordRef& record)
{
    QKRecordRef existing = cached(record->uniqueId());
    // Just the edits are carried over. If a copy had its name changed, the name is set on the
    // existing object, and its other properties stay even where the copy holds different values.
    if (!existing || existing == record)
        return record;
    // An edited copy: its changes move onto the one object of that id.
    for (const QString& property : record->_changed)
        existing->setValue(record->valueForProperty(property), property);
    if (record->_ownerChanged)
        existing->setOwnerId(record->ownerId());
    for (auto it = record->_memberAdds.begin(); it != record->_memberAdds.end(); ++it) {
        for (const QString& member : it.value())
            existing->addMemberId(it.key(), member);
    }
    for (auto it = record->_memberRemoves.begin(); it != record->_memberRemoves.end(); ++it) {
        for (const QString& member : it.value())
            existing->removeMemberId(it.key(), member);
    }
    // The copy's edits now belong to the other object; clearing their marks keeps a second call
    // from applying them again.
    record->markSaved();
    return existing;
}

// An empty answer is remembered like any other. The computation runs without the mutex, because
// reading records takes it; two threads may therefore compute the same key, and the later answer
// replaces the earlier.
QKRecordList QKLibrary::cachedQuery(const QString& key, const std::function<QKRecordList()>& compute)
{
    {
        QMutexLocker lock(&_mutex);
        const auto found = _cachedQueries.constFind(key);
        if (found != _cachedQueries.constEnd())
            return found.value();
    }
    const QKRecordList answer = compute();
    QMutexLocker lock(&_mutex);
    // A few views' ranges at a time.
    if (_cachedQueries.size() >= 32)
        _cachedQueries.clear();
    _cachedQueries.insert(key, answer);
    return answer;
}

// The broad form of forgetting, used when it is not known which series a change reaches;
// touchOccurrences is the narrower one.
void QKLibrary::forgetCachedQueries()
{
    QMutexLocker lock(&_mutex);
    _cachedQueries.clear();
    _ownedRead.clear();
    lock.unlock();
    _occurrenceCache.clear();
}

namespace {

bool isOccurringActivityClass(const QString& className)
{
    return className == QLatin1String("QKDMCalendarEvent") || className == QLatin1String("QKDMCalendarTask");
}

// Records that no occurrence list depends on.
bool isOutsideOccurrences(const QString& className)
{
    // A class missing from this set is taken to matter for occurrences. That costs a needless
    // refresh at worst, whereas a wrong entry here would leave outdated occurrence lists in use.
    static const QSet<QString> classes { QStringLiteral("QKPerson"), QStringLiteral("QKGroup"),
        QStringLiteral("QKSmartGroup"), QStringLiteral("QKPersonFileAttachment"), QStringLiteral("QKNote"),
        QStringLiteral("QKNoteAlarm"), QStringLiteral("QKNoteColor"), QStringLiteral("QKNoteFolder"),
        QStringLiteral("QKNoteIcon"), QStringLiteral("QKNoteKeyword"), QStringLiteral("QKNoteLabel"),
        QStringLiteral("QKNoteSmartFolder"), QStringLiteral("QKNoteSmartFolderRule"),
        QStringLiteral("QKFormDefinition") };
    return classes.contains(className);
}

} // namespace

// Works out which series a set of changed records belongs to and drops the cached answers about
// them. Staging and saving both call it, since either may change what a view should show.
void QKLibrary::touchOccurrences(const QKRecordList& records)
{
    QStringList series;
    for (const QKRecordRef& changed : records) {
        if (!changed || isOutsideOccurrences(changed->className()))
            continue;
        // Up the owners to the event or task (a detached occurrence: to its series).
        QKRecordRef record = changed;
        QKRecordRef activity;
        // An alarm of a detached occurrence is climbed in three steps, alarm, occurrence, series,
        // and the key noted is that of the series. The limit of eight ends the climb should the
        // owners form a circle.
        for (int depth = 0; record && depth < 8; ++depth) {
            if (isOccurringActivityClass(record->className())) {
                activity = record;
                const QKRecordRef owner = cached(record->ownerId());
                if (!owner || !isOccurringActivityClass(owner->className()))
                    break;
            } else if (activity) {
                break;
            }
            record = record->ownerId().isEmpty() ? nullptr : recordWithUniqueId(record->ownerId());
        }
        // One record without a known series is enough to drop everything, so the keys gathered so
        // far are no longer needed.
        if (!activity) {
            // A calendar, or a child whose event is not known: any series may be reached.
            forgetCachedQueries();
            return;
        }
        series.append(key(activity->uniqueId()));
    }
    {
        // Query answers and owned lists are not kept per series and go as a whole, even if every
        // changed record was of an outside class. The occurrence cache is told just the series
        // concerned.
        QMutexLocker lock(&_mutex);
        _cachedQueries.clear();
        _ownedRead.clear();
    }
    _occurrenceCache.touch(series);
}

// Registers the record and stages it; the file is written by save(). False means null, a record of
// another library, an id already in memory or an unknown class, and nothing has been staged then.
bool QKLibrary::addRecord(const QKRecordRef& record)
{
    if (!record || (record->_library && record->_library != this) || cached(record->uniqueId()))
        return false;
    // Checked here because recordChanges uses the class description later without testing it for
    // null.
    if (!qkRecordClass(record->className()))
        return false;
    registerLoaded(record);
    // The staged list holds a strong reference. The map alone would not keep a new record alive
    // once the caller lets go of it.
    _staged.adds.append(record);
    touchOccurrences({ record });
    return true;
}

bool QKLibrary::addRecordAndChildren(const QKRecordRef& record)
{
    if (!addRecord(record))
        return false;
    for (const QKRecordRef& child : record->_newChildren) {
        // Children already registered are passed over, which also ends the recursion if records
        // name each other as children.
        if (!cached(child->uniqueId()))
            addRecordAndChildren(child);
    }
    return true;
}

bool QKLibrary::updateRecord(const QKRecordRef& record)
{
    if (!record || (record->_library && record->_library != this))
        return false;
    // An edited copy is merged into the registered object, and that object is the one staged.
    // Later edits to the copy need another call.
    const QKRecordRef target = canonical(record);
    // This comes before the early return below, because a record that is already staged may have
    // been edited again and its cached occurrences are outdated once more.
    touchOccurrences({ target });
    // A staged addition is written whole when saving, so listing it as an update as well would
    // write it twice.
    if (_staged.adds.contains(target) || _staged.updates.contains(target))
        return true;
    target->_library = this;
    _staged.updates.append(target);
    for (const QKRecordRef& child : target->_newChildren) {
        if (!cached(child->uniqueId()))
            addRecordAndChildren(child);
    }
    return true;
}

// The record is found by id among those in memory, so a copy will do, while one whose registered
// object is gone gives false.
bool QKLibrary::removeRecord(const QKRecordRef& record)
{
    if (!record)
        return false;
    const QKRecordRef target = cached(record->uniqueId());
    if (!target)
        return false;
    // Done while the record is still registered, so that the climb to its series can find it and
    // its owners.
    touchOccurrences({ target });
    // A record that was merely staged has no row to delete. Taking it off the list and out of the
    // map undoes the addition, and no removal is staged.
    if (_staged.adds.removeAll(target) > 0) {
        QMutexLocker lock(&_mutex);
        _records.remove(key(target->uniqueId()));
        return true;
    }
    // An edit of a record about to be deleted need not be written, so the removal takes the
    // update's place.
    _staged.updates.removeAll(target);
    if (!_staged.removes.contains(target))
        _staged.removes.append(target);
    return true;
}

bool QKLibrary::hasStagedChanges() const
{
    return !_staged.adds.isEmpty() || !_staged.updates.isEmpty() || !_staged.removes.isEmpty();
}

// Puts the records in memory back to what the file holds, by way of the same objects, so pointers
// held elsewhere stay valid.
void QKLibrary::discardChanges()
{
    forgetCachedQueries();
    {
        // Additions never reached the file. Left in the map, they would still be found by id while
        // somebody holds them.
        QMutexLocker lock(&_mutex);
        for (const QKRecordRef& added : _staged.adds)
            _records.remove(key(added->uniqueId()));
    }
    _staged = {};
    QMutexLocker lock(&_mutex);
    // All live records are gone through, not just the staged ones, because a record can be edited
    // without being staged. Without a connection the change marks are cleared but the edited
    // values stay.
    for (const std::weak_ptr<QKRecord>& weak : _records) {
        if (QKRecordRef record = weak.lock()) {
            record->markSaved();
            if (isConnected())
                QKRecordStore(_database).refresh(*record);
        }
    }
}

// For changes and deletions this must run before the store writes, since the old values are read
// from the file; afterwards old and new would be equal. An addition has no old values, so
// writeStaged may log it after inserting.
bool QKLibrary::recordChanges(const QKRecord& record, int kind, qint64 stamp, platform::Error* error)
{
    const QKRecordClass* recordClass = qkRecordClass(record.className());
    QKSyncChangeLog log(_database);
    if (!log.record(
            recordClass->syncEntityName, record.uniqueId(), QKSyncChangeLog::Kind(kind), stamp, error))
        return false;
    // Multi-value entries are change records of their own.
    QKRecordStore store(_database);
    for (const QString& property : recordClass->multiValueProperties) {
        // A modified record is compared just in the properties marked as changed; additions and
        // deletions go through all of them.
        if (kind == QKSyncChangeLog::Modify && !record._changed.contains(property))
            continue;
        const QKMultiValue before = kind == QKSyncChangeLog::Add
            ? QKMultiValue()
            : store.storedValue(record.uniqueId(), property).value<QKMultiValue>();
        const QKMultiValue after = kind == QKSyncChangeLog::Delete
            ? QKMultiValue()
            : record.valueForProperty(property).value<QKMultiValue>();
        const QString entity = multiValueEntityName(property);
        // Entries are matched by identifier, not position, so mere reordering logs nothing. From
        // {a, b} to {b with a new label, c} this loop logs a modification of b and an addition of
        // c, and the next one a deletion of a.
        for (int i = 0; i < after.count(); ++i) {
            const int old = before.indexForIdentifier(after.identifierAtIndex(i));
            if (old < 0) {
                if (!log.record(entity, after.identifierAtIndex(i), QKSyncChangeLog::Add, stamp, error))
                    return false;
            } else if (before.valueAtIndex(old) != after.valueAtIndex(i)
                || before.labelAtIndex(old) != after.labelAtIndex(i)) {
                if (!log.record(entity, after.identifierAtIndex(i), QKSyncChangeLog::Modify, stamp, error))
                    return false;
            }
        }
        for (int i = 0; i < before.count(); ++i) {
            if (after.indexForIdentifier(before.identifierAtIndex(i)) < 0
                && !log.record(entity, before.identifierAtIndex(i), QKSyncChangeLog::Delete, stamp, error))
                return false;
        }
    }
    // The recurrence rule of an event or task is a change record of its own.
    if (recordClass->properties.contains(QKCalendarRecurrenceRuleProperty)
        && (kind != QKSyncChangeLog::Modify || record._changed.contains(QKCalendarRecurrenceRuleProperty))) {
        const QString before = kind == QKSyncChangeLog::Add
            ? QString()
            : store.storedValue(record.uniqueId(), QKCalendarRecurrenceRuleProperty).toString();
        const QString after = kind == QKSyncChangeLog::Delete
            ? QString()
            : record.valueForProperty(QKCalendarRecurrenceRuleProperty).toString();
        // The rule has no record of its own, so its id is derived from that of the event or task,
        // and stays the same through later changes.
        const QString ruleId = record.uniqueId() + QStringLiteral("-QKCalendarRecurrenceRule");
        // The kind follows the rule, not its record: clearing the rule of an event that stays is a
        // deletion, though the event itself is modified. With both texts empty this yields Add,
        // but the comparison below then logs nothing.
        const int ruleKind = before.isEmpty() ? QKSyncChangeLog::Add
            : after.isEmpty()                 ? QKSyncChangeLog::Delete
                                              : QKSyncChangeLog::Modify;
        if (before != after
            && !log.record(
                QKSyncRecurrenceRuleEntityName, ruleId, QKSyncChangeLog::Kind(ruleKind), stamp, error))
            return false;
    }
    return true;
}

// Runs inside the transaction opened by save(). Any false return has that transaction rolled back,
// so a half-finished sequence of writes does not reach the file. The id lists are filled for the
// journal row and for the notification after the commit.
bool QKLibrary::writeStaged(
    QStringList* added, QStringList* modified, QStringList* deleted, qint64* sequence, platform::Error* error)
{
    QKRecordStore store(_database);
    // One above the journal's highest number: 42 after 41, or 1 for an empty journal. The write
    // lock already held keeps other processes from adding an entry in between.
    const qint64 stamp
        = _database.scalar(QStringLiteral("SELECT coalesce(max(seq), 0) + 1 FROM qk_journal")).toLongLong();
    UniqueIdAppender addedOnce(*added), modifiedOnce(*modified), deletedOnce(*deleted);
    for (const QKRecordRef& record : _staged.removes) {
        // The row may be gone already, for instance because another process deleted the record.
        if (!store.contains(record->uniqueId()))
            continue;
        const QStringList all = store.uniqueIdsWithOwned(record->uniqueId());
        if (_postingChangeRecords) {
            for (const QString& uniqueId : all) {
                // Owned records need not be in memory. They are loaded here for their values alone
                // and are not registered, as they are about to go.
                QKRecordRef gone = cached(uniqueId);
                if (!gone)
                    gone = store.load(uniqueId);
                if (gone && !recordChanges(*gone, QKSyncChangeLog::Delete, stamp, error))
                    return false;
            }
        }
        // This has to follow the change records, which still read the old entries from these rows.
        // Owned records go with their owner, so all their ids are reported as deleted.
        if (!store.remove(record->uniqueId(), error))
            return false;
        for (const QString& uniqueId : all)
            deletedOnce.append(uniqueId);
    }
    // Owners go in before what they own; members named among the new records
    // are written once all of them are in.
    QKRecordList adds;
    QSet<QString> placed;
    QHash<QString, QKRecordRef> staged;
    for (const QKRecordRef& record : _staged.adds)
        staged.insert(record->uniqueId().toUpper(), record);
    // Places the owner first, by recursion, then the record. If an alarm was staged before its
    // event, the alarm's turn puts in the event and then the alarm, and the event's own turn finds
    // it already placed.
    const std::function<void(const QKRecordRef&, int)> place = [&](const QKRecordRef& record, int depth) {
        const QString key = record->uniqueId().toUpper();
        if (placed.contains(key))
            return;
        // An owner that is not among the additions gives null here and needs no ordering. A record
        // is marked as placed after its owner, so the depth limit is what ends a circle of owners.
        if (const QKRecordRef owner = staged.value(record->ownerId().toUpper()); owner && depth < 64)
            place(owner, depth + 1);
        placed.insert(key);
        adds.append(record);
    };
    for (const QKRecordRef& record : _staged.adds)
        place(record, 0);
    for (const QKRecordRef& record : adds) {
        if (!store.insert(*record, error))
            return false;
        if (_postingChangeRecords && !recordChanges(*record, QKSyncChangeLog::Add, stamp, error))
            return false;
        addedOnce.append(record->uniqueId());
    }
    for (const QKRecordRef& record : adds) {
        if (!store.writeMembers(*record, error))
            return false;
    }
    for (const QKRecordRef& record : _staged.updates) {
        // A staged record may have nothing left to write, and is then neither logged nor reported
        // as modified.
        if (!record->hasUnsavedChanges())
            continue;
        if (_postingChangeRecords && !recordChanges(*record, QKSyncChangeLog::Modify, stamp, error))
            return false;
        if (!store.update(*record, error))
            return false;
        modifiedOnce.append(record->uniqueId());
    }
    // The row is part of the same transaction as the records, so other readers see either both or
    // neither.
    QKStatement journal = _database.prepare(
        QStringLiteral("INSERT INTO qk_journal(process, added, modified, deleted) VALUES (?, ?, ?, ?)"));
    journal.bind(1, _processToken)
        .bind(2, joined(*added))
        .bind(3, joined(*modified))
        .bind(4, joined(*deleted));
    if (!journal.run()) {
        platform::setError(error, journal.error(QStringLiteral("write the journal")));
        return false;
    }
    *sequence = _database.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    // The journal keeps the latest entries only; a process that fell further
    // behind refreshes everything it holds (see QKLibraryChangeMonitor).
    QKStatement trim = _database.prepare(QStringLiteral("DELETE FROM qk_journal WHERE seq <= ?"));
    // With a journal length of L and a new entry S, rows up to S - L go, and at most the L entries
    // from S - L + 1 to S remain.
    if (!trim.bind(1, *sequence - qkJournalLength).run()) {
        platform::setError(error, trim.error(QStringLiteral("trim the journal")));
        return false;
    }
    return true;
}

// Writes everything staged in one transaction, and brings memory in line with the file after the
// commit. If it fails, the staged lists are left as they were, so the caller can try again or call
// discardChanges().
bool QKLibrary::save(platform::Error* error)
{
    if (!isConnected()) {
        platform::setError(
            error, qkError(qkPersistentStoreSaveError, QStringLiteral("The library is not connected.")));
        return false;
    }
    // With nothing staged this succeeds without touching the file, so no journal entry or
    // notification results. Edits that were not passed to updateRecord do not count.
    if (!hasStagedChanges())
        return true;
    QStringList added, modified, deleted;
    qint64 sequence = 0;
    platform::Error failure;
    // The write lock is taken before the first read, so the old values and the journal number
    // looked up in writeStaged cannot change before the commit. After a failure the remaining
    // steps are skipped.
    bool ok = _database.execute(QStringLiteral("BEGIN IMMEDIATE"), &failure);
    ok = ok && writeStaged(&added, &modified, &deleted, &sequence, &failure);
    ok = ok && _database.execute(QStringLiteral("COMMIT"), &failure);
    if (!ok) {
        // The result is ignored, as there may be no open transaction if BEGIN itself failed. The
        // error reported is the one from the step that went wrong.
        _database.execute(QStringLiteral("ROLLBACK"), nullptr);
        setLastSaveError(failure.localizedDescription());
        platform::setError(error, failure);
        return false;
    }
    // Own commits do not change data_version on this connection, so the outdated states have to be
    // dropped by hand, before any record is loaded again below.
    forgetStoredStates(added + modified, !deleted.isEmpty());
    QKRecordStore store(_database);
    QKRecordList deletedRecords;
    {
        QMutexLocker lock(&_mutex);
        for (const QString& uniqueId : deleted) {
            // Taking the entry out keeps a deleted id from being found in memory. The strong
            // reference keeps the object alive for observers of the notification; deleted records
            // that nobody held are not passed on.
            if (QKRecordRef record = _records.take(key(uniqueId)).lock()) {
                record->markSaved();
                deletedRecords.append(record);
            }
        }
    }
    for (const QKRecordList& list : { _staged.adds, _staged.updates }) {
        for (const QKRecordRef& record : list) {
            record->markSaved();
            // Read back after the commit, so that the record carries the versions the file now has
            // for it.
            record->_versions = store.versions(record->uniqueId());
        }
    }
    // Edits made after staging are written too.
    touchOccurrences(_staged.adds + _staged.updates + deletedRecords);
    // Emptied before the notification, so an observer that stages changes of its own starts with
    // clean lists and does not lose them here.
    _staged = {};
    setLastSaveError(QString());
    postChanges(QKLibraryRecordsDidChangeNotification, added, modified, deletedRecords);
    // An isolated library has no monitor. The others tell it the number of the journal entry just
    // written.
    if (_monitor)
        _monitor->didSave(sequence);
    return true;
}

// Additions and changes can be looked up by id, but deleted records are no longer in the map or
// the file, so their objects have to be handed in.
void QKLibrary::postChanges(const QString& name, const QStringList& added, const QStringList& modified,
    const QKRecordList& deletedRecords)
{
    const QVariantMap userInfo {
        { QKLibraryAddedRecordsKey, QVariant::fromValue(recordsWithUniqueIDs(added)) },
        { QKLibraryModifiedRecordsKey, QVariant::fromValue(recordsWithUniqueIDs(modified)) },
        { QKLibraryDeletedRecordsKey, QVariant::fromValue(deletedRecords) },
    };
    if (!_isolated)
        platform::NotificationCenter::defaultCenter().postNotification(name, this, userInfo);
}

// False also when there is no monitor, that is, while disconnected or isolated.
bool QKLibrary::refreshLocal()
{
    return _monitor && _monitor->readJournal();
}

void QKLibrary::setLastSaveError(const QString& text)
{
    // Repeating the same error does not emit again. A successful save passes an empty text, so the
    // signal also tells when an error is over.
    if (_lastSaveError == text)
        return;
    _lastSaveError = text;
    emit lastSaveErrorChanged();
}

QKRecordList QKLibrary::people()
{
    return recordsOfClass(QStringLiteral("QKPerson"));
}

QKRecordList QKLibrary::groups()
{
    QKRecordList result = recordsOfClass(QStringLiteral("QKGroup"));
    result.append(recordsOfClass(QStringLiteral("QKSmartGroup")));
    return result;
}

QKRecordList QKLibrary::topLevelGroups()
{
    QKRecordList result;
    for (const QKRecordRef& group : groups()) {
        // The all-contacts group is put at the front wherever it was stored. Any other group
        // counts as top-level if no stored record holds it as a subgroup, which takes one query
        // per group.
        if (group->uniqueId().compare(allContactsGroupId, Qt::CaseInsensitive) == 0)
            result.prepend(group);
        else if (recordsHavingMember(group->uniqueId(), QKGroup::subgroupsRelation()).isEmpty())
            result.append(group);
    }
    return result;
}

std::shared_ptr<QKPerson> QKLibrary::personOwningMultiValueWithIdentifier(
    const QString& identifier, QString* property)
{
    if (identifier.isEmpty())
        return nullptr;
    const QStringList multiValues = qkRecordClass(QStringLiteral("QKPerson"))->multiValueProperties;
    // There is no index by entry identifier, so this goes through every person and every
    // multi-value property until the first hit. The property argument may be null and is left
    // alone if nothing is found.
    for (const QKRecordRef& record : people()) {
        for (const QString& name : multiValues) {
            if (record->valueForProperty(name).value<QKMultiValue>().indexForIdentifier(identifier) < 0)
                continue;
            if (property)
                *property = name;
            return qkRecordCast<QKPerson>(record);
        }
    }
    return nullptr;
}

std::shared_ptr<QKGroup> QKLibrary::allContactsGroup()
{
    return qkRecordCast<QKGroup>(recordWithUniqueId(allContactsGroupId));
}

std::shared_ptr<QKPerson> QKLibrary::me()
{
    const std::shared_ptr<QKGroup> all = allContactsGroup();
    const QStringList ids = all ? all->memberIds(meRelation) : QStringList();
    // Null if there is no all-contacts group, if nobody was chosen, or if the chosen person can no
    // longer be loaded.
    return ids.isEmpty() ? nullptr : qkRecordCast<QKPerson>(recordWithUniqueId(ids.first()));
}

void QKLibrary::setMe(const std::shared_ptr<QKPerson>& person)
{
    const std::shared_ptr<QKGroup> all = allContactsGroup();
    if (!all)
        return;
    // Earlier ids are taken out first, so the relation names one person at most; passing null
    // therefore just clears the choice. The change is staged and reaches the file with the next
    // save().
    for (const QString& id : all->memberIds(meRelation))
        all->removeMemberId(meRelation, id);
    if (person)
        all->addMemberId(meRelation, person->uniqueId());
    updateRecord(all);
}

QKRecordList QKLibrary::calendars()
{
    return recordsOfClass(QStringLiteral("QKDMCalendar"));
}

// Rules are texts on events and tasks, not records, so the result lists the activities that have a
// rule.
QKRecordList QKLibrary::calendarRecurrenceRules()
{
    QKRecordList result;
    for (const QKRecordList& activities : { calendarEvents(), calendarTasks() }) {
        for (const QKRecordRef& activity : activities) {
            if (!activity->valueForProperty(QKCalendarRecurrenceRuleProperty).toString().isEmpty())
                result.append(activity);
        }
    }
    return result;
}

QStringList QKLibrary::calendarOrder()
{
    QKRecordList ordered = calendars();
    std::stable_sort(ordered.begin(), ordered.end(), [](const QKRecordRef& a, const QKRecordRef& b) {
        const QVariant x = a->valueForProperty(QKDMCalendarOrderProperty);
        const QVariant y = b->valueForProperty(QKDMCalendarOrderProperty);
        // Validity is compared first, because a missing number would read as 0 and tie with a real
        // 0. Orders 2, none, 0 come out as 0, 2, none, and calendars without a number keep their
        // relative order.
        if (x.isValid() != y.isValid())
            return x.isValid();
        return x.toInt() < y.toInt();
    });
    QStringList ids;
    for (const QKRecordRef& calendar : ordered)
        ids.append(calendar->uniqueId());
    return ids;
}

void QKLibrary::setCalendarOrder(const QStringList& uniqueIds)
{
    QStringList order;
    // Unknown ids, ids of other records and repeats are dropped. The record's own spelling is
    // stored, so that the exact comparison with calendarOrder() below finds it.
    for (const QString& id : uniqueIds) {
        const QKRecordRef record = recordWithUniqueId(id);
        if (record && record->className() == QLatin1String("QKDMCalendar")
            && !order.contains(record->uniqueId()))
            order.append(record->uniqueId());
    }
    // Calendars that were not named follow in their present order. With A, B, C in place, asking
    // for just C gives C, A, B, numbered 0, 1, 2.
    for (const QString& id : calendarOrder()) {
        if (!order.contains(id))
            order.append(id);
    }
    for (int i = 0; i < order.size(); ++i) {
        const QKRecordRef calendar = recordWithUniqueId(order[i]);
        // Calendars that already have the right number are not staged, so moving one does not mark
        // the others as modified without need.
        if (calendar->valueForProperty(QKDMCalendarOrderProperty) == QVariant(i))
            continue;
        calendar->setValue(i, QKDMCalendarOrderProperty);
        updateRecord(calendar);
    }
}

QString QKLibrary::nextAvailableCalendarColorString()
{
    // Device RGB colour strings of the stock calendar colours.
    static const QList<QList<float>> stock { { 0.145f, 0.376f, 0.8f, 1.0f }, { 0.2f, 0.6f, 0.2f, 1.0f },
        { 0.8f, 0.2f, 0.2f, 1.0f }, { 0.96f, 0.6f, 0.1f, 1.0f }, { 0.55f, 0.27f, 0.75f, 1.0f },
        { 0.95f, 0.45f, 0.7f, 1.0f }, { 0.45f, 0.3f, 0.15f, 1.0f } };
    // Uses are counted by exact text, so a calendar colour that is written differently from the
    // stock strings has no influence.
    QHash<QString, int> used;
    for (const QKRecordRef& calendar : calendars())
        ++used[calendar->valueForProperty(QKDMCalendarColorProperty).toString()];
    QString best;
    int bestUses = std::numeric_limits<int>::max();
    for (const QList<float>& components : stock) {
        QByteArray bytes;
        for (const float component : components) {
            quint32 bits = 0;
            // Takes the bit pattern of the float, written below with the highest byte first. 1.0
            // becomes 3F800000 and 0.2 becomes 3E4CCCCD, so the second stock colour reads
            // 3E4CCCCD3F19999A3E4CCCCD3F800000.
            std::memcpy(&bits, &component, sizeof bits);
            for (int shift = 24; shift >= 0; shift -= 8)
                bytes.append(char((bits >> shift) & 0xff));
        }
        const QString text
            = QStringLiteral("NSDeviceRGBColorSpace:%1:4").arg(QString::fromLatin1(bytes.toHex().toUpper()));
        // The comparison is strict, so the earliest of equally used colours wins. Uses of 1, 1, 0
        // pick the third, and once all seven are used equally often it starts again with the
        // first.
        if (used.value(text) < bestUses) {
            best = text;
            bestUses = used.value(text);
        }
    }
    return best;
}

QKRecordList QKLibrary::calendarAlarms()
{
    QKRecordList alarms;
    for (const QString& name : QKCalendarAlarm::classNames())
        alarms.append(recordsOfClass(name));
    return alarms;
}

QKRecordRef QKLibrary::keywordWithUniqueID(const QString& uniqueId)
{
    QKRecordRef record = recordWithUniqueId(uniqueId);
    // An id that belongs to a record of another class gives null, so callers may rely on the class
    // of the result.
    return record && record->className() == QLatin1String("QKNoteKeyword") ? record : nullptr;
}

QKRecordRef QKLibrary::calendarActivityWithVCalUID(const QString& uid)
{
    if (uid.isEmpty() || !isConnected())
        return nullptr;
    // A detached occurrence can carry the same vCalUID as its series, and a valid recurrenceId
    // tells it apart. Testing the object itself also leaves out a stored match whose uid has been
    // edited since.
    const auto isTheSeries = [&uid](const QKRecordRef& record) {
        return record->valueForProperty(QStringLiteral("vCalUID")).toString() == uid
            && !record->valueForProperty(QStringLiteral("recurrenceId")).isValid();
    };
    for (const QKRecordRef& record :
        recordsWithUniqueIDs(QKRecordStore(_database).uniqueIdsOfActivitiesWithVCalUID(uid))) {
        if (isTheSeries(record))
            return record;
    }
    // The file does not know of additions not yet saved, so these are searched separately, after
    // the stored ones.
    for (const QKRecordRef& record : std::as_const(_staged.adds)) {
        if (isOccurringActivityClass(record->className()) && isTheSeries(record))
            return record;
    }
    return nullptr;
}

bool QKLibrary::replaceExistingActivity(
    const QKRecordRef& existing, const QKRecordRef& newVersion, QKDMCalendar& calendar, QKRecord* readInto)
{
    // An event is not replaced by a task or the other way round. Up to here nothing has been
    // changed, so a refused call leaves both versions where they were.
    if (!existing || !newVersion || existing->className() != newVersion->className())
        return false;
    // The new version leaves the record it was read into before it is added to the calendar.
    // readInto may be null if there is no such record.
    if (readInto)
        readInto->removeChild(newVersion);
    removeRecord(existing);
    calendar.removeChild(existing);
    calendar.addChild(newVersion);
    return addRecordAndChildren(newVersion);
}

QKRecordList QKLibrary::folders()
{
    QKRecordList result = recordsOfClass(QStringLiteral("QKNoteFolder"));
    result.append(recordsOfClass(QStringLiteral("QKNoteSmartFolder")));
    return result;
}

QKRecordList QKLibrary::foldersWithFolderType(int folderType)
{
    QKRecordList result;
    for (const QKRecordRef& folder : folders()) {
        // A folder without a stored type reads as 0 and is found when 0 is asked for.
        if (folder->valueForProperty(QStringLiteral("folderType")).toInt() == folderType)
            result.append(folder);
    }
    return result;
}

std::shared_ptr<QKNoteFolder> QKLibrary::unfiledFolder()
{
    return qkRecordCast<QKNoteFolder>(recordWithUniqueId(unfiledFolderId));
}

int QKLibrary::numberOfChangesSinceLastSync()
{
    // The change log is read and cleared directly in the file, without staging or save(). While
    // disconnected the count is 0 and the lists are empty, the same as for a library without
    // changes.
    return isConnected() ? QKSyncChangeLog(_database).count() : 0;
}

QVariantList QKLibrary::addChangesSinceLastSync()
{
    return isConnected() ? QKSyncChangeLog(_database).changes(QKSyncChangeLog::Add) : QVariantList();
}

QVariantList QKLibrary::modifyChangesSinceLastSync()
{
    return isConnected() ? QKSyncChangeLog(_database).changes(QKSyncChangeLog::Modify) : QVariantList();
}

QVariantList QKLibrary::deleteChangesSinceLastSync()
{
    return isConnected() ? QKSyncChangeLog(_database).changes(QKSyncChangeLog::Delete) : QVariantList();
}

bool QKLibrary::removeSyncChanges(const QVariantList& entries)
{
    // Errors are reduced to false, which also stands for a library that is not connected.
    return isConnected() && QKSyncChangeLog(_database).remove(entries, nullptr);
}

bool QKLibrary::removeAllSyncChanges()
{
    return isConnected() && QKSyncChangeLog(_database).removeAll(nullptr);
}

void QKLibrary::setGoingOnline(bool goingOnline)
{
    if (_goingOnline == goingOnline)
        return;
    _goingOnline = goingOnline;
    emit isGoingOnlineChanged();
}

void QKLibrary::setOfflineReason(int reason)
{
    if (_offlineReason == reason)
        return;
    _offlineReason = reason;
    emit offlineReasonChanged();
}

void QKLibrary::setLastOnlineError(const QString& error)
{
    if (_lastOnlineError == error)
        return;
    _lastOnlineError = error;
    emit lastOnlineErrorChanged();
}

QString QKLibrary::name() const
{
    // This state has a mutex of its own, apart from the one for the record maps, so asking for a
    // name or a progress flag does not wait for record lookups.
    QMutexLocker lock(&_stateMutex);
    return _name;
}

void QKLibrary::setName(const QString& name)
{
    {
        // The inner block ends the lock before the signal goes out, so connected slots do not run
        // with the mutex held. The other setters that use _stateMutex follow the same pattern.
        QMutexLocker lock(&_stateMutex);
        if (_name == name)
            return;
        _name = name;
    }
    emit nameChanged();
}

bool QKLibrary::isFetching() const
{
    QMutexLocker lock(&_stateMutex);
    return _fetching;
}

void QKLibrary::setFetching(bool fetching)
{
    {
        QMutexLocker lock(&_stateMutex);
        if (_fetching == fetching)
            return;
        _fetching = fetching;
    }
    emit isFetchingChanged();
}

bool QKLibrary::isSaving() const
{
    QMutexLocker lock(&_stateMutex);
    return _saving;
}

void QKLibrary::setSaving(bool saving)
{
    {
        QMutexLocker lock(&_stateMutex);
        if (_saving == saving)
            return;
        _saving = saving;
    }
    emit isSavingChanged();
}

QString QKLibrary::lastConnectError() const
{
    QMutexLocker lock(&_stateMutex);
    return _lastConnectError;
}

void QKLibrary::setLastConnectError(const QString& error)
{
    {
        QMutexLocker lock(&_stateMutex);
        if (_lastConnectError == error)
            return;
        _lastConnectError = error;
    }
    emit lastConnectErrorChanged();
}

QString QKLibrary::lastFetchError() const
{
    QMutexLocker lock(&_stateMutex);
    return _lastFetchError;
}

void QKLibrary::setLastFetchError(const QString& error)
{
    {
        QMutexLocker lock(&_stateMutex);
        if (_lastFetchError == error)
            return;
        _lastFetchError = error;
    }
    emit lastFetchErrorChanged();
}

bool QKLibrary::isFetchingCalendar(const QKRecordRef& calendar) const
{
    Q_UNUSED(calendar);
    return false;
}

void QKLibrary::goOnline()
{
    // The flag also covers an attempt that is queued but has not run yet, so a second request does
    // not start another one.
    if (isConnected() || isGoingOnline())
        return;
    setGoingOnline(true);
    finishGoingOnline();
}

void QKLibrary::goOnlineInBackground()
{
    if (isConnected() || isGoingOnline())
        return;
    // Set before queuing, so that calls made in the meantime are turned away. Qt drops the queued
    // call if the library is destroyed first.
    setGoingOnline(true);
    // The file is opened on the library's own thread once the caller returns.
    QMetaObject::invokeMethod(
        this, [this] { finishGoingOnline(); }, Qt::QueuedConnection);
}

void QKLibrary::finishGoingOnline()
{
    // The result is stored before the going-online flag is cleared, so whoever reacts to the flag
    // finds the final error and reason.
    platform::Error error;
    const bool connected = connectWithError(&error);
    setLastOnlineError(connected ? QString() : error.localizedDescription());
    setOfflineReason(connected ? QKOfflineReasonOnline : QKOfflineReasonConnectionError);
    setGoingOnline(false);
    // Sent after a failure too. On success it can be the second time, as connectWithError emits it
    // as well for a library that is not isolated.
    emit onlineChanged();
}

void QKLibrary::refreshRemote()
{
    refreshLocal();
}

bool QKLibrary::allowsCalendarComponentsMask(int mask) const
{
    return mask >= 1 && mask <= 3;
}

int QKLibrary::mostPermissiveSupportedCalendarComponentsSetIncludingAtLeast(int mask) const
{
    // The widest set is tried first and taken if it covers every requested bit. For mask 2, 3 & 2
    // is 2, so the answer is 3; for mask 4, no candidate covers the bit and the answer is 0.
    for (const int candidate : { 3, 2, 1 }) {
        if ((candidate & mask) == mask && allowsCalendarComponentsMask(candidate))
            return candidate;
    }
    return 0;
}

QKRecordList QKLibrary::topLevelCalendarsAndGroups()
{
    QSet<QString> grouped;
    const QKRecordList groups = calendarGroups();
    for (const QKRecordRef& group : groups) {
        // Ids are compared in upper case, as a member list may spell an id in other letter case
        // than the calendar does.
        for (const QString& id : group->memberIds(QKDMCalendarGroup::calendarsRelation()))
            grouped.insert(id.toUpper());
    }
    // Groups go in before the calendars, and the sort is stable, so a group comes before a
    // calendar with the same number. Items without a number end up last.
    QKRecordList items = groups;
    for (const QKRecordRef& calendar : calendars()) {
        if (!grouped.contains(calendar->uniqueId().toUpper()))
            items.append(calendar);
    }
    std::stable_sort(items.begin(), items.end(), [](const QKRecordRef& a, const QKRecordRef& b) {
        const QVariant x = a->valueForProperty(QKDMCalendarOrderProperty);
        const QVariant y = b->valueForProperty(QKDMCalendarOrderProperty);
        if (x.isValid() != y.isValid())
            return x.isValid();
        return x.toInt() < y.toInt();
    });
    return items;
}

void QKLibrary::setCalendarOrderUsingCalendars(const QKRecordList& calendarsAndGroups)
{
    // One numbering over the flat sequence: a group, then its calendars. The
    // calendars' numbers are the order that sync exchanges.
    int next = 0;
    QSet<const QKRecord*> numbered;
    // Each record is numbered once, at its first appearance. The number is used up even where the
    // record already had it, so the following ones still count on.
    const auto number = [&](const QKRecordRef& record) {
        if (!record || numbered.contains(record.get()))
            return;
        numbered.insert(record.get());
        const int order = next++;
        if (record->valueForProperty(QKDMCalendarOrderProperty) == QVariant(order))
            return;
        record->setValue(order, QKDMCalendarOrderProperty);
        // A record that is not part of this library gets its number set but is not staged here.
        if (record->library() == this)
            updateRecord(record);
    };
    // A calendar listed itself is numbered where it is listed, not with its group.
    QSet<const QKRecord*> listed;
    for (const QKRecordRef& item : calendarsAndGroups)
        listed.insert(item.get());
    // A group G with calendars A and B, followed by C, gives G 0, A 1, B 2, C 3. If B is also
    // listed itself after C, the result is G 0, A 1, C 2, B 3.
    for (const QKRecordRef& item : calendarsAndGroups) {
        number(item);
        if (const auto group = qkRecordCast<QKDMCalendarGroup>(item)) {
            for (const QKRecordRef& calendar : group->calendars()) {
                if (!listed.contains(calendar.get()))
                    number(calendar);
            }
        }
    }
    // Posted even if no number changed, and before anything is saved: observers see the new order
    // in the records, while the file gets it with the next save().
    platform::NotificationCenter::defaultCenter().postNotification(
        QKCalendarOrderingWasModifiedNotification, this);
}
