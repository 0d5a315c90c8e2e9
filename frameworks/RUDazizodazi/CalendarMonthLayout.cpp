/*
 * Answers questions about months and weeks in whatever calendar the caller passes, working on a
 * private clone so that the caller's object keeps its state. The clone moves to the system time
 * zone and, where a date is asked about, to its instant; fields are then read, set or added and
 * ICU recomputes the rest. Functions that build a date from fields clear the clone first, aim at
 * noon and then go to the start of that day.
 */
#include "frameworks/RUDazizodazi/CalendarMonthLayout.h"

#include <QTimeZone>

#include <unicode/dtfmtsym.h>
#include <unicode/timezone.h>

#include <memory>

namespace {

// The calendar's copy in the process zone: days are the user's days.
std::unique_ptr<icu::Calendar> calendarInProcessZone(const icu::Calendar& calendar)
{
    std::unique_ptr<icu::Calendar> own(calendar.clone());
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    own->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone.constData())));
    return own;
}

// A copy of the calendar in the process zone, set to the date.
std::unique_ptr<icu::Calendar> calendarAtDate(const icu::Calendar& calendar, const QDateTime& date)
{
    auto own = calendarInProcessZone(calendar);
    UErrorCode status = U_ZERO_ERROR;
    own->setTime(static_cast<UDate>(date.toMSecsSinceEpoch()), status);
    return own;
}

// Reading a field makes ICU recompute it if others were set before. A failure gives 0, which is no
// valid weekday.
int monthLayoutField(icu::Calendar& calendar, UCalendarDateFields field)
{
    UErrorCode status = U_ZERO_ERROR;
    const int value = calendar.get(field, status);
    return U_SUCCESS(status) ? value : 0;
}

} // namespace

MonthLayout layoutOfMonthForDate(const icu::Calendar& calendar, const QDateTime& date)
{
    MonthLayout layout;
    layout.fill(-1);
    auto own = calendarAtDate(calendar, date);
    UErrorCode status = U_ZERO_ERROR;
    const int days = own->getActualMaximum(UCAL_DATE, status);
    own->set(UCAL_DATE, 1);
    const int weekday = monthLayoutField(*own, UCAL_DAY_OF_WEEK);
    // Counts the empty places before day 1: a month beginning on Wednesday (4) in a Monday-first
    // (2) calendar gives (4 - 2 + 7) % 7 = 2. The added 7 keeps the remainder from going negative,
    // as for Sunday (1), which gives 6.
    const int offset = (weekday - static_cast<int>(own->getFirstDayOfWeek()) + 7) % 7;
    for (int day = 1; day <= days && offset + day - 1 < 42; ++day)
        layout[offset + day - 1] = day;
    return layout;
}

QStringList shortWeekdayNames(const icu::Calendar& calendar)
{
    return weekdayNames(calendar, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::ABBREVIATED);
}

QStringList weekdayNames(const icu::Calendar& calendar, icu::DateFormatSymbols::DtContextType context,
    icu::DateFormatSymbols::DtWidthType width)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols(icu::Locale::getDefault(), calendar.getType(), status);
    int32_t count = 0;
    const icu::UnicodeString* names
        = U_SUCCESS(status) ? symbols.getWeekdays(count, context, width) : nullptr;
    QStringList result;
    const int first = firstWeekday(calendar);
    for (int c = 0; c < 7; ++c) {
        // ICU's array is indexed by weekday number with entry 0 unused, so columns wrap within 1
        // to 7: with first = 2, column 0 is 2 and column 6 is (1 + 6) % 7 + 1 = 1.
        const int weekday = (first - 1 + c) % 7 + 1;
        if (names && weekday < count)
            result.append(
                QString(reinterpret_cast<const QChar*>(names[weekday].getBuffer()), names[weekday].length()));
        else
            result.append(QString());
    }
    return result;
}

int firstWeekday(const icu::Calendar& calendar)
{
    return static_cast<int>(calendar.getFirstDayOfWeek());
}

int lastWeekday(const icu::Calendar& calendar)
{
    // Six places after the first, wrapped: 1 gives 7, and 2 gives 7 % 7 + 1 = 1.
    return (firstWeekday(calendar) + 5) % 7 + 1;
}

