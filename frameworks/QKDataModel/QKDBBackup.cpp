// Backups and restores of the local library.
#include "frameworks/QKDataModel/QKDBBackup.h"

#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKNotifications.h"
#include "frameworks/QKDataModel/QKSchema.h"
#include "platform/foundation/FileLock.h"
#include "platform/foundation/FileOperations.h"
#include "platform/foundation/StandardFolders.h"
#include "platform/ipc/DistributedNotificationCenter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <sqlite3.h>
#include <unistd.h>
#include <zlib.h>

// Copies a library database into a backup file, checks backup files, and copies them back into the
// live file. A backup takes the lock, copies the pages into a temporary sibling, compresses that
// if the extension asks for it, syncs it and renames it into place. A restore unpacks and checks
// the backup first, and only then takes the lock, disconnects the library and overwrites its file.
// Both directions share copyPages() and the lock file beside the library, so they exclude each
// other across processes.
const QString QKDBBackupLocalDatabaseWillBackupNotification
    = QStringLiteral("QKDBBackupLocalDatabaseWillBackupNotification");
const QString QKDBBackupLocalDatabaseDidBackupNotification
    = QStringLiteral("QKDBBackupLocalDatabaseDidBackupNotification");
const QString QKDBBackupDidFailWithErrorNotification = QStringLiteral("QKDBBackupDidFailWithErrorNotification");
const QString QKDBBackupProcessIdentifierKey = QStringLiteral("NSApplicationProcessIdentifier");
const QString QKIsAutomaticKey = QStringLiteral("QKIsAutomatic");
const QString QKDBBackupErrorStringKey = QStringLiteral("NSErrorString");
const QString QKDBBackupCompressedExtension = QStringLiteral("dbbackup2");
const QString QKDBBackupPlainExtension = QStringLiteral("dbbackup2u");
const QString QKDBBackupOldExtension = QStringLiteral("dbbackup");
const QString QKCDLibraryErrorDomain = QStringLiteral("QKCDLibraryError");
const QString QKDBBackupErrorDomain = QStringLiteral("QKDBBackupError");

