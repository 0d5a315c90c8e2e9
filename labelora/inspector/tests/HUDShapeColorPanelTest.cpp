/*
 * Drives the inspector's shape colour panel through its own controls, over a real canvas and
 * document, and checks both directions: what a control writes into the selected graphics, and what
 * the controls show for a selection. The scene tests share one path: add graphics, select them so
 * that the inspector follows, work a control, then read the graphic, the panel's height or the
 * undo name. Selecting clears the undo history, so a later undo name belongs to the control's
 * change. A graphic changed directly needs an updateSelectedTools call before the controls are
 * read or stepped. The last two tests need no scene and check the dash pattern and angle text
 * conversions alone.
 */
#include "labelora/inspector/tests/HUDPanelTestSupport.h"

#include "labelora/inspector/HUDPopUpButton.h"
#include "labelora/inspector/HUDRadioButton.h"
#include "labelora/inspector/HUDShapeColorPanel.h"
#include "labelora/inspector/HUDSlider.h"
#include "labelora/inspector/HUDStepper.h"
#include "labelora/inspector/HUDStrokeStyles.h"
#include "labelora/inspector/HUDTextField.h"
#include "labelora/inspector/JQCircularSlider.h"
#include "labelora/model/RBImage.h"
#include "labelora/model/RBTextArea.h"

#include "platform/appkit/ColorWell.h"

#include <gtest/gtest.h>

using namespace panel_test;

namespace {

// The base constructor already shows the panel for this tag, so the tests use the select that
// takes no tag.
struct ShapeColorScene : PanelScene {
    ShapeColorScene()
        : PanelScene(HUDWindowController::ShapeColorToolTag)
    {
    }
    HUDShapeColorPanel& panel() { return *inspector.shapeColorPanel(); }
};

// Keeps the order of the popup's items, so a position in the result is also the index that choose
// takes.
QStringList titles(const platform::PopUpButton* popup)
{
    QStringList result;
    for (const QAction* item : popup->items())
        result << item->text();
    return result;
}

} // namespace

TEST(HUDShapeColorPanelTest, SoftColorStartsTheSoftFillAndGrowsThePanel)
{
    ShapeColorScene scene;
    auto rectangle = scene.addRectangle();
    rectangle->setFillType(RBGraphic::SolidFill);
    scene.select({ rectangle });
    EXPECT_EQ(selectedIndex(scene.panel().shapeFillStylePopup()), 1);
    EXPECT_EQ(scene.panelHeight(), 69);
    // isVisibleTo asks whether the view would show if the panel's view did, so the check does not
    // depend on a window being on screen.
    EXPECT_FALSE(scene.panel().softFillControlsView()->isVisibleTo(scene.panel().view()));

    choose(scene.panel().shapeFillStylePopup(), 2);
    // Soft Color replaces the solid fill: the fill type drops to NoFill and the colour mask type
    // carries the fill from here on.
    EXPECT_EQ(rectangle->fillType(), RBGraphic::NoFill);
    qint64 type = 0, size = 0, softness = 0, opacity = 0, offset = 0, angle = 0;
    rectangle->colorMaskType(&type, &size, &softness, &opacity, &offset, &angle);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(size, 90);
    EXPECT_EQ(softness, 7);
    EXPECT_EQ(angle, 90);
    EXPECT_EQ(opacity, 100);
    EXPECT_EQ(scene.panelHeight(), 200);
    EXPECT_TRUE(scene.panel().softFillControlsView()->isVisibleTo(scene.panel().view()));
    // Starts at -1 so that a getAngle that wrote nothing would fail the check for 0.
    double dial = -1;
    scene.panel().softFillAngleSlider()->getAngle(&dial, nullptr);
    // The stored angle is 450 less the dial's, reduced by whole turns: the stored 90 gives 450 -
    // 90 = 360, which the dial and its field show as 0.
    EXPECT_NEAR(dial, 0, 1e-9);
    EXPECT_EQ(scene.panel().softFillAngleField()->text(), QStringLiteral("0") + HUDPanel::degreeMark);
    // Reading the name also closes the undo group, which keeps the soft fill's own step apart from
    // the changes that follow.
    EXPECT_EQ(scene.undoName(), QStringLiteral("Fill Type"));

    // The size row sets the size alone; the style matrix the style.
    typeInto(scene.panel().softFillSizeField(), QStringLiteral("120"));
    rectangle->colorMaskType(&type, &size, &softness, &opacity, &offset, &angle);
    EXPECT_EQ(size, 120);
    EXPECT_EQ(softness, 7);
    // Cells count from 0 and mask types from 1, so cell 1 sets type 2.
    scene.panel().softFillTypeCell(1)->click();
    EXPECT_EQ(rectangle->colorMaskType(), 2);

    // Takes the type from 2 back to 1 and no further, because the step that brought in the soft
    // fill was closed above.
    scene.undoLastStep();
    EXPECT_EQ(rectangle->colorMaskType(), 1);
}

