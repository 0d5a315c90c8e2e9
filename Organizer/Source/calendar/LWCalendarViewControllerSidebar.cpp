// The calendar tab's sidebar: libraries, groups and calendars with their
// check boxes, the selection and the tab state of the outline.
#include "Organizer/Source/calendar/LWCalendarViewController.h"

#include "Organizer/Source/calendar-exchange/LWCalendarPublishSubscribeUpdater.h"
#include "Organizer/Source/calendar/LWMiniCalendarMatrix.h"
#include "Organizer/Source/shell/controls/LWBackgroundlessButtonCell.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMonthView.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMultidayView.h"
#include "frameworks/QKAppKit/QKGradientOutlineView.h"
#include "frameworks/QKAppKit/QKProgressIndicatorCell.h"
#include "frameworks/QKAppKit/QKProgressIndicatorCellAnimation.h"
#include "frameworks/QKDataModel/QKCalendarSearchSession.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarGroup.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/SegmentedControl.h"
#include "platform/graphics/ImageResources.h"

#include <QSet>

namespace {

const QString calendarTableEnabledColumn = QStringLiteral("enabled");
const QString calendarTableTitleColumn = QStringLiteral("calendar");
const QString calendarTableStatusColumn = QStringLiteral("status");

// The outline passes items around as untyped pointers. The cast holds because child() hands out
// nothing but LWCalendarTableItem pointers. It does not check for null, so callers must.
const LWCalendarTableItem* calendarTableItem(platform::OutlineItem item)
{
    return static_cast<const LWCalendarTableItem*>(item);
}

// Library rows are identified by their library, groups and calendars by their record. The item
// must have the matching pointer set. These ids are what the saved expansion and selection are
// made of.
QString calendarTableItemID(const LWCalendarTableItem& item)
{
    return item.kind == LWCalendarTableItem::Library ? item.library->persistentLibraryID()
                                                     : item.record->uniqueId();
}

// A null record or one of another class gives an empty title, as both casts then fail.
QString calendarTableRecordTitle(const QKRecordRef& record)
{
    if (const auto calendar = std::dynamic_pointer_cast<QKDMCalendar>(record))
        return calendar->title();
    if (const auto group = std::dynamic_pointer_cast<QKDMCalendarGroup>(record))
        return group->title();
    return {};
}

} // namespace

// Items are kept by id and reused across reloads, because the outline and the spinner animation
// know a row by its address. A fresh object for each reload would lose the expanded state and
// leave running spinners tied to old rows. A new object is made only for an unknown id or one
// whose kind has changed.
std::shared_ptr<LWCalendarTableItem> LWCalendarViewController::calendarTableItemFor(
    const QString& id, LWCalendarTableItem::Kind kind)
{
    // Looking up an unknown id inserts an empty entry, and the reference lets the new item be
    // stored straight into it.
    std::shared_ptr<LWCalendarTableItem>& item = _calendarTableItemsById[id];
    if (!item || item->kind != kind)
        item = std::make_shared<LWCalendarTableItem>();
    item->kind = kind;
    // The caller fills the children again, so leftovers from the last reload would show up as
    // duplicates.
    item->children.clear();
    return item;
}

