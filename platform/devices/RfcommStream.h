// An RFCOMM channel as a byte stream, through Qt Bluetooth's socket.
#pragma once

#include "platform/devices/ByteStream.h"

#include <QBluetoothSocket>

#include <memory>

namespace platform {

class RfcommStream : public ByteStream {
    Q_OBJECT
public:
    // Takes a connected socket.
    explicit RfcommStream(std::unique_ptr<QBluetoothSocket> socket);
    ~RfcommStream() override;

    bool isOpen() const override;
    void close() override;
    bool write(const QByteArray& bytes, Error* error = nullptr) override;
    QByteArray readAvailable() override;
    bool waitForBytes(int milliseconds) override;

private:
    std::unique_ptr<QBluetoothSocket> _socket;
};

} // namespace platform
