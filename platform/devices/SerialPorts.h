// The serial ports of the computer, by name: the system's (modems are the USB
// ones, ttyACM and ttyUSB) and any port added by hand, such as a pseudo-terminal.
// Added and removed ports are noticed by polling every two seconds.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace platform {

class Timer;

struct SerialPortInfo {
    QString name; // "ttyACM0"
    QString path; // "/dev/ttyACM0"
    bool isModem = false;
    bool operator==(const SerialPortInfo&) const = default;
};

class SerialPorts : public QObject {
    Q_OBJECT
public:
    static SerialPorts& shared();
    ~SerialPorts() override;

    QList<SerialPortInfo> ports() const;
    QList<SerialPortInfo> modemPorts() const;
    std::optional<SerialPortInfo> portNamed(const QString& name) const;
    // The device exists and can be opened now (no other owner holds it).
    static bool isAvailable(const SerialPortInfo& port);

    // A port the system does not list; it replaces one of the same name.
    void addPort(const SerialPortInfo& port);
    void removePort(const QString& name);
    // Compares the ports with the last look and posts the differences.
    void refresh();

signals:
    void portsAdded(const QList<SerialPortInfo>& ports);
    void portsRemoved(const QList<SerialPortInfo>& ports);

private:
    SerialPorts();
    QList<SerialPortInfo> systemPorts() const;

    QList<SerialPortInfo> _added;
    QList<SerialPortInfo> _last;
    std::unique_ptr<Timer> _poll;
};

} // namespace platform
