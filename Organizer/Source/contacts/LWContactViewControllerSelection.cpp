// The contacts tab's rows, selection, the edit and save cycle of the shown
// person, and its answers to records changed elsewhere.
#include "Organizer/Source/contacts/LWContactGroupOutline.h"
#include "Organizer/Source/contacts/LWContactListSorting.h"
#include "Organizer/Source/contacts/LWContactViewController.h"
#include "Organizer/Source/contacts/LWOrganizationFollowUp.h"
#include "Organizer/Source/contacts/LWOrganizationSynchronizerPanelController.h"
#include "Organizer/Source/contacts/LWOrganizerBlockHolderViewController.h"
#include "Organizer/Source/contacts/LWSummaryViewController.h"
#include "Organizer/Source/shell/LWOrganizerWinController.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "Organizer/Source/shell/controls/LWOutlineView.h"
#include "Organizer/Source/shell/controls/LWVerticalSegmentedControl.h"
#include "frameworks/QKDataModel/QKContactSearchSession.h"
#include "frameworks/QKDataModel/QKDAVLibrary.h"
#include "frameworks/QKDataModel/QKErrors.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKNotifications.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModel/QKSmartGroup.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewAddressEntity.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewController.h"
#include "frameworks/QKDataModelGUI/LWBlockHolderView.h"
#include "frameworks/QKDataModelGUI/LWBlockLabels.h"
#include "frameworks/QKDataModelGUI/LWBlockView.h"
#include "frameworks/QKDataModelGUI/LWTableView.h"
#include "frameworks/QKDataModelGUI/QKSyncLauncher.h"
#include "platform/appkit/Alert.h"
#include "platform/foundation/StringTable.h"
#include "platform/ipc/DistributedNotificationCenter.h"

#include <QApplication>
#include <QSet>
#include <QTimer>

namespace {

// The domain and text of a failed save that came without an error.
const QString contactSaveErrorDomain = QStringLiteral("LWContactViewControllerErrorDomain");

// Compares unique IDs, since the library may hold another object for the same person than the one
// kept here.
bool contactPersonIsIn(const QKRecordList& people, const QKPerson& person)
{
    return std::any_of(people.begin(), people.end(),
        [&](const QKRecordRef& other) { return other->uniqueId() == person.uniqueId(); });
}

QStringList contactStringList(const QVariant& value)
{
    // A single ID is accepted as well as a list, so callers can pass either; "a" becomes a list
    // with one entry.
    if (value.typeId() == QMetaType::QString)
        return { value.toString() };
    return value.toStringList();
}

} // namespace

// The one source of rows for both tables: counts, cell values, selection and clicks all go through
// it, so row numbers mean the same everywhere. Rows come from the search session if there is one,
// otherwise from the selected group or library. They are kept until a reload drops them, so asking
// for each cell does not fetch and sort again.
QKRecordList LWContactViewController::personArrayForTableView(const platform::TableView* table)
{
    if (!table || (table != _personTable && table != _listTable))
        return {};
    // The list's rows are not fetched or sorted while the cards are shown.
    if (table == _listTable && _viewType != LWContactListViewType)
        return {};
    if (table == _listTable && _listViewSortedPeople) {
        QKRecordList rows = *_listViewSortedPeople;
        // The unsaved person is put in front of a copy and is never part of the kept rows. With A
        // and B kept and N new the result is N, A, B; when _newPerson is cleared, the row
        // disappears without a new sort.
        if (_newPerson)
            rows.prepend(_newPerson);
        return rows;
    }
    if (table == _personTable && _personTableRows) {
        QKRecordList rows = *_personTableRows;
        if (_newPerson)
            rows.prepend(_newPerson);
        return rows;
    }
    QKRecordList rows;
    const LWGroupOutlineItem* item = _groupOutline ? _groupOutline->selectedItem() : nullptr;
    // A search wins over the outline's selection, which has already limited the session when it
    // was started. Without a session and without a connected library the table is empty.
    if (_searchSession) {
        rows = _searchSession->results();
    } else if (item && item->library && item->library->isConnected()) {
        rows = item->group ? item->group->members() : item->library->people();
    }
    // Kept until the table reloads.
    if (table == _listTable) {
        // The unique ID as last key gives people with otherwise equal values a fixed order, so
        // they do not change places between reloads.
        LWContactListSorting::sortPeople(
            rows, LWContactListSorting::withUniqueIDLast(listViewSortColumns().toList()));
        _listViewSortedPeople = rows;
    } else {
        // The person table keeps the order in which the search, group or library delivers its
        // people.
        _personTableRows = rows;
    }
    if (_newPerson)
        rows.prepend(_newPerson);
    return rows;
}

int LWContactViewController::numberOfRowsInTableView(platform::TableView* table)
{
    return int(personArrayForTableView(table).size());
}

// Turns the table's selected row numbers into records. The first one is the person shown and
// edited, so this must run again after every change of rows or selection.
void LWContactViewController::buildSelectedPeopleArray()
{
    _selectedPeople.clear();
    platform::TableView* table = contactTableViewForViewType();
    if (!table)
        return;
    const QKRecordList rows = personArrayForTableView(table);
    for (int row : table->selectedRowIndexes())
        if (row < rows.size())
            _selectedPeople.append(rows[row]);
}

void LWContactViewController::tableViewSelectionDidChange(platform::TableView* table)
{
    // The table reports here, so these changes may be delayed. Code that changes the selection
    // calls tableSelectionDidChange with true instead.
    tableSelectionDidChange(table, false);
}

