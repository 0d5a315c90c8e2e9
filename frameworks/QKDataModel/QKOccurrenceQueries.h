// Occurrence queries of a library: the next and previous start of a record,
// and the events and tasks that meet a span of time, as occurrence records.
#pragma once

#include "frameworks/QKDataModel/QKCalendarActivity.h"

#include <optional>

class QKLibrary;

// Strictly after, strictly before; detached occurrences count with their own start.
std::optional<QDateTime> qkNextOccurrenceOfRecordAfterDate(
    const QKCalendarActivity& record, const QDateTime& date);
std::optional<QDateTime> qkPreviousOccurrenceOfRecordBeforeDate(
    const QKCalendarActivity& record, const QDateTime& date);
QKRecordList qkEventsOccurringBetween(QKLibrary& library, const QDateTime& start, const QDateTime& end);
QKRecordList qkTasksOccurringBetween(QKLibrary& library, const QDateTime& start, const QDateTime& end);

class QKDMCalendar;
// The occurrences of the calendar's events (tasks) that meet the local day beginning at
// that date, repeating ones included; empty when the calendar is in no connected library.
QKRecordList eventsOccurringDuringDay(const QKDMCalendar& calendar, const QDateTime& day);
QKRecordList tasksOccurringDuringDay(const QKDMCalendar& calendar, const QDateTime& day);
// The occurrences of the calendar's events (tasks) that meet [start, end); empty
// when the calendar is in no connected library.
QKRecordList eventsOccurringBetween(
    const QKDMCalendar& calendar, const QDateTime& start, const QDateTime& end);
QKRecordList tasksOccurringBetween(
    const QKDMCalendar& calendar, const QDateTime& start, const QDateTime& end);
