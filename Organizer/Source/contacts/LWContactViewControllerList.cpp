// The contacts tab's list view, table cells, alphabet bar and searches.
#include "Organizer/Source/contacts/LWContactGroupOutline.h"
#include "Organizer/Source/contacts/LWContactListColumns.h"
#include "Organizer/Source/contacts/LWContactListSorting.h"
#include "Organizer/Source/contacts/LWContactNameFormatting.h"
#include "Organizer/Source/contacts/LWContactSearches.h"
#include "Organizer/Source/contacts/LWContactViewController.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "Organizer/Source/shell/controls/LWOutlineView.h"
#include "Organizer/Source/shell/controls/LWVerticalSegmentedControl.h"
#include "frameworks/QKDataModel/QKContactSearchSession.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/LWPhoneFormatter.h"
#include "frameworks/QKDataModelGUI/LWTableView.h"
#include "frameworks/RUDazizodazi/StringDrawing.h"
#include "platform/foundation/StringTable.h"

#include <QApplication>
#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace {

// The title keys in LWContactListColumns and the fixed texts of this part, such as "No Name" and
// "All", are translated here. The second argument is left empty.
QString listText(const QString& key)
{
    return platform::localizedString(key, {});
}

QStringList listStringList(const QVariant& value)
{
    return value.toStringList();
}

} // namespace

const QString LWReloadContactListView = QStringLiteral("LWReloadContactListView");
const QString LWAddColumnsKey = QStringLiteral("LWAddColumns");
const QString LWRemoveColumnsKey = QStringLiteral("LWRemoveColumns");

QVariant LWContactViewController::listViewColumnIdentifiers() const
{
    // Once the list is built, the table itself answers, so the result follows its present columns
    // and their order. Before that the answer is the list stored by the setter, and without one
    // the default columns.
    if (_listViewHasBeenSetUp) {
        QStringList identifiers;
        for (platform::TableColumn* column : _listTable->tableColumns())
            identifiers.append(column->identifier());
        return identifiers;
    }
    if (!_listViewStoredColumnIdentifiers.isEmpty())
        return _listViewStoredColumnIdentifiers;
    return LWContactListColumns::defaultColumnIdentifiers();
}

void LWContactViewController::setListViewColumnIdentifiers(const QVariant& columns)
{
    const QStringList identifiers = listStringList(columns);
    // An empty list is ignored, so the table cannot lose all its columns this way. The comparison
    // counts order too: the same columns in another order go on to a rebuild.
    if (identifiers.isEmpty() || identifiers == listViewColumnIdentifiers().toStringList())
        return;
    // The getter reads the stored list only while the flag is false, so both must change before
    // setupListView runs. In another view the list waits here until setupListView runs in the list
    // view.
    _listViewStoredColumnIdentifiers = identifiers;
    _listViewHasBeenSetUp = false;
    if (_viewType == LWContactListViewType)
        setupListView();
}

QVariant LWContactViewController::listViewSortColumns() const
{
    // The default is returned without being stored. setupListViewSorting stores it when it first
    // needs it.
    return _sortDataForListView ? *_sortDataForListView : LWContactListSorting::defaultSortColumns();
}

void LWContactViewController::setListViewSortColumns(const QVariant& sorting)
{
    const QVariantList sort = sorting.toList();
    if (sort.isEmpty() || (_sortDataForListView && *_sortDataForListView == sort))
        return;
    // Stored before the view type is tested, so a sorting set while the cards are shown is in
    // place when the list is used.
    _sortDataForListView = sort;
    if (_viewType != LWContactListViewType)
        return;
    if (_listViewHasBeenSetUp)
        setupListViewSorting();
    else
        setupListView();
}

