// The calendar tab: the list view, the day event table, the tasks table,
// drops on them, and the daily note and journal.
#include "Organizer/Source/calendar/LWCalendarViewController.h"

#include "Organizer/Source/calendar-exchange/LWCalendarPasteboardDataProvider.h"
#include "Organizer/Source/calendar-exchange/LWCalendarTheme.h"
#include "Organizer/Source/calendar/LWActivityLibrarySaver.h"
#include "Organizer/Source/calendar/LWCVCExtensions.h"
#include "Organizer/Source/calendar/LWCalendarListColumns.h"
#include "Organizer/Source/calendar/LWCalendarListSorting.h"
#include "Organizer/Source/calendar/LWCalendarNotePage.h"
#include "Organizer/Source/calendar/LWCalendarTableDrops.h"
#include "Organizer/Source/calendar/LWDayEventCells.h"
#include "Organizer/Source/calendar/LWDayEventTextCell.h"
#include "Organizer/Source/calendar/LWTaskTableCells.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "Organizer/Source/shell/controls/AutoRowHeightTableColumn.h"
#include "Organizer/Source/shell/controls/AutoRowHeightTableView.h"
#include "frameworks/QKAppKit/QKGradientTableView.h"
#include "frameworks/QKAppKit/QKTransparentPopUpButton.h"
#include "frameworks/QKDataModel/QKCalendarActivity.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKNote.h"
#include "frameworks/QKDataModel/QKNoteCipher.h"
#include "frameworks/QKDataModel/QKNoteFolder.h"
#include "frameworks/QKDataModel/QKRecordPasteboard.h"
#include "frameworks/QKDataModelGUI/DZDecryptionPasswordWindowController.h"
#include "frameworks/QKDataModelGUI/DZEncryptionPasswordWindowController.h"
#include "frameworks/QKDataModelGUI/QKSyncLauncher.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/Beep.h"
#include "platform/appkit/ButtonCell.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/PopUpButton.h"
#include "platform/appkit/PopUpButtonCell.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/StringTable.h"
#include "platform/graphics/ImageResources.h"
#include "platform/text/Font.h"

#include <QAction>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QTextEdit>
#include <QWidget>

namespace {

// Feeds the calendar tab's tables from three record lists held by the controller, and writes
// status edits, drops and note text back to the library. Table callbacks look a row up by index in
// the list belonging to the calling table, so a list and its table must be reloaded together. List
// columns and sort order live in stored values until the list is set up; after that the table's
// own columns are the source. The daily note and the journal each have a lazily made page, and
// they share one edited flag and one date that decides when they lock.
const QString listsReloadNotification = QStringLiteral("LWReloadCalendarListView");
const QString listsAddColumnsKey = QStringLiteral("LWAddColumns");
const QString listsRemoveColumnsKey = QStringLiteral("LWRemoveColumns");
const QString listsAutosaveName = QStringLiteral("CalendarViewListTable");

// Turns a table row into its activity. Gives null for a row outside the list, such as -1 or one
// past the end, and for a record that is not an activity, so callers test the result before using
// it.
std::shared_ptr<QKCalendarActivity> listsActivity(const QKRecordList& rows, int row)
{
    return row >= 0 && row < rows.size() ? qkRecordCast<QKCalendarActivity>(rows[row]) : nullptr;
}

// Gives an invalid QColor when there is no calendar, no colour text or text that does not parse.
// Callers test isValid() and fall back to plain drawing.
QColor listsCalendarColor(const QKCalendarActivity& activity)
{
    const auto calendar = activity.calendar();
    if (!calendar || calendar->color().isEmpty())
        return {};
    const QColor color = QColor::fromString(calendar->color());
    return color.isValid() ? color : QColor();
}

// The status the chosen menu item stands for, or -1.
int listsStatusFromMenu(const QMenu* menu, const QVariant& value)
{
    // The edited value is a position in the menu, not a status. With a menu, the status is read
    // from the action at that position; without one, the number itself is taken as the status.
    const int index = value.toInt();
    if (!menu)
        return index;
    const QList<QAction*> actions = menu->actions();
    // Position 2 in the task menu gives the data of its third action, status 2. A position past
    // the end gives -1, which setObjectValue treats as no change.
    return index >= 0 && index < actions.size() ? actions[index]->data().toInt() : -1;
}

QStringList listsIdentifiers(const QVariant& value)
{
    return LWCalendarListColumns::normalizedIdentifiers(value.toStringList());
}

} // namespace

// --- Table callbacks ------------------------------------------------------

int LWCalendarViewController::numberOfRowsInTableView(platform::TableView* tableView)
{
    // Each count comes from the same list that objectValue and willDisplayCell index, so rows
    // asked for stay within the list as long as the table is reloaded after the list changes.
    if (tableView == _listTable)
        return int(_listViewEventsAndTasks.size());
    if (tableView == _dayViewEventsTable)
        return int(_dayViewEvents.size());
    if (tableView == _tasksTable)
        return int(_tasks.size());
    return 0;
}

// Supplies text and values only. The status icon and its menu are added in willDisplayCell, which
// is why the tasks table's status column gets an empty value here.
QVariant LWCalendarViewController::objectValue(
    platform::TableView* tableView, platform::TableColumn* column, int row)
{
    if (!column)
        return {};
    if (tableView == _listTable) {
        const auto activity = listsActivity(_listViewEventsAndTasks, row);
        return activity ? LWCalendarListColumns::cellValue(*activity, column->identifier()) : QVariant();
    }
    if (tableView == _dayViewEventsTable) {
        const auto event = listsActivity(_dayViewEvents, row);
        return event ? QVariant(LWDayEventCells::cellText(*event)) : QVariant();
    }
    if (tableView == _tasksTable) {
        const auto task = listsActivity(_tasks, row);
        if (!task || column->identifier() != QLatin1String("task"))
            return {};
        // The current time is passed in on each request, so the text of a task can change with the
        // clock and is brought up to date when the table asks for it again.
        return LWTaskTableCells::cellText(*task, QDateTime::currentDateTime());
    }
    return {};
}

