/*
 * Tests the line, transparency, shadow and gradient panels by working their controls and reading
 * the graphics back, and finally checks the label layout across the range of tool tags. The usual
 * path is to set up graphics, select them so that the panel loads, use a control, and compare the
 * model, the shown text and the undo name. Many cases select two graphics with different values,
 * since that decides what a control shows and where a step begins. Changes made straight on a
 * graphic after it was selected need updateSelectedTools before the panel is read.
 */
#include "labelora/inspector/tests/HUDPanelTestSupport.h"

#include "labelora/inspector/HUDCheckbox.h"
#include "labelora/inspector/HUDGradientPanel.h"
#include "labelora/inspector/HUDLabel.h"
#include "labelora/inspector/HUDLineColorPanel.h"
#include "labelora/inspector/HUDPopUpButton.h"
#include "labelora/inspector/HUDRadioButton.h"
#include "labelora/inspector/HUDShadowPanel.h"
#include "labelora/inspector/HUDSlider.h"
#include "labelora/inspector/HUDStepper.h"
#include "labelora/inspector/HUDTextField.h"
#include "labelora/inspector/HUDTransparencyPanel.h"
#include "labelora/inspector/JQCircularSlider.h"
#include "labelora/inspector/RBCompImageButton.h"
#include "labelora/model/RBLine.h"
#include "labelora/model/RBTextArea.h"

#include "platform/appkit/ColorWell.h"

#include <QFontMetricsF>
#include <QLabel>

#include <gtest/gtest.h>

using namespace panel_test;

namespace {

std::shared_ptr<RBLine> addLine(PanelScene& scene, double y)
{
    return scene.add(std::make_shared<RBLine>(), QRectF(10, y, 80, 1));
}

} // namespace

TEST(HUDLinePanelTest, MixedArrowSizesShowADashAndTheLastLinesSize)
{
    PanelScene scene(HUDWindowController::LineColorToolTag);
    auto first = addLine(scene, 10);
    auto second = addLine(scene, 40);
    // The first arrows differ and the second arrows agree, so one size field has to show a mixture
    // while the other shows a number.
    first->setArrow1Size(2);
    second->setArrow1Size(3);
    first->setArrow2Size(1.5);
    second->setArrow2Size(1.5);
    scene.select({ first, second });
    HUDLineColorPanel& panel = *scene.inspector.lineColorPanel();
    EXPECT_TRUE(panel.endpointImagesLoaded());
    EXPECT_EQ(panel.endpoint1SizeField()->text(), QStringLiteral("-"));
    // The field shows four times the stored size, so 1.5 reads as 6.
    EXPECT_EQ(panel.endpoint2SizeField()->text(), QStringLiteral("6"));

    // Steppers set the size of each line; the fields then show that line's sizes.
    stepUp(panel.endpoint1Stepper());
    // Both lines end at 2.25, a quarter above the first line's 2 and not above the second's 3. In
    // the field that is one whole step, from 8 to 9.
    EXPECT_EQ(first->arrow1Size(), 2.25);
    EXPECT_EQ(second->arrow1Size(), 2.25);
    EXPECT_EQ(panel.endpoint1SizeField()->text(), QStringLiteral("9"));
    EXPECT_EQ(scene.undoName(), QStringLiteral("Set Arrow Size"));
    // The lines had different sizes before the step, so the undo has to restore each one
    // separately.
    scene.undoLastStep();
    EXPECT_EQ(first->arrow1Size(), 2);
    EXPECT_EQ(second->arrow1Size(), 3);

    choose(panel.endpoint2Popup(), 4);
    EXPECT_EQ(first->arrow2Type(), 4);
    EXPECT_EQ(second->arrow2Type(), 4);
    EXPECT_EQ(scene.undoName(), QStringLiteral("Set Arrow Type"));
}

