// The design area exported through the renderer: one label of a sheet at its
// own size, bitmaps at the chosen resolution, and nothing left of a failure.
#include "labelora/output/tests/RBMergeTestSupport.h"

#include "labelora/model/tests/RBGraphicTestSupport.h"
#include "labelora/output/RBDesignAreaExport.h"

#include "platform/appkit/PrintInfo.h"
#include "platform/foundation/NotificationCenter.h"

#include <QImage>
#include <QImageReader>

#include <poppler/qt6/poppler-qt6.h>

using namespace merge_test;

namespace {

// Adds to the merge fixture a sheet of labels with one red square, a folder for the exported files
// and known values for two process-wide things: the standard user defaults and RBCurrentImageDPI.
// Those two outlive the fixture, so TearDown has to put them back for the tests that follow.
class DesignAreaExport : public MergeTest {
protected:
    void SetUp() override
    {
        MergeTest::SetUp();
        ASSERT_TRUE(_exports.isValid());
        // 150 differs from both the 72 set here for the screen and the 300 chosen by the bitmap
        // test, so a recorded resolution tells which of the three was used.
        settings.setInteger(150, "Print Quality");
        settings.setBool(false, "Draw Label Outlines");
        _savedImageDPI = RBCurrentImageDPI;
        RBCurrentImageDPI = 72;
        // A sheet of 252 x 144 point labels with margins: the export shows the first label alone.
        document.dimensionInfo() = QVariantMap { { "documentType", 1 }, { "labelWidth", 252.0 },
            { "labelHeight", 144.0 }, { "topMargin", 36.0 }, { "leftMargin", 18.0 }, { "hLabelSpace", 9.0 },
            { "vLabelSpace", 0.0 }, { "numRows", 5 }, { "numColumns", 2 }, { "startLabel", 1 },
            { "labelDirection", 1 } };
        document.setImportTextArray(QStringList { "R0", "R1" }, 1);
        document.insertGraphic(graphic_test::filledSquare(QRectF(0, 0, 36, 36), platform::Color::redColor()), 0, 1, 0);
    }
    void TearDown() override
    {
        // These keys live in the standard defaults, not in the fixture's own defaults member, so
        // MergeTest's SetUp would not remove them.
        settings.removeObjectForKey("Print Quality");
        settings.removeObjectForKey("Draw Label Outlines");
        RBCurrentImageDPI = _savedImageDPI;
        MergeTest::TearDown();
    }

    QString path(const QString& name) const { return QDir(_exports.path()).filePath(name); }
    // Hidden files are listed too, so a temporary dot file left beside an export would show up.
    // The names come sorted, as QDir does by default.
    QStringList files() const { return QDir(_exports.path()).entryList(QDir::Files | QDir::Hidden); }

    platform::UserDefaults& settings = platform::UserDefaults::standardUserDefaults();
    QTemporaryDir _exports;
    qint64 _savedImageDPI = 0;
};

TEST_F(DesignAreaExport, BitmapsOfALabelAreRasterisedAtTheResolutionAndRecordIt)
{
    // The paper size is copied as a value beside the reference, because the same print info could
    // come back with changed contents.
    const platform::PrintInfoRef infoBefore = document.printInfo();
    const QSizeF paperBefore = infoBefore->paperSize();
    QList<qint64> resolutionsDrawn;
    platform::ScopedObserver observer;
    // The lambda reads the global at the moment of the notification, so the list holds the
    // resolutions in the order they were in force.
    observer.observe(RBImageQualityChanged, nullptr,
        [&](const platform::Notification&) { resolutionsDrawn.append(RBCurrentImageDPI); });
    struct Case {
        RBExportChoice::Format format;
        const char* name;
        const char* encoding;
    };
    for (const Case& c : { Case { RBExportChoice::PNG, "label.png", "png" },
             Case { RBExportChoice::JPEG, "label.jpg", "jpeg" }, Case { RBExportChoice::TIFF, "label.tif", "tiff" } }) {
        SCOPED_TRACE(c.name);
        resolutionsDrawn.clear();
        RBExportChoice choice;
        choice.format = c.format;
        choice.dotsPerInch = 300;
        platform::Error error;
        const auto written = RBDesignAreaExport::exportDocument(document, &server(), choice, path(c.name), &error);
        ASSERT_TRUE(written) << error.localizedDescription().toStdString();
        EXPECT_EQ(*written, QStringList { path(c.name) });
        // The encoding is asked before read(), since a reader that has used up its image may
        // report an empty format.
        QImageReader reader(path(c.name));
        EXPECT_EQ(reader.format(), c.encoding);
        const QImage image = reader.read();
        // 252 x 144 points are 3.5 x 2 inches, which at 300 dots per inch makes 1050 x 600 pixels.
        EXPECT_EQ(image.size(), QSize(1050, 600));
        // QImage keeps whole dots per metre: 300 dpi is stored as about 11811, so the way back
        // through 0.0254 needs a tolerance.
        EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 300, 1);
        // The label's own corner, not the sheet's margin, is at the image's corner.
        const QColor corner = image.pixelColor(20, 20);
        EXPECT_TRUE(corner.red() > 200 && corner.green() < 60) << corner.name().toStdString();
        // The square's 36 points cover 150 pixels. Pixel (20, 20) lies inside it and (400, 300)
        // beyond it, where high red and green together rule out the red fill.
        const QColor outside = image.pixelColor(400, 300);
        EXPECT_TRUE(outside.red() > 200 && outside.green() > 200) << outside.name().toStdString();
        // Pictures are drawn at the export's resolution, then at the screen's again.
        EXPECT_EQ(resolutionsDrawn, QList<qint64>({ 300, 72 }));
        EXPECT_EQ(RBCurrentImageDPI, 72);
        EXPECT_EQ(settings.integerForKey("Print Quality"), 150);
        EXPECT_EQ(document.printInfo(), infoBefore);
        EXPECT_EQ(document.printInfo()->paperSize(), paperBefore);
    }
    EXPECT_EQ(files(), QStringList({ "label.jpg", "label.png", "label.tif" }));
}

