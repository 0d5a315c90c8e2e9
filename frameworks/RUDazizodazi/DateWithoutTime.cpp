/*
 * Moves a date to another time of day while keeping its day and its time zone; an invalid date
 * gives an invalid result.
 */
#include "frameworks/RUDazizodazi/DateWithoutTime.h"

#include <QTimeZone>

QDateTime dateWithoutCurrentTime(const QDateTime& date)
{
    return date.isValid() ? date.date().startOfDay(date.timeZone()) : QDateTime();
}

QDateTime dateWithCurrentTime(const QDateTime& date, const QDateTime& now)
{
    if (!date.isValid())
        return {};
    // The present moment is converted to the date's zone before its time is taken: 12:00 UTC
    // becomes 14:00 for a date at UTC+2.
    return QDateTime(date.date(), now.toTimeZone(date.timeZone()).time(), date.timeZone());
}

QDateTime dateToNextHourExceptAt23rdHour(const QDateTime& date)
{
    if (!date.isValid())
        return {};
    const QTime time = date.time();
    if (time.hour() == 23)
        return QDateTime(date.date(), QTime(23, 0), date.timeZone());
    // 14:00:00.000 stays, 14:00:00.001 becomes 15:00; hour 23 has been dealt with above, so hour +
    // 1 stays a valid hour.
    if (time.minute() == 0 && time.second() == 0 && time.msec() == 0)
        return date;
    return QDateTime(date.date(), QTime(time.hour() + 1, 0), date.timeZone());
}
