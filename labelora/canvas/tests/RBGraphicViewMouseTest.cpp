/*
 * Drives the canvas with simulated clicks and drags and checks what they do to graphics,
 * selection, text editing, notifications and undo. Tests fill a small document through the shared
 * fixture, play a gesture given as points with optional modifiers, and compare bounds or selection
 * afterwards. The fixture turns off grid snapping and dynamic guides, which would shift the
 * results, and a test that needs them switches them on. A gesture's undo group stays open until
 * the fixture closes it, so undo checks come after that call. Tests that count or open menus
 * install a presenter that returns at once and remove it at the end.
 */
#include "labelora/canvas/RBGraphicView.h"
#include "labelora/canvas/tests/RBGraphicViewTestSupport.h"

#include "labelora/model/LabeloraNotifications.h"
#include "labelora/model/RBTextArea.h"

#include "platform/appkit/ContextMenu.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/text/TextStorage.h"
#include "platform/text/TextView.h"
#include "testing/MouseGestures.h"

#include <QImage>
#include <QPaintEvent>
#include <QRegion>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

using canvas_test::Box;
using testing_support::click;
using testing_support::doubleClick;
using testing_support::drag;
using testing_support::dragTrackedFromFirstMove;

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kOption = Qt::AltModifier;

// Returns the shared settings object by reference, so what one test writes is still there for the
// next unless it is set again.
platform::UserDefaults& defaults()
{
    return platform::UserDefaults::standardUserDefaults();
}

// Records what the canvas hands over: a request for counter settings is stored and not carried
// out, and text mode is a switch the test flips.
class Controller : public canvas_test::Controller {
public:
    using canvas_test::Controller::Controller;
    void customizeCounterField(const QVariantMap& entry, RBGraphic* textObject) override
    {
        counterEntry = entry;
        counterTextObject = textObject;
    }
    bool textMode() const override { return inTextMode; }
    // Empty until the canvas asks for counter settings, so a test can tell no call from a call
    // with an empty map.
    std::optional<QVariantMap> counterEntry;
    // Not owned; it is only compared by address with the box the test holds.
    RBGraphic* counterTextObject = nullptr;
    bool inTextMode = false;
};

// The box is not in a document yet, so the caller can still set field attributes or a box type
// before inserting it.
std::shared_ptr<RBTextArea> textBox(const QRectF& bounds, const QString& text)
{
    auto box = std::make_shared<RBTextArea>();
    box->setBounds(bounds);
    box->setContents(text);
    return box;
}

class MouseTest : public ::testing::Test, public canvas_test::CanvasScene<Controller> {
protected:
    MouseTest()
        : canvas_test::CanvasScene<Controller>(300)
    {
        // Both guides and snapping start off. The spacing of 8 is set for the cases that turn
        // snapping on; their expected values, such as 48 and 24, depend on it.
        defaults().setBool(false, QStringLiteral("Draw Dynamic Guides"));
        defaults().setDouble(8.0, QStringLiteral("Grid Spacing"));
        view.setSnapsToGrid(false);
    }

    // Inserts at index 0, so a box added later lies in front of the earlier ones.
    std::shared_ptr<Box> add(const QRectF& bounds)
    {
        auto box = std::make_shared<Box>();
        box->setBounds(bounds);
        document.insertGraphic(box, 0, 0, 0);
        return box;
    }

    // Closes the gesture's automatic undo group.
    void endTurn()
    {
        // Pending events are handled first, so that anything they register still falls into the
        // group being closed.
        QCoreApplication::processEvents();
        undo().closeAutomaticGroup();
    }
    // Keeps the view's order, so comparing with an expected list checks the order as well as the
    // members. The plain pointers keep nothing alive.
    std::vector<const RBGraphic*> selection() const
    {
        std::vector<const RBGraphic*> result;
        for (const RBGraphicRef& graphic : view.selectedGraphics(true))
            result.push_back(graphic.get());
        return result;
    }
};

// ---- Moving the selection ----

struct MoveCase {
    bool snaps;
    QPointF pageOrigin;
    // Drag distance from the press, which lies 10 units inside the box's corner on both axes.
    QPointF by;
    QPointF expectedOrigin; // relative to the page origin
};

class MoveTest : public MouseTest, public ::testing::WithParamInterface<MoveCase> { };

