// Occurrence queries.
#include "frameworks/QKDataModel/QKOccurrenceQueries.h"

#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKLibrary.h"

#include <QScopeGuard>
#include <QSet>

namespace {

// A detached occurrence staged for removal is gone from the answers already.
QKRecordList occurrencesNotRemoved(QKLibrary& library, QKRecordList occurrences)
{
    occurrences.removeIf(
        [&library](const QKRecordRef& occurrence) { return library.isRemovalStaged(occurrence); });
    return occurrences;
}

// Works in three passes: the records are reduced to their distinct series, everything those series
// own is read at once, and then each series is expanded with its share of what was read. The
// budget and the zoned times are shared by all the series of the query.
QList<QKOccurrenceCache::Part> occurringParts(
    QKLibrary& library, const QKRecordList& records, const QDateTime& start, const QDateTime& end)
{
    // A detached occurrence moved into the range comes with its series, whose
    // own span may lie elsewhere.
    QKRecordList series;
    QSet<const QKRecord*> seen;
    for (const QKRecordRef& record : records) {
        const auto activity = qkRecordCast<QKCalendarActivity>(record);
        const QKRecordRef master = activity && activity->isDetachedOccurrence() ? activity->owner() : record;
        // A series found together with two of its detached occurrences is listed once. A detached
        // occurrence without an owner gives null here and is left out.
        if (master && !seen.contains(master.get())) {
            seen.insert(master.get());
            series.append(master);
        }
    }
    // What the series own (detached occurrences among it) is read in one go, not series by series.
    QStringList seriesIds;
    seriesIds.reserve(series.size());
    for (const QKRecordRef& record : std::as_const(series))
        seriesIds.append(record->uniqueId());
    const QKRecordList owned = library.readOwnedRecords(seriesIds);
    // Ends the read-ahead on every way out of the function, an exception included.
    const auto forget = qScopeGuard([&library] { library.forgetOwnedRecords(); });
    QHash<QString, QKRecordList> ownedBySeries;
    // Grouped under qkRecordKey, the same form as seriesKey below; with plain ids the lookup could
    // miss.
    for (const QKRecordRef& record : owned)
        ownedBySeries[qkRecordKey(record->ownerId())].append(record);
    QList<QKOccurrenceCache::Part> parts;
    parts.reserve(series.size());
    // One budget for the whole query, so that many rules that never match still answer soon.
    platform::RecurrenceBudget budget;
    QKOccurrenceTimes times;
    for (const QKRecordRef& record : series) {
        const auto activity = qkRecordCast<QKCalendarActivity>(record);
        if (!activity || activity->isDetachedOccurrence() || library.isRemovalStaged(record))
            continue;
        const QString seriesKey = qkRecordKey(record->uniqueId());
        // What it owns was read above: its detached occurrences come from there.
        const QKRecordList ownedOfSeries = ownedBySeries.value(seriesKey);
        QKOccurrenceCache::Part part { seriesKey,
            occurrencesNotRemoved(
                library, activity->occurrencesBetween(start, end, &budget, &times, &ownedOfSeries)),
            ownedOfSeries };
        part.held.append(record);
        parts.append(std::move(part));
    }
    return parts;
}

// One series again after a change of it (or of what it owns).
QKOccurrenceCache::Part occurringPartOfSeries(QKLibrary& library, const QString& className,
    const QString& seriesKey, const QDateTime& start, const QDateTime& end)
{
    // Each early return hands back this empty part under its key. The cache puts it in place of
    // the earlier part, so a series that was removed loses its occurrences from the answer.
    QKOccurrenceCache::Part part { seriesKey, {}, {} };
    const QKRecordRef record = library.recordWithUniqueId(seriesKey);
    const auto activity = qkRecordCast<QKCalendarActivity>(record);
    // The class is checked because touch() marks every kept range whatever its class: a changed
    // task also reaches the ranges of events and must add nothing there.
    if (!activity || activity->className() != className || activity->isDetachedOccurrence()
        || library.isRemovalStaged(record))
        return part;
    part.held = library.readOwnedRecords({ activity->uniqueId() });
    const auto forget = qScopeGuard([&library] { library.forgetOwnedRecords(); });
    part.held.append(record);
    platform::RecurrenceBudget budget;
    part.occurrences = occurrencesNotRemoved(library, activity->occurrencesBetween(start, end, &budget));
    return part;
}

} // namespace

