/*
 * Turns drops on the calendar tables into record changes: contacts become attendees of a new or
 * existing activity, events move to another day, and events and tasks are made from one another.
 * Each operation first checks that the calendar concerned is writable, and those that create
 * records also check that it takes the kind. The two contact operations save their library
 * themselves. The three bulk operations skip records they cannot handle, stage the rest and return
 * the libraries touched without saving, so their caller has to pass that list to saveLibraries for
 * the changes to be stored.
 */
#include "Organizer/Source/calendar/LWCalendarTableDrops.h"

#include "frameworks/QKDataModel/QKCalendarAttendee.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/foundation/StringTable.h"

#include <QTimeZone>

namespace {

QString tableDropsText(const char* key)
{
    return platform::localizedString(QString::fromLatin1(key), {});
}

// Keeps the list free of nulls and repeats, so saveLibraries saves a library once however many of
// its records changed. The libraries stay in the order they were first touched.
void dropsRememberLibrary(QList<QKLibrary*>& libraries, QKLibrary* library)
{
    if (library && !libraries.contains(library))
        libraries.append(library);
}

// Makes one attendee per person, linked to the local record and carrying the full name, and stages
// it in the given library. Contacts that are not persons, such as groups, are passed over. The
// result is false when one attendee could not be added.
bool dropsAttachContacts(QKCalendarActivity& activity, QKLibrary& library, const QKRecordList& contacts)
{
    bool ok = true;
    for (const QKRecordRef& contact : contacts) {
        auto person = qkRecordCast<QKPerson>(contact);
        if (!person)
            continue;
        auto attendee = std::make_shared<QKCalendarAttendee>();
        attendee->setLocalRecord(person);
        attendee->setCommonName(person->fullName());
        activity.addAttendee(attendee);
        // The call stands before "&& ok" so that the remaining attendees are still added after one
        // has failed.
        ok = library.addRecord(attendee) && ok;
    }
    return ok;
}

} // namespace

// A calendar without a library counts as not writable, because the access level is asked of the
// library.
bool LWCalendarTableDrops::isWritable(const std::shared_ptr<QKDMCalendar>& calendar)
{
    return calendar && !calendar->isReadOnly() && calendar->library()
        && (calendar->library()->userAccessLevelForCalendar(calendar) & 2);
}

bool LWCalendarTableDrops::acceptsKind(const std::shared_ptr<QKDMCalendar>& calendar, bool events)
{
    return isWritable(calendar) && (events ? calendar->supportsEvents() : calendar->supportsTasks());
}

// The texts have room for two names at most; from three names on, the first is kept and "et al."
// stands for the others. No names give the plain new event or new task title.
QString LWCalendarTableDrops::titleForContactNames(const QStringList& names, bool event)
{
    switch (names.size()) {
    case 0:
        return tableDropsText(event ? "New Event" : "New Task");
    case 1:
        return platform::fillPlaceholders(tableDropsText(event ? "Meeting with %@" : "Call %@"), names);
    case 2:
        return platform::fillPlaceholders(
            tableDropsText(event ? "Meeting with %@ and %@" : "Call %@ and %@"), names);
    default:
        return platform::fillPlaceholders(
            tableDropsText(event ? "Meeting with %@ et al." : "Call %@ et al."), { names.first() });
    }
}

QKRecordRef LWCalendarTableDrops::addActivityWithContacts(const std::shared_ptr<QKDMCalendar>& calendar,
    const QKRecordList& contacts, const QDateTime& day, bool event, platform::Error* error)
{
    // The calendar is tested before anything is created, so a refusal leaves no record behind and
    // does not fill the error.
    if (!acceptsKind(calendar, event))
        return nullptr;
    QKLibrary* library = calendar->library();
    std::shared_ptr<QKCalendarActivity> activity;
    if (event)
        activity = std::make_shared<QKDMCalendarEvent>();
    else
        activity = std::make_shared<QKDMCalendarTask>();
    // Midnight is taken in the zone of the day passed in, not in the zone of the process.
    const QDateTime midnight(day.date(), QTime(0, 0), day.timeZone());
    activity->setStartDate(midnight);
    if (event) {
        // Only an event gets an end, 86400 seconds after its start; a task has just the start
        // date.
        activity->setAllDay(true);
        activity->setEndDate(midnight.addSecs(86400));
    }
    QStringList names;
    // Names are gathered from persons alone, the same choice dropsAttachContacts makes, so the
    // title and the attendees agree. A drop without any person still creates an activity, titled
    // as if no contact was given.
    for (const QKRecordRef& contact : contacts) {
        if (auto person = qkRecordCast<QKPerson>(contact))
            names.append(person->fullName());
    }
    activity->setSummary(titleForContactNames(names, event));
    if (event)
        calendar->addEvent(activity);
    else
        calendar->addTask(activity);
    dropsAttachContacts(*activity, *library, contacts);
    library->addRecord(activity);
    if (!library->save(error))
        return nullptr;
    return activity;
}

