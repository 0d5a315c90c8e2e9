// Activity reports: gathering, ordering and the lines of a report.
#include "labelora/output/RBActivityRecords.h"

#include "labelora/output/RBMergeFormats.h"

#include "labelora/model/RBCalActivityInfo.h"
#include "labelora/model/RBCalEvent.h"
#include "labelora/model/RBCalTask.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBValueForms.h"

#include "frameworks/RUDazizodazi/DateWithoutTime.h"

#include "platform/calendarstore/CalCalendarStore.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ImageResources.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextAttributes.h"

namespace {

bool settingIsOn(const RBMergeEnvironment& environment, const char* key)
{
    // Without a defaults store every setting reads as off, so work order tasks, for one, go onto
    // their days.
    return environment.defaults && environment.defaults->boolForKey(QString::fromLatin1(key));
}

// The day of an activity: 00:00 of its start in the report's time zone; an
// all-day date is the same day wherever it is read.
QDateTime dayOf(const QDateTime& date, bool isAllDay, const RBMergeEnvironment& environment)
{
    // The calendar date is taken before any zone conversion; converting first could move midnight
    // into the day before.
    if (isAllDay)
        return date.date().startOfDay(environment.timeZone);
    return dateWithoutCurrentTime(environment.local(date));
}

// Whether event a goes before event b in a day.
bool eventPrecedes(const platform::CalEvent& a, const platform::CalEvent& b)
{
    // A strict order: two events that tie give false both ways, which makes a newly placed event
    // land after its equals. All-day events lead the day, sorted by calendar title and then by
    // title; timed ones compare by start alone.
    if (a.isAllDay() != b.isAllDay())
        return a.isAllDay();
    if (a.isAllDay()) {
        const int byCalendar = QString::compare(RBActivityCalendarTitle(a), RBActivityCalendarTitle(b));
        return byCalendar != 0 ? byCalendar < 0 : QString::compare(a.title(), b.title()) < 0;
    }
    return a.startDate() < b.startDate();
}

// The optional lines of each day: h is the date line above its activities, k the blank line below
// them. Line counting and both line lookups take their layout from here and must keep to the same
// order: date, events, tasks, blank.
struct ReportShape {
    bool h;
    bool k;
};

ReportShape shapeOf(const RBDocument& document)
{
    return { document.insertActivityDate(), document.insertActivityBlankLine() };
}

} // namespace

// Before a load the optional is empty, and a shared empty list stands in, so the returned
// reference is valid either way.
const QList<QList<RBActivityRecords::EventRef>>& RBActivityRecords::eventDayArrays() const
{
    static const QList<QList<EventRef>> none;
    return _eventDayArrays ? *_eventDayArrays : none;
}

// Leaves the object loaded but empty: _eventDayArrays gets an engaged, empty list, and that is
// what isLoaded() tests. A load that finds nothing therefore still counts as loaded.
void RBActivityRecords::reset()
{
    _datesArray.clear();
    _eventDayArrays = QList<QList<EventRef>>();
    _taskDayArrays.clear();
    _tasksArray.clear();
    _numEvents = 0;
    _numTasks = 0;
    _currentActivityIndex = -1;
}