TEST_P(MoveTest, DragMovesTheSelectionOnTheGridAsOneUndoStep)
{
    const MoveCase& c = GetParam();
    view.setSnapsToGrid(c.snaps);
    view.setVisiblePageRect(QRectF(c.pageOrigin, QSizeF(300, 300)));
    // The corner is read back from the view, so the positions below follow the page rectangle the
    // view really uses.
    const QPointF page = view.visiblePageRect().topLeft();
    // The box starts at (10, 10) on the page, the same as the paste offset after a selection
    // change. That is why the offset can be compared with expectedOrigin later: a move of 38 takes
    // both from 10 to 48.
    auto box = add(QRectF(page + QPointF(10, 10), QSizeF(40, 40)));
    view.selectGraphic(box);
    // The closing canUndo() check holds only if the insertion and the selection are off the undo
    // stack by now.
    startFresh();

    std::vector<const void*> moved;
    platform::ScopedObserver observer;
    observer.observe(RBGraphicView::RBDraggingGraphicNotification, nullptr,
        [&](const platform::Notification& n) { moved.push_back(n.object); });
    const QPointF start = page + QPointF(20, 20);
    dragTrackedFromFirstMove(&view, { start, start + c.by / 2, start + c.by });

    EXPECT_EQ(box->bounds(), QRectF(page + c.expectedOrigin, QSizeF(40, 40)));
    ASSERT_FALSE(moved.empty());
    EXPECT_EQ(moved.back(), box.get());
    // The paste offset, (10, 10) after the selection changed, grows by the move.
    EXPECT_EQ(view.pasteCascadeDelta(), c.expectedOrigin);
    // The marks of a drag in progress must be cleared once the button is up, or they would carry
    // over into the next gesture.
    EXPECT_FALSE(view.draggingGraphic());
    EXPECT_FALSE(view.dragOriginatedInThisView());
    EXPECT_FALSE(view.knobsHidden());
    EXPECT_EQ(view.downEvent(), nullptr);

    // A single undo() brings the box back and leaves nothing more to undo, so the movements on the
    // way registered no steps of their own.
    endTurn();
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Move"));
    ASSERT_TRUE(undo().undo());
    EXPECT_EQ(box->bounds(), QRectF(page + QPointF(10, 10), QSizeF(40, 40)));
    EXPECT_FALSE(undo().canUndo());
}

// With the page's corner at (5, 3) the box ends at (53, 27) on the canvas. Neither is a multiple
// of 8, but both are 48 and 24 from the corner. Without snapping 10 + 37.4 = 47.4 becomes 47 and
// 10 + 12.6 = 22.6 becomes 23; a half goes up, so 10 - 9.5 = 0.5 becomes 1.
INSTANTIATE_TEST_SUITE_P(Table, MoveTest,
    ::testing::Values(
        // 10 + 37 = 47 rounds to 48, 10 + 12 = 22 to 24.
        MoveCase { true, { 0, 0 }, { 37, 12 }, { 48, 24 } },
        // Grid lines start at the page's corner.
        MoveCase { true, { 5, 3 }, { 37, 12 }, { 48, 24 } },
        // Without snapping the selection follows in whole units.
        MoveCase { false, { 0, 0 }, { 37.4, 12.6 }, { 47, 23 } },
        MoveCase { false, { 0, 0 }, { -7, -9.5 }, { 3, 1 } }));

// Collects what the canvas paints.
class PaintedRegion : public QObject {
public:
    // Qt drops the filter when this object is destroyed, so it may go out of scope before the view
    // does.
    explicit PaintedRegion(QWidget* view) { view->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        // Returning false passes the event on, so the view still paints.
        return false;
    }
};

