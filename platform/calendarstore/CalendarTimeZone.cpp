// Time zones of calendar times.
#include "platform/calendarstore/CalendarTimeZone.h"

#include <QHash>
#include <QMutex>

#include <algorithm>

#include <libical/ical.h>

namespace platform {

const QTimeZone& utcTimeZone()
{
    static const QTimeZone utc = QTimeZone::utc();
    return utc;
}

namespace {

// QDate's Julian day number of 1970-01-01. Subtracting it turns a date into days since the epoch:
// 1970-01-02 is day 2440589, giving 1.
constexpr qint64 unixEpochJulianDay = 2440588;

// Deleter for the shared_ptr that holds a file-defined zone. The 1 makes libical free the struct
// itself as well as what it holds.
void freeZone(icaltimezone* zone)
{
    icaltimezone_free(zone, 1);
}

// libical expands a zone's observances into every change up to a far year:
// rules below a month, or thousands of observances, would never end.

bool hasBoundedObservances(icalcomponent* zone)
{
    qsizetype observances = 0;
    for (const icalcomponent_kind kind : { ICAL_XSTANDARD_COMPONENT, ICAL_XDAYLIGHT_COMPONENT }) {
        for (icalcomponent* observance = icalcomponent_get_first_component(zone, kind); observance;
             observance = icalcomponent_get_next_component(zone, kind)) {
            // The count runs on across both kinds, so standard and daylight parts share one limit;
            // the 1001st ends the check.
            if (++observances > maximumZoneObservances)
                return false;
            for (icalproperty* rule = icalcomponent_get_first_property(observance, ICAL_RRULE_PROPERTY); rule;
                 rule = icalcomponent_get_next_property(observance, ICAL_RRULE_PROPERTY)) {
                const icalrecurrencetype recurrence = icalproperty_get_rrule(rule);
                // An observance without a rule passes, since it stands for a single change.
                if (recurrence.freq != ICAL_YEARLY_RECURRENCE && recurrence.freq != ICAL_MONTHLY_RECURRENCE)
                    return false;
            }
        }
    }
    // A definition with no observance at all has no offset to give, so it is refused too.
    return observances > 0;
}

// Zones already made, so that a name or definition met again costs no
// zone file read and no libical parse.
template <typename Key> class ZoneCache {
public:
    // Runs make() with the mutex released, so a slow zone read or parse does not hold up other
    // lookups. Two threads that miss the same key may both make the zone; the later insert
    // replaces the earlier. Invalid results are kept like valid ones, so a failing name or
    // definition is not tried again while its entry lasts.
    template <typename Make> CalendarTimeZone get(const Key& key, Make make)
    {
        {
            const QMutexLocker lock(&_mutex);
            const auto found = _zones.constFind(key);
            if (found != _zones.constEnd())
                return found.value();
        }
        const CalendarTimeZone zone = make();
        const QMutexLocker lock(&_mutex);
        // Keeps the cache bounded by dropping everything at 1000 entries. Zones already handed out
        // are copies that share ownership of their data, so they outlive the clearing.
        if (_zones.size() >= 1000)
            _zones.clear();
        _zones.insert(key, zone);
        return zone;
    }

private:
    QMutex _mutex;
    QHash<Key, CalendarTimeZone> _zones;
};

} // namespace

// The offsets of a system zone, a year at a time: the offset at the year's
// start and each transition within it.
class ZoneOffsets {
public:
    explicit ZoneOffsets(QTimeZone zone)
        : _zone(std::move(zone))
    {
    }

    int offsetAt(qint64 utcSeconds)
    {
        qint64 from = 0;
        qint64 until = 0;
        return offsetAt(utcSeconds, &from, &until);
    }

