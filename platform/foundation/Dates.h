// Dates as seconds since the reference date, 2001-01-01 00:00:00 GMT.
#pragma once

#include <QDateTime>

namespace platform {

// 2001-01-01 00:00:00 UTC.
QDateTime referenceDate();

// To the millisecond; a non-finite or out-of-range number gives an invalid date.
QDateTime dateFromReferenceSeconds(double seconds);
// Fractional seconds are kept; an invalid date gives NaN.
double referenceSecondsFromDate(const QDateTime& date);

} // namespace platform
