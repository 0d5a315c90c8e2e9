// What events and tasks share: summary, times in a zone (or floating, or
// all day), status, priority, a recurrence rule with exception dates and
// detached occurrences, and their alarms, attendees, organizer and
// attachments (records they own). An occurrence is a copy of its series
// under the series' unique id, with that occurrence's times: they are not
// changes of the copy, and its series questions go to the stored series.
#pragma once

#include <QTimeZone>

#include "frameworks/QKDataModel/QKCalendarRecurrenceRule.h"
#include "frameworks/QKDataModel/QKOccurrenceTimes.h"
#include "frameworks/QKDataModel/QKRecord.h"
#include "platform/calendarstore/RecurrenceExpander.h"

#include <QDateTime>
#include <QStringList>

class QKCalendarAlarm;
class QKDMCalendar;

class QKCalendarActivity : public QKRecord {
public:
    QString summary() const;
    void setSummary(const QString& summary);
    QDateTime startDate() const;
    // Clears a start wall clock kept from a file.
    void setStartDate(const QDateTime& date);
    // A zoned start written at a wall clock in a DST gap: the series keeps
    // that wall clock for its later occurrences (UTC-labelled).
    void setStartWallClock(const QDateTime& wall);
    QDateTime endDate() const;
    void setEndDate(const QDateTime& date);
    QDateTime dueDate() const;
    void setDueDate(const QDateTime& date);
    bool isAllDay() const;
    void setAllDay(bool allDay);
    int priority() const;
    void setPriority(int priority);
    int status() const;
    void setStatus(int status);
    QDateTime completionDate() const;
    void setCompletionDate(const QDateTime& date);

    std::shared_ptr<QKDMCalendar> calendar() const;

    // The zone of the start: a system zone, one the imported file defined,
    // or invalid for floating and all-day times.
    platform::CalendarTimeZone timeZone() const;
    void setTimeZone(const platform::CalendarTimeZone& zone);

    QKCalendarRecurrenceRule recurrenceRule() const;
    // An invalid rule removes it.
    void setRecurrenceRule(const QKCalendarRecurrenceRule& rule);
    QList<QDateTime> exceptionDates() const;
    void addExceptionDate(const QDateTime& date);
    void removeExceptionDate(const QDateTime& date);
    // Whole days without occurrence (a date-only exception of a timed series),
    // in the series' zone.
    QList<QDate> exceptionDays() const;
    void addExceptionDay(const QDate& day);
    // Replace all at once, repeats dropped.
    void setExceptionDates(const QList<QDateTime>& dates);
    void setExceptionDays(const QList<QDate>& days);
    // A detached occurrence replaces the one of its original date.
    void addDetachedOccurrence(const std::shared_ptr<QKCalendarActivity>& occurrence);
    QList<std::shared_ptr<QKCalendarActivity>> detachedOccurrences() const;
    QDateTime originalDate() const;
    void setOriginalDate(const QDateTime& date);
    bool isDetachedOccurrence() const { return originalDate().isValid(); }
    // The start of the occurrence a copy made by the series stands for (never
    // saved); invalid for the series and for other records.
    QDateTime occurrenceStartDate() const;

    QKRecordList alarms() const;
    void addAlarm(const QKRecordRef& alarm);
    void removeAlarm(QKCalendarAlarm* alarm);
    QKRecordList attendees() const;
    void addAttendee(const QKRecordRef& attendee);
    QKRecordRef organizer() const;
    // Replaces the organizer (null: none).
    void setOrganizer(const QKRecordRef& organizer);
    // The series of a detached occurrence, or null.
    std::shared_ptr<QKCalendarActivity> parentRecord() const;
    // 0 public, 1 private, 2 confidential (kept as the iCalendar word; another
    // number is kept as the number).
    int classification() const;
    void setClassification(int classification);
    QKRecordList attachments() const;

    // The start and end of the activity's span: events start to end, tasks
    // start (or due) to due.
    QDateTime spanStart() const;
    QDateTime spanEnd() const;
    // An event's end, a task's due date (of an occurrence: its own).
    QDateTime endDateForRecurrence() const;
    // Reading by key: the property values, "uniqueId" and
    // "endDateForRecurrence"; invalid for a key without a value.
    QVariant valueForKey(const QString& key) const;
    platform::RecurrenceSeries series() const;
    // Starts of the occurrences that meet [a, b), detached ones included.
    QList<QDateTime> occurrenceStartsBetween(const QDateTime& a, const QDateTime& b) const;
    // A budget shared by the activities of one query bounds the work of all;
    // times shared by them are made once for all.
    // `storedChildren`, when given, are its stored children read already.
    QKRecordList occurrencesBetween(const QDateTime& a, const QDateTime& b,
        platform::RecurrenceBudget* budget = nullptr, QKOccurrenceTimes* times = nullptr,
        const QKRecordList* storedChildren = nullptr) const;
    // The occurrence of the series that starts then.
    std::shared_ptr<QKCalendarActivity> occurrenceAt(const QDateTime& start) const;
    // The end of the last occurrence; invalid for a series without an end
    // (or one too costly to walk to its end).
    QDateTime absoluteEndDate() const;

    // A new series or single activity with a UID of its own; of the detached
    // occurrences it keeps copies of those from its start on (an occurrence
    // copy: from the occurrence's start on).
    QKRecordRef newDuplicate() const override;

protected:
    QKCalendarActivity(QString className, QString uniqueId)
        : QKRecord(std::move(className), std::move(uniqueId))
    {
    }

private:
    // The stored series an occurrence copy belongs to; null for others.
    std::shared_ptr<QKCalendarActivity> storedSeries() const;
    QKRecordList childrenOfClass(const QStringList& classNames) const;
    QList<std::shared_ptr<QKCalendarActivity>> detachedAmong(const QKRecordList& children) const;
    // What the occurrences of one series share, worked out once for all of them.
    struct OccurrenceShape {
        bool task = false;
        bool allDay = false;
        bool hasStart = false;
        bool zoned = false; // the stored start has a time zone, which occurrences keep
        QTimeZone zone;
    };
    // The series whose detached occurrences are these; `shape` (when given) gets
    // its occurrences' shape from the same values.
    platform::RecurrenceSeries seriesWith(
        const QList<std::shared_ptr<QKCalendarActivity>>& detached, OccurrenceShape* shape = nullptr) const;
    // The zone, given the span start already read.
    platform::CalendarTimeZone timeZoneWithStart(const QDateTime& knownStart) const;
    OccurrenceShape occurrenceShape() const;
    std::shared_ptr<QKCalendarActivity> makeOccurrence(
        const QDateTime& start, const platform::RecurrenceExpander& expander) const;
    std::shared_ptr<QKCalendarActivity> makeOccurrence(const QDateTime& start,
        const platform::RecurrenceExpander& expander, const OccurrenceShape& shape,
        QKOccurrenceTimes* times = nullptr) const;
};

using QKCalendarActivityRef = std::shared_ptr<QKCalendarActivity>;

// The iCalendar STATUS values of events or tasks, indexed by the record's status number.
const QStringList& qkCalendarStatusNames(bool isTask);
