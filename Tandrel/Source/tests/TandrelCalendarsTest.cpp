// Calendars through the staged Tandrel and a second client of the service:
// out to the truth, and back into an empty database.
#include "Tandrel/Source/tests/TandrelFixture.h"

#include "frameworks/QKDataModel/QKCalendarAttendee.h"
#include "frameworks/QKDataModel/QKCalendarAudioAlarm.h"
#include "frameworks/QKDataModel/QKCalendarDisplayAlarm.h"
#include "frameworks/QKDataModel/QKCalendarMailAlarm.h"
#include "frameworks/QKDataModel/QKCalendarOrganizer.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "platform/calendarstore/CalCalendarStore.h"
#include "platform/sync/SyncChange.h"

#include <QDir>

using platform::ISyncRecordEntityNameKey;

namespace {

// Defined before firstMonday, which is built from it; constants in one source file are initialized
// in the order they stand.
const QTimeZone seriesZone("Europe/Berlin");
// Mondays at 10:00 in Berlin, across the change to summer time on 29 March.
const QDateTime firstMonday(QDate(2026, 3, 9), QTime(10, 0), seriesZone);
// Compared as a whole string after the round trip, so even a different spelling of the same colour
// would fail the test.
const QString colour = QStringLiteral("NSCalibratedRGBColorSpace:3F0000003E8000003F4000003F800000:4");

// The class name must match exactly, so tasks in the same list are passed over. Sorting takes the
// order of the records out of the comparison, while duplicates stay in: an event that arrived
// twice makes the list longer.
QStringList sortedSummaries(const QKRecordList& records, const char* className)
{
    QStringList summaries;
    for (const QKRecordRef& record : records) {
        if (record->className() == QLatin1String(className))
            summaries.append(record->valueForProperty(QKCalendarSummaryProperty).toString());
    }
    summaries.sort();
    return summaries;
}

QStringList attendeesOf(const QKCalendarActivity& activity)
{
    QStringList shown;
    for (const QKRecordRef& record : activity.attendees()) {
        // Nothing checks this cast at run time; it relies on attendees() holding no other kind of
        // record.
        const auto& attendee = static_cast<const QKCalendarAttendee&>(*record);
        shown.append(QStringLiteral("%1 %2/%3/%4/%5")
                         .arg(attendee.commonName(), attendee.emailAddress())
                         .arg(attendee.role())
                         .arg(attendee.status())
                         .arg(attendee.requiresRSVP()));
    }
    shown.sort();
    return shown;
}

// Shows an alarm's trigger as its offset in seconds if relativity() is nonzero, else as a date.
// The date is turned to UTC first, so the same instant kept in another zone still compares equal:
// 09:00 in Berlin on 9 March reads 2026-03-09T08:00:00Z. Alarms are sorted, but the recipients of
// one alarm are joined as they come, so their order must survive the round trip.
QStringList alarmsOf(const QKCalendarActivity& activity)
{
    QStringList shown;
    for (const QKRecordRef& record : activity.alarms()) {
        const auto& alarm = static_cast<const QKCalendarAlarm&>(*record);
        shown.append(QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(alarm.className())
                         .arg(alarm.relativity())
                         .arg(alarm.relativity() ? QString::number(alarm.triggerDuration())
                                                 : alarm.triggerDate().toUTC().toString(Qt::ISODate))
                         .arg(alarm.soundName(), alarm.recipients().join(',')));
    }
    shown.sort();
    return shown;
}

} // namespace

// Adds calendar data and a second sync client to the common fixture. A test calls
// enableCalendars() first, fills the database, then alternates runTandrel() with other().sync():
// the run moves changes between database and truth, the sync between truth and second client.
class TandrelCalendarsTest : public TandrelTest {
protected:
    // The lookup of the client comes after a first run and expects it to be registered by then. A
    // failed ASSERT here leaves only this helper; the calling test goes on and fails at a later
    // check.
    void enableCalendars()
    {
        database();
        ASSERT_EQ(runTandrel(), 0);
        const auto client = manager().clientWithIdentifier(tandrelClient);
        ASSERT_TRUE(client);
        client->setEnabled(true, calendarEntities(*client));
    }

