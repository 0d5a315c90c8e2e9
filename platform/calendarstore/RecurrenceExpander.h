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
#include <QSet>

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
    // Days (in the series' zone) whose occurrences do not occur.
    QList<QDate> exceptionDays;
};

// Steps of rule expansion shared by the series of one query (a month of a
// calendar file, say): once spent, every walk of it ends.
class RecurrenceBudget {
public:
    explicit RecurrenceBudget(qint64 steps = 20000000)
        : _steps(steps)
    {
    }
    bool take() { return _steps-- > 0; }
    bool isSpent() const { return _steps <= 0; }

private:
    qint64 _steps;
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
    // Walks also spend the shared budget (null: none), which must outlive them.
    void setBudget(RecurrenceBudget* budget) { _budget = budget; }

private:
    // Calls `visit` with each start in order until it answers false; `from`
    // lets the walk begin near a window where the rule allows it.
    void walk(const std::function<bool(const QDateTime&)>& visit, const QDateTime& from = {}) const;
    std::optional<QDateTime> instantOf(const QDateTime& wall, bool literal) const;
    QDateTime wallOf(const QDateTime& start) const;
    bool isException(const QDateTime& start) const;
    // The instant after which the rule's UNTIL allows no start; invalid without one.
    QDateTime untilBound() const;
    // A first search window for previousBefore, about a few periods of the rule.
    qint64 initialWindowSeconds() const;

    RecurrenceSeries _series;
    RecurrenceBudget* _budget = nullptr;
    QList<QDateTime> _sortedExceptions;
    QSet<qint64> _exceptionDays;
};

} // namespace platform
