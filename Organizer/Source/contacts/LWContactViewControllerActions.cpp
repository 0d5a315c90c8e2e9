// The contacts tab's commands that create, delete, duplicate and change
// contacts: new contact, delete or remove from a group, duplicate, the
// organization flag, the own card, the picture and e-mail.
#include "Organizer/Source/contacts/LWContactEmailLink.h"
#include "Organizer/Source/contacts/LWContactFieldTemplates.h"
#include "Organizer/Source/contacts/LWContactGroupEditing.h"
#include "Organizer/Source/contacts/LWContactGroupOutline.h"
#include "Organizer/Source/contacts/LWContactMergeWindowController.h"
#include "Organizer/Source/contacts/LWContactPicture.h"
#include "Organizer/Source/contacts/LWContactViewController.h"
#include "Organizer/Source/contacts/LWNewGroupPanel.h"
#include "Organizer/Source/contacts/LWOrganizerBlockHolderViewController.h"
#include "Organizer/Source/contacts/LWSummaryViewController.h"
#include "Organizer/Source/shell/LWAppController.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "Organizer/Source/shell/controls/LWOutlineView.h"
#include "frameworks/QKAppKit/QKProgressWindow.h"
#include "frameworks/QKDataModel/QKGroup.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKPeopleQueries.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModel/QKSmartGroup.h"
#include "frameworks/QKDataModelGUI/LWBlockHolderView.h"
#include "frameworks/QKDataModelGUI/LWTableView.h"
#include "frameworks/QKDataModelGUI/QKSyncLauncher.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/OpenPanel.h"
#include "platform/foundation/StringTable.h"
#include "platform/workspace/DesktopLauncher.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QTimer>

#include <thread>

namespace {

// Passes an empty second argument to the string table lookup, so the callers below name a text by
// its English wording alone.
QString contactActionText(const QString& key)
{
    return platform::localizedString(key, {});
}

// A group of the user's own; the all-contacts group heading a library holds
// everyone, so nobody is removed from it.
bool contactActionIsPlainGroup(const QKGroupRef& group)
{
    // A null group gives false, so callers can pass the outline's selection unchecked. The class
    // test keeps out smart groups, the type test the all-contacts group.
    return group && group->className() == QLatin1String("QKGroup") && group->groupType() == QKGroup::Plain;
}

// Saves the library; a success of the local one asks for a sync, a failure is shown.
bool contactActionSave(QKLibrary* library)
{
    // Without a library there is nothing to save; the answer is false and no alert appears.
    if (!library)
        return false;
    platform::Error error;
    if (library->save(&error)) {
        // Only the local library asks for a sync. Saving any other library ends with the save
        // itself.
        if (library == QKLibraryManager::sharedManager().localLibrary())
            QKSyncLauncher::sharedLauncher().doSyncWhenIdle();
        return true;
    }
    // A save can fail and leave the error empty. The general text then stands in, so the user
    // still sees why the command had no lasting effect.
    if (error.isNull())
        error = platform::Error::withDescription(QStringLiteral("LWContactViewControllerErrorDomain"), 1,
            contactActionText(QStringLiteral("The changes could not be saved.")));
    platform::Alert::presentError(error);
    return false;
}

// Progress values in steps of 1/200, sent only when the step changes.
class ContactActionProgressSteps {
public:
    explicit ContactActionProgressSteps(QKProgressWindow* window)
        : _window(window)
    {
    }
    void step(qsizetype done, qsizetype count)
    {
        // Rounds down to a multiple of 0.005. For 3 of 7, 0.4286 times 200 is 85.7, cut to 85,
        // which gives 0.425. With 1000 records the first four steps all give 0, equal to the
        // starting _last, and send nothing. The count must not be 0; the caller's loop runs only
        // over a list that isn't empty.
        const double value = std::trunc(double(done) / double(count) * 200.0) / 200.0;
        if (_window && value != _last)
            _window->setValue(value);
        _last = value;
    }

private:
    // Borrowed and possibly null, as short runs have no progress window. The window has to outlive
    // this object, so the caller declares it first.
    QKProgressWindow* _window;
    double _last = 0;
};

} // namespace