namespace {

// A decompressed backup larger than this is refused rather than filling the disk.
constexpr qint64 maximumBackupSize = qint64(64) << 30;
// Serves both as the busy timeout of each connection and as the deadline for retries in
// copyPages().
constexpr int backupBusyMilliseconds = 15000;

platform::Error backupError(qint64 code, const QString& description)
{
    return platform::Error::withDescription(QKDBBackupErrorDomain, code, description);
}

// A raw connection for the backup API, closed when it goes.
class BackupConnection {
public:
    BackupConnection(const QString& path, int flags)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &_db, flags, nullptr) != SQLITE_OK) {
            // SQLite normally hands out a handle even when opening fails, and the message has to
            // be read from it before it is closed. Afterwards _db is null, which is how callers
            // recognise the failure: they must test handle() before running any SQL.
            _message = _db ? QString::fromUtf8(sqlite3_errmsg(_db)) : QStringLiteral("out of memory");
            sqlite3_close_v2(_db);
            _db = nullptr;
            return;
        }
        sqlite3_busy_timeout(_db, backupBusyMilliseconds);
    }
    ~BackupConnection() { sqlite3_close_v2(_db); }
    BackupConnection(const BackupConnection&) = delete;
    BackupConnection& operator=(const BackupConnection&) = delete;

    sqlite3* handle() const { return _db; }
    QString message() const { return _db ? QString::fromUtf8(sqlite3_errmsg(_db)) : _message; }
    bool execute(const char* sql) const { return sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    // The first column of the first row as text, or a null string.
    QString text(const char* sql) const
    {
        sqlite3_stmt* statement = nullptr;
        QString result;
        // A failed statement, an empty result and an SQL NULL all come out as a null string, while
        // an empty text is merely empty. checkPlainBackup() relies on this to notice a file that
        // cannot be queried.
        if (sqlite3_prepare_v2(_db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        return result;
    }

private:
    sqlite3* _db = nullptr;
    QString _message;
};

// Copies every page of `from` into `to` in one step: the destination is
// written under its write lock in one transaction, the source read in one
// consistent snapshot while others go on writing.
// Answers SQLite's last result: SQLITE_DONE once every page is copied.
int copyPages(const BackupConnection& from, const BackupConnection& to, QString* message)
{
    sqlite3_backup* backup = sqlite3_backup_init(to.handle(), "main", from.handle(), "main");
    if (!backup) {
        *message = to.message();
        // sqlite3_backup_init() leaves its error on the destination connection, so both message
        // and code are read from there.
        return sqlite3_errcode(to.handle());
    }
    int rc = SQLITE_OK;
    QDeadlineTimer deadline(backupBusyMilliseconds);
    do {
        // With -1 a successful step copies all remaining pages and answers SQLITE_DONE. Busy and
        // locked results can be retried on the same backup object; any other error ends the loop.
        // The deadline is looked at only after a step, so at least one attempt is made, and a step
        // that waits for a lock can carry the total beyond the deadline.
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(50);
    } while (rc == SQLITE_OK || ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && !deadline.hasExpired()));
    // Also rolls back the destination's transaction if the copy did not finish, so a failed copy
    // leaves the old content there. The result of the last step is kept in rc for the caller.
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        *message = QString::fromUtf8(sqlite3_errstr(rc));
    return rc;
}

bool gzipFile(const QString& from, const QString& to, platform::Error* error)
{
    // The whole file is held in memory while it is compressed; one above the size limit is refused
    // here.
    const std::optional<QByteArray> data = platform::readRegularFile(from, maximumBackupSize, error);
    if (!data)
        return false;
    const int fd = platform::createFileExclusively(to, error);
    if (fd < 0)
        return false;
    // On success the descriptor belongs to the gzFile and gzclose() closes it. Only when gzdopen()
    // fails is it still ours to close.
    gzFile output = gzdopen(fd, "wb6");
    if (!output) {
        ::close(fd);
        platform::setError(error, platform::posixError(ENOMEM, to));
        return false;
    }
    bool ok = true;
    constexpr qsizetype chunk = 1 << 20;
    // Goes through the data in pieces of 1 MiB, because gzwrite() takes an unsigned length and
    // answers an int. A file of 2.5 MiB is written as 1, 1 and 0.5 MiB; a short count stops the
    // loop.
    for (qsizetype at = 0; ok && at < data->size(); at += chunk) {
        const qsizetype length = std::min(chunk, data->size() - at);
        ok = gzwrite(output, data->constData() + at, unsigned(length)) == int(length);
    }
    // Closing writes out what zlib still buffers, so a full disk may show up only here. It is done
    // after a failed write too, to release the descriptor.
    const bool closed = gzclose(output) == Z_OK;
    if (!ok || !closed) {
        platform::setError(error, platform::posixError(EIO, QStringLiteral("%2 could not be written: %1"), to));
        return false;
    }
    return true;
}

// Undoes gzip into a new file; false for a file that is not gzip or is cut short.
bool gunzipFile(const QString& from, const QString& to, platform::Error* error)
{
    const QByteArray name = QFile::encodeName(from);
    gzFile input = gzopen(name.constData(), "rb");
    if (!input) {
        platform::setError(error, platform::posixError(errno ? errno : ENOMEM, from));
        return false;
    }
    QFile output(to);
    const int fd = platform::createFileExclusively(to, error);
    // AutoCloseHandle passes the descriptor to the QFile, which closes it with the output.
    if (fd < 0 || !output.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        gzclose(input);
        return false;
    }
    bool ok = true;
    qint64 total = 0;
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (;;) {
        const int read = gzread(input, chunk.data(), unsigned(chunk.size()));
        if (read < 0) {
            ok = false;
            break;
        }
        if (read == 0)
            break;
        total += read;
        // The limit applies to the unpacked bytes, since a small file can expand enormously. It is
        // tested before the write, so the chunk that would cross it does not reach the disk.
        if (total > maximumBackupSize || output.write(chunk.constData(), read) != read) {
            ok = false;
            break;
        }
    }
    int errorNumber = Z_OK;
    // A file that is cut short can still deliver its bytes and then an ordinary end; zlib reports
    // the missing rest only through its error state. That has to be asked for before gzclose()
    // frees the input.
    gzerror(input, &errorNumber);
    const bool closed = gzclose(input) == Z_OK;
    ok = ok && errorNumber == Z_OK && closed;
    output.close();
    if (!ok)
        platform::setError(error, backupError(QKDBBackupDamagedError,
            QStringLiteral("The backup “%1” is damaged.").arg(QFileInfo(from).fileName())));
    return ok;
}

bool isCompressedBackup(const QString& path)
{
    // Only the part after the last dot counts, compared with case: “a.b.dbbackup2” is compressed,
    // while every other extension is taken for a plain SQLite file.
    return QFileInfo(path).suffix() == QKDBBackupCompressedExtension;
}

QVariantMap noticeInfo(bool automatic)
{
    return { { QKDBBackupProcessIdentifierKey, qint64(QCoreApplication::applicationPid()) },
        { QKIsAutomaticKey, automatic } };
}

void post(const QString& name, const QVariantMap& info)
{
    platform::DistributedNotificationCenter& center = platform::DistributedNotificationCenter::defaultCenter();
    center.postNotification(name, QString(), info);
    center.flush();
}

// The backup as a plain SQLite file: the file itself, or a private
// decompressed copy that the caller removes.
struct PlainBackup {
    QString path;
    // True only for our own decompressed copy. For a plain backup the path is the user's file
    // itself, which the destructor must leave alone.
    bool temporary = false;
    ~PlainBackup()
    {
        if (temporary)
            platform::removeItemAtPath(path);
    }
};

bool plainBackup(const QString& path, PlainBackup* plain, platform::Error* error)
{
    if (!QFileInfo(path).isFile()) {
        platform::setError(error, platform::posixError(ENOENT, path));
        return false;
    }
    if (!isCompressedBackup(path)) {
        plain->path = path;
        return true;
    }
    const QString folder = platform::temporaryFolder(error);
    if (folder.isEmpty())
        return false;
    plain->path = platform::siblingTemporaryPath(folder + QStringLiteral("/restore"), QStringLiteral("restore"));
    if (!gunzipFile(path, plain->path, error)) {
        // The flag is not set yet at this point, so the partial copy has to be removed here rather
        // than by the destructor.
        platform::removeItemAtPath(plain->path);
        plain->path.clear();
        return false;
    }
    plain->temporary = true;
    return true;
}

// A backup file read as it is: nothing written beside it, no lock.
QString immutableUri(const QString& path)
{
    // Slashes stay as they are, but characters with a meaning in a URI are escaped, or a “?” in a
    // file name would end the path early. “/a b?.dbbackup2u” becomes
    // “file:/a%20b%3F.dbbackup2u?immutable=1”. The connection needs SQLITE_OPEN_URI for this to be
    // read as a URI.
    return QStringLiteral("file:%1?immutable=1").arg(QString::fromUtf8(QUrl::toPercentEncoding(path, "/")));
}

// Ours, not newer, and sound.
bool checkPlainBackup(const QString& plainPath, const QString& shownName, platform::Error* error)
{
    BackupConnection backup(immutableUri(plainPath), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    if (!backup.handle()) {
        platform::setError(error, backupError(QKDBBackupNotABackupError,
            QStringLiteral("The file “%1” is not a backup of this program.").arg(shownName)));
        return false;
    }
    // SQLite reads the file only when it is first queried, so a file that is no database usually
    // opens without complaint and fails here. If the schema cannot be read either, it counts as
    // not a backup; if only the integrity check fails, it counts as damaged.
    const QString integrity = backup.text("PRAGMA integrity_check");
    if (integrity.isNull() && backup.text("SELECT count(*) FROM sqlite_master").isNull()) {
        platform::setError(error, backupError(QKDBBackupNotABackupError,
            QStringLiteral("The file “%1” is not a backup of this program.").arg(shownName)));
        return false;
    }
    if (integrity != QLatin1String("ok")) {
        platform::setError(error, backupError(QKDBBackupDamagedError,
            QStringLiteral("The backup “%1” is damaged.").arg(shownName)));
        return false;
    }
    // A sound database of another program may lack this table or row; the query then gives a null
    // string, which is compared like any other value.
    if (backup.text("SELECT value FROM qk_meta WHERE key='format'") != qkLibraryFormatName()) {
        platform::setError(error, backupError(QKDBBackupNotABackupError,
            QStringLiteral("The file “%1” is not a backup of this program.").arg(shownName)));
        return false;
    }
    bool numeric = false;
    const int version = backup.text("PRAGMA user_version").toInt(&numeric);
    // Accepts 1 up to the current model version. SQLite reports 0 for a database in which no
    // version was ever set, so 0 is refused as well.
    if (!numeric || version <= 0 || version > qkCurrentModelVersion()) {
        platform::setError(error, backupError(QKDBBackupNewerModelError,
            QStringLiteral("The backup “%1” was made by a newer version of this program.").arg(shownName)));
        return false;
    }
    return true;
}

bool setAsideDamagedLibrary(const QString& path, QString* message)
{
    // The side files have to go along with the database: a write-ahead log left at the old path
    // could be taken for that of the new file. Missing files are skipped. The first failure stops
    // the loop, and what was moved before it stays moved.
    for (const QString& suffix : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") }) {
        platform::Error error;
        if (platform::itemExists(path + suffix)
            && !platform::moveItemAside(path + suffix, QStringLiteral(" (damaged)"), &error)) {
            *message = error.localizedDescription();
            return false;
        }
    }
    return true;
}

// Connections that stayed open read the journal from where they were: the
// restored journal starts after that, with one entry past a gap, which tells
// them that everything may have changed.
void restartJournal(const BackupConnection& database, qint64 sequenceBefore)
{
    const qint64 restored = database.text("SELECT coalesce(max(seq), 0) FROM qk_journal").toLongLong();
    // The start lies above both histories. With 120 before and 80 in the backup it is 121: the
    // sequence is set to 121 and the new entry gets 122, so a reader that stopped at 120 finds 121
    // missing.
    const qint64 start = std::max(sequenceBefore, restored) + 1;
    // SQLite adds a table's row to sqlite_sequence on its first insert, so the UPDATE finds
    // nothing if the journal was never written to. The conditional INSERT covers that case.
    const QByteArray sql = QStringLiteral(
        "BEGIN IMMEDIATE; DELETE FROM qk_journal;"
        "UPDATE sqlite_sequence SET seq = %1 WHERE name = 'qk_journal';"
        "INSERT INTO sqlite_sequence(name, seq) SELECT 'qk_journal', %1"
        "  WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'qk_journal');"
        "INSERT INTO qk_journal(process, added, modified, deleted) VALUES ('restore', '', '', '');"
        "COMMIT")
                               .arg(start)
                               .toUtf8();
    // Execution stops at the first statement that fails, which can leave the transaction open; the
    // rollback ends it and keeps the journal as it was copied.
    if (!database.execute(sql.constData()))
        database.execute("ROLLBACK");
}

} // namespace

QKDBBackupLock::QKDBBackupLock(QString path)
    : _path(std::move(path))
{
}

QKDBBackupLock::~QKDBBackupLock()
{
    unlock();
}

bool QKDBBackupLock::tryLock(platform::Error* error)
{
    // Holds are not counted: a second call succeeds at once, and a single unlock() ends them all.
    if (_held)
        return true;
    const QString folder = QFileInfo(_path).absolutePath();
    if (!platform::ensureFolder(folder, error))
        return false;
    // Kept in a local variable until the pid is written, so that a failure on the way leaves _held
    // empty.
    auto lock = std::make_unique<platform::FileLock>(_path);
    if (!lock->tryLock()) {
        platform::setError(error, backupError(QKDBBackupBusyError,
            QStringLiteral("Another program is backing up or restoring the database.")));
        return false;
    }
    // The flock is the lock; the pid says who holds it.
    QFile file(_path);
    // Opening truncates the file, so it has to come after the flock is taken; otherwise a refused
    // attempt would erase the pid of the live holder.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n') < 0 || !file.flush()) {
        platform::setError(error, platform::posixError(EIO, QStringLiteral("%2 could not be written: %1"), _path));
        return false;
    }
    _held = std::move(lock);
    return true;
}

