// The Bluetooth stack of the system (BlueZ) through Qt Bluetooth. Qt's errors
// are given as the host controller interface codes that the suite's texts know.
#pragma once

#include "platform/devices/BluetoothStack.h"

#include <QBluetoothServiceDiscoveryAgent>
#include <QBluetoothSocket>

#include <map>

class QBluetoothLocalDevice;

namespace platform {

// Pairing, service discovery and opening a channel wait by running the event loop, so callers must
// expect other events, disconnect handlers among them, to run before these calls return.
class QtBluetoothStack : public BluetoothStack {
public:
    QtBluetoothStack();
    ~QtBluetoothStack() override;

    bool isAdapterPresent() override;
    bool isPowered() override;
    std::optional<BluetoothDevice> deviceWithAddress(const QString& address) override;
    bool isPaired(const BluetoothDevice& device) override;
    bool requestPairing(const BluetoothDevice& device) override;
    std::optional<BluetoothServiceRecord> dialUpNetworkingRecord(const BluetoothDevice& device) override;
    qint64 openBaseband(const BluetoothDevice& device) override;
    void closeBaseband(const BluetoothDevice& device) override;
    std::unique_ptr<ByteStream> openRfcomm(
        const BluetoothDevice& device, int channel, qint64* errorCode) override;
    int addDisconnectObserver(const BluetoothDevice& device, std::function<void()> handler) override;
    void removeDisconnectObserver(int token) override;
    std::optional<BluetoothDevice> runPhoneSelector() override;

    // Public and static because RfcommStream uses it too, for the codes of its write errors.
    static qint64 errorCode(QBluetoothSocket::SocketError error);
    static qint64 errorCode(QBluetoothServiceDiscoveryAgent::Error error);

private:
    QBluetoothLocalDevice& localDevice();

    // Null until localDevice() is first called, so reach it through that method.
    std::unique_ptr<QBluetoothLocalDevice> _local;
    std::map<QString, QString> _names; // by address, from the chooser
    struct Observer {
        // Compared as text with the address Qt reports, so it must be in the form
        // QBluetoothAddress::toString() gives.
        QString address;
        std::function<void()> handler;
    };
    // Keyed by token, so several observers can watch the same device.
    std::map<int, Observer> _observers;
    // Only counts up, so a removed observer's token is not given to a later one.
    int _nextToken = 1;
};

} // namespace platform
