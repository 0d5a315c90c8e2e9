// The test-activity maker: year lengths, the draws' order, the window's runs.
#include "Organizer/Source/calendar/LWActivityMaker.h"
#include "Organizer/Source/calendar/LWActivityMakerWindowController.h"

#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/RUDazizodazi/MersenneTwister.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Asks the maker for one event per day of a year and compares the size and both ends of the list
// with the calendar.
TEST(LWActivityMaker, singleDayEventsCoverTheGregorianYear)
{
    // 2024 is an ordinary leap year and 2023 a common one. 1900 divides by 100 but not by 400, so
    // it has 365 days; 2000 divides by 400 and has 366.
    for (const auto& [year, days] :
        { std::pair { 2024, 366 }, { 2023, 365 }, { 1900, 365 }, { 2000, 366 } }) {
        LWActivityMakerRequest request;
        request.singleDayEvents = true;
        request.singleDayEventsPrefix = QStringLiteral("E");
        request.singleDayEventsYear = year;
        const QKRecordList records = LWActivityMaker::makeRecords(request);
        // A fatal check, because first() and last() below need a list that is not empty.
        ASSERT_EQ(records.size(), days) << year;
        const auto first = qkRecordCast<QKDMCalendarEvent>(records.first());
        const auto last = qkRecordCast<QKDMCalendarEvent>(records.last());
        // Numbering starts at 1, so the last suffix equals the day count: E366 for 2024.
        EXPECT_EQ(first->summary(), QStringLiteral("E1"));
        EXPECT_EQ(last->summary(), QStringLiteral("E%1").arg(days));
        EXPECT_EQ(first->startDate().date(), QDate(year, 1, 1));
        EXPECT_EQ(last->startDate().date(), QDate(year, 12, 31));
        EXPECT_EQ(last->startDate().time(), QTime(0, 0));
        EXPECT_TRUE(last->isAllDay());
        // The end is exclusive: a one-day event ends at the next midnight, 86400 seconds after its
        // start.
        EXPECT_EQ(first->startDate().secsTo(first->endDate()), 86400);
    }
}

TEST(LWActivityMaker, tasksAreFinishedOnTheirOwnDayCompletedOrCancelledByOneDrawEach)
{
    // Seeds the shared generator that makeRecords draws from. The replay object below starts from
    // the same seed and yields the same numbers, so an extra or missing draw in the maker would
    // shift the sequence and break the status check on later days.
    init_genrand(7);
    LWActivityMakerRequest request;
    request.singleDayTasks = true;
    request.singleDayTasksPrefix = QStringLiteral("T");
    request.singleDayTasksYear = 2023;
    const QKRecordList records = LWActivityMaker::makeRecords(request);
    ASSERT_EQ(records.size(), 365);
    MersenneTwister replay(7);
    for (int d = 0; d < 365; ++d) {
        const auto task = qkRecordCast<QKDMCalendarTask>(records[d]);
        ASSERT_TRUE(task);
        EXPECT_EQ(task->startDate().date(), QDate(2023, 1, 1).addDays(d));
        EXPECT_EQ(task->dueDate(), task->startDate());
        EXPECT_EQ(task->completionDate(), task->startDate());
        // One draw per task, in day order: an odd number gives status 3, an even one status 4.
        EXPECT_EQ(task->status(), replay.int31() % 2 == 1 ? 3 : 4) << d;
    }
}

TEST(LWActivityMaker, yearsAndNumbersOutOfRangeAreRefusedWithAMessage)
{
    struct Case {
        qint64 year;
        qint64 number;
        bool valid;
    };
    // Both sides of each limit: years 1 and 9999 pass while 0 and 10000 fail, and 100000 events
    // pass while 100001 fail. The last case asks for no events, and then even year 0 is accepted.
    for (const Case& c : { Case { 0, 1, false }, Case { 10000, 1, false }, Case { 1, 1, true },
             Case { 9999, 100000, true }, Case { 2024, 100001, false }, Case { 0, 0, true } }) {
        LWActivityMakerRequest request;
        request.randomRepeatingEvents = true;
        request.randomRepeatingEventsYear = c.year;
        request.randomRepeatingEventsNumber = c.number;
        QString message;
        EXPECT_EQ(LWActivityMaker::validate(request, &message), c.valid) << c.year << " " << c.number;
        EXPECT_EQ(message.isEmpty(), c.valid);
        // makeRecords refuses on its own as well, so a caller that skips validate gets an empty
        // list.
        if (!c.valid)
            EXPECT_TRUE(LWActivityMaker::makeRecords(request).isEmpty());
    }
}