int weekdayOfDate(const icu::Calendar& calendar, const QDateTime& date)
{
    auto own = calendarAtDate(calendar, date);
    return monthLayoutField(*own, UCAL_DAY_OF_WEEK);
}

WeekOfYear weekOfYearForDate(const icu::Calendar& calendar, const QDateTime& date)
{
    auto own = calendarAtDate(calendar, date);
    return { monthLayoutField(*own, UCAL_YEAR_WOY), monthLayoutField(*own, UCAL_WEEK_OF_YEAR) };
}

CalendarFields calendarFieldsOfDate(const icu::Calendar& calendar, const QDateTime& date)
{
    auto own = calendarAtDate(calendar, date);
    return { monthLayoutField(*own, UCAL_ERA), monthLayoutField(*own, UCAL_YEAR),
        monthLayoutField(*own, UCAL_MONTH) + 1, monthLayoutField(*own, UCAL_DATE) };
}

QDateTime dateFromCalendarFields(const icu::Calendar& calendar, const CalendarFields& fields)
{
    auto own = calendarInProcessZone(calendar);
    // The clone carries the time of the caller's calendar; without clearing, its leftover minutes
    // and other fields would mix into the result.
    own->clear();
    own->set(UCAL_ERA, fields.era);
    own->set(UCAL_YEAR, fields.year);
    own->set(UCAL_MONTH, fields.month - 1);
    own->set(UCAL_DATE, fields.day);
    // Noon lies well inside the day even where a clock change skips midnight; startOfDay below
    // then finds the day's real first instant.
    own->set(UCAL_HOUR_OF_DAY, 12);
    UErrorCode status = U_ZERO_ERROR;
    const UDate noon = own->getTime(status);
    if (U_FAILURE(status))
        return {};
    const QDateTime instant
        = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(noon), QTimeZone::systemTimeZone());
    return instant.date().startOfDay(QTimeZone::systemTimeZone());
}

QDateTime dateByAddingCalendarUnits(
    const icu::Calendar& calendar, const QDateTime& date, UCalendarDateFields field, int amount)
{
    if (!date.isValid())
        return {};
    auto own = calendarAtDate(calendar, date);
    UErrorCode status = U_ZERO_ERROR;
    // ICU shortens the day where the target month lacks it: 31 January 2024 plus one month is 29
    // February.
    own->add(field, amount, status);
    const UDate moved = own->getTime(status);
    if (U_FAILURE(status))
        return {};
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(moved), QTimeZone::systemTimeZone());
}

int lengthOfPreviousMonth(const icu::Calendar& calendar, const QDateTime& date)
{
    auto own = calendarAtDate(calendar, date);
    UErrorCode status = U_ZERO_ERROR;
    // From day 1 the step back needs no shortening: 31 March 2024 becomes 1 March, then 1
    // February, whose month has 29 days.
    own->set(UCAL_DATE, 1);
    own->add(UCAL_MONTH, -1, status);
    const int days = own->getActualMaximum(UCAL_DATE, status);
    return U_SUCCESS(status) ? days : 0;
}

QDateTime dateOfWeekOfYear(const icu::Calendar& calendar, int yearForWeekOfYear, int week)
{
    auto own = calendarInProcessZone(calendar);
    own->clear();
    own->set(UCAL_YEAR_WOY, yearForWeekOfYear);
    own->set(UCAL_WEEK_OF_YEAR, week);
    // With month and day cleared, ICU finds the date from week and weekday. Where weeks start on
    // Monday and week 1 needs four days, week 1 of 2025 starts on 30 December 2024.
    own->set(UCAL_DAY_OF_WEEK, own->getFirstDayOfWeek());
    own->set(UCAL_HOUR_OF_DAY, 12);
    UErrorCode status = U_ZERO_ERROR;
    const UDate noon = own->getTime(status);
    if (U_FAILURE(status))
        return {};
    const QTimeZone zone = QTimeZone::systemTimeZone();
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(noon), zone).date().startOfDay(zone);
}