TEST_F(MouseTest, DragOfManyEventsIsOneBoundsGestureThatRedrawsOnlyWhereTheGraphicWas)
{
    auto box = add(QRectF(10, 10, 40, 40));
    auto far = add(QRectF(230, 230, 40, 40));
    view.selectGraphic(box);
    // A hidden widget gets no paint events. The first full paint is handled here, before
    // PaintedRegion is attached, and so does not count as a redraw of the drag.
    view.show();
    QCoreApplication::processEvents();
    startFresh();

    // The places the graphic takes on the way, each as the canvas marks it for display.
    QRegion path(view.widgetRectFromCanvas(view.invalidationRectForGraphic(*box)));
    int changes = 0;
    platform::ScopedObserver moved;
    // The notice arrives with the box already at its new place, so each stop adds its own area to
    // the region that may be redrawn.
    moved.observe(
        RBGraphicView::RBDraggingGraphicNotification, box.get(), [&](const platform::Notification&) {
            path += view.widgetRectFromCanvas(view.invalidationRectForGraphic(*box));
        });
    platform::ScopedObserver changed;
    changed.observe(RBGraphicDidChange, box.get(), [&](const platform::Notification&) { ++changes; });
    PaintedRegion paints(&view);

    // The 41 points run from (20, 20) to (140, 100). That is 120 right and 80 down, which takes
    // the box from (10, 10) to (130, 90).
    std::vector<QPointF> points;
    for (int i = 0; i <= 40; ++i)
        points.push_back(QPointF(20 + 3 * i, 20 + 2 * i));
    dragTrackedFromFirstMove(&view, points);
    // Repaints still waiting are delivered here, before the painted region is examined.
    QCoreApplication::processEvents();

    EXPECT_EQ(box->bounds(), QRectF(130, 90, 40, 40));
    // Only the graphic's old and new places were redrawn, never the whole canvas or the other graphic.
    EXPECT_FALSE(paints.painted.isEmpty());
    // Taking the permitted path away from what was painted must leave nothing.
    EXPECT_EQ(paints.painted.subtracted(path), QRegion());
    EXPECT_FALSE(
        paints.painted.intersects(view.widgetRectFromCanvas(far->shadowDrawingBoundsWithHandles(false))));
    // No change notices on the way; the end of the gesture sets the bounds once.
    EXPECT_EQ(changes, 2);

    endTurn();
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Move"));
    // The count starts again, so the notices of the undo are not mixed with those of the drag.
    changes = 0;
    ASSERT_TRUE(undo().undo());
    EXPECT_EQ(changes, 2); // one undo entry, not one per event
    EXPECT_EQ(box->bounds(), QRectF(10, 10, 40, 40));
    EXPECT_FALSE(undo().canUndo());
    ASSERT_TRUE(undo().redo());
    EXPECT_EQ(box->bounds(), QRectF(130, 90, 40, 40));
}

struct ThresholdCase {
    QPointF by;
    QPointF expectedOrigin;
};

class DragThresholdTest : public MouseTest, public ::testing::WithParamInterface<ThresholdCase> { };

// Each axis is measured by itself and must exceed 3: (3, 3) is more than 4 units long diagonally
// and still moves nothing, while 3.5 on one axis is enough. Once started, the move covers the
// whole distance and not just the part beyond the threshold: 10 + 3.5 = 13.5 becomes 14, and 10 -
// 3.5 = 6.5 becomes 7.
TEST_P(DragThresholdTest, MoveStartsBeyondThreeUnits)
{
    auto box = add(QRectF(10, 10, 40, 40));
    view.selectGraphic(box);
    startFresh();
    dragTrackedFromFirstMove(&view, { QPointF(20, 20), QPointF(20, 20) + GetParam().by });
    EXPECT_EQ(box->bounds().topLeft(), GetParam().expectedOrigin);
    endTurn();
    // A drag that stays within the threshold must not leave an undo step either.
    EXPECT_EQ(undo().canUndo(), GetParam().expectedOrigin != QPointF(10, 10));
}

INSTANTIATE_TEST_SUITE_P(Table, DragThresholdTest,
    ::testing::Values(ThresholdCase { { 3, 0 }, { 10, 10 } }, ThresholdCase { { 0, -3 }, { 10, 10 } },
        ThresholdCase { { 3, 3 }, { 10, 10 } }, ThresholdCase { { 3.5, 0 }, { 14, 10 } },
        ThresholdCase { { 0, -3.5 }, { 10, 7 } }));