    // Also the seconds [from, until) around it that have the same offset (maybe empty).
    int offsetAt(qint64 utcSeconds, qint64* from, qint64* until)
    {
        const int year = yearOf(utcSeconds);
        // Held to the end of the method, because the entry read below lies inside _years and
        // another thread could clear the table.
        const QMutexLocker lock(&_mutex);
        auto found = _years.constFind(year);
        if (found == _years.constEnd()) {
            if (_years.size() > 400)
                _years.clear();
            found = _years.insert(year, read(year));
        }
        const QList<std::pair<qint64, int>>& changes = found.value().changes;
        // Finds the first change later than the given second; the entry before it is the one in
        // force. A second exactly on a change gets the new offset.
        const auto after = std::upper_bound(changes.begin(), changes.end(), utcSeconds,
            [](qint64 t, const std::pair<qint64, int>& change) { return t < change.first; });
        // Earlier than the first entry: its offset is used, with an empty stretch so that the
        // caller reuses it for no other second.
        if (after == changes.begin()) {
            *from = *until = utcSeconds;
            return changes.first().second;
        }
        *from = std::prev(after)->first;
        *until = after == changes.end() ? found.value().end : after->first;
        return std::prev(after)->second;
    }

private:
    // The proleptic Gregorian year of a UTC second, by day arithmetic: asked for every occurrence.
    static int yearOf(qint64 utcSeconds)
    {
        // Rounds down to whole days, also before 1970, then counts them from 1 March of year 0.
        // Years starting in March put the leap day last. Second 0 is day 719468: era 4, year 369
        // of the era, day 306, month 10, so 1600 + 369 + 1 = 1970. Second -1 is one day less:
        // month 9, so 1969.
        const qint64 days = utcSeconds / 86400 - (utcSeconds % 86400 < 0 ? 1 : 0) + 719468;
        const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
        const qint64 dayOfEra = days - era * 146097;
        const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
        const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
        const qint64 month = (5 * dayOfYear + 2) / 153;
        const qint64 year = yearOfEra + era * 400 + (month >= 10 ? 1 : 0);
        // QDate has no year 0: 1 BC is -1.
        return int(year > 0 ? year : year - 1);
    }

    struct Year {
        // UTC second and the offset in force from it, in ascending order. The first entry is the
        // start of the year, so the list is never empty.
        QList<std::pair<qint64, int>> changes;
        qint64 end = 0; // the next year's first second
    };

    Year read(int year) const
    {
        const QDateTime start(QDate(year, 1, 1), QTime(0, 0), utcTimeZone());
        const QDateTime end(QDate(year + 1, 1, 1), QTime(0, 0), utcTimeZone());
        QList<std::pair<qint64, int>> changes { { start.toSecsSinceEpoch(), _zone.offsetFromUtc(start) } };
        for (const QTimeZone::OffsetData& change : _zone.transitions(start, end)) {
            // A transition on the year's first second is already in the first entry. Taking only
            // later ones keeps the times strictly ascending, as the binary search needs.
            if (change.atUtc.toSecsSinceEpoch() > changes.last().first)
                changes.append({ change.atUtc.toSecsSinceEpoch(), change.offsetFromUtc });
        }
        return { changes, end.toSecsSinceEpoch() };
    }

    const QTimeZone _zone;
    QMutex _mutex;
    QHash<int, Year> _years;
};

// Only a zone with transitions gets a year table; a fixed offset is asked of _system directly.
// Copies of the object share the table and the years already read into it.
CalendarTimeZone::CalendarTimeZone(const QTimeZone& zone)
    : _system(zone)
    , _offsets(zone.isValid() && zone.hasTransitions() ? std::make_shared<ZoneOffsets>(zone) : nullptr)
    , _tzid(QString::fromUtf8(zone.id()))
{
}

CalendarTimeZone CalendarTimeZone::systemZone(const QString& tzid)
{
    static ZoneCache<QString> cache;
    return cache.get(tzid, [&tzid]() -> CalendarTimeZone {
        const QByteArray id = tzid.toUtf8();
        if (id.isEmpty() || !QTimeZone::isTimeZoneIdAvailable(id))
            return {};
        return CalendarTimeZone(QTimeZone(id));
    });
}

CalendarTimeZone CalendarTimeZone::fromDefinition(const QString& tzid, const QString& vtimezone)
{
    static ZoneCache<std::pair<QString, QString>> cache;
    // The key holds the text as well as the name, since two files may define the same name
    // differently.
    return cache.get({ tzid, vtimezone }, [&] { return readDefinition(tzid, vtimezone); });
}

// Owns the parsed component until icaltimezone_set_component succeeds; each earlier return has to
// free it. The zone keeps the caller's tzid, not one read from the text, and leaves _system
// invalid.
CalendarTimeZone CalendarTimeZone::readDefinition(const QString& tzid, const QString& vtimezone)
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
        // Detached first, because freeing the outer component would free its children with it.
        icalcomponent_remove_component(component, inner);
        icalcomponent_free(component);
        component = inner;
    }
    if (!hasBoundedObservances(component)) {
        icalcomponent_free(component);
        return {};
    }
    icaltimezone* zone = icaltimezone_new();
    // On success the component belongs to the zone and goes with it; on failure the two are freed
    // separately.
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
    if (_offsets)
        return _offsets->offsetAt(instant.toSecsSinceEpoch());
    if (_system.isValid())
        return _system.offsetFromUtc(instant);
    // Floating times have no zone and count as UTC.
    if (!_defined)
        return 0;
    const QDateTime utc = instant.toUTC();
    icaltimetype time
        = icaltime_from_timet_with_zone(time_t(utc.toSecsSinceEpoch()), 0, icaltimezone_get_utc_timezone());
    int isDaylight = 0;
    return icaltimezone_get_utc_offset_of_utc_time(_defined.get(), &time, &isDaylight);
}

