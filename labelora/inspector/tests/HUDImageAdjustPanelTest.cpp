/*
 * Exercises the image adjustment panel through its sliders, step buttons, original image button
 * and placeholder checkbox. A test sets values on the images first and then selects them with the
 * panel's tool tag, which loads those values into the controls. After the control is used, the
 * images, the slider and field and the undo name are compared, and an undo must bring the earlier
 * values back.
 */
#include "labelora/inspector/HUDImageAdjustPanel.h"

#include "labelora/inspector/HUDCheckbox.h"
#include "labelora/inspector/HUDSlider.h"
#include "labelora/inspector/HUDTextField.h"
#include "labelora/inspector/RBCompImageButton.h"
#include "labelora/inspector/tests/HUDPanelTestScene.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using Panel = HUDImageAdjustPanel;

// The fixture is itself the scene, so each test gets a new inspector and view and calls addImage,
// select and undoLastStep directly. No tool tag is given here, so the tests name it in select.
class HUDImageAdjustPanelTest : public ::testing::Test, public panel_test::PanelScene {
protected:
    Panel& panel() { return *inspector.imageAdjustPanel(); }
};

TEST_F(HUDImageAdjustPanelTest, SlidersAndStepButtonsSetEverySelectedImageWithTheDeadZone)
{
    const auto first = addImage();
    const auto second = addImage(QRectF(100, 10, 40, 40));
    // Slider values of 5 or less either side of zero become 0, as 3 and -5 show, while 40 and -60
    // pass unchanged. The step buttons move by one and skip this rule: 4 goes to 5 and stays 5.
    struct Case {
        const char* name;
        Panel::Adjustment adjustment;
        double before;
        int slider; // -1000: the minus button, 1000: the plus button
        double after;
        const char* undoName;
    } cases[] = {
        { "inside the dead zone", Panel::Brightness, 20, 3, 0, "Brightness" },
        { "at its edge", Panel::Contrast, 20, -5, 0, "Contrast" },
        { "beyond it", Panel::Hue, 0, 40, 40, "Hue" },
        { "plus button", Panel::Brightness, 4, 1000, 5, "Brightness" },
        { "minus button", Panel::Exposure, -7, -1000, -8, "Exposure" },
        { "saturation", Panel::Saturation, 0, -60, -60, "Saturation" },
    };
    // Indexed by Adjustment, so the order here and in the getters must match that enum. A new
    // adjustment needs an entry at the same place in both arrays.
    const std::array<void (RBGraphic::*)(double), Panel::AdjustmentCount> setters { &RBGraphic::setBrightness,
        &RBGraphic::setContrast, &RBGraphic::setHue, &RBGraphic::setSaturation, &RBGraphic::setSharpness,
        &RBGraphic::setExposure };
    const std::array<double (RBGraphic::*)() const, Panel::AdjustmentCount> getters { &RBGraphic::brightness,
        &RBGraphic::contrast, &RBGraphic::hue, &RBGraphic::saturation, &RBGraphic::sharpness,
        &RBGraphic::exposure };
    for (const Case& c : cases) {
        for (const auto& image : { first, second })
            ((*image).*setters[c.adjustment])(c.before);
        // Selecting comes after the values are set, so the step buttons start from the value in
        // the case.
        select({ first, second }, HUDWindowController::ImageAdjustToolTag);
        // Button tags come in blocks of 2000 per adjustment, with minus at the base and plus 1000
        // above it. Brightness, index 0, has 1000 and 2000; exposure, index 5, has 11000 and
        // 12000.
        const int base = 1000 + 2000 * c.adjustment;
        if (c.slider == -1000 || c.slider == 1000)
            QTest::mouseClick(panel().stepButton(c.slider < 0 ? base : base + 1000), Qt::LeftButton);
        else
            panel().slider(c.adjustment)->setValue(c.slider);
        for (const auto& image : { first, second })
            EXPECT_EQ(((*image).*getters[c.adjustment])(), c.after) << c.name;
        EXPECT_EQ(panel().slider(c.adjustment)->value(), int(c.after)) << c.name;
        EXPECT_EQ(panel().field(c.adjustment)->text(), QString::number(int(c.after))) << c.name;
        EXPECT_EQ(undoName(), QString::fromLatin1(c.undoName)) << c.name;
        // One undo puts every image back.
        undoLastStep();
        for (const auto& image : { first, second })
            EXPECT_EQ(((*image).*getters[c.adjustment])(), c.before) << c.name;
    }
}

TEST_F(HUDImageAdjustPanelTest, SharpnessOfTheSameWholeValueLeavesTheImageAlone)
{
    const auto image = addImage();
    // A fraction the whole-numbered slider cannot show, so writing the slider's 30 back would lose
    // the 0.4.
    image->setSharpness(30.4);
    select({ image }, HUDWindowController::ImageAdjustToolTag);
    // The slider shows 30: sending it changes nothing.
    ASSERT_EQ(panel().slider(Panel::Sharpness)->value(), 30);
    // Calls the handler directly with the slider as sender, which keeps the slider at 30.
    panel().action(panel().slider(Panel::Sharpness));
    EXPECT_EQ(image->sharpness(), 30.4);
    // An unchanged value must not leave an empty step in the undo history either.
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(HUDImageAdjustPanelTest, OriginalImageClearsAllSixAdjustmentsInOneStep)
{
    const auto image = addImage();
    image->setBrightness(10);
    image->setContrast(20);
    image->setHue(-30);
    image->setSaturation(40);
    image->setSharpness(50);
    image->setExposure(-60);
    select({ image }, HUDWindowController::ImageAdjustToolTag);
    EXPECT_EQ(panel().field(Panel::Exposure)->text(), QStringLiteral("-60"));

    QTest::mouseClick(panel().originalImageButton(), Qt::LeftButton);
    EXPECT_FALSE(image->hasAdjustments());
    EXPECT_EQ(panel().slider(Panel::Hue)->value(), 0);
    EXPECT_EQ(undoName(), QStringLiteral("Original Image"));
    // A single undo has to restore the whole set; contrast and exposure are checked as samples
    // from it.
    undoLastStep();
    EXPECT_EQ(image->contrast(), 20);
    EXPECT_EQ(image->exposure(), -60);
}

TEST_F(HUDImageAdjustPanelTest, TurningThePlaceholderBoxOffMakesTheSelectionOrdinaryAgain)
{
    const auto image = addImage();
    image->setIsPlaceholder(true);
    select({ image }, HUDWindowController::ImageAdjustToolTag);
    // The click toggles the box, so the test is meaningful only if the box starts out checked.
    ASSERT_TRUE(panel().placeholderCheckbox()->isChecked());

    QTest::mouseClick(panel().placeholderCheckbox(), Qt::LeftButton);
    EXPECT_FALSE(image->isPlaceholder());
    EXPECT_FALSE(panel().placeholderCheckbox()->isChecked());
    undoLastStep();
    EXPECT_TRUE(image->isPlaceholder());
}

} // namespace