// The tree is rebuilt from the data model in three levels: libraries, then their calendars and
// groups, then the calendars within each group. The outline is told to reload only when the tree
// is complete. Run this after a change to libraries, groups or titles, since rows show the titles
// copied here.
void LWCalendarViewController::reloadCalendarsTable()
{
    QList<QKLibrary*> libraries
        = QKLibraryManager::sharedManager().librariesSupportingModelMask(QKCalendarsModelMask);
    // A library on its way out is still listed by the manager, so it is taken out here.
    libraries.removeAll(_libraryBeingRemoved);
    std::stable_sort(libraries.begin(), libraries.end(), [](QKLibrary* a, QKLibrary* b) {
        const bool aLocal = a == QKLibraryManager::sharedManager().localLibrary();
        const bool bLocal = b == QKLibraryManager::sharedManager().localLibrary();
        // If just one of the two is the local library, that one comes first. Otherwise the names
        // decide by the rules of the user's locale.
        if (aLocal != bLocal)
            return aLocal;
        return a->name().localeAwareCompare(b->name()) < 0;
    });
    // Counting names first shows which ones are shared. Two libraries named Work are both titled
    // WORK followed by their id in brackets, while a single one is just WORK.
    QHash<QString, int> names;
    for (QKLibrary* library : libraries)
        ++names[library->name()];
    _calendarTableRoots.clear();
    for (QKLibrary* library : libraries) {
        const QKRecordList calendars = library->calendars();
        // An empty subscriptions library is not shown.
        if (calendars.isEmpty()
            && library->metaObject()->className() == QByteArrayLiteral("QKSubscriptionsLibrary"))
            continue;
        auto root = calendarTableItemFor(library->persistentLibraryID(), LWCalendarTableItem::Library);
        root->library = library;
        // A library row has no record, and code that walks the rows relies on that to tell it from
        // a calendar or group.
        root->record.reset();
        root->title = names.value(library->name()) > 1
            ? QStringLiteral("%1 (%2)").arg(library->name(), library->persistentLibraryID()).toUpper()
            : library->name().toUpper();
        // Calendars that belong to a group appear only beneath it, so their ids are collected to
        // keep them off the top level. Both sides are put in lower case, so ids that differ only
        // in case still match.
        QSet<QString> grouped;
        const QKRecordList groups = library->recordsOfClass(QStringLiteral("QKDMCalendarGroup"));
        for (const QKRecordRef& group : groups)
            for (const QString& id : group->memberIds(QStringLiteral("calendars")))
                grouped.insert(id.toLower());
        const QStringList order = library->calendarOrder();
        QKRecordList topLevel;
        for (const QKRecordRef& calendar : calendars)
            if (!grouped.contains(calendar->uniqueId().toLower()))
                topLevel.append(calendar);
        // A calendar missing from the stored order gets the order's size as its position and so
        // lands after the known ones. With the order A, B and the calendars D, C, B, A the
        // positions are 2, 2, 1, 0, giving A, B, D, C: the stable sort keeps D before C.
        std::stable_sort(
            topLevel.begin(), topLevel.end(), [&order](const QKRecordRef& a, const QKRecordRef& b) {
                const qsizetype ia = order.indexOf(a->uniqueId());
                const qsizetype ib = order.indexOf(b->uniqueId());
                return (ia < 0 ? order.size() : ia) < (ib < 0 ? order.size() : ib);
            });
        // Groups are added after the sort, so they follow the loose calendars and keep the order
        // in which the library returned them.
        topLevel += groups;
        for (const QKRecordRef& record : topLevel) {
            const bool isGroup = std::dynamic_pointer_cast<QKDMCalendarGroup>(record) != nullptr;
            auto child = calendarTableItemFor(
                record->uniqueId(), isGroup ? LWCalendarTableItem::Group : LWCalendarTableItem::Calendar);
            child->library = library;
            child->record = record;
            // The parent is a plain pointer because the parent's child list already owns this
            // item. Shared ownership in both directions would keep the pair alive for good.
            child->parent = root.get();
            child->title = calendarTableRecordTitle(record);
            if (isGroup)
                for (const QKRecordRef& calendar :
                    std::static_pointer_cast<QKDMCalendarGroup>(record)->calendars()) {
                    // The calendars within a group come from the group itself, in its own order.
                    // The library's calendar order is not applied to them.
                    auto member = calendarTableItemFor(calendar->uniqueId(), LWCalendarTableItem::Calendar);
                    member->library = library;
                    member->record = calendar;
                    member->parent = child.get();
                    member->title = calendarTableRecordTitle(calendar);
                    child->children.append(member);
                }
            root->children.append(child);
        }
        _calendarTableRoots.append(root);
    }
    // The tree may be built before the outline exists. It then waits in the roots until the
    // outline asks for it.
    if (_calendarsTable)
        _calendarsTable->reloadData();
}

int LWCalendarViewController::numberOfChildrenOfItem(
    platform::OutlineView* outlineView, platform::OutlineItem item)
{
    if (outlineView != _calendarsTable)
        return 0;
    // No item stands for the invisible root, whose children are the libraries.
    return int(item ? calendarTableItem(item)->children.size() : _calendarTableRoots.size());
}