bool LWCalendarTableDrops::addContactsToActivity(
    const QKRecordRef& record, const QKRecordList& contacts, platform::Error* error)
{
    auto activity = qkRecordCast<QKCalendarActivity>(record);
    // An activity without a library or with a calendar that is not writable is refused before any
    // attendee is made.
    if (!activity || !activity->library() || !isWritable(activity->calendar()))
        return false;
    // Adding attendees needs bit value 1 of the access level.
    QKLibrary* library = activity->library();
    if (!(library->userAccessLevelForCalendar(activity->calendar()) & 1))
        return false;
    dropsAttachContacts(*activity, *library, contacts);
    library->updateRecord(activity);
    return library->save(error);
}

QList<QKLibrary*> LWCalendarTableDrops::moveEventsToDay(
    const QKRecordList& events, const QDateTime& day, const RecurringChangeQuestion& question)
{
    QList<QKLibrary*> libraries;
    for (const QKRecordRef& record : events) {
        auto event = qkRecordCast<QKDMCalendarEvent>(record);
        if (!event || !event->library() || !isWritable(event->calendar()))
            continue;
        // A recurring event needs an answer: without a question function, or with the answer 0, it
        // stays where it is. Any other answer lets the move go on.
        if (event->recurrenceRule().isValid() && (!question || question(event) == 0))
            continue;
        const QDateTime oldStart = event->startDate();
        const QDateTime oldEnd = event->endDate();
        if (!oldStart.isValid())
            continue;
        // The shown day as the tab sees it, at the event's own wall clock and zone.
        const QDate newDay = day.date();
        const QDateTime newStart(newDay, oldStart.time(), oldStart.timeZone());
        // The length is measured before the start changes. An event from 22:00 to 01:00 is 10800
        // seconds long, so its end again falls on the day after the new start. An event without a
        // valid end keeps none.
        const qint64 length = oldEnd.isValid() ? oldStart.secsTo(oldEnd) : 0;
        event->setStartDate(newStart);
        if (oldEnd.isValid())
            event->setEndDate(newStart.addSecs(length));
        // A library is reported only when it accepted the update, so the caller is not sent to
        // save one where nothing was staged.
        if (event->library()->updateRecord(event))
            dropsRememberLibrary(libraries, event->library());
    }
    return libraries;
}

QList<QKLibrary*> LWCalendarTableDrops::addTasksForEvents(const QKRecordList& events)
{
    QList<QKLibrary*> libraries;
    for (const QKRecordRef& record : events) {
        auto event = qkRecordCast<QKDMCalendarEvent>(record);
        const auto calendar = event ? event->calendar() : nullptr;
        // The event's own calendar must also take tasks; otherwise that event yields no task and
        // the loop goes on with the next. A null calendar is refused inside acceptsKind.
        if (!event || !event->library() || !acceptsKind(calendar, false))
            continue;
        QKLibrary* library = event->library();
        auto task = std::make_shared<QKDMCalendarTask>();
        task->setSummary(event->summary());
        task->setValue(event->valueForProperty(QKCalendarLocationProperty), QKCalendarLocationProperty);
        // The description is stored under a different property for tasks than for events, while
        // the location uses the same one for both.
        task->setValue(
            event->valueForProperty(QKCalendarEventDescriptionProperty), QKCalendarTaskDescriptionProperty);
        const QDateTime start = event->startDate();
        if (start.isValid())
            task->setStartDate(QDateTime(start.date(), QTime(0, 0), start.timeZone()));
        task->setDueDate(event->endDate());
        task->setDueDateIsDateOnly(event->isAllDay());
        calendar->addTask(task);
        library->updateRecord(calendar);
        if (library->addRecord(task))
            dropsRememberLibrary(libraries, library);
    }
    return libraries;
}

QList<QKLibrary*> LWCalendarTableDrops::addEventsForTasks(const QKRecordList& tasks, const QDateTime& day)
{
    QList<QKLibrary*> libraries;
    // All new events share this one start, so several dropped tasks lie on top of each other in
    // the first hour of the day.
    const QDateTime midnight(day.date(), QTime(0, 0), day.timeZone());
    for (const QKRecordRef& record : tasks) {
        auto task = qkRecordCast<QKDMCalendarTask>(record);
        const auto calendar = task ? task->calendar() : nullptr;
        if (!task || !task->library() || !acceptsKind(calendar, true))
            continue;
        QKLibrary* library = task->library();
        auto event = std::make_shared<QKDMCalendarEvent>();
        event->setSummary(task->summary());
        event->setPriority(task->priority());
        event->setValue(task->valueForProperty(QKCalendarLocationProperty), QKCalendarLocationProperty);
        event->setStartDate(midnight);
        event->setEndDate(midnight.addSecs(3600));
        calendar->addEvent(event);
        library->updateRecord(calendar);
        if (library->addRecord(event))
            dropsRememberLibrary(libraries, library);
    }
    return libraries;
}

bool LWCalendarTableDrops::saveLibraries(const QList<QKLibrary*>& libraries, platform::Error* error)
{
    bool ok = true;
    for (QKLibrary* library : libraries) {
        // Each save reports into its own error object, so a later failure cannot overwrite the
        // first one, which is what the caller receives. The remaining libraries are still saved
        // after a failure.
        platform::Error own;
        if (!library->save(&own)) {
            if (ok && error)
                *error = own;
            ok = false;
        }
    }
    return ok;
}