// Tries the offsets in force a day before and a day after, and keeps a candidate only if the zone
// really has that offset then. Take clocks going from +1h to +2h at 01:00 UTC: 02:30 gives 01:30
// and 00:30 UTC, both refused, so it lies in a gap; takeOffsetBeforeGap makes it 01:30 UTC. Going
// back from +2h to +1h at 01:00 UTC, 02:30 fits both 00:30 and 01:30 UTC, and 00:30 is taken.
std::optional<QDateTime> CalendarTimeZone::instantOfWallTime(
    const QDateTime& wall, bool takeOffsetBeforeGap) const
{
    if (_offsets) {
        // The same steps on plain numbers, for the zones asked most; what lies within
        // the stretch of one offset needs no second look.
        // The wall clock's own fields as UTC, without a UTC time made of them.
        const qint64 msecs = wall.isValid()
            ? (wall.date().toJulianDay() - unixEpochJulianDay) * 86400000 + wall.time().msecsSinceStartOfDay()
            : QDateTime(wall.date(), wall.time(), utcTimeZone()).toMSecsSinceEpoch();
        qint64 from = 0;
        qint64 until = 0;
        // `known` must be the offset of the stretch [from, until), which the lookup for `before`
        // fills in; seconds outside it go back to the table.
        const auto offsetAt = [&](qint64 seconds, int known) {
            return seconds >= from && seconds < until ? known : _offsets->offsetAt(seconds);
        };
        const int before = _offsets->offsetAt((msecs - 86400000) / 1000, &from, &until);
        const int after = offsetAt((msecs + 86400000) / 1000, before);
        std::optional<qint64> earliest;
        for (const int offset : { before, after }) {
            const qint64 candidate = msecs - qint64(offset) * 1000;
            if (offsetAt(candidate / 1000, before) == offset && (!earliest || candidate < *earliest))
                earliest = candidate;
            // Equal offsets would only give the same candidate again.
            if (before == after)
                break;
        }
        if (!earliest && takeOffsetBeforeGap)
            earliest = msecs - qint64(before) * 1000;
        if (!earliest)
            return std::nullopt;
        return QDateTime::fromMSecsSinceEpoch(*earliest, utcTimeZone());
    }
    // Reached by fixed-offset, file-defined and floating zones. For a floating one both offsets
    // are 0, so the wall time itself comes back as UTC.
    const QDateTime asUtc(wall.date(), wall.time(), utcTimeZone());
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

// Two instants can share one wall time when clocks go back, so instantOfWallTime may return an
// earlier instant than the one given here.
QDateTime CalendarTimeZone::wallTimeOfInstant(const QDateTime& instant) const
{
    const QDateTime utc = instant.toUTC();
    const QDateTime shifted = utc.addSecs(offsetFromUtc(utc));
    return QDateTime(shifted.date(), shifted.time(), utcTimeZone());
}

} // namespace platform
