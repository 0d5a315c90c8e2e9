// A date's day: the date with its time of day removed.
#pragma once

#include <QDateTime>

// 00:00 of the date's day in the date's own time zone (the first moment of
// the day where that hour does not exist); an invalid date stays invalid.
QDateTime dateWithoutCurrentTime(const QDateTime& date);
