// The modem line against a fake modem on a pseudo-terminal, added as a port.
#include "Organizer/Source/telephony/LWModemSerial.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "Organizer/Source/telephony/LWSerialManager.h"
#include "platform/devices/SerialPortStream.h"
#include "platform/devices/SerialPorts.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"

#include "FakePhone.h"
#include "TelephonyTestSupport.h"

#include <gmock/gmock.h>

using namespace telephony_test;
using platform::runUntil;
using platform::SerialPortInfo;
using platform::SerialPorts;
using testing::ElementsAre;

namespace {

// Puts one fake modem on a port named modem and makes it the preferred one. Tests drive the line
// directly or through the manager, and compare the commands that the modem received and the rings
// that the recorder collected.
class ModemLine : public testing::Test {
protected:
    void SetUp() override
    {
        setUp();
        calls = &recordCalls();
        addPort(QStringLiteral("modem"), modem.devicePath());
        LWPreferences::sharedPreferences().setSerialPortName(QStringLiteral("modem"));
        LWPreferences::sharedPreferences().setModemInitString(QStringLiteral("AT&F;#CID=1"));
    }
    void TearDown() override
    {
        // The line goes first, so that no port is removed beneath an open line.
        line.reset();
        for (const QString& name : added)
            SerialPorts::shared().removePort(name);
    }
    void addPort(const QString& name, const QString& path, bool isModem = true)
    {
        SerialPorts::shared().addPort({ name, path, isModem });
        added.append(name);
    }
    // Opens the line and then forgets the initialization command, so that a test's command list
    // begins with its own. A failed ASSERT in here ends this helper only, not the test that called
    // it.
    void connectLine()
    {
        line = LWModemSerial::create();
        ASSERT_TRUE(line);
        ASSERT_TRUE(line->connect());
        modem.clearCommands();
    }

