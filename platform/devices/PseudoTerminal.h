// A pseudo-terminal that stands in for a serial device: programs open its
// device file as a port, and the owner plays the device on the other side.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

class PseudoTerminal {
public:
    // Opens a raw pair; isOpen() tells whether it worked.
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool isOpen() const { return _master >= 0; }
    // The device file that a program opens as its port ("/dev/pts/N").
    const QString& devicePath() const { return _path; }
    int deviceSideDescriptor() const { return _master; }

    // The device's side: writes all bytes; reads what the program wrote within the time.
    bool write(const QByteArray& bytes);
    QByteArray read(int milliseconds);
    // Reads until the bytes end with the suffix or the time passes; answers what came.
    QByteArray readUntil(const QByteArray& suffix, int milliseconds);
    // Closes the device's side, as when a device is unplugged.
    void hangUp();

private:
    int _master = -1;
    int _slave = -1; // kept open so the device does not hang up before a program opens it
    QString _path;
};

} // namespace platform
