// The Dialing pane: ports listed and refilled per notice, no ports, and
// controls that write their settings at once.
#include "Organizer/Source/telephony/LWDialingPreferencePane.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "platform/devices/PseudoTerminal.h"
#include "platform/devices/SerialPorts.h"
#include "platform/foundation/UserDefaults.h"

#include "TelephonyTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using platform::SerialPorts;

namespace {

QStringList items(const QComboBox* pop)
{
    QStringList titles;
    for (int i = 0; i < pop->count(); ++i)
        titles.append(pop->itemText(i));
    return titles;
}

class DialingPane : public testing::Test {
protected:
    void SetUp() override
    {
        telephony_test::setUp();
        // The ports added here, whatever this machine has; their notices stay real.
        LWDialingPreferencePane::setPortListForTesting([this] {
            // Runs again at each refill, so it sees the ports as they are then. Ports of this
            // machine are dropped because their names are not in added.
            QList<platform::SerialPortInfo> ports = SerialPorts::shared().ports();
            ports.removeIf([this](const platform::SerialPortInfo& port) { return !added.contains(port.name); });
            return ports;
        });
    }
    void TearDown() override
    {
        // The function captures this fixture, so it must be gone before the fixture is destroyed.
        LWDialingPreferencePane::setPortListForTesting(nullptr);
        for (const QString& name : added)
            SerialPorts::shared().removePort(name);
    }
    void addPort(const QString& name)
    {
        // The name is listed before the port is announced. The pane refills while addPort runs and
        // its port list is filtered by added, so the other order would leave the new port out.
        added.append(name);
        // The ports share one pseudo-terminal path; the tests tell them apart by name alone.
        SerialPorts::shared().addPort({ name, terminal.devicePath(), true });
    }
    platform::PseudoTerminal terminal;
    QStringList added;
};

TEST_F(DialingPane, WithoutPortsTheModemIsOffAndTheSpeakersDial)
{
    // Dialer 1 cannot stay chosen without a port: loading the pane changes it to 2, in the
    // preferences object as well as in the stored defaults.
    LWPreferences::sharedPreferences().setDefaultDialer(1);
    LWDialingPreferencePane pane;
    pane.loadMainView();
    EXPECT_EQ(items(pane.chooseModemPop()), QStringList { "No serial ports available" });
    EXPECT_FALSE(pane.modemInitializationTxt()->isEnabled());
    EXPECT_FALSE(pane.activateModemOnStartupCbx()->isEnabled());
    EXPECT_EQ(LWPreferences::sharedPreferences().defaultDialer(), 2);
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().objectForKey(QStringLiteral("DefaultDialer")).toLongLong(), 2);
    EXPECT_EQ(pane.defaultPhoneDialerPop()->currentData().toInt(), 2);
}

TEST_F(DialingPane, PortsAreListedWithoutBluetoothOnesAndRefilledOncePerNotice)
{
    LWPreferences::sharedPreferences().setSerialPortName(QStringLiteral("usbmodem2"));
    LWDialingPreferencePane pane;
    pane.loadMainView();
    // Loading may fill the list itself, so the counts below are taken as differences from here.
    const int fills = pane.fillCount();
    for (const QString& name : { QStringLiteral("usbmodem1"), QStringLiteral("Bluetooth-Modem"),
             QStringLiteral("rfcomm0"), QStringLiteral("usbmodem2") })
        addPort(name);
    // Four notices give four refills, although two of the ports are then left out of the list. The
    // preferred name was set before its port existed, and the pane selects it once it arrives.
    EXPECT_EQ(pane.fillCount(), fills + 4);
    EXPECT_EQ(items(pane.chooseModemPop()), (QStringList { "usbmodem1", "usbmodem2" }));
    EXPECT_EQ(pane.chooseModemPop()->currentText(), "usbmodem2");
    EXPECT_TRUE(pane.modemInitializationTxt()->isEnabled());

    pane.chooseModemPop()->setCurrentIndex(0);
    // Changing the index in code does not emit activated, which Qt keeps for the user's choice, so
    // the test emits it to have the setting written.
    emit pane.chooseModemPop()->activated(0);
    EXPECT_EQ(LWPreferences::sharedPreferences().serialPortName(), "usbmodem1");
    // The name leaves added first, since the refill happens during removePort; TearDown then has
    // no second removal to do.
    added.removeAll(QStringLiteral("usbmodem1"));
    SerialPorts::shared().removePort(QStringLiteral("usbmodem1"));
    EXPECT_EQ(items(pane.chooseModemPop()), QStringList { "usbmodem2" });
    // Four additions and one removal make five refills.
    EXPECT_EQ(pane.fillCount(), fills + 5);
}

TEST_F(DialingPane, ControlsWriteTheirSettingsAtOnce)
{
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    // The preferences are shared between tests, so the starting values are set here, before the
    // pane loads them.
    preferences.setShouldPauseExternalApplicationsOnCall(true);
    preferences.setShouldNotifyUserWhenLineIsRinging(true);
    preferences.setBluetoothPhoneAddress(QString());
    LWDialingPreferencePane pane;
    pane.loadMainView();
    EXPECT_EQ(pane.btPhoneNameTxt()->text(), "(none)");
    // The box is the inverse of its setting: notify is true, so it is unchecked, and the click
    // below that checks it turns notify off.
    EXPECT_FALSE(pane.notifyUserWhenRingingCbx()->isChecked());

    QTest::mouseClick(pane.pauseOnCallCbx(), Qt::LeftButton);
    EXPECT_FALSE(preferences.shouldPauseExternalApplicationsOnCall());
    // Resuming depends on pausing, so switching the pause off disables the resume box too.
    EXPECT_FALSE(pane.resumeOnCallCbx()->isEnabled());
    QTest::mouseClick(pane.notifyUserWhenRingingCbx(), Qt::LeftButton);
    EXPECT_FALSE(preferences.shouldNotifyUserWhenLineIsRinging()) << "checked means no windows";
    pane.modemInitializationTxt()->setText(QStringLiteral("ATZ"));
    // setText does not emit editingFinished, the signal on which the string is stored.
    emit pane.modemInitializationTxt()->editingFinished();
    EXPECT_EQ(preferences.modemInitString(), "ATZ");
    pane.defaultSMSSenderPop()->setCurrentIndex(2);
    emit pane.defaultSMSSenderPop()->activated(2);
    EXPECT_EQ(preferences.defaultSMSSender(), 2);

    preferences.setBluetoothPhoneAddress(QStringLiteral("not an address"));
    // An address that cannot be used gets another text than an empty one. A second pane is loaded
    // to show it.
    LWDialingPreferencePane again;
    again.loadMainView();
    EXPECT_EQ(again.btPhoneNameTxt()->text(), "(please choose new phone)");
    // Turned off by the click above, and put back because the preferences outlive this test.
    preferences.setShouldPauseExternalApplicationsOnCall(true);
}

} // namespace
