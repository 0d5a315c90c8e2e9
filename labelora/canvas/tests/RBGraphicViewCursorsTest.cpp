// The cursor rectangles of the canvas: text mode, merge fields, handles with
// and without Command, modifier knobs and the Space key.
#include "labelora/canvas/RBGraphicView.h"
#include "labelora/canvas/tests/RBGraphicViewTestSupport.h"

#include "labelora/model/RBTextArea.h"

#include "platform/text/TextStorage.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using canvas_test::Box;
using canvas_test::Controller;

// Switches text mode through a plain member without telling the view, so a test that changes it
// after the rectangles were read has to call invalidateCursorRects() before reading them again.
class ModeController : public Controller {
public:
    using Controller::Controller;
    bool textMode() const override { return text; }
    bool text = false;
};

// A shape with both modifier knobs.
class TwoModifierBox : public Box {
public:
    quint64 knobMask() const override { return 0x3FF; }
    QPointF modifierKnob1Point() const override { return bounds().center(); }
    // Twenty units right of the first knob, so a rectangle of its own, 8 units wide, would not
    // touch the first one and would show up in the count.
    QPointF modifierKnob2Point() const override { return bounds().center() + QPointF(20, 0); }
};

// Keeps entry order and repeated names, so comparing the result checks the order and number of
// rectangles as well as their cursors.
QStringList namesOf(const platform::CursorRects& rects)
{
    QStringList names;
    for (const platform::CursorRects::Entry& entry : rects.entries())
        names.append(entry.cursor.name);
    return names;
}

class RBGraphicViewCursorsTest : public ::testing::Test, public canvas_test::CanvasScene<ModeController> {
protected:
    template <class Graphic> std::shared_ptr<Graphic> add(const QRectF& bounds)
    {
        auto graphic = std::make_shared<Graphic>();
        graphic->setBounds(bounds);
        graphic->setDrawsStroke(false);
        document.insertGraphic(graphic, 0, 0, 0);
        return graphic;
    }
    // A text area whose second word is a date field.
    std::shared_ptr<RBTextArea> addTextWithDateField(const QRectF& bounds)
    {
        auto area = add<RBTextArea>(bounds);
        area->setContents(QStringLiteral("Due date"));
        // The word "date" starts at index 4, after "Due ", and is 4 characters long, hence the
        // range { 4, 4 }.
        area->contents()->addAttribute(
            ABSFieldAttributeName, QVariantMap { { QStringLiteral("RBDateFormatIndex"), 2 } }, { 4, 4 });
        area->resetFieldRolloverArray();
        return area;
    }
    QString cursorAt(const QPointF& point)
    {
        // No rectangle under the point gives an empty name, which lets a test compare with "" to
        // show that nothing is installed there.
        const std::optional<platform::Cursor> cursor = view.cursorRects().cursorAt(point);
        return cursor ? cursor->name : QString();
    }
    QList<QRectF> rectsNamed(const QString& name)
    {
        QList<QRectF> rects;
        for (const platform::CursorRects::Entry& entry : view.cursorRects().entries()) {
            if (entry.cursor.name == name)
                rects.append(entry.rect);
        }
        return rects;
    }
};

TEST_F(RBGraphicViewCursorsTest, TextModeInstallsOnlyIBeamAndFieldRectangles)
{
    const auto area = addTextWithDateField(QRectF(20, 30, 200, 40));
    const auto box = add<Box>(QRectF(250, 250, 50, 50));
    view.selectGraphic(box);

    // Outside text mode the field and the handles are there over the arrow.
    EXPECT_EQ(rectsNamed("FieldPopupCursor").size(), 1);
    EXPECT_EQ(rectsNamed("Arrow"), QList<QRectF> { QRectF(0, 0, 400, 400) });
    EXPECT_EQ(cursorAt(QPointF(300, 275)), "HResizeCursor");

    controller.text = true;
    view.invalidateCursorRects();
    const QStringList names = namesOf(view.cursorRects());
    // The field comes after the I-beam although it lies inside it: where rectangles overlap the
    // later entry wins, as the lookup at the field's centre below shows.
    EXPECT_EQ(names, (QStringList { "IBeam", "FieldPopupCursor" }));
    EXPECT_EQ(rectsNamed("IBeam"), QList<QRectF> { area->bounds() });
    const QRectF field = rectsNamed("FieldPopupCursor").value(0);
    EXPECT_TRUE(area->bounds().contains(field)) << field.x() << "," << field.y();
    EXPECT_GT(field.left(), area->bounds().left());
    EXPECT_EQ(cursorAt(field.center()), "FieldPopupCursor");
    EXPECT_EQ(cursorAt(QPointF(300, 275)), "");

    // While it is edited only its I-beam remains.
    view.startEditingGraphic(area, nullptr, false);
    // Nothing is invalidated by hand here: starting the edit has to show at the next read on its
    // own.
    EXPECT_EQ(namesOf(view.cursorRects()), QStringList { "IBeam" });
    EXPECT_EQ(rectsNamed("IBeam"), QList<QRectF> { area->bounds() });
    view.endEditing();
}

