// The other party's card and messages.
#include "Organizer/Source/telephony/LWPhoneContactRecords.h"

#include "Organizer/Source/telephony/LWSMSSendPanelController.h"
#include "Organizer/Source/telephony/LWSerialManager.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKNote.h"
#include "frameworks/QKDataModel/QKNoteFolder.h"
#include "frameworks/QKDataModel/QKPeopleQueries.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/QKSyncLauncher.h"
#include "platform/appkit/Alert.h"

namespace {

// Saves the library; a failure is undone and shown on the window.
bool saveContactRecords(QKLibrary& library, QWidget* window)
{
    platform::Error error;
    if (library.save(&error))
        return true;
    // Undone before the error is shown, so the rejected records are not left waiting for the next
    // save. The sheet's handler is empty because nothing depends on the answer.
    library.discardChanges();
    platform::Alert::alertWithError(error).beginSheetModalForWindow(window, [](qint64) {});
    return false;
}

} // namespace

std::shared_ptr<QKPerson> LWPhoneContactRecords::personWithPhoneNumber(const QString& number)
{
    QKLibrary* library = QKLibraryManager::sharedManager().localLibrary();
    const QKRecordList people
        = library->isConnected() ? qkPeopleWithPhoneNumber(*library, number) : QKRecordList();
    return people.isEmpty() ? nullptr : qkRecordCast<QKPerson>(people.constFirst());
}

std::shared_ptr<QKPerson> LWPhoneContactRecords::addPersonWithPhoneNumber(
    const QString& number, QWidget* window)
{
    QKLibrary* library = QKLibraryManager::sharedManager().localLibrary();
    auto person = std::make_shared<QKPerson>();
    QKMultiValue phones;
    // The number is the only thing the new card gets; the name is left for the user to fill in.
    phones.addValue(number, QKLabelWork);
    person->setValue(QVariant::fromValue(phones), QKPhoneNumbersProperty);
    library->addRecord(person);
    // The person is handed out only once saved, so a caller can't link anything to a record that
    // was discarded.
    return saveContactRecords(*library, window) ? person : nullptr;
}

bool LWPhoneContactRecords::logMessage(const std::shared_ptr<QKPerson>& person, const QString& title,
    const QString& text, int communicationType, QWidget* window)
{
    // The note goes where the person is kept, so that the link stays within one library; a person
    // that belongs to none uses the local one. The person must not be null.
    QKLibrary* library
        = person->library() ? person->library() : QKLibraryManager::sharedManager().localLibrary();
    auto note = std::make_shared<QKNote>();
    note->setValue(title, QKNoteTitleProperty);
    note->setContents(text.toUtf8());
    note->setCommunication({ { QKNoteCommunicationTypeKey, communicationType } });
    note->linkToPerson(person);
    library->addRecord(note);
    // The folder refers to the note by its id, and the changed folder is reported as updated so
    // that the single save below covers both. Without an unfiled folder the note is still saved.
    if (const auto folder = library->unfiledFolder()) {
        folder->addMemberId(QStringLiteral("notes"), note->uniqueId());
        library->updateRecord(folder);
    }
    if (!saveContactRecords(*library, window))
        return false;
    // Only the local library starts a sync, and only after the save has succeeded.
    if (library == QKLibraryManager::sharedManager().localLibrary())
        QKSyncLauncher::sharedLauncher().doSyncWhenIdle();
    return true;
}

void LWPhoneContactRecords::replyByText(
    QWidget* window, const std::shared_ptr<QKPerson>& person, const QString& number)
{
    // The sheet has no parent here; the delete-on-close attribute frees it.
    auto* sheet = new LWSMSSendPanelController;
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->runSheetInWindow(window, person, number, [sheet](int returnCode) {
        // The message is read before the sheet closes, and any other return code just closes it
        // without sending.
        if (returnCode == LWSMSSendPanelController::sendReturnCode)
            LWSerialManager::defaultManager().sendSMSMessage(sheet->smsMessage(), LWSerialTypeBluetooth);
        sheet->close();
    });
}
