/*
 * Checks how themes are found in the bundled and the user's folders, how a theme falls back when
 * its files are bad, and how a block view takes over the colours. The fixture points the framework
 * at the card resources, then empties the user's theme folder before and after each test. The
 * tests write theme folders and files there and read them back by name through LWTheme.
 */
#include "frameworks/QKDataModelGUI/LWBlockView.h"
#include "frameworks/QKDataModelGUI/LWFrameworkBundle.h"
#include "frameworks/QKDataModelGUI/LWTheme.h"

#include "platform/foundation/StandardFolders.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class Themes : public ::testing::Test {
protected:
    void SetUp() override
    {
        lwSetFrameworkBundle(platform::Bundle::withPath(QStringLiteral(CARD_RESOURCES)));
        // The user's folder is expected to be the last in the list, and it is deleted with all its
        // contents. If the order of the folders changes, this line has to change with it.
        user = LWTheme::pathsToThemesFolders().last();
        QDir(user).removeRecursively();
        QDir().mkpath(user);
    }
    void TearDown() override { QDir(user).removeRecursively(); }

    void write(const QString& path, const QByteArray& data)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // A failed assertion returns only from this helper; the test that called it goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

    QString user;
};

// The colour is valid but the picture it names is written as junk below, so a single bad picture
// can be told apart from a bad theme.
const QByteArray plistWithPicture = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>FieldFontColor</key><string>#123456</string>
<key>PersonPlaceholder</key><string>broken.png</string>
</dict></plist>)";

} // namespace

TEST_F(Themes, TheBundlesThemesThenTheUsersEachNameOnce)
{
    // A bundled theme has this name too, and the list must show it once.
    QDir().mkpath(user + "/Minimalist Card");
    QDir().mkpath(user + "/.secret");
    QDir().mkpath(user + "/Mine");
    const QStringList names = LWTheme::themeNames();
    EXPECT_EQ(names.count("Minimalist Card"), 1);
    EXPECT_TRUE(names.contains("Slate"));
    EXPECT_TRUE(names.contains("Mine"));
    EXPECT_FALSE(names.contains(".secret"));
    EXPECT_EQ(LWTheme::pathsToThemesFolders().first(), QString(CARD_RESOURCES) + "/Themes");
}

TEST_F(Themes, BundledThemesReadTheirColours)
{
    const LWTheme slate("Slate");
    EXPECT_FALSE(slate.isDefault());
    EXPECT_EQ(slate.backgroundColor(), QColor("#3A4550"));
    EXPECT_EQ(slate.summaryFontColor(), QColor("#2E5A88"));
    const LWTheme minimalist("Minimalist Card");
    EXPECT_FALSE(minimalist.isDefault());
    // A colour the theme does not give comes back as an invalid QColor, so callers have to test it
    // before use.
    EXPECT_FALSE(minimalist.summaryFontColor().isValid());
    const LWTheme standard("");
    EXPECT_TRUE(standard.isDefault());
    EXPECT_EQ(standard.backgroundColor(), QColor(Qt::white));
}

TEST_F(Themes, BadThemesFallBackToTheDefaultAndBadPicturesToThePlaceholder)
{
    const LWTheme standard("");
    // The folder exists, so the name can be found, but without a plist the default theme is used.
    QDir().mkpath(user + "/Empty"); // no plist
    EXPECT_TRUE(LWTheme("Empty").isDefault());
    EXPECT_TRUE(LWTheme("Nowhere").isDefault());
    write(user + "/Garbage/Theme.plist", "not a property list <<<");
    EXPECT_TRUE(LWTheme("Garbage").isDefault());
    write(user + "/Pictures/Theme.plist", plistWithPicture);
    write(user + "/Pictures/broken.png", "not a picture");
    const LWTheme pictures("Pictures");
    EXPECT_FALSE(pictures.isDefault());
    EXPECT_EQ(pictures.fieldFontColor(), QColor("#123456"));
    EXPECT_EQ(pictures.personPlaceholderImage(), standard.personPlaceholderImage());
    // A theme name cannot reach outside the theme folders.
    EXPECT_TRUE(LWTheme("../../etc").isDefault());
}

TEST_F(Themes, BlocksTakeTheThemesColours)
{
    LWBlockView block;
    block.resize(200, 60);
    block.applyTheme(LWTheme("Slate"));
    EXPECT_EQ(block.palette().color(QPalette::Text), QColor("#FFFFFF"));
    // The point lies near the bottom right corner of the 200 by 60 block. Grabbing renders the
    // widget although it was never shown.
    EXPECT_EQ(block.grab().toImage().pixelColor(190, 55), QColor("#4A5764"));
    // White field text needs the block's dark colour under it; disabled text is dimmed.
    EXPECT_EQ(block.palette().color(QPalette::Base), QColor("#4A5764"));
    EXPECT_NE(block.palette().color(QPalette::Disabled, QPalette::Text), QColor("#FFFFFF"));
    // The default theme is applied to the same block, so it must also undo the dark base left by
    // Slate.
    block.applyTheme(LWTheme());
    EXPECT_EQ(block.palette().color(QPalette::Base), QColor(Qt::white)) << "dark text keeps white fields";
}
