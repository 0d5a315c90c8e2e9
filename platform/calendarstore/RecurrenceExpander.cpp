// Occurrence expansion of recurring series.
#include "platform/calendarstore/RecurrenceExpander.h"

#include <QTimeZone>

#include <libical/ical.h>

#include <memory>

namespace platform {

namespace {

// libical gives up after this year; the sub-daily walk stops there too.
constexpr int lastYear = 2582;
// Steps the sub-daily walk may take per query before it gives up.
constexpr qint64 stepBudget = 2000000;

// Wall clocks here are date-times labelled UTC, whatever the series' zone. UTC has no DST shifts,
// so a day is 86400 seconds and plain arithmetic on the seconds moves the clock by just that much.
QDateTime wallFromSeconds(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, utcTimeZone());
}

qint64 secondsOf(const QDateTime& wall)
{
    return wall.toSecsSinceEpoch();
}

// Wall-clock times of a rule after its start, in order.
class WallClockSource {
public:
    virtual ~WallClockSource() = default;
    // Gives UTC-labelled wall clocks, and nullopt once the source is exhausted or gives up. The
    // series' start and times before the window may be among them; walk drops the first and its
    // visitors the others.
    virtual std::optional<QDateTime> next() = 0;
};

// Hands the rules that neither other source takes to libical's iterator. If libical rejects the
// rule there is no iterator and next ends at once, leaving the series with its start alone.
class LibicalSource : public WallClockSource {
public:
    LibicalSource(const RecurrenceRule& rule, const QDateTime& wall, bool isDate, const QDateTime& from)
    {
        RecurrenceRule open = rule;
        // walk applies COUNT and UNTIL itself, after excluded occurrences and DST gaps are known,
        // so the iterator must run without an end of its own.
        open.setPart(QStringLiteral("COUNT"), QString());
        open.setPart(QStringLiteral("UNTIL"), QString());
        const icalrecurrencetype recurrence
            = icalrecurrencetype_from_string(open.text().toUtf8().constData());
        icalerror_clear_errno();
        if (recurrence.freq == ICAL_NO_RECURRENCE)
            return;
        // Set before toIcal runs, which reads it to choose between a date and a date-time.
        _isDate = isDate;
        _iterator = icalrecur_iterator_new(recurrence, toIcal(wall));
        icalerror_clear_errno();
        if (_iterator && from.isValid() && from > wall)
            icalrecur_iterator_set_start(_iterator, toIcal(from));
        icalerror_clear_errno();
    }
    ~LibicalSource() override
    {
        if (_iterator)
            icalrecur_iterator_free(_iterator);
    }
    // A copy would free the same iterator twice.
    LibicalSource(const LibicalSource&) = delete;
    LibicalSource& operator=(const LibicalSource&) = delete;

    std::optional<QDateTime> next() override
    {
        if (!_iterator)
            return std::nullopt;
        const icaltimetype time = icalrecur_iterator_next(_iterator);
        if (icaltime_is_null_time(time))
            return std::nullopt;
        return QDateTime(QDate(time.year, time.month, time.day),
            _isDate ? QTime(0, 0) : QTime(time.hour, time.minute, time.second), utcTimeZone());
    }

private:
    icaltimetype toIcal(const QDateTime& wall) const
    {
        icaltimetype time = icaltime_null_time();
        time.year = wall.date().year();
        time.month = wall.date().month();
        time.day = wall.date().day();
        if (_isDate) {
            time.is_date = 1;
        } else {
            time.hour = wall.time().hour();
            time.minute = wall.time().minute();
            time.second = wall.time().second();
        }
        return time;
    }

