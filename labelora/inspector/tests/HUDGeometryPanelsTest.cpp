/*
 * Drives the size panel and the rotate and flip panel through their own controls, then checks the
 * graphics, the text shown and the undo name. Each test builds a scene opened on one tool tag,
 * adds graphics and selects them, which fills the panel, and after that types, steps, clicks or
 * turns the dial. The unit of length is kept in the user defaults and the decimal mark in the
 * default locale. Both are shared by the whole process, so they are set before the fields are
 * filled and put back afterwards.
 */
#include "labelora/inspector/tests/HUDPanelTestSupport.h"

#include "labelora/inspector/HUDCheckbox.h"
#include "labelora/inspector/HUDComboBox.h"
#include "labelora/inspector/HUDRotateFlipPanel.h"
#include "labelora/inspector/HUDSizePanel.h"
#include "labelora/inspector/HUDStepper.h"
#include "labelora/inspector/HUDTextField.h"
#include "labelora/inspector/JQCircularSlider.h"
#include "labelora/inspector/RBCompImageButton.h"
#include "labelora/model/RBImage.h"
#include "labelora/model/RBTextArea.h"

#include "platform/appkit/Beep.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace panel_test;

namespace {

// The tests below pair 0 with inches, 1 with centimetres and 2 with points. Follow a call with
// select or updateSelectedTools, so that the fields are filled again in the new unit.
void setUnits(qint64 units)
{
    platform::UserDefaults::standardUserDefaults().setInteger(units, RBUnitsTypeKey);
}

// Starts in points, so numbers typed in a test equal the numbers in bounds. The destructor removes
// the key, so a test that switched units does not pass its choice on to the next one.
struct SizeScene : PanelScene {
    SizeScene()
        : PanelScene(HUDWindowController::DimensionsToolTag)
    {
        setUnits(2);
    }
    ~SizeScene() { platform::UserDefaults::standardUserDefaults().removeObjectForKey(RBUnitsTypeKey); }
    HUDSizePanel& panel() { return *inspector.sizePanel(); }
};

// Groups the graphics as the canvas does and selects the group, its parent first.
RBGraphicRef groupGraphics(PanelScene& scene, const QList<RBGraphicRef>& graphics)
{
    // The view groups whatever is selected, so the graphics have to be selected before group is
    // called.
    scene.select(graphics);
    scene.view.group();
    QList<RBGraphicRef> group = graphics;
    // After grouping, one member reports the others as its children. Moving it to the front makes
    // it the first selected graphic and the one returned, while the rest keep their order. The
    // list must not be empty, because first is called on it.
    std::stable_partition(
        group.begin(), group.end(), [](const RBGraphicRef& g) { return g->groupedChildrenCount() > 0; });
    scene.select(group);
    return group.first();
}

} // namespace

