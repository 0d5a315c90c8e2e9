// The records of a merge: the two contact tables and how their selection
// becomes the ordered list of selected contacts, the search that narrows the
// person table, the user's own card, the number of records by their source
// and the record identifier the renderer keeps.
#include "labelora/output/RBContactServer.h"

#include "labelora/output/RBContactRows.h"
#include "labelora/output/RBContactSearch.h"
#include "labelora/output/RBContactSort.h"

#include "labelora/model/RBDocument.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/UserDefaults.h"

#include <QSet>

#include <algorithm>

namespace {

void sortContacts(RBContactServer::PersonList& people, qint64 sortField, const QLocale& locale)
{
    const platform::Collator collator(locale);
    sortContactsBySortField(people, sortField, collator);
}

// The sort is stable, so groups that compare equal keep the order in which they were read.
void sortGroups(RBContactServer::GroupList& groups, const QLocale& locale)
{
    const platform::Collator collator(locale);
    std::stable_sort(groups.begin(), groups.end(),
        [&collator](const auto& a, const auto& b) { return compareAddressBookGroups(*a, *b, collator) < 0; });
}

RBContactServer::PersonList membersOf(const platform::ABGroup& group)
{
    return RBContactServer::PersonList(group.members().begin(), group.members().end());
}

} // namespace

// The person table shows subgroups first and then persons. The group table shows the All row, the
// groups, and one last row when the document brings its own contacts: three groups and such
// contacts give 1 + 3 + 1 = 5 rows.
qint64 RBContactServer::numberOfRowsInTableView(const RBContactTable& table) const
{
    if (&table == &_personTable)
        return _subgroupArray.size() + _personArray.size();
    const RBDocument* document = rbDocument();
    const bool hasWorkOrderContacts = document && document->quomContactsPersonArray().has_value();
    return 1 + _groupArray.size() + (hasWorkOrderContacts ? 1 : 0);
}

QString RBContactServer::titleForRow(const RBContactTable& table, qint64 row) const
{
    // After this check the row is valid, so the array accesses below need no further bounds tests.
    if (row < 0 || row >= numberOfRowsInTableView(table))
        return {};
    if (&table == &_personTable) {
        if (row < _subgroupArray.size())
            return _subgroupArray[row]->valueForProperty(platform::kABGroupNameProperty).toString();
        // Without stored defaults the first name comes first and the sort field is 0.
        const bool firstNameFirst = !_environment.defaults
            || _environment.defaults->boolForKey(QStringLiteral("Display First Name First"));
        const qint64 sortField = _environment.defaults
            ? _environment.defaults->integerForKey(QStringLiteral("Contact Sort Field"))
            : 0;
        const QString name = rb_contact_rows::personName(
            *_personArray[row - _subgroupArray.size()], firstNameFirst, sortField);
        return name.isEmpty()
            ? _environment.localizedString(QStringLiteral("(No Name)"), QStringLiteral("Miscellaneous"))
            : name;
    }
    // "All" is shown as it stands.
    if (row == 0)
        return QStringLiteral("All");
    if (row <= _groupArray.size())
        return _groupArray[row - 1]->valueForProperty(platform::kABGroupNameProperty).toString();
    return _environment.localizedString(QStringLiteral("Daymora"), QStringLiteral("Miscellaneous"));
}

QString RBContactServer::imageNameForRow(const RBContactTable& table, qint64 row) const
{
    using rb_contact_rows::RowImage;
    if (&table != &_personTable)
        return rb_contact_rows::imageName(row == 0 ? RowImage::AllGroup : RowImage::Group);
    // _meIndex counts within _personArray, so the subgroup rows are added to get a table row. The
    // test for -1 is needed: with three subgroups and no own card, -1 + 3 = 2 would mark a
    // subgroup row as the user. The own card is tested before the company check, so it keeps its
    // picture even when it shows as a company.
    if (row == _meIndex + _subgroupArray.size() && _meIndex >= 0)
        return rb_contact_rows::imageName(RowImage::SelfPerson);
    if (row < _subgroupArray.size())
        return rb_contact_rows::imageName(RowImage::Group);
    const qint64 index = row - _subgroupArray.size();
    if (index < _personArray.size() && rb_contact_rows::showsAsCompany(*_personArray[index]))
        return rb_contact_rows::imageName(RowImage::Organization);
    return rb_contact_rows::imageName(RowImage::Person);
}