TEST(HUDShapeColorPanelTest, SoftFillDialStoresFourHundredFiftyLessTheDialAngle)
{
    ShapeColorScene scene;
    auto rectangle = scene.addRectangle();
    // Gives the rectangle a soft fill before it is selected, so the dial has an angle to change.
    rectangle->setColorMaskType(1, -1, -1, -1, -1, -1);
    scene.select({ rectangle });
    JQCircularSlider* dial = scene.panel().softFillAngleSlider();
    dial->setAngle(0, 1);
    // setAngle is followed by sendAction, which stands in for the user's turn of the dial and has
    // the panel store the angle.
    dial->sendAction();
    qint64 angle = 0;
    rectangle->colorMaskType(nullptr, nullptr, nullptr, nullptr, nullptr, &angle);
    // The difference is stored unreduced: dial 0 gives 450, not 90. Dial 135 below gives 450 - 135
    // = 315.
    EXPECT_EQ(angle, 450);
    dial->setAngle(135, 1);
    dial->sendAction();
    rectangle->colorMaskType(nullptr, nullptr, nullptr, nullptr, nullptr, &angle);
    EXPECT_EQ(angle, 315);
    EXPECT_EQ(scene.panel().softFillAngleField()->text(), QStringLiteral("135") + HUDPanel::degreeMark);
    EXPECT_EQ(scene.undoName(), QStringLiteral("Soft Fill Angle"));
}

TEST(HUDShapeColorPanelTest, TextBoxesOfferTheBackgroundColourAndKeepTheirPlaceholderFlag)
{
    ShapeColorScene scene;
    auto text = scene.add(std::make_shared<RBTextArea>(), QRectF(10, 10, 80, 40));
    text->setIsPlaceholder(true);
    scene.select({ text });
    HUDPopUpButton* popup = scene.panel().shapeFillStylePopup();
    // Stops the test here if the count is wrong, since the lines below index into the items.
    ASSERT_EQ(popup->numberOfItems(), 2);
    EXPECT_EQ(titles(popup).at(1), QStringLiteral("Background Color"));
    choose(popup, 1);
    EXPECT_TRUE(text->drawsBackgroundColor());
    EXPECT_TRUE(text->isPlaceholder());

    // Soft Color, offered when a shape with text goes with a plain shape, switches
    // the background off and leaves the placeholder flag alone.
    auto withText = scene.addRectangle();
    withText->setContents(QStringLiteral("Hello"));
    withText->setIsPlaceholder(true);
    withText->setDrawsBackgroundColor(true);
    auto rectangle = scene.addRectangle(QRectF(60, 10, 20, 20));
    scene.select({ withText, rectangle });
    // The same popup is refilled for the new selection: three items now, with Solid Color where
    // Background Color was.
    ASSERT_EQ(popup->numberOfItems(), 3);
    EXPECT_EQ(titles(popup).at(1), QStringLiteral("Solid Color"));
    choose(popup, 2);
    EXPECT_FALSE(withText->drawsBackgroundColor());
    EXPECT_TRUE(withText->isPlaceholder());
    EXPECT_EQ(rectangle->colorMaskType(), 1);
    // Repeats the choice with the flag off, to show that the command keeps either value and does
    // not merely set it.
    withText->setIsPlaceholder(false);
    choose(popup, 2);
    EXPECT_FALSE(withText->isPlaceholder());
}

