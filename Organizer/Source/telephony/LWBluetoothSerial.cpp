// The Bluetooth phone line.
#include "Organizer/Source/telephony/LWBluetoothSerial.h"

#include "Organizer/Source/shell/LWPreferences.h"
#include "Organizer/Source/telephony/LWBluetoothErrors.h"
#include "Organizer/Source/telephony/LWIncomingCallController.h"
#include "Organizer/Source/telephony/LWPhoneCallStrings.h"
#include "Organizer/Source/telephony/LWPhoneNumberCharacters.h"
#include "Organizer/Source/telephony/LWSMSMessage.h"
#include "Organizer/Source/telephony/LWSMSReceiveWindowController.h"
#include "Organizer/Source/telephony/LWSerialManager.h"
#include "platform/appkit/Alert.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QRegularExpression>

#include <climits>

using platform::BluetoothStack;

namespace {

// Drives a mobile phone with AT commands over an RFCOMM channel. connect opens the link and sets
// the phone up; after that bytes arrive through rfcommChannelData, are cut into lines and go to
// handleLine, which acts on reports such as an incoming call and also collects the lines as
// answers. Commands that need an answer run the event loop in waitUntilReceived until handleLine
// sees a final line, so other events are served in the middle of them. _phone, _phoneChannel and
// the observer belong together and are released by disconnect.
const qsizetype reportLineLimit = 998 - 2; // the report's chunk, less its line ends
const double connectPauseSeconds = 1;
// One year. The actual limit for an answer is the timer in waitUntilReceived, which ends the wait
// much earlier.
const double waitAsLongAsItTakes = 365.0 * 24 * 3600;

// One handler for the whole process, shared by all line objects. Being a local static, it is
// created on first use; while it is empty, messages open a window.
LWBluetoothSerial::MessageHandler& receivedMessageHandler()
{
    static LWBluetoothSerial::MessageHandler handler;
    return handler;
}

void openReceiveWindow(const std::shared_ptr<LWSMSMessage>& message)
{
    // The window deletes itself when closed.
    auto* window = new LWSMSReceiveWindowController;
    window->setSMSMessage(message);
    window->showWindow();
}

QString applicationName()
{
    return QCoreApplication::applicationName();
}

// The first run of characters that are not white space, from the start.
QString firstField(const QString& text)
{
    // Matches the first run anywhere in the text, so leading white space is skipped. Text made up
    // of white space gives an empty string.
    static const QRegularExpression run(QStringLiteral("\\S+"));
    const QRegularExpressionMatch match = run.match(text);
    return match.hasMatch() ? match.captured() : QString();
}

// Leading digits as an unsigned number, after white space; 0 when there are none.
quint32 unsignedValue(const QString& text)
{
    quint64 value = 0;
    const QString trimmed = text.trimmed();
    for (const QChar c : trimmed) {
        // isDigit also accepts digits of other scripts, whose value can't be had by subtracting
        // '0'; the second test stops at those.
        if (!c.isDigit() || c.unicode() > '9')
            break;
        // Limiting the value at each step keeps it small enough that the next multiplication by
        // ten can't overflow 64 bits, however long the run of digits is.
        value = std::min<quint64>(value * 10 + (c.unicode() - '0'), UINT_MAX);
    }
    return quint32(value);
}

} // namespace

// Returns null when there is no adapter or it is switched off, so the caller must check the result
// before using the line.
std::unique_ptr<LWBluetoothSerial> LWBluetoothSerial::create()
{
    if (!isBluetoothAvailable())
        return nullptr;
    return std::unique_ptr<LWBluetoothSerial>(new LWBluetoothSerial);
}

bool LWBluetoothSerial::isBluetoothAvailable()
{
    BluetoothStack& stack = BluetoothStack::shared();
    return stack.isAdapterPresent() && stack.isPowered();
}