void RBActivityRecords::loadActivitiesBetweenStartDate(QDateTime start, QDateTime end, RBDocument& document,
    const platform::CalCalendarStore& store, const RBMergeEnvironment& environment)
{
    reset();
    // One missing date is enough to replace both. The new range is read back from the document, so
    // the fetch uses exactly the dates it holds.
    if (!start.isValid() || !end.isValid()) {
        document.setActivityStartDate(environment.currentDate());
        document.setActivityEndDate(environment.currentDate());
        start = document.activityStartDate();
        end = document.activityEndDate();
    }
    const bool showCompleted = settingIsOn(environment, "ShowCompletedTasks");
    const QList<platform::CalCalendarRef> calendars = store.calendars();
    if (!document.calendarsEnabledArray())
        document.setCalendarsEnabledArray(QVariantList(calendars.size(), true));
    const QVariantList enabled = *document.calendarsEnabledArray();
    for (qsizetype i = 0; i < calendars.size(); ++i) {
        // Choices pair with calendars by position. A calendar past the end of the list has no
        // choice and counts as enabled: with 2 entries and 3 calendars, the third is fetched.
        if (i < enabled.size() && !rbvalues::boolValue(enabled[i]))
            continue;
        if (document.showEvents()) {
            for (const EventRef& event : store.events(*calendars[i], start, end, maximumEventsPerCalendar))
                insertEvent(event, nullptr, dayOf(event->startDate(), event->isAllDay(), environment));
        }
        // Store tasks go to the list after the days and are not added to _numTasks, which counts
        // tasks placed under a day; numberOfLines adds the list's own size.
        if (document.showTasks()) {
            for (const TaskRef& task : store.tasks(*calendars[i], !showCompleted))
                insertIntoTaskList(task);
        }
    }
}

void RBActivityRecords::loadActivitiesFromWorkOrder(
    const RBDocument& document, const RBMergeEnvironment& environment)
{
    reset();
    if (document.showEvents() && document.daymoraEventsArray()) {
        for (const RBCalEventRef& event : *document.daymoraEventsArray())
            insertEvent(event, nullptr, dayOf(event->startDate(), event->isAllDay(), environment));
    }
    if (!document.showTasks() || !document.daymoraTasksArray())
        return;
    const bool onDays = !settingIsOn(environment, "DontDrawWorkOrderTasksOnDays");
    for (const RBCalTaskRef& task : *document.daymoraTasksArray()) {
        // Each copy goes onto the day it covers; a task without a day is
        // listed after the days, and a list shows a task once.
        if (onDays && task->dayDate().isValid())
            insertEvent(nullptr, task, dayOf(task->dayDate(), false, environment));
        else if (!task->isLaterDayCopy())
            insertIntoTaskList(task);
    }
}

// Finds the first task that the new one must precede and inserts before it, or at the end if there
// is none. The list stays sorted after each call, and ties keep the order in which they arrived.
void RBActivityRecords::insertIntoTaskList(const TaskRef& task)
{
    auto position = std::find_if(_tasksArray.begin(), _tasksArray.end(),
        [&](const TaskRef& other) { return compareTask(*task, *other) < 0; });
    _tasksArray.insert(position, task);
}

// Keeps the days ascending: the scan stops at the first day not before the date, which is either
// the same day or the one a new day must precede. The date has to be 00:00 already, since equality
// decides whether two activities share a day. An object never loaded is reset first.
void RBActivityRecords::insertEvent(const EventRef& event, const TaskRef& task, const QDateTime& date)
{
    if (!_eventDayArrays)
        reset();
    qsizetype day = 0;
    while (day < _datesArray.size() && _datesArray[day] < date)
        ++day;
    // The qint64 selects the overload that takes an index.
    if (day < _datesArray.size() && _datesArray[day] == date)
        insertEvent(event, task, qint64(day));
    else
        createArrayWithEvent(event, task, date, day);
    if (event)
        ++_numEvents;
    if (task)
        ++_numTasks;
}

// All three lists grow at the same index, so one day number addresses its date, events and tasks.
// The kind that is not given gets an empty list rather than no list, which keeps the later days
// aligned.
void RBActivityRecords::createArrayWithEvent(
    const EventRef& event, const TaskRef& task, const QDateTime& date, qint64 index)
{
    _datesArray.insert(index, date);
    _eventDayArrays->insert(index, event ? QList<EventRef> { event } : QList<EventRef>());
    _taskDayArrays.insert(index, task ? QList<TaskRef> { task } : QList<TaskRef>());
}

