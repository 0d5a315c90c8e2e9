// The archiver: which records are candidates, the folder and file names, the
// files' content read back, deletion only after every file, and the window's
// background counts.
#include "Organizer/Source/calendar/LWActivityArchive.h"
#include "Organizer/Source/calendar/LWActivityArchiverWindowController.h"

#include "frameworks/QKAppKit/QKCalendarButton.h"
#include "frameworks/QKDataModel/QKCalendarImporter.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "platform/appkit/Alert.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Midnight at the start of 1 June 2024, local time; the dates in the tests are chosen around it.
const QDateTime archiveCutoff(QDate(2024, 6, 1), QTime(0, 0));

// Works on a real library file in a temporary folder, so a test can close the library and open the
// file again to see what was saved. The helpers add records without saving; each test saves once
// its data is complete.
class ArchiveFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        library = open();
    }

    std::unique_ptr<QKLibrary> open()
    {
        auto made = std::make_unique<QKLibrary>(
            folder.filePath(QStringLiteral("Library.qkdb")), QStringLiteral("Test"), QKCalendarsModelMask);
        platform::Error error;
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(made->connectWithError(&error)) << error.localizedDescription().toStdString();
        return made;
    }

    QKDMCalendarRef calendar(const QString& title)
    {
        auto made = std::make_shared<QKDMCalendar>();
        made->setTitle(title);
        library->addRecord(made);
        return made;
    }

    // The event is added both to its calendar and to the library. A recurrence rule is set only
    // when text is given.
    std::shared_ptr<QKDMCalendarEvent> event(const QKDMCalendarRef& in, const QString& summary,
        const QDateTime& start, const QDateTime& end, const QString& rule = {})
    {
        auto made = std::make_shared<QKDMCalendarEvent>();
        made->setSummary(summary);
        made->setStartDate(start);
        made->setEndDate(end);
        if (!rule.isEmpty())
            made->setRecurrenceRule(QKCalendarRecurrenceRule::fromText(rule));
        in->addEvent(made);
        library->addRecord(made);
        return made;
    }

    // Start and due date are fixed in early January, before the cut-off, so the completion date is
    // what tells the test's tasks apart. An invalid one leaves the task open.
    std::shared_ptr<QKDMCalendarTask> task(
        const QKDMCalendarRef& in, const QString& summary, const QDateTime& completed)
    {
        auto made = std::make_shared<QKDMCalendarTask>();
        made->setSummary(summary);
        made->setStartDate(QDateTime(QDate(2024, 1, 2), QTime(9, 0)));
        made->setDueDate(QDateTime(QDate(2024, 1, 3), QTime(9, 0)));
        if (completed.isValid()) {
            made->setCompletionDate(completed);
            // Status 3 is the completed one, set together with the date.
            made->setStatus(3);
        }
        in->addTask(made);
        library->addRecord(made);
        return made;
    }

    // Sorted, so the expectations don't depend on the order in which records are returned. The
    // records must be activities, as the cast result is used unchecked.
    static QStringList summaries(const QKRecordList& records)
    {
        QStringList result;
        for (const QKRecordRef& record : records)
            result.append(qkRecordCast<QKCalendarActivity>(record)->summary());
        result.sort();
        return result;
    }

    static QDateTime at(int month, int day, int hour = 9)
    {
        return QDateTime(QDate(2024, month, day), QTime(hour, 0));
    }

    // Declared before the library, so it is destroyed after it: the library goes away before the
    // folder with its file is removed.
    QTemporaryDir folder;
    std::unique_ptr<QKLibrary> library;
};