TEST(HUDLinePanelTest, WidthsAndStylesAreMixedApart)
{
    PanelScene scene(HUDWindowController::LineColorToolTag);
    auto first = addLine(scene, 10);
    auto second = addLine(scene, 40);
    // Gives the second line alone a dash, so the styles differ while both widths stay at 1.
    second->setLineDash({ 1, 2, 0, 0 }, 2);
    scene.select({ first, second });
    HUDLineColorPanel& panel = *scene.inspector.lineColorPanel();
    // A mixture of styles leaves the popup without a selected item, while the width, which is the
    // same on both lines, is still shown.
    EXPECT_EQ(panel.lineStrokeStylePopup()->selectedItem(), nullptr);
    EXPECT_EQ(panel.lineStrokeSizeField()->text(), QStringLiteral("1 pt"));

    // Makes the styles equal again. The width is then changed on one line, so the two rows swap
    // roles.
    choose(panel.lineStrokeStylePopup(), 2);
    second->setStrokeLineWidth(4);
    // The width was set on the graphic and not through the panel, so the panel must be told to
    // read it again.
    scene.inspector.updateSelectedTools();
    EXPECT_EQ(selectedIndex(panel.lineStrokeStylePopup()), 2);
    EXPECT_EQ(panel.lineStrokeSizeField()->text(), QString());

    // Typed widths go to every line and the width row refreshes.
    typeInto(panel.lineStrokeSizeField(), QStringLiteral("2.5 pt"));
    EXPECT_EQ(first->strokeLineWidth(), 2.5);
    EXPECT_EQ(second->strokeLineWidth(), 2.5);
    EXPECT_EQ(panel.lineStrokeSizeField()->text(), QStringLiteral("2.5 pt"));
}

TEST(HUDTransparencyPanelTest, MixedOpacitiesShowZero)
{
    PanelScene scene(HUDWindowController::TransparencyToolTag);
    auto opaque = scene.addRectangle();
    auto half = scene.addRectangle(QRectF(60, 10, 20, 20));
    half->setGraphicAlpha(0.5);
    scene.select({ opaque, half });
    HUDTransparencyPanel& panel = *scene.inspector.transparencyPanel();
    // The second rectangle alone would read 50. With the two opacities mixed, both the slider and
    // the field stand at 0.
    EXPECT_EQ(panel.transparencySlider()->value(), 0);
    EXPECT_EQ(panel.transparencyField()->text(), QStringLiteral("0%"));
}

TEST(HUDTransparencyPanelTest, TheFieldReadsWholePercentAndOpacityStaysWithinOneAndZero)
{
    PanelScene scene(HUDWindowController::TransparencyToolTag);
    auto rectangle = scene.addRectangle();
    auto text = scene.addRectangle(QRectF(10, 60, 80, 30));
    // A picture fill turns this rectangle into an image crop, which has a fill image value to be
    // kept in step with its opacity. The assertion below makes sure that the third check in the
    // loop really covers such a graphic.
    text->setImage(canvas_test::solidPicture(4, 4), 0);
    ASSERT_TRUE(text->isImageCrop());
    scene.select({ rectangle, text });
    HUDTransparencyPanel& panel = *scene.inspector.transparencyPanel();
    // Opacity is 1 - percent / 100, so 0 percent gives 1 and 100 percent gives 0. Numbers outside
    // the range are brought to the nearest end: 150 acts as 100 and -20 as 0, and the field shows
    // the corrected number.
    const struct {
        const char* typed;
        double opacity;
        const char* shown;
    } cases[] = { { "50", 0.5, "50%" }, { "0", 1, "0%" }, { "100", 0, "100%" }, { "150", 0, "100%" },
        { "-20", 1, "0%" } };
    for (const auto& c : cases) {
        typeInto(panel.transparencyField(), QString::fromLatin1(c.typed));
        EXPECT_DOUBLE_EQ(rectangle->graphicAlpha(), c.opacity) << c.typed;
        EXPECT_DOUBLE_EQ(text->graphicAlpha(), c.opacity) << c.typed;
        // Despite its name, this value follows the opacity and not the percentage, so it is
        // compared with the same number.
        EXPECT_DOUBLE_EQ(text->fillImageTransparency(), c.opacity) << c.typed;
        EXPECT_EQ(panel.transparencyField()->text(), QString::fromLatin1(c.shown)) << c.typed;
    }
    EXPECT_EQ(scene.undoName(), QStringLiteral("Change Transparency"));

    panel.transparencySlider()->setValue(30);
    EXPECT_DOUBLE_EQ(rectangle->graphicAlpha(), 0.7);
    // Separates the two slider moves, so the undo takes back the 80 and returns to the 0.7 left by
    // 30.
    scene.startFresh();
    panel.transparencySlider()->setValue(80);
    scene.undoLastStep();
    EXPECT_DOUBLE_EQ(rectangle->graphicAlpha(), 0.7);
    EXPECT_DOUBLE_EQ(text->fillImageTransparency(), 0.7);
}

