/*
 * Exercises reading desktop entries, building command lines from them, launching by file id, the
 * default-application lists and copying a staged entry into place. The tests write real files
 * under the folders named by XDG_DATA_HOME and XDG_CONFIG_HOME, and the code under test looks them
 * up there, so both variables have to be set before the run. Parsing cases work on bytes in memory
 * instead. Files stay behind between tests, which is why some tests remove a file before relying
 * on its absence.
 */
#include "platform/workspace/DesktopEntry.h"
#include "platform/workspace/DesktopEntryInstaller.h"
#include "platform/workspace/DesktopLauncher.h"
#include "platform/workspace/MimeApps.h"

#include "testing/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <gmock/gmock.h>

using platform::DesktopEntry;
using platform::DesktopLauncher;
using platform::MimeApps;
using testing::ElementsAre;

namespace {

// With XDG_DATA_HOME unset the variable reads as empty and this would name /applications at the
// root.
QString applicationsFolder()
{
    const QString folder = qEnvironmentVariable("XDG_DATA_HOME") + "/applications";
    QDir().mkpath(folder);
    return folder;
}

// The body is appended after the group header and Type line, so callers pass only further keys,
// each ended by a line break.
void writeEntry(const QString& fileId, const QByteArray& body)
{
    const QString path = applicationsFolder() + "/" + fileId;
    // A file id may hold a subfolder, as org/example/Nested.desktop does, so the parent is made
    // for each entry and not just the applications folder.
    QDir().mkpath(QFileInfo(path).path());
    testing_support::writeBytes(path, "[Desktop Entry]\nType=Application\n" + body);
}

} // namespace

TEST(DesktopEntry, ExecLinesSplitAsDesktopEntriesQuoteThem)
{
    struct Case {
        const char* exec;
        std::vector<const char*> arguments;
    };
    // Every case is expanded with the same two files, "a b.vcf" and "c.vcf". %F and %U give one
    // argument per file, while %f takes only the first, even inside a word: --open=%f becomes
    // "--open=a b.vcf". %c puts in the name as one argument, %i turns into two, %% is a plain
    // percent sign, and %d and %m vanish. A semicolon is an ordinary argument because no shell
    // reads the line. A quoted empty string counts as an argument, but a run of spaces adds none.
    const Case cases[] = {
        { "daymora %F", { "daymora", "a b.vcf", "c.vcf" } },
        { "daymora --open=%f", { "daymora", "--open=a b.vcf" } },
        { "\"/opt/My App/run\" %U", { "/opt/My App/run", "a b.vcf", "c.vcf" } },
        // String escapes are undone before the quoting: "\\\\" in the file is one backslash.
        { "run \"say \\\"hi\\\" \\$HOME \\\\\\\\\"", { "run", "say \"hi\" $HOME \\" } },
        { "run 100%% %d %m", { "run", "100%" } },
        { "run %c %i", { "run", "Day Mora", "--icon", "daymora" } },
        { "run ; rm -rf x", { "run", ";", "rm", "-rf", "x" } },
        { "run  \"\"  x", { "run", "", "x" } },
    };
    // An entry without an Exec line still parses.
    const auto entry = DesktopEntry::fromData("[Desktop Entry]\nName=Day Mora\nIcon=daymora\n", "/x.desktop");
    ASSERT_TRUE(entry);
    for (const Case& c : cases) {
        auto withExec = DesktopEntry::fromData(
            QByteArray("[Desktop Entry]\nName=Day Mora\nIcon=daymora\nExec=") + c.exec + "\n", "/x.desktop");
        ASSERT_TRUE(withExec);
        // The space in the first name shows that files are put in after the line is split: "a
        // b.vcf" must stay one argument.
        const auto command = withExec->commandLine({ "a b.vcf", "c.vcf" });
        ASSERT_TRUE(command) << c.exec;
        QStringList expected;
        for (const char* argument : c.arguments)
            expected.append(QString::fromUtf8(argument));
        EXPECT_EQ(*command, expected) << c.exec;
    }
}

TEST(DesktopEntry, BadExecLinesAreRefused)
{
    // Parsing accepts all three lines; the refusal comes only when the command line is asked for.
    // The last one is nothing but %f, which with an empty file list leaves no program to run.
    for (const char* exec : { "", "\"unclosed", "%f" }) {
        const auto entry = DesktopEntry::fromData(QByteArray("[Desktop Entry]\nExec=") + exec + "\n", "/x.desktop");
        ASSERT_TRUE(entry);
        platform::Error error;
        EXPECT_FALSE(entry->commandLine({}, &error)) << exec;
        EXPECT_FALSE(error.localizedDescription().isEmpty());
    }
    // Without a [Desktop Entry] group there is no entry at all, whatever keys another group holds.
    EXPECT_FALSE(DesktopEntry::fromData("[Other]\nExec=x\n", "/x.desktop"));
}