// Rebuilds every column from the identifier list. The work happens in the list view only;
// elsewhere the stored identifiers and sorting wait untouched.
void LWContactViewController::setupListView()
{
    if (_viewType != LWContactListViewType)
        return;
    // Taken before any column is removed: for a list already built the getter reads the table,
    // which is empty a few lines below.
    const QStringList identifiers = listViewColumnIdentifiers().toStringList();
    _listTable->setUpdatesEnabled(false);
    // Without an autosave name the table has no saved layout to tie these removals to.
    // addListViewColumnsWithIdentifiers sets the name again at its end.
    _listTable->setAutosaveName({});
    for (platform::TableColumn* column : _listTable->tableColumns())
        _listTable->removeTableColumn(column);
    _listTable->setDataSource(nullptr);
    addListViewColumnsWithIdentifiers(identifiers);
    // From here the table is the source for listViewColumnIdentifiers, so the stored list is no
    // longer needed and is cleared.
    _listViewHasBeenSetUp = true;
    _listViewStoredColumnIdentifiers.clear();
    _listTable->setUpdatesEnabled(true);
}

// Serves both the full rebuild and the adding of single columns to a built list. The order of
// steps matters: columns first, then the data source, the fit, the autosave name, and last the
// sort marks and the font, which go over the finished columns.
void LWContactViewController::addListViewColumnsWithIdentifiers(const QStringList& identifiers)
{
    _listTable->setAutosaveName({});
    bool addedPhone = false;
    for (const QString& identifier : identifiers) {
        const LWContactListColumn* known = LWContactListColumns::columnWithIdentifier(identifier);
        // Unknown identifiers and columns already in the table are skipped, so a list that names
        // one column twice adds it once.
        if (!known || _listTable->tableColumnWithIdentifier(identifier))
            continue;
        // Set only for a phone column that is really added. The formatter is rebuilt after the
        // loop because phoneFormatterOptionChanged looks for the column in the table and returns
        // without it.
        addedPhone = addedPhone || identifier == QKPhoneNumbersProperty;
        auto column = std::make_unique<platform::TableColumn>(identifier);
        column->setTitle(listText(known->title));
        column->setMinWidth(known->minWidth);
        // A maxWidth of zero or less in the column table stands for no upper limit, and the new
        // column's own maximum is left alone.
        if (known->maxWidth > 0)
            column->setMaxWidth(known->maxWidth);
        column->setWidth(known->width);
        column->setEditable(known->editable());
        if (known->kind != LWContactListColumn::Icon)
            column->setSortDescriptorPrototype({ identifier, true });
        // The table takes ownership here, so column is null afterwards and everything must be set
        // on it before this line.
        _listTable->addTableColumn(std::move(column));
    }
    _listTable->setDataSource(this);
    if (addedPhone)
        phoneFormatterOptionChanged();
    // The columns fill the list; a layout the user saved replaces the fit.
    _listTable->sizeToFit();
    _listTable->setAutosaveName(QStringLiteral("ContactViewListTable"));
    setupListViewSorting();
    LWPreferences& settings = LWPreferences::sharedPreferences();
    const platform::ColorRef color = settings.contactListTextColor();
    // Gives the new columns their font too, and reloads the table, so no further reload is needed
    // here. Without a colour in the preferences the text is black.
    setTableFont(settings.contactListFont(), color ? color->toQColor() : QColor(Qt::black));
}

void LWContactViewController::removeListViewColumnsWithIdentifiers(const QStringList& identifiers)
{
    // The name is taken away while columns go and the rest are fitted, then given back, in the
    // same way as when columns are added. Identifiers without a column are passed over.
    _listTable->setAutosaveName({});
    for (const QString& identifier : identifiers)
        if (platform::TableColumn* column = _listTable->tableColumnWithIdentifier(identifier))
            _listTable->removeTableColumn(column);
    _listTable->sizeToFit();
    _listTable->setAutosaveName(QStringLiteral("ContactViewListTable"));
    _listTable->reloadData();
}

