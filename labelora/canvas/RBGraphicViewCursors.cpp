// Which cursor the canvas shows where: over text, merge fields, handles and the
// rest of the page, by editing mode and the keys held.
#include "labelora/canvas/RBGraphicView.h"

#include "labelora/model/RBTextArea.h"

#include "platform/foundation/GeometryStrings.h"

#include <QCursor>
#include <QTimer>

using platform::Cursor;

namespace {

Cursor named(const char* name, double hotX, double hotY)
{
    return Cursor::fromImage(QString::fromLatin1(name), QPointF(hotX, hotY));
}

// The second argument is half the side: 4 gives a square of 8 by 8.
QRectF squareAround(const QPointF& center, double half)
{
    return QRectF(center.x() - half, center.y() - half, 2 * half, 2 * half);
}

} // namespace

RBGraphicView::Cursors::Cursors()
    : bezierTool(named("BezierToolCursor", 8, 1))
    , bezierControl(named("BezierControlCursor", 2, 4))
    , bezierModifier(named("BezierModifierCursor", 2, 4))
    , dottedIBeam(named("DottedIBeamCursor", 2, 1))
    , hResize(named("HResizeCursor", 8, 8))
    , vResize(named("VResizeCursor", 8, 8))
    , upperRightResize(named("UpperRightResizeCursor", 8, 8))
    , upperLeftResize(named("UpperLeftResizeCursor", 8, 8))
    , fieldPopup(named("FieldPopupCursor", 8, 5))
    , modifierKnob(named("ModifierKnobCursor", 8, 8))
    , upperLeftRotate(named("UpperLeftRotateCursor", 8, 8))
    , upperMiddleRotate(named("UpperMiddleRotateCursor", 8, 8))
    , upperRightRotate(named("UpperRightRotateCursor", 8, 8))
    , middleLeftRotate(named("MiddleLeftRotateCursor", 8, 8))
    , middleRightRotate(named("MiddleRightRotateCursor", 8, 8))
    , lowerLeftRotate(named("LowerLeftRotateCursor", 8, 8))
    , lowerMiddleRotate(named("LowerMiddleRotateCursor", 8, 8))
    , lowerRightRotate(named("LowerRightRotateCursor", 8, 8))
{
}

void RBGraphicView::invalidateCursorRects()
{
    // The rectangles are only marked stale here and rebuilt on the next use. The zero timer
    // gathers several calls from one event into a single cursor update, and passing the view as
    // its context drops the call if the view is destroyed first.
    _cursorRectsValid = false;
    // The pointer may rest over the canvas; it shows the new cursor without moving.
    if (_cursorUpdatePending)
        return;
    _cursorUpdatePending = true;
    QTimer::singleShot(0, this, [this] {
        _cursorUpdatePending = false;
        if (underMouse())
            updateCursorAt(mapFromGlobal(QCursor::pos()));
    });
}

const platform::CursorRects& RBGraphicView::cursorRects()
{
    // Rebuilding on demand means that a run of changes without pointer movement costs one rebuild
    // at most.
    if (!_cursorRectsValid)
        resetCursorRects();
    return _cursorRects;
}

void RBGraphicView::updateCursorAt(const QPointF& widgetPoint)
{
    // Cursor rectangles are in canvas coordinates, so the widget point is converted before the
    // lookup. Where no rectangle matches, the widget falls back to its inherited cursor.
    if (const std::optional<Cursor> cursor = cursorRects().cursorAt(canvasPointFromWidget(widgetPoint)))
        setCursor(cursor->cursor);
    else
        unsetCursor();
}

QRectF RBGraphicView::visibleCanvasRect() const
{
    // A canvas not shown yet counts as wholly visible.
    const QRect shown = isVisible() ? visibleRegion().boundingRect() : rect();
    // Widget pixels divided by the zoom give canvas units. At zoom 2, a visible part of 800 by 600
    // at (0, 100) becomes 400 by 300 at (0, 50).
    const double zoom = zoomFactor();
    return QRectF(QPointF(shown.topLeft()) / zoom, QSizeF(shown.size()) / zoom);
}

