// The local library's watchdog.
#include "frameworks/QKDataModel/QKCDLibraryWatchdog.h"

QKCDLibraryWatchdog& QKCDLibraryWatchdog::sharedWatchdog()
{
    static QKCDLibraryWatchdog watchdog;
    return watchdog;
}

QKCDLibraryWatchdog::QKCDLibraryWatchdog() = default;

void QKCDLibraryWatchdog::startWatchdog() { }

void QKCDLibraryWatchdog::stopWatchdog() { }

bool QKCDLibraryWatchdog::isRunning()
{
    return false;
}

void QKCDLibraryWatchdog::check() { }
