/*
 * Runs the calendar store against real folders and files, and the reader, recurrence rules and
 * time zones beneath it directly on text. Store tests write iCalendar files into a temporary
 * folder, one subfolder per calendar, open a store on it and compare what calendars(), events()
 * and tasks() return. The fixture also collects log lines, because a file that cannot be read
 * shows up there and not as an error to the caller. Expected times are mostly given in UTC, so the
 * results do not depend on the machine's zone.
 */
#include "platform/calendarstore/CalCalendarStore.h"
#include "platform/calendarstore/CalendarTimeZone.h"
#include "platform/calendarstore/ICalendarReader.h"
#include "platform/calendarstore/RecurrenceRule.h"
#include "platform/foundation/Log.h"
#include "testing/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace platform;

namespace {

class CalCalendarStoreTest : public ::testing::Test {
protected:
    // The calendar order lives in the settings, outside the temporary folder, so it is cleared
    // here; otherwise an order left by an earlier test would change the results.
    void SetUp() override
    {
        ASSERT_TRUE(_folder.isValid());
        CalCalendarStore::settings().removeObjectForKey(CalCalendarOrderKey);
        // The handler captures this fixture, so TearDown must put the old one back before the
        // fixture is destroyed.
        _savedHandler = setLogHandler([this](LogLevel, const QString& text) { logged.append(text); });
    }
    void TearDown() override { setLogHandler(_savedHandler); }

    QString folder() const { return _folder.path(); }
    void write(const QString& calendar, const QString& name, const QByteArray& text)
    {
        QDir(folder()).mkpath(calendar);
        testing_support::writeBytes(QDir(folder()).filePath(calendar + "/" + name), text);
    }
    // Gives null when no calendar has the uid, so tests assert the result before using it.
    CalCalendarRef calendarNamed(const CalCalendarStore& store, const QString& uid)
    {
        for (const CalCalendarRef& calendar : store.calendars()) {
            if (calendar->uid() == uid)
                return calendar;
        }
        return nullptr;
    }

    QStringList logged;

private:
    // The X's become a unique name, and the folder is deleted together with the fixture.
    QTemporaryDir _folder { QDir::home().filePath(QStringLiteral("calendars-XXXXXX")) };
    LogHandler _savedHandler;
};

// The body must end its own lines with CRLF, as END:VCALENDAR follows directly. An empty body
// makes a readable calendar without items.
QByteArray calendar(const QByteArray& body)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + body + "END:VCALENDAR\r\n";
}

QDateTime utc(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone::utc());
}

QStringList uids(const QList<CalCalendarRef>& calendars)
{
    QStringList names;
    for (const auto& calendar : calendars)
        names.append(calendar->uid());
    return names;
}

} // namespace

TEST_F(CalCalendarStoreTest, CalendarsTakeTitlesAndColoursAndNewOnesComeLast)
{
    // The trailing newline must not reach the title. The folder "home" has no such file and is
    // titled by its folder name.
    write("work", "displayname", "Office\n");
    write("work", "color", "#ff8000");
    write("home", "x.ics", calendar(""));
    CalCalendarStore store(folder());
    const QList<CalCalendarRef> first = store.calendars();
    EXPECT_EQ(uids(first), QStringList({ "home", "work" }));
    EXPECT_EQ(first[0]->title(), "home");
    EXPECT_FALSE(first[0]->color());
    EXPECT_EQ(first[1]->title(), "Office");
    ASSERT_TRUE(first[1]->color());
    EXPECT_DOUBLE_EQ(first[1]->color()->redComponent(), 1.0);
    // Green is 0x80 in #ff8000, which is 128 of 255, or about 0.502 and not exactly one half.
    EXPECT_NEAR(first[1]->color()->greenComponent(), 128 / 255.0, 1e-9);

    // "abc" would sort before "home", but the earlier calendars() call has already settled the
    // places of the other two, so it goes last.
    write("abc", "x.ics", calendar(""));
    EXPECT_EQ(uids(store.calendars()), QStringList({ "home", "work", "abc" }));
    // A folder's name is its identity: after the rename "home" is gone and "zzz" counts as new,
    // behind "abc".
    QDir(folder()).rename("home", "zzz");
    EXPECT_EQ(uids(store.calendars()), QStringList({ "work", "abc", "zzz" }));
}

