// Occurrence queries.
#include "frameworks/QKDataModel/QKOccurrenceQueries.h"

#include "frameworks/QKDataModel/QKLibrary.h"

#include <QSet>

namespace {

QKRecordList occurring(const QKRecordList& records, const QDateTime& start, const QDateTime& end)
{
    // A detached occurrence moved into the range comes with its series, whose
    // own span may lie elsewhere.
    QKRecordList series;
    QSet<const QKRecord*> seen;
    for (const QKRecordRef& record : records) {
        const auto activity = qkRecordCast<QKCalendarActivity>(record);
        const QKRecordRef master = activity && activity->isDetachedOccurrence() ? activity->owner() : record;
        if (master && !seen.contains(master.get())) {
            seen.insert(master.get());
            series.append(master);
        }
    }
    QKRecordList result;
    // One budget for the whole query, so that many rules that never match still answer soon.
    platform::RecurrenceBudget budget;
    for (const QKRecordRef& record : series) {
        const auto activity = qkRecordCast<QKCalendarActivity>(record);
        if (activity && !activity->isDetachedOccurrence())
            result.append(activity->occurrencesBetween(start, end, &budget));
    }
    return result;
}

} // namespace

std::optional<QDateTime> qkNextOccurrenceOfRecordAfterDate(
    const QKCalendarActivity& record, const QDateTime& date)
{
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
    std::optional<QDateTime> previous = platform::RecurrenceExpander(record.series()).previousBefore(date);
    for (const auto& detached : record.detachedOccurrences()) {
        const QDateTime start = detached->spanStart();
        if (start < date && (!previous || start > *previous))
            previous = start;
    }
    return previous;
}

namespace {

// Answers are kept until the library changes: a month view asks again and again.
QKRecordList occurringInLibrary(
    QKLibrary& library, const QString& className, const QDateTime& start, const QDateTime& end)
{
    const QString key = QStringLiteral("occurrences %1 %2 %3")
                            .arg(className)
                            .arg(start.toMSecsSinceEpoch())
                            .arg(end.toMSecsSinceEpoch());
    return library.cachedQuery(
        key, [&] { return occurring(library.activitiesMeeting(className, start, end), start, end); });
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
