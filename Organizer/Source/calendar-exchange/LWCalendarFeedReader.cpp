/*
 * Decodes the bytes of a feed to text, parses the text into calendars and replaces alarms that do
 * more than show a message or play a sound. A caller runs decode first and passes its text to
 * calendarsFromText, which treats the alarms before returning. Nothing is kept between calls.
 */
#include "Organizer/Source/calendar-exchange/LWCalendarFeedReader.h"

#include "frameworks/QKDataModel/QKCalendarActivity.h"
#include "frameworks/QKDataModel/QKCalendarAlarm.h"
#include "frameworks/QKDataModel/QKCalendarDisplayAlarm.h"
#include "frameworks/QKDataModel/QKCalendarImporter.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/RUDazizodazi/StringEncoding.h"
#include "platform/foundation/Log.h"

std::optional<QString> LWCalendarFeedReader::decode(
    const QByteArray& bytes, const QString& charsetName, int storedEncoding)
{
    // A named charset decides alone: if decoding with it fails, the stored encoding and UTF-8 are
    // not tried.
    if (!charsetName.isEmpty())
        return stringWithData(bytes, charsetName);
    // Zero stands for no stored encoding.
    if (storedEncoding != 0)
        return stringWithData(bytes, quint32(storedEncoding));
    return stringWithData(bytes, UTF8StringEncoding);
}

QList<QKDMCalendarRef> LWCalendarFeedReader::calendarsFromText(
    const QString& text, int excludeMask, const std::function<void(double)>& progress)
{
    // The importer takes bytes, so the decoded text is encoded again, as UTF-8 whatever the feed
    // used.
    QList<QKDMCalendarRef> calendars
        = qkCalendarsWithVCalString(text.toUtf8(), excludeMask, nullptr, nullptr, {}, progress);
    for (const QKDMCalendarRef& calendar : std::as_const(calendars))
        makeOutsideAlarmsHarmless(*calendar);
    return calendars;
}

namespace {

// Works by a list of kinds to keep: display and audio alarms stay, and any other alarm class is
// replaced, including one added later.
void makeActivityAlarmsHarmless(QKCalendarActivity& activity)
{
    for (const QKRecordRef& record : activity.alarms()) {
        auto* alarm = dynamic_cast<QKCalendarAlarm*>(record.get());
        if (!alarm || record->className() == QLatin1String("QKCalendarDisplayAlarm")
            || record->className() == QLatin1String("QKCalendarAudioAlarm"))
            continue;
        auto display = std::make_shared<QKCalendarDisplayAlarm>();
        // An alarm is set either by an interval or by a date; a valid interval wins.
        if (alarm->triggerInterval().isValid())
            display->setTriggerInterval(alarm->triggerInterval().toLongLong());
        else
            display->setTriggerDate(alarm->triggerDate());
        display->setValue(record->valueForProperty(QKCalendarAlarmRelatedToEndProperty),
            QKCalendarAlarmRelatedToEndProperty);
        // The first text that is not empty is used: the alarm's description, its summary, then the
        // activity's summary.
        const QString text
            = alarm->alarmDescription().isEmpty() ? alarm->summary() : alarm->alarmDescription();
        display->setAlarmDescription(text.isEmpty() ? activity.summary() : text);
        platform::logWarning(
            QStringLiteral("Warning: an alarm of “%1” from outside that would send mail or run a "
                           "program shows a message instead.")
                .arg(activity.summary()));
        activity.removeAlarm(alarm);
        activity.addAlarm(display);
    }
}

} // namespace

void LWCalendarFeedReader::makeOutsideAlarmsHarmless(QKDMCalendar& calendar)
{
    for (const QKRecordList& list : { calendar.events(), calendar.tasks() }) {
        for (const QKRecordRef& record : list) {
            auto* activity = dynamic_cast<QKCalendarActivity*>(record.get());
            if (!activity)
                continue;
            makeActivityAlarmsHarmless(*activity);
            // Detached occurrences carry alarms of their own, which the call for the main activity
            // does not reach.
            for (const auto& detached : activity->detachedOccurrences())
                makeActivityAlarmsHarmless(*detached);
        }
    }
}