TEST_F(CalCalendarStoreTest, EventsOverlappingARangeWithRecurrencesExpanded)
{
    // The series falls on 5, 12, 19 and 26 January and 2 February. The range drops the first and
    // last, EXDATE drops the 19th, and the RECURRENCE-ID event replaces the 26th with the 27th at
    // 15:00. Berlin is one hour ahead of UTC in January, so 10:00 is expected as 09:00Z.
    write("c", "weekly.ics",
        calendar("BEGIN:VEVENT\r\nUID:weekly\r\nSUMMARY:Team\\, weekly\r\nLOCATION:Room 1\r\n"
                 "DTSTART;TZID=Europe/Berlin:20260105T100000\r\nDTEND;TZID=Europe/Berlin:20260105T110000\r\n"
                 "RRULE:FREQ=WEEKLY\r\nEXDATE;TZID=Europe/Berlin:20260119T100000\r\nEND:VEVENT\r\n"
                 "BEGIN:VEVENT\r\nUID:weekly\r\nRECURRENCE-ID;TZID=Europe/Berlin:20260126T100000\r\n"
                 "SUMMARY:Team moved\r\nDTSTART;TZID=Europe/Berlin:20260127T150000\r\n"
                 "DTEND;TZID=Europe/Berlin:20260127T160000\r\nEND:VEVENT\r\n"));
    // With neither DTEND nor DURATION, an all-day event lasts one day, so its end is midnight at
    // the start of 15 January.
    write("c", "allday.ics",
        calendar("BEGIN:VEVENT\r\nUID:holiday\r\nSUMMARY:Holiday\r\nDTSTART;VALUE=DATE:20260114\r\nEND:"
                 "VEVENT\r\n"));
    // The component is never ended, so the file is refused while its neighbours still load. The
    // log must name the file but not reveal the summary in it.
    write("c", "broken.ics", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:Private\r\n");
    CalCalendarStore store(folder());
    const CalCalendarRef c = calendarNamed(store, "c");
    ASSERT_TRUE(c);
    const auto events = store.events(*c, utc(2026, 1, 10), utc(2026, 2, 1));
    QStringList seen;
    for (const auto& event : events)
        seen.append(event->title() + " "
            + (event->isAllDay() ? event->startDate().date().toString(Qt::ISODate)
                                 : event->startDate().toUTC().toString(Qt::ISODate)));
    EXPECT_EQ(seen,
        QStringList(
            { "Team, weekly 2026-01-12T09:00:00Z", "Holiday 2026-01-14", "Team moved 2026-01-27T14:00:00Z" }))
        << seen.join('\n').toStdString();
    ASSERT_EQ(events.size(), 3);
    EXPECT_EQ(events[0]->endDate().toUTC(), utc(2026, 1, 12, 10));
    EXPECT_EQ(events[0]->location(), "Room 1");
    EXPECT_EQ(events[0]->calendar()->uid(), "c");
    EXPECT_TRUE(events[1]->isAllDay());
    EXPECT_EQ(events[1]->startDate().date(), QDate(2026, 1, 14));
    EXPECT_EQ(events[1]->endDate().date(), QDate(2026, 1, 15));
    EXPECT_EQ(events[1]->endDate().time(), QTime(0, 0));
    EXPECT_TRUE(logged.join('\n').contains("broken.ics"));
    EXPECT_FALSE(logged.join('\n').contains("Private"));

    // The weekly rule has no end and would give some two hundred events in four years; the limit
    // cuts the list to five.
    EXPECT_EQ(store.events(*c, utc(2026, 1, 1), utc(2030, 1, 1), 5).size(), 5);
}

TEST_F(CalCalendarStoreTest, TasksAllOrUncompleted)
{
    // Completion is written in two ways: b has only a COMPLETED time, c only a STATUS. Both must
    // count as done, which leaves a as the only open task.
    write("t", "tasks.ics",
        calendar("BEGIN:VTODO\r\nUID:a\r\nSUMMARY:Open\r\nDUE:20260201T120000Z\r\nPRIORITY:1\r\nEND:VTODO\r\n"
                 "BEGIN:VTODO\r\nUID:b\r\nSUMMARY:Done\r\nCOMPLETED:20260102T080000Z\r\nEND:VTODO\r\n"
                 "BEGIN:VTODO\r\nUID:c\r\nSUMMARY:Done "
                 "too\r\nSTATUS:COMPLETED\r\nDTSTAMP:20260103T080000Z\r\nEND:VTODO\r\n"));
    CalCalendarStore store(folder());
    const CalCalendarRef t = calendarNamed(store, "t");
    ASSERT_TRUE(t);
    const auto all = store.tasks(*t, false);
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0]->dueDate(), utc(2026, 2, 1, 12));
    EXPECT_EQ(all[0]->priority(), CalPriorityHigh);
    EXPECT_EQ(all[1]->completedDate(), utc(2026, 1, 2, 8));
    EXPECT_TRUE(all[2]->isCompleted());
    const auto open = store.tasks(*t, true);
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open[0]->title(), "Open");
}

