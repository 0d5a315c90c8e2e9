/*
 * Exercises how the canvas fills, defines and undefines placeholders, and how the settings sheet
 * carries its values. The fixture tests build boxes or images in a document, call the view, then
 * read the result from the graphic, the undo manager and the global inspector pointer. Alerts are
 * answered by an installed responder, so no test waits for a user. The later tests drive the
 * settings sheet without a view, where the order of setters and window() decides what reaches the
 * form. Resource folders, the alert responder and the inspector pointer are process-wide, so
 * helper objects set them and put them back when they go out of scope.
 */
#include "labelora/canvas/RBGraphicView.h"
#include "labelora/canvas/RBPlaceholderSettings.h"
#include "labelora/canvas/tests/RBGraphicViewTestSupport.h"

#include "labelora/inspector/HUDWindowController.h"
#include "labelora/model/RBImage.h"
#include "labelora/model/RBTextArea.h"

#include "platform/appkit/Alert.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UndoManager.h"
#include "platform/graphics/ImageResources.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using canvas_test::Box;
using canvas_test::expectRect;
using canvas_test::solidPicture;

// Counts the refreshes that bring the inspector back.
class FakeInspector : public HUDWindowController {
public:
    // Counts first, then runs the base version, so the inspector still refreshes as usual while
    // the tests can check how often it was asked to.
    void updateFromGraphicView(RBInspectedCanvas* view) override
    {
        ++updates;
        HUDWindowController::updateFromGraphicView(view);
    }
    int updates = 0;
};

// Answers every alert with one code and remembers the last one.
struct AlertAnswer {
    // The installed responder captures this, so the object has to stay where it was built and live
    // until the last alert it should answer. Setting a responder returns the one before it, which
    // the destructor puts back; nested or repeated use therefore unwinds in order.
    explicit AlertAnswer(qint64 code)
    {
        previous = platform::Alert::setResponderForTesting([this, code](platform::Alert& alert) {
            message = alert.messageText();
            buttons = alert.buttons();
            ++count;
            return code;
        });
    }
    ~AlertAnswer() { platform::Alert::setResponderForTesting(previous); }
    platform::Alert::Responder previous;
    QString message;
    QStringList buttons;
    int count = 0;
};

// The application's resources for the time of a test.
struct ShippedResources {
    // The old bundle and image folder are saved by the default initialisers of the two members
    // below, which run before this body. Saving them after the calls here would record the test
    // folder instead.
    ShippedResources()
    {
        platform::Bundle::setMainBundle(platform::Bundle::withPath(QStringLiteral(LABELORA_RESOURCES_DIR)));
        platform::ImageResources::sharedResources().setResourceFolder(QStringLiteral(LABELORA_RESOURCES_DIR));
    }
    ~ShippedResources()
    {
        platform::Bundle::setMainBundle(saved);
        platform::ImageResources::sharedResources().setResourceFolder(savedImages);
    }
    const platform::Bundle saved = platform::Bundle::mainBundle();
    const QString savedImages = platform::ImageResources::sharedResources().resourceFolder();
};