void LWContactViewController::tableSelectionDidChange(platform::TableView* table, bool madeUp)
{
    // Held arrow keys: a selection is processed once no further change came
    // for the look-ahead time, so only the row the last key leaves loads the
    // card. The first and last rows, and changes made by code, go at once.
    _lookAheadTimer->stop();
    if (!madeUp && table && table->window() && table->window()->isVisible()) {
        const int row = table->selectedRow();
        // With 10 rows, rows 1 to 8 wait for the timer, while 0 and 9 go at once. An empty
        // selection, row -1, goes at once too.
        if (row > 0 && row < table->numberOfRows() - 1) {
            _lookAheadTable = table;
            _lookAheadTimer->start();
            return;
        }
    }
    if (table == _personTable || table == _listTable)
        buildSelectedPeopleArray();
    // The save must come before the next line: it works on _editingPerson, which still is the
    // previous person, and beginEditingFirstSelectedPerson replaces it.
    forceSelectedUserToBeSaved();
    beginEditingFirstSelectedPerson();
    // A new person who was changed has left _newPerson during the save. One who is still there was
    // never edited and is discarded when the selection moves away.
    if (_newPerson && _editingPerson != _newPerson) {
        _newPerson.reset();
        _newPersonLibrary = nullptr;
        // Noted before the reload, as the rows below move up by one when the new person's row
        // goes. The selection call at the end comes back into this method, but _newPerson is null
        // by then and the block is not entered twice.
        const QVariant selected = uniqueIDsOfSelectedPeople();
        if (table == _listTable)
            reloadListTable();
        else
            reloadPersonTable();
        selectPeopleWithUniqueIDs(selected);
    }
}

// Makes the first selected person the edited one. The card view loads the card and the summary;
// the list view only notes the person. Changes to the previous person must be saved before,
// because the card view clears the changed flag here.
void LWContactViewController::beginEditingFirstSelectedPerson()
{
    const auto first = _selectedPeople.isEmpty() ? nullptr : qkRecordCast<QKPerson>(_selectedPeople.front());
    if (_viewType == LWContactCardViewType) {
        _firstSelectedPersonWasUpdated = false;
        // Cleans up the person being left, so it must run before _editingPerson changes. Loading
        // the same person again does not remove empty fields the user may be about to fill.
        if (first && _editingPerson != first)
            _bhvController->pruneUnusedMultiValuesFromEditingPerson();
        _editingPerson = first;
        // A new person has no library of its own yet, so the card uses the one chosen for it, and
        // with nobody shown the one selected in the outline.
        QKLibrary* library = _editingPerson && _editingPerson->library()
            ? _editingPerson->library()
            : (_newPerson ? _newPersonLibrary : selectedLibrary());
        _blockHolderView->setLibrary(library);
        _blockHolderView->setRecord(_editingPerson);
        ++_cardLoads;
        _bhvController->setShouldApplyAddressBlockTemplate(true);
        _bhvController->setupBlockViewsVisibilityHidingEmptyBlocks(_collapsed, false);
        // An empty card and an unsaved person count as editable; otherwise the person's library
        // must grant write access. reinitializeBlockHolderView applies the same rule.
        const bool editable = !_editingPerson || !_editingPerson->library()
            || (_editingPerson->library()->userAccessLevelForContacts() & QKAccessMayWrite);
        _blockHolderView->setEditable(editable);
        _blockHolderView->setEnabled(editable);
        updateTabLabel();
        _blockHolderView->scrollPoint({ 0, 0 });
        if (_summaryViewController) {
            _summaryViewController->setRepresentedObject(_editingPerson);
            _summaryViewController->generateSummaryForPerson();
        }
    } else {
        _editingPerson = first;
    }
    // A copy of the state before any edit. offerOrganizationUpdate compares the saved company with
    // it to find a changed name, address or URL.
    _originalEditingPerson = _editingPerson ? _editingPerson->copy() : nullptr;
}

// Writes the edited person back, if it was changed. A new person is added to its library, and to
// the selected plain group, and saved in every case; a known person is only marked as updated when
// performSave is false.
void LWContactViewController::forceSelectedUserToBeSavedAndPerformSave(bool performSave)
{
    // A field still open for typing hands over its text here, which can set the changed flag
    // through personUpdated. The flag is therefore tested afterwards.
    if (_blockHolderView)
        _blockHolderView->commitEditing();
    if (!_firstSelectedPersonWasUpdated || !_editingPerson)
        return;
    // Cleared before the library is touched: record notifications can lead back into this method,
    // and the nested call then finds nothing to save.
    _firstSelectedPersonWasUpdated = false;
    // Held in a local pointer, as such a nested call can also replace _editingPerson before the
    // save is done.
    const std::shared_ptr<QKPerson> person = _editingPerson;
    QKLibrary* library = person->library();
    const bool isNew = !library && person == _newPerson;
    if (isNew)
        library = _newPersonLibrary;
    if (!library)
        return;
    if (isNew) {
        const QKGroupRef group = _groupOutline->selectedGroup();
        // Given up before the record is added. Otherwise the person could show up twice, as the
        // new row in front and as one of the library's people.
        _newPerson.reset();
        _newPersonLibrary = nullptr;
        library->addRecord(person);
        // Asks for the exact class name, so other kinds of group do not get the member added by
        // hand. The group is a record of its own and must be marked as updated too.
        if (group && group->className() == QLatin1String("QKGroup")) {
            group->addMember(person);
            library->updateRecord(group);
        }
    } else {
        library->updateRecord(person);
        if (!performSave)
            return;
    }
    platform::Error error;
    if (library->save(&error)) {
        // Only the local library needs a sync started after a save.
        if (library == QKLibraryManager::sharedManager().localLibrary())
            QKSyncLauncher::sharedLauncher().doSyncWhenIdle();
        // Runs after a successful save, since it compares the stored record with the state before
        // the edit.
        offerOrganizationUpdate(person);
        return;
    }
    // The edit stays in memory and is tried again with the next save.
    _firstSelectedPersonWasUpdated = true;
    // The alert needs a text even when the library failed without giving a reason.
    if (error.isNull())
        error = platform::Error::withDescription(contactSaveErrorDomain, 1,
            platform::localizedString(QStringLiteral("The contact could not be saved."), {}));
    platform::Alert::presentError(error);
}