TEST_F(DesignAreaExport, APDFIsTheLabelAtPrintQuality)
{
    QList<qint64> resolutionsDrawn;
    platform::ScopedObserver observer;
    observer.observe(RBImageQualityChanged, nullptr,
        [&](const platform::Notification&) { resolutionsDrawn.append(RBCurrentImageDPI); });
    platform::Error error;
    // The choice is left at its defaults here, and the resolution recorded below is the 150 of the
    // Print Quality setting.
    ASSERT_TRUE(RBDesignAreaExport::exportDocument(document, &server(), {}, path("label.pdf"), &error))
        << error.localizedDescription().toStdString();
    const auto pdf = Poppler::Document::load(path("label.pdf"));
    ASSERT_TRUE(pdf);
    ASSERT_EQ(pdf->numPages(), 1);
    // PDF pages are measured in points, so the page has the label's 252 x 144 whatever resolution
    // the pictures were drawn at.
    EXPECT_NEAR(pdf->page(0)->pageSizeF().width(), 252, 0.5);
    EXPECT_NEAR(pdf->page(0)->pageSizeF().height(), 144, 0.5);
    EXPECT_EQ(resolutionsDrawn, QList<qint64>({ 150, 72 }));
    EXPECT_EQ(files(), QStringList { "label.pdf" });
}

TEST_F(DesignAreaExport, AFailedExportLeavesNoFileAndKeepsAnOldOne)
{
    testing_support::writeBytes(path("old.png"), "old");
    RBExportChoice choice;
    choice.format = RBExportChoice::PNG;
    platform::Error error;
    // The target folder does not exist, so this attempt fails over its path while the choice
    // itself is a usable one.
    EXPECT_FALSE(RBDesignAreaExport::exportDocument(document, &server(), choice, path("missing/label.png"), &error));
    EXPECT_FALSE(error.localizedDescription().isEmpty());
    choice.dotsPerInch = 0;
    // The error is emptied before each further attempt, otherwise the message of the last failure
    // would satisfy the check.
    error = {};
    EXPECT_FALSE(RBDesignAreaExport::exportDocument(document, &server(), choice, path("old.png"), &error));
    EXPECT_FALSE(error.localizedDescription().isEmpty());
    // A design without an area has nothing to export.
    document.dimensionInfo().insert("labelWidth", 0.0);
    error = {};
    // A default choice replaces the one with 0 dots per inch, so that the missing label width is
    // what fails here.
    EXPECT_FALSE(RBDesignAreaExport::exportDocument(document, &server(), {}, path("old.png"), &error));
    EXPECT_FALSE(error.localizedDescription().isEmpty());
    EXPECT_EQ(testing_support::readBytes(path("old.png")), "old");
    EXPECT_EQ(files(), QStringList({ "old.png" }));
    EXPECT_EQ(RBCurrentImageDPI, 72);
}

} // namespace
