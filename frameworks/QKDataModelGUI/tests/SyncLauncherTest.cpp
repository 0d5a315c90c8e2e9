/*
 * Tests the launcher that starts a separate sync program, either at once or after the user has
 * been idle for a while. The fixture gives it a starter that only records the program path, a
 * running check that reads a flag, and a short idle time, so most tests see the starts without
 * running anything. The last test takes the recording starter out and runs a small script. Because
 * the launcher is one shared object, what a test sets on it has to be cleared afterwards.
 */
#include "frameworks/QKDataModelGUI/QKSyncLauncher.h"

#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

constexpr int idleMilliseconds = 300;

// Runs the event loop while it waits, since timers fire only when events are processed. The
// condition is tested before the deadline, so one that already holds succeeds at once; the 30
// seconds are only an upper limit.
bool waitFor(const std::function<bool()>& condition, int milliseconds = 30000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

class SyncLauncher : public ::testing::Test {
protected:
    void SetUp() override
    {
        launcher.setToolPathForTesting(QStringLiteral("/opt/suite/bin/Tandrel"));
        launcher.setStarterForTesting([this](const QString& program) {
            started.append(program);
            return true;
        });
        launcher.setRunningCheckForTesting([this] { return running; });
        launcher.setIdleIntervalForTesting(idleMilliseconds);
    }
    void TearDown() override
    {
        // The starter and the running check capture the fixture, which dies before the shared
        // launcher does, so they must not stay set.
        launcher.setStarterForTesting({});
        launcher.setRunningCheckForTesting({});
        launcher.setIdleIntervalForTesting(0);
        launcher.setToolPathForTesting({});
    }

    QKSyncLauncher& launcher = QKSyncLauncher::sharedLauncher();
    QStringList started;
    bool running = false;
};

} // namespace

TEST_F(SyncLauncher, SavesInARowMakeOneSyncOnceTheUserIsIdle)
{
    // No events are processed between the requests, so the idle timer cannot fire yet and the list
    // is still empty after the loop.
    for (int i = 0; i < 3; ++i)
        launcher.doSyncWhenIdle();
    EXPECT_TRUE(started.isEmpty());
    ASSERT_TRUE(waitFor([&] { return !started.isEmpty(); }));
    // Nothing more comes of the three requests.
    QDeadlineTimer settle(3 * idleMilliseconds);
    // Keeps events running for three idle times, 900 ms, so that a second start left over from the
    // requests would show up.
    while (!settle.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(started, QStringList { QStringLiteral("/opt/suite/bin/Tandrel") });
}

TEST_F(SyncLauncher, InputPutsTheSyncOff)
{
    // A full minute keeps the timer from running out during the first part of the test.
    launcher.setIdleIntervalForTesting(60000);
    QWidget window;
    launcher.doSyncWhenIdle();
    auto* idle = launcher.findChild<QTimer*>();
    ASSERT_TRUE(idle && idle->isActive());
    // Waits until more than a second of the 60000 ms has gone. The key press must then lift the
    // remaining time above 59000 again, which only a restarted timer can do.
    ASSERT_TRUE(waitFor([&] { return idle->remainingTime() < 59000; }));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(&window, &key);
    EXPECT_GT(idle->remainingTime(), 59000) << "the idle time starts again";
    EXPECT_TRUE(started.isEmpty());

    // The next key press starts the wait with the short time: a timer still on the full minute
    // would not fire within the 30 seconds of waitFor.
    launcher.setIdleIntervalForTesting(idleMilliseconds);
    QCoreApplication::sendEvent(&window, &key);
    ASSERT_TRUE(waitFor([&] { return !started.isEmpty(); }));
    // Without a request, input starts nothing.
    QCoreApplication::sendEvent(&window, &key);
    QDeadlineTimer settle(3 * idleMilliseconds);
    while (!settle.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(started.size(), 1);
}

TEST_F(SyncLauncher, ARunningSyncStartsNoSecondOne)
{
    running = true;
    EXPECT_TRUE(launcher.isSyncing());
    // One request for now and one for later are made while a sync runs, and neither may start the
    // tool during the wait below.
    launcher.doSync();
    launcher.doSyncWhenIdle();
    QDeadlineTimer wait(3 * idleMilliseconds);
    while (!wait.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(started.isEmpty());
    // The request made during that sync is kept until it ends.
    running = false;
    ASSERT_TRUE(waitFor([&] { return started.size() == 1; }));
    // The count is read with no event processing in between, so doSync has to call the starter
    // before it returns.
    launcher.doSync();
    EXPECT_EQ(started.size(), 2) << "a sync now does not wait";
}

TEST_F(SyncLauncher, RefreshingEverythingAsksTheToolForASlowSync)
{
    launcher.refreshEverythingOnNextSync();
    launcher.pushCalendarOrderChangeOnNextSync();
    // The wishes reach the tool as values in its own settings domain, not as arguments; the tool
    // is started without any.
    platform::UserDefaults tool(QKSyncToolDomain);
    EXPECT_EQ(QKSyncToolDomain, QStringLiteral("com.varimel.Tandrel"));
    EXPECT_EQ(tool.objectForKey(QStringLiteral("DoSlowSync")), QVariant(true));
    EXPECT_EQ(tool.objectForKey(QStringLiteral("PushCalendarOrderChange")), QVariant(true));
}

TEST_F(SyncLauncher, TheToolStartsWithoutArguments)
{
    QTemporaryDir folder;
    const QString tool = folder.filePath(QStringLiteral("Tandrel"));
    QFile script(tool);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script writes its argument count to a file named after itself with .started added, so
    // the test can read back how it was called.
    script.write("#!/bin/sh\necho \"$#\" > \"$0.started\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // An empty function takes away the recording starter from SetUp, and the launcher then runs a
    // real process.
    launcher.setStarterForTesting({});
    launcher.setToolPathForTesting(tool);
    launcher.doSync();
    // Waits for content and not just for the file, because the shell creates the file before echo
    // writes to it.
    ASSERT_TRUE(waitFor([&] { return QFileInfo(tool + QStringLiteral(".started")).size() > 0; }));
    QFile started(tool + QStringLiteral(".started"));
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    EXPECT_EQ(started.readAll().trimmed(), "0");

    // There is no program at this path; the call only has to return without bringing the test
    // down.
    launcher.setToolPathForTesting(folder.filePath(QStringLiteral("missing")));
    launcher.doSync();
}
