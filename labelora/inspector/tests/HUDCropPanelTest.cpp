// The crop panel on a real canvas cropping a real picture: ratios and their
// swap, the custom ratio kept in the settings (and refused with a side not
// above 0), tiling, the zoom range, the rotation shown, the window heights
// and the collapse after a crop started from the badge.
#include "labelora/inspector/HUDCropPanel.h"

#include "labelora/canvas/RBGraphicView.h"
#include "labelora/canvas/tests/RBGraphicViewTestSupport.h"
#include "labelora/inspector/HUDComboBox.h"
#include "labelora/inspector/HUDPopUpButton.h"
#include "labelora/inspector/HUDSlider.h"
#include "labelora/inspector/HUDTextField.h"
#include "labelora/inspector/HUDWindow.h"
#include "labelora/inspector/HUDWindowController.h"
#include "labelora/inspector/JQCircularSlider.h"
#include "labelora/inspector/RBCompImageButton.h"
#include "labelora/model/RBImage.h"
#include "labelora/model/RBTextArea.h"

#include "platform/appkit/Beep.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ImageResources.h"

#include <QAction>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The store is shared by the whole process, so whatever a test writes here is seen by the panel
// and by later tests until it is removed.
platform::UserDefaults& defaults()
{
    return platform::UserDefaults::standardUserDefaults();
}

// Joins a canvas scene, which supplies the document and the view, with an on-demand inspector that
// owns the panel under test. The global inspector pointer refers to this inspector while a test
// runs, and the two stored crop settings are cleared before and after it.
class HUDCropPanelTest : public ::testing::Test, public canvas_test::CanvasScene<> {
protected:
    HUDCropPanelTest()
    {
        platform::ImageResources::sharedResources().setResourceFolder(
            QDir::cleanPath(QStringLiteral(SUITE_TEST_DATA_DIR "/../../../resources")));
        defaults().removeObjectForKey(RBCropConstraintTypeKey);
        defaults().removeObjectForKey(RBCropConstraintCustomRatioKey);
        // Members are built before the constructor body runs, so the inspector is already complete
        // when the global pointer gets its address.
        RBSmartInspectorController = &inspector;
    }
    ~HUDCropPanelTest() override
    {
        // The destructor body runs before the members are destroyed, so the global pointer is
        // cleared while the inspector still exists.
        RBSmartInspectorController = nullptr;
        defaults().removeObjectForKey(RBCropConstraintTypeKey);
        defaults().removeObjectForKey(RBCropConstraintCustomRatioKey);
    }

    // A picture of the size selected and cropped with a frame of its own.
    std::shared_ptr<RBImage> startCrop(const QSizeF& size = QSizeF(300, 200))
    {
        // Settings a test wants to be in force from the start have to be stored before this call,
        // since it begins the crop. The inspector is told of the selection first, and then
        // cropUncrop() starts cropping with a frame instead of a shape. The returned image lets a
        // test read or turn the picture.
        auto image = std::make_shared<RBImage>();
        image->setBounds(QRectF(QPointF(40, 40), size));
        image->setImage(canvas_test::solidPicture(30, 20), 0);
        document.insertGraphic(image, 0, 0, 0);
        startFresh();
        view.selectGraphic(image);
        inspector.updateFromGraphicView(&view);
        view.cropUncrop();
        return image;
    }
    HUDCropPanel& panel() { return *inspector.cropPanel(); }
    // Performs the menu item as a user's choice would, so the panel's own action runs. Items are
    // found by tag, and the tag is the same number that the settings and ratioForItem() use.
    void choose(qint64 item) { panel()._cropPopup->performItem(panel()._cropPopup->itemWithTag(item)); }
    // Width over height, so landscape is above 1. Needs a crop in progress, as the cropping shape
    // is used unchecked.
    double maskRatio() const
    {
        const QRectF mask = view.croppingShape()->bounds();
        return mask.width() / mask.height();
    }

    HUDWindowController inspector { HUDWindowController::OnDemandMode };
};

