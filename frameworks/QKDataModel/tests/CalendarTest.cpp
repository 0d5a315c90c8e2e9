/*
 * Takes calendars through iCalendar text, the library and back, and checks what is kept, skipped
 * or refused on the way. Most of the larger tests share one sample text, which importInto parses,
 * adds to a library and saves. Parsing alone only builds records; they reach a library when they
 * are added with their children. Tests then reopen the library to see the saved state, or compare
 * snapshots and exported text. Smaller texts cover unbalanced components, skipped lines and
 * occurrences moved out of their series.
 */
#include "LibraryFixture.h"

#include "frameworks/QKDataModel/QKCalendarAttendee.h"
#include "frameworks/QKDataModel/QKCalendarDisplayAlarm.h"
#include "frameworks/QKDataModel/QKCalendarExporter.h"
#include "frameworks/QKDataModel/QKCalendarImporter.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKOccurrenceQueries.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModel/QKRecordClasses.h"

#include <QTimeZone>

namespace {

using Calendars = LibraryFixture;

// The counts in the tests below depend on this text: three VEVENTs, one VTODO and four VALARMs.
// Two of the events share the UID event-1, the second being a moved occurrence of the first. The
// zone name is defined only by the VTIMEZONE in the text, so its offsets must be taken from there.
const QByteArray everyProperty = R"(BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Test//EN
X-WR-CALNAME:Work\, mostly
X-WR-CALDESC:All of it
BEGIN:VTIMEZONE
TZID:Office Time
BEGIN:STANDARD
DTSTART:19701025T030000
RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU
TZOFFSETFROM:+0300
TZOFFSETTO:+0200
END:STANDARD
BEGIN:DAYLIGHT
DTSTART:19700329T020000
RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU
TZOFFSETFROM:+0200
TZOFFSETTO:+0300
END:DAYLIGHT
END:VTIMEZONE
BEGIN:VEVENT
UID:event-1
SUMMARY:Planning\; with notes
DESCRIPTION:Line one\nLine two
LOCATION:Room 4
URL:https://example.org/plan
DTSTART;TZID=Office Time:20260302T090000
DTEND;TZID=Office Time:20260302T100000
PRIORITY:5
STATUS:CONFIRMED
CATEGORIES:Work,Plans
TRANSP:OPAQUE
CLASS:PRIVATE
SEQUENCE:3
CREATED:20260101T080000Z
LAST-MODIFIED:20260102T080000Z
RRULE:FREQ=WEEKLY;COUNT=6;BYDAY=MO,WE;WKST=SU
EXDATE;TZID=Office Time:20260304T090000
EXDATE;VALUE=DATE:20260316
ATTENDEE;CN=Ada Lovelace;ROLE=REQ-PARTICIPANT;PARTSTAT=ACCEPTED;RSVP=TRUE;CUTYPE=INDIVIDUAL:mailto:ada@example.org
ATTENDEE;CN=Room 4;CUTYPE=ROOM;RSVP=FALSE:mailto:room4@example.org
ORGANIZER;CN=Boss:mailto:boss@example.org
ATTACH;FMTTYPE=text/plain;ENCODING=BASE64;VALUE=BINARY:aGVsbG8=
ATTACH:https://example.org/agenda.pdf
BEGIN:VALARM
ACTION:DISPLAY
TRIGGER;RELATED=END:-PT15M
DESCRIPTION:Soon
END:VALARM
BEGIN:VALARM
ACTION:AUDIO
TRIGGER;VALUE=DATE-TIME:20260302T080000Z
ATTACH;FMTTYPE=audio/basic:Basso
END:VALARM
BEGIN:VALARM
ACTION:EMAIL
TRIGGER:-P1D
DESCRIPTION:Tomorrow at nine
SUMMARY:Planning tomorrow
ATTENDEE:mailto:me@example.org
ATTENDEE:mailto:you@example.org
END:VALARM
BEGIN:VALARM
ACTION:PROCEDURE
TRIGGER:-PT5M
ATTACH:file:///usr/bin/true
END:VALARM
END:VEVENT
BEGIN:VEVENT
UID:event-1
RECURRENCE-ID;TZID=Office Time:20260309T090000
SUMMARY:Moved
DTSTART;TZID=Office Time:20260309T130000
DTEND;TZID=Office Time:20260309T140000
END:VEVENT
BEGIN:VTODO
UID:task-1
SUMMARY:Report
DTSTART;VALUE=DATE:20260301
DUE;VALUE=DATE:20260305
PRIORITY:1
STATUS:COMPLETED
COMPLETED:20260304T120000Z
END:VTODO
BEGIN:VEVENT
SUMMARY:No UID is fine
DTSTART:20260310T100000Z
END:VEVENT
END:VCALENDAR
)";