TEST(HUDSizePanelTest, LengthsShowInTheUsersUnitAndTypedOnesApplyInPoints)
{
    SizeScene scene;
    // 72 points are one inch, or 2.54 cm, and the x of 36 points is half an inch, which gives
    // round values in the checks below.
    auto rectangle = scene.addRectangle(QRectF(36, 72, 72, 30));
    // Replaces the points chosen by SizeScene, and comes before select because selecting fills the
    // fields.
    setUnits(1);
    scene.select({ rectangle });
    HUDSizePanel& panel = scene.panel();
    EXPECT_EQ(panel.widthField()->text(), QStringLiteral("2.54 cm"));
    // The stepper holds points whatever unit the field shows.
    EXPECT_EQ(panel.widthStepper()->doubleValue(), 72);
    typeAndWait(scene.inspector, panel.widthField(), QStringLiteral("5"));
    // One centimetre is 28.3464567 points, so 5 becomes 5 * 28.3464567 = 141.7322835.
    EXPECT_NEAR(rectangle->bounds().width(), 141.7322835, 1e-9);
    // The timer's value is not written back over what the user typed.
    EXPECT_EQ(panel.widthField()->text(), QStringLiteral("5"));

    // The unit typed is ignored: the number is read in the user's unit.
    typeInto(panel.heightField(), QStringLiteral("3 in"));
    // Read as centimetres, 3 gives 85.0393701 points; read as inches it would have given 216.
    EXPECT_NEAR(rectangle->bounds().height(), 3 * 28.3464567, 1e-9);
    // A width of zero or less is refused, and the graphic keeps the 141.7322835 applied earlier.
    for (const char* refused : { "0", "-4" }) {
        typeInto(panel.widthField(), QString::fromLatin1(refused));
        EXPECT_NEAR(rectangle->bounds().width(), 141.7322835, 1e-9) << refused;
    }

    setUnits(0);
    scene.inspector.updateSelectedTools();
    EXPECT_EQ(panel.xLocField()->text(), QStringLiteral("0.5 in"));
    setUnits(2);
    scene.inspector.updateSelectedTools();
    EXPECT_EQ(panel.yLocField()->text(), QStringLiteral("72 pt"));
    // Steppers step points.
    stepUp(panel.xLocStepper());
    // One step adds one point, 36 to 37, even after the unit has been switched several times.
    EXPECT_EQ(rectangle->bounds().x(), 37);
}

TEST(HUDSizePanelTest, PositionsAreMeasuredFromThePage)
{
    SizeScene scene;
    auto rectangle = scene.addRectangle(QRectF(10, 10, 40, 30));
    // Moving the page's origin to (100, 50) carries the graphic along, so its bounds go from (10,
    // 10) to (110, 60). The fields subtract the origin again and still show 10. Typing does the
    // reverse: 25 becomes 25 + 50 = 75 in bounds.
    scene.view.setVisiblePageRect(QRectF(100, 50, 300, 300));
    scene.select({ rectangle });
    EXPECT_EQ(rectangle->bounds().topLeft(), QPointF(110, 60));
    EXPECT_EQ(scene.panel().xLocField()->text(), QStringLiteral("10 pt"));
    typeInto(scene.panel().yLocField(), QStringLiteral("25"));
    EXPECT_EQ(rectangle->bounds().y(), 75);
}

TEST(HUDSizePanelTest, ConstrainedProportionsScaleTheOtherSide)
{
    SizeScene scene;
    auto rectangle = scene.addRectangle(QRectF(10, 10, 40, 30));
    rectangle->setConstrainProportions(true);
    scene.select({ rectangle });
    EXPECT_EQ(scene.panel().constrainProportionsCheckbox()->checkState(), Qt::Checked);
    typeInto(scene.panel().widthField(), QStringLiteral("80"));
    // The width doubles from 40 to 80, so the height follows from 30 to 60.
    EXPECT_EQ(rectangle->bounds().size(), QSizeF(80, 60));
}

TEST(HUDSizePanelTest, MixedValuesShowEmptyAndTypedOnesApplyToEveryGraphic)
{
    SizeScene scene;
    auto left = scene.addRectangle(QRectF(10, 10, 40, 30));
    auto right = scene.addRectangle(QRectF(70, 10, 40, 30));
    // Set on one of the two graphics, so the checkbox has to show the partial state.
    right->setConstrainProportions(true);
    scene.select({ left, right });
    HUDSizePanel& panel = scene.panel();
    EXPECT_EQ(panel.xLocField()->text(), QString());
    // The stepper needs a number even when the field is blank, and here it holds the left
    // graphic's x.
    EXPECT_EQ(panel.xLocStepper()->doubleValue(), 10);
    EXPECT_EQ(panel.yLocField()->text(), QStringLiteral("10 pt"));
    EXPECT_EQ(panel.constrainProportionsCheckbox()->checkState(), Qt::PartiallyChecked);
    typeInto(panel.xLocField(), QStringLiteral("30"));
    EXPECT_EQ(left->bounds().x(), 30);
    EXPECT_EQ(right->bounds().x(), 30);
    // Typing one value for two graphics makes a single step, so one undo gives each its own x
    // back.
    scene.undoLastStep();
    EXPECT_EQ(left->bounds().x(), 10);
    EXPECT_EQ(right->bounds().x(), 70);

    // A mixed box is switched on for every graphic, as a named step.
    panel.constrainProportionsCheckbox()->click();
    EXPECT_TRUE(left->constrainProportions());
    EXPECT_TRUE(right->constrainProportions());
    EXPECT_EQ(scene.undoName(), QStringLiteral("Constrain Proportions"));
}

