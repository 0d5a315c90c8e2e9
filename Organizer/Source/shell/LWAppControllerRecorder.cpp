// The application controller's recorder: recordings become notes of a
// contact the user picks, their file copied into the note or linked from the
// Movies or Pictures folder.
#include "Organizer/Source/shell/LWAppController.h"

#include "Organizer/Source/contacts/LWContactViewController.h"
#include "Organizer/Source/notes/LWNoteWindowController.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKNote.h"
#include "frameworks/QKDataModel/QKNoteFolder.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModelGUI/LWPeoplePickerView.h"
#include "frameworks/QKQTKit/QKAudioBrowserView.h"
#include "frameworks/QKQTKit/QKImageBrowserView.h"
#include "frameworks/QKQTKit/QKMovieBrowserView.h"
#include "frameworks/QKQTKit/QKRecorderWinController.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/Sheet.h"
#include "platform/foundation/FileOperations.h"
#include "platform/foundation/StringTable.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Takes a recording from the recorder window to a new note in a chain of sheets. A notice brings
// the recording's details, a people picker chooses the contact, and a prompt asks whether to copy
// or link before the note window is opened and filled. Each sheet returns at once and continues in
// its end handler, so the details and the chosen person wait in members between steps. Cancelling
// the picker, choosing nobody or losing the recorder deletes the temporary file.
QString recorderText(const QString& key)
{
    return platform::localizedString(key, QStringLiteral("AV Recorder"));
}

} // namespace

QWidget* LWAppController::recorderWindow() const
{
    return _recorderController.data();
}

QDialog* LWAppController::peoplePickerSheet() const
{
    return _peoplePickerSheet.data();
}

void LWAppController::openRecorderWindow()
{
    // The pointer becomes null when the recorder closes, so a second call while it is open just
    // brings the same window forward, without registering its observers twice.
    if (!_recorderController) {
        _recorderController = new QKRecorderWinController;
        _recorderController->setConfiguration(QKRecorderWinController::RecordsMoviesAndSounds);
        _recorderController->setConfiguration(
            QKRecorderWinController::RecordsMoviesAndSounds | QKRecorderWinController::TakesPictures);
        // Both observers are tied to this recorder as sender; recorderWindowWillClose removes them
        // before letting it go.
        auto& center = platform::NotificationCenter::defaultCenter();
        center.addObserver(this, QKRecorderWindowWillCloseNotification, _recorderController.data(),
            [this](const platform::Notification&) { recorderWindowWillClose(); });
        center.addObserver(this, QKCreateNoteWithRecordedContentNotification, _recorderController.data(),
            [this](const platform::Notification& notification) {
                createNoteWithRecordedContent(notification.userInfo);
            });
    }
    _recorderController->show();
    _recorderController->raise();
    _recorderController->activateWindow();
}

void LWAppController::recorderWindowWillClose()
{
    QKRecorderWinController* recorder = _recorderController.data();
    if (!recorder)
        return;
    platform::NotificationCenter::defaultCenter().removeObserver(this, QString(), recorder);
    // Cleared at once although the deletion comes later. openRecorderWindow can then build a new
    // recorder straight away, and a picker sheet that ends afterwards sees that its recorder is
    // gone.
    _recorderController.clear();
    // Let go after the close that posted this.
    recorder->deleteLater();
}

