#include "frameworks/QKAppKit/CalendarGrids/QKWeekdayNames.h"

#include "frameworks/RUDazizodazi/CalendarMonthLayout.h"

#include <unicode/dtfmtsym.h>

#include <algorithm>

QStringList QKWeekdayNames::names(const icu::Calendar& calendar, Width width)
{
    if (width == Width::Short)
        return shortWeekdayNames(calendar);
    UErrorCode status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols(icu::Locale::getDefault(), calendar.getType(), status);
    int32_t count = 0;
    const icu::UnicodeString* all = U_SUCCESS(status)
        ? symbols.getWeekdays(count, icu::DateFormatSymbols::STANDALONE,
            width == Width::Shorter ? icu::DateFormatSymbols::SHORT : icu::DateFormatSymbols::NARROW)
        : nullptr;
    QStringList result;
    const int first = firstWeekday(calendar);
    for (int c = 0; c < 7; ++c) {
        const int weekday = (first - 1 + c) % 7 + 1;
        if (all && weekday < count)
            result.append(
                QString(reinterpret_cast<const QChar*>(all[weekday].getBuffer()), all[weekday].length()));
        else
            result.append(QString());
    }
    return result;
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
    for (const Width form : { Width::Short, Width::Shorter }) {
        const QStringList forms = names(calendar, form);
        if (widestName(forms, metrics) <= width)
            return forms;
    }
    return names(calendar, Width::Narrow);
}
