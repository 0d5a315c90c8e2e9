// A Bluetooth stack for one phone whose RFCOMM channel is bound to a serial
// device (as "rfcomm bind" makes /dev/rfcomm0): the channel is that device,
// and its hang-up is the phone's disconnect notice.
#pragma once

#include "platform/devices/BluetoothStack.h"

#include <map>

namespace platform {

class BoundRfcommStack : public BluetoothStack {
public:
    BoundRfcommStack(QString devicePath, QString phoneName);
    ~BoundRfcommStack() override;

    bool isAdapterPresent() override { return true; }
    bool isPowered() override { return true; }
    std::optional<BluetoothDevice> deviceWithAddress(const QString& address) override;
    bool isPaired(const BluetoothDevice&) override { return true; }
    bool requestPairing(const BluetoothDevice&) override { return true; }
    std::optional<BluetoothServiceRecord> dialUpNetworkingRecord(const BluetoothDevice& device) override;
    qint64 openBaseband(const BluetoothDevice&) override { return 0; }
    void closeBaseband(const BluetoothDevice&) override { }
    std::unique_ptr<ByteStream> openRfcomm(
        const BluetoothDevice& device, int channel, qint64* errorCode) override;
    int addDisconnectObserver(const BluetoothDevice& device, std::function<void()> handler) override;
    void removeDisconnectObserver(int token) override;
    // The bound phone.
    std::optional<BluetoothDevice> runPhoneSelector() override;

    static const QString boundAddress; // "00:00:00:00:00:01"

private:
    void hungUp();

    QString _devicePath;
    QString _phoneName;
    std::map<int, std::function<void()>> _observers;
    int _nextToken = 1;
    std::shared_ptr<int> _alive = std::make_shared<int>();
};

} // namespace platform
