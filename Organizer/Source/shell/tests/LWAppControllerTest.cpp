// The application controller in this process: a first start, windows and
// tabs that quit and come back, a tab swapped to a calendar and back, and
// the notices of another program's backup and restore.
#include "DaymoraTestSupport.h"

#include "Organizer/Source/calendar/LWCalendarViewController.h"
#include "Organizer/Source/contacts/LWContactViewController.h"
#include "Organizer/Source/notes/LWNoteWindowController.h"
#include "Organizer/Source/shell/LWAppController.h"
#include "Organizer/Source/shell/LWMainMenu.h"
#include "Organizer/Source/shell/LWOrganizerWinController.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "frameworks/QKAppKit/QKProgressWindow.h"
#include "frameworks/QKAppKit/QKSoftwareUpdate.h"
#include "frameworks/QKDataModel/QKDBBackup.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKNote.h"
#include "frameworks/QKDataModel/QKNotifications.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/LWPeoplePickerView.h"
#include "frameworks/QKDataModelGUI/QKDBBackupGUIFacilitator.h"
#include "frameworks/QKDataModelGUI/QKDBBackupGUIScheduler.h"
#include "frameworks/QKDataModelGUI/QKSyncLauncher.h"
#include "frameworks/QKQTKit/QKRecorderWinController.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/WindowFrameAutosave.h"
#include "platform/appkit/WindowPlacement.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Processes.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ipc/DistributedNotificationCenter.h"
#include "platform/workspace/LoginItems.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

