// Outgoing-call windows.
#include "Organizer/Source/telephony/LWPhoneCallWindowController.h"

#include "Organizer/Source/contacts/LWSummaryViewController.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "Organizer/Source/telephony/LWCallDuration.h"
#include "Organizer/Source/telephony/LWPhoneCallStrings.h"
#include "Organizer/Source/telephony/LWSerialManager.h"
#include "frameworks/QKDataModel/QKNote.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/StringTable.h"
#include "platform/ipc/MediaPlayers.h"

#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTextEdit>

#include <cmath>

namespace {

// Runs one outgoing-call window around the state of its line. The dial button asks the serial
// manager to dial or hang up; the connect, disconnect, on-hook and off-hook handlers then set the
// status sentence, the dates, the controls and the timers. The flag _isInUse tells a call begun in
// this window from one begun elsewhere. Handlers compare the notified type with _serialType, so
// setSerialType has to come before the window can follow its line. Elapsed time is worked out from
// the two dates, while billable time is added up tick by tick. saveDocument gathers all of it into
// the note's communication map.
QString callWindowString(const QString& key)
{
    return platform::localizedString(key, QString());
}

// An empty date control shows its minimum as blank.
const QDateTime noDate(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);

QPixmap statusPixmap(const QString& name)
{
    return QPixmap(platform::Bundle::mainBundle().pathForResource(name, QStringLiteral("png")));
}

QDateTimeEdit* makeDateControl(QWidget* parent)
{
    auto* control = new QDateTimeEdit(parent);
    control->setMinimumDateTime(noDate);
    // Qt shows the special text while the value is at its minimum, so setting noDate blanks the
    // control. It is a space because Qt treats an empty special text as none.
    control->setSpecialValueText(QStringLiteral(" "));
    control->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    control->setDateTime(noDate);
    return control;
}

} // namespace

