/*
 * Converts old .quomh design folders inside a temporary designs folder and checks the names,
 * previews and settings that result. The fixture writes the designs, redirects the global designs
 * path to them and answers the question that the conversion asks. One call of
 * updateVersion1TemplateFiles then runs the whole path: look for old designs, ask, rename, shrink
 * the previews and ask for a new document through the callback. The designs path and the setting
 * are process-wide, so they are put back after each test.
 */
#include "labelora/shell/RBSettings.h"
#include "labelora/shell/RBVersion1Designs.h"

#include "platform/appkit/Alert.h"
#include "platform/foundation/UserDefaults.h"

#include "testing/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Holds the temporary designs folder and counts the questions and the new documents. The responder
// reads convertNow when the question comes, so a test can set it after SetUp. The conversion
// object reports a new document through its callback, which only counts here.
class Version1Test : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        _previousDesigns = RBDesignsFolderPath;
        RBDesignsFolderPath = folder.path() + "/";
        // The conversion clears this setting once there is nothing more to ask, so each test
        // starts with it turned on.
        defaults.setBool(true, "Check For Version 1 Files");
        _previousResponder = platform::Alert::setResponderForTesting([this](platform::Alert&) {
            ++questions;
            return qint64(convertNow ? platform::AlertFirstButtonReturn : platform::AlertSecondButtonReturn);
        });
    }
    void TearDown() override
    {
        platform::Alert::setResponderForTesting(_previousResponder);
        RBDesignsFolderPath = _previousDesigns;
        defaults.removeObjectForKey("Check For Version 1 Files");
    }

    // Writes an old or new design as a folder with a contents.xml, and adds a plain red preview if
    // a name is given.
    QString design(const QString& relative, const QString& previewName = {}, QSize previewSize = {})
    {
        const QString path = folder.filePath(relative);
        QDir().mkpath(path);
        testing_support::writeBytes(path + "/contents.xml", "<design/>");
        if (!previewName.isEmpty()) {
            QImage image(previewSize, QImage::Format_RGB32);
            image.fill(Qt::red);
            // Qt reads GIF but cannot write it, so a .gif preview holds PNG bytes under that name.
            // Such a picture can still be loaded when the reader goes by the content.
            image.save(path + "/" + previewName, previewName.endsWith("gif") ? "png" : "jpeg");
        }
        return path;
    }
    bool exists(const QString& relative) const { return QFileInfo::exists(folder.filePath(relative)); }
    QSize previewSize(const QString& relative) const
    {
        // Reads the size from the image header; a missing or unreadable file gives an invalid
        // size, which matches no expected value.
        return QImageReader(folder.filePath(relative)).size();
    }

    QTemporaryDir folder;
    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    int questions = 0;
    int newDocuments = 0;
    bool convertNow = true;
    RBVersion1Designs conversion { [this] { ++newDocuments; } };

private:
    QString _previousDesigns;
    platform::Alert::Responder _previousResponder;
};

} // namespace

TEST(RBVersion1Designs, PreviewSizes)
{
    struct Case {
        QSize from;
        QSize to;
    };
    // The longer side is limited to 120 and the shape is kept: 100x300 is scaled by 0.4 to 40x120.
    // Smaller pictures are not enlarged, and a side never drops to zero: 1000x1 would be 0.12 high
    // and becomes 1.
    const Case cases[] = { { { 240, 160 }, { 120, 80 } }, { { 100, 300 }, { 40, 120 } },
        { { 120, 120 }, { 120, 120 } }, { { 50, 20 }, { 50, 20 } }, { { 1000, 1 }, { 120, 1 } } };
    for (const Case& c : cases)
        EXPECT_EQ(RBVersion1Designs::convertedPreviewSize(c.from), c.to);
}

