// A phone bound to a serial device.
#include "platform/devices/BoundRfcommStack.h"

#include "platform/devices/SerialPortStream.h"

#include <QBluetoothAddress>

namespace platform {

const QString BoundRfcommStack::boundAddress = QStringLiteral("00:00:00:00:00:01");

BoundRfcommStack::BoundRfcommStack(QString devicePath, QString phoneName)
    : _devicePath(std::move(devicePath))
    , _phoneName(std::move(phoneName))
{
}

BoundRfcommStack::~BoundRfcommStack() = default;

// The address is returned in Qt's normalized form, and every address that parses gets the bound
// phone's name. Text that does not parse gives a null address and so no device.
std::optional<BluetoothDevice> BoundRfcommStack::deviceWithAddress(const QString& address)
{
    const QBluetoothAddress parsed(address);
    if (parsed.isNull())
        return std::nullopt;
    return BluetoothDevice { parsed.toString(), _phoneName };
}

// The record is fixed, and its channel 1 is a formality: openRfcomm ignores the channel and opens
// the device path.
std::optional<BluetoothServiceRecord> BoundRfcommStack::dialUpNetworkingRecord(const BluetoothDevice&)
{
    return BluetoothServiceRecord { QStringLiteral("Dial-up Networking"), 1, 0 };
}

std::unique_ptr<ByteStream> BoundRfcommStack::openRfcomm(const BluetoothDevice&, int, qint64* errorCode)
{
    Error error;
    std::unique_ptr<SerialPortStream> stream = SerialPortStream::open(_devicePath, &error);
    if (!stream) {
        if (errorCode)
            *errorCode = 2; // not connected
        return nullptr;
    }
    // The stack may go before the channel does.
    const std::weak_ptr<int> alive = _alive;
    // The lambda holds a plain pointer to this stack, so it first checks through the weak pointer
    // that the stack still exists. The stream's own close() does not emit closed(), so observers
    // hear of a lost device but not of a deliberate close.
    QObject::connect(stream.get(), &ByteStream::closed, stream.get(), [this, alive] {
        if (alive.lock())
            hungUp();
    });
    return stream;
}

void BoundRfcommStack::hungUp()
{
    // The handlers are copied first because one of them may add or remove observers, which would
    // disturb a loop over the map. A handler removed during the round is still called.
    std::vector<std::function<void()>> handlers;
    for (const auto& [token, handler] : _observers)
        handlers.push_back(handler);
    for (const auto& handler : handlers)
        handler();
}

int BoundRfcommStack::addDisconnectObserver(const BluetoothDevice&, std::function<void()> handler)
{
    const int token = _nextToken++;
    _observers[token] = std::move(handler);
    return token;
}

void BoundRfcommStack::removeDisconnectObserver(int token)
{
    _observers.erase(token);
}

std::optional<BluetoothDevice> BoundRfcommStack::runPhoneSelector()
{
    return BluetoothDevice { boundAddress, _phoneName };
}

} // namespace platform
