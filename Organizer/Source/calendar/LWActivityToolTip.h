// The tool tip of an event or a task in the calendar grids: title, location,
// status, priority, dates and the first 255 characters of its notes.
#pragma once

#include <QString>

class QKCalendarActivity;

class LWActivityToolTip {
public:
    // Notes longer than this are cut and end in an ellipsis.
    static constexpr int maximumNotesLength = 255;

    static QString forEvent(const QKCalendarActivity& event, bool showTimeZones);
    static QString forTask(const QKCalendarActivity& task, bool dueDateIsDateOnly);
    static QString cutNotes(const QString& notes);
};
