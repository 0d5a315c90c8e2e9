// The renderer's output read back from PDF files: pagination, the record on
// each label, calibration, full-page designs; and its text merge and fitting.
#include "labelora/output/tests/RBMergeTestSupport.h"

#include "labelora/output/RBPrintOperationService.h"
#include "labelora/output/RBRenderingView.h"

#include "frameworks/QKBarcode/testing/BarcodeReading.h"
#include "frameworks/QKBarcode/testing/ZbarReading.h"
#include "labelora/model/RBBarcodeImage.h"
#include "labelora/model/RBDocumentWindowDelegate.h"
#include "labelora/model/RBImage.h"
#include "labelora/model/RBPlainShapes.h"

#include "platform/appkit/Alert.h"
#include "platform/appkit/PrintInfo.h"
#include "platform/appkit/PrintOperation.h"
#include "platform/appkit/Printers.h"
#include "platform/foundation/UndoManager.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/ImageResources.h"
#include "platform/graphics/ImageWriting.h"
#include "platform/text/Font.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextAttachment.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <poppler/qt6/poppler-qt6.h>

#include <QPainter>
#include <QProcess>
#include <QScopeGuard>

#include <cmath>
#include <variant>

using namespace merge_test;
using platform::AttributedString;

namespace {

struct PDFText {
    QString text;
    QRectF box;
};

// Each page's words with their boxes, in points from the page's top left.
QList<QList<PDFText>> readPDF(const QString& path, QSizeF* pageSize = nullptr)
{
    // A file that cannot be read gives an empty list, so callers see no pages rather than a crash.
    // If a page size is asked for, it is that of the last page.
    QList<QList<PDFText>> pages;
    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
    if (!pdf)
        return pages;
    for (int i = 0; i < pdf->numPages(); ++i) {
        const std::unique_ptr<Poppler::Page> page = pdf->page(i);
        if (pageSize)
            *pageSize = page->pageSizeF();
        QList<PDFText> words;
        for (const auto& box : page->textList())
            words.append({ box->text(), box->boundingBox() });
        pages.append(words);
    }
    return pages;
}

// Without margins, a point in the PDF is the same point in the view, so the tests can compare
// positions directly.
platform::PrintInfoRef letterWithoutMargins()
{
    auto info = std::make_shared<platform::PrintInfo>();
    info->setPaperName(QStringLiteral("Letter"));
    info->removeMargins();
    return info;
}

// Tests first describe the design and its records in the document, then build a view with
// renderer(), and either print it and read the words back or call its merge and fitting methods
// directly.
class RenderingView : public MergeTest {
protected:
    void SetUp() override
    {
        MergeTest::SetUp();
        // Registered values are only fallbacks that apply when nothing is stored. They are given
        // to the fixture's own defaults here and to the standard ones below.
        defaults.registerDefaults({ { "Auto Delete Blank Lines", true }, { "Draw Crop Marks", false },
            { "Bleed Size", qint64(0) }, { "Crop To Labels", true }, { "Draw Label Outlines", false } });
        // Values stored by an earlier test would win over the registered ones, so they are removed
        // from the standard defaults.
        for (const char* key : { "Auto Delete Blank Lines", "Printer Calibration Array", "Draw Crop Marks" })
            platform::UserDefaults::standardUserDefaults().removeObjectForKey(QString::fromLatin1(key));
        platform::UserDefaults::standardUserDefaults().registerDefaults(
            { { "Auto Delete Blank Lines", true }, { "Crop To Labels", true } });
        // The flag is static and limits a print to one page, so it must be off before each test.
        RBRenderingView::setCalibrationPrintFlag(false);
    }

    // A text run of the field, as the fields drawer inserts it.
    AttributedString fieldRun(const QString& name)
    {
        // The run's text is kept as the caller wrote it, since its capitals or small letters
        // decide the case of the merged value.
        QVariantMap attributes = plainAttributes();
        attributes.insert(ABSFieldAttributeName, server().fieldAttributeForFieldString(name));
        return AttributedString(name, attributes);
    }
    static QVariantMap plainAttributes()
    {
        return { { platform::FontAttributeName,
            platform::Font::fontWithName(QStringLiteral("Helvetica"), 10).attributeValue() } };
    }
    // Text without the field attribute, which merging passes through as it stands.
    static AttributedString plain(const QString& text) { return AttributedString(text, plainAttributes()); }

    std::shared_ptr<RBTextArea> textBox(const AttributedString& text, const QRectF& bounds)
    {
        auto box = std::make_shared<RBTextArea>();
        box->setBounds(bounds);
        box->setContents(text);
        // The document is set by hand because some tests use a box without ever putting it on a
        // page.
        box->setDocument(&document);
        return box;
    }

    // A red rectangle without outline.
    std::shared_ptr<RBRectangle> redRectangle(const QRectF& bounds)
    {
        auto shape = std::make_shared<RBRectangle>();
        shape->setBounds(bounds);
        shape->setFillColor(platform::Color::colorWithCalibratedRed(1, 0, 0, 1));
        shape->setFillType(RBGraphic::SolidFill);
        shape->setDrawsStroke(false);
        shape->setDocument(&document);
        return shape;
    }

    // The design's pages, in place of the page a new document starts with.
    void setPages(const QList<RBPage>& pages)
    {
        while (document.numPages() > 0)
            document.removePageAtIndex(0);
        for (const RBPage& page : pages)
            document.addPageWithGraphics(page);
    }

    // Records "R0", "R1", … in the first imported column.
    void importRecords(int count)
    {
        QStringList rows;
        for (int i = 0; i < count; ++i)
            rows.append(QStringLiteral("R%1").arg(i));
        // One column makes each row a record. Importing again replaces the earlier records, as
        // tests that change the count rely on.
        document.setImportTextArray(rows, 1);
    }

