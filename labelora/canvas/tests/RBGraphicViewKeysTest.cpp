/*
 * Sends made-up key events and menu requests to an RBGraphicView and checks what becomes of the
 * document, the selection, the undo name and the view's flags. The fixture joins a canvas scene
 * with a controller that answers from plain fields, so a test can set curve mode or envelope mode
 * and read back whether the inspector was hidden. Events are delivered synchronously, so most
 * checks follow the key press directly; guides and knobs change back after a delay, and those
 * tests run the loop. User defaults and the beep handler live outside the fixture, so its
 * constructor sets them before each test.
 */
#include "labelora/canvas/RBGraphicView.h"
#include "labelora/canvas/tests/RBGraphicViewTestSupport.h"

#include "labelora/model/RBCurvedLine.h"

#include "platform/appkit/Beep.h"
#include "platform/appkit/ContextMenu.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

using canvas_test::Box;

// Shared by the whole process: a value one test writes is still there for the next. The nudge
// table ends with a grid spacing of 1, which is why the fixture writes its settings again for each
// test.
platform::UserDefaults& defaults()
{
    return platform::UserDefaults::standardUserDefaults();
}

// Keeps the answers the view asks for in public fields, so a test can play the controller's part
// by setting them and can see what the view has called.
class Controller : public canvas_test::Controller {
public:
    using canvas_test::Controller::Controller;
    bool bezierMode() const override { return curveMode; }
    void setBezierMode(bool on) override { curveMode = on; }
    void hideContextualInspector() override { inspectorShown = false; }
    // Stands for the inspector coming back: the flag that hiding cleared is set again when the
    // view asks for an update.
    void updateInspectorFromGraphicView(RBGraphicView*) override { inspectorShown = true; }
    // One action is enough to recognise this menu; the contextual menu test counts on exactly one
    // when it expects three items, or one, in the result.
    std::unique_ptr<QMenu> contextualMenuForView(RBGraphicView*) override
    {
        auto menu = std::make_unique<QMenu>();
        menu->addAction(QStringLiteral("Inspector Tool"));
        return menu;
    }
    bool isEnvelope() const override { return envelope; }
    bool curveMode = false;
    // Starts as shown, so that a hide by the view is visible as a change.
    bool inspectorShown = true;
    bool envelope = false;
};

// Google Test builds a new fixture for each test, so document, view, controller and beep count
// start afresh.
class KeysTest : public ::testing::Test, public canvas_test::CanvasScene<Controller> {
protected:
    KeysTest()
    {
        // With guides on, a nudge may snap and move by another distance than the step; the one
        // test about snapping turns them on itself.
        defaults().setBool(false, QStringLiteral("Draw Dynamic Guides"));
        defaults().setDouble(9.0, QStringLiteral("Grid Spacing"));
        // The handler holds a pointer to this fixture, so it must not outlive it; the destructor
        // puts an empty one in its place.
        platform::setBeepHandler([this] { ++beeps; });
    }
    ~KeysTest() override { platform::setBeepHandler({}); }

    // The first number is the index in the layer, so a new box goes in ahead of those added before
    // it, on page 0 and layer 0.
    std::shared_ptr<Box> add(const QRectF& bounds)
    {
        auto box = std::make_shared<Box>();
        box->setBounds(bounds);
        document.insertGraphic(box, 0, 0, 0);
        return box;
    }
    // sendEvent returns after the view has handled the event, so the caller can check the result
    // at once. Text matters for keys that type something, and autoRepeat marks the presses of a
    // key held down.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {},
        bool autoRepeat = false)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text, autoRepeat);
        QCoreApplication::sendEvent(&view, &event);
    }
    // Carries no modifiers; a test that needs them on a release builds its own event.
    void release(int key, bool autoRepeat = false)
    {
        QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier, QString(), autoRepeat);
        QCoreApplication::sendEvent(&view, &event);
    }
    // The automatic undo group is closed first, so that the name read is that of a finished step.
    QString undoName()
    {
        undo().closeAutomaticGroup();
        return undo().undoActionName();
    }
    int beeps = 0;
};