// After a company was changed, offers to carry the change over to other contacts. It leaves
// quietly unless there is a saved company, a copy from before the edit, a change worth offering
// and at least one row in the panel.
void LWContactViewController::offerOrganizationUpdate(const std::shared_ptr<QKPerson>& person)
{
    const auto original = qkRecordCast<QKPerson>(_originalEditingPerson);
    // The sheet needs the tab's window on screen.
    if (!person->isCompany() || !person->library() || !original || !_personTable->isVisible())
        return;
    // Reads the record back from the library, so the comparison uses what is stored there and not
    // the object on the card.
    const auto stored = qkRecordCast<QKPerson>(person->library()->recordWithUniqueId(person->uniqueId()));
    if (!stored)
        return;
    const std::optional<QString> previousName = LWOrganizationFollowUp::changeToOffer(*stored, *original);
    if (!previousName)
        return;
    auto panel = std::make_shared<LWOrganizationSynchronizerPanelController>(
        QStringLiteral("OrganizationSynchronizerPanel"));
    panel->setOrganization(stored, *previousName);
    // No rows means there is nobody to update, so no sheet appears.
    if (panel->numberOfRowsInTableView() < 1)
        return;
    // The old primary address and URL come from the copy, because the stored record already has
    // the new ones.
    panel->setOriginalAddress(QKMultiValue::fromPropertyList(original->valueForProperty(QKAddressesProperty))
                                  .valueForPrimaryIdentifier());
    panel->setOriginalURL(QKMultiValue::fromPropertyList(original->valueForProperty(QKURLsProperty))
                              .valueForPrimaryIdentifier());
    // The member keeps the panel alive while the sheet is open, and the closing callback releases
    // it.
    _organizationSheet = panel;
    panel->beginSheet(_personTable->window(), [this](qint64) { _organizationSheet.reset(); });
}

// Shows a person who is not in any library yet as the first row. The library is kept next to it,
// as the person cannot name one until its first save. Each table reloads only in its own view.
void LWContactViewController::setNewPerson(const std::shared_ptr<QKPerson>& person, QKLibrary* library)
{
    _newPerson = person;
    _newPersonLibrary = library;
    reloadPersonTable();
    reloadListTable();
}

void LWContactViewController::selectPersonWithUniqueID(const QString& uniqueID)
{
    selectPeopleWithUniqueIDs(QStringList { uniqueID });
}

// Selects by ID in the table of the present view and then handles the selection as a change made
// by code, without delay. If rows exist but none match, the table's selection stays as it is and
// is processed again.
void LWContactViewController::selectPeopleWithUniqueIDs(const QVariant& uniqueIDs)
{
    const QStringList ids = contactStringList(uniqueIDs);
    platform::TableView* table = contactTableViewForViewType();
    if (!table)
        return;
    const QKRecordList rows = personArrayForTableView(table);
    const QSet<QString> wanted(ids.begin(), ids.end());
    QList<int> found;
    for (int row = 0; row < rows.size(); ++row)
        if (wanted.contains(rows[row]->uniqueId()))
            found.append(row);
    // Nothing to show yet (a tab restored before its library): kept for the next reload.
    _pendingSelectedPeople = rows.isEmpty() ? ids : QStringList();
    if (!found.isEmpty())
        table->scrollTo(table->model()->index(found.front(), 0));
    // Found rows are in rising order. When they equal the present selection, the table is not
    // touched.
    const QList<int> current = table->selectedRowIndexes();
    if (found != current && !found.isEmpty()) {
        // Without its delegate the table does not report this change, so the selection is
        // processed once, by the call at the end, and not also through the delayed path.
        platform::TableViewDelegate* delegate = table->delegate();
        table->setDelegate(nullptr);
        table->selectRowIndexes(found);
        table->setDelegate(delegate);
    }
    buildSelectedPeopleArray();
    tableSelectionDidChange(table, true);
}

int LWContactViewController::rowForPersonWithUniqueID(const QString& uniqueID)
{
    const QKRecordList rows = personArrayForTableView(contactTableViewForViewType());
    for (int row = 0; row < rows.size(); ++row)
        if (rows[row]->uniqueId() == uniqueID)
            return row;
    // No table row is -1, so callers must test for it before using the result.
    return -1;
}

QVariant LWContactViewController::uniqueIDsOfSelectedPeople() const
{
    // While nothing could be selected yet, the waiting IDs are the answer. A reload that saves and
    // restores the selection in this phase therefore does not lose them.
    if (_selectedPeople.isEmpty() && !_pendingSelectedPeople.isEmpty())
        return _pendingSelectedPeople;
    QStringList ids;
    for (const QKRecordRef& person : _selectedPeople)
        ids.append(person->uniqueId());
    return ids;
}

// Looks at the first selected person only. With rows A, B, C and B and C selected the answer is
// true, and selectNext goes to C alone.
bool LWContactViewController::canSelectNext() const
{
    platform::TableView* table = contactTableViewForViewType();
    if (_selectedPeople.isEmpty() || !table || table->numberOfRows() == 0)
        return false;
    // The cast is needed because personArrayForTableView may fill the kept rows on the way; the
    // visible state does not change.
    const QKRecordList rows = const_cast<LWContactViewController*>(this)->personArrayForTableView(table);
    return !rows.isEmpty() && rows.back() != _selectedPeople.front();
}