    // Declared before the line, so the modem's end still exists when the line is destroyed.
    FakePhone modem;
    RecordingCallController* calls = nullptr;
    std::unique_ptr<LWModemSerial> line;
    QStringList added;
};

TEST_F(ModemLine, TheDefaultPortLeavesBluetoothPortsOut)
{
    addPort(QStringLiteral("Bluetooth-Modem"), modem.devicePath());
    addPort(QStringLiteral("rfcomm0"), modem.devicePath());
    EXPECT_EQ(LWModemSerial::defaultPort()->name, "modem");
    // Even a port named in the preferences is passed over when it is a Bluetooth one.
    LWPreferences::sharedPreferences().setSerialPortName(QStringLiteral("rfcomm0"));
    EXPECT_NE(LWModemSerial::defaultPort()->name, "rfcomm0");
    LWPreferences::sharedPreferences().setSerialPortName(QStringLiteral("missing"));
    // An unknown name falls back to another port. Which one depends on the machine, so only the
    // excluded kinds are checked.
    const auto fallback = LWModemSerial::defaultPort();
    ASSERT_TRUE(fallback);
    EXPECT_FALSE(fallback->name.contains(QLatin1String("Bluetooth")));
    EXPECT_FALSE(fallback->name.startsWith(QLatin1String("rfcomm")));
}

TEST_F(ModemLine, OnlyBluetoothPortsMeanNoModem)
{
    SerialPorts::shared().removePort(QStringLiteral("modem"));
    addPort(QStringLiteral("Bluetooth-Modem"), modem.devicePath());
    // One entry may be the Bluetooth port just added; a second one must belong to the machine, and
    // then the expectations below cannot hold.
    if (!SerialPorts::shared().modemPorts().isEmpty() && SerialPorts::shared().modemPorts().size() > 1)
        GTEST_SKIP() << "this machine has a modem";
    EXPECT_FALSE(LWModemSerial::isSerialPortAvailable());
    EXPECT_FALSE(LWModemSerial::create());
}

TEST_F(ModemLine, ConnectSendsTheInitializationString)
{
    connectLine();
    EXPECT_TRUE(line->isConnected());
    EXPECT_EQ(line->description(), QStringLiteral("the \u201Cmodem\u201D"));
    EXPECT_TRUE(takeAlerts().isEmpty());
    line->dialNumber(QStringLiteral("555-1234, 22"));
    // isOnHook is true while a call is up: dialing and answering set it, hanging up clears it.
    EXPECT_TRUE(line->isOnHook());
    line->hangup();
    EXPECT_FALSE(line->isOnHook());
    line->answer();
    EXPECT_TRUE(line->isOnHook()) << "answering writes nothing and marks the call";
    // The bytes reach the fake modem only after a while. Two commands are expected from three
    // actions, because answering sends none.
    ASSERT_TRUE(runUntil([&] { return modem.commands().size() == 2; }, 5));
    // The hyphen and the space are taken out of the number and the comma stays: 555-1234, 22 is
    // dialed as 5551234,22.
    EXPECT_THAT(modem.commands(), ElementsAre("ATDT5551234,22;\r", "+++ATH\r"));
    EXPECT_TRUE(line->disconnect());
    // Nothing is left to disconnect the second time, which the result tells.
    EXPECT_FALSE(line->disconnect());
}

TEST_F(ModemLine, InitializationFailuresShowTheirAlert)
{
    const struct {
        QByteArray reply;
        const char* alert;
    } cases[] = {
        { "\r\nERROR\r\n",
            "The modem returned an error during initialization. | Check the modem initialization string" },
        { QByteArray(),
            "Could not send the modem initialization string to the modem, because an error occurred. | "
            "The modem did not answer." },
    };
    for (const auto& c : cases) {
        // The reply is chosen by the start of the command, here AT&F of the whole initialization
        // string. An empty reply leaves the modem silent, and the line gives up waiting.
        modem.reply("AT&F", c.reply);
        line = LWModemSerial::create();
        EXPECT_FALSE(line->connect());
        EXPECT_FALSE(line->isConnected());
        const QStringList alerts = takeAlerts();
        ASSERT_EQ(alerts.size(), 1);
        // The table holds only the beginning of each alert, so the rest of the text is not
        // compared.
        EXPECT_TRUE(alerts[0].startsWith(QString::fromUtf8(c.alert))) << alerts[0].toStdString();
    }
    // Each failed attempt sent the whole string once, without a retry.
    EXPECT_THAT(modem.commands(), ElementsAre("AT&F;#CID=1\r", "AT&F;#CID=1\r"));
}

TEST_F(ModemLine, ABusyOrMissingPortShowsItsAlert)
{
    line = LWModemSerial::create();
    {
        // Holds the port open while the line tries to connect; the end of the block releases it.
        const auto other = platform::SerialPortStream::open(modem.devicePath());
        ASSERT_TRUE(other);
        EXPECT_FALSE(line->connect());
    }
    SerialPorts::shared().removePort(QStringLiteral("modem"));
    // The port keeps its name but now leads to a path that does not exist. Both causes give the
    // same alert, so two equal ones are expected.
    addPort(QStringLiteral("modem"), QStringLiteral("/dev/no-such-modem"));
    EXPECT_FALSE(line->connect());
    EXPECT_THAT(takeAlerts(),
        ElementsAre(QStringLiteral(
                        "The serial port \u201Cmodem\u201D is not available. | Please make sure the serial "
                        "device is plugged in and functional."),
            QStringLiteral(
                "The serial port \u201Cmodem\u201D is not available. | Please make sure the serial device "
                "is plugged in and functional.")));
}

TEST_F(ModemLine, CallerIDLinesRing)
{
    connectLine();
    modem.send("\r\nRING\r\n\r\nDATE = 0612\r\nTIME = 1015\r\nNMBR = 555");
    // Lets the first piece be read by itself. The number is cut after 555, and the line has to
    // keep it until 1234 and the line end arrive.
    runUntil(0.1);
    // Spaces around the equals sign are optional, spaces within the number are kept, and an empty
    // number reports nothing.
    modem.send("1234\r\n\r\nRING\r\n\r\nNMBR=+1 555 9876\r\nNMBR=\r\n");
    ASSERT_TRUE(runUntil([&] { return calls->reports.size() == 2; }, 5));
    // Gives a third, unwanted report time to show up before the list is compared.
    runUntil(0.2);
    EXPECT_THAT(
        calls->reports, ElementsAre(Report { "rang", "5551234", 1 }, Report { "rang", "+1 555 9876", 1 }));
}

TEST_F(ModemLine, UnpluggingDisconnects)
{
    connectLine();
    // Closes the modem's end, as pulling out the device would; the line notices this while the run
    // loop is running.
    modem.hangUp();
    EXPECT_TRUE(runUntil([&] { return !line->isConnected(); }, 5));
    EXPECT_TRUE(line->description().isNull());
}

TEST_F(ModemLine, ARemovedPortDisconnectsAndANewPortNameReconnects)
{
    LWSerialManager& serial = manager();
    ASSERT_TRUE(serial.connectToDevice(LWSerialTypeModem));
    FakePhone second;
    addPort(QStringLiteral("second"), second.devicePath());
    // While the line is connected, a new port name moves it to that port at once, before the
    // setter returns. The second modem has then had one command, its initialization.
    LWPreferences::sharedPreferences().setSerialPortName(QStringLiteral("second"));
    EXPECT_TRUE(serial.isDeviceConnected(LWSerialTypeModem));
    EXPECT_EQ(serial.descriptionOfDevice(LWSerialTypeModem), QStringLiteral("the \u201Csecond\u201D"));
    EXPECT_EQ(second.commands().size(), 1);
    SerialPorts::shared().removePort(QStringLiteral("second"));
    EXPECT_FALSE(serial.isDeviceConnected(LWSerialTypeModem));
    // Not connected: a changed name waits for the next connect.
    LWPreferences::sharedPreferences().setSerialPortName(QStringLiteral("modem"));
    EXPECT_FALSE(serial.isDeviceConnected(LWSerialTypeModem));
    // Still the one command from the first connection: setting the name back has not opened the
    // port again.
    EXPECT_EQ(modem.commands().size(), 1);
}

} // namespace