// The saved state of a record and its children, ids and import-only values left out.
QVariantMap snapshot(const QKRecord& record)
{
    QVariantMap map;
    // For classes other than QKDMCalendarEvent the iCalendar UID is skipped, so only the UIDs of
    // events take part in the comparison.
    for (const QString& property : record.properties()) {
        if (property == QKDMCalendarVCalUIDProperty
            && record.className() != QLatin1String("QKDMCalendarEvent"))
            continue;
        // Unset properties are left out of the map. Dates are turned to UTC, so the snapshot
        // compares moments and says nothing about the zone; the test looks for the zone name in
        // the exported text instead.
        const QVariant value = record.valueForProperty(property);
        if (value.isValid())
            map.insert(property,
                value.typeId() == QMetaType::QDateTime ? QVariant(value.toDateTime().toUTC()) : value);
    }
    QVariantList children;
    for (const QKRecordRef& child : record.children())
        children.append(QVariantMap { { "class", child->className() }, { "state", snapshot(*child) } });
    // Children are sorted by class name and then summary, so that the order in which a library
    // returns them does not count. Within one class, "No UID is fine" comes before "Planning; with
    // notes".
    std::sort(children.begin(), children.end(), [](const QVariant& a, const QVariant& b) {
        return a.toMap().value("class").toString()
            + a.toMap().value("state").toMap().value("summary").toString()
            < b.toMap().value("class").toString()
            + b.toMap().value("state").toMap().value("summary").toString();
    });
    map.insert(QStringLiteral("children"), children);
    return map;
}

// Expects text with exactly one calendar and returns null if there is none, so callers that use
// the result assert it first. The checks here are EXPECT because GoogleTest's ASSERT macros cannot
// be used in a function that returns a value.
QKDMCalendarRef importInto(QKLibrary& library, const QByteArray& text)
{
    platform::Error error;
    const QList<QKDMCalendarRef> calendars = qkCalendarsWithVCalString(text, 0, nullptr, &error);
    EXPECT_TRUE(error.isNull()) << error.localizedDescription().toStdString();
    EXPECT_EQ(calendars.size(), 1);
    if (calendars.isEmpty())
        return nullptr;
    EXPECT_TRUE(library.addRecordAndChildren(calendars.first()));
    EXPECT_TRUE(library.save(&error)) << error.localizedDescription().toStdString();
    return calendars.first();
}

} // namespace

TEST_F(Calendars, ExportImportExportKeepsEveryProperty)
{
    const QKDMCalendarRef first = importInto(*library, everyProperty);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->title(), "Work, mostly");
    // The text has three VEVENTs, but the moved occurrence is not counted among the calendar's
    // events.
    ASSERT_EQ(first->events().size(), 2);
    const QByteArray exported = qkVCalRepresentation(*first);
    EXPECT_TRUE(exported.contains("TZID:Office Time")) << "a zone the file defined is kept under its name";

    auto other = open();
    const QKDMCalendarRef second = importInto(*other, exported);
    ASSERT_TRUE(second);
    EXPECT_EQ(snapshot(*second), snapshot(*first));
    const QByteArray again = qkVCalRepresentation(*second);
    // Several dates refer to the zone, yet its definition must be written once.
    EXPECT_EQ(again.count("BEGIN:VTIMEZONE"), 1);
    // The same text again, but for the stamps of records without change dates (the export's time).
    const auto withoutStamps = [](const QByteArray& text) {
        QList<QByteArray> lines = text.split('\n');
        lines.removeIf([](const QByteArray& line) { return line.startsWith("DTSTAMP:"); });
        return lines;
    };
    EXPECT_EQ(withoutStamps(again), withoutStamps(exported));
    // These are looked for by name because a value dropped by the first import would be absent
    // from both snapshots and both exports, and they would still compare equal.
    for (const char* kept : { "RSVP=TRUE", "CUTYPE=ROOM", "ATTENDEE:mailto:you@example.org",
             "SUMMARY:Planning tomorrow", "ATTACH;FMTTYPE=audio/basic:Basso", "EXDATE;VALUE=DATE:20260316" })
        EXPECT_TRUE(again.contains(kept)) << kept;
}

