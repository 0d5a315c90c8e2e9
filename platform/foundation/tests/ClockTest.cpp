/*
 * Drives timers through a clock that stands still until advance moves it, so that firing order and
 * dates can be checked without waiting. ScopedClock sets the clock for a scope and returns to
 * system time at its end. Only the last test depends on real time passing.
 */
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

#include <gmock/gmock.h>

using namespace platform;
using testing::ElementsAre;

namespace {

const QDateTime start(QDate(2030, 5, 1), QTime(8, 0), Qt::UTC);

TEST(Clock, NowStandsStillUntilAdvanced)
{
    {
        ScopedClock clock(start);
        EXPECT_TRUE(Clock::isSet());
        EXPECT_EQ(Clock::now(), start);
        Clock::advance(90.5);
        EXPECT_EQ(Clock::now(), start.addMSecs(90500));
    }
    EXPECT_FALSE(Clock::isSet());
    EXPECT_LE(qAbs(Clock::now().secsTo(QDateTime::currentDateTime())), 1);
}

TEST(Clock, TimersFireInDateOrderWithNowAtTheirDate)
{
    ScopedClock clock(start);
    std::vector<std::pair<std::string, qint64>> fired;
    const auto record = [&](std::string tag) {
        return [&fired, tag] { fired.emplace_back(tag, start.secsTo(Clock::now())); };
    };
    Timer late(5, false, record("late"));
    Timer every(2, true, record("every"));
    Timer early(1, false, record("early"));
    // Stops at 4.5: the repeating timer has fired at 2 and 4, and the one due at 5 is still
    // waiting.
    Clock::advance(4.5);
    EXPECT_THAT(fired,
        ElementsAre(std::pair<std::string, qint64>("early", 1), std::pair<std::string, qint64>("every", 2),
            std::pair<std::string, qint64>("every", 4)));
    EXPECT_FALSE(early.isValid());
    EXPECT_TRUE(late.isValid());
    EXPECT_EQ(late.fireDate(), start.addSecs(5));
    // Reaches exactly 5, so a timer whose date equals the new time does fire.
    Clock::advance(0.5);
    EXPECT_EQ(fired.back().first, "late");
}

TEST(Clock, TimersMadeOrDestroyedByACallbackOnTheWay)
{
    ScopedClock clock(start);
    std::vector<std::string> fired;
    std::unique_ptr<Timer> chained;
    auto victim = std::make_unique<Timer>(3, false, [&] { fired.push_back("victim"); });
    // Fires at 1, removes the timer due at 3 and adds one due at 1 + 1 = 2, which the same advance
    // must still reach.
    Timer first(1, false, [&] {
        fired.push_back("first");
        victim.reset();
        chained = Timer::scheduledTimer(1, false, [&] { fired.push_back("chained"); });
    });
    Clock::advance(10);
    EXPECT_THAT(fired, ElementsAre("first", "chained"));
}

TEST(Clock, SystemTimersDoNotWaitForTheSetClock)
{
    bool fired = false;
    // Made before the clock is set, so it stays on system time.
    Timer timer(0.01, false, [&] { fired = true; });
    ScopedClock clock(start);
    EXPECT_TRUE(runUntil([&] { return fired; }, 5));
}

} // namespace