TEST_F(HUDCropPanelTest, RatiosAndHeightsByTheTables)
{
    const double ratios[]
        = { 0, 1.5, 1.6666666666666667, 1.3333333333333333, 1.5, 1.4, 1.25, 1.7777777777777777, 1 };
    const double swapped[]
        = { 0, 0.6666666666666666, 0.6, 0.75, 0.6666666666666666, 0.7142857142857143, 0.8, 0.5625, 1 };
    // The item is the index into both tables, so each needs an entry for every item up to
    // SquareItem. Swapping gives the reciprocal, as 1.7777 becomes 0.5625, except for item 0,
    // where 0 means no ratio and stays 0.
    for (qint64 item = 0; item <= HUDCropPanel::SquareItem; ++item) {
        EXPECT_DOUBLE_EQ(HUDCropPanel::ratioForItem(item, false), ratios[item]) << item;
        EXPECT_DOUBLE_EQ(HUDCropPanel::ratioForItem(item, true), swapped[item]) << item;
    }
    struct Case {
        qint64 type;
        double current;
        double height;
    } cases[] = { { 1, 175, 164 }, { 1, 174, 174 }, { 2, 185, 196 }, { 2, 186, 186 }, { 2, 206, 206 },
        { 2, 207, 196 }, { 3, 207, 218 }, { 3, 208, 208 }, { 4, 100, 100 } };
    // A height within 10 of the one for the type is kept, otherwise the window goes to that
    // height. Type 2 wants 196: 186 and 206 stay, 185 and 207 become 196. Type 4 has no height of
    // its own and keeps the current one.
    for (const Case& c : cases)
        EXPECT_EQ(HUDCropPanel::windowHeightForCropType(c.type, c.current), c.height)
            << c.type << " " << c.current;
}

TEST_F(HUDCropPanelTest, ALandscapePhotoSwapsItsRatioToPortraitAndBack)
{
    startCrop();
    ASSERT_NE(view.croppingImage(), nullptr);
    EXPECT_EQ(inspector.selectedToolsTag(), HUDWindowController::CropToolTag);
    QAction* orientation = panel()._cropPopup->itemWithTag(HUDCropPanel::OrientationItem);
    // The picture is 300 by 200, so the switch offers the other orientation, portrait.
    EXPECT_EQ(orientation->text(), QStringLiteral("Constrain as portrait"));
    EXPECT_EQ(inspector.hudWindow()->frame().height(), 196) << "with the ratio tools";

    choose(1);
    EXPECT_NEAR(maskRatio(), 1.5, 1e-9);
    EXPECT_EQ(defaults().integerForKey(RBCropConstraintTypeKey), 1);
    choose(HUDCropPanel::OrientationItem);
    EXPECT_TRUE(panel().swapsCropRatio());
    EXPECT_NEAR(maskRatio(), 0.6666666666666666, 1e-9);
    EXPECT_FALSE(orientation->icon().isNull()) << "the bullet marks the swap";
    // The orientation item is a switch and not a ratio: item 1 stays selected while the mask goes
    // from 1.5 to 1 / 1.5.
    EXPECT_EQ(panel().selectedCropItem(), 1);
    EXPECT_EQ(defaults().integerForKey(RBCropConstraintTypeKey), 1) << "the switch is not stored";
    choose(HUDCropPanel::OrientationItem);
    EXPECT_NEAR(maskRatio(), 1.5, 1e-9);
    EXPECT_TRUE(orientation->icon().isNull());
}

TEST_F(HUDCropPanelTest, AStoredCustomRatioShowsItsFieldsAndConstrainsTheMask)
{
    // Both settings are written before the crop starts, because the panel takes up the stored
    // constraint at that point.
    defaults().setInteger(HUDCropPanel::CustomItem, RBCropConstraintTypeKey);
    defaults().setObject(platform::stringFromSize(QSizeF(5, 7)), RBCropConstraintCustomRatioKey);
    startCrop();
    EXPECT_EQ(panel().selectedCropItem(), HUDCropPanel::CustomItem);
    EXPECT_EQ(panel()._cropCustomWidth->text(), QStringLiteral("5"));
    EXPECT_EQ(panel()._cropCustomHeight->text(), QStringLiteral("7"));
    EXPECT_FALSE(panel()._cropCustomView->isHidden());
    EXPECT_EQ(inspector.hudWindow()->frame().height(), 218);
    EXPECT_NEAR(maskRatio(), 5.0 / 7, 1e-9);

    // Typed sides apply once typing pauses and are kept.
    panel()._cropCustomWidth->setFocus();
    // Selecting the old 5 makes the typed 3 replace it instead of joining it in a two-digit
    // number.
    panel()._cropCustomWidth->selectAll();
    QTest::keyClicks(panel()._cropCustomWidth, QStringLiteral("3"));
    // The keys start a timer that holds back the change, so the event loop has to run until it has
    // fired.
    EXPECT_TRUE(platform::runUntil([&] { return !inspector.typingTimerPending(); }, 3));
    EXPECT_EQ(
        platform::sizeFromString(defaults().stringForKey(RBCropConstraintCustomRatioKey)), QSizeF(3, 7));
    EXPECT_NEAR(maskRatio(), 3.0 / 7, 1e-9);
}