    // Picks entities by prefix, so contacts and other data stay out of these tests. It is static
    // and takes the client as argument because both sides of the exchange use it.
    static QStringList calendarEntities(const platform::SyncClient& client)
    {
        QStringList names;
        for (const QString& name : client.supportedEntityNames()) {
            if (name.startsWith(QLatin1String("com.apple.calendars.")))
                names.append(name);
        }
        return names;
    }

    // Made on first use and then kept, so that its records last from one session to the next
    // within a test. Whatever was enabled at creation is switched off before the calendar entities
    // are switched on, which leaves the client with calendars alone.
    TestSyncClient& other()
    {
        if (!_other) {
            _other = std::make_unique<TestSyncClient>(manager(), QStringLiteral("com.example.calendars"));
            _other->client()->setEnabled(false, _other->client()->enabledEntityNames());
            _other->client()->setEnabled(true, calendarEntities(*_other->client()));
        }
        return *_other;
    }

    // Reads the client's own copy and starts no session, so call other().sync() before it to see
    // what the truth holds now.
    QList<QVariantMap> otherRecords(const QString& entity)
    {
        QList<QVariantMap> found;
        for (const QVariantMap& record : other().records()) {
            if (record.value(ISyncRecordEntityNameKey) == entity)
                found.append(record);
        }
        return found;
    }

    // Searches events first, then tasks, and returns null if neither has the summary. The match is
    // exact: "Standup" does not find "Standup (moved)". Each call reads the database again, so
    // after a run it gives the current record, where a pointer taken earlier may be out of date.
    std::shared_ptr<QKCalendarActivity> activityNamed(const QString& summary)
    {
        for (const QKRecordList& list : { database().calendarEvents(), database().calendarTasks() }) {
            for (const QKRecordRef& record : list) {
                const auto activity = qkRecordCast<QKCalendarActivity>(record);
                if (activity->summary() == summary)
                    return activity;
            }
        }
        return nullptr;
    }

    // Returns the first calendar with exactly this title, or null; titles used in one test should
    // therefore differ.
    std::shared_ptr<QKDMCalendar> calendarNamed(const QString& title)
    {
        for (const QKRecordRef& record : database().calendars()) {
            if (qkRecordCast<QKDMCalendar>(record)->title() == title)
                return qkRecordCast<QKDMCalendar>(record);
        }
        return nullptr;
    }