// Answers LWReloadContactListView in two ways. With added or removed columns in the notification,
// a built list changes only those; otherwise the list is rebuilt by setupListView, which does
// nothing outside the list view.
void LWContactViewController::reloadListView(const platform::Notification& notification)
{
    // Set while this controller posts the notification itself: its own list already shows the
    // change.
    if (_reloadingOtherListViews)
        return;
    const QVariant added = notification.userInfo.value(LWAddColumnsKey);
    const QVariant removed = notification.userInfo.value(LWRemoveColumnsKey);
    if (_listViewHasBeenSetUp && (added.isValid() || removed.isValid())) {
        // Adding comes before removing, so an identifier named in both lists ends up removed.
        if (added.isValid())
            addListViewColumnsWithIdentifiers(listStringList(added));
        if (removed.isValid())
            removeListViewColumnsWithIdentifiers(listStringList(removed));
        return;
    }
    setupListView();
}

void LWContactViewController::reloadOtherListViews()
{
    // The flag covers just the time of the post call, so it works for observers that are called
    // within it. A delivery after the call returns would find the flag false again.
    _reloadingOtherListViews = true;
    platform::NotificationCenter::defaultCenter().postNotification(LWReloadContactListView);
    _reloadingOtherListViews = false;
}

void LWContactViewController::adjustFontSize()
{
    LWPreferences& settings = LWPreferences::sharedPreferences();
    const platform::ColorRef color = settings.contactListTextColor();
    setTableFont(settings.contactListFont(), color ? color->toQColor() : QColor(Qt::black));
}

void LWContactViewController::phoneFormatterOptionChanged()
{
    // Also outside the list view, so that the built columns are right when it shows again.
    if (!_listTable->tableColumnWithIdentifier(QKPhoneNumbersProperty))
        return;
    LWPreferences& settings = LWPreferences::sharedPreferences();
    if (settings.phoneFormattingEnabled())
        _listPhoneFormatter = std::make_unique<LWPhoneFormatter>(settings.phoneFormats());
    else
        _listPhoneFormatter.reset();
    _listTable->reloadData();
}

// Updates only the header, that is the highlighted column and the sort images. The rows are sorted
// in personArrayForTableView after reloadListTable has dropped the kept ones.
void LWContactViewController::setupListViewSorting()
{
    if (_viewType != LWContactListViewType)
        return;
    if (!_sortDataForListView)
        _sortDataForListView = listViewSortColumns().toList();
    const QVariantList& sort = *_sortDataForListView;
    // The first entry is the main sort key and decides which header is highlighted; later entries
    // only break ties. With no entries the identifier is empty.
    const QString first = sort.isEmpty()
        ? QString()
        : sort.front().toMap().value(LWContactListSorting::sortColumnNameKey).toString();
    _listTable->setHighlightedTableColumn(_listTable->tableColumnWithIdentifier(first));
    for (platform::TableColumn* column : _listTable->tableColumns())
        _listTable->setIndicatorImage(
            LWContactListSorting::indicatorImageName(sort, column->identifier()), column);
}

void LWContactViewController::didClickTableColumn(platform::TableView* table, platform::TableColumn* column)
{
    // The controller serves the person table as well, whose header clicks have no sorting to
    // change.
    if (table != _listTable)
        return;
    listTableHeaderClicked(column->identifier(), QApplication::keyboardModifiers() & Qt::ShiftModifier);
}

void LWContactViewController::listTableHeaderClicked(const QString& identifier, bool shift)
{
    // Starts from listViewSortColumns, so the first click in a fresh list changes the default
    // sorting instead of an empty one. The new sorting is stored before the reload, because the
    // reload sorts by it.
    _sortDataForListView = LWContactListSorting::sortColumnsAfterHeaderClick(
        listViewSortColumns().toList(), identifier, shift);
    setupListViewSorting();
    reloadListTable();
}