LWPhoneCallWindowController::LWPhoneCallWindowController(QWidget* parent)
    : LWNoteWindowController(parent)
    , _phoneNumberTxt(new QLineEdit(this))
    , _statusTxt(new QLabel(this))
    , _statusImg(new QLabel(this))
    , _startDateTxt(makeDateControl(this))
    , _endDateTxt(makeDateControl(this))
    , _elapsedTimeTxt(new QLineEdit(this))
    , _billableTimeTxt(new QLineEdit(this))
    , _dialHangupCmd(new QPushButton(callWindowString(QStringLiteral("Dial")), this))
    , _pauseResumeCmd(new QPushButton(this))
    , _summary(new LWSummaryViewController(this))
    , _buttonRow(new QHBoxLayout)
    , _observer(std::make_unique<platform::ScopedObserver>())
{
    setAttribute(Qt::WA_DeleteOnClose);
    // 1. Observe the four line notifications.
    const std::pair<QString, void (LWPhoneCallWindowController::*)(qint32)> observers[] = {
        { LWSerialDeviceDidConnect, &LWPhoneCallWindowController::deviceDidConnect },
        { LWSerialDeviceDidDisconnect, &LWPhoneCallWindowController::deviceDidDisconnect },
        { LWSerialDeviceDidGoOnHook, &LWPhoneCallWindowController::deviceOnHook },
        { LWSerialDeviceDidGoOffHook, &LWPhoneCallWindowController::deviceOffHook },
    };
    // The line type travels in the notification's user info; a missing one reads as 0. Calling
    // through a member pointer still dispatches virtually, so a subclass that overrides
    // deviceOnHook or deviceOffHook gets the call.
    for (const auto& entry : observers)
        _observer->observe(entry.first, nullptr, [this, method = entry.second](const platform::Notification& notification) {
            (this->*method)(notification.userInfo.value(LWSerialTypeKey).toInt());
        });

    // What the phone or the user typed shows as it is.
    _statusTxt->setTextFormat(Qt::PlainText);
    _statusTxt->setWordWrap(true);
    _elapsedTimeTxt->setReadOnly(true);
    // The elapsed time follows from the start and end dates, so it is not open to typing.
    _elapsedTimeTxt->setEnabled(false);
    _elapsedTimeTxt->setText(callDurationText(0));
    _pauseResumeCmd->setText(callWindowString(QStringLiteral("Start Billing")));
    // Shown as offline until setSerialType asks the manager for the line's real state.
    setDeviceOnline(false);

    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(_statusImg);
    statusRow->addWidget(_statusTxt, 1);
    auto* form = new QFormLayout;
    form->addRow(callWindowString(QStringLiteral("Phone:")), _phoneNumberTxt);
    form->addRow(callWindowString(QStringLiteral("Start:")), _startDateTxt);
    form->addRow(callWindowString(QStringLiteral("End:")), _endDateTxt);
    form->addRow(callWindowString(QStringLiteral("Elapsed:")), _elapsedTimeTxt);
    form->addRow(callWindowString(QStringLiteral("Billable:")), _billableTimeTxt);
    _buttonRow->addWidget(_dialHangupCmd);
    _buttonRow->addStretch(1);
    _buttonRow->addWidget(_pauseResumeCmd);
    contentLayout()->addWidget(_summary);
    contentLayout()->addLayout(statusRow);
    contentLayout()->addLayout(form);
    contentLayout()->addLayout(_buttonRow);

    // Key-view order: dial/hang-up, start, end, billable time, billing.
    setTabOrder(_dialHangupCmd, _startDateTxt);
    setTabOrder(_startDateTxt, _endDateTxt);
    setTabOrder(_endDateTxt, _billableTimeTxt);
    setTabOrder(_billableTimeTxt, _pauseResumeCmd);

    connect(_dialHangupCmd, &QPushButton::clicked, this, [this] { dialHangupClicked(); });
    connect(_pauseResumeCmd, &QPushButton::clicked, this, [this] { pauseResumeClicked(); });
    // textEdited comes only from typing, not from setText, so setPhoneNumber and setNote can fill
    // the field without marking the window as edited.
    connect(_phoneNumberTxt, &QLineEdit::textEdited, this, [this] { setWindowModified(true); });
    // showDate also triggers this signal when it fills the control; _showing keeps that from being
    // taken for the user's edit. The blank value noDate is handed on as an invalid date, which is
    // how the window stores "no date".
    connect(_startDateTxt, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& date) {
        if (!_showing)
            setStartDate(date == noDate ? QDateTime() : date);
    });
    connect(_endDateTxt, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& date) {
        if (!_showing)
            setEndDate(date == noDate ? QDateTime() : date);
    });
    // editingFinished comes on Return or when the focus leaves, so half-typed text is not parsed.
    connect(_billableTimeTxt, &QLineEdit::editingFinished, this, [this] {
        // Text that is no duration falls back to the time kept.
        if (const auto seconds = callDurationFromText(_billableTimeTxt->text()))
            setBillableTime(*seconds);
        // Needed even after setBillableTime, which returns early for an unchanged value: the same
        // duration typed in another way is rewritten in the standard form.
        showBillableTime();
    });
}

// Defined here, where Timer and ScopedObserver are complete types; the header only declares them,
// and unique_ptr needs the full type to delete its object.
LWPhoneCallWindowController::~LWPhoneCallWindowController() = default;

void LWPhoneCallWindowController::setSerialType(qint32 type)
{
    if (_serialTypeAlreadySet)
        return;
    _serialTypeAlreadySet = true;
    _serialType = type;
    LWSerialManager& manager = LWSerialManager::defaultManager();
    // Notifications report changes only, so the present state is read once and passed to the
    // matching handler. _serialType has to be set by now, or the handler would ignore the call as
    // one for another line.
    if (!manager.isDeviceConnected(type))
        deviceDidDisconnect(type);
    else if (manager.isDeviceOnHook(type))
        deviceOnHook(type);
    else
        deviceOffHook(type);
}

void LWPhoneCallWindowController::setPhoneNumber(const QString& number)
{
    _phoneNumberTxt->setText(number);
}

QString LWPhoneCallWindowController::phoneNumber() const
{
    return _phoneNumberTxt->text();
}

void LWPhoneCallWindowController::setContact(const std::shared_ptr<QKPerson>& contact)
{
    LWNoteWindowController::setContact(contact);
    // Without a contact the summary, the text and the read-only state of the fields stay as they
    // are.
    if (!contact)
        return;
    _summary->setRepresentedObject(contact);
    _summary->generateSummaryForPerson();
    _titleTxt->setReadOnly(false);
    _noteTxt->setReadOnly(false);
    // Loading the note's text is not an edit by the user, so the flag from before is put back
    // afterwards.
    const bool edited = isWindowModified();
    _noteTxt->setPlainText(_note ? QString::fromUtf8(_note->contents()) : QString());
    setWindowModified(edited);
}

