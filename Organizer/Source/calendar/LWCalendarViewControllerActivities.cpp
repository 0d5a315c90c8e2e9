// The calendar tab: creating, opening, dragging, changing, deleting and
// duplicating events and tasks.
#include "Organizer/Source/calendar/LWCalendarViewController.h"

void LWCalendarViewController::removeSelectedObjects()
{
}
void LWCalendarViewController::duplicateSelectedObjects()
{
}
bool LWCalendarViewController::canDuplicateOrRemove() const
{
    return false;
}

void LWCalendarViewController::newCalendarEvent()
{
}
void LWCalendarViewController::newCalendarTask()
{
}
void LWCalendarViewController::addNewActivityOfClass(LWActivityKind)
{
}
QKRecordRef LWCalendarViewController::addNewActivityOfClass(
    LWActivityKind, const QDateTime&, const QDateTime&, const QString&, bool)
{
    return {};
}
QKRecordRef LWCalendarViewController::multidayOrMonthViewCreateEvent(
    const QDateTime&, const QDateTime&, const QString&, bool, QKMultidayView*)
{
    return {};
}
bool LWCalendarViewController::canCreateCalendarEventOrTask(bool)
{
    return false;
}
void LWCalendarViewController::tableViewDoubleClickedWithNoSelection(platform::TableView*)
{
}
void LWCalendarViewController::tableViewDoubleClicked(platform::TableView*)
{
}
void LWCalendarViewController::edit()
{
}
bool LWCalendarViewController::displayRecurrenceStatusChangeWarning(const QKRecordRef&)
{
    return false;
}
bool LWCalendarViewController::validateMenuItem(const QString&) const
{
    return true;
}

bool LWCalendarViewController::multidayViewWriteEvent(
    QKMultidayView*, const QKRecordRef&, const QDateTime&, platform::Pasteboard&)
{
    return false;
}
bool LWCalendarViewController::multidayViewWriteTask(
    QKMultidayView*, const QKRecordRef&, platform::Pasteboard&)
{
    return false;
}
bool LWCalendarViewController::monthViewWriteEvent(
    QKMonthView*, const QKRecordRef&, const QDateTime&, platform::Pasteboard&)
{
    return false;
}
bool LWCalendarViewController::monthViewWriteTask(QKMonthView*, const QKRecordRef&, platform::Pasteboard&)
{
    return false;
}
QKCalendarDropValidation LWCalendarViewController::multidayViewPreValidateDrop(
    QKMultidayView*, const QMimeData&, const QDateTime&, bool)
{
    return {};
}
QKCalendarDropValidation LWCalendarViewController::monthViewPreValidateDrop(
    QKMonthView*, const QMimeData&, const QDateTime&)
{
    return {};
}
bool LWCalendarViewController::multidayViewFinalizeDropOfEvent(
    QKMultidayView*, const QKRecordRef&, const QDateTime&, bool)
{
    return false;
}
bool LWCalendarViewController::monthViewFinalizeDropOfEvent(
    QKMonthView*, const QKRecordRef&, const QDateTime&, bool)
{
    return false;
}
bool LWCalendarViewController::multidayViewWritePasteboardToEvent(
    QKMultidayView*, const QMimeData&, const QKRecordRef&)
{
    return false;
}
bool LWCalendarViewController::multidayViewWritePasteboardToTask(
    QKMultidayView*, const QMimeData&, const QKRecordRef&)
{
    return false;
}
bool LWCalendarViewController::monthViewWritePasteboardToEvent(
    QKMonthView*, const QMimeData&, const QKRecordRef&)
{
    return false;
}
bool LWCalendarViewController::monthViewWritePasteboardToTask(
    QKMonthView*, const QMimeData&, const QKRecordRef&)
{
    return false;
}
QKRecordRef LWCalendarViewController::multidayViewDuplicateCalendarEvent(QKMultidayView*, const QKRecordRef&)
{
    return {};
}
QKRecordRef LWCalendarViewController::multidayViewDuplicateCalendarTask(QKMultidayView*, const QKRecordRef&)
{
    return {};
}
bool LWCalendarViewController::multidayViewShouldAllowDragOfEvent(QKMultidayView*, const QKRecordRef&)
{
    return true;
}
bool LWCalendarViewController::multidayViewShouldAllowDragOfTask(QKMultidayView*, const QKRecordRef&)
{
    return true;
}
bool LWCalendarViewController::multidayViewModifyEvent(QKMultidayView*, const QKRecordRef&, const QDateTime&,
    const QDateTime&, const QDateTime&, const std::optional<QString>&)
{
    return false;
}
bool LWCalendarViewController::multidayViewModifyTask(QKMultidayView*, const QKRecordRef&, const QDateTime&,
    const QDateTime&, const QDateTime&, const std::optional<QString>&, std::optional<int>)
{
    return false;
}
bool LWCalendarViewController::monthViewModifyEvent(QKMonthView*, const QKRecordRef&, const QDateTime&,
    const QDateTime&, const QDateTime&, const std::optional<QString>&)
{
    return false;
}
bool LWCalendarViewController::monthViewModifyTask(QKMonthView*, const QKRecordRef&, const QDateTime&,
    const QDateTime&, const QDateTime&, const std::optional<QString>&, std::optional<int>)
{
    return false;
}
void LWCalendarViewController::mvModifyRecurringEventSheetDidEnd(int)
{
}
void LWCalendarViewController::mvModifyRecurringTasksSheetDidEnd(int)
{
}

void LWCalendarViewController::deleteSheetDidEnd(int)
{
}
void LWCalendarViewController::deleteRecurringRecordSheetDidEnd(int)
{
}
