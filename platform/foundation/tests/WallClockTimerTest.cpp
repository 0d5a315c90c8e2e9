/*
 * Checks that a timer bound to a wall date fires once that date is reached, and stays quiet when
 * invalidated. On the system clock the run loop has to turn for the callback to run; on the set
 * clock advance() drives it.
 */
#include "platform/foundation/WallClockTimer.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

namespace {

TEST(WallClockTimer, FiresAtItsWallDateOnTheSystemClock)
{
    const QDateTime due = QDateTime::currentDateTime().addMSecs(300);
    QDateTime firedAt;
    platform::WallClockTimer timer(due, [&] { firedAt = QDateTime::currentDateTime(); });
    EXPECT_EQ(timer.fireDate(), due);
    ASSERT_TRUE(platform::runUntil([&] { return firedAt.isValid(); }, 30));
    EXPECT_GE(firedAt, due);
    EXPECT_FALSE(timer.isValid());
}

TEST(WallClockTimer, OnTheSetClockFiresAsTheClockPassesAndNotWhenSetBack)
{
    const platform::ScopedClock clock(QDateTime(QDate(2030, 1, 1), QTime(12, 0)));
    int fired = 0;
    platform::WallClockTimer timer(QDateTime(QDate(2030, 1, 1), QTime(13, 0)), [&] { ++fired; });
    platform::Clock::setTime(QDateTime(QDate(2030, 1, 1), QTime(11, 0)));
    // 11:00 plus 3599 seconds is 11:59:59, short of 13:00; the two hours added next give 13:59:59,
    // which is past it.
    platform::Clock::advance(3599);
    EXPECT_EQ(fired, 0);
    platform::Clock::advance(2 * 3600);
    EXPECT_EQ(fired, 1);
    platform::WallClockTimer invalidated(QDateTime(QDate(2030, 1, 1), QTime(15, 0)), [&] { ++fired; });
    invalidated.invalidate();
    platform::Clock::advance(3 * 3600);
    EXPECT_EQ(fired, 1);
}

} // namespace