// Points the global inspector pointer at a member of the fixture, so code under test can hide and
// restore the inspector and the tests can compare the pointer with &inspector.
class PlaceholdersTest : public ::testing::Test, public canvas_test::CanvasScene<> {
protected:
    PlaceholdersTest() { RBSmartInspectorController = &inspector; }
    ~PlaceholdersTest() override
    {
        // The inspector is a member and dies right after this body, so the global must let go of
        // it first.
        RBSmartInspectorController = nullptr;
        // Objects queued with deleteLater are destroyed here, while the scene's view and document
        // still exist, and do not linger into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    const RBLayer& layer() const { return (*document.graphicsOnPage(0))[0]; }
    std::shared_ptr<Box> addPlaceholderBox(const QRectF& bounds, const QString& type)
    {
        auto box = std::make_shared<Box>();
        box->setBounds(bounds);
        box->setIsPlaceholder(true);
        box->setDrawPlaceholderText(true);
        box->setPlaceholderTypeString(type);
        document.insertGraphic(box, 0, 0, 0);
        return box;
    }

    FakeInspector inspector;
};

TEST_F(PlaceholdersTest, ATallPictureCoversAPhotoAndFitsInsideAnAlphabetPlaceholder)
{
    struct Case {
        const char* type;
        QRectF pictureFrame;
    };
    // Both cases put a 100x200 picture into a 100x100 box. Photo takes the larger scale, max(1,
    // 0.5) = 1, so the picture stays 100x200 and is centred at y = (100 - 200) / 2 = -50. Alphabet
    // takes the smaller one, 0.5, giving 50x100 centred at x = 25.
    for (const Case c : { Case { "Photo", { 0, -50, 100, 200 } }, Case { "Alphabet", { 25, 0, 50, 100 } } }) {
        // Each case starts from an empty selection and layer, so the box of the case before cannot
        // take part.
        view.clearSelection();
        document.deleteGraphicsOnLayer(0);
        const auto box = addPlaceholderBox(QRectF(0, 0, 100, 100), QString::fromLatin1(c.type));
        view.selectGraphic(box);
        EXPECT_FALSE(view.replacePlaceholderGraphic(box, solidPicture(100, 200), QString(), QPointF(50, 50)));
        // The filled placeholder goes straight into the crop.
        ASSERT_NE(view.croppingImage(), nullptr) << c.type;
        expectRect(view.croppingImage()->bounds(), c.pictureFrame);
        EXPECT_FALSE(box->drawsPlaceholderText());
        view.finishCroppingImage();
        expectRect(box->origCropImageBounds(), c.pictureFrame);
        EXPECT_TRUE(box->isImageCrop());
        EXPECT_TRUE(box->isPlaceholder());
    }
}

TEST_F(PlaceholdersTest, AGroupedPlaceholderIsWholeAfterTheCropAndOneUndoTakesTheDropBack)
{
    auto other = std::make_shared<Box>();
    other->setBounds(QRectF(200, 200, 40, 40));
    document.insertGraphic(other, 0, 0, 0);
    const auto box = addPlaceholderBox(QRectF(0, 0, 100, 100), QStringLiteral("Photo"));
    view.selectGraphic(box);
    view.selectGraphic(other);
    view.group();
    // Comes after the grouping, so that the later check for an empty undo stack is about the drop
    // alone.
    startFresh();
    ASSERT_TRUE(box->isGrouped());

    view.replacePlaceholderGraphic(box, solidPicture(100, 200), QString(), QPointF(50, 50));
    ASSERT_NE(view.croppingImage(), nullptr);
    // The box leaves its group for as long as the crop lasts; finishing the crop has to put it
    // back without touching the other member.
    EXPECT_FALSE(box->isGrouped());
    view.finishCroppingImage();
    // The drop and the crop share one undo group. Once it is closed the level must be 0, otherwise
    // a group was left open and the single undo below would not cover everything.
    undo().closeAutomaticGroup();
    EXPECT_EQ(undo().groupingLevel(), 0);
    EXPECT_TRUE(box->isGrouped());
    EXPECT_TRUE(other->isGrouped());
    EXPECT_EQ(layer().size(), 2);
    EXPECT_TRUE(box->isImageCrop());

    ASSERT_TRUE(undo().undo());
    EXPECT_FALSE(undo().canUndo());
    EXPECT_TRUE(box->imageOfType(0).isNull());
    EXPECT_TRUE(box->drawsPlaceholderText());
    EXPECT_TRUE(box->isGrouped());
    EXPECT_TRUE(other->isGrouped());
    EXPECT_EQ(layer().size(), 2);
}

TEST_F(PlaceholdersTest, AnImagePlaceholderFitsThePictureToItsRatio)
{
    struct Case {
        QSize picture;
        QRectF bounds;
    };
    // The picture is scaled to fit the 100x100 frame and the frame shrinks around its centre.
    // 200x100 scales by 0.5 to 100x50, leaving 50 in height and so y = 25; 100x200 gives 50x100
    // and x = 25.
    for (const Case c : { Case { { 200, 100 }, { 0, 25, 100, 50 } }, Case { { 100, 200 }, { 25, 0, 50, 100 } } }) {
        const auto image = std::make_shared<RBImage>();
        image->setBounds(QRectF(0, 0, 100, 100));
        image->setIsPlaceholder(true);
        image->setPlaceholderSizeRatio(1);
        document.insertGraphic(image, 0, 0, 0);
        EXPECT_TRUE(view.replacePlaceholderGraphic(image, solidPicture(c.picture.width(), c.picture.height()),
            QString(), QPointF()));
        expectRect(image->bounds(), c.bounds);
    }
}

TEST_F(PlaceholdersTest, APictureWithoutPixelsOrUnreadableLeavesThePlaceholderAsItWas)
{
    QTemporaryDir folder;
    const QString broken = folder.filePath("broken.png");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    // Closing flushes the buffered bytes, so the view finds a file that exists but cannot be
    // decoded, unlike missing.png further down.
    file.close();

    const auto image = std::make_shared<RBImage>();
    image->setBounds(QRectF(0, 0, 100, 100));
    image->setIsPlaceholder(true);
    document.insertGraphic(image, 0, 0, 0);
    // With a null picture the path is the only source left. The call still returns true for an
    // image placeholder, so the result does not tell whether a picture was loaded; the bounds and
    // image checks do.
    EXPECT_TRUE(view.replacePlaceholderGraphic(image, QImage(), broken, QPointF()));
    EXPECT_TRUE(view.replacePlaceholderGraphic(image, QImage(), folder.filePath("missing.png"), QPointF()));
    EXPECT_EQ(image->bounds(), QRectF(0, 0, 100, 100));
    EXPECT_TRUE(image->imageOfType(0).isNull());

    const auto box = addPlaceholderBox(QRectF(0, 0, 100, 100), QStringLiteral("Photo"));
    view.replacePlaceholderGraphic(box, QImage(), broken, QPointF());
    EXPECT_EQ(view.croppingImage(), nullptr);
    EXPECT_TRUE(box->imageOfType(0).isNull());
    EXPECT_TRUE(box->drawsPlaceholderText());
}

TEST_F(PlaceholdersTest, PlaceOnCanvasPutsThePictureAtTheDropPointInFront)
{
    const auto box = addPlaceholderBox(QRectF(0, 0, 100, 100), QStringLiteral("Photo"));
    // Hidden label text plus a picture makes this a filled placeholder, which is what brings up
    // the question about replacing it.
    box->setDrawPlaceholderText(false);
    box->setImage(solidPicture(10, 10), 0);
    // Has to exist before the drop, since the alert is answered during that call. The second
    // button places the picture on the canvas instead of replacing.
    AlertAnswer answer(platform::AlertSecondButtonReturn);
    EXPECT_FALSE(view.replacePlaceholderGraphic(box, solidPicture(40, 20), QString(), QPointF(200, 100)));
    EXPECT_EQ(answer.message, "Do you want to replace the current placeholder image?");
    ASSERT_EQ(layer().size(), 2);
    const auto placed = std::dynamic_pointer_cast<RBImage>(layer().front());
    ASSERT_TRUE(placed);
    // The drop point is the centre of the new image: 200 - 40 / 2 = 180 and 100 - 20 / 2 = 90, at
    // the picture's own size.
    EXPECT_EQ(placed->bounds(), QRectF(180, 90, 40, 20));
    EXPECT_TRUE(view.graphicIsSelected(placed.get()));
    EXPECT_EQ(view.croppingImage(), nullptr);
    EXPECT_EQ(RBSmartInspectorController, &inspector);
}

TEST_F(PlaceholdersTest, VerticalLabelPositionsRoundTripAndOthersPassUnchanged)
{
    // Indexed by stored position minus one, so stored 1 shows as 3 and stored 5 as 7. The mapping
    // is a permutation of 1 to 8 but not its own inverse (1 gives 3, 3 gives 2), which is why both
    // directions are checked.
    const qint64 shown[] = { 3, 4, 2, 1, 7, 5, 8, 6 };
    for (qint64 stored = 1; stored <= 8; ++stored) {
        EXPECT_EQ(RBGraphicView::sheetPositionForVerticalLabel(stored), shown[stored - 1]);
        EXPECT_EQ(RBGraphicView::storedPositionForVerticalLabel(shown[stored - 1]), stored);
    }
    for (qint64 other : { qint64(0), qint64(9), qint64(-3) }) {
        EXPECT_EQ(RBGraphicView::sheetPositionForVerticalLabel(other), other);
        EXPECT_EQ(RBGraphicView::storedPositionForVerticalLabel(other), other);
    }
}

TEST_F(PlaceholdersTest, TheTextPlaceholderAlertSetsTheKindAndBringsTheInspectorBack)
{
    struct Case {
        qint64 code;
        QString type;
    };
    // The codes follow the button order, from 1000 for the first. An empty type stands for the
    // cancelled case, where the text must not become a placeholder.
    for (const Case& c : { Case { 1000, "RegularText" }, Case { 1001, "Text+Image" }, Case { 1002, "" } }) {
        view.clearSelection();
        document.deleteGraphicsOnLayer(0);
        auto text = std::make_shared<RBTextArea>();
        text->setBounds(QRectF(0, 0, 100, 40));
        document.insertGraphic(text, 0, 0, 0);
        view.selectGraphic(text);
        // Read after the selection, so that the comparison at the end counts just the refresh
        // caused by defining the placeholder.
        const int updates = inspector.updates;
        AlertAnswer answer(c.code);
        view.defineAsPlaceholder(false);
        EXPECT_EQ(answer.buttons, QStringList({ "Regular Text", "Text+Image", "Cancel" }));
        EXPECT_EQ(text->isPlaceholder(), !c.type.isEmpty());
        EXPECT_EQ(text->placeholderTypeString(), c.type);
        EXPECT_EQ(RBSmartInspectorController, &inspector);
        EXPECT_EQ(inspector.updates, updates + 1);
    }
}

TEST_F(PlaceholdersTest, SavingTheSheetGivesThePatternAndTheDashedFrame)
{
    // Needed for the named pattern picture to be found.
    const ShippedResources resources;
    const auto box = std::make_shared<Box>();
    box->setBounds(QRectF(0, 0, 80, 80));
    box->setDrawsStroke(true);
    box->setStrokeLineWidth(4);
    document.insertGraphic(box, 0, 0, 0);
    view.selectGraphic(box);
    view.defineAsPlaceholder(false);
    EXPECT_EQ(RBSmartInspectorController, nullptr); // hidden while the sheet is up
    RBPlaceholderSettings* sheet = view.placeholderSettingsSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->setTypeString("Paper");
    sheet->typePopupAction();
    sheet->setPatternIndex(3);
    sheet->setHideOutline(true);
    sheet->setPromptIsVertical(true);
    sheet->setPromptLocation(3);
    // The sender decides the outcome: the OK button saves, the cancel button does not.
    sheet->cancelOrOKAction(sheet->_OKButton);

    EXPECT_EQ(RBSmartInspectorController, &inspector);
    EXPECT_TRUE(box->isPlaceholder());
    EXPECT_EQ(box->placeholderTypeString(), "Paper");
    EXPECT_EQ(box->placeholderLabel(), "Drag Paper Here");
    // The sheet's position 3 is converted for a vertical label before it is stored, and stored 1
    // is the one shown as 3.
    EXPECT_EQ(box->placeholderLabelPosition(), 1);
    EXPECT_EQ(box->fillImageScaling(), 1);
    EXPECT_EQ(box->imageOfType(0).size(), platform::imageNamed("PlaceholderPattern3").size());
    // Two missing pictures would also have equal sizes, so the comparison above proves nothing
    // without this.
    EXPECT_FALSE(box->imageOfType(0).isNull());
    EXPECT_DOUBLE_EQ(box->strokeLineWidth(), 1);
    EXPECT_EQ(box->lineDashCount(), 2);
    EXPECT_DOUBLE_EQ(box->getLineDashPattern()[0], 5);
    EXPECT_TRUE(box->hidePlaceholderOutline());
    EXPECT_EQ(undo().undoActionName(), "Define as Image Placeholder");
}

TEST_F(PlaceholdersTest, UndefiningRemovesThePictureOnlyWhenTheLabelShows)
{
    const auto labelled = addPlaceholderBox(QRectF(0, 0, 50, 50), "Photo");
    const auto bare = addPlaceholderBox(QRectF(60, 0, 50, 50), "Photo");
    bare->setDrawPlaceholderText(false);
    for (const auto& box : { labelled, bare }) {
        box->setImage(solidPicture(5, 5), 0);
        // Selecting adds to the selection, so the single call below handles both boxes.
        view.selectGraphic(box);
    }
    view.defineAsPlaceholder(true);
    EXPECT_FALSE(labelled->isPlaceholder());
    EXPECT_TRUE(labelled->imageOfType(0).isNull());
    EXPECT_FALSE(bare->isPlaceholder());
    EXPECT_FALSE(bare->imageOfType(0).isNull());
}

// The settings sheet on its own.

TEST(PlaceholderSettingsTest, IndentedKindsAreFoundBeforeAndAfterTheFormExists)
{
    const ShippedResources resources;
    RBPlaceholderSettings before(false);
    before.setTypeString("Portrait");
    // Values set before the form exists are carried into it only when a label colour is set as
    // well.
    before.setLabelColor(platform::Color::blackColor());
    before.window();
    // The popup entry is indented by three spaces, yet the kind is set and read back without them.
    EXPECT_EQ(before._typePopup->currentText(), "   Portrait");
    EXPECT_EQ(before.typeString(), "Portrait");

    RBPlaceholderSettings after(false);
    after.window();
    after.setTypeString("Portrait");
    EXPECT_EQ(after.typeString(), "Portrait");
}

TEST(PlaceholderSettingsTest, AKindSetsThePromptAndTheColour)
{
    struct Case {
        const char* kind;
        QString prompt;
        QColor color;
    };
    const ShippedResources resources;
    RBPlaceholderSettings sheet(false);
    sheet.window();
    for (const Case& c : { Case { "Photo", "Drag Photo Here", Qt::white }, Case { "Paper", "Drag Paper Here", Qt::black },
             Case { "Alphabet", "Drag Letter Here", QColor::fromRgbF(0.5, 0.5, 0.5) },
             Case { "Logo", "Drag Logo Here", QColor::fromRgbF(0.5, 0.5, 0.5) } }) {
        sheet.setTypeString(QString::fromLatin1(c.kind));
        sheet.typePopupAction();
        EXPECT_EQ(sheet.promptString(), c.prompt);
        // Compared as 8-bit channels, so a grey of 0.5 need not match in its finer stored
        // precision.
        EXPECT_EQ(sheet.color()->toQColor().rgb(), c.color.rgb()) << c.kind;
    }
}

TEST(PlaceholderSettingsTest, ValuesWithoutAPromptColourDoNotReachTheForm)
{
    RBPlaceholderSettings sheet(false);
    sheet.setPromptString("Drop here");
    sheet.window();
    EXPECT_EQ(sheet.promptString(), "");
}

TEST(PlaceholderSettingsTest, TheBackgroundFormIgnoresKindAndOutlineAndCancelStillTells)
{
    // Declared ahead of the sheet and so destroyed after it, which keeps the sheet's delegate
    // pointer valid throughout.
    struct Delegate : RBPlaceholderSettingsDelegate {
        void placeholderSheet(RBPlaceholderSettings*, bool save) override { saves.append(save); }
        QList<bool> saves;
    } delegate;
    RBPlaceholderSettings sheet(true);
    sheet.setDelegate(&delegate);
    sheet.setTypeString("Photo");
    sheet.setHideOutline(true);
    sheet.setPromptString("Background");
    sheet.setLabelColor(platform::Color::whiteColor());
    sheet.window();
    EXPECT_EQ(sheet._typePopup, nullptr);
    EXPECT_FALSE(sheet.hideOutline());
    EXPECT_EQ(sheet.promptString(), "Background");
    sheet.cancelOrOKAction(sheet._cancelButton);
    // The list also shows that the delegate was told exactly once, with false for cancel.
    EXPECT_EQ(delegate.saves, QList<bool>({ false }));
}

} // namespace
