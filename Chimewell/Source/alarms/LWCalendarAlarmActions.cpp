// What a fired alarm does: a sound, a row in the alarm window, e-mail, a file
// opened or a script run. Alarms of calendars from elsewhere (subscribed or
// read-only) never send mail or run anything.
#include "Chimewell/Source/alarms/LWAlarmMailMessage.h"
#include "Chimewell/Source/alarms/LWAlarmScriptRunner.h"
#include "Chimewell/Source/alarms/LWCalendarAlarmFields.h"
#include "Chimewell/Source/alarms/LWCalendarAlarmManager.h"
#include "Chimewell/Source/alarms/LWMailDeliveryQueue.h"
#include "frameworks/QKDataModel/QKCalendarAlarm.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/SMTPMailDelivery/SMTPMailDelivery.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/Beep.h"
#include "platform/appkit/Sound.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/StringTable.h"
#include "platform/workspace/DesktopLauncher.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

namespace {

// Data that came from elsewhere may show and sound, never act.
bool isOfRemoteCalendar(const QKCalendarAlarm& alarm)
{
    // The checks run from the alarm to its activity to its calendar; a break in that chain counts
    // as remote, so an alarm without a known calendar neither mails nor runs anything.
    const auto owner = qkRecordCast<QKCalendarActivity>(alarm.owner());
    const auto calendar = owner ? owner->calendar() : nullptr;
    if (!calendar)
        return true;
    if (calendar->isReadOnly() || calendar->publishSubscribeStatus() == QKDMCalendar::Subscribed)
        return true;
    // A calendar without a library is judged by the two checks above alone; with one, the user
    // must also hold the write bit for this calendar.
    QKLibrary* library = calendar->library();
    return library && !(library->userAccessLevelForCalendar(calendar) & QKAccessMayWrite);
}

QString localized(const QString& key)
{
    return platform::localizedString(key, QString());
}

// On the main thread: the alarm as it is now names the activity in the alert.
void reportDeliveryFailure(const QString& recipient, const QKRecordRef& alarm, QPointer<QKLibrary> library,
    const platform::Error& error)
{
    // The captured record is the fallback: it is used when the library is gone or no longer knows
    // the ID, for instance because the alarm was deleted while the mail waited.
    QKRecordRef current = alarm;
    if (library) {
        if (QKRecordRef found = library->recordWithUniqueId(alarm->uniqueId()))
            current = found;
    }
    const QKRecordRef owner = current->owner();
    QString message;
    if (const auto event = qkRecordCast<QKDMCalendarEvent>(owner))
        message = platform::fillPlaceholders(
            localized(
                QStringLiteral("Daymora failed to send E-Mail alarm for recipient \"%@\", event \"%@\"")),
            { recipient, event->summary() });
    else if (const auto task = qkRecordCast<QKDMCalendarTask>(owner))
        message = platform::fillPlaceholders(
            localized(
                QStringLiteral("Daymora failed to send E-Mail alerm for recipient \"%@\", task \"%@\"")),
            { recipient, task->summary() });
    else {
        platform::log(platform::LogLevel::Warning,
            QStringLiteral("Unknown owner class %1")
                .arg(owner ? owner->className() : QStringLiteral("(none)")));
        // With neither an event nor a task there is no text to show, so the failure ends in the
        // log without an alert.
        return;
    }
    platform::Alert alert;
    alert.setMessageText(message);
    // An error object that was left null still gives the user a sentence, the general one.
    alert.setInformativeText(error.isNull()
            ? localized(QStringLiteral("An unknown error has occurred."))
            : platform::fillPlaceholders(
                localized(QStringLiteral(
                    "The message could not be sent, because the following error occurred: %@")),
                { error.localizedDescription() }));
    alert.runModal();
}

// On a queue thread; everything that touches records or windows goes to the main thread.
void queueDeliverMessage(const platform::SmtpAccount& account, const QString& body, const QString& subject,
    const QString& recipient, const QKRecordRef& alarm, QPointer<QKLibrary> library)
{
    platform::Error error;
    // Success ends the work here; nothing is reported back to the main thread.
    if (SMTPMailDelivery::deliverMessage(account, body, subject, recipient, &error))
        return;
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is no event loop to receive the call, so the failure
    // goes unreported.
    if (!app)
        return;
    // Not waited for: the alert runs on the main thread's next pass.
    QMetaObject::invokeMethod(
        app, [recipient, alarm, library, error] { reportDeliveryFailure(recipient, alarm, library, error); },
        Qt::QueuedConnection);
}

} // namespace

