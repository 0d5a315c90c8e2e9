// The wizard offscreen against a parent window, answering a fake window
// controller that lays a real document out.
#include "labelora/shell/RBLayoutSheetController.h"

#include "labelora/model/RBDesignPackage.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBTextArea.h"
#include "labelora/shell/RBCustomLayouts.h"
#include "labelora/shell/RBLabelLayoutRecord.h"
#include "labelora/shell/RBLayoutSetup.h"
#include "labelora/shell/RBLayoutSheetDelegate.h"
#include "labelora/shell/RBPaperPreview.h"
#include "labelora/shell/RBPaperSizeController.h"
#include "labelora/shell/RBSettings.h"
#include "labelora/shell/RBTemplateCell.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/Beep.h"
#include "platform/foundation/UserDefaults.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QWidget>

#include <gmock/gmock.h>

#include "FakeLayoutSheetWindow.h"

namespace {

// Runs the wizard with the designs and support folders moved to a temporary place. The folder
// paths are globals and the remembered choices are user defaults, so SetUp resets them and
// TearDown restores the paths. A test starts a wizard with beginSheetForController, calls its
// actions as a user would, and reads the result from the fake window's document.
class LayoutSheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        rbcardstock::setCardStockPath(QStringLiteral(LABELORA_CARD_STOCKS));
        _beep = platform::setBeepHandler([] {});
        const QString designs
            = QStandardPaths::writableLocation(QStandardPaths::TempLocation) + "/wizard-designs";
        // Emptied for each test, so templates and custom layouts saved by one test do not appear
        // in the next.
        QDir(designs).removeRecursively();
        QDir().mkpath(designs);
        _designsFolder = RBDesignsFolderPath;
        RBDesignsFolderPath = designs;
        _applicationSupport = RBApplicationSupportPath;
        // Lies inside the designs folder, so it is cleared along with it.
        RBApplicationSupportPath = designs + "/support/";
        QDir().mkpath(RBApplicationSupportPath);
        // The wizard's last choices are remembered in the defaults. Removing them keeps a wizard
        // from starting with what an earlier test chose.
        for (const char* key : { "Layout Sheet Selected Manufacturer", "Layout Sheet Selected PaperCode",
                 "Layout Sheet Selected Project Type String", "Layout Sheet Selected Envelope Type String" })
            platform::UserDefaults::standardUserDefaults().removeObjectForKey(QLatin1String(key));
        // The sheet is shown on this window, and the tests ask whether it is visible.
        _window.window.resize(800, 600);
        _window.window.show();
    }
    void TearDown() override
    {
        platform::setBeepHandler(_beep);
        RBDesignsFolderPath = _designsFolder;
        RBApplicationSupportPath = _applicationSupport;
    }

    QStringList popupTitles(QComboBox* popup)
    {
        QStringList titles;
        // A separator counts as an item of the popup too, so it adds an entry here.
        for (int i = 0; i < popup->count(); ++i)
            titles.append(popup->itemText(i));
        return titles;
    }

    FakeLayoutSheetWindow _window;
    platform::BeepHandler _beep;
    QString _designsFolder;
    QString _applicationSupport;
};

