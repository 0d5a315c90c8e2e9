// The local library's watchdog.
#include "frameworks/QKDataModel/QKCDLibraryWatchdog.h"

#include "frameworks/QKDataModel/QKDBBackup.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"

#include <QTimer>

namespace {

constexpr int watchdogIntervalMilliseconds = 2000;

} // namespace

QKCDLibraryWatchdog& QKCDLibraryWatchdog::sharedWatchdog()
{
    static QKCDLibraryWatchdog watchdog;
    return watchdog;
}

QKCDLibraryWatchdog::QKCDLibraryWatchdog()
    : _timer(new QTimer(this))
{
    _timer->setInterval(watchdogIntervalMilliseconds);
    connect(_timer, &QTimer::timeout, this, &QKCDLibraryWatchdog::check);
}

void QKCDLibraryWatchdog::startWatchdog()
{
    sharedWatchdog()._timer->start();
}

void QKCDLibraryWatchdog::stopWatchdog()
{
    sharedWatchdog()._timer->stop();
}

bool QKCDLibraryWatchdog::isRunning()
{
    return sharedWatchdog()._timer->isActive();
}

void QKCDLibraryWatchdog::check()
{
    QKLibrary* library = QKLibraryManager::sharedManager().localLibrary();
    if (!library || library->isConnected() || !library->exists())
        return;
    // While another process restores, its did-restore notice brings the connection back.
    const QKDBBackupLock lock(QKDBBackup::lockPathForLibrary(library->path()));
    if (lock.isLocked() && !lock.isStale())
        return;
    library->connectWithError(nullptr);
}