platform::OutlineItem LWCalendarViewController::child(
    platform::OutlineView* outlineView, int index, platform::OutlineItem item)
{
    if (outlineView != _calendarsTable)
        return nullptr;
    const auto& children = item ? calendarTableItem(item)->children : _calendarTableRoots;
    // The outline gets a bare pointer. The tree and the table of items by id keep the object
    // alive, and an index out of range gives null.
    return index >= 0 && index < children.size() ? children.at(index).get() : nullptr;
}

bool LWCalendarViewController::isItemExpandable(
    platform::OutlineView* outlineView, platform::OutlineItem item)
{
    if (outlineView != _calendarsTable || !item)
        return false;
    const LWCalendarTableItem* entry = calendarTableItem(item);
    // A group can be opened even when empty, whereas a library can only be opened once it has
    // something to show.
    return entry->kind == LWCalendarTableItem::Group
        || (entry->kind == LWCalendarTableItem::Library && !entry->children.isEmpty());
}

QVariant LWCalendarViewController::objectValue(
    platform::OutlineView* outlineView, platform::TableColumn* column, platform::OutlineItem item)
{
    if (outlineView != _calendarsTable || !item || !column)
        return {};
    // The state is 1 for checked, 0 for unchecked and -1 for a mixture below a library or group.
    if (column->identifier() == calendarTableEnabledColumn)
        return checkStateOfItem(calendarTableItem(item));
    if (column->identifier() == calendarTableTitleColumn)
        return calendarTableItem(item)->title;
    if (column->identifier() == calendarTableStatusColumn)
        return statusOfTableItem(calendarTableItem(item)).cell == LWCalendarLibraryStatus::Spinner
            ? QVariant(true)
            : QVariant();
    return {};
}

// Handles both a click on a check box and a finished title edit. Check states take effect at once,
// while a new title goes into the record now and is saved to the library later.
void LWCalendarViewController::setObjectValue(platform::OutlineView* outlineView, const QVariant& value,
    platform::TableColumn* column, platform::OutlineItem item)
{
    if (outlineView != _calendarsTable || !item || !column)
        return;
    const LWCalendarTableItem* entry = calendarTableItem(item);
    if (column->identifier() == calendarTableEnabledColumn) {
        // Any value but 0 checks the row, so the mixed state of -1 turns everything below it on.
        setCheckStateOfItem(entry, value.toInt() != 0);
        return;
    }
    if (column->identifier() != calendarTableTitleColumn || entry->kind == LWCalendarTableItem::Library)
        return;
    const QString title = value.toString();
    // An empty or unchanged title is dropped here, which spares a needless save and reload.
    if (title.isEmpty() || title == calendarTableRecordTitle(entry->record))
        return;
    if (const auto calendar = std::dynamic_pointer_cast<QKDMCalendar>(entry->record))
        calendar->setTitle(title);
    else if (const auto group = std::dynamic_pointer_cast<QKDMCalendarGroup>(entry->record))
        group->setTitle(title);
    // Stored on the next pass: the outline is still committing the edit and a
    // reload now would take the edited row from under it.
    const QKRecordRef record = entry->record;
    // The queued call holds its own reference to the record rather than the row item, so the
    // record stays alive until the call runs. With the controller as its context, the call is
    // discarded if the controller is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this, record] {
            // A record that no longer has a library is not saved. The table is reloaded in that
            // case too, and also after a failed save, once the error has been presented.
            if (QKLibrary* library = record->library()) {
                library->updateRecord(record);
                platform::Error error;
                if (!library->save(&error))
                    platform::Alert::presentError(error);
            }
            reloadCalendarsTable();
        },
        Qt::QueuedConnection);
}

void LWCalendarViewController::willDisplayCell(platform::OutlineView* outlineView,
    platform::CellDisplay& cell, platform::TableColumn* column, platform::OutlineItem item)
{
    if (outlineView != _calendarsTable || !item || !column)
        return;
    // The state is worked out again for each drawing, so a library's or group's box follows the
    // calendars below it without being stored anywhere.
    if (column->identifier() == calendarTableEnabledColumn)
        cell.value = checkStateOfItem(calendarTableItem(item));
}

