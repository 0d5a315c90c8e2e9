// iCalendar values.
#include "platform/calendarstore/ICalendarValues.h"

#include "platform/calendarstore/ICalendarWriter.h"

#include <QTimeZone>

#include <libical/ical.h>

namespace platform {

// Converts between iCalendar text values and date-times, durations and zones. icalendarZones
// yields the TZID table that parseICalendarTime looks zones up in; a system zone wins over the
// file's definition of the same TZID, and a VTIMEZONE that gives no valid zone is left out. Parsed
// times are dates, UTC, floating or zoned, and icalendarTimeValue and icalendarTimeProperty write
// the same four forms back. Durations and the text of system zones go through libical.
ICalendarZones icalendarZones(const ICalendarComponent& calendar)
{
    // More zones than any calendar needs are not read.
    constexpr qsizetype maximumZones = 200;
    ICalendarZones zones;
    qsizetype seen = 0;
    for (const ICalendarComponent& child : calendar.components) {
        if (child.name != QLatin1String("VTIMEZONE") || ++seen > maximumZones
            || child.components.size() > maximumZoneObservances)
            continue;
        const QString tzid = child.value(QStringLiteral("TZID")).trimmed();
        if (tzid.isEmpty())
            continue;
        CalendarTimeZone zone = CalendarTimeZone::systemZone(tzid);
        if (!zone.isValid())
            zone = CalendarTimeZone::fromDefinition(tzid, QString::fromUtf8(writeICalendar(child)));
        if (zone.isValid())
            zones.insert(tzid, zone);
    }
    return zones;
}

std::optional<ICalendarTime> parseICalendarTime(
    const ICalendarProperty& property, const ICalendarZones& zones)
{
    return parseICalendarTime(property.value, property, zones);
}

std::optional<ICalendarTime> parseICalendarTime(
    const QString& raw, const ICalendarProperty& property, const ICalendarZones& zones)
{
    const QString value = raw.trimmed();
    ICalendarTime result;
    // Length picks the form: 8 characters are a date (20240301), 15 a floating or zoned time
    // (20240301T090000), and 16 with a final Z a UTC time.
    if (value.size() == 8) {
        const QDate date = QDate::fromString(value, QStringLiteral("yyyyMMdd"));
        if (!date.isValid())
            return std::nullopt;
        result.time = QDateTime(date, QTime(0, 0), Qt::LocalTime);
        result.isDate = true;
        return result;
    }
    if (value.size() < 15 || value[8] != QLatin1Char('T'))
        return std::nullopt;
    const QDateTime wall = QDateTime::fromString(value.left(15), QStringLiteral("yyyyMMdd'T'HHmmss"));
    if (!wall.isValid())
        return std::nullopt;
    // Holds the written digits under a UTC label: the true instant for a Z value, and otherwise
    // just a wall clock for the zone to convert.
    const QDateTime asUtc(wall.date(), wall.time(), QTimeZone::utc());
    if (value.size() == 16 && value.endsWith(QLatin1Char('Z'))) {
        result.time = asUtc;
        return result;
    }
    if (value.size() != 15)
        return std::nullopt;
    const QString tzid = property.parameter(QStringLiteral("TZID"));
    CalendarTimeZone zone = zones.value(tzid);
    // The file's zones come first, then the system's. A TZID known to neither gives a floating
    // time, not a failure.
    if (!zone.isValid() && !tzid.isEmpty())
        zone = CalendarTimeZone::systemZone(tzid);
    if (!zone.isValid()) {
        result.time = QDateTime(wall.date(), wall.time(), Qt::LocalTime);
        return result;
    }
    const std::optional<QDateTime> instant = zone.instantOfWallTime(asUtc, true);
    if (!instant)
        return std::nullopt;
    result.zone = zone;
    result.wall = asUtc;
    // Only a system zone's name is handed to QTimeZone; for a zone defined by the file the instant
    // stays as the zone returned it.
    result.time = zone.isDefinedByFile() ? *instant : instant->toTimeZone(QTimeZone(zone.tzid().toUtf8()));
    return result;
}

QString icalendarTimeValue(const QDateTime& time, bool isDate, const CalendarTimeZone& zone)
{
    if (isDate)
        return time.date().toString(QStringLiteral("yyyyMMdd"));
    // Tested before the zone, so a floating time is written without Z or conversion even when a
    // valid zone is passed.
    if (time.timeSpec() == Qt::LocalTime)
        return time.toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
    if (zone.isValid() && zone.tzid() != QLatin1String("UTC"))
        return zone.wallTimeOfInstant(time).toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
    return time.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

ICalendarProperty icalendarTimeProperty(
    const QString& name, const QDateTime& time, bool isDate, const CalendarTimeZone& zone)
{
    // The parameters must agree with the form icalendarTimeValue chose: VALUE=DATE for dates, TZID
    // for zoned times, and none for floating and UTC times.
    ICalendarProperty property { name, {}, icalendarTimeValue(time, isDate, zone) };
    if (isDate)
        property.setParameter(QStringLiteral("VALUE"), QStringLiteral("DATE"));
    else if (time.timeSpec() != Qt::LocalTime && zone.isValid() && zone.tzid() != QLatin1String("UTC"))
        property.setParameter(QStringLiteral("TZID"), zone.tzid());
    return property;
}

std::optional<qint64> parseICalendarDuration(const QString& value)
{
    const QByteArray text = value.trimmed().toUtf8();
    if (text.isEmpty())
        return std::nullopt;
    const icaldurationtype duration = icaldurationtype_from_string(text.constData());
    // libical keeps its last error in shared state; clearing it stops a bad duration here from
    // showing up after a later call.
    icalerror_clear_errno();
    if (icaldurationtype_is_bad_duration(duration))
        return std::nullopt;
    return qint64(icaldurationtype_as_int(duration));
}

QString icalendarDuration(qint64 seconds)
{
    const icaldurationtype duration = icaldurationtype_from_int(int(seconds));
    return QString::fromUtf8(icaldurationtype_as_ical_string(duration));
}

QString vtimezoneText(const CalendarTimeZone& zone)
{
    if (!zone.isValid())
        return {};
    if (zone.isDefinedByFile())
        return zone.definition();
    // The built-in zone and its component belong to libical and are not freed here; their text is
    // copied into the QString.
    icaltimezone* builtin = icaltimezone_get_builtin_timezone(zone.tzid().toUtf8().constData());
    icalcomponent* component = builtin ? icaltimezone_get_component(builtin) : nullptr;
    if (!component)
        return {};
    return QString::fromUtf8(icalcomponent_as_ical_string(component));
}

} // namespace platform