void RBGraphicView::resetCursorRects()
{
    _cursorRects.clear();
    // Set at the start because the method has several early returns, each of which leaves a
    // complete set.
    _cursorRectsValid = true;
    const QRectF visible = visibleCanvasRect();

    // 1. Space drags the page.
    if (_spaceKeyIsDown) {
        // The hand covers the whole visible canvas and nothing else is added, so handles and text
        // have no cursor of their own while Space is down.
        _cursorRects.add(visible, Cursor::openHand());
        return;
    }

    // 3. Text graphics and their merge fields, while none is edited.
    const bool textMode = _windowController && _windowController->textMode();
    if (!_editingGraphic)
        addTextCursorRects(visible);

    // Text mode stops here, without the arrow or the handles. Outside the text rectangles,
    // updateCursorAt then finds no match and unsets the cursor.
    if (textMode) {
        if (_editingGraphic)
            _cursorRects.add(_editingGraphic->bounds() & visible, Cursor::iBeam());
        return;
    }

    _cursorRects.add(visible, Cursor::arrow());

    addHandleCursorRects();
}

void RBGraphicView::addTextCursorRects(const QRectF& visible)
{
    const bool textMode = _windowController && _windowController->textMode();
    for (const RBGraphicRef& graphic : graphicsIntersectingRect(visible, true)) {
        if (!graphic->isTextBox() && !graphic->isShapeWithText())
            continue;
        // The I-beam belongs to text mode, but the merge fields below get their popup cursor in
        // both modes.
        if (textMode)
            _cursorRects.add(graphic->bounds() & visible, Cursor::iBeam());
        auto* text = dynamic_cast<RBTextArea*>(graphic.get());
        if (!text)
            continue;
        const std::optional<QVariantList> fields = text->fieldRolloverArray();
        if (!fields)
            continue;
        // Field rectangles are in the text container; it sits at the block alignment offset.
        const QSizeF delta = text->blockAlignmentDelta();
        // With the graphic at (100, 50) and an alignment offset of (0, 12), a field at (5, 3) in
        // the container lies at (105, 65) on the canvas.
        const QPointF offset = graphic->bounds().topLeft() + QPointF(delta.width(), delta.height());
        for (const QVariant& entry : *fields) {
            // One field may have several rectangles, and each gets the cursor, clipped to the
            // visible canvas.
            const QVariantList rects = entry.toMap().value(QStringLiteral("RBRolloverRectArray")).toList();
            for (const QVariant& rect : rects) {
                _cursorRects.add(platform::rectFromString(rect.toString()).translated(offset) & visible,
                    _cursors.fieldPopup);
            }
        }
    }
}

