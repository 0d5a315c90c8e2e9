/*
 * Fills and controls an outline of contact libraries and their groups, acting as its data source
 * and delegate. The outline knows its rows by raw pointers to LWGroupOutlineItem objects, which
 * are owned here in two tables and a pool, so a library or group keeps the same pointer across
 * reloads. Children and status are read from the libraries at each request and never cached.
 * Renames and group drops go through LWContactGroupEditing, while dropped people are passed to
 * _peopleDropHandler. Library state changes become visible through showOrHideStatusTableColumn,
 * and structural changes through reload.
 */
#include "Organizer/Source/contacts/LWContactGroupOutline.h"

#include "Organizer/Source/contacts/LWContactGroupEditing.h"
#include "Organizer/Source/shell/controls/LWBackgroundlessButtonCell.h"
#include "frameworks/QKAppKit/QKProgressIndicatorCell.h"
#include "frameworks/QKDataModel/QKDAVLibrary.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKRecordPasteboard.h"
#include "frameworks/QKDataModel/QKSmartGroup.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/DragSession.h"
#include "platform/foundation/StringTable.h"
#include "platform/graphics/ImageResources.h"

#include <QPainter>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>

const QString LWContactGroupOutline::groupColumnIdentifier = QStringLiteral("group");
const QString LWContactGroupOutline::statusColumnIdentifier = QStringLiteral("status");

LWContactGroupOutline::LWContactGroupOutline(platform::OutlineView* outline)
    : _outline(outline)
    , _groupImage(platform::imageNamed(QStringLiteral("Group16")))
    , _allGroupImage(platform::imageNamed(QStringLiteral("AllGroup16")))
    , _smartGroupImage(platform::imageNamed(QStringLiteral("SmartGroup")))
{
    // The status column of a failing or offline library is a button; its
    // alert runs after the click, outside the outline's mouse handling.
    _outline->setCellClickHandler([this](platform::TableColumn* column, platform::OutlineItem item) {
        const LWGroupOutlineItem* row = itemOf(item);
        if (column->identifier() != statusColumnIdentifier || row->kind != LWGroupOutlineItem::Library
            || accountAlertForLibrary(*row->library) == AccountAlert::None)
            return false;
        // The library may be deleted between the click and the timer, hence the guarded pointer.
        // With the outline as context, the timer's call is dropped if the outline goes first.
        QTimer::singleShot(0, _outline, [library = QPointer<QKLibrary>(row->library)] {
            if (library)
                runAccountAlert(library);
        });
        return true;
    });
}

LWContactGroupOutline::~LWContactGroupOutline()
{
    // The outline may already be gone. If it is not, it must stop calling into this object, which
    // its click handler, delegate and data source would otherwise still do.
    if (_outline) {
        _outline->setCellClickHandler(nullptr);
        _outline->setDelegate(nullptr);
        _outline->setDataSource(nullptr);
    }
}

QList<QKLibrary*> LWContactGroupOutline::contactLibraries()
{
    QList<QKLibrary*> libraries;
    for (QKLibrary* library : QKLibraryManager::sharedManager().librariesSupportingModelMask(1))
        if (library)
            libraries.append(library);
    return libraries;
}

// The persistent id is added just when another library has the same name, and the whole title is
// put in capitals. A lone "Work" gives "WORK"; two of them with the ids a1 and b2 give "WORK (A1)"
// and "WORK (B2)".
QString LWContactGroupOutline::libraryTitle(QKLibrary* library, const QList<QKLibrary*>& libraries)
{
    const int sameName = int(std::count_if(libraries.begin(), libraries.end(),
        [library](QKLibrary* other) { return other != library && other->name() == library->name(); }));
    const QString title = sameName == 0
        ? library->name()
        : QStringLiteral("%1 (%2)").arg(library->name(), library->persistentLibraryID());
    return title.toUpper();
}

// The heading of a library that is online and free of errors cannot be selected; one that is
// offline or has an error can.
bool LWContactGroupOutline::libraryRowIsSelectable(const QKLibrary& library)
{
    return !library.isOnline() || !library.lastSaveError().isEmpty() || !library.lastOnlineError().isEmpty();
}