TEST_F(MouseTest, DropAlignsTheSelectionExactlyToTheGuideShown)
{
    defaults().setBool(true, QStringLiteral("Draw Dynamic Guides"));
    // The drag is 180 right and 92 down, which leads to (190, 102). Only the tops come close to
    // each other: the sides of this fixed box, at 100 and 140, are far from 190 and 210, so x
    // stays as dragged.
    add(QRectF(100, 100.4, 40, 40));
    auto box = add(QRectF(10, 10, 20, 20));
    view.selectGraphic(box);
    startFresh();

    // The top comes within reach of the other top (102 against 100.4); the move's
    // whole steps leave it at 100, the drop puts it on the guide.
    dragTrackedFromFirstMove(&view, { QPointF(20, 20), QPointF(110, 66), QPointF(200, 112) });
    EXPECT_EQ(box->bounds(), QRectF(190, 100.4, 20, 20));
    // Guides belong to the drag and must be gone after the drop.
    EXPECT_TRUE(view.horizontalDynamicGuides().isEmpty());
    EXPECT_TRUE(view.verticalDynamicGuides().isEmpty());

    endTurn();
    ASSERT_TRUE(undo().undo());
    EXPECT_EQ(box->bounds(), QRectF(10, 10, 20, 20));
    // The setting outlives the test, so it is put back. If the ASSERT above returns early, the
    // fixture's constructor still resets it for the next mouse test.
    defaults().setBool(false, QStringLiteral("Draw Dynamic Guides"));
}

TEST_F(MouseTest, ShiftLocksTheAxisUntilThePointerComesBack)
{
    auto box = add(QRectF(10, 10, 40, 40));
    view.selectGraphic(box);
    std::vector<QPointF> origins;
    platform::ScopedObserver observer;
    observer.observe(RBGraphicView::RBDraggingGraphicNotification, box.get(),
        [&](const platform::Notification&) { origins.push_back(box->bounds().topLeft()); });

    // There is one modifier for each point. Shift is not held at the press, where it would
    // deselect the box. The offsets from the start are (10, 2), (1.5, 10) and (5, 15): kept
    // horizontal the first gives (20, 10), kept vertical the second gives (10, 20), and the free
    // one gives (15, 25).
    dragTrackedFromFirstMove(&view,
        { QPointF(20, 20), QPointF(30, 22), // 10 right, 2 down: horizontal only
            QPointF(21.5, 30), // back within 3 horizontally: the lock lets go, a vertical one starts
            QPointF(25, 35) }, // Shift up: free
        { kNone, kShift, kShift, kNone });

    EXPECT_EQ(origins, (std::vector<QPointF> { { 20, 10 }, { 10, 20 }, { 15, 25 } }));
}

TEST_F(MouseTest, LockedGraphicIsSelectedButDraggingFromItDrawsARubberBand)
{
    auto locked = add(QRectF(10, 10, 40, 40));
    locked->setLocked(true);
    auto other = add(QRectF(100, 100, 20, 20));

    click(&view, QPointF(20, 20));
    EXPECT_EQ(selection(), (std::vector<const RBGraphic*> { locked.get() }));

    // On an unlocked graphic this press would begin a move. Here a band from (20, 20) to (110,
    // 110) touches both boxes, and the locked one comes first in the selection.
    drag(&view, { QPointF(20, 20), QPointF(60, 60), QPointF(110, 110) });
    EXPECT_EQ(locked->bounds(), QRectF(10, 10, 40, 40));
    EXPECT_EQ(other->bounds(), QRectF(100, 100, 20, 20));
    EXPECT_EQ(selection(), (std::vector<const RBGraphic*> { locked.get(), other.get() }));
    EXPECT_TRUE(view.rubberbandRect().isNull());
}

TEST_F(MouseTest, ShiftClickOnASelectedGraphicDeselectsItAndSwallowsTheDrag)
{
    auto box = add(QRectF(10, 10, 40, 40));
    view.selectGraphic(box);
    // The gesture takes the box out of the selection and does nothing else: no move, and no band
    // left between the two points.
    drag(&view, { QPointF(30, 30), QPointF(60, 60) }, { kShift });
    EXPECT_TRUE(selection().empty());
    EXPECT_EQ(box->bounds(), QRectF(10, 10, 40, 40));
    EXPECT_TRUE(view.rubberbandRect().isNull());
}

class KnobClickTest : public MouseTest, public ::testing::WithParamInterface<Qt::KeyboardModifiers> { };

// On the body of a selected box a press with Shift would deselect it, so the knob has to take
// precedence over the graphic it belongs to.
TEST_P(KnobClickTest, PressOnAKnobOfTheSelectionDragsTheKnob)
{
    auto box = add(QRectF(10, 10, 40, 40));
    view.selectGraphic(box);
    const QPointF corner = box->bounds().bottomRight();
    // The press must really hit the knob, or the drag would test a move instead.
    ASSERT_EQ(box->knobUnderPoint(corner), RBGraphic::LowerRightKnob);
    drag(&view, { corner, corner + QPointF(10, 5), corner + QPointF(20, 10) }, { GetParam() });
    // Resized from the corner (how Shift shapes a resize is the knob's business), never
    // moved, and with Shift not deselected either.
    EXPECT_EQ(box->bounds().topLeft(), QPointF(10, 10));
    EXPECT_GT(box->bounds().width(), 40);
    EXPECT_EQ(selection(), (std::vector<const RBGraphic*> { box.get() }));
}

