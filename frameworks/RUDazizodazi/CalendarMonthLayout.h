// How a calendar lays out months and weeks: the 42 places of a month's six
// week rows, the short weekday names in column order, the calendar's last
// weekday and a date's week of the year with the year it counts in.
#pragma once

#include <QDateTime>
#include <QStringList>

#include <unicode/calendar.h>
#include <unicode/dtfmtsym.h>

#include <array>

// Row after row, 6 rows of 7 columns from the calendar's first weekday: the
// day of the month in that place, or -1 outside the month containing the date.
using MonthLayout = std::array<qint64, 42>;
MonthLayout layoutOfMonthForDate(const icu::Calendar& calendar, const QDateTime& date);

// Seven short names; entry c names the weekday of column c.
QStringList shortWeekdayNames(const icu::Calendar& calendar);
// The same columns in the given form; an empty name where the locale has none.
QStringList weekdayNames(const icu::Calendar& calendar, icu::DateFormatSymbols::DtContextType context,
    icu::DateFormatSymbols::DtWidthType width);
// Weekday numbers 1 (Sunday) to 7 (Saturday).
int firstWeekday(const icu::Calendar& calendar);
int lastWeekday(const icu::Calendar& calendar);
// The weekday number of the date.
int weekdayOfDate(const icu::Calendar& calendar, const QDateTime& date);

// The week of the year of a date, and the year that week belongs to (which
// differs from the date's own year around the turn of the year).
struct WeekOfYear {
    int yearForWeekOfYear = 0;
    int week = 0;
};
WeekOfYear weekOfYearForDate(const icu::Calendar& calendar, const QDateTime& date);

// The first day (its first instant) of that week of that week-counting year.
QDateTime dateOfWeekOfYear(const icu::Calendar& calendar, int yearForWeekOfYear, int week);

// Era, year, month (1-based) and day of the date in the calendar.
struct CalendarFields {
    int era = 0;
    int year = 0;
    int month = 0;
    int day = 0;
};
CalendarFields calendarFieldsOfDate(const icu::Calendar& calendar, const QDateTime& date);
// The first instant of that day in the calendar (the process zone's day).
QDateTime dateFromCalendarFields(const icu::Calendar& calendar, const CalendarFields& fields);
// The date moved by amount units of the field (days, weeks, months, years) by
// the calendar's rules in the process zone: the wall clock stays across a
// change of daylight saving time. Invalid for an invalid date.
QDateTime dateByAddingCalendarUnits(
    const icu::Calendar& calendar, const QDateTime& date, UCalendarDateFields field, int amount);
// Days in the month before the one holding the date.
int lengthOfPreviousMonth(const icu::Calendar& calendar, const QDateTime& date);