namespace {

// Stands in for the real updater. It notes the name of each call and answers an information check
// through the delegate, so a test can choose the offered version and then read which kind of check
// the controller asked for next.
class FakeUpdater : public RBSoftwareUpdater {
public:
    explicit FakeUpdater(QString version = {})
        : _version(std::move(version))
    {
    }
    void checkForUpdateInformation() override
    {
        calls.append("information");
        // With no delegate the call is still noted, but nobody is told of a result.
        if (!delegate())
            return;
        // The answer is given before this method returns, so the delegate's code runs inside the
        // caller's own check. An empty version means that no update was found.
        if (_version.isEmpty())
            delegate()->updaterDidNotFindUpdate(this);
        else
            delegate()->updaterDidFindValidUpdate(this, _version);
    }
    void checkForUpdates() override { calls.append("interface"); }
    void checkForUpdatesInBackground() override { calls.append("background"); }
    // The calls in the order they came: "information", "interface" or "background". Tests compare
    // both the number of entries and the last one.
    QStringList calls;

private:
    QString _version;
};

// Gives each test an emptied settings domain and answers alerts from code. No controller is made
// in SetUp, so a test can still change preferences or paths before it calls launch() or start().
class LWAppControllerTest : public testing::Test {
protected:
    void SetUp() override
    {
        daymora_testing::useDaymoraResources();
        // The domain has to be emptied before the defaults are set up, or the emptying would
        // remove what was just written.
        daymora_testing::emptySettingsDomain();
        LWPreferences::sharedPreferences().setupDefaultDefaults();
        // The path names no file, so a launch in these tests does not start a Chimewell installed
        // on the machine. The test that needs one sets its own path before launching.
        LWSetChimewellExecutablePath(QStringLiteral("/nonexistent/Chimewell"));
        // Each alert is noted by its message text and answered at once, first from the queue in
        // answers and then with answer. The former responder is kept because this one captures the
        // fixture and must not outlive it.
        previousResponder = platform::Alert::setResponderForTesting([this](platform::Alert& alert) {
            alerts.append(alert.messageText());
            return answers.isEmpty() ? answer : answers.takeFirst();
        });
    }
    // The controller quits while the responder is still in place, so an alert raised on the way
    // out is answered from code. The settings are emptied last because quitting writes to them,
    // for example the number of windows to reopen.
    void TearDown() override
    {
        quit();
        platform::Alert::setResponderForTesting(previousResponder);
        daymora_testing::emptySettingsDomain();
    }
    // A start that has to succeed. A failed ASSERT leaves only this helper, not the calling test,
    // so the test's own next lines still run.
    void launch()
    {
        start();
        ASSERT_TRUE(controller->finishedLaunching());
    }
    // Goes through the steps of a program start in order. The updater has to be set before
    // applicationDidFinishLaunching, since launching already makes an update check. Called
    // directly, instead of launch(), where the start is expected to stop early.
    void start()
    {
        LWAppController::initialize();
        controller = std::make_unique<LWAppController>();
        auto fake = std::make_unique<FakeUpdater>();
        // The plain pointer is taken before ownership moves to the controller. It may be used only
        // as long as the controller keeps this updater, not after quit() or another setUpdater.
        updater = fake.get();
        controller->setUpdater(std::move(fake));
        controller->applicationDidFinishLaunching();
    }
    // Ends the controller as a real quit would, and does nothing if there is none, so TearDown can
    // call it after a test that has already quit. A launch may follow it within the same test.
    void quit()
    {
        if (!controller)
            return;
        controller->applicationWillTerminate();
        controller.reset();
        // Objects released with deleteLater go only when their event is delivered. No event loop
        // runs here, so the events are sent by hand, before a following launch makes new windows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Asks the controller anew each time, so the list follows windows that open and close. It
    // needs a live controller and must not be called between quit() and the next launch.
    QList<LWOrganizerWinController*> windows() const { return controller->winControllers(); }

    std::unique_ptr<LWAppController> controller;
    FakeUpdater* updater = nullptr;
    QStringList alerts;
    // The answer given whenever the queue in answers is empty; the first button unless a test sets
    // another.
    qint64 answer = platform::AlertFirstButtonReturn;
    // Answers of the next alerts, before `answer`.
    QList<qint64> answers;
    platform::Alert::Responder previousResponder;
};

// The quit as the menu asks it, through the application and this controller.
class LWAppControllerQuitTest : public LWAppControllerTest {
protected:
    void SetUp() override
    {
        // The base SetUp comes first, because the launch below needs its settings and alert
        // responder.
        LWAppControllerTest::SetUp();
        // Earlier tests may have ended the one application already.
        platform::Application::sharedApplication().resetTerminationForTesting();
        daymora_testing::clearPendingQuit();
        launch();
        // With this, terminate() reaches the controller of this test. TearDown has to clear it
        // again before the controller is destroyed, as the application outlives both.
        platform::Application::sharedApplication().setDelegate(controller.get());
        // The contact that the notes are attached to. Its first name appears in the save question,
        // so question() has to name the same person.
        person = std::make_shared<QKPerson>();
        person->setValue(QStringLiteral("Ada"), QKFirstNameProperty);
        ASSERT_TRUE(library()->addRecord(person));
        ASSERT_TRUE(library()->save());
        // The ids of the notes present before the test. TearDown compares with them, so that it
        // removes just the notes the test has stored.
        for (const QKRecordRef& note : library()->notes())
            notesBefore.insert(note->uniqueId());
    }
    void TearDown() override
    {
        // Windows the test left open are closed without the save question, which would otherwise
        // add alerts. An entry is null when its window has already been deleted, hence the check.
        for (const QPointer<LWNoteWindowController>& window : std::as_const(notes)) {
            if (window)
                window->closeWithoutAsking();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::Application& application = platform::Application::sharedApplication();
        application.setDelegate(nullptr);
        // Read before the reset on the next line clears it; the end of this method depends on
        // whether the test really quit.
        const bool quitAlready = application.isTerminating();
        application.resetTerminationForTesting();
        daymora_testing::clearPendingQuit();
        // The library is shared by the tests that follow; a quit disconnected it.
        ASSERT_TRUE(library()->connectWithError(nullptr));
        for (const QKRecordRef& note : library()->notes()) {
            if (!notesBefore.contains(note->uniqueId()))
                library()->removeRecord(note);
        }
        // The person goes after the notes made for it, and one save then writes all the removals.
        library()->removeRecord(person);
        library()->save();
        // After a real quit the library is returned to its disconnected state and the controller
        // is dropped here. The base TearDown then finds no controller and does not run
        // applicationWillTerminate for it again.
        if (quitAlready) {
            library()->disconnect();
            controller.reset();
        }
        LWAppControllerTest::TearDown();
    }
    static QKLibrary* library() { return QKLibraryManager::sharedManager().localLibrary(); }
    // A new note's window, typed into as a user would.
    LWNoteWindowController* editedNote(const QString& title)
    {
        auto note = std::make_shared<QKNote>();
        note->setTitle(title);
        LWNoteWindowController* window = LWNoteWindowController::noteWindowWithNote(note, person, true);
        controller->registerOtherWindowController(window);
        // Key events go through the text view as typing does, so the window marks itself as
        // modified. The quit tests depend on that mark, which is why it is checked right away.
        QTest::keyClicks(window->noteTextView(), "minutes");
        EXPECT_TRUE(window->isWindowModified());
        // Kept as a guarded pointer that turns null once the window is deleted. The position in
        // the list is the order of opening, so notes[0] is the first window.
        notes.append(window);
        return window;
    }
    // The text of the save alert for a note with this title, with its curly quotation marks. Tests
    // compare the whole sentence, so a changed wording in the program has to be changed here too.
    static QString question(const QString& title)
    {
        return QStringLiteral("Do you want to save changes to \u201C%1\u201D which is attached to Ada?")
            .arg(title);
    }
    // An answered sheet can post further events that lead to the next sheet, so a single pass may
    // not be enough. The number of passes is fixed, so this returns even if nothing happens.
    static void settle()
    {
        for (int pass = 0; pass < 20; ++pass)
            QCoreApplication::processEvents();
    }

    std::shared_ptr<QKPerson> person;
    QList<QPointer<LWNoteWindowController>> notes;
    QSet<QString> notesBefore;
};

TEST_F(LWAppControllerTest, ANewUserGetsOneWindowInCardViewWithNobodySelected)
{
    // The settings were emptied in SetUp, which makes this launch a first start with no saved
    // windows to bring back.
    launch();
    ASSERT_EQ(windows().size(), 1);
    LWOrganizerWinController* window = windows().first();
    EXPECT_TRUE(window->window()->isVisible());
    ASSERT_EQ(window->tabCount(), 1);
    auto* contacts = qobject_cast<LWContactViewController*>(window->selectedViewController());
    ASSERT_NE(contacts, nullptr);
    EXPECT_EQ(contacts->viewType(), LWContactCardViewType);
    EXPECT_TRUE(contacts->uniqueIDsOfSelectedPeople().toList().isEmpty());
    EXPECT_TRUE(QKLibraryManager::sharedManager().localLibrary()->isConnected());
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().integerForKey("DefaultDialer"), 2);
    EXPECT_EQ(LWPreferences::sharedPreferences().blockDefaults().size(), 12);
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join('\n').toStdString();
}

TEST_F(LWAppControllerTest, AWindowThatComesBackIsTitledByItsSelectedTab)
{
    launch();
    // The first run saves its window on the way out, and the second launch in the same settings
    // domain then has one to bring back.
    quit();
    launch();
    ASSERT_EQ(windows().size(), 1);
    LWOrganizerWinController* window = windows().first();
    ASSERT_TRUE(window->window()->isVisible());
    ASSERT_TRUE(window->selectedViewController());
    // Qt keeps the "[*]" placeholder for the modified mark in the string that windowTitle()
    // returns, so the expected title has to carry it too.
    EXPECT_EQ(window->window()->windowTitle(), window->selectedViewController()->windowTitle() + "[*]");
}

TEST_F(LWAppControllerTest, WindowsOfOneTwoAndThreeTabsQuitAndComeBackWithFramesAndTabs)
{
    launch();
    controller->newOrganizerWindow();
    controller->newOrganizerWindow();
    ASSERT_EQ(windows().size(), 3);
    // The frames differ in place and in size, so windows that came back in another order or with a
    // default frame would be noticed.
    const QRect frames[] = { QRect(40, 60, 500, 300), QRect(90, 110, 520, 320), QRect(140, 160, 540, 340) };
    for (int i = 0; i < 3; ++i) {
        LWOrganizerWinController* window = windows().at(i);
        // A new window has one tab already, so window i gets i more: one, two and three tabs in
        // all.
        for (int more = 0; more < i; ++more)
            window->newTabAction();
        window->window()->setGeometry(frames[i]);
    }
    // The third window's last tab shows the calendar in week view; its first tab is selected.
    LWOrganizerWinController* third = windows().at(2);
    third->activateCalendarWeekViewType();
    // Selecting the first tab after working in the last one shows that the selection itself is
    // restored, and not simply the tab that was used or made last.
    third->selectTabViewItem(third->tabViewItems().first());
    quit();
    EXPECT_EQ(LWPreferences::sharedPreferences().numberOfContactWindowsVisibleAtStartup(), 3);

    launch();
    ASSERT_EQ(windows().size(), 3);
    for (int i = 0; i < 3; ++i) {
        LWOrganizerWinController* window = windows().at(i);
        EXPECT_EQ(window->tabCount(), i + 1) << i;
        EXPECT_EQ(window->window()->geometry(), frames[i]) << i;
    }
    // The windows of the first run went with their controller, so the pointer has to be fetched
    // again before it is used.
    third = windows().at(2);
    EXPECT_EQ(third->selectedTabViewItem(), third->tabViewItems().first());
    // The calendar tab is not the selected one, so its kind and its view type have to be restored
    // for a tab that is not in front.
    auto* calendar = qobject_cast<LWCalendarViewController*>(third->viewControllers().last());
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->viewType(), LWCalendarWeekViewType);
}

TEST_F(LWAppControllerTest, ATabSwappedToDayViewAndBackKeepsItsContactState)
{
    launch();
    LWOrganizerWinController* window = windows().first();
    auto* contacts = qobject_cast<LWContactViewController*>(window->selectedViewController());
    ASSERT_NE(contacts, nullptr);
    QKLibrary* library = QKLibraryManager::sharedManager().localLibrary();
    auto person = std::make_shared<QKPerson>();
    person->setValue(QStringLiteral("Ann"), QKFirstNameProperty);
    ASSERT_TRUE(library->addRecord(person));
    ASSERT_TRUE(library->save());
    // The library is shared by the tests that follow.
    const auto removePerson = qScopeGuard([&] {
        library->removeRecord(person);
        library->save();
    });
    // The person was added straight to the library, so the table is reloaded before the selection
    // by id can find the row.
    contacts->reloadPersonTable();
    contacts->selectPeopleWithUniqueIDs(QStringList { person->uniqueId() });
    contacts->selectGroupWithUniqueID("g2:QKGroup");
    // The second width belongs to the person list: the 244 set here is what
    // widthOfPersonListTable() has to return after the swap back.
    contacts->setWidthOfGroupListTable(133.0, 244.0);
    QKTabViewItem* tab = window->selectedTabViewItem();

    // The swap puts another view controller into the same tab. From here on the test asks the
    // window for its current controller and no longer uses the pointer in contacts.
    window->activateCalendarDayViewType();
    auto* calendar = qobject_cast<LWCalendarViewController*>(window->selectedViewController());
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(window->selectedTabViewItem(), tab) << "the same tab";
    EXPECT_EQ(tab->view(), calendar->view());
    // A width set in day view, to be found again at the end, after the tab has been a contact view
    // in between.
    calendar->setCalendarTableWidth(199.0, 88.0);

    window->activateContactViewType();
    auto* back = qobject_cast<LWContactViewController*>(window->selectedViewController());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->uniqueIDsOfSelectedPeople().toStringList(), QStringList { person->uniqueId() });
    EXPECT_EQ(back->uniqueIDOfSelectedGroup(), "g2:QKGroup");
    EXPECT_DOUBLE_EQ(back->widthOfPersonListTable(), 244.0);
    EXPECT_EQ(window->tabCount(), 1);