    icalrecur_iterator* _iterator = nullptr;
    bool _isDate = false;
};

// HOURLY, MINUTELY and SECONDLY rules, walked by arithmetic so that a rule
// that never matches costs a bounded number of steps.
class SubDailySource : public WallClockSource {
public:
    SubDailySource(
        const RecurrenceRule& rule, const QDateTime& wall, const QDateTime& from, RecurrenceBudget* shared)
        : _rule(rule)
        , _shared(shared)
        , _start(secondsOf(wall))
    {
        const QString frequency = rule.frequency();
        _unit = frequency == QLatin1String("HOURLY") ? 3600 : frequency == QLatin1String("MINUTELY") ? 60 : 1;
        _step = qint64(rule.interval()) * _unit;
        _months = rule.byNumbers(QStringLiteral("BYMONTH"));
        _monthDays = rule.byNumbers(QStringLiteral("BYMONTHDAY"));
        _yearDays = rule.byNumbers(QStringLiteral("BYYEARDAY"));
        _hours = rule.byNumbers(QStringLiteral("BYHOUR"));
        _minutes = rule.byNumbers(QStringLiteral("BYMINUTE"));
        _seconds = rule.byNumbers(QStringLiteral("BYSECOND"));
        static const QStringList names { "MO", "TU", "WE", "TH", "FR", "SA", "SU" };
        for (const QString& day : rule.byPart(QStringLiteral("BYDAY"))) {
            // Drops an ordinal before the day name, so 2TU counts as TU. The index plus 1 is Qt's
            // day number: MO is 1, SU is 7.
            const qsizetype index = names.indexOf(day.right(2));
            if (index >= 0)
                _weekDays.append(int(index) + 1);
        }
        std::sort(_minutes.begin(), _minutes.end());
        std::sort(_seconds.begin(), _seconds.end());
        // Rounds down to the last step at or before `from`: with a start at 09:00 and a step of 5
        // hours, 21:00 is 43200 / 18000 = 2 steps, which is 19:00. _step must not be zero here or
        // in jumpTo.
        if (from.isValid() && from > wall)
            _k = (secondsOf(from) - _start) / _step;
    }

    std::optional<QDateTime> next() override
    {
        // One step can yield several times, so those are handed out before the next step is taken.
        while (_pending.isEmpty()) {
            if (!advance())
                return std::nullopt;
        }
        return wallFromSeconds(_pending.takeFirst());
    }

private:
    // Moves on step by step until one yields times for _pending. Returns false past lastYear or
    // when either budget runs out, which ends the source.
    bool advance()
    {
        while (_budget-- > 0 && (!_shared || _shared->take())) {
            const qint64 base = _start + _k * _step;
            const QDateTime wall = wallFromSeconds(base);
            if (wall.date().year() > lastYear)
                return false;
            if (!dayMatches(wall.date())) {
                // A day that fails costs one step however small the interval, as the walk goes
                // straight to the next midnight.
                jumpTo(secondsOf(QDateTime(wall.date().addDays(1), QTime(0, 0), utcTimeZone())));
                continue;
            }
            const QTime time = wall.time();
            if (!_hours.isEmpty() && !_hours.contains(time.hour())) {
                // Steps counted in minutes or seconds skip to the next full hour: 10:07:20 goes on
                // from 11:00:00. An hourly step already leaves the hour.
                if (_unit < 3600)
                    jumpTo(base - time.minute() * 60 - time.second() + 3600);
                else
                    ++_k;
                continue;
            }
            if (_unit <= 60 && !_minutes.isEmpty() && !_minutes.contains(time.minute())) {
                if (_unit < 60)
                    jumpTo(base - time.second() + 60);
                else
                    ++_k;
                continue;
            }
            if (_unit == 1 && !_seconds.isEmpty() && !_seconds.contains(time.second())) {
                ++_k;
                continue;
            }
            ++_k;
            expand(base, time);
            if (!_pending.isEmpty())
                return true;
        }
        return false;
    }

    void jumpTo(qint64 seconds)
    {
        // Rounds up to the first step at or after the wanted second: 54000 seconds past the start
        // with a step of 7200 gives 8 steps, or 57600 seconds. The maximum with _k + 1 guarantees
        // progress.
        const qint64 target = (seconds - _start + _step - 1) / _step;
        _k = std::max(_k + 1, target);
    }