TEST_F(LayoutSheet, Avery5160BlankHorizontalGivesADesignOnThatSheet)
{
    RBLayoutSheetController wizard(true, 500);
    // A wizard enters itself in the global list when it is made, and leaves it when it is
    // destroyed.
    EXPECT_EQ(RBOpenLayoutSheets.back(), &wizard);
    wizard.beginSheetForController(&_window);
    // The steps are numbered 0 for the project type, 1 for the paper, 2 for the template and 3 for
    // a custom size.
    EXPECT_EQ(wizard.stepIndex(), 0);
    wizard.projectTypeAction(500);
    wizard.continueAction();
    ASSERT_EQ(wizard.stepIndex(), 1);
    EXPECT_TRUE(popupTitles(wizard.manufacturerPopup()).contains("Avery (US)"));
    EXPECT_TRUE(popupTitles(wizard.labelTypePopup()).contains("MultiUse Labels"));

    // QComboBox emits no activated signal for an index set from code, so the action is called by
    // hand afterwards.
    wizard.manufacturerPopup()->setCurrentIndex(wizard.manufacturerPopup()->findText("Avery (US)"));
    wizard.manufacturerAction();
    ASSERT_TRUE(wizard.selectPaperCode("5160"));
    EXPECT_TRUE(wizard.continueButton()->isEnabled());
    EXPECT_THAT(
        wizard.paperStyleTable()->currentItem()->text().toStdString(), ::testing::StartsWith("5160 - "));

    // The preview: white at the centres of the first two labels, grey off the paper.
    const QImage preview = wizard.paperStylePreview()->pixmap().toImage();
    // The card is stored in its sheet's own unit, while the preview works from points.
    const QVariantMap points = rblayout::convertDimensionsToPoints(
        *wizard.cardDictionaryAtIndex(wizard.paperStyleTable()->currentRow()), false, false);
    const QRectF label = rbpreview::firstLabelRect(points, false);
    EXPECT_EQ(preview.pixelColor(label.center().toPoint()), QColor(Qt::white));
    // This corner lies outside the paper, so a preview that is white all over would fail.
    EXPECT_NE(preview.pixelColor(2, 2), QColor(Qt::white));
    // The label's rectangle is already in preview pixels, so only the gap has to be scaled. At
    // 0.222222 a gap of 9 points becomes 2 pixels.
    const QRectF second
        = label.translated(label.width() + rblayout::realValue(points, "hLabelSpace") * 0.222222, 0);
    EXPECT_EQ(preview.pixelColor(second.center().toPoint()), QColor(Qt::white));

    wizard.continueAction();
    ASSERT_EQ(wizard.stepIndex(), 2);
    // Only the first two entries are compared, since templates from the folders may follow the
    // blanks.
    EXPECT_EQ(wizard.templateArray().mid(0, 2), QStringList({ "Blank Horizontal", "Blank Vertical" }));
    wizard.selectTemplate("Blank Horizontal");
    wizard.chooseDesignAction();

    EXPECT_EQ(_window.blankLayouts, 1);
    EXPECT_FALSE(_window.vertical);
    EXPECT_TRUE(_window.designMode);
    const QVariantMap& d = _window.document.dimensionInfo();
    EXPECT_EQ(rblayout::realValue(d, "labelWidth"), 189);
    EXPECT_EQ(rblayout::realValue(d, "labelHeight"), 72);
    EXPECT_EQ(rblayout::integerValue(d, "numRows"), 10);
    // The type depends on the corners too: a sheet with a corner radius of 0 would give 1 here.
    EXPECT_EQ(rblayout::integerValue(d, "labelType"), 3); // rounded corners
    EXPECT_FALSE(_window.document.undoManager()->canUndo());
    // The choices are also noted in the document, in the form that setFromProjectDescription takes
    // to reopen a wizard.
    const QVariantMap description = _window.document.projectDescription();
    EXPECT_EQ(description.value("CardStockName"), "5160");
    EXPECT_EQ(description.value("ManufacturerName"), "Avery (US)");
    EXPECT_EQ(description.value("IsHorizontalDocType"), "YES");
}

TEST_F(LayoutSheet, EnvelopeRowsAndBlankEnvelope)
{
    RBLayoutSheetController wizard(true, 500);
    wizard.beginSheetForController(&_window);
    wizard.projectTypeAction(0);
    wizard.continueAction();
    ASSERT_EQ(wizard.stepIndex(), 1);
    EXPECT_EQ(wizard.numberOfRows(), 7);
    // Envelopes go through the same paper step as labels, with the envelope size in place of a
    // paper code.
    ASSERT_TRUE(wizard.selectPaperCode("Size 10"));
    wizard.continueAction();
    wizard.selectTemplate("Blank Horizontal");
    wizard.chooseDesignAction();
    EXPECT_EQ(rblayout::integerValue(_window.document.dimensionInfo(), "labelType"), 5);
    EXPECT_EQ(_window.document.fileType(), RBEnvelopeDocumentType);
    EXPECT_EQ(_window.document.projectDescription().value("ProjectType").toLongLong(), 0);
}

TEST_F(LayoutSheet, LetterheadListsTheVerticalBlankFirstAndContactListsNone)
{
    RBLayoutSheetController wizard(true, 500);
    wizard.beginSheetForController(&_window);
    // Letterhead has no paper step: Continue goes from 0 straight to 2, and going back returns to
    // 0 as well.
    wizard.projectTypeAction(1);
    wizard.continueAction();
    ASSERT_EQ(wizard.stepIndex(), 2);
    EXPECT_EQ(wizard.templateArray(), QStringList({ "Blank Vertical", "Blank Horizontal" }));
    wizard.goBackAction();
    EXPECT_EQ(wizard.stepIndex(), 0);
    wizard.projectTypeAction(4);
    wizard.continueAction();
    // Here not even the two blanks are offered.
    EXPECT_TRUE(wizard.templateArray().isEmpty());
}