TEST_F(KeysTest, ArrowKeysNudgeTheSelection)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        // With Shift the step is the grid spacing, 9 in two of the rows. A spacing of 1 would make
        // Shift no larger than a plain nudge, and there the step expected is 10.
        double gridSpacing;
        QPointF moved;
    };
    const Case cases[] = {
        { Qt::Key_Left, Qt::NoModifier, 9, { -1, 0 } },
        { Qt::Key_Right, Qt::NoModifier, 9, { 1, 0 } },
        // Up is towards the top of the page.
        { Qt::Key_Up, Qt::NoModifier, 9, { 0, -1 } },
        { Qt::Key_Down, Qt::NoModifier, 9, { 0, 1 } },
        { Qt::Key_Right, Qt::ShiftModifier, 9, { 9, 0 } },
        { Qt::Key_Up, Qt::ShiftModifier, 9, { 0, -9 } },
        { Qt::Key_Left, Qt::ShiftModifier, 1, { -10, 0 } },
    };
    auto box = add(QRectF(100, 100, 20, 20));
    view.selectGraphic(box);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        defaults().setDouble(c.gridSpacing, QStringLiteral("Grid Spacing"));
        // Every row starts from the same place. The reset comes before startFresh, so the undo
        // name read afterwards stems from the key press and not from this change.
        box->setBounds(QRectF(100, 100, 20, 20));
        startFresh();
        press(c.key, c.modifiers);
        EXPECT_EQ(box->bounds().topLeft(), QPointF(100, 100) + c.moved);
        EXPECT_EQ(undoName(), QStringLiteral("Nudge"));
    }
}

// The box is on the page but not selected. The key must then leave no undo step with a name, and
// must not hide knobs, which it does when something moves.
TEST_F(KeysTest, NudgingNothingNamesNothing)
{
    add(QRectF(100, 100, 20, 20));
    startFresh();
    press(Qt::Key_Left);
    EXPECT_EQ(undoName(), QString());
    EXPECT_FALSE(view.knobsHidden());
}

TEST_F(KeysTest, NudgeSnapsToAGuideCloserThanOneUnit)
{
    defaults().setBool(true, QStringLiteral("Draw Dynamic Guides"));
    // Both boxes are 20 wide, so after the step to 50 their left edges, centres and right edges
    // are each 0.5 apart; whichever pair snaps, x becomes 50.5.
    add(QRectF(50.5, 10, 20, 20));
    auto moving = add(QRectF(49, 100, 20, 20));
    view.selectGraphic(moving);
    press(Qt::Key_Right); // to 50, within 0.99 of 50.5
    EXPECT_DOUBLE_EQ(moving->bounds().x(), 50.5);
    EXPECT_FALSE(view.verticalDynamicGuides().isEmpty());
    // The guides are taken away later, not by the key handler itself, so the test waits up to two
    // seconds for them to go.
    EXPECT_TRUE(view.hideDynamicGuidesPending());
    EXPECT_TRUE(platform::runUntil([this] { return view.verticalDynamicGuides().isEmpty(); }, 2.0));
}

// A second nudge has to start the delay anew. If the first press alone set the time, the knobs
// would return at 0.5 s and the check at 0.6 s would fail.
TEST_F(KeysTest, KnobsAndInspectorStayHiddenUntilHalfASecondAfterTheLastNudge)
{
    auto box = add(QRectF(100, 100, 20, 20));
    view.selectGraphic(box);
    press(Qt::Key_Right);
    EXPECT_TRUE(view.knobsHidden());
    EXPECT_FALSE(controller.inspectorShown);
    platform::runUntil(0.3);
    // Sent as an auto-repeat, since a held arrow key must go on moving the graphic and putting off
    // the return of the knobs.
    press(Qt::Key_Right, Qt::NoModifier, {}, true);
    platform::runUntil(0.3);
    EXPECT_TRUE(view.knobsHidden()); // 0.6 s after the first press, 0.3 s after the last
    EXPECT_TRUE(platform::runUntil([this] { return !view.knobsHidden(); }, 2.0));
    EXPECT_TRUE(controller.inspectorShown);
    // Once the knobs are back no further unhide may be waiting.
    EXPECT_FALSE(view.unhideKnobsPending());
}