void QKDBBackupLock::unlock()
{
    if (!_held)
        return;
    // Emptied, never removed: a process that opened the file meanwhile must
    // not end up holding a lock on a file no longer at the path.
    QFile(_path).resize(0);
    // Released only after the file was emptied. In the opposite order, another process could take
    // the lock and write its pid in between, and we would wipe it.
    _held.reset();
}

bool QKDBBackupLock::isHeldHere() const
{
    return _held != nullptr;
}

bool QKDBBackupLock::isLocked() const
{
    // Looks at the file's size alone, so it cannot tell a live holder from a dead one; isStale()
    // does that.
    const QFileInfo file(_path);
    return file.isFile() && file.size() > 0;
}

bool QKDBBackupLock::isStale() const
{
    // A lock held by this object is live by definition, and an empty file has no holder to have
    // died.
    if (_held || !isLocked())
        return false;
    // A pid is present, so if the flock can be had, its writer no longer holds it. The probe lives
    // only for this call.
    platform::FileLock probe(_path);
    return probe.tryLock();
}

qint64 QKDBBackupLock::holderProcessIdentifier() const
{
    const std::optional<QByteArray> data = platform::readRegularFile(_path, 64);
    bool ok = false;
    // “4711\n” gives 4711. A missing or empty file, other text, zero and negative numbers all give
    // -1.
    const qint64 pid = data ? data->trimmed().toLongLong(&ok) : -1;
    return ok && pid > 0 ? pid : -1;
}

