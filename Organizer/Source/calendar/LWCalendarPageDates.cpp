// Date arithmetic of the calendar tab's pages in one calendar system.
#include "Organizer/Source/calendar/LWCalendarPageDates.h"

// Works on its own clone, so the caller's calendar is never altered. The clone is also the scratch
// space of the const methods, which set its time or fields before reading; one object must
// therefore not be used from two threads at once.
LWCalendarPageDates::LWCalendarPageDates(const icu::Calendar& calendar, int firstWeekday)
    : _calendar(calendar.clone())
{
    // Values outside 1 to 7 leave the calendar's own first weekday in place.
    if (firstWeekday >= 1 && firstWeekday <= 7)
        _calendar->setFirstDayOfWeek(UCalendarDaysOfWeek(firstWeekday));
}

LWCalendarPageDates::LWCalendarPageDates(const LWCalendarPageDates& other)
    : _calendar(other._calendar->clone())
{
}

LWCalendarPageDates::~LWCalendarPageDates() = default;

std::shared_ptr<icu::Calendar> LWCalendarPageDates::sharedCalendar() const
{
    // A fresh clone, because the inner calendar's time changes with nearly every call here.
    return std::shared_ptr<icu::Calendar>(_calendar->clone());
}

void LWCalendarPageDates::setDate(const QDateTime& date) const
{
    UErrorCode status = U_ZERO_ERROR;
    _calendar->setTime(UDate(date.toMSecsSinceEpoch()), status);
}

QDateTime LWCalendarPageDates::date() const
{
    UErrorCode status = U_ZERO_ERROR;
    const UDate time = _calendar->getTime(status);
    // The moment comes back in Qt's local time, whatever zone the calendar has; an ICU failure
    // gives an invalid date.
    return U_SUCCESS(status) ? QDateTime::fromMSecsSinceEpoch(qint64(time)) : QDateTime();
}

int LWCalendarPageDates::field(const QDateTime& date, UCalendarDateFields which) const
{
    setDate(date);
    UErrorCode status = U_ZERO_ERROR;
    const int value = _calendar->get(which, status);
    // 0 stands for failure, though some fields, such as the month, also have 0 as a real value.
    return U_SUCCESS(status) ? value : 0;
}

LWWeekOfYear LWCalendarPageDates::weekOfDate(const QDateTime& date) const
{
    setDate(date);
    UErrorCode status = U_ZERO_ERROR;
    LWWeekOfYear week;
    week.era = _calendar->get(UCAL_ERA, status);
    week.year = _calendar->get(UCAL_YEAR_WOY, status);
    week.week = _calendar->get(UCAL_WEEK_OF_YEAR, status);
    return week;
}

QDateTime LWCalendarPageDates::startOfDay(const QDateTime& date) const
{
    setDate(date);
    UErrorCode status = U_ZERO_ERROR;
    const int era = _calendar->get(UCAL_ERA, status);
    const int year = _calendar->get(UCAL_EXTENDED_YEAR, status);
    const int dayOfYear = _calendar->get(UCAL_DAY_OF_YEAR, status);
    // Clearing drops the time of day, so the three fields set next give the day's start in the
    // calendar's zone. Subtracting the hours passed would go wrong on a day with a clock change.
    _calendar->clear();
    _calendar->set(UCAL_ERA, era);
    _calendar->set(UCAL_EXTENDED_YEAR, year);
    _calendar->set(UCAL_DAY_OF_YEAR, dayOfYear);
    return this->date();
}

QDateTime LWCalendarPageDates::endOfDay(const QDateTime& date) const
{
    return add(startOfDay(date), UCAL_DATE, 1).addSecs(-1);
}

QDateTime LWCalendarPageDates::startOfWeek(const QDateTime& date) const
{
    const QDateTime day = startOfDay(date);
    setDate(day);
    UErrorCode status = U_ZERO_ERROR;
    const int weekday = _calendar->get(UCAL_DAY_OF_WEEK, status);
    // Adding 7 keeps the remainder from going negative. With weeks from Monday (2), a Sunday (1)
    // gives (1 - 2 + 7) % 7 = 6 days back, and a Wednesday (4) gives 2.
    const int back = (weekday - int(_calendar->getFirstDayOfWeek()) + 7) % 7;
    return add(day, UCAL_DATE, -back);
}