    // A sheet of 10 rows by 3 columns of 180 x 72 point labels.
    static QVariantMap thirtyLabelLayout(qint64 startLabel = 1)
    {
        return { { "documentType", 1 }, { "labelWidth", 180.0 }, { "labelHeight", 72.0 },
            { "topMargin", 36.0 }, { "leftMargin", 18.0 }, { "hLabelSpace", 9.0 }, { "vLabelSpace", 0.0 },
            { "numRows", 10 }, { "numColumns", 3 }, { "startLabel", startLabel } };
    }
    // That sheet with one text box of the record on each label.
    void labelSheet(qint64 startLabel, qint64 direction)
    {
        // The layout is replaced as a whole, so settings that a test inserted earlier do not
        // remain.
        document.dimensionInfo() = thirtyLabelLayout(startLabel);
        document.dimensionInfo().insert("labelDirection", direction);
        setPages({ { { textBox(fieldRun("Import Field 1"), QRectF(10, 10, 160, 40)) } } });
    }
    // The raw file, for counting the objects in it. If it cannot be opened the result is empty,
    // and checks that expect objects then fail.
    QByteArray pdfBytes() const
    {
        QFile file(pdfPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Takes the design, the layout and the postal marks from the document as they are now, so
    // tests set these up before calling it. The contact server is set before the label settings
    // are brought up to date.
    std::shared_ptr<RBRenderingView> renderer(bool rightToLeft = false)
    {
        auto view = std::make_shared<RBRenderingView>(QRectF(0, 0, 612, 792), document.graphicsArray());
        view->setContactServer(&server());
        view->updateLabelSettings();
        view->setPostnetBarcodeLocation(document.postnetBarcodeLocation());
        view->setFIMType(document.FIMType());
        view->setDrawLabelsRightToLeft(rightToLeft);
        return view;
    }

    // One fixed file that each print overwrites, so whatever a test needs from it must be read
    // before the next print.
    QString pdfPath() const { return QDir(QDir::tempPath()).filePath("rendering-view-test.pdf"); }

    // Returns the words of the new file. A failed print is reported but does not stop the test, so
    // tests check the number of pages before indexing them.
    QList<QList<PDFText>> print(const std::shared_ptr<RBRenderingView>& view,
        const platform::PrintInfoRef& info = letterWithoutMargins())
    {
        platform::Error error;
        EXPECT_TRUE(platform::PrintOperation::pdfOperation(view, pdfPath(), info)->runOperation(&error))
            << error.localizedDescription().toStdString();
        return readPDF(pdfPath());
    }

    // Each page's words, joined by spaces.
    static QStringList pageTexts(const QList<QList<PDFText>>& pages)
    {
        QStringList texts;
        for (const auto& page : pages) {
            QStringList words;
            for (const PDFText& word : page)
                words.append(word.text);
            texts.append(words.join(' '));
        }
        return texts;
    }

    // The fill position (from 0) of the label whose rectangle holds the word.
    static int labelAt(const QRectF& box, bool byRows, bool rightToLeft)
    {
        // Columns start 189 points apart, 180 for the label and 9 for the gap; rows are 72 apart.
        // A word centred at (300, 150) is in column 1 and row 1, which is position 4 when filling
        // by rows and 11 by columns. From right to left the column is mirrored first.
        const int placed = int((box.center().x() - 18) / 189);
        const int column = rightToLeft ? 2 - placed : placed;
        const int row = int((box.center().y() - 36) / 72);
        return byRows ? row * 3 + column : column * 10 + row;
    }
};

// Forty records printed twice take 80 labels. Starting at label 5, which is position 4, they fill
// 4 to 83 and need three pages of 30. R12 begins at 4 + 12 × 2 = 28 and so takes the last two
// labels of the first page; R39 takes 82 and 83.
TEST_F(RenderingView, RecordsFillLabelsFromTheStartLabelWithRepeatsInEachDirection)
{
    struct Case {
        qint64 direction;
        bool rightToLeft;
    };
    for (const Case c : { Case { 1, false }, Case { 2, false }, Case { 1, true } }) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction << " rightToLeft " << c.rightToLeft);
        importRecords(40);
        document.setLabelRepeatCount(2);
        labelSheet(5, c.direction);
        const auto pages = print(renderer(c.rightToLeft));
        ASSERT_EQ(pages.size(), 3);
        // Label number (over all pages) of each record.
        QMap<QString, QList<int>> labels;
        for (int page = 0; page < pages.size(); ++page) {
            for (const PDFText& word : pages[page])
                labels[word.text].append(page * 30 + labelAt(word.box, c.direction != 2, c.rightToLeft));
        }
        // Words come in the order the PDF reader finds them, which need not be the order of
        // filling.
        for (auto& positions : labels)
            std::sort(positions.begin(), positions.end());
        EXPECT_EQ(labels.value("R0"), QList<int>({ 4, 5 }));
        EXPECT_EQ(labels.value("R12"), QList<int>({ 28, 29 }));
        EXPECT_EQ(labels.value("R39"), QList<int>({ 82, 83 }));
        EXPECT_EQ(labels.size(), 40);
        // No record may print on the four labels skipped at the start or after the last one
        // needed.
        for (const auto& positions : std::as_const(labels)) {
            for (const int label : positions)
                EXPECT_TRUE(label >= 4 && label < 84) << label;
        }
    }
}

TEST_F(RenderingView, PageCountsOfLabelSheets)
{
    // Label 25 leaves 24 places unused. Three records twice make 24 + 6 = 30, just one full page,
    // while a fourth record makes 32 and needs a second page.
    importRecords(3);
    document.setLabelRepeatCount(2);
    labelSheet(25, 1);
    EXPECT_EQ(renderer()->numberOfPages(), 1);
    importRecords(4);
    EXPECT_EQ(renderer()->numberOfPages(), 2);
    // A layout without rows or columns, and a repeat count below 1, still count.
    document.dimensionInfo().insert("numRows", 0);
    document.dimensionInfo().insert("numColumns", 0);
    document.setLabelRepeatCount(0);
    // Rows, columns and repeats below 1 count as 1, so each page holds one label. The start label
    // is still 25, and 24 + 4 records give 28 pages.
    EXPECT_EQ(renderer()->numberOfPages(), 28);
    // A calibration print is one page whatever the records. The flag is static, so it is turned
    // off again right after the check.
    RBRenderingView::setCalibrationPrintFlag(true);
    EXPECT_EQ(renderer()->numberOfPages(), 1);
    RBRenderingView::setCalibrationPrintFlag(false);
}

TEST_F(RenderingView, FullPageDesignGivesEachRecordEveryPage)
{
    importRecords(3);
    document.dimensionInfo() = QVariantMap { { "documentType", 0 } };
    AttributedString first = fieldRun("Import Field 1");
    first.appendAttributedString(plain(" front"));
    AttributedString second = fieldRun("Import Field 1");
    second.appendAttributedString(plain(" back"));
    setPages({ { { textBox(first, QRectF(50, 50, 300, 40)) } },
        { { textBox(second, QRectF(50, 50, 300, 40)) } } });
    // Three records with two design pages make six pages. Counting from 0, page 3 belongs to
    // record 3 / 2 = 1 and shows design page 3 % 2 = 1, which is "R1 back".
    const auto view = renderer();
    EXPECT_EQ(view->numberOfPages(), 6);
    EXPECT_EQ(view->contactIndexFromPageNum(3), 1);
    EXPECT_EQ(view->templatePageNumFromPageNum(3), 1);
    const auto pages = print(view);
    ASSERT_EQ(pages.size(), 6);
    EXPECT_EQ(pageTexts(pages),
        QStringList({ "R0 front", "R0 back", "R1 front", "R1 back", "R2 front", "R2 back" }));
}

// A preview window that hands the flow's reports to the renderer, as the
// preview controller does.
class FlowPreviewWindow : public RBDocumentWindowDelegate {
public:
    qint64 mode() const override { return PreviewMode; }
    // The renderer pointer may be null, since the window is attached to the document before a
    // renderer exists, and it is cleared again at the end of each case.
    void setTextOverflow(bool overflow) override
    {
        if (renderer)
            renderer->setTextOverflow(overflow);
    }
    void setTextUnderflow(bool underflow) override
    {
        if (renderer)
            renderer->setTextUnderflow(underflow);
    }
    // Not owned. The test must clear it before the renderer goes.
    RBPrintRenderer* renderer = nullptr;
};

// With two lines to a box, six lines take three pages and four lines take two, so two records give
// five pages. The number of pages for a record thus depends on how its own text flows, not on the
// design alone.
TEST_F(RenderingView, LinkedTextGivesEachRecordThePagesItsTextTakes)
{
    // A box holds two lines. The first record's text takes six lines, the
    // second's four: on lines of their own (the second record's two empty
    // fields lose their lines), or as words wrapped one to a line.
    struct Case {
        const char* name;
        bool wrapped;
    };
    for (const Case& c : { Case { "lines", false }, Case { "wrapped words", true } }) {
        SCOPED_TRACE(c.name);
        // Both cases share the fixture's document, so the flow left by the first is removed before
        // the second builds its own.
        document.deleteMultitextStorage();
        const int columns = c.wrapped ? 1 : 6;
        QStringList rows;
        if (c.wrapped) {
            rows = QStringList { "A0 A1 A2 A3 A4 A5", "B0 B1 B2 B3" };
        } else {
            // Twelve cells in six columns make two records. The second has only four values, and
            // its two empty cells must give up their lines rather than push the text onto a
            // further page.
            for (int i = 0; i < columns; ++i)
                rows.append(QStringLiteral("A%1").arg(i));
            for (int i = 0; i < columns; ++i)
                rows.append(i < 4 ? QStringLiteral("B%1").arg(i) : QString());
        }
        document.setImportTextArray(rows, columns);
        document.dimensionInfo() = QVariantMap { { "documentType", 0 } };
        AttributedString flow;
        for (int i = 1; i <= columns; ++i) {
            if (i > 1)
                flow.appendAttributedString(plain("\n"));
            flow.appendAttributedString(fieldRun(QStringLiteral("Import Field %1").arg(i)));
        }
        // The storage has to exist before its text can be set and before its layout manager can be
        // asked for the line height.
        document.createMultitextStorage();
        document.multitextStorage()->setAttributedString(flow);
        const double lineHeight = document.multitextLayoutManager()->defaultLineHeightForFont(
            platform::Font::fontWithName(QStringLiteral("Helvetica"), 10));
        auto box = std::make_shared<RBTextArea>();
        // Two and a half lines of height let two lines fit with room for rounding and keep a third
        // out. The narrow box, 30 points wide, takes one word to a line.
        box->setBounds(QRectF(50, 50, c.wrapped ? 30 : 300, lineHeight * 2.5));
        box->setDocument(&document);
        setPages({ { { box } } });
        // Makes the box the first container of the linked text, once it is on the page.
        box->setMultitextContainerIndex(0, true);
        // The document takes ownership of the window, so a plain pointer is kept for connecting
        // the renderer and for removing the window later.
        auto owned = std::make_unique<FlowPreviewWindow>();
        FlowPreviewWindow* window = owned.get();
        document.addWindowController(std::move(owned));

        auto view = std::make_shared<RBRenderingView>(QRectF(0, 0, 612, 792), document.graphicsArray());
        window->renderer = view.get();
        view->setContactServer(&server());
        view->updateLabelSettings();
        EXPECT_EQ(view->secondaryDocumentType(), RBRenderingView::LinkedTextPages);
        EXPECT_EQ(view->numberOfPages(), 5);
        EXPECT_EQ(pageTexts(print(view)).join(" | ").toStdString(), "A0 A1 | A2 A3 | A4 A5 | B0 B1 | B2 B3");
        // The renderer ends with this pass of the loop, so the window lets go of it first and is
        // then taken off the document, or the next case would have two windows.
        window->renderer = nullptr;
        document.removeWindowController(window);
    }
}

TEST_F(RenderingView, PrinterCalibrationMovesEveryLabelAgainstTheOffset)
{
    importRecords(2);
    labelSheet(1, 1);
    const auto plainPages = print(renderer());
    ASSERT_EQ(plainPages.size(), 1);
    ASSERT_FALSE(plainPages[0].isEmpty());

    // Two printers have an entry, and only the one whose name matches the print info's printer may
    // be used. The other offset, (3, 3), would show up at once in the positions.
    platform::UserDefaults::standardUserDefaults().setObject(
        QVariantList { QVariantMap { { "printerName", "Other" }, { "printerAdjustment", "{3, 3}" } },
            QVariantMap { { "printerName", "Label Desk" }, { "printerAdjustment", "{10, 5}" } } },
        "Printer Calibration Array");
    auto info = letterWithoutMargins();
    info->setPrinter(platform::Printer(QStringLiteral("Label Desk"), QString()));
    const auto moved = print(renderer(), info);
    ASSERT_EQ(moved.size(), 1);
    ASSERT_EQ(moved[0].size(), plainPages[0].size());
    // Words are compared by index, which is valid because both prints hold the same words in the
    // same order. The offset is subtracted: (10, 5) moves everything 10 points left and 5 up.
    for (int i = 0; i < moved[0].size(); ++i) {
        EXPECT_NEAR(moved[0][i].box.x(), plainPages[0][i].box.x() - 10, 0.5);
        EXPECT_NEAR(moved[0][i].box.y(), plainPages[0][i].box.y() - 5, 0.5);
    }
    platform::UserDefaults::standardUserDefaults().removeObjectForKey("Printer Calibration Array");
}

// Drawing may turn undo registration off for its own work, but must return it to the state it
// found and not simply turn it on. The second pass therefore starts with registration already
// disabled.
TEST_F(RenderingView, DrawingLeavesUndoRegistrationAsItFoundIt)
{
    importRecords(1);
    labelSheet(1, 1);
    const auto view = renderer();
    QImage image(612, 792, QImage::Format_ARGB32_Premultiplied);
    platform::UndoManager* undo = document.undoManager();
    for (const bool disabledBefore : { false, true }) {
        if (disabledBefore)
            undo->disableUndoRegistration();
        QPainter painter(&image);
        view->drawPage(0, painter, QRectF(0, 0, 612, 792));
        EXPECT_EQ(undo->isUndoRegistrationEnabled(), !disabledBefore);
    }
    // Balances the disabling in the second pass of the loop.
    undo->enableUndoRegistration();
}

// ---- Text merge ----

TEST_F(RenderingView, MergeRules)
{
    // One record whose middle field is empty, which is what the rules for blank lines and brackets
    // need.
    document.setImportTextArray(QStringList({ "Anna", "", "Main St" }), 3);
    labelSheet(1, 1);
    const auto view = renderer();
    // Merging reads the values of the current record, so one has to be chosen before
    // processTextFields() is called.
    view->setContactIndex(0);
    struct Case {
        const char* name;
        std::function<AttributedString()> text;
        QString merged;
    };
    // Puts a text together from parts: a QString becomes a field run and a plain literal becomes
    // ordinary text. The type alone decides, so a field name must be given as a QString.
    const auto join = [this](std::initializer_list<std::variant<const char*, QString>> parts) {
        AttributedString text;
        for (const auto& part : parts) {
            if (std::holds_alternative<QString>(part))
                text.appendAttributedString(fieldRun(std::get<QString>(part)));
            else
                text.appendAttributedString(plain(QString::fromUtf8(std::get<const char*>(part))));
        }
        return text;
    };
    const QString one = QStringLiteral("Import Field 1");
    const QString two = QStringLiteral("Import Field 2");
    const QString three = QStringLiteral("Import Field 3");
    // The cases cover three kinds of rule. The letter case of the field's name carries over to the
    // value. A line that held only empty fields goes together with one line break. Brackets, which
    // are fields themselves, vanish when the field between them has a value and otherwise take the
    // text between them along, including a break inside. A name that is no field stays as typed.
    const std::vector<Case> cases {
        { "value",
            [&] {
                return join({ "Dear ", one, "!" });
            },
            "Dear Anna!" },
        { "capitals", [&] { return join({ QStringLiteral("IMPORT FIELD 1") }); }, "ANNA" },
        { "small letters", [&] { return join({ QStringLiteral("import field 1") }); }, "anna" },
        { "empty line goes",
            [&] {
                return join({ one, "\n", two, "\n", three });
            },
            "Anna\nMain St" },
        { "empty last line goes with its break",
            [&] {
                return join({ one, "\n", two });
            },
            "Anna" },
        { "empty bracket section goes",
            [&] {
                return join(
                    { one, "\n", QStringLiteral("["), "c/o ", two, "\n", QStringLiteral("]"), three });
            },
            "Anna\nMain St" },
        { "filled bracket keeps its text",
            [&] {
                return join({ QStringLiteral("["), "at ", one, QStringLiteral("]"), "." });
            },
            "at Anna." },
        { "unknown field stays", [&] { return join({ QStringLiteral("No Such Field") }); }, "No Such Field" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AttributedString text = c.text();
        // The text is merged in place, so each case builds a new one just before the call.
        view->processTextFields(&text, nullptr);
        EXPECT_EQ(text.string(), c.merged);
    }
}

TEST_F(RenderingView, PicturesGoIntoTheTextAndPrintOnItsLine)
{
    // At its natural size the picture is 24 by 12 points in the text, which both the attachment
    // and the printed page are checked against.
    QImage logo(24, 12, QImage::Format_ARGB32);
    logo.fill(Qt::red);
    // The picture is stored under the same name as the field that inserts it. No picture is stored
    // for the signature field used below, which is what makes its bracket section disappear.
    defaults.setObject(platform::PNGRepresentation(logo), "My Logo");
    AttributedString text = plain(QStringLiteral("Logo "));
    text.appendAttributedString(fieldRun(QStringLiteral("My Logo")));
    text.appendAttributedString(plain(QStringLiteral(" X")));
    // A bracket round a missing picture goes with its text.
    for (const QString& part :
        { QStringLiteral("["), QStringLiteral("by "), QStringLiteral("My Signature"), QStringLiteral("]") })
        text.appendAttributedString(part == QLatin1String("by ") ? plain(part) : fieldRun(part));
    importRecords(1);
    document.dimensionInfo() = thirtyLabelLayout();
    setPages({ { { textBox(text, QRectF(10, 10, 160, 40)) } } });

    const auto view = renderer();
    view->setContactIndex(0);
    AttributedString merged(text);
    view->processTextFields(&merged, nullptr);
    // The picture takes one character, the object replacement character, at index 5, just after
    // the five characters of "Logo ".
    EXPECT_EQ(merged.string(), QStringLiteral("Logo \uFFFC X"));
    const platform::TextAttachmentRef picture
        = platform::attachmentOfAttributes(merged.attributeSetAtIndex(5));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), QSizeF(24, 12));
    EXPECT_EQ(picture->preferredFilename(), QStringLiteral("image.tif"));
    // The run keeps its font, which the line still needs, but is no longer marked as a field.
    EXPECT_TRUE(merged.attributeSetAtIndex(5).contains(platform::FontAttributeName));
    EXPECT_FALSE(merged.attributeSetAtIndex(5).contains(ABSFieldAttributeName));