    // Returning in month view separates the two kinds of state: the table width of 199 is carried
    // over from the day view, while the view type is the one just asked for.
    window->activateCalendarMonthViewType();
    auto* again = qobject_cast<LWCalendarViewController*>(window->selectedViewController());
    ASSERT_NE(again, nullptr);
    EXPECT_DOUBLE_EQ(again->calendarTableWidth(), 199.0) << "the calendar state is kept as well";
    EXPECT_EQ(again->viewType(), LWCalendarMonthViewType);
}

TEST_F(LWAppControllerTest, NewWindowsAreCascadedFromTheFrontmostAndClosingTheLastTabClosesAWindow)
{
    launch();
    LWOrganizerWinController* first = windows().first();
    first->window()->setGeometry(QRect(10, 40, 500, 300));
    // Sent by hand so that the controller takes this window as the frontmost, without depending on
    // the window system to give it the focus.
    emit first->windowDidBecomeKey(first);
    LWOrganizerWinController* second = controller->newOrganizerWindow();
    const QRect frontFrame = platform::windowFrame(first->window());
    // The new window is expected 20 points to the right of and below the front one. A front frame
    // at (10, 40) would put the second at (30, 60).
    EXPECT_EQ(platform::windowFrame(second->window()).topLeft(), frontFrame.topLeft() + QPoint(20, 20));

    second->newTabAction();
    ASSERT_EQ(second->tabCount(), 2);
    // With two tabs only the tab goes, and the window count stays at two. The same call on the
    // single remaining tab then closes the window.
    second->closeTabAction();
    EXPECT_EQ(second->tabCount(), 1);
    EXPECT_EQ(windows().size(), 2);
    second->closeTabAction();
    EXPECT_EQ(windows().size(), 1) << "the only tab's closing closes its window";
    EXPECT_EQ(controller->frontmostWinController(), first);
}