TEST_F(HUDCropPanelTest, ACustomSideNotAboveZeroIsRefusedAndNotStored)
{
    int beeps = 0;
    // The handler refers to a local counter, so the previous one must be back before the test
    // returns. The checks in between are EXPECT, which go on after a failure, so the restoring
    // line is still reached.
    const platform::BeepHandler previous = platform::setBeepHandler([&] { ++beeps; });
    defaults().setObject(platform::stringFromSize(QSizeF(5, 7)), RBCropConstraintCustomRatioKey);
    startCrop();
    choose(HUDCropPanel::CustomItem);
    const double before = maskRatio();
    // Zero, a negative number, text that is no number and an empty field are each refused with one
    // beep, which makes the 4 counted below.
    for (const char* side : { "0", "-2", "abc", "" }) {
        panel()._cropCustomHeight->setText(QString::fromLatin1(side));
        // Calls the action directly, so the side is judged at once without waiting for the typing
        // pause.
        panel().cropToolsAction(panel()._cropCustomHeight);
        EXPECT_EQ(
            platform::sizeFromString(defaults().stringForKey(RBCropConstraintCustomRatioKey)), QSizeF(5, 7))
            << side;
        EXPECT_EQ(panel()._cropCustomHeight->text(), QStringLiteral("7")) << "the kept side shows again";
        EXPECT_DOUBLE_EQ(maskRatio(), before) << side;
    }
    EXPECT_EQ(beeps, 4);
    platform::setBeepHandler(previous);

    // A stored ratio with a side of 0 reads as 6 by 4.
    defaults().setObject(platform::stringFromSize(QSizeF(5, 0)), RBCropConstraintCustomRatioKey);
    // The whole pair is replaced: the usable 5 is not kept beside a default height.
    EXPECT_EQ(HUDCropPanel::storedCustomRatio(), QSizeF(6, 4));
}

TEST_F(HUDCropPanelTest, TilingResetsAndDisablesTheSlidersUntilARatioIsChosen)
{
    const auto image = startCrop(QSizeF(300, 200));
    // The slider counts in steps, zoomStepsPerPoint to each point of picture width, so this asks
    // for a width of 400 where the crop began with 300.
    panel()._cropZoomSlider->setValue(400 * HUDCropPanel::zoomStepsPerPoint);
    panel().cropToolsAction(panel()._cropZoomSlider);
    image->setRotation(30);
    choose(HUDCropPanel::TileItem);
    EXPECT_FALSE(panel()._cropZoomSlider->isEnabled());
    EXPECT_FALSE(panel()._cropRotateSlider->isEnabled());
    EXPECT_DOUBLE_EQ(image->bounds().width(), 300) << "back to the width it had";
    EXPECT_DOUBLE_EQ(image->rotation(), 0);
    // Tiling is not remembered as a constraint, so a later crop does not start with it.
    EXPECT_NE(defaults().integerForKey(RBCropConstraintTypeKey), HUDCropPanel::TileItem);

    choose(2);
    EXPECT_TRUE(panel()._cropZoomSlider->isEnabled());
    EXPECT_TRUE(panel()._cropRotateSlider->isEnabled());
    EXPECT_NEAR(maskRatio(), 1.6666666666666667, 1e-9);
}