// The order of the tests decides. A connected library that is going online or fetching shows as
// busy even with an old error stored, and an offline library with an error shows the error.
LWContactGroupOutline::LibraryStatus LWContactGroupOutline::statusOfLibrary(const QKLibrary& library)
{
    if (library.isConnected() && (library.isGoingOnline() || library.isFetching()))
        return LibraryStatus::Busy;
    if (!library.lastSaveError().isEmpty() || !library.lastOnlineError().isEmpty())
        return LibraryStatus::Error;
    if (!library.isOnline())
        return LibraryStatus::Offline;
    return LibraryStatus::None;
}

// A busy library gets no alert, whatever errors it holds. A save error outranks an online error,
// and the offer to go online remains for a library that is offline without either.
LWContactGroupOutline::AccountAlert LWContactGroupOutline::accountAlertForLibrary(const QKLibrary& library)
{
    const LibraryStatus status = statusOfLibrary(library);
    if (status != LibraryStatus::Error && status != LibraryStatus::Offline)
        return AccountAlert::None;
    if (!library.lastSaveError().isEmpty())
        return AccountAlert::SaveError;
    if (!library.lastOnlineError().isEmpty())
        return AccountAlert::OnlineError;
    return AccountAlert::OfferToGoOnline;
}

void LWContactGroupOutline::runAccountAlert(QKLibrary* library)
{
    // The state is worked out again, because it may have changed since the click; with None no
    // alert appears.
    const AccountAlert which = accountAlertForLibrary(*library);
    const bool server = qobject_cast<QKDAVLibrary*>(library) != nullptr;
    // A path that is not an address with a host is shown whole in its place.
    const QString host
        = QUrl(library->path()).host().isEmpty() ? library->path() : QUrl(library->path()).host();
    const auto text = [](const char* key) { return platform::localizedString(QString::fromUtf8(key), {}); };
    platform::Alert alert;
    switch (which) {
    case AccountAlert::None:
        return;
    case AccountAlert::OfferToGoOnline:
        alert.setMessageText(text("Online Status"));
        alert.setInformativeText(platform::fillPlaceholders(
            text("This account (%@) was manually taken offline. Would you like to take it online now?"),
            { library->name() }));
        alert.addButtonWithTitle(text("Go Online"));
        alert.addButtonWithTitle(text("Stay Offline"));
        if (alert.runModal() == platform::AlertFirstButtonReturn)
            library->goOnlineInBackground();
        return;
    case AccountAlert::OnlineError:
        // Both error alerts are for QKDAVLibrary accounts; for other libraries the click ends here
        // without a message.
        if (!server)
            return;
        alert.setMessageText(platform::fillPlaceholders(text("Cannot connect to %@"), { host }));
        alert.setInformativeText(platform::fillPlaceholders(
            text("The attempt to connect to the remote host failed due to the following error: %@\n\nYou are "
                 "currently working offline. Any changes you make while offline will be uploaded back to the "
                 "server the next time you go online."),
            { library->lastOnlineError() }));
        alert.addButtonWithTitle(text("OK"));
        alert.addButtonWithTitle(text("Go Online"));
        // Going online is the second button here, after OK, whereas in the offer above it is the
        // first.
        if (alert.runModal() == platform::AlertSecondButtonReturn)
            library->goOnlineInBackground();
        return;
    case AccountAlert::SaveError:
        if (!server)
            return;
        alert.setMessageText(platform::fillPlaceholders(text("Cannot upload changes to %@"), { host }));
        alert.setInformativeText(library->lastSaveError());
        alert.runModal();
        return;
    }
}

