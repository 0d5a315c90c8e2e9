// Occurrence queries.
#include "frameworks/QKDataModel/QKOccurrenceQueries.h"

#include "frameworks/QKDataModel/QKLibrary.h"

namespace {

QKRecordList occurring(const QKRecordList& records, const QDateTime& start, const QDateTime& end)
{
    QKRecordList result;
    for (const QKRecordRef& record : records) {
        const auto activity = qkRecordCast<QKCalendarActivity>(record);
        if (activity && !activity->isDetachedOccurrence())
            result.append(activity->occurrencesBetween(start, end));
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

QKRecordList qkEventsOccurringBetween(QKLibrary& library, const QDateTime& start, const QDateTime& end)
{
    return occurring(library.activitiesMeeting(QStringLiteral("QKDMCalendarEvent"), start, end), start, end);
}

QKRecordList qkTasksOccurringBetween(QKLibrary& library, const QDateTime& start, const QDateTime& end)
{
    return occurring(library.activitiesMeeting(QStringLiteral("QKDMCalendarTask"), start, end), start, end);
}
