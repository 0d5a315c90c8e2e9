// What drops on the calendar tables do to records: contacts make a meeting
// (all day) or a call task with them as attendees, or join an activity;
// events move to the shown day keeping their time and zone; events become
// tasks and tasks one-hour events. Targets that are read-only, not writable
// for the user or not taking the kind refuse; every save is checked and a
// sync is asked only after all saves succeeded.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"
#include "platform/foundation/Error.h"

#include <QDateTime>
#include <QStringList>

#include <functional>
#include <memory>

class QKDMCalendar;
class QKLibrary;

class LWCalendarTableDrops {
public:
    // Answers of the recurring-change sheet: 0 cancel, 1000 only this
    // occurrence, 1001 this and the future ones, 1002 all.
    using RecurringChangeQuestion = std::function<int(const QKRecordRef& event)>;

    // Not read-only, and the library grants write access (bit value 2).
    static bool isWritable(const std::shared_ptr<QKDMCalendar>& calendar);
    // Writable and taking events (or tasks).
    static bool acceptsKind(const std::shared_ptr<QKDMCalendar>& calendar, bool events);

    // "Meeting with %@" / "Call %@" and their two-name and et-al. forms.
    static QString titleForContactNames(const QStringList& names, bool event);

    // A new all-day event of the day (or a task at the day's midnight) in the
    // calendar with the contacts as attendees, added and saved. Null on a
    // refused calendar or a failed save (error filled).
    static QKRecordRef addActivityWithContacts(const std::shared_ptr<QKDMCalendar>& calendar,
        const QKRecordList& contacts, const QDateTime& day, bool event, platform::Error* error);
    // The contacts become attendees of the activity; false on a refused
    // calendar or a failed save.
    static bool addContactsToActivity(
        const QKRecordRef& activity, const QKRecordList& contacts, platform::Error* error);

    // The events start on the day at their own wall-clock time and zone and
    // keep their length; a recurring one first asks the question (cancel
    // leaves it). Events of refused calendars stay. The libraries changed.
    static QList<QKLibrary*> moveEventsToDay(
        const QKRecordList& events, const QDateTime& day, const RecurringChangeQuestion& question);
    // A task per event in the event's calendar: title, address, description,
    // start at the event's midnight, due at its end (date-only when all day).
    static QList<QKLibrary*> addTasksForEvents(const QKRecordList& events);
    // An event per task in the task's calendar, 00:00 to 01:00 of the day.
    static QList<QKLibrary*> addEventsForTasks(const QKRecordList& tasks, const QDateTime& day);

    // Saves each library once; false with the first error when one failed.
    static bool saveLibraries(const QList<QKLibrary*>& libraries, platform::Error* error);
};