// An event qualifies by its end, a series by the end of its last occurrence, and a task by its
// completion.
TEST_F(ArchiveFixture, candidatesEndedBeforeTheCutOff)
{
    const auto work = calendar(QStringLiteral("Work"));
    event(work, QStringLiteral("old"), at(3, 1), at(3, 1, 10));
    // Starts before the cut-off but ends two hours after it, so it must stay.
    event(work, QStringLiteral("straddles"), at(5, 31, 20), at(6, 1, 2));
    event(work, QStringLiteral("after"), at(7, 1), at(7, 1, 10));
    // The first occurrence is long past, but without an end the series has occurrences after the
    // cut-off as well.
    event(work, QStringLiteral("endless series"), at(1, 1), at(1, 1, 10), QStringLiteral("FREQ=WEEKLY"));
    // Five daily occurrences from 1 January end on 5 January, well before the cut-off.
    event(work, QStringLiteral("ended series"), at(1, 1), at(1, 1, 10), QStringLiteral("FREQ=DAILY;COUNT=5"));
    // The same rule from 30 May runs to 3 June, past the cut-off, although its first occurrence is
    // over in time.
    event(work, QStringLiteral("series past cut-off"), at(5, 30), at(5, 30, 10),
        QStringLiteral("FREQ=DAILY;COUNT=5"));
    task(work, QStringLiteral("done early"), at(2, 1));
    task(work, QStringLiteral("done late"), at(8, 1));
    // Open, so it is no candidate in spite of its due date in January.
    task(work, QStringLiteral("open"), {});
    ASSERT_TRUE(library->save());

    const LWArchiveCandidates found = LWActivityArchive::candidates(work, true, true, true, archiveCutoff);
    EXPECT_EQ(
        summaries(found.events), (QStringList { QStringLiteral("ended series"), QStringLiteral("old") }));
    EXPECT_EQ(summaries(found.tasks), QStringList { QStringLiteral("done early") });
    // Either of the first two flags being false leaves out the events; the third governs the
    // tasks.
    EXPECT_TRUE(LWActivityArchive::candidates(work, false, true, true, archiveCutoff).events.isEmpty());
    EXPECT_TRUE(LWActivityArchive::candidates(work, true, false, true, archiveCutoff).events.isEmpty());
    EXPECT_TRUE(LWActivityArchive::candidates(work, true, true, false, archiveCutoff).tasks.isEmpty());
}

// Checks that a calendar title turns into one usable file name: no path separators, no leading
// dots, no null character, never empty, and short enough together with its suffix.
TEST(LWActivityArchive, fileStemsAreSafe)
{
    const QString long300(300, QLatin1Char('a'));
    // 200 characters of two UTF-8 bytes, 400 bytes in all, so a limit counted in characters would
    // let too much through.
    const QString longAccents(200, QChar(u'\u00E9'));
    struct Case {
        QString title;
        QString stem;
    };
    for (const Case& c : { Case { QStringLiteral("Work"), QStringLiteral("Work") },
             Case { QStringLiteral("../x"), QStringLiteral("-x") },
             Case { QStringLiteral("a/b"), QStringLiteral("a-b") },
             Case { QStringLiteral(".hidden"), QStringLiteral("hidden") },
             Case { QString::fromUtf16(u"nul\u0000here", 8), QStringLiteral("nul-here") } }) {
        EXPECT_EQ(LWActivityArchive::safeFileStem(c.title, QStringLiteral(".ics")), c.stem)
            << c.title.toStdString();
    }
    // The suffix takes 10 bytes, and 245 + 10 = 255, the usual limit for a file name.
    EXPECT_EQ(LWActivityArchive::safeFileStem(long300, QStringLiteral(" 99999.ics")).toUtf8().size(), 245);
    const QString accents = LWActivityArchive::safeFileStem(longAccents, QStringLiteral(".ics"));
    // Four suffix bytes leave 251. Two-byte characters can't fill an odd number exactly, hence an
    // upper bound instead of an equality.
    EXPECT_LE(accents.toUtf8().size(), 251);
    EXPECT_FALSE(accents.isEmpty());
    // With its dots dropped nothing of this title is left, yet a file needs a name.
    EXPECT_FALSE(LWActivityArchive::safeFileStem(QStringLiteral("..."), QStringLiteral(".ics")).isEmpty());
}

