// The records of an activity report: the events and tasks of a date range
// from the calendar store, or those of a work order, ordered into days and a
// task list; the report's lines (date lines, activities, blank lines, the
// "Tasks" line and the listed tasks) and the value of each activity field
// for a line.
#pragma once

#include "labelora/output/RBMergeEnvironment.h"
#include "labelora/output/RBMergeFormats.h"

#include "platform/calendarstore/CalEvent.h"
#include "platform/calendarstore/CalTask.h"
#include "platform/foundation/Color.h"
#include "platform/graphics/Image.h"
#include "platform/text/AttributedString.h"

#include <QDateTime>
#include <QList>
#include <QVariantMap>

#include <memory>
#include <optional>

class RBDocument;

namespace platform {
class CalCalendarStore;
}

class RBActivityRecords {
public:
    using EventRef = std::shared_ptr<platform::CalEvent>;
    using TaskRef = std::shared_ptr<platform::CalTask>;

    // Most occurrences fetched from one calendar for one report.
    static constexpr int maximumEventsPerCalendar = 10000;

    bool isLoaded() const { return _eventDayArrays.has_value(); }

    // The enabled calendars' events of the range and their tasks. Missing
    // dates make the document's range today.
    void loadActivitiesBetweenStartDate(QDateTime start, QDateTime end, RBDocument& document,
        const platform::CalCalendarStore& store, const RBMergeEnvironment& environment);
    // The work order's events and tasks, whatever their dates and calendars.
    void loadActivitiesFromWorkOrder(const RBDocument& document, const RBMergeEnvironment& environment);

    // Places the event or the task under its day (00:00 of it).
    void insertEvent(const EventRef& event, const TaskRef& task, const QDateTime& date);
    void createArrayWithEvent(
        const EventRef& event, const TaskRef& task, const QDateTime& date, qint64 index);
    void insertEvent(const EventRef& event, const TaskRef& task, qint64 intoArrayAtIndex);
    // -1 when a comes first, else 1.
    static int compareTask(const platform::CalTask& a, const platform::CalTask& b);

    // The number of lines of the report.
    qint64 numberOfLines(const RBDocument& document) const;
    // The text of a date line, a blank line or the "Tasks" line; none for another line.
    std::optional<platform::AttributedString> headerStringForActivity(
        qint64 line, const RBDocument& document, const RBMergeFormats& formats) const;
    // The text of the field for an activity line; null for none.
    QString stringForCalendarField(
        const QVariantMap& field, qint64 line, const RBDocument& document, const RBMergeFormats& formats);
    const platform::ImageRef& taskCheckoffImageForCurrentActivity() const
    {
        return _currentTaskCheckoffImage;
    }
    const platform::ColorRef& currentActivityColor() const { return _currentActivityColor; }

    const QList<QDateTime>& datesArray() const { return _datesArray; }
    const QList<QList<EventRef>>& eventDayArrays() const;
    const QList<QList<TaskRef>>& taskDayArrays() const { return _taskDayArrays; }
    const QList<TaskRef>& tasksArray() const { return _tasksArray; }
    qint64 numEvents() const { return _numEvents; }
    qint64 numTasks() const { return _numTasks; }

private:
    struct LineActivity {
        EventRef event;
        TaskRef task;
    };
    void reset();
    void insertIntoTaskList(const TaskRef& task);
    LineActivity activityOfLine(qint64 line, const RBDocument& document) const;

    QList<QDateTime> _datesArray;
    std::optional<QList<QList<EventRef>>> _eventDayArrays;
    QList<QList<TaskRef>> _taskDayArrays;
    QList<TaskRef> _tasksArray;
    qint64 _numEvents = 0;
    qint64 _numTasks = 0;
    qint64 _currentActivityIndex = -1;
    platform::ColorRef _currentActivityColor;
    platform::ImageRef _currentTaskCheckoffImage;
};
