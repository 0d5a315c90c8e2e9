/*
 * Checks the date arithmetic behind the calendar pages (weeks and their years, day bounds, page
 * turns) and the texts shown on the calendar tab. The date tests first fix the time zone of the
 * process and then build the arithmetic from an ICU calendar for a locale, because the locale
 * supplies the week rules and the QDateTime values without a zone follow the process. That zone is
 * the one state the tests share, so it is put back when each test ends. The text tests compare
 * whole strings, down to their plurals and punctuation.
 */
#include "Organizer/Source/calendar/LWCalendarPageDates.h"
#include "Organizer/Source/calendar/LWCalendarTabTexts.h"
#include "Organizer/Source/shell/LWOrganizerViewController.h"
#include "platform/foundation/ProcessTimeZone.h"

#include <unicode/locid.h>

#include <gtest/gtest.h>

namespace {

// The locale brings the week rules: en_US starts weeks on Sunday and lets week 1 be the one with 1
// January, de_DE starts on Monday and asks for four days in the new year. The caller owns the
// calendar, and where it is only dereferenced in a call it is gone when that statement ends.
std::unique_ptr<icu::Calendar> pageCalendar(const char* locale)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(icu::Locale(locale), status));
    return calendar;
}

// Sets the zone of the whole process for one scope. The destructor restores the old zone even when
// an ASSERT leaves the test early, so a failure does not carry over into later tests.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone)
        : _old(platform::processTimeZone())
    {
        platform::setProcessTimeZone(QTimeZone(zone));
    }
    ~ZoneScope() { platform::setProcessTimeZone(_old); }

private:
    QTimeZone _old;
};

} // namespace

// Sunday 29 December 2024 opens the en_US week that contains 1 January, so it is week 1 of 2025.
// Friday 1 January 2021 lies in the German week from 28 December to 3 January, which has four days
// in 2020, so it is week 53 of 2020. The year must come from the week and not from the date.
TEST(LWCalendarPageDates, AWeekBelongsToItsWeeksYear)
{
    ZoneScope zone("Europe/Berlin");
    const struct {
        const char* locale;
        QDate date;
        LWWeekOfYear week;
    } cases[] = {
        { "en_US", QDate(2024, 12, 29), { 1, 2025, 1 } },
        { "de_DE", QDate(2021, 1, 1), { 1, 2020, 53 } },
        { "de_DE", QDate(2020, 12, 31), { 1, 2020, 53 } },
        { "de_DE", QDate(2024, 12, 30), { 1, 2025, 1 } },
        { "en_US", QDate(2024, 6, 15), { 1, 2024, 24 } },
    };
    for (const auto& c : cases) {
        const LWCalendarPageDates dates(*pageCalendar(c.locale));
        EXPECT_EQ(dates.weekOfDate(QDateTime(c.date, QTime(12, 0))), c.week)
            << c.locale << " " << qPrintable(c.date.toString());
    }
    // The tab label has to use the year of the week too; with the year of the date it would read
    // 2024-1, a week twelve months earlier.
    const LWCalendarPageDates us(*pageCalendar("en_US"));
    EXPECT_EQ(LWCalendarTabTexts::labelText(
                  LWCalendarWeekViewType, QDateTime(QDate(2024, 12, 29), QTime(9, 0)), us.calendar()),
        "Week: 2025-1");
    const LWCalendarPageDates de(*pageCalendar("de_DE"));
    EXPECT_EQ(LWCalendarTabTexts::labelText(
                  LWCalendarWeekViewType, QDateTime(QDate(2021, 1, 1), QTime(9, 0)), de.calendar()),
        "Week: 2020-53");
}