void LWContactGroupOutline::showOrHideStatusTableColumn(bool searchRunning)
{
    // Widgets may be touched only in their own thread, so a call from another thread is queued to
    // the outline's thread and starts over there.
    if (QThread::currentThread() != _outline->thread()) {
        QMetaObject::invokeMethod(
            _outline, [this, searchRunning] { showOrHideStatusTableColumn(searchRunning); },
            Qt::QueuedConnection);
        return;
    }
    platform::TableColumn* status = _outline->tableColumnWithIdentifier(statusColumnIdentifier);
    if (!status)
        return;
    // A running search shows the column even when no library has a status to report.
    bool visible = searchRunning;
    for (QKLibrary* library : contactLibraries())
        visible = visible || statusOfLibrary(*library) != LibraryStatus::None;
    _outline->setTableColumnHidden(status, !visible);
    // Kept apart from visible: an error or an offline library needs the column but no animation.
    bool busy = false;
    for (QKLibrary* library : contactLibraries())
        busy = busy || statusOfLibrary(*library) == LibraryStatus::Busy;
    // Starting an active timer would restart its interval, so frequent calls could hold the
    // animation back.
    if (busy && !isSpinnerAnimating()) {
        if (!_spinnerTimer) {
            _spinnerTimer = std::make_unique<QTimer>();
            _spinnerTimer->setInterval(83);
            QObject::connect(_spinnerTimer.get(), &QTimer::timeout, _outline, [this] {
                // The 12 frames run from 0 to 11 and wrap around; at 83 ms each, one turn takes
                // 996 ms, about a second. The tick just repaints, and willDisplayCell picks the
                // image for the frame.
                _spinnerFrame = (_spinnerFrame + 1) % 12;
                _outline->viewport()->update();
            });
        }
        _spinnerTimer->start();
    } else if (!busy && _spinnerTimer) {
        _spinnerTimer->stop();
    }
    // The rows read their status when drawn; the tree itself is unchanged.
    _outline->viewport()->update();
}

bool LWContactGroupOutline::isSpinnerAnimating() const
{
    return _spinnerTimer && _spinnerTimer->isActive();
}

QImage LWContactGroupOutline::spinnerImage(int frame)
{
    return QKProgressIndicatorCell::spinnerImage(frame);
}

// Creates the row object on first request and returns the same pointer afterwards, as the outline
// tells rows apart by pointer. The reference into the table means that assigning to item also
// stores it.
const LWGroupOutlineItem* LWContactGroupOutline::libraryItem(QKLibrary* library)
{
    std::shared_ptr<LWGroupOutlineItem>& item = _libraryItems[library];
    if (!item) {
        item = std::make_shared<LWGroupOutlineItem>();
        item->kind = LWGroupOutlineItem::Library;
        item->library = library;
    }
    return item.get();
}

// The key is the group's unique id, so a group reloaded as a new object keeps its row. The kind is
// decided once, at creation, while library and group are refreshed on each call.
const LWGroupOutlineItem* LWContactGroupOutline::groupItem(QKLibrary* library, const QKGroupRef& group)
{
    std::shared_ptr<LWGroupOutlineItem>& item = _proxyObjectsForGroupTable[group->uniqueId()];
    if (!item) {
        item = std::make_shared<LWGroupOutlineItem>();
        item->kind = group->groupType() == QKGroup::AllContacts ? LWGroupOutlineItem::AllContacts
                                                                : LWGroupOutlineItem::Group;
    }
    // The group object may be a fresh one after the library reloaded.
    item->library = library;
    item->group = group;
    // The pool is a second owner: after forgetLibrary drops the table entry, the outline's raw
    // pointer stays valid until reload() clears the pool.
    _groupProxyPool.append(item);
    return item.get();
}

// A library that is not connected shows no groups, and the all-contacts row has no children.
QKRecordList LWContactGroupOutline::childGroups(const LWGroupOutlineItem& item) const
{
    if (item.kind == LWGroupOutlineItem::Library)
        return item.library->isConnected() ? item.library->topLevelGroups() : QKRecordList();
    if (item.kind == LWGroupOutlineItem::Group && item.group)
        return item.group->subgroups();
    return {};
}

int LWContactGroupOutline::numberOfChildrenOfItem(platform::OutlineView*, platform::OutlineItem item)
{
    // A null item stands for the invisible root, whose children are the libraries.
    if (!item)
        return int(contactLibraries().size());
    return int(childGroups(*itemOf(item)).size());
}