QWidget* LWContactViewController::tabWindow() const
{
    // Null while there is no contact view, so sheets and panels opened from here may get no
    // parent.
    return _contactView ? _contactView->window() : nullptr;
}

bool LWContactViewController::groupOutlineHasFocus() const
{
    const QWidget* focus = QApplication::focusWidget();
    // Focus may sit in a child widget of the outline, so descendants count too. The delete and
    // duplicate commands use this to choose between the group and the contacts.
    return focus && _groupTable && (focus == _groupTable || _groupTable->isAncestorOf(focus));
}

void LWContactViewController::addNewContactThatIsCompany(bool company)
{
    // A contact with no library is a new one not yet stored. While it is still unchanged, asking
    // for another does nothing, so blank contacts don't pile up.
    if (!_firstSelectedPersonWasUpdated && _editingPerson && !_editingPerson->library())
        return;
    QKLibrary* library = selectedLibrary();
    if (!library)
        return;
    _collapsed = false;
    // Pending edits of the contact shown are put away and the library saved before the new contact
    // takes over the editor. If that save fails, the method stops here and no new contact is made.
    forceSelectedUserToBeSavedAndPerformSave(false);
    platform::Error error;
    if (!library->save(&error)) {
        if (!error.isNull())
            platform::Alert::alertWithError(error).runModal();
        return;
    }
    _searchString.clear();
    auto person = std::make_shared<QKPerson>();
    person->setValue(company, QKIsCompanyProperty);
    // The person isn't added to the library here, only registered as the new one together with the
    // library meant for it. That has to come before the selection by its id, and the selected
    // people are rebuilt before editing starts on the first of them.
    setNewPerson(person, library);
    selectPersonWithUniqueID(person->uniqueId());
    buildSelectedPeopleArray();
    beginEditingFirstSelectedPerson();
}

void LWContactViewController::removeSelectedObjects()
{
    if (groupOutlineHasFocus())
        removeSelectedGroup();
    else
        removeSelectedContacts();
}

void LWContactViewController::removeSelectedContacts()
{
    // The selection list is a stored member, so it is brought up to date first. The question's
    // wording uses its first entry, which is why an empty list returns before that.
    buildSelectedPeopleArray();
    if (_selectedPeople.isEmpty())
        return;
    const QKGroupRef group = _groupOutline->selectedGroup();
    const bool inGroup = contactActionIsPlainGroup(group);
    const qsizetype count = _selectedPeople.size();
    const QString name = qkRecordCast<QKPerson>(_selectedPeople.front())->fullName();
    platform::Alert alert;
    if (inGroup) {
        const QString groupName = group->valueForProperty(QKGroupNameProperty).toString();
        alert.setMessageText(count == 1
                ? platform::fillPlaceholders(
                    contactActionText(
                        QStringLiteral("Do you want to delete \u201C%@\u201D or simply remove it from "
                                       "the group \u201C%@\u201D?")),
                    { name, groupName })
                : platform::fillPlaceholders(
                    contactActionText(
                        QStringLiteral("Do you want to delete the %@ selected contacts or simply remove "
                                       "them from the group \u201C%@\u201D?")),
                    { QString::number(count), groupName }));
        // The order of the buttons fixes the meaning of the answer below. In a group the first
        // button only removes and the third deletes; outside a group the first one deletes and
        // there is no third.
        alert.addButtonWithTitle(contactActionText(QStringLiteral("Remove from Group")));
        alert.addButtonWithTitle(contactActionText(QStringLiteral("Cancel")));
        alert.addButtonWithTitle(contactActionText(QStringLiteral("Delete")));
    } else {
        alert.setMessageText(count == 1 ? platform::fillPlaceholders(
                                 contactActionText(QStringLiteral(
                                     "Are you sure you want to delete the contact \u201C%@\u201D?")),
                                 { name })
                                        : platform::fillPlaceholders(
                                            contactActionText(QStringLiteral(
                                                "Are you sure you want to delete the %@ selected contacts?")),
                                            { QString::number(count) }));
        alert.addButtonWithTitle(contactActionText(QStringLiteral("Delete")));
        alert.addButtonWithTitle(contactActionText(QStringLiteral("Cancel")));
    }
    alert.setInformativeText(contactActionText(QStringLiteral("This action cannot be undone.")));
    const qint64 answer = alert.runModal();
    // Cancel, and any answer other than the first or third button, leaves 0, which changes no
    // contact.
    qint64 code = 0;
    if (answer == platform::AlertFirstButtonReturn)
        code = 1;
    else if (answer == platform::AlertThirdButtonReturn)
        code = -1;
    removeContactsSheetDidEnd(code, inGroup ? group : nullptr);
}