// The mirror of canSelectNext: false when the first selected person already is the first row.
bool LWContactViewController::canSelectPrevious() const
{
    platform::TableView* table = contactTableViewForViewType();
    if (_selectedPeople.isEmpty() || !table || table->numberOfRows() == 0)
        return false;
    const QKRecordList rows = const_cast<LWContactViewController*>(this)->personArrayForTableView(table);
    return !rows.isEmpty() && rows.front() != _selectedPeople.front();
}

void LWContactViewController::selectNext()
{
    if (!canSelectNext())
        return;
    const QKRecordList rows = personArrayForTableView(contactTableViewForViewType());
    const qsizetype at = rows.indexOf(_selectedPeople.front());
    // indexOf gives -1 when the person is no longer among the rows; nothing is selected then.
    if (at >= 0 && at + 1 < rows.size())
        selectPersonWithUniqueID(rows[at + 1]->uniqueId());
}

void LWContactViewController::selectPrevious()
{
    if (!canSelectPrevious())
        return;
    const QKRecordList rows = personArrayForTableView(contactTableViewForViewType());
    const qsizetype at = rows.indexOf(_selectedPeople.front());
    // Rules out both the first row, 0, and a person who is not found, -1.
    if (at > 0)
        selectPersonWithUniqueID(rows[at - 1]->uniqueId());
}

bool LWContactViewController::selectedContactCanBeModified() const
{
    // The right to write is asked of the library selected in the outline. Without a library, or
    // with nobody selected, the answer is no.
    QKLibrary* library = selectedLibrary();
    return !_selectedPeople.isEmpty() && library
        && (library->userAccessLevelForContacts() & QKAccessMayWrite);
}

// Answers with three values: 0 for no company, 1 when all selected are companies, and -1 for a
// mixture. Two companies among three people give -1. An empty selection gives 0 before the counts
// are compared.
int LWContactViewController::selectedContactsAreOrganizations() const
{
    int companies = 0;
    for (const QKRecordRef& record : _selectedPeople)
        if (const auto person = qkRecordCast<QKPerson>(record); person && person->isCompany())
            ++companies;
    if (companies == 0)
        return 0;
    return companies == _selectedPeople.size() ? 1 : -1;
}

void LWContactViewController::setCollapsed(bool collapsed)
{
    if (collapsed == _collapsed)
        return;
    _collapsed = collapsed;
    // Collapsing drops the unused entries of the edited person first, so the visibility set
    // afterwards is worked out from what is left.
    if (collapsed)
        _bhvController->pruneUnusedMultiValuesFromEditingPerson();
    _bhvController->setupBlockViewsVisibilityHidingEmptyBlocks(_collapsed, false);
}

// Six signals share one reaction, because each of them can change what the outline's status column
// has to show. Naming _groupTable as the receiver moves the call to that object's thread and ends
// the connection with it.
void LWContactViewController::observeLibraryState(QKLibrary* library)
{
    // Libraries report from any thread; the outline hears it on its own.
    const auto changed = [this] { showOrHideStatusTableColumn(); };
    for (auto signal : { &QKLibrary::onlineChanged, &QKLibrary::isFetchingChanged,
             &QKLibrary::lastSaveErrorChanged, &QKLibrary::isGoingOnlineChanged,
             &QKLibrary::offlineReasonChanged, &QKLibrary::lastOnlineErrorChanged })
        connect(library, signal, _groupTable, changed);
}

void LWContactViewController::showOrHideStatusTableColumn()
{
    // A running query is passed along, so the column can appear for a search as well as for the
    // state of a library.
    _groupOutline->showOrHideStatusTableColumn(_searchSession && _searchSession->isCoreDataQuerying());
}

void LWContactViewController::reloadPersonTable()
{
    // Done before the view is tested, as the outline's status column does not depend on which
    // people table is shown.
    showOrHideStatusTableColumn();
    if (_viewType != LWContactCardViewType)
        return;
    // Must come before reloadData, which asks for rows again and would otherwise get the old ones.
    _personTableRows.reset();
    updateStatusLine();
    _personTable->reloadData();
    // Changed people can bring new initials or take the last one of a letter away.
    setupInitialSegmentedControl();
    // Makes up for a selection that was asked for while the table had no rows, once there are
    // some.
    if (!_pendingSelectedPeople.isEmpty() && _personTable->numberOfRows() > 0)
        selectPeopleWithUniqueIDs(_pendingSelectedPeople);
}

void LWContactViewController::reloadListTable()
{
    if (_viewType != LWContactListViewType)
        return;
    // Dropping the sorted rows is what makes a new sorting or changed people take effect;
    // reloadData alone would show the kept order.
    _listViewSortedPeople.reset();
    updateStatusLine();
    _listTable->reloadData();
}

