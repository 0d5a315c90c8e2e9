// The one owner of the dialing lines: creates and connects them on request,
// forwards every request to the line of a serial type and posts a notification
// after each change of a line's state. Also served to the user's other
// processes as "OrganizerSerialManager".
#pragma once

#include "platform/devices/BluetoothStack.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class LWAcousticSerial;
class LWBluetoothSerial;
class LWModemSerial;
class LWSMSMessage;
class LWSerialControllerProtocol;
class LWSerialProxyLine;
class QProcess;

namespace platform {
class DistributedObjectServer;
class ScopedObserver;
} // namespace platform

// Posted on the default centre; the object is notificationObject(type) and the
// user information holds the type under LWSerialTypeKey.
extern const QString LWSerialDeviceDidConnect;
extern const QString LWSerialDeviceDidDisconnect;
extern const QString LWSerialDeviceDidGoOnHook;
extern const QString LWSerialDeviceDidGoOffHook;
extern const QString LWSerialTypeKey; // "LWSerialType"

enum LWSerialType : qint32 {
    LWSerialTypeBluetooth = 0,
    LWSerialTypeModem = 1,
    LWSerialTypeAcoustic = 2,
    LWSerialTypeSkype = 3,
};

class LWSerialManager : public QObject {
    Q_OBJECT
public:
    static LWSerialManager& defaultManager();
    // Where the proxy program is looked for: libexec/Daymora/ beside the program's
    // folder unless set before the manager is first used.
    static void setProxyExecutablePath(const QString& path);
    static QString proxyExecutablePath();
    // How long the proxy program has to appear on the bus.
    static constexpr double proxyStartSeconds = 30;

    ~LWSerialManager() override;

    bool connectToDevice(qint32 type);
    bool disconnectFromDevice(qint32 type);
    void disconnectFromAllDevices();
    bool isDeviceConnected(qint32 type);
    QString descriptionOfDevice(qint32 type);
    void dialNumber(const QString& number, qint32 type);
    void answerOnDevice(qint32 type);
    void hangupOnDevice(qint32 type);
    bool isDeviceOnHook(qint32 type);
    void sendDeviceToVoiceMail(qint32 type);
    bool canSendSMSMessageUsingDevice(qint32 type);
    void sendSMSMessage(const std::shared_ptr<LWSMSMessage>& message, qint32 type);

    // The poster identity of a type's notifications, so observers can pick one line.
    static const void* notificationObject(qint32 type);
    static void postNotification(const QString& name, qint32 type);

    // The phone's connection dropped: the manager forgets the Bluetooth line.
    void bluetoothDeviceDidDisconnect(const platform::BluetoothDevice& device);
    // The modem port setting changed: a connected modem reconnects on the new port.
    void serialPortNameDidChange();

private:
    LWSerialManager();
    void serve();
    LWSerialControllerProtocol* deviceForSerialType(qint32 type);
    void startSerialProxy();
    void serialProxyFound(std::unique_ptr<LWSerialProxyLine> line);
    void dropSerialProxy();
    template <typename Line> void retire(std::unique_ptr<Line>& line);
    void destroyRetiredLines();

    std::unique_ptr<LWBluetoothSerial> _bluetooth;
    std::unique_ptr<LWModemSerial> _modem;
    std::unique_ptr<LWAcousticSerial> _acoustic;
    std::unique_ptr<LWSerialProxyLine> _skype;
    QProcess* _skypeProcess = nullptr; // the proxy program this manager started
    bool _awaitingSkype = false;
    std::unique_ptr<QObject> _skypeWait;
    std::unique_ptr<platform::DistributedObjectServer> _server;
    std::unique_ptr<platform::ScopedObserver> _observer;
    // Lines let go of while inside a wait for their device; destroyed once it ends.
    std::vector<std::unique_ptr<LWSerialControllerProtocol>> _retired;
};
