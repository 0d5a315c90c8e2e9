/*
 * Prints documents to PDF through the installed print service and reads the pages back with
 * Poppler to see what landed where. The fixture installs the service, fake printers and two
 * quality settings, and takes them away again, since all of these are global. Most tests compare
 * single pixels of a page rendered at 72 dots an inch, where one pixel is one point. A probe shape
 * looks at the document from inside a running job, because the service puts everything back before
 * the print call returns.
 */
#include "labelora/model/tests/RBDocumentTestSupport.h"
#include "labelora/model/tests/RBGraphicTestSupport.h"

#include "labelora/output/RBPrintOperationService.h"
#include "labelora/output/RBRenderingView.h"

#include "platform/appkit/PrintOperation.h"
#include "platform/appkit/Printers.h"
#include "platform/foundation/UserDefaults.h"

#include <poppler/qt6/poppler-qt6.h>

using namespace document_test;
using graphic_test::TestShape;
using platform::Printer;

namespace {

// The list is public and may be filled after the provider is installed, because the fixture and
// the provider registry share the same object.
class FakePrinters : public platform::PrinterProvider {
public:
    QList<Printer> printers() const override { return list; }
    QString defaultPrinterName() const override { return {}; }
    QList<Printer> list;
};

// A red square that notes, when it is drawn, what the print job made of its document.
class ProbeShape : public TestShape {
public:
    // Belongs to the test and must outlive the probe, which holds only a pointer to it. Each
    // drawing overwrites the values, so they describe the last one.
    struct Seen {
        bool drawn = false;
        double zoom = 0;
        qint64 imageDPI = 0;
        bool printing = false;
        QVariantMap layout;
        bool secondJobRefused = false;
    };
    explicit ProbeShape(Seen* seen)
        : _seen(seen)
    {
        setFillType(SolidFill);
        setFillColor(platform::Color::redColor());
        setDrawsStroke(false);
    }
    // Takes its notes before drawing, while the job's temporary settings are in force, and then
    // draws like any other shape.
    void drawInView(RBGraphicView* view, bool isSelected) override
    {
        _seen->drawn = true;
        _seen->zoom = zoomFactor();
        _seen->imageDPI = RBCurrentImageDPI;
        // The probe works only in an RBDocument: the cast result is used without a check, since
        // the printing state and layout are read through that type.
        auto* printed = dynamic_cast<RBDocument*>(document());
        _seen->printing = printed->printing();
        _seen->layout = printed->dimensionInfo();
        platform::Error error;
        // Tries to start a second job from inside the first. It counts as refused only if the call
        // returns false and also sets an error. A job that did start would draw this shape again
        // from within itself.
        _seen->secondJobRefused = !printed->printToPDFFile(_nestedPath, &error) && !error.isNull();
        TestShape::drawInView(view, isSelected);
    }
    void setNestedPath(const QString& path) { _nestedPath = path; }

private:
    Seen* _seen;
    QString _nestedPath;
};

// Solid and without a stroke, so pixels just inside the edge are as red as those in the middle.
std::shared_ptr<TestShape> redSquare(const QRectF& bounds)
{
    auto shape = std::make_shared<TestShape>();
    shape->setFillType(RBGraphic::SolidFill);
    shape->setFillColor(platform::Color::redColor());
    shape->setDrawsStroke(false);
    shape->setBounds(bounds);
    return shape;
}

platform::PrintInfoRef zeroMargins()
{
    auto info = std::make_shared<platform::PrintInfo>();
    info->removeMargins();
    return info;
}

// The limits leave room for small colour changes in rendering, yet neither white paper nor black
// passes.
bool isRed(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

// The image resolution is a global that printing changes, so its value is saved when the fixture
// is built. The settings list holds the keys that TearDown() removes.
class RBPrintOperationServiceTest : public DocumentFolderTest {
protected:
    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    std::shared_ptr<FakePrinters> printers = std::make_shared<FakePrinters>();
    qint64 savedDPI = RBCurrentImageDPI;
    const QStringList settings { "Print Quality", "Image Quality", "Preferred Printer",
        "Envelope Automatic Alignment", "Printer Loads Envelopes From Front", "Envelopes Are Face Up",
        "Envelope Feed Position" };

    void SetUp() override
    {
        DocumentFolderTest::SetUp();
        RBPrintOperationService::install();
        platform::Printers::setProvider(printers);
        // The two qualities differ on purpose: 300 seen during a job and 150 after it show which
        // setting was in force.
        defaults.setInteger(300, "Print Quality");
        defaults.setInteger(150, "Image Quality");
    }
    // Undoes everything global that a test or a job may have touched: settings, printers, the
    // shared service and the image resolution. A test that writes a new key must add it to the
    // settings list.
    void TearDown() override
    {
        for (const QString& key : settings)
            defaults.removeObjectForKey(key);
        platform::Printers::setProvider(nullptr);
        RBPrintingService::setSharedService(nullptr);
        RBCurrentImageDPI = savedDPI;
        DocumentFolderTest::TearDown();
    }

    // A failed print is reported here but does not stop the test, and loading may give null, so
    // callers that read the pages must check the result first.
    std::unique_ptr<Poppler::Document> printToPDF(RBDocument& document)
    {
        platform::Error error;
        EXPECT_TRUE(document.printToPDFFile(path("out.pdf"), &error))
            << error.localizedDescription().toStdString();
        return Poppler::Document::load(path("out.pdf"));
    }
};

// The square is on the second page, which the last argument, 1, selects. It covers 100 to 150
// across and 200 to 250 down, so its centre is pixel (125, 225), and the same pixel on the first
// page must not be red.
TEST_F(RBPrintOperationServiceTest, EachDesignPageBecomesALetterPage)
{
    RBDocument document;
    document.ourSetPrintInfo(zeroMargins());
    document.dimensionInfo().insert("documentType", 0);
    document.addPageWithGraphics(RBPage { RBLayer(), RBLayer() });
    document.insertGraphic(redSquare(QRectF(100, 200, 50, 50)), 0, 1, 1);

    const std::unique_ptr<Poppler::Document> pdf = printToPDF(document);
    ASSERT_TRUE(pdf);
    ASSERT_EQ(pdf->numPages(), 2);
    for (int page = 0; page < 2; ++page) {
        const QSizeF size = pdf->page(page)->pageSizeF();
        EXPECT_NEAR(size.width(), 612, 0.5);
        EXPECT_NEAR(size.height(), 792, 0.5);
    }
    EXPECT_FALSE(isRed(pdf->page(0)->renderToImage(72, 72), 125, 225));
    EXPECT_TRUE(isRed(pdf->page(1)->renderToImage(72, 72), 125, 225));
}

// The design covers the whole paper; the print info's margins (72 and 90 points
// unless set) must neither move it nor cut it off.
TEST_F(RBPrintOperationServiceTest, TheWholePaperPrintsWhateverThePrintInfosMargins)
{
    RBDocument document;
    // Makes sure the print info really has a margin; without one the squares near the edges would
    // prove nothing.
    ASSERT_GT(document.printInfo()->leftMargin(), 0);
    document.dimensionInfo().insert("documentType", 0);
    // One square lies at 10 to 50 points, inside a normal margin, and the other reaches 600 across
    // and 780 down on a page of 612 by 792. Their centres are tested, so neither a shift nor a cut
    // goes unseen.
    document.insertGraphic(redSquare(QRectF(10, 10, 40, 40)), 0, 1, 0);
    document.insertGraphic(redSquare(QRectF(560, 740, 40, 40)), 0, 1, 0);

    const std::unique_ptr<Poppler::Document> pdf = printToPDF(document);
    ASSERT_TRUE(pdf);
    const QImage page = pdf->page(0)->renderToImage(72, 72);
    EXPECT_TRUE(isRed(page, 30, 30));
    EXPECT_TRUE(isRed(page, 580, 760));
    EXPECT_GT(document.printInfo()->leftMargin(), 0) << "the document's own print info changed";
}

TEST_F(RBPrintOperationServiceTest, CalibrationOffsetMovesWhatIsPrinted)
{
    RBDocument document;
    document.dimensionInfo().insert("documentType", 0);
    document.insertGraphic(redSquare(QRectF(100, 100, 40, 40)), 0, 1, 0);
    // Builds the renderer by hand instead of printing the document, so that the offset can be
    // given directly rather than looked up for a printer.
    const auto render = [&](QPointF offset) {
        auto renderer = std::make_shared<RBRenderingView>(
            QRectF(QPointF(), document.documentSize()), document.graphicsArray());
        renderer->setPrintingDocument(&document);
        renderer->setContactServer(nullptr);
        renderer->updateLabelSettings();
        renderer->setPrinterCalibrationAdjustment(offset);
        platform::Error error;
        EXPECT_TRUE(platform::PrintOperation::pdfOperation(renderer, path("calibrated.pdf"), zeroMargins())
                        ->runOperation(&error));
        return Poppler::Document::load(path("calibrated.pdf"))->page(0)->renderToImage(72, 72);
    };
    // Unmoved, the square covers 100 to 140 both ways, so (135, 135) is inside and (95, 85)
    // outside. An offset of (10, 20) moves it to 90 to 130 across and 80 to 120 down, which
    // reverses both results.
    const QImage plain = render({});
    EXPECT_TRUE(isRed(plain, 135, 135));
    EXPECT_FALSE(isRed(plain, 95, 85));
    // The printed part moves by the offset, so the square moves by minus it.
    const QImage moved = render({ 10, 20 });
    EXPECT_TRUE(isRed(moved, 95, 85));
    EXPECT_FALSE(isRed(moved, 135, 135));
}

// A printer that matches the label maker wins over the preference. Otherwise the preference counts
// from 1 in the printer list: 2 gives "Tape" and 4 gives "Desk". Zero, or 5 with only four
// printers, leaves the name empty. The third maker has no printer in the list, so its preference
// of 3 gives "Rolls".
TEST_F(RBPrintOperationServiceTest, PrinterComesFromTheLabelMakerOrThePreference)
{
    printers->list = { Printer("Office", "HP LaserJet 4"), Printer("Tape", "PT-9700PC"),
        Printer("Rolls", "QL-700"), Printer("Desk", "DYMO LabelWriter 450") };
    struct Case {
        const char* maker;
        qint64 preferred;
        const char* expected;
    };
    for (const Case& c : { Case { "Brother", 1, "Tape" }, Case { "DYMO", 0, "Desk" },
             Case { "Seiko", 3, "Rolls" }, Case { "QUOM", 2, "Tape" }, Case { "QUOM", 4, "Desk" },
             Case { "QUOM", 0, "" }, Case { "QUOM", 5, "" } }) {
        SCOPED_TRACE(std::string(c.maker) + " " + std::to_string(c.preferred));
        defaults.setInteger(c.preferred, "Preferred Printer");
        // Each case has a new document, so a printer chosen in one case cannot remain in the print
        // info of the next.
        RBDocument document;
        document.ourSetPrintInfo(zeroMargins());
        document.dimensionInfo().insert("paperManufacturer", c.maker);
        printToPDF(document);
        EXPECT_EQ(document.printInfo()->printer().name(), c.expected);
    }
}

TEST_F(RBPrintOperationServiceTest, JobPreparesTheDesignAndPutsItBackAfterwards)
{
    defaults.setBool(true, "Printer Loads Envelopes From Front");
    defaults.setBool(true, "Envelopes Are Face Up");
    defaults.setInteger(1, "Envelope Feed Position");
    RBDocument document;
    document.ourSetPrintInfo(zeroMargins());
    document.dimensionInfo().insert("labelType", 5);
    document.dimensionInfo().insert("labelHeight", 297.0);
    // A copy of the layout from before the job, for comparison afterwards; the job replaces the
    // document's own layout while it runs.
    const QVariantMap layout = document.dimensionInfo();
    ProbeShape::Seen seen;
    auto probe = std::make_shared<ProbeShape>(&seen);
    probe->setNestedPath(path("nested.pdf"));
    probe->setBounds(QRectF(10, 10, 20, 20));
    // A zoom other than 1 makes both steps visible: the change to 1 for printing and the return to
    // 2.
    probe->setZoomFactor(2.0);
    document.insertGraphic(probe, 0, 1, 0);

    printToPDF(document);

    // While printing: zoom 1, pictures at print quality, the full-sheet envelope layout.
    ASSERT_TRUE(seen.drawn);
    EXPECT_EQ(seen.zoom, 1.0);
    EXPECT_EQ(seen.imageDPI, 300);
    EXPECT_TRUE(seen.printing);
    EXPECT_EQ(seen.layout.value("pageWidth").toDouble(), 792);
    EXPECT_EQ(seen.layout.value("pageHeight").toDouble(), 612);
    // The envelope is 297 points high on a sheet turned to 792 by 612, and (612 - 297) / 2 = 157.5
    // centres it.
    EXPECT_EQ(seen.layout.value("topMargin").toDouble(), 157.5);
    EXPECT_TRUE(seen.secondJobRefused);
    EXPECT_FALSE(QFileInfo::exists(path("nested.pdf")));
    // Afterwards everything is as it was.
    EXPECT_EQ(probe->zoomFactor(), 2.0);
    EXPECT_EQ(document.dimensionInfo(), layout);
    // After the job the resolution is the "Image Quality" setting, 150, not whatever the global
    // held before.
    EXPECT_EQ(RBCurrentImageDPI, 150);
    EXPECT_FALSE(document.printing());
    EXPECT_EQ(document.printRenderingView(), nullptr);
}

TEST_F(RBPrintOperationServiceTest, DesignWithoutGraphicsPrintsAndRestoresZoomOne)
{
    RBDocument document;
    document.ourSetPrintInfo(zeroMargins());
    // The method returns the zoom that was in force, and without graphics to ask it returns 1. A
    // job relies on that value to put the zoom back, so an empty design must give a usable one.
    EXPECT_EQ(document.setZoomFactorForAllGraphics(3.0), 1.0);
    const std::unique_ptr<Poppler::Document> pdf = printToPDF(document);
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->numPages(), 1);
    EXPECT_FALSE(document.printing());
}

// The renderer keeps a plain pointer to its document and here is destroyed after it. There is
// nothing to compare: the test passes if the destructor makes no call through the dead pointer.
TEST_F(RBPrintOperationServiceTest, RendererThatOutlivesItsDocumentCallsNothing)
{
    auto document = std::make_unique<RBDocument>();
    auto renderer = std::make_shared<RBRenderingView>(QRectF(0, 0, 10, 10), document->graphicsArray());
    renderer->setPrintingDocument(document.get());
    document.reset();
    renderer.reset();
}

} // namespace