    void expand(qint64 base, const QTime& time)
    {
        // BYMINUTE and BYSECOND add times when the step's unit is coarser than they are, and only
        // filter, in advance, when it is not. An hourly rule with BYMINUTE=0,45 gives two times an
        // hour.
        const QList<int> minutes
            = _unit == 3600 && !_minutes.isEmpty() ? _minutes : QList<int> { time.minute() };
        const QList<int> seconds
            = _unit >= 60 && !_seconds.isEmpty() ? _seconds : QList<int> { time.second() };
        const qint64 hourStart = base - time.minute() * 60 - time.second();
        for (const int minute : minutes) {
            for (const int second : seconds) {
                if (minute < 0 || minute > 59 || second < 0 || second > 59)
                    continue;
                const qint64 at = hourStart + minute * 60 + second;
                // In the first hour or minute some times can lie before the start: from 09:30 with
                // BYMINUTE=0,45, only 09:45 is kept.
                if (at >= _start && (_unit == 3600 || at / 60 == base / 60 || _unit == 60))
                    _pending.append(at);
            }
        }
        std::sort(_pending.begin(), _pending.end());
    }

    bool dayMatches(const QDate& date) const
    {
        if (!_months.isEmpty() && !_months.contains(date.month()))
            return false;
        // Negative numbers count back from the month's end: the 31st of a 31-day month is 31 - 31
        // - 1 = -1. _yearDays works the same way over the year.
        if (!_monthDays.isEmpty() && !_monthDays.contains(date.day())
            && !_monthDays.contains(date.day() - date.daysInMonth() - 1))
            return false;
        if (!_yearDays.isEmpty() && !_yearDays.contains(date.dayOfYear())
            && !_yearDays.contains(date.dayOfYear() - date.daysInYear() - 1))
            return false;
        return _weekDays.isEmpty() || _weekDays.contains(date.dayOfWeek());
    }

    RecurrenceRule _rule;
    // Not owned; null means there is no shared limit.
    RecurrenceBudget* _shared;
    qint64 _start;
    qint64 _unit = 1;
    qint64 _step = 1;
    qint64 _k = 0;
    qint64 _budget = stepBudget;
    QList<int> _months, _monthDays, _yearDays, _weekDays, _hours, _minutes, _seconds;
    QList<qint64> _pending;
};

// DAILY and WEEKLY rules without BY parts: a fixed number of wall-clock days
// apart, counted without libical, whose every step goes through a calendar.
class PlainSource : public WallClockSource {
public:
    // _days is the fixed distance: INTERVAL=2 is 14 days for WEEKLY and 2 for DAILY. A later
    // window is reached by whole steps: 7 days on with _days at 2 gives _k = 3, which is day 6.
    PlainSource(const RecurrenceRule& rule, const QDateTime& wall, const QDateTime& from)
        : _first(wall.date())
        , _time(wall.time())
        , _days(qint64(rule.interval()) * (rule.frequency() == QLatin1String("WEEKLY") ? 7 : 1))
    {
        // Starting a step early is harmless: every walk skips what lies before its window.
        if (from.isValid() && from > wall)
            _k = _first.daysTo(from.date()) / _days;
    }

    static bool fits(const RecurrenceRule& rule)
    {
        const QString frequency = rule.frequency();
        if (frequency != QLatin1String("DAILY") && frequency != QLatin1String("WEEKLY"))
            return false;
        // WKST may be present because it changes nothing while a weekly rule names no days.
        static const QStringList plain { "FREQ", "INTERVAL", "COUNT", "UNTIL", "WKST" };
        return rule.hasOnlyParts(plain);
    }

    std::optional<QDateTime> next() override
    {
        const QDate date = _first.addDays(_k * _days);
        ++_k;
        if (!date.isValid() || date.year() > lastYear)
            return std::nullopt;
        return QDateTime(date, _time, utcTimeZone());
    }

private:
    QDate _first;
    QTime _time;
    qint64 _days;
    qint64 _k = 0;
};

bool isSubDaily(const RecurrenceRule& rule)
{
    const QString frequency = rule.frequency();
    return frequency == QLatin1String("HOURLY") || frequency == QLatin1String("MINUTELY")
        || frequency == QLatin1String("SECONDLY");
}

} // namespace

