// The calendar tab: creating, opening, dragging, changing, deleting and
// duplicating events and tasks.
#include "Organizer/Source/calendar/LWCalendarViewController.h"

#include "Organizer/Source/calendar-exchange/LWCalendarPaneServices.h"
#include "Organizer/Source/calendar-exchange/LWCalendarTheme.h"
#include "Organizer/Source/calendar/LWActivityDeleter.h"
#include "Organizer/Source/calendar/LWActivityDropMaker.h"
#include "Organizer/Source/calendar/LWActivityGridChanger.h"
#include "Organizer/Source/calendar/LWActivityStrings.h"
#include "Organizer/Source/calendar/LWActivityWindowController.h"
#include "Organizer/Source/calendar/LWModifyRecurringRecordSheetController.h"
#include "Organizer/Source/calendar/LWNewActivityMaker.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMonthView.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMultidayView.h"
#include "frameworks/QKAppKit/QKGradientTableView.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKRecordPasteboard.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/Responder.h"
#include "platform/foundation/ProcessTimeZone.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"

#include <QWidget>

namespace {

// A record that is no activity leaves both calendar and library null, so the chain answers false
// before it dereferences either. The calendar's own read-only flag and the user's access level in
// the library are separate conditions, and both must permit writing.
bool lwTabActivityIsWritable(const QKRecordRef& record)
{
    const auto activity = qkRecordCast<QKCalendarActivity>(record);
    const auto calendar = activity ? activity->calendar() : nullptr;
    QKLibrary* library = activity ? activity->library() : nullptr;
    return calendar && library && !calendar->isReadOnly()
        && (library->userAccessLevelForCalendar(calendar) & QKAccessMayWrite);
}

// The class name is compared exactly, so a record whose class reports any other name does not
// count as an event. A null record answers false.
bool lwTabIsEvent(const QKRecordRef& record)
{
    return record && record->className() == QLatin1String("QKDMCalendarEvent");
}

bool lwTabIsTask(const QKRecordRef& record)
{
    return record && record->className() == QLatin1String("QKDMCalendarTask");
}

// Turns a table's row indexes into records, in the order of the index list. Indexes that fall
// outside the rows are dropped: with 3 rows and the indexes 1 and 5, only the record of row 1
// comes back.
QKRecordList lwTabRecordsAtRows(const QKRecordList& rows, const QList<int>& indexes)
{
    QKRecordList records;
    for (int index : indexes) {
        if (index >= 0 && index < rows.size())
            records.append(rows.at(index));
    }
    return records;
}

} // namespace

// The controller keeps ownership through its shared pointer and callers get a plain pointer, which
// they must not delete. The same manager is handed to the grid changer and emptied when records
// are deleted, so both work on one list of undo steps.
platform::UndoManager* LWCalendarViewController::activityUndoManager()
{
    if (!_activityUndoManager)
        _activityUndoManager = std::make_shared<platform::UndoManager>();
    return _activityUndoManager.get();
}

// The selected records of the tasks table when it has the focus, else of the view shown.
static QKRecordList lwSelectedActivitiesOfTab(const LWCalendarViewController& tab, const QKRecordList& tasks,
    const QKRecordList& dayEvents, const QKRecordList& listRows, bool dayTableShown)
{
    // Focus in the tasks table wins over the view type, since that table can be in use beside a
    // calendar view whose grid still has a selection of its own.
    if (tab.tasksTable() && tab.tasksTable()->hasFocus())
        return lwTabRecordsAtRows(tasks, tab.tasksTable()->selectedRowIndexes());
    // Events are placed before tasks, so the first record of a mixed grid selection is an event. A
    // grid that does not exist counts as an empty selection.
    const auto ofGrid = [](const QKCalendarGridView* grid) {
        return grid ? grid->selectedEvents() + grid->selectedTasks() : QKRecordList();
    };
    switch (tab.viewType()) {
    case LWCalendarDayViewType:
        // The day view has two forms, a table of events and a grid. The grid answers when the
        // table is not the form shown, or when the table does not exist.
        if (dayTableShown && tab.dayViewEventsTable())
            return lwTabRecordsAtRows(dayEvents, tab.dayViewEventsTable()->selectedRowIndexes());
        return ofGrid(tab.dayMultidayView());
    case LWCalendarWeekViewType:
        return ofGrid(tab.weekMultidayView());
    case LWCalendarMonthViewType:
        return ofGrid(tab.monthView());
    case LWCalendarListViewType:
        return tab.listTable() ? lwTabRecordsAtRows(listRows, tab.listTable()->selectedRowIndexes())
                               : QKRecordList();
    default:
        return {};
    }
}

