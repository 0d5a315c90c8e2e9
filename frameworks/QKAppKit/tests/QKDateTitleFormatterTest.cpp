/*
 * Checks the titles written for one fixed moment in several locales and formats, and the result
 * for an invalid date. The parameterized test builds the same date for each case, so only the
 * locale and the format vary.
 */
#include "frameworks/QKAppKit/QKDateTitleFormatter.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

struct TitleCase {
    const char* locale;
    const char* format;
    const char* expected;
};

class QKDateTitleFormatterTest : public testing::TestWithParam<TitleCase> { };

TEST_P(QKDateTitleFormatterTest, WritesTheTitleOfTheDate)
{
    const TitleCase& c = GetParam();
    // 23:30 in New York is already the next day in UTC: the date's own zone counts.
    const QDateTime date(QDate(2024, 5, 10), QTime(23, 30), QTimeZone("America/New_York"));
    EXPECT_EQ(QKDateTitleFormatter::stringForDate(date, QString::fromUtf8(c.format), QLocale(c.locale)),
        QString::fromUtf8(c.expected));
}

// A format of spaces alone is expected to give the locale's long date. Text in single quotes is
// taken literally, and "HH:mm" would show a conversion to another zone.
INSTANTIATE_TEST_SUITE_P(Titles, QKDateTitleFormatterTest,
    testing::Values(TitleCase { "en_US", "", "Friday, May 10, 2024" },
        TitleCase { "de_DE", "", "Freitag, 10. Mai 2024" }, TitleCase { "en_US", "yyyy-MM-dd", "2024-05-10" },
        TitleCase { "en_US", "'Journal' EEE d MMM", "Journal Fri 10 May" },
        TitleCase { "de_DE", "EEEE, d. MMMM", "Freitag, 10. Mai" }, TitleCase { "en_US", "HH:mm", "23:30" },
        TitleCase { "en_US", "   ", "Friday, May 10, 2024" }));

} // namespace

TEST(QKDateTitleFormatter, InvalidDateGivesNoTitle)
{
    EXPECT_TRUE(QKDateTitleFormatter::stringForDate(QDateTime()).isEmpty());
}
