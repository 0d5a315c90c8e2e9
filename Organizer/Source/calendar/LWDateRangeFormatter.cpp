/*
 * Writes two dates as a range by formatting each one in the full style with its own set of fields
 * dropped. stringForObjectValue does the work: it checks the list, splits both dates into calendar
 * fields, and lets the year and month decide what each side omits. stringFromStartDate throws on
 * invalid dates and otherwise takes the same path. The calendar, locale and day setting are read
 * afresh on each call.
 */
#include "Organizer/Source/calendar/LWDateRangeFormatter.h"

#include "frameworks/RUDazizodazi/CalendarDate.h"
#include "frameworks/RUDazizodazi/CalendarMonthLayout.h"
#include "frameworks/RUDazizodazi/DateFormatter.h"
#include "platform/foundation/StringTable.h"

#include <QTimeZone>
#include <QtDebug>

#include <stdexcept>

LWDateRangeFormatter::LWDateRangeFormatter()
    : _lwCalendar(currentCalendar())
{
}

void LWDateRangeFormatter::setCalendar(std::shared_ptr<icu::Calendar> calendar)
{
    if (calendar != _lwCalendar)
        _lwCalendar = std::move(calendar);
}

QString LWDateRangeFormatter::stringForObjectValue(const QVariant& value) const
{
    if (value.typeId() != QMetaType::QVariantList)
        return {};
    const QVariantList dates = value.toList();
    // The type check is exact: a QDate or a date in text form is refused, not converted.
    if (dates.size() != 2 || dates[0].typeId() != QMetaType::QDateTime
        || dates[1].typeId() != QMetaType::QDateTime)
        return {};
    const QDateTime startDate = dates[0].toDateTime();
    const QDateTime endDate = dates[1].toDateTime();
    if (!startDate.isValid() || !endDate.isValid())
        return {};
    // Without a calendar, the user's current one is fetched for this call.
    const std::shared_ptr<icu::Calendar> calendar
        = _lwCalendar ? _lwCalendar : std::shared_ptr<icu::Calendar>(currentCalendar());
    const CalendarFields start = calendarFieldsOfDate(*calendar, startDate);
    const CalendarFields end = calendarFieldsOfDate(*calendar, endDate);
    if (endDate < startDate)
        qWarning("Warning: To-date is earlier than from-date. This might not work very well.");

    // Both strings name the pattern fields to leave out. For December 3 to 9, 2024 the last branch
    // drops era and year from the start and the month from the end, giving "December 3" and "9,
    // 2024"; across years each side keeps its year and month.
    QString startFields;
    QString endFields;
    if (end.year > start.year) {
        startFields = QStringLiteral("QqWwEe");
        endFields = QStringLiteral("QqWwEe");
    } else if (end.month > start.month) {
        startFields = QStringLiteral("GyQqWwEe");
        endFields = QStringLiteral("QqWwEe");
    } else {
        startFields = QStringLiteral("GyQqWwEe");
        endFields = QStringLiteral("QqMLwWEe");
    }
    if (!_lwDrawDays) {
        startFields += QStringLiteral("DdFg");
        endFields += QStringLiteral("DdFg");
    }
    const auto formatter = [&](const QString& fields) {
        return dateFormatterWithCalendar(calendar.get(), DateFormatterFullStyle, DateFormatterNoStyle, fields,
            _locale.value_or(QLocale()), QTimeZone::systemTimeZone());
    };
    const QString startText = formatter(startFields).stringFromDate(startDate);
    const QString endText = formatter(endFields).stringFromDate(endDate);
    return platform::fillPlaceholders(
        platform::localizedString(QStringLiteral("%@ to %@"), QString()), { startText, endText });
}

QString LWDateRangeFormatter::stringFromStartDate(const QDateTime& startDate, const QDateTime& endDate) const
{
    if (!startDate.isValid())
        throw std::invalid_argument("startDate can't be nil");
    if (!endDate.isValid())
        throw std::invalid_argument("endDate can't be nil");
    return stringForObjectValue(QVariantList { startDate, endDate });
}