// Ties the notifications to their handlers. The null in each call stands for any sender, so posts
// of other tabs arrive here too, and the handlers for cards and searches compare the sender
// themselves.
void LWContactViewController::observeNotifications()
{
    const auto changed
        = [this](const platform::Notification& notification) { uiNeedsUpdating(notification); };
    _observer.observe(QStringLiteral("LWUIShouldUpdate"), nullptr, changed);
    _observer.observe(QKLibraryRecordsDidChangeNotification, nullptr, changed);
    _observer.observe(QKLibraryRecordsDidChangeExternallyNotification, nullptr, changed);
    const auto reloadCard
        = [this](const platform::Notification& notification) { reloadBlockHolderView(notification); };
    _observer.observe(LWReloadBlockHolderView, nullptr, reloadCard);
    _observer.observe(LWBCVAddressEntityDidChangeMultiValueNotification, nullptr, reloadCard);
    _observer.observe(
        LWReinitializeBlockHolderView, nullptr, [this](const auto&) { reinitializeBlockHolderView(); });
    _observer.observe(LWAdjustFontSize, nullptr, [this](const auto&) { adjustFontSize(); });
    _observer.observe(LWReloadSummaryView, nullptr, [this](const auto&) { reloadSummaryView(); });
    _observer.observe(
        LWPhoneFormatterOptionChanged, nullptr, [this](const auto&) { phoneFormatterOptionChanged(); });
    _observer.observe(LWReloadContactListView, nullptr,
        [this](const platform::Notification& notification) { reloadListView(notification); });
    _observer.observe(LWResetTabViewOrder, nullptr, [this](const auto&) { resetKeyLoopOrder(); });
    _observer.observe(
        QKLibraryManagerDidAddLibraryNotification, nullptr, [this](const auto&) { reloadGroupTable(); });
    // A library that comes online can fulfil an earlier request. A waiting group goes first;
    // otherwise a library is selected only if nothing is, so a choice already made stays.
    _observer.observe(QKLibraryDidConnectNotification, nullptr, [this](const auto&) {
        reloadGroupTable();
        if (!_pendingGroup.isEmpty())
            selectGroupWithUniqueID(_pendingGroup);
        else if (!_groupOutline->selectedItem())
            selectLibraryWithID(_pendingLibraryID.isEmpty()
                    ? QKLibraryManager::sharedManager().localLibrary()->libraryID()
                    : _pendingLibraryID);
    });
    // The sender is the library itself. The outline must let go of it before it is disconnected.
    _observer.observe(
        QKLibraryWillDisconnectNotification, nullptr, [this](const platform::Notification& notification) {
            _groupOutline->forgetLibrary(static_cast<QKLibrary*>(const_cast<void*>(notification.object)));
        });
    _observer.observe(
        QKLibraryManagerDidRemoveLibraryNotification, nullptr, [this](const auto&) { reloadGroupTable(); });
    _observer.observe(LWPersonWasPrunedNotification, nullptr,
        [this](const platform::Notification& notification) { contactWasPruned(notification); });
    _observer.observe(LWBlockViewRecordWasUpdatedNotification, nullptr,
        [this](const platform::Notification& notification) { personUpdated(notification); });
    _observer.observe(LWBlockViewSummaryImageNeedsUpdateNotification, nullptr,
        [this](const platform::Notification& notification) { summaryImageNeedsUpdate(notification); });
    _observer.observe(LWBlockViewSummaryPropertyNeedsUpdateNotification, nullptr,
        [this](const platform::Notification& notification) { summaryPropertyNeedsUpdate(notification); });

    // The name order and sort order changed in any organizer.
    platform::DistributedNotificationCenter& distributed
        = platform::DistributedNotificationCenter::defaultCenter();
    for (const QString& name :
        { LWPersonDefaultNameOrderingChangedNotification, LWPersonSortByChangedNotification })
        _distributedTokens.append(
            distributed.addObserver(name, [this](const QString& posted, const QString&, const QVariantMap&) {
                // Passed on without any record keys, which makes uiNeedsUpdating reload
                // everything. That is needed here, since a new name order concerns every row.
                uiNeedsUpdating(platform::Notification { posted, nullptr, {} });
            }));

    // Both posts share one handler, which tells the finish apart by its name.
    const auto results
        = [this](const platform::Notification& notification) { updateUIForSearchResults(notification); };
    _observer.observe(QKContactSearchSessionDidUpdateNotification, nullptr, results);
    _observer.observe(QKContactSearchSessionDidFinishNotification, nullptr, results);
}

// Tells posts of this tab's card from those of other cards. The sender is compared by address with
// the holder view and with each of its blocks; a null sender is not accepted.
bool LWContactViewController::isOwnCardPoster(const void* object) const
{
    if (!object || !_blockHolderView)
        return false;
    if (object == _blockHolderView)
        return true;
    const auto& blocks = _blockHolderView->blockViewArray();
    return std::any_of(
        blocks.begin(), blocks.end(), [&](const LWBlockView* block) { return block == object; });
}

void LWContactViewController::personUpdated(const platform::Notification& notification)
{
    // The old value shows whether this is the first change. Later changes find the flag already
    // set, so the group is not updated with each field.
    const bool wasUpdated = _firstSelectedPersonWasUpdated;
    if (isOwnCardPoster(notification.object))
        _firstSelectedPersonWasUpdated = true;
    // The first change of a new contact puts it into the selected group.
    if (_editingPerson && !_editingPerson->library() && !wasUpdated && _firstSelectedPersonWasUpdated)
        if (const QKGroupRef group = _groupOutline->selectedGroup(); group && group->library()) {
            group->addMember(_editingPerson);
            group->library()->updateRecord(group);
        }
}

void LWContactViewController::setupBlockViewsVisibility()
{
    _bhvController->setupBlockViewsVisibilityHidingEmptyBlocks(_collapsed, false);
    // Waits for the next turn of the event loop, so the key order is built after the present
    // changes to the blocks are done. With this as context the call is dropped if the controller
    // is gone.
    QTimer::singleShot(0, this, [this] { setupKeyLoop(); });
}

// Sets up block visibility again, and for a post from an address block on this card also takes
// over its wish about the address template. Posts from address blocks elsewhere match none of the
// blocks and leave that setting alone.
void LWContactViewController::reloadBlockHolderView(const platform::Notification& notification)
{
    if (notification.object)
        for (LWBlockView* block : _blockHolderView->blockViewsWithBlockID(LWBlockLabels::AddressBlock))
            if (auto* address
                = qobject_cast<LWBlockContentViewAddressEntity*>(block->contentViewController());
                address && static_cast<const void*>(address) == notification.object)
                _bhvController->setShouldApplyAddressBlockTemplate(
                    address->blockHolderViewControllerShouldApplyAddressTemplateNextTime());
    setupBlockViewsVisibility();
}