INSTANTIATE_TEST_SUITE_P(Table, KnobClickTest, ::testing::Values(kNone, kShift));

// ---- Rubber band ----

struct BandCase {
    Qt::KeyboardModifiers modifiers;
    bool startWithAll; // else with c alone
    std::vector<int> expected; // indexes into {a, b, c}
};

class RubberbandTest : public MouseTest, public ::testing::WithParamInterface<BandCase> { };

TEST_P(RubberbandTest, BandSelectsOrDeselectsWhatItTouches)
{
    const BandCase& c = GetParam();
    // A braced list is evaluated left to right, so a goes in first and c ends up in front. The
    // band spans 15 to 70 across and 15 to 40 down; it touches a and b and stays clear of c at
    // 150.
    const std::vector<RBGraphicRef> boxes { add(QRectF(10, 10, 20, 20)), add(QRectF(40, 10, 20, 20)),
        add(QRectF(150, 150, 20, 20)) };
    // c is out of the band's reach, so whether it is still selected afterwards shows what became
    // of the earlier selection.
    if (c.startWithAll) {
        for (const RBGraphicRef& box : boxes)
            view.selectGraphic(box);
    } else {
        view.selectGraphic(boxes[2]);
    }
    startFresh();

    // Ends over the band's first graphic, 5 units in.
    drag(&view, { QPointF(70, 40), QPointF(50, 30), QPointF(15, 15) }, { c.modifiers });

    std::vector<const RBGraphic*> expected;
    for (int i : c.expected)
        expected.push_back(boxes[size_t(i)].get());
    // The order counts. With Shift, c leads because it was selected before the gesture, followed
    // by b and then a.
    EXPECT_EQ(selection(), expected);
    EXPECT_TRUE(view.rubberbandRect().isNull());
    // The flag stays as the last band left it, although the band itself is gone.
    EXPECT_EQ(view.rubberbandIsDeselecting(), bool(c.modifiers & kOption));
    endTurn();
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Selection Change"));
}

INSTANTIATE_TEST_SUITE_P(Table, RubberbandTest,
    ::testing::Values(
        // A plain band replaces the selection.
        BandCase { kNone, false, { 1, 0 } },
        // Shift adds to it.
        BandCase { kShift, false, { 2, 1, 0 } },
        // Option takes exactly the graphics touched out of it.
        BandCase { kOption, true, { 2 } }));

TEST_F(MouseTest, BandBackAtItsStartShowsNothingAndSelectsNothing)
{
    add(QRectF(10, 10, 20, 20));
    // At (20, 20) the band touches the box; back at (50, 50) it has no size. The selection follows
    // the current band and does not keep what was touched on the way.
    drag(&view, { QPointF(50, 50), QPointF(20, 20), QPointF(50, 50) });
    EXPECT_TRUE(selection().empty());
    EXPECT_TRUE(view.rubberbandRect().isNull());
}

// ---- Clicks and notifications ----

TEST_F(MouseTest, ClickOnAHiddenLayerDoesNothing)
{
    auto box = add(QRectF(10, 10, 40, 40));
    document.showLayerAtIndex(0, false);
    QStringList posted;
    platform::ScopedObserver observer;
    // Names are gathered whatever the kind of notification, so the empty list below means that the
    // view posted nothing at all.
    observer.observe(QString(), &view, [&](const platform::Notification& n) { posted << n.name; });

    click(&view, QPointF(20, 20));
    doubleClick(&view, QPointF(20, 20));
    EXPECT_TRUE(posted.isEmpty());
    EXPECT_TRUE(selection().empty());

    // The same click works once the layer is shown, which proves that the silence before came from
    // the hidden layer and not from a missed graphic.
    document.showLayerAtIndex(0, true);
    click(&view, QPointF(20, 20));
    EXPECT_TRUE(posted.contains(RBGraphicView::RBMouseDownInGraphicViewNotification));
    EXPECT_EQ(selection(), (std::vector<const RBGraphic*> { box.get() }));
}