// Handles one kind of edit, a status picked from a pop-up, in the list's type column or the tasks
// table's status column. Anything else returns before a record is touched.
void LWCalendarViewController::setObjectValue(
    platform::TableView* tableView, const QVariant& value, platform::TableColumn* column, int row)
{
    if (!column)
        return;
    std::shared_ptr<QKCalendarActivity> activity;
    QDateTime completion;
    int status = -1;
    if (tableView == _listTable && column->identifier() == QLatin1String("type")) {
        activity = listsActivity(_listViewEventsAndTasks, row);
        if (!activity)
            return;
        // Event and task statuses overlap in number but differ in meaning: 3 is Cancelled for an
        // event and Completed for a task. The record's class therefore picks the menu that
        // translates the choice.
        const bool task = activity->className() == QLatin1String("QKDMCalendarTask");
        status = listsStatusFromMenu(task ? _taskStatusMenu : _eventStatusMenu, value);
        // From the list, a task set to Completed (3) or Cancelled (4) is dated midnight at the
        // start of the current calendar day, in that date's time zone. For other statuses the date
        // stays null, which clears an earlier completion date below.
        if (task && (status == 3 || status == 4))
            completion = QDateTime(_currentDate.date(), QTime(0, 0), _currentDate.timeZone());
    } else if (tableView == _tasksTable && column->identifier() == QLatin1String("status")) {
        activity = listsActivity(_tasks, row);
        // A recurring task's status goes through its warning instead.
        if (!activity || activity->recurrenceRule().isValid())
            return;
        // Here the completion date is worked out from the present moment and the new status,
        // unlike in the list, where it follows the day shown in the calendar.
        status = listsStatusFromMenu(_taskStatusMenu, value);
        completion
            = LWTaskTableCells::completionDateForStatus(*activity, status, QDateTime::currentDateTime());
    } else {
        return;
    }
    // Leaves the record alone for an unknown choice, a calendar that can't be written to, or the
    // status it already has, so picking the same item again causes no save.
    if (status < 0 || !LWCalendarTableDrops::isWritable(activity->calendar()) || status == activity->status())
        return;
    // The status is set before the completion date, and both before updateRecord, so a single
    // update carries the two values. Events have no completion date and skip that step.
    activity->setStatus(status);
    if (activity->className() == QLatin1String("QKDMCalendarTask"))
        activity->setCompletionDate(completion);
    // A failed save keeps the changed values in memory and shows its error on the tab's window.
    if (QKLibrary* library = activity->library(); library && library->updateRecord(activity))
        LWActivityLibrarySaver::save(*library, tableView->window());
    // Reloads whether or not the save went through, so the row shows what the record now holds in
    // memory.
    tableView->reloadData();
}

void LWCalendarViewController::willDisplayCell(
    platform::TableView* tableView, platform::CellDisplay& cell, platform::TableColumn* column, int row)
{
    if (!column)
        return;
    // Picks the list that belongs to the calling table. An unknown table leaves it null, and the
    // cell is then left as it was.
    const QKRecordList* rows = tableView == _listTable ? &_listViewEventsAndTasks
        : tableView == _dayViewEventsTable             ? &_dayViewEvents
        : tableView == _tasksTable                     ? &_tasks
                                                       : nullptr;
    const auto activity = rows ? listsActivity(*rows, row) : nullptr;
    if (!activity)
        return;
    const QString identifier = column->identifier();
    // The highlight state chooses between image variants for icons and between white and
    // calendar-coloured text for other cells.
    const bool selected = cell.highlighted;
    QString image;
    if (tableView == _listTable && identifier == QLatin1String("type"))
        image = LWCalendarListColumns::typeImageName(*activity, selected);
    else if (tableView == _tasksTable && identifier == QLatin1String("status"))
        image = LWTaskTableCells::statusImageName(*activity, selected);
    // Only the type and status columns get an image name. A cell with one is finished here and
    // never reaches the text colouring below.
    if (!image.isEmpty()) {
        cell.image = platform::imageNamed(image);
        // A pop-up offers the kind's status menu with the record's status selected.
        const bool task = activity->className() == QLatin1String("QKDMCalendarTask");
        QMenu* menu = task ? _taskStatusMenu : _eventStatusMenu;
        // A recurring task in the tasks table keeps its icon but gets no menu, because its status
        // column uses a button that opens a warning. The same task in the list still gets the
        // menu.
        if (!(tableView == _tasksTable && activity->recurrenceRule().isValid()))
            platform::PopUpButtonCell::setMenu(
                cell, menu, platform::PopUpButtonCell::indexOfItemWithTag(menu, activity->status()));
        return;
    }
    // White text is for the selected row. Otherwise the calendar's colour is used, and black when
    // the calendar has none or its colour can't be read.
    if (selected)
        cell.textColor = Qt::white;
    else if (const QColor color = listsCalendarColor(*activity); color.isValid())
        cell.textColor = color;
    else
        cell.textColor = Qt::black;
}

// Opens the same two columns that setObjectValue accepts. If one of these changes, the other must
// follow, or an edit could start that is then dropped.
bool LWCalendarViewController::shouldEditTableColumn(
    platform::TableView* tableView, platform::TableColumn* column, int)
{
    if (!column)
        return false;
    if (tableView == _listTable)
        return column->identifier() == QLatin1String("type");
    if (tableView == _tasksTable)
        return column->identifier() == QLatin1String("status");
    return false;
}

void LWCalendarViewController::didClickTableColumn(
    platform::TableView* tableView, platform::TableColumn* column)
{
    if (tableView != _listTable || !column)
        return;
    // Shift is read at the moment of the click and handed to criteriaAfterHeaderClick, which
    // builds the new criteria from the old ones and the clicked column.
    const bool shift = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
    QList<LWListSortCriterion> criteria
        = LWCalendarListSorting::criteriaFromPropertyList(calendarListViewSortColumns().toList());
    criteria = LWCalendarListSorting::criteriaAfterHeaderClick(criteria, column->identifier(), shift);
    // The new criteria must be stored first: both calls below read them back from this field, one
    // to mark the headers and the other to order the rows.
    _sortDataForListView = LWCalendarListSorting::propertyList(criteria);
    setupListViewSorting();
    sortListView();
}

void LWCalendarViewController::tableViewColumnDidMove(platform::TableView*, int, int)
{
}

namespace {

QColor listsBlended(const QColor& color, const QColor& towards, double fraction)
{
    // Moves each channel the given fraction of the way to the target. With 0.15, a channel of 0.5
    // becomes 0.575 towards white and 0.425 towards black. Alpha is kept from the first colour.
    const auto mix = [fraction](float from, float to) { return from + (to - from) * float(fraction); };
    return QColor::fromRgbF(mix(color.redF(), towards.redF()), mix(color.greenF(), towards.greenF()),
        mix(color.blueF(), towards.blueF()), color.alphaF());
}

} // namespace