platform::OutlineItem LWContactGroupOutline::child(
    platform::OutlineView*, int index, platform::OutlineItem item)
{
    if (!item) {
        const QList<QKLibrary*> libraries = contactLibraries();
        // The list is fetched anew on each call and may be shorter than when the outline asked for
        // the count, so the index is checked.
        return index < libraries.size() ? libraryItem(libraries[index]) : nullptr;
    }
    const LWGroupOutlineItem* parent = itemOf(item);
    const QKRecordList groups = childGroups(*parent);
    if (index >= groups.size())
        return nullptr;
    const QKGroupRef group = qkRecordCast<QKGroup>(groups[index]);
    return group ? groupItem(parent->library, group) : nullptr;
}

bool LWContactGroupOutline::isItemExpandable(platform::OutlineView*, platform::OutlineItem item)
{
    return !item || !childGroups(*itemOf(item)).isEmpty();
}

QVariant LWContactGroupOutline::objectValue(
    platform::OutlineView*, platform::TableColumn* column, platform::OutlineItem item)
{
    const LWGroupOutlineItem* row = itemOf(item);
    // Busy is the one status given as a value; errors and the offline state appear as images set
    // in willDisplayCell.
    if (column->identifier() == statusColumnIdentifier)
        return row->kind == LWGroupOutlineItem::Library
                && statusOfLibrary(*row->library) == LibraryStatus::Busy
            ? QVariant(true)
            : QVariant();
    if (column->identifier() != groupColumnIdentifier)
        return {};
    if (row->kind == LWGroupOutlineItem::Library)
        return libraryTitle(row->library, contactLibraries());
    return row->group ? row->group->name() : QString();
}

void LWContactGroupOutline::willDisplayCell(platform::OutlineView*, platform::CellDisplay& cell,
    platform::TableColumn* column, platform::OutlineItem item)
{
    const LWGroupOutlineItem* row = itemOf(item);
    if (column->identifier() == statusColumnIdentifier) {
        // Clears the value that objectValue gave for a busy library, so that the cell shows the
        // image alone.
        cell.value = QVariant();
        if (row->kind != LWGroupOutlineItem::Library)
            return;
        switch (statusOfLibrary(*row->library)) {
        case LibraryStatus::Busy:
            cell.image = spinnerImage(_spinnerFrame);
            break;
        case LibraryStatus::Error:
            cell.image = platform::imageNamed(QStringLiteral("LibraryError"));
            break;
        case LibraryStatus::Offline:
            cell.image = platform::imageNamed(QStringLiteral("LibraryOffline"));
            break;
        case LibraryStatus::None:
            break;
        }
        return;
    }
    if (column->identifier() != groupColumnIdentifier)
        return;
    if (row->kind == LWGroupOutlineItem::Library) {
        cell.font.setBold(true);
        cell.textColor = QColor(112, 126, 140);
    } else {
        // The all-contacts row is told by its kind and a smart group by its group type, since both
        // smart and plain groups have the kind Group.
        cell.image = row->kind == LWGroupOutlineItem::AllContacts     ? _allGroupImage
            : row->group && row->group->groupType() == QKGroup::Smart ? _smartGroupImage
                                                                      : _groupImage;
        cell.textColor = cell.highlighted ? QColor(Qt::white) : _textColor;
    }
}

bool LWContactGroupOutline::shouldSelectItem(platform::OutlineView*, platform::OutlineItem item)
{
    const LWGroupOutlineItem* row = itemOf(item);
    return row->kind != LWGroupOutlineItem::Library || libraryRowIsSelectable(*row->library);
}

bool LWContactGroupOutline::shouldEditTableColumn(
    platform::OutlineView*, platform::TableColumn*, platform::OutlineItem item)
{
    // Smart groups can be renamed as well, because their rows have the kind Group; library and
    // all-contacts rows cannot.
    return itemOf(item)->kind == LWGroupOutlineItem::Group;
}

