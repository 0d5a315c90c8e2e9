// A private session bus.
#include "platform/ipc/PrivateSessionBus.h"

namespace platform {

PrivateSessionBus::PrivateSessionBus()
{
    // With an address already set, the member process is never started, so the destructor has
    // nothing to stop.
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    // Without --nofork the daemon could detach, and the destructor would have no child left to
    // terminate.
    _daemon.start(QStringLiteral("dbus-daemon"),
        { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1") });
    if (!_daemon.waitForStarted(5000))
        return;
    // The address may arrive in pieces, so reading goes on until the newline or a wait without
    // output.
    QByteArray line;
    while (!line.endsWith('\n') && _daemon.waitForReadyRead(5000))
        line += _daemon.readLine();
    const QByteArray address = line.trimmed();
    if (!address.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
}

PrivateSessionBus::~PrivateSessionBus()
{
    if (_daemon.state() != QProcess::NotRunning) {
        _daemon.terminate();
        _daemon.waitForFinished(2000);
    }
}

QString PrivateSessionBus::address() const
{
    return qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
}

} // namespace platform