TEST(HUDShapeColorPanelTest, ShapeWithTextAndSolidShapeShowNoFillItem)
{
    ShapeColorScene scene;
    auto withText = scene.addRectangle();
    withText->setContents(QStringLiteral("Hello"));
    // The contents alone make the rectangle a shape with text; the mixed selection below depends
    // on it.
    ASSERT_TRUE(withText->isShapeWithText());
    auto plain = scene.addRectangle(QRectF(60, 10, 20, 20));
    plain->setFillType(RBGraphic::SolidFill);
    scene.select({ withText, plain });
    EXPECT_EQ(scene.panel().shapeFillStylePopup()->numberOfItems(), 3);
    // The two shapes disagree about their fill, so no item is selected, though all three are
    // offered.
    EXPECT_EQ(scene.panel().shapeFillStylePopup()->selectedItem(), nullptr);

    // The fill colour goes to the background of the one and the fill of the other.
    const platform::ColorRef green = platform::Color::colorWithCalibratedRed(0, 1, 0, 1);
    // takeColor acts as a user's pick and reaches the graphics, whereas setColor, used in the tint
    // test, changes only the well.
    scene.panel().shapeFillColor()->takeColor(green);
    EXPECT_TRUE(platform::Color::isEqual(withText->backgroundColor(), green));
    EXPECT_TRUE(platform::Color::isEqual(plain->fillColor(), green));
    EXPECT_EQ(scene.undoName(), QStringLiteral("Set Fill Color"));
    // Both shapes were changed in one step, so a single undo takes the colour off both.
    scene.undoLastStep();
    EXPECT_FALSE(platform::Color::isEqual(withText->backgroundColor(), green));
    EXPECT_FALSE(platform::Color::isEqual(plain->fillColor(), green));
}

TEST(HUDShapeColorPanelTest, ImagesShowTheTintInPlaceOfTheFill)
{
    ShapeColorScene scene;
    QList<RBGraphicRef> images;
    for (int i = 0; i < 3; ++i)
        images << scene.add(std::make_shared<RBImage>(), QRectF(10 + 30 * i, 10, 20, 20));
    scene.select(images);
    HUDShapeColorPanel& panel = scene.panel();
    EXPECT_EQ(scene.panelHeight(), 69);
    EXPECT_TRUE(panel.imageTintControlsView()->isVisibleTo(panel.view()));
    EXPECT_FALSE(panel.shapeFillControlsView()->isVisibleTo(panel.view()));
    // Both groups sit at the same height in the panel, so the tint takes the fill's place and the
    // panel stays 69 high.
    EXPECT_EQ(panel.imageTintControlsView()->y(), panel.shapeFillControlsView()->y());

    // Strength 0 adds nothing; 40 adds the tint with the well's colour; 0 takes it off.
    panel.imageTintSlider()->setValue(1);
    panel.imageTintSlider()->setValue(0);
    for (const RBGraphicRef& image : images)
        EXPECT_EQ(image->indexOfEffect(HUDShapeColorPanel::TintEffect), RBGraphic::NotFound);
    const platform::ColorRef blue = platform::Color::colorWithCalibratedRed(0, 0, 1, 1);
    // The well must hold the colour before the slider moves, because the tint takes it from there
    // when it is added.
    panel.imageTintColor()->setColor(blue);
    panel.imageTintSlider()->setValue(40);
    for (const RBGraphicRef& image : images) {
        const qint64 index = image->indexOfEffect(HUDShapeColorPanel::TintEffect);
        // Ends the test when the tint is absent, as NotFound must not be used as an index on the
        // next line.
        ASSERT_NE(index, RBGraphic::NotFound);
        EXPECT_EQ(image->effectDictionaryAtIndex(index).value(QStringLiteral("modifier0")).toLongLong(), 40);
    }
    EXPECT_EQ(panel.imageTintField()->text(), QStringLiteral("40"));
    // A new colour goes to each tint; the refresh shows it back.
    const platform::ColorRef red = platform::Color::colorWithCalibratedRed(1, 0, 0, 1);
    panel.imageTintColor()->takeColor(red);
    // Puts the well on another colour first, so the red read after the refresh can only have come
    // from the image's tint.
    panel.imageTintColor()->setColor(blue);
    panel.updateImageTintControlsForGraphic(*images.last());
    EXPECT_TRUE(platform::Color::isEqual(panel.imageTintColor()->color(), red));
    panel.imageTintSlider()->setValue(0);
    EXPECT_EQ(images.first()->indexOfEffect(HUDShapeColorPanel::TintEffect), RBGraphic::NotFound);
}