bool LWCalendarViewController::shouldEditTableColumn(
    platform::OutlineView* outlineView, platform::TableColumn*, platform::OutlineItem item)
{
    return outlineView == _calendarsTable && item
        && calendarTableItem(item)->kind == LWCalendarTableItem::Calendar;
}

// Group here is the outline's word for a heading row: it is true for libraries and false for
// calendar groups.
bool LWCalendarViewController::isGroupItem(platform::OutlineView* outlineView, platform::OutlineItem item)
{
    return outlineView == _calendarsTable && item
        && calendarTableItem(item)->kind == LWCalendarTableItem::Library;
}

LWCalendarLibraryStatus::RowStatus LWCalendarViewController::statusOfTableItem(
    const LWCalendarTableItem* item) const
{
    // With no item, or with a group, the result is a default status without a cell to show.
    if (!item)
        return {};
    switch (item->kind) {
    case LWCalendarTableItem::Library:
        return item->library ? LWCalendarLibraryStatus::statusOfLibrary(*item->library)
                             : LWCalendarLibraryStatus::RowStatus();
    case LWCalendarTableItem::Calendar:
        // A calendar's status depends on two passing conditions besides its library: whether the
        // updater is working on that calendar, and whether a search is still querying. The second
        // is the same for every calendar row.
        return LWCalendarLibraryStatus::statusOfCalendar(item->library, item->record,
            item->record
                && LWCalendarPublishSubscribeUpdater::sharedUpdater().isUpdatingCalendar(
                    item->record->uniqueId()),
            _searchSession && _searchSession->isQuerying());
    case LWCalendarTableItem::Group:
        break;
    }
    return {};
}

// There is one button cell per library, made on first use and set up again on each call with the
// image and action of the status passed in. The table of cells owns it, so the caller must not
// delete the returned pointer.
LWBackgroundlessButtonCell* LWCalendarViewController::statusButtonCell(
    QKLibrary* library, const LWCalendarLibraryStatus::RowStatus& status)
{
    std::shared_ptr<LWBackgroundlessButtonCell>& cell = _statusButtonCells[library->persistentLibraryID()];
    if (!cell)
        cell = std::make_shared<LWBackgroundlessButtonCell>();
    cell->setImage(platform::imageNamed(status.imageName));
    // The click may come long after this call. The guarded pointer turns null if the library is
    // deleted by then, and the action is copied because the status is only borrowed for the
    // duration of the call.
    const QPointer<QKLibrary> target(library);
    const LWCalendarLibraryStatus::Action action = status.action;
    cell->setAction([this, target, action](const QModelIndex&) {
        if (!target)
            return;
        switch (action) {
        case LWCalendarLibraryStatus::DisplayConnectError:
            displayConnectError(target);
            break;
        case LWCalendarLibraryStatus::DisplayFetchError:
            displayFetchError(target);
            break;
        case LWCalendarLibraryStatus::DisplaySaveError:
            displaySaveError(target);
            break;
        case LWCalendarLibraryStatus::DisplayOnlineError:
            displayOnlineError(target);
            break;
        case LWCalendarLibraryStatus::OfferToGoOnline:
            offerToGoOnline(target);
            break;
        case LWCalendarLibraryStatus::NoAction:
            break;
        }
    });
    return cell.get();
}

// Picks the cell for the status column: the shared spinner, the library's button or, with null, no
// special cell. It also starts and stops the spinning of each row as a side effect, as rows are
// asked for their cells.
QAbstractItemDelegate* LWCalendarViewController::dataCellForTableColumn(
    platform::OutlineView* outlineView, platform::TableColumn* column, platform::OutlineItem item)
{
    if (outlineView != _calendarsTable || !column || column->identifier() != calendarTableStatusColumn
        || !item)
        return nullptr;
    const LWCalendarTableItem* entry = calendarTableItem(item);
    const LWCalendarLibraryStatus::RowStatus status = statusOfTableItem(entry);
    if (status.cell == LWCalendarLibraryStatus::Spinner) {
        // All spinning rows share this one cell, made when first needed and owned by the
        // controller as its parent.
        if (!_spinnerCell) {
            auto* spinner = new QKProgressIndicatorCell(_spinnerAnimation, this);
            spinner->setDisplayedWhenStopped(false);
            _spinnerCell = spinner;
        }
        // Each row is registered with the animation only once, however often it is drawn. Every
        // step of the animation then repaints the outline, which asks for the cells again.
        if (!_spinnerAnimation->hasCellForItem(entry))
            _spinnerAnimation->addCell(entry, [this](int) {
                if (_calendarsTable)
                    _calendarsTable->viewport()->update();
            });
        // The animation is shared as well, so it is started only if no other row has already set
        // it going.
        if (!_spinnerAnimation->isAnimating())
            _spinnerAnimation->startAnimation();
        return _spinnerCell;
    }
    // The row no longer spins.
    _spinnerAnimation->removeCellForItem(entry);
    if (status.cell == LWCalendarLibraryStatus::Button && entry->library)
        return statusButtonCell(entry->library, status);
    return nullptr;
}