// Sorts exclusions into the two forms isException looks up: whole days as Julian day numbers, and
// exact instants in a sorted list for binary search. In an all-day series a date-time exclusion
// counts as its day.
RecurrenceExpander::RecurrenceExpander(RecurrenceSeries series)
    : _series(std::move(series))
{
    for (const QDate& day : std::as_const(_series.exceptionDays))
        _exceptionDays.insert(day.toJulianDay());
    if (_series.isAllDay) {
        for (const QDateTime& exception : std::as_const(_series.exceptionDates))
            _exceptionDays.insert(exception.date().toJulianDay());
    } else {
        _sortedExceptions = _series.exceptionDates;
        std::sort(_sortedExceptions.begin(), _sortedExceptions.end());
    }
}

QDateTime RecurrenceExpander::wallOf(const QDateTime& start) const
{
    if (_series.zone.isValid())
        return _series.zone.wallTimeOfInstant(start);
    return QDateTime(start.date(), _series.isAllDay ? QTime(0, 0) : start.time(), utcTimeZone());
}

// `literal` is set for the series' own start, which is kept even where the clock skips its time;
// times generated by a rule are dropped there.
std::optional<QDateTime> RecurrenceExpander::instantOf(const QDateTime& wall, bool literal) const
{
    if (_series.zone.isValid())
        return _series.zone.instantOfWallTime(wall, literal);
    // A floating time in the local zone's gap is skipped as a zoned one is.
    const QDateTime local(wall.date(), wall.time(), Qt::LocalTime);
    // Qt may mark a time in the gap invalid or move it, so both are tested.
    if (!literal && (!local.isValid() || local.time() != wall.time() || local.date() != wall.date()))
        return std::nullopt;
    return local;
}

bool RecurrenceExpander::isException(const QDateTime& start) const
{
    // Compares the day on the series' own wall clock: 16:00 UTC on 1 March in a zone at UTC+9 is
    // 01:00 on 2 March, and it is 2 March that is looked up.
    if (!_exceptionDays.isEmpty() && _exceptionDays.contains(wallOf(start).date().toJulianDay()))
        return true;
    return std::binary_search(_sortedExceptions.begin(), _sortedExceptions.end(), start);
}

QDateTime RecurrenceExpander::endOf(const QDateTime& start) const
{
    // Whole days are added by the calendar so that an all-day end keeps its clock time across a
    // DST change; only the rest is added as seconds.
    if (_series.isAllDay)
        return start.addDays(_series.durationSeconds / 86400).addSecs(_series.durationSeconds % 86400);
    return start.addSecs(_series.durationSeconds);
}

