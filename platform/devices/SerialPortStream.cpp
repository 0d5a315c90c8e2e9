// Serial ports through Qt SerialPort.
#include "platform/devices/SerialPortStream.h"

namespace platform {

namespace {

const int writeTimeoutMs = 5000;

} // namespace

std::unique_ptr<SerialPortStream> SerialPortStream::open(const QString& path, Error* error)
{
    std::unique_ptr<SerialPortStream> stream(new SerialPortStream);
    QSerialPort& port = stream->_port;
    port.setPortName(path);
    if (!port.open(QIODevice::ReadWrite)) {
        // The error text is read from the port, so it is taken before the stream goes out of
        // scope.
        setError(error, stream->makeError(port.error()));
        return nullptr;
    }
    port.setBaudRate(QSerialPort::Baud115200);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    // Signals are connected after the port is set up, so an error raised during opening or setup
    // does not reach portError and cannot close the port.
    SerialPortStream* raw = stream.get();
    connect(&port, &QSerialPort::readyRead, raw, &ByteStream::bytesAvailable);
    connect(&port, &QSerialPort::errorOccurred, raw, &SerialPortStream::portError);
    return stream;
}

SerialPortStream::~SerialPortStream()
{
    // The port is a member and outlives this body, so its signals are cut before closing to keep
    // them from a half-destroyed stream.
    _port.disconnect(this);
    _port.close();
}

bool SerialPortStream::isOpen() const
{
    return _port.isOpen();
}

void SerialPortStream::close()
{
    // Emits no closed(), since that signal is for a device that went away by itself.
    _port.close();
}

bool SerialPortStream::write(const QByteArray& bytes, Error* error)
{
    if (!_port.isOpen()) {
        setError(error, makeError(QSerialPort::NotOpenError));
        return false;
    }
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = _port.write(bytes.constData() + written, bytes.size() - written);
        if (n < 0) {
            setError(error, makeError(_port.error()));
            return false;
        }
        written += n;
    }
    // The loop above only fills the port's buffer; this one waits until it has gone out. The limit
    // holds for each wait, so a long write may take more than five seconds while it makes
    // progress.
    while (_port.bytesToWrite() > 0) {
        if (!_port.waitForBytesWritten(writeTimeoutMs)) {
            setError(error, makeError(_port.error()));
            return false;
        }
    }
    return true;
}

QByteArray SerialPortStream::readAvailable()
{
    return _port.readAll();
}

bool SerialPortStream::waitForBytes(int milliseconds)
{
    // Bytes already in the buffer answer at once, because waitForReadyRead waits for new ones.
    return _port.bytesAvailable() > 0 || (_port.isOpen() && _port.waitForReadyRead(milliseconds));
}

void SerialPortStream::portError(QSerialPort::SerialPortError code)
{
    // A device that went away (unplugged, the far end of a pseudo-terminal closed)
    // fails every read from then on.
    if ((code == QSerialPort::ResourceError || code == QSerialPort::ReadError) && _port.isOpen()) {
        // The port is closed before the signal so that receivers find isOpen() false. The isOpen()
        // test above also keeps further errors from announcing the same loss again.
        _port.close();
        emit closed();
    }
}

Error SerialPortStream::makeError(qint64 code) const
{
    // The code is Qt's own serial port error number, not mapped as RFCOMM errors are.
    return Error::withDescription(DeviceErrorDomain, code, _port.errorString());
}

} // namespace platform