// Runs the whole path: collect candidates from three calendars, write them to a new folder, read
// one file back, and look at the library again after reopening it. Two calendars share a title,
// and the third has one that would point outside the folder if used as a path.
TEST_F(ArchiveFixture, archivingWritesUniqueNamesReadableBackAndDeletesAfterward)
{
    const auto first = calendar(QStringLiteral("Work"));
    const auto second = calendar(QStringLiteral("Work"));
    const auto odd = calendar(QStringLiteral("../x"));
    event(first, QStringLiteral("one"), at(3, 1), at(3, 1, 10));
    event(second, QStringLiteral("two"), at(3, 2), at(3, 2, 10));
    task(second, QStringLiteral("three"), at(2, 1));
    event(odd, QStringLiteral("four"), at(3, 3), at(3, 3, 10));
    // Takes place after the cut-off and must survive the archiving.
    const auto kept = event(first, QStringLiteral("kept"), at(7, 1), at(7, 1, 10));
    ASSERT_TRUE(library->save());
    const QString base = folder.filePath(QStringLiteral("out"));
    // The wanted folder name and its first numbered alternative are both taken, which forces
    // "Archive 2".
    ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/Archive")));
    ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/Archive 1")));

    QList<LWArchiveEntry> entries;
    for (const auto& cal : { first, second, odd }) {
        const LWArchiveCandidates found = LWActivityArchive::candidates(cal, true, true, true, archiveCutoff);
        // Events and tasks of a calendar go into one entry and so into one file.
        entries.append({ cal, found.events + found.tasks });
    }
    QString made;
    platform::Error error;
    ASSERT_TRUE(LWActivityArchive::archiveToNewFolder(
        *library, base + QStringLiteral("/Archive"), entries, true, true, true, nullptr, &made, &error))
        << error.localizedDescription().toStdString();
    EXPECT_EQ(made, base + QStringLiteral("/Archive 2"));
    QStringList files = QDir(made).entryList(QDir::Files);
    files.sort();
    // In sorted order "Work 1.ics" precedes "Work.ics", because a space (32) comes before a full
    // stop (46).
    EXPECT_EQ(files,
        (QStringList { QStringLiteral("-x.ics"), QStringLiteral("Work 1.ics"), QStringLiteral("Work.ics") }));
    // Nothing was written beside the new folder, so the title "../x" did not lead out of it.
    EXPECT_TRUE(QDir(base).entryList(QDir::Files).isEmpty());

    // The numbered file must hold the second calendar's records: names are given in entry order,
    // and the first "Work" took the plain one.
    QFile file(made + QStringLiteral("/Work 1.ics"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QKDMCalendarRef> read = qkCalendarsWithVCalString(file.readAll(), 0);
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(summaries(read.first()->events()), QStringList { QStringLiteral("two") });
    EXPECT_EQ(summaries(read.first()->tasks()), QStringList { QStringLiteral("three") });

    // The old library is closed first, then the file is opened afresh, so the checks see what was
    // saved rather than what was in memory.
    library.reset();
    library = open();
    EXPECT_EQ(summaries(library->calendarEvents()), QStringList { QStringLiteral("kept") });
    EXPECT_TRUE(library->calendarTasks().isEmpty());
    Q_UNUSED(kept);
}

// Archiving must fail before any deletion: a record may go only once its file has been written.
TEST_F(ArchiveFixture, aFolderThatCannotBeMadeDeletesNothing)
{
    const auto work = calendar(QStringLiteral("Work"));
    event(work, QStringLiteral("one"), at(3, 1), at(3, 1, 10));
    ASSERT_TRUE(library->save());
    // An ordinary file stands where a parent folder would be needed, so creating "file/Archive"
    // fails.
    QFile blocker(folder.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const LWArchiveCandidates found = LWActivityArchive::candidates(work, true, true, true, archiveCutoff);
    platform::Error error;
    EXPECT_FALSE(
        LWActivityArchive::archiveToNewFolder(*library, folder.filePath(QStringLiteral("file/Archive")),
            { { work, found.events } }, true, true, true, nullptr, nullptr, &error));
    EXPECT_FALSE(error.localizedDescription().isEmpty());
    EXPECT_EQ(library->calendarEvents().size(), 1);
    // Not even an unsaved deletion may remain, or the next save would carry it out.
    EXPECT_FALSE(library->hasStagedChanges());
}

// Keeps the event loop running while waiting, so that results posted to this thread can arrive.
// Gives up after 20 seconds and returns the condition's last value, so a timeout shows up as a
// failed assertion in the caller.
bool archiverWaitUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(20000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Follows one window through three stages: the first count, two quick date changes, and archiving
// with both kinds switched off.
TEST_F(ArchiveFixture, windowCountsInTheBackgroundAndCoalescesDateChanges)
{
    const auto work = calendar(QStringLiteral("Work"));
    const auto locked = calendar(QStringLiteral("Locked"));
    // Its event would qualify by date, but a read-only calendar gets a disabled row without
    // candidates.
    locked->setReadOnly(true);
    event(work, QStringLiteral("one"), at(3, 1), at(3, 1, 10));
    task(work, QStringLiteral("two"), at(2, 1));
    event(locked, QStringLiteral("three"), at(3, 1), at(3, 1, 10));
    ASSERT_TRUE(library->save());

    LWActivityArchiverWindowController window;
    window.setDate(archiveCutoff);
    window.setLibrary(library.get());
    ASSERT_TRUE(archiverWaitUntil([&] { return window.isArchiveEnabled(); }));
    ASSERT_EQ(window.rows().size(), 2);
    // Rows are matched by calendar, not by position, so their order doesn't matter.
    for (const auto& row : window.rows()) {
        const bool isWork = row.calendar == work;
        EXPECT_EQ(row.enabled, isWork);
        EXPECT_EQ(row.candidateEvents.size(), isWork ? 1 : 0);
        EXPECT_EQ(row.candidateTasks.size(), isWork ? 1 : 0);
    }

    // The generation number rises with each recompute, which makes it possible to count them.
    const quint64 before = window.generation();
    window.dateButton()->pickDate(QDate(2024, 2, 15));
    window.datePicker()->setDateTime(QDateTime(QDate(2024, 2, 20), QTime(0, 0)));
    // Both changes wait for the next pass of the event loop and start one recompute.
    EXPECT_EQ(window.generation(), before);
    // Waiting for the button alone could end too early, as it is still enabled from the previous
    // count.
    ASSERT_TRUE(archiverWaitUntil([&] { return window.generation() > before && window.isArchiveEnabled(); }));
    // One more pass gives a surplus recompute the chance to start, so that the exact count below
    // would catch it.
    QCoreApplication::processEvents();
    EXPECT_EQ(window.generation(), before + 1);
    // The later of the two changes wins, and the button shows the date set through the picker.
    EXPECT_EQ(window.dateButton()->dateValue(), QDate(2024, 2, 20));
    // Only the task completed on 1 February is left before the 20th.
    EXPECT_TRUE(window.rows()[0].calendar == work ? window.rows()[0].candidateEvents.isEmpty()
                                                  : window.rows()[1].candidateEvents.isEmpty());

    window.includeEventsCbx()->setChecked(false);
    window.includeTasksCbx()->setChecked(false);
    window.includeChecked();
    // The button is enabled again even though nothing is left to archive; the click below is then
    // answered with an alert.
    ASSERT_TRUE(archiverWaitUntil([&] { return window.isArchiveEnabled(); }));
    for (const auto& row : window.rows())
        EXPECT_FALSE(row.enabled);

    QStringList alerts;
    // Answers the alert with its first button, so the test doesn't wait for a user.
    const auto previous = platform::Alert::setResponderForTesting([&](platform::Alert& alert) {
        alerts.append(alert.messageText());
        return qint64(platform::AlertFirstButtonReturn);
    });
    window.archiveClicked();
    // Put back before the local list goes out of scope, since the responder holds a reference to
    // it.
    platform::Alert::setResponderForTesting(previous);
    EXPECT_EQ(alerts, QStringList { QStringLiteral("There are no events or tasks to archive.") });
}

// Switching an option while a count runs starts a newer one, and results of the older run must
// then be ignored. The test tries this with real timing first, then by handing over outdated
// results itself.
TEST_F(ArchiveFixture, aSupersededCountChangesNoRow)
{
    const auto work = calendar(QStringLiteral("Work"));
    // Many events give the first count real work, so that the next change can overtake it.
    for (int i = 0; i < 200; ++i)
        event(work, QStringLiteral("e%1").arg(i), at(3, 1), at(3, 1, 10));
    ASSERT_TRUE(library->save());
    LWActivityArchiverWindowController window;
    window.setDate(archiveCutoff);
    window.setLibrary(library.get());
    ASSERT_TRUE(archiverWaitUntil([&] { return window.isArchiveEnabled(); }));
    for (int round = 0; round < 5; ++round) {
        window.includeEventsCbx()->setChecked(true);
        // Starts a count with events, which the lines below replace at once by one without.
        window.includeChecked();
        window.includeEventsCbx()->setChecked(false);
        window.includeChecked();
        ASSERT_TRUE(archiverWaitUntil([&] { return window.isArchiveEnabled(); }));
        // Let any late delivery of the first run arrive too.
        QThread::msleep(20);
        QCoreApplication::processEvents();
        ASSERT_EQ(window.rows().size(), 1);
        EXPECT_TRUE(window.rows()[0].candidateEvents.isEmpty()) << round;
        EXPECT_FALSE(window.rows()[0].pending);
    }
    // A late delivery of an earlier run, with events, changes nothing.
    QStringList ids;
    for (const QKRecordRef& record : work->events())
        ids.append(record->uniqueId());
    // A call with the previous generation number imitates the late delivery exactly, without
    // depending on timing.
    window.gotCandidates(window.generation() - 1, work->uniqueId(), ids, {});
    EXPECT_TRUE(window.rows()[0].candidateEvents.isEmpty());
    window.includeEventsCbx()->setChecked(true);
    window.includeChecked();
    // The end signal of an old run must not enable the button while the new count is under way. No
    // events are processed before the check, so the new run's own results can't interfere.
    window.gotAllCandidates(window.generation() - 1);
    EXPECT_FALSE(window.isArchiveEnabled());
    ASSERT_TRUE(archiverWaitUntil([&] { return window.isArchiveEnabled(); }));
    // The current run still completes and finds all 200 events, so ignoring old results doesn't
    // block new ones.
    EXPECT_EQ(window.rows()[0].candidateEvents.size(), 200);
}

// Replaces the folder dialog by a function that records the proposed name and returns a fixed
// path, then checks the written file and the deletion.
TEST_F(ArchiveFixture, windowArchivesIntoTheChosenFolder)
{
    const auto work = calendar(QStringLiteral("Work"));
    event(work, QStringLiteral("one"), at(3, 1), at(3, 1, 10));
    ASSERT_TRUE(library->save());
    LWActivityArchiverWindowController window;
    window.setDate(archiveCutoff);
    window.setLibrary(library.get());
    ASSERT_TRUE(archiverWaitUntil([&] { return window.isArchiveEnabled(); }));
    QString proposed;
    const QString target = folder.filePath(QStringLiteral("Chosen"));
    const auto previous
        = LWActivityArchiverWindowController::setFolderChooserForTesting([&](const QString& name) {
              proposed = name;
              return target;
          });
    // With this box ticked the archived events leave the library, which the last expectation
    // checks.
    window.deleteActivitiesCbx()->setChecked(true);
    window.archiveClicked();
    // The chooser refers to local variables, so it is put back before they go out of scope.
    LWActivityArchiverWindowController::setFolderChooserForTesting(previous);
    EXPECT_TRUE(proposed.startsWith(QStringLiteral("Archived Calendars Prior to ")));
    // The proposal contains a date and serves as a single folder name, so a slash from a date
    // format would split it into a path.
    EXPECT_FALSE(proposed.contains(QLatin1Char('/')));
    // The files go straight into the chosen folder, which didn't exist before.
    EXPECT_TRUE(QFile::exists(target + QStringLiteral("/Work.ics")));
    EXPECT_TRUE(library->calendarEvents().isEmpty());
}

} // namespace