// The handler is looked up when a message is complete, not now, so one installed after the line
// was created still takes effect.
LWBluetoothSerial::LWBluetoothSerial()
    : _receivedParts([](const std::shared_ptr<LWSMSMessage>& message) {
        if (receivedMessageHandler())
            receivedMessageHandler()(message);
        else
            openReceiveWindow(message);
    })
{
}

// Work queued for a later pass and the ring timer both call back into this object, so they are
// cancelled before the channel is taken down.
LWBluetoothSerial::~LWBluetoothSerial()
{
    platform::RunLoop::mainRunLoop().cancelPreviousPerformRequests(this);
    stopRingTimer();
    disconnect();
}

void LWBluetoothSerial::setReceivedMessageHandler(MessageHandler handler)
{
    receivedMessageHandler() = std::move(handler);
}

// Returns the phone the user picks, or nothing when the selection is cancelled. After a pick, a
// notice about varying phone support appears until the user checks its suppression box.
std::optional<platform::BluetoothDevice> LWBluetoothSerial::runPhoneSelector()
{
    const std::optional<platform::BluetoothDevice> phone = BluetoothStack::shared().runPhoneSelector();
    if (!phone)
        return std::nullopt;
    const QString dontDisplay = QStringLiteral("LWBluetoothDontDisplaySupportMessage");
    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    if (!defaults.boolForKey(dontDisplay)) {
        platform::Alert alert;
        alert.setMessageText(phoneCallString(
            QStringLiteral("Not all Bluetooth features are guaranteed to work with every phone.")));
        alert.setInformativeText(phoneCallString(
            QStringLiteral(
                "We have tested Bluetooth services with a variety of phones, but due to the myriad of "
                "Bluetooth phones that are out there, it is not possible for %@ to support every "
                "feature of every phone. We apologize for any inconveniences."),
            { applicationName() }));
        alert.addButtonWithTitle(phoneCallString(QStringLiteral("OK")));
        alert.setShowsSuppressionButton(true);
        alert.runModal();
        // The setting is written just when the box is checked; left unchecked, the notice returns
        // with the next selection.
        if (alert.suppressionButtonState())
            defaults.setBool(true, dontDisplay);
    }
    return phone;
}

void LWBluetoothSerial::showError(const QString& message)
{
    platform::Alert alert;
    alert.setMessageText(phoneCallString(QStringLiteral("Bluetooth Error")));
    alert.setInformativeText(message);
    alert.addButtonWithTitle(phoneCallString(QStringLiteral("OK")));
    alert.runModal();
}