// Deletes only after a sheet has been answered, so this returns while the records still exist. A
// selection with a recurring record or a detached occurrence takes the series sheet; any other
// selection takes a single confirmation for all its records.
void LWCalendarViewController::removeSelectedObjects()
{
    const QKRecordList records = lwSelectedActivitiesOfTab(
        *this, _tasks, _dayViewEvents, _listViewEventsAndTasks, _dayViewTableVisible);
    if (records.isEmpty())
        return;
    QWidget* window = view() ? view()->window() : nullptr;
    // The loop ends at the first recurring record or detached occurrence. With A, B and C selected
    // and only B recurring, B gets the sheet and A and C stay untouched, because the return below
    // also skips the common confirmation.
    for (const QKRecordRef& record : records) {
        const auto activity = qkRecordCast<QKCalendarActivity>(record);
        if (activity && (activity->recurrenceRule().isValid() || activity->isDetachedOccurrence())) {
            // A recurring record asks how much of its series goes, alone.
            LWModifyRecurringRecordSheetController::beginDeleteSheetWithRecord(
                activity, window, [this, activity, window](QDialog* sheet, qint64 answer) {
                    // A cancelled sheet must leave before the undo steps are cleared, so that
                    // backing out costs the user nothing.
                    if (answer == LWModifyRecurringRecordSheetController::Cancelled)
                        return;
                    const int row
                        = qobject_cast<LWModifyRecurringRecordSheetController*>(sheet)->selectedRow();
                    activityUndoManager()->removeAllActions();
                    // The selected row number is cast straight to a Reach value, so the order of
                    // the sheet's rows and the values of that enumeration must stay in step.
                    LWActivityDeleter(window).deleteOccurrence(activity, LWActivityDeleter::Reach(row));
                    loadUIForCurrentDay();
                });
            return;
        }
    }
    // Whatever is not an event is counted as a task: 5 records with 3 events among them give 3 and
    // 2 in the message below.
    int events = 0;
    for (const QKRecordRef& record : records)
        events += lwTabIsEvent(record) ? 1 : 0;
    // The message also receives the summary of the first record, or a null string if that record
    // is no activity.
    const auto first = qkRecordCast<QKCalendarActivity>(records.first());
    auto alert = std::make_shared<platform::Alert>();
    alert->setMessageText(LWActivityDeleter::confirmationMessage(
        events, int(records.size()) - events, first ? first->summary() : QString()));
    alert->setInformativeText(activityString(QStringLiteral("This operation cannot be undone.")));
    alert->addButtonWithTitle(activityString(QStringLiteral("Delete")));
    alert->addButtonWithTitle(activityString(QStringLiteral("Cancel")));
    // The records are captured by value, so what is deleted is what was selected when the question
    // was asked, even if the selection changes while the sheet is up. The handler never reads the
    // alert; capturing it holds a reference for as long as the handler exists.
    alert->beginSheetModalForWindow(window, [this, alert, records, window](qint64 code) {
        // Buttons answer in the order they were added, so the first one is Delete. Any other code,
        // Cancel included, leaves the records and the undo steps alone.
        if (code != platform::AlertFirstButtonReturn)
            return;
        // Undo steps may name the records about to go.
        activityUndoManager()->removeAllActions();
        LWActivityDeleter(window).deleteRecords(records);
        // The list's selection is a set of row indexes, which could point at different records
        // once the rows are loaded again without the deleted ones. It is therefore cleared before
        // the reload.
        if (_viewType == LWCalendarListViewType && _listTable)
            _listTable->deselectAll();
        loadUIForCurrentDay();
    });
}

// Works at once and without a question, as no existing record is lost. The undo steps are kept for
// the same reason.
void LWCalendarViewController::duplicateSelectedObjects()
{
    const QKRecordList records = lwSelectedActivitiesOfTab(
        *this, _tasks, _dayViewEvents, _listViewEventsAndTasks, _dayViewTableVisible);
    if (records.isEmpty())
        return;
    LWActivityDeleter(view() ? view()->window() : nullptr).duplicateRecords(records);
    loadUIForCurrentDay();
}

bool LWCalendarViewController::canDuplicateOrRemove() const
{
    const QKRecordList records = lwSelectedActivitiesOfTab(
        *this, _tasks, _dayViewEvents, _listViewEventsAndTasks, _dayViewTableVisible);
    // The empty case needs its own answer, because all_of is true for an empty range and would
    // enable the commands with nothing selected.
    if (records.isEmpty())
        return false;
    // One record that cannot be written is enough to refuse the whole selection.
    return std::all_of(records.begin(), records.end(), lwTabActivityIsWritable);
}

void LWCalendarViewController::newCalendarEvent()
{
    addNewActivityOfClass(LWActivityKind::Event);
}

void LWCalendarViewController::newCalendarTask()
{
    addNewActivityOfClass(LWActivityKind::Task);
}

// Passes null dates and a null summary, which leaves the choice of start, end and title to the
// maker. The new record is not handed back.
void LWCalendarViewController::addNewActivityOfClass(LWActivityKind kind)
{
    addNewActivityOfClass(kind, {}, {}, QString(), false);
}

