// The calendar tab as data source and delegate of its grids: the events
// and tasks of a range, tool tips, selection and the incremental reload.
#include "Organizer/Source/calendar/LWCalendarViewController.h"

#include "Organizer/Source/calendar-exchange/LWCalendarPaneServices.h"
#include "Organizer/Source/calendar-exchange/LWCalendarTheme.h"
#include "Organizer/Source/calendar/LWActivityToolTip.h"
#include "Organizer/Source/calendar/LWActivityWindowController.h"
#include "Organizer/Source/shell/LWPreferences.h"

#include "frameworks/QKAppKit/CalendarGrids/QKMonthView.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMultidayView.h"
#include "frameworks/QKAppKit/QKGradientOutlineView.h"
#include "frameworks/QKDataModel/QKCalendarActivity.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKNotifications.h"
#include "frameworks/QKDataModel/QKOccurrenceQueries.h"

#include <QPointer>
#include <QSet>
#include <QTimer>

namespace {

// 365 days are 31536000 seconds, so this covers them with 4000 seconds to spare. It is applied on
// both sides of the current date, so a reload expands about two years of occurrences.
constexpr qint64 calendarTabReloadWindowSeconds = 31540000;

// Gives an empty string for a record that is not an activity or has no calendar. The lookups that
// use it default to true, so such a record is shown unless the map holds an entry under the empty
// id.
QString calendarIdOfOccurrence(const QKRecordRef& record)
{
    const auto* activity = dynamic_cast<const QKCalendarActivity*>(record.get());
    if (!activity)
        return {};
    const std::shared_ptr<QKDMCalendar> calendar = activity->calendar();
    return calendar ? calendar->uniqueId() : QString();
}

} // namespace

// Common end of the four selection reports of the multiday and month grids. One click closes the
// record windows and moves the stored selection and the sidebar. Two or more clicks also open a
// window for each selected record.
void LWCalendarViewController::recordsWereSelected(
    const QKRecordList& records, bool events, int clickCount, QKCalendarGridView* grid)
{
    // This comes before the flag below is raised, so windows left from an earlier selection close
    // while those opened further down stay.
    closeAllOccurrableRecordWindows();
    (events ? _selectedEvents : _selectedTasks) = records;
    // An empty selection has by now closed the windows and cleared the stored list of its own
    // kind. The list of the other kind and the sidebar's calendar stay as they were.
    if (records.isEmpty())
        return;
    // The sidebar follows the calendar of the last record.
    if (const auto* activity = dynamic_cast<const QKCalendarActivity*>(records.last().get()))
        if (const auto calendar = activity->calendar())
            selectCalendar(calendar);
    // The grid is needed from here on to find where each record is drawn, so without one the
    // selection is kept but no window opens.
    if (clickCount < 2 || !grid)
        return;
    // The grid's other reports of this same click leave the new windows open.
    _disableClosingOccurrableRecordWindows = true;
    for (const QKRecordRef& record : records) {
        // The flag that chose the stored list also chooses the lookup, because the grid keeps
        // separate frames for events and for tasks.
        const QRectF frame = events ? grid->frameForEvent(record) : grid->frameForTask(record);
        // The frame is in the grid's own coordinates and has to be mapped to the screen. An empty
        // frame is passed on as a null rectangle, since mapping it would give a screen position
        // that belongs to no drawn record.
        const QRect onScreen = frame.isEmpty()
            ? QRect()
            : QRect(grid->mapToGlobal(frame.topLeft().toPoint()), frame.size().toSize());
        // The result may be null, and only a real window is registered.
        if (auto* window = LWActivityWindowController::activityWindowWithRecord(
                record, nullptr, false, onScreen, view() ? view()->window() : nullptr))
            LWCalendarPaneServices::registerOtherWindowController(window);
    }
}

