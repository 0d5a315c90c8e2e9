#include "Organizer/Source/calendar/LWDateRangeFormatter.h"

#include "frameworks/RUDazizodazi/CalendarDate.h"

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
    return {};
}

QString LWDateRangeFormatter::stringFromStartDate(const QDateTime& startDate, const QDateTime& endDate) const
{
    return stringForObjectValue(QVariantList { startDate, endDate });
}
