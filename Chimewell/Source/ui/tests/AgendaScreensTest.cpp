// The agenda on fake screens: the test runs itself again on an offscreen
// platform with two screens of different sizes.
#include "AgendaFixture.h"

#include "Chimewell/Source/ui/LWDesktopActivityWindow.h"
#include "Chimewell/Source/ui/LWDesktopActivityWindowController.h"
#include "Chimewell/Source/ui/LWDesktopWindowPlacement.h"
#include "platform/appkit/ScreenFrames.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QScreen>

namespace {

// Set in the child process only; it tells the test body which of its two roles to play.
const char* const kOnFakeScreens = "SUITE_AGENDA_ON_FAKE_SCREENS";

using AgendaScreens = AgendaFixture;

// Runs in the child. A failed ASSERT leaves only this function, which is enough because the caller
// returns right after it.
void checkOnFakeScreens()
{
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    // The small screen spans x from 1280 to 2303, so 1300 falls on it and 10 on the tall one.
    QScreen* small = QGuiApplication::screenAt(QPoint(1300, 10));
    QScreen* tall = QGuiApplication::screenAt(QPoint(10, 10));
    ASSERT_TRUE(small && tall);
    ASSERT_EQ(small->geometry(), QRect(1280, 0, 1024, 400));
    LWDesktopActivityWindowController agenda(LWDesktopActivityWindowNibName);
    agenda.setEndDaysAwayFromTodaysDate(30);

    // Bottom right of the small screen, 10 points in; a month of days is cut at its height less 20.
    const QRectF visible = platform::visibleScreenFrame(small);
    const LWDesktopWindowPlacement placed = desktopWindowPlacement(8, visible, QRectF(0, 0, 480, 100), 0);
    agenda.setGrowDirection(placed.growDirection);
    // The height of 100 is a mere start; reloadData grows the window from here.
    agenda.setWindowFrame(QRectF(placed.origin, QSizeF(480, 100)));
    ASSERT_EQ(agenda.window()->screen(), small);
    agenda.reloadData();
    // 400 less 20.
    EXPECT_DOUBLE_EQ(agenda.windowFrame().height(), 380);
    EXPECT_DOUBLE_EQ(agenda.windowFrame().y(), visible.y() + 10) << "the bottom edge stays 10 points up";
    EXPECT_DOUBLE_EQ(agenda.windowFrame().right(), visible.right() - 10);
    EXPECT_TRUE(agenda.theresMoreText()->isVisibleTo(agenda.window()));

    // The same agenda on the tall screen has room for more.
    agenda.setGrowDirection(0);
    // Moving the frame to x 10 puts the window on the tall screen, whose limit is 800 less 20, or
    // 780.
    agenda.setWindowFrame(QRectF(10, 300, 480, 100));
    agenda.reloadData();
    EXPECT_EQ(agenda.window()->screen(), tall);
    EXPECT_DOUBLE_EQ(agenda.windowFrame().height(), 780);
}

TEST_F(AgendaScreens, TheHeightStopsTwentyPointsShortOfTheWindowsOwnScreen)
{
    // Without this return the child would start a child of its own, and so on without end.
    if (qEnvironmentVariableIsSet(kOnFakeScreens)) {
        checkOnFakeScreens();
        return;
    }
    const QString configuration = folder.filePath(QStringLiteral("screens.json"));
    QFile file(configuration);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({ "screens": [
        { "name": "tall", "x": 0, "y": 0, "width": 1280, "height": 800, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 },
        { "name": "small", "x": 1280, "y": 0, "width": 1024, "height": 400, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 }
    ] })");
    // Closing flushes the text to disk before the child reads it.
    file.close();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kOnFakeScreens), QStringLiteral("1"));
    // Names the offscreen platform together with the file that describes its screens.
    environment.insert(
        QStringLiteral("SUITE_TEST_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + configuration);
    child.setProcessEnvironment(environment);
    // Merged, so that the child's failures and Qt's warnings appear together in the messages
    // below.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The filter repeats the suite and test names of the TEST_F line above and must change with
    // them.
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral(
            "--gtest_filter=AgendaScreens.TheHeightStopsTwentyPointsShortOfTheWindowsOwnScreen") });
    // Up to 30 seconds to start and 120 to finish, so a hanging child fails the test instead of
    // blocking the run.
    ASSERT_TRUE(child.waitForStarted(30000));
    ASSERT_TRUE(child.waitForFinished(120000)) << child.readAll().constData();
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.constData();
    // The exit code alone is not enough: a filter that matches nothing also ends with 0, but then
    // no single test is reported as passed.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
}

} // namespace
