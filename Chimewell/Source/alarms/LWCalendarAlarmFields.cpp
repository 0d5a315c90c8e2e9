// Saved alarm values in the service's terms.
#include "Chimewell/Source/alarms/LWCalendarAlarmFields.h"

#include "frameworks/QKDataModel/QKCalendarAlarm.h"
#include "frameworks/QKDataModel/QKProperties.h"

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

QString lwAlarmSoundName(const QKCalendarAlarm& alarm)
{
    return alarm.valueForProperty(QKCalendarAlarmSoundProperty).toString();
}

QStringList lwAlarmRecipients(const QKCalendarAlarm& alarm)
{
    QStringList recipients;
    const QVariant value = alarm.valueForProperty(QKCalendarAlarmEmailAddressProperty);
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList)
        recipients = value.toStringList();
    else if (!value.toString().isEmpty())
        recipients.append(value.toString());
    const QVariant others = alarm.valueForProperty(QKCalendarAlarmOtherEmailAddressesProperty);
    recipients.append(others.toStringList());
    recipients.removeAll(QString());
    return recipients;
}

QUrl lwAlarmFileURL(const QKCalendarAlarm& alarm)
{
    const QString procedure = alarm.valueForProperty(QKCalendarAlarmProcedureProperty).toString();
    if (procedure.isEmpty())
        return {};
    const QUrl url(procedure);
    return url.scheme().isEmpty() ? QUrl::fromLocalFile(procedure) : url;
}
