/*
 * Checks call durations in both directions: seconds to h:mm:ss text, and typed text back to
 * seconds or to no value.
 */
#include "Organizer/Source/telephony/LWCallDuration.h"

#include <gtest/gtest.h>

#include <limits>

TEST(CallDuration, TextsAndBack)
{
    // Fractions are cut, so 65.9 gives 0:01:05; hours run past 24, and negative or NaN input gives
    // zero.
    const struct {
        double seconds;
        const char* text;
    } shown[] = { { 0, "0:00:00" }, { 65.9, "0:01:05" }, { 3600 * 27 + 61, "27:01:01" }, { -3, "0:00:00" },
        { std::numeric_limits<double>::quiet_NaN(), "0:00:00" } };
    for (const auto& c : shown)
        EXPECT_EQ(callDurationText(c.seconds), c.text) << c.seconds;

    // Spaces around the number are ignored; a seconds field of 60 is refused.
    const struct {
        const char* text;
        std::optional<double> seconds;
    } read[] = { { "0:01:05", 65 }, { "2:30", 150 }, { " 42.5 ", 42.5 }, { "1:60", std::nullopt },
        { "1:2:3:4", std::nullopt }, { "-5", std::nullopt }, { "a", std::nullopt }, { "1.5:00", std::nullopt },
        { "", std::nullopt } };
    for (const auto& c : read)
        EXPECT_EQ(callDurationFromText(QString::fromLatin1(c.text)), c.seconds) << c.text;
}
