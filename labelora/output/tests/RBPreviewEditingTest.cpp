// The preview's clicks: which label and record a slot shows, the per-label
// editor at the preview's zoom, and the address menu of locked text.
#include "labelora/output/tests/RBPreviewTestSupport.h"

#include "labelora/inspector/RBPageView.h"
#include "labelora/output/RBRenderingView.h"

#include "platform/appkit/ContextMenu.h"
#include "platform/appkit/PrintOperation.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/text/TextStorage.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <poppler/qt6/poppler-qt6.h>

using namespace preview_test;

namespace {

class PreviewEditing : public CreateController {
protected:
    void SetUp() override
    {
        CreateController::SetUp();
        area.resize(900, 934);
    }
    void TearDown() override
    {
        platform::setContextMenuPresenter({});
        CreateController::TearDown();
    }

    // The centre of the text box of the slot (counted on the sheet) in page sheet coordinates.
    QPointF boxCentre(qint64 slot, qint64 page = 0)
    {
        const double z = window().zoom;
        const QRectF sheet = preview->pageView()->pageRectForPageNum(page, 7);
        const qint64 row = slot / 3;
        const qint64 column = slot % 3;
        const QPointF inLabel(18 + column * 189 + 10 + 80, 36 + row * 72 + 10 + 20);
        return sheet.topLeft() + inLabel * z;
    }

    // A drawing pass over the whole sheet, as the window's display makes it.
    void drawSheet()
    {
        QImage image(preview->pageView()->size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        preview->renderGraphicsInRect(painter, QRectF(QPointF(), preview->pageView()->size()));
    }

    // The merged pages printed into a PDF, through a renderer like the printed document's.
    QString printedText()
    {
        auto renderer = std::make_shared<RBRenderingView>(QRectF(0, 0, 612, 792), document.graphicsArray());
        renderer->setContactServer(&window());
        renderer->updateLabelSettings();
        renderer->removeMultiplierArrays();
        renderer->cacheTextMultipliers();
        const QString path = QDir(supportFolder()).filePath("preview.pdf");
        platform::Error error;
        EXPECT_TRUE(platform::PrintOperation::pdfOperation(renderer, path)->runOperation(&error))
            << error.localizedDescription().toStdString();
        const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
        QString text;
        for (int page = 0; pdf && page < pdf->numPages(); ++page)
            text += pdf->page(page)->text(QRectF());
        return text;
    }
};

} // namespace

TEST_F(PreviewEditing, SlotsMapToLabelsAndRecordsAtEveryZoom)
{
    sheetWithRecords(40);
    document.setLabelRepeatCount(2);
    document.dimensionInfo().insert("startLabel", 5);
    struct Case {
        qint64 slot;
        qint64 page;
        std::optional<qint64> record;
    };
    // Start label 5: the first four slots show nothing; slot 6 (the seventh) is label 2, record 1.
    const Case cases[] = { { 0, 0, std::nullopt }, { 3, 0, std::nullopt }, { 4, 0, 0 }, { 5, 0, 0 },
        { 6, 0, 1 }, { 29, 0, 12 }, { 0, 1, 13 }, { 21, 2, 38 }, { 23, 2, 39 }, { 24, 2, std::nullopt } };
    for (const double zoom : { 1.0, 2.0 }) {
        window().zoom = zoom;
        showPreview();
        ASSERT_EQ(preview->pageView()->numPages(), 3);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "zoom " << zoom << " slot " << c.slot << " page " << c.page);
            const auto hit = preview->labelHitAtPoint(boxCentre(c.slot, c.page), false);
            ASSERT_EQ(hit.has_value(), c.record.has_value());
            if (hit)
                EXPECT_EQ(hit->record, *c.record);
        }
        // Between the boxes and beside the pages nothing is hit.
        EXPECT_FALSE(preview->labelHitAtPoint(boxCentre(6) + QPointF(0, 30 * zoom), false));
        EXPECT_FALSE(preview->labelHitAtPoint(QPointF(1, boxCentre(6).y()), false));
    }
}

TEST_F(PreviewEditing, CopiesAndStartLabelBelowOneCountAsOne)
{
    sheetWithRecords(5);
    document.dimensionInfo().insert("startLabel", -3);
    showPreview();
    // Set behind the copies pop-up, which shows 0 as a full sheet.
    document.setLabelRepeatCount(0);
    EXPECT_EQ(preview->startLabel(), 1);
    for (qint64 slot = 0; slot < 5; ++slot) {
        const auto hit = preview->labelHitAtPoint(boxCentre(slot), false);
        ASSERT_TRUE(hit) << slot;
        EXPECT_EQ(hit->record, slot);
        EXPECT_EQ(hit->labelNumber, slot);
    }
    EXPECT_FALSE(preview->labelHitAtPoint(boxCentre(5), false));
}