void RBGraphicView::addHandleCursorRects()
{
    const QList<RBGraphicRef> selection = selectedGraphics(false);
    // Several selected graphics have handles only as a group, with the first one standing for all
    // of them.
    if (selection.isEmpty() || (selection.size() != 1 && !selection.first()->isGrouped()))
        return;
    const RBGraphicRef& graphic = selection.first();
    const bool grouped = graphic->isGrouped();
    QRectF frame = graphic->bounds();
    QRectF drawn = graphic->drawingBounds();
    if (grouped) {
        // The frame comes from the group's parent when one is found, else from the graphic's own
        // group bounds.
        const RBGraphicRef parent = groupParentOfGraphic(graphic, true);
        frame = parent ? parent->groupBounds() : graphic->groupBounds();
        drawn = graphic->groupDrawingBounds();
    }
    // A zoom that is not set yet counts as 1, which keeps the divisions below from dividing by
    // zero.
    const double zoom = graphic->zoomFactor() > 0 ? graphic->zoomFactor() : 1;
    // Divided by the zoom so that a knob keeps its size on screen. At zoom 2 the half side is 2
    // canvas units, the square is 4 wide, and it shows as 8 pixels.
    const double half = 4 / zoom;
    // Knob rectangles turn with the graphic; the cursor images do not.
    const auto knobRect = [&](const QPointF& point, double halfSide) {
        return squareAround(graphic->rotatedPoint(point, grouped), halfSide) & drawn;
    };
    const quint64 mask = graphic->knobMask();

    // 1. One modifier knob, the first when there are two.
    if (mask & (RBGraphic::knobBit(9) | RBGraphic::knobBit(10))) {
        const QPointF point
            = (mask & RBGraphic::knobBit(9)) ? graphic->modifierKnob1Point() : graphic->modifierKnob2Point();
        _cursorRects.add(knobRect(point, half), _cursors.modifierKnob);
    }

    // 3. The first effect location knob.
    const qint64 effectKnobType = graphic->effectLocationKnobType();
    // Any type other than 1 or 2 gives a half side of 0, and so an empty rectangle that covers no
    // point.
    const double effectHalf = effectKnobType == 1 ? 9.5 / zoom : effectKnobType == 2 ? 4 / zoom : 0;
    for (int index = 0; index < 4; ++index) {
        if (mask & RBGraphic::knobBit(RBGraphic::EffectLocationKnob0 + index)) {
            _cursorRects.add(
                knobRect(graphic->effectLocationKnobPointForIndex(index), effectHalf), _cursors.modifierKnob);
            break;
        }
    }

    // 4. Resize knobs; Command makes them rotate.
    struct ResizeKnob {
        QPointF point;
        // Pointers to members let one table hold both cursors of a knob, with the choice made when
        // its rectangle is added.
        Cursor Cursors::*resize;
        Cursor Cursors::*rotate;
        QRectF trim; // added to x, y, width and height
    };
    const double midX = frame.center().x();
    const double midY = frame.center().y();
    // The rows must stay in the order of the knob numbers, since the loop below reads row knob -
    // 1. Opposite corners share a resize cursor, while each of the eight knobs has its own rotate
    // cursor.
    const ResizeKnob knobs[] = {
        { frame.topLeft(), &Cursors::upperLeftResize, &Cursors::upperLeftRotate, QRectF(1, 1, -1, -1) },
        { QPointF(midX, frame.top()), &Cursors::vResize, &Cursors::upperMiddleRotate, QRectF() },
        { frame.topRight(), &Cursors::upperRightResize, &Cursors::upperRightRotate, QRectF(0, 1, 0, -1) },
        { QPointF(frame.left(), midY), &Cursors::hResize, &Cursors::middleLeftRotate, QRectF(1, 0, -1, 0) },
        { QPointF(frame.right(), midY), &Cursors::hResize, &Cursors::middleRightRotate, QRectF() },
        { frame.bottomLeft(), &Cursors::upperRightResize, &Cursors::lowerLeftRotate, QRectF(1, 0, -1, 0) },
        { QPointF(midX, frame.bottom()), &Cursors::vResize, &Cursors::lowerMiddleRotate, QRectF() },
        { frame.bottomRight(), &Cursors::upperLeftResize, &Cursors::lowerRightRotate, QRectF() },
    };
    for (int knob = RBGraphic::UpperLeftKnob; knob <= RBGraphic::LowerRightKnob; ++knob) {
        if (!(mask & RBGraphic::knobBit(knob)))
            continue;
        const ResizeKnob& entry = knobs[knob - 1];
        const QRectF square = knobRect(entry.point, half);
        const QRectF& trim = entry.trim;
        // The trim moves the left or top edge in by one and leaves the opposite edge in place. For
        // the upper left knob, a square of 8 by 8 at (10, 10) becomes 7 by 7 at (11, 11).
        const QRectF trimmed(square.x() + trim.x(), square.y() + trim.y(), square.width() + trim.width(),
            square.height() + trim.height());
        // The Command key is read when the rectangles are built, so a press or release shows only
        // after invalidateCursorRects().
        _cursorRects.add(trimmed, _cursors.*(_commandKeyDown ? entry.rotate : entry.resize));
    }
}