// Adds to an existing day in sorted position. The index must be valid, and the totals are not
// touched; the overload that takes a date counts the activity.
void RBActivityRecords::insertEvent(const EventRef& event, const TaskRef& task, qint64 intoArrayAtIndex)
{
    if (event) {
        QList<EventRef>& events = (*_eventDayArrays)[intoArrayAtIndex];
        auto position = std::find_if(events.begin(), events.end(),
            [&](const EventRef& other) { return eventPrecedes(*event, *other); });
        events.insert(position, event);
    }
    if (task) {
        QList<TaskRef>& tasks = _taskDayArrays[intoArrayAtIndex];
        auto position = std::find_if(
            tasks.begin(), tasks.end(), [&](const TaskRef& other) { return compareTask(*task, *other) < 0; });
        tasks.insert(position, task);
    }
}

// Runs down the criteria until one differs: open before completed, dated before undated, earlier
// due date, priority, calendar title, title. It never gives 0; full ties give 1, so insertion puts
// the newcomer last.
int RBActivityRecords::compareTask(const platform::CalTask& a, const platform::CalTask& b)
{
    if (a.isCompleted() != b.isCompleted())
        return a.isCompleted() ? 1 : -1;
    const bool aDue = a.dueDate().isValid();
    const bool bDue = b.dueDate().isValid();
    if (aDue && !bDue)
        return -1;
    if (aDue && bDue && a.dueDate() < b.dueDate())
        return -1;
    if ((aDue || bDue) && a.dueDate() != b.dueDate())
        return 1;
    // A smaller number ranks first, but no priority ranks last whatever its number. Priorities 1
    // and 5 give -1; none against 5 skips this block and gives 1 below.
    if (a.priority() != platform::CalPriorityNone) {
        if (b.priority() == platform::CalPriorityNone || a.priority() < b.priority())
            return -1;
    }
    if (a.priority() != b.priority())
        return 1;
    const int byCalendar = QString::compare(RBActivityCalendarTitle(a), RBActivityCalendarTitle(b));
    if (byCalendar != 0)
        return byCalendar < 0 ? -1 : 1;
    return QString::compare(a.title(), b.title()) < 0 ? -1 : 1;
}

// Must agree with the layout the line lookups walk. Two days with 3 events and 1 task, date and
// blank lines on, take 4 + 2 * 2 = 8 lines; two listed tasks add 2 and their heading 1, 11 in all.
qint64 RBActivityRecords::numberOfLines(const RBDocument& document) const
{
    const ReportShape shape = shapeOf(document);
    qint64 lines = _numEvents + _numTasks + _datesArray.size() * ((shape.h ? 1 : 0) + (shape.k ? 1 : 0));
    if (document.showTasks() && !_tasksArray.isEmpty())
        lines += _tasksArray.size() + (shape.h ? 1 : 0);
    return lines;
}

std::optional<platform::AttributedString> RBActivityRecords::headerStringForActivity(
    qint64 line, const RBDocument& document, const RBMergeFormats& formats) const
{
    const RBMergeEnvironment& environment = formats.environment();
    const ReportShape shape = shapeOf(document);
    if (!isLoaded() || (!shape.h && !shape.k) || line < 0)
        return std::nullopt;
    QVariantMap attributes { { platform::FontAttributeName,
        QVariant::fromValue(document.activityHeaderFont()) } };
    if (document.activityHeaderColor())
        attributes.insert(
            platform::ForegroundColorAttributeName, QVariant::fromValue(document.activityHeaderColor()));
    qint64 offset = 0;
    for (qsizetype day = 0; day < _datesArray.size(); ++day) {
        const qint64 size = (shape.h ? 1 : 0) + (*_eventDayArrays)[day].size() + _taskDayArrays[day].size()
            + (shape.k ? 1 : 0);
        if (line < offset + size) {
            if (shape.h && line == offset) {
                if (document.activityHeaderHAlignment() >= 1) {
                    platform::ParagraphStyle style;
                    style.setAlignment(document.activityHeaderHAlignment() == 1
                            ? platform::TextAlignment::Center
                            : platform::TextAlignment::Right);
                    attributes.insert(platform::ParagraphStyleAttributeName, QVariant::fromValue(style));
                }
                return platform::AttributedString(formats.longDateString(_datesArray[day]), attributes);
            }
            if (shape.k && line == offset + size - 1)
                return platform::AttributedString();
            return std::nullopt;
        }
        offset += size;
    }
    // The loop has left offset at the first line after the days, where the heading of the listed
    // tasks goes. An empty list has no heading, as in numberOfLines.
    if (document.showTasks() && shape.h && line == offset && !_tasksArray.isEmpty())
        return platform::AttributedString(
            environment.localizedString(QStringLiteral("Tasks"), QStringLiteral("Miscellaneous")),
            attributes);
    return std::nullopt;
}