TEST_F(LWAppControllerTest, AnotherProgramsRestoreLeavesOneWindow)
{
    // No automatic backup of this program's own: its notices would end the wait early.
    platform::UserDefaults backups(QKDBBackupSettingsDomain);
    backups.setObject(0, QKDBBackupIntervalDaysKey);
    backups.synchronize();
    launch();
    // Three windows are open before the restore, so the one window expected afterwards cannot be
    // mistaken for the former number coming back.
    controller->newOrganizerWindow();
    controller->newOrganizerWindow();
    // The notices come over the session bus, as from another program.
    platform::DistributedNotificationCenter& center
        = platform::DistributedNotificationCenter::defaultCenter();
    // Without a session bus the notices below would never arrive and the waits would only run out,
    // so the test stops here instead.
    ASSERT_TRUE(center.isAvailable());
    center.postNotification(QKDBBackupLocalDatabaseWillRestoreNotification, {}, {});
    // The notice is delivered by the run loop, not by the post itself. The wait therefore turns
    // the loop until the windows are gone, with a limit on how long.
    ASSERT_TRUE(platform::runUntil([&] { return windows().isEmpty(); }, 20));
    EXPECT_FALSE(QKLibraryManager::sharedManager().localLibrary()->isConnected());
    ASSERT_NE(controller->backupRestoreProgressWindow(), nullptr);
    // The second notice ends the state that the first began: the progress window goes, the library
    // is connected again and a window opens.
    center.postNotification(QKDBBackupLocalDatabaseDidRestoreNotification, {}, {});
    ASSERT_TRUE(platform::runUntil([&] { return !windows().isEmpty(); }, 20));
    EXPECT_EQ(windows().size(), 1);
    EXPECT_EQ(controller->backupRestoreProgressWindow(), nullptr);
    EXPECT_TRUE(QKLibraryManager::sharedManager().localLibrary()->isConnected());
}

// A backup file the restore refuses: the windows come back as many as they
// were, and nothing is pushed to the servers.
TEST_F(LWAppControllerTest, ARefusedRestoreReopensTheWindowsAndSyncsNothing)
{
    launch();
    controller->newOrganizerWindow();
    controller->newOrganizerWindow();
    QTemporaryDir folder;
    const QString damaged = folder.filePath("Damaged.dbbackup2u");
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Filler that is no valid backup, so the restore gets as far as the file and then refuses
        // it. The enclosing block closes the file first, which puts its content on disk.
        file.write(QByteArray(4096, 'x'));
    }
    int syncs = 0;
    // Counts the syncs instead of starting any. The expression raises the counter and is then
    // true, so the caller is told that the start succeeded.
    QKSyncLauncher::sharedLauncher().setStarterForTesting([&syncs](const QString&) { return ++syncs > 0; });
    // The first attempt is turned down by the user and the second, after the confirmer is changed,
    // by the file. Both have to end with the same three windows.
    QKDBBackupGUIFacilitator::sharedInstance().setConfirmerForTesting([](const QString&) { return false; });
    controller->restoreDatabaseAtPath(damaged);
    EXPECT_EQ(windows().size(), 3) << "an unconfirmed restore changes nothing";
    QKDBBackupGUIFacilitator::sharedInstance().setConfirmerForTesting([](const QString&) { return true; });
    controller->restoreDatabaseAtPath(damaged);
    EXPECT_EQ(windows().size(), 3);
    EXPECT_EQ(syncs, 0);
    EXPECT_TRUE(QKLibraryManager::sharedManager().localLibrary()->isConnected());
    // Both hooks sit on shared objects that outlive the test, and the starter refers to the local
    // counter, so they have to be removed before returning.
    QKDBBackupGUIFacilitator::sharedInstance().setConfirmerForTesting({});
    QKSyncLauncher::sharedLauncher().setStarterForTesting({});
}

TEST_F(LWAppControllerTest, BackupNoticesShowProgressOnlyWhereTheyShould)
{
    launch();
    // The id of this process serves as one that is certain to be running, to be told apart from
    // the one below that does not exist.
    const qint64 self = getpid();
    controller->databaseWillBackup(
        { { "NSApplicationProcessIdentifier", self }, { "QKIsAutomatic", false } });
    EXPECT_EQ(controller->backupRestoreProgressWindow(), nullptr)
        << "the user's own backup shows its own progress";
    // The number is larger than any process id Linux gives out, so no running process can have it.
    // An automatic backup alone is therefore not enough to show progress.
    controller->databaseWillBackup(
        { { "NSApplicationProcessIdentifier", 999999999 }, { "QKIsAutomatic", true } });
    EXPECT_EQ(controller->backupRestoreProgressWindow(), nullptr) << "a process that is gone";
    controller->databaseWillBackup({ { "NSApplicationProcessIdentifier", self }, { "QKIsAutomatic", true } });
    ASSERT_NE(controller->backupRestoreProgressWindow(), nullptr);
    // The failure both takes down the progress window shown by the call above and raises the only
    // alert of the test so far.
    controller->databaseBackupDidFail({ { "NSErrorString", "The disk is full." } });
    EXPECT_EQ(controller->backupRestoreProgressWindow(), nullptr);
    EXPECT_EQ(alerts, QStringList { "Backup Failed" });

    // Another program's backup holds the user until it ends, or its process dies.
    QProcess other;
    // A real process with a short life: no notice of a finished backup is sent for it, so its end
    // after one second is what releases the wait.
    other.start("sleep", { "1" });
    ASSERT_TRUE(other.waitForStarted());
    // This call returns only when the wait is over, so the progress window is already gone by the
    // next line.
    controller->databaseWillBackup(
        { { "NSApplicationProcessIdentifier", other.processId() }, { "QKIsAutomatic", false } });
    EXPECT_EQ(controller->backupRestoreProgressWindow(), nullptr);
    other.waitForFinished();
}