void LWContactViewController::contactWasPruned(const platform::Notification& notification)
{
    // Only the person on this card matters; other tabs prune their own.
    if (_editingPerson && notification.object == _editingPerson.get())
        setupBlockViewsVisibility();
}

void LWContactViewController::reloadSummaryView()
{
    setupSummaryView();
    // Runs the selection again so that the new summary view gets its person. As a change made by
    // code it is not delayed.
    tableSelectionDidChange(_personTable, true);
}

void LWContactViewController::summaryImageNeedsUpdate(const platform::Notification& notification)
{
    if (isOwnCardPoster(notification.object))
        updateSummaryViewImage();
}

void LWContactViewController::summaryPropertyNeedsUpdate(const platform::Notification& notification)
{
    if (isOwnCardPoster(notification.object))
        updateSummaryViewProperty(notification.userInfo.value(LWBlockViewPropertyKey).toString());
}

void LWContactViewController::updateSummaryViewImage()
{
    if (_summaryViewController)
        _summaryViewController->generateSummaryForPersonUsingImageData();
}

// Brings the summary up to date for one property, and the person's row as well if the property can
// alter the name shown there.
void LWContactViewController::updateSummaryViewProperty(const QString& property)
{
    if (_summaryViewController)
        _summaryViewController->generateSummaryForPersonUsingProperty(property);
    static const QStringList nameProperties { QKTitleProperty, QKFirstNameProperty, QKMiddleNameProperty,
        QKLastNameProperty, QKSuffixProperty, QKNicknameProperty, QKOrganizationProperty,
        QKIsCompanyProperty };
    if (!_editingPerson || !nameProperties.contains(property))
        return;
    // Looks the row up among the kept rows, so the row is redrawn in place and not sorted again. A
    // person hidden by a search has no row, and -1 skips the reload.
    const QKRecordList rows = personArrayForTableView(_personTable);
    const qsizetype row = rows.indexOf(_editingPerson);
    if (row >= 0)
        _personTable->reloadDataForRow(int(row));
}

// Builds the card's blocks anew for the same person. The expanded states are noted by block ID
// before and put back after, as the views themselves do not last.
void LWContactViewController::reinitializeBlockHolderView()
{
    // Blocks of a kind shown once keep their expanded state across the rebuild.
    QHash<int, bool> expanded;
    // With two blocks of one ID it would be unclear which state belongs to which, so neither is
    // restored.
    QSet<int> repeated;
    for (const LWBlockView* block : _blockHolderView->blockViewArray()) {
        if (expanded.contains(block->blockID()))
            repeated.insert(block->blockID());
        expanded.insert(block->blockID(), block->isExpanded());
    }
    _bhvController->setupBlockViews();
    // The new blocks know nothing of the person or of the rights, so both are set again.
    _blockHolderView->setRecord(_editingPerson);
    const bool editable = !_editingPerson || !_editingPerson->library()
        || (_editingPerson->library()->userAccessLevelForContacts() & QKAccessMayWrite);
    _blockHolderView->setEditable(editable);
    _blockHolderView->setEnabled(editable);
    for (LWBlockView* block : _blockHolderView->blockViewArray()) {
        if (const auto noted = expanded.constFind(block->blockID());
            noted != expanded.cend() && !repeated.contains(block->blockID()))
            block->setExpanded(*noted);
    }
    setupBlockViewsVisibility();
}

// Brings the tab in line with changed records. If the notification names them, the groups and the
// people are each reloaded at most once, however many records there are; without names everything
// is reloaded. After that the letter search and the selection are renewed.
void LWContactViewController::uiNeedsUpdating(const platform::Notification& notification)
{
    // The new person has arrived in its library, so the extra row in front must go or the person
    // would be listed twice.
    if (_newPerson && _newPersonLibrary && contactPersonIsIn(_newPersonLibrary->people(), *_newPerson)) {
        _newPerson.reset();
        _newPersonLibrary = nullptr;
    }
    const QStringList keys { QKLibraryAddedRecordsKey, QKLibraryModifiedRecordsKey,
        QKLibraryDeletedRecordsKey };
    bool namedRecords = false;
    bool groupsDone = false;
    bool peopleDone = false;
    for (const QString& key : keys) {
        if (!notification.userInfo.contains(key))
            continue;
        // A key counts even if its list is empty: the sender then has said what changed, and the
        // full reload below is skipped.
        namedRecords = true;
        for (const QKRecordRef& record : notification.userInfo.value(key).value<QKRecordList>()) {
            const bool isGroup = bool(qkRecordCast<QKGroup>(record));
            if (isGroup && !groupsDone) {
                const QKGroupRef selected = _groupOutline->selectedGroup();
                // Read before the outline reloads, since the reload can change what is selected.
                const QString selectedID = selected ? selected->uniqueId() : QString();
                reloadGroupTable();
                groupsDone = true;
                // A changed group affects the people table only if it is the selected one, whose
                // members may be others now.
                if (record->uniqueId() == selectedID && !peopleDone) {
                    reloadPersonTable();
                    reloadListTable();
                    peopleDone = true;
                }
            } else if (qkRecordCast<QKPerson>(record) && !peopleDone) {
                // A smart group's query runs again before its people are shown.
                // Only the query: the rest of a new group selection would
                // reload the tables a second time and end the search.
                if (const QKGroupRef group = _groupOutline->selectedGroup();
                    group && group->groupType() == QKGroup::Smart)
                    if (auto* smart = dynamic_cast<QKSmartGroup*>(group.get()))
                        smart->startQuery();
                reloadPersonTable();
                reloadListTable();
                peopleDone = true;
            }
        }
    }
    // With a letter selected the people shown are search results, so its search has to run again.
    // The bar is built first; if the letter is gone, the first segment is selected and the click
    // handler ends the search.
    if (_initialSegmentedControl->isEnabled() && _initialSegmentedControl->selectedSegment() != 0) {
        const QString label
            = _initialSegmentedControl->labelForSegment(_initialSegmentedControl->selectedSegment());
        setupInitialSegmentedControl();
        const qsizetype again = _initialSegmentedControl->segmentWithLabel(label);
        _initialSegmentedControl->setSelectedSegment(
            again == LWVerticalSegmentedControl::NotFound ? 0 : unsigned(again));
        initialSegmentClicked();
    }
    // Nothing says what changed, as with a new name order, so all three tables are reloaded.
    if (!namedRecords) {
        reloadGroupTable();
        reloadPersonTable();
        reloadListTable();
    }
    // Either way the selection is processed again at once, which saves open changes and loads the
    // card from the current record.
    if (!_selectedPeople.isEmpty())
        selectPersonWithUniqueID(_selectedPeople.front()->uniqueId());
    else
        tableSelectionDidChange(contactTableViewForViewType(), true);
}

