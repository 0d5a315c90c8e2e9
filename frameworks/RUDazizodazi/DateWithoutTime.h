// A date's day: the date with its time of day removed, or replaced.
#pragma once

#include <QDateTime>

// 00:00 of the date's day in the date's own time zone (the first moment of
// the day where that hour does not exist); an invalid date stays invalid.
QDateTime dateWithoutCurrentTime(const QDateTime& date);
// The date's day at the present time of day (of now), in the date's own time zone.
QDateTime dateWithCurrentTime(const QDateTime& date, const QDateTime& now = QDateTime::currentDateTime());
// The next full hour after the date (a full hour stays); from 23:00 on, 23:00
// of that day, so that the result never leaves the date's day.
QDateTime dateToNextHourExceptAt23rdHour(const QDateTime& date);