void LWCalendarViewController::tableViewSelectionDidChange(platform::TableView* tableView)
{
    // One selected row is highlighted in its calendar's colour, several plainly.
    QKGradientTableView* table = tableView == _listTable ? _listTable
        : tableView == _dayViewEventsTable               ? _dayViewEventsTable
                                                         : nullptr;
    // The tasks table is not a gradient table here, so its selection changes end at this test.
    if (!table)
        return;
    const QList<int> rows = table->selectedRowIndexes();
    // Set before the early return, so that going from one selected row to several, or to none,
    // switches the gradient off.
    table->setDrawsGradientHighlights(rows.size() == 1);
    if (rows.size() != 1)
        return;
    const auto activity
        = listsActivity(table == _listTable ? _listViewEventsAndTasks : _dayViewEvents, rows[0]);
    const QColor color = activity ? listsCalendarColor(*activity) : QColor();
    // The same pair is set for the focused and unfocused states: a lighter shade first, then a
    // darker one. Without a calendar colour both are invalid, which replaces the pair left by the
    // previously selected row.
    for (const bool focused : { true, false })
        table->setHighlightColors(color.isValid() ? listsBlended(color, Qt::white, 0.15) : QColor(),
            color.isValid() ? listsBlended(color, Qt::black, 0.15) : QColor(), focused);
}

// Answers for the list alone and only with exactly one row selected. In other cases the colour is
// invalid. Unlike the selection handler, it returns the calendar's colour unblended.
QColor LWCalendarViewController::highlightColorForTableView(QKGradientTableView* tableView)
{
    if (tableView != _listTable || !_listTable)
        return {};
    const QList<int> rows = _listTable->selectedRowIndexes();
    const auto activity = rows.size() == 1 ? listsActivity(_listViewEventsAndTasks, rows[0]) : nullptr;
    return activity ? listsCalendarColor(*activity) : QColor();
}

QString LWCalendarViewController::toolTipForCell(
    platform::TableView* tableView, platform::TableColumn*, int row)
{
    // The tasks table shows what the grids show for the same task.
    if (tableView != _tasksTable || row < 0 || row >= _tasks.size())
        return {};
    return multidayViewToolTipForTask(nullptr, _tasks[row]);
}

// Chooses a cell per row, because one status column holds both kinds of task: recurring ones get
// the button that opens the warning, others the status pop-up. Null means no special cell for that
// row.
QAbstractItemDelegate* LWCalendarViewController::dataCellForRow(
    platform::TableView* tableView, platform::TableColumn* column, int row)
{
    if (tableView != _tasksTable || !column || column->identifier() != QLatin1String("status"))
        return nullptr;
    const auto task = listsActivity(_tasks, row);
    if (!task)
        return nullptr;
    if (task->recurrenceRule().isValid())
        return _taskRecurrenceButtonCell;
    return _taskStatusPopUpCell;
}

// --- Set-up of the tables -------------------------------------------------

namespace {

// One menu entry: the title's localization key, the status number stored as the item's tag, and
// the icon's resource name.
struct ListsStatusItem {
    const char* title;
    int status;
    const char* image;
};

// Builds a menu owned by the given widget. The tag, not the position, is what indexOfItemWithTag
// searches for when a record's status is shown, so every item needs one.
QMenu* listsStatusMenu(QWidget* owner, std::initializer_list<ListsStatusItem> items)
{
    auto* menu = new QMenu(owner);
    for (const ListsStatusItem& item : items) {
        QAction* action = menu->addAction(
            QIcon(QPixmap::fromImage(platform::imageNamed(QString::fromLatin1(item.image)))),
            platform::localizedString(QString::fromLatin1(item.title), {}));
        platform::setMenuItemTag(action, item.status);
    }
    return menu;
}

std::unique_ptr<platform::TableColumn> listsTableColumn(bool measured, const QString& identifier)
{
    // The columns of a table that measures row heights must be of the measuring kind; any other
    // table gets the plain kind.
    if (measured)
        return std::make_unique<AutoRowHeightTableColumn>(identifier);
    return std::make_unique<platform::TableColumn>(identifier);
}

} // namespace

