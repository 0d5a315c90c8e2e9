/*
 * Takes the making of a new event or task from the question whether it is allowed to the saved
 * record. Permission is decided in refusal, and mayCreate puts its outcome before the user. For a
 * gesture in a grid, gridCreation picks the kind or leaves it to be asked, using choices
 * remembered in the standard user defaults. makeActivity builds and saves the record without
 * repeating the permission checks, so mayCreate has to come first.
 */
#include "Organizer/Source/calendar/LWNewActivityMaker.h"

#include "Organizer/Source/calendar-exchange/LWCalendarTheme.h"
#include "Organizer/Source/calendar/LWActivityLibrarySaver.h"
#include "Organizer/Source/calendar/LWActivityStrings.h"
#include "frameworks/QKDataModel/QKCalendarAlarm.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/RUDazizodazi/DateWithoutTime.h"
#include "platform/appkit/Alert.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>

// Returns the first reason that applies, or nullopt when creation may go ahead. The order matters:
// the tests for a missing library and calendar come first, and the later ones use both pointers
// without asking again.
std::optional<LWNewActivityMaker::Refusal> LWNewActivityMaker::refusal(
    QKLibrary* library, const std::shared_ptr<QKDMCalendar>& calendar, bool isLocalLibrary, bool isEvent)
{
    if (!library || library->calendars().isEmpty()) {
        // A null library is worded as the personal database, which also keeps name() from being
        // called on null.
        const QString where = isLocalLibrary || !library
            ? activityString(QStringLiteral("your personal database"))
            : activityString(QStringLiteral("the database \u201C%@\u201D"), { library->name() });
        const QString how = isLocalLibrary
            ? activityString(QStringLiteral(
                "You may create a calendar by clicking on the Add (+) button in any calendar view."))
            : activityString(QStringLiteral("Please ask your administrator to create a calendar and give you "
                                            "write access to the calendar."));
        return Refusal { activityString(QStringLiteral("You must first create a calendar.")),
            activityString(QStringLiteral("There are no calendars present in %@. %@"), { where, how }) };
    }
    if (!calendar)
        return Refusal { activityString(QStringLiteral("Please select a calendar.")),
            activityString(
                QStringLiteral("Before you can create any new events or tasks, you must first select a "
                               "calendar that belongs to the "
                               "database. The new event or task will then be assigned to the calendar.")) };
    const QString title = calendar->title();
    if (calendar->isReadOnly())
        return Refusal { activityString(QStringLiteral("This calendar is read-only.")),
            activityString(
                QStringLiteral("You cannot add events or tasks to the calendar \u201C%@\u201D because it is "
                               "a read-only calendar. Please select a different calendar and try again."),
                { title }) };
    // The access level is a bit mask, so it is tested with & and not compared; further rights
    // beside writing make no difference.
    if (!(library->userAccessLevelForCalendar(calendar) & QKAccessMayWrite))
        return Refusal { activityString(QStringLiteral("Permission denied.")),
            activityString(
                QStringLiteral(
                    "You cannot add events or tasks to the calendar \u201C%@\u201D because you do not have "
                    "write access to the calendar. If you believe you received this message in error, then "
                    "please consult with the administrator of this database."),
                { title }) };
    if (isEvent && !calendar->supportsEvents())
        return Refusal { activityString(QStringLiteral("This calendar does not support events.")),
            activityString(
                QStringLiteral("Your system administrator has configured the calendar \u201C%@\u201D to be "
                               "unwilling to accept events. Please choose a new calendar, or contact your "
                               "system administrator for further support."),
                { title }) };
    if (!isEvent && !calendar->supportsTasks())
        return Refusal { activityString(QStringLiteral("This calendar does not support tasks.")),
            activityString(
                QStringLiteral("Your system administrator has configured the calendar \u201C%@\u201D to be "
                               "unwilling to accept tasks. Please choose a new calendar, or contact your "
                               "system administrator for further support."),
                { title }) };
    return std::nullopt;
}

// Has a visible effect when the answer is no: it shows the reason and blocks in runModal until the
// alert is closed. Use refusal to ask without an alert.
bool LWNewActivityMaker::mayCreate(
    QKLibrary* library, const std::shared_ptr<QKDMCalendar>& calendar, bool isLocalLibrary, bool isEvent)
{
    const std::optional<Refusal> refused = refusal(library, calendar, isLocalLibrary, isEvent);
    if (!refused)
        return true;
    platform::Alert alert;
    alert.setMessageText(refused->title);
    alert.setInformativeText(refused->message);
    alert.addButtonWithTitle(activityString(QStringLiteral("OK")));
    alert.runModal();
    return false;
}

LWNewActivityMaker::GridCreation LWNewActivityMaker::gridCreation(
    bool allDay, bool fromDayOrWeekGrid, bool showEvents, bool showTasks)
{
    const platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    // An all-day place in a day or week grid does not count as timed, so it goes through the
    // choices below like any other place.
    const bool timedInGrid = !allDay && fromDayOrWeekGrid;
    // A timed place makes an event even if the remembered choice is a task. Otherwise the
    // remembered choice is used without asking. Neither case looks at showEvents or showTasks, so
    // the kind returned can be one that the view hides.
    if (defaults.boolForKey(QStringLiteral("DontShowActivitySelectorWindow")) || timedInGrid)
        return timedInGrid || defaults.boolForKey(QStringLiteral("ActivitySelectorWindowChoseEvent"))
            ? GridCreation::Event
            : GridCreation::Task;
    // From here nothing is remembered. If just one kind is shown, that kind is made; both hidden
    // and both shown have answers of their own.
    if (!showEvents && !showTasks)
        return GridCreation::AskBothHidden;
    if (!showEvents)
        return GridCreation::TaskOnTabDay;
    if (!showTasks)
        return GridCreation::Event;
    return GridCreation::Ask;
}