TEST_F(Calendars, OccurrencesFollowTheFileDefinedZoneExceptionsAndDetachedOccurrences)
{
    const QKDMCalendarRef calendar = importInto(*library, everyProperty);
    // The query runs on a reopened library, so the zone's own rules must have been saved along
    // with the events.
    auto reopened = open();
    const QDateTime from(QDate(2026, 3, 1), QTime(0, 0), QTimeZone::utc());
    const QDateTime to(QDate(2026, 3, 31), QTime(0, 0), QTimeZone::utc());
    QStringList starts;
    // COUNT=6 on Mondays and Wednesdays from 2 March gives 2, 4, 9, 11, 16 and 18 March. Excluded
    // days still use up the count, so the series does not run on to 23 March. Nine o'clock at
    // +0200 is 07:00 UTC, and the occurrence moved to 13:00 is 11:00 UTC. The event on 10 March is
    // the one without a UID.
    for (const QKRecordRef& record : qkEventsOccurringBetween(*reopened, from, to))
        starts.append(qkRecordCast<QKCalendarActivity>(record)->startDate().toUTC().toString(Qt::ISODate));
    // ISO dates in UTC sort as text in order of time, so the test does not depend on the order of
    // the query's result.
    std::sort(starts.begin(), starts.end());
    // +0200 until the last Sunday of March, then +0300; 4 March is an exception, and so is
    // the whole of 16 March; 9 March moved.
    EXPECT_EQ(starts,
        QStringList({ "2026-03-02T07:00:00Z", "2026-03-09T11:00:00Z", "2026-03-10T10:00:00Z",
            "2026-03-11T07:00:00Z", "2026-03-18T07:00:00Z" }));
}

TEST_F(Calendars, UnbalancedComponentsAreAnErrorWithTheLineAndImportNothing)
{
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        { "BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART:20260101T000000Z\nEND:VCALENDAR\n", "Line 4" },
        { "BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART:20260101T000000Z\n", "Line 2" },
        { "END:VEVENT\n", "Line 1" },
    };
    for (const auto& c : cases) {
        platform::Error error;
        EXPECT_TRUE(qkCalendarsWithVCalString(c.text, 0, nullptr, &error).isEmpty());
        EXPECT_TRUE(error.localizedDescription().startsWith(c.line))
            << error.localizedDescription().toStdString();
    }
}

TEST_F(Calendars, BadLinesAreSkippedWithAWarningAndTheMaskLeavesOutTasksAndAlarms)
{
    // A CRLF pair counts as one line end, which makes the nonsense line number 3.
    const QByteArray text
        = "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nthis line is nonsense\r\nSUMMARY:Kept\r\n"
          "DTSTART:20260101T100000Z\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT5M\r\nEND:VALARM\r\n"
          "END:VEVENT\r\nBEGIN:VTODO\r\nSUMMARY:Task\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
    QStringList warnings;
    const QList<QKDMCalendarRef> all = qkCalendarsWithVCalString(text, 0, &warnings, nullptr);
    ASSERT_EQ(all.size(), 1);
    // Exactly one warning also means that the missing UIDs of the event and the task are not
    // reported.
    EXPECT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.first().contains(QStringLiteral("Line 3")));
    EXPECT_EQ(all.first()->events().size(), 1);
    EXPECT_EQ(all.first()->tasks().size(), 1);
    // The flags combine with a bitwise or. The event itself must survive the mask, since its
    // alarms are asked for below.
    const QList<QKDMCalendarRef> masked
        = qkCalendarsWithVCalString(text, QKVCalExcludeTasks | QKVCalExcludeAlarms, nullptr, nullptr);
    EXPECT_TRUE(masked.first()->tasks().isEmpty());
    EXPECT_TRUE(qkRecordCast<QKCalendarActivity>(masked.first()->events().first())->alarms().isEmpty());
}