// Returns true at once if the channel is already open. A cancelled choice or a refused pairing
// ends it silently, while failures of the service, the baseband or the channel are explained in an
// alert. The steps build on each other, so their order matters.
bool LWBluetoothSerial::connect()
{
    if (isConnected())
        return true;
    // What a channel that the phone closed left behind.
    disconnect();
    BluetoothStack& stack = BluetoothStack::shared();
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    // 1. The stored phone, or the one the user picks.
    const std::optional<platform::BluetoothDevice> phone = preferences.shouldUseBluetoothPhone()
        ? stack.deviceWithAddress(preferences.bluetoothPhoneAddress())
        : runPhoneSelector();
    if (!phone)
        return false;
    // 2. Pairing.
    if (!stack.isPaired(*phone) && !stack.requestPairing(*phone))
        return false;
    // 3. and 4. The dial-up networking service and its channel.
    const std::optional<platform::BluetoothServiceRecord> record = stack.dialUpNetworkingRecord(*phone);
    if (!record) {
        showError(
            phoneCallString(QStringLiteral("%@ could not find any serial services on the Bluetooth device "
                                           "\u201C%@\u201D. Please try selecting a different device."),
                { applicationName(), phone->name }));
        return false;
    }
    // The service can be found although its channel number can't be read. This is checked before
    // the baseband is opened, so nothing has to be undone here.
    if (record->channelError != 0) {
        showError(phoneCallString(
            QStringLiteral(
                "%@ could not find the RFCOMM channel ID on the phone \u201C%@\u201D with the service "
                "name \u201C%@\u201D, because the following error occurred:\n\n%@"),
            { applicationName(), phone->name, record->name,
                bluetoothErrorDescription(record->channelError) }));
        return false;
    }
    // 5. The baseband connection.
    if (const qint64 code = stack.openBaseband(*phone); code != 0) {
        showError(
            phoneCallString(QStringLiteral("%@ could not connect to the Bluetooth phone \u201C%@\u201D, "
                                           "because the following error occurred:\n\n%@"),
                { applicationName(), phone->name, bluetoothErrorDescription(code) }));
        return false;
    }
    // 6. The channel.
    qint64 code = 0;
    // The result is null on failure, with the reason in code.
    _phoneChannel = stack.openRfcomm(*phone, record->channel, &code);
    if (!_phoneChannel) {
        showError(phoneCallString(
            QStringLiteral("%@ could not open an RFCOMM channel on the phone \u201C%@\u201D with the service "
                           "name \u201C%@\u201D, because the following error occurred:\n\n%@"),
            { applicationName(), phone->name, record->name, bluetoothErrorDescription(code) }));
        // Undone by hand, since _phone is not set yet and disconnect() would return without
        // closing anything.
        stack.closeBaseband(*phone);
        return false;
    }
    QObject::connect(_phoneChannel.get(), &platform::ByteStream::bytesAvailable, this,
        &LWBluetoothSerial::rfcommChannelData);
    QObject::connect(
        _phoneChannel.get(), &platform::ByteStream::closed, this, &LWBluetoothSerial::channelClosed);
    // From here on disconnect() does the cleaning up, as it goes by _phone.
    _phone = phone;
    // 7. The phone needs a moment; the window goes on meanwhile.
    platform::runUntil(connectPauseSeconds);
    // 8. The manager learns when the phone goes.
    const platform::BluetoothDevice device = *phone;
    _disconnectNotification = stack.addDisconnectObserver(
        device, [device] { LWSerialManager::defaultManager().bluetoothDeviceDidDisconnect(device); });
    // 9. Set the phone up.
    command(QStringLiteral("AT&F\r"));
    // Asks the phone to send a "+CLIP:" line with the caller's number when it rings; handleLine
    // relies on these lines.
    command(QStringLiteral("AT+CLIP=1\r"));
    // Selects PDU mode, in which messages travel as hexadecimal text. sendSMSMessage and
    // parseCMTIMessage both depend on it.
    command(QStringLiteral("AT+CMGF=0\r"));
    // Has to be read before the next command, which replaces the collected answers. A phone that
    // refuses PDU mode or gives no answer counts as unable to send.
    _canSendSMS = lastResponse().contains(QLatin1String("OK"));
    // Has new messages stored by the phone and announced with a "+CMTI:" line, which names the
    // place to read them from.
    command(QStringLiteral("AT+CNMI=2,1\r"));
    command(QStringLiteral("AT*ECAM=1\r"));
    // Phones that accept the command above report the course of a call in "*ECAV:" lines. For the
    // others, and after a timeout, which also leaves "ERROR", a timer has to guess when the
    // ringing ended.
    _useTimerForIncomingCalls = lastResponse().contains(QLatin1String("ERROR"));
    // 10.
    return isConnected();
}

// Also cleans up after a channel that the phone itself closed: it goes by _phone, not by the open
// channel. The result tells whether the channel was still open, so it can be false although
// something was released.
bool LWBluetoothSerial::disconnect()
{
    if (!_phone)
        return false;
    // Asked first, because the channel is gone by the time the method returns.
    const bool wasOpen = isConnected();
    BluetoothStack& stack = BluetoothStack::shared();
    if (_phoneChannel) {
        // The signals are cut before closing, so the close can't call back into this object
        // halfway through.
        _phoneChannel->disconnect(this);
        _phoneChannel->close();
    }
    stack.closeBaseband(*_phone);
    stack.removeDisconnectObserver(_disconnectNotification);
    _phoneChannel.reset();
    _phone.reset();
    _disconnectNotification = 0;
    // An unfinished line from this connection must not be joined to the first bytes of the next
    // one.
    _reader.clear();
    return wasOpen;
}

