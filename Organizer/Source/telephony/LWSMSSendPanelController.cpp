// The SMS send sheet.
#include "Organizer/Source/telephony/LWSMSSendPanelController.h"

#include "Organizer/Source/contacts/LWSummaryViewController.h"
#include "Organizer/Source/telephony/LWPhoneCallStrings.h"
#include "Organizer/Source/telephony/LWPhoneContactRecords.h"
#include "Organizer/Source/telephony/LWSMSCount.h"
#include "Organizer/Source/telephony/LWSMSMessage.h"
#include "platform/appkit/Alert.h"
#include "platform/foundation/StringTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Runs the sheet for writing a text message: runSheetInWindow fills in contact and number and
// opens it, textDidChange keeps the count and the Send button in step with the text, and
// sendClicked or cancelClicked ends it through endSheet. The message itself is not passed to
// didEnd; smsMessage builds it from the fields, which endSheet leaves filled, so the caller can
// ask for it then. sendClicked checks the number's length first, then the PDUs, and only then
// writes the note and ends the sheet.
QString sendPanelString(const QString& key)
{
    return platform::localizedString(key, QString());
}

} // namespace

LWSMSSendPanelController::LWSMSSendPanelController()
    : _phoneNumberTxt(new QLineEdit(this))
    , _smsMessageTxt(new QPlainTextEdit(this))
    , _summary(new LWSummaryViewController(this))
    , _statusTxt(new QLabel(this))
    , _sendButton(new QPushButton(sendPanelString(QStringLiteral("Send")), this))
    , _cancelButton(new QPushButton(sendPanelString(QStringLiteral("Cancel")), this))
{
    setWindowModality(Qt::WindowModal);
    setWindowFlag(Qt::Sheet);
    _statusTxt->setTextFormat(Qt::PlainText);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(_statusTxt, 1);
    buttons->addWidget(_cancelButton);
    buttons->addWidget(_sendButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(_summary);
    layout->addWidget(_phoneNumberTxt);
    layout->addWidget(_smsMessageTxt, 1);
    layout->addLayout(buttons);
    _sendButton->setDefault(true);
    connect(_smsMessageTxt, &QPlainTextEdit::textChanged, this, [this] { textDidChange(); });
    connect(_sendButton, &QPushButton::clicked, this, [this] { sendClicked(); });
    connect(_cancelButton, &QPushButton::clicked, this, [this] { cancelClicked(); });
    // No textChanged has come yet, so status and Send button get their first state here.
    textDidChange();
}

LWSMSSendPanelController::~LWSMSSendPanelController() = default;

void LWSMSSendPanelController::runSheetInWindow(QWidget* window, const std::shared_ptr<QKPerson>& person,
    const QString& phoneNumber, std::function<void(int)> didEnd)
{
    _contact = person;
    _summary->setRepresentedObject(person);
    _summary->generateSummaryForPerson();
    _phoneNumberTxt->setText(phoneNumber);
    _didEnd = std::move(didEnd);
    textDidChange();
    // The flags are passed again because setParent without them would clear the window type and
    // embed the sheet in the window as a plain child.
    if (window)
        setParent(window, windowFlags() | Qt::Sheet | Qt::Dialog);
    // Returns at once; the outcome arrives through didEnd.
    open();
}

std::shared_ptr<LWSMSMessage> LWSMSSendPanelController::smsMessage() const
{
    return LWSMSMessage::messageWithPhoneNumber(_phoneNumberTxt->text(), _smsMessageTxt->toPlainText());
}

void LWSMSSendPanelController::textDidChange()
{
    const LWSMSCount count = LWSMSCount::forText(_smsMessageTxt->toPlainText());
    _statusTxt->setText(count.statusText());
    _sendButton->setEnabled(count.messages > 0);
}

void LWSMSSendPanelController::sendClicked()
{
    const QString number = _phoneNumberTxt->text();
    // Counts every character typed, spaces and "+" included: 255 pass and 256 are refused.
    if (number.size() >= tooLongNumberLength) {
        platform::Alert alert;
        alert.setMessageText(sendPanelString(QStringLiteral("The phone number is too long.")));
        alert.setInformativeText(
            sendPanelString(QStringLiteral("Phone numbers are limited to 255 characters; you entered %u characters. "
                                           "Please shorten the phone number and try again."))
                .replace(QStringLiteral("%u"), QString::number(number.size())));
        alert.addButtonWithTitle(sendPanelString(QStringLiteral("OK")));
        alert.runModal();
        return;
    }
    // A message the codec cannot put into PDUs would never leave: neither logged nor sent.
    if (smsMessage()->pduStrings().isEmpty()) {
        platform::Alert alert;
        alert.setMessageText(sendPanelString(QStringLiteral("This text message cannot be sent.")));
        alert.setInformativeText(
            sendPanelString(QStringLiteral("Please check the phone number and the message text.")));
        alert.runModal();
        // The sheet stays open with its fields as typed, and didEnd is kept for the next try.
        return;
    }
    // The result of the logging is not looked at, so the sheet ends with the send code in either
    // case.
    if (_contact)
        logMessage();
    endSheet(sendReturnCode);
}

void LWSMSSendPanelController::cancelClicked()
{
    endSheet(cancelReturnCode);
}

bool LWSMSSendPanelController::logMessage()
{
    return LWPhoneContactRecords::logMessage(_contact,
        sendPanelString(QStringLiteral("Outgoing SMS Message")), _smsMessageTxt->toPlainText(), 4, this);
}

// Emptying _didEnd before the call makes each callback run once at most and lets it start the
// sheet again with a new one. Nothing of the sheet is touched after the call.
void LWSMSSendPanelController::endSheet(int returnCode)
{
    hide();
    if (const auto didEnd = std::exchange(_didEnd, {}))
        didEnd(returnCode);
}
