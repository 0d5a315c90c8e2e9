/*
 * Builds small design trees in a temporary folder and checks what the rbtemplates functions find
 * in them. The first test turns label dimensions into a size folder name, which is the folder
 * level that templateFolders later matches. The fixture tests then go down the same path as a
 * caller: templateFolders picks the folders for a size and project, templatesInFolder lists the
 * designs in one of them, and templateThumbnail reads the picture out of a design. Symbolic links
 * are planted at several levels, and none of them may be followed.
 */
#include "labelora/shell/RBTemplateFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(RBTemplateFolders, SizeFolderNames)
{
    struct Case {
        const char* width;
        const char* height;
        const char* paper;
        const char* name;
    };
    // Trailing zeros go and a missing leading zero is added, so ".50" becomes 0.5. The third case
    // pins a different precision for the two sides: the same 1.3333 stays 1.3333 as the width but
    // is cut to 1.333 as the height. A4 paper switches the unit to mm.
    const Case cases[] = {
        { "2.625", "1.00", "Letter", "2.625x1 in" },
        { "4", ".50", "Letter", "4x0.5 in" },
        { "1.3333", "1.3333", "Letter", "1.3333x1.333 in" },
        { "70.0", "37.0", "A4", "70x37 mm" },
        { "100", "50", "A4", "100x50 mm" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(rbtemplates::sizeFolderName(
                      { { "labelWidth", c.width }, { "labelHeight", c.height }, { "paperSize", c.paper } }),
            c.name);
}

class DesignsTree : public ::testing::Test {
protected:
    // Designs are folders, so even the names ending in .quomlb are created as directories,
    // together with their parents.
    QString make(const QString& relative)
    {
        const QString path = _dir.filePath(relative);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }
    QTemporaryDir _dir;
};

TEST_F(DesignsTree, FindsTemplateFoldersOfTheSizeAndProjectWithoutFollowingLinks)
{
    make("Group B/Address Labels/2.625x1 in/Holiday/Snow.quomlb");
    make("Group B/Address Labels/2.625x1 in/Holiday/Sub/Deep.quomlb");
    make("Group A/Address Labels/2.625x1 in/business/Plain.quomlb");
    make("Group A/Address Labels/2.625x1 in/.hidden/Secret.quomlb");
    make("Group A/Name Badge Labels/2.625x1 in/Badges/Badge.quomlb");
    make("Group A/Address Labels/4x2 in/Other/Big.quomlb");
    // Points back up into the tree that holds other matching folders, so following it would add
    // foreign designs to Holiday's list.
    QFile::link(_dir.filePath("Group A"), _dir.filePath("Group B/Address Labels/2.625x1 in/Holiday/Loop"));
    QFile::link(_dir.filePath("Group A"), _dir.filePath("Linked Group"));

    const QStringList folders
        = rbtemplates::templateFolders(_dir.path(), "Address Labels", false, "2.625x1 in");
    QStringList names;
    for (const QString& f : folders)
        names.append(QFileInfo(f).fileName());
    // A case-sensitive sort by name would put "Holiday" first, as capital letters sort before
    // small ones.
    EXPECT_EQ(names, QStringList({ "business", "Holiday" }));
    // With an empty project and the flag set, the folders of the size count in both projects:
    // business, Holiday and Badges. The 4x2 in folder and .hidden stay out.
    EXPECT_EQ(rbtemplates::templateFolders(_dir.path(), "", true, "2.625x1 in").size(), 3);

    QStringList templates;
    for (const QString& t : rbtemplates::templatesInFolder(folders[1]))
        templates.append(QFileInfo(t).fileName());
    EXPECT_EQ(templates, QStringList({ "Snow.quomlb", "Deep.quomlb" })); // depth first, the link skipped
    EXPECT_TRUE(rbtemplates::templateFolders(_dir.path() + "/missing", "Address Labels", false, "2.625x1 in")
                    .isEmpty());
}

TEST_F(DesignsTree, ThumbnailsOnlyFromRegularFilesAtABoundedSize)
{
    const QString package = make("A.quomlb");
    QImage big(2000, 1000, QImage::Format_RGB32);
    big.fill(Qt::red);
    ASSERT_TRUE(big.save(package + "/Preview.jpg"));
    // The longer side is brought to 120 and the shape is kept: 2000x1000 becomes 120x60.
    const QImage thumbnail = rbtemplates::templateThumbnail(package);
    EXPECT_EQ(thumbnail.size(), QSize(120, 60));

    const QString linked = make("B.quomlb");
    QFile::link(package + "/Preview.jpg", linked + "/Preview120.jpg");
    EXPECT_TRUE(rbtemplates::templateThumbnail(linked).isNull());
    // Here the preview name belongs to a directory, which must give a null image just like a link
    // or a missing preview.
    make("C.quomlb/Preview120.jpg");
    EXPECT_TRUE(rbtemplates::templateThumbnail(_dir.filePath("C.quomlb")).isNull());
    EXPECT_TRUE(rbtemplates::templateThumbnail(make("D.quomlb")).isNull());
}

} // namespace
