// Qt Bluetooth as the suite's Bluetooth stack.
#include "platform/devices/QtBluetoothStack.h"

#include "platform/devices/BluetoothPhoneChooser.h"
#include "platform/devices/RfcommStream.h"
#include "platform/foundation/RunLoop.h"

#include <QBluetoothAddress>
#include <QBluetoothLocalDevice>
#include <QBluetoothUuid>

namespace platform {

namespace {

const double pairingSeconds = 60;
const double discoverySeconds = 30;
const double connectSeconds = 30;
// Zero means success to callers, so an error without a code of its own needs a value other than
// zero.
const qint64 unknownError = -1;

} // namespace

QtBluetoothStack::QtBluetoothStack() = default;

QtBluetoothStack::~QtBluetoothStack() = default;

// The local device is made on first use, and the disconnect signal is connected once, at that
// moment. Until this has run, no observer can be notified.
QBluetoothLocalDevice& QtBluetoothStack::localDevice()
{
    if (!_local) {
        _local = std::make_unique<QBluetoothLocalDevice>();
        QObject::connect(_local.get(), &QBluetoothLocalDevice::deviceDisconnected, _local.get(),
            [this](const QBluetoothAddress& address) {
                const QString text = address.toString();
                // Matching handlers are copied before any is called, so a handler may add or
                // remove observers without breaking the loop over the map.
                std::vector<std::function<void()>> handlers;
                for (const auto& [token, observer] : _observers) {
                    if (observer.address == text)
                        handlers.push_back(observer.handler);
                }
                for (const auto& handler : handlers)
                    handler();
            });
    }
    return *_local;
}

bool QtBluetoothStack::isAdapterPresent()
{
    // The list of adapters is checked first, so on a computer without one no local device object
    // is made here.
    return !QBluetoothLocalDevice::allDevices().isEmpty() && localDevice().isValid();
}

bool QtBluetoothStack::isPowered()
{
    return isAdapterPresent() && localDevice().hostMode() != QBluetoothLocalDevice::HostPoweredOff;
}

std::optional<BluetoothDevice> QtBluetoothStack::deviceWithAddress(const QString& address)
{
    const QBluetoothAddress parsed(address);
    if (parsed.isNull())
        return std::nullopt;
    const QString text = parsed.toString();
    // Names are known only for phones picked in the chooser during this stack's life. For others
    // the address serves as the name too. The lookup uses the normalized text, the form in which
    // the chooser gives addresses.
    const auto known = _names.find(text);
    return BluetoothDevice { text, known != _names.end() ? known->second : text };
}

bool QtBluetoothStack::isPaired(const BluetoothDevice& device)
{
    // Comparing with Unpaired lets both of Qt's paired states, Paired and AuthorizedPaired, count.
    return isAdapterPresent()
        && localDevice().pairingStatus(QBluetoothAddress(device.address)) != QBluetoothLocalDevice::Unpaired;
}

// Waits on the event loop for up to pairingSeconds, so other events are handled meanwhile. An
// error or a time-out leaves paired false.
bool QtBluetoothStack::requestPairing(const BluetoothDevice& device)
{
    if (!isAdapterPresent())
        return false;
    QBluetoothLocalDevice& local = localDevice();
    bool finished = false;
    bool paired = false;
    // The connections below capture local variables by reference. They belong to this object,
    // which is destroyed on return before those variables, so a signal that comes after a time-out
    // cannot write to them.
    QObject context;
    QObject::connect(&local, &QBluetoothLocalDevice::pairingFinished, &context,
        [&](const QBluetoothAddress& address, QBluetoothLocalDevice::Pairing pairing) {
            // The local device reports pairings of all devices, so one that concerns another phone
            // must not end this wait.
            if (address.toString() != device.address)
                return;
            finished = true;
            paired = pairing != QBluetoothLocalDevice::Unpaired;
        });
    QObject::connect(&local, &QBluetoothLocalDevice::errorOccurred, &context, [&] { finished = true; });
    local.requestPairing(QBluetoothAddress(device.address), QBluetoothLocalDevice::Paired);
    runUntil([&] { return finished; }, pairingSeconds);
    return paired;
}

std::optional<BluetoothServiceRecord> QtBluetoothStack::dialUpNetworkingRecord(const BluetoothDevice& device)
{
    QBluetoothServiceDiscoveryAgent agent;
    agent.setRemoteAddress(QBluetoothAddress(device.address));
    agent.setUuidFilter(QBluetoothUuid(QBluetoothUuid::ServiceClassUuid::DialupNetworking));
    bool finished = false;
    QObject::connect(&agent, &QBluetoothServiceDiscoveryAgent::finished, &agent, [&] { finished = true; });
    QObject::connect(
        &agent, &QBluetoothServiceDiscoveryAgent::errorOccurred, &agent, [&] { finished = true; });
    // Full discovery asks the device itself, while a minimal one relies on cached records that may
    // lack the channel.
    agent.start(QBluetoothServiceDiscoveryAgent::FullDiscovery);
    runUntil([&] { return finished; }, discoverySeconds);
    // After a time-out the search may still be running. Services found up to then are used all the
    // same.
    agent.stop();
    const QList<QBluetoothServiceInfo> services = agent.discoveredServices();
    if (services.isEmpty())
        return std::nullopt;
    const QBluetoothServiceInfo& service = services.first();
    BluetoothServiceRecord record;
    record.name = service.serviceName();
    record.channel = service.serverChannel();
    // A service without a usable channel still gives a record, with channelError telling why: the
    // agent's error if it had one, else unknownError. With channel 3, for example, channelError
    // stays 0.
    if (record.channel <= 0)
        record.channelError = agent.error() != QBluetoothServiceDiscoveryAgent::NoError
            ? errorCode(agent.error())
            : unknownError;
    return record;
}

qint64 QtBluetoothStack::openBaseband(const BluetoothDevice&)
{
    // BlueZ opens the baseband connection with the channel.
    return 0;
}

void QtBluetoothStack::closeBaseband(const BluetoothDevice&)
{
}

std::unique_ptr<ByteStream> QtBluetoothStack::openRfcomm(
    const BluetoothDevice& device, int channel, qint64* errorCode)
{
    auto socket = std::make_unique<QBluetoothSocket>(QBluetoothServiceInfo::RfcommProtocol);
    socket->connectToService(QBluetoothAddress(device.address), quint16(channel));
    // The connection is made asynchronously, so this waits until the socket is connected, reports
    // an error or connectSeconds have passed.
    runUntil(
        [&] {
            return socket->state() == QBluetoothSocket::SocketState::ConnectedState
                || socket->error() != QBluetoothSocket::SocketError::NoSocketError;
        },
        connectSeconds);
    if (socket->state() != QBluetoothSocket::SocketState::ConnectedState) {
        // Without a socket error the wait simply ran out, which gives 4, the same code as for a
        // host that was not found. The class name is needed in the call because the errorCode
        // parameter hides the function.
        if (errorCode)
            *errorCode = socket->error() != QBluetoothSocket::SocketError::NoSocketError
                ? QtBluetoothStack::errorCode(socket->error())
                : 4; // the time-out code
        return nullptr;
    }
    return std::make_unique<RfcommStream>(std::move(socket));
}

int QtBluetoothStack::addDisconnectObserver(const BluetoothDevice& device, std::function<void()> handler)
{
    // Called for its side effect: it makes the local device and connects its disconnect signal,
    // without which the new observer would stay silent.
    localDevice();
    const int token = _nextToken++;
    _observers[token] = { device.address, std::move(handler) };
    return token;
}

void QtBluetoothStack::removeDisconnectObserver(int token)
{
    _observers.erase(token);
}

std::optional<BluetoothDevice> QtBluetoothStack::runPhoneSelector()
{
    if (!isAdapterPresent())
        return std::nullopt;
    BluetoothPhoneChooser chooser;
    const std::optional<BluetoothDevice> phone = chooser.run();
    // Remembered so that deviceWithAddress can later give the name for this address.
    if (phone)
        _names[phone->address] = phone->name;
    return phone;
}

// Errors without a case of their own end at unknownError, so NoSocketError is the only one that
// gives zero.
qint64 QtBluetoothStack::errorCode(QBluetoothSocket::SocketError error)
{
    using E = QBluetoothSocket::SocketError;
    switch (error) {
    case E::NoSocketError:
        return 0;
    case E::HostNotFoundError:
        return 4; // timed out: the device is out of reach
    case E::RemoteHostClosedError:
        return 19;
    case E::NetworkError:
        return 2;
    case E::ServiceNotFoundError:
    case E::UnsupportedProtocolError:
        return 26;
    case E::OperationError:
        return 12;
    case E::MissingPermissionsError:
        return 14;
    case E::UnknownSocketError:
        break;
    }
    return unknownError;
}

qint64 QtBluetoothStack::errorCode(QBluetoothServiceDiscoveryAgent::Error error)
{
    using E = QBluetoothServiceDiscoveryAgent::Error;
    switch (error) {
    case E::NoError:
        return 0;
    case E::PoweredOffError:
    case E::InputOutputError:
    case E::InvalidBluetoothAdapterError:
        return 3;
    case E::MissingPermissionsError:
        return 14;
    // Covers the agent's other errors, which all become unknownError.
    default:
        break;
    }
    return unknownError;
}

} // namespace platform