    // A weekly Berlin series with an exception and a moved occurrence, three
    // alarm kinds, every attendee role and status, an organizer; a task; a
    // subscribed calendar.
    void fillCalendars()
    {
        auto work = std::make_shared<QKDMCalendar>();
        work->setTitle("Work");
        work->setColorString(colour);
        work->setNotes("Office hours");
        auto feeds = std::make_shared<QKDMCalendar>();
        feeds->setTitle("Feeds");
        feeds->setCalendarURL("https://example.org/holidays.ics");
        feeds->setReadOnly(true);
        ASSERT_TRUE(database().addRecord(work));
        ASSERT_TRUE(database().addRecord(feeds));

        auto series = std::make_shared<QKDMCalendarEvent>();
        series->setSummary("Standup");
        series->setStartDate(firstMonday);
        series->setEndDate(firstMonday.addSecs(1800));
        series->setTimeZone(platform::CalendarTimeZone::systemZone("Europe/Berlin"));
        // Eight Mondays: 9, 16, 23 and 30 March, then 6, 13, 20 and 27 April. Summer time starts
        // between the third and the fourth.
        series->setRecurrenceRule(QKCalendarRecurrenceRule::fromText("FREQ=WEEKLY;COUNT=8;BYDAY=MO"));
        // Takes out 16 March. An exception has to equal the start of an occurrence; addDays()
        // keeps the local 10:00, which adding seconds would not do across the clock change.
        series->addExceptionDate(firstMonday.addDays(7));
        work->addEvent(series);
        auto moved = std::make_shared<QKDMCalendarEvent>();
        moved->setSummary("Standup (moved)");
        // The original date says which occurrence is replaced, here Monday 30 March at 10:00; the
        // start two lines on moves it to Tuesday 31 March at the same hour.
        moved->setOriginalDate(firstMonday.addDays(21));
        moved->setStartDate(firstMonday.addDays(22));
        moved->setEndDate(firstMonday.addDays(22).addSecs(1800));
        moved->setTimeZone(platform::CalendarTimeZone::systemZone("Europe/Berlin"));
        series->addDetachedOccurrence(moved);

        auto display = std::make_shared<QKCalendarDisplayAlarm>();
        display->setTriggerInterval(-900);
        auto audio = std::make_shared<QKCalendarAudioAlarm>();
        // The one alarm with a fixed date, 09:00 on the first Monday. The other two are offsets in
        // seconds, 15 minutes and one day before the start, so both branches of alarmsOf() are
        // used.
        audio->setTriggerDate(firstMonday.addSecs(-3600));
        audio->setSoundName("alarm-clock-elapsed");
        auto mail = std::make_shared<QKCalendarMailAlarm>();
        mail->setTriggerInterval(-86400);
        mail->setRecipients({ "team@example.org", "lead@example.org" });
        for (const QKRecordRef& alarm : QKRecordList { display, audio, mail })
            series->addAlarm(alarm);
        // The statuses run from 0 to 6 and the roles from 0 to 3, then 0 to 2 again, with RSVP on
        // for the odd ones. No two attendees look alike, so a swapped value shows up in
        // attendeesOf().
        for (int status = 0; status <= 6; ++status) {
            auto attendee = std::make_shared<QKCalendarAttendee>();
            attendee->setCommonName(QStringLiteral("Person %1").arg(status));
            attendee->setEmailAddress(QStringLiteral("p%1@example.org").arg(status));
            attendee->setRole(status % 4);
            attendee->setStatus(status);
            attendee->setRequiresRSVP(status % 2 == 1);
            series->addAttendee(attendee);
        }
        auto organizer = std::make_shared<QKCalendarOrganizer>();
        organizer->setCommonName("Boss");
        organizer->setEmailAddress("boss@example.org");
        series->setOrganizer(organizer);

        auto task = std::make_shared<QKDMCalendarTask>();
        task->setSummary("Report");
        task->setDueDate(firstMonday.addDays(3));
        task->setDueDateIsDateOnly(true);
        task->setPriority(1);
        work->addTask(task);
        // The moved occurrence, the alarms, the attendees and the organizer are never added by
        // themselves; they enter the database as children of the series. One save then covers both
        // calendars, the series and the task.
        ASSERT_TRUE(database().addRecordAndChildren(series));
        ASSERT_TRUE(database().addRecordAndChildren(task));
        ASSERT_TRUE(database().save());
    }

    // Takes away the local files alone. What the truth and the second client hold is untouched, so
    // the next run has something to bring back.
    void loseLocalDatabase()
    {
        // Lets go of the library before its files are deleted, so that it does not write to them
        // or keep them open afterwards.
        library.reset();
        // Besides the database, SQLite may leave a write-ahead log, its shared memory file or a
        // rollback journal. One that stayed behind could be applied to the new database. Not all
        // of them exist at once, so the result of the removal is ignored.
        for (const char* suffix : { "", "-wal", "-shm", "-journal" })
            QFile::remove(QKLibraryManager::localLibraryPath() + suffix);
        // A new, empty one.
        database();
    }

private:
    // Null until other() is first called. As a member of the derived class it is destroyed before
    // the members of the base fixture.
    std::unique_ptr<TestSyncClient> _other;
};

