#include "platform/ipc/DistributedNotificationCenter.h"
#include "platform/ipc/PrivateSessionBus.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace platform;

namespace {

const PrivateSessionBus& bus()
{
    static const PrivateSessionBus instance;
    return instance;
}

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
    EXPECT_EQ(received.value("flag").typeId(), QMetaType::Bool);
    EXPECT_TRUE(received.value("flag").toBool());
    ASSERT_TRUE(received.contains("off"));
    EXPECT_FALSE(received.value("off").toBool());
    EXPECT_FALSE(received.contains("dropped"));
    EXPECT_EQ(others, 0);
    center.removeObserver(token);
    center.removeObserver(otherToken);
}