void QKDBBackupLock::breakLock()
{
    // The test also protects a lock held by this object, for which isStale() answers false.
    if (isStale())
        QFile(_path).resize(0);
}

QKDBBackupLock& QKDBBackup::backupLock()
{
    // One object for the whole process, created on first use; the library path is looked up only
    // then.
    static QKDBBackupLock lock(lockPathForLibrary(QKLibraryManager::localLibraryPath()));
    return lock;
}

QString QKDBBackup::lockPathForLibrary(const QString& libraryPath)
{
    return libraryPath + QStringLiteral(".backuplock");
}

bool QKDBBackup::backupLibraryAtPath(
    const QString& libraryPath, const QString& destination, bool automatic, platform::Error* error)
{
    QKDBBackupLock ownLock(lockPathForLibrary(libraryPath));
    // For the local library the shared object is used, so backupLock().isHeldHere() is true during
    // the work. If the caller already held it, tryLock() succeeds and the unlock() below releases
    // it all the same. The paths are compared as plain strings.
    QKDBBackupLock& lock = libraryPath == QKLibraryManager::localLibraryPath() ? backupLock() : ownLock;
    if (!lock.tryLock(error))
        return false;
    post(QKDBBackupLocalDatabaseWillBackupNotification, noticeInfo(automatic));

    platform::Error failure;
    // Placed beside the destination because rename() works only within one file system.
    const QString snapshot = platform::siblingTemporaryPath(destination, QStringLiteral("snapshot"));
    QString written;
    {
        // The block ends before the snapshot is compressed or renamed, so both connections are
        // closed by then.
        BackupConnection from(libraryPath, SQLITE_OPEN_READONLY);
        BackupConnection to(snapshot, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE);
        QString message;
        // Copied pages include the header, and with it the write-ahead mode of a source that uses
        // it. Switching the journal mode makes the snapshot a single file that needs no log beside
        // it.
        if (!from.handle() || !to.handle())
            message = from.handle() ? to.message() : from.message();
        else if (copyPages(from, to, &message) == SQLITE_DONE && !to.execute("PRAGMA journal_mode=DELETE"))
            message = to.message();
        if (!message.isEmpty())
            failure = backupError(QKDBBackupWriteError, QStringLiteral("The database could not be backed up: %1").arg(message));
    }
    if (failure.isNull() && isCompressedBackup(destination)) {
        written = platform::siblingTemporaryPath(destination, QStringLiteral("backup"));
        gzipFile(snapshot, written, &failure);
        platform::removeItemAtPath(snapshot);
    } else {
        // Reached for plain backups and after a failed copy; in both cases the snapshot is the
        // file that the steps below rename or remove.
        written = snapshot;
    }
    // The content is synced before the rename and the folder after it, so that a power cut should
    // not leave the destination's name on a half-written file.
    if (failure.isNull())
        platform::syncItem(written, &failure);
    if (failure.isNull() && ::rename(QFile::encodeName(written).constData(), QFile::encodeName(destination).constData()) != 0)
        failure = platform::posixError(errno, QStringLiteral("The backup %2 could not be written: %1"), destination);
    if (failure.isNull())
        platform::syncFolder(QFileInfo(destination).absolutePath());
    else
        platform::removeItemAtPath(written);
    // Released before the outcome is announced, so a program that reacts to the notice can take
    // the lock at once.
    lock.unlock();

    if (!failure.isNull()) {
        QVariantMap info = noticeInfo(automatic);
        info.insert(QKDBBackupErrorStringKey, failure.localizedDescription());
        post(QKDBBackupDidFailWithErrorNotification, info);
        platform::setError(error, failure);
        return false;
    }
    post(QKDBBackupLocalDatabaseDidBackupNotification, noticeInfo(automatic));
    return true;
}

