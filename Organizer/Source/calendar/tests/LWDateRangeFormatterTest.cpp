/*
 * Checks how a pair of dates becomes one phrase in which the parts both dates share appear once. A
 * table of cases runs through a parameterised test that sets calendar, locale and day numbers
 * before formatting. Separate tests cover input that is not a pair of dates, a reversed range,
 * missing dates and the refusal to parse text back.
 */
#include "Organizer/Source/calendar/LWDateRangeFormatter.h"

#include "testing/QtMessages.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <unicode/gregocal.h>

namespace {

// Noon in the system zone keeps the calendar day well away from midnight, so a small shift in time
// cannot change the expected day.
QDateTime noon(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(12, 0), QTimeZone::systemTimeZone());
}

struct RangeCase {
    const char* locale;
    QDateTime start;
    QDateTime end;
    // When false, the day numbers are left out and months and years remain.
    bool days;
    const char* expected;
};

// Kept apart from the plain tests below by its suite name, because GoogleTest does not allow one
// suite to mix different fixture classes.
class LWDateRangeFormatterTest : public testing::TestWithParam<RangeCase> { };

TEST_P(LWDateRangeFormatterTest, LeavesOutWhatBothDatesShare)
{
    const RangeCase& c = GetParam();
    LWDateRangeFormatter formatter;
    // ICU calls do nothing when handed a failing status, so it has to start as U_ZERO_ERROR.
    UErrorCode status = U_ZERO_ERROR;
    formatter.setCalendar(std::make_shared<icu::GregorianCalendar>(icu::Locale(c.locale), status));
    formatter.setLocale(QLocale(QString::fromLatin1(c.locale)));
    formatter.setIncludesDayNumbers(c.days);
    EXPECT_EQ(formatter.stringFromStartDate(c.start, c.end).toStdString(), std::string(c.expected));
}

// The cases step from a shared month, through a shared year, to nothing shared. In English, 3 and
// 9 December 2024 drop the year from the start and the month from the end; 28 December and 3
// January keep both years.
INSTANTIATE_TEST_SUITE_P(Cases, LWDateRangeFormatterTest,
    testing::Values(
        RangeCase { "en_US", noon(2024, 12, 3), noon(2024, 12, 9), true, "December 3 to 9, 2024" },
        RangeCase { "en_US", noon(2024, 11, 28), noon(2024, 12, 3), true, "November 28 to December 3, 2024" },
        RangeCase {
            "en_US", noon(2024, 12, 28), noon(2025, 1, 3), true, "December 28, 2024 to January 3, 2025" },
        RangeCase { "en_US", noon(2024, 12, 3), noon(2024, 12, 9), false, "December to 2024" },
        RangeCase { "en_US", noon(2024, 11, 28), noon(2024, 12, 3), false, "November to December 2024" },
        RangeCase { "en_US", noon(2024, 12, 28), noon(2025, 1, 3), false, "December 2024 to January 2025" },
        RangeCase { "de_DE", noon(2024, 12, 3), noon(2024, 12, 9), true, "3. Dezember to 9 2024" },
        RangeCase {
            "de_DE", noon(2024, 11, 28), noon(2024, 12, 3), true, "28. November to 3. Dezember 2024" },
        RangeCase {
            "de_DE", noon(2024, 12, 28), noon(2025, 1, 3), true, "28. Dezember 2024 to 3. Januar 2025" },
        RangeCase { "de_DE", noon(2024, 11, 28), noon(2024, 12, 3), false, "November to Dezember 2024" }));

// The value must be a list of exactly two dates. One date, three dates, a bare date or a list with
// a string gives a null string, while the same date twice is a valid range.
TEST(LWDateRangeFormatter, OnlyAPairOfDatesFormats)
{
    LWDateRangeFormatter formatter;
    const QDateTime date = noon(2024, 5, 1);
    EXPECT_TRUE(formatter.stringForObjectValue(QVariantList { date }).isNull());
    EXPECT_TRUE(formatter.stringForObjectValue(QVariantList { date, date, date }).isNull());
    EXPECT_TRUE(formatter.stringForObjectValue(date).isNull());
    EXPECT_TRUE(formatter.stringForObjectValue(QVariantList { date, QStringLiteral("x") }).isNull());
    EXPECT_FALSE(formatter.stringForObjectValue(QVariantList { date, date }).isEmpty());
}

TEST(LWDateRangeFormatter, AReversedRangeIsFormattedWithAWarning)
{
    LWDateRangeFormatter formatter;
    formatter.setLocale(QLocale(QStringLiteral("en_US")));
    // Created just before the formatting call, so the count of one covers that call alone.
    testing_support::QtMessages messages;
    EXPECT_FALSE(formatter.stringFromStartDate(noon(2024, 12, 9), noon(2024, 12, 3)).isEmpty());
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.messages().first().contains(QStringLiteral("To-date is earlier than from-date")));
}

// An invalid date on either side throws, unlike a reversed range, which still gives text. Parsing
// fails quietly instead: it returns false and leaves the value invalid.
TEST(LWDateRangeFormatter, MissingDatesAreProgrammingErrors)
{
    LWDateRangeFormatter formatter;
    EXPECT_THROW(formatter.stringFromStartDate(QDateTime(), noon(2024, 1, 1)), std::invalid_argument);
    EXPECT_THROW(formatter.stringFromStartDate(noon(2024, 1, 1), QDateTime()), std::invalid_argument);
    QVariant value;
    EXPECT_FALSE(formatter.getObjectValue(&value, QStringLiteral("May 1 to 3, 2024"), nullptr));
    EXPECT_FALSE(value.isValid());
}

} // namespace