void LWPhoneCallWindowController::setNote(const std::shared_ptr<QKNote>& note, bool isNewNote)
{
    LWNoteWindowController::setNote(note, isNewNote);
    const QVariantMap communication = note ? note->communication() : QVariantMap();
    // A note without communication data, such as a new one, leaves the window's number, dates and
    // billable time alone.
    if (communication.isEmpty())
        return;
    const bool edited = isWindowModified();
    // The start goes first because setEndDate works out the elapsed time from both dates.
    setStartDate(communication.value(QKNoteCommunicationStartDateKey).toDateTime());
    setEndDate(communication.value(QKNoteCommunicationEndDateKey).toDateTime());
    setWindowModified(edited);
    const double billed = communication.value(QKNoteCommunicationBillingTimeKey).toDouble();
    // Less than a whole second counts as nothing billed: 0.6 has a floor of 0 and is not taken
    // over, while 1.5 is kept with its fraction.
    if (std::floor(billed) > 0)
        setBillableTime(billed);
    _phoneNumberTxt->setText(communication.value(QKNoteCommunicationPhoneNumberKey).toString());
    // All values now shown come from the note itself, so there is nothing to save yet.
    setWindowModified(false);
}

bool LWPhoneCallWindowController::saveDocument()
{
    if (!_note)
        return false;
    QVariantMap communication { { QKNoteCommunicationTypeKey, communicationType() },
        { QKNoteCommunicationBillingTimeKey, _billableTime },
        { QKNoteCommunicationPhoneNumberKey, _phoneNumberTxt->text() } };
    // An invalid date is left out of the map; setNote then reads the missing key back as an
    // invalid date, and the control stays blank.
    if (_startDate.isValid())
        communication.insert(QKNoteCommunicationStartDateKey, _startDate);
    if (_endDate.isValid())
        communication.insert(QKNoteCommunicationEndDateKey, _endDate);
    // Set before the base class saves, so that the save finds the call's data on the note.
    _note->setCommunication(communication);
    return LWNoteWindowController::saveDocument();
}

QString LWPhoneCallWindowController::defaultTitleOfUntitledNote() const
{
    // communicationType is virtual, so a subclass that returns 1 gets the incoming title from the
    // same code. With a contact the result reads like "Outgoing Call (full name)".
    QString title = callWindowString(
        communicationType() == 1 ? QStringLiteral("Incoming Call") : QStringLiteral("Outgoing Call"));
    if (_contact)
        title += QStringLiteral(" (%1)").arg(_contact->fullName());
    return title;
}

void LWPhoneCallWindowController::setStartDate(const QDateTime& date)
{
    // QDateTime compares moments, so the same instant in another time zone is no change and does
    // not mark the window.
    if (date == _startDate)
        return;
    _startDate = date;
    showDate(_startDateTxt, date);
    setWindowModified(true);
}

void LWPhoneCallWindowController::setEndDate(const QDateTime& date)
{
    if (date != _endDate) {
        _endDate = date;
        showDate(_endDateTxt, date);
        setWindowModified(true);
    }
    // Outside the block above on purpose: the elapsed time is refreshed even when the end is
    // unchanged, for instance after a new start. From 10:00:00 to 10:01:30 it is 90000 ms, shown
    // as 90 seconds.
    if (_startDate.isValid() && _endDate.isValid())
        _elapsedTimeTxt->setText(callDurationText(_startDate.msecsTo(_endDate) / 1000.0));
}

void LWPhoneCallWindowController::setBillableTime(double seconds)
{
    if (seconds == _billableTime)
        return;
    _billableTime = seconds;
    showBillableTime();
    setWindowModified(true);
}

void LWPhoneCallWindowController::dialHangupClicked()
{
    LWSerialManager& manager = LWSerialManager::defaultManager();
    // Hanging up leaves _isInUse set; deviceOffHook clears it once the line reports the end of the
    // call, and records the end date there.
    if (_isInUse) {
        manager.hangupOnDevice(_serialType);
        resumeApplicationsIfRunning();
    } else {
        // Set before dialing, because deviceOnHook takes a line without this flag for one busy
        // with somebody else's call. The players are paused first too, so they are quiet when
        // dialing begins.
        _isInUse = true;
        pauseApplicationsIfRunning();
        manager.dialNumber(_phoneNumberTxt->text(), _serialType);
    }
}