TEST(DesktopEntry, OnlyTheMainGroupCountsAndEscapesAreUndone)
{
    // Three names compete: the one in the action group is passed over although it comes first, and
    // of the two in the main group the earlier wins. In the file it reads A\sB\\C, where \s is a
    // space and the double backslash a single one, giving "A B\C".
    const auto entry = DesktopEntry::fromData(
        "# c\n[Desktop Action New]\nName=Wrong\n[Desktop Entry]\nName=A\\sB\\\\C\nName=Second\n", "/x.desktop");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name(), "A B\\C");
}

TEST(DesktopEntry, FoundByFileIdHiddenOrFailingTryExecAreNotLaunched)
{
    writeEntry("org.example.Visible.desktop", "Exec=true\n");
    writeEntry("org/example/Nested.desktop", "Exec=true\n");
    writeEntry("org.example.Hidden.desktop", "Exec=true\nHidden=true\n");
    writeEntry("org.example.TryExec.desktop", "Exec=true\nTryExec=/nowhere/program\n");

    EXPECT_TRUE(DesktopEntry::findByFileId("org.example.Visible.desktop"));
    // Dashes in a file id may stand for folders: org-example-Nested.desktop is found as
    // org/example/Nested.desktop.
    EXPECT_TRUE(DesktopEntry::findByFileId("org-example-Nested.desktop"));
    // Hidden=true makes an existing file count as not there.
    EXPECT_FALSE(DesktopEntry::findByFileId("org.example.Hidden.desktop"));
    EXPECT_FALSE(DesktopEntry::findByFileId("../escape.desktop"));
    // A failing TryExec does not hide the entry from the lookup, unlike Hidden; it is the launch
    // below that refuses it.
    EXPECT_FALSE(DesktopEntry::findByFileId("org.example.TryExec.desktop")->tryExecSucceeds());

    platform::Error error;
    EXPECT_FALSE(DesktopLauncher::sharedLauncher().launchDesktopEntry("org.example.TryExec.desktop", {}, &error));
    EXPECT_FALSE(DesktopLauncher::sharedLauncher().launchDesktopEntry("org.example.Missing.desktop", {}, &error));
    EXPECT_FALSE(error.localizedDescription().isEmpty());
}

TEST(DesktopEntry, ATestEntryStartsItsProgram)
{
    const QString touch = QStandardPaths::findExecutable("touch");
    ASSERT_FALSE(touch.isEmpty());
    // The space in the name is deliberate. Were the path split, touch would create other files and
    // the marker would never appear.
    const QString marker = qEnvironmentVariable("XDG_DATA_HOME") + "/started marker";
    writeEntry("org.example.Touch.desktop", "Name=Touch\nTryExec=touch\nExec=touch %f\n");
    // No runner is replaced in this test, so touch really runs.
    ASSERT_TRUE(DesktopLauncher::sharedLauncher().launchDesktopEntry("org.example.Touch.desktop", { marker }));
    QElapsedTimer waited;
    waited.start();
    // The program runs on its own, so the marker may appear after the launch has returned. The
    // wait looks every 20 ms and gives up after 10 seconds.
    while (!QFileInfo::exists(marker) && waited.elapsed() < 10000)
        QThread::msleep(20);
    EXPECT_TRUE(QFileInfo::exists(marker));
}

TEST(MimeApps, DefaultsComeFromTheFirstListThatNamesAnInstalledEntry)
{
    writeEntry("org.example.Cards.desktop", "Exec=cards %f\n");
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    QDir().mkpath(config);
    // The first default has no entry file, so the lookup must pass over
    // org.example.Missing.desktop and settle on the second name, whose entry was written above.
    testing_support::writeBytes(config + "/mimeapps.list",
        "[Added Associations]\ntext/vcard=org.example.Other.desktop;\n"
        "[Default Applications]\ntext/vcard=org.example.Missing.desktop;org.example.Cards.desktop;\n");
    EXPECT_EQ(MimeApps::defaultApplication("text/vcard"), "org.example.Cards.desktop");
    EXPECT_EQ(MimeApps::defaultApplication("text/x-none"), "");
    // This only parses: both names come back in order without a check that they are installed, and
    // the last needs no closing semicolon.
    EXPECT_THAT(MimeApps::defaultsInList("[Default Applications]\na/b=x.desktop;y.desktop\n", "a/b"),
        ElementsAre("x.desktop", "y.desktop"));
}