TEST_F(LayoutSheet, ClosingANewDocumentsWizardRemovesIt)
{
    auto wizard = std::make_unique<RBLayoutSheetController>(true, 500);
    wizard->beginSheetForController(&_window);
    wizard->closeDocumentAction();
    // Closing asks the window once to remove the new document. The wizard itself lives on until it
    // is reset below, which takes it off the global list.
    EXPECT_EQ(_window.removed, 1);
    EXPECT_FALSE(wizard->sheet()->isVisible());
    wizard.reset();
    EXPECT_TRUE(RBOpenLayoutSheets.empty());
}

// Closing a new design closes its window, which takes the sheet shown on it along.
TEST_F(LayoutSheet, AWizardOutlivingItsWindowLetsTheSheetGo)
{
    // Has a parent widget of its own that the test can destroy while the wizard is still there.
    struct ClosingWindow : FakeLayoutSheetWindow {
        QWidget* layoutSheetParentWindow() override { return shown.get(); }
        std::unique_ptr<QWidget> shown = std::make_unique<QWidget>();
    } closing;
    auto wizard = std::make_unique<RBLayoutSheetController>(true, 500);
    wizard->beginSheetForController(&closing);
    ASSERT_EQ(wizard->sheet()->parentWidget(), closing.shown.get());
    // Qt deletes child widgets with their parent, so the sheet is destroyed here and not by the
    // wizard.
    closing.shown.reset();
    // The wizard has to notice the loss; a stale pointer would make its own destruction below
    // touch a deleted sheet.
    EXPECT_EQ(wizard->sheet(), nullptr);
    wizard.reset();
    EXPECT_TRUE(RBOpenLayoutSheets.empty());
}

TEST_F(LayoutSheet, ACustomLayoutIsSavedAndMatchedAgain)
{
    {
        // The inner block ends this wizard before the saved file is read, because its end is what
        // writes the file.
        RBLayoutSheetController wizard(true, 500);
        wizard.beginSheetForController(&_window);
        wizard.projectTypeAction(500);
        wizard.continueAction();
        wizard.customSizeAction();
        ASSERT_EQ(wizard.stepIndex(), 3);
        QComboBox* menu = wizard.customLayoutPopup();
        // No layouts: no separator before the three commands, rename and delete disabled.
        EXPECT_EQ(menu->count(), 5);
        // Rename and delete are the last two of the five items, at 3 and 4, and need a layout to
        // act on.
        EXPECT_FALSE(wizard.validateMenuItem(3));
        EXPECT_FALSE(wizard.validateMenuItem(4));

        // The commands are counted from the end, as their place moves with the number of layouts:
        // -3 is new, -2 rename and -1 delete.
        wizard.customLayoutAction(menu->count() - 3);
        EXPECT_TRUE(wizard.customNameSheet()->isVisible());
        wizard.customNameText()->setText("Half sheets");
        wizard.saveCustomNameAction();
        EXPECT_FALSE(wizard.customNameSheet()->isVisible());
        // Five items plus the new layout and a separator. The layout stands at 2, the separator at
        // 3 and the commands from 4 to 6.
        EXPECT_EQ(menu->count(), 7);
        EXPECT_EQ(menu->currentIndex(), 2);
        EXPECT_EQ(menu->itemText(2), "Half sheets");
        EXPECT_TRUE(wizard.validateMenuItem(6));
        // Custom layouts carry this manufacturer name in place of a real one.
        EXPECT_EQ(wizard.customLayouts()[0].toMap().value("paperManufacturer"), "QUOM");

        // An edit reaches the layout, and the layout the document.
        wizard.paperSizeController()->labelWidthField()->setText("4");
        wizard.paperSizeController()->rowsField()->setText("2");
        wizard.paperSizeController()->cornerRadiusField()->setText("0");
        wizard.chooseDesignAction();
        EXPECT_EQ(_window.blankLayouts, 1);
        EXPECT_TRUE(_window.designMode);
        // The field is in inches and the record in points: 4 × 72 = 288.
        EXPECT_EQ(rblayout::realValue(_window.document.dimensionInfo(), "labelWidth"), 288);
        EXPECT_EQ(rblayout::integerValue(_window.document.dimensionInfo(), "numRows"), 2);
        EXPECT_FALSE(_window.document.undoManager()->canUndo());
        // The layout does not come from the catalogue, so there is no card stock name to note.
        EXPECT_EQ(_window.document.projectDescription().value("CardStockName"), "");
    }
    // The file was written when the wizard ended.
    const QVariantList saved = rbcustomlayouts::loadCustomLayouts(RBApplicationSupportPath);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(rblayout::realValue(saved[0].toMap(), "labelWidth"), 288);

    // The design's layout matches it again, even with another paper name.
    QVariantMap d = _window.document.dimensionInfo();
    d.insert("paperSize", "A4");
    _window.document.setDimensionInfo(d);
    // A wizard for a document that already exists, hence false.
    RBLayoutSheetController again(false, 1);
    again.beginSheetForController(&_window);
    // The description names no card stock, so the custom layout has to be found from the
    // document's own dimensions, and the wizard opens at the custom step.
    again.setFromProjectDescription({ { "ProjectType", 1 } });
    ASSERT_EQ(again.stepIndex(), 3);
    // The layout's index is its menu position less the two items ahead of it: position 2 gives 0.
    EXPECT_EQ(again.customLayoutIndex(), 0);
    EXPECT_EQ(again.customLayoutPopup()->currentText(), "Half sheets");

    // Deleting the only layout removes it and its separator.
    again.customLayoutAction(again.customLayoutPopup()->count() - 1);
    EXPECT_EQ(again.customLayoutPopup()->count(), 5);
    EXPECT_EQ(again.customLayoutPopup()->currentIndex(), 0);
    // By the same count, menu position 0 gives -2, which means that no custom layout is chosen.
    EXPECT_EQ(again.customLayoutIndex(), -2);
    EXPECT_FALSE(again.validateMenuItem(4));
}