    const QList<QList<PDFText>> pages = print(view);
    ASSERT_EQ(pages.size(), 1);
    const std::unique_ptr<Poppler::Document> read = Poppler::Document::load(pdfPath());
    ASSERT_TRUE(read);
    // At 72 dots an inch a pixel is a point, so the first label covers x from 18 to 197 and y from
    // 36 to 107.
    const QImage page = read->page(0)->renderToImage(72, 72).convertToFormat(QImage::Format_RGB32);
    // The picture stands between the words on the first label's line.
    QRect red;
    // Collects the smallest rectangle that holds every red pixel of the label, which is the
    // picture as printed.
    for (int y = 36; y < 108; ++y)
        for (int x = 18; x < 198; ++x)
            if (const QRgb p = page.pixel(x, y); qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60)
                red |= QRect(x, y, 1, 1);
    EXPECT_NEAR(red.width(), 24, 1);
    EXPECT_NEAR(red.height(), 12, 1);
    QRectF logoWord;
    QRectF xWord;
    for (const PDFText& word : pages.first()) {
        // Keeps only the first match for each word.
        if (word.text == QLatin1String("Logo") && logoWord.isNull())
            logoWord = word.box;
        if (word.text == QLatin1String("X") && xWord.isNull())
            xWord = word.box;
    }
    EXPECT_GT(red.left(), logoWord.right());
    EXPECT_LT(red.right(), xWord.left());
    // A QRect's bottom is its last pixel row, so 1 is added to get the edge. The word's box
    // reaches below the baseline on which the picture stands, hence the tolerance of 3 points.
    EXPECT_NEAR(red.bottom() + 1, logoWord.bottom(), 3);
}

