// The texts of Bluetooth error codes (the host controller interface codes and
// the "not open" code), keys of the "BluetoothErrors" table.
#pragma once

#include <QString>

extern const qint64 LWBluetoothNotOpenError; // 0xE00002CD

QString bluetoothErrorDescription(qint64 code);