TEST_F(MouseTest, DoubleClickEditsTextAndTextModeClicksKeepOrEndTheEditing)
{
    auto area = textBox(QRectF(20, 30, 120, 40), QStringLiteral("Hello"));
    document.insertGraphic(area, 0, 0, 0);
    doubleClick(&view, QPointF(40, 50));
    ASSERT_EQ(view.editingGraphic(), area.get());
    EXPECT_EQ(view.downEvent(), nullptr);
    auto* editor = dynamic_cast<platform::TextView*>(view.editorView());
    ASSERT_NE(editor, nullptr);

    // In text mode every click is a single click; on the edited text it goes to the end.
    controller.inTextMode = true;
    // Selecting two letters in the middle first makes the jump visible: "Hello" has 5 letters, so
    // { 5, 0 } is an empty range behind the last one.
    editor->setSelectedRange({ 1, 2 });
    QStringList posted;
    platform::ScopedObserver observer;
    observer.observe(QString(), &view, [&](const platform::Notification& n) { posted << n.name; });
    doubleClick(&view, QPointF(40, 50));
    EXPECT_EQ(view.editingGraphic(), area.get());
    EXPECT_EQ(editor->selectedRange(), (platform::Range { 5, 0 }));
    // A click in the text being edited must not count as leaving it.
    EXPECT_FALSE(posted.contains(RBGraphicView::RBStopEditingTextDuringDrag));

    // Elsewhere the editing ends and the click goes on as a plain one.
    click(&view, QPointF(250, 250));
    EXPECT_EQ(view.editingGraphic(), nullptr);
    EXPECT_TRUE(posted.contains(RBGraphicView::RBStopEditingTextDuringDrag));
    EXPECT_TRUE(selection().empty());
}

// What lies under the double click: nothing, a background image, a background marked as
// placeholder, or a placeholder graphic without or with a type string of its own.
enum class Backdrop { None, Image, Placeholder, PlaceholderGraphic, TypedPlaceholderGraphic };

struct PlaceholderCase {
    Backdrop backdrop;
    // No value means that no notification may be posted.
    std::optional<QString> expected;
};

class PlaceholderDoubleClickTest : public MouseTest,
                                   public ::testing::WithParamInterface<PlaceholderCase> { };

TEST_P(PlaceholderDoubleClickTest, PostsThePlaceholderType)
{
    const PlaceholderCase& c = GetParam();
    // Declared outside the switch, because the folder is deleted with this object and the
    // picture's path should stay valid until the clicks are done.
    QTemporaryDir folder;
    switch (c.backdrop) {
    case Backdrop::None:
        break;
    case Backdrop::Image: {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        const QString path = folder.filePath(QStringLiteral("paper.png"));
        ASSERT_TRUE(picture.save(path));
        document.setBackgroundImagePath(path, true);
        // Without this check a picture that failed to load would leave the case without the
        // backdrop it is meant to test.
        ASSERT_FALSE(document.backgroundImage().isNull());
        break;
    }
    case Backdrop::Placeholder:
        document.setHasBackgroundPlaceholder(true);
        break;
    case Backdrop::PlaceholderGraphic:
    case Backdrop::TypedPlaceholderGraphic: {
        auto box = add(QRectF(10, 10, 40, 40));
        box->setIsPlaceholder(true);
        if (c.backdrop == Backdrop::TypedPlaceholderGraphic)
            box->setPlaceholderTypeString(QStringLiteral("Logo"));
        break;
    }
    }
    std::optional<QString> posted;
    platform::ScopedObserver observer;
    observer.observe(RBGraphicView::RBPlaceholderDoubleClicked, &view,
        [&](const platform::Notification& n) { posted = n.userInfo.value("placeholderTypeStr").toString(); });

    // The single click comes first to show that it posts nothing; only the double click may fill
    // in the type.
    click(&view, QPointF(20, 20));
    EXPECT_FALSE(posted);
    doubleClick(&view, QPointF(20, 20));
    EXPECT_EQ(posted, c.expected);
}

