/*
 * Checks date formatters built from styles, left-out fields, calendars, locales and zones, the
 * calendars found by identifier, strftime-like formats, and the start of a day. The fixture sets
 * the ICU default locale to US English around each of its tests; the plain tests pass a locale
 * themselves or need none. Calendars are looked up by identifier, set to a moment or handed to a
 * formatter, and compared with known dates or with Qt's own calendars. Invalid dates must come out
 * as invalid dates or empty strings.
 */
#include "frameworks/RUDazizodazi/DateFormatter.h"
#include "frameworks/RUDazizodazi/CalendarDate.h"
#include "frameworks/RUDazizodazi/DateWithoutTime.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <unicode/locid.h>

namespace {

// Pins the ICU default locale, which the whole process shares, so that expected texts don't depend
// on the machine. TearDown() runs even after a failed assertion and puts the old locale back.
class DateFormatterTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The old default must be read before it is replaced, or TearDown() would restore the
        // wrong one.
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
    // Each letter in withoutFields names a pattern field to leave out, and its separators go with
    // it: without the year "Mar 5, 2024" becomes "Mar 5", with no comma left over. When nothing
    // remains the text is empty. The unknown styles 99 and -1 act like no style at all.
    const Case cases[] = {
        { DateFormatterShortStyle, DateFormatterNoStyle, "", "3/5/24" },
        { DateFormatterMediumStyle, DateFormatterNoStyle, "", "Mar 5, 2024" },
        { DateFormatterFullStyle, DateFormatterNoStyle, "", "Tuesday, March 5, 2024" },
        { DateFormatterMediumStyle, DateFormatterNoStyle, "y", "Mar 5" },
        { DateFormatterFullStyle, DateFormatterNoStyle, "dDEFQwW", "March 2024" },
        { DateFormatterFullStyle, DateFormatterNoStyle, "GyQqMLwWEeDdFg", "" },
        { DateFormatterNoStyle, DateFormatterNoStyle, "", "" },
        { 99, -1, "", "" },
    };
    for (const Case& c : cases) {
        // No calendar is given here, and the expected dates are Gregorian ones.
        const DateFormatter formatter
            = dateFormatterWithCalendar(nullptr, c.dateStyle, c.timeStyle, c.withoutFields);
        EXPECT_EQ(formatter.stringFromDate(_date), c.text)
            << c.dateStyle << " " << c.withoutFields.toStdString();
    }
}

TEST_F(DateFormatterTest, DropsTheNamedFieldsFromThePattern)
{
    const DateFormatter full
        = dateFormatterWithCalendar(nullptr, DateFormatterShortStyle, DateFormatterMediumStyle);
    EXPECT_TRUE(full.dateFormat().contains("ss"));
    // Only the seconds go: the date, hours and minutes must survive, so noon still shows as 12:00
    // but no longer as 12:00:00.
    const DateFormatter noSeconds
        = dateFormatterWithCalendar(nullptr, DateFormatterShortStyle, DateFormatterMediumStyle, "s");
    EXPECT_FALSE(noSeconds.dateFormat().contains('s'));
    EXPECT_TRUE(noSeconds.dateFormat().contains("mm"));
    EXPECT_TRUE(noSeconds.stringFromDate(_date).startsWith("3/5/24"));
    EXPECT_TRUE(noSeconds.stringFromDate(_date).contains("12:00"));
    EXPECT_FALSE(noSeconds.stringFromDate(_date).contains("12:00:00"));
}

TEST_F(DateFormatterTest, UsesTheCalendarSystemGiven)
{
    // Buddhist years run 543 ahead of Gregorian ones, so 2024 must show as 2567.
    const auto buddhist = calendarWithCalendarIdentifier("buddhist");
    ASSERT_TRUE(buddhist);
    const DateFormatter formatter = dateFormatterWithCalendar(buddhist.get(), DateFormatterLongStyle, 0);
    EXPECT_TRUE(formatter.stringFromDate(_date).contains("2567"))
        << formatter.stringFromDate(_date).toStdString();
    // A value that is not a date gives an empty string and is not parsed or echoed.
    EXPECT_EQ(formatter.stringForObjectValue(QString("text")), QString());
    EXPECT_EQ(formatter.stringFromDate(QDateTime()), QString());
}

TEST_F(DateFormatterTest, CalendarsByIdentifier)
{
    for (const char* identifier : { "gregorian", "buddhist", "hebrew", "japanese", "islamic-civil",
             "republic-of-china", "persian", "chinese" })
        EXPECT_TRUE(calendarWithCalendarIdentifier(identifier)) << identifier;
    // The whole identifier has to match: a known name with more text after it is refused, and so
    // are an empty one and a letter outside ASCII.
    for (const char* identifier : { "", "martian", "gregorian/../x", "\xc3\xa9" })
        EXPECT_FALSE(calendarWithCalendarIdentifier(QString::fromUtf8(identifier))) << identifier;
    // The identifier and the ICU type can differ: ICU calls this calendar "roc".
    EXPECT_EQ(
        QLatin1String(calendarWithCalendarIdentifier("republic-of-china")->getType()), QLatin1String("roc"));
}

