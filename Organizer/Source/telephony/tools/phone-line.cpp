// Drives a phone or modem on a serial device through the organizer's lines
// and prints what they report:
//   phone-line --type bt|modem --port PATH (dial N | hangup | voicemail | sms N TEXT | listen S)
// For "bt" the device is the phone's RFCOMM channel bound to a serial device
// (rfcomm bind). Alerts are printed instead of shown.
#include "Organizer/Source/shell/LWPreferences.h"
#include "Organizer/Source/telephony/LWBluetoothSerial.h"
#include "Organizer/Source/telephony/LWIncomingCallController.h"
#include "Organizer/Source/telephony/LWSMSMessage.h"
#include "Organizer/Source/telephony/LWSerialManager.h"
#include "platform/appkit/Alert.h"
#include "platform/devices/BoundRfcommStack.h"
#include "platform/devices/SerialPorts.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>

namespace {

// Flushes after each line, so that reports appear as they happen even when stdout is a pipe, which
// would otherwise be buffered until the program ends.
void print(const QString& text)
{
    std::fputs(text.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Turns the ring reports into printed lines. It has to be the shared controller before the line is
// connected, or early rings would go to another controller.
class PrintingCallController : public LWIncomingCallController {
public:
    void phoneRangWithNumber(const QString& number, int type) override
    {
        print(QStringLiteral("ring %1 (line %2)").arg(number).arg(type));
    }
    void phoneStoppedRingingWithNumber(const QString& number, int type) override
    {
        print(QStringLiteral("stopped ringing %1 (line %2)").arg(number).arg(type));
    }
    void phoneAnsweredWithNumber(const QString& number, int type) override
    {
        print(QStringLiteral("answered %1 (line %2)").arg(number).arg(type));
    }
};

// Returns the exit code for wrong arguments, so main can return the call itself; 1 is kept for a
// failed connection.
int usage()
{
    std::fputs("usage: phone-line --type bt|modem --port PATH "
               "(dial N | hangup | voicemail | sms N TEXT | listen S)\n",
        stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // QApplication ends the program when it finds no display. The platform is chosen in its
    // constructor, so the variable must be set before that.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    QString type;
    QString port;
    // Takes options in pairs from the front and stops at the first word without "--". With "--type
    // modem --port ttyS0 dial 555" the list left over is "dial 555", so options have to come
    // before the command.
    while (arguments.size() >= 2 && arguments[0].startsWith(QLatin1String("--"))) {
        const QString option = arguments.takeFirst();
        const QString value = arguments.takeFirst();
        if (option == QLatin1String("--type"))
            type = value;
        else if (option == QLatin1String("--port"))
            port = QFileInfo(value).absoluteFilePath();
        else
            return usage();
    }
    // Also ensures that at least one word is left, which the takeFirst for the command further
    // down relies on.
    if ((type != QLatin1String("bt") && type != QLatin1String("modem")) || port.isEmpty()
        || arguments.isEmpty())
        return usage();

    // Answers each alert as if its first button were pressed, so no dialog waits for a user.
    platform::Alert::setResponderForTesting([](platform::Alert& alert) {
        print(
            QStringLiteral("alert: ") + alert.messageText() + QStringLiteral(" ") + alert.informativeText());
        return qint64(platform::AlertFirstButtonReturn);
    });
    // The controller, the message handler and the observers are installed before connecting, so
    // that what the line reports during the connection is printed too.
    LWIncomingCallController::setSharedController(std::make_unique<PrintingCallController>());
    LWBluetoothSerial::setReceivedMessageHandler([](const std::shared_ptr<LWSMSMessage>& message) {
        print(QStringLiteral("message from %1: %2").arg(message->phoneNumber(), message->message()));
    });
    platform::ScopedObserver observer;
    for (const QString& name : { LWSerialDeviceDidConnect, LWSerialDeviceDidDisconnect,
             LWSerialDeviceDidGoOnHook, LWSerialDeviceDidGoOffHook }) {
        observer.observe(name, nullptr, [](const platform::Notification& notification) {
            print(notification.name
                + QStringLiteral(" (line %1)").arg(notification.userInfo.value(LWSerialTypeKey).toInt()));
        });
    }

    // The modem is the default; the check above let through only "bt" and "modem", so the else
    // branch below is the modem case.
    qint32 line = LWSerialTypeModem;
    if (type == QLatin1String("bt")) {
        line = LWSerialTypeBluetooth;
        // The stack presents the serial device as a Bluetooth phone. The preferences must then
        // hold the stack's own boundAddress, since that is the address under which the phone is to
        // be found.
        platform::BluetoothStack::setShared(
            std::make_unique<platform::BoundRfcommStack>(port, QFileInfo(port).fileName()));
        LWPreferences::sharedPreferences().setShouldUseBluetoothPhone(true);
        LWPreferences::sharedPreferences().setBluetoothPhoneAddress(platform::BoundRfcommStack::boundAddress);
    } else {
        // The port is registered and chosen under one made-up name: for /dev/ttyS0 it is
        // "phone-line-ttyS0". The preference has to carry the same text as the registered port.
        const QString name = QStringLiteral("phone-line-") + QFileInfo(port).fileName();
        platform::SerialPorts::shared().addPort({ name, port, true });
        LWPreferences::sharedPreferences().setSerialPortName(name);
    }
    // Fetched after the preferences and the port or stack are set, so that connecting works with
    // the device from the command line.
    LWSerialManager& manager = LWSerialManager::defaultManager();
    if (!manager.connectToDevice(line)) {
        print(QStringLiteral("could not connect"));
        return 1;
    }
    print(QStringLiteral("connected: ") + manager.descriptionOfDevice(line));

    const QString command = arguments.takeFirst();
    // Commands other than listen get one second of the run loop after they are issued; listen puts
    // its own figure here.
    double listenSeconds = 1;
    // The argument counts are exact, so a number with spaces has to be quoted: dial 555 1234
    // arrives as two arguments and ends in the usage text.
    if (command == QLatin1String("dial") && arguments.size() == 1) {
        manager.dialNumber(arguments[0], line);
    } else if (command == QLatin1String("hangup") && arguments.isEmpty()) {
        manager.hangupOnDevice(line);
    } else if (command == QLatin1String("voicemail") && arguments.isEmpty()) {
        manager.sendDeviceToVoiceMail(line);
    } else if (command == QLatin1String("sms") && arguments.size() == 2) {
        if (!manager.canSendSMSMessageUsingDevice(line))
            print(QStringLiteral("the line cannot send text messages"));
        else
            manager.sendSMSMessage(LWSMSMessage::messageWithPhoneNumber(arguments[0], arguments[1]), line);
    } else if (command == QLatin1String("listen") && arguments.size() == 1) {
        listenSeconds = arguments[0].toDouble();
    } else {
        return usage();
    }
    // Replies and notifications arrive through the run loop, so it has to run before the line is
    // disconnected.
    platform::runUntil(listenSeconds);
    manager.disconnectFromDevice(line);
    return 0;
}
