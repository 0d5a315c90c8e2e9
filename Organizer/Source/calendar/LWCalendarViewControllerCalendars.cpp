// The calendar tab: calendar and group commands, drags in the sidebar and
// the sidebar's library state.
#include "Organizer/Source/calendar/LWCalendarViewController.h"

bool LWCalendarViewController::canPublishSelectedCalendar() const
{
    return false;
}
bool LWCalendarViewController::canUnpublishSelectedCalendar() const
{
    return false;
}
void LWCalendarViewController::calendarSegmentClicked(int)
{
}
void LWCalendarViewController::addNewCalendar()
{
}
void LWCalendarViewController::addNewCalendarGroup()
{
}
void LWCalendarViewController::renameCalendar()
{
}
void LWCalendarViewController::deleteCalendar()
{
}
void LWCalendarViewController::getCalendarInfo()
{
}
void LWCalendarViewController::publishSelectedCalendar()
{
}
void LWCalendarViewController::unpublishSelectedCalendar()
{
}
void LWCalendarViewController::refreshSelectedItem()
{
}
void LWCalendarViewController::importCalendars(const QList<std::shared_ptr<QKDMCalendar>>&)
{
}
void LWCalendarViewController::offerToGoOnline(QKLibrary*)
{
}
void LWCalendarViewController::displayOnlineError(QKLibrary*)
{
}
void LWCalendarViewController::displaySaveError(QKLibrary*)
{
}
void LWCalendarViewController::displayFetchError(QKLibrary*)
{
}
void LWCalendarViewController::displayConnectError(QKLibrary*)
{
}
void LWCalendarViewController::newCalOrGroupSheetDidEnd(int)
{
}
void LWCalendarViewController::newEventOrTaskCalendarSheetDidEnd(int)
{
}
void LWCalendarViewController::calInspectorWindowSheetDidEnd(int)
{
}
void LWCalendarViewController::removeCalendarsSheetDidEnd(int)
{
}
bool LWCalendarViewController::outlineViewWriteItems(
    platform::OutlineView*, const QList<platform::OutlineItem>&, platform::Pasteboard&)
{
    return false;
}
int LWCalendarViewController::outlineViewValidateDrop(
    platform::OutlineView*, const QMimeData&, platform::OutlineItem, int)
{
    return 0;
}
bool LWCalendarViewController::outlineViewAcceptDrop(
    platform::OutlineView*, const QMimeData&, platform::OutlineItem, int)
{
    return false;
}
void LWCalendarViewController::showOrHideStatusTableColumn()
{
}
void LWCalendarViewController::observeValueForKeyPath(const QString&, QKLibrary*, const QVariant&)
{
}
void LWCalendarViewController::addressBookWasAddedOrRemoved(QKLibrary*)
{
}
void LWCalendarViewController::publishSubscribeCalendarWillUpdate(const QKRecordRef&)
{
}
void LWCalendarViewController::publishSubscribeCalendarDidUpdate(const QKRecordRef&)
{
}
