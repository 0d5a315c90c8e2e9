// The line of serial type 1: a wired or USB modem on a serial port, dialled
// with AT commands; its caller-ID lines report incoming calls.
#pragma once

#include "Organizer/Source/telephony/LWSerialControllerProtocol.h"
#include "Organizer/Source/telephony/LWSerialLineReader.h"
#include "platform/devices/SerialPorts.h"

#include <QObject>

#include <memory>
#include <optional>

namespace platform {
class SerialPortStream;
}

class LWModemSerial : public QObject, public LWSerialControllerProtocol {
    Q_OBJECT
public:
    // The chosen modem port: the modem ports less those named with "Bluetooth"
    // and the rfcomm ones; the one the setting names when it is among the
    // ports, else the first.
    static std::optional<platform::SerialPortInfo> defaultPort();
    static bool isSerialPortAvailable();
    // Nothing when no modem port is available.
    static std::unique_ptr<LWModemSerial> create();
    ~LWModemSerial() override;

    bool connect() override;
    bool disconnect() override;
    bool isConnected() override;
    void dialNumber(const QString& number) override;
    void answer() override;
    void hangup() override;
    bool isOnHook() override { return _isOnHook; }
    QString description() override;
    bool isWaitingForDevice() const override { return _reading; }

    // How long connect waits for the modem's answer to the initialization string.
    static constexpr double initializationReplySeconds = 1;

private:
    LWModemSerial();
    void serialPortReadData();
    void portsWereRemoved(const QList<platform::SerialPortInfo>& ports);
    void showAlert(const QString& title, const QString& text);

    std::unique_ptr<platform::SerialPortStream> _port;
    platform::SerialPortInfo _portInfo;
    bool _isOnHook = false;
    bool _reading = false;
    LWSerialLineReader _reader { LWSerialLineReader::Encoding::ASCII };
};