TEST(HUDTransparencyPanelTest, EveryWholePercentTypedIsShownBack)
{
    PanelScene scene(HUDWindowController::TransparencyToolTag);
    auto rectangle = scene.addRectangle();
    scene.select({ rectangle });
    HUDTransparencyPanel& panel = *scene.inspector.transparencyPanel();
    // A percentage is stored as an opacity in floating point and converted back, where cutting off
    // the fraction could lose one. Trying all 101 values covers the ones where that would happen.
    for (int percent = 0; percent <= 100; ++percent) {
        typeInto(panel.transparencyField(), QString::number(percent));
        // Loads the panel from the graphic, so the field is checked against the stored opacity and
        // not against the text just typed.
        scene.inspector.updateSelectedTools();
        EXPECT_EQ(panel.transparencyField()->text(), QStringLiteral("%1%").arg(percent));
        EXPECT_EQ(panel.transparencySlider()->value(), percent);
    }
}

TEST(HUDShadowPanelTest, SwitchingTheShadowOnShowsTheNewGraphicsDefaults)
{
    PanelScene scene(HUDWindowController::ShadowToolTag);
    auto rectangle = scene.addRectangle();
    scene.select({ rectangle });
    HUDShadowPanel& panel = *scene.inspector.shadowPanel();
    EXPECT_EQ(panel.shadowCheckbox()->checkState(), Qt::Unchecked);
    panel.shadowCheckbox()->click();
    // The click changes the type from 0 to 1, and the values shown next are those the graphic
    // already carried. Its shadow alpha is 0.25, which reads as 75%.
    EXPECT_EQ(rectangle->shadowType(), 1);
    EXPECT_EQ(panel.shadowOffsetField()->text(), QStringLiteral("3 pt"));
    EXPECT_EQ(panel.shadowBlurField()->text(), QStringLiteral("3 pt"));
    EXPECT_EQ(panel.shadowTransparencyField()->text(), QStringLiteral("75%"));
    EXPECT_EQ(panel.shadowAngleField()->text(), QStringLiteral("0") + HUDPanel::degreeMark);
    EXPECT_EQ(scene.undoName(), QStringLiteral("Shadow On"));
    // isVisibleTo asks whether the control would show if the panel's view did, so the window need
    // not be on screen.
    EXPECT_TRUE(panel.shadowCheckbox()->isVisibleTo(panel.view()));
    EXPECT_FALSE(panel.shadowColorText()->isVisibleTo(panel.view()));
}

TEST(HUDShadowPanelTest, AMixedBoxSwitchesEveryShadowOnAndUndoRestoresEach)
{
    PanelScene scene(HUDWindowController::ShadowToolTag);
    auto with = scene.addRectangle();
    auto without = scene.addRectangle(QRectF(60, 10, 20, 20));
    // A -1 leaves a value as it is, so this switches the shadow on with a height of 5 and keeps
    // the default for the rest.
    with->setShadowInfo(1, 5, -1, -1, -1.0, nullptr);
    scene.select({ with, without });
    HUDShadowPanel& panel = *scene.inspector.shadowPanel();
    EXPECT_EQ(panel.shadowCheckbox()->checkState(), Qt::PartiallyChecked);
    // The heights are 5 and the default 3, so the field is blank while the stepper holds the 5 of
    // the first graphic.
    EXPECT_EQ(panel.shadowOffsetField()->text(), QString());
    EXPECT_EQ(panel.shadowOffsetStepper()->doubleValue(), 5);
    panel.shadowCheckbox()->click();
    EXPECT_EQ(with->shadowType(), 1);
    EXPECT_EQ(without->shadowType(), 1);
    EXPECT_EQ(panel.shadowCheckbox()->checkState(), Qt::Checked);
    // The first shadow was on before the click, so the undo must leave it on and switch off just
    // the second.
    scene.undoLastStep();
    EXPECT_EQ(with->shadowType(), 1);
    EXPECT_EQ(without->shadowType(), 0);
    // The undo changed the graphics behind the panel. Reading them again puts the box back in its
    // mixed state, so the next click switches both on and the one after it switches both off.
    scene.inspector.updateSelectedTools();
    panel.shadowCheckbox()->click();
    EXPECT_EQ(without->shadowType(), 1);
    panel.shadowCheckbox()->click();
    EXPECT_EQ(with->shadowType(), 0);
    EXPECT_EQ(without->shadowType(), 0);
}

