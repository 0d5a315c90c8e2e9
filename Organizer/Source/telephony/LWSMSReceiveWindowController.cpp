// The SMS receive window.
#include "Organizer/Source/telephony/LWSMSReceiveWindowController.h"

#include "Organizer/Source/contacts/LWSummaryViewController.h"
#include "Organizer/Source/telephony/LWPhoneCallStrings.h"
#include "Organizer/Source/telephony/LWPhoneCallWindowController.h"
#include "Organizer/Source/telephony/LWPhoneContactRecords.h"
#include "Organizer/Source/telephony/LWSMSMessage.h"
#include "Organizer/Source/telephony/LWSerialManager.h"
#include "frameworks/QKDataModel/QKNote.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "platform/foundation/StringTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shows one received message in a window and ties it to a contact. setSMSMessage fills the labels
// and looks the sender up by number; the buttons then work from _contact and from the number in
// the _sender label. When no contact is found, showCard can create one, and either way
// makeNoteOfMessage writes the note as soon as message and contact are both there. Strings come
// from the localized table through the helper below.
QString receiveWindowString(const QString& key)
{
    return platform::localizedString(key, QString());
}

// Held in a function so that it is built on first use; one opener serves all windows, and until
// one is set it is empty and showCard skips the call.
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
    // Qt deletes the window on close, so it must be created with new and not used after closing.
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
    _contact = LWPhoneContactRecords::personWithPhoneNumber(number);
    if (_contact) {
        _summary->setRepresentedObject(_contact);
        _summary->generateSummaryForPerson();
    } else {
        _showCardCmd->setText(receiveWindowString(QStringLiteral("Create Contact")));
    }
    // Both labels are filled before makeNoteOfMessage, which takes the note's text from _text.
    _sender->setText(number);
    _text->setText(message->message());
    // The title names the contact if known and otherwise the number, or the sender's name for an
    // alphanumeric sender.
    setWindowTitle(platform::fillPlaceholders(receiveWindowString(QStringLiteral("Incoming SMS Message from %@")),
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

// The new call window gets the contact, which may be null, the number shown here and an empty
// note.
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
    LWPhoneContactRecords::replyByText(this, _contact, _sender->text());
}

void LWSMSReceiveWindowController::showCard()
{
    if (!_contact) {
        const auto person = LWPhoneContactRecords::addPersonWithPhoneNumber(_sender->text(), this);
        // Without a person the button keeps its title, and another click tries again.
        if (!person)
            return;
        _contact = person;
        _summary->setRepresentedObject(person);
        _summary->generateSummaryForPerson();
        _showCardCmd->setText(receiveWindowString(QStringLiteral("Show Contact")));
        // The first moment the sender is known for a message that found no contact, so its note is
        // written now.
        makeNoteOfMessage();
    }
    if (receiveContactOpener())
        receiveContactOpener()(_contact);
    raise();
    activateWindow();
}

// The contact and message tests stand before the exchange, so a call that comes too early leaves
// _noted false and a later one can still write the note.
void LWSMSReceiveWindowController::makeNoteOfMessage()
{
    // Written once, when the window first knows the sender.
    if (!_contact || !_message || std::exchange(_noted, true))
        return;
    LWPhoneContactRecords::logMessage(
        _contact, receiveWindowString(QStringLiteral("Incoming SMS Message")), _text->text(), 3, this);
}
