// Desktop windows: the Qt flags offscreen, and under a virtual X server
// (xvfb-run, the xcb platform) the EWMH hints as xprop reads them.
#include "platform/appkit/DesktopWindowHints.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Set for the child run, so that the same test knows it is the one to do the checking and does not
// start yet another child.
const char* const kInsideXvfb = "SUITE_DESKTOP_HINTS_INSIDE_XVFB";

TEST(DesktopWindowHints, ADesktopWindowIsFramelessClickThroughAndBelowOthers)
{
    QWidget window;
    platform::makeDesktopWindow(&window);
    const Qt::WindowFlags flags = window.windowFlags();
    for (Qt::WindowType flag : { Qt::FramelessWindowHint, Qt::WindowTransparentForInput,
             Qt::WindowStaysOnBottomHint, Qt::WindowDoesNotAcceptFocus, Qt::NoDropShadowWindowHint })
        EXPECT_TRUE(flags.testFlag(flag)) << flag;
    EXPECT_TRUE(window.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(window.testAttribute(Qt::WA_ShowWithoutActivating));
}

// Runs in the child process. A failed ASSERT here leaves just this function, but it still makes
// the child exit with an error, which the parent run checks.
void checkWithXprop()
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QWidget window;
    window.resize(200, 100);
    platform::makeDesktopWindow(&window);
    window.show();
    // Lets Qt handle the events of showing the window before xprop, a separate process, asks the X
    // server about it.
    QCoreApplication::processEvents();
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
        { QStringLiteral("-id"), QString::number(window.winId()), QStringLiteral("_NET_WM_DESKTOP"),
            QStringLiteral("_NET_WM_STATE") });
    ASSERT_TRUE(xprop.waitForFinished(10000));
    const QByteArray output = xprop.readAllStandardOutput();
    // This is 0xFFFFFFFF, the value by which EWMH says that a window is on all desktops.
    EXPECT_TRUE(output.contains("_NET_WM_DESKTOP(CARDINAL) = 4294967295")) << output.constData();
    for (const char* state : { "_NET_WM_STATE_STICKY", "_NET_WM_STATE_BELOW", "_NET_WM_STATE_SKIP_TASKBAR",
             "_NET_WM_STATE_SKIP_PAGER" })
        EXPECT_TRUE(output.contains(state)) << state << " in " << output.constData();
}

// Plays two parts: the outer run starts this same program under xvfb-run, filtered to this one
// test, and the inner run does the checks. The filter spells out the test's name, so a rename has
// to change both.
TEST(DesktopWindowHints, UnderX11TheWindowIsOnEveryDesktopAndInNoTaskBar)
{
    if (qEnvironmentVariableIsSet(kInsideXvfb)) {
        checkWithXprop();
        return;
    }
    for (const char* tool : { "xvfb-run", "xauth", "xprop" }) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << "needs xvfb-run, xauth and xprop";
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kInsideXvfb), QStringLiteral("1"));
    // The inner run needs the xcb platform; checkWithXprop stops at once on another one.
    environment.insert(QStringLiteral("SUITE_TEST_QPA_PLATFORM"), QStringLiteral("xcb"));
    child.setProcessEnvironment(environment);
    // Puts errors and output into one stream, so a failure message shows everything the child
    // printed.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // With -a, xvfb-run picks a free server number, so a display already in use does not get in
    // the way.
    child.start(QStringLiteral("xvfb-run"),
        { QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 800x600x24"),
            QCoreApplication::applicationFilePath(),
            QStringLiteral(
                "--gtest_filter=DesktopWindowHints.UnderX11TheWindowIsOnEveryDesktopAndInNoTaskBar") });
    ASSERT_TRUE(child.waitForStarted(30000));
    if (!child.waitForFinished(120000)) {
        // Ends the hanging child and waits briefly for it before the output so far is read for the
        // message.
        child.kill();
        child.waitForFinished(1000);
        FAIL() << "the run under xvfb-run did not end: " << child.readAll().constData();
    }
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.constData();
    // The exit code alone is not enough: a filter that matches nothing, or a skipped test, also
    // ends with 0.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
}

} // namespace