// Collects from each library that supports calendars and drops events of unchecked calendars. A
// calendar without a stored state counts as checked. Whether events are shown at all is not tested
// here, so callers look at _showEvents first.
QKRecordList LWCalendarViewController::eventsBetween(const QDateTime& start, const QDateTime& end) const
{
    QKRecordList events;
    for (QKLibrary* library :
        QKLibraryManager::sharedManager().librariesSupportingModelMask(QKCalendarsModelMask))
        for (const QKRecordRef& event : qkEventsOccurringBetween(*library, start, end))
            if (_checkedStateOfCalendars.value(calendarIdOfOccurrence(event), true))
                events.append(event);
    return events;
}

// The same walk as eventsBetween, for tasks. Callers test _showTasks themselves.
QKRecordList LWCalendarViewController::tasksBetween(const QDateTime& start, const QDateTime& end) const
{
    QKRecordList tasks;
    for (QKLibrary* library :
        QKLibraryManager::sharedManager().librariesSupportingModelMask(QKCalendarsModelMask))
        for (const QKRecordRef& task : qkTasksOccurringBetween(*library, start, end))
            if (_checkedStateOfCalendars.value(calendarIdOfOccurrence(task), true))
                tasks.append(task);
    return tasks;
}

QKRecordList LWCalendarViewController::multidayViewEventsInRange(
    QKMultidayView*, const QDateTime& startDate, const QDateTime& endDate)
{
    // With events switched off the grid gets an empty list and no library is queried.
    return _showEvents ? eventsBetween(startDate, endDate) : QKRecordList();
}
QKRecordList LWCalendarViewController::multidayViewTasksInRange(
    QKMultidayView*, const QDateTime& startDate, const QDateTime& endDate)
{
    return _showTasks ? tasksBetween(startDate, endDate) : QKRecordList();
}
QString LWCalendarViewController::multidayViewToolTipForEvent(QKMultidayView*, const QKRecordRef& event)
{
    const auto* activity = dynamic_cast<const QKCalendarActivity*>(event.get());
    return activity ? LWActivityToolTip::forEvent(
               *activity, LWPreferences::sharedPreferences().currentCalendarTheme()->showTimeZones())
                    : QString();
}
// An activity that is not a QKDMCalendarTask still gets a tool tip, with the date-only flag passed
// as false. A record that is no activity gets an empty text.
QString LWCalendarViewController::multidayViewToolTipForTask(QKMultidayView*, const QKRecordRef& task)
{
    const auto* activity = dynamic_cast<const QKCalendarActivity*>(task.get());
    const auto* dated = dynamic_cast<const QKDMCalendarTask*>(task.get());
    return activity ? LWActivityToolTip::forTask(*activity, dated && dated->dueDateIsDateOnly()) : QString();
}
QKRecordList LWCalendarViewController::monthViewEventsInRange(
    QKMonthView*, const QDateTime& startDate, const QDateTime& endDate)
{
    return _showEvents ? eventsBetween(startDate, endDate) : QKRecordList();
}
QKRecordList LWCalendarViewController::monthViewTasksInRange(
    QKMonthView*, const QDateTime& startDate, const QDateTime& endDate)
{
    return _showTasks ? tasksBetween(startDate, endDate) : QKRecordList();
}
QString LWCalendarViewController::monthViewToolTipForEvent(QKMonthView*, const QKRecordRef& event)
{
    // Passing null is fine because the multiday version ignores its grid argument, so both kinds
    // of grid show the same text.
    return multidayViewToolTipForEvent(nullptr, event);
}
QString LWCalendarViewController::monthViewToolTipForTask(QKMonthView*, const QKRecordRef& task)
{
    return multidayViewToolTipForTask(nullptr, task);
}
void LWCalendarViewController::multidayViewEventsWereSelected(
    QKMultidayView* view, const QKRecordList& events, int clickCount)
{
    recordsWereSelected(events, true, clickCount, view);
}
void LWCalendarViewController::multidayViewTasksWereSelected(
    QKMultidayView* view, const QKRecordList& tasks, int clickCount)
{
    recordsWereSelected(tasks, false, clickCount, view);
}
void LWCalendarViewController::monthViewEventsWereSelected(
    QKMonthView* view, const QKRecordList& events, int clickCount)
{
    recordsWereSelected(events, true, clickCount, view);
}
void LWCalendarViewController::monthViewTasksWereSelected(
    QKMonthView* view, const QKRecordList& tasks, int clickCount)
{
    recordsWereSelected(tasks, false, clickCount, view);
}
// Compares unique ids rather than pointers, so two objects standing for the same calendar match.
// It is false when no calendar is selected, when the record is no activity, or when it has no
// calendar.
bool LWCalendarViewController::isOfSelectedCalendar(const QKRecordRef& record) const
{
    const auto* activity = dynamic_cast<const QKCalendarActivity*>(record.get());
    const std::shared_ptr<QKDMCalendar> selected = selectedCalendar();
    const std::shared_ptr<QKDMCalendar> own = activity ? activity->calendar() : nullptr;
    return selected && own && selected->uniqueId() == own->uniqueId();
}