void LWCalendarAlarmManager::doAudioAlarm(const QKRecordRef& record, const QDateTime& timerDate)
{
    // A record that is not an alarm, or a null one, does nothing.
    const auto alarm = qkRecordCast<QKCalendarAlarm>(record);
    if (!alarm)
        return;
    std::shared_ptr<platform::Sound> sound = platform::Sound::soundNamed(lwAlarmSoundName(*alarm));
    if (sound) {
        // Kept until it has played.
        _playingSounds.push_back(sound);
        // The callback holds a plain pointer. A shared pointer inside the sound's own callback
        // would make the sound keep itself alive.
        platform::Sound* playing = sound.get();
        sound->setDidFinish([this, playing](bool) {
            std::erase_if(
                _playingSounds, [playing](const std::shared_ptr<void>& s) { return s.get() == playing; });
        });
        // When playback does not start, the beep stands in and the sound is dropped at once,
        // without waiting for the callback to do it.
        if (!sound->play()) {
            platform::beep();
            std::erase_if(
                _playingSounds, [playing](const std::shared_ptr<void>& s) { return s.get() == playing; });
        }
    } else {
        platform::beep();
    }
    // Reached whether the sound played, failed or was not found, so the message does not depend on
    // the audio.
    if (alarm->shouldDisplayMessage())
        doDisplayAlarm(record, timerDate);
}

void LWCalendarAlarmManager::doDisplayAlarm(const QKRecordRef& alarm, const QDateTime& timerDate)
{
    // There is no controller when no factory was set before the manager was made, or after
    // applicationWillTerminate has dropped it.
    if (!_displayAlarmController)
        return;
    _displayAlarmController->addAlarm(alarm, timerDate);
    _displayAlarmController->showFloatingWindow();
}

void LWCalendarAlarmManager::doMailAlarm(const QKRecordRef& record, const QDateTime& timerDate)
{
    const auto alarm = qkRecordCast<QKCalendarAlarm>(record);
    const auto owner = alarm ? qkRecordCast<QKCalendarActivity>(alarm->owner()) : nullptr;
    if (!owner)
        return;
    // Tested before the message is built or the queue is made, so a refused alarm leaves only a
    // log line.
    if (isOfRemoteCalendar(*alarm)) {
        platform::logWarning(QStringLiteral("Not sending the mail alarm of activity \"%1\": its calendar is "
                                            "subscribed or read-only.")
                                 .arg(owner->summary()));
        return;
    }
    // Built here, on the caller's thread, because it reads the records; the queued work gets
    // finished text.
    const LWAlarmMailMessage message
        = LWAlarmMailMessage::forActivity(*owner, timeStringForAlarm(*alarm, timerDate));
    const QStringList recipients = lwAlarmRecipients(*alarm);
    if (recipients.isEmpty()) {
        platform::log(platform::LogLevel::Warning,
            QStringLiteral(
                "Warning: Not sending any messages for mail alarm for activity \"%1\" because there "
                "were no recipients.")
                .arg(owner->summary()));
        return;
    }
    // The queue is made for the first mail alarm that has a recipient, and kept for later ones.
    if (!_mailDeliveryQueue)
        _mailDeliveryQueue = std::make_unique<LWMailDeliveryQueue>();
    // Read once, so that the messages of one alarm go out through the same account.
    const platform::SmtpAccount account = SMTPMailDelivery::configuredAccount();
    const QPointer<QKLibrary> library = alarm->library();
    for (const QString& recipient : recipients) {
        // One operation per recipient: a failure names its own address and leaves the others to go
        // out. Everything is captured by value, since this method returns before the work need
        // have run, and the QPointer turns null if the library is destroyed meanwhile.
        _mailDeliveryQueue->addOperation([account, message, recipient, record, library] {
            queueDeliverMessage(account, message.body, message.subject, recipient, record, library);
        });
    }
}

void LWCalendarAlarmManager::doExecuteAlarm(const QKRecordRef& record)
{
    const auto alarm = qkRecordCast<QKCalendarAlarm>(record);
    // The owner may be null here. isOfRemoteCalendar answers true for that case, so the method
    // then stops at the next check, with an empty name in the log.
    const auto owner = alarm ? qkRecordCast<QKCalendarActivity>(alarm->owner()) : nullptr;
    if (!alarm)
        return;
    if (isOfRemoteCalendar(*alarm)) {
        platform::logWarning(QStringLiteral("Not running the alarm of activity \"%1\": its calendar is "
                                            "subscribed or read-only.")
                                 .arg(owner ? owner->summary() : QString()));
        return;
    }
    const QUrl url = lwAlarmFileURL(*alarm);
    // An alarm not marked as a script hands its file or URL to the desktop launcher; an invalid
    // URL, as when none is stored, does nothing.
    if (!alarm->fileURLPointsToScript()) {
        if (url.isLocalFile())
            platform::DesktopLauncher::sharedLauncher().openFile(url.toLocalFile());
        else if (url.isValid())
            platform::DesktopLauncher::sharedLauncher().openURL(url);
        return;
    }
    // Only a local path can be started as a program, so a script with any other URL is logged and
    // left alone.
    if (!url.isLocalFile()) {
        platform::log(platform::LogLevel::Warning,
            QStringLiteral("Couldn't load script: %1")
                .arg(QStringLiteral("“%1” is not a file").arg(url.toString())));
        return;
    }
    // The answer is not needed: runScript logs its own refusals and failed starts.
    LWAlarmScriptRunner::runScript(url.toLocalFile());
}

void LWCalendarAlarmManager::waitForMailDeliveries()
{
    // Returns at once when no mail was ever queued, since the queue is made on first use.
    if (_mailDeliveryQueue)
        _mailDeliveryQueue->waitUntilAllOperationsAreFinished();
}