TEST(HUDSizePanelTest, AGroupShowsItsBoundsAndScalesItsMembers)
{
    SizeScene scene;
    auto left = scene.addRectangle(QRectF(10, 10, 20, 20));
    auto right = scene.addRectangle(QRectF(50, 30, 30, 10));
    // The parent counts the other members and not itself, so a group of two reports 1.
    ASSERT_EQ(groupGraphics(scene, { left, right })->groupedChildrenCount(), 1);
    HUDSizePanel& panel = scene.panel();
    // The union of both members runs from (10, 10) to (80, 40), which is 70 wide and 30 high.
    EXPECT_EQ(panel.widthField()->text(), QStringLiteral("70 pt"));
    EXPECT_EQ(panel.heightField()->text(), QStringLiteral("30 pt"));
    // Going from 70 to 140 doubles the members' widths and their distances from the group's left
    // edge. The right one starts 40 from that edge, so it moves to 10 + 80 = 90 and grows from 30
    // to 60 wide. Heights stay as they were.
    typeInto(panel.widthField(), QStringLiteral("140"));
    canvas_test::expectRect(left->bounds(), QRectF(10, 10, 40, 20));
    canvas_test::expectRect(right->bounds(), QRectF(90, 30, 60, 10));
    canvas_test::expectRect(left->groupBounds(), QRectF(10, 10, 140, 30));
    canvas_test::expectRect(right->groupBounds(), QRectF(10, 10, 140, 30));
    // Moving the group moves each member by the same offset.
    typeInto(panel.yLocField(), QStringLiteral("20"));
    // The group's top goes from 10 to 20, so each y grows by 10 and the scaled sizes remain.
    canvas_test::expectRect(left->bounds(), QRectF(10, 20, 40, 20));
    canvas_test::expectRect(right->bounds(), QRectF(90, 40, 60, 10));
}

TEST(HUDSizePanelTest, ImagesGetTheTallerWindowAndThePerspectiveButtons)
{
    SizeScene scene;
    auto image = scene.add(std::make_shared<RBImage>(), QRectF(10, 10, 40, 40));
    auto text = scene.add(std::make_shared<RBTextArea>(), QRectF(10, 60, 80, 30));
    scene.select({ image });
    HUDSizePanel& panel = scene.panel();
    // With an image the window is 180 high, and with the text below it is 136, because the
    // perspective buttons are shown just for the image.
    EXPECT_EQ(scene.inspector.hudWindow()->frame().height(), 180);
    EXPECT_TRUE(panel.adjustPerspectiveButton()->isVisibleTo(panel.view()));

    // The click switches the mode on, gives the image the perspective effect and ties the canvas
    // handles to that effect's index, with knob type 2.
    panel.adjustPerspectiveButton()->click();
    EXPECT_TRUE(panel.adjustingPerspective());
    const qint64 index = image->indexOfEffect(HUDSizePanel::PerspectiveEffect);
    ASSERT_NE(index, RBGraphic::NotFound);
    EXPECT_EQ(image->effectLocationKnobType(), 2);
    EXPECT_EQ(image->effectIndexForEffectKnob(), index);
    EXPECT_TRUE(
        panel.adjustPerspectiveButton()->componentImageString().startsWith(QStringLiteral("HUDSmCapLeft1")));
    // Resetting undoes all three parts: the mode ends, the effect is removed and the knob type
    // returns to 0.
    panel.resetPerspectiveButton()->click();
    EXPECT_FALSE(panel.adjustingPerspective());
    EXPECT_EQ(image->indexOfEffect(HUDSizePanel::PerspectiveEffect), RBGraphic::NotFound);
    EXPECT_EQ(image->effectLocationKnobType(), 0);

    scene.select({ text });
    EXPECT_EQ(scene.inspector.hudWindow()->frame().height(), 136);
    EXPECT_FALSE(panel.adjustPerspectiveButton()->isVisibleTo(panel.view()));
}