TEST_F(DateFormatterTest, IdentifiersGiveTheirCalendarBack)
{
    // The reverse lookup must give the identifier used here and not the ICU type name, which
    // matters for "republic-of-china".
    for (const char* identifier :
        { "gregorian", "julian", "buddhist", "hebrew", "islamic-civil", "republic-of-china", "persian" }) {
        const auto calendar = calendarWithCalendarIdentifier(identifier);
        ASSERT_TRUE(calendar) << identifier;
        EXPECT_EQ(calendarIdentifierOfCalendar(*calendar), QLatin1String(identifier));
    }
    EXPECT_EQ(calendarIdentifierOfCalendar(*currentCalendar()), QLatin1String("gregorian"));
}

TEST_F(DateFormatterTest, TheJulianCalendarRunsThirteenDaysBehind)
{
    const auto julian = calendarWithCalendarIdentifier("julian");
    ASSERT_TRUE(julian);
    // Gregorian 7 January 2026 is Julian 25 December 2025; 14 March 2026 is 1 March.
    for (const auto& [gregorian, year, month, day] :
        { std::tuple { QDate(2026, 1, 7), 2025, 12, 25 }, std::tuple { QDate(2026, 3, 14), 2026, 3, 1 },
            std::tuple { QDate(1900, 3, 13), 1900, 2, 29 } }) {
        // The third case is a leap day that exists in the Julian calendar alone: 1900 is a leap
        // year there but not in the Gregorian one. From that day on the gap is thirteen days
        // instead of twelve.
        UErrorCode status = U_ZERO_ERROR;
        // ICU and Qt both count milliseconds from the start of 1970 in UTC, so the number passes
        // over unchanged.
        julian->setTime(UDate(QDateTime(gregorian, QTime(12, 0)).toMSecsSinceEpoch()), status);
        EXPECT_EQ(julian->get(UCAL_YEAR, status), year) << gregorian.toString().toStdString();
        // ICU numbers months from 0, so December is 11 and needs the added 1.
        EXPECT_EQ(julian->get(UCAL_MONTH, status) + 1, month) << gregorian.toString().toStdString();
        EXPECT_EQ(julian->get(UCAL_DATE, status), day) << gregorian.toString().toStdString();
        EXPECT_TRUE(U_SUCCESS(status));
    }
    // The formatter must count by the calendar it is given, down to the year: 7 January 2026 falls
    // in 2025 here.
    const DateFormatter formatter = dateFormatterWithCalendar(julian.get(), DateFormatterLongStyle, 0);
    EXPECT_TRUE(
        formatter.stringFromDate(QDateTime(QDate(2026, 1, 7), QTime(12, 0))).contains("December 25, 2025"))
        << formatter.stringFromDate(QDateTime(QDate(2026, 1, 7), QTime(12, 0))).toStdString();
}

TEST_F(DateFormatterTest, QtCalendarsAgreeWithTheirSystemsDates)
{
    // Where Qt has the system, its day is the one the system's own calendar names.
    for (const char* identifier : { "gregorian", "julian", "persian", "islamic-civil" }) {
        const QCalendar qt = qCalendarWithCalendarIdentifier(identifier);
        const auto own = calendarWithCalendarIdentifier(identifier);
        ASSERT_TRUE(qt.isValid()) << identifier;
        ASSERT_TRUE(own);
        // The days include 21 March 2026, the first day of a Persian year, and the leap day of
        // 2000, where an error of one day would change the month or even the year.
        for (const QDate day :
            { QDate(2026, 1, 7), QDate(2026, 3, 21), QDate(2025, 6, 26), QDate(2000, 2, 29) }) {
            UErrorCode status = U_ZERO_ERROR;
            own->setTime(UDate(QDateTime(day, QTime(12, 0)).toMSecsSinceEpoch()), status);
            const QCalendar::YearMonthDay parts = qt.partsFromDate(day);
            // The extended year counts on without eras, which makes it comparable with the single
            // year number that Qt returns.
            EXPECT_EQ(parts.year, own->get(UCAL_EXTENDED_YEAR, status))
                << identifier << " " << qPrintable(day.toString());
            EXPECT_EQ(parts.month, own->get(UCAL_MONTH, status) + 1)
                << identifier << " " << qPrintable(day.toString());
            EXPECT_EQ(parts.day, own->get(UCAL_DATE, status))
                << identifier << " " << qPrintable(day.toString());
        }
    }
    // A system without a Qt counterpart gives an invalid calendar. A default QCalendar would be
    // Gregorian and valid, and would show wrong dates unnoticed.
    for (const char* identifier : { "hebrew", "buddhist", "", "martian" })
        EXPECT_FALSE(qCalendarWithCalendarIdentifier(identifier).isValid()) << identifier;
}

