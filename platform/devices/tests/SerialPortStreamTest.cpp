/*
 * Runs serial streams and the port list against a pseudo-terminal, which stands in for the
 * hardware: the test writes and reads at one end while the stream holds the other. Incoming bytes
 * and the hang-up are awaited with runUntil, since they arrive through the run loop. The port list
 * is the shared one, so the test that adds a port also removes it.
 */
#include "platform/devices/SerialPortStream.h"
#include "platform/devices/PseudoTerminal.h"
#include "platform/devices/SerialPorts.h"
#include "platform/foundation/RunLoop.h"

#include <QSignalSpy>

#include <gmock/gmock.h>

using namespace platform;

namespace {

TEST(SerialPortStream, CarriesBytesBothWaysAndTellsWhenTheDeviceGoes)
{
    PseudoTerminal device;
    ASSERT_TRUE(device.isOpen());
    Error error;
    const auto stream = SerialPortStream::open(device.devicePath(), &error);
    ASSERT_TRUE(stream) << error.localizedDescription().toStdString();
    EXPECT_TRUE(stream->write("AT\r"));
    EXPECT_EQ(device.readUntil("\r", 2000), "AT\r");

    QByteArray arrived;
    // Bytes may come in several pieces, so they are collected until the whole reply is there.
    QObject::connect(stream.get(), &ByteStream::bytesAvailable, [&] { arrived += stream->readAvailable(); });
    device.write("\r\nOK\r\n");
    EXPECT_TRUE(runUntil([&] { return arrived == "\r\nOK\r\n"; }, 5));

    QSignalSpy closed(stream.get(), &ByteStream::closed);
    device.hangUp();
    EXPECT_TRUE(runUntil([&] { return closed.count() == 1; }, 5));
    EXPECT_FALSE(stream->isOpen());
    EXPECT_FALSE(stream->write("ATH\r", &error));
    EXPECT_EQ(error.domain(), DeviceErrorDomain);
}

TEST(SerialPortStream, AMissingDeviceGivesAnError)
{
    Error error;
    EXPECT_FALSE(SerialPortStream::open(QStringLiteral("/dev/no-such-port"), &error));
    EXPECT_FALSE(error.isNull());
}

TEST(SerialPorts, AddedPortsAreListedByNameAndNoticed)
{
    PseudoTerminal device;
    SerialPorts& ports = SerialPorts::shared();
    QSignalSpy added(&ports, &SerialPorts::portsAdded);
    QSignalSpy removed(&ports, &SerialPorts::portsRemoved);
    // The modem flag is given by hand, because the name has neither of the prefixes that mark
    // system ports as modems.
    const SerialPortInfo modem { QStringLiteral("fake-modem"), device.devicePath(), true };
    ports.addPort(modem);
    // No run loop is needed here: addPort() calls refresh(), which emits before it returns.
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(ports.portNamed(QStringLiteral("fake-modem")), modem);
    EXPECT_TRUE(ports.modemPorts().contains(modem));
    EXPECT_TRUE(SerialPorts::isAvailable(modem));
    {
        // The inner scope closes the stream at its end, after which the port must be available
        // again.
        const auto stream = SerialPortStream::open(device.devicePath());
        ASSERT_TRUE(stream);
        EXPECT_FALSE(SerialPorts::isAvailable(modem)) << "held by an open stream";
    }
    EXPECT_TRUE(SerialPorts::isAvailable(modem));
    ports.removePort(QStringLiteral("fake-modem"));
    ASSERT_EQ(removed.count(), 1);
    EXPECT_FALSE(ports.portNamed(QStringLiteral("fake-modem")));
    EXPECT_FALSE(
        SerialPorts::isAvailable({ QStringLiteral("gone"), QStringLiteral("/dev/no-such-port"), true }));
}

} // namespace