// Both kinds of background report "Paper". A placeholder graphic reports "Photo" when no type was
// set and its own string otherwise.
INSTANTIATE_TEST_SUITE_P(Table, PlaceholderDoubleClickTest,
    ::testing::Values(PlaceholderCase { Backdrop::None, std::nullopt },
        PlaceholderCase { Backdrop::Image, QStringLiteral("Paper") },
        PlaceholderCase { Backdrop::Placeholder, QStringLiteral("Paper") },
        PlaceholderCase { Backdrop::PlaceholderGraphic, QStringLiteral("Photo") },
        PlaceholderCase { Backdrop::TypedPlaceholderGraphic, QStringLiteral("Logo") }));

TEST_F(MouseTest, DoubleClickOnAGroupedTextBoxOpensTheMenuOfGraphicsUnderTheMouse)
{
    // This is the only graphic at (160, 160), the place of the second double click.
    add(QRectF(150, 150, 40, 40));
    auto back = textBox(QRectF(10, 10, 40, 40), QStringLiteral("Back"));
    auto front = textBox(QRectF(20, 20, 40, 40), QStringLiteral("Front"));
    document.insertGraphic(back, 0, 0, 0);
    document.insertGraphic(front, 0, 0, 0);
    view.selectGraphic(back);
    view.selectGraphic(front);
    view.group();
    view.clearSelection();
    int shown = 0;
    // The presenter is not tied to the view and captures a local by reference, so it has to be
    // removed before the test returns.
    platform::setContextMenuPresenter([&](QMenu&, QWidget*, const QPointF&) { ++shown; });

    // The point lies in both text boxes. A double click on an ungrouped text box would start
    // editing; here it leads to the menu, and no editing begins.
    doubleClick(&view, QPointF(30, 30));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(view.editingGraphic(), nullptr);
    // A single graphic gives no menu.
    doubleClick(&view, QPointF(160, 160));
    EXPECT_EQ(shown, 1);
    platform::setContextMenuPresenter({});
}

// ---- Text boxes ----

struct FieldCase {
    QVariantMap field;
    bool opensFieldMenu;
    bool opensCounterSettings;
};

class RolloverFieldTest : public MouseTest, public ::testing::WithParamInterface<FieldCase> { };

TEST_P(RolloverFieldTest, ClickOnAFieldWithOptionsOpensItsSettings)
{
    const FieldCase& c = GetParam();
    auto box = textBox(QRectF(20, 20, 300, 40), QStringLiteral("Born Birthday"));
    // "Born" and the space take 5 characters and "Birthday" takes 8, hence the range { 5, 8 }.
    box->contents()->addAttribute(ABSFieldAttributeName, c.field, { 5, 8 });
    document.insertGraphic(box, 0, 0, 0);
    const std::optional<QVariantList> entries = box->fieldRolloverArray();
    ASSERT_TRUE(entries && entries->size() == 1);
    const QVariantMap entry = entries->front().toMap();
    // The entry holds its rectangle as a string, relative to the box. Moving it by the box's
    // corner gives the canvas position to press on.
    const QRectF rect
        = platform::rectFromString(entry.value("RBRolloverRectArray").toList().front().toString())
              .translated(box->bounds().topLeft());

    // The field's menu closes without a choice.
    int shown = 0;
    platform::setContextMenuPresenter([&shown](QMenu&, QWidget*, const QPointF&) { ++shown; });
    // The click is done with the field: dragging from it moves nothing.
    dragTrackedFromFirstMove(&view, { rect.center(), rect.center() + QPointF(30, 0) });
    platform::setContextMenuPresenter({});
    EXPECT_EQ(box->bounds(), QRectF(20, 20, 300, 40));
    EXPECT_EQ(selection(), (std::vector<const RBGraphic*> { box.get() }));
    // A menu that was shown and closed has let its target go again.
    EXPECT_EQ(shown == 1 || view.targetTextObject() == box, c.opensFieldMenu);
    EXPECT_EQ(shown == 1 || view.fieldMenuRolloverDict() == entry, c.opensFieldMenu);
    // Comparing with the flag checks both directions: an empty optional equals no entry, so the
    // menu cases also prove that the controller was not called.
    EXPECT_EQ(controller.counterEntry == entry, c.opensCounterSettings);
    EXPECT_EQ(controller.counterTextObject == box.get(), c.opensCounterSettings);

    // Away from the field the box moves (over the canvas: outside it a drag moves nothing).
    dragTrackedFromFirstMove(&view, { QPointF(280, 50), QPointF(290, 50) });
    // The move of 10 from x 20 to 30 shows that the box stood still before because of the field,
    // and not because it could not be dragged.
    EXPECT_EQ(box->bounds(), QRectF(30, 20, 300, 40));
}

