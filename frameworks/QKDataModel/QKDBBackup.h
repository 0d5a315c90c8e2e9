// Backups of the local library: a consistent snapshot taken by SQLite's online
// backup while other processes keep working, plain (".dbbackup2u") or gzip
// (".dbbackup2"), and restores that copy a checked backup into the live file
// in one locked step. A lock file beside the library names the process that
// backs up or restores; every step is announced to the user's other programs.
#pragma once

#include "platform/foundation/Error.h"

#include <QString>

#include <memory>

class QKLibrary;

namespace platform {
class FileLock;
}

// Distributed notifications of the backup facility.
extern const QString QKDBBackupLocalDatabaseWillBackupNotification;
extern const QString QKDBBackupLocalDatabaseDidBackupNotification;
extern const QString QKDBBackupDidFailWithErrorNotification;
// QKDBBackupLocalDatabaseWillRestoreNotification and ...DidRestoreNotification: QKNotifications.h.

// Their user info.
extern const QString QKDBBackupProcessIdentifierKey; // "NSApplicationProcessIdentifier" (integer)
extern const QString QKIsAutomaticKey; // "QKIsAutomatic" (boolean)
extern const QString QKDBBackupErrorStringKey; // "NSErrorString" (string)

extern const QString QKDBBackupCompressedExtension; // "dbbackup2"
extern const QString QKDBBackupPlainExtension; // "dbbackup2u"
extern const QString QKDBBackupOldExtension; // "dbbackup"

// Errors of the library's connection ("QKCDLibraryError").
extern const QString QKCDLibraryErrorDomain;
enum QKCDLibraryErrorCode : qint64 {
    QKCDLibraryBackupLockedError = 3, // a backup lock left by a process that is gone
};

// Errors of backups and restores ("QKDBBackupError").
extern const QString QKDBBackupErrorDomain;
enum QKDBBackupErrorCode : qint64 {
    QKDBBackupBusyError = 1, // another process backs up or restores
    QKDBBackupWriteError = 2,
    QKDBBackupNotABackupError = 3, // not a backup of this data model
    QKDBBackupNewerModelError = 4, // made by a newer data model
    QKDBBackupDamagedError = 5, // fails the integrity check
    QKDBBackupRestoreError = 6,
};

// The lock file "<library>.backuplock": while locked it holds the pid of its
// holder, who also keeps an flock on it, so a holder that died leaves a stale
// pid behind. Unlocked, the file is empty.
class QKDBBackupLock {
public:
    explicit QKDBBackupLock(QString path);
    ~QKDBBackupLock();
    QKDBBackupLock(const QKDBBackupLock&) = delete;
    QKDBBackupLock& operator=(const QKDBBackupLock&) = delete;

    const QString& path() const { return _path; }
    // Takes the lock for this process and writes its pid; false while another
    // live process holds it. A stale lock is taken over.
    bool tryLock(platform::Error* error = nullptr);
    void unlock();
    bool isHeldHere() const;
    // A pid is in the lock file (held, or left behind).
    bool isLocked() const;
    // Left behind by a process that is gone.
    bool isStale() const;
    // The pid written in the file, or -1.
    qint64 holderProcessIdentifier() const;
    // Clears a stale lock; a live holder's lock stays.
    void breakLock();

private:
    QString _path;
    std::unique_ptr<platform::FileLock> _held;
};

class QKDBBackup {
public:
    // The lock of the local library.
    static QKDBBackupLock& backupLock();
    static QString lockPathForLibrary(const QString& libraryPath);

    // Writes a snapshot of the library file to `destination` (written beside
    // as a temporary file, then renamed); gzip when the extension is
    // "dbbackup2". Posts will-backup, then did-backup or did-fail.
    static bool backupLibraryAtPath(
        const QString& libraryPath, const QString& destination, bool automatic, platform::Error* error = nullptr);

    // Whether the file is a backup this data model can restore: ours, not
    // newer, integrity ok. Changes nothing.
    static bool checkBackupAtPath(const QString& path, platform::Error* error = nullptr);

    // Checks the backup, then: will-restore notice, the library disconnected,
    // the backup copied into the live file under the lock in one step,
    // reconnected, did-restore notice. A refused file changes nothing.
    static bool restoreLibrary(QKLibrary& library, const QString& backupPath, platform::Error* error = nullptr);
};
