// The sync launcher.
#include "frameworks/QKDataModelGUI/QKSyncLauncher.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Processes.h"
#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <unistd.h>

// Starts the sync tool as a separate process, either at once through doSync or after a quiet spell
// through doSyncWhenIdle. A request arms a single-shot timer and puts an event filter on the
// application; user input restarts the timer, and when it runs out the filter comes off and doSync
// takes over. Both ways ask isSyncing first, so a tool that already runs is not started again.
// Flags for the next sync go into the tool's own settings domain.
const QString QKSyncToolDomain = QStringLiteral("com.varimel.Tandrel");

namespace {

const QString syncToolName = QStringLiteral("Tandrel");

// bin/Tandrel: beside this program, or from libexec/<App>/ two folders up.
QString syncToolPath()
{
    // The first match wins. From /opt/suite/libexec/App the second candidate is
    // /opt/suite/bin/Tandrel once canonicalFilePath has resolved the dots.
    const QDir here(QCoreApplication::applicationDirPath());
    for (const QString& candidate :
        { here.filePath(syncToolName), here.filePath(QStringLiteral("../../bin/") + syncToolName) }) {
        const QFileInfo program(candidate);
        if (program.isFile() && program.isExecutable())
            return program.canonicalFilePath();
    }
    return {};
}

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        return true;
    default:
        return false;
    }
}

void setToolFlag(const QString& key)
{
    platform::UserDefaults settings(QKSyncToolDomain);
    settings.setBool(true, key);
    settings.synchronize();
}

} // namespace

QKSyncLauncher& QKSyncLauncher::sharedLauncher()
{
    static QKSyncLauncher launcher;
    return launcher;
}

QKSyncLauncher::QKSyncLauncher()
    : _idleTimer(new QTimer(this))
{
    _idleTimer->setSingleShot(true);
    _idleTimer->setInterval(idleSeconds * 1000);
    connect(_idleTimer, &QTimer::timeout, this, &QKSyncLauncher::idleTimeReached);
}

void QKSyncLauncher::doSyncWhenIdle()
{
    // The filter goes on only with the first request. Later ones just restart the timer, so three
    // saves a second apart end in one sync.
    if (!_syncRequested && QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
    _syncRequested = true;
    _idleTimer->start();
}

bool QKSyncLauncher::eventFilter(QObject* watched, QEvent* event)
{
    if (_syncRequested && isUserInput(event->type()))
        _idleTimer->start();
    // The base class returns false, so the input still reaches its target.
    return QObject::eventFilter(watched, event);
}

void QKSyncLauncher::idleTimeReached()
{
    if (!_syncRequested)
        return;
    // A sync that runs may have started before the save: ask again once it ends.
    if (isSyncing()) {
        // The request and the filter stay in place, so input during this new wait still puts the
        // sync off.
        _idleTimer->start();
        return;
    }
    // The request is used up before the start: if the tool is missing or fails to start, nothing
    // tries again until the next call.
    _syncRequested = false;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    doSync();
}

void QKSyncLauncher::doSync()
{
    if (isSyncing())
        return;
    const QString program = _toolPath.isEmpty() ? syncToolPath() : _toolPath;
    if (program.isEmpty()) {
        platform::logWarning(QStringLiteral("The sync tool %1 is not installed.").arg(syncToolName));
        return;
    }
    // Detached, so the tool keeps running when this program quits.
    const bool started = _starter ? _starter(program) : QProcess::startDetached(program, {});
    if (!started)
        platform::logWarning(QStringLiteral("The sync tool %1 could not be started.").arg(program));
}

bool QKSyncLauncher::isSyncing() const
{
    if (_runningCheck)
        return _runningCheck();
    // Counts this user's processes only; another user's sync does not hold this one back.
    return platform::numberOfRunningProcessesWithName(syncToolName, ::getuid()) > 0;
}

void QKSyncLauncher::refreshEverythingOnNextSync()
{
    setToolFlag(QStringLiteral("DoSlowSync"));
}

void QKSyncLauncher::pushCalendarOrderChangeOnNextSync()
{
    setToolFlag(QStringLiteral("PushCalendarOrderChange"));
}

void QKSyncLauncher::setStarterForTesting(Starter starter)
{
    _starter = std::move(starter);
}

void QKSyncLauncher::setRunningCheckForTesting(RunningCheck check)
{
    _runningCheck = std::move(check);
}

void QKSyncLauncher::setIdleIntervalForTesting(int milliseconds)
{
    // Zero or less restores the default, 10 * 1000 = 10000 milliseconds.
    _idleTimer->setInterval(milliseconds > 0 ? milliseconds : idleSeconds * 1000);
}

void QKSyncLauncher::setToolPathForTesting(const QString& path)
{
    _toolPath = path;
}
