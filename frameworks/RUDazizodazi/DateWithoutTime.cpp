#include "frameworks/RUDazizodazi/DateWithoutTime.h"

#include <QTimeZone>

QDateTime dateWithoutCurrentTime(const QDateTime& date)
{
    return date.isValid() ? date.date().startOfDay(date.timeZone()) : QDateTime();
}