bool LWBluetoothSerial::isConnected()
{
    return _phoneChannel && _phoneChannel->isOpen();
}

// True while a command waits for its answer. Since the event loop runs during that time, other
// code can get here in the middle of a command and ask.
bool LWBluetoothSerial::isWaitingForDevice() const
{
    return _waits > 0;
}

// Still matches after the channel has closed, until disconnect() forgets the phone; this lets a
// late disconnect notice find its line.
bool LWBluetoothSerial::matchesDevice(const platform::BluetoothDevice& device) const
{
    return _phone && *_phone == device;
}

QString LWBluetoothSerial::description()
{
    if (!isConnected())
        return QString();
    // An open channel implies that _phone is set, so the name can be read without another check.
    return phoneCallString(QStringLiteral("the Bluetooth phone \u201C%@\u201D"), { _phone->name });
}

// Sends the data in pieces of at most writePieceSize bytes. Returns 0 on success, otherwise an
// error code; the pieces before a failure have already gone out. Empty data returns 0 without
// looking at the channel.
qint64 LWBluetoothSerial::writeSyncData(const QByteArray& data)
{
    for (qsizetype start = 0; start < data.size(); start += writePieceSize) {
        if (!isConnected())
            return LWBluetoothNotOpenError;
        platform::Error error;
        // A failed write without a code of its own is reported as "not open", because 0 would read
        // as success.
        if (!_phoneChannel->write(data.mid(start, writePieceSize), &error))
            return error.code() != 0 ? error.code() : LWBluetoothNotOpenError;
    }
    return 0;
}

qint64 LWBluetoothSerial::writeSyncString(const QString& string)
{
    return writeSyncData(string.toUtf8());
}

// Reduces the number to characters that can be dialled and does nothing if none are left. The
// answer is not awaited: success here means that the command was written, not that the call got
// through.
void LWBluetoothSerial::dialNumber(const QString& number)
{
    if (!isConnected())
        return;
    const QString dialable = dialableCharactersOfPhoneNumber(number);
    if (dialable.isEmpty())
        return;
    // The closing semicolon asks for a voice call; without it the phone would try to set up a data
    // connection. The number 5551234 is sent as "ATDT5551234;" and a carriage return.
    const qint64 code = writeSyncString(QStringLiteral("ATDT") + dialable + QStringLiteral(";\r"));
    if (code != 0) {
        showError(phoneCallString(
            QStringLiteral("Organizer could not dial the phone number \u201C%@\u201D, because "
                           "the following error occurred:\n\n%@"),
            { number, bluetoothErrorDescription(code) }));
    }
    // In this class the flag is true while a call is under way: dialling and answering set it,
    // hanging up clears it.
    _isOnHook = code == 0;
}

// Takes the call and stops the ring timer, which would otherwise report some seconds later that
// the ringing had ended unanswered.
void LWBluetoothSerial::answer()
{
    if (!isConnected())
        return;
    writeSyncString(QStringLiteral("ATA\r"));
    _isOnHook = true;
    stopRingTimer();
}

// Sends two commands in a row, the phone's end key and the modem's hang-up. Neither answer is
// awaited, and the flag is cleared whatever the phone makes of them.
void LWBluetoothSerial::hangup()
{
    if (!isConnected())
        return;
    writeSyncString(QStringLiteral("AT+CKPD=\"E\"\r"));
    writeSyncString(QStringLiteral("+++ATH\r"));
    _isOnHook = false;
}

// Presses just the end key, which turns the ringing call away. No check for a connection is
// needed, since the write itself returns an error when the channel is closed.
void LWBluetoothSerial::sendToVoiceMail()
{
    writeSyncString(QStringLiteral("AT+CKPD=\"E\"\r"));
    _isOnHook = false;
}