void LWCalendarViewController::outlineViewSelectionIsChanging(platform::OutlineView*)
{
}

void LWCalendarViewController::outlineViewSelectionDidChange(platform::OutlineView* outlineView)
{
    if (!outlineView || outlineView != _calendarsTable)
        return;
    const LWCalendarTableItem* selected = selectedItem();
    // With nothing selected the remembered id is left alone, so a restored selection can wait for
    // its row to appear. Selecting a group empties it, as a group is not remembered.
    if (selected)
        _selectedCalendarTableItemID
            = selected->kind != LWCalendarTableItem::Group ? calendarTableItemID(*selected) : QString();
    // Worked out once and applied to the controls of all five views, so switching views does not
    // show outdated buttons. Segment 0 adds a calendar and segment 1 acts on the selected one.
    const bool canAdd = canAddCalendar();
    const bool canChange = canRenameDeleteOrGetInfoOnCalendar();
    for (platform::SegmentedControl* control : { _dayViewCalendarSegmentedControl,
             _weekViewCalendarSegmentedControl, _monthViewCalendarSegmentedControl,
             _yearViewCalendarSegmentedControl, _listViewCalendarSegmentedControl }) {
        if (!control)
            continue;
        control->setEnabled(canAdd, 0);
        control->setEnabled(canChange, 1);
    }
    viewCalendarMayHaveChanged();
    updateTabLabel();
    updateStatusLine();
}

bool LWCalendarViewController::textShouldEndEditing(const QString& text)
{
    // Editing cannot end on an empty title. setObjectValue refuses one as well.
    return !text.isEmpty();
}

const LWCalendarTableItem* LWCalendarViewController::selectedItem() const
{
    // The selected row is negative when nothing is selected.
    if (!_calendarsTable || _calendarsTable->selectedRow() < 0)
        return nullptr;
    return calendarTableItem(_calendarsTable->itemAtRow(_calendarsTable->selectedRow()));
}

// Empty unless a calendar row is selected and the view is one from day to list. The journal view
// therefore has no selected calendar, even while a row is highlighted.
std::shared_ptr<QKDMCalendar> LWCalendarViewController::selectedCalendar() const
{
    const LWCalendarTableItem* item = selectedItem();
    if (!item || item->kind != LWCalendarTableItem::Calendar || _viewType < LWCalendarDayViewType
        || _viewType > LWCalendarListViewType)
        return {};
    return std::dynamic_pointer_cast<QKDMCalendar>(item->record);
}

std::shared_ptr<QKDMCalendarGroup> LWCalendarViewController::selectedGroup() const
{
    const LWCalendarTableItem* item = selectedItem();
    return item && item->kind == LWCalendarTableItem::Group
        ? std::dynamic_pointer_cast<QKDMCalendarGroup>(item->record)
        : nullptr;
}

// The journal always belongs to the local library. In the other views the selected row decides,
// whatever its kind, and without a selection there is no library.
QKLibrary* LWCalendarViewController::selectedLibrary() const
{
    if (_viewType == LWCalendarJournalViewType)
        return localLibrary();
    if (_viewType < LWCalendarDayViewType || _viewType > LWCalendarListViewType)
        return nullptr;
    const LWCalendarTableItem* item = selectedItem();
    return item ? item->library : nullptr;
}