TEST_F(LayoutSheet, EditsStayWithTheirLayoutWhenAnotherIsChosen)
{
    const QVariantMap a { { "labelType", 1 }, { "labelWidth", 100.0 }, { "labelHeight", 50.0 },
        { "numRows", 2 }, { "numColumns", 2 }, { "paperSize", "Letter" }, { "paperCode", "A" },
        { "paperManufacturer", "QUOM" } };
    // Differs from the first layout in name and width only, so an edit that ends up in the wrong
    // one shows.
    QVariantMap b = a;
    b.insert("paperCode", "B");
    b.insert("labelWidth", 200.0);
    // The file must be there before the wizard is made, so that the menu can list both layouts.
    ASSERT_TRUE(rbcustomlayouts::saveCustomLayouts({ a, b }, RBApplicationSupportPath));
    RBLayoutSheetController wizard(true, 500);
    wizard.beginSheetForController(&_window);
    wizard.customSizeAction();
    QComboBox* menu = wizard.customLayoutPopup();
    // Five fixed items, two layouts and the separator.
    ASSERT_EQ(menu->count(), 8);
    wizard.customLayoutAction(2);
    // 100 points / 72 = 1.38889 inches, shown with four decimals.
    EXPECT_EQ(wizard.paperSizeController()->labelWidthField()->text(), "1.3889");
    wizard.paperSizeController()->labelHeightField()->setText("1");
    // Choosing the second layout is what stores the pending edit, and it must go to the first: 1
    // inch becomes 72 points.
    wizard.customLayoutAction(3);
    EXPECT_EQ(rblayout::realValue(wizard.customLayouts()[0].toMap(), "labelHeight"), 72);
    // A field that was not edited keeps its stored value. Reading the rounded text back would give
    // 1.3889 × 72 = 100.0008.
    EXPECT_EQ(rblayout::realValue(wizard.customLayouts()[0].toMap(), "labelWidth"), 100);

    // A renamed layout keeps its place.
    wizard.customLayoutAction(menu->count() - 2);
    // Rename starts with the current name of the chosen layout, which is the second one.
    EXPECT_EQ(wizard.customNameText()->text(), "B");
    wizard.customNameText()->setText("Bee");
    wizard.saveCustomNameAction();
    EXPECT_EQ(menu->itemText(3), "Bee");
    EXPECT_EQ(wizard.customLayouts()[1].toMap().value("paperCode"), "Bee");
    // Cancelling a new name changes nothing.
    wizard.customLayoutAction(menu->count() - 3);
    wizard.cancelCustomNameAction();
    // The popup goes back to the chosen layout and does not stay on the command that opened the
    // name sheet.
    EXPECT_EQ(menu->currentIndex(), 3);
    EXPECT_EQ(wizard.customLayouts().size(), 2);
}

} // namespace