void LWCalendarViewController::setupCalendarTables()
{
    // The task menu doubles as the mark that set-up has run. A second call returns here, since
    // running again would add the columns and connect the pop-up twice.
    if (!_tasksTable || _taskStatusMenu)
        return;
    _eventStatusMenu = listsStatusMenu(_tasksTableSuperview,
        { { "Scheduled", 0, "Event16" }, { "Tentative", 1, "EventTentative16" },
            { "Confirmed", 2, "EventConfirmed16" }, { "Cancelled", 3, "EventCancelled16" } });
    _taskStatusMenu = listsStatusMenu(_tasksTableSuperview,
        { { "Not Completed", 0, "TaskNotCompleted16" }, { "Needs Action", 1, "TaskNeedsAction16" },
            { "Underway", 2, "TaskInProcess16" }, { "Completed", 3, "TaskCompleted16" },
            { "Cancelled", 4, "TaskCancelled16" } });

    // The tasks table: the status icon, then the task's wrapped text.
    const bool measured = qobject_cast<AutoRowHeightTableView*>(_tasksTable) != nullptr;
    auto status = listsTableColumn(measured, QStringLiteral("status"));
    // Width, minimum and maximum are all 22, which fixes the icon column so that the text column
    // takes whatever is left.
    status->setWidth(22);
    status->setMinWidth(22);
    status->setMaxWidth(22);
    status->setEditable(false);
    _tasksTable->addTableColumn(std::move(status));
    auto task = listsTableColumn(measured, QStringLiteral("task"));
    task->setEditable(false);
    // The starting width is the pane less the 22 of the icon column, but at least 60: a pane of
    // 300 gives 278, and one of 70 gives 60 rather than 48.
    task->setWidth(qMax(60, _tasksTable->viewport()->width() - 22));
    _tasksTable->addTableColumn(std::move(task));
    // The text wraps at the pane's width.
    _tasksTable->horizontalHeader()->hide();
    // Section 1 is the task column. It exists only once both columns have been added, so this has
    // to come after them.
    _tasksTable->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    _tasksTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _taskStatusPopUpCell = new platform::PopUpButtonCell(_tasksTable);
    _taskStatusPopUpCell->setImageAlignment(Qt::AlignLeft | Qt::AlignTop);
    _taskRecurrenceButtonCell = new platform::ButtonCell(_tasksTable);
    _taskRecurrenceButtonCell->setImageAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The row is checked again when the button is pressed, and the record is taken from the list
    // as it stands then, not as it was at set-up.
    _taskRecurrenceButtonCell->setAction([this](int row) {
        if (row >= 0 && row < _tasks.size())
            displayRecurrenceStatusChangeWarning(_tasks[row]);
    });
    _tasksTable->setAction([this](platform::TableView& table) { tableViewClicked(&table); });

    // The order pop-up: the four orders, then the three task display commands.
    if (_tasksSortingPopUp) {
        _tasksSortingPopUp->clear();
        for (const char* title :
            { "Sort by Due Date", "Sort by Priority", "Sort by Title", "Sort by Calendar",
                "Hide Tasks Outside Calendar View", "Hide Completed Tasks", "Show Tasks in Calendar Views" })
            _tasksSortingPopUp->addItem(platform::localizedString(QString::fromLatin1(title), {}));
        // The index of a sort item is the same number as the sort preference, so the titles above
        // must stay in the order of those values.
        _tasksSortingPopUp->setCurrentIndex(int(_taskSortPreference));
        _tasksSortingPopUp->adjustSize();
        QObject::connect(_tasksSortingPopUp, &QComboBox::activated, this, [this](int index) {
            // Taking off the number of orders leaves 0, 1 or 2 for the commands. With four orders,
            // item 5 gives 1 and toggles the completed tasks, while item 2 gives -2 and falls
            // through to default.
            switch (index - LWTaskTableCells::sortOrderCount) {
            case 0:
                hideTasksOutsideCalendarViewAction();
                break;
            case 1:
                hideCompletedTasksAction();
                break;
            case 2:
                toggleDayWeekMonthViewsShowTasks();
                break;
            default:
                break;
            }
            // Runs after commands as well as orders. For a command it puts the pop-up back on the
            // sort order in use, so the command's title does not stay showing.
            taskSortMethodChanged();
        });
    }

    // The day event table: one two-line column.
    if (_dayViewEventsTable) {
        auto event = std::make_unique<platform::TableColumn>(QStringLiteral("event"));
        event->setEditable(false);
        event->setDataCell(new LWDayEventTextCell);
        // A starting width of at least 100; the stretch mode set below then fits the column to the
        // pane.
        event->setWidth(qMax(100, _dayViewEventsTable->viewport()->width()));
        _dayViewEventsTable->addTableColumn(std::move(event));
        _dayViewEventsTable->horizontalHeader()->hide();
        _dayViewEventsTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        _dayViewEventsTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The cell class gives the height for its text, so all rows of this table are equally
        // tall, unlike in a tasks table that measures its rows.
        _dayViewEventsTable->setRowHeight(LWDayEventTextCell::rowHeight());
    }

    // Drags out of the list and the tasks table; drops on all three.
    for (platform::TableView* table : { static_cast<platform::TableView*>(_listTable),
             static_cast<platform::TableView*>(_dayViewEventsTable), _tasksTable }) {
        if (!table)
            continue;
        table->setAcceptDrops(true);
        table->setDragEnabled(table != _dayViewEventsTable);
        table->setDragDropMode(QAbstractItemView::DragDrop);
    }
    if (_listTable)
        _listTable->setAllowsMultipleSelection(true);
}

// --- Columns and sorting of the list --------------------------------------

QVariant LWCalendarViewController::calendarListViewColumnIdentifiers() const
{
    // After set-up the table itself is asked, which picks up columns added or removed since and
    // their present order.
    if (_listViewHasBeenSetUp && _listTable) {
        QStringList identifiers;
        for (const platform::TableColumn* column : _listTable->tableColumns())
            identifiers.append(column->identifier());
        return identifiers;
    }
    // An unset value gives the default columns, while a value that is set but holds no usable
    // names gives an empty list. The two cases are told apart by isValid().
    const QStringList stored = listsIdentifiers(_listViewStoredColumnIdentifiers);
    return stored.isEmpty() && !_listViewStoredColumnIdentifiers.isValid()
        ? LWCalendarListColumns::defaultColumnIdentifiers()
        : stored;
}

void LWCalendarViewController::setCalendarListViewColumnIdentifiers(const QVariant& columns)
{
    // The comparison counts only before set-up, because set-up empties the stored value and it
    // then says nothing about the columns on screen.
    if (columns == _listViewStoredColumnIdentifiers && !_listViewHasBeenSetUp)
        return;
    _listViewStoredColumnIdentifiers = columns;
    // Must be cleared before setupListView runs. Otherwise the columns would be read from the
    // table again and the new ones just stored would be ignored.
    _listViewHasBeenSetUp = false;
    if (_viewType == LWCalendarListViewType)
        setupListView();
}

QVariant LWCalendarViewController::calendarListViewSortColumns() const
{
    if (_sortDataForListView.isValid())
        return _sortDataForListView;
    return LWCalendarListSorting::propertyList(LWCalendarListSorting::defaultCriteria());
}

void LWCalendarViewController::setCalendarListViewSortColumns(const QVariant& sorting)
{
    // Passing the value through criteria and back keeps the stored form the same as the one
    // written after a header click. An invalid value stays invalid and so means the default
    // sorting.
    _sortDataForListView = sorting.isValid() ? QVariant(LWCalendarListSorting::propertyList(
                               LWCalendarListSorting::criteriaFromPropertyList(sorting.toList())))
                                             : QVariant();
    if (_viewType != LWCalendarListViewType)
        return;
    // A list already set up only needs its headers marked here; the rows keep their order until
    // sortListView runs. A list not yet set up is built, which marks the headers too.
    if (_listViewHasBeenSetUp)
        setupListViewSorting();
    else
        setupListView();
}

void LWCalendarViewController::setupListView()
{
    if (_viewType != LWCalendarListViewType || !_listTable)
        return;
    // Read before the columns are removed: once the list has been set up, these names come from
    // the table and would be gone after the loop below.
    const QStringList identifiers = listsIdentifiers(calendarListViewColumnIdentifiers());
    _listTable->setUpdatesEnabled(false);
    // The autosave name is taken off while the table is emptied and refilled.
    // addListViewColumnsWithIdentifiers gives it back when the columns are in place.
    _listTable->setAutosaveName({});
    for (platform::TableColumn* column : _listTable->tableColumns())
        _listTable->removeTableColumn(column);
    addListViewColumnsWithIdentifiers(identifiers);
    // From here on the table's columns are the source of the identifiers, so the stored value is
    // dropped and can't compete with them.
    _listViewHasBeenSetUp = true;
    _listViewStoredColumnIdentifiers = QVariant();
    _listTable->setUpdatesEnabled(true);
}

