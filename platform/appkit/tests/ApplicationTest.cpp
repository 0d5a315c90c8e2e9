/*
 * Tests the shared Application through a delegate that records the calls it gets. Most checks
 * compare that record with the expected order, so an extra or missing call fails as well as a
 * wrong one. Tests that really end the program do so inside runLoopAfter, whose exit status tells
 * a proper end from a timeout. The others refuse or defer the termination, and the fixture resets
 * the application's state after each test.
 */
#include "platform/appkit/Application.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

#include <gmock/gmock.h>

using platform::Application;
using platform::TerminateReply;
using testing::ElementsAre;

namespace {

// Answers come from the public fields, so a test changes them between calls. The questions about
// an untitled file and about the last window are answered without being recorded, and so are
// absent from the expected lists.
class RecordingDelegate : public platform::ApplicationDelegate {
public:
    std::vector<QString> calls;
    bool untitled = true;
    bool mayTerminate = true;
    bool quitAfterLastWindow = false;
    // The full answer, when set, in place of the yes-or-no one.
    std::optional<TerminateReply> reply;
    // Runs after the question is recorded but before the answer is returned, which lets a test
    // reply in the middle of being asked.
    std::function<void()> whileAsking;

    void applicationWillFinishLaunching() override { calls.push_back("will finish"); }
    void openFiles(const QStringList& paths) override { calls.push_back("open " + paths.join(',')); }
    void applicationDidFinishLaunching() override { calls.push_back("did finish"); }
    bool applicationShouldOpenUntitledFile() override { return untitled; }
    void openUntitledFile() override { calls.push_back("untitled"); }
    bool applicationShouldTerminateAfterLastWindowClosed() override { return quitAfterLastWindow; }
    bool applicationShouldTerminate() override
    {
        calls.push_back("should terminate");
        return mayTerminate;
    }
    TerminateReply applicationShouldTerminateReply() override
    {
        // Without a full answer the base class decides. It is expected to ask
        // applicationShouldTerminate, which records the question, so recording it here too would
        // count it twice.
        if (!reply)
            return ApplicationDelegate::applicationShouldTerminateReply();
        calls.push_back("should terminate");
        if (whileAsking)
            whileAsking();
        return *reply;
    }
    void applicationWillTerminate() override { calls.push_back("will terminate"); }
};

// The shared application lives for the whole test process: each test gives it
// a fresh delegate and takes it away again.
class ApplicationTest : public testing::Test {
protected:
    void SetUp() override { app.setDelegate(&delegate); }
    void TearDown() override
    {
        // The delegate is a member of the fixture and dies with it, while the application lives on
        // and must not keep pointing to it.
        app.setDelegate(nullptr);
        // Otherwise a termination begun or still awaited in one test would show in the next.
        app.resetTerminationForTesting();
    }
    // Runs the application's own loop until it is left (status 0) or a
    // timeout leaves it (status 1).
    static int runLoopAfter(const std::function<void()>& step)
    {
        // The zero timer fires only once exec is running, so that a step which ends the program
        // has a loop to leave.
        QTimer::singleShot(0, step);
        // Stopped when the loop is left, so that it ends no later test's loop.
        QTimer timeout;
        timeout.setSingleShot(true);
        QObject::connect(&timeout, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        // Ten seconds is only a bound for a loop that nothing leaves; tests expect status 0 and so
        // fail instead of hanging.
        timeout.start(10000);
        return QCoreApplication::exec();
    }

    // GoogleTest builds a new fixture for each test, so the record starts empty and the answers at
    // their defaults.
    RecordingDelegate delegate;
    Application& app = Application::sharedApplication();
};

// Launches the same application three times. Files given at launch rule out the untitled one
// although the delegate would allow it; without files, the delegate's answer decides whether it is
// opened after launching.
TEST_F(ApplicationTest, LaunchCallsTheDelegateInOrder)
{
    app.finishLaunching({ "/a/One.quomlb", "/a/Two.quomev" });
    EXPECT_THAT(delegate.calls, ElementsAre("will finish", "open /a/One.quomlb,/a/Two.quomev", "did finish"));
    EXPECT_TRUE(app.isFinishedLaunching());

    delegate.calls.clear();
    app.finishLaunching({});
    EXPECT_THAT(delegate.calls, ElementsAre("will finish", "did finish", "untitled"));
    delegate.calls.clear();
    delegate.untitled = false;
    app.finishLaunching({});
    EXPECT_THAT(delegate.calls, ElementsAre("will finish", "did finish"));
}

TEST_F(ApplicationTest, CommandLinePathsSkipOptionsAndBecomeAbsolute)
{
    const QString here = QDir::currentPath();
    // The program's name and "--reverse" are dropped, while "--" ends the options, so "-odd" after
    // it counts as a file. Relative names are resolved against the current directory and "/x/../y"
    // is shortened to "/y".
    EXPECT_THAT(Application::pathsFromArguments(
                    { "Labelora", "--reverse", "Card.quomlb", "/x/../y/Kit.vellumark", "--", "-odd" }),
        ElementsAre(here + "/Card.quomlb", "/y/Kit.vellumark", here + "/-odd"));
}

TEST_F(ApplicationTest, AddressesOfTheNamedSchemesStayAddresses)
{
    const QString here = QDir::currentPath();
    // The scheme is matched whatever its case, and the address keeps its spelling. "mailto:" is
    // not among the named schemes and "webcal" has no colon, so both are taken as file names.
    EXPECT_THAT(Application::pathsFromArguments(
                    { "Daymora", "daymora:show?id=1", "WEBCAL://host/a.ics", "mailto:a@b", "webcal" },
                    { "daymora", "webcal" }),
        ElementsAre("daymora:show?id=1", "WEBCAL://host/a.ics", here + "/mailto:a@b", here + "/webcal"));
}

// After a no, "will terminate" must not follow and the application must not count as ending.
TEST_F(ApplicationTest, TerminationAsksTheDelegateFirst)
{
    delegate.mayTerminate = false;
    EXPECT_FALSE(app.terminate());
    EXPECT_FALSE(app.isTerminating());
    EXPECT_THAT(delegate.calls, ElementsAre("should terminate"));
}

// Walks through the waiting state: a second terminate does not ask again, a no ends the wait, and
// a yes that comes after it has no effect. The last terminate shows that the question can be put
// anew, and leaves a reply awaited for TearDown to reset.
TEST_F(ApplicationTest, ALaterAnswerWaitsAndNoCancelsSoThatTheNextTerminateAsksAgain)
{
    delegate.reply = TerminateReply::Later;
    EXPECT_FALSE(app.terminate()) << "deferred, not ended";
    EXPECT_TRUE(app.isAwaitingTerminateReply());
    EXPECT_FALSE(app.isTerminating());
    EXPECT_FALSE(app.terminate()) << "a second quit while one waits";
    EXPECT_THAT(delegate.calls, ElementsAre("should terminate"));

    app.replyToApplicationShouldTerminate(false);
    EXPECT_FALSE(app.isAwaitingTerminateReply());
    EXPECT_FALSE(app.isTerminating());
    app.replyToApplicationShouldTerminate(true);
    EXPECT_FALSE(app.isTerminating()) << "a reply nobody waits for is nothing";

    EXPECT_FALSE(app.terminate());
    EXPECT_THAT(delegate.calls, ElementsAre("should terminate", "should terminate"));
    EXPECT_TRUE(app.isAwaitingTerminateReply());
}

TEST_F(ApplicationTest, ALaterAnswerRepliedYesEndsTheProgramFromTheRunningLoop)
{
    delegate.reply = TerminateReply::Later;
    // Empty until the step has run, so the comparison with false below also fails if terminate was
    // never reached.
    std::optional<bool> terminated;
    const int status = runLoopAfter([&] {
        terminated = app.terminate();
        // The reply comes from a later turn of the loop, after terminate has returned. Its own
        // entry in the record shows that "will terminate" follows the reply and not the question.
        QTimer::singleShot(20, [&] {
            delegate.calls.push_back("reply");
            app.replyToApplicationShouldTerminate(true);
        });
    });
    EXPECT_EQ(status, 0) << "the loop was left";
    EXPECT_EQ(terminated, false);
    EXPECT_TRUE(app.isTerminating());
    EXPECT_THAT(delegate.calls, ElementsAre("should terminate", "reply", "will terminate"));
}

// The delegate replies before its Later has reached the application, so nothing is left to wait
// for. A no makes terminate return false; a yes makes it return true at once, unlike a reply that
// comes afterwards.
TEST_F(ApplicationTest, AReplyGivenWhileTheDelegateIsStillAskedCounts)
{
    delegate.reply = TerminateReply::Later;
    delegate.whileAsking = [this] { app.replyToApplicationShouldTerminate(false); };
    EXPECT_FALSE(app.terminate());
    EXPECT_FALSE(app.isAwaitingTerminateReply());
    EXPECT_FALSE(app.isTerminating());

    delegate.whileAsking = [this] { app.replyToApplicationShouldTerminate(true); };
    // Only the yes needs a loop, since only it ends the program.
    const int status = runLoopAfter([&] { EXPECT_TRUE(app.terminate()); });
    EXPECT_EQ(status, 0);
    EXPECT_THAT(delegate.calls, ElementsAre("should terminate", "should terminate", "will terminate"));
}

TEST_F(ApplicationTest, TerminatingWithoutAskingEndsEvenWhileAReplyIsAwaited)
{
    delegate.reply = TerminateReply::Later;
    const int status = runLoopAfter([&] {
        app.terminate();
        // Ends the program although the delegate still owes its reply. The question stands in the
        // record just once, and the late yes below must not send a second "will terminate".
        app.terminateWithoutAsking();
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(app.isTerminating());
    EXPECT_FALSE(app.isAwaitingTerminateReply());
    EXPECT_THAT(delegate.calls, ElementsAre("should terminate", "will terminate"));
    app.replyToApplicationShouldTerminate(true);
    EXPECT_THAT(delegate.calls, ElementsAre("should terminate", "will terminate")) << "ends once";
}

TEST_F(ApplicationTest, AQuitKeyNoMenuTookAsksToTerminate)
{
    // The refusal keeps the test process running while the question still shows in the record.
    delegate.mayTerminate = false;
    QWidget window;
    QKeyEvent quit(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier);
    // A plain QWidget does not use the key, so it is left to the application. Ctrl+W takes the
    // same way and must add nothing.
    QCoreApplication::sendEvent(&window, &quit);
    EXPECT_THAT(delegate.calls, ElementsAre("should terminate"));
    QKeyEvent other(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier);
    QCoreApplication::sendEvent(&window, &other);
    EXPECT_EQ(delegate.calls.size(), 1u);
}

TEST_F(ApplicationTest, ClosingTheLastWindowAsksToTerminateWhenTheDelegateWantsIt)
{
    delegate.mayTerminate = false;
    // One window per round, closed both times; only the delegate's answer differs. The single call
    // expected in the second round is "should terminate".
    for (const bool quits : { false, true }) {
        delegate.calls.clear();
        delegate.quitAfterLastWindow = quits;
        QWidget window;
        window.show();
        window.close();
        // The question may come only after close has returned, so the loop gets a moment to run.
        platform::runUntil(0.02);
        EXPECT_EQ(delegate.calls.size(), quits ? 1u : 0u);
    }
    EXPECT_FALSE(app.isTerminating());
}

TEST_F(ApplicationTest, WindowsGetOneDidUpdatePerPassAfterInput)
{
    QWidget window;
    window.show();
    QWidget hidden;
    int updates = 0;
    int hiddenUpdates = 0;
    platform::ScopedObserver observer;
    observer.observe(platform::WindowDidUpdateNotification, &window, [&](const auto&) { ++updates; });
    observer.observe(platform::WindowDidUpdateNotification, &hidden, [&](const auto&) { ++hiddenUpdates; });
    // Showing the window may cause updates of its own; they are let through and the count is set
    // back before the input is sent.
    platform::runUntil(0.02);
    updates = 0;
    // Five events sent without running the loop between them must give one notification together,
    // and none before the loop runs.
    for (int i = 0; i < 5; ++i) {
        QMouseEvent move(QEvent::MouseMove, QPointF(5 + i, 5), QPointF(5 + i, 5), Qt::NoButton, Qt::NoButton,
            Qt::NoModifier);
        QApplication::sendEvent(&window, &move);
    }
    EXPECT_EQ(updates, 0) << "never inside the event";
    platform::runUntil(0.05);
    EXPECT_EQ(updates, 1);
    // The second window was never shown and so gets no notification.
    EXPECT_EQ(hiddenUpdates, 0);
    platform::runUntil(0.05);
    EXPECT_EQ(updates, 1) << "no input, no update";
}

} // namespace
