// Events and tasks dragged out of and dropped on the calendar grids: what a
// drag writes, the unsaved event a drop shows where it would land, and the
// completed drop that adds it.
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
    // become new events. The answer is a preview: nothing is added or saved.
    static QKCalendarDropValidation preview(const QMimeData& data, const QDateTime& dropDate, bool allDay);
    // Adds the previewed event at its new start to the calendar and its library, and saves.
    static bool finalizeNewEvent(const QKCalendarActivityRef& event, const QDateTime& newStartDate,
        const std::shared_ptr<QKDMCalendar>& calendar, QWidget* window);
};
