// The calendar tab's sidebar: libraries, groups and calendars with their
// check boxes, the selection and the tab state of the outline.
#include "Organizer/Source/calendar/LWCalendarViewController.h"

#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarGroup.h"

QKLibrary* LWCalendarViewController::selectedLibrary() const
{
    return nullptr;
}

int LWCalendarViewController::numberOfChildrenOfItem(platform::OutlineView*, platform::OutlineItem)
{
    return 0;
}
platform::OutlineItem LWCalendarViewController::child(platform::OutlineView*, int, platform::OutlineItem)
{
    return nullptr;
}
bool LWCalendarViewController::isItemExpandable(platform::OutlineView*, platform::OutlineItem)
{
    return false;
}
QVariant LWCalendarViewController::objectValue(
    platform::OutlineView*, platform::TableColumn*, platform::OutlineItem)
{
    return {};
}
void LWCalendarViewController::setObjectValue(
    platform::OutlineView*, const QVariant&, platform::TableColumn*, platform::OutlineItem)
{
}
void LWCalendarViewController::willDisplayCell(
    platform::OutlineView*, platform::CellDisplay&, platform::TableColumn*, platform::OutlineItem)
{
}
bool LWCalendarViewController::shouldEditTableColumn(
    platform::OutlineView*, platform::TableColumn*, platform::OutlineItem)
{
    return false;
}
bool LWCalendarViewController::isGroupItem(platform::OutlineView*, platform::OutlineItem)
{
    return false;
}
QAbstractItemDelegate* LWCalendarViewController::dataCellForTableColumn(
    platform::OutlineView*, platform::TableColumn*, platform::OutlineItem)
{
    return nullptr;
}
void LWCalendarViewController::outlineViewSelectionDidChange(platform::OutlineView*)
{
}
void LWCalendarViewController::outlineViewSelectionIsChanging(platform::OutlineView*)
{
}
bool LWCalendarViewController::textShouldEndEditing(const QString&)
{
    return true;
}
const LWCalendarTableItem* LWCalendarViewController::selectedItem() const
{
    return nullptr;
}
std::shared_ptr<QKDMCalendar> LWCalendarViewController::selectedCalendar() const
{
    return {};
}
std::shared_ptr<QKDMCalendarGroup> LWCalendarViewController::selectedGroup() const
{
    return {};
}
QKLibrary* LWCalendarViewController::selectedAddressBook() const
{
    return nullptr;
}
QKLibrary* LWCalendarViewController::localLibrary() const
{
    return nullptr;
}
bool LWCalendarViewController::canAddCalendar() const
{
    return false;
}
bool LWCalendarViewController::canRenameDeleteOrGetInfoOnCalendar() const
{
    return false;
}
void LWCalendarViewController::selectCalendar(const QKRecordRef&)
{
}
void LWCalendarViewController::reloadCalendarsTable()
{
}
int LWCalendarViewController::checkStateOfItem(const LWCalendarTableItem*) const
{
    return 1;
}
void LWCalendarViewController::setCheckStateOfItem(const LWCalendarTableItem*, bool)
{
}

QVariant LWCalendarViewController::uniqueIDsOfExpandedCalendarTableItems() const
{
    return _expandedCalendarTableItemIDs.isEmpty() ? QVariant() : QVariant(_expandedCalendarTableItemIDs);
}
void LWCalendarViewController::expandCalendarTableItemsWithUniqueIDs(const QVariant& uniqueIDs)
{
    _expandedCalendarTableItemIDs = uniqueIDs.toStringList();
}
QVariant LWCalendarViewController::uniqueIDOfSelectedCalendarTableItem() const
{
    return _selectedCalendarTableItemID.isEmpty() ? QVariant() : QVariant(_selectedCalendarTableItemID);
}
void LWCalendarViewController::selectCalendarTableItemWithUniqueID(const QVariant& uniqueID)
{
    _selectedCalendarTableItemID = uniqueID.toString();
}
QVariant LWCalendarViewController::uniqueIDsOfUncheckedCalendars() const
{
    QStringList ids;
    for (auto it = _checkedStateOfCalendars.cbegin(); it != _checkedStateOfCalendars.cend(); ++it)
        if (!it.value())
            ids.append(it.key());
    ids.sort();
    return ids.isEmpty() ? QVariant() : QVariant(ids);
}
void LWCalendarViewController::uncheckCalendarsWithUniqueIDs(const QVariant& uniqueIDs)
{
    for (const QString& id : uniqueIDs.toStringList())
        _checkedStateOfCalendars.insert(id, false);
}
