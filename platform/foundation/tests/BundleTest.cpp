/*
 * Checks how a Bundle derives its resource folder from a name and an executable folder, finds
 * files and reads its information dictionary. Most tests use a staged tree of bin, libexec and
 * share folders; the last one uses the running test program and replaces the process-wide main
 * bundle for a while.
 */
#include "platform/foundation/Bundle.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {
namespace {

const QString stage = QStringLiteral(SUITE_TEST_DATA_DIR "/stage");

TEST(Bundle, FindsResourcesBesideTheExecutableFolder)
{
    const Bundle bundle(QStringLiteral("Sample"), stage + QStringLiteral("/bin"));
    const QString resources = stage + QStringLiteral("/share/Sample");
    EXPECT_EQ(bundle.resourcePath(), resources);
    EXPECT_EQ(bundle.pathForResource(QStringLiteral("DialogStrings"), QStringLiteral("strings")),
        resources + QStringLiteral("/DialogStrings.strings"));
    EXPECT_EQ(bundle.pathForResource(QStringLiteral("Readme.txt"), QString(), QStringLiteral("Images")),
        resources + QStringLiteral("/Images/Readme.txt"));
    // The file found above in Images is not found without naming that folder: lookup does not
    // descend into subfolders, and a miss gives an empty string.
    EXPECT_EQ(bundle.pathForResource(QStringLiteral("Readme"), QStringLiteral("txt")), QString());
    EXPECT_EQ(bundle.pathForResource(QStringLiteral("Missing"), QStringLiteral("png")), QString());
}

TEST(Bundle, ProgramsOneLevelDeeperFindTheSameResources)
{
    // This folder lies two levels below the stage instead of one, yet must lead to the same share
    // folder.
    const Bundle bundle(QStringLiteral("Sample"), stage + QStringLiteral("/libexec/Organizer"));
    EXPECT_EQ(bundle.resourcePath(), stage + QStringLiteral("/share/Sample"));
    const Bundle missing(QStringLiteral("Absent"), stage + QStringLiteral("/bin"));
    EXPECT_EQ(missing.resourcePath(), stage + QStringLiteral("/share/Absent"));
}

TEST(Bundle, ReadsItsInformation)
{
    const Bundle bundle = Bundle::withPath(stage + QStringLiteral("/share/Sample"));
    EXPECT_EQ(bundle.bundleIdentifier(), QStringLiteral("com.example.Sample"));
    EXPECT_EQ(bundle.objectForInfoDictionaryKey(QStringLiteral("CFBundleShortVersionString")).toString(),
        QStringLiteral("1.2"));
    // A folder without information gives an empty dictionary and identifier rather than a failure.
    EXPECT_TRUE(Bundle::withPath(stage).infoDictionary().isEmpty());
    EXPECT_TRUE(Bundle::withPath(stage).bundleIdentifier().isEmpty());
}

TEST(Bundle, MainBundleIsNamedAfterTheProgramAndReplaceable)
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    // A program at /opt/bin/tool gives /opt/bin/../share/tool, which cleans up to /opt/share/tool.
    EXPECT_EQ(Bundle::mainBundle().resourcePath(),
        QDir::cleanPath(program.path() + QStringLiteral("/../share/") + program.fileName()));

    // Keeps a copy to put back at the end, since other tests in the process share the main bundle.
    const Bundle saved = Bundle::mainBundle();
    Bundle::setMainBundle(Bundle::withPath(stage + QStringLiteral("/share/Sample")));
    EXPECT_EQ(Bundle::mainBundle().bundleIdentifier(), QStringLiteral("com.example.Sample"));
    Bundle::setMainBundle(saved);
    EXPECT_EQ(Bundle::mainBundle().resourcePath(), saved.resourcePath());
}

} // namespace
} // namespace platform
