// The serial manager.
#include "Organizer/Source/telephony/LWSerialManager.h"

#include "Organizer/Source/telephony/LWIncomingCallController.h"

#include "Organizer/Source/shell/LWPreferences.h"
#include "Organizer/Source/telephony/LWAcousticSerial.h"
#include "Organizer/Source/telephony/LWBluetoothSerial.h"
#include "Organizer/Source/telephony/LWModemSerial.h"
#include "Organizer/Source/telephony/LWPhoneCallStrings.h"
#include "Organizer/Source/telephony/LWSMSMessage.h"
#include "Organizer/Source/telephony/LWSerialProxyLine.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ipc/DistributedObjectProxy.h"
#include "platform/ipc/DistributedObjectServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <array>

// Holds up to one line for each of four device types and passes calls to it by type, both inside
// the process and from other processes through the served methods. connectToDevice creates lines
// on demand; the other calls look one up with deviceForSerialType and skip the line when there is
// none. Changes are announced as notifications carrying the type. The proxy line differs: its
// program is started in the background, so serialProxyFound completes that connect later. A line
// dropped while it may be waiting for its device goes to _retired and is destroyed once the wait
// is over.
const QString LWSerialDeviceDidConnect = QStringLiteral("LWSerialDeviceDidConnect");
const QString LWSerialDeviceDidDisconnect = QStringLiteral("LWSerialDeviceDidDisconnect");
const QString LWSerialDeviceDidGoOnHook = QStringLiteral("LWSerialDeviceDidGoOnHook");
const QString LWSerialDeviceDidGoOffHook = QStringLiteral("LWSerialDeviceDidGoOffHook");
const QString LWSerialTypeKey = QStringLiteral("LWSerialType");

namespace {

const QString managerName = QStringLiteral("OrganizerSerialManager");
const QString managerInterface = QStringLiteral("com.varimel.LWSerialManager");
const double retiredCheckSeconds = 0.1;

QString& proxyPath()
{
    static QString path;
    return path;
}

QString interfaceText(const QString& file)
{
    QFile resource(QStringLiteral(":/telephony/") + file);
    return resource.open(QIODevice::ReadOnly) ? QString::fromUtf8(resource.readAll()) : QString();
}

// The range must match the four elements in notificationObject and the list in
// disconnectFromAllDevices; a type added to one needs adding to all.
bool isKnownType(qint32 type)
{
    return type >= 0 && type <= 3;
}

void logUnknownType(qint32 type)
{
    platform::logError(
        QStringLiteral("Unknown serial type %1 in -[LWSerialManager deviceForSerialType:]").arg(type));
}

} // namespace

LWSerialManager& LWSerialManager::defaultManager()
{
    // Never destroyed: it lives until the process ends.
    static LWSerialManager* manager = new LWSerialManager;
    return *manager;
}

void LWSerialManager::setProxyExecutablePath(const QString& path)
{
    proxyPath() = path;
}

QString LWSerialManager::proxyExecutablePath()
{
    if (!proxyPath().isEmpty())
        return proxyPath();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../libexec/Daymora/")
        + LWSerialProxyName;
}

// Runs while the static in defaultManager is still being initialised, so nothing reached from here
// may call defaultManager().
LWSerialManager::LWSerialManager()
    : _acoustic(std::make_unique<LWAcousticSerial>())
    , _observer(std::make_unique<platform::ScopedObserver>())
{
    _observer->observe(
        LWDialingSerialPortNameChanged, nullptr, [this](const auto&) { serialPortNameDidChange(); });
    // Served before the connect, so that the manager's name has been registered, if it can be,
    // when the proxy starts.
    serve();
    // The proxy starts in the background.
    connectToDevice(LWSerialTypeSkype);
}

LWSerialManager::~LWSerialManager() = default;

// Gives each type the address of its own static char, so an observer can listen to one type alone;
// the chars are never read. Type 2 gives &objects[2], an unknown type null.
const void* LWSerialManager::notificationObject(qint32 type)
{
    static const std::array<char, 4> objects {};
    return isKnownType(type) ? &objects[size_t(type)] : nullptr;
}

void LWSerialManager::postNotification(const QString& name, qint32 type)
{
    platform::NotificationCenter::defaultCenter().postNotification(
        name, notificationObject(type), { { LWSerialTypeKey, type } });
}