TEST_F(LWAppControllerTest, AddressesWaitForTheEndOfLaunching)
{
    // The steps of start() are written out here because the addresses have to come between making
    // the controller and the end of launching.
    LWAppController::initialize();
    controller = std::make_unique<LWAppController>();
    controller->setUpdater(std::make_unique<FakeUpdater>());
    // The subscription sheets of the webcal addresses are cancelled as they come.
    QTimer cancelSheets;
    // A modal sheet runs an event loop of its own and would hold the test. The timer keeps firing
    // inside that loop and rejects whichever dialog is in front, every 10 milliseconds.
    QObject::connect(&cancelSheets, &QTimer::timeout, [] {
        if (auto* sheet = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            sheet->reject();
    });
    cancelSheets.start(10);
    controller->openAddresses({ "daymora://show?person=p1", "webcal://example.org/a.ics" });
    // Nothing is handled yet, but the addresses are kept: the end of launching has to deliver
    // both, in the order they were given.
    EXPECT_TRUE(controller->handledAddresses().isEmpty());
    controller->applicationDidFinishLaunching();
    EXPECT_EQ(controller->handledAddresses(),
        (QStringList { "daymora://show?person=p1", "webcal://example.org/a.ics" }));
    controller->openAddresses({ "webcal://example.org/b.ics" });
    EXPECT_EQ(controller->handledAddresses().size(), 3) << "once launched, at once";
}

TEST_F(LWAppControllerTest, AnUpdateFrequencyOfZeroNeverChecks)
{
    // Set before launching, because the launch itself decides whether to check. With the usual
    // defaults it makes one "information" call.
    platform::UserDefaults::standardUserDefaults().setInteger(0, LWUpdateFrequency);
    launch();
    EXPECT_TRUE(updater->calls.isEmpty());
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(LWUpdateFrequency);
}

// Counts the checks that reach the maker's own checker and makes none of them, so the test can
// tell which of the two checkers was used.
class RecordingSoftwareUpdate : public QKSoftwareUpdate {
public:
    void checkWithBundle(const platform::Bundle&, bool, bool, bool) override { ++checks; }
    int checks = 0;
};

TEST_F(LWAppControllerTest, UpdateChecksFollowTheVersionRule)
{
    launch();
    EXPECT_EQ(updater->calls, QStringList { "information" }) << "the first start checks, with no question";
    EXPECT_GT(platform::UserDefaults::standardUserDefaults().doubleForKey(LWLastCheckedForUpdates), 0.0);
    // Adds two calls to the one from launching: "information", and, since the fake finds nothing
    // and the check is manual, "interface". That makes the three awaited below.
    controller->checkForAppUpdates(true);
    EXPECT_TRUE(controller->finishedCheckingForUpdateInfo());
    ASSERT_TRUE(platform::runUntil([&] { return updater->calls.size() == 3; }, 10));
    EXPECT_EQ(updater->calls.last(), "interface") << "a manual check that finds nothing says so";

    // This build is 9.2: a new major version goes to the maker's own checker.
    const struct {
        const char* version;
        bool manual;
        // The checks expected at the shared QKSoftwareUpdate. A 1 also means that the updater gets
        // no second call; with a 0 it goes on after "information" to the interface or the
        // background, depending on manual.
        int makersChecks;
        const char* updaterCall;
    } cases[] = {
        { "10.0.1", true, 1, "information" },
        { "9.3", true, 0, "interface" },
        { "9.3", false, 0, "background" },
    };
    for (const auto& c : cases) {
        RecordingSoftwareUpdate makers;
        // The recorder lives for one pass of the loop only, so the shared pointer to it is cleared
        // at the end of the same pass.
        QKSoftwareUpdate::setSharedSoftwareUpdateForTesting(&makers);
        auto fake = std::make_unique<FakeUpdater>(QString::fromLatin1(c.version));
        FakeUpdater* found = fake.get();
        controller->setUpdater(std::move(fake));
        controller->checkForAppUpdates(c.manual);
        // Version 10.0.1 against 9.2 ends after one updater call, while 9.3 takes a second. The
        // result of the wait is not used, since the expectations below show what is missing.
        platform::runUntil([&] { return found->calls.size() == (c.makersChecks ? 1 : 2); }, 10);
        EXPECT_EQ(makers.checks, c.makersChecks) << c.version;
        EXPECT_EQ(found->calls.last(), c.updaterCall) << c.version;
        QKSoftwareUpdate::setSharedSoftwareUpdateForTesting(nullptr);
    }
}

// A database that cannot be opened is a connect failure with its alert, and
// the start goes no further: Quit, or a cancelled choice of backup, ends it.
TEST_F(LWAppControllerTest, ADatabaseThatCannotBeOpenedStopsTheStart)
{
    // The real library is shared with other tests, so it is disconnected first, moved aside and
    // put back at the end.
    const QString path = QKLibraryManager::localLibraryPath();
    QKLibraryManager::sharedManager().localLibrary()->disconnect();
    QTemporaryDir aside;
    // The -wal and -shm files are the ones SQLite keeps beside a database in write-ahead mode.
    // They belong to the moved library, so they go with it and do not lie next to the damaged
    // file.
    for (const QString& suffix : { "", "-wal", "-shm" })
        QFile::rename(path + suffix, aside.filePath("Library.qkdb" + suffix));
    {
        QFile damaged(path);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray(8192, 'x'));
    }
    // Each button gets a start of its own, with the damaged file still in place, and both have to
    // end in the same state.
    for (const qint64 button :
        { qint64(platform::AlertFirstButtonReturn), qint64(platform::AlertSecondButtonReturn) }) {
        answer = button;
        alerts.clear();
        // An empty path is what a cancelled choice gives back, so the button that leads to
        // choosing a backup ends the start as well.
        QKDBBackupGUIFacilitator::sharedInstance().setPathChooserForTesting([] { return QString(); });
        start();
        EXPECT_FALSE(controller->finishedLaunching()) << button;
        EXPECT_TRUE(windows().isEmpty()) << button;
        EXPECT_FALSE(QKLibraryManager::sharedManager().localLibrary()->isConnected()) << button;
        EXPECT_EQ(alerts, QStringList { QStringLiteral("Couldn\u2019t connect to database") }) << button;
        // Dropped without quit(), as this start never finished, so applicationWillTerminate is not
        // run for it. The TearDown then finds no controller.
        controller.reset();
    }
    QKDBBackupGUIFacilitator::sharedInstance().setPathChooserForTesting({});
    // QFile::rename does not replace an existing file, so the damaged one has to be removed before
    // the library can return to its path.
    QFile::remove(path);
    for (const QString& suffix : { "", "-wal", "-shm" })
        QFile::rename(aside.filePath("Library.qkdb" + suffix), path + suffix);
}

