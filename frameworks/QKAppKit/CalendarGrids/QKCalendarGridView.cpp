#include "frameworks/QKAppKit/CalendarGrids/QKCalendarGridView.h"

QKCalendarGridView::QKCalendarGridView(QWidget* parent)
    : QWidget(parent)
{
}

QKCalendarGridView::~QKCalendarGridView() = default;

void QKCalendarGridView::setCalendar(std::shared_ptr<icu::Calendar> calendar)
{
    _calendar = std::move(calendar);
    reloadData();
}

void QKCalendarGridView::setSelectedDate(const QDateTime& date)
{
    _selectedDate = date;
    update();
}

void QKCalendarGridView::registerForDraggedTypes(const QStringList& types)
{
    _draggedTypes = types;
    setAcceptDrops(!types.isEmpty());
}

void QKCalendarGridView::loadAdditionOfEvents(const QKRecordList& records)
{
    loadAddition(records, false);
}
void QKCalendarGridView::loadAdditionOfTasks(const QKRecordList& records)
{
    loadAddition(records, true);
}
void QKCalendarGridView::loadModificationOfEvents(const QKRecordList& records)
{
    loadModification(records, false);
}
void QKCalendarGridView::loadModificationOfTasks(const QKRecordList& records)
{
    loadModification(records, true);
}
void QKCalendarGridView::loadDeletionOfEvents(const QKRecordList& records)
{
    loadDeletion(records, false);
}
void QKCalendarGridView::loadDeletionOfTasks(const QKRecordList& records)
{
    loadDeletion(records, true);
}

void QKCalendarGridView::loadAddition(const QKRecordList& records, bool tasks)
{
}
void QKCalendarGridView::loadModification(const QKRecordList& records, bool tasks)
{
}
void QKCalendarGridView::loadDeletion(const QKRecordList& records, bool tasks)
{
}

QKRecordList QKCalendarGridView::selectedEvents() const
{
    return {};
}
QKRecordList QKCalendarGridView::selectedTasks() const
{
    return {};
}
QList<QDateTime> QKCalendarGridView::startDatesOfSelectedEvents() const
{
    return {};
}
qsizetype QKCalendarGridView::numberOfEvents() const
{
    return 0;
}
qsizetype QKCalendarGridView::numberOfTasks() const
{
    return 0;
}

void QKCalendarGridView::setBusinessDays(const QSet<int>& days)
{
    _businessDays = days;
    update();
}

void QKCalendarGridView::setShowSymbolsMask(int mask)
{
    _showSymbolsMask = mask;
    update();
}

void QKCalendarGridView::setGridColor(const QColor& color)
{
    _gridColor = color;
    update();
}

void QKCalendarGridView::setEventCellFont(const QFont& font)
{
    _eventCellFont = font;
    itemsDidChange();
}

void QKCalendarGridView::setDrawsLocationsOfEvents(bool draws)
{
    _drawsLocationsOfEvents = draws;
    itemsDidChange();
}

void QKCalendarGridView::setDrawsTasksOnlyOnDueDates(bool draws)
{
    _drawsTasksOnlyOnDueDates = draws;
    reloadData();
}
