// What the suite needs of the computer's Bluetooth: the adapter, phones by
// address, pairing, a phone's dial-up networking service and RFCOMM channels
// to it, disconnect notices and a phone chooser. Replaceable, so that tests
// run on a stack of their own.
#pragma once

#include "platform/devices/ByteStream.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace platform {

struct BluetoothDevice {
    QString address; // "00:11:22:33:44:55"
    QString name;
    bool operator==(const BluetoothDevice& other) const { return address == other.address; }
};

struct BluetoothServiceRecord {
    QString name;
    int channel = 0;
    // Zero when the record names its RFCOMM channel, else the error code of reading it.
    qint64 channelError = 0;
};

class BluetoothStack {
public:
    // The stack in use: Qt Bluetooth unless one was set.
    static BluetoothStack& shared();
    // Puts a stack in place (nothing: Qt Bluetooth again); answers the previous one set.
    static std::unique_ptr<BluetoothStack> setShared(std::unique_ptr<BluetoothStack> stack);

    virtual ~BluetoothStack();

    virtual bool isAdapterPresent() = 0;
    virtual bool isPowered() = 0;
    // Nothing when the text is no device address.
    virtual std::optional<BluetoothDevice> deviceWithAddress(const QString& address) = 0;
    virtual bool isPaired(const BluetoothDevice& device) = 0;
    // Asks the user to pair; answers whether the request was made and succeeded.
    virtual bool requestPairing(const BluetoothDevice& device) = 0;
    // The device's dial-up networking service (UUID 0x1103), or nothing.
    virtual std::optional<BluetoothServiceRecord> dialUpNetworkingRecord(const BluetoothDevice& device) = 0;
    // Zero, or the error code of a failed connection.
    virtual qint64 openBaseband(const BluetoothDevice& device) = 0;
    virtual void closeBaseband(const BluetoothDevice& device) = 0;
    // An open channel, or nothing with the error code.
    virtual std::unique_ptr<ByteStream> openRfcomm(
        const BluetoothDevice& device, int channel, qint64* errorCode)
        = 0;
    // Calls the handler when the device's connection drops; answers a token.
    virtual int addDisconnectObserver(const BluetoothDevice& device, std::function<void()> handler) = 0;
    virtual void removeDisconnectObserver(int token) = 0;
    // Lets the user choose one phone offering a serial port or dial-up networking.
    virtual std::optional<BluetoothDevice> runPhoneSelector() = 0;
};

} // namespace platform