TEST_F(TandrelCalendarsTest, ACalendarOfEveryPropertyReachesAnotherClientAndComesBackEqual)
{
    enableCalendars();
    fillCalendars();
    const auto series = activityNamed("Standup");
    ASSERT_TRUE(series);
    const QDateTime from(QDate(2026, 3, 1), QTime(0, 0), seriesZone);
    const QDateTime to(QDate(2026, 6, 1), QTime(0, 0), seriesZone);
    // These three snapshots are taken while the first database still exists and serve as the
    // expected values after it is lost. The window from 1 March to 1 June contains the whole
    // series, which ends on 27 April.
    const QList<QDateTime> starts = series->occurrenceStartsBetween(from, to);
    const QStringList alarms = alarmsOf(*series);
    const QStringList attendees = attendeesOf(*series);
    // Also catches a fillCalendars() that stopped early, since its own assertions do not end this
    // test.
    ASSERT_EQ(attendees.size(), 7);

    ASSERT_EQ(runTandrel(), 0);
    // Two sessions, because events, rules and alarms name each other by identifier, and a record
    // may arrive before the one it names.
    ASSERT_TRUE(other().sync());
    ASSERT_TRUE(other().sync());

    const QList<QVariantMap> events = otherRecords("com.apple.calendars.Event");
    // The series and its moved occurrence; the other Mondays exist only through the recurrence
    // rule and are no records of their own.
    ASSERT_EQ(events.size(), 2);
    const QString standupId = other().idWhere("summary", "Standup");
    const QVariantMap standup = other().records().value(standupId);
    EXPECT_EQ(standup.value("time zone"), "Europe/Berlin");
    // QDateTime compares instants, so an equal start in another zone would pass; that is why the
    // zone name has its own check.
    EXPECT_EQ(standup.value("start date").toDateTime(), firstMonday);
    // A relation is a list of identifiers even when it holds a single one.
    EXPECT_EQ(other().records().value(other().idWhere("summary", "Standup (moved)")).value("main event"),
        QStringList { standupId });
    const QList<QVariantMap> rules = otherRecords("com.apple.calendars.Recurrence");
    ASSERT_EQ(rules.size(), 1);
    EXPECT_EQ(rules[0].value("frequency"), "weekly");
    EXPECT_EQ(rules[0].value("count").toInt(), 8);
    EXPECT_EQ(rules[0].value("bydaydays").toStringList(), QStringList { "monday" });
    EXPECT_EQ(rules[0].value("owner"), QStringList { standupId });
    EXPECT_EQ(otherRecords("com.apple.calendars.Attendee").size(), 7);
    EXPECT_EQ(otherRecords("com.apple.calendars.Organizer").size(), 1);
    EXPECT_EQ(otherRecords("com.apple.calendars.AudioAlarm").size(), 1);
    EXPECT_EQ(otherRecords("com.apple.calendars.MailAlarm").size(), 1);
    EXPECT_EQ(otherRecords("com.apple.calendars.DisplayAlarm").size(), 1);
    const QVariantMap feeds = other().records().value(other().idWhere("title", "Feeds"));
    // fillCalendars() marked this calendar read-only, but that mark is not expected in the truth.
    // A missing key gives false here as well.
    EXPECT_EQ(feeds.value("read only").toBool(), false);
    EXPECT_EQ(feeds.value("url"), "https://example.org/holidays.ics");

    // Everything comes back into an empty database.
    loseLocalDatabase();
    // The new database is empty while the truth is full. The run must pull everything and not take
    // the empty side for a removal of all records.
    ASSERT_EQ(runTandrel(), 0);
    EXPECT_TRUE(ends.last().value("didPullCalendarChange").toBool());
    EXPECT_EQ(sortedSummaries(database().calendarEvents(), "QKDMCalendarEvent"),
        (QStringList { "Standup", "Standup (moved)" }));
    const auto work = calendarNamed("Work");
    ASSERT_TRUE(work);
    EXPECT_EQ(work->colorString(), colour);
    EXPECT_EQ(work->notes(), "Office hours");
    ASSERT_TRUE(calendarNamed("Feeds"));
    EXPECT_EQ(calendarNamed("Feeds")->calendarURL(), "https://example.org/holidays.ics");
    const auto back = activityNamed("Standup");
    ASSERT_TRUE(back);
    // Compared with the calendar found in the new database, so the test asks for the right link
    // and not for the old identifier.
    EXPECT_EQ(back->calendar()->uniqueId(), work->uniqueId());
    EXPECT_EQ(back->timeZone().tzid(), "Europe/Berlin");
    EXPECT_EQ(back->recurrenceRule().text(), series->recurrenceRule().text());
    EXPECT_EQ(back->exceptionDates(), series->exceptionDates());
    EXPECT_EQ(back->detachedOccurrences().size(), 1);
    // Covers rule, exception and moved occurrence together: the expansion of the restored series
    // has to give the same starts as before the loss.
    EXPECT_EQ(back->occurrenceStartsBetween(from, to), starts);
    EXPECT_EQ(alarmsOf(*back), alarms);
    EXPECT_EQ(attendeesOf(*back), attendees);
    ASSERT_TRUE(back->organizer());
    EXPECT_EQ(static_cast<const QKCalendarOrganizer&>(*back->organizer()).emailAddress(), "boss@example.org");
    const auto task = qkRecordCast<QKDMCalendarTask>(activityNamed("Report"));
    ASSERT_TRUE(task);
    EXPECT_TRUE(task->dueDateIsDateOnly());
    EXPECT_EQ(task->priority(), 1);
    // The weekly 10:00 stays at 10:00 after the clocks change.
    for (const QDateTime& start : back->occurrenceStartsBetween(from, to))
        EXPECT_EQ(start.toTimeZone(seriesZone).time(), QTime(10, 0)) << start.toString(Qt::ISODate).toStdString();
}