TEST_F(CalCalendarStoreTest, AttendeesAndTheEarliestAlarmOfEachOccurrence)
{
    // The meeting runs from 10:00 to 11:00. The first alarm falls 15 minutes before the start, at
    // 09:45, the second 90 minutes before the end, at 09:30, so the second is the earliest
    // although it is written later.
    write("a", "meeting.ics",
        calendar(
            "BEGIN:VEVENT\r\nUID:m\r\nSUMMARY:Meeting\r\nDTSTART:20260105T100000Z\r\n"
            "DTEND:20260105T110000Z\r\nRRULE:FREQ=DAILY;COUNT=2\r\n"
            "ATTENDEE;CN=\"Ada L\":mailto:ada@example.org\r\nATTENDEE:mailto:bram@example.org\r\n"
            "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n"
            "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER;RELATED=END:-PT1H30M\r\nEND:VALARM\r\n"
            "END:VEVENT\r\n"
            "BEGIN:VTODO\r\nUID:t\r\nSUMMARY:Call\r\nDUE:20260106T120000Z\r\n"
            "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER;VALUE=DATE-TIME:20260106T080000Z\r\nEND:VALARM\r\n"
            "END:VTODO\r\n"
            "BEGIN:VEVENT\r\nUID:n\r\nSUMMARY:Quiet\r\nDTSTART:20260105T130000Z\r\nEND:VEVENT\r\n"));
    CalCalendarStore store(folder());
    const CalCalendarRef a = calendarNamed(store, "a");
    ASSERT_TRUE(a);
    const auto events = store.events(*a, utc(2026, 1, 1), utc(2026, 2, 1));
    ASSERT_EQ(events.size(), 3);
    // The mailto: prefix is dropped, and an attendee without a CN takes the address as name.
    EXPECT_EQ(events[0]->attendees(),
        QList<CalAttendee>({ { "Ada L", "ada@example.org" }, { "bram@example.org", "bram@example.org" } }));
    EXPECT_EQ(events[0]->nextAlarmDate(), utc(2026, 1, 5, 9, 30));
    // Events come in order of start across series: the quiet event at 13:00 on the 5th lies
    // between the two meetings, and without an alarm its date is invalid.
    EXPECT_FALSE(events[1]->nextAlarmDate().isValid());
    EXPECT_EQ(events[2]->nextAlarmDate(), utc(2026, 1, 6, 9, 30));
    // Equal data pointers show that both lists share one storage, which equal contents alone would
    // not.
    EXPECT_EQ(events[0]->attendees().constData(), events[2]->attendees().constData())
        << "the occurrences of a series share one attendee list";
    const auto tasks = store.tasks(*a, false);
    ASSERT_EQ(tasks.size(), 1);
    // An absolute trigger is taken as written, with no offset from the due time of 12:00.
    EXPECT_EQ(tasks[0]->nextAlarmDate(), utc(2026, 1, 6, 8));
}

TEST_F(CalCalendarStoreTest, ADateOnlyExceptionRemovesThatDayOfATimedSeries)
{
    // The rule gives 2, 9 and 16 January at 21:00, which is 02:00 UTC on the next day. The removed
    // 9th still uses up one of COUNT=3, so two starts remain and no 23 January fills the gap.
    write("a", "weekly.ics",
        calendar(
            "BEGIN:VEVENT\r\nUID:w\r\nSUMMARY:Weekly\r\nDTSTART;TZID=America/New_York:20240102T210000\r\n"
            "DURATION:PT1H\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\nEXDATE;VALUE=DATE:20240109\r\nEND:VEVENT\r\n"));
    CalCalendarStore store(folder());
    const CalCalendarRef a = calendarNamed(store, "a");
    ASSERT_TRUE(a);
    QList<QDateTime> starts;
    for (const auto& event : store.events(*a, utc(2024, 1, 1), utc(2024, 2, 1)))
        starts.append(event->startDate().toUTC());
    // 9 January in New York is 10 January in UTC: the day counts in the series' zone.
    EXPECT_EQ(starts, QList<QDateTime>({ utc(2024, 1, 3, 2), utc(2024, 1, 17, 2) }));
}

