/*
 * Checks month grids, weekday order, week numbers, field round trips and date arithmetic on ICU
 * Gregorian calendars, and also print detection on painters and one formatter fallback. The helper
 * gregorian() builds a calendar with a chosen first weekday, while the week-number tests take the
 * rules of the German locale as they are. Expected month grids come from text files whose names
 * hold the inputs. The ICU default locale and the TZ variable belong to the whole process, so a
 * test that changes one puts the old value back before the next test runs.
 */
#include "frameworks/RUDazizodazi/CalendarMonthLayout.h"
#include "frameworks/RUDazizodazi/DateFormatter.h"
#include "frameworks/RUDazizodazi/PaintingState.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <ctime>

#include <unicode/gregocal.h>
#include <unicode/locid.h>

namespace {

// Weekdays use the ICU numbers, 1 for Sunday to 7 for Saturday. Only the first weekday is
// overridden: the number of days a year's first week must have still comes from the locale, and
// week numbers depend on it.
std::unique_ptr<icu::Calendar> gregorian(int firstWeekday, const char* locale = "en_US")
{
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(icu::Locale(locale), status);
    calendar->setFirstDayOfWeek(static_cast<UCalendarDaysOfWeek>(firstWeekday));
    return calendar;
}

// Restores in the destructor, so the old default locale returns even when a failed ASSERT leaves
// the test early.
class LocaleScope {
public:
    explicit LocaleScope(const char* name)
        : _saved(icu::Locale::getDefault())
    {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(name), status);
    }
    ~LocaleScope()
    {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(_saved, status);
    }

private:
    icu::Locale _saved;
};

} // namespace

// The expected layouts were written by the script beside them.
TEST(CalendarMonthLayout, MatchesTheReferenceLayouts)
{
    const QDir dir(QStringLiteral(SUITE_TEST_DATA_DIR "/month-layouts"));
    const QStringList files = dir.entryList({ QStringLiteral("*.txt") });
    // With no files the loop below would check nothing and the test would still pass.
    ASSERT_FALSE(files.isEmpty());
    // The name carries the inputs: 2024-05-first2.txt would mean May 2024 with weeks starting on
    // weekday 2, Monday.
    const QRegularExpression name(QStringLiteral("^(\\d{4})-(\\d{2})-first(\\d)\\.txt$"));
    for (const QString& file : files) {
        const auto match = name.match(file);
        ASSERT_TRUE(match.hasMatch()) << file.toStdString();
        QFile input(dir.filePath(file));
        ASSERT_TRUE(input.open(QIODevice::ReadOnly));
        QList<qint64> expected;
        for (const QString& word : QString::fromLatin1(input.readAll())
                                       .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            expected.append(word.toLongLong());
        // Six rows of seven days. This must stop the test on a wrong size, since the loop below
        // reads 42 entries without checking bounds.
        ASSERT_EQ(expected.size(), 42) << file.toStdString();

        auto calendar = gregorian(match.captured(3).toInt());
        // Mid-month noon, so no zone moves the date into another month.
        const QDateTime date(QDate(match.captured(1).toInt(), match.captured(2).toInt(), 15), QTime(12, 0));
        const MonthLayout layout = layoutOfMonthForDate(*calendar, date);
        for (int i = 0; i < 42; ++i)
            ASSERT_EQ(layout[i], expected[i]) << file.toStdString() << " place " << i;
    }
}

TEST(CalendarMonthLayout, WeekdayNamesFollowTheColumns)
{
    // The expected names are English, so the default locale is pinned and not taken from the
    // machine.
    LocaleScope locale("en_US");
    EXPECT_EQ(
        shortWeekdayNames(*gregorian(1)), QStringList({ "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" }));
    EXPECT_EQ(
        shortWeekdayNames(*gregorian(2)), QStringList({ "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun" }));
    EXPECT_EQ(shortWeekdayNames(*gregorian(7)).first(), QStringLiteral("Sat"));
}

TEST(CalendarMonthLayout, LastWeekdayPrecedesTheFirst)
{
    // The last column is the weekday before the first, wrapping at the low end: 2 gives 1, and 1
    // gives 7.
    EXPECT_EQ(lastWeekday(*gregorian(1)), 7);
    EXPECT_EQ(lastWeekday(*gregorian(2)), 1);
    EXPECT_EQ(lastWeekday(*gregorian(7)), 6);
}

TEST(CalendarMonthLayout, WeekCountsInTheYearItBelongsTo)
{
    UErrorCode status = U_ZERO_ERROR;
    // German weeks start on Monday, and week 1 is the first with at least four days in the new
    // year. The week of Monday 30 December 2024 has five days in 2025 and so counts there; 1
    // January 2021 is a Friday, which leaves three days, so its week stays with 2020.
    auto iso = std::make_unique<icu::GregorianCalendar>(icu::Locale("de_DE"), status);
    // 30 December 2024 lies in week 1 of 2025; 1 January 2021 in week 53 of 2020.
    WeekOfYear week = weekOfYearForDate(*iso, QDateTime(QDate(2024, 12, 30), QTime(12, 0)));
    EXPECT_EQ(week.yearForWeekOfYear, 2025);
    EXPECT_EQ(week.week, 1);
    week = weekOfYearForDate(*iso, QDateTime(QDate(2021, 1, 1), QTime(12, 0)));
    EXPECT_EQ(week.yearForWeekOfYear, 2020);
    EXPECT_EQ(week.week, 53);
}

TEST(CalendarMonthLayout, WeeksOfTheYearStartOnTheFirstWeekday)
{
    UErrorCode status = U_ZERO_ERROR;
    auto iso = std::make_unique<icu::GregorianCalendar>(icu::Locale("de_DE"), status);
    EXPECT_EQ(dateOfWeekOfYear(*iso, 2025, 1).date(), QDate(2024, 12, 30));
    EXPECT_EQ(dateOfWeekOfYear(*iso, 2020, 53).date(), QDate(2020, 12, 28));
    // By US rules week 1 is the one holding 1 January, so for 2024 it starts on Sunday 31 December
    // 2023. Eighteen weeks, or 126 days, later is 5 May.
    EXPECT_EQ(dateOfWeekOfYear(*gregorian(1), 2024, 19).date(), QDate(2024, 5, 5));
}

TEST(CalendarMonthLayout, FieldsRoundTripToTheStartOfTheDay)
{
    auto calendar = gregorian(1);
    const CalendarFields fields
        = calendarFieldsOfDate(*calendar, QDateTime(QDate(2024, 5, 10), QTime(15, 30)));
    EXPECT_EQ(fields.year, 2024);
    EXPECT_EQ(fields.month, 5);
    EXPECT_EQ(fields.day, 10);
    // The time 15:30 is lost on the way through the fields. The start of the day is compared, not
    // a fixed 00:00, because a zone may skip midnight.
    EXPECT_EQ(dateFromCalendarFields(*calendar, fields),
        QDate(2024, 5, 10).startOfDay(QTimeZone::systemTimeZone()));
    // March looks back to a leap February of 29 days, and January has to cross into December of
    // the year before.
    EXPECT_EQ(lengthOfPreviousMonth(*calendar, QDateTime(QDate(2024, 3, 15), QTime(12, 0))), 29);
    EXPECT_EQ(lengthOfPreviousMonth(*calendar, QDateTime(QDate(2024, 1, 15), QTime(12, 0))), 31);
}

TEST(PaintingState, OnlyPrintersPrint)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    QPainter painter(&image);
    EXPECT_FALSE(isBeingPrinted(&painter));
    EXPECT_FALSE(isBeingPrinted(nullptr));

    // Locals are destroyed in reverse order: the painter ends first, then the writer goes, and the
    // folder is deleted last.
    QTemporaryDir dir;
    QPdfWriter writer(dir.filePath(QStringLiteral("page.pdf")));
    QPainter printing(&writer);
    EXPECT_TRUE(isBeingPrinted(&printing));
}