std::optional<QDateTime> qkNextOccurrenceOfRecordAfterDate(
    const QKCalendarActivity& record, const QDateTime& date)
{
    // The repeating series gives the first candidate, and a detached occurrence replaces it only
    // when it starts earlier yet still after the date. For 10:00, with 14:00 from the series and a
    // detached start at 12:00, the result is 12:00. Without a candidate from either side the
    // result is empty.
    std::optional<QDateTime> next = platform::RecurrenceExpander(record.series()).nextAfter(date);
    for (const auto& detached : record.detachedOccurrences()) {
        const QDateTime start = detached->spanStart();
        if (start > date && (!next || start < *next))
            next = start;
    }
    return next;
}

std::optional<QDateTime> qkPreviousOccurrenceOfRecordBeforeDate(
    const QKCalendarActivity& record, const QDateTime& date)
{
    // The mirror image: before 10:00, a detached start at 08:00 beats 07:00 from the series, while
    // one at exactly 10:00 does not count.
    std::optional<QDateTime> previous = platform::RecurrenceExpander(record.series()).previousBefore(date);
    for (const auto& detached : record.detachedOccurrences()) {
        const QDateTime start = detached->spanStart();
        if (start < date && (!previous || start > *previous))
            previous = start;
    }
    return previous;
}

namespace {

// Answers are kept until a change reaches them: a month view asks again and again.
QKRecordList occurringInLibrary(
    QKLibrary& library, const QString& className, const QDateTime& start, const QDateTime& end)
{
    // The bounds enter the key as milliseconds since the epoch, so the same span given in two time
    // zones shares one entry. The first UTC day of 1970 for events gives "QKDMCalendarEvent 0
    // 86400000".
    const QString key = QStringLiteral("%1 %2 %3")
                            .arg(className)
                            .arg(start.toMSecsSinceEpoch())
                            .arg(end.toMSecsSinceEpoch());
    // The callbacks capture by reference, which holds because answer() runs them before it returns
    // and stores neither.
    return library.occurrenceCache().answer(
        key,
        [&] { return occurringParts(library, library.activitiesMeeting(className, start, end), start, end); },
        [&](const QString& seriesKey) {
            return occurringPartOfSeries(library, className, seriesKey, start, end);
        });
}

} // namespace

QKRecordList qkEventsOccurringBetween(QKLibrary& library, const QDateTime& start, const QDateTime& end)
{
    return occurringInLibrary(library, QStringLiteral("QKDMCalendarEvent"), start, end);
}

QKRecordList qkTasksOccurringBetween(QKLibrary& library, const QDateTime& start, const QDateTime& end)
{
    return occurringInLibrary(library, QStringLiteral("QKDMCalendarTask"), start, end);
}

namespace {

QKRecordList ofCalendarBetween(
    const QKDMCalendar& calendar, const QDateTime& start, const QDateTime& end, bool tasks)
{
    QKLibrary* library = calendar.library();
    if (!library || !library->isConnected())
        return {};
    QKRecordList result;
    // The whole library is asked and the result filtered afterwards, so all calendars shown for
    // one span share a single kept range instead of filling the cache with one each.
    const QKRecordList all = tasks ? qkTasksOccurringBetween(*library, start, end)
                                   : qkEventsOccurringBetween(*library, start, end);
    for (const QKRecordRef& record : all) {
        const auto activity = qkRecordCast<QKCalendarActivity>(record);
        const auto owner = activity ? activity->calendar() : nullptr;
        // Ids are compared without regard to case, so two spellings of one id still name the same
        // calendar.
        if (owner && owner->uniqueId().compare(calendar.uniqueId(), Qt::CaseInsensitive) == 0)
            result.append(record);
    }
    return result;
}

QKRecordList ofCalendarDuringDay(const QKDMCalendar& calendar, const QDateTime& day, bool tasks)
{
    // The end is the start of the next date, not 24 hours later, so that days of 23 or 25 hours at
    // a clock change are covered exactly.
    return ofCalendarBetween(calendar, day.date().startOfDay(), day.date().addDays(1).startOfDay(), tasks);
}

} // namespace

QKRecordList eventsOccurringDuringDay(const QKDMCalendar& calendar, const QDateTime& day)
{
    return ofCalendarDuringDay(calendar, day, false);
}

QKRecordList tasksOccurringDuringDay(const QKDMCalendar& calendar, const QDateTime& day)
{
    return ofCalendarDuringDay(calendar, day, true);
}

QKRecordList eventsOccurringBetween(
    const QKDMCalendar& calendar, const QDateTime& start, const QDateTime& end)
{
    return ofCalendarBetween(calendar, start, end, false);
}

QKRecordList tasksOccurringBetween(const QKDMCalendar& calendar, const QDateTime& start, const QDateTime& end)
{
    return ofCalendarBetween(calendar, start, end, true);
}