// In Berlin 31 March 2024 has 23 hours and 27 October has 25. The end is the last second of the
// day and not the next midnight, hence one second less: 82799 and 89999.
TEST(LWCalendarPageDates, DaysEndAtTheirLastSecondAcrossClockChanges)
{
    ZoneScope zone("Europe/Berlin");
    const LWCalendarPageDates dates(*pageCalendar("de_DE"));
    const struct {
        QDate day;
        qint64 seconds;
    } cases[] = {
        { QDate(2024, 3, 31), 23 * 3600 - 1 },
        { QDate(2024, 10, 27), 25 * 3600 - 1 },
        { QDate(2024, 6, 1), 24 * 3600 - 1 },
    };
    for (const auto& c : cases) {
        const QDateTime noon(c.day, QTime(12, 0));
        const QDateTime start = dates.startOfDay(noon);
        EXPECT_EQ(start, QDateTime(c.day, QTime(0, 0)));
        EXPECT_EQ(start.secsTo(dates.endOfDay(noon)), c.seconds) << qPrintable(c.day.toString());
        // A day is added by the calendar. Adding 24 hours to midnight of 27 October would end at
        // 23:00 on the same day.
        EXPECT_EQ(dates.add(start, UCAL_DATE, 1), QDateTime(c.day.addDays(1), QTime(0, 0)));
    }
}

// The second argument overrides the first weekday of the locale, in ICU's numbering from Sunday as
// 1. For Thursday 31 October, 1 goes back to Sunday 27, 2 to Monday 28, and 5 stays on the day
// itself.
TEST(LWCalendarPageDates, WeeksStartOnTheFirstWeekday)
{
    ZoneScope zone("Europe/Berlin");
    const QDateTime thursday(QDate(2024, 10, 31), QTime(15, 0));
    EXPECT_EQ(LWCalendarPageDates(*pageCalendar("en_US"), 1).startOfWeek(thursday),
        QDateTime(QDate(2024, 10, 27), QTime(0, 0)));
    EXPECT_EQ(LWCalendarPageDates(*pageCalendar("en_US"), 2).startOfWeek(thursday),
        QDateTime(QDate(2024, 10, 28), QTime(0, 0)));
    EXPECT_EQ(LWCalendarPageDates(*pageCalendar("en_US"), 5).startOfWeek(thursday),
        QDateTime(QDate(2024, 10, 31), QTime(0, 0)));
}

TEST(LWCalendarPageDates, AWeeksLastDayAndWholeWeeksBetweenWeeks)
{
    ZoneScope zone("Europe/Berlin");
    const LWCalendarPageDates us(*pageCalendar("en_US"));
    const auto day = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); };
    // Week 1 of 2025 in en_US runs from Sunday 29 December 2024 to Saturday 4 January.
    EXPECT_EQ(us.lastDayOfWeek(QDateTime(QDate(2024, 12, 30), QTime(15, 0))), day(2025, 1, 4));
    EXPECT_EQ(us.lastDayOfWeek(day(2025, 1, 1)), day(2025, 1, 4));
    EXPECT_EQ(us.startOfWeek(LWWeekOfYear { 1, 2025, 1 }), day(2024, 12, 29));
    // 31 March 2024 is a Sunday, so turning it into a week and back must return the same day.
    EXPECT_EQ(us.startOfWeek(us.weekOfDate(day(2024, 3, 31))), day(2024, 3, 31));
    // Across the spring clock change, whole weeks by the calendar.
    EXPECT_EQ(us.weeksBetween(day(2024, 3, 23), day(2024, 4, 6)), 2);
    // Sunday to Saturday of one week counts as 0, although six days lie between them.
    EXPECT_EQ(us.weeksBetween(day(2024, 3, 24), day(2024, 3, 30)), 0);
    // The count has to go on across the turn of the year, where the week number falls from 52 to
    // 1.
    EXPECT_EQ(us.weeksBetween(day(2024, 12, 28), day(2025, 1, 4)), 1);
}