// Sends a message part by part. Each part takes two exchanges: the length, which the phone answers
// with the "> " prompt, then the PDU, which it answers with "OK". The first failure ends the
// sending with an alert; parts sent before it have already left.
void LWBluetoothSerial::sendSMSMessage(const std::shared_ptr<LWSMSMessage>& message)
{
    if (!message)
        return;
    // A message without PDUs (number or text too long) is not sent.
    const QStringList pdus = message->pduStrings();
    for (const QString& pdu : pdus) {
        const QString length = QString::number(LWSMSMessage::pduStringLengthForSending(pdu));
        // command() is also true when the phone answers "ERROR", so the last line is compared with
        // the prompt as well. Sending the PDU without the prompt would have it read as a command.
        const bool prompted = command(QStringLiteral("AT+CMGS=") + length + QStringLiteral("\r"))
            && lastResponse() == QLatin1String("> ");
        // Each part waits for the phone's "+CMGS:" and "OK" of the one before.
        const bool sent = prompted && writeSyncData(pdu.toLatin1() + '\x1A') == 0 && waitUntilReceived()
            && lastResponse() == QLatin1String("OK");
        // The alert shows every line of the last answer, so the phone's own error code reaches the
        // user.
        if (!sent) {
            showError(
                phoneCallString(QStringLiteral("Organizer could not send the text message to \u201C%@\u201D, "
                                               "because the phone answered:\n\n%@"),
                    { message->phoneNumber(), _lastResponses.join(QLatin1Char('\n')) }));
            return;
        }
    }
}

// Called when the channel has bytes. They need not end at a line's end, which is why they pass
// through _reader, and one call can yield several lines or none.
void LWBluetoothSerial::rfcommChannelData()
{
    if (!_phoneChannel)
        return;
    const QByteArray bytes = _phoneChannel->readAvailable();
    const QStringList lines = _reader.addBytes(bytes);
    if (platform::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("LWBluetoothDebug"))) {
        for (const QString& line : lines)
            platform::log(platform::LogLevel::Notice, QStringLiteral("Bluetooth: ") + line);
    }
    // The lines are held in a local list, so a handler that closes the channel and clears the
    // reader doesn't disturb the loop.
    for (const QString& line : lines)
        handleLine(line);
}

// Drops just the unfinished line. The phone and its baseband link stay recorded until disconnect()
// is called, which connect() does before a new attempt.
void LWBluetoothSerial::channelClosed()
{
    _reader.clear();
}

// Sorts one line from the phone. Reports are acted on first; then the line, report or not, joins
// the current answer, because reports can arrive between a command and its result. A final line or
// the prompt ends the wait in waitUntilReceived.
void LWBluetoothSerial::handleLine(const QString& line)
{
    const bool reportLength = line.size() <= reportLineLimit;
    if (line.startsWith(QLatin1String("+CLIP: "))) {
        // After the marker and the number's opening quote.
        if (line.size() > 8)
            parseCLIPMessage(line.mid(8));
    } else if (reportLength && line.startsWith(QLatin1String("+CMTI: "))) {
        // For +CMTI: "SM",3 this is "SM",3, the part after the marker up to the next white space.
        const QString run = firstField(line.mid(7));
        // The handler waits for answers, so it runs on a later pass.
        if (!run.isEmpty())
            platform::RunLoop::mainRunLoop().performOnNextTurn(
                this, [this, run] { parseCMTIMessage(run); }, 0);
    } else if (reportLength && line.startsWith(QLatin1String("*ECAV: "))) {
        // The whole report: a quoted number may hold spaces.
        const QString report = line.mid(7).trimmed();
        if (!report.isEmpty())
            parseECAVMessage(report);
    } else if (line.startsWith(QLatin1String("NO CARRIER"))) {
        // The other side or the network ended the call, so the rest of the program is told and the
        // flag is cleared, as hangup() does.
        LWSerialManager::postNotification(LWSerialDeviceDidGoOffHook, 0);
        _isOnHook = false;
    }
    _lastResponses.append(line);
    // The four endings that count as an answer. The error line is matched by its start because a
    // code follows it, and the prompt counts since no "OK" comes before the PDU is sent.
    if (line == QLatin1String("OK") || line == QLatin1String("ERROR")
        || line.startsWith(QLatin1String("+CMS ERROR: ")) || line == QLatin1String("> "))
        _didReceive = true;
}

