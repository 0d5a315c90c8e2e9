// How merged values are written: telephone numbers by pattern, dates by the
// date formats 0-22, times by the time formats 0-4, and the date styles of
// activity reports. Dates show in the merge's time zone and locale; each
// system style's formatter is made on first use and kept.
#pragma once

#include "labelora/output/RBMergeEnvironment.h"

#include "frameworks/RUDazizodazi/DateFormatter.h"

#include <QDateTime>
#include <QString>

#include <map>
#include <tuple>

class RBMergeFormats {
public:
    // The largest phone pattern index.
    static constexpr qint64 lastPhoneFormatIndex = 13;

    explicit RBMergeFormats(const RBMergeEnvironment& environment)
        : _environment(environment)
    {
    }

    const RBMergeEnvironment& environment() const { return _environment; }

    // The translated pattern ("#" a digit); null outside 0-13.
    QString phoneFormatStringAtIndex(qint64 index) const;
    // The stored number written by the pattern of that index; the number as
    // stored for index 0 and for any index without a pattern, and unless it
    // has 7 digits, 10 digits, or 11 digits of which the first is 1.
    QString phoneStringForValue(const QString& value, qint64 patternIndex) const;

    // Null for no date; empty for an index outside the table.
    QString dateStringForDate(const QDateTime& date, qint64 formatIndex) const;
    QString timeStringForDate(const QDateTime& date, qint64 formatIndex) const;

    // The styles of activity reports: long (full date), short (short date),
    // alarm (short date and time) and time (short time without seconds).
    QString longDateString(const QDateTime& date) const;
    QString shortDateString(const QDateTime& date) const;
    QString alarmDateString(const QDateTime& date) const;
    QString timeString(const QDateTime& date) const;

private:
    const DateFormatter& formatter(int dateStyle, int timeStyle, bool withoutSeconds) const;
    QString calendarFormat(const QDateTime& date, const char* format) const;

    const RBMergeEnvironment& _environment;
    mutable std::map<std::tuple<int, int, bool>, DateFormatter> _formatters;
};
