// Alarms of events and tasks.
#include "frameworks/QKDataModel/QKCalendarAlarm.h"

#include "frameworks/QKDataModel/QKProperties.h"

const QStringList& QKCalendarAlarm::classNames()
{
    static const QStringList names { "QKCalendarDisplayAlarm", "QKCalendarAudioAlarm", "QKCalendarMailAlarm",
        "QKCalendarExecuteAlarm" };
    return names;
}

QVariant QKCalendarAlarm::triggerInterval() const
{
    return valueForProperty(QKCalendarAlarmTriggerIntervalProperty);
}

void QKCalendarAlarm::setTriggerInterval(qint64 seconds)
{
    setValue(seconds, QKCalendarAlarmTriggerIntervalProperty);
    setValue(QVariant(), QKCalendarAlarmTriggerDateProperty);
}

QDateTime QKCalendarAlarm::triggerDate() const
{
    return valueForProperty(QKCalendarAlarmTriggerDateProperty).toDateTime();
}

void QKCalendarAlarm::setTriggerDate(const QDateTime& date)
{
    setValue(date, QKCalendarAlarmTriggerDateProperty);
    setValue(QVariant(), QKCalendarAlarmTriggerIntervalProperty);
}

bool QKCalendarAlarm::shouldDisplayMessage() const
{
    return valueForProperty(QKCalendarAlarmShouldDisplayMessageProperty).toBool();
}

void QKCalendarAlarm::setShouldDisplayMessage(bool display)
{
    setValue(display ? QVariant(true) : QVariant(), QKCalendarAlarmShouldDisplayMessageProperty);
}

bool QKCalendarAlarm::fileURLPointsToScript() const
{
    return valueForProperty(QKCalendarAlarmProcedureIsScriptProperty).toBool();
}

void QKCalendarAlarm::setFileURLPointsToScript(bool isScript)
{
    setValue(isScript ? QVariant(true) : QVariant(), QKCalendarAlarmProcedureIsScriptProperty);
}
