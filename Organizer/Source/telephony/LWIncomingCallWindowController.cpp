// Incoming-call windows.
#include "Organizer/Source/telephony/LWIncomingCallWindowController.h"

#include "Organizer/Source/telephony/LWPhoneCallStrings.h"
#include "Organizer/Source/telephony/LWPhoneContactRecords.h"
#include "Organizer/Source/telephony/LWSerialManager.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "platform/appkit/Alert.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/StringTable.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace {

QString incomingWindowString(const QString& key)
{
    return platform::localizedString(key, QString());
}

// Starts out empty, so showCard() has to test it before calling.
LWIncomingCallWindowController::ContactOpener& contactOpener()
{
    static LWIncomingCallWindowController::ContactOpener opener;
    return opener;
}

} // namespace

void LWIncomingCallWindowController::setContactOpener(ContactOpener opener)
{
    contactOpener() = std::move(opener);
}

// The window starts in the ringing state, which is why the first button is retitled to Answer
// here. The base constructor must have run already, since the extra buttons go into its row behind
// the item at index 0.
LWIncomingCallWindowController::LWIncomingCallWindowController(QWidget* parent)
    : LWPhoneCallWindowController(parent)
    , _showCardCmd(new QPushButton(incomingWindowString(QStringLiteral("Show Contact")), this))
    , _voiceMailCmd(new QPushButton(incomingWindowString(QStringLiteral("Voice Mail")), this))
    , _sendSMSCmd(new QPushButton(incomingWindowString(QStringLiteral("Send SMS\u2026")), this))
{
    _buttonRow->insertWidget(1, _voiceMailCmd);
    _buttonRow->insertWidget(2, _showCardCmd);
    _buttonRow->insertWidget(3, _sendSMSCmd);
    // Key-view order: dial/hang-up, voice mail, start date.
    setTabOrder(_dialHangupCmd, _voiceMailCmd);
    setTabOrder(_voiceMailCmd, _startDateTxt);
    _dialHangupCmd->setText(incomingWindowString(QStringLiteral("Answer")));
    connect(_showCardCmd, &QPushButton::clicked, this, [this] { showCard(); });
    connect(_voiceMailCmd, &QPushButton::clicked, this, [this] { sendToVoiceMail(); });
    connect(_sendSMSCmd, &QPushButton::clicked, this, [this] { sendSMS(); });
}

LWIncomingCallWindowController::~LWIncomingCallWindowController() = default;

void LWIncomingCallWindowController::setSerialType(qint32 type)
{
    // Read before the base call, so that only a call that finds the type unset chooses the voice
    // mail state. Later calls leave the button as the course of the call has made it.
    const bool first = !_serialTypeAlreadySet;
    LWPhoneCallWindowController::setSerialType(type);
    if (first)
        _voiceMailCmd->setEnabled(type == LWSerialTypeBluetooth);
}

void LWIncomingCallWindowController::setPhoneNumber(const QString& number)
{
    LWPhoneCallWindowController::setPhoneNumber(number);
    // The button title mirrors what showCard() will do: with a known caller it opens the card,
    // without one it first creates a person.
    if (const auto person = LWPhoneContactRecords::personWithPhoneNumber(number))
        setContact(person);
    else
        _showCardCmd->setText(incomingWindowString(QStringLiteral("Create Contact")));
}

void LWIncomingCallWindowController::setContact(const std::shared_ptr<QKPerson>& contact)
{
    LWPhoneCallWindowController::setContact(contact);
    if (contact)
        _showCardCmd->setText(incomingWindowString(QStringLiteral("Show Contact")));
}

void LWIncomingCallWindowController::dialHangupClicked()
{
    // One button serves two states. While ringing it answers; after an answer or a missed call
    // _isRinging is false and the base class decides between dialing and hanging up.
    if (!_isRinging) {
        LWPhoneCallWindowController::dialHangupClicked();
        return;
    }
    // The user answers in the window.
    _isRinging = false;
    // The state changes before the device is told to answer, because deviceOffHook() drops events
    // while _isRinging is set and would swallow one caused by the answer itself.
    _isInUse = true;
    _numberOfRings = 0;
    pauseApplicationsIfRunning();
    LWSerialManager::defaultManager().answerOnDevice(_serialType);
    setStatus(phoneCallString(QStringLiteral("Answering phone call on %@"), { descriptionOfCurrentDevice() }));
}

void LWIncomingCallWindowController::deviceOnHook(qint32 type)
{
    // Judged on the state before the base class handles the event. Events of other lines, or those
    // arriving before the call is in use, leave the voice mail button alone.
    if (type == _serialType && _isInUse)
        _voiceMailCmd->setEnabled(false);
    LWPhoneCallWindowController::deviceOnHook(type);
}

