// The wizard offscreen against a parent window, answering a fake window
// controller that lays a real document out.
#include "labelora/shell/RBLayoutSheetController.h"

#include "labelora/model/RBDesignPackage.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBTextArea.h"
#include "labelora/shell/RBLabelLayoutRecord.h"
#include "labelora/shell/RBLayoutSetup.h"
#include "labelora/shell/RBLayoutSheetDelegate.h"
#include "labelora/shell/RBPaperPreview.h"
#include "labelora/shell/RBSettings.h"
#include "platform/appkit/Beep.h"
#include "platform/foundation/UserDefaults.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QWidget>

#include <gmock/gmock.h>

namespace {

class FakeWindowController : public RBLayoutSheetDelegate, public RBLayoutSetup::Host {
public:
    QWidget* layoutSheetParentWindow() override { return &window; }
    RBDocument* layoutSheetDocument() override { return &document; }
    qint64 chooseLayout(const QString& path, const std::optional<QVariantMap>& layout, bool untitled) override
    {
        chosenPath = path;
        return setup.chooseLayout(path, layout, untitled);
    }
    void chooseBlankLayout(const QVariantMap& layout, bool includesLabelType, qint64 projectType,
        bool isVertical, bool isNewDocument) override
    {
        ++blankLayouts;
        vertical = isVertical;
        setup.chooseBlankLayout(layout, includesLabelType, projectType, isVertical, isNewDocument);
    }
    void removeLayoutSheetController() override { ++removed; }
    void switchToDesignMode() override { designMode = true; }
    std::shared_ptr<RBTextArea> textObjForPreformattedFieldStr(const QString&) override
    {
        auto box = std::make_shared<RBTextArea>();
        box->setBoundsNoOtherChanges(QRectF(0, 0, 100, 40));
        return box;
    }

    QWidget window;
    RBDocument document;
    RBLayoutSetup setup { document, *this };
    QString chosenPath;
    int blankLayouts = 0;
    int removed = 0;
    bool vertical = false;
    bool designMode = false;
};

class LayoutSheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        rbcardstock::setCardStockPath(QStringLiteral(LABELORA_CARD_STOCKS));
        _beep = platform::setBeepHandler([] {});
        const QString designs
            = QStandardPaths::writableLocation(QStandardPaths::TempLocation) + "/wizard-designs";
        QDir(designs).removeRecursively();
        QDir().mkpath(designs);
        _designsFolder = RBDesignsFolderPath;
        RBDesignsFolderPath = designs;
        for (const char* key : { "Layout Sheet Selected Manufacturer", "Layout Sheet Selected PaperCode",
                 "Layout Sheet Selected Project Type String", "Layout Sheet Selected Envelope Type String" })
            platform::UserDefaults::standardUserDefaults().removeObjectForKey(QLatin1String(key));
        _window.window.resize(800, 600);
        _window.window.show();
    }
    void TearDown() override
    {
        platform::setBeepHandler(_beep);
        RBDesignsFolderPath = _designsFolder;
    }

    QStringList popupTitles(QComboBox* popup)
    {
        QStringList titles;
        for (int i = 0; i < popup->count(); ++i)
            titles.append(popup->itemText(i));
        return titles;
    }

    FakeWindowController _window;
    platform::BeepHandler _beep;
    QString _designsFolder;
};

TEST_F(LayoutSheet, Avery5160BlankHorizontalGivesADesignOnThatSheet)
{
    RBLayoutSheetController wizard(true, 500);
    EXPECT_EQ(RBOpenLayoutSheets.back(), &wizard);
    wizard.beginSheetForController(&_window);
    EXPECT_EQ(wizard.stepIndex(), 0);
    wizard.projectTypeAction(500);
    wizard.continueAction();
    ASSERT_EQ(wizard.stepIndex(), 1);
    EXPECT_TRUE(popupTitles(wizard.manufacturerPopup()).contains("Avery (US)"));
    EXPECT_TRUE(popupTitles(wizard.labelTypePopup()).contains("MultiUse Labels"));

    wizard.manufacturerPopup()->setCurrentIndex(wizard.manufacturerPopup()->findText("Avery (US)"));
    wizard.manufacturerAction();
    ASSERT_TRUE(wizard.selectPaperCode("5160"));
    EXPECT_TRUE(wizard.continueButton()->isEnabled());
    EXPECT_THAT(
        wizard.paperStyleTable()->currentItem()->text().toStdString(), ::testing::StartsWith("5160 - "));

    // The preview: white at the centres of the first two labels, grey off the paper.
    const QImage preview = wizard.paperStylePreview()->pixmap().toImage();
    const QVariantMap points = rblayout::convertDimensionsToPoints(
        *wizard.cardDictionaryAtIndex(wizard.paperStyleTable()->currentRow()), false, false);
    const QRectF label = rbpreview::firstLabelRect(points, false);
    EXPECT_EQ(preview.pixelColor(label.center().toPoint()), QColor(Qt::white));
    EXPECT_NE(preview.pixelColor(2, 2), QColor(Qt::white));
    const QRectF second
        = label.translated(label.width() + rblayout::realValue(points, "hLabelSpace") * 0.222222, 0);
    EXPECT_EQ(preview.pixelColor(second.center().toPoint()), QColor(Qt::white));

    wizard.continueAction();
    ASSERT_EQ(wizard.stepIndex(), 2);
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
    EXPECT_EQ(rblayout::integerValue(d, "labelType"), 3); // rounded corners
    EXPECT_FALSE(_window.document.undoManager()->canUndo());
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
    wizard.projectTypeAction(1);
    wizard.continueAction();
    ASSERT_EQ(wizard.stepIndex(), 2);
    EXPECT_EQ(wizard.templateArray(), QStringList({ "Blank Vertical", "Blank Horizontal" }));
    wizard.goBackAction();
    EXPECT_EQ(wizard.stepIndex(), 0);
    wizard.projectTypeAction(4);
    wizard.continueAction();
    EXPECT_TRUE(wizard.templateArray().isEmpty());
}

TEST_F(LayoutSheet, ClosingANewDocumentsWizardRemovesIt)
{
    auto wizard = std::make_unique<RBLayoutSheetController>(true, 500);
    wizard->beginSheetForController(&_window);
    wizard->closeDocumentAction();
    EXPECT_EQ(_window.removed, 1);
    EXPECT_FALSE(wizard->sheet()->isVisible());
    wizard.reset();
    EXPECT_TRUE(RBOpenLayoutSheets.empty());
}

} // namespace