namespace {

struct RotateScene : PanelScene {
    RotateScene()
        : PanelScene(HUDWindowController::RotationToolTag)
    {
    }
    HUDRotateFlipPanel& panel() { return *inspector.rotateFlipPanel(); }
    // Places the dial and then sends its action, so the panel treats the angle like one the user
    // dragged to.
    void dragDialTo(double degrees)
    {
        panel().rotateSlider()->setAngle(degrees, 1);
        panel().rotateSlider()->sendAction();
    }
};

} // namespace

TEST(HUDRotateFlipPanelTest, TheDialSnapsNearRightAngles)
{
    RotateScene scene;
    auto rectangle = scene.addRectangle();
    scene.select({ rectangle });
    // Angles near a multiple of 90 snap, also across the full turn: 355 is 5 away from 360 and
    // becomes 0, and 185.6 still goes to 180. Ten degrees away is too far, so 10 and 100 stay. 45
    // is not a snapping direction for this dial.
    const struct {
        double dragged;
        double rotation;
    } cases[]
        = { { 87, 90 }, { 355, 0 }, { 45, 45 }, { 185.6, 180 }, { 265, 270 }, { 100, 100 }, { 10, 10 } };
    for (const auto& c : cases) {
        scene.dragDialTo(c.dragged);
        EXPECT_EQ(rectangle->rotation(), c.rotation) << c.dragged;
        // Starts at -1, which no case expects, so the check fails if getAngle leaves the variable
        // alone.
        double shown = -1;
        scene.panel().rotateSlider()->getAngle(&shown, nullptr);
        EXPECT_NEAR(shown, c.rotation, 1e-9) << c.dragged;
    }
    EXPECT_EQ(scene.undoName(), QStringLiteral("Set Rotation"));
}

TEST(HUDRotateFlipPanelTest, TypedAnglesBeyondAFullTurnBeep)
{
    RotateScene scene;
    auto rectangle = scene.addRectangle();
    scene.select({ rectangle });
    int beeps = 0;
    // The handler is shared and captures the local counter by reference, so the previous one must
    // be put back before this test returns.
    const platform::BeepHandler previous = platform::setBeepHandler([&beeps] { ++beeps; });
    QLineEdit* box = scene.panel().rotateComboBox()->lineEdit();
    typeInto(box, QStringLiteral("400"));
    // 400 is more than 360, so it beeps once, leaves the rotation at 0 and sets the box back to
    // the graphic's angle.
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(rectangle->rotation(), 0);
    EXPECT_EQ(scene.panel().rotateComboBox()->currentText(), QStringLiteral("0"));
    typeInto(box, QStringLiteral("45"));
    EXPECT_EQ(rectangle->rotation(), 45);
    EXPECT_EQ(scene.panel().rotateComboBox()->currentText(), QStringLiteral("45") + HUDPanel::degreeMark);
    platform::setBeepHandler(previous);

    // Differently turned graphics show no angle.
    auto other = scene.addRectangle(QRectF(60, 10, 20, 20));
    scene.select({ rectangle, other });
    EXPECT_EQ(scene.panel().rotateComboBox()->currentText(), QString());
}