// Reloads the groups and then runs the selection handler directly, so that the person table and
// the selected people are rebuilt from the new groups.
void RBContactServer::readAddressBook()
{
    _groupArray.clear();
    if (_addressBook)
        _groupArray = GroupList(_addressBook->groups().begin(), _addressBook->groups().end());
    sortGroups(_groupArray, _environment.locale);
    _groupTable.reloadData();
    tableViewSelectionDidChange(_groupTable);
}

// A change in the group table refills the person table first; a change in either table then
// rebuilds the selected people, their count text and, in preview mode, the preview. The refill
// must come first because buildSelectedPeopleArray reads the arrays it fills.
void RBContactServer::tableViewSelectionDidChange(const RBContactTable& table)
{
    const qint64 sortField = _environment.defaults
        ? _environment.defaults->integerForKey(QStringLiteral("Contact Sort Field"))
        : 0;
    if (&table == &_groupTable) {
        const qint64 row = _groupTable.selectedRow();
        const RBDocument* document = rbDocument();
        const auto& workOrderContacts = document ? document->quomContactsPersonArray() : std::nullopt;
        // The row of the document's contacts is the last one. With three groups it is row 4, just
        // past the group rows 1 to 3.
        const bool workOrderRow = workOrderContacts && row == numberOfRowsInTableView(_groupTable) - 1;
        const bool groupRow = !workOrderRow && row >= 1 && row <= _groupArray.size();

        // Stays unset when no row is selected, or for the first row without an address book; the
        // person list is then left empty.
        std::optional<PersonList> source;
        if (row == 0 && _addressBook)
            source = PersonList(_addressBook->people().begin(), _addressBook->people().end());
        else if (workOrderRow)
            source = PersonList(workOrderContacts->begin(), workOrderContacts->end());
        else if (groupRow)
            source = membersOf(*_groupArray[row - 1]);

        // The old selection holds row numbers of the list about to be replaced, so it is dropped
        // before the arrays change.
        _personTable.deselectAll();
        _personArray.clear();
        _meIndex = -1;
        if (source) {
            _personArray = recordsMatchingSearchStr(_searchStr, *source);
            sortContacts(_personArray, sortField, _environment.locale);
            const platform::ABPersonRef me = _addressBook ? _addressBook->me() : nullptr;
            // Looked up after filtering and sorting, since both change the position. It is -1 when
            // the search has removed the user's card.
            _meIndex = me ? _personArray.indexOf(me) : -1;
        }
        _subgroupArray.clear();
        if (groupRow) {
            const auto& subgroups = _groupArray[row - 1]->subgroups();
            _subgroupArray = GroupList(subgroups.begin(), subgroups.end());
            sortGroups(_subgroupArray, _environment.locale);
        }
        _personTable.reloadData();
        // The first row is selected when there is one. That row may be a subgroup, in which case
        // its members become the selected people.
        if (numberOfRowsInTableView(_personTable) > 0)
            _personTable.selectRowIndexes({ 0 });
    }

    buildSelectedPeopleArray();
    _selectedPeopleCount = _selectedPeople.size() == 1
        ? _environment.localizedString(QStringLiteral("1 person selected"), QStringLiteral("Miscellaneous"))
        : _environment.localizedString(QStringLiteral("%d people selected"), QStringLiteral("Miscellaneous"))
              .replace(QLatin1String("%d"), QString::number(_selectedPeople.size()));
    setSelectedPeopleCountText(_selectedPeopleCount);
    if (mode() == PreviewMode)
        refreshPreviewForRecords();
}