TEST(HUDShapeColorPanelTest, StrokeWidthsAreLimitedAndStepByWholeAndQuarterPoints)
{
    ShapeColorScene scene;
    auto rectangle = scene.addRectangle();
    scene.select({ rectangle });
    HUDTextField* field = scene.panel().shapeStrokeSizeField();
    EXPECT_EQ(field->text(), QStringLiteral("1 pt"));
    for (const char* refused : { "0", "1000", "-3" }) {
        // Clears the history before each entry, so an empty undo name proves that the refused text
        // made no step.
        scene.startFresh();
        typeInto(field, QString::fromLatin1(refused));
        EXPECT_EQ(rectangle->strokeLineWidth(), 1) << refused;
        EXPECT_EQ(scene.undoName(), QString()) << refused;
    }
    // Just below the refused 1000, and with a fraction, which the field accepts.
    typeInto(field, QStringLiteral("999.5"));
    EXPECT_EQ(rectangle->strokeLineWidth(), 999.5);
    EXPECT_EQ(scene.undoName(), QStringLiteral("Set Stroke Width"));

    const struct {
        double width;
        bool up;
        double expected;
    } steps[]
        = { { 1, true, 2 }, { 1, false, 0.75 }, { 0.5, true, 0.75 }, { 0.5, false, 0.25 }, { 3, false, 2 } };
    // Steps are a quarter point below 1 and a whole point above it. At exactly 1 the direction
    // decides: up gives 2, down gives 0.75.
    for (const auto& step : steps) {
        rectangle->setStrokeLineWidth(step.width);
        // The width was set on the graphic directly, so the panel has to take it up before the
        // stepper is clicked.
        scene.inspector.updateSelectedTools();
        stepUp(scene.panel().shapeStrokeSizeStepper(), step.up);
        // Exact comparison holds because quarters of a point have exact binary values.
        EXPECT_EQ(rectangle->strokeLineWidth(), step.expected) << step.width << (step.up ? " up" : " down");
    }
    rectangle->setStrokeLineWidth(1.5);
    scene.inspector.updateSelectedTools();
    EXPECT_EQ(field->text(), QStringLiteral("1.5 pt"));
}