void LWPhoneCallWindowController::pauseResumeClicked()
{
    // Dropping the old timer first means that there is at most one billing timer, whichever way
    // the button switches.
    _billableTimeTimer.reset();
    // _isPaused starts out true, so the first press starts billing. The seconds so far stay in
    // _billableTime, and resuming goes on from them.
    if (_isPaused) {
        _isPaused = false;
        _billableTimeTimer = platform::Timer::scheduledTimer(1, true, [this] { billableTimeElapsed(); });
        _pauseResumeCmd->setText(callWindowString(QStringLiteral("Pause Billing")));
    } else {
        _isPaused = true;
        _pauseResumeCmd->setText(callWindowString(QStringLiteral("Resume Billing")));
    }
    showBillableTime();
}

void LWPhoneCallWindowController::deviceDidConnect(qint32 type)
{
    if (type != _serialType)
        return;
    resetReadyToDialString();
    _dialHangupCmd->setEnabled(true);
    setDeviceOnline(true);
}

void LWPhoneCallWindowController::deviceDidDisconnect(qint32 type)
{
    if (type != _serialType)
        return;
    // Ends a call in progress by the same path as the button, which also resumes the paused
    // players. The button is disabled after that.
    if (_isInUse)
        dialHangupClicked();
    setStatus(descriptionOfCurrentDevice());
    _dialHangupCmd->setEnabled(false);
    setDeviceOnline(false);
}

// On hook here means that a call occupies the line. If this window did not dial, the line is shown
// as busy and the button is disabled; if it did, this is the start of its call, and the dates,
// timers and billing are set up anew.
void LWPhoneCallWindowController::deviceOnHook(qint32 type)
{
    if (type != _serialType)
        return;
    if (!_isInUse) {
        setStatus(phoneCallString(QStringLiteral("%@ is busy"), { raisingFirstCharacter(descriptionOfCurrentDevice()) }));
        _dialHangupCmd->setEnabled(false);
        setDeviceOnline(false);
        return;
    }
    setStatus(phoneCallString(QStringLiteral("Dialing using %@\u2026"), { descriptionOfCurrentDevice() }));
    _dialHangupCmd->setText(callWindowString(QStringLiteral("Hangup")));
    _dialHangupCmd->setEnabled(true);
    // During the call the dates and the billable time are written by the window, so the user can't
    // change them until deviceOffHook enables them again.
    setTimeControlsEnabled(false);
    // The ready text of the previous call may still be due and would replace the dialing text.
    _readyTimer.reset();
    // The old end is cleared before the new start is set; with an end still valid,
    // updateTimeElapsed would measure up to it instead of up to now.
    setEndDate(QDateTime());
    setStartDate(platform::Clock::now());
    _elapsedTimer = platform::Timer::scheduledTimer(1, true, [this] { updateTimeElapsed(); });
    // The timer first fires after a second, so the field is brought up to date at once.
    updateTimeElapsed();
    setBillableTime(0);
    _pauseResumeCmd->setText(callWindowString(QStringLiteral("Start Billing")));
    _pauseResumeCmd->setEnabled(true);
}

// Off hook here means that the line is free. After a call of this window it records the end;
// otherwise it just makes the window ready to dial. The button reads "Dial" again in both cases.
void LWPhoneCallWindowController::deviceOffHook(qint32 type)
{
    if (type != _serialType)
        return;
    if (_isInUse) {
        _isInUse = false;
        setStatus(
            phoneCallString(QStringLiteral("The call was disconnected on %@"), { descriptionOfCurrentDevice() }));
        // The disconnected sentence stays readable for two seconds. The timer is kept in a member
        // so that a new call or closing the window can cancel it.
        _readyTimer = platform::Timer::scheduledTimer(2, false, [this] { resetReadyToDialString(); });
        setTimeControlsEnabled(true);
        // Also shows the final elapsed time, after which the ticking timer is no longer needed.
        setEndDate(platform::Clock::now());
        _elapsedTimer.reset();
    } else {
        resetReadyToDialString();
        _dialHangupCmd->setEnabled(true);
        setDeviceOnline(true);
    }
    _dialHangupCmd->setText(callWindowString(QStringLiteral("Dial")));
}

