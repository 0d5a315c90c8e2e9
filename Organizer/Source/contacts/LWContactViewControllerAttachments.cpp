// The contacts tab's commands that attach things to the contact being
// edited: notes and call notes, events and tasks, and links to files.
#include "Organizer/Source/calendar/LWActivityWindowController.h"
#include "Organizer/Source/contacts/LWContactViewController.h"
#include "Organizer/Source/notes/LWNoteWindowController.h"
#include "Organizer/Source/shell/LWAppController.h"
#include "Organizer/Source/shell/controls/LWOutlineView.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKFormDefinition.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKNote.h"
#include "frameworks/QKDataModel/QKNoteFolder.h"
#include "frameworks/QKDataModel/QKPersonFileAttachment.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/LWBlockHolderView.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/OpenPanel.h"
#include "platform/foundation/StringTable.h"

#include <QUrl>

namespace {

QString contactAttachText(const QString& key)
{
    return platform::localizedString(key, {});
}

} // namespace

// Decides whether something may be attached to the edited contact and returns the library that
// should hold it, or null when no contact is being edited or the library lacks the capability. The
// capability is a bit tested against the library's support mask: with a mask of 5, asking for 4
// passes and asking for 2 is refused with an alert. The note and activity commands both start
// here.
QKLibrary* LWContactViewController::attachLibraryAllowing(int capability)
{
    if (!_editingPerson)
        return nullptr;
    // A contact that has no library yet is judged by the library selected in the outline. If there
    // is none either, the capability test is skipped.
    QKLibrary* library = _editingPerson->library() ? _editingPerson->library() : selectedLibrary();
    if (library && !(library->modelSupportMask() & capability)) {
        platform::Alert alert;
        alert.setMessageText(contactAttachText(QStringLiteral("You cannot attach items to this contact.")));
        alert.setInformativeText(contactAttachText(QStringLiteral(
            "Certain types of contact accounts like CardDAV, iCloud, and LDAP do not support attaching items "
            "(notes, events, tasks, file links, etc.) to contacts. It is therefore not possible for Daymora "
            "or any "
            "other product to save attachments to contacts belonging to these types of accounts.")));
        alert.addButtonWithTitle(contactAttachText(QStringLiteral("OK")));
        alert.runModal();
        return nullptr;
    }
    // The contact is marked as updated and its save forced before the caller creates anything that
    // refers to it.
    _firstSelectedPersonWasUpdated = true;
    forceSelectedUserToBeSaved();
    return library ? library : selectedLibrary();
}

// Zero for either argument means "not given", so the note keeps whatever the folder's defaults
// left there.
void LWContactViewController::newNoteForSelectedContact(int windowType, int communicationType)
{
    QKLibrary* library = attachLibraryAllowing(4);
    if (!library || !_editingPerson)
        return;
    auto note = std::make_shared<QKNote>();
    // The folder's defaults go in first so that an explicit window type or communication type wins
    // over them.
    if (const auto folder = library->unfiledFolder())
        folder->applyDefaultsToNote(*note);
    if (windowType != 0)
        note->setWindowType(windowType);
    if (communicationType != 0)
        note->setCommunication({ { QKNoteCommunicationTypeKey, communicationType } });
    // The note is not added to the library here; it is handed with the contact to the window. When
    // no window comes back, nothing is registered.
    if (LWNoteWindowController* window
        = LWNoteWindowController::noteWindowWithNote(note, _editingPerson, true))
        if (LWAppController* controller = LWAppController::sharedController())
            controller->registerOtherWindowController(window);
}

void LWContactViewController::newCalendarActivityForSelectedContact(bool task)
{
    if (!attachLibraryAllowing(2) || !_editingPerson)
        return;
    // Held through the common record type so that events and tasks share the window call below.
    QKRecordRef record;
    if (task)
        record = std::make_shared<QKDMCalendarTask>();
    else
        record = std::make_shared<QKDMCalendarEvent>();
    if (LWActivityWindowController* window
        = LWActivityWindowController::activityWindowWithRecord(record, _editingPerson, true, {}, tabWindow()))
        if (LWAppController* controller = LWAppController::sharedController())
            controller->registerOtherWindowController(window);
}

// Returns true only once the links are saved. All paths go into a single save, so there is one
// result and at most one alert however many files are chosen.
bool LWContactViewController::attachFilesToSelectedContact(const QStringList& paths)
{
    if (!_editingPerson || paths.isEmpty())
        return false;
    QKLibrary* library = _editingPerson->library();
    if (!library)
        return false;
    for (const QString& path : paths) {
        auto file = std::make_shared<QKPersonFileAttachment>();
        file->setURL(QUrl::fromLocalFile(path).toString());
        library->addRecord(file);
        _editingPerson->addChild(file);
    }
    library->updateRecord(_editingPerson);
    platform::Error error;
    if (library->save(&error)) {
        // Setting the same person again makes the detail view show the new links.
        _blockHolderView->setRecord(_editingPerson);
        return true;
    }
    // A save can fail without filling in the error; a general message stands in so that the alert
    // has something to say.
    if (error.isNull())
        error = platform::Error::withDescription(QStringLiteral("LWContactViewControllerErrorDomain"), 3,
            contactAttachText(QStringLiteral("The file links could not be saved.")));
    platform::Alert::presentError(error);
    return false;
}

void LWContactViewController::newFileAttachment()
{
    if (!_editingPerson)
        return;
    auto* panel = new platform::OpenPanel(tabWindow(), contactAttachText(QStringLiteral("Choose")), {});
    panel->setFileMode(QFileDialog::ExistingFiles);
    panel->setAllowsMultipleSelection(true);
    panel->setLabelText(QFileDialog::Accept, contactAttachText(QStringLiteral("Choose")));
    // The choice arrives through the callback, so nothing after this call may rely on it. An empty
    // list is turned away by attachFilesToSelectedContact.
    panel->begin(_groupTable, [this](const QStringList& paths) { attachFilesToSelectedContact(paths); });
}
