// Saved alarm values in the service's terms.
#include "Chimewell/Source/alarms/LWCalendarAlarmFields.h"

#include "frameworks/QKDataModel/QKCalendarActivity.h"
#include "frameworks/QKDataModel/QKCalendarAlarm.h"
#include "frameworks/QKDataModel/QKProperties.h"

// Turns an alarm's stored properties into plain values, without keeping any state. A stored
// interval wins over a trigger date, and with neither the answer is -1. The duration is in seconds
// and the end offset in milliseconds, so callers convert before adding them.
int lwAlarmRelativity(const QKCalendarAlarm& alarm)
{
    if (alarm.triggerInterval().isValid())
        return 1;
    return alarm.triggerDate().isValid() ? 0 : -1;
}

double lwAlarmTriggerDuration(const QKCalendarAlarm& alarm)
{
    return alarm.triggerInterval().toDouble();
}

qint64 lwAlarmEndOffsetMSecs(const QKCalendarAlarm& alarm, const QKCalendarActivity& owner)
{
    if (!alarm.valueForProperty(QKCalendarAlarmRelatedToEndProperty).toBool()
        || owner.className() != QLatin1String("QKDMCalendarEvent"))
        return 0;
    const QDateTime start = owner.startDate();
    const QDateTime end = owner.endDate();
    // An event from 09:00 to 10:30 gives 5400000. An end before the start, or a missing date,
    // gives 0.
    return start.isValid() && end.isValid() ? std::max<qint64>(0, start.msecsTo(end)) : 0;
}

QString lwAlarmSoundName(const QKCalendarAlarm& alarm)
{
    return alarm.valueForProperty(QKCalendarAlarmSoundProperty).toString();
}

QStringList lwAlarmRecipients(const QKCalendarAlarm& alarm)
{
    QStringList recipients;
    const QVariant value = alarm.valueForProperty(QKCalendarAlarmEmailAddressProperty);
    // The first property may hold a list or a single string; both end up as a list.
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList)
        recipients = value.toStringList();
    else if (!value.toString().isEmpty())
        recipients.append(value.toString());
    const QVariant others = alarm.valueForProperty(QKCalendarAlarmOtherEmailAddressesProperty);
    recipients.append(others.toStringList());
    // Drops empty entries. Duplicates stay, so an address stored twice gets two messages.
    recipients.removeAll(QString());
    return recipients;
}

QUrl lwAlarmFileURL(const QKCalendarAlarm& alarm)
{
    const QString procedure = alarm.valueForProperty(QKCalendarAlarmProcedureProperty).toString();
    if (procedure.isEmpty())
        return {};
    const QUrl url(procedure);
    // "/tmp/ring.sh" has no scheme and is taken as a local path; text with a scheme is kept as the
    // URL it is.
    return url.scheme().isEmpty() ? QUrl::fromLocalFile(procedure) : url;
}