// Offers the start and then the rule's later times to `visit` until it returns false. `from` only
// permits a jump: the start and some times before `from` may be visited all the same, so a visitor
// has to check its own window.
void RecurrenceExpander::walk(const std::function<bool(const QDateTime&)>& visit, const QDateTime& from) const
{
    if (!_series.start.isValid())
        return;
    // The clock as written is preferred, because a time inside a DST gap cannot be got back from
    // an instant, and the later times are built on this one.
    const QDateTime firstWall = _series.startWallClock.isValid() && _series.zone.isValid()
        ? QDateTime(_series.startWallClock.date(), _series.startWallClock.time(), utcTimeZone())
        : wallOf(_series.start);
    const std::optional<QDateTime> firstStart = instantOf(firstWall, true);
    if (!firstStart)
        return;
    const RecurrenceRule& rule = _series.rule;
    const int count = rule.isValid() ? rule.count() : 1;
    const QDateTime until = rule.isValid() ? rule.until() : QDateTime();
    // Jumping ahead is only sound when nothing before the window counts.
    const bool mayJump = count == 0 && from.isValid() && rule.isValid();
    int emitted = 0;
    int counted = 0;
    // The start is an occurrence even when UNTIL lies before it.
    auto offer = [&](const QDateTime& start, bool isFirst) {
        if (until.isValid() && !isFirst) {
            const bool after = rule.untilIsDate() ? start.date() > until.date() : start > until;
            if (after)
                return false;
        }
        // Counted before the exclusions, so an excluded occurrence uses up COUNT: COUNT=3 with one
        // excluded gives two visits. Times lost in a DST gap do not get this far and are not
        // counted.
        ++counted;
        if (count > 0 && counted > count)
            return false;
        if (isException(start))
            return true;
        if (++emitted > maximumOccurrences)
            return false;
        return visit(start);
    };
    if (!offer(*firstStart, true) || !rule.isValid())
        return;
    QDateTime jump;
    if (mayJump) {
        // Back far enough for any DST shift between the instant and its wall clock.
        const QDateTime fromWall
            = isSubDaily(rule) ? wallOf(from).addSecs(-3 * 3600) : wallOf(from).addDays(-2);
        if (fromWall > firstWall)
            jump = fromWall;
    }
    std::unique_ptr<WallClockSource> source;
    if (isSubDaily(rule))
        source = std::make_unique<SubDailySource>(rule, firstWall, jump, _budget);
    else if (PlainSource::fits(rule))
        source = std::make_unique<PlainSource>(rule, firstWall, jump);
    else
        source = std::make_unique<LibicalSource>(rule, firstWall, _series.isAllDay, jump);
    while (const std::optional<QDateTime> wall = source->next()) {
        if (_budget && !_budget->take())
            return;
        // The start was offered above and a source may give it again; without this it would be
        // visited and counted twice.
        if (*wall <= firstWall)
            continue;
        const std::optional<QDateTime> start = instantOf(*wall, false);
        if (!start)
            continue;
        if (!offer(*start, false))
            return;
    }
}

QList<QDateTime> RecurrenceExpander::first(int count) const
{
    QList<QDateTime> starts;
    if (count <= 0)
        return starts;
    walk([&](const QDateTime& start) {
        starts.append(start);
        return starts.size() < std::min(count, maximumOccurrences);
    });
    return starts;
}

QList<QDateTime> RecurrenceExpander::between(const QDateTime& a, const QDateTime& b, int limit) const
{
    QList<QDateTime> starts;
    const int cap = std::min(limit, maximumOccurrences);
    if (cap <= 0 || !(a < b))
        return starts;
    // Reaches back by the duration, so that an occurrence already running at `a` is found: with
    // `a` on 10 March and a duration of 3 days, `from` is 6 March.
    const QDateTime from = a.addSecs(-std::max<qint64>(_series.durationSeconds, 0)).addDays(-1);
    const QDateTime past = b.addDays(2);
    if (_series.isAllDay || !a.isValid() || !b.isValid() || !past.isValid()) {
        walk(
            [&](const QDateTime& start) {
                if (start >= past)
                    return false;
                const QDateTime end = endOf(start);
                // Half open: for a window of 10:00 to 11:00, an occurrence from 09:00 to 10:00 is
                // out. One without length is in at 10:00 and out at 11:00.
                const bool meets = end > start ? (start < b && end > a) : (a <= start && start < b);
                if (meets)
                    starts.append(start);
                return starts.size() < cap;
            },
            from);
        return starts;
    }
    // A timed occurrence ends a number of elapsed seconds after its start: compared as instants.
    const qint64 aMsecs = a.toMSecsSinceEpoch();
    const qint64 bMsecs = b.toMSecsSinceEpoch();
    const qint64 pastMsecs = past.toMSecsSinceEpoch();
    const qint64 durationMsecs = _series.durationSeconds * 1000;
    walk(
        [&](const QDateTime& start) {
            const qint64 startMsecs = start.toMSecsSinceEpoch();
            if (startMsecs >= pastMsecs)
                return false;
            const qint64 endMsecs = startMsecs + durationMsecs;
            const bool meets = endMsecs > startMsecs ? (startMsecs < bMsecs && endMsecs > aMsecs)
                                                     : (aMsecs <= startMsecs && startMsecs < bMsecs);
            if (meets)
                starts.append(start);
            return starts.size() < cap;
        },
        from);
    return starts;
}

