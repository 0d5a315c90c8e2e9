// A two-way stream of bytes to a device (a serial port, an RFCOMM channel):
// writes that finish before they answer, arrivals announced on the main thread.
#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QObject>

namespace platform {

extern const QString DeviceErrorDomain; // "DeviceErrorDomain"

class ByteStream : public QObject {
    Q_OBJECT
public:
    ~ByteStream() override;

    virtual bool isOpen() const = 0;
    virtual void close() = 0;
    // Writes every byte in order and waits until they went out; false, with the
    // error, when the stream is closed or a write fails.
    virtual bool write(const QByteArray& bytes, Error* error = nullptr) = 0;
    // What arrived since the last call.
    virtual QByteArray readAvailable() = 0;
    // Blocks until bytes arrive or the time passes; answers whether any are there.
    virtual bool waitForBytes(int milliseconds) = 0;

signals:
    void bytesAvailable();
    // The device went away or the other end closed; the stream is closed now.
    void closed();
};

} // namespace platform