bool LWCalendarViewController::multidayViewShouldHighlightEvent(QKMultidayView*, const QKRecordRef& event)
{
    return isOfSelectedCalendar(event);
}
bool LWCalendarViewController::multidayViewShouldHighlightTask(QKMultidayView*, const QKRecordRef& task)
{
    return isOfSelectedCalendar(task);
}
void LWCalendarViewController::multidayViewSelectedDateDidChange(QKMultidayView*, const QDateTime& date)
{
    setCurrentDate(date);
}
void LWCalendarViewController::monthViewSelectedDateDidChange(QKMonthView*, const QDateTime& date)
{
    setCurrentDate(date);
}
void LWCalendarViewController::multidayViewWantsToGoBackward(QKMultidayView*)
{
    selectPrevious();
}
void LWCalendarViewController::multidayViewWantsToGoForward(QKMultidayView*)
{
    selectNext();
}
void LWCalendarViewController::monthViewWantsToGoBackward(QKMonthView*)
{
    selectPrevious();
}
void LWCalendarViewController::monthViewWantsToGoForward(QKMonthView*)
{
    selectNext();
}
bool LWCalendarViewController::multidayViewCanCreateEvent(QKMultidayView*)
{
    return canCreateCalendarEventOrTask(false);
}
bool LWCalendarViewController::monthViewCanCreateEvent(QKMonthView*)
{
    return canCreateCalendarEventOrTask(false);
}
QKRecordRef LWCalendarViewController::multidayViewCreateEvent(QKMultidayView* view,
    const QDateTime& startDate, const QDateTime& endDate, const QString& summary, bool allDay)
{
    return multidayOrMonthViewCreateEvent(startDate, endDate, summary, allDay, view);
}
QKRecordRef LWCalendarViewController::monthViewCreateEvent(
    QKMonthView*, const QDateTime& startDate, const QDateTime& endDate, const QString& summary)
{
    // The month grid reports no all-day choice, so its new events are passed on as all-day, and
    // without a multiday grid.
    return multidayOrMonthViewCreateEvent(startDate, endDate, summary, true, nullptr);
}
QColor LWCalendarViewController::multidayViewDrawingColorForNewDraggingEvent(QKMultidayView*)
{
    return {};
}
void LWCalendarViewController::activityTypeSelectorWindowDidEnd(int)
{
}
void LWCalendarViewController::activityTypeSelectorAlertDidEnd(int)
{
}
// Works in the day and week views only; in the other views the call does nothing. Ids that match
// no event are passed over.
void LWCalendarViewController::selectCalendarEventsWithUniqueIDs(const QStringList& uniqueIDs)
{
    if (!_dayView)
        return;
    QKMultidayView* grid = _viewType == LWCalendarDayViewType ? _dayViewMultidayView
        : _viewType == LWCalendarWeekViewType                 ? _weekViewMultidayView
                                                              : nullptr;
    if (!grid)
        return;
    // The two lists run in parallel: the start at an index belongs to the event at that index, so
    // both must be appended together.
    QKRecordList events;
    QList<QDateTime> starts;
    // All libraries are searched, whatever the checked state of their calendars.
    for (QKLibrary* library : QKLibraryManager::sharedManager().libraries())
        for (const QKRecordRef& event : library->calendarEvents())
            if (uniqueIDs.contains(event->uniqueId())) {
                events.append(event);
                starts.append(_currentDate);
            }
    // The grid loads its events anew before it is told which of them to select.
    grid->reloadData();
    grid->selectEvents(events, starts, false);
}
void LWCalendarViewController::selectCalendarTasksWithUniqueIDs(const QStringList&)
{
}
QKRecordList LWCalendarViewController::selectedCalendarEvents() const
{
    return _selectedEvents;
}
QKRecordList LWCalendarViewController::selectedCalendarTasks() const
{
    return _selectedTasks;
}
// Uses the same range queries as the grids and the same show flags, with the events ahead of the
// tasks.
QKRecordList LWCalendarViewController::allEventsAndTasksInView() const
{
    QDateTime start;
    QDateTime end;
    // Fills in both ends of the range, although the name speaks of the start only.
    startDateInCurrentView(&start, &end);
    QKRecordList records;
    if (_showEvents)
        records += eventsBetween(start, end);
    if (_showTasks)
        records += tasksBetween(start, end);
    return records;
}
// Turns changed records into the occurrences the grids can load. The flag is only ever set to true
// here, so the caller must start it at false and may pass it through several calls. The result can
// mix events and tasks.
QKRecordList LWCalendarViewController::occurrencesForReload(
    const QKRecordList& records, bool* sidebarChanged) const
{
    // About a year either way of the current date.
    const QDateTime start = _currentDate.addSecs(-calendarTabReloadWindowSeconds);
    const QDateTime end = _currentDate.addSecs(calendarTabReloadWindowSeconds);
    QKRecordList occurrences;
    QSet<QString> expanded;
    for (const QKRecordRef& record : records) {
        if (std::dynamic_pointer_cast<QKDMCalendar>(record)
            || record->className() == QLatin1String("QKDMCalendarGroup")) {
            *sidebarChanged = true;
            // A calendar or a group has no occurrences of its own; it only marks the sidebar as
            // changed.
            continue;
        }
        auto activity = std::dynamic_pointer_cast<QKCalendarActivity>(record);
        if (!activity)
            continue;
        // A detached occurrence changes its series: the series is expanded
        // again, so the occurrence it replaced goes and comes back.
        if (activity->isDetachedOccurrence())
            if (auto series = std::dynamic_pointer_cast<QKCalendarActivity>(activity->owner()))
                activity = series;
        // The id is tested after the swap to the series. If a series and two of its detached
        // occurrences arrive together, all three lead to the same id and the series is expanded
        // once. An activity without a calendar counts as checked.
        if (expanded.contains(activity->uniqueId()) || !calendarIsChecked(activity->calendar()))
            continue;
        expanded.insert(activity->uniqueId());
        occurrences += activity->occurrencesBetween(start, end);
    }
    return occurrences;
}

