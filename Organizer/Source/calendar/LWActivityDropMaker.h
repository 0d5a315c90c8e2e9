// Events, tasks and contacts dropped on the calendar grids: what a drag
// writes, the unsaved event a drop shows where it would land, the completed
// drop that adds it, and contacts dropped on an event or task as attendees.
#pragma once

#include "frameworks/QKAppKit/CalendarGrids/QKCalendarDropValidation.h"
#include "frameworks/QKDataModel/QKCalendarActivity.h"

#include <QDateTime>

class QKDMCalendar;
class QMimeData;
class QWidget;
namespace platform {
class Pasteboard;
}

class LWActivityDropMaker {
public:
    // Writes the record under the type of its kind; NO for another kind.
    static bool writeRecord(const QKRecordRef& record, bool asEvent, platform::Pasteboard& pasteboard);
    // Dropped events keep their length (or take one day or one hour when
    // they change between all day and timed): the event last dragged here
    // moves (a copy placed at the drop), others are new copies; dropped tasks
    // become new events; dropped contacts become a meeting with them as
    // attendees, for the meeting calendar when it takes new events. The
    // answer is a preview: nothing is added or saved.
    static QKCalendarDropValidation preview(const QMimeData& data, const QDateTime& dropDate, bool allDay,
        const std::shared_ptr<QKDMCalendar>& meetingCalendar = nullptr);
    // Adds the previewed event at its new start to its calendar (a dropped
    // task's, else the selected one) and its library, and saves.
    static bool finalizeNewEvent(const QKCalendarActivityRef& event, const QDateTime& newStartDate,
        const std::shared_ptr<QKDMCalendar>& selectedCalendar, QWidget* window);
    // Dropped contacts attend the event or task (an occurrence: its series);
    // one that already attends is not added again. NO, changing nothing, when
    // the calendar does not let the user invite or the data holds no contact.
    // The save asks for no sync; a failure shows its error modally.
    static bool addDroppedContacts(const QMimeData& data, const QKRecordRef& activity);
};