void LWPhoneCallWindowController::pauseApplicationsIfRunning()
{
    if (!LWPreferences::sharedPreferences().shouldPauseExternalApplicationsOnCall())
        return;
    for (const QString& player : platform::MediaPlayers::players()) {
        // Only a player that was playing and accepted the pause is remembered, so one the user had
        // stopped is not started after the call. The last test keeps a player from being listed
        // twice.
        if (platform::MediaPlayers::playbackStatus(player) == QLatin1String("Playing")
            && platform::MediaPlayers::pause(player) && !_pausedPlayers.contains(player))
            _pausedPlayers.append(player);
    }
}

void LWPhoneCallWindowController::resumeApplicationsIfRunning()
{
    const LWPreferences& preferences = LWPreferences::sharedPreferences();
    // The list is emptied before the settings are checked, so players of this call are not started
    // after a later one when resuming is switched off now.
    const QStringList paused = std::exchange(_pausedPlayers, {});
    if (!preferences.shouldPauseExternalApplicationsOnCall() || !preferences.shouldResumeExternalApplicationsOnCall())
        return;
    for (const QString& player : paused)
        platform::MediaPlayers::play(player);
}

QString LWPhoneCallWindowController::descriptionOfCurrentDevice() const
{
    return LWSerialManager::defaultManager().descriptionOfDevice(_serialType);
}

void LWPhoneCallWindowController::resetReadyToDialString()
{
    const QString key = _serialType == LWSerialTypeModem
        ? QStringLiteral("Ready to dial using %@\u2014pick up your phone then press Dial")
        : QStringLiteral("Ready to dial using %@");
    setStatus(phoneCallString(key, { descriptionOfCurrentDevice() }));
}

void LWPhoneCallWindowController::windowWillClose()
{
    // This comes before the observer stops, so a line notification sent during the hang-up is
    // still handled.
    if (_isInUse && _serialType == LWSerialTypeAcoustic)
        dialHangupClicked();
    // Qt deletes a delete-on-close window only after closing it. The callbacks hold this, so
    // timers and observer are stopped here and can't run on a window that is going away.
    _elapsedTimer.reset();
    _billableTimeTimer.reset();
    _readyTimer.reset();
    _observer->stopObserving();
}

void LWPhoneCallWindowController::setStatus(const QString& text) const
{
    _statusTxt->setText(text);
}

void LWPhoneCallWindowController::setDeviceOnline(bool online)
{
    _online = online;
    _statusImg->setPixmap(statusPixmap(online ? QStringLiteral("DeviceOnline") : QStringLiteral("DeviceOffline")));
}

void LWPhoneCallWindowController::updateTimeElapsed()
{
    // A finished call shows its fixed length, a running one the time up to now. The absolute value
    // keeps the display from going negative when the clock is set back behind the start.
    const double seconds = _endDate.isValid()
        ? _startDate.msecsTo(_endDate) / 1000.0
        : std::abs(_startDate.msecsTo(platform::Clock::now()) / 1000.0);
    _elapsedTimeTxt->setText(callDurationText(seconds));
}

void LWPhoneCallWindowController::billableTimeElapsed()
{
    // The interval plus how late this tick came.
    const double interval = _billableTimeTimer->timeInterval();
    // fireDate is read as the next tick, so one interval earlier is when this tick was due. With a
    // next tick at 10:00:11 and the time now 10:00:10.2, the tick was due at 10:00:10 and came 0.2
    // seconds late, so 1.2 seconds are added.
    const QDateTime scheduled = _billableTimeTimer->fireDate().addMSecs(-qint64(std::llround(interval * 1000)));
    const double lateness = std::abs(scheduled.msecsTo(platform::Clock::now()) / 1000.0);
    setBillableTime(_billableTime + interval + lateness);
}

void LWPhoneCallWindowController::showDate(QDateTimeEdit* control, const QDateTime& date)
{
    // The earlier value is restored rather than false, so a call made while another is filling a
    // control does not end the protection early.
    const bool showing = std::exchange(_showing, true);
    control->setDateTime(date.isValid() ? date.toLocalTime() : noDate);
    _showing = showing;
}

void LWPhoneCallWindowController::showBillableTime()
{
    _billableTimeTxt->setText(callDurationText(_billableTime));
}

void LWPhoneCallWindowController::setTimeControlsEnabled(bool enabled)
{
    _startDateTxt->setEnabled(enabled);
    _endDateTxt->setEnabled(enabled);
    _billableTimeTxt->setEnabled(enabled);
}