// What the code means depends on the group. Without a group, 1 deletes. With a group, 1 takes the
// people out of it and -1 deletes them. 0 is a cancelled question.
void LWContactViewController::removeContactsSheetDidEnd(qint64 code, const QKGroupRef& group)
{
    QKLibrary* library = selectedLibrary();
    // Works on a copy, because forgetNewPerson rebuilds _selectedPeople in the middle of the
    // loops. The copy also keeps the records alive, so the first one's id can still be read at the
    // end.
    const QKRecordList people = _selectedPeople;
    std::unique_ptr<QKProgressWindow> progress;
    // A contact without a library has no stored record to remove. It goes away by clearing
    // _newPerson and its library, after which the tables, the selection and the editor are
    // refreshed to match.
    const auto forgetNewPerson = [this](const QKRecordRef& person) {
        if (person == _newPerson) {
            _newPerson.reset();
            _newPersonLibrary = nullptr;
        }
        reloadPersonTable();
        reloadListTable();
        buildSelectedPeopleArray();
        beginEditingFirstSelectedPerson();
    };
    // These are the two ways to say delete: the first button when no group was involved, the third
    // when one was.
    if ((!group && code == 1) || (group && code == -1)) {
        // The window appears from 101 people on; smaller deletions run without one, and progress
        // stays null.
        if (people.size() > 100) {
            progress = std::make_unique<QKProgressWindow>();
            progress->setMaxValue(1.0);
            progress->beginSheet(tabWindow());
        }
        for (qsizetype i = 0; i < people.size(); ++i) {
            if (progress) {
                progress->setMessage(platform::fillPlaceholders(
                    contactActionText(QStringLiteral("Deleting person %@ of %@\u2026")),
                    { QString::number(i + 1), QString::number(people.size()) }));
                // Counts the person now being handled as done, so with 200 people the bar starts
                // at 0.005 and reaches 1.0 on the last.
                progress->setValue(double(i + 1) / double(people.size()));
            }
            // The pause applies to each person, with or without a progress window, and blocks the
            // calling thread: 200 people take at least one second.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (people[i]->library()) {
                // The membership in the selected group is ended first, while the person is still a
                // record of the library.
                if (group)
                    group->removeMember(people[i]);
                if (library)
                    library->removeRecord(people[i]);
            } else {
                forgetNewPerson(people[i]);
            }
        }
    } else if (group && code == 1) {
        // Here the people stay in the library and only lose their membership. The group is the
        // record that changes, so it is reported once after the loop, not once per person.
        for (const QKRecordRef& person : people) {
            if (person->library())
                group->removeMember(person);
            else
                forgetNewPerson(person);
        }
        if (library)
            library->updateRecord(group);
    }
    _firstSelectedPersonWasUpdated = false;
    if (progress) {
        // Saving has no count to measure, so the bar changes to one without a value. The sheet
        // stays up until the save has returned.
        progress->setIndeterminate(true);
        progress->setMessage(contactActionText(QStringLiteral("Saving changes\u2026")));
    }
    contactActionSave(library);
    if (progress)
        progress->endSheet();
    if (code != 0 && !people.isEmpty())
        selectPersonWithUniqueID(people.front()->uniqueId());
}

