/*
 * Drives RBLayoutSetup with a real document and a fake window, then reads the result back from the
 * document: its dimension record, file type, print info and the boxes on its selected layer. Blank
 * layouts come from records in points, and templates from a package saved to disk. The fake window
 * supplies address boxes of a known size and counts the calls it gets, so a test can tell which
 * boxes were asked for. Page set-up can be run again on its own after the record or a preference
 * has changed.
 */
#include "labelora/shell/RBLayoutSetup.h"

#include "labelora/model/RBDesignPackage.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBTextArea.h"
#include "labelora/shell/RBCardStockCatalog.h"
#include "labelora/shell/RBLabelLayoutRecord.h"
#include "platform/appkit/Beep.h"
#include "platform/appkit/Printers.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"

#include <QDir>
#include <QStandardPaths>

#include <gmock/gmock.h>

namespace {

using platform::PaperOrientation;

// The window: counts what the set-up asks of it and makes address boxes of a known size.
class FakeWindow : public RBLayoutSetup::Host {
public:
    std::shared_ptr<RBTextArea> textObjForPreformattedFieldStr(const QString& fieldStr) override
    {
        // Keeps the requested names in order; an empty list shows that no address box was asked
        // for.
        fields.append(fieldStr);
        auto box = std::make_shared<RBTextArea>();
        // The expected box sizes in the tests are multiples of this 100 × 40.
        box->setBoundsNoOtherChanges(QRectF(0, 0, 100, 40));
        return box;
    }
    void removeLayoutSheetController() override { ++removed; }
    void switchToDesignMode() override { ++designMode; }
    void templateDidLoad(bool untitled) override { ++loaded; }

    QStringList fields;
    int removed = 0;
    int designMode = 0;
    int loaded = 0;
};

class LayoutSetup : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Beeps are counted instead of sounded. The handler captures this fixture, so TearDown
        // must take it out before the fixture is gone.
        _previousBeep = platform::setBeepHandler([this] { ++_beeps; });
        // Set before each test because the envelope test turns it off.
        platform::UserDefaults::standardUserDefaults().setBool(true, "Envelope Automatic Alignment");
    }
    void TearDown() override { platform::setBeepHandler(_previousBeep); }

    QVariantMap sheet(const QString& category, double width, double height, const QString& maker = "Avery")
    {
        // Lengths are in points. With labels of 189 × 72 the grid fills a Letter sheet: 13.5 + 3 ×
        // 189 + 2 × 9 + 13.5 = 612 across, and 36 + 10 × 72 + 36 = 792 down.
        return { { "category", category }, { "paperManufacturer", maker }, { "paperSize", "Letter" },
            { "labelWidth", width }, { "labelHeight", height }, { "numRows", 10 }, { "numColumns", 3 },
            { "topMargin", 36.0 }, { "leftMargin", 13.5 }, { "hLabelSpace", 9.0 }, { "vLabelSpace", 0.0 },
            { "cornerRadius", 0.0 }, { "innerDiameter", 0.0 }, { "outerDiameter", 0.0 } };
    }
    // A missing key reads as 0.
    double value(const char* key) { return _document.dimensionInfo().value(key).toDouble(); }
    qint64 labelType() { return rblayout::integerValue(_document.dimensionInfo(), "labelType"); }
    static RBLayer layerOf(const RBDocument& document)
    {
        const RBPage* page = document.graphicsOnPage(0);
        // Without a page this gives an empty layer, so a test can ask for its size at once.
        return page ? page->value(document.selectedLayerIndex()) : RBLayer();
    }
    RBLayer graphics() { return layerOf(_document); }

    RBDocument _document;
    FakeWindow _window;
    // Made from the document and the window, so it has to be declared after both.
    RBLayoutSetup _setup { _document, _window };
    int _beeps = 0;
    platform::BeepHandler _previousBeep;
};