void LWAppController::createNoteWithRecordedContent(const QVariantMap& recording)
{
    LWOrganizerViewController* tab = _frontmostOWC ? _frontmostOWC->selectedViewController() : nullptr;
    // The library comes from the frontmost window's selected tab. Without a window, tab or
    // selected library there are no contacts to offer, so the user is told and the picker is not
    // shown.
    QKLibrary* library = tab ? tab->selectedLibrary() : nullptr;
    if (!library) {
        auto alert = std::make_shared<platform::Alert>();
        alert->setMessageText(recorderText(QStringLiteral(
            "You must first select the database containing the contact to which you want to attach this "
            "recording.")));
        alert->addButtonWithTitle(recorderText(QStringLiteral("OK")));
        // The empty handler holds a reference to the alert, which would otherwise be destroyed
        // when this method returns while its sheet is still up.
        alert->beginSheetModalForWindow(_recorderController, [alert](qint64) {});
        return;
    }
    // Stays null unless the tab shows contacts with one selected. The selected person is fetched
    // again by unique id from the library the picker is about to show.
    QKRecordRef proposed;
    if (auto* contacts = qobject_cast<LWContactViewController*>(tab);
        contacts && contacts->isContactSelected())
        proposed = library->recordWithUniqueId(contacts->selectedPeople().first()->uniqueId());

    // Built once and reused; the library, the proposed contact and the recording are set anew
    // below on each use.
    if (!_peoplePickerSheet) {
        auto* sheet = new QDialog;
        sheet->setObjectName(QStringLiteral("PeoplePickerSheet"));
        auto* layout = new QVBoxLayout(sheet);
        layout->addWidget(new QLabel(
            recorderText(QStringLiteral("Choose the contact to which the recording is attached:")), sheet));
        _peoplePickerView = new LWPeoplePickerView(sheet);
        layout->addWidget(_peoplePickerView, 1);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, sheet);
        layout->addWidget(buttons);
        // The buttons only pass on a code, 1 for OK and 0 for Cancel. The decision is made in
        // peoplePickerSheetDidEnd.
        connect(buttons, &QDialogButtonBox::accepted, this, [this] { peoplePickerSheetButtonPressed(1); });
        connect(buttons, &QDialogButtonBox::rejected, this, [this] { peoplePickerSheetButtonPressed(0); });
        _peoplePickerSheet = sheet;
    }
    _peoplePickerView->setLibrary(library);
    _peoplePickerView->selectRecord(proposed, false);
    // Stored before the sheet begins, because its end handler reads the recording from this
    // member.
    _recordingInfo = recording;
    platform::Sheet::beginSheet(
        _peoplePickerSheet, _recorderController, [this](qint64 code) { peoplePickerSheetDidEnd(int(code)); });
}

void LWAppController::peoplePickerSheetButtonPressed(qint64 tag)
{
    if (_peoplePickerSheet)
        platform::Sheet::endSheet(_peoplePickerSheet, tag == 1 ? 1 : 0);
}

void LWAppController::peoplePickerSheetDidEnd(int returnCode)
{
    const QKRecordList selected = _peoplePickerView ? _peoplePickerView->selectedRecords() : QKRecordList();
    // An accepted sheet is still treated as cancelled when no record is selected or the recorder
    // has closed, since the next prompt needs a person and a window to attach to.
    if (returnCode != 1 || selected.isEmpty() || !_recorderController) {
        removeRecording();
        return;
    }
    // Kept in a member until the copy or link prompt is answered. If several records are selected,
    // the first one is used.
    _personForRecording = qkRecordCast<QKPerson>(selected.first());
    const bool picture = _recordingInfo.value(QKRecordingMediaTypeKey).toInt() == QKRecorderBackend::Picture;
    const QFileInfo file(_recordingInfo.value(QKRecordingTemporaryFilePathKey).toString());
    // The leading space belongs to the text, so a missing file leaves no gap in the sentence. In
    // an English locale 1536 bytes gives " (1.50 KiB)".
    const QString size
        = file.exists() ? QStringLiteral(" (%1)").arg(QLocale().formattedDataSize(file.size())) : QString();
    auto alert = std::make_shared<platform::Alert>();
    if (picture) {
        alert->setMessageText(recorderText(QStringLiteral("Do you want to COPY or LINK the picture?")));
        alert->setInformativeText(platform::fillPlaceholders(
            recorderText(QStringLiteral(
                "If you COPY the picture%@, it will be inserted in the database. If you LINK the picture, it "
                "will be saved as a file in the Pictures folder on your computer then linked to the note.\r\r"
                "Note: if you delete a linked file, you will no longer be able to view the picture in the "
                "note.\r")),
            { size }));
    } else {
        alert->setMessageText(recorderText(QStringLiteral("Do you want to COPY or LINK the recording?")));
        alert->setInformativeText(platform::fillPlaceholders(
            recorderText(QStringLiteral(
                "If you COPY the recording, the actual content of the recording%@ will be inserted in the "
                "note.\r\rIf you LINK the recording, it will be saved as a file in your Movies folder. Only "
                "a "
                "path to the file will be stored in the note.\r\rWARNING: if you move or delete a linked "
                "file, you will no longer be able to view the recording in the note.\r")),
            { size }));
    }
    // Copy must be added first: copyOrLinkPromptDidEnd recognises it by the first button's return
    // code and takes any other code as Link.
    alert->addButtonWithTitle(recorderText(QStringLiteral("Copy")));
    alert->addButtonWithTitle(recorderText(QStringLiteral("Link")));
    // The picker's sheet has ended; the question waits for the next pass.
    QTimer::singleShot(0, this, [this, alert] {
        alert->beginSheetModalForWindow(
            _recorderController, [this, alert](qint64 code) { copyOrLinkPromptDidEnd(int(code)); });
    });
}

