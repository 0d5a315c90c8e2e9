// The local library's watchdog.
#include "frameworks/QKDataModel/QKCDLibraryWatchdog.h"

#include "frameworks/QKDataModel/QKDBBackup.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"

#include <QTimer>

namespace {

// An offline library is looked at once per interval. The timer repeats by itself, so a failed
// connect is tried again about 2 seconds later.
constexpr int watchdogIntervalMilliseconds = 2000;

} // namespace

QKCDLibraryWatchdog& QKCDLibraryWatchdog::sharedWatchdog()
{
    // Made on first use. The timer belongs to the thread that makes it and needs that thread's
    // event loop to fire.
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
    sharedWatchdog()._started = true;
    sharedWatchdog().follow();
}

void QKCDLibraryWatchdog::stopWatchdog()
{
    sharedWatchdog()._started = false;
    sharedWatchdog()._timer->stop();
}

bool QKCDLibraryWatchdog::isRunning()
{
    return sharedWatchdog()._started;
}

bool QKCDLibraryWatchdog::isWaitingToReconnect()
{
    return sharedWatchdog()._timer->isActive();
}

void QKCDLibraryWatchdog::follow()
{
    QKLibrary* library = QKLibraryManager::sharedManager().localLibrary();
    // follow() runs many times for the same library. Without the unique connection each run would
    // add another call per signal.
    if (library)
        connect(library, &QKLibrary::onlineChanged, this, &QKCDLibraryWatchdog::follow, Qt::UniqueConnection);
    if (_started && (!library || !library->isConnected())) {
        // Starting an active timer restarts its interval, so repeated signals could keep putting
        // off the next look.
        if (!_timer->isActive())
            _timer->start();
    } else {
        _timer->stop();
    }
}

void QKCDLibraryWatchdog::check()
{
    QKLibrary* library = QKLibraryManager::sharedManager().localLibrary();
    if (!library || library->isConnected() || !library->exists()) {
        follow();
        return;
    }
    // While another process restores, its did-restore notice brings the connection back.
    const QKDBBackupLock lock(QKDBBackup::lockPathForLibrary(library->path()));
    if (lock.isLocked() && !lock.isStale())
        return;
    // The error is not asked for: follow() reads the outcome from isConnected() and leaves the
    // timer running after a failure.
    library->connectWithError(nullptr);
    follow();
}