// Here the second client is the one that writes. It adds one event that must arrive and two
// records that must not, then the event is edited locally to see that the recurrence survives the
// way back.
TEST_F(TandrelCalendarsTest, PulledChangesOfAnotherClientReachTheDatabase)
{
    enableCalendars();
    fillCalendars();
    ASSERT_EQ(runTandrel(), 0);
    ASSERT_TRUE(other().sync());

    // Another client adds an hourly event, a CalDAV calendar, and a bad one.
    const QString work = other().idWhere("title", "Work");
    const QString hourly = other().add("com.apple.calendars.Event",
        { { "summary", "Ping" }, { "start date", firstMonday }, { "end date", firstMonday.addSecs(60) },
            { "calendar", QStringList { work } } });
    // The rule is a record of its own that points to its event through "owner". Three hourly
    // starts from 10:00 give 10:00, 11:00 and 12:00, all within the one-day window checked below.
    other().add("com.apple.calendars.Recurrence",
        { { "frequency", "hourly" }, { "count", 3 }, { "owner", QStringList { hourly } } });
    other().add("com.apple.calendars.Calendar", { { "title", "Remote" }, { "com.apple.ical.type", "caldav" } });
    // Its calendar is an identifier that no record has, so there is no calendar to put the event
    // in and it must not show up locally.
    other().add("com.apple.calendars.Event", { { "summary", "Nowhere" }, { "start date", firstMonday },
                                                 { "calendar", QStringList { "missing" } } });
    ASSERT_TRUE(other().sync());

    ASSERT_EQ(runTandrel(), 0);
    const auto ping = activityNamed("Ping");
    ASSERT_TRUE(ping);
    // The truth spells the frequency "hourly", the local rule uses the upper-case iCalendar word.
    EXPECT_EQ(ping->recurrenceRule().rule().frequency(), "HOURLY");
    EXPECT_EQ(ping->occurrenceStartsBetween(firstMonday, firstMonday.addDays(1)).size(), 3);
    EXPECT_FALSE(calendarNamed("Remote"));
    EXPECT_FALSE(activityNamed("Nowhere"));

    // The hourly rule goes out again as hourly.
    ping->setSummary("Ping!");
    database().updateRecord(ping);
    ASSERT_TRUE(database().save());
    ASSERT_EQ(runTandrel(), 0);
    ASSERT_TRUE(other().sync());
    QStringList frequencies;
    for (const QVariantMap& rule : otherRecords("com.apple.calendars.Recurrence"))
        frequencies.append(rule.value("frequency").toString());
    frequencies.sort();
    // Exactly two rules, so the edit of the summary neither changed the hourly one nor pushed a
    // second copy of it.
    EXPECT_EQ(frequencies, (QStringList { "hourly", "weekly" }));
    // Looked up by the identifier from add(): the edit has to update that record, not replace it
    // with a new one.
    EXPECT_EQ(other().records().value(hourly).value("summary"), "Ping!");
}