TEST_F(HUDCropPanelTest, TheZoomRangeFitsThePictureAndTheRotationShowsWithinHalfATurn)
{
    const auto image = startCrop(QSizeF(400, 300));
    view.croppingShape()->setBounds(QRectF(100, 80, 200, 200));
    panel().updateCropSliders();
    // The range runs from 200, the width of the mask, to 800, twice the picture's 400. The current
    // value is the picture's present width, 400.
    EXPECT_EQ(panel()._cropZoomSlider->minimum(), 200 * HUDCropPanel::zoomStepsPerPoint);
    EXPECT_EQ(panel()._cropZoomSlider->maximum(), 800 * HUDCropPanel::zoomStepsPerPoint);
    EXPECT_DOUBLE_EQ(panel().zoomValue(), 400);

    image->setRotation(270);
    panel().updateCropSliders();
    // Angles past half a turn show as negative, 270 - 360 = -90. An angle of 0 shows without the
    // sign after it.
    EXPECT_EQ(panel()._cropRotateComboBox->currentText(), QStringLiteral("-90\u00BA"));
    image->setRotation(0);
    panel().updateCropSliders();
    EXPECT_EQ(panel()._cropRotateComboBox->currentText(), QStringLiteral("0"));

    // A rotation typed into the combo box: its leading number.
    panel()._cropRotateComboBox->setEditText(QStringLiteral("45.5\u00BA"));
    panel().cropToolsAction(panel()._cropRotateComboBox);
    EXPECT_DOUBLE_EQ(image->rotation(), 45.5);
    EXPECT_EQ(panel()._cropRotateComboBox->currentText(), QStringLiteral("45.5\u00BA"));
}

TEST_F(HUDCropPanelTest, ATextMaskStartsFreeAndLeavesTheStoredConstraintAlone)
{
    // Stored before the crop so the test can tell a free start from one that took up item 3.
    defaults().setInteger(3, RBCropConstraintTypeKey);
    auto image = std::make_shared<RBImage>();
    image->setBounds(QRectF(40, 40, 300, 200));
    image->setImage(canvas_test::solidPicture(30, 20), 0);
    document.insertGraphic(image, 0, 0, 0);
    auto text = std::make_shared<RBTextArea>();
    text->setBounds(QRectF(60, 60, 120, 80));
    document.insertGraphic(text, 0, 0, 0);
    startFresh();
    view.selectGraphic(image);
    // cropWithShape() works on the selected picture and text together, so this test sets up its
    // own scene instead of using startCrop().
    view.selectGraphic(text);
    inspector.updateFromGraphicView(&view);
    view.cropWithShape();
    ASSERT_NE(view.croppingImage(), nullptr);
    ASSERT_TRUE(view.croppingWithShapeOrText());
    EXPECT_EQ(panel().selectedCropItem(), HUDCropPanel::FreeItem);
    choose(2);
    // With a text mask the choice of item 2 is not written, and updating the tools goes back to
    // free instead of to 2 or the stored 3.
    EXPECT_EQ(defaults().integerForKey(RBCropConstraintTypeKey), 3);
    panel().updateCropTools();
    EXPECT_EQ(panel().selectedCropItem(), HUDCropPanel::FreeItem);
}

TEST_F(HUDCropPanelTest, FinishingACropStartedFromTheBadgeCollapsesTheInspectorAgain)
{
    HUDWindowController contextual(HUDWindowController::ContextualMode);
    // Replaces the fixture's inspector for this test, since collapsing is checked on a contextual
    // one.
    RBSmartInspectorController = &contextual;
    auto image = std::make_shared<RBImage>();
    image->setBounds(QRectF(40, 40, 300, 200));
    image->setImage(canvas_test::solidPicture(30, 20), 0);
    document.insertGraphic(image, 0, 0, 0);
    view.selectGraphic(image);
    contextual.updateFromGraphicView(&view);
    // The collapse may come only after the event loop has run, and it has to be reached before the
    // crop so that there is a state to return to.
    EXPECT_TRUE(platform::runUntil(
        [&] { return contextual.selectedToolsTag() == HUDWindowController::CollapsedToolTag; }, 3));

    view.cropUncrop();
    EXPECT_EQ(contextual.selectedToolsTag(), HUDWindowController::CropToolTag);
    // A real click on OK ends the crop on the canvas and also sends the inspector back to its
    // collapsed state.
    QTest::mouseClick(contextual.cropPanel()->_cropOKButton, Qt::LeftButton);
    EXPECT_EQ(view.croppingImage(), nullptr);
    EXPECT_EQ(contextual.selectedToolsTag(), HUDWindowController::CollapsedToolTag);
    // The contextual inspector is a local and is destroyed when the test returns, so the global
    // pointer has to leave it first.
    RBSmartInspectorController = &inspector;
}

} // namespace
