// A time zone of calendar times: a system zone by its IANA name, or one that
// an iCalendar file defines itself (VTIMEZONE) under a name of its own.
// Turns wall-clock times into instants the way RFC 5545 asks.
#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <memory>
#include <optional>

struct _icaltimezone;

namespace platform {

class ZoneOffsets;

// QTimeZone::utc() made once: making it costs more than the times built with it.
const QTimeZone& utcTimeZone();

// STANDARD and DAYLIGHT parts a zone definition may have.
inline constexpr qsizetype maximumZoneObservances = 1000;

class CalendarTimeZone {
public:
    // Invalid: floating times.
    CalendarTimeZone() = default;
    explicit CalendarTimeZone(const QTimeZone& zone);
    // A zone from the text of one VTIMEZONE component; invalid when it
    // cannot be read, has no observance or more than a thousand, or an
    // observance rule more frequent than monthly.
    static CalendarTimeZone fromDefinition(const QString& tzid, const QString& vtimezone);
    // A system zone of that name, or invalid.
    static CalendarTimeZone systemZone(const QString& tzid);

    bool isValid() const { return _system.isValid() || _defined != nullptr; }
    bool isDefinedByFile() const { return _defined != nullptr; }
    QString tzid() const;
    // The VTIMEZONE text of a file-defined zone, empty for a system zone.
    const QString& definition() const { return _definition; }

    // Seconds east of UTC at that instant.
    int offsetFromUtc(const QDateTime& instant) const;
    // The instant of a wall-clock time (given as a UTC-labelled QDateTime):
    // an ambiguous time is its earlier instant; a time in a gap has none
    // unless `takeOffsetBeforeGap`, then the offset before the gap applies.
    std::optional<QDateTime> instantOfWallTime(const QDateTime& wall, bool takeOffsetBeforeGap) const;
    // The wall clock of an instant, UTC-labelled.
    QDateTime wallTimeOfInstant(const QDateTime& instant) const;

private:
    static CalendarTimeZone readDefinition(const QString& tzid, const QString& vtimezone);

    QTimeZone _system;
    // The system zone's offsets by year, read once: asking the zone itself
    // for every occurrence is slow.
    std::shared_ptr<ZoneOffsets> _offsets;
    QString _tzid;
    QString _definition;
    std::shared_ptr<_icaltimezone> _defined;
};

} // namespace platform
