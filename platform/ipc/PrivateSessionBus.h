// A session bus of our own for tests and tools that run where no session
// exists (CI): starts dbus-daemon and points DBUS_SESSION_BUS_ADDRESS at it
// for this process and its children. Stops the daemon when destroyed.
#pragma once

#include <QProcess>
#include <QString>

namespace platform {

class PrivateSessionBus {
public:
    // Starts a daemon only when no session bus address is set.
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // The address in use, empty when no bus could be started.
    QString address() const;

private:
    QProcess _daemon;
};

} // namespace platform
