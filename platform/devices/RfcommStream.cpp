// RFCOMM channels through Qt Bluetooth.
#include "platform/devices/RfcommStream.h"

#include "platform/devices/QtBluetoothStack.h"
#include "platform/foundation/RunLoop.h"

namespace platform {

namespace {

const double writeTimeoutSeconds = 5;

} // namespace

RfcommStream::RfcommStream(std::unique_ptr<QBluetoothSocket> socket)
    : _socket(std::move(socket))
{
    connect(_socket.get(), &QBluetoothSocket::readyRead, this, &ByteStream::bytesAvailable);
    connect(_socket.get(), &QBluetoothSocket::disconnected, this, &ByteStream::closed);
}

RfcommStream::~RfcommStream()
{
    // Signals are cut first, because abort() can emit disconnected and would otherwise make a
    // stream under destruction emit closed().
    _socket->disconnect(this);
    _socket->abort();
}

bool RfcommStream::isOpen() const
{
    return _socket->state() == QBluetoothSocket::SocketState::ConnectedState;
}

void RfcommStream::close()
{
    // With the signals cut, a close asked for by the owner does not emit closed(), which is kept
    // for a channel lost from outside.
    _socket->disconnect(this);
    _socket->close();
}

bool RfcommStream::write(const QByteArray& bytes, Error* error)
{
    // A write that takes fewer bytes than given counts as failed.
    if (!isOpen() || _socket->write(bytes) != bytes.size()) {
        setError(error,
            Error::withDescription(
                DeviceErrorDomain, QtBluetoothStack::errorCode(_socket->error()), _socket->errorString()));
        return false;
    }
    // The socket has no blocking write: wait on the event loop until it is out.
    runUntil([this] { return _socket->bytesToWrite() == 0 || !isOpen(); }, writeTimeoutSeconds);
    // Bytes are left over when the time ran out or the channel dropped during the wait.
    if (_socket->bytesToWrite() > 0) {
        setError(error,
            Error::withDescription(
                DeviceErrorDomain, QtBluetoothStack::errorCode(_socket->error()), _socket->errorString()));
        return false;
    }
    return true;
}

QByteArray RfcommStream::readAvailable()
{
    return _socket->readAll();
}

// The wait also ends when the channel drops, so the bytes are checked once more. The milliseconds
// become seconds for runUntil: 1500 gives 1.5.
bool RfcommStream::waitForBytes(int milliseconds)
{
    return runUntil([this] { return _socket->bytesAvailable() > 0 || !isOpen(); }, milliseconds / 1000.0)
        && _socket->bytesAvailable() > 0;
}

} // namespace platform