void LWCalendarViewController::setupListViewSorting()
{
    if (!_listTable)
        return;
    // Writes the default criteria into the field, so that after this call the sorting is held
    // explicitly.
    if (!_sortDataForListView.isValid())
        _sortDataForListView = LWCalendarListSorting::propertyList(LWCalendarListSorting::defaultCriteria());
    const QList<LWListSortCriterion> criteria
        = LWCalendarListSorting::criteriaFromPropertyList(_sortDataForListView.toList());
    // Only the first criterion's column is highlighted. It may not be among the columns shown,
    // since sorting and visibility are kept apart.
    _listTable->setHighlightedTableColumn(
        criteria.isEmpty() ? nullptr : _listTable->tableColumnWithIdentifier(criteria.first().columnName));
    // Visits every column, not just the sorted ones, so that a column dropped from the sorting
    // also loses its old indicator.
    for (platform::TableColumn* column : _listTable->tableColumns())
        _listTable->setIndicatorImage(
            LWCalendarListSorting::indicatorImageName(criteria, column->identifier()), column);
}

void LWCalendarViewController::addListViewColumnsWithIdentifiers(const QStringList& identifiers)
{
    if (!_listTable)
        return;
    _listTable->setAutosaveName({});
    for (const QString& identifier : identifiers) {
        const LWCalendarListColumn* known = LWCalendarListColumns::columnWithIdentifier(identifier);
        // Skips unknown names and columns already present, so a name given twice is added once and
        // an existing column keeps its place and width.
        if (!known || _listTable->tableColumnWithIdentifier(known->identifier))
            continue;
        auto column = std::make_unique<platform::TableColumn>(known->identifier);
        column->setTitle(platform::localizedString(known->titleKey, {}));
        column->setWidth(known->width);
        column->setMinWidth(known->minimumWidth);
        // A maximum of zero or less in the column table means that no upper limit is set.
        if (known->maximumWidth > 0)
            column->setMaxWidth(known->maximumWidth);
        column->setEditable(known->editable);
        // The type column's status pop-up.
        if (known->identifier == QLatin1String("type"))
            column->setDataCell(new platform::PopUpButtonCell);
        _listTable->addTableColumn(std::move(column));
    }
    _listTable->setAutosaveName(listsAutosaveName);
    _listTable->reloadData();
    // New columns arrive without a sort indicator or the theme's font, so both are applied again
    // to the whole table.
    setupListViewSorting();
    setTableFont();
}

void LWCalendarViewController::removeListViewColumnsWithIdentifiers(const QStringList& identifiers)
{
    if (!_listTable)
        return;
    _listTable->setAutosaveName({});
    for (const QString& identifier : identifiers) {
        // The name is normalized before the lookup, and one with no matching column is passed
        // over, so a removal can be repeated without effect.
        if (platform::TableColumn* column = _listTable->tableColumnWithIdentifier(
                LWCalendarListSorting::normalizedColumnIdentifier(identifier)))
            _listTable->removeTableColumn(column);
    }
    _listTable->setAutosaveName(listsAutosaveName);
    _listTable->reloadData();
}

void LWCalendarViewController::sortListView()
{
    // Reads the criteria through the accessor, which supplies the defaults if nothing is stored.
    // The rows are reordered in place and the table reloaded at once, so that row numbers keep
    // pointing at the records shown.
    const QList<LWListSortCriterion> criteria
        = LWCalendarListSorting::criteriaFromPropertyList(calendarListViewSortColumns().toList());
    LWCalendarListSorting::sortRows(_listViewEventsAndTasks, criteria);
    if (_listTable)
        _listTable->reloadData();
}

void LWCalendarViewController::reloadListView(const platform::Notification& notification)
{
    // Ignores the notification this controller is itself posting in reloadOtherListViews, since
    // its own list already has the change.
    if (_reloadingOtherListViews)
        return;
    const QVariant added = notification.userInfo.value(listsAddColumnsKey);
    const QVariant removed = notification.userInfo.value(listsRemoveColumnsKey);
    if (_listViewHasBeenSetUp && (added.isValid() || removed.isValid())) {
        // Additions come before removals, so a name in both lists ends up removed. A missing key
        // gives an empty list, and that half then changes nothing.
        addListViewColumnsWithIdentifiers(added.toStringList());
        removeListViewColumnsWithIdentifiers(removed.toStringList());
        return;
    }
    // Built from the columns shown, so that columns added since stay.
    setupListView();
}

void LWCalendarViewController::reloadOtherListViews()
{
    // The flag is raised only around the post. It works because handlers run within that call; one
    // running later would find it lowered and reload this list as well.
    _reloadingOtherListViews = true;
    platform::NotificationCenter::defaultCenter().postNotification(listsReloadNotification, this);
    _reloadingOtherListViews = false;
}

void LWCalendarViewController::setTableFont()
{
    const auto theme = LWPreferences::sharedPreferences().currentCalendarTheme();
    const auto listFont = theme ? theme->calendarListFont() : std::nullopt;
    // Without a theme or a list font, all fonts and row heights stay as they are.
    if (!listFont)
        return;
    const QFont font = listFont->qfont();
    const double height = LWCalendarListColumns::rowHeightForFont(font);
    if (_listTable) {
        for (platform::TableColumn* column : _listTable->tableColumns())
            column->setFont(font);
        // The height follows from the font, so the two change together. Only the list gets it; for
        // the tasks table just the font is set.
        _listTable->setRowHeight(height);
        _listTable->reloadData();
    }
    if (_tasksTable) {
        // The tasks wrap in the system font at the list font's size.
        const QFont taskFont = platform::Font::systemFontOfSize(listFont->pointSize()).qfont();
        if (platform::TableColumn* task = _tasksTable->tableColumnWithIdentifier(QStringLiteral("task")))
            task->setFont(taskFont);
        _tasksTable->reloadData();
    }
}

void LWCalendarViewController::adjustFontSize()
{
    setTableFont();
}

void LWCalendarViewController::reloadListViewRows(const QKRecordList& eventsAndTasks)
{
    // The headers are marked first, which also fills in default criteria if none are stored. Then
    // the new rows are sorted and shown.
    _listViewEventsAndTasks = eventsAndTasks;
    setupListViewSorting();
    sortListView();
}

void LWCalendarViewController::reloadDayViewEventsTable(const QKRecordList& events)
{
    _dayViewEvents = events;
    if (_dayViewEventsTable)
        _dayViewEventsTable->reloadData();
}

void LWCalendarViewController::reloadTasksTable(const QKRecordList& tasks)
{
    _tasks = tasks;
    reloadTasksTable();
}