// The view has to tell a real release from a repeated one, or the space state would flicker while
// the key is held. The selected box shows that space is not taken for a nudge, and the beep count
// that it is not taken for typing.
TEST_F(KeysTest, SpaceIgnoresAutoRepeatAndMovesNothing)
{
    auto box = add(QRectF(100, 100, 20, 20));
    view.selectGraphic(box);
    press(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_TRUE(view.spaceKeyIsDown());
    // X11 repeats a held key as release and press pairs.
    release(Qt::Key_Space, true);
    EXPECT_TRUE(view.spaceKeyIsDown());
    press(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    release(Qt::Key_Space);
    EXPECT_FALSE(view.spaceKeyIsDown());
    EXPECT_EQ(box->bounds(), QRectF(100, 100, 20, 20));
    EXPECT_EQ(beeps, 0);
}

TEST_F(KeysTest, TypingBeepsAndCommandIsFollowed)
{
    press(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_EQ(beeps, 1);
    // As X11 reports them: the state before the key; the event tells the state after it.
    press(Qt::Key_Control);
    EXPECT_TRUE(view.commandKeyDown());
    // Built by hand because release() sends no modifiers. Control is still in this event's
    // modifiers, so a view that copied them would believe the key to be down.
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
    QCoreApplication::sendEvent(&view, &up);
    EXPECT_FALSE(view.commandKeyDown());
}

TEST_F(KeysTest, BackspaceDeletesTheSelection)
{
    auto box = add(QRectF(100, 100, 20, 20));
    view.selectGraphic(box);
    press(Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    EXPECT_TRUE(document.graphicsOnPage(0)->at(0).isEmpty());
}

class CurveKeysTest : public KeysTest {
protected:
    // The points run down to the right: (20, 30), (60, 40), (100, 50). The view gets a raw
    // pointer, so the curve must stay alive elsewhere, here in the layer and in the returned
    // reference. Curve mode is set on the controller first, then the curve is given to the view.
    std::shared_ptr<RBCurvedLine> makeCurve(int points)
    {
        auto curve = std::make_shared<RBCurvedLine>();
        curve->setDocument(&document);
        document.insertGraphic(curve, 0, 0, 0);
        for (int i = 0; i < points; ++i)
            curve->addControlPointAndModifiersAtPoint(QPointF(20 + 40 * i, 30 + 10 * i));
        controller.curveMode = true;
        view.setEditingBezierGraphic(curve.get());
        return curve;
    }
};

// The curve must be taken out directly and not by undoing: an undo could also take back the move
// of the other box and put it at x = 200 again.
TEST_F(CurveKeysTest, EscapeOnAOnePointCurveRemovesThatCurve)
{
    auto other = add(QRectF(200, 200, 20, 20));
    other->setBounds(QRectF(210, 200, 20, 20)); // the last undo step is not the curve's
    auto curve = makeCurve(1);
    press(Qt::Key_Escape);
    EXPECT_EQ(document.graphicsOnPage(0)->at(0), RBLayer({ other }));
    EXPECT_EQ(other->bounds(), QRectF(210, 200, 20, 20));
    EXPECT_FALSE(controller.curveMode);
    EXPECT_EQ(view.editingBezierGraphic(), nullptr);
}

// A curve with three points is kept when editing ends. The selected point is let go and the curve
// itself becomes the selection, as any graphic would.
TEST_F(CurveKeysTest, EscapeKeepsALongerCurveAndSelectsIt)
{
    auto curve = makeCurve(3);
    curve->selectControlPointAtIndex(2, true);
    press(Qt::Key_Escape);
    EXPECT_EQ(document.graphicsOnPage(0)->at(0).size(), 1);
    EXPECT_TRUE(curve->selectedControlPoints().isEmpty());
    EXPECT_TRUE(view.graphicIsSelected(curve.get()));
    EXPECT_FALSE(controller.curveMode);
}

// Two points take two deletions: the first leaves one point and stays in curve mode, the second
// removes the curve with its last point and ends the mode. The view must then drop its pointer to
// the curve.
TEST_F(CurveKeysTest, DeleteInCurveModeTakesPointsOneByOneThenTheCurve)
{
    auto curve = makeCurve(2);
    view.deleteSelection();
    EXPECT_EQ(curve->numControlPoints(), 1);
    EXPECT_TRUE(controller.curveMode);
    view.deleteSelection();
    EXPECT_TRUE(document.graphicsOnPage(0)->at(0).isEmpty());
    EXPECT_FALSE(controller.curveMode);
    EXPECT_EQ(view.editingBezierGraphic(), nullptr);
}

// ---- Menu validation ----

TEST_F(KeysTest, MenuItemsAreEnabledBySelection)
{
    // Three loose, unlocked graphics; a row selects the first few of them.
    auto a = add(QRectF(0, 0, 10, 10));
    auto b = add(QRectF(20, 0, 10, 10));
    auto c = add(QRectF(40, 0, 10, 10));
    struct Case {
        const char* action;
        int selected; // how many of a, b, c
        bool enabled;
    };
    // Aligning and equal widths need two graphics, even distribution needs three, as with two
    // there is none in between to move. With three selected, unlock: is still off because none is
    // locked, and postalGuidelinesAction: is off because the controller reports no envelope.
    const Case cases[] = {
        { "delete:", 0, false },
        { "delete:", 1, true },
        { "bringToFront:", 1, true },
        { "duplicate:", 0, false },
        { "makeSameWidth:", 1, false },
        { "makeSameWidth:", 2, true },
        { "makeNaturalSize:", 0, false },
        { "makeNaturalSize:", 1, true },
        { "distributeEvenly:", 2, false },
        { "distributeEvenly:", 3, true },
        { "alignLeftEdges:", 1, false },
        { "alignLeftEdges:", 2, true },
        { "unlock:", 3, false },
        { "selectAll:", 0, true },
        { "postalGuidelinesAction:", 0, false },
    };
    const RBGraphicRef all[] = { a, b, c };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.action << " with " << k.selected);
        // The view is shared by the rows, so the selection of the row before has to go.
        view.clearSelection();
        for (int i = 0; i < k.selected; ++i)
            view.selectGraphic(all[i]);
        QAction item;
        platform::ValidatedItem::setAction(&item, QString::fromLatin1(k.action));
        EXPECT_EQ(platform::validateItem(&view, &item), k.enabled);
    }
}

TEST_F(KeysTest, GroupedGraphicsDisableSizingAndDistribution)
{
    auto a = add(QRectF(0, 0, 10, 10));
    auto b = add(QRectF(20, 0, 10, 10));
    auto c = add(QRectF(40, 0, 10, 10));
    view.selectGraphic(a);
    view.selectGraphic(b);
    view.group();
    // Added to the grouped pair, so three graphics are selected. That number enables distribution
    // for loose graphics, so here the group must be what turns it off.
    view.selectGraphic(c);
    for (const char* action : { "makeSameWidth:", "makeNaturalSize:", "distributeEvenly:" }) {
        QAction item;
        platform::ValidatedItem::setAction(&item, QString::fromLatin1(action));
        EXPECT_FALSE(platform::validateItem(&view, &item)) << action;
    }
}

TEST_F(KeysTest, LockedSelectionEnablesUnlockAndStatesFollowTheSettings)
{
    auto a = add(QRectF(0, 0, 10, 10));
    view.selectGraphic(a);
    a->setLocked(true);
    QAction unlock;
    platform::ValidatedItem::setAction(&unlock, QStringLiteral("unlock:"));
    EXPECT_TRUE(platform::validateItem(&view, &unlock));

    // The same action is disabled in the table above, where this is false.
    controller.envelope = true;
    QAction postal;
    platform::ValidatedItem::setAction(&postal, QStringLiteral("postalGuidelinesAction:"));
    EXPECT_TRUE(platform::validateItem(&view, &postal));
    // Compared with the view's own setting, so the check holds whether the guidelines start on or
    // off.
    EXPECT_EQ(postal.isChecked(), view.drawPostalGuidelines());
    QAction trim;
    platform::ValidatedItem::setAction(&trim, QStringLiteral("trimToPageAction:"));
    EXPECT_TRUE(platform::validateItem(&view, &trim));
    EXPECT_EQ(trim.isChecked(), view.trimToPage());
}

// ---- The contextual menu ----

TEST_F(KeysTest, ContextualMenu)
{
    add(QRectF(0, 0, 50, 50));
    // Nothing selected, one graphic under the mouse: no menu.
    EXPECT_EQ(view.menuForEvent(QPointF(10, 10)), nullptr);
    // The boxes span 0 to 50 and 20 to 70 both ways. So (30, 30) lies in both, (10, 10) in the
    // first alone and (65, 65) in the second alone.
    auto top = add(QRectF(20, 20, 50, 50));
    // Nothing selected, two graphics: the graphics under the mouse.
    std::unique_ptr<QMenu> menu = view.menuForEvent(QPointF(30, 30));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().size(), 2);

    // With a selection, the inspector's menu with the graphics as a submenu.
    view.selectGraphic(top);
    menu = view.menuForEvent(QPointF(30, 30));
    ASSERT_NE(menu, nullptr);
    // These actions belong to the menu, so they are examined before another menu is assigned to
    // the variable and this one is destroyed.
    const QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Inspector Tool"));
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2]->text(), QStringLiteral("Graphics Under Mouse"));
    ASSERT_NE(items[2]->menu(), nullptr);
    EXPECT_EQ(items[2]->menu()->actions().size(), 2);
    // Over one graphic: the inspector's menu alone.
    menu = view.menuForEvent(QPointF(65, 65));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().size(), 1);
}

} // namespace