TEST_F(CalCalendarStoreTest, AFileBeyondTheReadersCapsIsSkippedWithTheCapAndTheFileNamed)
{
    QByteArray body;
    // The loop includes its bound, so the tasks alone number one more than the cap.
    for (qsizetype i = 0; i <= maximumICalendarComponents; ++i)
        body += "BEGIN:VTODO\r\nEND:VTODO\r\n";
    write("a", "huge.ics", calendar(body));
    CalCalendarStore store(folder());
    const CalCalendarRef a = calendarNamed(store, "a");
    ASSERT_TRUE(a);
    // The file is skipped whole: the tasks read before the cap was reached do not appear either.
    EXPECT_TRUE(store.tasks(*a, false).isEmpty());
    // Asserted, not just expected, because the lines below take the first entry of the list.
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged.first().contains("huge.ics")) << logged.first().toStdString();
    EXPECT_TRUE(logged.first().contains(QString::number(maximumICalendarComponents)))
        << logged.first().toStdString();
}

TEST(ICalendarReader, ErrorsAndWarningsNameTheFileAndTheLine)
{
    Error error;
    EXPECT_FALSE(readICalendar("BEGIN:VCALENDAR\r\n", nullptr, &error, "work.ics"));
    // The line named is the one that opened the component, not the end of the text where the
    // missing END is noticed.
    EXPECT_EQ(error.localizedDescription(),
        QString::fromUtf8("“work.ics”, line 1: BEGIN:VCALENDAR is never ended."));
    QStringList warnings;
    QByteArray parameters = "BEGIN:VCALENDAR\r\nX-MANY";
    for (qsizetype i = 0; i <= maximumICalendarParameters; ++i)
        parameters += ";P=1";
    parameters += ":v\r\nEND:VCALENDAR\r\n";
    const auto roots = readICalendar(parameters, &warnings, nullptr, "work.ics");
    ASSERT_TRUE(roots);
    EXPECT_TRUE(roots->first().properties.isEmpty());
    EXPECT_EQ(
        warnings, QStringList { QString::fromUtf8("“work.ics”, line 2 cannot be read and is skipped.") });
}

TEST(RecurrenceRule, OnlyTheNamedPartsAreTheItemsOfItsText)
{
    const QStringList plain { "FREQ", "INTERVAL", "COUNT", "UNTIL", "WKST" };
    RecurrenceRule semicolon = RecurrenceRule::fromText(QStringLiteral("FREQ=DAILY"));
    // setPart() stores the value as given, so the text becomes FREQ=DAILY;INTERVAL=2;BYDAY=MO: two
    // parts but three items, the last of them outside the list.
    semicolon.setPart(QStringLiteral("INTERVAL"), QStringLiteral("2;BYDAY=MO"));
    // The lower-case row passes because names are upper-cased on reading. The default rule is
    // refused because its empty text is one item with an empty name.
    const struct {
        RecurrenceRule rule;
        bool plain;
    } cases[] = {
        { RecurrenceRule::fromText(QStringLiteral("FREQ=WEEKLY;INTERVAL=2;COUNT=4;WKST=SU")), true },
        { RecurrenceRule::fromText(QStringLiteral("freq=daily;until=20260101T000000Z")), true },
        { RecurrenceRule::fromText(QStringLiteral("FREQ=WEEKLY;BYDAY=MO,WE")), false },
        { RecurrenceRule(), false },
        { semicolon, false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.rule.hasOnlyParts(plain), c.plain) << c.rule.text().toStdString();
        // The same answer as the items of the text give.
        bool byText = true;
        // Works the answer out again from the finished text, so the shortcut in hasOnlyParts(),
        // which never builds that text, cannot drift from it.
        const QString text = c.rule.text();
        for (const QStringView item : QStringView(text).split(QLatin1Char(';')))
            byText = byText && plain.contains(item.left(item.indexOf(QLatin1Char('='))));
        EXPECT_EQ(c.rule.hasOnlyParts(plain), byText) << text.toStdString();
    }
}