QDateTime LWCalendarPageDates::lastDayOfWeek(const QDateTime& date) const
{
    return add(startOfWeek(date), UCAL_DATE, 6);
}

QDateTime LWCalendarPageDates::startOfWeek(const LWWeekOfYear& week) const
{
    _calendar->clear();
    _calendar->set(UCAL_ERA, week.era);
    _calendar->set(UCAL_YEAR_WOY, week.year);
    _calendar->set(UCAL_WEEK_OF_YEAR, week.week);
    _calendar->set(UCAL_DAY_OF_WEEK, _calendar->getFirstDayOfWeek());
    // Noon lies well inside the day, so startOfDay finds the right one even where a clock change
    // skips midnight.
    _calendar->set(UCAL_HOUR_OF_DAY, 12);
    return startOfDay(date());
}

int LWCalendarPageDates::weeksBetween(const QDateTime& from, const QDateTime& to) const
{
    // Both ends are first taken back to their week's start, so with weeks from Monday a Saturday
    // and the Monday after it are one week apart, though only two days lie between.
    const QDateTime first = startOfWeek(from);
    const QDateTime last = startOfWeek(to);
    setDate(first);
    UErrorCode status = U_ZERO_ERROR;
    // Whole days apart, so a clock change between the two cannot cut a week short.
    const int weeks = _calendar->fieldDifference(
        UDate(last.addSecs(12 * 3600).toMSecsSinceEpoch()), UCAL_WEEK_OF_YEAR, status);
    return U_SUCCESS(status) ? weeks : 0;
}

QDateTime LWCalendarPageDates::dateOf(int era, int year, int month, int day) const
{
    _calendar->clear();
    _calendar->set(UCAL_ERA, era);
    _calendar->set(UCAL_YEAR, year);
    // ICU counts months from 0, so month 3 is set as 2.
    _calendar->set(UCAL_MONTH, month - 1);
    _calendar->set(UCAL_DATE, day);
    _calendar->set(UCAL_HOUR_OF_DAY, 12);
    return startOfDay(date());
}

QDateTime LWCalendarPageDates::startOfMonth(const QDateTime& date) const
{
    const QDateTime day = startOfDay(date);
    // The 17th moves by 1 - 17 = -16 days, the 1st by none. Stepping by calendar days keeps the
    // result at a day's start across clock changes.
    return add(day, UCAL_DATE, 1 - field(day, UCAL_DATE));
}

QDateTime LWCalendarPageDates::startOfYear(const QDateTime& date) const
{
    const QDateTime day = startOfDay(date);
    return add(day, UCAL_DATE, 1 - field(day, UCAL_DAY_OF_YEAR));
}

QDateTime LWCalendarPageDates::add(const QDateTime& date, UCalendarDateFields which, int amount) const
{
    setDate(date);
    UErrorCode status = U_ZERO_ERROR;
    // ICU pins a day the target month lacks: in the Gregorian calendar, 31 January plus one month
    // is the last day of February.
    _calendar->add(which, amount, status);
    return U_SUCCESS(status) ? this->date() : QDateTime();
}

int LWCalendarPageDates::monthsInYear(const QDateTime& date) const
{
    setDate(date);
    UErrorCode status = U_ZERO_ERROR;
    // The highest month index counts from 0, so 11 means 12 months.
    const int months = _calendar->getActualMaximum(UCAL_MONTH, status) + 1;
    return U_SUCCESS(status) ? months : 12;
}

bool LWCalendarPageDates::isSameDay(const QDateTime& a, const QDateTime& b) const
{
    return startOfDay(a) == startOfDay(b);
}

QDateTime LWCalendarPageDates::nextPageTurnDate(const QDateTime& now) const
{
    // Counted from the day's start, so at 00:00:30 the answer is tomorrow's 00:01, not the one
    // half a minute away.
    return add(startOfDay(now), UCAL_DATE, 1).addSecs(60);
}

bool LWCalendarPageDates::isDayBefore(const QDateTime& date, const QDateTime& now) const
{
    // True for exactly one day's distance: a page left on 3 May does not count on 5 May.
    return add(startOfDay(date), UCAL_DATE, 1) == startOfDay(now);
}