// Applies a change of the library in a fixed order: changed records are expanded, the sidebar and
// the grids are reloaded if needed, then deletions, additions and modifications go to the grids,
// and the status line comes last.
void LWCalendarViewController::calendarsModelWasChanged(const QVariantMap& userInfo)
{
    if (!_dayView)
        return;
    const QKRecordList added = userInfo.value(QKLibraryAddedRecordsKey).value<QKRecordList>();
    const QKRecordList modified = userInfo.value(QKLibraryModifiedRecordsKey).value<QKRecordList>();
    const QKRecordList deleted = userInfo.value(QKLibraryDeletedRecordsKey).value<QKRecordList>();
    // Shared by the two calls below, so a calendar or group among either the added or the modified
    // records is enough to reload the sidebar.
    bool sidebarChanged = false;
    const QKRecordList addedOccurrences = occurrencesForReload(added, &sidebarChanged);
    const QKRecordList modifiedOccurrences = occurrencesForReload(modified, &sidebarChanged);
    // An empty map says that something changed but not what, so everything is reloaded.
    if (sidebarChanged || userInfo.isEmpty()) {
        reloadCalendarsTable();
        for (const auto& root : _calendarTableRoots)
            _calendarsTable->expandItem(root.get());
        reloadGrids();
    }
    _monthViewDontUpdate = true;
    loadUIForCurrentDay();
    // Every grid keeps its page while hidden and is not reloaded when shown
    // again on the same page, so each takes the change; each keeps only what
    // falls in its range.
    const std::initializer_list<QKCalendarGridView*> grids { _dayViewMultidayView, _weekViewMultidayView,
        _monthViewMonthView };
    if (!deleted.isEmpty()) {
        // When a calendar or a group is deleted, the grids are reloaded whole. Otherwise the
        // deleted records are taken out of them one list at a time.
        bool structural = false;
        for (const QKRecordRef& record : deleted)
            structural = structural || std::dynamic_pointer_cast<QKDMCalendar>(record)
                || record->className() == QLatin1String("QKDMCalendarGroup");
        if (structural) {
            showOrHideStatusTableColumn();
            reloadGrids();
        } else {
            // Deleted records are passed as they come, not expanded into occurrences, and without
            // regard to the show flags.
            for (QKCalendarGridView* grid : grids) {
                grid->loadDeletionOfEvents(deleted);
                grid->loadDeletionOfTasks(deleted);
            }
        }
    }
    // Additions and modifications follow the deletions. The same mixed list goes to the event call
    // and to the task call, each only if its kind is shown.
    for (QKCalendarGridView* grid : grids) {
        if (!addedOccurrences.isEmpty()) {
            if (_showEvents)
                grid->loadAdditionOfEvents(addedOccurrences);
            if (_showTasks)
                grid->loadAdditionOfTasks(addedOccurrences);
        }
        if (!modifiedOccurrences.isEmpty()) {
            if (_showEvents)
                grid->loadModificationOfEvents(modifiedOccurrences);
            if (_showTasks)
                grid->loadModificationOfTasks(modifiedOccurrences);
        }
    }
    updateStatusLine();
}
// Does nothing but schedule the flag's reset while closing is disabled. The timer of zero runs
// once control is back in the event loop, so further reports made during the same click still find
// the flag set.
void LWCalendarViewController::closeAllOccurrableRecordWindows()
{
    if (_disableClosingOccurrableRecordWindows) {
        // The windows a double click just opened outlive the selection change of that click.
        QPointer<LWCalendarViewController> guard(this);
        // Both the context object and the guard keep the timer from reaching a controller that has
        // been deleted in the meantime.
        QTimer::singleShot(0, this, [guard] {
            if (guard)
                guard->reEnableClosingOccurrableRecordWindows();
        });
        return;
    }
    // Activity windows are looked for among the direct children of the tab's window, so a view
    // that is in no window has nothing to close.
    QWidget* window = view() ? view()->window() : nullptr;
    if (!window)
        return;
    // Each closes as its close box would: an edited one saves first, and may stay open.
    for (LWActivityWindowController* activityWindow :
        window->findChildren<LWActivityWindowController*>(Qt::FindDirectChildrenOnly)) {
        // Windows marked to stay open and those already hidden are left alone. findChildren
        // returned a list of its own, so a close that changes the parent's children does not
        // disturb the loop.
        if (!activityWindow->keepWindowOpen() && activityWindow->isVisible())
            activityWindow->close();
    }
}
void LWCalendarViewController::reEnableClosingOccurrableRecordWindows()
{
    _disableClosingOccurrableRecordWindows = false;
}
// A missing calendar and one without a stored state both count as checked, the same default the
// range queries use.
bool LWCalendarViewController::calendarIsChecked(const QKRecordRef& calendar) const
{
    return !calendar || _checkedStateOfCalendars.value(calendar->uniqueId(), true);
}