// Chimewell starts from its staged place; a staged version that differs from
// the one started last quits the running one first; its login item is made once.
// The stand-in has a name of its own, so no other Chimewell of the user is touched.
TEST_F(LWAppControllerTest, ChimewellIsStartedOnceAndReplacedWhenItsVersionChanges)
{
    // Laid out like an install folder, with the program under libexec and its Info.plist under
    // share. The controller is given only the path of the executable.
    QTemporaryDir prefix;
    const QString executable = prefix.filePath("libexec/Daymora/ChimewellFake");
    ASSERT_TRUE(QDir().mkpath(prefix.filePath("libexec/Daymora")));
    ASSERT_TRUE(QDir().mkpath(prefix.filePath("share/Chimewell")));
    {
        QFile script(executable);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script loops without end, so the process stays visible to running() until something
        // quits it.
        script.write("#!/bin/sh\nwhile true; do sleep 1; done\n");
    }
    QFile::setPermissions(
        executable, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Opening for writing empties the file, so each call replaces the staged version. The program
    // itself stays the same, and only the version can cause a restart.
    const auto stageVersion = [&prefix](const char* version) {
        QFile info(prefix.filePath("share/Chimewell/Info.plist"));
        ASSERT_TRUE(info.open(QIODevice::WriteOnly));
        info.write(QByteArray("{ CFBundleIdentifier = com.varimel.Chimewell; CFBundleShortVersionString = \"")
            + version + "\"; }");
    };
    const auto running = [] { return platform::processIdentifiersWithName("ChimewellFake", getuid()); };
    ASSERT_TRUE(running().isEmpty()) << "no stand-in runs before the test";
    LWSetChimewellExecutablePath(executable);
    stageVersion("1.0");

    launch();
    ASSERT_TRUE(platform::runUntil([&] { return running().size() == 1; }, 20));
    // Kept to tell a process left alone from one that was replaced, since both have the same name.
    const qint64 first = running().first();
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().stringForKey(LWChimewellVersion), "1.0");
    EXPECT_TRUE(platform::LoginItems::isPresent("chimewell.desktop"));
    EXPECT_TRUE(launchChimewellIfNeeded());
    EXPECT_EQ(running(), QList<qint64> { first }) << "the same version is left running";

    stageVersion("1.1");
    EXPECT_TRUE(launchChimewellIfNeeded());
    // One process with another id shows both halves of the replacement: the old one has ended and
    // a new one has started.
    ASSERT_TRUE(platform::runUntil([&] { return running().size() == 1 && running().first() != first; }, 20));
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().stringForKey(LWChimewellVersion), "1.1");
    EXPECT_EQ(QDir(platform::LoginItems::autostartFolder()).entryList({ "*.desktop" }),
        QStringList { "chimewell.desktop" });

    // The script does not end by itself and the login item is not among the settings that TearDown
    // empties, so both have to be cleared here.
    for (const qint64 pid : running())
        platform::quitAppWithProcessID(pid);
    platform::runUntil([&] { return running().isEmpty(); }, 20);
    platform::LoginItems::remove("chimewell.desktop");
}

TEST_F(LWAppControllerTest, AFreeStandingWindowLivesUntilItCloses)
{
    launch();
    // The guarded pointer shows whether the widget was really deleted: closing alone would only
    // hide it and leave the pointer set.
    QPointer<QWidget> note = new QWidget;
    note->show();
    controller->registerOtherWindowController(note);
    EXPECT_EQ(controller->otherWindowControllerCount(), 1);
    note->close();
    // The deletion is put off until its event is delivered, so the event is sent here before the
    // pointer and the count are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(note.isNull());
    EXPECT_EQ(controller->otherWindowControllerCount(), 0);
}

TEST_F(LWAppControllerTest, CommandWClosesTheTabOfAKeyOrganizerWindowElseTheWindow)
{
    launch();
    QMenuBar* menus = windows().first()->window()->menuBar();
    // Brings the shortcuts up to date for the window active at that moment and then reads them,
    // the closing of a tab first and that of a window second.
    const auto shortcuts = [menus] {
        LWMainMenu::updateCloseKeyEquivalents(menus);
        return QStringList { LWMainMenu::itemWithTag(menus, LWMainMenu::closeTabTag)->shortcut().toString(),
            LWMainMenu::itemWithTag(menus, LWMainMenu::closeWindowTag)->shortcut().toString() };
    };
    // The active window is set directly, since the shortcuts depend on it and the window system
    // may not give the focus in a test run.
    QApplication::setActiveWindow(windows().first()->window());
    EXPECT_EQ(shortcuts(), (QStringList { "Ctrl+W", "Ctrl+Shift+W" }));
    QWidget note;
    note.show();
    QApplication::setActiveWindow(&note);
    // With a window that is not an organizer window in front, the two shortcuts change places and
    // Ctrl+W closes the window.
    EXPECT_EQ(shortcuts(), (QStringList { "Ctrl+Shift+W", "Ctrl+W" }));
    EXPECT_EQ(LWMainMenu::columnIdentifierForTag(5504), QKLastNameProperty);
    EXPECT_EQ(LWMainMenu::itemWithTag(menus, 5605)->data().toString(), "endDateForRecurrence");
    EXPECT_TRUE(LWMainMenu::columnIdentifierForTag(5522).isEmpty());
}

TEST_F(LWAppControllerQuitTest, CancelOnTheSecondOfThreeEditedNotesKeepsTheProgramRunning)
{
    editedNote("One");
    editedNote("Two");
    editedNote("Three");
    // The answers in order: review the changes, Don't Save for "Three", Cancel for "Two". The
    // windows are asked from the last to the first, so "One" is never asked about.
    answers = { platform::AlertFirstButtonReturn, platform::AlertSecondButtonReturn,
        platform::AlertThirdButtonReturn };
    platform::Application& application = platform::Application::sharedApplication();
    // The return value says only that the quit is not done yet. The sheets are answered while
    // settle() handles events, and the outcome can be checked after that.
    EXPECT_FALSE(application.terminate()) << "the sheets answer later";
    settle();
    ASSERT_EQ(alerts.size(), 3) << alerts.join('\n').toStdString();
    EXPECT_EQ(alerts[0],
        "You have 3 windows with unsaved changes. Do you want to review these changes before quitting?");
    EXPECT_EQ(alerts[1], question("Three")) << "from the last window";
    EXPECT_EQ(alerts[2], question("Two"));
    EXPECT_FALSE(application.isAwaitingTerminateReply()) << "Cancel answered the quit";
    EXPECT_FALSE(application.isTerminating());
    EXPECT_TRUE(notes[0] && notes[0]->isVisible() && notes[0]->isWindowModified());
    EXPECT_TRUE(notes[1] && notes[1]->isVisible() && notes[1]->isWindowModified());
    EXPECT_FALSE(notes[2] && notes[2]->isVisible()) << "dropped with Don't Save";
    ASSERT_EQ(windows().size(), 1) << "the organizer window stays";
    EXPECT_TRUE(windows().first()->window()->isVisible());

    // The program goes on, and a later quit asks again.
    alerts.clear();
    // The third button of the counting alert cancels the quit before any window is asked. The
    // count is now two, because "Three" went with Don't Save.
    answers = { platform::AlertThirdButtonReturn };
    EXPECT_FALSE(application.terminate());
    EXPECT_EQ(alerts,
        QStringList { "You have 2 windows with unsaved changes. Do you want to review these "
                      "changes before quitting?" });
    EXPECT_FALSE(application.isAwaitingTerminateReply());
}