TEST_F(RenderingView, BlankLinesStayWhenAutoDeleteIsOff)
{
    // A stored value wins over the registered default, so this turns the option off until the key
    // is removed at the end.
    platform::UserDefaults::standardUserDefaults().setBool(false, "Auto Delete Blank Lines");
    document.setImportTextArray(QStringList({ "Anna", "" }), 2);
    labelSheet(1, 1);
    const auto view = renderer();
    view->setContactIndex(0);
    AttributedString text = fieldRun("Import Field 1");
    text.appendAttributedString(plain("\n"));
    text.appendAttributedString(fieldRun("Import Field 2"));
    text.appendAttributedString(plain("\nend"));
    view->processTextFields(&text, nullptr);
    // The empty field disappears but its line stays, so two breaks follow each other. With the
    // option on, one of them would go.
    EXPECT_EQ(text.string(), "Anna\n\nend");
    platform::UserDefaults::standardUserDefaults().removeObjectForKey("Auto Delete Blank Lines");
}

// The block between the start and stop fields is written once for each record, so one page already
// shows all three and the design must not be repeated for every record.
TEST_F(RenderingView, RepeatBlockWritesEveryRecordAndMakesOnePageOfAFullPageDesign)
{
    importRecords(3);
    document.dimensionInfo() = QVariantMap { { "documentType", 0 } };
    AttributedString text = fieldRun("Repeat Start");
    text.appendAttributedString(fieldRun("Import Field 1"));
    text.appendAttributedString(plain(" "));
    text.appendAttributedString(fieldRun("Repeat Stop"));
    setPages({ { { textBox(text, QRectF(50, 50, 300, 40)) } } });
    const auto view = renderer();
    EXPECT_EQ(view->secondaryDocumentType(), RBRenderingView::RepeatBlockPages);
    EXPECT_EQ(view->numberOfPages(), 1);
    // A current record is set, yet the block runs through all of them. The space lies inside the
    // block and so also follows the last value.
    view->setContactIndex(0);
    view->processTextFields(&text, nullptr);
    EXPECT_EQ(text.string(), "R0 R1 R2 ");
}

TEST_F(RenderingView, FittingWidensTheBoxOrShrinksTheLine)
{
    document.setImportTextArray(QStringList({ "A rather long name for this box" }), 1);
    labelSheet(1, 1);
    const auto view = renderer();
    view->setContactIndex(0);
    const auto box = textBox(fieldRun("Import Field 1"), QRectF(100, 10, 100, 40));
    // The width of the merged line in its own font, measured apart from any box, serves as the
    // yardstick for both ways of fitting.
    const double width
        = RBTextArea::lineWidth(AttributedString("A rather long name for this box", plainAttributes()));

    // Allowed to grow on both sides, the box widens evenly about its centre. It becomes 10 points
    // wider than the line, the room a box keeps beside its text.
    box->setTextResizeMask(RBTextArea::ResizeLeft | RBTextArea::ResizeRight);
    auto widened = view->textObjectForDrawing(box);
    EXPECT_NEAR(widened->bounds().width(), width + 10, 0.5);
    EXPECT_NEAR(widened->bounds().center().x(), box->bounds().center().x(), 0.5);

    box->setTextResizeMask(RBTextArea::ShrinkFont);
    auto shrunk = view->textObjectForDrawing(box);
    EXPECT_EQ(shrunk->bounds(), box->bounds());
    // With the 10 points of room added, the shrunk line must fit the box of 100 points, but also
    // fill more than 90 of them, so the font is not made smaller than necessary.
    const double fitted = RBTextArea::lineWidth(AttributedString(*shrunk->contents()));
    EXPECT_LE(fitted + 10, 100.5);
    EXPECT_GT(fitted + 10, 90);
}

TEST_F(RenderingView, FittingLoopsEndInBoxesTooNarrowAndOnLinesThatDoNotScale)
{
    AttributedString line = plain("Wide text");
    // Nothing readable fits into 8 points, so the search cannot end by succeeding. It has to stop
    // at the smallest font size allowed.
    RBTextArea::shrinkLineToFit(&line, 8);
    const double size
        = platform::Font::fontFromAttributeValue(line.attributeAtIndex(platform::FontAttributeName, 0))
              .pointSize();
    EXPECT_GE(size, RBTextArea::MinimumFittingFontSize);

    // A line whose width ignores its font (a picture alone).
    AttributedString picture = plain("x");
    // The measuring function always answers 20, so enlarging the font never brings the line nearer
    // to 200. The loop must still end, with a finite factor.
    const double product
        = RBTextArea::growLineToFill(&picture, 200, true, [](const AttributedString&) { return 20.0; });
    EXPECT_TRUE(std::isfinite(product));
    const double grown
        = platform::Font::fontFromAttributeValue(picture.attributeAtIndex(platform::FontAttributeName, 0))
              .pointSize();
    // The line starts at 10 points and is to become 200 / 20 = 10 times as wide, so the font may
    // reach 100 points and no more, even though the width never follows.
    EXPECT_LE(grown, 10 * 200 / 20.0 + 0.01);

    // The same with a real picture in a box that may grow its font.
    QImage logo(24, 12, QImage::Format_ARGB32);
    logo.fill(Qt::red);
    defaults.setObject(platform::PNGRepresentation(logo), "My Logo");
    importRecords(1);
    labelSheet(1, 1);
    const auto box = textBox(fieldRun("My Logo"), QRectF(10, 10, 160, 40));
    box->setTextResizeMask(RBTextArea::EnlargeFont);
    const auto view = renderer();
    view->setContactIndex(0);
    const std::shared_ptr<RBTextArea> drawn = view->textObjectForDrawing(box);
    ASSERT_TRUE(drawn && drawn->contents());
    EXPECT_EQ(drawn->contents()->string(), QStringLiteral("\uFFFC"));
    EXPECT_TRUE(std::isfinite(platform::Font::fontFromAttributeValue(
        drawn->contents()->attributeAtIndex(platform::FontAttributeName, 0))
                                  .pointSize()));
}