TEST(CalendarTimeZone, ObservanceRulesBelowAMonthOrBeyondAThousandObservancesAreRefused)
{
    const QString secondly
        = QStringLiteral("BEGIN:VTIMEZONE\r\nTZID:Spin\r\nBEGIN:STANDARD\r\n"
                         "DTSTART:19700101T000000\r\nRRULE:FREQ=SECONDLY\r\n"
                         "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0000\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n");
    EXPECT_FALSE(CalendarTimeZone::fromDefinition("Spin", secondly).isValid());
    QString many = QStringLiteral("BEGIN:VTIMEZONE\r\nTZID:Many\r\n");
    for (int i = 0; i < 1001; ++i)
        many += QStringLiteral("BEGIN:STANDARD\r\nDTSTART:%10101T000000\r\nTZOFFSETFROM:+0100\r\n"
                               "TZOFFSETTO:+0000\r\nEND:STANDARD\r\n")
                    .arg(1000 + i);
    many += QStringLiteral("END:VTIMEZONE\r\n");
    EXPECT_FALSE(CalendarTimeZone::fromDefinition("Many", many).isValid());
    // The counterpart that must pass: a yearly rule for the last Sunday of October, starting on 25
    // October 1970, itself such a Sunday.
    const QString yearly
        = QStringLiteral("BEGIN:VTIMEZONE\r\nTZID:Fine\r\nBEGIN:STANDARD\r\n"
                         "DTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
                         "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n");
    EXPECT_TRUE(CalendarTimeZone::fromDefinition("Fine", yearly).isValid());
}

TEST_F(CalCalendarStoreTest, CalendarsAndItemsAreWrittenReadBackAndRemoved)
{
    CalCalendarStore store(folder());
    // Colours are stored in eight bits per channel: 0.5 of 255 is 127.5, rounded to 128, so green
    // reads back as 128/255 and not as 0.5.
    ASSERT_TRUE(store.writeCalendar("work", "Office", Color::colorWithCalibratedRed(1.0, 0.5, 0.0, 1.0)));
    ASSERT_TRUE(store.writeItem("work", "a.ics",
        calendar("BEGIN:VEVENT\r\nUID:a\r\nDTSTART:20260302T090000Z\r\nDTEND:20260302T100000Z\r\n"
                 "SUMMARY:Written\r\nEND:VEVENT\r\n")));
    CalCalendarStore::setCalendarOrder({ "work" });
    const CalCalendarRef work = calendarNamed(store, "work");
    ASSERT_TRUE(work);
    EXPECT_EQ(work->title(), "Office");
    ASSERT_TRUE(work->color());
    EXPECT_NEAR(work->color()->greenComponent(), 128 / 255.0, 1e-9);
    const auto events = store.events(*work, utc(2026, 3, 1), utc(2026, 3, 3));
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0]->title(), "Written");
    // Rewriting replaces the file whole and leaves nothing beside it.
    ASSERT_TRUE(store.writeItem("work", "a.ics", calendar("")));
    // The same store and the same calendar reference must see the new contents, without being
    // opened again.
    EXPECT_TRUE(store.events(*work, utc(2026, 3, 1), utc(2026, 3, 3)).isEmpty());
    // The three are a.ics and the calendar's title and colour files. Hidden files are listed too,
    // so a temporary file left behind by the rewrite would raise the count.
    EXPECT_EQ(QDir(folder() + "/work").entryList(QDir::Files | QDir::Hidden).size(), 3);

    // Names that are no plain file names are refused.
    for (const char* name : { "../x.ics", ".hidden", "", "a/b" }) {
        Error error;
        EXPECT_FALSE(store.writeItem("work", QString::fromLatin1(name), "x", &error)) << name;
        EXPECT_FALSE(store.writeCalendar(QString::fromLatin1(name), "t", nullptr)) << name;
    }
    // From inside "work", "../x.ics" would land in the parent folder, so that is where its absence
    // is checked.
    EXPECT_FALSE(QFile::exists(QDir(folder()).filePath("x.ics")));

    EXPECT_TRUE(store.removeItem("work", "a.ics"));
    // Removing an item that is already gone counts as success, so a repeated removal is no error.
    EXPECT_TRUE(store.removeItem("work", "a.ics"));
    // A file of another kind keeps the folder.
    write("work", "notes.txt", "mine");
    // Success here does not mean the folder is gone: it stays as long as it holds a file that is
    // not the store's.
    EXPECT_TRUE(store.removeCalendar("work"));
    EXPECT_TRUE(QFile::exists(QDir(folder()).filePath("work/notes.txt")));
    QFile::remove(QDir(folder()).filePath("work/notes.txt"));
    // With the foreign file deleted, a second call finishes the removal, even though the first has
    // already been made on this calendar.
    EXPECT_TRUE(store.removeCalendar("work"));
    EXPECT_FALSE(QDir(folder()).exists("work"));
}