// Checks that creation is allowed, has the maker build the record, reloads the tab, brings the
// record into view and opens its editor. Returns null, with nothing reloaded or opened, when
// creation is refused or the maker gives no record.
QKRecordRef LWCalendarViewController::addNewActivityOfClass(LWActivityKind kind, const QDateTime& startDate,
    const QDateTime& endDate, const QString& summary, bool allDay)
{
    const bool isEvent = kind == LWActivityKind::Event;
    QKLibrary* library = selectedAddressBook();
    if (!LWNewActivityMaker::mayCreate(library, selectedCalendar(), library == localLibrary(), isEvent))
        return nullptr;
    LWNewActivityMaker::Request request;
    request.isEvent = isEvent;
    request.startDate = startDate;
    request.endDate = endDate;
    // A null string means that the caller gave no title, and the request keeps its default. An
    // empty string that is not null counts as a title and is passed on.
    if (!summary.isNull())
        request.summary = summary;
    request.allDay = allDay;
    // The day the tab shows goes along in every request, so the maker has a date to work from when
    // startDate is null.
    request.currentDate = currentDate();
    const std::shared_ptr<LWCalendarTheme> theme = LWPreferences::sharedPreferences().currentCalendarTheme();
    QKCalendarActivityRef record = LWNewActivityMaker::makeActivity(
        request, *library, selectedCalendar(), theme.get(), view() ? view()->window() : nullptr);
    if (!record)
        return nullptr;
    // The reload has to come before the frames are asked for below, so that the grid has had the
    // chance to take in the new record.
    loadUIForCurrentDay();
    // The editor of the new record opens beside it where the grid of the view draws it.
    QKCalendarGridView* grid = _viewType == LWCalendarDayViewType && !_dayViewTableVisible
        ? static_cast<QKCalendarGridView*>(_dayViewMultidayView)
        : _viewType == LWCalendarWeekViewType  ? static_cast<QKCalendarGridView*>(_weekViewMultidayView)
        : _viewType == LWCalendarMonthViewType ? static_cast<QKCalendarGridView*>(_monthViewMonthView)
                                               : nullptr;
    // A timed event outside the hours the day or week grid shows comes into view.
    if (auto* multiday = dynamic_cast<QKMultidayView*>(grid); multiday && isEvent && !record->isAllDay()) {
        // An empty frame means that the grid gives no place for the event. A top above the time
        // area, or below the height of the grid, means that its start is out of sight. In each of
        // these cases the grid scrolls to the hour of the start, read in the process time zone: a
        // start of 08:00 UTC scrolls to hour 10 where that zone is two hours ahead.
        const QRectF frame = multiday->frameForEvent(record);
        if (frame.isEmpty() || frame.top() < multiday->timeAreaTop() || frame.top() > multiday->height())
            multiday->scrollHourToVisible(
                record->startDate().toTimeZone(platform::processTimeZone()).time().hour());
    }
    // Stays a null rectangle when no grid is shown, as in the list view or the day table, or when
    // the grid does not draw the record. The editor is then opened without a place to sit beside.
    QRect drawn;
    if (grid) {
        // The frame is asked for again rather than reused from above, because scrolling may have
        // moved the event. It is in the grid's coordinates, while the editor gets screen
        // coordinates, hence the mapping of the corner.
        const QRectF frame = isEvent ? grid->frameForEvent(record) : grid->frameForTask(record);
        if (!frame.isEmpty())
            drawn = QRect(grid->mapToGlobal(frame.topLeft().toPoint()), frame.size().toSize());
    }
    // Known to the application like its other windows.
    if (auto* window = LWActivityWindowController::activityWindowWithRecord(
            record, nullptr, false, drawn, view() ? view()->window() : nullptr))
        LWCalendarPaneServices::registerOtherWindowController(window);
    return record;
}