bool LWContactViewController::canDuplicateOrRemove() const
{
    // Both commands exist only in the card and list views; any other view type answers false
    // whatever is selected.
    if (_viewType != LWContactCardViewType && _viewType != LWContactListViewType)
        return false;
    if (groupOutlineHasFocus()) {
        const QKGroupRef group = _groupOutline->selectedGroup();
        if (!group)
            return false;
        const bool plain = contactActionIsPlainGroup(group);
        const bool smart = group->className() == QLatin1String("QKSmartGroup");
        // A plain group qualifies in both views, a smart group only in the card view, and either
        // must also be modifiable. The all-contacts group is neither plain nor smart, so it gives
        // false.
        return (plain || (smart && _viewType == LWContactCardViewType)) && selectedGroupCanBeModified();
    }
    const platform::TableView* table = contactTableViewForViewType();
    // With the focus outside the outline, the table of the current view decides: it needs at least
    // one selected row and a contact that can be modified.
    return table && !table->selectedRowIndexes().isEmpty() && selectedContactCanBeModified();
}

void LWContactViewController::duplicateSelectedObjects()
{
    QKLibrary* library = selectedLibrary();
    if (!library)
        return;
    QKRecordList records;
    if (groupOutlineHasFocus()) {
        const QKGroupRef group = _groupOutline->selectedGroup();
        // Groups are duplicated in the card view only, and the all-contacts group heading a
        // library is never copied.
        if (!group || _viewType != LWContactCardViewType || group->groupType() == QKGroup::AllContacts)
            return;
        records = { group };
    } else {
        // Edits still in the editor are stored first, so that the copies are made from the contact
        // as the user sees it. Only then is the selection read.
        forceSelectedUserToBeSaved();
        buildSelectedPeopleArray();
        records = _selectedPeople;
    }
    if (records.isEmpty())
        return;
    std::unique_ptr<QKProgressWindow> progress;
    // Ten records or more bring up the progress window; a single group therefore never does.
    if (records.size() > 9) {
        progress = std::make_unique<QKProgressWindow>();
        progress->setMaxValue(1.0);
        progress->beginSheet(tabWindow());
    }
    ContactActionProgressSteps steps(progress.get());
    QStringList duplicates;
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (progress)
            progress->setMessage(platform::fillPlaceholders(
                contactActionText(QStringLiteral("Duplicating %@ of %@ contacts\u2026")),
                { QString::number(i + 1), QString::number(records.size()) }));
        const QKRecordRef duplicate = records[i]->newDuplicate();
        library->addRecord(duplicate);
        // Membership is recorded in the group, so a copied person would belong to none. The copy
        // is added to each plain group that holds the original, and each such group is reported as
        // changed. Smart groups are passed over. When the record copied is itself a group, this
        // step is skipped.
        if (qkRecordCast<QKPerson>(records[i])) {
            for (const QKRecordRef& holder :
                library->recordsHavingMember(records[i]->uniqueId(), QKGroup::membersRelation())) {
                if (const QKGroupRef parent = qkRecordCast<QKGroup>(holder);
                    contactActionIsPlainGroup(parent)) {
                    parent->addMember(duplicate);
                    library->updateRecord(parent);
                }
            }
        }
        // The ids are gathered so that the copies, not the originals, can be selected once the
        // tables have been reloaded.
        duplicates.append(duplicate->uniqueId());
        steps.step(i + 1, records.size());
    }
    if (progress) {
        progress->setIndeterminate(true);
        progress->setMessage(contactActionText(QStringLiteral("Saving duplicated contacts\u2026")));
    }
    contactActionSave(library);
    if (progress)
        progress->endSheet();
    reloadPersonTable();
    reloadListTable();
    // The first record speaks for all of them: the list holds either one group or the selected
    // people, never a mixture.
    if (records.front()->className() == QLatin1String("QKPerson"))
        selectPeopleWithUniqueIDs(duplicates);
    else
        reloadGroupTable();
}

