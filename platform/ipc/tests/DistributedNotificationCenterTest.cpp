/*
 * Posts notifications through the default centre and also as raw D-Bus signals, then checks what
 * an observer receives. Each test first makes sure there is a session bus, since the centre and
 * the raw sender connect to the address found in the environment. Delivery needs the event loop,
 * so the tests spin it until the observer's callback has filled local variables. The first test
 * covers a round trip within the centre, the second the filtering of content the centre did not
 * build itself.
 */
#include "platform/ipc/DistributedNotificationCenter.h"
#include "platform/ipc/PrivateSessionBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// The bus starts at the first call and stays up until the program exits, shared by the tests. Call
// this before anything connects to the session bus, because the address is read when the
// connection is made.
const PrivateSessionBus& bus()
{
    static const PrivateSessionBus instance;
    return instance;
}

// Spins the event loop for up to 5 seconds. The last call of done() gives the answer, so a
// condition met by the final round of events still counts.
bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

} // namespace

TEST(DistributedNotificationCenter, DeliversNameSenderAndPlainValues)
{
    ASSERT_FALSE(bus().address().isEmpty());
    DistributedNotificationCenter& center = DistributedNotificationCenter::defaultCenter();
    ASSERT_TRUE(center.isAvailable());
    QVariantMap received;
    QString sender;
    const int token = center.addObserver(
        QStringLiteral("TestNote"), [&](const QString&, const QString& object, const QVariantMap& info) {
            sender = object;
            received = info;
        });
    int others = 0;
    const int otherToken = center.addObserver(QStringLiteral("OtherNote"), [&](auto&&...) { ++others; });
    center.postNotification(QStringLiteral("TestNote"), QStringLiteral("library-1"),
        { { "sequence", qint64(42) }, { "library", QStringLiteral("A") }, { "flag", true }, { "off", false },
            { "dropped", 1.5 } });
    ASSERT_TRUE(waitFor([&] { return !received.isEmpty(); }));
    EXPECT_EQ(sender, "library-1");
    EXPECT_EQ(received.value("sequence").toLongLong(), 42);
    EXPECT_EQ(received.value("library").toString(), "A");
    // The type is checked apart from the value because toBool() would also accept a number such as
    // 1.
    EXPECT_EQ(received.value("flag").typeId(), QMetaType::Bool);
    EXPECT_TRUE(received.value("flag").toBool());
    ASSERT_TRUE(received.contains("off"));
    EXPECT_FALSE(received.value("off").toBool());
    EXPECT_FALSE(received.contains("dropped"));
    EXPECT_EQ(others, 0);
    // The callbacks write to this test's local variables, so they are removed before those go out
    // of scope.
    center.removeObserver(token);
    center.removeObserver(otherToken);
}

TEST(DistributedNotificationCenter, WhatArrivesFromAnyProcessIsHeldToTheSentKindsAndBounds)
{
    ASSERT_FALSE(bus().address().isEmpty());
    DistributedNotificationCenter& center = DistributedNotificationCenter::defaultCenter();
    ASSERT_TRUE(center.isAvailable());
    QList<QVariantMap> received;
    const int token = center.addObserver(
        QStringLiteral("RawNote"), [&](const QString&, const QString&, const QVariantMap& info) { received.append(info); });
    // Sent by hand, as a foreign process could.
    const auto sendRaw = [](const QString& name, const QString& object, const QVariantMap& info) {
        QDBusMessage message = QDBusMessage::createSignal(QStringLiteral("/com/varimel/DistributedNotifications"),
            QStringLiteral("com.varimel.DistributedNotifications"), QStringLiteral("Posted"));
        message << name << object << info;
        QDBusConnection::sessionBus().send(message);
    };
    QVariantMap crowded;
    // Makes 100 keys, key000 to key099, to exceed the entry limit.
    for (int i = 0; i < 100; ++i)
        crowded.insert(QStringLiteral("key%1").arg(i, 3, 10, QLatin1Char('0')), i);
    sendRaw(QStringLiteral("RawNote"), QString(),
        { { "QKIsAutomatic", true }, { "real", 2.5 }, { "list", QStringList { "a" } },
            { "nested", QVariantMap { { "a", 1 } } }, { "long", QString(5000, QLatin1Char('x')) },
            { QString(300, QLatin1Char('k')), 1 }, { "pid", 77 } });
    // The oversized object name makes the whole notification vanish, not just one entry, so three
    // sends give two deliveries.
    sendRaw(QStringLiteral("RawNote"), QString(5000, QLatin1Char('o')), { { "dropped", true } });
    sendRaw(QStringLiteral("RawNote"), QString(), crowded);
    ASSERT_TRUE(waitFor([&] { return received.size() == 2; }));
    // Only the boolean and the integer survive: the real number, the list, the nested map, the
    // 5000-character text and the 300-character key are left out. The int 77 arrives as a 64-bit
    // integer.
    EXPECT_EQ(received[0], (QVariantMap { { "QKIsAutomatic", true }, { "pid", qint64(77) } }));
    EXPECT_EQ(received[0].value("QKIsAutomatic").typeId(), QMetaType::Bool);
    EXPECT_EQ(received[1].size(), DistributedNotificationCenter::maximumEntryCount);
    center.removeObserver(token);
}