RBActivityRecords::LineActivity RBActivityRecords::activityOfLine(
    qint64 line, const RBDocument& document) const
{
    const ReportShape shape = shapeOf(document);
    if (!isLoaded() || line < 0)
        return {};
    qint64 offset = 0;
    for (qsizetype day = 0; day < _datesArray.size(); ++day) {
        const QList<EventRef>& events = (*_eventDayArrays)[day];
        const QList<TaskRef>& tasks = _taskDayArrays[day];
        const qint64 first = offset + (shape.h ? 1 : 0);
        if (line < first)
            return {};
        if (line < first + events.size())
            return { events[line - first], nullptr };
        if (line < first + events.size() + tasks.size())
            return { nullptr, tasks[line - first - events.size()] };
        offset = first + events.size() + tasks.size() + (shape.k ? 1 : 0);
        if (line < offset)
            return {};
    }
    if (!document.showTasks())
        return {};
    // On the heading line this comes to -1, so the range check turns it away like a line past the
    // end.
    const qint64 listed = line - offset - (shape.h ? 1 : 0);
    if (listed < 0 || listed >= _tasksArray.size())
        return {};
    return { nullptr, _tasksArray[listed] };
}

QString RBActivityRecords::stringForCalendarField(
    const QVariantMap& field, qint64 line, const RBDocument& document, const RBMergeFormats& formats)
{
    const RBMergeEnvironment& environment = formats.environment();
    const QString property = field.value(QStringLiteral("propertyName")).toString();
    const LineActivity activity = activityOfLine(line, document);
    // A line that is no task has no check box of its own.
    if (property != QLatin1String("kRBTaskSymbolField") || !activity.task)
        _currentTaskCheckoffImage = nullptr;
    const platform::CalCalendarItem* item = activity.event
        ? static_cast<const platform::CalCalendarItem*>(activity.event.get())
        : activity.task.get();
    if (!item)
        return {};
    // The colour is kept for the line it was read for, so further fields of the same line skip the
    // lookup. Callers read it through currentActivityColor().
    if (document.calendarColorTextType() > 1 && line != _currentActivityIndex) {
        _currentActivityColor = RBActivityCalendarColor(*item);
        _currentActivityIndex = line;
    }
    const auto none = [](const QString& text) { return text.isEmpty() ? QString() : text; };

    if (property == QLatin1String("kRBCalTitleField"))
        return item->title();
    if (property == QLatin1String("kRBCalCalendarNameField"))
        return RBActivityCalendarTitle(*item);
    if (property == QLatin1String("kRBCalURLField"))
        return item->url().isEmpty() ? QString() : item->url().toString();
    if (property == QLatin1String("kRBCalAlarmField"))
        return item->nextAlarmDate().isValid() ? formats.alarmDateString(item->nextAlarmDate()) : QString();
    if (property == QLatin1String("kRBCalNotesField"))
        return none(item->notes());

    if (const platform::CalEvent* event = activity.event.get()) {
        const QDateTime start = event->startDate();
        const QDateTime end = event->endDate();
        if (property == QLatin1String("kRBARLongDateField")
            || property == QLatin1String("kRBARShortDateField")) {
            const bool isLong = property == QLatin1String("kRBARLongDateField");
            const auto write = [&](const QDateTime& date) {
                return isLong ? formats.longDateString(date) : formats.shortDateString(date);
            };
            const QString from = write(start);
            // An all-day end is taken as exclusive, so a second comes off: 3 May 00:00 to 5 May
            // 00:00 reads as 3 May - 4 May, and a one-day event gives equal texts and shows a
            // single date.
            const QString to = write(event->isAllDay() ? end.addSecs(-1) : end);
            return from == to || to.isEmpty() ? from : QStringLiteral("%1 - %2").arg(from, to);
        }
        if (property == QLatin1String("kRBEventTimeField"))
            return event->isAllDay()
                ? QString()
                : QStringLiteral("%1 - %2").arg(formats.timeString(start), formats.timeString(end));
        if (property == QLatin1String("kRBARLongStartDateField"))
            return formats.longDateString(start);
        if (property == QLatin1String("kRBARShortStartDateField"))
            return formats.shortDateString(start);
        if (property == QLatin1String("kRBARLongEndDateField"))
            return formats.longDateString(end);
        if (property == QLatin1String("kRBARShortEndDateField"))
            return formats.shortDateString(end);
        if (property == QLatin1String("kRBEventStartTimeField"))
            return event->isAllDay() ? QString() : formats.timeString(start);
        if (property == QLatin1String("kRBEventEndTimeField"))
            return event->isAllDay() ? QString() : formats.timeString(end);
        if (property == QLatin1String("kRBEventLocationField"))
            return none(event->location());
        if (property == QLatin1String("kRBEventAttendeesField")) {
            QStringList names;
            for (const platform::CalAttendee& attendee : event->attendees())
                names.append(attendee.commonName);
            return names.join(QStringLiteral(", "));
        }
        // Every event ends here at the latest; the code below relies on a task being present.
        return {};
    }

    const platform::CalTask& task = *activity.task;
    // Only the three named values have a word. Another number, or no priority, gives a null
    // string.
    if (property == QLatin1String("kRBTaskPriorityField")) {
        const char* word = task.priority() == platform::CalPriorityHigh ? "High"
            : task.priority() == platform::CalPriorityMedium            ? "Medium"
            : task.priority() == platform::CalPriorityLow               ? "Low"
                                                                        : nullptr;
        return word ? environment.localizedString(QString::fromLatin1(word), QStringLiteral("Miscellaneous"))
                    : QString();
    }
    if (property == QLatin1String("kRBTaskLongDueDateField"))
        return formats.longDateString(task.dueDate());
    if (property == QLatin1String("kRBTaskShortDueDateField"))
        return formats.shortDateString(task.dueDate());
    // The answer is an image, not text. It is left for taskCheckoffImageForCurrentActivity() and
    // has to be read before a different field is asked for, since that clears it. An image that
    // cannot be loaded leaves none.
    if (property == QLatin1String("kRBTaskSymbolField")) {
        const QString resources = environment.bundle ? environment.bundle->resourcePath() : QString();
        const QImage image = platform::ImageResources(resources).imageNamed(
            task.isCompleted() ? QStringLiteral("CheckBlackSm1") : QStringLiteral("CheckBlackSm0"));
        _currentTaskCheckoffImage = image.isNull() ? nullptr : platform::Image::imageWithBitmap(image);
        return {};
    }
    // A task's date is the day its copy stands for; its start date stays its own.
    const auto* workOrderTask = dynamic_cast<const RBCalTask*>(&task);
    // Only an RBCalTask carries a day; other tasks have no value for the date fields below.
    if (!workOrderTask)
        return {};
    if (property == QLatin1String("kRBARLongDateField"))
        return formats.longDateString(workOrderTask->dayDate());
    if (property == QLatin1String("kRBARShortDateField"))
        return formats.shortDateString(workOrderTask->dayDate());
    if (property == QLatin1String("kRBARLongStartDateField"))
        return formats.longDateString(workOrderTask->startDate());
    if (property == QLatin1String("kRBARShortStartDateField"))
        return formats.shortDateString(workOrderTask->startDate());
    return {};
}