TEST(HUDShadowPanelTest, ValuesOutsideTheirRangeChangeNothing)
{
    PanelScene scene(HUDWindowController::ShadowToolTag);
    auto rectangle = scene.addRectangle();
    rectangle->setShadowInfo(1, -1, -1, -1, -1.0, nullptr);
    scene.select({ rectangle });
    HUDShadowPanel& panel = *scene.inspector.shadowPanel();
    // Transparency accepts 0 to 100, and neither offset nor blur may be negative. Such values are
    // refused outright here, where the transparency panel would move them to the nearest end.
    const struct {
        HUDTextField* field;
        const char* typed;
    } refused[] = { { panel.shadowTransparencyField(), "101" }, { panel.shadowTransparencyField(), "-1" },
        { panel.shadowOffsetField(), "-2" }, { panel.shadowBlurField(), "-1" } };
    for (const auto& c : refused) {
        // Empties the undo history, so the empty name checked below proves that the refused number
        // registered no step.
        scene.startFresh();
        typeInto(c.field, QString::fromLatin1(c.typed));
        qint64 height = 0, radius = 0;
        double alpha = 0;
        rectangle->shadowInfo(&height, &radius, nullptr, &alpha);
        EXPECT_EQ(height, 3) << c.typed;
        EXPECT_EQ(radius, 3) << c.typed;
        EXPECT_EQ(alpha, 0.25) << c.typed;
        EXPECT_EQ(scene.undoName(), QString()) << c.typed;
    }
    typeInto(panel.shadowTransparencyField(), QStringLiteral("100"));
    // Starts at 1, so the 0 checked below must have come from the graphic. It is the alpha for 100
    // percent, the highest value accepted.
    double alpha = 1;
    rectangle->shadowInfo(nullptr, nullptr, nullptr, &alpha);
    EXPECT_EQ(alpha, 0);
    EXPECT_EQ(scene.undoName(), QStringLiteral("Shadow Transparency"));

    // Heights beyond the slider's end show in the field and put the slider at its end.
    typeInto(panel.shadowOffsetField(), QStringLiteral("45"));
    EXPECT_EQ(panel.shadowOffsetField()->text(), QStringLiteral("45 pt"));
    // The slider ends at 30, but the field is not bound to that end and keeps the typed 45.
    EXPECT_EQ(panel.shadowOffsetSlider()->value(), 30);
    EXPECT_EQ(scene.undoName(), QStringLiteral("Shadow Offset"));
}

TEST(HUDShadowPanelTest, EveryWholeTransparencyTypedIsShownBackUnchanged)
{
    PanelScene scene(HUDWindowController::ShadowToolTag);
    auto rectangle = scene.addRectangle();
    rectangle->setShadowInfo(1, -1, -1, -1, -1.0, nullptr);
    scene.select({ rectangle });
    HUDShadowPanel& panel = *scene.inspector.shadowPanel();
    // The value goes from percent to alpha and back on its way to the field. Each whole number
    // must survive the trip, or the text would change under the user's hands.
    for (int percent = 0; percent <= 100; ++percent) {
        typeInto(panel.shadowTransparencyField(), QString::number(percent));
        EXPECT_EQ(panel.shadowTransparencyField()->text(), QStringLiteral("%1%").arg(percent));
        EXPECT_EQ(panel.shadowTransparencySlider()->value(), percent);
    }
    // The percentages where the unnudged alpha would show one less.
    for (qint64 percent : { 41, 42, 43, 44, 45, 71 })
        EXPECT_EQ(
            HUDShadowPanel::transparencyForAlpha(HUDShadowPanel::alphaForTransparency(percent)), percent);
}

