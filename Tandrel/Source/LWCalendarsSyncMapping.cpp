// The calendars mapping tables.
#include "Tandrel/Source/LWCalendarsSyncMapping.h"

// These names are compared with the entity names of pulled records, so a changed letter would stop
// the records from being recognised.
const QString LWCalendarEntityName = QStringLiteral("com.apple.calendars.Calendar");
const QString LWCalendarOrderEntityName = QStringLiteral("com.apple.calendars.CalendarOrder");
const QString LWEventEntityName = QStringLiteral("com.apple.calendars.Event");
const QString LWTaskEntityName = QStringLiteral("com.apple.calendars.Task");
const QString LWAudioAlarmEntityName = QStringLiteral("com.apple.calendars.AudioAlarm");
const QString LWDisplayAlarmEntityName = QStringLiteral("com.apple.calendars.DisplayAlarm");
const QString LWMailAlarmEntityName = QStringLiteral("com.apple.calendars.MailAlarm");
const QString LWAttendeeEntityName = QStringLiteral("com.apple.calendars.Attendee");
const QString LWOrganizerEntityName = QStringLiteral("com.apple.calendars.Organizer");
const QString LWRecurrenceEntityName = QStringLiteral("com.apple.calendars.Recurrence");
const QString LWCalendarOrderIdentifier = QStringLiteral("LWCalendarOrder");

const QString ISExceptionDatesModified = QStringLiteral("ISExceptionDatesModified");
const QString ISParentOccurrenceChanged = QStringLiteral("ISParentOccurrenceChanged");
const QString ISParentCalendarChanged = QStringLiteral("ISParentCalendarChanged");
const QString ISMailAlarmRecipientsModified = QStringLiteral("ISMailAlarmRecipientsModified");
const QString ISAttendeeFromDelegateEmailsModified = QStringLiteral("ISAttendeeFromDelegateEmailsModified");
const QString ISAttendeeToDelegateEmailsModified = QStringLiteral("ISAttendeeToDelegateEmailsModified");
const QString ISParentOccurrableRecordChanged = QStringLiteral("ISParentOccurrableRecordChanged");

namespace {

// Shared by the two identifier functions below, so that one undoes the other.
const QString recurrenceSuffix = QStringLiteral("/Recurrence");

// Pairs a local class with its entity name. The pointer refers to the constant above, so the text
// is written in one place and copied only when a lookup returns it.
struct EntityOfClass {
    const char* className;
    const QString* entity;
};

// Built at the first call and kept. Each class appears once, so the order of the rows does not
// affect a lookup.
const QList<EntityOfClass>& entitiesOfClasses()
{
    static const QList<EntityOfClass> table { { "QKDMCalendar", &LWCalendarEntityName },
        { "QKDMCalendarEvent", &LWEventEntityName }, { "QKDMCalendarTask", &LWTaskEntityName },
        { "QKCalendarAudioAlarm", &LWAudioAlarmEntityName },
        { "QKCalendarDisplayAlarm", &LWDisplayAlarmEntityName },
        { "QKCalendarMailAlarm", &LWMailAlarmEntityName }, { "QKCalendarAttendee", &LWAttendeeEntityName },
        { "QKCalendarOrganizer", &LWOrganizerEntityName } };
    return table;
}

} // namespace

QString lwCalendarEntityNameForClass(const QString& className)
{
    // The comparison is exact and case-sensitive: "QKDMCalendarTask" finds the task entity, while
    // a subclass under another name would need its own row.
    for (const EntityOfClass& entry : entitiesOfClasses()) {
        if (className == QLatin1String(entry.className))
            return *entry.entity;
    }
    return {};
}

// The way back from entity to class, for the three alarm kinds alone. The class names must match
// those in the table above, or an alarm would not survive the trip both ways.
QString lwAlarmClassForEntityName(const QString& entityName)
{
    if (entityName == LWAudioAlarmEntityName)
        return QStringLiteral("QKCalendarAudioAlarm");
    if (entityName == LWDisplayAlarmEntityName)
        return QStringLiteral("QKCalendarDisplayAlarm");
    if (entityName == LWMailAlarmEntityName)
        return QStringLiteral("QKCalendarMailAlarm");
    return {};
}