TEST(HUDRotateFlipPanelTest, AGroupTurnsAsAWholeAndFlipsAreNamedSteps)
{
    RotateScene scene;
    auto first = scene.addRectangle(QRectF(10, 10, 20, 20));
    auto second = scene.addRectangle(QRectF(50, 10, 20, 20));
    const RBGraphicRef parent = groupGraphics(scene, { first, second });
    // Either graphic may become the parent, so the member is whichever one groupGraphics did not
    // return.
    const RBGraphicRef member = parent == first ? RBGraphicRef(second) : RBGraphicRef(first);
    scene.dragDialTo(45);
    // The dial writes the group rotation of both graphics and leaves the parent's own rotation at
    // 0.
    EXPECT_EQ(parent->groupRotation(), 45);
    EXPECT_EQ(member->groupRotation(), 45);
    EXPECT_EQ(parent->rotation(), 0);

    // Drops the rotation step from the undo history, so the name read below belongs to the flip.
    scene.startFresh();
    scene.panel().flipHorizontalButton()->click();
    EXPECT_TRUE(parent->flippedHorizontally());
    EXPECT_TRUE(member->flippedHorizontally());
    EXPECT_EQ(scene.undoName(), QStringLiteral("Flip"));
    scene.panel().flipVerticalButton()->click();
    EXPECT_TRUE(member->flippedVertically());
}

TEST(HUDPanelTest, TypedNumbersTakeTheLocalesDecimalMark)
{
    // A default-constructed QLocale copies the current default, so it must be taken before
    // setDefault.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_DOUBLE_EQ(HUDPanel::typedNumber(QStringLiteral("12,5")), 12.5);
    // The point is still accepted under a German locale, and surrounding spaces and a trailing
    // unit are ignored. Text without a number gives 0.
    EXPECT_DOUBLE_EQ(HUDPanel::typedNumber(QStringLiteral(" 12.5 cm")), 12.5);
    EXPECT_DOUBLE_EQ(HUDPanel::typedNumber(QStringLiteral("abc")), 0);
    {
        // The inner blocks destroy each scene before the saved locale returns, so its panels see
        // one locale throughout.
        SizeScene scene;
        auto rectangle = scene.addRectangle(QRectF(36, 72, 72, 30));
        scene.select({ rectangle });
        typeInto(scene.panel().widthField(), QStringLiteral("80,5"));
        EXPECT_DOUBLE_EQ(rectangle->bounds().width(), 80.5);
    }
    {
        RotateScene scene;
        auto rectangle = scene.addRectangle();
        scene.select({ rectangle });
        typeInto(scene.panel().rotateComboBox()->lineEdit(), QStringLiteral("22,5"));
        EXPECT_DOUBLE_EQ(rectangle->rotation(), 22.5);
    }
    QLocale::setDefault(saved);
}

TEST(HUDPanelTest, TypedNumbersApplyOnLeavingTheFieldOnce)
{
    {
        SizeScene scene;
        auto rectangle = scene.addRectangle(QRectF(36, 72, 72, 30));
        scene.select({ rectangle });
        // Clears earlier steps, so canUndo below speaks about the typed width alone.
        scene.startFresh();
        typeAndLeave(scene.panel().widthField(), QStringLiteral("90"));
        EXPECT_DOUBLE_EQ(rectangle->bounds().width(), 90);
        // The step sits in an automatic group, which is closed before asking whether there is
        // anything to undo.
        scene.undo().closeAutomaticGroup();
        EXPECT_TRUE(scene.undo().canUndo());
        // Leaving again, with nothing typed, changes nothing more.
        scene.startFresh();
        // Sends a bare focus loss with no typing before it, which must not apply the shown value a
        // second time.
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(scene.panel().widthField(), &leave);
        scene.undo().closeAutomaticGroup();
        EXPECT_FALSE(scene.undo().canUndo());
    }
    {
        RotateScene scene;
        auto rectangle = scene.addRectangle();
        scene.select({ rectangle });
        typeAndLeave(scene.panel().rotateComboBox()->lineEdit(), QStringLiteral("30"));
        EXPECT_DOUBLE_EQ(rectangle->rotation(), 30);
    }
}