TEST_F(RenderingView, PreviewReplaysTheCachedFactors)
{
    // The first name is too long for a box of 60 points and the second fits, so one record needs a
    // factor and the other does not.
    document.setImportTextArray(QStringList({ "A rather long name for this box", "Short" }), 1);
    document.dimensionInfo() = QVariantMap { { "documentType", 1 }, { "labelWidth", 180.0 },
        { "labelHeight", 72.0 }, { "numRows", 1 }, { "numColumns", 1 }, { "startLabel", 1 } };
    const auto box = textBox(fieldRun("Import Field 1"), QRectF(10, 10, 60, 40));
    box->setTextResizeMask(RBTextArea::ShrinkFont);
    setPages({ { { box } } });
    const auto view = renderer();
    // Earlier factors are removed first, so that the arrays hold only what this caching pass adds.
    view->removeMultiplierArrays();
    view->cacheTextMultipliers();
    // There is one list for each record, and in it one factor for each line that had to shrink:
    // one for the long name and none for "Short".
    ASSERT_EQ(box->shrinkMultipliers().size(), 2);
    EXPECT_EQ(box->shrinkMultipliers()[0].toList().size(), 1);
    EXPECT_TRUE(box->shrinkMultipliers()[1].toList().isEmpty());
    view->setContactIndex(0);
    const auto replayed = view->textObjectForDrawing(box);
    const double factor = box->shrinkMultipliers()[0].toList()[0].toDouble();
    const double size = platform::Font::fontFromAttributeValue(
        replayed->contents()->attributeAtIndex(platform::FontAttributeName, 0))
                            .pointSize();
    // The preview must arrive at the size by applying the stored factor to the 10-point font, so
    // both agree to within rounding.
    EXPECT_NEAR(size, 10 * factor, 0.01);
}

} // namespace

TEST_F(RenderingView, ShadowedShapesPrintAsVectorsOverOneShadowImage)
{
    importRecords(30);
    document.dimensionInfo() = thirtyLabelLayout();
    auto shape = redRectangle(QRectF(20, 16, 100, 40));
    // The shadow reaches beyond the shape, which is what the pixel check at its lower right corner
    // looks for.
    shape->setShadowInfo(1, 6, 4, 135, 0, platform::Color::blackColor());
    setPages({ { { shape } } });
    print(renderer());

    const QByteArray pdf = pdfBytes();
    // One shadow image (and its transparency mask) for all 30 labels; the shapes are paths.
    EXPECT_EQ(pdf.count("/Subtype /Image"), 2);
    // Thirty separate shadow images would make the file far larger, so the size limit guards
    // against repeated data that the count might not show.
    EXPECT_LT(pdf.size(), 40 * 1024);

    const std::unique_ptr<Poppler::Document> read = Poppler::Document::load(pdfPath());
    ASSERT_TRUE(read);
    const QImage page = read->page(0)->renderToImage(72, 72).convertToFormat(QImage::Format_RGB32);
    // The first label, its neighbour to the right and the last one on the sheet: 18 + 189 = 207,
    // 18 + 2 × 189 = 396 and 36 + 9 × 72 = 684.
    for (const QPoint label : { QPoint(18, 36), QPoint(207, 36), QPoint(396, 684) }) {
        // The shape covers 20 to 120 across and 16 to 56 down on its label, so (70, 36) is its
        // centre. It must be pure red, with nothing of the shadow over it.
        EXPECT_EQ(page.pixel(label + QPoint(70, 36)), qRgb(255, 0, 0));
        // The shadow falls 6 points down and right of the shape.
        EXPECT_LT(qGray(page.pixel(label + QPoint(123, 58))), 200);
        // A point up and left of the shape, away from the shadow, where the paper must stay white.
        EXPECT_EQ(page.pixel(label + QPoint(10, 8)), qRgb(255, 255, 255));
    }
}

TEST_F(RenderingView, APictureOnEveryLabelIsEmbeddedOnceWithoutJPEGLoss)
{
    importRecords(30);
    document.dimensionInfo() = thirtyLabelLayout();
    // Busy art, which the PDF writer would otherwise store as JPEG.
    QImage art(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < art.height(); ++y)
        for (int x = 0; x < art.width(); ++x)
            art.setPixel(x, y, qRgb((x * 7 + y * 3) % 256, (x * y) % 256, (x + y * 5) % 256));
    auto picture = std::make_shared<RBImage>();
    // The image has no transparency, so it needs no mask and the file should hold a single image
    // object, where the shadow test expects two.
    picture->setImage(art, 0);
    picture->setBounds(QRectF(20, 16, 40, 40));
    picture->setDocument(&document);
    setPages({ { { picture } } });
    print(renderer());

    const QByteArray pdf = pdfBytes();
    EXPECT_EQ(pdf.count("/Subtype /Image"), 1);
    // DCTDecode is the PDF filter for JPEG data. Finding it would mean that the picture had been
    // stored with loss.
    EXPECT_FALSE(pdf.contains("/DCTDecode"));
}

TEST_F(RenderingView, WhatReachesOutOfItsLabelOrTextBoxIsCutAtTheEdge)
{
    importRecords(3);
    document.dimensionInfo() = thirtyLabelLayout();
    // A shape 30 points past the label's right edge, and a box one line high holding three lines.
    setPages({ { { redRectangle(QRectF(150, 20, 60, 30)),
        textBox(plain("Mmmm\nMmmm\nMmmm"), QRectF(10, 5, 100, 12)) } } });
    print(renderer());

    const std::unique_ptr<Poppler::Document> read = Poppler::Document::load(pdfPath());
    ASSERT_TRUE(read);
    const QImage page = read->page(0)->renderToImage(72, 72).convertToFormat(QImage::Format_RGB32);
    // Counts pixels darker than middle grey. Pure red also counts, with a grey value of 87, so the
    // areas given must keep clear of the red shape, which starts 150 points into the label.
    const auto darkPixels = [&](const QRect& area) {
        int dark = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                dark += qGray(page.pixel(x, y)) < 128;
        return dark;
    };
    for (const QPoint label : { QPoint(18, 36), QPoint(207, 36), QPoint(396, 36) }) {
        // The shape runs from 150 to 210 on a label 180 points wide. It must show at 175, while
        // 184 lies in the gap before the next label and must stay white.
        EXPECT_EQ(page.pixel(label + QPoint(175, 35)), qRgb(255, 0, 0));
        EXPECT_EQ(page.pixel(label + QPoint(184, 35)), qRgb(255, 255, 255));
        // The first line shows; the lines below the box do not.
        EXPECT_GT(darkPixels(QRect(label + QPoint(14, 7), QSize(40, 9))), 0);
        // The text box ends 17 points down the label, so this area, from 19 downwards, is where
        // the second and third lines would appear if they were not cut.
        EXPECT_EQ(darkPixels(QRect(label + QPoint(10, 19), QSize(100, 20))), 0);
    }
}

namespace {

// An envelope: one label of 684 x 297 points.
const QVariantMap envelopeLayout { { "documentType", 1 }, { "labelWidth", 684.0 }, { "labelHeight", 297.0 },
    { "topMargin", 0.0 }, { "leftMargin", 0.0 }, { "numRows", 1 }, { "numColumns", 1 }, { "startLabel", 1 } };

} // namespace