QAbstractItemDelegate* LWContactGroupOutline::dataCellForTableColumn(
    platform::OutlineView*, platform::TableColumn* column, platform::OutlineItem item)
{
    const LWGroupOutlineItem* row = itemOf(item);
    // The same test as in the click handler, so a button appears exactly where a click would bring
    // up an alert.
    if (!column || column->identifier() != statusColumnIdentifier || !row
        || row->kind != LWGroupOutlineItem::Library
        || accountAlertForLibrary(*row->library) == AccountAlert::None)
        return nullptr;
    // One cell is created on first need and shared by all the status rows, so it must not hold the
    // state of a single library.
    if (!_statusButtonCell)
        _statusButtonCell = std::make_unique<LWBackgroundlessButtonCell>();
    return _statusButtonCell.get();
}

bool LWContactGroupOutline::isGroupItem(platform::OutlineView*, platform::OutlineItem item)
{
    return itemOf(item)->kind == LWGroupOutlineItem::Library;
}

void LWContactGroupOutline::outlineViewSelectionDidChange(platform::OutlineView*)
{
    if (_selectionHandler)
        _selectionHandler();
}

const LWGroupOutlineItem* LWContactGroupOutline::selectedItem() const
{
    const int row = _outline->selectedRow();
    // Without a selection the row is negative, and the callers get null instead of an item.
    return row < 0 ? nullptr : itemOf(_outline->itemAtRow(row));
}

QKLibrary* LWContactGroupOutline::selectedLibrary() const
{
    const LWGroupOutlineItem* item = selectedItem();
    return item ? item->library : nullptr;
}

QKGroupRef LWContactGroupOutline::selectedGroup() const
{
    const LWGroupOutlineItem* item = selectedItem();
    // A selected library row has no group, so null can mean either that or no selection.
    return item ? item->group : nullptr;
}

void LWContactGroupOutline::reload()
{
    // During an edit the outline still uses its present items, so the pool must keep them alive.
    // Clearing it otherwise frees just the items that are no longer in a table.
    if (!_outline->isEditing())
        _groupProxyPool.clear();
    _outline->reloadData();
}

// Selects the library's first group, not its heading. Either of the library's two ids will do.
// False when the library is unknown, has no row yet or has no groups.
bool LWContactGroupOutline::selectLibraryWithID(const QString& libraryID)
{
    for (QKLibrary* library : contactLibraries()) {
        if (library->libraryID() != libraryID && library->persistentLibraryID() != libraryID)
            continue;
        const LWGroupOutlineItem* row = _libraryItems.value(library).get();
        if (!row)
            return false;
        // Expanding comes before the lookup below, because group items are created when the
        // outline asks for children; before that, the table may have no entry for the first group.
        _outline->expandItem(row);
        const QKRecordList groups = childGroups(*row);
        if (groups.isEmpty())
            return false;
        const std::shared_ptr<LWGroupOutlineItem> first
            = _proxyObjectsForGroupTable.value(groups.front()->uniqueId());
        const int index = first ? _outline->rowForItem(first.get()) : -1;
        if (index < 0)
            return false;
        _outline->selectRowIndexes({ index });
        return true;
    }
    return false;
}

bool LWContactGroupOutline::selectGroupWithUniqueID(const QString& uniqueID)
{
    // An empty id means the first row, whatever it is, and fails only in an empty outline.
    if (uniqueID.isEmpty()) {
        if (_outline->numberOfRows() == 0)
            return false;
        _outline->selectRowIndexes({ 0 });
        return true;
    }
    for (QKLibrary* library : contactLibraries()) {
        // The record must exist in a connected library before any row is opened, so an unknown id
        // leaves the tree as it was.
        if (!library->isConnected() || !qkRecordCast<QKGroup>(library->recordWithUniqueId(uniqueID)))
            continue;
        if (const LWGroupOutlineItem* row = _libraryItems.value(library).get())
            _outline->expandItem(row);
        // Parents of a subgroup open from the top down.
        for (int at = 0; at < _outline->numberOfRows(); ++at) {
            const LWGroupOutlineItem* row = itemOf(_outline->itemAtRow(at));
            if (row->group && row->group->uniqueId() == uniqueID) {
                _outline->selectRowIndexes({ at });
                return true;
            }
            // Expanding puts the children right below this row, and the loop reads the row count
            // afresh, so it reaches them next. With A and B at rows 1 and 2 and the wanted C
            // inside A, opening A puts C at row 2, where the next step finds it. Other closed
            // groups passed on the way are opened too.
            if (row->group && !_outline->isItemExpanded(row) && isItemExpandable(_outline, row))
                _outline->expandItem(row);
        }
        return false;
    }
    return false;
}