// Serves both kinds of grid; a null multidayViewCalling stands for the month view. A record is
// returned only when one is made directly. When the user has to be asked, null is returned at once
// and the record is made later by the sheet's handler.
QKRecordRef LWCalendarViewController::multidayOrMonthViewCreateEvent(const QDateTime& startDate,
    const QDateTime& endDate, const QString& summary, bool allDay, QKMultidayView* multidayViewCalling)
{
    using Creation = LWNewActivityMaker::GridCreation;
    const Creation creation
        = LWNewActivityMaker::gridCreation(allDay, multidayViewCalling != nullptr, _showEvents, _showTasks);
    switch (creation) {
    case Creation::Event:
        // The warning does not stop the creation: the event is made even though its kind is turned
        // off in the view.
        if (!_showEvents)
            LWNewActivityMaker::warnOfHiddenKind(true);
        return addNewActivityOfClass(LWActivityKind::Event, startDate, endDate, summary, allDay);
    case Creation::Task:
        if (!_showTasks)
            LWNewActivityMaker::warnOfHiddenKind(false);
        // A task takes only the start from the grid. The end, the summary and the all-day flag
        // belong to an event and are replaced by a null end, the title for new tasks and false.
        return addNewActivityOfClass(
            LWActivityKind::Task, startDate, {}, activityString(QStringLiteral("New Task")), false);
    case Creation::TaskOnTabDay:
        // No start is passed here, so the task is dated from the tab's current day and not from
        // the place clicked. The caller gets null even when a task was made.
        addNewActivityOfClass(LWActivityKind::Task);
        return nullptr;
    case Creation::Ask:
    case Creation::AskBothHidden:
        break;
    }
    auto alert = std::make_shared<platform::Alert>();
    alert->setMessageText(activityString(QStringLiteral("Do you want to create a new event or new task?")));
    if (creation == Creation::AskBothHidden)
        alert->setInformativeText(
            activityString(QStringLiteral("Because you have turned off the display of both events and tasks, "
                                          "the event or task will not appear "
                                          "immediately in the view.")));
    alert->addButtonWithTitle(activityString(QStringLiteral("New Event")));
    alert->addButtonWithTitle(activityString(QStringLiteral("Cancel")));
    alert->addButtonWithTitle(activityString(QStringLiteral("New Task")));
    // The choice can be remembered only in the plain question. When both kinds are hidden the
    // button is left out, so that question cannot store a default.
    alert->setShowsSuppressionButton(creation == Creation::Ask);
    // The all-day flag survives only in the plain question. With both kinds hidden, an event is
    // made as a timed one even if the grid asked for all day.
    const bool askedAllDay = creation == Creation::Ask && allDay;
    // The sheet is answered after this method has returned, and the controller may be gone by
    // then. The guard turns null in that case and the handler leaves before it touches any member.
    QPointer<QObject> guard(this);
    alert->beginSheetModalForWindow(view() ? view()->window() : nullptr,
        [this, guard, alert, startDate, endDate, summary, askedAllDay](qint64 code) {
            // Cancel was added second, so it is the second button here. Leaving now also keeps a
            // ticked suppression button from being stored for a cancelled question.
            if (!guard || code == platform::AlertSecondButtonReturn)
                return;
            // With Cancel ruled out, the first button means an event and any other code means a
            // task. Adding or reordering buttons above changes what these codes mean.
            const bool isEvent = code == platform::AlertFirstButtonReturn;
            if (alert->suppressionButtonState()) {
                platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
                // Two values are stored together: that the question is no longer wanted, and which
                // kind was chosen this time.
                defaults.setBool(true, QStringLiteral("DontShowActivitySelectorWindow"));
                defaults.setBool(isEvent, QStringLiteral("ActivitySelectorWindowChoseEvent"));
            }
            if (isEvent)
                addNewActivityOfClass(LWActivityKind::Event, startDate, endDate, summary, askedAllDay);
            else
                addNewActivityOfClass(
                    LWActivityKind::Task, startDate, {}, activityString(QStringLiteral("New Task")), false);
        });
    return nullptr;
}

// Asks with the same arguments as addNewActivityOfClass, so a caller learns beforehand whether
// creation would be refused for the present selection.
bool LWCalendarViewController::canCreateCalendarEventOrTask(bool isEvent)
{
    QKLibrary* library = selectedAddressBook();
    return LWNewActivityMaker::mayCreate(library, selectedCalendar(), library == localLibrary(), isEvent);
}
void LWCalendarViewController::tableViewDoubleClickedWithNoSelection(platform::TableView* tableView)
{
    _disableClosingOccurrableRecordWindows = true;
    // The null check keeps a null argument from matching a table member that is itself null.
    if (tableView && tableView == _dayViewEventsTable)
        addNewActivityOfClass(LWActivityKind::Event);
    else if (tableView && tableView == _tasksTable)
        addNewActivityOfClass(LWActivityKind::Task);
}

// Each table is backed by its own list of records, and the list is picked by comparing the
// pointers. A table the tab does not know returns before the flag below is set.
void LWCalendarViewController::tableViewDoubleClicked(platform::TableView* tableView)
{
    QKRecordList rows;
    if (tableView && tableView == _dayViewEventsTable)
        rows = _dayViewEvents;
    else if (tableView && tableView == _tasksTable)
        rows = _tasks;
    else if (tableView && tableView == _listTable)
        rows = _listViewEventsAndTasks;
    else
        return;
    // The selection change of this same click leaves the new windows open.
    _disableClosingOccurrableRecordWindows = true;
    // Opens one window for each selected row, so a double click on a selection of several rows
    // opens several. A record that gets no window is skipped and the rest still open.
    for (const QKRecordRef& record : lwTabRecordsAtRows(rows, tableView->selectedRowIndexes())) {
        auto* window = LWActivityWindowController::activityWindowWithRecord(
            record, nullptr, false, QRect(), view() ? view()->window() : nullptr);
        if (!window)
            continue;
        LWCalendarPaneServices::registerOtherWindowController(window);
        const auto activity = qkRecordCast<QKCalendarActivity>(record);
        // The recurrence symbol is turned on for windows opened from the tasks table and the list,
        // but not for those from the day's events table.
        if (activity && activity->recurrenceRule().isValid() && tableView != _dayViewEventsTable)
            window->setDisplaysRecurringStatusSymbol(true);
    }
}

// The activity windows attached to the tab's window, in the order they were attached.
static QList<LWActivityWindowController*> lwAttachedActivityWindows(const QWidget* tabView)
{
    QList<LWActivityWindowController*> windows;
    const QWidget* window = tabView ? tabView->window() : nullptr;
    if (!window)
        return windows;
    // Only direct children of the window count, and hidden ones are left out, so a closed window
    // that has not been deleted yet does not make the edit command think that editing is going on.
    for (LWActivityWindowController* each :
        window->findChildren<LWActivityWindowController*>(Qt::FindDirectChildrenOnly)) {
        if (each->isVisible())
            windows.append(each);
    }
    return windows;
}

