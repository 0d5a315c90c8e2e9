/*
 * Yields a calendar's weekday names and picks the longest form that fits a column. The fitting
 * method builds one form at a time and measures its widest name, so the seven names are shortened
 * together and forms are not mixed.
 */
#include "frameworks/QKAppKit/CalendarGrids/QKWeekdayNames.h"

#include "frameworks/RUDazizodazi/CalendarMonthLayout.h"

#include <unicode/dtfmtsym.h>

#include <algorithm>

QStringList QKWeekdayNames::names(const icu::Calendar& calendar, Width width)
{
    if (width == Width::Short)
        return shortWeekdayNames(calendar);
    // Shorter maps to ICU's SHORT; this enum's Short has already returned above.
    return weekdayNames(calendar, icu::DateFormatSymbols::STANDALONE,
        width == Width::Shorter ? icu::DateFormatSymbols::SHORT : icu::DateFormatSymbols::NARROW);
}

double QKWeekdayNames::widestName(const QStringList& names, const QFontMetricsF& metrics)
{
    double widest = 0;
    for (const QString& name : names)
        widest = std::max(widest, metrics.horizontalAdvance(name));
    return widest;
}

QStringList QKWeekdayNames::namesFittingWidth(
    const icu::Calendar& calendar, const QFontMetricsF& metrics, double width)
{
    // Longest form first. Narrow is missing here because it is the fallback and is returned
    // unmeasured, even if it is wider than the width.
    for (const Width form : { Width::Short, Width::Shorter }) {
        const QStringList forms = names(calendar, form);
        if (widestName(forms, metrics) <= width)
            return forms;
    }
    return names(calendar, Width::Narrow);
}
