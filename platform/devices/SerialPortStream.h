// A serial port (or a pseudo-terminal) as a byte stream, through Qt SerialPort.
#pragma once

#include "platform/devices/ByteStream.h"

#include <QSerialPort>

#include <memory>

namespace platform {

class SerialPortStream : public ByteStream {
    Q_OBJECT
public:
    // Opens the device file for reading and writing, raw, 115200 baud, 8N1;
    // nothing with the error when it cannot be opened.
    static std::unique_ptr<SerialPortStream> open(const QString& path, Error* error = nullptr);
    ~SerialPortStream() override;

    QString path() const { return _port.portName(); }
    bool isOpen() const override;
    void close() override;
    bool write(const QByteArray& bytes, Error* error = nullptr) override;
    QByteArray readAvailable() override;
    bool waitForBytes(int milliseconds) override;

private:
    SerialPortStream() = default;
    void portError(QSerialPort::SerialPortError error);
    Error makeError(qint64 code) const;

    QSerialPort _port;
};

} // namespace platform
