/*
 * Moves a folder and files to the trash and checks what arrives there. The trash keeps the items
 * under files and a matching .trashinfo record for each under info, telling where the item came
 * from and when it was deleted. The expected names hold only if the trash has no items of these
 * names beforehand.
 */
#include "platform/workspace/Workspace.h"

#include "testing/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

using platform::Workspace;

TEST(Workspace, RecyclesSeveralPathsAndTellsWhichFailed)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/recycle";
    ASSERT_TRUE(QDir().mkpath(folder + "/Kit.vellumark/Images"));
    testing_support::writeBytes(folder + "/Kit.vellumark/contents.xml", "kit");
    testing_support::writeBytes(folder + "/note.txt", "first");

    // The missing path stands in the middle on purpose: its failure must not keep note.txt after
    // it from being recycled.
    const QStringList failed = Workspace::sharedWorkspace().recycle(
        { folder + "/Kit.vellumark", folder + "/missing", folder + "/note.txt" });
    EXPECT_EQ(failed, QStringList { folder + "/missing" });
    EXPECT_FALSE(QFileInfo::exists(folder + "/Kit.vellumark"));
    const QString trash = Workspace::trashFolder();
    EXPECT_EQ(testing_support::readBytes(trash + "/files/Kit.vellumark/contents.xml"), "kit");
    const QByteArray info = testing_support::readBytes(trash + "/info/Kit.vellumark.trashinfo");
    EXPECT_TRUE(info.startsWith("[Trash Info]\nPath=")) << info.toStdString();
    EXPECT_TRUE(info.contains("/recycle/Kit.vellumark\nDeletionDate="));

    // A second item of the same name gets a name of its own.
    testing_support::writeBytes(folder + "/note.txt", "second");
    EXPECT_TRUE(Workspace::sharedWorkspace().recycle({ folder + "/note.txt" }).isEmpty());
    // The earlier item keeps its name and content. The newcomer becomes note.txt.2, and its record
    // takes the same number so that the two still match.
    EXPECT_EQ(testing_support::readBytes(trash + "/files/note.txt"), "first");
    EXPECT_EQ(testing_support::readBytes(trash + "/files/note.txt.2"), "second");
    EXPECT_TRUE(QFileInfo::exists(trash + "/info/note.txt.2.trashinfo"));
}
