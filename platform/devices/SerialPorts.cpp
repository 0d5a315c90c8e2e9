// Serial ports from Qt SerialPort's list, with ports added by hand.
#include "platform/devices/SerialPorts.h"

#include "platform/foundation/RunLoop.h"

#include <QFileInfo>
#include <QLockFile>
#include <QSerialPortInfo>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace platform {

namespace {

// In seconds: a port that comes or goes between two looks, for instance unplugged and back within
// this time, produces no signal at all.
const double pollSeconds = 2;

bool isModemName(const QString& name)
{
    return name.startsWith(QLatin1String("ttyACM")) || name.startsWith(QLatin1String("ttyUSB"));
}

} // namespace

SerialPorts& SerialPorts::shared()
{
    // Allocated once and not deleted, so no destructor runs during static teardown, when objects
    // it relies on may be gone.
    static SerialPorts* ports = new SerialPorts;
    return *ports;
}

SerialPorts::SerialPorts()
{
    // Filled before the timer starts, so ports present at start-up are not announced as added;
    // callers get those from ports().
    _last = ports();
    _poll = Timer::scheduledTimer(pollSeconds, true, [this] { refresh(); });
}

// Defined here because unique_ptr needs the complete Timer to delete it, and the header only
// declares that class.
SerialPorts::~SerialPorts() = default;

QList<SerialPortInfo> SerialPorts::systemPorts() const
{
    QList<SerialPortInfo> result;
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : infos)
        result.append({ info.portName(), info.systemLocation(), isModemName(info.portName()) });
    return result;
}

QList<SerialPortInfo> SerialPorts::ports() const
{
    QList<SerialPortInfo> result = systemPorts();
    for (const SerialPortInfo& port : _added) {
        // An added port hides the system's port of the same name, which shows again after
        // removePort().
        result.removeIf([&](const SerialPortInfo& other) { return other.name == port.name; });
        result.append(port);
    }
    return result;
}

QList<SerialPortInfo> SerialPorts::modemPorts() const
{
    QList<SerialPortInfo> result = ports();
    result.removeIf([](const SerialPortInfo& port) { return !port.isModem; });
    return result;
}

std::optional<SerialPortInfo> SerialPorts::portNamed(const QString& name) const
{
    const QList<SerialPortInfo> all = ports();
    for (const SerialPortInfo& port : all) {
        if (port.name == name)
            return port;
    }
    return std::nullopt;
}

// Looks for a lock file of a running process first, then tries to open the device. The answer
// holds only for this moment.
bool SerialPorts::isAvailable(const SerialPortInfo& port)
{
    // Serial programs (Qt SerialPort among them) hold a "LCK..<name>" file with their pid,
    // the name being the device's path below /dev with "/" as "_".
    QString device = QFileInfo(port.path).absoluteFilePath();
    if (device.startsWith(QLatin1String("/dev/")))
        device.remove(0, 5);
    // For example, "/dev/pts/3" becomes "pts/3" and then "LCK..pts_3".
    const QString lockName = QStringLiteral("LCK..") + device.replace(QLatin1Char('/'), QLatin1Char('_'));
    for (const char* folder : { "/var/lock", "/etc/locks", "/var/spool/locks", "/var/spool/uucp", "/tmp",
             "/var/tmp", "/var/lock/lockdev", "/run/lock" }) {
        qint64 pid = 0;
        QString host;
        QString application;
        QLockFile lock(QString::fromLatin1(folder) + QLatin1Char('/') + lockName);
        // Signal 0 sends nothing and only tests for the process, so a lock left by a dead one does
        // not count.
        if (lock.getLockInfo(&pid, &host, &application) && pid > 0 && ::kill(pid_t(pid), 0) == 0)
            return false;
    }
    const QByteArray path = QFileInfo(port.path).absoluteFilePath().toLocal8Bit();
    // O_NONBLOCK keeps the open from waiting for a carrier, and O_NOCTTY keeps the port from
    // becoming the controlling terminal.
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

void SerialPorts::addPort(const SerialPortInfo& port)
{
    _added.removeIf([&](const SerialPortInfo& other) { return other.name == port.name; });
    _added.append(port);
    refresh();
}

void SerialPorts::removePort(const QString& name)
{
    _added.removeIf([&](const SerialPortInfo& other) { return other.name == name; });
    refresh();
}

// Ports are compared by all their fields, so one that keeps its name but changes its path is
// reported as removed and then as added.
void SerialPorts::refresh()
{
    const QList<SerialPortInfo> now = ports();
    QList<SerialPortInfo> added;
    QList<SerialPortInfo> removed;
    for (const SerialPortInfo& port : now) {
        if (!_last.contains(port))
            added.append(port);
    }
    for (const SerialPortInfo& port : _last) {
        if (!now.contains(port))
            removed.append(port);
    }
    // Stored before the signals, so a slot that calls addPort() or refresh() compares with the new
    // list and does not announce the same change twice.
    _last = now;
    if (!removed.isEmpty())
        emit portsRemoved(removed);
    if (!added.isEmpty())
        emit portsAdded(added);
}

} // namespace platform