void LWCalendarViewController::reloadTasksTable()
{
    // The member list itself is sorted, not a copy, because the callbacks index it by row.
    // Changing it without the reload would make clicks and drags hit the wrong tasks.
    LWTaskTableCells::sortTasks(_tasks, int(_taskSortPreference));
    if (_tasksTable)
        _tasksTable->reloadData();
}

qint64 LWCalendarViewController::taskSortOrder() const
{
    return qint64(_taskSortPreference);
}

void LWCalendarViewController::setTaskSortOrder(qint64 order)
{
    // Values past the pop-up's sort items are ignored.
    if (order < 0 || order >= LWTaskTableCells::sortOrderCount)
        return;
    _taskSortPreference = quint64(order);
    // The pop-up must be moved first, as taskSortMethodChanged reads the order back from it and
    // would otherwise restore the old one. Setting the index in code does not emit activated, so
    // the pop-up's handler does not run.
    if (_tasksSortingPopUp && order < _tasksSortingPopUp->count())
        _tasksSortingPopUp->setCurrentIndex(int(order));
    taskSortMethodChanged();
}

void LWCalendarViewController::taskSortMethodChanged()
{
    // Items past the orders only reload.
    const int index = _tasksSortingPopUp ? _tasksSortingPopUp->currentIndex() : int(_taskSortPreference);
    // An index within the orders becomes the preference. A command's index is undone by selecting
    // the present order again, so with order 1 in use, picking item 4 puts the pop-up back on 1.
    if (index >= 0 && index < LWTaskTableCells::sortOrderCount)
        _taskSortPreference = quint64(index);
    else if (_tasksSortingPopUp)
        _tasksSortingPopUp->setCurrentIndex(int(_taskSortPreference));
    reloadTasksTable();
}

void LWCalendarViewController::addTaskClicked()
{
    addNewActivityOfClass(LWActivityKind::Task);
}

namespace {

void listsToggleTheme(const std::function<void(LWCalendarTheme&)>& change)
{
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    const auto theme = preferences.currentCalendarTheme();
    if (!theme)
        return;
    // The change is made to the current theme and then handed to the preferences. With no current
    // theme the command does nothing.
    change(*theme);
    preferences.addOrUpdateCalendarTheme(*theme);
}

} // namespace

void LWCalendarViewController::hideTasksOutsideCalendarViewAction()
{
    listsToggleTheme([](LWCalendarTheme& theme) {
        theme.setHideTasksWithDueDatesOutsideCalendarView(!theme.hideTasksWithDueDatesOutsideCalendarView());
    });
}

void LWCalendarViewController::hideCompletedTasksAction()
{
    listsToggleTheme([](LWCalendarTheme& theme) {
        theme.setHideTasksDaysAfterCompletion(!theme.hideTasksDaysAfterCompletion());
    });
}

void LWCalendarViewController::toggleDayWeekMonthViewsShowTasks()
{
    listsToggleTheme([](LWCalendarTheme& theme) {
        theme.setDayWeekMonthViewsShowTasks(!theme.dayWeekMonthViewsShowTasks());
    });
}

void LWCalendarViewController::tableViewClicked(platform::TableView* tableView)
{
    if (tableView == _tasksTable)
        closeAllOccurrableRecordWindows();
}

// --- Daily note and journal -----------------------------------------------

void LWCalendarViewController::setContentWasEdited(bool edited)
{
    // Signals go out only when the state really changes, so typing, which calls this for every
    // change, announces the edit once.
    if (_contentWasEdited == edited)
        return;
    _contentWasEdited = edited;
    emit editedStateChanged(LWContentWasEditedKey, edited);
    emit contentWasEditedChanged(edited);
}

void LWCalendarViewController::save()
{
    if (!_contentWasEdited)
        return;
    // The page is chosen by the view on screen, so this must run before the view type changes. In
    // any other view nothing is saved and the edited flag stays up.
    LWCalendarNotePage* page = _viewType == LWCalendarDayViewType ? _dailyNotePage.get()
        : _viewType == LWCalendarJournalViewType                  ? _journalNotePage.get()
                                                                  : nullptr;
    if (!page || !page->note())
        return;
    QKLibrary* library = localLibrary();
    // Lowered before saving, not after. An edit made while the save is running raises it again,
    // and a successful save leaves it raised for the next time.
    setContentWasEdited(false);
    platform::Error error;
    // Only a note not yet stored gets a title made for it; an existing note passes an empty one.
    const QString title = page->isNew() ? titleForNewNoteInFolder(page->folder(library)) : QString();
    QWidget* window = _tasksTable ? _tasksTable->window() : nullptr;
    // The password question is passed as a function, so the page can ask for one during the save
    // if it needs to, with the dialog tied to the tab's window.
    const bool saved = page->save(library, _currentDate, title, &error,
        [window] { return DZEncryptionPasswordWindowController::askForNewPassword({}, window); });
    if (saved) {
        QKSyncLauncher::sharedLauncher().doSyncWhenIdle();
    } else {
        // The edits stay marked, to be tried again at the next save.
        setContentWasEdited(true);
        if (!error.isNull())
            platform::Alert::alertWithError(error).beginSheetModalForWindow(window, {});
    }
    // Asked after the save, because saving can turn a new note into a stored one. The field for
    // the page just saved is the one updated.
    if (page == _dailyNotePage.get())
        _dayViewNoteIsNew = page->isNew();
    else
        _journalNoteIsNew = page->isNew();
}

void LWCalendarViewController::saveDocument()
{
    save();
}

void LWCalendarViewController::textDidChange(QTextEdit*)
{
    setContentWasEdited(true);
}

void LWCalendarViewController::textViewDidChangeSelection(QTextEdit* textView)
{
    LWCalendarNotePage* page = _dailyNotePage && textView == _dailyNotePage->view() ? _dailyNotePage.get()
        : _journalNotePage && textView == _journalNotePage->view()                  ? _journalNotePage.get()
                                                                                    : nullptr;
    // Applies only while the text is empty, so that the first characters typed take the folder's
    // font and existing formatting is left alone.
    if (!page || !textView->toPlainText().isEmpty())
        return;
    const auto folder = page->folder(localLibrary());
    // The size is at least 1 and cut to a whole number: 0 becomes 1 and 12.7 becomes 12.
    if (folder && !folder->defaultNoteFontName().isEmpty())
        textView->setCurrentFont(
            QFont(folder->defaultNoteFontName(), int(qMax(1.0, folder->defaultNoteFontSize()))));
}

