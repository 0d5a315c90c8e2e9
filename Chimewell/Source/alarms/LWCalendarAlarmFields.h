// The alarm values the service reads, in the terms it uses, from the saved
// values of an alarm: relativity (0 at a date, 1 relative to each occurrence),
// the duration from the start, the sound, the recipients and the file.
#pragma once

#include <QStringList>
#include <QUrl>

class QKCalendarActivity;
class QKCalendarAlarm;

// 0: fires at its trigger date; 1: the duration after each occurrence's start; -1: never.
int lwAlarmRelativity(const QKCalendarAlarm& alarm);
// Seconds from the start of an occurrence (negative: before), counted from the
// end for an alarm related to the end.
double lwAlarmTriggerDuration(const QKCalendarAlarm& alarm);
// What an alarm related to the end of its event adds to that duration: the
// event's length; 0 for any other alarm (a task's already follows its due date).
qint64 lwAlarmEndOffsetMSecs(const QKCalendarAlarm& alarm, const QKCalendarActivity& owner);
QString lwAlarmSoundName(const QKCalendarAlarm& alarm);
// As stored: one entry per saved address, each handed unchanged to the mail delivery.
QStringList lwAlarmRecipients(const QKCalendarAlarm& alarm);
// The file to open or the script to run; invalid when none is stored.
QUrl lwAlarmFileURL(const QKCalendarAlarm& alarm);