// The number is the part before the first comma, reduced to its digits, which also drops the
// closing quote. The phone repeats this line while it rings, so the controller hears of the same
// call several times.
void LWBluetoothSerial::parseCLIPMessage(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.isEmpty())
        return;
    const QString number = digitsOfPhoneNumber(parts.first());
    LWIncomingCallController::sharedController().phoneRangWithNumber(number, 0);
    if (_useTimerForIncomingCalls) {
        // Each ring starts the timer afresh. It fires when no ring has come for
        // ringTimeoutSeconds, which is taken to mean that the call was accepted or turned away on
        // the phone.
        stopRingTimer();
        _timerForIncomingCalls = platform::Timer::scheduledTimer(
            ringTimeoutSeconds, false, [this, number] { userProbablyAcceptedOrRejectedCall(number); });
    }
}

void LWBluetoothSerial::userProbablyAcceptedOrRejectedCall(const QString& number)
{
    // Moved out of the member so that the timer lives until its callback is done, while the member
    // is already empty for a call that comes in meanwhile.
    const std::unique_ptr<platform::Timer> spent = std::move(_timerForIncomingCalls);
    LWIncomingCallController::sharedController().phoneStoppedRingingWithNumber(number, 0);
}

void LWBluetoothSerial::stopRingTimer()
{
    _timerForIncomingCalls.reset();
}

// Fetches a newly stored message. The report "SM",3 selects the store "SM" and reads entry 3. This
// waits for the phone twice, so it must not run from within handleLine, which queues it instead.
void LWBluetoothSerial::parseCMTIMessage(const QString& text)
{
    // 1. A message store (a quoted name) and an index, nothing else goes into a command.
    static const QRegularExpression store(QStringLiteral("^\"[A-Za-z0-9]{1,4}\"$"));
    static const QRegularExpression index(QStringLiteral("^[0-9]{1,5}$"));
    const QStringList parts = text.split(QLatin1Char(','));
    // The text comes from the phone and is put into commands, so a report that doesn't fit both
    // patterns is dropped as a whole.
    if (parts.size() != 2 || !store.match(parts[0]).hasMatch() || !index.match(parts[1]).hasMatch())
        return;
    // 2. and 3.
    command(QStringLiteral("AT+CPMS=") + parts[0] + QStringLiteral("\r"));
    command(QStringLiteral("AT+CMGR=") + parts[1] + QStringLiteral("\r"));
    // 4. and 5. The PDU: the text between the "+CMGR:" line and the final response.
    qsizetype header = 0;
    // Reports that arrived before the answer stand in the same list, so the header is searched for
    // and not expected in first place. Without one, header ends up at the size of the list.
    while (header < _lastResponses.size() && !_lastResponses[header].startsWith(QLatin1String("+CMGR:")))
        ++header;
    // Header, PDU and final line make at least three lines. A difference of 2 or less means that
    // there is no PDU, or, with 0, no header either.
    if (_lastResponses.size() - header <= 2)
        return;
    // For three lines with the header at 0 this takes one line from index 1. A PDU that the phone
    // spread over several lines is joined again.
    QString hex = _lastResponses.mid(header + 1, _lastResponses.size() - header - 2).join(QString());
    // Line ends and the control character 6 are not hexadecimal digits and would spoil the
    // decoding.
    hex.remove(QLatin1Char('\n')).remove(QLatin1Char('\r')).remove(QChar(6));
    const std::shared_ptr<LWSMSMessage> message = LWSMSMessage::messageWithIncomingPDUString(hex);
    if (!message) {
        platform::logWarning(QStringLiteral("The phone delivered a text message that could not be read."));
        return;
    }
    // 6. Whole messages go to a receive window.
    _receivedParts.addMessage(message);
}

