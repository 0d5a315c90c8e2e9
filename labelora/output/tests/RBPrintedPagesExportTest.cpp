/*
 * Exports a small label as bitmaps and as PDF, and checks the files and that the document and
 * settings are left as they were. The fixture prepares one page of 252 by 144 points with a red
 * square in its top left corner and installs the print service, which the exporter needs to
 * produce its pages. The tests also list the folder, so a temporary file left by a successful or
 * failed export is noticed.
 */
#include "labelora/model/tests/RBDocumentTestSupport.h"
#include "labelora/model/tests/RBGraphicTestSupport.h"

#include "labelora/output/RBPrintOperationService.h"
#include "labelora/output/RBPrintedPagesExport.h"

#include "platform/foundation/UserDefaults.h"

#include "testing/TestFiles.h"

#include <QImageReader>

#include <poppler/qt6/poppler-qt6.h>

using namespace document_test;

namespace {

class PrintedPagesExportTest : public DocumentFolderTest {
protected:
    void SetUp() override
    {
        DocumentFolderTest::SetUp();
        RBPrintOperationService::install();
        // Differs from the 300 dots an inch the bitmap test asks for, so a resolution left behind
        // by an export would show.
        defaults.setInteger(150, "Print Quality");
        auto info = std::make_shared<platform::PrintInfo>();
        // 252 by 144 points are 3.5 by 2 inches, which at 300 dots an inch make 1050 by 600
        // pixels.
        info->setPaperSize(QSizeF(252, 144));
        info->removeMargins();
        document.ourSetPrintInfo(info);
        document.dimensionInfo().insert("documentType", 0); // one page, the label itself
        document.insertGraphic(graphic_test::filledSquare(QRectF(0, 0, 36, 36), platform::Color::redColor()), 0, 1, 0);
    }
    void TearDown() override
    {
        defaults.removeObjectForKey("Print Quality");
        RBPrintingService::setSharedService(nullptr);
        DocumentFolderTest::TearDown();
    }

    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    RBDocument document;
};

} // namespace

TEST_F(PrintedPagesExportTest, BitmapsOfALabelRecordTheirResolution)
{
    // Both the pointer and the paper size are kept: the export must neither swap the document's
    // print info nor alter the one it has.
    const auto infoBefore = document.printInfo();
    const QSizeF paperBefore = infoBefore->paperSize();
    struct Case {
        RBExportChoice::Format format;
        const char* name;
    };
    for (const Case& c : { Case { RBExportChoice::PNG, "label.png" }, Case { RBExportChoice::JPEG, "label.jpg" },
             Case { RBExportChoice::TIFF, "label.tif" } }) {
        SCOPED_TRACE(c.name);
        RBExportChoice choice;
        choice.format = c.format;
        choice.dotsPerInch = 300;
        platform::Error error;
        const auto files = RBPrintedPagesExport::exportDocument(document, choice, path(c.name), &error);
        ASSERT_TRUE(files) << error.localizedDescription().toStdString();
        const QImage image(path(c.name));
        EXPECT_EQ(image.size(), QSize(1050, 600));
        // Image files hold the resolution per metre, and 0.0254 metres are an inch. The tolerance
        // of 1 covers rounding in the formats.
        EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 300, 1);
        // The square is 36 points wide, or 150 pixels at this resolution, so (20, 20) lies well
        // inside it.
        const QColor corner = image.pixelColor(20, 20);
        EXPECT_TRUE(corner.red() > 200 && corner.green() < 60) << corner.name().toStdString();
        EXPECT_EQ(defaults.integerForKey("Print Quality"), 150);
        EXPECT_EQ(document.printInfo(), infoBefore);
        EXPECT_EQ(document.printInfo()->paperSize(), paperBefore);
    }
    // Only the three exports are in the folder: no temporary PDF remains.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

TEST_F(PrintedPagesExportTest, APDFIsThePrintedPages)
{
    platform::Error error;
    // A default choice, written {}, exports a PDF, whose page keeps the paper's width of 252
    // points.
    ASSERT_TRUE(RBPrintedPagesExport::exportDocument(document, {}, path("label.pdf"), &error));
    const auto pdf = Poppler::Document::load(path("label.pdf"));
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->numPages(), 1);
    EXPECT_NEAR(pdf->page(0)->pageSizeF().width(), 252, 0.5);
}

// Two ways to fail: a folder that does not exist, and a resolution of 0 with a file already at the
// target. The old file must keep its bytes, and nothing new may appear beside it.
TEST_F(PrintedPagesExportTest, AFailedWriteLeavesNoFileAndKeepsAnOldOne)
{
    testing_support::writeBytes(path("old.png"), "old");
    RBExportChoice choice;
    choice.format = RBExportChoice::PNG;
    platform::Error error;
    EXPECT_FALSE(RBPrintedPagesExport::exportDocument(document, choice, path("missing/label.png"), &error));
    EXPECT_FALSE(error.localizedDescription().isEmpty());
    choice.dotsPerInch = 0;
    EXPECT_FALSE(RBPrintedPagesExport::exportDocument(document, choice, path("old.png"), &error));
    EXPECT_EQ(testing_support::readBytes(path("old.png")), "old");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList({ "old.png" }));
    EXPECT_EQ(defaults.integerForKey("Print Quality"), 150);
}