void LWContactViewController::toggleSelectedContactsAsOrganization()
{
    buildSelectedPeopleArray();
    if (_selectedPeople.isEmpty())
        return;
    // A result of -1 is treated below as a selection in which organizations and persons are mixed.
    const int mixed = selectedContactsAreOrganizations();
    QList<QKLibrary*> libraries;
    QStringList ids;
    bool firstValue = false;
    // A copy, because saving a new contact inside the loop may change the selection.
    const QKRecordList people = _selectedPeople;
    for (qsizetype i = 0; i < people.size(); ++i) {
        const auto person = qkRecordCast<QKPerson>(people[i]);
        const bool company = person->isCompany();
        // A new contact has no library to report the change to. It is marked as changed and stored
        // first, and its library is then asked for again below.
        if (!person->library()) {
            _firstSelectedPersonWasUpdated = true;
            forceSelectedUserToBeSaved();
        }
        // In a mixed selection everyone follows the first contact. With organization, person,
        // organization, the first turns into a person and the other two are set to person as well.
        // In a uniform selection each contact is simply inverted, which again leaves them all
        // alike.
        const bool value = (i > 0 && mixed == -1) ? firstValue : !company;
        if (i == 0)
            firstValue = value;
        person->setValue(value, QKIsCompanyProperty);
        if (QKLibrary* library = person->library()) {
            library->updateRecord(person);
            // Each library is listed once, so several contacts from one library lead to a single
            // save.
            if (!libraries.contains(library))
                libraries.append(library);
        }
        ids.append(person->uniqueId());
    }
    _blockHolderView->setRecord(_editingPerson);
    if (_summaryViewController)
        _summaryViewController->generateSummaryForPerson();
    for (QKLibrary* library : libraries)
        contactActionSave(library);
    // The selection is restored only after control returns to the event loop. The ids are captured
    // by value because this method has ended by then, and with _groupTable as context the call is
    // dropped if the table is destroyed first.
    QTimer::singleShot(0, _groupTable, [this, ids] { selectPeopleWithUniqueIDs(ids); });
}

void LWContactViewController::makeSelectedContactMe()
{
    QKLibrary* library = selectedLibrary();
    if (!library || !_editingPerson)
        return;
    // The library records who the user is; the contact is then marked as changed and sent through
    // the usual saving path.
    library->setMe(_editingPerson);
    _firstSelectedPersonWasUpdated = true;
    forceSelectedUserToBeSaved();
}

void LWContactViewController::sendEmailToSelectedContacts()
{
    buildSelectedPeopleArray();
    QKRecordList people;
    for (const QKRecordRef& person : _selectedPeople) {
        // A new contact not yet stored is written to as it is.
        const QKRecordRef stored
            = person->library() ? person->library()->recordWithUniqueId(person->uniqueId()) : nullptr;
        people.append(stored ? stored : person);
    }
    const QUrl address = LWContactEmailLink::mailtoURLForPeople(people);
    // An empty address means there is nothing to write to, and no mail program is opened.
    if (!address.isEmpty())
        platform::DesktopLauncher::sharedLauncher().openURL(address);
}

// Gives false in two cases: silently when no contact is being edited, and after an alert when the
// file yields no image data. The contact's present picture is left alone in both.
bool LWContactViewController::setCustomImageFromFile(const QString& path)
{
    if (!_editingPerson)
        return false;
    const std::optional<QByteArray> data = LWContactPicture::imageDataFromFile(path);
    if (!data) {
        platform::Alert alert;
        alert.setMessageText(contactActionText(QStringLiteral("Error loading image file")));
        alert.setInformativeText(platform::fillPlaceholders(
            contactActionText(QStringLiteral("The image \u201C%@\u201D could not be loaded. Please make sure "
                                             "that the file is a valid image file.")),
            { QFileInfo(path).fileName() }));
        alert.addButtonWithTitle(contactActionText(QStringLiteral("OK")));
        alert.runModal();
        return false;
    }
    _editingPerson->setImageData(*data);
    refreshPictureAndSave();
    return true;
}

