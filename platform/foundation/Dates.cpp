/*
 * Converts between QDateTime and seconds counted from the start of 2001 in UTC, working in whole
 * milliseconds in both directions.
 */
#include "platform/foundation/Dates.h"

#include <QTimeZone>

#include <cmath>
#include <limits>

namespace platform {

QDateTime referenceDate()
{
    return QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
}

QDateTime dateFromReferenceSeconds(double seconds)
{
    const double milliseconds = std::round(seconds * 1000.0);
    // About 300,000 years either way; far inside what QDateTime holds.
    constexpr double limit = 1.0e16;
    // Must come before the cast to qint64, which is undefined for NaN and for numbers beyond its
    // range.
    if (!std::isfinite(milliseconds) || std::fabs(milliseconds) > limit)
        return {};
    return referenceDate().addMSecs(qint64(milliseconds));
}

double referenceSecondsFromDate(const QDateTime& date)
{
    if (!date.isValid())
        return std::numeric_limits<double>::quiet_NaN();
    return double(referenceDate().msecsTo(date)) / 1000.0;
}

} // namespace platform