TEST(HUDShadowPanelTest, DirectionAndColourGoToEveryShadow)
{
    PanelScene scene(HUDWindowController::ShadowToolTag);
    auto first = scene.addRectangle();
    auto second = scene.addRectangle(QRectF(60, 10, 20, 20));
    scene.select({ first, second });
    HUDShadowPanel& panel = *scene.inspector.shadowPanel();
    panel.shadowAngleSlider()->setAngle(45, 1);
    // Setting the angle places the dial, and sending its action lets the panel pass the 45 on to
    // both shadows.
    panel.shadowAngleSlider()->sendAction();
    for (const auto& shape : { first, second }) {
        qint64 azimuth = 0;
        // Null pointers stand for the values not wanted, so this reads the direction alone.
        shape->shadowInfo(nullptr, nullptr, &azimuth, nullptr);
        EXPECT_EQ(azimuth, 45);
    }
    EXPECT_EQ(panel.shadowAngleField()->text(), QStringLiteral("45") + HUDPanel::degreeMark);
    const platform::ColorRef red = platform::Color::colorWithCalibratedRed(1, 0, 0, 1);
    panel.shadowColor()->takeColor(red);
    // Read from the second rectangle, so the check also shows that the colour went beyond the
    // first one.
    platform::ColorRef color;
    second->shadowInfo(nullptr, nullptr, nullptr, nullptr, &color);
    EXPECT_TRUE(platform::Color::isEqual(color, red));
    EXPECT_EQ(scene.undoName(), QStringLiteral("Shadow Color"));
}

TEST(HUDGradientPanelTest, AnglesSnapNearTheCompassDirections)
{
    // Multiples of 45 attract angles up to 5 degrees away: 40 and 50 become 45, while 51 stays.
    // The same holds across the full turn, where 357 becomes 0 but 354, six degrees short of it,
    // stays.
    const struct {
        double angle;
        double snapped;
    } cases[] = { { 137, 135 }, { 150, 150 }, { 357, 0 }, { 5, 0 }, { 6, 6 }, { 40, 45 }, { 50, 45 },
        { 51, 51 }, { 85, 90 }, { 275, 270 }, { 320, 315 }, { 354, 354 } };
    for (const auto& c : cases)
        EXPECT_EQ(HUDGradientPanel::snappedGradientAngle(c.angle), c.snapped) << c.angle;

    PanelScene scene(HUDWindowController::GradientToolTag);
    auto rectangle = scene.addRectangle();
    scene.select({ rectangle });
    JQCircularSlider* dial = scene.inspector.gradientPanel()->gradientAngleSlider();
    // Repeats one case through the dial itself, which must store 135 on the graphic and also move
    // its own hand from 137 to 135.
    dial->setAngle(137, 1);
    dial->sendAction();
    EXPECT_EQ(rectangle->gradientAngle(), 135);
    double shown = 0;
    dial->getAngle(&shown, nullptr);
    EXPECT_NEAR(shown, 135, 1e-9);
    EXPECT_EQ(scene.undoName(), QStringLiteral("Gradient Angle"));
}