TEST_F(LayoutSetup, PaperNamesGiveSizesAndUnknownOnesBeep)
{
    // 210 × 297 mm at 2.83464567 points per millimetre.
    EXPECT_EQ(RBLayoutSetup::pixelDimensionsForPaperName("A4"), QSizeF(595.2755907, 841.88976399));
    EXPECT_EQ(RBLayoutSetup::pixelDimensionsForPaperName("Primera CD Tray"), QSizeF(612, 792));
    EXPECT_EQ(_beeps, 0);
    // An unknown name falls back to Letter size. The tray above has that size too, so only the
    // beep shows the difference.
    EXPECT_EQ(RBLayoutSetup::pixelDimensionsForPaperName("Poster"), QSizeF(612, 792));
    EXPECT_EQ(_beeps, 1);
}

TEST_F(LayoutSetup, BlankLetterheadUprightOrSideways)
{
    _setup.chooseBlankLayout(sheet("Letterhead", 612, 792), false, 1, true, true);
    EXPECT_EQ(labelType(), 7);
    EXPECT_EQ(_document.printInfo()->orientation(), PaperOrientation::Portrait);
    EXPECT_EQ(value("pageWidth"), 612);
    // The record asks for 10 rows, but a letterhead is one item per page.
    EXPECT_EQ(value("numRows"), 1);
    EXPECT_EQ(_document.fileType(), RBPageDocumentType);

    _setup.chooseBlankLayout(sheet("Letterhead", 612, 792), false, 1, false, true);
    EXPECT_EQ(labelType(), 8);
    EXPECT_EQ(_document.printInfo()->orientation(), PaperOrientation::Landscape);
    // Sideways, the page's width and height change places along with the orientation.
    EXPECT_EQ(value("pageWidth"), 792);
    EXPECT_EQ(value("pageHeight"), 612);
    // Each of the two calls switched to design mode once.
    EXPECT_EQ(_window.designMode, 2);
    EXPECT_TRUE(_window.fields.isEmpty());
}

TEST_F(LayoutSetup, BlankDYMOLabelIsOneItemPerPageSavedAsLabels)
{
    QVariantMap dymo = sheet("Address Labels", 252, 81, "DYMO");
    // No rows at all must still give a grid of one by one, with the page as large as the label.
    dymo.insert("numRows", 0);
    _setup.chooseBlankLayout(dymo, false, 512, false, true);
    EXPECT_EQ(labelType(), 5);
    EXPECT_EQ(value("numRows"), 1);
    EXPECT_EQ(value("numColumns"), 1);
    EXPECT_EQ(value("pageWidth"), 252);
    EXPECT_EQ(_document.fileType(), RBLabelsDocumentType);
    EXPECT_EQ(_document.printInfo()->paperSize(), QSizeF(252, 81));
    EXPECT_EQ(_window.fields, QStringList({ "Name+Company" })); // no return address on a label
}

TEST_F(LayoutSetup, BlankAddressLabelsGetARecipientOrAReturnAddressBox)
{
    QVariantMap labels = sheet("Address Labels", 189, 72);
    labels.insert("description", "Address Labels");
    _setup.chooseBlankLayout(labels, false, 500, false, true);
    ASSERT_EQ(graphics().size(), 1);
    EXPECT_EQ(_window.fields, QStringList({ "Name+Company" }));
    // height min(72 - 10, 1.5 × 40), width min(189 - 10, 1.2 × 100), centred
    EXPECT_EQ(graphics()[0]->bounds(), QRectF((189 - 120) / 2.0, (72 - 60) / 2.0, 120, 60));
    // Recipient labels keep the repeat count of a new document.
    EXPECT_EQ(_document.labelRepeatCount(), RBDocument().labelRepeatCount());
    EXPECT_EQ(labelType(), 1);
    EXPECT_EQ(_document.printInfo()->orientation(), PaperOrientation::Portrait);
    // Laying out a new document leaves nothing to undo, so the user cannot step back behind the
    // chosen layout.
    EXPECT_EQ(_document.undoManager()->canUndo(), false);

    RBDocument other;
    RBLayoutSetup setup(other, _window);
    // Now a return address label, also only half as high, on a second document so that the first
    // one's box does not count.
    labels.insert("description", "Return Address Labels");
    labels.insert("labelHeight", 36.0);
    setup.chooseBlankLayout(labels, false, 500, false, true);
    EXPECT_EQ(_window.fields.last(), platform::localizedString("MyName", "PreformattedAddressFields"));
    const RBLayer boxes = layerOf(other);
    ASSERT_EQ(boxes.size(), 1);
    // 1.5 × 40 = 60 would not fit into 36 points, so the label's height less its margin decides.
    EXPECT_EQ(boxes[0]->bounds().height(), 32); // 36 - 4
    // The same address fills the sheet: 10 rows × 3 columns = 30.
    EXPECT_EQ(other.labelRepeatCount(), 30);
}

