/*
 * Runs a private X server and a window manager as child processes, and looks at the screen through
 * command-line tools. A successful start() has to come before screenshot() and
 * showsWindowTitled(), because both pass the display name stored there to their tools as DISPLAY.
 * That variable is set only in the environment of each child, so the calling process keeps its own
 * display. All waits block the calling thread and have time limits.
 */
#include "testing/journey/VirtualDisplay.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>

namespace journey {
namespace {

// Asks the process to end and kills it if it is still running after three seconds. A null pointer
// is accepted because the destructor also runs when start() was not called or gave up early.
void stop(QProcess* process)
{
    if (!process || process->state() == QProcess::NotRunning)
        return;
    process->terminate();
    if (!process->waitForFinished(3000)) {
        process->kill();
        process->waitForFinished(3000);
    }
}

// The window manager sets this property on the root window once it manages it.
bool windowManagerIsRunning(const QString& display)
{
    QProcess query;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    query.setProcessEnvironment(environment);
    query.start(
        QStringLiteral("xprop"), { QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK") });
    query.waitForFinished(5000);
    // The output is checked as well as the exit code, since xprop prints a window id only when the
    // property is set.
    return query.exitCode() == 0 && query.readAllStandardOutput().contains("window id");
}

} // namespace

// The window manager goes first because it is a client of the server and would otherwise lose its
// display while running.
VirtualDisplay::~VirtualDisplay()
{
    stop(_windowManager.get());
    stop(_server.get());
}

// On failure, whatever was already started stays in the members until the destructor stops it. The
// name is set before the window manager is up, so a filled name does not prove success.
bool VirtualDisplay::start(QString* error)
{
    _server = std::make_unique<QProcess>();
    // Standard error stays apart so that server messages cannot mix with the display number, and
    // can be quoted in the error text.
    _server->setProcessChannelMode(QProcess::SeparateChannels);
    // -displayfd 1: the server chooses a free display and writes its number.
    _server->start(QStringLiteral("Xvfb"),
        { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
            QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp") });
    if (!_server->waitForStarted(5000)) {
        *error = QStringLiteral("Xvfb does not start: ") + _server->errorString();
        return false;
    }
    QByteArray number;
    const QDeadlineTimer deadline(10000);
    // The number may arrive in pieces, and only the newline shows that it is complete: "99\n"
    // becomes ":99" below. The short wait lets the loop notice a server that exits early.
    while (!number.contains('\n') && !deadline.hasExpired() && _server->state() == QProcess::Running) {
        _server->waitForReadyRead(200);
        number += _server->readAllStandardOutput();
    }
    if (!number.contains('\n')) {
        *error = QStringLiteral("Xvfb names no display: ")
            + QString::fromLocal8Bit(_server->readAllStandardError());
        return false;
    }
    _name = QLatin1Char(':') + QString::fromLatin1(number.trimmed());

    _windowManager = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), _name);
    _windowManager->setProcessEnvironment(environment);
    _windowManager->setStandardOutputFile(QProcess::nullDevice());
    _windowManager->setStandardErrorFile(QProcess::nullDevice());
    _windowManager->start(QStringLiteral("openbox"), { QStringLiteral("--sm-disable") });
    if (!_windowManager->waitForStarted(5000)) {
        *error = QStringLiteral("openbox does not start: ") + _windowManager->errorString();
        return false;
    }
    const QDeadlineTimer managed(10000);
    // A started process does not yet manage windows, so the root window is polled until it does.
    // The first query is made before the deadline is looked at.
    while (!windowManagerIsRunning(_name)) {
        if (managed.hasExpired() || _windowManager->state() != QProcess::Running) {
            *error = QStringLiteral("openbox does not manage the screen");
            return false;
        }
        QThread::msleep(100);
    }
    return true;
}

bool VirtualDisplay::screenshot(const QString& path) const
{
    QProcess grab;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), _name);
    grab.setProcessEnvironment(environment);
    grab.start(QStringLiteral("import"), { QStringLiteral("-window"), QStringLiteral("root"), path });
    return grab.waitForFinished(15000) && grab.exitCode() == 0;
}

bool VirtualDisplay::showsWindowTitled(const QString& title) const
{
    // Gives an empty string when the tool fails or takes too long, which then matches nothing and
    // counts as not shown.
    const auto windowInfo = [this](const QStringList& arguments) {
        QProcess info;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), _name);
        info.setProcessEnvironment(environment);
        info.start(QStringLiteral("xwininfo"), arguments);
        return info.waitForFinished(15000) && info.exitCode() == 0
            ? QString::fromUtf8(info.readAllStandardOutput())
            : QString();
    };
    // Programs' windows carry a class; the window manager's frames and Qt's helpers do not.
    const QRegularExpression client(
        QStringLiteral("^\\s*(0x[0-9a-f]+) \"%1\": \\(\"").arg(QRegularExpression::escape(title)),
        QRegularExpression::MultilineOption);
    QRegularExpressionMatchIterator windows
        = client.globalMatch(windowInfo({ QStringLiteral("-root"), QStringLiteral("-tree") }));
    while (windows.hasNext()) {
        // The tree also lists windows that are not mapped, so each candidate is asked for its own
        // state. The search goes on after a hidden one, as several windows can share a title.
        if (windowInfo({ QStringLiteral("-id"), windows.next().captured(1) })
                .contains(QLatin1String("IsViewable")))
            return true;
    }
    return false;
}

} // namespace journey