// The kind of entry decides what opens: the date format and identity field entries lead to the
// field menu, IncludeZeros to the controller's counter settings.
INSTANTIATE_TEST_SUITE_P(Table, RolloverFieldTest,
    ::testing::Values(
        FieldCase { { { "RBDateFormatIndex", 2 }, { "RBPropertyName", "Birthday" } }, true, false },
        FieldCase { { { "RBIdentityFieldIndex", 1 } }, true, false },
        FieldCase { { { "IncludeZeros", true } }, false, true }));

TEST_F(MouseTest, TextTypeTabOfTheSelectedAddressBoxTakesTheClick)
{
    auto box = textBox(QRectF(50, 100, 150, 60), QStringLiteral("Address"));
    box->setTextBoxType(RBTextArea::DeliveryAddressBox);
    document.insertGraphic(box, 0, 0, 0);
    const QRectF tab = box->textTabBounds();
    ASSERT_FALSE(tab.isEmpty());

    // The layout menu closes without a choice.
    platform::setContextMenuPresenter([](QMenu&, QWidget*, const QPointF&) {});
    // Not selected: the tab is not there.
    click(&view, tab.center());
    EXPECT_FALSE(view.targetTextObject());

    // The same point is clicked again, so being selected is the only difference between no target
    // and the box as target.
    view.selectGraphic(box);
    click(&view, tab.center());
    EXPECT_EQ(view.targetTextObject(), box);
    EXPECT_EQ(selection(), (std::vector<const RBGraphic*> { box.get() }));

    // Turned half round, the tab lies below the box.
    box->setRotation(180);
    // A half turn takes a point to twice the center minus that point. The center is (125, 130), so
    // a point at y 90, 10 above the top edge, would land at y 170, 10 below the bottom one.
    EXPECT_TRUE(view.textTabUnderPoint(2 * box->bounds().center() - tab.center()));
    EXPECT_FALSE(view.textTabUnderPoint(QPointF(tab.center().x(), box->bounds().bottom() + 40)));
    platform::setContextMenuPresenter({});
}

// ---- Dragging the page ----

TEST_F(MouseTest, SpaceDragScrollsTheEnclosingScrollArea)
{
    QScrollArea area;
    // The scroll area takes ownership in setWidget(), so the canvas must not be deleted here. The
    // controller belongs to the fixture and outlives both.
    auto* canvas = new RBGraphicView;
    canvas->setWindowController(&controller);
    canvas->resize(600, 600);
    area.setWidget(canvas);
    area.resize(200, 200);
    area.show();
    area.horizontalScrollBar()->setValue(50);
    area.verticalScrollBar()->setValue(60);
    // A canvas of 600 in an area of 200 gives the bars room to scroll. If a start value had been
    // cut short, the sums below would be wrong.
    ASSERT_EQ(area.horizontalScrollBar()->value(), 50);
    canvas->setSpaceKeyIsDown(true);

    // The movements go to the scroll area, which stays put while the canvas scrolls.
    const QPointF start = canvas->mapTo(&area, QPointF(100, 100));
    using testing_support::postMouse;
    // The moves and the release are queued before the press is sent, because the scroll values are
    // read right after the press returns and the whole drag must have run by then.
    postMouse(&area, QEvent::MouseMove, start + QPointF(-10, -5), Qt::NoButton, Qt::LeftButton, kNone);
    postMouse(&area, QEvent::MouseMove, start + QPointF(-25.7, 12.2), Qt::NoButton, Qt::LeftButton, kNone);
    postMouse(
        &area, QEvent::MouseButtonRelease, start + QPointF(-25.7, 12.2), Qt::LeftButton, Qt::NoButton, kNone);
    testing_support::sendMouse(
        canvas, QEvent::MouseButtonPress, QPointF(100, 100), Qt::LeftButton, Qt::LeftButton, kNone);

    // Dragging left and down scrolls right and up, by whole units: 25.7 counts as 25 and 12.2 as
    // 12, so 50 + 25 = 75 and 60 - 12 = 48.
    EXPECT_EQ(area.horizontalScrollBar()->value(), 75);
    EXPECT_EQ(area.verticalScrollBar()->value(), 48);
    // The end of the drag clears the flag by itself; no key release was sent.
    EXPECT_FALSE(canvas->spaceKeyIsDown());
}

} // namespace
