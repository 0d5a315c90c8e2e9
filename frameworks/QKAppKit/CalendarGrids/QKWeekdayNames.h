// The weekday names of a calendar in column order, abbreviated as far as a
// width asks: "Wed", "We", "W".
#pragma once

#include <QFontMetricsF>
#include <QStringList>

#include <unicode/calendar.h>

class QKWeekdayNames {
public:
    enum class Width { Short, Shorter, Narrow };

    // Seven names from the calendar's first weekday, in the user's locale.
    static QStringList names(const icu::Calendar& calendar, Width width);
    // The longest form whose every name fits the width in the metrics; the
    // narrow form when none does.
    static QStringList namesFittingWidth(
        const icu::Calendar& calendar, const QFontMetricsF& metrics, double width);
    // The widest of the names in the metrics.
    static double widestName(const QStringList& names, const QFontMetricsF& metrics);
};
