// The calendar tab: the list view, the day event table, the tasks table,
// drops on them, and the daily note and journal.
#include "Organizer/Source/calendar/LWCalendarViewController.h"

int LWCalendarViewController::numberOfRowsInTableView(platform::TableView*)
{
    return 0;
}
QVariant LWCalendarViewController::objectValue(platform::TableView*, platform::TableColumn*, int)
{
    return {};
}
void LWCalendarViewController::setObjectValue(
    platform::TableView*, const QVariant&, platform::TableColumn*, int)
{
}
void LWCalendarViewController::willDisplayCell(
    platform::TableView*, platform::CellDisplay&, platform::TableColumn*, int)
{
}
bool LWCalendarViewController::shouldEditTableColumn(platform::TableView*, platform::TableColumn*, int)
{
    return false;
}
void LWCalendarViewController::didClickTableColumn(platform::TableView*, platform::TableColumn*)
{
}
void LWCalendarViewController::tableViewColumnDidMove(platform::TableView*, int, int)
{
}
void LWCalendarViewController::tableViewSelectionDidChange(platform::TableView*)
{
}

QVariant LWCalendarViewController::calendarListViewColumnIdentifiers() const
{
    return _listViewStoredColumnIdentifiers;
}
void LWCalendarViewController::setCalendarListViewColumnIdentifiers(const QVariant& columns)
{
    _listViewStoredColumnIdentifiers = columns;
}
QVariant LWCalendarViewController::calendarListViewSortColumns() const
{
    return _sortDataForListView;
}
void LWCalendarViewController::setCalendarListViewSortColumns(const QVariant& sorting)
{
    _sortDataForListView = sorting;
}
void LWCalendarViewController::setupListView()
{
    _listViewHasBeenSetUp = true;
}
void LWCalendarViewController::setupListViewSorting()
{
}
void LWCalendarViewController::addListViewColumnsWithIdentifiers(const QStringList&)
{
}
void LWCalendarViewController::removeListViewColumnsWithIdentifiers(const QStringList&)
{
}
void LWCalendarViewController::sortListView()
{
}
void LWCalendarViewController::reloadListView()
{
}
void LWCalendarViewController::reloadOtherListViews()
{
}
void LWCalendarViewController::setTableFont()
{
}
void LWCalendarViewController::adjustFontSize()
{
}
void LWCalendarViewController::reloadListViewRows(const QKRecordList& eventsAndTasks)
{
    _listViewEventsAndTasks = eventsAndTasks;
}
void LWCalendarViewController::reloadDayViewEventsTable(const QKRecordList& events)
{
    _dayViewEvents = events;
}
void LWCalendarViewController::reloadTasksTable()
{
}
qint64 LWCalendarViewController::taskSortOrder() const
{
    return qint64(_taskSortPreference);
}
void LWCalendarViewController::setTaskSortOrder(qint64 order)
{
    _taskSortPreference = quint64(order);
}
void LWCalendarViewController::taskSortMethodChanged()
{
}
void LWCalendarViewController::addTaskClicked()
{
}
void LWCalendarViewController::hideTasksOutsideCalendarViewAction()
{
}
void LWCalendarViewController::hideCompletedTasksAction()
{
}
void LWCalendarViewController::toggleDayWeekMonthViewsShowTasks()
{
}
void LWCalendarViewController::tableViewClicked(platform::TableView*)
{
}

void LWCalendarViewController::setContentWasEdited(bool edited)
{
    if (_contentWasEdited == edited)
        return;
    _contentWasEdited = edited;
    emit editedStateChanged(LWContentWasEditedKey, edited);
    emit contentWasEditedChanged(edited);
}
void LWCalendarViewController::save()
{
}
void LWCalendarViewController::saveDocument()
{
}
void LWCalendarViewController::textDidChange(QTextEdit*)
{
}
void LWCalendarViewController::textViewDidChangeSelection(QTextEdit*)
{
}
void LWCalendarViewController::updateDailyNoteUI()
{
}
void LWCalendarViewController::updateJournalViewUI()
{
}
void LWCalendarViewController::nextJournalEntryClicked()
{
}
void LWCalendarViewController::previousJournalEntryClicked()
{
}
void LWCalendarViewController::viewPrivateNote()
{
}
void LWCalendarViewController::noteMayHaveBeenMovedOrDeleted()
{
}
void LWCalendarViewController::createJournalSheetDidEnd(int)
{
}
QString LWCalendarViewController::titleForNewNoteInFolder(const std::shared_ptr<QKNoteFolder>&) const
{
    return {};
}

bool LWCalendarViewController::tableViewAcceptDrop(platform::TableView*, const QMimeData&, int)
{
    return false;
}
int LWCalendarViewController::tableViewValidateDrop(platform::TableView*, const QMimeData&, int)
{
    return 0;
}
bool LWCalendarViewController::tableViewWriteRows(
    platform::TableView*, const QList<int>&, platform::Pasteboard&)
{
    return false;
}
