// A day's times: the next full hour for new events, and the present time on another day.
#include "frameworks/RUDazizodazi/DateWithoutTime.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Both times are meant on the same day, so an expected time never stands for the next date.
struct NextHourCase {
    QTime time;
    QTime expected;
};

class NextFullHour : public ::testing::TestWithParam<NextHourCase> { };

TEST_P(NextFullHour, RoundsUpWithinTheDay)
{
    const QTimeZone berlin("Europe/Berlin");
    const QDate day(2024, 6, 12);
    const QDateTime result = dateToNextHourExceptAt23rdHour(QDateTime(day, GetParam().time, berlin));
    EXPECT_EQ(result, QDateTime(day, GetParam().expected, berlin));
}

// A time already on the hour stays, while one second past 14:00 moves to 15:00. From 23:00 on the
// result is 23:00, even when that goes back as from 23:45, because rounding up would leave the
// day.
INSTANTIATE_TEST_SUITE_P(Times, NextFullHour,
    ::testing::Values(NextHourCase { QTime(14, 20), QTime(15, 0) },
        NextHourCase { QTime(14, 0), QTime(14, 0) }, NextHourCase { QTime(14, 0, 1), QTime(15, 0) },
        NextHourCase { QTime(0, 0), QTime(0, 0) }, NextHourCase { QTime(22, 59), QTime(23, 0) },
        NextHourCase { QTime(23, 0), QTime(23, 0) }, NextHourCase { QTime(23, 45), QTime(23, 0) }));

TEST(DateWithCurrentTime, KeepsTheDayAndZoneAndTakesThePresentTime)
{
    const QTimeZone tokyo("Asia/Tokyo");
    // The clock can't be fixed, so the result is held between two readings taken in the same zone.
    const QDateTime before = QDateTime::currentDateTime().toTimeZone(tokyo);
    const QDateTime result = dateWithCurrentTime(QDateTime(QDate(2020, 2, 3), QTime(5, 0), tokyo));
    const QDateTime after = QDateTime::currentDateTime().toTimeZone(tokyo);
    EXPECT_EQ(result.date(), QDate(2020, 2, 3));
    EXPECT_EQ(result.timeZone(), tokyo);
    // If midnight passes in Tokyo between the readings, the later one has the smaller time of day
    // and the bounds mean nothing.
    if (before.date() == after.date()) {
        EXPECT_GE(result.time(), before.time());
        EXPECT_LE(result.time(), after.time());
    }
    EXPECT_FALSE(dateWithCurrentTime(QDateTime()).isValid());
    EXPECT_FALSE(dateToNextHourExceptAt23rdHour(QDateTime()).isValid());
}

} // namespace