// Only informs: there is one button, and nothing is returned that could stop the creation.
void LWNewActivityMaker::warnOfHiddenKind(bool isEvent)
{
    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    // One key serves both kinds, so suppressing the warning for events silences it for tasks too.
    const QString key = QStringLiteral("DontShowNewEventWarning");
    if (defaults.boolForKey(key))
        return;
    const QString application = QApplication::applicationDisplayName();
    platform::Alert alert;
    if (isEvent) {
        alert.setMessageText(activityString(
            QStringLiteral(
                "%@ will create a new event, but you have chosen to not show events in this view."),
            { application }));
        alert.setInformativeText(
            activityString(QStringLiteral("The event will be created, but you will not see it in the view "
                                          "until you turn on the display of events.")));
    } else {
        alert.setMessageText(activityString(
            QStringLiteral("%@ will create a new task, but you have chosen to not show tasks in this view."),
            { application }));
        alert.setInformativeText(
            activityString(QStringLiteral("The task will be created, but you will not see it in the view "
                                          "until you turn on the display of tasks.")));
    }
    alert.addButtonWithTitle(activityString(QStringLiteral("OK")));
    alert.setShowsSuppressionButton(true);
    alert.runModal();
    // The default is written only when the box is ticked; closing the alert without it leaves the
    // warning on for next time.
    if (alert.suppressionButtonState())
        defaults.setBool(true, key);
}

// Sets up the record completely, adds it to the library and saves. The result is null when the
// save fails, so callers must test it.
QKCalendarActivityRef LWNewActivityMaker::makeActivity(const Request& request, QKLibrary& library,
    const std::shared_ptr<QKDMCalendar>& calendar, const LWCalendarTheme* theme, QWidget* window)
{
    QKCalendarActivityRef record;
    if (request.isEvent)
        record = std::make_shared<QKDMCalendarEvent>();
    else
        record = std::make_shared<QKDMCalendarTask>();
    // The theme may be null; the record then gets neither an alarm nor a due date here.
    const std::shared_ptr<QKCalendarAlarm> eventAlarm
        = theme ? theme->prototypeAlarmForAllNewEvents() : nullptr;
    const std::shared_ptr<QKCalendarAlarm> taskAlarm
        = theme ? theme->prototypeAlarmForAllNewTasks() : nullptr;
    // A null calendar is accepted and skips this step, so the record joins no calendar here.
    if (calendar) {
        library.updateRecord(calendar);
        request.isEvent ? calendar->addEvent(record) : calendar->addTask(record);
    }
    // Only a missing summary gets the default title; one that is present but empty is kept.
    record->setSummary(request.summary ? *request.summary
            : request.isEvent          ? activityString(QStringLiteral("New Event"))
                                       : activityString(QStringLiteral("New Task")));
    // With neither date valid, the record keeps the dates it was created with.
    if (request.startDate.isValid() || request.currentDate.isValid()) {
        if (request.isEvent) {
            record->setAllDay(request.allDay);
            // A valid start is used unchanged. The current date and the time of now serve only
            // when it is missing.
            QDateTime start = request.startDate;
            if (!start.isValid())
                start = dateToNextHourExceptAt23rdHour(dateWithCurrentTime(request.currentDate, request.now));
            // The default end is counted from this start: a timed event from 14:00 ends at 15:00,
            // 3600 seconds later. A valid end in the request wins over either default.
            record->setStartDate(start);
            // An all-day event lasts one day of the calendar, whatever its length in hours.
            record->setEndDate(request.endDate.isValid() ? request.endDate
                    : request.allDay                     ? start.addDays(1)
                                                         : start.addSecs(3600));
        } else {
            // A task takes only its start from the request; endDate and allDay are not used for
            // it.
            record->setStartDate(dateWithoutCurrentTime(
                request.startDate.isValid() ? request.startDate : request.currentDate));
        }
    }
    // Must follow the dates above, since the due date is copied from the start date. A task gets
    // its alarm only together with a due date; when the theme asks for none, taskAlarm is dropped.
    if (!request.isEvent && theme && theme->allNewTasksHaveDueDates()) {
        record->setDueDate(record->startDate());
        // The cast result is used without a test, which holds because this branch is reached only
        // for tasks.
        qkRecordCast<QKDMCalendarTask>(record)->setDueDateIsDateOnly(true);
        if (taskAlarm)
            record->addAlarm(taskAlarm);
    } else if (request.isEvent && eventAlarm) {
        record->addAlarm(eventAlarm);
    }
    // Comes after the dates and the alarm, so the library receives the record with everything
    // attached.
    library.addRecordAndChildren(record);
    if (!LWActivityLibrarySaver::save(library, window))
        return nullptr;
    return record;
}
