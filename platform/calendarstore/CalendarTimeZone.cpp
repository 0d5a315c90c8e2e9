// Time zones of calendar times.
#include "platform/calendarstore/CalendarTimeZone.h"

#include <libical/ical.h>

namespace platform {

namespace {

void freeZone(icaltimezone* zone)
{
    icaltimezone_free(zone, 1);
}

} // namespace

CalendarTimeZone::CalendarTimeZone(const QTimeZone& zone)
    : _system(zone)
    , _tzid(QString::fromUtf8(zone.id()))
{
}

CalendarTimeZone CalendarTimeZone::systemZone(const QString& tzid)
{
    const QByteArray id = tzid.toUtf8();
    if (id.isEmpty() || !QTimeZone::isTimeZoneIdAvailable(id))
        return {};
    return CalendarTimeZone(QTimeZone(id));
}

CalendarTimeZone CalendarTimeZone::fromDefinition(const QString& tzid, const QString& vtimezone)
{
    icalcomponent* component = icalparser_parse_string(vtimezone.toUtf8().constData());
    if (!component)
        return {};
    if (icalcomponent_isa(component) != ICAL_VTIMEZONE_COMPONENT) {
        icalcomponent* inner = icalcomponent_get_first_component(component, ICAL_VTIMEZONE_COMPONENT);
        if (!inner) {
            icalcomponent_free(component);
            return {};
        }
        icalcomponent_remove_component(component, inner);
        icalcomponent_free(component);
        component = inner;
    }
    if (!icalcomponent_get_first_component(component, ICAL_XSTANDARD_COMPONENT)
        && !icalcomponent_get_first_component(component, ICAL_XDAYLIGHT_COMPONENT)) {
        icalcomponent_free(component);
        return {};
    }
    icaltimezone* zone = icaltimezone_new();
    if (!icaltimezone_set_component(zone, component)) {
        icalcomponent_free(component);
        icaltimezone_free(zone, 1);
        return {};
    }
    CalendarTimeZone result;
    result._tzid = tzid;
    result._definition = vtimezone;
    result._defined = std::shared_ptr<icaltimezone>(zone, freeZone);
    return result;
}

QString CalendarTimeZone::tzid() const
{
    return _tzid;
}

int CalendarTimeZone::offsetFromUtc(const QDateTime& instant) const
{
    if (_system.isValid())
        return _system.offsetFromUtc(instant);
    if (!_defined)
        return 0;
    const QDateTime utc = instant.toUTC();
    icaltimetype time
        = icaltime_from_timet_with_zone(time_t(utc.toSecsSinceEpoch()), 0, icaltimezone_get_utc_timezone());
    int isDaylight = 0;
    return icaltimezone_get_utc_offset_of_utc_time(_defined.get(), &time, &isDaylight);
}

std::optional<QDateTime> CalendarTimeZone::instantOfWallTime(
    const QDateTime& wall, bool takeOffsetBeforeGap) const
{
    const QDateTime asUtc(wall.date(), wall.time(), QTimeZone::utc());
    // The offsets in force a day either side cover every transition of real zones.
    const int before = offsetFromUtc(asUtc.addSecs(-86400));
    const int after = offsetFromUtc(asUtc.addSecs(86400));
    std::optional<QDateTime> earliest;
    for (const int offset : { before, after }) {
        const QDateTime candidate = asUtc.addSecs(-offset);
        if (offsetFromUtc(candidate) == offset && (!earliest || candidate < *earliest))
            earliest = candidate;
    }
    if (!earliest && takeOffsetBeforeGap)
        earliest = asUtc.addSecs(-before);
    return earliest;
}

QDateTime CalendarTimeZone::wallTimeOfInstant(const QDateTime& instant) const
{
    const QDateTime utc = instant.toUTC();
    const QDateTime shifted = utc.addSecs(offsetFromUtc(utc));
    return QDateTime(shifted.date(), shifted.time(), QTimeZone::utc());
}

} // namespace platform