TEST_F(Calendars, RemovingACalendarRemovesWhatItOwns)
{
    const QKDMCalendarRef calendar = importInto(*library, everyProperty);
    const int owned = int(library->calendarEvents().size() + library->calendarTasks().size());
    // Three events and one task: unlike the calendar's own list, the library's count includes the
    // moved occurrence. Asserting this first shows that there was something to remove.
    ASSERT_EQ(owned, 4);
    // Only the calendar is named for removal. Alarms and attendees belong to its events, so the
    // removal has to go down more than one level.
    ASSERT_TRUE(library->removeRecord(calendar));
    ASSERT_TRUE(library->save());
    auto reopened = open();
    EXPECT_TRUE(reopened->calendars().isEmpty());
    EXPECT_TRUE(reopened->calendarEvents().isEmpty());
    EXPECT_TRUE(reopened->recordsOfClass(QStringLiteral("QKCalendarDisplayAlarm")).isEmpty());
    EXPECT_TRUE(reopened->recordsOfClass(QStringLiteral("QKCalendarAttendee")).isEmpty());
}

TEST_F(Calendars, AttendeesPointAtTheirLocalPersonAndDuplicatesOwnTheirChildren)
{
    auto calendar = added<QKDMCalendar>(*library);
    auto person = added<QKPerson>(*library);
    auto event = std::make_shared<QKDMCalendarEvent>();
    event->setStartDate(QDateTime(QDate(2026, 1, 1), QTime(9, 0), QTimeZone::utc()));
    auto attendee = std::make_shared<QKCalendarAttendee>();
    // The person is a record of its own in the library, and the attendee only refers to it. The
    // attendee and the alarm are children of the event and are added along with it.
    attendee->setLocalRecord(person);
    event->addAttendee(attendee);
    event->addAlarm(std::make_shared<QKCalendarDisplayAlarm>());
    calendar->addEvent(event);
    ASSERT_TRUE(library->addRecordAndChildren(event));
    ASSERT_TRUE(library->save());
    EXPECT_EQ(qkRecordCast<QKCalendarAttendee>(event->attendees().first())->localRecord(), person);
    EXPECT_EQ(event->calendar(), calendar);

    // The copy has its own attendee and alarm with the copy as owner. Sharing the originals would
    // tie one child to two events.
    auto duplicate = qkRecordCast<QKDMCalendarEvent>(event->newDuplicate());
    ASSERT_EQ(duplicate->children().size(), 2);
    for (const QKRecordRef& child : duplicate->children()) {
        EXPECT_NE(child->uniqueId(), attendee->uniqueId());
        EXPECT_EQ(child->ownerId(), duplicate->uniqueId());
    }
    // A duplicate is not in the library until it is added with its children.
    ASSERT_TRUE(library->addRecordAndChildren(duplicate));
    ASSERT_TRUE(library->save());
    EXPECT_EQ(event->children().size(), 2);
    // The test does not add the copy to the calendar itself, so the count of 2 shows that the
    // duplicate keeps the calendar of its original.
    EXPECT_EQ(calendar->events().size(), 2);
}