// Group outline

QKLibrary* LWContactViewController::selectedLibrary() const
{
    // Can be asked before the outline exists, and then gives null, which callers must expect.
    return _groupOutline ? _groupOutline->selectedLibrary() : nullptr;
}

bool LWContactViewController::remoteDatabaseIsSelected() const
{
    const QKLibrary* library = selectedLibrary();
    // With nothing selected the answer is false, the same as for the local library.
    return library && library != QKLibraryManager::sharedManager().localLibrary();
}

QString LWContactViewController::uniqueIDOfSelectedGroup() const
{
    // A group asked for before its library shows it stays the tab's group.
    if (!_pendingGroup.isEmpty())
        return _pendingGroup;
    const QKGroupRef group = _groupOutline ? _groupOutline->selectedGroup() : nullptr;
    return group ? group->uniqueId() : QString();
}

void LWContactViewController::selectGroupWithUniqueID(const QString& uniqueID)
{
    if (_viewType != LWContactCardViewType)
        return;
    // Assigned after the outline has tried. A selection change on the way clears _pendingGroup,
    // and only a group that was not found is kept for the time its library connects.
    _pendingGroup = _groupOutline->selectGroupWithUniqueID(uniqueID) ? QString() : uniqueID;
}

// An empty result stands for the local library. With no library selected, the one still waited for
// is given, so a tab keeps its library while it is offline.
QString LWContactViewController::selectedNonLocalLibraryID() const
{
    QKLibrary* library = selectedLibrary();
    if (library)
        return library == QKLibraryManager::sharedManager().localLibrary() ? QString()
                                                                           : library->persistentLibraryID();
    return _pendingLibraryID;
}

void LWContactViewController::selectLibraryWithID(const QString& libraryID)
{
    // Asking for a library replaces an earlier request for a group.
    _pendingGroup.clear();
    _pendingLibraryID = _groupOutline->selectLibraryWithID(libraryID) ? QString() : libraryID;
    // The local library is never kept waiting, so selectedNonLocalLibraryID cannot report its ID.
    if (libraryID == QKLibraryManager::sharedManager().localLibrary()->libraryID())
        _pendingLibraryID.clear();
}

QVariant LWContactViewController::uniqueIDsOfExpandedItems() const
{
    return _groupOutline->uniqueIDsOfExpandedItems();
}

void LWContactViewController::expandItemsWithUniqueIDs(const QVariant& uniqueIDs)
{
    _groupOutline->expandItemsWithUniqueIDs(contactStringList(uniqueIDs));
}

void LWContactViewController::reloadGroupTable()
{
    _groupOutline->reload();
}

// Reacts to a choice in the outline: requests still waiting are dropped, a smart group's query is
// started, the search ends and the people table of the present view is reloaded for the new
// choice.
void LWContactViewController::groupSelectionDidChange()
{
    _pendingGroup.clear();
    _pendingLibraryID.clear();
    QKLibrary* library = selectedLibrary();
    // An unconnected library has no people to show yet; the handler for the connect notification
    // continues from there.
    if (!library || !library->isConnected())
        return;
    if (const QKGroupRef group = _groupOutline->selectedGroup();
        group && group->groupType() == QKGroup::Smart)
        if (auto* smart = dynamic_cast<QKSmartGroup*>(group.get()))
            smart->startQuery();
    // A new group shows everything in it: the search ends and the bar goes back to "All".
    _searchSession.reset();
    _initialSegmentedControl->setSelectedSegment(0);
    _initialSegmentedControl->setEnabled(true);
    if (_viewType == LWContactCardViewType)
        reloadPersonTable();
    else
        reloadListTable();
    // The selected row numbers now point into other rows, so the records are collected again
    // before the card loads the first one.
    buildSelectedPeopleArray();
    beginEditingFirstSelectedPerson();
}

// Option-click opens the person in a new tab. Since shouldSelectRow refuses the selection while
// the key is down, this tab stays on its person.
void LWContactViewController::tableViewClicked(platform::TableView& table)
{
    if (!isOptionKeyDown())
        return;
    const QKRecordList rows = personArrayForTableView(&table);
    const int row = table.clickedRow();
    if (row < 0 || row >= rows.size())
        return;
    const QKGroupRef group = _groupOutline->selectedGroup();
    QKLibrary* library = selectedLibrary();
    const bool shift = QApplication::keyboardModifiers() & Qt::ShiftModifier;
    // Shift turns the preference around. With the preference on, a plain click opens the tab in
    // front and Shift leaves it behind; with it off, it is the other way round.
    const bool front = LWPreferences::sharedPreferences().selectNewTabsWhenCreated() != shift;
    // The library ID is sent only when no group is selected, so the new tab gets one place to go
    // to and not two.
    Q_EMIT newTabRequestedForPerson(group ? group->uniqueId() : QString(),
        library && !group ? library->libraryID() : QString(), rows[row]->uniqueId(), front);
}