TEST_F(LayoutSetup, BlankEnvelopeGetsRecipientAndReturnAddress)
{
    _setup.chooseBlankLayout(sheet("Envelopes", 684, 297), false, 0, false, true);
    EXPECT_EQ(labelType(), 5);
    ASSERT_EQ(graphics().size(), 2);
    // The box of 100 × 40 grows by 1.2 to 120 × 48 and sits 15 points from the top left corner.
    EXPECT_EQ(graphics()[0]->bounds(), QRectF(15, 15, 120, 48)); // the return address, inserted last
    // The recipient is centred on the envelope: 684 / 2 = 342 and 297 / 2 = 148.5.
    EXPECT_EQ(graphics()[1]->bounds().center(), QPointF(342, 148.5));
    EXPECT_EQ(_document.fileType(), RBEnvelopeDocumentType);
    EXPECT_EQ(_document.printInfo()->orientation(), PaperOrientation::Landscape);
    EXPECT_TRUE(_setup.isEnvelope());

    platform::UserDefaults::standardUserDefaults().setBool(false, "Envelope Automatic Alignment");
    // The changed preference takes effect once the page set-up runs again; the record itself stays
    // as it was.
    _setup.initializePageSetup();
    EXPECT_EQ(_document.printInfo()->paperSize(), QSizeF(792, 612)); // Letter, landscape
}

TEST_F(LayoutSetup, RoundLabelsOnASheetKeepTheirGrid)
{
    QVariantMap round = sheet("Address Labels", 108, 108);
    // A sheet of round labels keeps its 10 rows, unlike the single label per page above.
    round.insert("outerDiameter", 108.0);
    _setup.chooseBlankLayout(round, false, 506, false, false);
    EXPECT_EQ(labelType(), 1);
    EXPECT_EQ(value("numRows"), 10);
    _setup.chooseBlankLayout(round, false, 506, true, false);
    EXPECT_EQ(labelType(), 2);
    EXPECT_EQ(_document.fileType(), RBLabelsDocumentType);
    EXPECT_EQ(_window.fields, QStringList()); // not a new document
}

TEST_F(LayoutSetup, Avery5160FromTheCatalogueInPoints)
{
    // The catalogue path has to be set before cardStockPath is used to build the lists.
    rbcardstock::setCardStockPath(QStringLiteral(LABELORA_CARD_STOCKS));
    const RBManufacturerLists lists
        = rbcardstock::buildManufacturerArrays(rbcardstock::cardStockPath() + "Address Labels/", false);
    ASSERT_FALSE(lists.us.isEmpty());
    ASSERT_TRUE(lists.us[0].paperManufacturer.startsWith("Avery"));
    QVariantMap card;
    for (const QVariant& c : lists.us[0].cards)
        if (c.toMap().value("paperCode") == "5160")
            card = c.toMap();
    ASSERT_FALSE(card.isEmpty());
    // The catalogue's record is converted first, as chooseBlankLayout takes points. The expected
    // 189 × 72 is 2.625 × 1 inch.
    _setup.chooseBlankLayout(
        rblayout::convertDimensionsToPoints(card, false, false), false, 500, false, true);
    EXPECT_EQ(value("labelWidth"), 189);
    EXPECT_EQ(value("labelHeight"), 72);
    EXPECT_EQ(value("numRows"), 10);
    EXPECT_EQ(value("numColumns"), 3);
    EXPECT_EQ(value("pageWidth"), 612);
    EXPECT_EQ(_window.designMode, 1);
    EXPECT_FALSE(_document.undoManager()->canUndo());
}

