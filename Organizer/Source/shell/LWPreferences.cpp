// The settings object.
#include "Organizer/Source/shell/LWPreferences.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

const QString LWDialingSerialPortNameChanged = QStringLiteral("LWDialingSerialPortNameChanged");

namespace {

const QString useBluetoothPhoneKey = QStringLiteral("UseBTPhone");
const QString bluetoothPhoneAddressKey = QStringLiteral("BTPhoneAddress");
const QString serialPortNameKey = QStringLiteral("SPName");
const QString modemInitStringKey = QStringLiteral("ModemInitString");

platform::UserDefaults& defaults()
{
    return platform::UserDefaults::standardUserDefaults();
}

} // namespace

LWPreferences& LWPreferences::sharedPreferences()
{
    static LWPreferences preferences;
    return preferences;
}

LWPreferences::LWPreferences()
{
    defaults().registerDefaults({
        { useBluetoothPhoneKey, false },
        { serialPortNameKey, QStringLiteral("modem") },
        { modemInitStringKey, QStringLiteral("AT&F;#CID=1") },
    });
}

bool LWPreferences::shouldUseBluetoothPhone() const
{
    return defaults().boolForKey(useBluetoothPhoneKey);
}

void LWPreferences::setShouldUseBluetoothPhone(bool use)
{
    defaults().setBool(use, useBluetoothPhoneKey);
}

QString LWPreferences::bluetoothPhoneAddress() const
{
    return defaults().stringForKey(bluetoothPhoneAddressKey);
}

void LWPreferences::setBluetoothPhoneAddress(const QString& address)
{
    defaults().setObject(address, bluetoothPhoneAddressKey);
}

QString LWPreferences::serialPortName() const
{
    return defaults().stringForKey(serialPortNameKey);
}

void LWPreferences::setSerialPortName(const QString& name)
{
    defaults().setObject(name, serialPortNameKey);
    platform::NotificationCenter::defaultCenter().postNotification(LWDialingSerialPortNameChanged);
}

QString LWPreferences::modemInitString() const
{
    return defaults().stringForKey(modemInitStringKey);
}

void LWPreferences::setModemInitString(const QString& initString)
{
    defaults().setObject(initString, modemInitStringKey);
}