// Selected rows of the person table take precedence; without them the selected group row decides.
// Members of overlapping subgroups are appended as they come, so a person can be listed more than
// once, and each entry counts as a record.
void RBContactServer::buildSelectedPeopleArray()
{
    const qint64 sortField = _environment.defaults
        ? _environment.defaults->integerForKey(QStringLiteral("Contact Sort Field"))
        : 0;
    const qint64 subgroups = _subgroupArray.size();
    _selectedPeople.clear();
    if (!_personTable.selectedRowIndexes().isEmpty()) {
        for (const qint64 row : _personTable.selectedRowIndexes()) {
            if (row < subgroups)
                _selectedPeople += membersOf(*_subgroupArray[row]);
            else if (row - subgroups < _personArray.size())
                _selectedPeople.append(_personArray[row - subgroups]);
        }
        return;
    }
    const qint64 groupRow = _groupTable.selectedRow();
    if (groupRow < 0)
        return;
    // The first row and the row past the groups have no group record behind them, so _personArray
    // is used, which is already filtered and sorted.
    if (groupRow == 0 || groupRow > _groupArray.size()) {
        _selectedPeople = _personArray;
        return;
    }
    // Each subgroup is sorted by itself and the group's own members follow, so the result is
    // ordered within these blocks and not as a whole.
    for (const platform::ABGroupRef& subgroup : _subgroupArray) {
        PersonList members = membersOf(*subgroup);
        sortContacts(members, sortField, _environment.locale);
        _selectedPeople += members;
    }
    PersonList members = membersOf(*_groupArray[groupRow - 1]);
    sortContacts(members, sortField, _environment.locale);
    _selectedPeople += members;
}

void RBContactServer::processContactSearchStr(const platform::Notification& notification)
{
    // Search notifications from other fields are ignored.
    if (notification.object != searchField())
        return;
    _searchStr = notification.userInfo.value(RBSearchTextStr).toString();
    // The group selection has not changed, but its handler is what applies _searchStr and refills
    // the person table.
    tableViewSelectionDidChange(_groupTable);
}

RBContactServer::PersonList RBContactServer::recordsMatchingSearchStr(
    const QString& text, const PersonList& source) const
{
    return rb_contact_search::recordsMatchingSearchStr(
        _addressBook, text, source, platform::kABContainsSubStringCaseInsensitive);
}

RBContactServer::PersonList RBContactServer::unionArray(const PersonList& first, const PersonList& second)
{
    return rb_contact_search::unionArray(first, second);
}

// Imported text comes first, then activities, then selected contacts; a design with none of these
// prints one record. The method is not const because it may load the activities.
qint64 RBContactServer::numSelectedPeople()
{
    const RBDocument* document = rbDocument();
    qint64 columns = 0;
    // The import is a flat list of cells. Twelve cells in three columns make 4 records, and a
    // thirteenth cell adds none because the division rounds down. The lower bound of 1 avoids
    // dividing by a column count of 0.
    if (const auto imported = document ? document->importTextArrayAndColumnCount(&columns) : std::nullopt)
        return imported->size() / std::max<qint64>(columns, 1);
    if (_foundActivityField) {
        if (!_activities.isLoaded())
            reloadActivities();
        return document ? _activities.numberOfLines(*document) : 0;
    }
    if (_foundOtherContactField)
        return _selectedPeople.size();
    return 1;
}

qint64 RBContactServer::labelRepeatCount() const
{
    const RBDocument* document = rbDocument();
    return document ? document->labelRepeatCount() : 1;
}

// The count goes into the document before setupForDocument runs, so that the setup can work with
// the new value.
void RBContactServer::setLabelRepeatCount(qint64 count)
{
    if (RBDocument* document = rbDocument())
        document->setLabelRepeatCount(count);
    setupForDocument();
}

// Finds the user's card through the stored identifier and caches it. A failed lookup is not
// cached, so the next call tries again. A record that is not a person gives null through the cast.
platform::ABPersonRef RBContactServer::mePerson() const
{
    if (_mePerson || !_addressBook || !_environment.defaults)
        return _mePerson;
    const QString identifier = _environment.defaults->stringForKey(QStringLiteral("My Person ID"));
    if (!identifier.isEmpty())
        _mePerson
            = std::dynamic_pointer_cast<platform::ABPerson>(_addressBook->recordForUniqueId(identifier));
    return _mePerson;
}

void RBContactServer::mePersonChanged(const platform::Notification&)
{
    // Dropping the cached card is enough; the next mePerson() call reads the stored identifier
    // again.
    _mePerson = nullptr;
}

// Empty when the scan found no contact field, because the records then do not stand for selected
// contacts.
QString RBContactServer::contactUIDForIndex(qint64 index) const
{
    if (!_foundOtherContactField)
        return {};
    const platform::ABPersonRef person = personForIndex(index);
    return person ? person->uniqueId() : QString();
}