// Builds the one text shown for a person in the card view's table. Option 0 gives the full name, 1
// the organization first and 2 the name first: with organization "Org" and name "Ann" they give
// "Org, Ann" and "Ann, Org".
QVariant LWContactViewController::personTableName(const QKPerson& person) const
{
    LWPreferences& settings = LWPreferences::sharedPreferences();
    QString text;
    const QString organization = person.valueForProperty(QKOrganizationProperty).toString();
    const QString name = person.fullNameRegardlessOfCompany(true);
    switch (settings.contactListOptions()) {
    case 0:
        text = person.fullName();
        break;
    case 1:
    case 2:
        // Both parts are needed for the pattern, or a lone comma would be left over. With one part
        // missing the full name is used.
        if (!organization.isEmpty() && !name.isEmpty())
            text = platform::fillPlaceholders(listText(QStringLiteral("%@, %@")),
                settings.contactListOptions() == 1 ? QStringList { organization, name }
                                                   : QStringList { name, organization });
        else
            text = person.fullName();
        break;
    default:
        return {};
    }
    // willDisplayCell compares the cell text with this same translated text to find nameless
    // people, so the two keys must stay equal.
    return text.isEmpty() ? listText(QStringLiteral("No Name")) : text;
}

QVariant LWContactViewController::objectValue(
    platform::TableView* table, platform::TableColumn* column, int row)
{
    const QKRecordList rows = personArrayForTableView(table);
    // The table may ask for a row that the present rows no longer have; it then gets an empty
    // value.
    if (row < 0 || row >= rows.size())
        return {};
    const auto person = qkRecordCast<QKPerson>(rows[row]);
    if (!person)
        return {};
    if (table == _personTable)
        return personTableName(*person);
    const QString& identifier = column->identifier();
    if (identifier == QLatin1String("Icon"))
        return {};
    const QVariant value = LWContactListColumns::valueForColumn(*person, identifier);
    const LWContactListColumn* known = LWContactListColumns::columnWithIdentifier(identifier);
    if (known && known->kind == LWContactListColumn::Date && value.canConvert<QDateTime>())
        return QLocale().toString(value.toDateTime(), QLocale::ShortFormat);
    // The box follows isCompany, whatever value the column lookup gave, and is returned as a check
    // state instead of a bool.
    if (known && known->kind == LWContactListColumn::Switch)
        return person->isCompany() ? Qt::Checked : Qt::Unchecked;
    // Formats the number for display only; setObjectValue turns an edited text back before it is
    // stored.
    if (_listPhoneFormatter && identifier == QKPhoneNumbersProperty)
        return _listPhoneFormatter->stringForObjectValue(value.toString());
    return value;
}

bool LWContactViewController::textShouldBeWhite(const platform::TableView* table, int row) const
{
    // All four conditions must hold. A selected row in a table without focus, or in a window or
    // application that is not active, keeps the normal text colour.
    return table->selectionModel()->isRowSelected(row, {}) && table->hasFocus()
        && table->window()->isActiveWindow() && QApplication::applicationState() == Qt::ApplicationActive;
}

void LWContactViewController::willDisplayCell(
    platform::TableView* table, platform::CellDisplay& cell, platform::TableColumn* column, int row)
{
    const QKRecordList rows = personArrayForTableView(table);
    if (row < 0 || row >= rows.size())
        return;
    const auto person = qkRecordCast<QKPerson>(rows[row]);
    if (!person)
        return;
    if (table == _personTable) {
        const QString text = cell.value.toString();
        // The second test keeps a person whose real name reads "No Name" upright: only an empty
        // full name gives italics.
        if (text == listText(QStringLiteral("No Name")) && person->fullName().isEmpty())
            cell.font.setItalic(true);
        else if (_showsSortKeyInBold)
            if (const std::optional<QPoint> bold
                = LWContactNameFormatting::boldSortKeyRange(text, *person, _sortBy))
                cell.userData = *bold;
        // The library's own "me" record is read only from a connected library. It is compared by
        // unique ID and not by pointer.
        const QString meID = person->library() && person->library()->isConnected() && person->library()->me()
            ? person->library()->me()->uniqueId()
            : QString();
        // The order sets the priority: the user's own card gets its image even when it is marked
        // as a company.
        cell.image = person->uniqueId() == meID ? _selfPersonImage
            : person->isCompany()               ? _companyImage
                                                : _personImage;
    }
    const platform::ColorRef color = LWPreferences::sharedPreferences().contactListTextColor();
    cell.textColor
        = textShouldBeWhite(table, row) ? QColor(Qt::white) : (color ? color->toQColor() : QColor(Qt::black));
}