TEST(CalendarDate, KeepsTheMomentInTheSystemTimeZone)
{
    const QDateTime utc(QDate(2024, 3, 5), QTime(23, 30), QTimeZone::utc());
    const QDateTime local = calendarDateFromDate(utc);
    // QDateTime compares moments and ignores the zone, so this alone would pass with the zone left
    // at UTC; the next check covers that.
    EXPECT_EQ(local, utc);
    EXPECT_EQ(local.timeZone(), QTimeZone::systemTimeZone());
    EXPECT_FALSE(calendarDateFromDate(QDateTime()).isValid());
}

TEST(DateFormatterLocale, FormatsInTheLocaleAndTimeZoneGiven)
{
    // One moment falls on two dates: 23:30 UTC is already 00:30 on Wednesday 6 March in Berlin,
    // but still 18:30 on the 5th in New York.
    const QDateTime utc(QDate(2024, 3, 5), QTime(23, 30), QTimeZone::utc());
    const DateFormatter german = dateFormatterWithCalendar(nullptr, DateFormatterFullStyle,
        DateFormatterShortStyle, {}, QLocale("de_DE"), QTimeZone("Europe/Berlin"));
    // The prefix stops after the first letter of the month, before the umlaut in the German name.
    EXPECT_TRUE(german.stringFromDate(utc).startsWith("Mittwoch, 6. M"))
        << german.stringFromDate(utc).toStdString();
    EXPECT_TRUE(german.stringFromDate(utc).contains("00:30"));
    const DateFormatter american = dateFormatterWithCalendar(nullptr, DateFormatterShortStyle,
        DateFormatterNoStyle, {}, QLocale("en_US"), QTimeZone("America/New_York"));
    EXPECT_EQ(american.stringFromDate(utc), "3/5/24");
}

TEST(CalendarFormat, StrftimeConversionsWithTheLocaleNames)
{
    // Day, month, hour, minute and second are single digits, so missing zero padding would show.
    // It is the 32nd day of the year, which %j writes as 032.
    const QDateTime date(QDate(2009, 2, 1), QTime(7, 5, 9));
    struct Case {
        const char* format;
        const char* locale;
        QString text;
    };
    // Names follow the locale while the order follows the format. "%%" gives one percent sign; an
    // unknown conversion and a lone percent sign at the end are kept as they stand.
    const Case cases[] = {
        { "%A, %B %d, %Y", "en_US", "Sunday, February 01, 2009" },
        { "%A, %d %B, %Y", "de_DE", "Sonntag, 01 Februar, 2009" },
        { "%d-%b-%Y", "en_US", "01-Feb-2009" },
        { "%m/%d/%y", "en_US", "02/01/09" },
        { "%j", "en_US", "032" },
        { "%j/%y", "en_US", "032/09" },
        { "%I:%M:%S %p", "en_US", "07:05:09 AM" },
        { "%H:%M %% %q", "en_US", "07:05 % %q" },
        { "%", "en_US", "%" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(stringFromDateWithCalendarFormat(date, c.format, QLocale(c.locale)), c.text) << c.format;
    // A twelve-hour clock has no hour 0, so half past midnight must read 12 AM.
    EXPECT_EQ(stringFromDateWithCalendarFormat(
                  QDateTime(QDate(2009, 2, 1), QTime(0, 30)), "%I %p", QLocale("en_US")),
        "12 AM");
    EXPECT_EQ(stringFromDateWithCalendarFormat(QDateTime(), "%Y", QLocale("en_US")), QString());
}

TEST(DateWithoutTime, MidnightOfTheDayInTheDatesOwnZone)
{
    const QTimeZone berlin("Europe/Berlin");
    // The zone belongs to the date: midnight is taken in Berlin whatever zone the machine is in.
    const QDateTime evening(QDate(2024, 3, 5), QTime(23, 30), berlin);
    EXPECT_EQ(dateWithoutCurrentTime(evening), QDateTime(QDate(2024, 3, 5), QTime(0, 0), berlin));
    // Sao Paulo skipped 00:00 on 2018-11-04: the day starts at 01:00.
    const QTimeZone saoPaulo("America/Sao_Paulo");
    EXPECT_EQ(
        dateWithoutCurrentTime(QDateTime(QDate(2018, 11, 4), QTime(12, 0), saoPaulo)).time(), QTime(1, 0));
    EXPECT_FALSE(dateWithoutCurrentTime(QDateTime()).isValid());
}

} // namespace