void LWIncomingCallWindowController::deviceOffHook(qint32 type)
{
    // Until the call is answered or missed, an off-hook event must not reach the base class, which
    // would treat the ringing window like one for an outgoing call.
    if (_isRinging)
        return;
    LWPhoneCallWindowController::deviceOffHook(type);
}

void LWIncomingCallWindowController::phoneRang()
{
    // The count starts at 0 and is raised first, so the first ring reads 1 and gets its own
    // sentence without a number. The third ring shows "has rang 3 times".
    ++_numberOfRings;
    setDeviceOnline(true);
    // The description opens the sentence here, but may begin in lower case, as the modem line's
    // "the “X”" does.
    const QString line = raisingFirstCharacter(descriptionOfCurrentDevice());
    if (_numberOfRings == 1) {
        setStatus(phoneCallString(QStringLiteral("%@ is ringing\u2026"), { line }));
        return;
    }
    const QString format = platform::localizedString(QStringLiteral("%@ has rang %u times\u2026"),
        QStringLiteral("LWPhoneCallStrings"));
    // The device name goes in through the %@ placeholder; the %u is then replaced separately with
    // the count.
    setStatus(platform::fillPlaceholders(format, { line }).replace(QStringLiteral("%u"), QString::number(_numberOfRings)));
}

void LWIncomingCallWindowController::phoneStoppedRinging()
{
    // With the flag cleared, a click on the button now titled Dial goes to the base class, and
    // off-hook events are passed on again.
    _isRinging = false;
    _numberOfRings = 0;
    _dialHangupCmd->setText(incomingWindowString(QStringLiteral("Dial")));
    _voiceMailCmd->setEnabled(false);
    const QLocale locale;
    const QDateTime now = platform::Clock::now().toLocalTime();
    const QString when = locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + locale.toString(now.time(), QLocale::ShortFormat);
    // The time fills the first placeholder and the device the second, so a translation must keep
    // that order of meaning.
    setStatus(phoneCallString(QStringLiteral("Missed call on %@ on %@"), { when, descriptionOfCurrentDevice() }));
}

// Reached when the answer is reported from outside the window. It makes the same state change as a
// click on Answer, again before the device is called, but does not pause applications itself.
void LWIncomingCallWindowController::phoneAnswered()
{
    _isRinging = false;
    _isInUse = true;
    _numberOfRings = 0;
    LWSerialManager::defaultManager().answerOnDevice(_serialType);
    setStatus(phoneCallString(QStringLiteral("Answering phone call on %@"), { descriptionOfCurrentDevice() }));
}

void LWIncomingCallWindowController::setupAsNoteWindow()
{
    _isRinging = false;
    _voiceMailCmd->setEnabled(false);
    // Calls the base version directly, as the window is to take its off-hook state without waiting
    // for a device event.
    LWPhoneCallWindowController::deviceOffHook(_serialType);
}

void LWIncomingCallWindowController::showCard()
{
    if (!_contact) {
        // Adding a person can end without one; then no card opens and the button keeps its title.
        // On success setContact() retitles it, so the next click skips this branch.
        const auto person = LWPhoneContactRecords::addPersonWithPhoneNumber(_phoneNumberTxt->text(), this);
        if (!person)
            return;
        setContact(person);
    }
    if (contactOpener())
        contactOpener()(_contact);
    // Brings the call window back to the front after the opener has run, since the card may have
    // covered it.
    raise();
    activateWindow();
}

void LWIncomingCallWindowController::sendSMS()
{
    // A phone that went away keeps its answer; it cannot send either.
    LWSerialManager& manager = LWSerialManager::defaultManager();
    // Tests the Bluetooth line whatever line the call came in on, so a call on the modem can still
    // be answered by text. Both tests are needed: the connection for now, the ability for the kind
    // of phone.
    if (!manager.isDeviceConnected(LWSerialTypeBluetooth) || !manager.canSendSMSMessageUsingDevice(LWSerialTypeBluetooth)) {
        platform::Alert alert;
        alert.setMessageText(
            platform::fillPlaceholders(incomingWindowString(QStringLiteral(
                                 "Your Bluetooth phone does not have an interface that %@ can use to send SMS messages.")),
                { platform::Bundle::mainBundle().objectForInfoDictionaryKey(QStringLiteral("CFBundleName")).toString() }));
        alert.setInformativeText(incomingWindowString(QStringLiteral("Please try using a different phone.")));
        alert.runModal();
        return;
    }
    // The contact may be null for an unknown caller; the number from the text field is passed
    // along in any case.
    LWPhoneContactRecords::replyByText(this, _contact, _phoneNumberTxt->text());
}

void LWIncomingCallWindowController::sendToVoiceMail()
{
    // Uses the window's own line. setSerialType() enables the button for the Bluetooth type only.
    LWSerialManager::defaultManager().sendDeviceToVoiceMail(_serialType);
}