TEST_F(Version1Test, DesignsGetTheExtensionOfTheirKindAndASmallerPreview)
{
    // In "Matched Sets" the end of the design's own name decides the kind, so Label, Envelope and
    // Letterhead give .quomlb, .quomev and .quompg. Elsewhere the folder below the top level
    // decides, even for a design nested deeper inside it.
    design("Matched Sets/Party Label.quomh", "Preview.gif", { 240, 160 });
    design("Matched Sets/Party Envelope.quomh");
    design("Matched Sets/Party Letterhead.quomh", "Preview.jpg", { 120, 120 });
    design("Business/Contact Lists/Phone.quomh");
    design("Business/Envelopes/Plain.quomh");
    design("Business/Labels/Nested/Deep.quomh", "Preview.jpg", { 100, 300 });
    design("Business/Direct.quomh");

    conversion.updateVersion1TemplateFiles();
    // One question covers the whole tree, and the new document comes once after it, not once per
    // design.
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(newDocuments, 1);
    EXPECT_FALSE(defaults.boolForKey("Check For Version 1 Files"));

    EXPECT_TRUE(exists("Matched Sets/Party Label.quomlb"));
    EXPECT_FALSE(exists("Matched Sets/Party Label.quomlb/Preview.gif"));
    EXPECT_EQ(previewSize("Matched Sets/Party Label.quomlb/Preview.jpg"), QSize(120, 80));
    EXPECT_TRUE(exists("Matched Sets/Party Envelope.quomev"));
    EXPECT_EQ(previewSize("Matched Sets/Party Letterhead.quompg/Preview.jpg"), QSize(120, 120));
    EXPECT_TRUE(exists("Business/Contact Lists/Phone.quomcl"));
    EXPECT_TRUE(exists("Business/Envelopes/Plain.quomev"));
    EXPECT_EQ(previewSize("Business/Labels/Nested/Deep.quomlb/Preview.jpg"), QSize(40, 120));
    EXPECT_TRUE(exists("Business/Labels/Nested/Deep.quomlb/contents.xml"));
    // Designs directly inside a top-level folder other than "Matched Sets" stay.
    EXPECT_TRUE(exists("Business/Direct.quomh"));
    // No temporary preview is left behind.
    EXPECT_EQ(QDir(folder.filePath("Matched Sets/Party Label.quomlb")).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// After "later" the old design keeps its name and preview, and the setting stays on so the
// question returns. The designs path moves away from the tested folder for now, but it still has
// to end in a slash.
TEST_F(Version1Test, ConvertLaterChangesNothingAndAsksAgainNextTime)
{
    design("Matched Sets/Party Label.quomh", "Preview.gif", { 240, 160 });
    convertNow = false;
    conversion.updateVersion1TemplateFiles();
    EXPECT_TRUE(exists("Matched Sets/Party Label.quomh/Preview.gif"));
    EXPECT_EQ(newDocuments, 1);
    EXPECT_TRUE(defaults.boolForKey("Check For Version 1 Files"));
    EXPECT_NE(RBDesignsFolderPath, folder.path() + "/");
    EXPECT_TRUE(RBDesignsFolderPath.endsWith("/"));
}

// With no old design in the tree there is nothing to ask, and the setting is cleared so that later
// starts skip the search.
TEST_F(Version1Test, NoVersion1DesignsAsksNothing)
{
    design("Matched Sets/Party.quomlb");
    conversion.updateVersion1TemplateFiles();
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(newDocuments, 1);
    EXPECT_FALSE(defaults.boolForKey("Check For Version 1 Files"));
}

TEST_F(Version1Test, LinksAreNotFollowedAndATakenNameLeavesTheDesign)
{
    QTemporaryDir outside;
    QDir().mkpath(outside.filePath("Elsewhere/Secret.quomh"));
    QDir().mkpath(folder.filePath("Business"));
    ASSERT_TRUE(QFile::link(outside.filePath("Elsewhere"), folder.filePath("Business/Linked")));
    design("Business/Labels/Taken.quomh", "Preview.gif", { 240, 160 });
    // The target name already exists, so renaming Taken.quomh would collide with another design.
    design("Business/Labels/Taken.quomlb");

    conversion.updateVersion1TemplateFiles();
    EXPECT_TRUE(QFileInfo::exists(outside.filePath("Elsewhere/Secret.quomh")));
    EXPECT_TRUE(exists("Business/Labels/Taken.quomh/Preview.gif"));
    // The two files are contents.xml and the GIF preview; a half-made JPEG from the abandoned
    // conversion would be a third.
    EXPECT_EQ(QDir(folder.filePath("Business/Labels/Taken.quomh")).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// A folder that is not there says nothing about old designs, so the setting must survive for the
// next start, and no document is asked for.
TEST_F(Version1Test, AMissingDesignsFolderKeepsTheSetting)
{
    RBDesignsFolderPath = folder.filePath("missing/");
    conversion.updateVersion1TemplateFiles();
    EXPECT_TRUE(defaults.boolForKey("Check For Version 1 Files"));
    EXPECT_EQ(newDocuments, 0);
}
