/*
 * Checks how calendar records keyed by identifier become iCalendar text, and how identifiers
 * become plain names. The first test builds one weekly event with a moved occurrence, a rule,
 * alarms and people, asks CalendarStoreFile for the item's file, and parses that text back with
 * readICalendar. Comparing parsed components instead of raw text keeps line folding and the order
 * of properties out of the expectations. The second test runs a small table of identifiers through
 * plainName.
 */
#include "platform/sync/folders/CalendarStoreFile.h"

#include "platform/calendarstore/ICalendarReader.h"
#include "platform/sync/SyncChange.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// 16 March 2026 is a Monday, which fits the weekly rule on Mondays below. Berlin is then at UTC+1;
// summer time begins on 29 March, between this date and the moved occurrence.
const QDateTime mondayTen(QDate(2026, 3, 16), QTime(10, 0), QTimeZone("Europe/Berlin"));

// Takes the short entity name, so "Event" is stored as "com.apple.calendars.Event" under the
// entity key. The map is a copy, so the caller's values stay as they were.
QVariantMap record(const char* entity, QVariantMap values)
{
    values.insert(ISyncRecordEntityNameKey, QStringLiteral("com.apple.calendars.") + entity);
    return values;
}

// The lines of the component named, as "NAME;PARAMS:VALUE" without line folding.
QStringList linesOf(const ICalendarComponent& component)
{
    // Parameters are joined in the order the component holds them, so an expected line such as the
    // ATTENDEE one also fixes the order CN, ROLE, PARTSTAT, RSVP.
    QStringList lines;
    for (const ICalendarProperty& property : component.properties) {
        QString line = property.name;
        for (const auto& [name, value] : property.parameters)
            line += ';' + name + '=' + value;
        lines.append(line + ':' + property.value);
    }
    return lines;
}

} // namespace

TEST(CalendarStoreFile, AnItemIsItsSeriesWithEveryAttributeInItsZone)
{
    CalendarRecords records;
    records.insert("cal", record("Calendar", { { "title", "Work" } }));
    records.insert("main", record("Event", { { "summary", "Planning" }, { "start date", mondayTen },
                                               { "end date", mondayTen.addSecs(3600) }, { "time zone", "Europe/Berlin" },
                                               { "status", "confirmed" }, { "classification", "private" },
                                               { "exception dates", QVariantList { mondayTen.addDays(7) } },
                                               { "calendar", QStringList { "cal" } } }));
    // This occurrence should fall on 30 March, 14 days after the first, and is moved to 31 March.
    // "original date" says which occurrence it replaces and "main event" ties it to the series.
    records.insert("moved", record("Event", { { "summary", "Planning" }, { "original date", mondayTen.addDays(14) },
                                                { "start date", mondayTen.addDays(15) }, { "time zone", "Europe/Berlin" },
                                                { "main event", QStringList { "main" } } }));
    records.insert("rule", record("Recurrence", { { "frequency", "weekly" }, { "count", 6 },
                                                    { "bydaydays", QStringList { "monday" } }, { "owner", QStringList { "main" } } }));
    records.insert("a1", record("AudioAlarm", { { "triggerduration", -900 }, { "sound", "bell" }, { "owner", QStringList { "main" } } }));
    records.insert("a2", record("MailAlarm", { { "triggerdate", mondayTen.addSecs(-3600) },
                                                 { "recipients", QStringList { "a@x.org" } }, { "owner", QStringList { "main" } } }));
    records.insert("p1", record("Attendee", { { "email", "p@x.org" }, { "common name", "P" }, { "role", "chair" },
                                                { "status", "delegated" }, { "rsvp", true }, { "owner", QStringList { "main" } } }));
    records.insert("o1", record("Organizer", { { "email", "boss@x.org" }, { "owner", QStringList { "main" } } }));

    const CalendarStoreFile files(records);
    // The series itself, the moved occurrence and the records that name "main" as owner have to
    // lead to the same item.
    for (const char* id : { "main", "moved", "rule", "a1", "p1", "o1" })
        EXPECT_EQ(files.mainOfRecord(id), "main") << id;
    // A calendar belongs to no item: its main record is the null string, and asking for its file
    // gives empty content.
    EXPECT_EQ(files.mainOfRecord("cal"), QString());
    EXPECT_TRUE(files.fileOfItem("cal").isEmpty());

    const auto roots = readICalendar(files.fileOfItem("main"));
    ASSERT_TRUE(roots && roots->size() == 1);
    const ICalendarComponent& calendar = roots->first();
    QStringList kinds;
    for (const ICalendarComponent& component : calendar.components)
        kinds.append(component.name);
    // The position matters below: index 1 is taken as the series and index 2 as the moved
    // occurrence.
    EXPECT_EQ(kinds, (QStringList { "VTIMEZONE", "VEVENT", "VEVENT" }));
    const QStringList series = linesOf(calendar.components[1]);
    // The excluded date is 16 March plus 7 days, hence 20260323, still at 10:00 local time.
    for (const char* line : { "UID:main", "DTSTART;TZID=Europe/Berlin:20260316T100000", "STATUS:CONFIRMED",
             "CLASS:PRIVATE", "EXDATE;TZID=Europe/Berlin:20260323T100000", "RRULE:FREQ=WEEKLY;COUNT=6;BYDAY=MO",
             "ATTENDEE;CN=P;ROLE=CHAIR;PARTSTAT=DELEGATED;RSVP=TRUE:mailto:p@x.org", "ORGANIZER:mailto:boss@x.org" })
        EXPECT_TRUE(series.contains(QString::fromLatin1(line))) << line << "\n" << series.join('\n').toStdString();
    // Each alarm is cut down to the properties under test and joined into one string, and the list
    // is sorted so that the order of the alarms does not matter. The relative trigger of -900
    // seconds is 15 minutes before, -PT15M. The absolute one is 10:00 in Berlin less an hour,
    // 09:00 at UTC+1, so 080000Z.
    QStringList alarms;
    for (const ICalendarComponent& alarm : calendar.components[1].components)
        alarms.append(linesOf(alarm).filter(QRegularExpression("^(ACTION|TRIGGER|ATTACH|ATTENDEE)")).join(' '));
    alarms.sort();
    EXPECT_EQ(alarms, (QStringList { "ACTION:AUDIO TRIGGER:-PT15M ATTACH:bell",
                          "ACTION:EMAIL TRIGGER;VALUE=DATE-TIME:20260316T080000Z ATTENDEE:mailto:a@x.org" }));
    const QStringList moved = linesOf(calendar.components[2]);
    EXPECT_TRUE(moved.contains("UID:main"));
    // addDays keeps the local time across the change to summer time, so the replaced occurrence is
    // still named as 10:00 in Berlin.
    EXPECT_TRUE(moved.contains("RECURRENCE-ID;TZID=Europe/Berlin:20260330T100000")) << moved.join('\n').toStdString();
}

TEST(CalendarStoreFile, IdentifiersBecomePlainNames)
{
    // Letters and digits stay, and the other characters here become one underscore apiece. An "x"
    // goes in front where the result would be empty or start with an underscore: "../x" turns into
    // "___x" and then "x___x".
    const QList<std::pair<QString, QString>> cases { { "ABC-123-QKDMCalendar", "ABC_123_QKDMCalendar" },
        { "../x", "x___x" }, { ".hidden", "x_hidden" }, { "", "x" }, { "a/b c", "a_b_c" } };
    for (const auto& [identifier, name] : cases)
        EXPECT_EQ(CalendarStoreFile::plainName(identifier), name) << identifier.toStdString();
}