TEST_F(LWAppControllerQuitTest, DontSaveOnEveryEditedNoteQuitsWithoutStoringThem)
{
    editedNote("One");
    editedNote("Two");
    // Taken after the windows are open and before the quit, so an equal number afterwards means
    // that neither note was stored.
    const qsizetype stored = library()->notes().size();
    answers = { platform::AlertFirstButtonReturn, platform::AlertSecondButtonReturn,
        platform::AlertSecondButtonReturn };
    platform::Application& application = platform::Application::sharedApplication();
    // Put off until the loop below runs: an exit asked for before exec() has started would not end
    // it.
    QTimer::singleShot(0, [&] { application.terminate(); });
    // Bound to this test: a timeout left running would end a later test's loop.
    QObject timeoutScope;
    QTimer::singleShot(20000, &timeoutScope, [] { QCoreApplication::exit(1); });
    // The quit ends the loop with 0 and the timeout with 1, so the result tells a real quit from
    // one that hung.
    EXPECT_EQ(QCoreApplication::exec(), 0) << "the quit left the loop";
    EXPECT_TRUE(application.isTerminating());
    ASSERT_EQ(alerts.size(), 3) << alerts.join('\n').toStdString();
    EXPECT_EQ(alerts[1], question("Two"));
    EXPECT_EQ(alerts[2], question("One"));
    ASSERT_TRUE(library()->connectWithError(nullptr)) << "the quit disconnected it";
    EXPECT_EQ(library()->notes().size(), stored);
    EXPECT_EQ(LWPreferences::sharedPreferences().numberOfContactWindowsVisibleAtStartup(), 1)
        << "the quit sequence ran";
}

