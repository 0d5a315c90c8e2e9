// Date arithmetic of the calendar tab's pages in one calendar system: the
// week of a date with its week's year, the first and last second of a day,
// week or month, steps by calendar units and the page turner's next time.
#pragma once

#include <QDateTime>

#include <unicode/calendar.h>

#include <memory>

// A week: era, the week's own year (a late-December day may belong to week 1
// of the next year, an early-January day to the last week of the year before)
// and week of year.
struct LWWeekOfYear {
    int era = 0;
    int year = 0;
    int week = 0;
    bool operator==(const LWWeekOfYear&) const = default;
};

class LWCalendarPageDates {
public:
    // Over a copy of the calendar; firstWeekday 1 (Sunday) to 7, 0 keeps the calendar's.
    explicit LWCalendarPageDates(const icu::Calendar& calendar, int firstWeekday = 0);
    LWCalendarPageDates(const LWCalendarPageDates& other);
    ~LWCalendarPageDates();

    const icu::Calendar& calendar() const { return *_calendar; }
    std::shared_ptr<icu::Calendar> sharedCalendar() const;

    LWWeekOfYear weekOfDate(const QDateTime& date) const;
    QDateTime startOfDay(const QDateTime& date) const;
    // The last second of the date's day: one second before the next day starts
    // (a day of a clock change has 23 or 25 hours).
    QDateTime endOfDay(const QDateTime& date) const;
    // The first day of the date's week, at its start.
    QDateTime startOfWeek(const QDateTime& date) const;
    // The last day of the date's week, at its start: in week 1 the day before
    // week 2 begins, also for a late-December day of week 1.
    QDateTime lastDayOfWeek(const QDateTime& date) const;
    // The first day of the week, at its start.
    QDateTime startOfWeek(const LWWeekOfYear& week) const;
    // Whole weeks from the week of one date to the week of another.
    int weeksBetween(const QDateTime& from, const QDateTime& to) const;
    // The start of a day named in the calendar (month 1 is its first month).
    QDateTime dateOf(int era, int year, int month, int day) const;
    QDateTime startOfMonth(const QDateTime& date) const;
    QDateTime startOfYear(const QDateTime& date) const;
    // The date moved by whole calendar units (UCAL_DATE, UCAL_WEEK_OF_YEAR, UCAL_MONTH, UCAL_YEAR).
    QDateTime add(const QDateTime& date, UCalendarDateFields field, int amount) const;
    int field(const QDateTime& date, UCalendarDateFields field) const;
    // Months in the date's year (12, 13 in a leap year of some calendars).
    int monthsInYear(const QDateTime& date) const;
    bool isSameDay(const QDateTime& a, const QDateTime& b) const;
    // The next day's 00:01:00 after now.
    QDateTime nextPageTurnDate(const QDateTime& now) const;
    // Whether a page showing that date shows the day before now's day.
    bool isDayBefore(const QDateTime& date, const QDateTime& now) const;

private:
    void setDate(const QDateTime& date) const;
    QDateTime date() const;

    std::unique_ptr<icu::Calendar> _calendar;
};