bool QKDBBackup::checkBackupAtPath(const QString& path, platform::Error* error)
{
    // Owns the decompressed copy, if there is one, and removes it when the check returns.
    PlainBackup plain;
    return plainBackup(path, &plain, error) && checkPlainBackup(plain.path, QFileInfo(path).fileName(), error);
}

bool QKDBBackup::restoreLibrary(QKLibrary& library, const QString& backupPath, platform::Error* error)
{
    // Unpacking and checking come before the lock, the notice and the disconnect, so a refused
    // backup leaves the library connected and other programs undisturbed.
    PlainBackup plain;
    if (!plainBackup(backupPath, &plain, error) || !checkPlainBackup(plain.path, QFileInfo(backupPath).fileName(), error))
        return false;
    QKDBBackupLock ownLock(lockPathForLibrary(library.path()));
    QKDBBackupLock& lock = library.path() == QKLibraryManager::localLibraryPath() ? backupLock() : ownLock;
    if (!lock.tryLock(error))
        return false;

    post(QKDBBackupLocalDatabaseWillRestoreNotification, noticeInfo(false));
    // The library's own connection has to be gone before the file beneath it is overwritten.
    library.disconnect();
    QString message;
    {
        BackupConnection from(immutableUri(plain.path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
        // The live file is overwritten page by page inside one write
        // transaction: connections of other processes never see half of it.
        const auto restoreInto = [&] {
            BackupConnection to(library.path(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            if (!from.handle() || !to.handle()) {
                // The result is neither of the two codes that have the library set aside below, so
                // a file that merely cannot be opened stays where it is.
                message = from.handle() ? to.message() : from.message();
                return SQLITE_CANTOPEN;
            }
            // Read before the copy, which replaces the journal along with everything else. If
            // there is no journal to read, the null text converts to 0.
            const qint64 before = to.text("SELECT coalesce(max(seq), 0) FROM qk_journal").toLongLong();
            const int rc = copyPages(from, to, &message);
            if (rc == SQLITE_DONE)
                restartJournal(to, before);
            return rc;
        };
        const int rc = restoreInto();
        // A damaged file, which nothing can be connected to, is kept aside for
        // the user and the backup becomes a new file in its place.
        if ((rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) && setAsideDamagedLibrary(library.path(), &message)) {
            // The first attempt left its error here, and a message that is not empty counts as a
            // failed restore below. The second attempt finds no file and creates one.
            message.clear();
            restoreInto();
        }
    }
    platform::Error reconnectError;
    // Done after a failed copy too, so that the library is not left disconnected on purpose.
    library.connectWithError(&reconnectError);
    lock.unlock();
    // Posted whether or not the copy succeeded, so programs that paused on the will-restore notice
    // hear of the end. The failure itself goes to the caller.
    post(QKDBBackupLocalDatabaseDidRestoreNotification, noticeInfo(false));
    if (!message.isEmpty()) {
        platform::setError(error, backupError(QKDBBackupRestoreError,
            QStringLiteral("The backup could not be restored: %1").arg(message)));
        return false;
    }
    return true;
}
