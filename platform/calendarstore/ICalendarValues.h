// Date-time, date and duration values of iCalendar properties, with the
// zones (TZID) that a file defines or the system knows.
#pragma once

#include "platform/calendarstore/CalendarTimeZone.h"
#include "platform/calendarstore/ICalendarComponent.h"

#include <QDateTime>
#include <QHash>

#include <optional>

namespace platform {

struct ICalendarTime {
    // UTC or zoned instants; LocalTime for floating times and dates.
    QDateTime time;
    bool isDate = false;
    // The zone named by TZID, when there is one.
    CalendarTimeZone zone;
    // The wall clock as written (UTC-labelled), for zoned times.
    QDateTime wall;
};

using ICalendarZones = QHash<QString, CalendarTimeZone>;

// The zones of the VTIMEZONE components of one VCALENDAR. A TZID that is a
// system zone's name uses the system zone.
ICalendarZones icalendarZones(const ICalendarComponent& calendar);

std::optional<ICalendarTime> parseICalendarTime(
    const ICalendarProperty& property, const ICalendarZones& zones);
// One item of a list value (EXDATE) with the property's parameters.
std::optional<ICalendarTime> parseICalendarTime(
    const QString& value, const ICalendarProperty& property, const ICalendarZones& zones);
// A property for the time: a date, UTC, floating, or with TZID.
ICalendarProperty icalendarTimeProperty(
    const QString& name, const QDateTime& time, bool isDate, const CalendarTimeZone& zone);
QString icalendarTimeValue(const QDateTime& time, bool isDate, const CalendarTimeZone& zone);

std::optional<qint64> parseICalendarDuration(const QString& value);
QString icalendarDuration(qint64 seconds);

// The VTIMEZONE text of a zone: a file's own definition, or one libical
// builds from the system's zone data; empty when neither exists.
QString vtimezoneText(const CalendarTimeZone& zone);

} // namespace platform