TEST_F(PreviewEditing, AnEditAtTwoHundredPercentShowsOnBothCopiesOfTheContact)
{
    sheetOfContacts();
    document.setLabelRepeatCount(2);
    window().zoom = 2;
    showPreview();
    // Slot 2 is the first copy of record 1 (Bob).
    preview->mouseDownInPageView(boxCentre(2));
    EXPECT_EQ(preview->textEditor(), nullptr);
    drawSheet();
    RBTextEditorView* editor = preview->textEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->string(), "3 Office Row 11111 Worktown");
    EXPECT_EQ(editor->scale(), 2);
    EXPECT_EQ(editor->frame().size(), QSizeF(160, 40));
    const QRectF sheet = preview->pageView()->pageRectForPageNum(0, 7);
    EXPECT_EQ(
        editor->geometry().topLeft(), (sheet.topLeft() + QPointF(18 + 2 * 189 + 10, 36 + 10) * 2).toPoint());
    EXPECT_EQ(editor->geometry().size(), QSize(320, 80));

    // Back at 100 % the editor sits at the same place on the label.
    window().zoom = 1;
    preview->setZoomFactor(1);
    const QRectF unzoomed = preview->pageView()->pageRectForPageNum(0, 7);
    EXPECT_EQ(
        editor->geometry().topLeft(), (unzoomed.topLeft() + QPointF(18 + 2 * 189 + 10, 36 + 10)).toPoint());
    window().zoom = 2;
    preview->setZoomFactor(2);

    editor->selectAll();
    editor->insertText(QStringLiteral("EDITED FOR BOB"));
    preview->closeTextEditor();
    EXPECT_EQ(preview->textEditor(), nullptr);
    const QString text = printedText();
    EXPECT_EQ(text.count("EDITED FOR BOB"), 2) << text.toStdString();
    EXPECT_EQ(text.count("1 Work Way"), 2);
}

TEST_F(PreviewEditing, LockedTextOpensTheAddressMenuOnlyOnAddressBoxes)
{
    sheetOfContacts();
    // An ordinary box on a layer of its own in front of the address box.
    auto plain = textBox(QStringLiteral("Last"), QRectF(10, 40, 160, 20));
    setPage({ document.graphicsOnPage(0)->at(0), { plain } });
    window().locked = true;
    showPreview();
    QStringList titles;
    int menus = 0;
    platform::setContextMenuPresenter([&](QMenu& menu, QWidget*, const QPointF&) {
        ++menus;
        titles.clear();
        for (QAction* item : menu.actions())
            titles.append(item->text());
        menu.actions().at(3)->trigger();
    });
    // Record 1 (Bob) at its box: the menu of five addresses, "Home Address" chosen.
    preview->mouseDownInPageView(boxCentre(1));
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(titles,
        QStringList({ "Primary Address", "1st Address", "2nd Address", "Home Address", "Work Address" }));
    auto* box = dynamic_cast<RBTextArea*>(document.graphicsOnPage(0)->at(0).at(0).get());
    EXPECT_EQ(box->addressIndexForContactUID("bob", nullptr), 3);
    EXPECT_EQ(box->addressIndexForContactUID("ann", nullptr), -1);
    platform::runUntil([&] { return preview->addressMenuButton() == nullptr; }, 1);
    EXPECT_EQ(preview->addressMenuButton(), nullptr);
    const QString text = printedText();
    EXPECT_TRUE(text.contains("4 House Road")) << text.toStdString();
    EXPECT_FALSE(text.contains("3 Office Row"));

    // Locked, the plain box in front is passed over; the editor never opens.
    EXPECT_TRUE(preview->labelHitAtPoint(boxCentre(0) + QPointF(0, 10), true));
    EXPECT_EQ(preview->labelHitAtPoint(boxCentre(0) + QPointF(0, 10), false)->graphic, plain);
    preview->mouseDownInPageView(boxCentre(0) + QPointF(0, 10));
    EXPECT_EQ(menus, 2);
    drawSheet();
    EXPECT_EQ(preview->textEditor(), nullptr);
}

TEST_F(PreviewEditing, OverlappingBoxesEditOnlyTheFrontmostAndRecordsWithoutContactsHaveNoMenu)
{
    sheetWithRecords(3);
    auto back = textBox(QStringLiteral("Import Field 1"), QRectF(10, 10, 160, 40));
    auto front
        = textBox(QStringLiteral("Import Field 1"), QRectF(10, 10, 160, 40), RBTextArea::DeliveryAddressBox);
    setPage({ { back }, { front } });
    showPreview();
    preview->mouseDownInPageView(boxCentre(1));
    EXPECT_EQ(preview->textEditorTargetGraphic(), front.get());
    drawSheet();
    ASSERT_NE(preview->textEditor(), nullptr);
    EXPECT_EQ(preview->textEditor()->string(), "R1");
    EXPECT_EQ(back->editedTextArray(), nullptr);

    // Imported rows are no contacts: no address to choose.
    window().locked = true;
    int menus = 0;
    platform::setContextMenuPresenter([&](QMenu&, QWidget*, const QPointF&) { ++menus; });
    preview->mouseDownInPageView(boxCentre(1));
    EXPECT_EQ(menus, 0);
    EXPECT_EQ(preview->textEditor(), nullptr);
    EXPECT_EQ(preview->addressMenuButton(), nullptr);
}

TEST_F(PreviewEditing, TrackingRectsFollowThePagesAndAWindowThatWentAwayIsNotCalled)
{
    sheetWithRecords(70);
    showPreview();
    EXPECT_EQ(preview->trackingRectCount(), 3);
    sheetWithRecords(10);
    preview->updateViewWithNewRenderingView(true);
    EXPECT_EQ(preview->trackingRectCount(), 1);

    // The preview area goes first: the controller keeps working without its views.
    preview->hidePage();
    preview->showPageInView(&area, QRectF(0, 0, 900, 866));
    window().preview = nullptr;
    _window.reset();
    preview->mouseDownInPageView(QPointF(100, 100));
    preview->optionsAction(4);
    preview->startLabelAction();
}