// Whether the focus of the tab's window is in the widget.
static bool lwTabFocusIsIn(const QWidget* tabView, const QWidget* widget)
{
    // This is the focus the window remembers for itself, not the focus of the application, so it
    // still gives an answer while another window is active.
    const QWidget* focus = tabView && tabView->window() ? tabView->window()->focusWidget() : nullptr;
    // The focus may sit in an inner widget, such as the viewport of a scrolling view, so
    // descendants count as well as the widget itself.
    return widget && focus && (focus == widget || widget->isAncestorOf(focus));
}

// One command both starts and ends editing. Attached windows come first, then the focused tasks
// table, then the focused grid. validateEditItem walks the same order to set the title and state
// of the menu item, so a change here needs the same change there.
void LWCalendarViewController::edit()
{
    // While activity windows are attached the command ends their editing.
    if (!lwAttachedActivityWindows(view()).isEmpty()) {
        closeAllOccurrableRecordWindows();
        return;
    }
    if (lwTabFocusIsIn(view(), _tasksTable)) {
        tableViewDoubleClicked(_tasksTable);
        return;
    }
    // The first grid with the focus settles the matter, and the method returns even if nothing is
    // selected in it. When both events and tasks are selected, only the events are opened.
    for (QKMultidayView* grid : { _dayViewMultidayView, _weekViewMultidayView }) {
        if (!lwTabFocusIsIn(view(), grid))
            continue;
        if (!grid->selectedEvents().isEmpty())
            multidayViewEventsWereSelected(grid, grid->selectedEvents(), 2);
        else if (!grid->selectedTasks().isEmpty())
            multidayViewTasksWereSelected(grid, grid->selectedTasks(), 2);
        return;
    }
    if (lwTabFocusIsIn(view(), _monthViewMonthView)) {
        if (!_monthViewMonthView->selectedEvents().isEmpty())
            monthViewEventsWereSelected(_monthViewMonthView, _monthViewMonthView->selectedEvents(), 2);
        else if (!_monthViewMonthView->selectedTasks().isEmpty())
            monthViewTasksWereSelected(_monthViewMonthView, _monthViewMonthView->selectedTasks(), 2);
    }
}

// Shows the sheet and returns true at once, without waiting for it to be dismissed. The record
// plays no part in the answer.
bool LWCalendarViewController::displayRecurrenceStatusChangeWarning(const QKRecordRef&)
{
    auto alert = std::make_shared<platform::Alert>();
    alert->setMessageText(
        activityString(QStringLiteral("You cannot modify a recurring task\u2019s status.")));
    alert->setInformativeText(activityString(QStringLiteral(
        "This is a recurring task. You cannot change the status of a recurring task from the Tasks "
        "sidebar since it's not clear which occurrence of the task you\u2019re modifying. "
        "Instead, change the status of any particular occurrence of the recurring task from a "
        "calendar view such as the Month view.")));
    // The handler has nothing to do; it exists to hold a reference to the alert after this method
    // returns.
    alert->beginSheetModalForWindow(view() ? view()->window() : nullptr, [alert](qint64) {});
    return true;
}

// Besides answering whether the item is enabled, this updates its title or check mark, so those
// are current only after validation has run. The action string is matched in full, with its
// trailing colon.
bool LWCalendarViewController::validateMenuItem(platform::ValidatedItem& item) const
{
    const QString action = item.action();
    const std::shared_ptr<LWCalendarTheme> theme = LWPreferences::sharedPreferences().currentCalendarTheme();
    if (action == QLatin1String("renameCalendar:") || action == QLatin1String("deleteCalendar:")
        || action == QLatin1String("getCalendarInfo:"))
        return canRenameDeleteOrGetInfoOnCalendar();
    if (action == QLatin1String("addNewCalendar:"))
        return canAddCalendar();
    if (action == QLatin1String("toggleDayWeekMonthViewsShowTasks:")) {
        // Without a theme the item stays enabled but is shown unchecked.
        item.setState(theme && theme->dayWeekMonthViewsShowTasks());
        return true;
    }
    if (action == QLatin1String("hideTasksOutsideCalendarViewAction:")) {
        item.setState(theme && theme->hideTasksWithDueDatesOutsideCalendarView());
        return true;
    }
    if (action == QLatin1String("hideCompletedTasksAction:")) {
        // Without a theme the count falls back to 1, which picks the singular title. With 7 days
        // the translated text has its %d replaced by 7, so a translation has to keep that
        // placeholder.
        const qint64 days = theme ? theme->numberOfDaysSinceCompletionToHideTasks() : 1;
        item.setTitle(days == 1 ? activityString(QStringLiteral("Hide completed tasks after 1 day"))
                                : activityString(QStringLiteral("Hide completed tasks after %d days"))
                                      .replace(QStringLiteral("%d"), QString::number(days)));
        item.setState(theme && theme->hideTasksDaysAfterCompletion());
        return true;
    }
    if (action == QLatin1String("showOrHideMiniMonths:")) {
        // The title names what the command will do next, not the present state.
        item.setTitle(activityString(isMiniCalendarMatrixHidden() ? QStringLiteral("Show Mini Months")
                                                                  : QStringLiteral("Hide Mini Months")));
        return true;
    }
    if (action == QLatin1String("showOrHideTaskView:")) {
        // The range test relies on the day, week and month values lying together in the
        // enumeration. In other views the item is disabled and its title is left as it was.
        if (_viewType < LWCalendarDayViewType || _viewType > LWCalendarMonthViewType)
            return false;
        item.setTitle(
            activityString(isTaskViewHidden() ? QStringLiteral("Show Tasks") : QStringLiteral("Hide Tasks")));
        return true;
    }
    if (action == QLatin1String("publishSelectedCalendar:"))
        return canPublishSelectedCalendar();
    if (action == QLatin1String("unpublishSelectedCalendar:"))
        return canUnpublishSelectedCalendar();
    if (action == QLatin1String("refreshSelectedItem:")) {
        const std::shared_ptr<QKDMCalendar> calendar = selectedCalendar();
        return calendar && calendar->publishSubscribeStatus() == 1;
    }
    if (action == QLatin1String("addNewCalendarGroup:"))
        return selectedLibrary() && selectedLibrary()->modelSupportsCalendarGroups();
    if (action == QLatin1String("edit:"))
        return validateEditItem(item);
    // An action not named above is enabled, so a new command that needs a condition must get its
    // own branch.
    return true;
}