// The ids are listed from top to bottom, so a parent comes before its subgroups.
// expandItemsWithUniqueIDs needs this order.
QStringList LWContactGroupOutline::uniqueIDsOfExpandedItems() const
{
    QStringList ids;
    for (int at = 0; at < _outline->numberOfRows(); ++at) {
        const LWGroupOutlineItem* row = itemOf(_outline->itemAtRow(at));
        if (!_outline->isItemExpanded(row))
            continue;
        if (row->kind == LWGroupOutlineItem::Library)
            ids.append(row->library->persistentLibraryID());
        else if (row->kind == LWGroupOutlineItem::Group && row->group
            && row->group->className() == QLatin1String("QKGroup"))
            ids.append(row->group->uniqueId());
    }
    return ids;
}

void LWContactGroupOutline::expandItemsWithUniqueIDs(const QStringList& uniqueIDs)
{
    // Each id gets its own pass over the rows, because a subgroup has no row until its parent,
    // named earlier in the list, has been opened. An id without a closed row is passed over.
    for (const QString& id : uniqueIDs) {
        const int rows = _outline->numberOfRows();
        for (int at = 0; at < rows; ++at) {
            const LWGroupOutlineItem* row = itemOf(_outline->itemAtRow(at));
            if (!row || _outline->isItemExpanded(row))
                continue;
            if (row->kind == LWGroupOutlineItem::Group && row->group && row->group->uniqueId() == id) {
                _outline->expandItem(row);
                break;
            }
            if (row->kind == LWGroupOutlineItem::Library && row->library->persistentLibraryID() == id)
                _outline->expandItem(row);
        }
    }
}

void LWContactGroupOutline::forgetLibrary(QKLibrary* library)
{
    // Items hold a plain pointer to their library, so its group entries leave the table. erase()
    // returns the following position, which is why the iterator advances only in the other branch.
    for (auto it = _proxyObjectsForGroupTable.begin(); it != _proxyObjectsForGroupTable.end();) {
        // The pool keeps an item the outline still shows alive.
        if ((*it)->library == library)
            it = _proxyObjectsForGroupTable.erase(it);
        else
            ++it;
    }
}

const QString LWContactGroupOutline::draggedGroupParentPboardType
    = QStringLiteral("LWContactGroupDragParent");

bool LWContactGroupOutline::outlineViewWriteItemsToPasteboard(platform::OutlineView* outline,
    const QList<platform::OutlineItem>& items, platform::Pasteboard& pasteboard)
{
    // A drag carries exactly one group; several rows, a library or the all-contacts group are
    // refused.
    const LWGroupOutlineItem* row = items.size() == 1 ? itemOf(items.front()) : nullptr;
    if (!row || row->kind != LWGroupOutlineItem::Group || !row->group
        || row->group->groupType() == QKGroup::AllContacts)
        return false;
    // A top-level group has a library row as its parent, so no parent type is declared. For a
    // subgroup the parent's id goes along, so that a drop on the library can take it out of that
    // parent alone.
    const LWGroupOutlineItem* parent = itemOf(outline->parentForItem(items.front()));
    const bool fromParent = parent && parent->kind == LWGroupOutlineItem::Group && parent->group;
    pasteboard.declareTypes(fromParent ? QStringList { QKGroupPboardType, draggedGroupParentPboardType }
                                       : QStringList { QKGroupPboardType });
    pasteboard.setData(qkPasteboardDataWithRecords({ row->group }), QKGroupPboardType);
    if (fromParent)
        pasteboard.setString(parent->group->uniqueId(), draggedGroupParentPboardType);
    return true;
}