void LWContactViewController::chooseCustomImageForSelectedContact()
{
    if (!_editingPerson)
        return;
    QStringList types;
    // The list comes from the image formats Qt can read in this installation, so the filter
    // follows the image plugins present.
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        types.append(QString::fromLatin1(format));
    auto* panel
        = new platform::OpenPanel(tabWindow(), contactActionText(QStringLiteral("Choose a Picture")), {});
    panel->setFileMode(QFileDialog::ExistingFile);
    QStringList patterns;
    for (const QString& type : types)
        patterns.append(QStringLiteral("*.") + type);
    // Builds a Qt name filter. With the types png and jpg the text is "Images (*.png *.jpg)"; the
    // patterns must stand in brackets, separated by spaces.
    panel->setNameFilter(contactActionText(QStringLiteral("Images")) + QStringLiteral(" (")
        + patterns.join(u' ') + QLatin1Char(')'));
    // An empty list of paths means no file was chosen. The contact is looked up when the answer
    // arrives, and setCustomImageFromFile tests again that there is one.
    panel->begin(_groupTable, [this](const QStringList& paths) {
        if (!paths.isEmpty())
            setCustomImageFromFile(paths.front());
    });
}

void LWContactViewController::clearCustomImageInSelectedContact()
{
    if (!_editingPerson)
        return;
    // Empty data stands for having no picture; the display and saving steps are the same as for a
    // new one.
    _editingPerson->setImageData({});
    refreshPictureAndSave();
}

// Shared by setting and clearing the picture. The summary and the blocks are redrawn from
// _editingPerson, so its image data has to be changed before this is called.
void LWContactViewController::refreshPictureAndSave()
{
    if (_summaryViewController)
        _summaryViewController->generateSummaryForPerson();
    _blockHolderView->setRecord(_editingPerson);
    _firstSelectedPersonWasUpdated = true;
    forceSelectedUserToBeSaved();
}

void LWContactViewController::addNewGroupNamed(const QString& name)
{
    QKLibrary* library = selectedLibrary();
    if (!library)
        return;
    const QKGroupRef selected = _groupOutline->selectedGroup();
    platform::Error error;
    // The selected group becomes the parent only if it is plain. With a smart group, the
    // all-contacts group or nothing selected, null is passed instead.
    const QKGroupRef group = LWContactGroupEditing(*library).addGroup(name,
        contactActionIsPlainGroup(selected) && selected->groupType() == QKGroup::Plain ? selected : nullptr,
        &error);
    if (!group) {
        if (!error.isNull())
            platform::Alert::presentError(error);
        return;
    }
    reloadGroupTable();
    // Opens the selected row after the reload, so that a group just added beneath it can be seen.
    if (selected)
        _groupTable->expandItem(_groupTable->itemAtRow(_groupTable->selectedRow()));
}

