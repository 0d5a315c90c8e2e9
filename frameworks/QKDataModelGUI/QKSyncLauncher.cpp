// The sync launcher.
#include "frameworks/QKDataModelGUI/QKSyncLauncher.h"

const QString QKSyncToolDomain = QStringLiteral("com.varimel.Tandrel");

QKSyncLauncher& QKSyncLauncher::sharedLauncher()
{
    static QKSyncLauncher launcher;
    return launcher;
}

QKSyncLauncher::QKSyncLauncher() = default;

void QKSyncLauncher::doSyncWhenIdle() { }

void QKSyncLauncher::doSync() { }

bool QKSyncLauncher::isSyncing() const
{
    return false;
}

void QKSyncLauncher::refreshEverythingOnNextSync() { }

void QKSyncLauncher::pushCalendarOrderChangeOnNextSync() { }

void QKSyncLauncher::setStarterForTesting(Starter starter)
{
    _starter = std::move(starter);
}

void QKSyncLauncher::setRunningCheckForTesting(RunningCheck check)
{
    _runningCheck = std::move(check);
}

void QKSyncLauncher::setIdleIntervalForTesting(int) { }

bool QKSyncLauncher::eventFilter(QObject* watched, QEvent* event)
{
    return QObject::eventFilter(watched, event);
}

void QKSyncLauncher::idleTimeReached() { }
