// The organizer's settings object: the dialing settings, stored in the
// application's user defaults.
#pragma once

#include <QString>

extern const QString LWDialingSerialPortNameChanged; // "LWDialingSerialPortNameChanged"

class LWPreferences {
public:
    static LWPreferences& sharedPreferences();

    // "UseBTPhone": connect to the stored phone instead of asking; default NO.
    bool shouldUseBluetoothPhone() const;
    void setShouldUseBluetoothPhone(bool use);
    // "BTPhoneAddress": the stored phone's Bluetooth address; no default.
    QString bluetoothPhoneAddress() const;
    void setBluetoothPhoneAddress(const QString& address);
    // "SPName": the chosen modem port's name; default "modem". The setter posts
    // LWDialingSerialPortNameChanged.
    QString serialPortName() const;
    void setSerialPortName(const QString& name);
    // "ModemInitString"; default "AT&F;#CID=1".
    QString modemInitString() const;
    void setModemInitString(const QString& initString);

private:
    LWPreferences();
};