namespace {

// A template is a folder with a preview picture inside. The plain red makes it easy to find in a
// screen shot. A failed ASSERT leaves only this helper, not the test that called it.
void makeTemplate(const QString& package)
{
    ASSERT_TRUE(QDir().mkpath(package));
    QImage preview(120, 46, QImage::Format_RGB32);
    preview.fill(Qt::red);
    ASSERT_TRUE(preview.save(package + "/Preview120.jpg"));
}

TEST_F(LayoutSheet, TemplateFoldersSmartTemplatesAndLazyThumbnails)
{
    // Templates are found by project type and label size: 2.625 × 1 inch is the 189 × 72 points of
    // the sheet chosen below.
    const QString size = RBDesignsFolderPath + "/Group/Address Labels/2.625x1 in/";
    // Two digits with a leading zero, so that sorting by name puts the cards in the order of their
    // numbers.
    for (int i = 0; i < 40; ++i)
        makeTemplate(size + QString("Holiday/Card %1.quomlb").arg(i, 2, 10, QChar('0')));
    makeTemplate(size + "Holiday/Winter/Snow.quomlb");
    makeTemplate(size + "Smart Templates/Merge.quomlb");
    // Points back to a folder above it, so a search that followed links would not end.
    ASSERT_TRUE(QFile::link(size + "Holiday", size + "Holiday/Winter/Loop"));

    RBLayoutSheetController wizard(true, 500);
    wizard.beginSheetForController(&_window);
    wizard.projectTypeAction(500);
    wizard.continueAction();
    wizard.manufacturerPopup()->setCurrentIndex(wizard.manufacturerPopup()->findText("Avery (US)"));
    wizard.manufacturerAction();
    ASSERT_TRUE(wizard.selectPaperCode("5160"));
    wizard.continueAction();
    ASSERT_EQ(wizard.stepIndex(), 2);

    QTreeWidget* outline = wizard.outlineView();
    ASSERT_EQ(outline->topLevelItemCount(), 4);
    EXPECT_EQ(outline->topLevelItem(0)->text(0), "All");
    EXPECT_EQ(outline->topLevelItem(1)->text(0), "Blank");
    EXPECT_EQ(outline->topLevelItem(2)->text(0), "Holiday");
    EXPECT_EQ(outline->topLevelItem(3)->text(0), "Smart Templates");

    // "All": the blanks, then every template of every folder sorted by name; the link is not followed.
    const QStringList all = wizard.templateArray();
    // The two blanks, then 40 cards, Merge and Snow.
    ASSERT_EQ(all.size(), 2 + 42);
    EXPECT_EQ(all.mid(0, 2), QStringList({ "Blank Horizontal", "Blank Vertical" }));
    EXPECT_TRUE(all[2].endsWith("Card 00.quomlb"));
    EXPECT_TRUE(all.last().endsWith("Snow.quomlb"));

    // Only the rows near the top have their thumbnails; scrolling loads the rest.
    const qint64 loaded = wizard.maxLoadedThumbnailIndex();
    // More than the blanks are loaded, but not the whole list, so the matrix must be long enough
    // to scroll.
    EXPECT_GT(loaded, 2);
    EXPECT_LT(loaded, all.size() - 1);
    QListWidget* matrix = wizard.templateMatrix();
    EXPECT_FALSE(matrix->item(0)->icon().isNull());
    EXPECT_FALSE(matrix->item(2)->icon().isNull());
    EXPECT_TRUE(matrix->item(int(all.size()) - 1)->icon().isNull());
    // The cells: a thumbnail on white paper, the selected one framed.
    const QImage shot = matrix->viewport()->grab().toImage();
    // imageRect needs the cell's rectangle and the picture's size, and gives where the thumbnail
    // is drawn.
    const QRectF selected = RBTemplateCell::imageRect(
        matrix->visualItemRect(matrix->item(0)), matrix->item(0)->icon().availableSizes().value(0));
    EXPECT_EQ(shot.pixelColor(selected.center().toPoint()), QColor(Qt::white));
    // The left edge of the picture carries the selection frame, in the palette's highlight colour.
    EXPECT_EQ(shot.pixelColor(QPoint(int(selected.left()), int(selected.center().y()))),
        matrix->palette().color(QPalette::Highlight));
    matrix->scrollToItem(matrix->item(2), QAbstractItemView::PositionAtTop);
    const QImage scrolled = matrix->viewport()->grab().toImage();
    // The size is that of the preview picture made by makeTemplate.
    const QRectF card = RBTemplateCell::imageRect(matrix->visualItemRect(matrix->item(2)), QSizeF(120, 46));
    const QColor red = scrolled.pixelColor(card.center().toPoint());
    // JPEG does not keep colours exactly, so the red is checked by limits.
    EXPECT_GT(red.red(), 200);
    EXPECT_LT(red.green(), 60);
    EXPECT_EQ(
        scrolled.pixelColor(QPoint(int(card.center().x()), int(card.top()) - 8)), QColor(170, 178, 188));
    // Moving the scroll bar is enough to load the thumbnails that come into view.
    matrix->verticalScrollBar()->setValue(matrix->verticalScrollBar()->maximum());
    EXPECT_FALSE(matrix->item(int(all.size()) - 1)->icon().isNull());

    // A folder lists its own templates and, below it, its sub-folders on first use.
    QTreeWidgetItem* holiday = outline->topLevelItem(2);
    // Sub-folders are read only when the row is opened, so there are none yet.
    EXPECT_EQ(holiday->childCount(), 0);
    holiday->setExpanded(true);
    ASSERT_EQ(holiday->childCount(), 1);
    EXPECT_EQ(holiday->child(0)->text(0), "Winter");
    outline->setCurrentItem(holiday->child(0));
    // Only Snow lies in this folder; the cards of the folder above do not count.
    EXPECT_EQ(wizard.templateArray().size(), 1);
    EXPECT_FALSE(wizard.isSmartTemplate());

    outline->setCurrentItem(outline->topLevelItem(1));
    EXPECT_EQ(wizard.templateArray(), QStringList({ "Blank Horizontal", "Blank Vertical" }));

    outline->setCurrentItem(outline->topLevelItem(3));
    ASSERT_EQ(wizard.templateArray().size(), 1);
    // Whether a template is a smart one follows from the folder chosen in the outline; under
    // Winter the answer was no.
    EXPECT_TRUE(wizard.isSmartTemplate());

    // The search keeps names containing the text, in any case.
    outline->setCurrentItem(outline->topLevelItem(0));
    wizard.searchTemplateName("CARD 1");
    // Matches Card 10 to Card 19. "Card 01" does not contain "card 1", because of its leading
    // zero.
    EXPECT_EQ(wizard.templateArray().size(), 10);
    wizard.searchTemplateName("blank v");
    // The search covers the blank entries as well as the templates on disk.
    EXPECT_EQ(wizard.templateArray(), QStringList({ "Blank Vertical" }));
}

} // namespace

namespace {

TEST_F(LayoutSheet, ACustomLayoutTooLargeToLayOutIsRefusedAndTheStepStays)
{
    QStringList alerts;
    // Notes each alert and answers with its first button. The responder refers to a local list, so
    // the former one is put back before the test ends.
    const auto previous = platform::Alert::setResponderForTesting([&](platform::Alert& alert) {
        alerts.append(alert.messageText());
        return qint64(platform::AlertFirstButtonReturn);
    });
    RBLayoutSheetController wizard(true, 500);
    wizard.beginSheetForController(&_window);
    wizard.customSizeAction();
    // Far beyond the limit for a layout record, which already refuses 1001 rows.
    wizard.paperSizeController()->rowsField()->setText("100000");
    wizard.chooseDesignAction();
    platform::Alert::setResponderForTesting(previous);
    // One alert tells the user, the window is never asked for a layout, and the sheet stays open
    // on the custom step so that the number can be corrected.
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_EQ(_window.blankLayouts, 0);
    EXPECT_EQ(wizard.stepIndex(), 3);
    EXPECT_TRUE(wizard.sheet()->isVisible());
}

} // namespace