void LWCalendarViewController::updateDailyNoteUI()
{
    // The page is made on first use and kept. If the day view has no text view yet, nothing is
    // done and the next call tries again.
    if (!_dailyNotePage) {
        // The daily note's text view is the day view's one text view.
        auto* view = _dayView ? _dayView->findChild<QTextEdit*>() : nullptr;
        if (!view)
            return;
        _dailyNotePage = std::make_shared<LWCalendarNotePage>(LWCalendarNotePage::dailyNotesFolderType, view);
        _dailyNotePage->setViewAction([this] { viewPrivateNote(); });
    }
    // A new day locks both notes again, not only the one shown.
    if (_notePagesDate.isValid() && _notePagesDate.date() != _currentDate.date() && _journalNotePage)
        _journalNotePage->lock();
    _notePagesDate = _currentDate;
    _dailyNotePage->loadForDate(localLibrary(), _currentDate);
    // Copies of the page's state, taken after loading because the load decides which note is shown
    // and whether it is new.
    _dayViewNote = _dailyNotePage->note();
    _dayViewNoteIsNew = _dailyNotePage->isNew();
}

void LWCalendarViewController::updateJournalViewUI()
{
    if (_viewType != LWCalendarJournalViewType)
        return;
    if (!_journalNotePage) {
        if (!_journalNoteTxt)
            return;
        _journalNotePage
            = std::make_shared<LWCalendarNotePage>(LWCalendarNotePage::journalFolderType, _journalNoteTxt);
        _journalNotePage->setViewAction([this] { viewPrivateNote(); });
    }
    // The mirror of the test in updateDailyNoteUI: here the daily note is the one off screen, and
    // it locks when the day has changed.
    if (_notePagesDate.isValid() && _notePagesDate.date() != _currentDate.date() && _dailyNotePage)
        _dailyNotePage->lock();
    _notePagesDate = _currentDate;
    // When the field and the page already hold the same note, that note is shown as it is.
    // Otherwise the page looks one up by date. The entry buttons rely on this to show the very
    // entry they found.
    if (_journalNote && _journalNote == _journalNotePage->note())
        _journalNotePage->display(localLibrary());
    else
        _journalNotePage->loadForDate(localLibrary(), _currentDate);
    _journalNote = _journalNotePage->note();
    _journalNoteIsNew = _journalNotePage->isNew();
    _journalNoteTxt->setFocus();
    updateTabLabel();
}

namespace {

// Shared by the two entry buttons. It looks for the nearest entry in the journal folder on the
// chosen side of the current day and leaves showing it to the given function.
void listsStepJournal(LWCalendarViewController& controller, LWCalendarNotePage* page, QKLibrary* library,
    const QDateTime& current, bool forward, const std::function<void(const std::shared_ptr<QKNote>&)>& show)
{
    const auto folder = page ? page->folder(library) : nullptr;
    const auto entry = library && folder
        ? (forward ? firstNoteCreatedAfterDay(*library, current, folder, true)
                   : firstNoteCreatedBeforeDay(*library, current, folder, true))
        : nullptr;
    // A missing page, library, folder or entry all end in a beep. Nothing has been saved or
    // changed at that point.
    if (!entry) {
        platform::beep();
        return;
    }
    // Saving must come before show, which puts another note in the page and changes the current
    // date. The save uses both, so afterwards it would work on the wrong entry.
    controller.save();
    show(entry);
}

} // namespace

void LWCalendarViewController::nextJournalEntryClicked()
{
    listsStepJournal(*this, _journalNotePage.get(), localLibrary(), _currentDate, true,
        [this](const std::shared_ptr<QKNote>& entry) {
            // The entry goes into both the field and the page, which is the match
            // updateJournalViewUI looks for. If only one were set, the entry would be looked up by
            // date instead.
            _journalNote = entry;
            _journalNotePage->setNote(entry, false);
            setCurrentDate(entry->creationDate());
            _journalNoteIsNew = false;
            updateJournalViewUI();
        });
}

void LWCalendarViewController::previousJournalEntryClicked()
{
    listsStepJournal(*this, _journalNotePage.get(), localLibrary(), _currentDate, false,
        [this](const std::shared_ptr<QKNote>& entry) {
            _journalNote = entry;
            _journalNotePage->setNote(entry, false);
            // The current date follows the entry, so the next click of either button starts from
            // this entry's day. This is done before the redraw, which records that date for
            // locking.
            setCurrentDate(entry->creationDate());
            _journalNoteIsNew = false;
            updateJournalViewUI();
        });
}

void LWCalendarViewController::viewPrivateNote()
{
    LWCalendarNotePage* page = _viewType == LWCalendarDayViewType ? _dailyNotePage.get()
        : _viewType == LWCalendarJournalViewType                  ? _journalNotePage.get()
                                                                  : nullptr;
    if (!page) {
        qWarning("Warning: Unknown view type in %s.", "viewPrivateNote:");
        return;
    }
    if (!page->note())
        return;
    QByteArray clear;
    // Asks for the password and, if it is right, fills in the readable text and returns a cipher.
    // The page takes ownership of that cipher in unlock; when unlock refuses, the note stays as
    // displayed.
    auto cipher = DZDecryptionPasswordWindowController::openNote(*page->note(), page->view(), &clear);
    if (!page->unlock(std::move(cipher), clear))
        return;
    page->display(localLibrary());
}

void LWCalendarViewController::noteMayHaveBeenMovedOrDeleted()
{
    // Only the day and journal views show a note, so other views have nothing to reload.
    if (_viewType == LWCalendarJournalViewType || _viewType == LWCalendarDayViewType)
        loadUIForCurrentDay();
}

void LWCalendarViewController::createJournalSheetDidEnd(int returnCode)
{
    if (returnCode != 1)
        return;
    QKLibrary* library = localLibrary();
    platform::Error error;
    // The journal is redrawn once the default folders are in place, so that the page can find its
    // folder. With no library there is no error either, and nothing is shown.
    if (library && library->addDefaultFoldersWithError(&error))
        updateJournalViewUI();
    else if (!error.isNull())
        platform::Alert::presentError(error);
}

QString LWCalendarViewController::titleForNewNoteInFolder(const std::shared_ptr<QKNoteFolder>& folder) const
{
    // The title depends on the kind of folder and the current date. Without a folder it is empty.
    return folder ? LWCalendarNotePage::titleForNewNote(folder->folderType(), _currentDate) : QString();
}

// --- Drops on the tables ----------------------------------------------------