// Follows one event out to an .ics file, then changes, spoils and deletes that file, with a run
// after each step to see what the database makes of it.
TEST_F(TandrelCalendarsTest, AnEventOfDaymoraBecomesAFileOfItsCalendarsFolder)
{
    enableCalendars();
    // The folder is served by a separate client, which has to be enabled besides the one
    // enableCalendars() handles.
    calendarFolderClient()->setEnabled(true, calendarFolderClient()->supportedEntityNames());
    auto work = std::make_shared<QKDMCalendar>();
    work->setTitle("Work");
    work->setColorString(colour);
    ASSERT_TRUE(database().addRecord(work));
    // Six Mondays at 10:00, three of them after the clocks change.
    const QDateTime start(QDate(2026, 3, 16), QTime(10, 0), seriesZone);
    auto event = std::make_shared<QKDMCalendarEvent>();
    event->setSummary("Planning");
    event->setStartDate(start);
    event->setEndDate(start.addSecs(3600));
    event->setTimeZone(platform::CalendarTimeZone::systemZone("Europe/Berlin"));
    // Without BYDAY the weekday comes from the start: 16, 23 and 30 March, then 6, 13 and 20
    // April, the last four in summer time.
    event->setRecurrenceRule(QKCalendarRecurrenceRule::fromText("FREQ=WEEKLY;COUNT=6"));
    auto display = std::make_shared<QKCalendarDisplayAlarm>();
    display->setTriggerInterval(-600);
    event->addAlarm(display);
    work->addEvent(event);
    ASSERT_TRUE(database().addRecordAndChildren(event));
    ASSERT_TRUE(database().save());

    ASSERT_EQ(runTandrel(), 0);
    platform::CalCalendarStore store(platform::CalCalendarStore::defaultFolder());
    // Asks the store anew at each call, so it can be polled. The window ends 60 days after the
    // start, well past the last occurrence on 20 April.
    const auto planning = [&] {
        QList<QDateTime> starts;
        for (const platform::CalCalendarRef& calendar : store.calendars()) {
            for (const auto& item : store.events(*calendar, start.addDays(-1), start.addDays(60)))
                starts.append(item->startDate());
        }
        return starts;
    };
    // The file may appear some time after the run has returned, so the test polls until all six
    // occurrences can be read; the count is printed if they never do.
    ASSERT_TRUE(waitFor([&] { return planning().size() == 6; }, 60000)) << planning().size();
    ASSERT_EQ(store.calendars().size(), 1);
    EXPECT_EQ(store.calendars().first()->title(), "Work");
    for (const QDateTime& when : planning())
        EXPECT_EQ(when.toTimeZone(seriesZone).time(), QTime(10, 0)) << when.toString(Qt::ISODate).toStdString();
    const QString folder = store.calendars().first()->folder();
    const QStringList files = QDir(folder).entryList({ "*.ics" }, QDir::Files);
    // One file for the whole series, not one for each occurrence. The edits below rely on this, as
    // they rewrite that single path.
    ASSERT_EQ(files.size(), 1);
    const QString path = QDir(folder).filePath(files.first());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    file.close();
    // The times are written with a named zone and its definition. Plain UTC times would let the
    // meeting drift by an hour after the clock change.
    EXPECT_TRUE(text.contains("BEGIN:VTIMEZONE"));
    EXPECT_TRUE(text.contains("TZID=Europe/Berlin"));
    EXPECT_TRUE(text.contains("ACTION:DISPLAY"));

    // Another program's edit comes back.
    QByteArray edited = text;
    // If the summary were written in another form, replace() would change nothing and the lookup
    // of the edited name below would fail.
    edited.replace("SUMMARY:Planning", "SUMMARY:Planning (edited)");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(edited);
    file.close();
    ASSERT_EQ(runTandrel(), 0);
    ASSERT_TRUE(activityNamed("Planning (edited)"));
    EXPECT_EQ(activityNamed("Planning (edited)")->startDate(), start);
    EXPECT_EQ(activityNamed("Planning (edited)")->timeZone().tzid(), "Europe/Berlin");

    // A file that cannot be read is no removal.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("BEGIN:VCALENDAR\nthis is not iCalendar\n");
    file.close();
    ASSERT_EQ(runTandrel(), 0);
    EXPECT_TRUE(activityNamed("Planning (edited)"));
    // A removed one is.
    ASSERT_TRUE(QFile::remove(path));
    // The file held unreadable text when it was deleted, so the run cannot learn from its last
    // content which event is gone; it has to know the file from earlier.
    ASSERT_EQ(runTandrel(), 0);
    EXPECT_FALSE(activityNamed("Planning (edited)"));
}