TEST(HUDShapeColorPanelTest, MixedOutlinesShowNoWidthOrStyle)
{
    ShapeColorScene scene;
    auto thin = scene.addRectangle();
    auto thick = scene.addRectangle(QRectF(60, 10, 20, 20));
    for (const auto& shape : { thin, thick })
        shape->setStrokeColor(platform::Color::blackColor());
    thick->setStrokeLineWidth(3);
    scene.select({ thin, thick });
    EXPECT_EQ(scene.panel().shapeStrokeSizeField()->text(), QString());
    // Differing widths empty the width field only; both outlines are solid, so the style popup
    // still has a selection.
    EXPECT_EQ(selectedIndex(scene.panel().shapeStrokeStylePopup()), 1);

    thick->setDrawsStroke(false);
    scene.inspector.updateSelectedTools();
    EXPECT_EQ(scene.panel().shapeStrokeStylePopup()->selectedItem(), nullptr);

    // A pattern of no style shows as solid.
    scene.select({ thin });
    thin->setLineDash({ 3, 1, 0, 0 }, 2);
    scene.inspector.updateSelectedTools();
    EXPECT_EQ(selectedIndex(scene.panel().shapeStrokeStylePopup()), 1);

    // Style items set the dash; the no-outline item switches the outline off.
    scene.select({ thin, thick });
    // Item 0 is no outline, so a style sits one place after its number: item 10 is style 9, the
    // pattern 5, 2, 1, 2.
    choose(scene.panel().shapeStrokeStylePopup(), 10);
    for (const auto& shape : { thin, thick }) {
        // The thick shape's outline was switched off above, so choosing a style must also switch
        // it on again.
        EXPECT_TRUE(shape->drawsStroke());
        EXPECT_EQ(shape->lineDashCount(), 4);
        EXPECT_EQ(strokeStyleForPattern(shape->getLineDashPattern(), shape->lineDashCount()), 9);
    }
    EXPECT_EQ(scene.undoName(), QStringLiteral("Stroke Style"));
    choose(scene.panel().shapeStrokeStylePopup(), 0);
    EXPECT_FALSE(thin->drawsStroke());
    // Taking the outline off clears the dash too.
    EXPECT_EQ(thin->lineDashCount(), 0);
}

TEST(HUDShapeColorPanelTest, StrokeStylesMatchTheirPatterns)
{
    // The count decides how much of the pattern is compared: 5, 2, 1, 2 is style 9 with count 4,
    // style 5 with count 2, and matches nothing with count 3, which gives 0.
    const struct {
        std::array<double, 4> pattern;
        qint64 count;
        qint64 style;
    } cases[] = {
        { { 0, 0, 0, 0 }, 0, 0 },
        { { 1, 1, 0, 0 }, 2, 1 },
        { { 9, 9, 0, 0 }, 2, 8 },
        { { 5, 2, 1, 2 }, 4, 9 },
        { { 5, 2, 1, 2 }, 2, 5 },
        { { 5, 2, 1, 2 }, 3, 0 },
        { { 8, 4, 2, 4 }, 4, 10 },
        { { 3, 1, 0, 0 }, 2, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(strokeStyleForPattern(c.pattern, c.count), c.style) << c.count;
    // The round trip through every style also shows that no two share both pattern and count.
    for (qint64 style = 0; style < HUDStrokeStyleCount; ++style) {
        std::array<double, 4> pattern {};
        qint64 count = -1;
        valuesForStrokeStyle(style, &pattern, &count);
        EXPECT_EQ(strokeStyleForPattern(pattern, count), style);
    }
}

TEST(HUDShapeColorPanelTest, AngleTextsReduceAndMarkDegrees)
{
    // Whole turns come off: 450 reads 90 and 360.5 reads 0.5. A fraction is kept, as in 12.25, yet
    // 359.5 is expected to read 0.
    const struct {
        double angle;
        const char* text;
    } cases[]
        = { { 90, "90" }, { 360.5, "0.5" }, { 359.5, "0" }, { 450, "90" }, { 0, "0" }, { 12.25, "12.25" } };
    for (const auto& c : cases)
        EXPECT_EQ(HUDPanel::angleText(c.angle), QString::fromLatin1(c.text) + HUDPanel::degreeMark)
            << c.angle;
}