TEST_F(RenderingView, FIMMarkAndPostnetPlacesOnTheEnvelope)
{
    // The postal marks are loaded as pictures, so the resource folder must be known before the
    // view is made.
    platform::ImageResources::sharedResources().setResourceFolder(QStringLiteral(LABELORA_RESOURCES_DIR));
    document.dimensionInfo() = envelopeLayout;
    setPages({ { {} } });
    auto view = std::make_shared<RBRenderingView>(QRectF(0, 0, 684, 297), document.graphicsArray());
    view->setContactServer(&server());
    view->updateLabelSettings();
    // Every renderer starts with the first mark, moved with the label settings.
    ASSERT_TRUE(view->FIMBarcode());
    // The mark's left edge is 180 points from the right edge of the envelope: 684 - 180 = 504.
    // Changing the type must keep it there.
    EXPECT_EQ(view->FIMBarcode()->bounds(), QRectF(504, 0, 36, 45));
    view->setFIMType(3);
    ASSERT_TRUE(view->FIMBarcode());
    EXPECT_EQ(view->FIMBarcode()->bounds(), QRectF(504, 0, 36, 45));
    // Zero, a number above the known types and a negative one all mean no mark, and must also
    // remove the one already shown.
    for (const qint64 none : { 0, 5, -1 }) {
        view->setFIMType(none);
        EXPECT_FALSE(view->FIMBarcode()) << none;
    }

    view->setPostnetBarcodeLocation(3);
    ASSERT_TRUE(view->postnetBarcode());
    const QRectF barcode = view->postnetBarcode()->bounds();
    EXPECT_GT(barcode.width(), 0);
    // Place 3 is fixed to the envelope and not to the address: 414 across, with the barcode's
    // lower edge 10 points above the bottom of the 297.
    EXPECT_EQ(barcode.topLeft(), QPointF(414, 297 - barcode.height() - 10));
    view->setPostnetBarcodeLocation(0);
    EXPECT_FALSE(view->postnetBarcode());

    // How far a delivery address moves for a barcode above or below it, by its vertical block alignment.
    auto address = textBox(plain("Ann"), QRectF(200, 120, 250, 80));
    address->setTextBoxType(RBTextArea::DeliveryAddressBox);
    struct Case {
        qint64 location;
        qint64 alignment;
        double shiftInHeights;
        double extra;
    };
    // Shifts are given in barcode heights plus a fixed part, and positive ones go down. For a
    // barcode above, alignment 0 moves the address by the height plus 7, alignment 1 by half of
    // that, and alignment 2 not at all. For one below, the moves are 0, one height up and two
    // heights up.
    for (const Case c : { Case { 1, 0, 1, 7 }, Case { 1, 1, 0.5, 3.5 }, Case { 1, 2, 0, 0 },
             Case { 2, 0, 0, 0 }, Case { 2, 1, -1, 0 }, Case { 2, 2, -2, 0 } }) {
        view->setPostnetBarcodeLocation(c.location);
        address->setTextBlockVerticalAlignment(c.alignment);
        // Starts as the opposite of the expected answer, so the check proves that the method set
        // it. The same holds for the check after the loop.
        bool draws = false;
        const double h = view->postnetBarcode()->bounds().height();
        EXPECT_DOUBLE_EQ(
            view->verticalBarcodeShiftForGraphic(*address, &draws), c.shiftInHeights * h + c.extra)
            << c.location << " " << c.alignment;
        EXPECT_TRUE(draws);
    }
    bool draws = true;
    // A box without the delivery role is not moved and gets no barcode, whatever place is set.
    EXPECT_EQ(view->verticalBarcodeShiftForGraphic(*textBox(plain("x"), QRectF(0, 0, 9, 9)), &draws), 0);
    EXPECT_FALSE(draws);
    // At place 3 the barcode stands apart from the address, so even the delivery box stays where
    // it is.
    view->setPostnetBarcodeLocation(3);
    EXPECT_EQ(view->verticalBarcodeShiftForGraphic(*address, &draws), 0);
    EXPECT_FALSE(draws);
}

TEST_F(RenderingView, PostnetBarcodeCarriesEachRecordsZipAndLeavesEditedAddressesAlone)
{
    platform::ImageResources::sharedResources().setResourceFolder(QStringLiteral(LABELORA_RESOURCES_DIR));
    // The barcode names its field from the application's string table.
    const platform::Bundle saved = platform::Bundle::mainBundle();
    platform::Bundle::setMainBundle(resources());
    // A scope guard puts the global bundle back even when one of the ASSERT checks below leaves
    // the test early.
    const auto restore = qScopeGuard([&] { platform::Bundle::setMainBundle(saved); });
    // One nine-digit and one five-digit ZIP code, so that the barcode is tried in both lengths.
    writeCard("1", { "UID:p1", "N:Adams;Zoe;;;", "ADR:;;Way 1;Springfield;IL;62704-1234;USA" });
    writeCard("2", { "UID:p2", "N:Baker;Bob;;;", "ADR:;;Elm 2;Dayton;OH;45402;USA" });
    document.dimensionInfo() = envelopeLayout;
    auto address = textBox(fieldRun("Last"), QRectF(200, 140, 250, 60));
    address->setTextBoxType(RBTextArea::DeliveryAddressBox);
    setPages({ { { address } } });
    // The fields of the design are scanned before the book is read. The test then sends the
    // selection notices itself, first for the group and then for the people.
    server().scanGraphicsForContactFields();
    server().readAddressBook();
    server().groupTable().selectRowIndexes({ 0 });
    server().tableViewSelectionDidChange(server().groupTable());
    server().personTable().selectRowIndexes({ 0, 1 });
    server().tableViewSelectionDidChange(server().personTable());
    ASSERT_EQ(server().numSelectedPeople(), 2);
    document.setFIMType(1);
    document.setPostnetBarcodeLocation(1);

    // Each record on its own envelope page, drawn at 3 pixels a point.
    const auto envelope = [&](qint64 record) {
        auto view = std::make_shared<RBRenderingView>(QRectF(0, 0, 684, 297), document.graphicsArray());
        view->setContactServer(&server());
        view->updateLabelSettings();
        view->setPostnetBarcodeLocation(document.postnetBarcodeLocation());
        view->setFIMType(document.FIMType());
        // The envelope layout has one label to a page, so the page number is also the record
        // number.
        view->setPageNum(record);
        QImage image(684 * 3, 297 * 3, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(3, 3);
        // drawRect() takes no painter and draws through the current graphics context, which this
        // object provides while it is alive. The scale of 3 matches the painter's, so the bars are
        // drawn finely enough to read.
        platform::GraphicsContext context(painter, platform::GraphicsContext::Destination::Output, 3);
        view->drawRect(QRectF(0, 0, 684, 297));
        return image;
    };
    const QImage first = envelope(0);
    // The barcode ends 5 points above the address text, which moved down to make room.
    const QImage above = first.copy(QRect(200 * 3, 100 * 3, 300 * 3, 50 * 3));
    const std::optional<QString> zip = barcode_testing::readBarcode(above, RBBarcodeImage::POSTNET);
    ASSERT_TRUE(zip);
    // Only the start is compared, which leaves open what digits follow the ZIP code in the
    // barcode.
    EXPECT_TRUE(zip->startsWith("627041234")) << zip->toStdString();
    // The FIM mark's bars at the top, 180 points from the right edge.
    EXPECT_LT(qGray(first.pixel(506 * 3, 20 * 3)), 64);
    EXPECT_EQ(first.pixel(514 * 3, 20 * 3), qRgb(255, 255, 255));

    // The same design drawn for the second record must carry that record's code, so nothing from
    // the first may be reused.
    const std::optional<QString> second = barcode_testing::readBarcode(
        envelope(1).copy(QRect(200 * 3, 100 * 3, 300 * 3, 50 * 3)), RBBarcodeImage::POSTNET);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->startsWith("45402")) << second->toStdString();

    // An address edited for the first record gets no barcode there.
    const AttributedString typed = plain("Typed over");
    // The typed text is filed under the contact's UID, so it belongs to the first record alone.
    // Its address no longer comes from the card, and the barcode is left out.
    address->setEditedText(&typed, server().contactUIDForIndex(0));
    EXPECT_FALSE(barcode_testing::readBarcode(
        envelope(0).copy(QRect(200 * 3, 100 * 3, 300 * 3, 50 * 3)), RBBarcodeImage::POSTNET));
}