TEST(HUDGradientPanelTest, TypesColoursAndTheSwap)
{
    PanelScene scene(HUDWindowController::GradientToolTag);
    auto rectangle = scene.addRectangle();
    rectangle->setFillType(RBGraphic::SolidFill);
    scene.select({ rectangle });
    HUDGradientPanel& panel = *scene.inspector.gradientPanel();
    // Cell 0 stands for having no gradient, so a solid fill checks it. Clicking it later sets
    // NoFill and does not bring the solid fill back.
    EXPECT_TRUE(panel.gradientTypeCell(0)->isChecked());
    panel.gradientTypeCell(2)->click();
    EXPECT_EQ(rectangle->fillType(), RBGraphic::RadialGradientFill);
    panel.gradientTypeCell(0)->click();
    EXPECT_EQ(rectangle->fillType(), RBGraphic::NoFill);
    EXPECT_EQ(scene.undoName(), QStringLiteral("Gradient Type"));

    const platform::ColorRef red = platform::Color::colorWithCalibratedRed(1, 0, 0, 1);
    const platform::ColorRef blue = platform::Color::colorWithCalibratedRed(0, 0, 1, 1);
    panel.leftGradientColor()->takeColor(red);
    panel.rightGradientColor()->takeColor(blue);
    // The left well belongs to fillColor and the right one to fillColor1. Red and blue change
    // places in the graphic, and the left well has to follow.
    panel.gradientColorSwapButton()->click();
    EXPECT_TRUE(platform::Color::isEqual(rectangle->fillColor(), blue));
    EXPECT_TRUE(platform::Color::isEqual(rectangle->fillColor1(), red));
    EXPECT_TRUE(platform::Color::isEqual(panel.leftGradientColor()->color(), blue));
    EXPECT_EQ(scene.undoName(), QStringLiteral("Gradient Color"));

    panel.gradientCenterSlider()->setValue(25);
    // The centre slider runs against the stored value: 25 gives 1 - 0.25 = 0.75. The size below is
    // stored directly, 40 as 0.4.
    EXPECT_DOUBLE_EQ(rectangle->gradientCenter(), 0.75);
    panel.gradientSizeSlider()->setValue(40);
    EXPECT_DOUBLE_EQ(rectangle->gradientCenterSize(), 0.4);
    // Loads both sliders from the graphic, which checks that the reversal is also applied on the
    // way back.
    scene.inspector.updateSelectedTools();
    EXPECT_EQ(panel.gradientCenterSlider()->value(), 25);
    EXPECT_EQ(panel.gradientSizeSlider()->value(), 40);
}

namespace {

// Every label of every panel, for a shape, a text box and a picture: its whole
// text within its width, and no other control over the text.
TEST(HUDPanelLabelsTest, EveryLabelShowsItsWholeText)
{
    for (qint64 tag = 2; tag <= 23; ++tag) {
        // A new scene for each tag keeps one panel's window and selection from affecting the next.
        PanelScene scene(tag);
        const RBGraphicRef graphics[]
            = { scene.addRectangle(), scene.add(std::make_shared<RBTextArea>(), QRectF(100, 100, 120, 40)),
                  scene.addImage(QRectF(200, 10, 80, 60)) };
        for (const RBGraphicRef& graphic : graphics) {
            scene.select({ graphic }, tag);
            QWidget* window = scene.inspector.hudWindow();
            for (const QLabel* label : window->findChildren<QLabel*>()) {
                // Hidden and empty labels have nothing to measure, and a wrapped label may take
                // several lines, so the width of its text on one line says nothing.
                if (!label->isVisibleTo(window) || label->wordWrap() || label->text().isEmpty())
                    continue;
                // Adds the label's text and the panel's tag to a failure, which would otherwise
                // not tell which of the many labels it was.
                SCOPED_TRACE(label->text().toStdString() + " in panel " + std::to_string(tag));
                const double text = QFontMetricsF(label->font()).horizontalAdvance(label->text());
                EXPECT_LE(text, label->contentsRect().width());
                // Covers the text and not the whole label, because a control may lie over the
                // unused end of a wide label. The fraction is cut off, so a text 62.7 wide gives a
                // rectangle of 62.
                const QRect textRect(label->pos(), QSize(int(text), label->height()));
                // Direct children of the same parent share its coordinates, so their geometry can
                // be compared with the rectangle without any mapping.
                for (const QWidget* other :
                    label->parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                    // Other labels are left out, so the check concerns controls such as fields and
                    // buttons lying over the text.
                    if (other != label && other->isVisibleTo(window) && !qobject_cast<const QLabel*>(other))
                        EXPECT_FALSE(other->geometry().intersects(textRect))
                            << other->metaObject()->className();
                }
            }
        }
    }
}

} // namespace