TEST(MimeApps, SettingADefaultPutsTheEntryFirstAndKeepsTheRestOfTheList)
{
    // Each case pairs a list with the bytes expected after daymora.desktop becomes the default. A
    // missing group is added at the end after a blank line, and a missing type goes directly below
    // the group's header. Where the type has a line, the entry moves to the front without being
    // listed twice, so other.desktop;daymora.desktop; turns into daymora.desktop;other.desktop;
    // and the old default stays as the next choice.
    const struct {
        const char* what;
        QByteArray before;
        QByteArray after;
    } cases[] = {
        { "no list", "", "[Default Applications]\nx-scheme-handler/webcal=daymora.desktop;\n" },
        { "other groups only", "[Added Associations]\na/b=x.desktop;\n",
            "[Added Associations]\na/b=x.desktop;\n\n[Default Applications]\nx-scheme-handler/webcal=daymora.desktop;\n" },
        { "another default", "[Default Applications]\nx-scheme-handler/webcal=other.desktop;daymora.desktop;\na/b=x.desktop;\n",
            "[Default Applications]\nx-scheme-handler/webcal=daymora.desktop;other.desktop;\na/b=x.desktop;\n" },
        { "group without the type", "[Default Applications]\na/b=x.desktop;\n[Removed Associations]\nc/d=y.desktop;\n",
            "[Default Applications]\nx-scheme-handler/webcal=daymora.desktop;\na/b=x.desktop;\n[Removed Associations]\nc/d=y.desktop;\n" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(MimeApps::listWithDefault(c.before, "x-scheme-handler/webcal", "daymora.desktop"), c.after) << c.what;

    // The lookups below return only installed entries, so this one needs a file.
    writeEntry("daymora.desktop", "Exec=daymora %u\n");
    const QString list = qEnvironmentVariable("XDG_CONFIG_HOME") + "/mimeapps.list";
    // Another test here writes the same list, and the exact comparison below needs to start from
    // none.
    QFile::remove(list);
    ASSERT_TRUE(MimeApps::setDefaultApplication("x-scheme-handler/webcal", "daymora.desktop"));
    // Setting the same default again must succeed and leave a single name on the line.
    ASSERT_TRUE(MimeApps::setDefaultApplication("x-scheme-handler/webcal", "daymora.desktop"));
    ASSERT_TRUE(MimeApps::setDefaultApplication("x-scheme-handler/daymora", "daymora.desktop"));
    EXPECT_EQ(MimeApps::defaultApplication("x-scheme-handler/webcal"), "daymora.desktop");
    EXPECT_EQ(MimeApps::defaultApplication("x-scheme-handler/daymora"), "daymora.desktop");
    // The scheme set last stands first, because a new type is inserted right under the group
    // header.
    EXPECT_EQ(testing_support::readBytes(list),
        "[Default Applications]\nx-scheme-handler/daymora=daymora.desktop;\nx-scheme-handler/webcal=daymora.desktop;\n");

    // The id is written into a line of the list, so it may hold no path, equals sign or line
    // break. The last one would otherwise start a group of its own.
    for (const char* bad : { "", "../x.desktop", "a=b.desktop", "x.desktop\n[Evil]" })
        EXPECT_FALSE(MimeApps::setDefaultApplication("x-scheme-handler/webcal", bad)) << bad;
    // The same holds for the type, which becomes the key of that line.
    EXPECT_FALSE(MimeApps::setDefaultApplication("a/b\n[Evil]", "daymora.desktop"));
}

TEST(DesktopEntryInstaller, CopiesTheStagedEntryOnlyWhenNoDataFolderHasOne)
{
    // The process id keeps test runs that go on at the same time out of each other's staging
    // folder.
    const QString staged = QDir(QDir::tempPath()).filePath("staged-applications-" + QString::number(QCoreApplication::applicationPid()));
    QDir().mkpath(staged);
    const QString entry = staged + "/org.example.Staged.desktop";
    testing_support::writeBytes(entry, "[Desktop Entry]\nType=Application\nName=Staged\nExec=staged %u\n");
    const QString installed = applicationsFolder() + "/org.example.Staged.desktop";
    // A copy left by an earlier run would make the first call below succeed without copying
    // anything.
    QFile::remove(installed);

    ASSERT_TRUE(platform::installDesktopEntryIfMissing(entry));
    EXPECT_EQ(testing_support::readBytes(installed), testing_support::readBytes(entry));
    // One installed already stays as the user or the package left it.
    testing_support::writeBytes(installed, "[Desktop Entry]\nType=Application\nName=Mine\nExec=mine\n");
    // Finding an entry in place counts as success, so the return value alone does not tell whether
    // a copy was made. The differing name does: an overwrite would bring back "Staged".
    ASSERT_TRUE(platform::installDesktopEntryIfMissing(entry));
    EXPECT_EQ(DesktopEntry::fromFile(installed)->name(), "Mine");

    // The staged file has no [Desktop Entry] group. It must be refused before anything reaches the
    // applications folder.
    testing_support::writeBytes(staged + "/broken.desktop", "not an entry\n");
    EXPECT_FALSE(platform::installDesktopEntryIfMissing(staged + "/broken.desktop"));
    EXPECT_FALSE(QFileInfo::exists(applicationsFolder() + "/broken.desktop"));
    QDir(staged).removeRecursively();
}