// A skeleton the locale has no pattern for must not come out as "y ('day': d)".
TEST(DateFormatterAppendedFields, StripsThePatternInstead)
{
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(icu::Locale("en_US"), status);
    // The full US pattern has weekday, month, day and year. Taking out weekday and month must also
    // take the separators in front of the day, which leaves "9, 2024".
    const DateFormatter formatter = dateFormatterWithCalendar(calendar.get(), DateFormatterFullStyle,
        DateFormatterNoStyle, QStringLiteral("QqMLwWEe"), QLocale(QStringLiteral("en_US")), QTimeZone());
    EXPECT_FALSE(formatter.dateFormat().contains(u'\'')) << formatter.dateFormat().toStdString();
    EXPECT_EQ(
        formatter.stringFromDate(QDateTime(QDate(2024, 12, 9), QTime(12, 0))), QStringLiteral("9, 2024"));
}

TEST(CalendarMonthLayout, AddingCalendarUnitsKeepsTheWallClockAcrossAChangeOfTime)
{
    const QByteArray saved = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    // The C library keeps its zone data until tzset() reads TZ again, so the call follows both the
    // change here and the restoring at the end.
    tzset();
    const QTimeZone berlin("Europe/Berlin");
    const auto calendar = gregorian(2);
    // Berlin sets its clocks back on Sunday 27 October 2024, so the week from this Monday holds
    // one day of 25 hours.
    const QDateTime monday(QDate(2024, 10, 21), QTime(0, 0), berlin);
    struct Case {
        UCalendarDateFields field;
        int amount;
        QDateTime expected;
    };
    const Case cases[] = {
        { UCAL_DATE, 7, QDateTime(QDate(2024, 10, 28), QTime(0, 0), berlin) },
        { UCAL_WEEK_OF_YEAR, 1, QDateTime(QDate(2024, 10, 28), QTime(0, 0), berlin) },
        { UCAL_MONTH, 1, QDateTime(QDate(2024, 11, 21), QTime(0, 0), berlin) },
        { UCAL_DATE, -1, QDateTime(QDate(2024, 10, 20), QTime(0, 0), berlin) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(dateByAddingCalendarUnits(*calendar, monday, c.field, c.amount), c.expected) << c.amount;
    // A week across the change is an hour longer than 7 x 86,400 seconds.
    EXPECT_EQ(monday.secsTo(dateByAddingCalendarUnits(*calendar, monday, UCAL_DATE, 7)), 7 * 86400 + 3600);
    // An invalid date stays invalid and is not turned into some real day.
    EXPECT_FALSE(dateByAddingCalendarUnits(*calendar, QDateTime(), UCAL_DATE, 1).isValid());
    // qgetenv() gives an empty array for an unset variable, so an empty value is restored by
    // unsetting TZ.
    if (saved.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", saved);
    tzset();
}