void LWSerialManager::serve()
{
    _server = std::make_unique<platform::DistributedObjectServer>(
        managerName, managerInterface, interfaceText(QStringLiteral("com.varimel.LWSerialManager.xml")));
    // A missing argument or one that is no number becomes 0, because value() returns an empty
    // QVariant and toInt() then gives 0.
    const auto type
        = [](const QVariantList& arguments, int index) { return qint32(arguments.value(index).toInt()); };
    _server->addMethod(QStringLiteral("connectToDevice"),
        [=, this](const QVariantList& a) { return QVariant(connectToDevice(type(a, 0))); });
    _server->addMethod(QStringLiteral("disconnectFromDevice"),
        [=, this](const QVariantList& a) { return QVariant(disconnectFromDevice(type(a, 0))); });
    _server->addMethod(QStringLiteral("disconnectFromAllDevices"), [this](const QVariantList&) {
        disconnectFromAllDevices();
        return QVariant();
    });
    _server->addMethod(QStringLiteral("isDeviceConnected"),
        [=, this](const QVariantList& a) { return QVariant(isDeviceConnected(type(a, 0))); });
    _server->addMethod(QStringLiteral("descriptionOfDevice"),
        [=, this](const QVariantList& a) { return QVariant(descriptionOfDevice(type(a, 0))); });
    _server->addMethod(QStringLiteral("dialNumber"), [=, this](const QVariantList& a) {
        dialNumber(a.value(0).toString(), type(a, 1));
        return QVariant();
    });
    _server->addMethod(QStringLiteral("answerOnDevice"), [=, this](const QVariantList& a) {
        answerOnDevice(type(a, 0));
        return QVariant();
    });
    _server->addMethod(QStringLiteral("hangupOnDevice"), [=, this](const QVariantList& a) {
        hangupOnDevice(type(a, 0));
        return QVariant();
    });
    _server->addMethod(QStringLiteral("isDeviceOnHook"),
        [=, this](const QVariantList& a) { return QVariant(isDeviceOnHook(type(a, 0))); });
    _server->addMethod(QStringLiteral("sendDeviceToVoiceMail"), [=, this](const QVariantList& a) {
        sendDeviceToVoiceMail(type(a, 0));
        return QVariant();
    });
    _server->addMethod(QStringLiteral("canSendSMSMessageUsingDevice"),
        [=, this](const QVariantList& a) { return QVariant(canSendSMSMessageUsingDevice(type(a, 0))); });
    _server->addMethod(QStringLiteral("sendSMSMessage"), [=, this](const QVariantList& a) {
        sendSMSMessage(
            LWSMSMessage::messageWithPhoneNumber(a.value(0).toString(), a.value(1).toString()), type(a, 2));
        return QVariant();
    });
    if (!_server->registerName())
        platform::logWarning(QStringLiteral("Couldn't register proxy OrganizerSerialManager."));
}

// The pointer stays owned by the manager and is only for use at once: a later lookup can reset a
// proxy line that left the bus.
LWSerialControllerProtocol* LWSerialManager::deviceForSerialType(qint32 type)
{
    destroyRetiredLines();
    switch (type) {
    case LWSerialTypeBluetooth:
        return _bluetooth.get();
    case LWSerialTypeModem:
        return _modem.get();
    case LWSerialTypeAcoustic:
        return _acoustic.get();
    case LWSerialTypeSkype:
        // A proxy that left the bus is no line; it is started again only by a connect.
        if (_skype && !_skype->isValid())
            _skype.reset();
        return _skype.get();
    default:
        logUnknownType(type);
        return nullptr;
    }
}

bool LWSerialManager::isDeviceConnected(qint32 type)
{
    LWSerialControllerProtocol* line = deviceForSerialType(type);
    return line && line->isConnected();
}

