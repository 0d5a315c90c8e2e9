/*
 * Checks when the acoustic line plays the tones of a number, without waiting for real time. A play
 * observer notes each sound with its start in milliseconds on a clock that the tests advance
 * themselves, and the expected times are computed from the length of one tone.
 */
#include "Organizer/Source/telephony/LWAcousticSerial.h"
#include "platform/appkit/Sound.h"
#include "platform/foundation/Clock.h"

#include "TelephonyTestSupport.h"

#include <gmock/gmock.h>

using platform::Clock;
using testing::ElementsAre;

namespace {

class SpeakersLine : public testing::Test {
protected:
    void SetUp() override
    {
        telephony_test::setUp();
        platform::Sound::setPlayObserver([this](const platform::Sound& sound) {
            // Dropping the ten characters of "LWAcoustic" leaves entries such as "One@0".
            played.push_back(
                sound.name().mid(10).toStdString() + "@" + std::to_string(start.msecsTo(Clock::now())));
        });
        tone = platform::Sound::soundNamed(QStringLiteral("LWAcousticOne"))->duration();
    }
    void TearDown() override { platform::Sound::setPlayObserver(nullptr); }
    std::string at(double seconds) { return std::to_string(qint64(seconds * 1000 + 0.5)); }

    // Must stay ahead of start, which is initialised from this clock.
    platform::ScopedClock clock;
    const QDateTime start = Clock::now();
    std::vector<std::string> played;
    double tone = 0;
    LWAcousticSerial line;
};

TEST_F(SpeakersLine, TonesPlayInTurnAndACommaPausesTwoSeconds)
{
    ASSERT_GT(tone, 0.1);
    EXPECT_TRUE(line.isConnected());
    EXPECT_FALSE(line.disconnect());
    line.dialNumber(QStringLiteral("1-2,3"));
    // isOnHook() is true while a call is on and false after hangup().
    EXPECT_TRUE(line.isOnHook());
    Clock::advance(10);
    // The dash takes no time; the comma adds two seconds after the second tone, hence 2 * tone +
    // 2.
    EXPECT_THAT(played, ElementsAre("One@0", "Two@" + at(tone), "Three@" + at(2 * tone + 2)));
}

TEST_F(SpeakersLine, HangingUpStopsAfterTheToneThatPlays)
{
    line.dialNumber(QStringLiteral("123"));
    Clock::advance(tone / 2);
    line.hangup();
    EXPECT_FALSE(line.isOnHook());
    Clock::advance(10);
    EXPECT_THAT(played, ElementsAre("One@0"));
}

TEST_F(SpeakersLine, TheNumberStillPlayingIsNotStartedAgain)
{
    line.dialNumber(QStringLiteral("12"));
    Clock::advance(tone / 2);
    line.dialNumber(QStringLiteral("12"));
    Clock::advance(10);
    // The second request, made halfway through the first tone, neither restarts nor queues the
    // number.
    EXPECT_THAT(played, ElementsAre("One@0", "Two@" + at(tone)));
    played.clear();
    line.dialNumber(QStringLiteral("12"));
    Clock::advance(10);
    EXPECT_EQ(played.size(), 2u) << "once played, the number can be dialled again";
}

} // namespace
