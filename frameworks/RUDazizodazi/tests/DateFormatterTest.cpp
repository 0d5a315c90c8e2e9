#include "frameworks/RUDazizodazi/CalendarDate.h"
#include "frameworks/RUDazizodazi/DateFormatter.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <unicode/locid.h>

namespace {

class DateFormatterTest : public testing::Test {
protected:
    void SetUp() override
    {
        _saved = icu::Locale::getDefault();
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale("en_US"), status);
        ASSERT_TRUE(U_SUCCESS(status));
    }
    void TearDown() override
    {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(_saved, status);
    }

    // Noon, so that any time zone shows the same day.
    const QDateTime _date = QDateTime(QDate(2024, 3, 5), QTime(12, 0));

private:
    icu::Locale _saved;
};

TEST_F(DateFormatterTest, FormatsInTheStylesOfTheLocale)
{
    struct Case {
        int dateStyle;
        int timeStyle;
        QString withoutFields;
        QString text;
    };
    const Case cases[] = {
        {DateFormatterShortStyle, DateFormatterNoStyle, "", "3/5/24"},
        {DateFormatterMediumStyle, DateFormatterNoStyle, "", "Mar 5, 2024"},
        {DateFormatterFullStyle, DateFormatterNoStyle, "", "Tuesday, March 5, 2024"},
        {DateFormatterMediumStyle, DateFormatterNoStyle, "y", "Mar 5"},
        {DateFormatterFullStyle, DateFormatterNoStyle, "dDEFQwW", "March 2024"},
        {DateFormatterFullStyle, DateFormatterNoStyle, "GyQqMLwWEeDdFg", ""},
        {DateFormatterNoStyle, DateFormatterNoStyle, "", ""},
        {99, -1, "", ""},
    };
    for (const Case& c : cases) {
        const DateFormatter formatter = dateFormatterWithCalendar(nullptr, c.dateStyle, c.timeStyle, c.withoutFields);
        EXPECT_EQ(formatter.stringFromDate(_date), c.text) << c.dateStyle << " " << c.withoutFields.toStdString();
    }
}

TEST_F(DateFormatterTest, DropsTheNamedFieldsFromThePattern)
{
    const DateFormatter full = dateFormatterWithCalendar(nullptr, DateFormatterShortStyle, DateFormatterMediumStyle);
    EXPECT_TRUE(full.dateFormat().contains("ss"));
    const DateFormatter noSeconds =
        dateFormatterWithCalendar(nullptr, DateFormatterShortStyle, DateFormatterMediumStyle, "s");
    EXPECT_FALSE(noSeconds.dateFormat().contains('s'));
    EXPECT_TRUE(noSeconds.dateFormat().contains("mm"));
    EXPECT_TRUE(noSeconds.stringFromDate(_date).startsWith("3/5/24"));
    EXPECT_TRUE(noSeconds.stringFromDate(_date).contains("12:00"));
    EXPECT_FALSE(noSeconds.stringFromDate(_date).contains("12:00:00"));
}

TEST_F(DateFormatterTest, UsesTheCalendarSystemGiven)
{
    const auto buddhist = calendarWithCalendarIdentifier("buddhist");
    ASSERT_TRUE(buddhist);
    const DateFormatter formatter = dateFormatterWithCalendar(buddhist.get(), DateFormatterLongStyle, 0);
    EXPECT_TRUE(formatter.stringFromDate(_date).contains("2567")) << formatter.stringFromDate(_date).toStdString();
    EXPECT_EQ(formatter.stringForObjectValue(QString("text")), QString());
    EXPECT_EQ(formatter.stringFromDate(QDateTime()), QString());
}

TEST_F(DateFormatterTest, CalendarsByIdentifier)
{
    for (const char* identifier : {"gregorian", "buddhist", "hebrew", "japanese", "islamic-civil", "republic-of-china",
                                   "persian", "chinese"})
        EXPECT_TRUE(calendarWithCalendarIdentifier(identifier)) << identifier;
    for (const char* identifier : {"", "martian", "gregorian/../x", "\xc3\xa9"})
        EXPECT_FALSE(calendarWithCalendarIdentifier(QString::fromUtf8(identifier))) << identifier;
    EXPECT_EQ(QLatin1String(calendarWithCalendarIdentifier("republic-of-china")->getType()), QLatin1String("roc"));
}

TEST(CalendarDate, KeepsTheMomentInTheSystemTimeZone)
{
    const QDateTime utc(QDate(2024, 3, 5), QTime(23, 30), QTimeZone::utc());
    const QDateTime local = calendarDateFromDate(utc);
    EXPECT_EQ(local, utc);
    EXPECT_EQ(local.timeZone(), QTimeZone::systemTimeZone());
    EXPECT_FALSE(calendarDateFromDate(QDateTime()).isValid());
}

}  // namespace