TEST_F(LayoutSetup, LetterheadTemplateEndingInThirteenBecomesUpright)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation) + "/layout-setup";
    // Clears what an earlier run may have left, so the package is the one saved below.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString path = folder + "/Letter#013.quompg";
    {
        // The template is saved as the sideways type 8. Its name ends in 013, and loading it must
        // give the upright type 7 instead.
        RBDocument design;
        QVariantMap d = design.dimensionInfo();
        d.insert("labelType", 8);
        d.insert("documentType", 0);
        design.setDimensionInfo(d);
        ASSERT_TRUE(design.saveDocumentAs(path, {}, nullptr));
    }
    QVariantMap page = sheet("Letterhead", 612, 792);
    page.insert("numRows", 1);
    page.insert("numColumns", 1);
    EXPECT_EQ(_setup.chooseLayout(path, page, true), 7);
    EXPECT_EQ(labelType(), 7);
    // The document takes the template's content but not its path, so it stays without a file name.
    EXPECT_TRUE(_document.fileName().isEmpty());
    EXPECT_EQ(_window.loaded, 1);
    EXPECT_FALSE(_document.undoManager()->canUndo());

    // A missing template changes nothing.
    const QVariantMap before = _document.dimensionInfo();
    platform::Error error;
    // Failure is reported by 0 and the error. The record stays equal to the copy taken before, and
    // the window hears of no second load.
    EXPECT_EQ(_setup.chooseLayout(folder + "/missing.quompg", page, true, &error), 0);
    EXPECT_FALSE(error.isNull());
    EXPECT_EQ(_document.dimensionInfo(), before);
    EXPECT_EQ(_window.loaded, 1);
}

// Two printers, of which the default is not the label printer, so choosing "Labels" has to come
// from its model. Only that printer offers page sizes.
class LabelPrinters : public platform::PrinterProvider {
public:
    QList<platform::Printer> printers() const override
    {
        return { platform::Printer("Office", "HP LaserJet 4000"),
            platform::Printer("Labels", "Brother QL-570") };
    }
    QString defaultPrinterName() const override { return "Office"; }
    QList<platform::PrinterPageSize> pageSizes(const platform::Printer& printer) const override
    {
        if (printer.name() != "Labels")
            return {};
        // The names are in millimetres, the sizes in points: 29 × 2.8346 = 82.2 and 90 × 2.8346 =
        // 255.1.
        return { { "62x29", QSizeF(176.0, 82.2) }, { "29x90", QSizeF(82.2, 255.1) } };
    }
};

TEST_F(LayoutSetup, ABrotherLabelTakesThePrinterOfItsModelAndThePaperOfItsPrintableSize)
{
    platform::Printers::setProvider(std::make_shared<LabelPrinters>());
    QVariantMap d = _document.dimensionInfo();
    d.insert("paperManufacturer", "Brother");
    d.insert("paperSize", "A4");
    d.insert("labelType", 6);
    d.insert("labelWidth", 255.1);
    d.insert("labelHeight", 82.2);
    d.insert("orientation", "Portrait");
    // A printable size of 90 × 29 must find the paper "29x90", so the order of the two sides does
    // not matter.
    d.insert("printableWidth", 90.0);
    d.insert("printableHeight", 29.0);
    _document.setDimensionInfo(d);
    _setup.initializePageSetup();
    EXPECT_EQ(_document.printInfo()->printer().name(), "Labels");
    EXPECT_EQ(_document.printInfo()->orientation(), PaperOrientation::Landscape); // portrait turned by 6
    EXPECT_EQ(_document.printInfo()->paperSize().toSize(), QSize(255, 82));

    // No paper of that size: the label's own size.
    d.insert("printableWidth", 50.0);
    _document.setDimensionInfo(d);
    _setup.initializePageSetup();
    // 50 × 29 matches neither paper on offer.
    EXPECT_EQ(_document.printInfo()->paperSize(), QSizeF(255.1, 82.2));
    // The provider is process-wide, and later tests would otherwise still see these two printers.
    platform::Printers::setProvider(nullptr);
}

} // namespace