namespace {

// Finds the records that a drag refers to among the open libraries. Gives an empty list when the
// drag does not carry the asked type.
QKRecordList listsDroppedRecords(const QMimeData& data, const QString& type)
{
    const QString mime = platform::mimeTypeForPasteboardType(type);
    if (!data.hasFormat(mime))
        return {};
    return qkOriginalRecordsWithPasteboardData(
        data.data(mime), QKLibraryManager::sharedManager().libraries());
}

// A repeating event moves as a whole series from the tables: the user
// chooses between that (all occurrences) and leaving it.
int listsAskToMoveSeries()
{
    platform::Alert alert;
    alert.setMessageText(platform::localizedString(QStringLiteral("This is a repeating event."), {}));
    alert.setInformativeText(platform::localizedString(
        QStringLiteral("Dropping it on the day moves all of its occurrences to that day's time."), {}));
    alert.addButtonWithTitle(platform::localizedString(QStringLiteral("Move All"), {}));
    alert.addButtonWithTitle(platform::localizedString(QStringLiteral("Cancel"), {}));
    // The answer is passed back to moveEventsToDay: 1002 for Move All, and 0 for any other way of
    // closing the alert.
    return alert.runModal() == platform::AlertFirstButtonReturn ? 1002 : 0;
}

bool listsHasType(const QMimeData& data, const QString& type)
{
    return data.hasFormat(platform::mimeTypeForPasteboardType(type));
}

} // namespace

int LWCalendarViewController::tableViewValidateDrop(
    platform::TableView* tableView, const QMimeData& data, int row)
{
    // These are AppKit's drag operation values. Zero for none also lets tableViewAcceptDrop use
    // the result as a yes or no.
    constexpr int none = 0;
    constexpr int copy = 1;
    constexpr int move = 16;
    // Types are tested in a fixed order, people first, so a drag that carries several types is
    // handled as the first one found. tableViewAcceptDrop must test in the same order.
    if (listsHasType(data, QKPersonPboardType)) {
        if (tableView == _dayViewEventsTable || tableView == _tasksTable)
            return LWCalendarTableDrops::acceptsKind(selectedCalendar(), tableView == _dayViewEventsTable)
                ? copy
                : none;
        // On the list, people join the activity under the pointer, so the drop needs an existing
        // row and a drop below the last one is refused.
        if (tableView == _listTable)
            return row >= 0 && row < _listViewEventsAndTasks.size() ? copy : none;
        return none;
    }
    // An event dropped on the day table is rescheduled, hence a move. On the tasks table a new
    // task is made from it and the event stays, hence a copy.
    if (listsHasType(data, QKDMCalendarEventPboardType))
        return tableView == _dayViewEventsTable ? move : tableView == _tasksTable ? copy : none;
    if (listsHasType(data, QKDMCalendarTaskPboardType))
        return tableView == _dayViewEventsTable ? copy : none;
    return none;
}

bool LWCalendarViewController::tableViewAcceptDrop(
    platform::TableView* tableView, const QMimeData& data, int row)
{
    // The drop is checked again with the row where it landed. The code below relies on this, for
    // instance on the row being within the list.
    if (!tableViewValidateDrop(tableView, data, row))
        return false;
    QWidget* window = tableView ? tableView->window() : nullptr;
    platform::Error error;
    bool ok = false;
    if (listsHasType(data, QKPersonPboardType)) {
        const QKRecordList contacts = listsDroppedRecords(data, QKPersonPboardType);
        if (tableView == _listTable)
            ok = LWCalendarTableDrops::addContactsToActivity(
                _listViewEventsAndTasks.value(row), contacts, &error);
        else
            ok = LWCalendarTableDrops::addActivityWithContacts(
                     selectedCalendar(), contacts, _currentDate, tableView == _dayViewEventsTable, &error)
                != nullptr;
    } else {
        QList<QKLibrary*> libraries;
        // For a drag of events the target table decides: the day table moves them to the current
        // day, the tasks table makes tasks. The remaining case, tasks on the day table, makes
        // events.
        if (listsHasType(data, QKDMCalendarEventPboardType)) {
            const QKRecordList events = listsDroppedRecords(data, QKDMCalendarEventPboardType);
            if (tableView == _dayViewEventsTable)
                libraries = LWCalendarTableDrops::moveEventsToDay(
                    events, _currentDate, [](const QKRecordRef&) { return listsAskToMoveSeries(); });
            else
                libraries = LWCalendarTableDrops::addTasksForEvents(events);
        } else {
            libraries = LWCalendarTableDrops::addEventsForTasks(
                listsDroppedRecords(data, QKDMCalendarTaskPboardType), _currentDate);
        }
        // The helpers return the libraries they changed, and these are saved together. An empty
        // result, as after a cancelled series move, counts as not accepted and brings up no error.
        ok = !libraries.isEmpty() && LWCalendarTableDrops::saveLibraries(libraries, &error);
    }
    if (ok)
        QKSyncLauncher::sharedLauncher().doSyncWhenIdle();
    else if (!error.isNull())
        platform::Alert::alertWithError(error).beginSheetModalForWindow(window, {});
    return ok;
}

bool LWCalendarViewController::tableViewWriteRows(
    platform::TableView* tableView, const QList<int>& rows, platform::Pasteboard& pasteboard)
{
    // Rows of the day event table are not offered for dragging: it has no source here, so the call
    // returns false.
    const QKRecordList* source = tableView == _listTable ? &_listViewEventsAndTasks
        : tableView == _tasksTable                       ? &_tasks
                                                         : nullptr;
    if (!source)
        return false;
    QKRecordList records;
    for (const int row : rows) {
        // Row numbers outside the list are dropped without comment; the drag goes on with the rest
        // and fails only if none are left.
        if (row >= 0 && row < source->size())
            records.append(source->at(row));
    }
    if (records.isEmpty())
        return false;
    // The data is made when a receiver asks; the pool keeps the provider for the pasteboard.
    auto provider = std::make_shared<LWCalendarPasteboardDataProvider>();
    for (const QKRecordRef& record : std::as_const(records))
        provider->addCalendarRecord(record);
    // The tasks table offers its own type, which the day table accepts as a drop. The list can
    // hold both kinds of record and so uses the combined type.
    const QString type
        = tableView == _tasksTable ? QKDMCalendarTaskPboardType : QKDMCalendarEventAndTaskPboardType;
    // Each drag is also offered in iCalendar form. The records must already be in the provider, as
    // it may be asked for data from now on.
    pasteboard.declareTypes({ type, platform::ICalendarPboardType }, provider);
    _dataProviderPool.append(provider);
    return true;
}
