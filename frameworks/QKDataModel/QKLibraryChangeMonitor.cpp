// External changes of a library.
#include "frameworks/QKDataModel/QKLibraryChangeMonitor.h"

#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKNotifications.h"
#include "frameworks/QKDataModel/QKRecordStore.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ipc/DistributedNotificationCenter.h"

#include <QFileInfo>

// Keeps the records a library holds in memory in step with commits made by other processes. A
// distributed notification with a newer sequence, a file change that leads through a timer to
// poll, and this process's own save can each end in readJournal. That method folds the journal
// rows after the library's _lastSequence into added, modified and deleted ids, updates the held
// records and posts one local notification. Both _lastSequence and _dataVersion move forward only
// after the rows were read without failure.
const QString QKLibraryDidSaveDistributedNotification
    = QStringLiteral("QKLibraryDidSaveDistributedNotification");

namespace {

const QString libraryKey = QStringLiteral("library");
const QString sequenceKey = QStringLiteral("sequence");

QStringList split(const QString& text)
{
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

QKLibraryChangeMonitor::QKLibraryChangeMonitor(QKLibrary* library)
    : _library(library)
{
    // SQLite changes this number when another connection commits, not for commits on this one, so
    // the later comparison in poll ignores our own writes.
    _dataVersion = _library->database().scalar(QStringLiteral("PRAGMA data_version")).toLongLong();
    _coalesce.setSingleShot(true);
    // Every further file signal restarts the timer, and it fires once the event loop gets through
    // the pending events.
    _coalesce.setInterval(0);
    connect(&_coalesce, &QTimer::timeout, this, &QKLibraryChangeMonitor::poll);
    connect(&_watcher, &QFileSystemWatcher::fileChanged, &_coalesce, qOverload<>(&QTimer::start));
    // The -wal comes and goes with the connections; its folder tells when.
    connect(&_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        // Watching comes first, so a -wal that has just appeared is already covered when the poll
        // runs.
        watchFiles();
        _coalesce.start();
    });
    watchFiles();
    _observerToken = platform::DistributedNotificationCenter::defaultCenter().addObserver(
        QKLibraryDidSaveDistributedNotification,
        [this](const QString&, const QString&, const QVariantMap& info) {
            // A signal at or below the sequence already taken in, such as 12 when _lastSequence is
            // 12, costs no query.
            if (info.value(libraryKey).toString() == _library->persistentLibraryID()
                && info.value(sequenceKey).toLongLong() > _library->_lastSequence)
                readJournal();
        });
}

QKLibraryChangeMonitor::~QKLibraryChangeMonitor()
{
    // The callback captured this, so it has to be unregistered before the object goes.
    platform::DistributedNotificationCenter::defaultCenter().removeObserver(_observerToken);
}

void QKLibraryChangeMonitor::didSave(qint64 sequence)
{
    // Entries of others committed before ours are still to be taken in.
    readJournal();
    platform::DistributedNotificationCenter::defaultCenter().postNotification(
        QKLibraryDidSaveDistributedNotification, QString(),
        { { libraryKey, _library->persistentLibraryID() }, { sequenceKey, sequence } });
}

// Can be called repeatedly: it adds just the paths that exist and are not watched yet.
void QKLibraryChangeMonitor::watchFiles()
{
    const QString path = _library->path();
    QStringList paths { QFileInfo(path).absolutePath(), path, path + QStringLiteral("-wal") };
    const QStringList watched = _watcher.files() + _watcher.directories();
    // The watcher drops a file once it is deleted, so a recreated -wal is missing from the watched
    // list and is added again here.
    paths.removeIf([&](const QString& p) { return watched.contains(p) || !QFileInfo::exists(p); });
    if (!paths.isEmpty())
        _watcher.addPaths(paths);
}

// After a failed read _dataVersion is unchanged, so the next poll tries again.
void QKLibraryChangeMonitor::poll()
{
    if (_library->database().scalar(QStringLiteral("PRAGMA data_version")).toLongLong() != _dataVersion)
        readJournal();
}

bool QKLibraryChangeMonitor::readJournal()
{
    QKDatabase& database = _library->database();
    // Taken before reading, so that a commit landing meanwhile is seen by the next poll.
    const qint64 version = database.scalar(QStringLiteral("PRAGMA data_version")).toLongLong();
    // The order matters, because the folding below depends on which change of an id came last.
    QKStatement entries = database.prepare(QStringLiteral(
        "SELECT seq, process, added, modified, deleted FROM qk_journal WHERE seq > ? ORDER BY seq"));
    entries.bind(1, _library->_lastSequence);
    QStringList added, modified, deleted;
    qint64 last = _library->_lastSequence;
    // Entries this process never read were trimmed: everything it holds may have changed.
    const qint64 oldest
        = database.scalar(QStringLiteral("SELECT coalesce(min(seq), 0) FROM qk_journal")).toLongLong();
    // With last at 10, an oldest row of 11 continues without a gap, while 15 means that 11 to 14
    // are gone. An empty journal gives 0 and never counts as trimmed.
    const bool trimmed = oldest > last + 1;
    if (trimmed) {
        QMutexLocker lock(&_library->_mutex);
        for (const std::weak_ptr<QKRecord>& weak : _library->_records) {
            if (const QKRecordRef record = weak.lock())
                modified.append(record->uniqueId());
        }
    }
    while (entries.next()) {
        // Our own entries advance the sequence too, though they contribute no ids.
        last = entries.integer(0);
        if (entries.text(1) == _library->_processToken)
            continue;
        for (const QString& id : split(entries.text(2))) {
            // An id deleted and then added again ends up as added.
            deleted.removeAll(id);
            if (!added.contains(id))
                added.append(id);
        }
        for (const QString& id : split(entries.text(3))) {
            if (!added.contains(id) && !modified.contains(id))
                modified.append(id);
        }
        for (const QString& id : split(entries.text(4))) {
            // If row 11 adds an id and row 13 deletes it, the id ends in none of the lists, since
            // nobody here heard of it.
            const bool wasAdded = added.removeAll(id) > 0;
            modified.removeAll(id);
            if (!wasAdded && !deleted.contains(id))
                deleted.append(id);
        }
    }
    if (entries.failed())
        return false;
    // Moved before the notification is posted, so an observer that saves and thereby re-enters
    // this method starts after these rows.
    _library->_lastSequence = last;
    _dataVersion = version;
    if (added.isEmpty() && modified.isEmpty() && deleted.isEmpty())
        return true;
    // Records not in memory may have moved into a kept range too.
    if (trimmed)
        _library->forgetCachedQueries();

    QKRecordStore store(database);
    QKRecordList addedRecords, modifiedRecords, deletedRecords;
    for (const QString& id : added) {
        if (QKRecordRef record = _library->recordWithUniqueId(id))
            addedRecords.append(record);
    }
    for (const QString& id : modified) {
        QKRecordRef record = _library->cached(id);
        // Held records are refreshed in place, so existing references see the new values; one that
        // cannot be refreshed is treated as deleted from here on.
        if (record && !store.refresh(*record)) {
            deleted.append(id);
            continue;
        }
        if (!record)
            record = _library->recordWithUniqueId(id);
        if (record)
            modifiedRecords.append(record);
    }
    // A removed record this process does not hold is in no kept range: the
    // ranges hold the series they list and what those own.
    QKRecordList reached = addedRecords + modifiedRecords;
    for (const QString& id : deleted) {
        if (QKRecordRef record = _library->cached(id))
            reached.append(record);
    }
    _library->touchOccurrences(reached);
    for (const QString& id : deleted) {
        QMutexLocker lock(&_library->_mutex);
        // The map is keyed by upper-case ids and holds weak pointers, so a deleted record is
        // reported only if something still holds it. The lock ends with each pass and is not held
        // while observers run.
        if (QKRecordRef record = _library->_records.take(id.toUpper()).lock())
            deletedRecords.append(record);
    }
    platform::NotificationCenter::defaultCenter().postNotification(
        QKLibraryRecordsDidChangeExternallyNotification, _library,
        { { QKLibraryAddedRecordsKey, QVariant::fromValue(addedRecords) },
            { QKLibraryModifiedRecordsKey, QVariant::fromValue(modifiedRecords) },
            { QKLibraryDeletedRecordsKey, QVariant::fromValue(deletedRecords) } });
    return true;
}