// For the proxy, false can also mean that its start is still under way; serialProxyFound then
// posts the connect notice later.
bool LWSerialManager::connectToDevice(qint32 type)
{
    // 1.
    if (isDeviceConnected(type)) {
        // Posted again although nothing changed, so that a caller who waits for the notice gets it
        // on this path too.
        postNotification(LWSerialDeviceDidConnect, type);
        return true;
    }
    // 2.
    LWSerialControllerProtocol* line = nullptr;
    switch (type) {
    case LWSerialTypeBluetooth:
        if (!_bluetooth)
            _bluetooth = LWBluetoothSerial::create();
        line = _bluetooth.get();
        break;
    case LWSerialTypeModem:
        if (!_modem)
            _modem = LWModemSerial::create();
        line = _modem.get();
        break;
    case LWSerialTypeAcoustic:
        if (!_acoustic)
            _acoustic = std::make_unique<LWAcousticSerial>();
        // Goes round steps 3 and 4: connect() is not called on this line, and the notice is posted
        // here.
        postNotification(LWSerialDeviceDidConnect, type);
        return true;
    case LWSerialTypeSkype:
        // The proxy is awaited without blocking; its connect notice comes when it appears.
        if (!_skype)
            startSerialProxy();
        // Still null while the proxy is awaited, and step 3 then returns false; one found on the
        // bus is connected there.
        line = _skype.get();
        break;
    default:
        return false;
    }
    // 3.
    if (!line || !line->connect())
        return false;
    // 4.
    postNotification(LWSerialDeviceDidConnect, type);
    return true;
}

bool LWSerialManager::disconnectFromDevice(qint32 type)
{
    // 1.
    LWSerialControllerProtocol* line = deviceForSerialType(type);
    // The result is kept because dropSerialProxy destroys the proxy line; after it the pointer
    // must not be used. The drop runs even without a line, which gives up a start still under way.
    const bool closed = line && line->disconnect();
    // 2. Only the proxy program this manager started is ended.
    if (type == LWSerialTypeSkype)
        dropSerialProxy();
    // 3.
    if (closed)
        postNotification(LWSerialDeviceDidDisconnect, type);
    return closed;
}

void LWSerialManager::disconnectFromAllDevices()
{
    for (const qint32 type : { 0, 1, 2, 3 })
        disconnectFromDevice(type);
}

QString LWSerialManager::descriptionOfDevice(qint32 type)
{
    if (isDeviceConnected(type))
        return deviceForSerialType(type)->description();
    const QString application = QCoreApplication::applicationName();
    switch (type) {
    case LWSerialTypeBluetooth:
        return phoneCallString(
            QStringLiteral("Bluetooth is currently disabled\u2014choose %@ > Use Bluetooth to enable"),
            { application });
    case LWSerialTypeModem:
        return phoneCallString(
            QStringLiteral("Modem is currently disabled\u2014choose %@ > Use Modem to enable"),
            { application });
    case LWSerialTypeSkype:
        return phoneCallString(
            QStringLiteral("Skype is not running\u2014run the Skype application to enable"));
    // Reached by the acoustic line when it is not connected, and by unknown types: a null string.
    default:
        return QString();
    }
}

// The notice is posted even when no line took the number, so observers see a call begin whether or
// not a device dialled.
void LWSerialManager::dialNumber(const QString& number, qint32 type)
{
    if (LWSerialControllerProtocol* line = deviceForSerialType(type))
        line->dialNumber(number);
    postNotification(LWSerialDeviceDidGoOnHook, type);
}

void LWSerialManager::answerOnDevice(qint32 type)
{
    if (LWSerialControllerProtocol* line = deviceForSerialType(type))
        line->answer();
    postNotification(LWSerialDeviceDidGoOnHook, type);
}

void LWSerialManager::hangupOnDevice(qint32 type)
{
    if (LWSerialControllerProtocol* line = deviceForSerialType(type))
        line->hangup();
    postNotification(LWSerialDeviceDidGoOffHook, type);
}

bool LWSerialManager::isDeviceOnHook(qint32 type)
{
    LWSerialControllerProtocol* line = deviceForSerialType(type);
    return line && line->isOnHook();
}

// The cast gives null both for a missing line and for one that cannot reject calls; the notice is
// posted all the same.
void LWSerialManager::sendDeviceToVoiceMail(qint32 type)
{
    if (auto* line = dynamic_cast<LWSerialControllerProtocolExpanded*>(deviceForSerialType(type)))
        line->sendToVoiceMail();
    postNotification(LWSerialDeviceDidGoOffHook, type);
}

bool LWSerialManager::canSendSMSMessageUsingDevice(qint32 type)
{
    auto* line = dynamic_cast<LWSerialControllerProtocolSMS*>(deviceForSerialType(type));
    return line && line->canSendSMSMessage();
}

void LWSerialManager::sendSMSMessage(const std::shared_ptr<LWSMSMessage>& message, qint32 type)
{
    if (auto* line = dynamic_cast<LWSerialControllerProtocolSMS*>(deviceForSerialType(type)))
        line->sendSMSMessage(message);
}