bool LWContactViewController::shouldEditTableColumn(platform::TableView* table, platform::TableColumn*, int)
{
    return table == _listTable;
}

// Stores an edited list cell. The value goes into _editingPerson and not directly into the row's
// record, so the edit takes the same save path as a change on the card.
void LWContactViewController::setObjectValue(
    platform::TableView* table, const QVariant& value, platform::TableColumn* column, int row)
{
    if (table != _listTable)
        return;
    const QKRecordList rows = personArrayForTableView(table);
    if (row < 0 || row >= rows.size())
        return;
    // The look-ahead delay can leave _editingPerson on an earlier row when editing starts. Passing
    // true handles the selection at once: the earlier person is saved and the selected one becomes
    // the edited one before the value is written.
    if (_editingPerson != _newPerson && rows[row] != _editingPerson)
        tableSelectionDidChange(_listTable, true);
    if (!_editingPerson)
        return;
    const bool phone = _listPhoneFormatter && column->identifier() == QKPhoneNumbersProperty;
    LWContactListColumns::setValueForColumn(*_editingPerson, column->identifier(),
        phone ? QVariant(LWPhoneFormatter::objectValueForString(value.toString())) : value);
    // Marks the person for the next save; nothing is written to the library here.
    _firstSelectedPersonWasUpdated = true;
    if (column->identifier() == QKIsCompanyProperty)
        _listTable->reloadData();
}

void LWContactViewController::setTableFont(const QFont& font, const QColor& color)
{
    // Read once here rather than for every cell drawn.
    _showsSortKeyInBold = LWPreferences::sharedPreferences().showsSortKeyInBold();
    _sortBy = LWPreferences::sharedPreferences().sortBy();
    // The huge width keeps the sample text on one line, so this is the height of a single line. It
    // is rounded up before the margin is added: 15.2 gives 16 + 3 = 19.
    const double height
        = std::ceil(heightForStringDrawingWithWidth(LWVerticalSegmentedControl::sampleText, font, 1e9)) + 3;
    for (platform::TableView* table :
        { static_cast<platform::TableView*>(_personTable), static_cast<platform::TableView*>(_listTable) }) {
        for (platform::TableColumn* column : table->tableColumns())
            column->setFont(font);
        table->setRowHeight(height);
        table->reloadData();
    }
    if (platform::TableColumn* first = _groupTable->outlineTableColumn())
        first->setFont(font);
    _tableTextColor = color.isValid() ? color : QColor(Qt::black);
    _groupOutline->setTextColor(_tableTextColor);
    _groupTable->reloadData();
}

// Searches

void LWContactViewController::setSearchCriteria(qint32 criteria, const QString& text)
{
    // Saves first, because the new results reload the table and can put another person into the
    // card.
    forceSelectedUserToBeSaved();
    _searchCriteria = criteria;
    _searchString = text;
    // Drops the old session at once, so results it still posts no longer match _searchSession and
    // are ignored by updateUIForSearchResults.
    _searchSession.reset();
    if (text.isEmpty()) {
        _initialSegmentedControl->setEnabled(true);
        updateUIForSearchResults({});
        return;
    }
    auto session = LWContactSearches::quickSearch(criteria, text);
    // A search stays inside what the outline has selected: the group, if there is one, and the
    // library.
    if (const QKGroupRef group = _groupOutline->selectedGroup())
        session->setGroup(group);
    if (QKLibrary* library = selectedLibrary())
        session->setLibraryForCoreData(library);
    // Must come before the query starts, since updates are accepted only from the session stored
    // here. The alphabet bar goes to its first segment and is disabled, as only one search can run
    // at a time.
    _searchSession = session;
    _initialSegmentedControl->setSelectedSegment(0);
    _initialSegmentedControl->setEnabled(false);
    session->startCoreDataQuery();
}

