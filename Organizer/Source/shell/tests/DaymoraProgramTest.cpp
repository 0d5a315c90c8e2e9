// The program itself: its desktop entry, a second launch that hands its
// address over and ends, and a first launch that quits on SIGTERM as Quit
// would, leaving its settings and address handlers behind.
#include "DaymoraTestSupport.h"

#include "platform/foundation/Processes.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RunLoop.h"
#include "platform/workspace/LaunchChannel.h"
#include "testing/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Runs the built executable as a child process and judges it from outside, by its exit code, by
// what arrives on the launch channel and by the files it leaves. The hand-over test plays the
// running Daymora itself, so the child is the second launch; the SIGTERM test turns this round and
// makes the child the first launch, in a home of its own. There the checks wait until the child
// has ended, because its settings are read from disk afterwards.
TEST(DaymoraProgramTest, TheDesktopEntryIsValidAndHandlesBothSchemes)
{
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (validator.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed";
    QProcess validate;
    validate.start(validator, { DAYMORA_DESKTOP_ENTRY });
    ASSERT_TRUE(validate.waitForFinished(30000));
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
    QFile entry(DAYMORA_DESKTOP_ENTRY);
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QByteArray text = entry.readAll();
    // The semicolon is part of the match, since the entry's MIME types form a list in which each
    // item ends with one.
    EXPECT_TRUE(text.contains("x-scheme-handler/webcal;"));
    EXPECT_TRUE(text.contains("x-scheme-handler/daymora;"));
}

TEST(DaymoraProgramTest, ASecondDaymoraHandsItsAddressToTheFirstAndEnds)
{
    daymora_testing::useDaymoraResources();
    // The name has to be the one main passes to sendPaths. Listening must start before the child
    // does, or the child would find nobody, take the lock and run on as the first Daymora.
    platform::LaunchChannel channel("Daymora");
    channel.setAddressSchemes({ "daymora", "webcal" });
    ASSERT_TRUE(channel.listen());
    QStringList handed;
    channel.setPathsHandler([&handed](const QStringList& items) { handed += items; });

    QProcess second;
    second.start(DAYMORA_EXECUTABLE, { "webcal://calendars.example.org/team.ics" });
    // The handler runs in this process, so the wait has to let events through here; blocking on
    // the child alone could leave its address undelivered.
    ASSERT_TRUE(platform::runUntil([&] { return !handed.isEmpty(); }, 30));
    ASSERT_TRUE(platform::runUntil([&] { return second.state() == QProcess::NotRunning; }, 30));
    EXPECT_EQ(handed, QStringList { "webcal://calendars.example.org/team.ics" });
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
}

TEST(DaymoraProgramTest, AFirstDaymoraClaimsItsSchemesAndQuitsOnSigterm)
{
    daymora_testing::useDaymoraResources();
    QTemporaryDir home;
    // Starts from a copy of the real environment, so display and library paths stay usable, and
    // then redirects each folder in which the child could find or leave a user's files.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString config = home.filePath("config");
    for (const char* folder : { "config", "data", "cache", "state", "run" })
        ASSERT_TRUE(QDir().mkpath(home.filePath(folder)));
    // The XDG rules want the runtime folder open to its owner alone, which mkpath does not ensure.
    QFile::setPermissions(
        home.filePath("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", config);
    environment.insert("XDG_DATA_HOME", home.filePath("data"));
    environment.insert("XDG_CACHE_HOME", home.filePath("cache"));
    environment.insert("XDG_STATE_HOME", home.filePath("state"));
    environment.insert("XDG_RUNTIME_DIR", home.filePath("run"));
    environment.insert("TMPDIR", home.filePath("run"));
    QProcess daymora;
    daymora.setProcessEnvironment(environment);
    daymora.start(DAYMORA_EXECUTABLE, {});
    QTimer look; // the files change in another process: look at them now and then
    look.start(100);
    const QString mimeApps = config + "/mimeapps.list";
    // The appearance of mimeapps.list shows that the child has got as far as claiming its schemes.
    // The outcome is only noted here, because an assertion would leave the test with the child
    // still running.
    const bool claimed = platform::runUntil([&] { return QFileInfo(mimeApps).isFile(); }, 60);
    // On Unix this sends SIGTERM, which main answers with terminateWithoutAsking.
    daymora.terminate();
    const bool ended = daymora.waitForFinished(30000);
    if (!ended)
        daymora.kill();
    // Daymora started the staged Chimewell for this home; it outlives Daymora by design.
    for (const qint64 pid : platform::processIdentifiersWithName("Chimewell", getuid())) {
        // Comparing the home spares a Chimewell that the same user runs outside this test.
        if (testing_support::processHasHome(pid, home.path()))
            platform::quitAppWithProcessID(pid);
    }
    // Both processes are dealt with by now, so the assertions may end the test early from here on.
    const std::string output = daymora.readAllStandardError().toStdString();
    ASSERT_TRUE(claimed) << output;
    ASSERT_TRUE(ended) << "SIGTERM quits" << output;
    EXPECT_EQ(daymora.exitCode(), 0) << output;
    QFile list(mimeApps);
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    const QByteArray defaults = list.readAll();
    EXPECT_TRUE(defaults.contains("x-scheme-handler/webcal=daymora.desktop"));
    EXPECT_TRUE(defaults.contains("x-scheme-handler/daymora=daymora.desktop"));
    const QVariantMap settings
        = platform::propertyListFromFile(config + "/com.varimel.Daymora.plist").toMap();
    // The child opened one window and had it open when the signal came, hence a count of 1 and one
    // stored window state.
    EXPECT_EQ(settings.value("NumberOfContactWinsVisibleAtStartup").toLongLong(), 1)
        << "Quit saved the window count";
    EXPECT_EQ(settings.value("OrganizerWinStates").toList().size(), 1);
    EXPECT_TRUE(QFileInfo(home.filePath("data/applications/daymora.desktop")).isFile());

    // The desktop's own tool agrees.
    const QString xdgMime = QStandardPaths::findExecutable("xdg-mime");
    // Returns instead of skipping, as the checks above have already been made.
    if (xdgMime.isEmpty())
        return;
    QProcess query;
    // With the child's environment the tool reads the temporary configuration and not the user's
    // own.
    query.setProcessEnvironment(environment);
    query.start(xdgMime, { "query", "default", "x-scheme-handler/webcal" });
    ASSERT_TRUE(query.waitForFinished(30000));
    EXPECT_EQ(query.readAllStandardOutput().trimmed(), "daymora.desktop");
}

} // namespace