// Differs from selectedLibrary in one case: with nothing selected it falls back to the local
// library, so that there is still somewhere to add a calendar.
QKLibrary* LWCalendarViewController::selectedAddressBook() const
{
    if (_viewType == LWCalendarJournalViewType)
        return localLibrary();
    if (_viewType < LWCalendarDayViewType || _viewType > LWCalendarListViewType)
        return nullptr;
    const LWCalendarTableItem* item = selectedItem();
    return item ? item->library : localLibrary();
}

QKLibrary* LWCalendarViewController::localLibrary() const
{
    return QKLibraryManager::sharedManager().localLibrary();
}

bool LWCalendarViewController::canAddCalendar() const
{
    const QKLibrary* library = selectedAddressBook();
    // Adding needs administrator rights on the library. With nothing selected, the rights on the
    // local library decide.
    return library && library->isAdmin();
}

bool LWCalendarViewController::canRenameDeleteOrGetInfoOnCalendar() const
{
    const LWCalendarTableItem* item = selectedItem();
    // Needs the same rights as adding, plus a selected calendar or group. A library row is not
    // enough.
    return canAddCalendar() && item && item->kind != LWCalendarTableItem::Library;
}

// Selects the first row from the top that stands for the calendar. Records are compared by id, so
// another object for the same calendar is found too. Without a match the selection stays as it is.
void LWCalendarViewController::selectCalendar(const QKRecordRef& calendar)
{
    if (!_calendarsTable || !calendar)
        return;
    for (int row = 0; row < _calendarsTable->numberOfRows(); ++row) {
        const LWCalendarTableItem* item = calendarTableItem(_calendarsTable->itemAtRow(row));
        bool found = item->record && item->record->uniqueId() == calendar->uniqueId();
        // The children of a collapsed row have no rows of their own. If the calendar is directly
        // below such a row, the collapsed row is selected in its place.
        if (!found && !_calendarsTable->isItemExpanded(item))
            for (const auto& child : item->children)
                found = found || (child->record && child->record->uniqueId() == calendar->uniqueId());
        if (found) {
            _calendarsTable->selectRowIndexes({ row });
            return;
        }
    }
}

// Walks down from any kind of row and collects the calendars beneath it; a calendar row gives just
// itself. Libraries and groups are only passed through. The item must not be null.
void LWCalendarViewController::calendarsOfItem(const LWCalendarTableItem* item, QKRecordList* calendars) const
{
    if (item->kind == LWCalendarTableItem::Calendar) {
        calendars->append(item->record);
        return;
    }
    for (const auto& child : item->children)
        calendarsOfItem(child.get(), calendars);
}

// Counts the checked calendars below the row. Of three calendars, three checked give 1, none gives
// 0 and two give -1. An empty group has 0 of 0 checked and so counts as checked, since the first
// test is met before the second is reached.
int LWCalendarViewController::checkStateOfItem(const LWCalendarTableItem* item) const
{
    QKRecordList calendars;
    calendarsOfItem(item, &calendars);
    qsizetype on = 0;
    for (const QKRecordRef& calendar : calendars)
        on += calendarIsChecked(calendar) ? 1 : 0;
    if (on == calendars.size())
        return 1;
    return on == 0 ? 0 : -1;
}

// Checking a library or group writes the state into each calendar below it, as the row has no
// state of its own. Individual choices made there earlier are overwritten.
void LWCalendarViewController::setCheckStateOfItem(const LWCalendarTableItem* item, bool checked)
{
    QKRecordList calendars;
    calendarsOfItem(item, &calendars);
    for (const QKRecordRef& calendar : calendars)
        _checkedStateOfCalendars.insert(calendar->uniqueId(), checked);
    // One click can change other boxes too, those of the parents and the children, so the whole
    // outline is reloaded.
    if (_calendarsTable)
        _calendarsTable->reloadData();
    if (_dayView) {
        // Of the three grids only the one on show is reloaded here.
        if (_viewType == LWCalendarDayViewType)
            _dayViewMultidayView->reloadData();
        else if (_viewType == LWCalendarWeekViewType)
            _weekViewMultidayView->reloadData();
        else if (_viewType == LWCalendarMonthViewType)
            _monthViewMonthView->reloadData();
    }
    loadUIForCurrentDay();
}