TEST_F(RenderingView, CompanyCardsPrintTheirCompanyAsTheAddresseeLine)
{
    // The four cards cover the ways a contact can come without a personal name: marked to be shown
    // as a company, declared an organisation by its kind, or simply having only an organisation.
    // The last is a person who also has an organisation.
    writeCard("1",
        { "UID:c1", "N:;;;;", "ORG:Acme Widgets Inc.", "X-ABShowAs:COMPANY",
            "ADR:;;1 Main St;Springfield;IL;62704;USA" });
    writeCard(
        "2", { "UID:c2", "KIND:org", "ORG:Café Crème SARL", "ADR:;;2 rue de la Paix;Paris;;75002;France" });
    writeCard(
        "3", { "UID:c3", "ORG:Städtische Bibliothek Zürich", "ADR:;;Zähringerplatz 6;Zürich;;8001;Schweiz" });
    writeCard("4",
        { "UID:p4", "N:Lovelace;Ada;;;", "ORG:Analytical Engines",
            "ADR:;;Hauptstr. 5;Berlin;;10115;Deutschland" });
    document.dimensionInfo() = thirtyLabelLayout();
    // Makes a ready address block by name and places it on the label. It is given the document
    // here because the second block is never put on a page.
    const auto block = [&](const char* name) {
        auto box = server().textObjForPreformattedFieldStr(QString::fromUtf8(name));
        box->setBoundsNoOtherChanges(QRectF(5, 5, 170, 62));
        box->setDocument(&document);
        return box;
    };
    setPages({ { { block("Prefix + Name") } } });
    server().scanGraphicsForContactFields();
    server().readAddressBook();
    server().groupTable().selectRowIndexes({ 0 });
    server().tableViewSelectionDidChange(server().groupTable());
    server().personTable().selectRowIndexes({ 0, 1, 2, 3 });
    server().tableViewSelectionDidChange(server().personTable());
    ASSERT_EQ(server().numSelectedPeople(), 4);

    const QString printed = pageTexts(print(renderer())).join(' ');
    for (const char* addressee :
        { "Acme Widgets Inc.", "Café Crème SARL", "Städtische Bibliothek Zürich", "Ada Lovelace" })
        EXPECT_TRUE(printed.contains(QString::fromUtf8(addressee)))
            << addressee << ": " << printed.toStdString();
    // This block has no company line, so a person's organisation must not appear in place of the
    // name or beside it.
    EXPECT_FALSE(printed.contains("Analytical")) << printed.toStdString();

    // A block with a company line names the company once, and a person's organisation after the name.
    const auto nameAndCompany = block("Name + Company");
    // Merges the block for one record through the same method that drawing uses, but without
    // printing.
    const auto merged = [&](qint64 record) {
        const auto view = renderer();
        view->setContactIndex(record);
        return view->textObjectForDrawing(nameAndCompany)->contents()->string();
    };
    for (qint64 record = 0; record < 4; ++record) {
        const QString text = merged(record);
        // Lines of these blocks end with a carriage return. The first line also tells which card
        // it is, so the test does not depend on the order of the records.
        const QString first = text.section(QLatin1Char('\r'), 0, 0);
        if (first == QLatin1String("Ada Lovelace"))
            EXPECT_TRUE(text.startsWith(QStringLiteral("Ada Lovelace\rAnalytical Engines\r")))
                << text.toStdString();
        else
            EXPECT_EQ(text.count(first), 1) << text.toStdString();
    }
}

namespace {

// Forty contacts, every fourth a company, each with its own ZIP code.
QString zipOfCard(int i)
{
    // The step of 173 keeps the codes distinct and at five digits: the last card, 39, gets 10115 +
    // 6747 = 16862.
    return QString::number(10115 + i * 173);
}

} // namespace