QString lwRecurrenceIdentifierForActivity(const QString& activityUniqueId)
{
    return activityUniqueId + recurrenceSuffix;
}

// Cuts the 11 characters of the suffix from the end: "abc/Recurrence" has 14, which leaves "abc".
// An identifier without the suffix gives an empty string, so callers can tell that it does not
// belong to a rule.
QString lwActivityIdentifierForRecurrence(const QString& recurrenceIdentifier)
{
    return recurrenceIdentifier.endsWith(recurrenceSuffix)
        ? recurrenceIdentifier.left(recurrenceIdentifier.size() - recurrenceSuffix.size())
        : QString();
}

// A word's position is its number, here and in the tables below, so words must not be reordered or
// inserted in the middle. Number 0 has no word for events, whereas for tasks it is "public"; hence
// two tables.
const LWWordTable& lwEventClassificationWords()
{
    static const LWWordTable table { { "", "private", "confidential" } };
    return table;
}

const LWWordTable& lwTaskClassificationWords()
{
    static const LWWordTable table { { "public", "private", "confidential" } };
    return table;
}

// The numbers differ from those of tasks: "cancelled" is 3 here and 4 in the task table, so the
// two must not be swapped.
const LWWordTable& lwEventStatusWords()
{
    static const LWWordTable table { { "", "tentative", "confirmed", "cancelled" } };
    return table;
}

const LWWordTable& lwTaskStatusWords()
{
    static const LWWordTable table { { "none", "needsaction", "inprocess", "completed", "cancelled" } };
    return table;
}

const LWWordTable& lwAttendeeRoleWords()
{
    static const LWWordTable table { { "chair", "requiredparticipant", "optionalparticipant",
        "nonparticipant" } };
    return table;
}

// "tentative" is 3 for an attendee but 1 for an event, so a status number means nothing without
// its table.
const LWWordTable& lwAttendeeStatusWords()
{
    static const LWWordTable table { { "needsaction", "accepted", "declined", "tentative", "delegated",
        "inprocess", "completed" } };
    return table;
}

// "individual" stands at both 0 and 5, so the word alone cannot tell which number it came from.
// That is why pulling has a table of its own.
const LWWordTable& lwAttendeeUserTypePushWords()
{
    static const LWWordTable table { { "individual", "group", "resource", "room", "unknown", "individual" } };
    return table;
}

// Each word occurs once, so "individual" leads back to 0 alone; a pushed 5 therefore comes back as
// 0.
const LWWordTable& lwAttendeeUserTypePullWords()
{
    static const LWWordTable table { { "individual", "group", "resource", "room", "unknown" } };
    return table;
}

// Frequencies below a day have no number here; the two functions at the end convert them as words.
const LWWordTable& lwRecurrenceFrequencyWords()
{
    static const LWWordTable table { { "daily", "weekly", "monthly", "yearly" } };
    return table;
}

// The empty first entry shifts the days by one, so that "sunday" is 1 and "wednesday" is 4.
const LWWordTable& lwWeekdayWords()
{
    static const LWWordTable table { { "", "sunday", "monday", "tuesday", "wednesday", "thursday", "friday",
        "saturday" } };
    return table;
}

// Letter case in the rule does not matter: "Hourly" and "HOURLY" both give "hourly". "DAILY" gives
// nullopt, which tells the caller to look to the numbered table instead.
std::optional<QString> lwSubDailyWordForFrequency(const QString& rruleFrequency)
{
    for (const char* name : { "HOURLY", "MINUTELY", "SECONDLY" }) {
        if (rruleFrequency.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(name).toLower();
    }
    return std::nullopt;
}

// Unlike the other direction, this one matches case exactly: "minutely" gives "MINUTELY", but
// "Minutely" gives nullopt.
std::optional<QString> lwSubDailyFrequencyForWord(const QString& word)
{
    for (const char* name : { "hourly", "minutely", "secondly" }) {
        if (word == QLatin1String(name))
            return QString::fromLatin1(name).toUpper();
    }
    return std::nullopt;
}