QVariant LWCalendarViewController::uniqueIDsOfExpandedCalendarTableItems() const
{
    // Before the outline exists, the list waiting to be applied is returned, so saving at that
    // point does not lose it. An empty waiting list counts as no value, whereas an outline with
    // nothing expanded gives a valid empty list.
    if (!_calendarsTable)
        return _expandedCalendarTableItemIDs.isEmpty() ? QVariant() : QVariant(_expandedCalendarTableItemIDs);
    QStringList ids;
    for (int row = 0; row < _calendarsTable->numberOfRows(); ++row) {
        const LWCalendarTableItem* item = calendarTableItem(_calendarsTable->itemAtRow(row));
        if (_calendarsTable->isItemExpanded(item))
            ids.append(calendarTableItemID(*item));
    }
    return ids;
}

void LWCalendarViewController::expandCalendarTableItemsWithUniqueIDs(const QVariant& uniqueIDs)
{
    if (!uniqueIDs.isValid())
        return;
    // Remembered before the check for the outline, so a state restored early is still held for
    // later.
    _expandedCalendarTableItemIDs = uniqueIDs.toStringList();
    if (!_calendarsTable)
        return;
    // The number of rows is read again on each pass. Expanding a library adds rows below it, and a
    // group among them is then reached and expanded in the same loop.
    for (int row = 0; row < _calendarsTable->numberOfRows(); ++row) {
        const LWCalendarTableItem* item = calendarTableItem(_calendarsTable->itemAtRow(row));
        if (_expandedCalendarTableItemIDs.contains(calendarTableItemID(*item)))
            _calendarsTable->expandItem(item);
    }
}

QVariant LWCalendarViewController::uniqueIDOfSelectedCalendarTableItem() const
{
    // A selected group gives no value, in line with the selection handler, which does not remember
    // groups either.
    if (const LWCalendarTableItem* item = selectedItem())
        return item->kind == LWCalendarTableItem::Group ? QVariant() : QVariant(calendarTableItemID(*item));
    // A restored selection whose calendar or library has not appeared yet is kept.
    return _selectedCalendarTableItemID.isEmpty() ? QVariant() : QVariant(_selectedCalendarTableItemID);
}

void LWCalendarViewController::selectCalendarTableItemWithUniqueID(const QVariant& uniqueID)
{
    if (!uniqueID.isValid())
        return;
    // The id is kept even if no row matches it, so uniqueIDOfSelectedCalendarTableItem can still
    // return it while nothing is selected.
    _selectedCalendarTableItemID = uniqueID.toString();
    if (!_calendarsTable)
        return;
    for (int row = 0; row < _calendarsTable->numberOfRows(); ++row) {
        const LWCalendarTableItem* item = calendarTableItem(_calendarsTable->itemAtRow(row));
        if (calendarTableItemID(*item) == _selectedCalendarTableItemID) {
            _calendarsTable->selectRowIndexes({ row });
            outlineViewSelectionIsChanging(_calendarsTable);
            return;
        }
    }
}

// Returns the ids switched off, or no value if there are none. The print window and the saved
// state can both be given this list.
QVariant LWCalendarViewController::uniqueIDsOfUncheckedCalendars() const
{
    QStringList ids;
    for (auto it = _checkedStateOfCalendars.cbegin(); it != _checkedStateOfCalendars.cend(); ++it)
        if (!it.value())
            ids.append(it.key());
    // Sorting makes the result depend only on which calendars are unchecked, not on the order in
    // which they were changed.
    ids.sort();
    return ids.isEmpty() ? QVariant() : QVariant(ids);
}

// Only switches calendars off. Those missing from the list keep their state, so it cannot be used
// to check one again. Ids of calendars that are not loaded are stored as well.
void LWCalendarViewController::uncheckCalendarsWithUniqueIDs(const QVariant& uniqueIDs)
{
    const QStringList ids = uniqueIDs.toStringList();
    for (const QString& id : ids)
        _checkedStateOfCalendars.insert(id, false);
    // No value and an empty list both end here, without a needless redraw.
    if (ids.isEmpty())
        return;
    reloadGrids();
    loadUIForCurrentDay();
}
