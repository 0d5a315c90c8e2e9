/*
 * Checks the conversion between QDateTime and seconds counted from the start of 2001 in UTC, in
 * both directions, including rounding and values that have no date.
 */
#include "platform/foundation/Dates.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <cmath>

namespace platform {
namespace {

QDateTime utc(const char* iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
}

struct DateCase {
    double seconds;
    const char* date;
};

TEST(Dates, ConvertBothWays)
{
    // Times before the reference date are negative, so -0.25 falls in the last second of 2000.
    const DateCase cases[] = {
        { 0.0, "2001-01-01T00:00:00.000Z" },
        { 1.5, "2001-01-01T00:00:01.500Z" },
        { -0.25, "2000-12-31T23:59:59.750Z" },
        { -978307200.0, "1970-01-01T00:00:00.000Z" },
        { 31536000.0, "2002-01-01T00:00:00.000Z" },
        { 757382400.123, "2025-01-01T00:00:00.123Z" },
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(dateFromReferenceSeconds(c.seconds), utc(c.date));
        EXPECT_DOUBLE_EQ(referenceSecondsFromDate(utc(c.date)), c.seconds);
    }
}

TEST(Dates, RoundsToTheMillisecondAndHonoursOffsets)
{
    // 0.4 ms rounds down to nothing and 0.6 ms up to one.
    EXPECT_EQ(dateFromReferenceSeconds(0.0004), referenceDate());
    EXPECT_EQ(dateFromReferenceSeconds(0.0006), referenceDate().addMSecs(1));
    // One o'clock at an offset of 3600 seconds is midnight UTC, hence zero.
    const QDateTime berlin(QDate(2001, 1, 1), QTime(1, 0), QTimeZone(3600));
    EXPECT_DOUBLE_EQ(referenceSecondsFromDate(berlin), 0.0);
}

TEST(Dates, BadValuesGiveInvalidResults)
{
    EXPECT_FALSE(dateFromReferenceSeconds(std::nan("")).isValid());
    EXPECT_FALSE(dateFromReferenceSeconds(INFINITY).isValid());
    // Finite, but far beyond what a 64-bit count of milliseconds can hold.
    EXPECT_FALSE(dateFromReferenceSeconds(1e300).isValid());
    EXPECT_TRUE(std::isnan(referenceSecondsFromDate(QDateTime())));
}

} // namespace
} // namespace platform