TEST_F(LWAppControllerQuitTest, OneEditedNoteIsAskedAtOnceAndSaveQuits)
{
    editedNote("Only");
    // A single answer is enough, Save on the note's own sheet. A counting alert before it would
    // take this answer and show up in the compared text.
    answers = { platform::AlertFirstButtonReturn };
    platform::Application& application = platform::Application::sharedApplication();
    QTimer::singleShot(0, [&] { application.terminate(); });
    // Bound to this test: a timeout left running would end a later test's loop.
    QObject timeoutScope;
    QTimer::singleShot(20000, &timeoutScope, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(alerts.join('\n').toStdString(), question("Only").toStdString())
        << "no counting alert for one window";
    EXPECT_TRUE(application.isTerminating());
    ASSERT_TRUE(notes[0].isNull() || !notes[0]->isVisible());
    ASSERT_TRUE(library()->connectWithError(nullptr)) << "the quit disconnected it";
    // The library is read again after the quit, so the note found by its title is one that the
    // quit really stored.
    const QKRecordList stored = library()->notes();
    EXPECT_TRUE(std::any_of(stored.begin(), stored.end(), [](const QKRecordRef& record) {
        const auto note = qkRecordCast<QKNote>(record);
        return note && note->title() == QStringLiteral("Only");
    }));
}

TEST_F(LWAppControllerQuitTest, WithNothingEditedTheQuitIsAtOnce)
{
    LWNoteWindowController* saved = editedNote("Kept");
    // The text was typed but the window no longer counts as edited. The quit goes by this mark, so
    // an open note window alone does not hold it up.
    saved->setWindowModified(false);
    EXPECT_TRUE(platform::Application::sharedApplication().terminate());
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(LWAppControllerQuitTest, ACancelledQuitAfterTheLastOrganizerWindowClosedBringsOneBack)
{
    LWNoteWindowController* note = editedNote("Kept");
    ASSERT_EQ(windows().size(), 1);
    // Read before the window closes, as the window that replaces it has to have the same number of
    // tabs.
    const int tabs = windows().first()->tabCount();
    // The save sheet's Cancel.
    answers = { platform::AlertThirdButtonReturn };
    // Closing the last organizer window begins a quit even with a note window still open, and it
    // is this quit that asks about the note.
    windows().first()->window()->close();
    settle();
    EXPECT_EQ(alerts, QStringList { question("Kept") });
    platform::Application& application = platform::Application::sharedApplication();
    EXPECT_FALSE(application.isTerminating());
    EXPECT_FALSE(application.isAwaitingTerminateReply());
    EXPECT_TRUE(notes[0] && note->isVisible() && note->isWindowModified()) << "the note is kept";
    ASSERT_EQ(windows().size(), 1) << "an organizer window is back";
    EXPECT_TRUE(windows().first()->window()->isVisible());
    EXPECT_EQ(windows().first()->tabCount(), tabs) << "with the tabs of the one that closed";

    // Closed again with nothing to ask about, the program quits.
    note->setWindowModified(false);
    // The same close as before, but with nothing modified, so no sheet can cancel and the quit
    // goes through.
    windows().first()->window()->close();
    settle();
    EXPECT_TRUE(application.isTerminating());
}

TEST_F(LWAppControllerQuitTest, DiscardChangesQuitsAtOnceWithoutAskingTheWindows)
{
    editedNote("A");
    editedNote("B");
    // The second button of the counting alert discards everything. terminate() can therefore
    // answer true at once, and the single alert shows that neither window was asked.
    answers = { platform::AlertSecondButtonReturn };
    EXPECT_TRUE(platform::Application::sharedApplication().terminate());
    EXPECT_EQ(alerts.size(), 1) << alerts.join('\n').toStdString();
}

// A finished recording as the recorder hands it over, from a file of its own.
class LWAppControllerRecorderTest : public LWAppControllerQuitTest {
protected:
    // Writes a small file and announces it with the notice of a finished recording. The recorder
    // window has to be open, as the notice names it as its sender. Returns the path, so a test can
    // see what became of the file.
    QString record(const QString& name, int mediaType)
    {
        const QString path = recorded.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("recorded sound");
        // Closed before the notice goes out, so the content is on disk when the controller takes
        // the file over.
        file.close();
        platform::NotificationCenter::defaultCenter().postNotification(
            QKCreateNoteWithRecordedContentNotification, controller->recorderWindow(),
            { { QKRecordingMediaTypeKey, mediaType }, { QKRecordingTemporaryFilePathKey, path } });
        return path;
    }
    // Picks Ada in the picker's sheet, as the user would, and ends it with OK.
    void pickAda()
    {
        QDialog* sheet = controller->peoplePickerSheet();
        ASSERT_NE(sheet, nullptr);
        auto* picker = sheet->findChild<LWPeoplePickerView*>();
        ASSERT_NE(picker, nullptr);
        picker->selectRecord(person, false);
        ASSERT_EQ(picker->selectedRecords().size(), 1);
        // The 1 stands for OK; a cancelled sheet passes 0. The copy-or-link question and the
        // note's window follow from this call, and settle() lets them finish.
        controller->peoplePickerSheetButtonPressed(1);
        settle();
    }
    // The windows of recorded notes are made by the controller, not by editedNote(), so they are
    // looked for among the visible top-level windows.
    QList<LWNoteWindowController*> noteWindows() const
    {
        QList<LWNoteWindowController*> found;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<LWNoteWindowController*>(widget); window && window->isVisible())
                found.append(window);
        return found;
    }
    QTemporaryDir recorded;
};

TEST_F(LWAppControllerRecorderTest, ALinkedRecordingMovesToMoviesUnderAFreeNameAndOpensANoteForTheContact)
{
    // Makes the organizer window the frontmost one. The recording goes to the library of that
    // window, and without one the user only gets an alert.
    emit windows().first()->windowDidBecomeKey(windows().first());
    controller->openRecorderWindow();
    ASSERT_NE(controller->recorderWindow(), nullptr);
    const QString folder = QDir::home().filePath(QStringLiteral("Movies/Varimel"));
    // Emptied first, because the expected names depend on what is there: the first take finds
    // "Recording.m4a" free, and the second finds it taken and becomes "Recording 2.m4a".
    QDir(folder).removeRecursively();
    for (const QString& expected : { QStringLiteral("Recording.m4a"), QStringLiteral("Recording 2.m4a") }) {
        const qsizetype before = noteWindows().size();
        alerts.clear();
        answers = { platform::AlertSecondButtonReturn }; // Link
        const QString path = record(QStringLiteral("take.m4a"), 2);
        pickAda();
        EXPECT_EQ(alerts, QStringList { QStringLiteral("Do you want to COPY or LINK the recording?") });
        // The temporary file has to be gone, which shows that a linked recording is moved and not
        // copied.
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(expected))) << expected.toStdString();
        const QList<LWNoteWindowController*> windows = noteWindows();
        ASSERT_EQ(windows.size(), before + 1);
        // Handed to the list that TearDown goes through, so that these windows are closed without
        // a question.
        for (LWNoteWindowController* window : windows)
            notes.append(window);
    }
    QDir(folder).removeRecursively();
}

TEST_F(LWAppControllerRecorderTest, ACancelledPickerDropsTheRecording)
{
    emit windows().first()->windowDidBecomeKey(windows().first());
    controller->openRecorderWindow();
    const QString path = record(QStringLiteral("take.mov"), 1);
    ASSERT_NE(controller->peoplePickerSheet(), nullptr);
    // The 0 cancels the sheet before a contact is taken, so neither the copy-or-link question nor
    // a note may follow.
    controller->peoplePickerSheetButtonPressed(0);
    settle();
    EXPECT_TRUE(alerts.isEmpty()) << "no copy-or-link question";
    EXPECT_TRUE(noteWindows().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path)) << "nothing keeps a recording no note takes";
}

TEST_F(LWAppControllerRecorderTest, WithoutAFrontmostLibraryTheUserIsToldToSelectOne)
{
    // Unlike in the tests above, no organizer window is reported as key first, so the controller
    // has no frontmost library to offer.
    controller->openRecorderWindow();
    record(QStringLiteral("take.jpg"), 3);
    EXPECT_EQ(alerts,
        QStringList { QStringLiteral("You must first select the database containing the contact to which you "
                                     "want to attach this recording.") });
    EXPECT_EQ(controller->peoplePickerSheet(), nullptr);
}

TEST_F(LWAppControllerTest, AccountStatusTexts)
{
    // Only the beginning of each text is compared, so what follows it may change freely. Reason 5
    // also takes in the error text, here "refused".
    const struct {
        qint64 reason;
        const char* starts;
    } cases[] = {
        { 0, "The account \"Work\" was taken offline for an unspecified reason." },
        { 1, "The account \"Work\" is now online." },
        { 5,
            "The account \"Work\" tried to go online but didn't make it due to a connection error: refused" },
    };
    for (const auto& c : cases)
        EXPECT_TRUE(LWAppController::accountStatusText(c.reason, "Work", "refused")
                        .startsWith(QString::fromUtf8(c.starts)))
            << c.reason;
    // A reason without a text of its own gives an empty string, not a general message.
    EXPECT_TRUE(LWAppController::accountStatusText(7, "Work", {}).isEmpty());
    // A name that holds the placeholder is not filled in again.
    EXPECT_TRUE(LWAppController::accountStatusText(5, "A %@ B", "refused")
                    .startsWith("The account \"A %@ B\" tried to go online but didn't make it due to a "
                                "connection error: refused"));
}

} // namespace
