// The SMS receive window.
#include "Organizer/Source/telephony/LWSMSReceiveWindowController.h"

#include "Organizer/Source/notes/LWSummaryViewController.h"
#include "Organizer/Source/telephony/LWPhoneCallStrings.h"
#include "Organizer/Source/telephony/LWPhoneCallWindowController.h"
#include "Organizer/Source/telephony/LWSMSMessage.h"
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
#include "platform/foundation/StringTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString receiveWindowString(const QString& key)
{
    return platform::localizedString(key, QString());
}

LWSMSReceiveWindowController::ContactOpener& receiveContactOpener()
{
    static LWSMSReceiveWindowController::ContactOpener opener;
    return opener;
}

} // namespace

void LWSMSReceiveWindowController::setContactOpener(ContactOpener opener)
{
    receiveContactOpener() = std::move(opener);
}

LWSMSReceiveWindowController::LWSMSReceiveWindowController()
    : _sender(new QLabel(this))
    , _text(new QLabel(this))
    , _summary(new LWSummaryViewController(this))
    , _showCardCmd(new QPushButton(receiveWindowString(QStringLiteral("Show Contact")), this))
    , _callCmd(new QPushButton(receiveWindowString(QStringLiteral("Call")), this))
    , _replyCmd(new QPushButton(receiveWindowString(QStringLiteral("Reply")), this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(receiveWindowString(QStringLiteral("Incoming SMS Message")));
    // What the phone delivers is shown as it is, never as markup.
    _sender->setTextFormat(Qt::PlainText);
    _text->setTextFormat(Qt::PlainText);
    _text->setWordWrap(true);
    _text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(_showCardCmd);
    buttons->addStretch(1);
    buttons->addWidget(_callCmd);
    buttons->addWidget(_replyCmd);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(_summary);
    layout->addWidget(_sender);
    layout->addWidget(_text, 1);
    layout->addLayout(buttons);
    connect(_showCardCmd, &QPushButton::clicked, this, [this] { showCard(); });
    connect(_callCmd, &QPushButton::clicked, this, [this] { call(); });
    connect(_replyCmd, &QPushButton::clicked, this, [this] { reply(); });
}

LWSMSReceiveWindowController::~LWSMSReceiveWindowController() = default;

void LWSMSReceiveWindowController::setSMSMessage(const std::shared_ptr<LWSMSMessage>& message)
{
    if (!message)
        return;
    _message = message;
    const QString number = message->phoneNumber();
    QKLibrary* library = QKLibraryManager::sharedManager().localLibrary();
    const QKRecordList people = library->isConnected() ? qkPeopleWithPhoneNumber(*library, number) : QKRecordList();
    _contact = people.isEmpty() ? nullptr : qkRecordCast<QKPerson>(people.constFirst());
    if (_contact) {
        _summary->setRepresentedObject(_contact);
        _summary->generateSummaryForPerson();
    } else {
        _showCardCmd->setText(receiveWindowString(QStringLiteral("Create Contact")));
    }
    _sender->setText(number);
    _text->setText(message->message());
    setWindowTitle(fillPlaceholders(receiveWindowString(QStringLiteral("Incoming SMS Message from %@")),
        { _contact ? _contact->fullName() : number }));
    if (_contact)
        makeNoteOfMessage();
}

void LWSMSReceiveWindowController::showWindow()
{
    show();
    raise();
    activateWindow();
}

void LWSMSReceiveWindowController::call()
{
    auto* window = new LWPhoneCallWindowController;
    window->setContact(_contact);
    window->setPhoneNumber(_sender->text());
    window->setNote(std::make_shared<QKNote>(), true);
    window->setSerialType(LWSerialTypeBluetooth);
    window->show();
    window->raise();
}

void LWSMSReceiveWindowController::reply()
{
    auto* sheet = new LWSMSSendPanelController;
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->runSheetInWindow(this, _contact, _sender->text(), [sheet](int returnCode) {
        if (returnCode == LWSMSSendPanelController::sendReturnCode)
            LWSerialManager::defaultManager().sendSMSMessage(sheet->smsMessage(), LWSerialTypeBluetooth);
        sheet->close();
    });
}

void LWSMSReceiveWindowController::showCard()
{
    if (!_contact) {
        QKLibrary* library = QKLibraryManager::sharedManager().localLibrary();
        auto person = std::make_shared<QKPerson>();
        QKMultiValue phones;
        phones.addValue(_sender->text(), QKLabelWork);
        person->setValue(QVariant::fromValue(phones), QKPhoneNumbersProperty);
        library->addRecord(person);
        platform::Error error;
        if (!library->save(&error)) {
            library->discardChanges();
            platform::Alert::alertWithError(error).beginSheetModalForWindow(this, [](qint64) {});
            return;
        }
        _contact = person;
        _summary->setRepresentedObject(person);
        _summary->generateSummaryForPerson();
        _showCardCmd->setText(receiveWindowString(QStringLiteral("Show Contact")));
        makeNoteOfMessage();
    }
    if (receiveContactOpener())
        receiveContactOpener()(_contact);
    raise();
    activateWindow();
}

void LWSMSReceiveWindowController::makeNoteOfMessage()
{
    // Written once, when the window first knows the sender.
    if (!_contact || !_message || std::exchange(_noted, true))
        return;
    QKLibrary* library = _contact->library() ? _contact->library() : QKLibraryManager::sharedManager().localLibrary();
    auto note = std::make_shared<QKNote>();
    note->setValue(receiveWindowString(QStringLiteral("Incoming SMS Message")), QKNoteTitleProperty);
    note->setContents(_text->text().toUtf8());
    note->setCommunication({ { QKNoteCommunicationTypeKey, 3 } });
    note->linkToPerson(_contact);
    library->addRecord(note);
    if (const auto folder = library->unfiledFolder()) {
        folder->addMemberId(QStringLiteral("notes"), note->uniqueId());
        library->updateRecord(folder);
    }
    platform::Error error;
    if (!library->save(&error)) {
        library->discardChanges();
        platform::Alert::alertWithError(error).beginSheetModalForWindow(this, [](qint64) {});
        return;
    }
    if (library == QKLibraryManager::sharedManager().localLibrary())
        QKSyncLauncher::sharedLauncher().doSyncWhenIdle();
}