TEST_F(Calendars, ActivitiesAreFoundByTheirICalendarUid)
{
    importInto(*library, everyProperty);
    // The series and its moved occurrence have the same UID, and the lookup must return the
    // series.
    const QKRecordRef series = library->calendarActivityWithVCalUID(QStringLiteral("event-1"));
    ASSERT_TRUE(series);
    EXPECT_FALSE(qkRecordCast<QKCalendarActivity>(series)->isDetachedOccurrence());
    EXPECT_TRUE(library->calendarActivityWithVCalUID(QStringLiteral("task-1")));
    EXPECT_FALSE(library->calendarActivityWithVCalUID(QStringLiteral("nothing")));
    ASSERT_TRUE(library->save());
    auto reopened = open();
    const QKRecordRef stored = reopened->calendarActivityWithVCalUID(QStringLiteral("event-1"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->uniqueId(), series->uniqueId());
    auto staged = std::make_shared<QKDMCalendarTask>();
    // The generic setter takes the value first and the property name second.
    staged->setValue(QStringLiteral("staged-1"), QKDMCalendarVCalUIDProperty);
    ASSERT_TRUE(reopened->addRecord(staged));
    // The task has been added but not saved, so the lookup must cover pending records as well as
    // stored ones.
    EXPECT_EQ(reopened->calendarActivityWithVCalUID(QStringLiteral("staged-1")), staged);
    // The file's procedure alarm is not taken in: imported data never runs programs.
    EXPECT_EQ(library->calendarAlarms().size(), 3);
    // Of the four VALARMs in the text, the display, audio and email ones are kept.
    EXPECT_TRUE(library->recordsOfClass(QStringLiteral("QKCalendarExecuteAlarm")).isEmpty());
}

TEST_F(Calendars, ARuleCountingPastTheLargestNumberIsSkippedWithAWarningNamingTheFile)
{
    QStringList warnings;
    platform::Error error;
    // The count is one more than 2147483647, the largest signed 32-bit number. The rule is dropped
    // whole instead of being cut to the limit, and the event stays as a single one.
    const QList<QKDMCalendarRef> calendars = qkCalendarsWithVCalString(
        "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:e\nDTSTART:20260101T090000Z\nRRULE:FREQ=DAILY;COUNT=2147483648\n"
        "END:VEVENT\nEND:VCALENDAR\n",
        0, &warnings, &error, "big.ics");
    ASSERT_EQ(calendars.size(), 1);
    ASSERT_EQ(calendars.first()->events().size(), 1);
    EXPECT_FALSE(
        qkRecordCast<QKCalendarActivity>(calendars.first()->events().first())->recurrenceRule().isValid());
    ASSERT_EQ(warnings.size(), 1);
    // The warning must give both the file name passed as the last argument and the largest count
    // allowed.
    EXPECT_TRUE(warnings.first().contains(QString::fromUtf8("“big.ics”"))) << warnings.first().toStdString();
    EXPECT_TRUE(warnings.first().contains("2147483647")) << warnings.first().toStdString();
}

TEST_F(Calendars, ARefusedFileNamesTheFileAndTheLine)
{
    platform::Error error;
    EXPECT_TRUE(
        qkCalendarsWithVCalString("BEGIN:VCALENDAR\nEND:VEVENT\n", 0, nullptr, &error, "home.ics").isEmpty());
    // The whole message is compared. With a file name it begins with that name and a lower-case
    // "line"; the calls without a name expect it to begin with "Line".
    EXPECT_EQ(error.localizedDescription(),
        QString::fromUtf8("“home.ics”, line 2: END:VEVENT where VCALENDAR is open."));
}

// The series covers 1 to 3 March, and its second occurrence is moved to 15 April. A search that
// stopped at the end of the series would miss it.
TEST_F(Calendars, AnOccurrenceMovedPastTheEndOfItsSeriesIsStillFound)
{
    importInto(*library,
        "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:s\nSUMMARY:Series\nDTSTART:20260301T090000Z\nDURATION:PT1H\n"
        "RRULE:FREQ=DAILY;COUNT=3\nEND:VEVENT\nBEGIN:VEVENT\nUID:s\nRECURRENCE-ID:20260302T090000Z\n"
        "SUMMARY:Moved\nDTSTART:20260415T090000Z\nDURATION:PT1H\nEND:VEVENT\nEND:VCALENDAR\n");
    auto reopened = open();
    const QDateTime april(QDate(2026, 4, 1), QTime(0, 0), QTimeZone::utc());
    const QKRecordList found = qkEventsOccurringBetween(*reopened, april, april.addMonths(1));
    // Just one result: the series itself has no occurrence left in April, so only the moved one is
    // returned.
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(qkRecordCast<QKCalendarActivity>(found.first())->summary(), "Moved");
}
