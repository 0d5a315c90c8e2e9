// Expands a series into occurrence starts: pure code, no I/O. The series
// start is the first occurrence and counts in COUNT; exception dates remove
// occurrences. Times keep the start zone's wall clock: a generated time in a
// DST gap is skipped and not counted, an ambiguous time is its earlier
// instant, a literal start in a gap takes the offset before it. Floating
// and all-day times are local. Every query is bounded in work and answers
// at most `maximumOccurrences` starts.
#pragma once

#include "platform/calendarstore/CalendarTimeZone.h"
#include "platform/calendarstore/RecurrenceRule.h"

#include <QDateTime>
#include <QList>

#include <functional>
#include <optional>

namespace platform {

struct RecurrenceSeries {
    // Zoned: an instant; floating and all-day: a LocalTime wall clock.
    QDateTime start;
    // A zoned start as written, when that wall clock lies in a gap and so
    // differs from the start's own (UTC-labelled); later occurrences keep it.
    QDateTime startWallClock;
    // Length of each occurrence; all-day lengths count in wall-clock seconds.
    qint64 durationSeconds = 0;
    bool isAllDay = false;
    // Invalid for floating and all-day times.
    CalendarTimeZone zone;
    // Invalid for a single occurrence.
    RecurrenceRule rule;
    // Starts (as the occurrences have them) that do not occur.
    QList<QDateTime> exceptionDates;
};

class RecurrenceExpander {
public:
    static constexpr int maximumOccurrences = 100000;

    explicit RecurrenceExpander(RecurrenceSeries series);

    // Starts: UTC for zoned series, LocalTime for floating and all-day ones.
    QList<QDateTime> first(int count) const;
    // Occurrences [s, e) that meet [a, b): s < b and e > a; one of zero length
    // when a <= s < b.
    QList<QDateTime> between(const QDateTime& a, const QDateTime& b, int limit = maximumOccurrences) const;
    // Strictly after and strictly before.
    std::optional<QDateTime> nextAfter(const QDateTime& time) const;
    std::optional<QDateTime> previousBefore(const QDateTime& time) const;
    // The start an occurrence's end follows by.
    QDateTime endOf(const QDateTime& start) const;

private:
    // Calls `visit` with each start in order until it answers false; `from`
    // lets the walk begin near a window where the rule allows it.
    void walk(const std::function<bool(const QDateTime&)>& visit, const QDateTime& from = {}) const;
    std::optional<QDateTime> instantOf(const QDateTime& wall, bool literal) const;
    QDateTime wallOf(const QDateTime& start) const;
    bool isException(const QDateTime& start) const;

    RecurrenceSeries _series;
};

} // namespace platform
