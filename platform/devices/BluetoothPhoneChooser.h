// The dialog in which the user picks a phone among the Bluetooth devices in
// reach that offer a serial port or dial-up networking.
#pragma once

#include "platform/devices/BluetoothStack.h"

#include <QDialog>

#include <optional>

class QBluetoothDeviceDiscoveryAgent;
class QBluetoothDeviceInfo;
class QListWidget;

namespace platform {

class BluetoothPhoneChooser : public QDialog {
    Q_OBJECT
public:
    explicit BluetoothPhoneChooser(QWidget* parent = nullptr);
    ~BluetoothPhoneChooser() override;

    // Searches while it is shown; the phone chosen, nothing when cancelled.
    std::optional<BluetoothDevice> run();

private:
    void deviceDiscovered(const QBluetoothDeviceInfo& info);

    QBluetoothDeviceDiscoveryAgent* _agent;
    QListWidget* _list;
};

} // namespace platform
