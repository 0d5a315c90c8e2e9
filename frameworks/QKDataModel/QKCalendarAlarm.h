// What the four alarm kinds of events and tasks share: a trigger, either an
// interval before the start (or the end) or a fixed date.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

#include <QDateTime>
#include <QStringList>
#include <QUrl>

class QKCalendarAlarm : public QKRecord {
public:
    // The record classes of the four kinds.
    static const QStringList& classNames();

    // Seconds from the start (negative: before); unset while the trigger is a date.
    QVariant triggerInterval() const;
    void setTriggerInterval(qint64 seconds);
    QDateTime triggerDate() const;
    void setTriggerDate(const QDateTime& date);
    // A sound alarm that also lists itself in the alarm window.
    bool shouldDisplayMessage() const;
    void setShouldDisplayMessage(bool display);
    // An execute alarm whose procedure is a program to run, not a file to open.
    bool fileURLPointsToScript() const;
    void setFileURLPointsToScript(bool isScript);

    // 1 while the trigger is an interval (`triggerInterval` set), 0 for a date.
    int relativity() const { return triggerInterval().isValid() ? 1 : 0; }
    void setRelativity(int relativity);
    qint64 triggerDuration() const { return triggerInterval().toLongLong(); }
    void setTriggerDuration(qint64 seconds) { setTriggerInterval(seconds); }
    QString alarmDescription() const;
    void setAlarmDescription(const QString& text);
    QString summary() const;
    void setSummary(const QString& text);
    // The file of an execute alarm, kept as the procedure's address.
    QUrl file() const;
    void setFile(const QUrl& url);
    QString soundName() const;
    void setSoundName(const QString& name);
    // The addresses of a mail alarm: `emailAddress` first, then the others.
    QStringList recipients() const;
    void setRecipients(const QStringList& addresses);
    int repeatCount() const;
    void setRepeatCount(int count);
    qint64 repeatInterval() const;
    void setRepeatInterval(qint64 seconds);

protected:
    QKCalendarAlarm(QString className, QString uniqueId)
        : QKRecord(std::move(className), std::move(uniqueId))
    {
    }
};