TEST_F(RBGraphicViewCursorsTest, CommandTurnsResizeCursorsIntoRotateCursors)
{
    const auto box = add<Box>(QRectF(100, 100, 100, 60));
    view.selectGraphic(box);
    struct Case {
        QPointF point;
        const char* resize;
        const char* rotate;
    };
    // Each point lies 2 units inside a corner or the middle of a side of a box spanning 100 to 200
    // by 100 to 160. Opposite knobs share a resize cursor, since they pull along the same line,
    // but each knob has its own rotate cursor.
    const Case cases[] = {
        { QPointF(102, 102), "UpperLeftResizeCursor", "UpperLeftRotateCursor" },
        { QPointF(150, 102), "VResizeCursor", "UpperMiddleRotateCursor" },
        { QPointF(198, 102), "UpperRightResizeCursor", "UpperRightRotateCursor" },
        { QPointF(102, 130), "HResizeCursor", "MiddleLeftRotateCursor" },
        { QPointF(198, 130), "HResizeCursor", "MiddleRightRotateCursor" },
        { QPointF(102, 158), "UpperRightResizeCursor", "LowerLeftRotateCursor" },
        { QPointF(150, 158), "VResizeCursor", "LowerMiddleRotateCursor" },
        { QPointF(198, 158), "UpperLeftResizeCursor", "LowerRightRotateCursor" },
    };
    // The third pass shows that releasing Command brings the resize cursors back.
    for (const bool command : { false, true, false }) {
        view.setCommandKeyDown(command);
        view.invalidateCursorRects();
        for (const Case& c : cases)
            EXPECT_EQ(cursorAt(c.point), command ? c.rotate : c.resize) << c.point.x() << "," << c.point.y();
    }
    EXPECT_EQ(cursorAt(QPointF(150, 130)), "Arrow");
}

TEST_F(RBGraphicViewCursorsTest, KnobRectanglesAreClippedToTheDrawingBoundsTrimmedAndTurned)
{
    const auto box = add<Box>(QRectF(100, 100, 100, 60));
    // At half size the knob squares are 16 units wide and reach past the drawing bounds.
    box->setZoomFactor(0.5);
    view.selectGraphic(box);
    const QRectF drawn = box->drawingBounds();
    ASSERT_EQ(drawn, QRectF(95, 95, 110, 70));
    // Two entries, since the lower right corner uses the same cursor. The first square is centred
    // on (100, 100) and spans 92 to 108; clipping at 95 leaves 13 units and the trim leaves 96 to
    // 108. The last is centred on (200, 160) and is cut at 205 and 165, so 13 units remain from
    // 192 and 152.
    const QList<QRectF> rects = rectsNamed("UpperLeftResizeCursor");
    ASSERT_EQ(rects.size(), 2);
    // Knob 1 loses one unit at its top and left; knob 8 keeps its clipped square.
    EXPECT_EQ(rects[0], QRectF(96, 96, 12, 12));
    EXPECT_EQ(rects[1], QRectF(192, 152, 13, 13));

    // Turned, the upper middle knob moves with the graphic and keeps its cursor.
    box->setZoomFactor(1);
    box->setRotation(90);
    view.invalidateCursorRects();
    const QPointF turned = box->rotatedPoint(QPointF(150, 100), false);
    // If the turn left the point in place, the next check would pass without proving anything.
    ASSERT_NE(turned, QPointF(150, 100));
    EXPECT_EQ(cursorAt(turned), "VResizeCursor");
    EXPECT_NE(cursorAt(QPointF(150, 102)), "VResizeCursor");
}

TEST_F(RBGraphicViewCursorsTest, HandlesShowForOneGraphicOnly)
{
    const auto first = add<Box>(QRectF(100, 100, 40, 40));
    const auto second = add<Box>(QRectF(200, 200, 40, 40));
    view.selectGraphic(first);
    // Adds to the selection instead of replacing it; with the second box alone selected, its
    // handles would appear.
    view.selectGraphic(second);
    EXPECT_EQ(namesOf(view.cursorRects()), QStringList { "Arrow" });
}

TEST_F(RBGraphicViewCursorsTest, BothModifierKnobsGiveOneRectangleAtTheFirst)
{
    const auto shape = add<TwoModifierBox>(QRectF(100, 100, 100, 60));
    view.selectGraphic(shape);
    const QList<QRectF> rects = rectsNamed("ModifierKnobCursor");
    ASSERT_EQ(rects.size(), 1);
    // An 8 unit square centred on the first knob point, (150, 130).
    EXPECT_EQ(rects[0], QRectF(146, 126, 8, 8));
    // It comes after the arrow and before the resize knobs.
    EXPECT_EQ(namesOf(view.cursorRects()).mid(0, 3),
        (QStringList { "Arrow", "ModifierKnobCursor", "UpperLeftResizeCursor" }));
}

TEST_F(RBGraphicViewCursorsTest, SpaceGivesOnlyTheOpenHandOverTheVisibleCanvas)
{
    controller.zoom = 2;
    addTextWithDateField(QRectF(20, 30, 200, 40));
    view.selectGraphic(add<Box>(QRectF(50, 50, 40, 40)));
    view.setSpaceKeyIsDown(true);
    view.invalidateCursorRects();
    ASSERT_EQ(namesOf(view.cursorRects()), QStringList { "OpenHand" });
    // The 400 pixels of the view show 200 canvas units at zoom 2, and the rectangles are kept in
    // canvas units.
    EXPECT_EQ(view.cursorRects().entries()[0].rect, QRectF(0, 0, 200, 200));
}

TEST_F(RBGraphicViewCursorsTest, TheCursorUnderThePointerFollowsTheRectangles)
{
    controller.zoom = 2;
    controller.text = true;
    add<RBTextArea>(QRectF(20, 30, 100, 40));
    // Takes a widget point: at zoom 2 it is (30, 50) on the canvas, inside the text area.
    // Unscaled, 100 would lie below the area's bottom at 70.
    view.updateCursorAt(QPointF(60, 100));
    EXPECT_EQ(view.cursor().shape(), Qt::IBeamCursor);
    // Outside every rectangle the canvas shows its default cursor again.
    view.updateCursorAt(QPointF(300, 300));
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
}

} // namespace