// Expands each rule with python3-dateutil over the event's year and compares
// with the data model's expansion.
TEST(LWActivityMaker, randomRulesExpandAsAnotherRuleEngineExpandsThem)
{
    // The fixed seed gives the same sixty rules on each run, which keeps a mismatch reproducible
    // and the count of plain rules stable.
    init_genrand(20240101);
    LWActivityMakerRequest request;
    request.randomRepeatingEvents = true;
    request.randomRepeatingEventsNumber = 60;
    request.randomRepeatingEventsPrefix = QStringLiteral("R");
    request.randomRepeatingEventsYear = 2024;
    const QKRecordList records = LWActivityMaker::makeRecords(request);
    ASSERT_EQ(records.size(), 60);
    const QDateTime from(QDate(2024, 1, 1), QTime(0, 0));
    const QDateTime to(QDate(2026, 1, 1), QTime(0, 0));
    // In the script a and b bound the same two years as from and to. With inc=True the engine
    // keeps both ends, so the print drops b itself through d < b.
    QString script = QStringLiteral("from dateutil.rrule import rrulestr\nfrom datetime import datetime\n"
                                    "a = datetime(2024, 1, 1)\nb = datetime(2026, 1, 1)\n");
    QStringList expected;
    int plain = 0;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const auto event = qkRecordCast<QKDMCalendarEvent>(records[i]);
        // Numbering starts at 0 here, unlike the single-day events, which start at 1.
        EXPECT_EQ(event->summary(), QStringLiteral("R%1").arg(i));
        EXPECT_NE(event->startDate().date(), QDate(2024, 12, 31));
        const QKCalendarRecurrenceRule rule = event->recurrenceRule();
        ASSERT_TRUE(rule.isValid());
        // A plain rule is a bare frequency: it repeats at every step and names no weekday, month
        // day or month.
        if (rule.interval() == 1 && !rule.text().contains(QLatin1String("BY")))
            ++plain;
        // iCalendar counts the start itself as the first occurrence; dateutil
        // only when the rule matches it.
        script += QStringLiteral("s = datetime.fromisoformat('%2')\n"
                                 "r = set(rrulestr('%1', dtstart=s).between(a, b, inc=True)) | {s}\n"
                                 "print(' '.join(d.date().isoformat() for d in sorted(r) if d < b))\n")
                      .arg(rule.text(), event->startDate().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
        QStringList days;
        for (const QDateTime& start : event->occurrenceStartsBetween(from, to))
            days.append(start.date().toString(Qt::ISODate));
        // One line per event, its ISO dates joined by spaces just as the script prints them, so
        // expected[i] belongs to output line i.
        expected.append(days.join(QLatin1Char(' ')));
    }
    EXPECT_GT(plain, 20);
    QProcess python;
    python.start(QStringLiteral("python3"), { QStringLiteral("-c"), script });
    ASSERT_TRUE(python.waitForFinished(60000));
    // Checked before the output is read, since a script that stopped early would show up as
    // misleading date mismatches.
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'));
    // value(i) returns an empty string past the end, so output that is too short fails the
    // comparison instead of reading out of range.
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(lines.value(i) == expected[i])
            << qkRecordCast<QKDMCalendarEvent>(records[i])->recurrenceRule().text().toStdString() << " from "
            << qkRecordCast<QKDMCalendarEvent>(records[i])->startDate().toString(Qt::ISODate).toStdString();
}

TEST(LWActivityMakerWindowController, firstRunMakesANumericCalendarAndTheNextAddsToIt)
{
    QKLibrary* const local = QKLibraryManager::sharedManager().localLibrary();
    platform::Error error;
    ASSERT_TRUE(local->connectWithError(&error));
    // The local library is shared by the whole process, so the test compares with the count found
    // here and not with a fixed number.
    const qsizetype calendarsBefore = local->calendars().size();
    LWActivityMakerWindowController window;
    window.selectLibrary(local);
    window.singleDayEventsCbx()->setChecked(true);
    window.singleDayEventsPrefixTxt()->setText(QStringLiteral("E"));
    window.singleDayEventsYearTxt()->setText(QStringLiteral("2024"));
    window.createAction();
    ASSERT_TRUE(window.calendar());
    bool numeric = false;
    window.calendar()->title().toLongLong(&numeric);
    EXPECT_TRUE(numeric);
    // After the first run the library can no longer be switched, as the next run adds to the
    // calendar already made there.
    EXPECT_FALSE(window.libraryPopUp()->isEnabled());
    EXPECT_EQ(window.calendar()->events().size(), 366);
    // The fields are unchanged, so a second run adds another 366 events to the same calendar: 366
    // + 366 = 732.
    window.createAction();
    EXPECT_EQ(local->calendars().size(), calendarsBefore + 1);
    EXPECT_EQ(window.calendar()->events().size(), 732);
    EXPECT_FALSE(local->hasStagedChanges());
}

TEST(LWActivityMakerWindowController, aRefusedYearCreatesNothing)
{
    QKLibrary* const local = QKLibraryManager::sharedManager().localLibrary();
    LWActivityMakerWindowController window;
    window.selectLibrary(local);
    window.singleDayTasksCbx()->setChecked(true);
    // The text is no number, so the run must stop before it makes a calendar or stages a record.
    window.singleDayTasksYearTxt()->setText(QStringLiteral("twenty"));
    window.createAction();
    EXPECT_FALSE(window.calendar());
    EXPECT_FALSE(local->hasStagedChanges());
}

} // namespace
