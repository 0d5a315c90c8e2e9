// How the organizer's calendars map onto the records of the calendars
// schema: entity names, the marker properties that stand for relationships
// and lists, and the word tables of the coded numbers, both ways.
#pragma once

#include "Tandrel/Source/LWWordTable.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

extern const QString LWCalendarEntityName; // "com.apple.calendars.Calendar"
extern const QString LWCalendarOrderEntityName; // "com.apple.calendars.CalendarOrder"
extern const QString LWEventEntityName; // "com.apple.calendars.Event"
extern const QString LWTaskEntityName; // "com.apple.calendars.Task"
extern const QString LWAudioAlarmEntityName; // "com.apple.calendars.AudioAlarm"
extern const QString LWDisplayAlarmEntityName; // "com.apple.calendars.DisplayAlarm"
extern const QString LWMailAlarmEntityName; // "com.apple.calendars.MailAlarm"
extern const QString LWAttendeeEntityName; // "com.apple.calendars.Attendee"
extern const QString LWOrganizerEntityName; // "com.apple.calendars.Organizer"
extern const QString LWRecurrenceEntityName; // "com.apple.calendars.Recurrence"
extern const QString LWCalendarOrderIdentifier; // "LWCalendarOrder"

// Marker properties: their text is their name.
extern const QString ISExceptionDatesModified;
extern const QString ISParentOccurrenceChanged;
extern const QString ISParentCalendarChanged;
extern const QString ISMailAlarmRecipientsModified;
extern const QString ISAttendeeFromDelegateEmailsModified;
extern const QString ISAttendeeToDelegateEmailsModified;
extern const QString ISParentOccurrableRecordChanged;

// The entity of a local record class; empty for none (execute alarms, and
// classes outside the calendars).
QString lwCalendarEntityNameForClass(const QString& className);
// The alarm class of a pulled alarm entity; empty for another entity.
QString lwAlarmClassForEntityName(const QString& entityName);

// The identifier under which an activity's rule travels, and back.
QString lwRecurrenceIdentifierForActivity(const QString& activityUniqueId);
QString lwActivityIdentifierForRecurrence(const QString& recurrenceIdentifier);


const LWWordTable& lwEventClassificationWords(); // "", "private", "confidential"
const LWWordTable& lwTaskClassificationWords(); // "public", "private", "confidential"
const LWWordTable& lwEventStatusWords(); // "", "tentative", "confirmed", "cancelled"
const LWWordTable& lwTaskStatusWords(); // "none", "needsaction", "inprocess", "completed", "cancelled"
const LWWordTable& lwAttendeeRoleWords();
const LWWordTable& lwAttendeeStatusWords();
// Pushing: 0 to 4, and 5 as "individual" too; pulling: the first five.
const LWWordTable& lwAttendeeUserTypePushWords();
const LWWordTable& lwAttendeeUserTypePullWords();
// "daily" to "yearly" as 0 to 3.
const LWWordTable& lwRecurrenceFrequencyWords();
// 1 "sunday" to 7 "saturday" (index 0 is no day).
const LWWordTable& lwWeekdayWords();
// The RRULE frequencies below a day and their schema words.
std::optional<QString> lwSubDailyWordForFrequency(const QString& rruleFrequency);
std::optional<QString> lwSubDailyFrequencyForWord(const QString& word);