// Follows the order of edit(), so that the title matches what the command would do at this moment.
// It returns false where edit() would find nothing to open.
bool LWCalendarViewController::validateEditItem(platform::ValidatedItem& item) const
{
    const QWidget* tabView = viewOfType(_viewType);
    // An attached activity window makes the command end editing.
    const QList<LWActivityWindowController*> attached = lwAttachedActivityWindows(tabView);
    if (!attached.isEmpty()) {
        // With several windows attached, the first decides the wording, although the command
        // closes them all. A record that is neither event nor task leaves the title alone, and the
        // item is still enabled.
        const QKRecordRef record = attached.first()->record();
        if (lwTabIsEvent(record))
            item.setTitle(activityString(QStringLiteral("Done Editing Event")));
        else if (lwTabIsTask(record))
            item.setTitle(activityString(QStringLiteral("Done Editing Task")));
        return true;
    }
    if (lwTabFocusIsIn(tabView, _tasksTable)) {
        const bool selected = !_tasksTable->selectedRowIndexes().isEmpty();
        if (selected)
            item.setTitle(activityString(QStringLiteral("Edit Task\u2026")));
        return selected;
    }
    // The casts bring the two kinds of grid to their common base, so that one loop can treat day,
    // week and month alike.
    for (const QKCalendarGridView* grid : { static_cast<const QKCalendarGridView*>(_dayViewMultidayView),
             static_cast<const QKCalendarGridView*>(_weekViewMultidayView),
             static_cast<const QKCalendarGridView*>(_monthViewMonthView) }) {
        if (!lwTabFocusIsIn(tabView, grid))
            continue;
        if (!grid->selectedEvents().isEmpty()) {
            item.setTitle(activityString(QStringLiteral("Edit Event\u2026")));
            return true;
        }
        if (!grid->selectedTasks().isEmpty()) {
            item.setTitle(activityString(QStringLiteral("Edit Task\u2026")));
            return true;
        }
        // The grid with the focus has nothing selected. Selections in the other grids do not
        // count, just as edit() would not open them.
        return false;
    }
    return false;
}

// The true flag marks the record as an event for the drop maker; the task methods pass false. The
// date of the dragged occurrence is not used.
bool LWCalendarViewController::multidayViewWriteEvent(
    QKMultidayView*, const QKRecordRef& event, const QDateTime&, platform::Pasteboard& pasteboard)
{
    return LWActivityDropMaker::writeRecord(event, true, pasteboard);
}

bool LWCalendarViewController::multidayViewWriteTask(
    QKMultidayView*, const QKRecordRef& task, platform::Pasteboard& pasteboard)
{
    return LWActivityDropMaker::writeRecord(task, false, pasteboard);
}

bool LWCalendarViewController::monthViewWriteEvent(
    QKMonthView*, const QKRecordRef& event, const QDateTime&, platform::Pasteboard& pasteboard)
{
    return LWActivityDropMaker::writeRecord(event, true, pasteboard);
}

bool LWCalendarViewController::monthViewWriteTask(
    QKMonthView*, const QKRecordRef& task, platform::Pasteboard& pasteboard)
{
    return LWActivityDropMaker::writeRecord(task, false, pasteboard);
}

// The grid itself knows whether the pointer is over the all-day part or a time, so its start and
// flag are passed on unchanged. The selected calendar goes along for the preview.
QKCalendarDropValidation LWCalendarViewController::multidayViewPreValidateDrop(
    QKMultidayView*, const QMimeData& data, const QDateTime& startDate, bool allDay)
{
    return LWActivityDropMaker::preview(data, startDate, allDay, selectedCalendar());
}

