// The modem line.
#include "platform/foundation/StringTable.h"
#include "Organizer/Source/telephony/LWModemSerial.h"

#include "Organizer/Source/shell/LWPreferences.h"
#include "Organizer/Source/telephony/LWIncomingCallController.h"
#include "Organizer/Source/telephony/LWPhoneCallStrings.h"
#include "Organizer/Source/telephony/LWPhoneNumberCharacters.h"
#include "platform/appkit/Alert.h"
#include "platform/devices/SerialPortStream.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

using platform::SerialPortInfo;
using platform::SerialPorts;

namespace {

bool isDebugging()
{
    // Looked up on each call, so a changed default takes effect on the next reply or line without
    // reconnecting.
    return platform::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("LWModemDebug"));
}

bool isBluetoothPort(const SerialPortInfo& port)
{
    return port.name.contains(QLatin1String("Bluetooth")) || port.name.startsWith(QLatin1String("rfcomm"));
}

} // namespace

std::optional<SerialPortInfo> LWModemSerial::defaultPort()
{
    // 1. and 2.
    QList<SerialPortInfo> modems = SerialPorts::shared().modemPorts();
    // Filtered before the emptiness test: if Bluetooth ports are the only modem ports, there is no
    // default port, even when the setting names one that exists.
    modems.removeIf(isBluetoothPort);
    if (modems.isEmpty())
        return std::nullopt;
    // 3. The port the setting names.
    const QString chosen = LWPreferences::sharedPreferences().serialPortName();
    if (!chosen.isEmpty()) {
        // Searches all ports, not just the filtered modem list, so the setting can pick a port
        // that isn't listed as a modem. That is why the Bluetooth test is repeated on the result.
        // An unknown name falls through to the first modem.
        const std::optional<SerialPortInfo> named = SerialPorts::shared().portNamed(chosen);
        if (named && !isBluetoothPort(*named))
            return named;
    }
    // 4.
    return modems.first();
}

bool LWModemSerial::isSerialPortAvailable()
{
    const std::optional<SerialPortInfo> port = defaultPort();
    return port && SerialPorts::isAvailable(*port);
}

std::unique_ptr<LWModemSerial> LWModemSerial::create()
{
    if (!isSerialPortAvailable())
        return nullptr;
    // The constructor is private, so std::make_unique cannot reach it. The object starts
    // unconnected; connect() looks the port up again, as it may have changed by then.
    return std::unique_ptr<LWModemSerial>(new LWModemSerial);
}

LWModemSerial::LWModemSerial()
{
    // Connected for the whole life of the object rather than per connection; portsWereRemoved()
    // ignores the signal while no port is open.
    QObject::connect(
        &SerialPorts::shared(), &SerialPorts::portsRemoved, this, &LWModemSerial::portsWereRemoved);
}

LWModemSerial::~LWModemSerial()
{
    disconnect();
}

void LWModemSerial::showAlert(const QString& title, const QString& text)
{
    platform::Alert alert;
    alert.setMessageText(title);
    alert.setInformativeText(text);
    alert.addButtonWithTitle(phoneCallString(QStringLiteral("OK")));
    alert.runModal();
}

// Opens the port, sends the initialization string and accepts the modem if it replies with
// anything that lacks "ERROR". The stream stays in a local variable until then, so each failing
// return gives it up and leaves the object unconnected. Failures are shown in a modal alert before
// false is returned.
bool LWModemSerial::connect()
{
    // 1.
    if (isConnected())
        return true;
    // 2.
    const std::optional<SerialPortInfo> port = defaultPort();
    if (!port || !SerialPorts::isAvailable(*port)) {
        // Without any port to name, the alert falls back to the name in the setting.
        showAlert(phoneCallString(QStringLiteral("The serial port \u201C%@\u201D is not available."),
                      { port ? port->name : LWPreferences::sharedPreferences().serialPortName() }),
            phoneCallString(
                QStringLiteral("Please make sure the serial device is plugged in and functional.")));
        return false;
    }
    // 3.
    std::unique_ptr<platform::SerialPortStream> stream = platform::SerialPortStream::open(port->path);
    if (!stream) {
        showAlert(
            phoneCallString(QStringLiteral("Could not open the serial port \u201C%@.\u201D"), { port->name }),
            phoneCallString(
                QStringLiteral("Some other program must be using the port for something else. Wait "
                               "until it is done, then try again.")));
        return false;
    }
    // 4.
    platform::Error error;
    // The carriage return is what makes a modem carry out the command line. With an empty setting
    // it is sent alone.
    const QByteArray init = LWPreferences::sharedPreferences().modemInitString().toLatin1() + '\r';
    const bool written = stream->write(init, &error);
    // 5. What the modem answers within a second; the window goes on meanwhile.
    QByteArray reply;
    if (written) {
        platform::SerialPortStream* raw = stream.get();
        // The handler writes into the local reply by reference, so this connection must be cut
        // before the function returns; the stream itself may live on in _port.
        const QMetaObject::Connection arrival = QObject::connect(raw, &platform::ByteStream::bytesAvailable,
            this, [&reply, raw] { reply += raw->readAvailable(); });
        // Events are handled during the wait, so other code can run in the middle of connect().
        // isWaitingForDevice() reports this flag to let callers notice.
        _reading = true;
        // Ends on a final answer or after the time limit. The line end after "OK" is part of the
        // test: with "\r\nOK\r\n" arriving in pieces, the wait goes on until the character after
        // the K is there. Text without a final answer uses up the full second, but still counts as
        // a reply.
        platform::runUntil(
            [&] {
                // A final answer ends the read early.
                return reply.contains("OK\r") || reply.contains("OK\n") || reply.contains("ERROR");
            },
            initializationReplySeconds);
        _reading = false;
        QObject::disconnect(arrival);
        // Collects bytes that came in without having been handed to the handler above.
        reply += stream->readAvailable();
    }
    if (isDebugging() && !reply.isEmpty())
        platform::log(platform::LogLevel::Notice, QStringLiteral("Modem: ") + QString::fromLatin1(reply));
    // 6. No reply: the write failed, or the modem said nothing.
    if (reply.isEmpty()) {
        // An empty reply has two causes: after a successful write the modem was silent, otherwise
        // the write error explains it.
        const QString description = written ? phoneCallString(QStringLiteral("The modem did not answer."))
                                            : error.localizedDescription();
        showAlert(
            phoneCallString(QStringLiteral("Could not send the modem initialization string to the modem, "
                                           "because an error occurred.")),
            platform::fillPlaceholders(QStringLiteral("%@"), { description }));
        return false;
    }
    // 7.
    if (reply.contains("ERROR")) {
        showAlert(phoneCallString(QStringLiteral("The modem returned an error during initialization.")),
            phoneCallString(QStringLiteral(
                "Check the modem initialization string in Preferences -> Dialing and try again.")));
        return false;
    }
    // 8. Read on in the background.
    _port = std::move(stream);
    // Kept as a copy because description() and portsWereRemoved() need the name, the latter when
    // the port has already left the list.
    _portInfo = *port;
    // Drops an unfinished line of an earlier connection, which would otherwise be joined to the
    // first new one.
    _reader.clear();
    QObject::connect(
        _port.get(), &platform::ByteStream::bytesAvailable, this, &LWModemSerial::serialPortReadData);
    // When the stream closes by itself, this releases it, so isConnected() turns false and
    // connect() can start afresh.
    QObject::connect(_port.get(), &platform::ByteStream::closed, this, [this] { disconnect(); });
    return true;
}