// Follows forty contacts from card to paper: the addressee must be found in the PDF by two readers
// of text, and the barcode must be read by two decoders at a printer's resolution without leaving
// its box.
TEST_F(RenderingView, FortyContactsPrintTheirAddresseeAndABarcodeOfTheirZipInsideItsBox)
{
    const platform::Bundle saved = platform::Bundle::mainBundle();
    platform::Bundle::setMainBundle(resources());
    const auto restore = qScopeGuard([&] { platform::Bundle::setMainBundle(saved); });
    QStringList addressees;
    for (int i = 0; i < 40; ++i) {
        // Two digits with a leading zero, so that no name is the beginning of another. Without it,
        // a search for number 1 would also be satisfied by number 10.
        const QString name = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        const QString address
            = QStringLiteral("ADR:;;Weg %1;Berlin;;%2;Deutschland").arg(i).arg(zipOfCard(i));
        if (i % 4 == 0) {
            addressees.append(QStringLiteral("Firma%1 GmbH").arg(name));
            writeCard(name,
                { "UID:u" + name, "N:;;;;", "ORG:Firma" + name + " GmbH", "X-ABShowAs:COMPANY", address });
        } else {
            addressees.append(QStringLiteral("Eva Muster%1").arg(name));
            writeCard(name, { "UID:u" + name, "N:Muster" + name + ";Eva;;;", address });
        }
    }
    document.dimensionInfo() = thirtyLabelLayout();
    auto block = server().textObjForPreformattedFieldStr(QStringLiteral("Prefix + Name"));
    // The text ends 115 points across the label and the barcode begins at 118, so neither covers
    // the other.
    block->setBoundsNoOtherChanges(QRectF(5, 5, 110, 62));
    block->setDocument(&document);
    auto barcode = std::make_shared<RBBarcodeImage>(RBBarcodeImage::Code128);
    barcode->setBarcodeDataSource(RBBarcodeImage::AddressBookFieldDataSource);
    const QRectF box(118, 12, 56, 40);
    // The test has a point only if the barcode in its natural size is wider than the box and must
    // be made to fit.
    ASSERT_GT(barcode->barcodeImageSize().width(), box.width());
    barcode->setBoundsNoOtherChanges(box);
    barcode->setDocument(&document);
    setPages({ { { block, barcode } } });
    server().scanGraphicsForContactFields();
    server().readAddressBook();
    server().groupTable().selectRowIndexes({ 0 });
    server().tableViewSelectionDidChange(server().groupTable());
    QList<qsizetype> all;
    for (qsizetype i = 0; i < 40; ++i)
        all.append(i);
    server().personTable().selectRowIndexes(all);
    server().tableViewSelectionDidChange(server().personTable());
    ASSERT_EQ(server().numSelectedPeople(), 40);

    const auto view = renderer();
    // A barcode made to fit its box must not be counted among the labels whose contents do not
    // fit.
    EXPECT_EQ(view->countLabelsNotFitting(), 0);
    const QString printed = pageTexts(print(view)).join(' ');
    for (const QString& addressee : addressees)
        EXPECT_TRUE(printed.contains(addressee)) << addressee.toStdString();
    // pdftotext finds each name or company too.
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), { pdfPath(), QStringLiteral("-") });
    // This also fails if the program cannot be started, so the check covers a machine that lacks
    // it.
    ASSERT_TRUE(pdftotext.waitForFinished(60'000));
    // Line breaks and repeated spaces become single spaces, so a name is found however the program
    // lays out the text.
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
    for (const QString& addressee : addressees)
        EXPECT_TRUE(text.contains(addressee)) << addressee.toStdString();

    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(pdfPath());
    ASSERT_TRUE(pdf);
    ASSERT_EQ(pdf->numPages(), 2);
    // Read as a printer of 600 dots an inch prints it, edges smoothed.
    pdf->setRenderHint(Poppler::Document::Antialiasing, true);
    constexpr double dpi = 600;
    // At 600 dots an inch a point is about 8.33 pixels; the positions below are computed in points
    // and multiplied by this.
    constexpr double scale = dpi / 72;
    const QVariantMap zip = field("ZIP Code");
    QSet<QString> decoded;
    for (int page = 0; page < 2; ++page) {
        const QImage image = pdf->page(page)->renderToImage(dpi, dpi).convertToFormat(QImage::Format_RGB32);
        // The first page holds 30 labels and the second only the remaining 10, at which the second
        // condition stops the loop.
        for (int k = 0; k < 30 && page * 30 + k < 40; ++k) {
            const qint64 record = page * 30 + k;
            // The label's top left corner in points, filling by rows: for k = 4 it is column 1 and
            // row 1, so (207, 108).
            const QPointF label(18 + (k % 3) * 189, 36 + (k / 3) * 72);
            const QRectF symbol = box.translated(label);
            // Four pixels are added on each side, so that rounding does not trim an outer bar.
            const QRect pixels(QPoint(int(symbol.left() * scale) - 4, int(symbol.top() * scale) - 4),
                QPoint(int(symbol.right() * scale) + 4, int(symbol.bottom() * scale) + 4));
            // The symbol in a quiet zone, as a scanner sees it on the white of the label.
            QImage quiet(pixels.size() + QSize(120, 120), QImage::Format_RGB32);
            quiet.fill(Qt::white);
            QPainter(&quiet).drawImage(60, 60, image.copy(pixels));
            // Two decoders of their own read the record's value.
            const QString value = server().stringForStandardField(zip, record);
            const std::optional<QString> read = barcode_testing::readBarcode(quiet, RBBarcodeImage::Code128);
            ASSERT_TRUE(read) << "label " << record;
            EXPECT_EQ(*read, value) << "label " << record;
            const std::optional<QString> second
                = barcode_testing::readBarcodeWithZbar(quiet, RBBarcodeImage::Code128);
            ASSERT_TRUE(second) << "label " << record;
            EXPECT_EQ(*second, value) << "label " << record;
            decoded.insert(*second);
            // Nothing of the symbol past its box, up to the label's edge.
            for (int x = int((symbol.right() + 1) * scale); x < int((label.x() + 179) * scale); ++x)
                for (int y = int(symbol.top() * scale); y < int(symbol.bottom() * scale); ++y)
                    ASSERT_GT(qGray(image.pixel(x, y)), 200) << "label " << record << " at " << x << "," << y;
        }
    }
    // Each card's own ZIP code, none twice.
    QSet<QString> zips;
    // The set of decoded values must equal the set of all forty codes, so a code printed on two
    // labels in place of another would leave one missing.
    for (int i = 0; i < 40; ++i)
        zips.insert(zipOfCard(i));
    EXPECT_EQ(decoded, zips);
}

TEST_F(RenderingView, ABarcodeWhoseValueCannotFitItsBoxMarksItsLabel)
{
    writeCard("1", { "UID:p1", "N:Adams;Zoe;;;", "ADR:;;Way 1;Springfield;IL;62704-1234;USA" });
    const platform::Bundle saved = platform::Bundle::mainBundle();
    platform::Bundle::setMainBundle(resources());
    const auto restore = qScopeGuard([&] { platform::Bundle::setMainBundle(saved); });
    document.dimensionInfo() = thirtyLabelLayout();
    auto barcode = std::make_shared<RBBarcodeImage>(RBBarcodeImage::Code128);
    barcode->setBarcodeDataSource(RBBarcodeImage::AddressBookFieldDataSource);
    // Twenty points are too narrow for the code, and unlike the test above there is no size at
    // which it would do, so the label has to be counted instead.
    barcode->setBoundsNoOtherChanges(QRectF(10, 10, 20, 30));
    barcode->setDocument(&document);
    setPages({ { { barcode } } });
    server().scanGraphicsForContactFields();
    server().readAddressBook();
    server().groupTable().selectRowIndexes({ 0 });
    server().tableViewSelectionDidChange(server().groupTable());
    server().personTable().selectRowIndexes({ 0 });
    server().tableViewSelectionDidChange(server().personTable());
    const auto view = renderer();
    EXPECT_EQ(view->countLabelsNotFitting(), 1);

    // The preview draws the label with its mark.
    view->setPageNum(0);
    QImage image(612, 792, QImage::Format_RGB32);
    QPainter painter(&image);
    // The destination is the screen here. The mark is drawn for the preview, as a warning to the
    // user.
    platform::GraphicsContext context(painter, platform::GraphicsContext::Destination::Screen, 1);
    view->drawRect(QRectF(0, 0, 612, 792));
    // Asked only after drawing, for the first label of the page.
    EXPECT_TRUE(view->labelDoesNotFit(0));
    // Counts the red pixels in one row across the width of the first column, from 18 to 197.
    const auto redPixels = [&](int y) {
        int red = 0;
        for (int x = 18; x < 18 + 180; ++x)
            red += qRed(image.pixel(x, y)) > 150 && qGreen(image.pixel(x, y)) < 100;
        return red;
    };
    // The label starts at 36, so the mark's upper edge is looked for in the two rows just inside
    // it. Both are added, since the line may fall on either.
    EXPECT_GT(redPixels(37) + redPixels(38), 20);
    // The label below, without record, has none.
    EXPECT_EQ(redPixels(36 + 72 + 1) + redPixels(36 + 72 + 2), 0);
}

TEST_F(RenderingView, TextThatDoesNotFitItsBoxShrinksWhereAllowedElseIsLeftOutAndCounted)
{
    importRecords(3);
    document.dimensionInfo() = thirtyLabelLayout();
    AttributedString text = fieldRun("Import Field 1");
    text.appendAttributedString(plain("\nSecond\nThird\nFourth\nFifth\nLastLine"));
    // Six lines at 10 points need more than the 40 points the box has, and the last one has a word
    // of its own to search for.
    const auto box = textBox(text, QRectF(10, 10, 160, 40));
    setPages({ { { box } } });

    // Cut after the last whole line: the rest is not in the output at all.
    auto view = renderer();
    EXPECT_EQ(view->countLabelsNotFitting(), 3);
    QList<QList<PDFText>> pages = print(view);
    ASSERT_EQ(pages.size(), 1);
    const QString cut = pageTexts(pages).join(' ');
    EXPECT_TRUE(cut.contains("R2 Second")) << cut.toStdString();
    EXPECT_FALSE(cut.contains("Fifth")) << cut.toStdString();
    EXPECT_FALSE(cut.contains("LastLine")) << cut.toStdString();
    // Three records fill only the top row, so one limit serves for every word: 36 for the margin,
    // 10 for the box's position and 40 for its height, with half a point for rounding.
    for (const PDFText& word : pages[0])
        EXPECT_LE(word.box.bottom(), 36 + 10 + 40 + 0.5) << word.text.toStdString();

    // The print panel is preceded by the count, and the user may stop there.
    QString message;
    // Answers the alert in place of a user: it keeps the message and presses the second button,
    // which stops the print.
    const auto previous = platform::Alert::setResponderForTesting([&](platform::Alert& alert) {
        message = alert.messageText();
        return qint64(platform::AlertSecondButtonReturn);
    });
    const auto restore = qScopeGuard([&] { platform::Alert::setResponderForTesting(previous); });
    EXPECT_FALSE(RBPrintOperationService::confirmLabelsNotFitting(*view));
    EXPECT_EQ(message, "3 labels have text that does not fit");

    // A box whose font may shrink keeps every line inside it.
    box->setTextResizeMask(RBTextArea::ShrinkFont);
    // A new view is made after the box's setting has changed, and the fitting is counted afresh.
    view = renderer();
    EXPECT_EQ(view->countLabelsNotFitting(), 0);
    // Emptied so that it shows whether another alert appeared. If one did, the responder would
    // also stop the print and the result would be false.
    message.clear();
    EXPECT_TRUE(RBPrintOperationService::confirmLabelsNotFitting(*view));
    EXPECT_TRUE(message.isEmpty());
    pages = print(view);
    const QString shrunk = pageTexts(pages).join(' ');
    // The last line must now be on each of the three labels, so all the text was kept and not just
    // enough of it to pass the count.
    EXPECT_EQ(shrunk.count("LastLine"), 3) << shrunk.toStdString();
    for (const PDFText& word : pages[0])
        EXPECT_LE(word.box.bottom(), 36 + 10 + 40 + 0.5) << word.text.toStdString();
}