// Answers 0 to refuse a drop. People are copied, groups are moved, and people are looked at first
// when the data holds both types.
int LWContactGroupOutline::outlineViewValidateDropOnItem(
    platform::OutlineView*, const QMimeData& data, platform::OutlineItem item)
{
    const LWGroupOutlineItem* row = itemOf(item);
    if (!row || !row->library)
        return 0;
    const platform::Pasteboard pasteboard(data);
    const QStringList types = pasteboard.types();
    if (types.contains(QKPersonPboardType)) {
        // People may go to libraries, all-contacts and plain groups, but not to a smart group, and
        // only when a handler is set to receive them.
        if (!_peopleDropHandler || (row->group && row->group->groupType() == QKGroup::Smart))
            return 0;
        return platform::DragOperationCopy;
    }
    if (!types.contains(QKGroupPboardType))
        return 0;
    const QList<QKPasteboardRecordIdentity> dragged
        = qkRecordIdentitiesWithPasteboardData(pasteboard.dataForType(QKGroupPboardType));
    // A group moves only within its own library, as moveGroup looks it up there by its unique id.
    if (dragged.size() != 1 || dragged.front().persistentLibraryID != row->library->persistentLibraryID())
        return 0;
    // This catches a group dropped on itself; one dropped deeper into its own subgroups is refused
    // later, by moveGroup.
    if (row->group
        && (row->group->groupType() == QKGroup::Smart || row->group->uniqueId() == dragged.front().uniqueId))
        return 0;
    return platform::DragOperationMove;
}

bool LWContactGroupOutline::outlineViewAcceptDropOnItem(
    platform::OutlineView* outline, const QMimeData& data, platform::OutlineItem item)
{
    // Validating again guarantees what the lines below use unchecked: a row with a library, a
    // handler for people, and exactly one identity for a group.
    if (outlineViewValidateDropOnItem(outline, data, item) == 0)
        return false;
    const LWGroupOutlineItem& row = *itemOf(item);
    const platform::Pasteboard pasteboard(data);
    if (pasteboard.types().contains(QKPersonPboardType))
        return _peopleDropHandler(row, pasteboard.dataForType(QKPersonPboardType));
    const QString groupID
        = qkRecordIdentitiesWithPasteboardData(pasteboard.dataForType(QKGroupPboardType)).front().uniqueId;
    // Library and all-contacts rows give no target, which moveGroup takes as a move to the top
    // level.
    const QKGroupRef target = row.group && row.group->groupType() == QKGroup::Plain ? row.group : nullptr;
    platform::Error error;
    // For a group dragged from the top level the parent string was never declared, and moveGroup
    // then falls back to all of its parents.
    const bool moved
        = LWContactGroupEditing(*row.library)
              .moveGroup(groupID, target, pasteboard.stringForType(draggedGroupParentPboardType), &error);
    // A refused move sets no error and ends quietly; an alert appears when the save failed.
    if (!moved && !error.isNull())
        platform::Alert::presentError(error);
    // The move changed which rows belong to which parent, so the outline has to ask for its
    // children again.
    if (moved)
        reload();
    return moved;
}

void LWContactGroupOutline::setObjectValue(
    platform::OutlineView*, const QVariant& value, platform::TableColumn*, platform::OutlineItem item)
{
    const LWGroupOutlineItem* row = itemOf(item);
    // Repeats the limit of shouldEditTableColumn, so a value for a library or all-contacts row, or
    // one that is not a string, changes nothing.
    if (!row || row->kind != LWGroupOutlineItem::Group || !row->group || !row->library
        || value.typeId() != QMetaType::QString)
        return;
    platform::Error error;
    // An unchanged name counts as success without a save. A group no longer in the library returns
    // false without an error, so no alert is shown for it.
    if (!LWContactGroupEditing(*row->library).renameGroup(row->group, value.toString(), &error)
        && !error.isNull())
        platform::Alert::presentError(error);
}
