// Backups and restores of the local library.
#include "frameworks/QKDataModel/QKDBBackup.h"

#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "platform/foundation/FileLock.h"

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

QKDBBackupLock::QKDBBackupLock(QString path)
    : _path(std::move(path))
{
}

QKDBBackupLock::~QKDBBackupLock() = default;

bool QKDBBackupLock::tryLock(platform::Error*)
{
    return false;
}

void QKDBBackupLock::unlock() { }

bool QKDBBackupLock::isHeldHere() const
{
    return _held != nullptr;
}

bool QKDBBackupLock::isLocked() const
{
    return false;
}

bool QKDBBackupLock::isStale() const
{
    return false;
}

qint64 QKDBBackupLock::holderProcessIdentifier() const
{
    return -1;
}

void QKDBBackupLock::breakLock() { }

QKDBBackupLock& QKDBBackup::backupLock()
{
    static QKDBBackupLock lock(lockPathForLibrary(QKLibraryManager::localLibraryPath()));
    return lock;
}

QString QKDBBackup::lockPathForLibrary(const QString& libraryPath)
{
    return libraryPath + QStringLiteral(".backuplock");
}

bool QKDBBackup::backupLibraryAtPath(const QString&, const QString&, bool, platform::Error*)
{
    return false;
}

bool QKDBBackup::checkBackupAtPath(const QString&, platform::Error*)
{
    return false;
}

bool QKDBBackup::restoreLibrary(QKLibrary&, const QString&, platform::Error*)
{
    return false;
}