// Follows one call at a time through the phone's reports. For example 1,6 starts following call 1,
// a later 1,3 reports it as answered, and 1,0 ends it and makes room for the next. Reports about
// another call are ignored in between.
void LWBluetoothSerial::parseECAVMessage(const QString& text)
{
    // 1. Call identifier, call state, (not used), process code, exit cause, number.
    const QStringList fields = text.split(QLatin1Char(','));
    if (fields.size() < 3)
        return;
    // 2.
    const quint32 ccid = unsignedValue(fields[0]);
    const quint32 state = unsignedValue(fields[1]);
    // A missing field becomes the largest value, which equals none of the codes tested below. A
    // field that is there but empty becomes 0.
    const quint32 process = fields.size() > 3 ? unsignedValue(fields[3]) : UINT_MAX;
    const quint32 cause = fields.size() > 4 ? unsignedValue(fields[4]) : UINT_MAX;
    const QString number = fields.size() > 5 ? fields[5] : QString();
    // 3. Follow a call being set up or alerting.
    if (_ccid == 0 && (state == 1 || state == 6)) {
        _ccid = ccid;
        _trackingNumber = digitsOfPhoneNumber(number);
    }
    // 4. Reports of other calls.
    if (ccid != _ccid)
        return;
    if (state == 0) {
        // 5. The call ended.
        if (process == 8) {
            // Cause 16 posts the off-hook notification, while 17 and 222 report that the ringing
            // stopped. Other causes tell nobody, but the flag is cleared for them too.
            if (cause == 16)
                LWSerialManager::postNotification(LWSerialDeviceDidGoOffHook, 0);
            else if (cause == 17 || cause == 222)
                LWIncomingCallController::sharedController().phoneStoppedRingingWithNumber(
                    _trackingNumber, 0);
            _isOnHook = false;
        }
        // Reset for every process code, not just for 8; otherwise an ended call would block the
        // following of the next one.
        _ccid = 0;
        _trackingNumber.clear();
    } else if (state == 3) {
        // 6. The call is active.
        _isOnHook = true;
        LWIncomingCallController::sharedController().phoneAnsweredWithNumber(_trackingNumber, 0);
    }
}

// Sends a command and waits for its answer. True means that an answer came, even if it was
// "ERROR", so callers look at lastResponse() for the outcome.
bool LWBluetoothSerial::command(const QString& text)
{
    if (writeSyncString(text) != 0) {
        // Stands in for the phone's answer, so callers that read just lastResponse() see a failure
        // and not the result of the command before.
        _lastResponses = { QStringLiteral("ERROR") };
        return false;
    }
    return waitUntilReceived();
}

// Runs the event loop until handleLine has seen a final line, the time is up or the channel has
// closed. Returns true for the first of these. The collected lines stay in _lastResponses until
// the next wait.
bool LWBluetoothSerial::waitUntilReceived()
{
    // 1.
    _lastResponses.clear();
    _didReceive = false;
    // 2. The loop serves channel data, timers and the window meanwhile.
    bool timedOut = false;
    const auto limit
        = platform::Timer::scheduledTimer(responseTimeoutSeconds, false, [&timedOut] { timedOut = true; });
    // A count and not a flag, because work served by the loop may start a wait of its own and end
    // it before this one.
    ++_waits;
    platform::runUntil([&] { return _didReceive || timedOut || !isConnected(); }, waitAsLongAsItTakes);
    --_waits;
    // Tested before anything else, so an answer that arrives together with the timeout or the
    // closing still counts.
    if (_didReceive)
        return true;
    // Added after whatever lines did arrive, so lastResponse() gives "ERROR" for a timeout or a
    // lost channel just as for a refusal.
    _lastResponses.append(QStringLiteral("ERROR"));
    return false;
}

QString LWBluetoothSerial::lastResponse() const
{
    return _lastResponses.isEmpty() ? QString() : _lastResponses.last();
}
