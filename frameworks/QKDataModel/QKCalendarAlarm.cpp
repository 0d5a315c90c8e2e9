// Alarms of events and tasks.
#include "frameworks/QKDataModel/QKCalendarAlarm.h"

#include "frameworks/QKDataModel/QKProperties.h"

// Gives typed access to the values of an alarm, which live as properties of the underlying record
// and not in fields of this class. Getters convert the stored QVariant, so an unset property reads
// as an empty text, false or 0. The setters for flags, texts, the file, recipients and repeats
// turn such a value back into an invalid QVariant, so empty and unset mean the same. The trigger
// differs: interval and date exclude each other, and setting one clears the other.
const QStringList& QKCalendarAlarm::classNames()
{
    static const QStringList names { "QKCalendarDisplayAlarm", "QKCalendarAudioAlarm", "QKCalendarMailAlarm",
        "QKCalendarExecuteAlarm" };
    return names;
}

QVariant QKCalendarAlarm::triggerInterval() const
{
    // Handed out as a QVariant because 0 is a real interval, the start itself. Callers tell it
    // from an unset one with isValid(), as relativity() does.
    return valueForProperty(QKCalendarAlarmTriggerIntervalProperty);
}

void QKCalendarAlarm::setTriggerInterval(qint64 seconds)
{
    setValue(seconds, QKCalendarAlarmTriggerIntervalProperty);
    // A date left behind would win on export, where triggerDate() is looked at before the
    // interval.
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

void QKCalendarAlarm::setRelativity(int relativity)
{
    // Acts only when the kind changes. With 1, an alarm at -900 keeps its -900, while one with a
    // date gets interval 0 and loses the date. With 0 the interval goes but no date is set; that
    // takes setTriggerDate().
    if (relativity == 1 && !triggerInterval().isValid())
        setTriggerInterval(0);
    else if (relativity == 0 && triggerInterval().isValid())
        setValue(QVariant(), QKCalendarAlarmTriggerIntervalProperty);
}

QString QKCalendarAlarm::alarmDescription() const
{
    return valueForProperty(QKCalendarAlarmMessageProperty).toString();
}

void QKCalendarAlarm::setAlarmDescription(const QString& text)
{
    setValue(text.isEmpty() ? QVariant() : QVariant(text), QKCalendarAlarmMessageProperty);
}

QString QKCalendarAlarm::summary() const
{
    return valueForProperty(QKCalendarAlarmSubjectProperty).toString();
}

void QKCalendarAlarm::setSummary(const QString& text)
{
    setValue(text.isEmpty() ? QVariant() : QVariant(text), QKCalendarAlarmSubjectProperty);
}

QUrl QKCalendarAlarm::file() const
{
    const QString procedure = valueForProperty(QKCalendarAlarmProcedureProperty).toString();
    if (procedure.isEmpty())
        return {};
    const QUrl url(procedure);
    return url.scheme().isEmpty() ? QUrl::fromLocalFile(procedure) : url;
}

void QKCalendarAlarm::setFile(const QUrl& url)
{
    setValue(url.isEmpty() ? QVariant() : QVariant(url.toString()), QKCalendarAlarmProcedureProperty);
}

QString QKCalendarAlarm::soundName() const
{
    return valueForProperty(QKCalendarAlarmSoundProperty).toString();
}

void QKCalendarAlarm::setSoundName(const QString& name)
{
    setValue(name.isEmpty() ? QVariant() : QVariant(name), QKCalendarAlarmSoundProperty);
}

QStringList QKCalendarAlarm::recipients() const
{
    QStringList addresses;
    const QString first = valueForProperty(QKCalendarAlarmEmailAddressProperty).toString();
    if (!first.isEmpty())
        addresses.append(first);
    addresses.append(valueForProperty(QKCalendarAlarmOtherEmailAddressesProperty).toStringList());
    return addresses;
}

void QKCalendarAlarm::setRecipients(const QStringList& addresses)
{
    QStringList rest = addresses;
    // The list is split over two properties: a, b, c stores a as the first address and b, c as the
    // others, and recipients() joins them again in that order. takeFirst() needs a non-empty list,
    // hence the test; an empty list clears both properties.
    const QString first = rest.isEmpty() ? QString() : rest.takeFirst();
    setValue(first.isEmpty() ? QVariant() : QVariant(first), QKCalendarAlarmEmailAddressProperty);
    setValue(rest.isEmpty() ? QVariant() : QVariant(rest), QKCalendarAlarmOtherEmailAddressesProperty);
}

int QKCalendarAlarm::repeatCount() const
{
    return valueForProperty(QKCalendarAlarmRepeatCountProperty).toInt();
}

void QKCalendarAlarm::setRepeatCount(int count)
{
    // Dropping 0 loses nothing, since toInt() on the unset property gives 0 again.
    setValue(count != 0 ? QVariant(count) : QVariant(), QKCalendarAlarmRepeatCountProperty);
}

qint64 QKCalendarAlarm::repeatInterval() const
{
    return valueForProperty(QKCalendarAlarmRepeatIntervalProperty).toLongLong();
}

void QKCalendarAlarm::setRepeatInterval(qint64 seconds)
{
    setValue(seconds != 0 ? QVariant(seconds) : QVariant(), QKCalendarAlarmRepeatIntervalProperty);
}