TEST(LWCalendarPageDates, ThePageTurnsAtTheNextOneMinutePastMidnight)
{
    ZoneScope zone("Europe/Berlin");
    const LWCalendarPageDates dates(*pageCalendar("de_DE"));
    EXPECT_EQ(dates.nextPageTurnDate(QDateTime(QDate(2024, 10, 26), QTime(23, 59))),
        QDateTime(QDate(2024, 10, 27), QTime(0, 1)));
    // Asked at exactly 00:01, it answers with the next day. Returning the same moment would let a
    // page turn due at that time repeat itself.
    EXPECT_EQ(dates.nextPageTurnDate(QDateTime(QDate(2024, 10, 27), QTime(0, 1))),
        QDateTime(QDate(2024, 10, 28), QTime(0, 1)));
    // Calendar days count and not elapsed hours: 26 October is the day before the 27th, while the
    // 25th is two days before and does not qualify.
    EXPECT_TRUE(dates.isDayBefore(
        QDateTime(QDate(2024, 10, 26), QTime(8, 0)), QDateTime(QDate(2024, 10, 27), QTime(0, 1))));
    EXPECT_FALSE(dates.isDayBefore(
        QDateTime(QDate(2024, 10, 25), QTime(8, 0)), QDateTime(QDate(2024, 10, 27), QTime(0, 1))));
}

TEST(LWCalendarTabTexts, TimeZoneItemsAndCounts)
{
    // A fixed instant in winter settles the offsets; in summer Berlin would be two hours ahead of
    // UTC.
    const QDateTime winter(QDate(2024, 1, 15), QTime(12, 0), Qt::UTC);
    const struct {
        const char* zone;
        const char* title;
    } zones[] = {
        { "Asia/Kathmandu", "Asia/Kathmandu (GMT+0575)" },
        { "Asia/Kolkata", "Asia/Kolkata (GMT+0550)" },
        { "Europe/Berlin", "Europe/Berlin (GMT+0100)" },
        { "Atlantic/Azores", "Atlantic/Azores (GMT-0100)" },
        { "UTC", "UTC (GMT+0000)" },
    };
    for (const auto& z : zones)
        EXPECT_EQ(LWCalendarTabTexts::timeZoneItemTitle(QTimeZone(z.zone), winter), z.title);
    const QList<QByteArray> ids = LWCalendarTabTexts::knownTimeZoneIds();
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));

    using S = LWCalendarTabTexts::SearchState;
    EXPECT_EQ(LWCalendarTabTexts::countText(S::None, 3, 1), "3 events, 1 tasks");
    EXPECT_EQ(LWCalendarTabTexts::countText(S::Searching, 0, 2), "Searching\u2026 0 events, 2 tasks");
    EXPECT_EQ(LWCalendarTabTexts::countText(S::Found, 4, 0), "Found 4 events, 0 tasks");
    EXPECT_EQ(LWCalendarTabTexts::listCountText(S::None, 5, true, false), "5 events");
    EXPECT_EQ(LWCalendarTabTexts::listCountText(S::None, 5, false, true), "5 tasks");
    EXPECT_EQ(LWCalendarTabTexts::listCountText(S::None, 5, true, true), "5 events and tasks");
    // A search result names both kinds even when just one is listed, unlike the three lines above.
    EXPECT_EQ(LWCalendarTabTexts::listCountText(S::Found, 2, true, false), "Found 2 events and tasks");
    EXPECT_EQ(LWCalendarTabTexts::windowTitle(9, {}, {}), "You shouldn't be seeing this!");
    EXPECT_EQ(LWCalendarTabTexts::windowTitle(LWCalendarDayViewType, "1/2/24", "0 events, 0 tasks"),
        "1/2/24 (0 events, 0 tasks)");
    // Placeholders take the arguments in order, %% uses none, and the last %@ finds none left and
    // becomes empty.
    EXPECT_EQ(LWCalendarTabTexts::fill("%@ %d %u %% %@", { "a", 5, 7 }), "a 5 7 % ");
}