void LWContactViewController::tableViewDoubleClicked(platform::TableView& table)
{
    const QKRecordList rows = personArrayForTableView(&table);
    // A click outside the rows gives a row number that fails the test, and nothing opens.
    const int row = table.clickedRow();
    if (row >= 0 && row < rows.size())
        if (const auto person = qkRecordCast<QKPerson>(rows[row]))
            Q_EMIT openPersonInOwnContactViewRequested(person);
}

bool LWContactViewController::shouldSelectRow(platform::TableView*, int)
{
    return !isOptionKeyDown();
}

bool LWContactViewController::isOptionKeyDown() const
{
    // Asks for the present state of the keys. keyboardModifiers would give the state as of the
    // last event received.
    return QApplication::queryKeyboardModifiers() & Qt::AltModifier;
}

bool LWContactViewController::selectedContactIsMe() const
{
    QKLibrary* library = selectedLibrary();
    const std::shared_ptr<QKPerson> me = library && library->isConnected() ? library->me() : nullptr;
    // Compared by unique ID, as the library's "me" and the edited person can be separate objects.
    return me && _editingPerson && me->uniqueId() == _editingPerson->uniqueId();
}

qint64 LWContactViewController::nameBlockUsedBySelectedContact() const
{
    return _editingPerson ? _editingPerson->valueForProperty(QKPreferredNamePaneProperty).toLongLong() : 0;
}

int LWContactViewController::nameOrderingInPerson() const
{
    return _editingPerson ? _editingPerson->valueForProperty(QKNameOrderingProperty).toInt() : 0;
}

// Tells the "add field" menu items whether there is something to add, so a field that is already
// visible gives false. Without write access the answer is false as well.
bool LWContactViewController::isBlockWithIDHidden(int blockID) const
{
    QKLibrary* library = selectedLibrary();
    if (!library || !(library->userAccessLevelForContacts() & QKAccessMayWrite))
        return false;
    // This block counts as hidden at all times, so its menu item does not depend on what the card
    // shows.
    if (blockID == 1)
        return true;
    const QList<LWBlockView*> blocks = _blockHolderView->blockViewsWithBlockID(blockID);
    // For an empty list all_of is true: a block the card does not have can be added, just like one
    // that is hidden.
    return std::all_of(
        blocks.begin(), blocks.end(), [](const LWBlockView* block) { return block->isHidden(); });
}

// Returns whether a menu item is enabled and sets its check mark or title on the way. State set
// before a false result still shows on the disabled item.
bool LWContactViewController::validateMenuItem(platform::ValidatedItem& item) const
{
    const QString action = item.action();
    const bool card = _viewType == LWContactCardViewType;
    const bool modifiable = selectedContactCanBeModified();
    if (action == QLatin1String("expandOrCollapsedControlClicked:")) {
        item.setState(_collapsed);
        return true;
    }
    if (action == QLatin1String("goBackwardClicked:"))
        return canSelectPrevious();
    if (action == QLatin1String("goForwardClicked:"))
        return canSelectNext();
    // The item's tag carries the block ID, and fields can be added only in the card view.
    if (action == QLatin1String("addFieldToSelectedContact:"))
        return card && modifiable && isBlockWithIDHidden(int(item.tag()));
    if (action == QLatin1String("changeNameBlockUsedBySelectedContact:")) {
        item.setState(item.tag() == nameBlockUsedBySelectedContact());
        return card && modifiable;
    }
    if (action == QLatin1String("toggleSelectedContactsAsOrganization:")) {
        // A mixed selection gives -1 and is checked too, the same as one with companies only.
        item.setState(modifiable && selectedContactsAreOrganizations() != 0);
        return modifiable;
    }
    if (action == QLatin1String("makeSelectedContactMe:")) {
        const bool possible = isContactSelected() && selectedLibrary();
        item.setState(possible && selectedContactIsMe());
        return possible;
    }
    if (action == QLatin1String("changeNameOrderingInSelectedContact:")) {
        item.setState(item.tag() == nameOrderingInPerson());
        return modifiable;
    }
    if (action == QLatin1String("mergeSelectedContacts:")
        || action == QLatin1String("chooseCustomImageForSelectedContact:")
        || action == QLatin1String("clearCustomImageInSelectedContact:"))
        return modifiable;
    if (action == QLatin1String("sendEmailToSelectedContacts:"))
        return isContactSelected();
    if (action == QLatin1String("addNewSmartGroup:"))
        return selectedLibrary() != nullptr;
    if (action == QLatin1String("edit:")) {
        const QKGroupRef group = _groupOutline->selectedGroup();
        // The outline must have the focus, so that "edit:" means the group and not something in
        // the card. The title is changed only in that case.
        const bool smart = _groupTable->hasFocus() && group && group->groupType() == QKGroup::Smart;
        if (smart)
            item.setTitle(platform::localizedString(QStringLiteral("Edit Smart Group\u2026"), {}));
        return smart;
    }
    // Only a DAV library can be refreshed by hand; the cast gives null for other kinds and for no
    // library.
    if (action == QLatin1String("refreshSelectedItem:"))
        return dynamic_cast<QKDAVLibrary*>(selectedLibrary()) != nullptr;
    // Actions not named above have no condition here and stay enabled.
    return true;
}