void LWSerialManager::bluetoothDeviceDidDisconnect(const platform::BluetoothDevice& device)
{
    if (!_bluetooth || !_bluetooth->matchesDevice(device))
        return;
    // Retired rather than destroyed, because the line may be inside a wait for its device;
    // _bluetooth is empty before the notice, so observers that ask find it disconnected.
    retire(_bluetooth);
    postNotification(LWSerialDeviceDidDisconnect, LWSerialTypeBluetooth);
}

void LWSerialManager::serialPortNameDidChange()
{
    if (!_modem || !_modem->isConnected())
        return;
    _modem->disconnect();
    // This empties _modem, so the connect below creates a new line instead of reopening the old
    // one.
    retire(_modem);
    connectToDevice(LWSerialTypeModem);
}

// The line must not be null, since destroyRetiredLines calls each entry. Its owner is left empty
// by the move.
template <typename Line> void LWSerialManager::retire(std::unique_ptr<Line>& line)
{
    _retired.push_back(std::move(line));
    destroyRetiredLines();
}

void LWSerialManager::destroyRetiredLines()
{
    // A line inside a wait still has its own code further up the call stack, so destroying it
    // would return into a dead object.
    std::erase_if(_retired, [](const auto& line) { return !line->isWaitingForDevice(); });
    // The address of _retired names the request, so one check at most is pending. A wait of 0.35
    // seconds is over before the fourth check, at about 0.4 seconds, which destroys the line if no
    // lookup has done so sooner.
    if (!_retired.empty() && !platform::RunLoop::mainRunLoop().hasPendingRequests(&_retired))
        platform::RunLoop::mainRunLoop().performAfterDelay(
            &_retired, [this] { destroyRetiredLines(); }, retiredCheckSeconds);
}

void LWSerialManager::startSerialProxy()
{
    // The proxy reports its rings to the served incoming-call controller.
    LWIncomingCallController::sharedController();
    // One already on the bus is used as it is.
    if (auto proxy
        = platform::DistributedObjectProxy::lookUp(LWSerialProxyName, LWSerialControllerInterface)) {
        _skype = std::make_unique<LWSerialProxyLine>(std::move(proxy));
        return;
    }
    if (_awaitingSkype)
        return;
    const QString program = proxyExecutablePath();
    if (!QFileInfo(program).isExecutable())
        return;
    if (!_skypeProcess || _skypeProcess->state() == QProcess::NotRunning) {
        delete _skypeProcess;
        _skypeProcess = new QProcess(this);
        _skypeProcess->setProgram(program);
        _skypeProcess->setProcessChannelMode(QProcess::ForwardedChannels);
        _skypeProcess->start();
    }
    _awaitingSkype = true;
    // A disconnect gives the wait up with this context.
    _skypeWait = std::make_unique<QObject>();
    platform::DistributedObjectProxy::lookUpWhenServed(LWSerialProxyName, LWSerialControllerInterface,
        proxyStartSeconds, _skypeWait.get(), [this](std::unique_ptr<platform::DistributedObjectProxy> proxy) {
            // Cleared whether or not a proxy came, so that a later connect can begin a new wait.
            _awaitingSkype = false;
            // Released and deleted later because this callback still runs under that context
            // object.
            _skypeWait.release()->deleteLater();
            if (proxy)
                serialProxyFound(std::make_unique<LWSerialProxyLine>(std::move(proxy)));
        });
}

// Ends the connect that began in startSerialProxy. A line whose connect() fails stays in _skype,
// so the next connectToDevice tries it again.
void LWSerialManager::serialProxyFound(std::unique_ptr<LWSerialProxyLine> line)
{
    _skype = std::move(line);
    if (_skype->connect())
        postNotification(LWSerialDeviceDidConnect, LWSerialTypeSkype);
}

void LWSerialManager::dropSerialProxy()
{
    _skype.reset();
    // With its context gone the callback will not run, so _awaitingSkype has to be cleared here;
    // left set, it would keep startSerialProxy from beginning a new wait.
    _skypeWait.reset();
    _awaitingSkype = false;
    if (_skypeProcess && _skypeProcess->state() != QProcess::NotRunning) {
        _skypeProcess->terminate(); // SIGTERM to the process started here, and no other
        // Blocks for two seconds at most; a program that has not ended by then stays in
        // _skypeProcess, and a start that finds it still running launches no second one.
        _skypeProcess->waitForFinished(2000);
    }
}
