/*
 * Checks that login items are kept as desktop entries in the autostart folder under
 * XDG_CONFIG_HOME, one file per id. The first test takes one item through adding, reading back and
 * removal, and the second tries ids and programs that must be refused. The folder listing is
 * compared exactly, so the autostart folder has to be empty at the start.
 */
#include "platform/workspace/LoginItems.h"

#include "platform/workspace/DesktopEntry.h"

#include "testing/TestFiles.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using platform::LoginItems;

TEST(LoginItems, AddedOnceUnderTheirIdStartTheProgramAndGoAgain)
{
    const QString id = "org.example.Alarms.desktop";
    EXPECT_EQ(LoginItems::autostartFolder(), qEnvironmentVariable("XDG_CONFIG_HOME") + "/autostart");
    EXPECT_FALSE(LoginItems::isPresent(id));
    ASSERT_TRUE(LoginItems::add(id, "/opt/suite/libexec/Daymora/Chime well", "Alarms", false));
    // Adding again under the same id succeeds and replaces or keeps the one file; the listing
    // below would show a second.
    ASSERT_TRUE(LoginItems::add(id, "/opt/suite/libexec/Daymora/Chime well", "Alarms", false));
    EXPECT_TRUE(LoginItems::isPresent(id));
    EXPECT_EQ(QDir(LoginItems::autostartFolder()).entryList(QDir::Files), QStringList { id });

    const auto entry = platform::DesktopEntry::fromFile(LoginItems::autostartFolder() + "/" + id);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name(), "Alarms");
    // The program path holds a space. It must be quoted in the Exec line to come back as one
    // argument.
    EXPECT_EQ(*entry->commandLine({}), QStringList { "/opt/suite/libexec/Daymora/Chime well" });

    // An entry the user switched off is not present.
    testing_support::writeBytes(LoginItems::autostartFolder() + "/off.desktop",
        "[Desktop Entry]\nType=Application\nExec=/bin/true\nHidden=true\n");
    EXPECT_FALSE(LoginItems::isPresent("off.desktop"));

    ASSERT_TRUE(LoginItems::remove(id));
    EXPECT_FALSE(LoginItems::isPresent(id));
    // Removing an item that is already gone counts as success.
    EXPECT_TRUE(LoginItems::remove(id));
}

TEST(LoginItems, IdsAndProgramsThatCouldEscapeAreRefused)
{
    // An id must be a bare file name with something before its .desktop ending. Adding, removing
    // and asking all apply this rule.
    for (const char* id : { "", ".desktop", "../x.desktop", "a/b.desktop", "plain" }) {
        platform::Error error;
        EXPECT_FALSE(LoginItems::add(id, "/bin/true", "X", false, &error)) << id;
        EXPECT_FALSE(error.isNull());
        EXPECT_FALSE(LoginItems::remove(id)) << id;
        EXPECT_FALSE(LoginItems::isPresent(id)) << id;
    }
    EXPECT_FALSE(LoginItems::add("x.desktop", "relative/program", "X", false));
    // A line break in the program would add a second Exec line to the entry.
    EXPECT_FALSE(LoginItems::add("x.desktop", "/bin/true\nExec=/bin/evil", "X", false));
    EXPECT_FALSE(QFileInfo::exists(LoginItems::autostartFolder() + "/x.desktop"));
}
