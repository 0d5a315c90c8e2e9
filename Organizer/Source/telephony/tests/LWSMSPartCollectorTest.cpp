/*
 * Feeds LWSMSPartCollector with parts in mixed order and checks when its callback gets a message.
 * The parts are real ones, encoded by LWSMSMessage and decoded again, so they carry their sender,
 * reference and sequence. The tests move time forward through the platform clock, so the wait for
 * missing parts takes no real time.
 */
#include "Organizer/Source/telephony/LWSMSPartCollector.h"
#include "platform/foundation/Clock.h"

#include "SMSTestPDUs.h"

#include <gmock/gmock.h>

using telephony_test::deliverFromSubmit;

namespace {

std::vector<std::shared_ptr<LWSMSMessage>> receivedParts(const QString& number, const QString& text)
{
    std::vector<std::shared_ptr<LWSMSMessage>> parts;
    for (const QString& pdu : LWSMSMessage(number, text).pduStrings())
        parts.push_back(LWSMSMessage::messageWithIncomingPDUString(deliverFromSubmit(pdu)));
    return parts;
}

TEST(LWSMSPartCollector, PartsOfOneSenderAndReferenceBecomeOneMessage)
{
    platform::ScopedClock clock;
    std::vector<std::shared_ptr<LWSMSMessage>> handed;
    LWSMSPartCollector collector(
        [&](const std::shared_ptr<LWSMSMessage>& message) { handed.push_back(message); });
    // 320 septets make parts of 153, 153 and 14. The other sender's text makes two parts, of which
    // one is added, so that set stays open and must not mix with this one.
    const QString longText = QString(160, QLatin1Char('a')) + QString(160, QLatin1Char('b'));
    auto mine = receivedParts(QStringLiteral("111"), longText);
    auto other = receivedParts(QStringLiteral("222"), QString(170, QLatin1Char('c')));
    ASSERT_EQ(mine.size(), 3u);
    collector.addMessage(mine[2]);
    collector.addMessage(other[0]);
    collector.addMessage(mine[0]);
    EXPECT_TRUE(handed.empty());
    collector.addMessage(receivedParts(QStringLiteral("333"), QStringLiteral("short"))[0]);
    ASSERT_EQ(handed.size(), 1u) << "one part passes at once";
    collector.addMessage(mine[1]);
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[1]->phoneNumber(), "111");
    EXPECT_EQ(handed[1]->message(), longText);
}

TEST(LWSMSPartCollector, AnIncompleteSetIsShownAfterFiveMinutes)
{
    platform::ScopedClock clock;
    std::vector<std::shared_ptr<LWSMSMessage>> handed;
    LWSMSPartCollector collector(
        [&](const std::shared_ptr<LWSMSMessage>& message) { handed.push_back(message); });
    auto parts = receivedParts(QStringLiteral("111"),
        QString(153, QLatin1Char('a')) + QString(153, QLatin1Char('b')) + QStringLiteral("c"));
    ASSERT_EQ(parts.size(), 3u);
    // The time runs from the first part to arrive: the part added at 100 seconds does not restart
    // it. Nothing is handed over at 299 seconds, and the set comes at 300.
    collector.addMessage(parts[2]);
    platform::Clock::advance(100);
    collector.addMessage(parts[0]);
    platform::Clock::advance(199);
    EXPECT_TRUE(handed.empty());
    platform::Clock::advance(1);
    ASSERT_EQ(handed.size(), 1u);
    // The parts present are joined in sequence order although the third came first, and nothing
    // marks the gap.
    EXPECT_EQ(handed[0]->message(), QString(153, QLatin1Char('a')) + QStringLiteral("c"));
    collector.addMessage(parts[1]);
    platform::Clock::advance(LWSMSPartCollector::incompleteSetSeconds);
    EXPECT_EQ(handed.size(), 2u) << "a late part starts a set of its own";
}

} // namespace
