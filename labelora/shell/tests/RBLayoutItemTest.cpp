/*
 * Checks the tree of layout folders against a real folder structure in a temporary directory. An
 * item lists its sub-folders once, leaving out hidden folders, packages and links, and reports -1
 * children when it is a leaf.
 */
#include "labelora/shell/RBLayoutItem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(RBLayoutItem, ListsRealSubFoldersOnceWithoutLinksOrPackages)
{
    QTemporaryDir dir;
    for (const char* path : { "Set/Winter/Snow", "Set/autumn", "Set/.hidden", "Set/Card.quomlb/Inside" })
        ASSERT_TRUE(QDir().mkpath(dir.filePath(path)));
    // This link points back to the top folder, so following it would make the tree endless.
    ASSERT_TRUE(QFile::link(dir.filePath("Set"), dir.filePath("Set/Winter/Loop")));

    RBLayoutItem top(dir.filePath("Set"), nullptr);
    EXPECT_EQ(top.relativePath(), dir.filePath("Set"));
    ASSERT_EQ(top.numberOfChildren(), 2);
    // Either order of the two children is accepted, so Winter is looked up first and autumn is the
    // other one.
    const int w = top.childAtIndex(0)->relativePath() == "Winter" ? 0 : 1;
    RBLayoutItem* winter = top.childAtIndex(w);
    RBLayoutItem* autumn = top.childAtIndex(1 - w);
    EXPECT_EQ(winter->relativePath(), "Winter");
    EXPECT_EQ(winter->fullPath(), dir.filePath("Set/Winter"));
    EXPECT_EQ(winter->parent(), &top);
    ASSERT_EQ(winter->numberOfChildren(), 1); // the link back is no entry
    EXPECT_EQ(winter->childAtIndex(0)->numberOfChildren(), -1);
    // An index past the last child gives null.
    EXPECT_EQ(top.childAtIndex(5), nullptr);

    // Listed once: a folder made later does not appear.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("Set/Later")));
    EXPECT_EQ(top.numberOfChildren(), 2);
    EXPECT_TRUE(compareLayoutItems(*autumn, *winter)); // ignoring case
    EXPECT_FALSE(compareLayoutItems(*winter, *autumn));
}

TEST(RBLayoutItem, AMissingFolderIsALeaf)
{
    RBLayoutItem item("/nonexistent/folder", nullptr);
    // A folder that does not exist gives the same -1 as one without sub-folders.
    EXPECT_EQ(item.numberOfChildren(), -1);
}

} // namespace