void LWContactViewController::removeSelectedGroup()
{
    const LWGroupOutlineItem* item = _groupOutline->selectedItem();
    // Library headings of the all-contacts type can't be deleted, nor can rows that carry no group
    // or no library.
    if (!item || !item->group || !item->library || item->group->groupType() == QKGroup::AllContacts)
        return;
    const QKGroupRef group = item->group;
    // The parent the group is shown under, if any.
    QKGroupRef parent;
    // A group may belong to several parents, so the one meant is read from the selected row's
    // place in the outline. Rows above that aren't of the kind Group, such as a heading, don't
    // count as a parent.
    if (const auto* above = static_cast<const LWGroupOutlineItem*>(
            _groupTable->parentForItem(_groupTable->itemAtRow(_groupTable->selectedRow())));
        above && above->group && above->kind == LWGroupOutlineItem::Group)
        parent = above->group;
    platform::Alert alert;
    if (parent) {
        alert.setMessageText(platform::fillPlaceholders(
            contactActionText(
                QStringLiteral("Do you want to delete the group \u201C%@\u201D, or would you like the "
                               "group to be removed from the parent group \u201C%@\u201D?")),
            { group->name(), parent->name() }));
        alert.setInformativeText(contactActionText(QStringLiteral(
            "This action cannot be undone. Removing a group from its parent will not delete the group, but "
            "if it "
            "has been removed from all of its parent groups, then it will be moved to the top of the "
            "database\u2019s group hierarchy.")));
        // As with contacts, the first button only removes and the third deletes when there is a
        // parent. Without one the first button deletes, so the answer can be read only together
        // with parent.
        alert.addButtonWithTitle(contactActionText(QStringLiteral("Remove from Parent")));
        alert.addButtonWithTitle(contactActionText(QStringLiteral("Cancel")));
        alert.addButtonWithTitle(contactActionText(QStringLiteral("Delete")));
    } else {
        alert.setMessageText(platform::fillPlaceholders(
            contactActionText(QStringLiteral("Are you sure you want to delete the group \u201C%@\u201D?")),
            { group->name() }));
        alert.setInformativeText(contactActionText(QStringLiteral(
            "This action cannot be undone. The people that belong to this group will not be deleted.")));
        alert.addButtonWithTitle(contactActionText(QStringLiteral("Delete")));
        alert.addButtonWithTitle(contactActionText(QStringLiteral("Cancel")));
    }
    const qint64 answer = alert.runModal();
    LWContactGroupEditing editing(*item->library);
    platform::Error error;
    bool saved = true;
    if ((!parent && answer == platform::AlertFirstButtonReturn)
        || (parent && answer == platform::AlertThirdButtonReturn))
        saved = editing.deleteGroup(group, &error);
    else if (parent && answer == platform::AlertFirstButtonReturn)
        saved = editing.removeGroupFromParent(group, parent, &error);
    else
        return;
    if (!saved && !error.isNull())
        platform::Alert::presentError(error);
    reloadGroupTable();
}

bool LWContactViewController::dropPeopleOnOutlineItem(const LWGroupOutlineItem& item, const QByteArray& data)
{
    if (!item.library)
        return false;
    LWContactGroupEditing editing(*item.library);
    platform::Error error;
    bool taken = false;
    // A plain group takes the people as members. A drop on any other item, smart groups and the
    // all-contacts group included, goes to the library as a whole.
    if (item.group && item.group->groupType() == QKGroup::Plain)
        taken = editing.dropPeopleOnGroup(data, item.group, &error);
    else
        // People the library holds already are its own records: nothing to replace.
        taken = editing.dropPeopleOnLibrary(data, &error).has_value();
    if (!taken && !error.isNull())
        platform::Alert::presentError(error);
    // The tables are reloaded even if the drop was refused; the return value alone tells the
    // caller whether it was taken.
    reloadPersonTable();
    reloadListTable();
    return taken;
}

void LWContactViewController::addFieldToSelectedContact(int blockID)
{
    // Block ids run from 1 to 10. Any other value is logged and ignored, so no template is looked
    // up for it.
    if (blockID < 1 || blockID > 10) {
        qWarning("Warning: Unknown property tag in -addFieldToSelectedContact: (%u)", unsigned(blockID));
        return;
    }
    // A field is added only in the card view, with a contact selected and being edited, and only
    // if its block is hidden at the moment.
    if (_viewType != LWContactCardViewType || !isContactSelected() || !_editingPerson
        || !isBlockWithIDHidden(blockID))
        return;
    LWContactFieldTemplates::addField(
        *_editingPerson, blockID, LWPreferences::sharedPreferences().blockDefaults());
    // The new field exists in the edited contact only; it is marked as changed here but not saved.
    // The record is set on the view before the visibility of its blocks is worked out, as that
    // depends on the fields present.
    _firstSelectedPersonWasUpdated = true;
    _blockHolderView->setRecord(_editingPerson);
    _bhvController->setupBlockViewsVisibilityHidingEmptyBlocks(_collapsed, false);
}