void LWAppController::copyOrLinkPromptDidEnd(int returnCode)
{
    const bool copy = returnCode == platform::AlertFirstButtonReturn;
    // The values are copied out before the members are emptied, so the steps below work on locals
    // and a later recording starts with nothing left over from this one.
    const int mediaType = _recordingInfo.value(QKRecordingMediaTypeKey).toInt();
    const QString recorded = _recordingInfo.value(QKRecordingTemporaryFilePathKey).toString();
    const std::shared_ptr<QKPerson> person = std::exchange(_personForRecording, nullptr);
    _recordingInfo.clear();
    // Without a person or a file there is nothing to attach, and no note window is opened.
    if (!person || recorded.isEmpty())
        return;
    const bool picture = mediaType == QKRecorderBackend::Picture;
    const QString title = recorderText(picture ? QStringLiteral("Picture") : QStringLiteral("Recording"));
    auto note = std::make_shared<QKNote>();
    // The folder's defaults go in first, so the window type set afterwards stands even if they
    // carry one of their own.
    if (QKLibrary* library = person->library())
        if (const auto folder = library->unfiledFolder())
            folder->applyDefaultsToNote(*note);
    // Audio gives 7, a picture 4, and any other type, movies included, 5.
    note->setWindowType(mediaType == QKRecorderBackend::Audio ? 7 : picture ? 4 : 5);
    LWNoteWindowController* window = LWNoteWindowController::noteWindowWithNote(note, person, true);
    if (!window)
        return;
    // The note window is free-standing and not in the organizer window list, so it is registered
    // to stay alive until it closes.
    registerOtherWindowController(window);

    QString file = recorded;
    // Linking moves the recording out of its temporary place before the note refers to it; copying
    // reads it from where it was recorded.
    if (!copy) {
        const QString folder = QDir::home().filePath(
            picture ? QStringLiteral("Pictures/Varimel") : QStringLiteral("Movies/Varimel"));
        platform::Error error;
        std::optional<QString> moved;
        // The title comes from the translation table, so it is checked for use as a file name
        // before the move. The file keeps its own suffix: a picture ending in "png" becomes
        // "Picture.png", or a variant if that name is taken.
        if (QDir().mkpath(folder) && platform::isPlainFileName(title))
            moved = platform::moveFileToUniqueName(
                recorded, folder, title, QFileInfo(recorded).suffix(), &error);
        if (!moved) {
            platform::Alert::presentError(error);
            return;
        }
        // From here on the import uses the new location, as the temporary path no longer holds the
        // file.
        file = *moved;
    }
    QKBrowserView* browser = nullptr;
    if (mediaType == QKRecorderBackend::Movie)
        browser = window->movieBrowserView();
    else if (mediaType == QKRecorderBackend::Audio)
        browser = window->audioBrowserView();
    else if (picture)
        browser = window->imageBrowserView();
    if (!browser)
        return;
    // Set before the import, so the browser already knows whether it holds a link or a copy when
    // the content arrives.
    browser->setLinked(!copy);
    // A copied picture is decoded and handed over as an image. A linked picture, like sound and
    // movies, goes in by its path, which a link needs.
    if (copy && picture)
        browser->importImage(QImage(file), title);
    else
        browser->importFromFile(file);
    // A copy is named by the title in place of the temporary file's name, and the URL field is
    // refreshed last to follow the change. A link keeps the name its moved file was given.
    if (copy) {
        browser->setFilename(title);
        browser->fireFileChanged();
        browser->updateURLField();
    }
}

void LWAppController::removeRecording()
{
    // Nothing refers to a recording no note takes.
    const QString recorded = _recordingInfo.value(QKRecordingTemporaryFilePathKey).toString();
    // Called when the picker ends without a usable choice. An empty path is skipped, and a file
    // that is already gone does no harm because the result of the removal is not needed.
    if (!recorded.isEmpty())
        QFile::remove(recorded);
    _personForRecording.reset();
    _recordingInfo.clear();
}