QKCalendarDropValidation LWCalendarViewController::monthViewPreValidateDrop(
    QKMonthView*, const QMimeData& data, const QDateTime& startDate)
{
    // A timed event keeps its time of day on the day it is dropped on; the rest land all day.
    const std::shared_ptr<QKDMCalendar> calendar = selectedCalendar();
    // A first preview is made only to learn what is being dragged. Its event supplies the time of
    // day that a month cell cannot give.
    QKCalendarDropValidation timed = LWActivityDropMaker::preview(data, startDate, false, calendar);
    const auto event = qkRecordCast<QKCalendarActivity>(timed.event);
    const QString dropped = platform::Pasteboard(data).availableTypeFromArray(
        { QKDMCalendarEventPboardType, QKDMCalendarTaskPboardType, QKPersonPboardType });
    // Only a dragged event that is timed keeps its time; a dropped task or person takes the
    // all-day path below even though the preview holds an event for it.
    if (event && !event->isAllDay() && dropped == QKDMCalendarEventPboardType) {
        const QDateTime original = event->startDate();
        // The day comes from the cell and the time and zone from the event: one starting at 14:30,
        // dropped on the 12th, is previewed for the 12th at 14:30 in its own zone.
        return LWActivityDropMaker::preview(
            data, QDateTime(startDate.date(), original.time(), original.timeZone()), false, calendar);
    }
    // startOfDay gives the first moment that exists on that day, which is not 00:00 in zones where
    // the clock change skips midnight.
    return LWActivityDropMaker::preview(
        data, startDate.date().startOfDay(startDate.timeZone()), true, calendar);
}

// A new event goes to the drop maker with the selected calendar. One that already exists is moved
// through multidayViewModifyEvent, so it takes the same path as a change made in the grid.
bool LWCalendarViewController::multidayViewFinalizeDropOfEvent(
    QKMultidayView* view, const QKRecordRef& event, const QDateTime& newStartDate, bool isNew)
{
    const auto activity = qkRecordCast<QKCalendarActivity>(event);
    if (!activity)
        return false;
    if (isNew)
        return LWActivityDropMaker::finalizeNewEvent(
            activity, newStartDate, selectedCalendar(), this->view() ? this->view()->window() : nullptr);
    // The length is kept: an event from 10:00 to 11:30 is 5400 seconds long, so dropping it at
    // 14:00 makes it end at 15:30.
    const QDateTime end = newStartDate.addSecs(activity->startDate().secsTo(activity->endDate()));
    return multidayViewModifyEvent(view, event, {}, newStartDate, end, std::nullopt);
}

bool LWCalendarViewController::monthViewFinalizeDropOfEvent(
    QKMonthView*, const QKRecordRef& event, const QDateTime& newStartDate, bool isNew)
{
    const auto activity = qkRecordCast<QKCalendarActivity>(event);
    QDateTime start = newStartDate;
    // The month grid supplies only a useful day, so an existing timed event keeps its own time and
    // zone. New events and all-day events take the given start as it is, the former because
    // monthViewPreValidateDrop has already worked it out.
    if (activity && !isNew && !activity->isAllDay())
        start
            = QDateTime(newStartDate.date(), activity->startDate().time(), activity->startDate().timeZone());
    // No multiday grid is involved, so null is passed for it. The reload step in
    // multidayViewModifyEvent checks for that and does nothing.
    return multidayViewFinalizeDropOfEvent(nullptr, event, start, isNew);
}

bool LWCalendarViewController::multidayViewWritePasteboardToEvent(
    QKMultidayView*, const QMimeData& data, const QKRecordRef& event)
{
    return LWActivityDropMaker::addDroppedContacts(data, event);
}

bool LWCalendarViewController::multidayViewWritePasteboardToTask(
    QKMultidayView*, const QMimeData& data, const QKRecordRef& task)
{
    return LWActivityDropMaker::addDroppedContacts(data, task);
}

bool LWCalendarViewController::monthViewWritePasteboardToEvent(
    QKMonthView*, const QMimeData& data, const QKRecordRef& event)
{
    return multidayViewWritePasteboardToEvent(nullptr, data, event);
}

// Can share the event's path because dropped contacts are added in the same way to events and
// tasks, and the view is not used on the way.
bool LWCalendarViewController::monthViewWritePasteboardToTask(
    QKMonthView* view, const QMimeData& data, const QKRecordRef& task)
{
    return monthViewWritePasteboardToEvent(view, data, task);
}

// Returns the copy so that the grid can go on with it, or null if the record is not an event or no
// copy was made. Unlike duplicateSelectedObjects, this does not reload the tab.
QKRecordRef LWCalendarViewController::multidayViewDuplicateCalendarEvent(
    QKMultidayView*, const QKRecordRef& event)
{
    if (!lwTabIsEvent(event))
        return {};
    const QKRecordList duplicates
        = LWActivityDeleter(view() ? view()->window() : nullptr).duplicateRecords({ event });
    return duplicates.isEmpty() ? nullptr : duplicates.first();
}

QKRecordRef LWCalendarViewController::multidayViewDuplicateCalendarTask(
    QKMultidayView*, const QKRecordRef& task)
{
    if (!lwTabIsTask(task))
        return {};
    const QKRecordList duplicates
        = LWActivityDeleter(view() ? view()->window() : nullptr).duplicateRecords({ task });
    return duplicates.isEmpty() ? nullptr : duplicates.first();
}
// Refusing the drag here keeps records of read-only calendars, or of calendars the user may not
// write to, from being picked up at all.
bool LWCalendarViewController::multidayViewShouldAllowDragOfEvent(QKMultidayView*, const QKRecordRef& event)
{
    return lwTabIsEvent(event) && lwTabActivityIsWritable(event);
}

