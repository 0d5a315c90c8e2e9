#include "platform/appkit/Application.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QWidget>

#include <gmock/gmock.h>

using platform::Application;
using testing::ElementsAre;

namespace {

class RecordingDelegate : public platform::ApplicationDelegate {
public:
    std::vector<QString> calls;
    bool untitled = true;
    bool mayTerminate = true;
    bool quitAfterLastWindow = false;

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
    void applicationWillTerminate() override { calls.push_back("will terminate"); }
};

// The shared application lives for the whole test process: each test gives it
// a fresh delegate and takes it away again.
class ApplicationTest : public testing::Test {
protected:
    void SetUp() override { app.setDelegate(&delegate); }
    void TearDown() override { app.setDelegate(nullptr); }

    RecordingDelegate delegate;
    Application& app = Application::sharedApplication();
};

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
    EXPECT_THAT(Application::pathsFromArguments(
                    { "Labelora", "--reverse", "Card.quomlb", "/x/../y/Kit.vellumark", "--", "-odd" }),
        ElementsAre(here + "/Card.quomlb", "/y/Kit.vellumark", here + "/-odd"));
}

TEST_F(ApplicationTest, AddressesOfTheNamedSchemesStayAddresses)
{
    const QString here = QDir::currentPath();
    EXPECT_THAT(Application::pathsFromArguments({ "Daymora", "daymora:show?id=1", "WEBCAL://host/a.ics",
                                                    "mailto:a@b", "webcal" },
                    { "daymora", "webcal" }),
        ElementsAre("daymora:show?id=1", "WEBCAL://host/a.ics", here + "/mailto:a@b", here + "/webcal"));
}

TEST_F(ApplicationTest, TerminationAsksTheDelegateFirst)
{
    delegate.mayTerminate = false;
    EXPECT_FALSE(app.terminate());
    EXPECT_FALSE(app.isTerminating());
    EXPECT_THAT(delegate.calls, ElementsAre("should terminate"));
}

TEST_F(ApplicationTest, ClosingTheLastWindowAsksToTerminateWhenTheDelegateWantsIt)
{
    delegate.mayTerminate = false;
    for (const bool quits : { false, true }) {
        delegate.calls.clear();
        delegate.quitAfterLastWindow = quits;
        QWidget window;
        window.show();
        window.close();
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
    platform::runUntil(0.02);
    updates = 0;
    for (int i = 0; i < 5; ++i) {
        QMouseEvent move(QEvent::MouseMove, QPointF(5 + i, 5), QPointF(5 + i, 5), Qt::NoButton, Qt::NoButton,
            Qt::NoModifier);
        QApplication::sendEvent(&window, &move);
    }
    EXPECT_EQ(updates, 0) << "never inside the event";
    platform::runUntil(0.05);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(hiddenUpdates, 0);
    platform::runUntil(0.05);
    EXPECT_EQ(updates, 1) << "no input, no update";
}

} // namespace