// Used by the alphabet bar, among others. Null ends the search: the bar goes back to its first
// segment and the tables show the outline's selection again.
void LWContactViewController::setSearchSession(const std::shared_ptr<QKContactSearchSession>& session)
{
    if (session == _searchSession)
        return;
    forceSelectedUserToBeSaved();
    _searchSession = session;
    if (!session) {
        _initialSegmentedControl->setSelectedSegment(0);
        updateUIForSearchResults({});
        return;
    }
    session->setGroup(_groupOutline->selectedGroup());
    if (QKLibrary* library = selectedLibrary())
        session->setLibraryForCoreData(library);
    session->startCoreDataQuery();
}

void LWContactViewController::setAdvancedSearchEnabled(bool enabled)
{
    _advancedSearchEnabled = enabled;
    if (enabled)
        _initialSegmentedControl->setSelectedSegment(0);
    _initialSegmentedControl->setEnabled(!enabled);
}

void LWContactViewController::updateUIForSearchResults(const platform::Notification& notification)
{
    // Posts from any other session are dropped. The direct calls in this class pass an empty
    // notification, whose object is null, and so always get through.
    if (notification.object && notification.object != _searchSession.get())
        return;
    // The selection is kept as unique IDs because row numbers change with the results.
    const QVariant selected = uniqueIDsOfSelectedPeople();
    // Dropped in both views, so the person table does not show old rows when it is next used.
    // reloadListTable does the same for the list.
    _personTableRows.reset();
    if (_viewType == LWContactCardViewType) {
        updateStatusLine();
        _personTable->reloadData();
    }
    reloadListTable();
    selectPeopleWithUniqueIDs(selected);
    if (notification.name == QKContactSearchSessionDidFinishNotification
        && _initialSegmentedControl->selectedSegment() != 0
        && personArrayForTableView(contactTableViewForViewType()).isEmpty()) {
        // A letter without people leaves the bar the next time it is built.
        setupInitialSegmentedControl();
    }
}

// Builds the bar from the required characters of the preferences and the initials found in every
// connected library. It only sets labels and the selected segment; the search for a letter starts
// in initialSegmentClicked.
void LWContactViewController::setupInitialSegmentedControl()
{
    LWPreferences& settings = LWPreferences::sharedPreferences();
    if (!settings.showsAlphabetBar()) {
        _initialSegmentedControl->hide();
        return;
    }
    QString characters = settings.alphabetBarRequiredTabCharacterString();
    for (QKLibrary* library : LWContactGroupOutline::contactLibraries())
        if (library->isConnected())
            characters += LWContactSearches::initialsInPeople(*library, settings.sortBy());
    const QStringList labels
        = LWContactSearches::alphabetBarLabels(characters, listText(QStringLiteral("All")));
    // The label is remembered because positions shift. If "C" is third in All, A, C and a "B"
    // appears, it is found again as the fourth. A letter that is gone falls back to the first
    // segment.
    const QString selectedLabel = _initialSegmentedControl->labelForSegment(
        std::min(_initialSegmentedControl->selectedSegment(), _initialSegmentedControl->segmentCount() - 1));
    // The bar has two segments at least, even when there is only one label.
    _initialSegmentedControl->setSegmentCount(unsigned(std::max<qsizetype>(2, labels.size())));
    for (qsizetype i = 0; i < labels.size(); ++i)
        _initialSegmentedControl->setLabel(labels[i], unsigned(i));
    const qsizetype again = _initialSegmentedControl->segmentWithLabel(selectedLabel);
    _initialSegmentedControl->setSelectedSegment(
        again == LWVerticalSegmentedControl::NotFound ? 0 : unsigned(again));
    _initialSegmentedControl->show();
}

void LWContactViewController::initialSegmentClicked()
{
    const unsigned segment = _initialSegmentedControl->selectedSegment();
    if (segment == 0) {
        setSearchSession(nullptr);
        return;
    }
    const QString label = _initialSegmentedControl->labelForSegment(segment);
    // A segment without a label has no letter to search for and leaves the present search alone.
    if (label.isEmpty())
        return;
    // Uses the same sort setting as the initials in the bar, so a letter is looked up in the part
    // of the name it was taken from.
    setSearchSession(
        LWContactSearches::alphabetBarSearch(label, LWPreferences::sharedPreferences().sortBy()));
}
