/*
 * Checks the parts of QtBluetoothStack that need no phone: its answers without an adapter, the
 * parsing of addresses, and the mapping of Qt socket errors to numbers.
 */
#include "platform/devices/QtBluetoothStack.h"

#include <gmock/gmock.h>

using namespace platform;

namespace {

// The test machines have no Bluetooth adapter (and under a private session bus no BlueZ).
TEST(QtBluetoothStack, WithoutAnAdapterNothingIsAvailable)
{
    QtBluetoothStack stack;
    if (stack.isAdapterPresent())
        GTEST_SKIP() << "this machine has a Bluetooth adapter";
    EXPECT_FALSE(stack.isPowered());
    EXPECT_FALSE(stack.runPhoneSelector());
}

TEST(QtBluetoothStack, DevicesAreFoundByAddressOnly)
{
    QtBluetoothStack stack;
    // A well-formed address is enough to get a device, with no search before it, and it comes back
    // in upper case.
    const auto phone = stack.deviceWithAddress(QStringLiteral("00:1a:7d:da:71:13"));
    ASSERT_TRUE(phone);
    EXPECT_EQ(phone->address, "00:1A:7D:DA:71:13");
    EXPECT_FALSE(stack.deviceWithAddress(QStringLiteral("my phone")));
    EXPECT_FALSE(stack.deviceWithAddress(QString()));
}

TEST(QtBluetoothStack, QtErrorsBecomeHostControllerCodes)
{
    using E = QBluetoothSocket::SocketError;
    EXPECT_EQ(QtBluetoothStack::errorCode(E::RemoteHostClosedError), 19);
    EXPECT_EQ(QtBluetoothStack::errorCode(E::HostNotFoundError), 4);
    EXPECT_EQ(QtBluetoothStack::errorCode(E::NetworkError), 2);
    // Controller codes are unsigned bytes, so -1 cannot be mistaken for one.
    EXPECT_EQ(QtBluetoothStack::errorCode(E::UnknownSocketError), -1);
}

} // namespace