bool LWModemSerial::disconnect()
{
    if (!_port)
        return false;
    // Taken before closing, as the result tells whether an open connection was ended. A port that
    // had already closed is still released, but gives false.
    const bool wasOpen = _port->isOpen();
    // Cuts the stream's signals to this object first, so that closing cannot call disconnect()
    // again through the closed handler.
    _port->disconnect(this);
    _port->close();
    _port.reset();
    return wasOpen;
}

bool LWModemSerial::isConnected()
{
    return _port && _port->isOpen();
}

QString LWModemSerial::description()
{
    if (!isConnected())
        return QString();
    return phoneCallString(QStringLiteral("the \u201C%@\u201D"), { _portInfo.name });
}

void LWModemSerial::dialNumber(const QString& number)
{
    if (!isConnected())
        return;
    // A text without dialable characters is dropped here, so the modem is not sent a dial command
    // with no number.
    const QString dialable = dialableCharactersOfPhoneNumber(number);
    if (dialable.isEmpty())
        return;
    platform::Error error;
    // ATDT dials with tones, and the semicolon returns the modem to command mode afterwards. If
    // the dialable characters are 5550100, the bytes sent are "ATDT5550100;" and a carriage
    // return.
    const bool written = _port->write(QStringLiteral("ATDT%1;\r").arg(dialable).toLatin1(), &error);
    if (!written) {
        platform::Alert alert;
        alert.setMessageText(phoneCallString(QStringLiteral("Modem Error")));
        alert.setInformativeText(phoneCallString(QStringLiteral("Organizer could not dial the phone number "
                                                                "\u201C%@\u201D, because the following error "
                                                                "occurred: %@"),
            { number, error.localizedDescription() }));
        alert.addButtonWithTitle(phoneCallString(QStringLiteral("OK")));
        alert.runModal();
    }
    // In this class the flag is true once a number was dialed or a call answered, and false after
    // hangup(). A failed write leaves it false.
    _isOnHook = written;
}

void LWModemSerial::answer()
{
    if (isConnected())
        _isOnHook = true;
}

void LWModemSerial::hangup()
{
    if (!isConnected())
        return;
    // "+++" is the escape to command mode and ATH the hang-up command. The flag is cleared
    // whatever the write returns.
    _port->write("+++ATH\r");
    _isOnHook = false;
}

void LWModemSerial::serialPortReadData()
{
    if (!_port)
        return;
    // The reader holds back an unfinished line, so one arrival may yield no line or several.
    const QStringList lines = _reader.addBytes(_port->readAvailable());
    for (const QString& line : lines) {
        if (isDebugging())
            platform::log(platform::LogLevel::Notice, QStringLiteral("Modem: ") + line);
        // "NMBR = " first, as some modems put spaces around the sign.
        for (const QLatin1String marker : { QLatin1String("NMBR = "), QLatin1String("NMBR=") }) {
            // For "NMBR=5550100" the spaced marker isn't found, the second matches at 0 and the
            // text from index 5 on is the number. A line without either marker, such as a plain
            // ring message, reports nothing.
            const qsizetype at = line.indexOf(marker);
            if (at < 0)
                continue;
            const QString number = line.mid(at + marker.size());
            // A marker with nothing behind it is not reported. Each line with a number counts as
            // one ring of line type 1 in the call window.
            if (!number.isEmpty())
                LWIncomingCallController::sharedController().phoneRangWithNumber(number, 1);
            break;
        }
    }
}

void LWModemSerial::portsWereRemoved(const QList<SerialPortInfo>& ports)
{
    if (!_port)
        return;
    for (const SerialPortInfo& port : ports) {
        // Compares names with the copy taken at connect time. After disconnect() the stream is
        // gone, so the loop ends at the first match.
        if (port.name == _portInfo.name) {
            disconnect();
            return;
        }
    }
}