LWContactMergeWindowController* LWContactViewController::checkForDuplicateContacts()
{
    QKLibrary* library = selectedLibrary();
    if (!library)
        return nullptr;
    // The search runs over the library, so edits still pending are stored first to be compared as
    // well.
    if (_firstSelectedPersonWasUpdated)
        forceSelectedUserToBeSaved();
    QList<QList<QKPersonRef>> sets;
    for (const QKRecordList& found : qkDuplicatePeople(*library)) {
        QList<QKPersonRef> set;
        for (const QKRecordRef& person : found)
            set.append(qkRecordCast<QKPerson>(person));
        sets.append(set);
    }
    platform::Alert alert;
    if (sets.isEmpty()) {
        alert.setMessageText(contactActionText(QStringLiteral("No duplicate contacts were found.")));
        alert.addButtonWithTitle(contactActionText(QStringLiteral("OK")));
        alert.runModal();
        return nullptr;
    }
    const QString phrase = library == QKLibraryManager::sharedManager().localLibrary()
        ? contactActionText(QStringLiteral("your personal database"))
        : platform::fillPlaceholders(
            contactActionText(QStringLiteral("the database \u201C%@\u201D")), { library->name() });
    // The number counts sets, not people: two sets of three contacts each are announced as 2.
    alert.setMessageText(platform::fillPlaceholders(
        contactActionText(
            QStringLiteral("%@ duplicate contact(s) were found in %@. Would you like to review them?")),
        { QString::number(sets.size()), phrase }));
    alert.addButtonWithTitle(contactActionText(QStringLiteral("Review Changes\u2026")));
    alert.addButtonWithTitle(contactActionText(QStringLiteral("Cancel")));
    if (alert.runModal() != platform::AlertFirstButtonReturn)
        return nullptr;
    return openMergeWindow(*library, sets, false);
}

LWContactMergeWindowController* LWContactViewController::mergeSelectedContacts()
{
    buildSelectedPeopleArray();
    QKLibrary* library = selectedLibrary();
    QList<QKPersonRef> people;
    // Only contacts of the selected library can be merged. A new contact not yet stored has no
    // library and drops out, as do contacts of other libraries; of three selected, perhaps two
    // remain.
    for (const QKRecordRef& person : _selectedPeople)
        if (person->library() == library)
            people.append(qkRecordCast<QKPerson>(person));
    // Merging needs two contacts at least; with fewer, null is returned and no window opens.
    if (!library || people.size() < 2)
        return nullptr;
    forceSelectedUserToBeSaved();
    // All the chosen people form one set, and the merge is exclusive, unlike the one after a
    // duplicate search.
    return openMergeWindow(*library, { people }, true);
}

LWContactMergeWindowController* LWContactViewController::openMergeWindow(
    QKLibrary& library, const QList<QList<QKPersonRef>>& sets, bool exclusive)
{
    auto* window = new LWContactMergeWindowController(library, sets, tabWindow());
    // The window deletes itself when closed, so callers don't own the pointer returned and can't
    // use it after that. The deletion is also what triggers the reload of both tables below; with
    // _groupTable as context, the reload is dropped if the table goes first.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setPerformExclusiveMerge(exclusive);
    connect(window, &QObject::destroyed, _groupTable, [this] {
        reloadPersonTable();
        reloadListTable();
    });
    if (LWAppController* controller = LWAppController::sharedController())
        controller->registerOtherWindowController(window);
    window->show();
    return window;
}

void LWContactViewController::addNewGroup()
{
    QKLibrary* library = selectedLibrary();
    if (!library)
        return;
    const QKGroupRef selected = _groupOutline->selectedGroup();
    // Used only for the panel's text. The parent itself is determined again from the selection in
    // addNewGroupNamed, by the same test.
    const bool sub = contactActionIsPlainGroup(selected) && selected->groupType() == QKGroup::Plain;
    LWNewGroupPanel panel(tabWindow());
    // Empty strings mark the plain cases: no parent group, and the local library, which is not
    // named.
    panel.setPlace(sub ? selected->name() : QString(),
        library == QKLibraryManager::sharedManager().localLibrary() ? QString() : library->name());
    // No value means the panel was left without a name, and no group is made.
    if (const std::optional<QString> name = panel.runModal())
        addNewGroupNamed(*name);
}