bool LWCalendarViewController::multidayViewShouldAllowDragOfTask(QKMultidayView*, const QKRecordRef& task)
{
    return lwTabIsTask(task) && lwTabActivityIsWritable(task);
}

bool LWCalendarViewController::monthViewShouldAllowDragOfEvent(QKMonthView*, const QKRecordRef& event)
{
    return multidayViewShouldAllowDragOfEvent(nullptr, event);
}

bool LWCalendarViewController::monthViewShouldAllowDragOfTask(QKMonthView*, const QKRecordRef& task)
{
    return multidayViewShouldAllowDragOfTask(nullptr, task);
}
// The changer of this tab, made on first use with the tab's window and undo manager.
static LWActivityGridChanger& lwGridChangerOf(
    std::shared_ptr<LWActivityGridChanger>& changer, QWidget* window, platform::UndoManager* undoManager)
{
    // Only the first call decides the window and the undo manager; later calls get the same
    // changer and their arguments are ignored. The pointer comes in by reference so that the
    // controller's member is filled.
    if (!changer)
        changer = std::make_shared<LWActivityGridChanger>(window, undoManager);
    return *changer;
}

bool LWCalendarViewController::multidayViewModifyEvent(QKMultidayView* view, const QKRecordRef& event,
    const QDateTime& originalStartDate, const QDateTime& newStartDate, const QDateTime& endDate,
    const std::optional<QString>& summary)
{
    // The changer may call back after the grid has been destroyed. The guarded pointer is then
    // null and the reload is skipped, as it is when the caller passed no grid.
    QPointer<QKMultidayView> grid = view;
    auto& changer = lwGridChangerOf(
        _activityGridChanger, this->view() ? this->view()->window() : nullptr, activityUndoManager());
    // The values are given by position: original start, new start, end, summary, status. An event
    // passes no status.
    return changer.modifyEvent(qkRecordCast<QKCalendarActivity>(event),
        { originalStartDate, newStartDate, endDate, summary, std::nullopt }, [grid] {
            if (grid)
                grid->reloadData();
        });
}

bool LWCalendarViewController::multidayViewModifyTask(QKMultidayView* view, const QKRecordRef& task,
    const QDateTime& originalStartDate, const QDateTime& newStartDate, const QDateTime& dueDate,
    const std::optional<QString>& summary, std::optional<int> status)
{
    QPointer<QKMultidayView> grid = view;
    auto& changer = lwGridChangerOf(
        _activityGridChanger, this->view() ? this->view()->window() : nullptr, activityUndoManager());
    // The due date takes the place that the end has for an event. Tasks also pass the tab's
    // current day, which the event version does not need.
    return changer.modifyTask(qkRecordCast<QKCalendarActivity>(task),
        { originalStartDate, newStartDate, dueDate, summary, status }, currentDate(), [grid] {
            if (grid)
                grid->reloadData();
        });
}

bool LWCalendarViewController::monthViewModifyEvent(QKMonthView* view, const QKRecordRef& event,
    const QDateTime& originalStartDate, const QDateTime& newStartDate, const QDateTime& endDate,
    const std::optional<QString>& summary)
{
    // Set before the changer runs, so that code reached during the change already finds it set.
    // This method does not reset it.
    _monthViewDontUpdate = true;
    QPointer<QKMonthView> grid = view;
    auto& changer = lwGridChangerOf(
        _activityGridChanger, this->view() ? this->view()->window() : nullptr, activityUndoManager());
    return changer.modifyEvent(qkRecordCast<QKCalendarActivity>(event),
        { originalStartDate, newStartDate, endDate, summary, std::nullopt }, [grid] {
            if (grid)
                grid->reloadData();
        });
}

bool LWCalendarViewController::monthViewModifyTask(QKMonthView* view, const QKRecordRef& task,
    const QDateTime& originalStartDate, const QDateTime& newStartDate, const QDateTime& dueDate,
    const std::optional<QString>& summary, std::optional<int> status)
{
    // As for events, the flag has to be set before the change is handed over.
    _monthViewDontUpdate = true;
    QPointer<QKMonthView> grid = view;
    auto& changer = lwGridChangerOf(
        _activityGridChanger, this->view() ? this->view()->window() : nullptr, activityUndoManager());
    return changer.modifyTask(qkRecordCast<QKCalendarActivity>(task),
        { originalStartDate, newStartDate, dueDate, summary, status }, currentDate(), [grid] {
            if (grid)
                grid->reloadData();
        });
}
void LWCalendarViewController::mvModifyRecurringEventSheetDidEnd(int)
{
}
void LWCalendarViewController::mvModifyRecurringTasksSheetDidEnd(int)
{
}

// Nothing is left to do here, as the answer to the confirmation is dealt with in the handler that
// removeSelectedObjects gives to its alert.
void LWCalendarViewController::deleteSheetDidEnd(int)
{
}
// The series sheet is likewise answered in the handler that removeSelectedObjects passes to it.
void LWCalendarViewController::deleteRecurringRecordSheetDidEnd(int)
{
}
