/*
 * Checks which program and arguments the shared launcher would start, without starting anything.
 * The fixture puts in a runner that records each call and reports success, and the tests then
 * compare the records. Refused requests must leave the record empty, which shows that the checks
 * come before the runner. The fixture puts the earlier runner back after each test, since the
 * launcher is shared.
 */
#include "platform/workspace/DesktopLauncher.h"

#include "testing/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gmock/gmock.h>

using platform::DesktopLauncher;
using testing::ElementsAre;

namespace {

// One recorded start, with the arguments kept as a list so that a test can see where one ends and
// the next begins.
struct Started {
    QString program;
    QStringList arguments;
};

class DesktopLauncherTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The runner is static state, so the one in place is kept for TearDown.
        _previous
            = DesktopLauncher::setRunnerForTesting([this](const QString& program, const QStringList& args) {
                  started.push_back({ program, args });
                  // Returning true stands for a program that started, and the launcher's own
                  // result follows from it.
                  return true;
              });
    }
    // The recording runner holds a pointer to this fixture and must be gone before the fixture is
    // destroyed.
    void TearDown() override { DesktopLauncher::setRunnerForTesting(_previous); }

    std::vector<Started> started;
    DesktopLauncher& launcher = DesktopLauncher::sharedLauncher();

private:
    DesktopLauncher::Runner _previous;
};

TEST_F(DesktopLauncherTest, FilesAndAddressesGoToTheDesktopOpener)
{
    // The file name begins with a dash. Passed as a full path it begins with a slash, so the
    // opener cannot take it for an option.
    const QString file
        = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/-guide.pdf";
    testing_support::writeBytes(file, "%PDF");
    EXPECT_TRUE(launcher.openFile(file));
    EXPECT_TRUE(launcher.openURL(QUrl("https://example.org/support?a=b c")));
    // The organizer's own addresses, as the alarm service opens them; never through a shell.
    EXPECT_TRUE(launcher.openURL(QUrl("daymora://ABC-QKDMCalendarEvent?date=915148800.000000")));
    // An assertion that ends the test here, because the lines below index the records.
    ASSERT_EQ(started.size(), 3u);
    EXPECT_EQ(started[0].program, "xdg-open");
    EXPECT_THAT(started[0].arguments, ElementsAre(file));
    // The space is passed on percent-encoded, as %20.
    EXPECT_THAT(started[1].arguments, ElementsAre("https://example.org/support?a=b%20c"));
    EXPECT_EQ(started[2].program, "xdg-open");
    // The host part of an address is case-blind; record ids match in any letter case.
    EXPECT_THAT(started[2].arguments, ElementsAre("daymora://abc-qkdmcalendarevent?date=915148800.000000"));
}

TEST_F(DesktopLauncherTest, MissingFilesOtherSchemesAndUnknownProgramsAreRefused)
{
    // One error object serves all the calls; the message compared below is that of the launch just
    // before it.
    platform::Error error;
    EXPECT_FALSE(launcher.openFile("/nowhere/guide.pdf", &error));
    EXPECT_FALSE(launcher.openURL(QUrl("javascript:alert(1)"), &error));
    EXPECT_FALSE(launcher.openURL(QUrl(), &error));
    EXPECT_FALSE(launcher.launchApplication("Daymora", {}, &error));
    EXPECT_EQ(error.localizedDescription(), "Unable to launch Daymora.");
    // A sibling is named by its bare file name; a path that leads out of the folder is refused.
    EXPECT_FALSE(launcher.launchApplication("../bin/sh", {}, &error));
    EXPECT_TRUE(started.empty());
}

TEST_F(DesktopLauncherTest, SiblingProgramStartsFromThisProgramsFolder)
{
    // The test program itself is the one file sure to exist in its own folder, so it plays the
    // sibling. The launcher gets the bare name and must arrive at the full path.
    const QString self = QCoreApplication::applicationFilePath();
    const QString name = QFileInfo(self).fileName();
    EXPECT_TRUE(launcher.launchApplication(name, { "--flag" }));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, self);
    EXPECT_THAT(started[0].arguments, ElementsAre("--flag"));
}

} // namespace

namespace {

TEST_F(DesktopLauncherTest, ProgramsOnPathStartByBareNameOnly)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/pathbin";
    QDir().mkpath(folder);
    testing_support::writeBytes(folder + "/settings-tool", "#!/bin/sh\n");
    // The search on PATH takes only files that may be executed, and a freshly written file is not.
    QFile(folder + "/settings-tool").setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // The folder goes in front, so that a system program of the same name could not be found
    // first.
    qputenv("PATH", folder.toLocal8Bit() + ":" + path);
    EXPECT_TRUE(launcher.launchProgramOnPath("settings-tool", { "bluetooth" }));
    platform::Error error;
    // The full path names the very tool that was just found, and is still refused: only a bare
    // name is accepted, and an empty one is not.
    for (const QString& name : { QString("missing-tool"), folder + "/settings-tool", QString("../settings-tool"), QString() })
        EXPECT_FALSE(launcher.launchProgramOnPath(name, {}, &error)) << name.toStdString();
    // PATH belongs to the whole process. It is restored before the assertion below, which would
    // leave the test early on failure.
    qputenv("PATH", path);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, folder + "/settings-tool");
    EXPECT_THAT(started[0].arguments, ElementsAre("bluetooth"));
}

} // namespace