// Starts at or before `time` are visited and passed over; the first later one ends the walk.
std::optional<QDateTime> RecurrenceExpander::nextAfter(const QDateTime& time) const
{
    std::optional<QDateTime> found;
    walk(
        [&](const QDateTime& start) {
            if (start > time) {
                found = start;
                return false;
            }
            return true;
        },
        time.addDays(-1));
    return found;
}

// An upper limit for previousBefore to place its windows below, invalid when the rule has no
// UNTIL. An UNTIL date of 10 March gives 12 March 00:00 UTC.
QDateTime RecurrenceExpander::untilBound() const
{
    const RecurrenceRule& rule = _series.rule;
    const QDateTime until = rule.isValid() ? rule.until() : QDateTime();
    if (!until.isValid())
        return {};
    // Loose by up to a day or two: the walk itself applies UNTIL exactly.
    if (rule.untilIsDate())
        return QDateTime(until.date().addDays(2), QTime(0, 0), utcTimeZone());
    if (until.timeSpec() == Qt::LocalTime)
        return QDateTime(until.date().addDays(1), until.time(), utcTimeZone());
    return until.addSecs(1);
}

qint64 RecurrenceExpander::initialWindowSeconds() const
{
    const QString frequency = _series.rule.frequency();
    qint64 period = 366 * 86400;
    if (frequency == QLatin1String("SECONDLY"))
        period = 1;
    else if (frequency == QLatin1String("MINUTELY"))
        period = 60;
    else if (frequency == QLatin1String("HOURLY"))
        period = 3600;
    else if (frequency == QLatin1String("DAILY"))
        period = 86400;
    else if (frequency == QLatin1String("WEEKLY"))
        period = 7 * 86400;
    else if (frequency == QLatin1String("MONTHLY"))
        period = 31 * 86400;
    // Room for about four periods: WEEKLY with INTERVAL=2 gives 4 * 604800 * 2 = 4838400 seconds,
    // or 56 days.
    return 4 * period * _series.rule.interval();
}

// Walks run forward only, so the latest start before `time` is sought in a window near that time,
// which is widened backwards while it is empty.
std::optional<QDateTime> RecurrenceExpander::previousBefore(const QDateTime& time) const
{
    if (!_series.start.isValid() || !time.isValid() || !(_series.start < time))
        return std::nullopt;
    const RecurrenceRule& rule = _series.rule;
    // A window may only start after the series' start when nothing before it counts.
    const bool mayWindow = rule.isValid() && rule.count() == 0;
    QDateTime upper = time;
    if (const QDateTime bound = untilBound(); bound.isValid() && bound < upper)
        upper = bound;
    // Windows ending at the upper bound grow until one holds a start, or
    // reach back to the series' start; each walk is bounded by its window.
    qint64 span = initialWindowSeconds();
    while (true) {
        QDateTime windowStart = upper.addSecs(-span);
        // True when the window reaches the series' start or COUNT forces a walk from there; no
        // jump is then made and no start is passed over as too early.
        bool whole = !mayWindow || !(_series.start < windowStart);
        std::optional<QDateTime> found;
        bool cut = true;
        while (cut) {
            cut = false;
            int visited = 0;
            walk(
                [&](const QDateTime& start) {
                    if (start >= time)
                        return false;
                    if (!whole && start < windowStart)
                        return true;
                    found = start;
                    if (++visited < maximumOccurrences - 1)
                        return true;
                    cut = true;
                    return false;
                },
                whole ? QDateTime() : windowStart);
            // A window of more starts than a walk answers continues from the last one.
            if (cut && found && mayWindow) {
                windowStart = *found;
                whole = false;
            } else {
                cut = false;
            }
        }
        // An empty window is final when it already reached the series' start or when COUNT rules
        // windows out.
        if (found || !mayWindow || !(_series.start < upper.addSecs(-span)))
            return found;
        // A plain DAILY rule goes from 4 days to 32 to 256. Above 2^40 seconds the span stays as
        // it is, which keeps the product from overflowing.
        span = span > (qint64(1) << 40) ? span : span * 8;
    }
}

} // namespace platform
