// Mouse handling of the canvas: clicks that select, open menus or start text
// editing, drags that move the selection, drag the page or draw a rubber band.
#include "labelora/canvas/RBGraphicView.h"

#include "labelora/model/RBCurvedLine.h"
#include "labelora/model/RBImage.h"
#include "labelora/model/RBTextArea.h"
#include "labelora/model/RectFromTwoPoints.h"

#include "platform/appkit/ContextMenu.h"
#include "platform/appkit/CursorRects.h"
#include "platform/appkit/MouseTracking.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UndoManager.h"
#include "platform/text/TextStorage.h"
#include "platform/text/TextView.h"

#include <QAbstractScrollArea>
#include <QMenu>
#include <QMouseEvent>
#include <QRegion>
#include <QScrollBar>

#include <cmath>
#include <optional>

// Turns Qt mouse events into selection changes, text editing, knob drags, moves of the selection,
// page scrolling and the rubber band. Left presses and double clicks both go to mouseDown. When a
// press leaves an unlocked graphic selected and nothing else has claimed it, a copy of the event
// is kept, and later moves are measured against that copy until they pass the drag threshold. Page
// drags and the rubber band instead run in a tracking loop within the press and leave no stored
// press behind.
const QString RBGraphicView::RBMouseDownInGraphicViewNotification
    = QStringLiteral("RBMouseDownInGraphicViewNotification");
const QString RBGraphicView::RBStopEditingTextDuringDrag = QStringLiteral("RBStopEditingTextDuringDrag");
const QString RBGraphicView::RBPlaceholderDoubleClicked = QStringLiteral("RBPlaceholderDoubleClicked");
const QString RBGraphicView::RBDraggingGraphicNotification = QStringLiteral("RBDraggingGraphicNotification");

namespace {

// A drag of the selection starts beyond this distance from the mouse-down.
constexpr double kDragThreshold = 3;
// Within this distance of the start the Shift axis lock lets go.
constexpr double kAxisLockDistance = 3;
// Reach of the guides that the selection is aligned to when the drag ends.
constexpr double kDropAlignDistance = 4;

// QPointF's own == compares approximately. Here the smallest difference counts as a move.
bool samePoint(const QPointF& a, const QPointF& b)
{
    return a.x() == b.x() && a.y() == b.y();
}

// The new start of a side [start, start + size] that puts its start, middle or end
// on the guide: the one that is nearest and within reach, in that order of preference.
std::optional<double> alignedStart(double start, double size, double guide)
{
    // With start 100, size 50 and the guide at 148 the distances are 48, 23 and 2, so the end is
    // aligned and the new start is 98. For a size of zero all three distances are equal, and the
    // last test returns the guide itself.
    const double toStart = std::abs(start - guide);
    const double toMiddle = std::abs(start + size / 2 - guide);
    const double toEnd = std::abs(start + size - guide);
    if (toStart <= kDropAlignDistance && toStart < toMiddle && toStart < toEnd)
        return guide;
    if (toMiddle <= kDropAlignDistance && toMiddle < toStart && toMiddle < toEnd)
        return guide - size / 2;
    if (toEnd <= kDropAlignDistance)
        return guide - size;
    return std::nullopt;
}

QAbstractScrollArea* enclosingScrollArea(const QWidget* view)
{
    // Climbs the parents because a widget shown in a scroll area sits inside its viewport, so the
    // area is not the direct parent.
    for (QWidget* w = view->parentWidget(); w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
            return area;
    }
    return nullptr;
}

RBGraphicRef graphicRef(RBGraphic* graphic)
{
    // Turns a raw pointer into a shared reference without creating a second owner. The result is
    // null for a null pointer or a graphic that no shared pointer owns.
    return graphic ? graphic->weak_from_this().lock() : nullptr;
}

} // namespace

// Qt's events.

void RBGraphicView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        mouseDown(*event);
    else
        QWidget::mousePressEvent(event);
}

// Qt sends the second press of a double click as this event instead of a press. mouseDown tells
// the two apart by the event type.
void RBGraphicView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        mouseDown(*event);
    else
        QWidget::mouseDoubleClickEvent(event);
}

void RBGraphicView::mouseMoveEvent(QMouseEvent* event)
{
    // The left button decides even when others are held with it. The cursor is updated only while
    // no button is down.
    if (event->buttons() & Qt::LeftButton)
        mouseDragged(*event);
    else if (event->buttons() == Qt::NoButton)
        updateCursorAt(event->position());
    else
        QWidget::mouseMoveEvent(event);
}

void RBGraphicView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        mouseUp(*event);
    else
        QWidget::mouseReleaseEvent(event);
}

// The kept mouse-down.

void RBGraphicView::MouseEventDeleter::operator()(QMouseEvent* event) const
{
    delete event;
}

void RBGraphicView::setDownEvent(const QMouseEvent* event)
{
    // Qt's event lives only as long as its handler runs, while the press is needed by later moves,
    // hence the clone. Passing null forgets the press.
    _downEvent.reset(event ? event->clone() : nullptr);
}

void RBGraphicView::setCurrentMouse(const QMouseEvent& event)
{
    _currentMouse = { event.globalPosition(), event.modifiers() };
}

QPointF RBGraphicView::currentMousePoint() const
{
    // The global position is mapped at each call, so the result stays right when the canvas has
    // scrolled since the event arrived.
    return mapFromGlobal(_currentMouse.globalPoint);
}

void RBGraphicView::mouseUp(const QMouseEvent&)
{
    // After a click that never became a drag, the stored press must go, or a later move would be
    // measured from it.
    setDownEvent(nullptr);
}

// Clicks.

void RBGraphicView::mouseDown(const QMouseEvent& event)
{
    RBDocument* doc = document();
    // With the selected layer hidden the press is dropped entirely, before the notification is
    // posted.
    if (!doc || !doc->layerAtIndexIsVisible(doc->selectedLayerIndex()))
        return;
    setCurrentMouse(event);
    platform::NotificationCenter::defaultCenter().postNotification(
        RBMouseDownInGraphicViewNotification, this);

    const bool textMode = _windowController && _windowController->textMode();
    const bool doubleClick = event.type() == QEvent::MouseButtonDblClick;
    const QPointF point = canvasPointFromWidget(event.position());
    // While a curve is being made, the press belongs to it and never reaches the selection code.
    if (_windowController && _windowController->bezierMode() && _editingBezierGraphic) {
        // A double click ends the curve; every other click adds to it.
        if (doubleClick)
            endCurveMaking();
        else
            trackBezierMouseWithEvent(event);
        return;
    }
    // In text mode a double click is handled like a single one, so the code further down sees only
    // double clicks outside text mode.
    if (!doubleClick || textMode) {
        if (textMode) {
            const RBGraphicRef edited = graphicRef(_editingGraphic);
            // A click on the graphic being edited keeps the editor open and puts the caret after
            // the last character: for 12 characters the range is {12, 0}. A click elsewhere ends
            // the editing and then goes on as a normal selecting press.
            if (edited && graphicUnderPoint(point, false) == edited) {
                if (auto* editor = dynamic_cast<platform::TextView*>(_editorView)) {
                    const qint64 length = editor->textStorage() ? editor->textStorage()->length() : 0;
                    editor->setSelectedRange({ length, 0 });
                    editor->setFocus();
                }
                return;
            }
            endEditing();
            clearSelection();
            invalidateGraphic(edited);
            platform::NotificationCenter::defaultCenter().postNotification(RBStopEditingTextDuringDrag, this);
        }
        selectAndTrackMouseWithEvent(event);
        return;
    }

    const RBGraphicRef graphic = graphicUnderPoint(point, false);
    // A text placeholder is treated like any other text here. Only placeholders without a text box
    // go on to the notification below.
    if (graphic && (!graphic->isPlaceholder() || graphic->isTextBox())) {
        if (graphic->isEditable() && !graphic->isGrouped()) {
            startEditingGraphic(graphic, &event, false);
            // Without this, a move with the button still down could drag the graphic that has just
            // opened for editing. For graphics that cannot be edited directly, group members among
            // them, the menu of hits is offered instead.
            setDownEvent(nullptr);
        } else if (const std::unique_ptr<QMenu> menu = buildMenuOfGraphicsUnderPoint(point)) {
            platform::popUpContextMenu(*menu, this, event.position());
        }
        return;
    }
    QString placeholderType;
    // The type is the graphic's own string, or "Photo" if that is empty. Empty canvas counts as
    // "Paper" only when there is a background placeholder or image, otherwise nothing is posted.
    if (graphic) {
        placeholderType = graphic->placeholderTypeString();
        if (placeholderType.isEmpty())
            placeholderType = QStringLiteral("Photo");
    } else if (doc->hasBackgroundPlaceholder() || !doc->backgroundImage().isNull()) {
        placeholderType = QStringLiteral("Paper");
    } else {
        return;
    }
    platform::NotificationCenter::defaultCenter().postNotification(
        RBPlaceholderDoubleClicked, this, { { QStringLiteral("placeholderTypeStr"), placeholderType } });
}

void RBGraphicView::selectAndTrackMouseWithEvent(const QMouseEvent& event)
{
    if (_spaceKeyIsDown) {
        // Cleared before the page drag starts, so the next press selects again unless the flag has
        // been set anew.
        _spaceKeyIsDown = false;
        setCursor(platform::Cursor::closedHand().cursor);
        handDragWithEvent(event);
        return;
    }
    const QPointF point = canvasPointFromWidget(event.position());
    const RBGraphicRef graphic = graphicUnderPoint(point, false);
    // Read before the selection changes. Knobs respond only on a graphic that was already
    // selected, so the click that first selects one cannot also resize it.
    const bool wasSelected = graphic && graphicIsSelected(graphic.get());
    // Tested before the selection may be cleared, because the tab belongs to the single selected
    // text box.
    if (textTabUnderPoint(point))
        return;
    // The picture or the frame of a crop in progress: a knob resizes, elsewhere the drag
    // moves the selected one of the two, the crop going on.
    if (graphic && croppingImage() && (graphic.get() == croppingImage() || graphic.get() == croppingShape())) {
        if (wasSelected && trackKnobUnderPoint(graphic, point, event))
            return;
        // If the other one of the pair is already selected it stays so, and a press on the frame
        // can still move the picture behind it.
        if (!graphicIsSelected(croppingImage()) && !graphicIsSelected(croppingShape()))
            selectWithUndoName(graphic);
        dragCroppingImageOrShape(event);
        return;
    }

    const bool shift = event.modifiers() & Qt::ShiftModifier;
    // Option on empty canvas keeps the selection for the band to take graphics from.
    const bool deselectingBand = !graphic && (event.modifiers() & Qt::AltModifier);
    // A press on a graphic that is already selected keeps the whole selection, so several graphics
    // can be dragged by any one of them.
    if (!wasSelected && !shift && !deselectingBand)
        clearSelection();
    if (!graphic) {
        rubberbandSelectWithEvent(event);
        return;
    }

    if (shift) {
        // Knobs are tried before deselecting because Shift also constrains a knob drag. Only a
        // Shift press away from the knobs removes the graphic.
        if (wasSelected) {
            if (trackKnobUnderPoint(graphic, point, event))
                return;
            deselectWithUndoName(graphic);
        } else {
            selectWithUndoName(graphic);
        }
    } else {
        if (wasSelected) {
            if (trackKnobUnderPoint(graphic, point, event))
                return;
        } else {
            selectWithUndoName(graphic);
        }
        if (trackRolloverFieldAtPoint(graphic, point))
            return;
    }

    // A locked graphic cannot be moved, so a drag from it draws a band. Storing the press is what
    // lets mouseDragged start a move. A graphic just deselected with Shift gets neither, and the
    // rest of its gesture is swallowed.
    if (graphic->locked())
        rubberbandSelectWithEvent(event);
    else if (graphicIsSelected(graphic.get()))
        setDownEvent(&event);
    else
        swallowMouseUntilUp();
}

bool RBGraphicView::trackKnobUnderPoint(
    const RBGraphicRef& graphic, const QPointF& point, const QMouseEvent& event)
{
    // True means the press has been dealt with and the caller must not store it for a move. For a
    // group member the knobs of the group's parent are tested, or its own when no parent is found.
    RBGraphicRef target = graphic;
    if (graphic->isGrouped()) {
        if (RBGraphicRef parent = groupParentOfGraphic(graphic, true))
            target = parent;
    }
    // On a curve the handles are tested first, then the control points and last the frame's knobs,
    // so where they overlap the earlier test wins.
    if (auto* curve = dynamic_cast<RBCurvedLine*>(target.get())) {
        bool first = false;
        const qint64 handle = curve->modifierPointUnderPoint(&first, point);
        if (handle >= 0) {
            trackBezierModifierPointAtIndex(handle, first, curve, event);
            return true;
        }
        const qint64 index = curve->controlPointUnderPoint(point);
        if (index >= 0) {
            const bool wasSelected = curve->selectedControlPoints().contains(index);
            // A point that is already selected skips this call, which leaves the other selected
            // points as they are. The tracker is told which case it was.
            if (!wasSelected)
                curve->selectControlPointAtIndex(index, !(event.modifiers() & Qt::ShiftModifier));
            trackBezierControlPointAtIndex(index, curve, event, wasSelected);
            return true;
        }
    }
    const int knob = target->knobUnderPoint(point);
    if (knob == RBGraphic::NoKnob)
        return false;
    trackKnob(knob, target, event);
    return true;
}

bool RBGraphicView::trackRolloverFieldAtPoint(const RBGraphicRef& graphic, const QPointF& point)
{
    const auto text = std::dynamic_pointer_cast<RBTextArea>(graphic);
    if (!text || text->locked() || !(text->isTextBox() || text->isShapeWithText()))
        return false;
    const std::optional<QVariantList> entries = text->fieldRolloverArray();
    if (!entries)
        return false;
    const QSizeF alignment = text->blockAlignmentDelta();
    // Field rectangles are relative to where the text block begins. With bounds at (100, 50) and a
    // delta of (0, 12), a rectangle at (5, 3) is tested at (105, 65).
    const QPointF origin = text->bounds().topLeft() + QPointF(alignment.width(), alignment.height());
    for (const QVariant& entryValue : *entries) {
        const QVariantMap entry = entryValue.toMap();
        for (const QVariant& rectString : entry.value(QStringLiteral("RBRolloverRectArray")).toList()) {
            const QRectF rect = platform::rectFromString(rectString.toString()).translated(origin);
            if (!rect.contains(point))
                continue;
            const QVariantMap field = entry.value(QStringLiteral("RBFieldDictionary")).toMap();
            if (field.contains(QStringLiteral("RBIdentityFieldIndex"))
                || field.contains(QStringLiteral("RBDateFormatIndex"))
                || field.contains(QStringLiteral("RBTimeFormatIndex"))
                || field.contains(QStringLiteral("RBPhoneFormatIndex"))) {
                _targetTextObject = text;
                _fieldMenuRolloverDict = entry;
                displayFieldMenuAtPoint(
                    rect.topLeft(), field.value(QStringLiteral("RBPropertyName")).toString());
            } else if (field.contains(QStringLiteral("IncludeZeros")) && _windowController) {
                _windowController->customizeCounterField(entry, text.get());
            }
            // A hit field uses up the press even if its keys matched neither branch, so no move
            // can start from it.
            return true;
        }
    }
    return false;
}

// Selection changes of a click are named only when they changed something, so
// that a click on what is already selected leaves the last undo step's name alone.
void RBGraphicView::selectWithUndoName(const RBGraphicRef& graphic)
{
    if (graphicIsSelected(graphic.get()))
        return;
    selectGraphic(graphic);
    if (graphicIsSelected(graphic.get()))
        nameUndoAction(QStringLiteral("Selection Change"));
}

void RBGraphicView::deselectWithUndoName(const RBGraphicRef& graphic)
{
    if (!graphicIsSelected(graphic.get()))
        return;
    deselectGraphic(graphic);
    if (!graphicIsSelected(graphic.get()))
        nameUndoAction(QStringLiteral("Selection Change"));
}

void RBGraphicView::swallowMouseUntilUp()
{
    // The empty handler takes the remaining events of the gesture, so they cannot start a move.
    platform::trackMouse(this, [](const QMouseEvent&) {});
}

bool RBGraphicView::textTabUnderPoint(const QPointF& point)
{
    const QList<RBGraphicRef> selected = selectedGraphics(true);
    if (selected.size() != 1)
        return false;
    const auto box = std::dynamic_pointer_cast<RBTextArea>(selected.front());
    if (!box || !box->isTextBox() || box->textBoxType() <= 0)
        return false;
    const QRectF tab = box->textTabBounds();
    // For a turned box the tab is also tested as a path turned about the centre of the box, by the
    // box's own and its group's rotation together.
    const bool rotated = box->rotation() + box->groupRotation() != 0;
    if (!tab.contains(point)
        && !(rotated && box->rotatedPathFromRect(tab, box->bounds().center()).containsPoint(point)))
        return false;
    _targetTextObject = box;
    displayTextTypeMenuAtPoint(tab.topLeft());
    return true;
}

// Moving the selection.

void RBGraphicView::mouseDragged(const QMouseEvent& event)
{
    // No stored press means that the gesture was handled elsewhere or that its drag has already
    // begun.
    if (!_downEvent)
        return;
    setCurrentMouse(event);
    const QPointF offset = event.position() - _downEvent->position();
    // The distance is measured in widget coordinates and for each axis alone: an offset of (3, 3)
    // does not start a drag, (3.5, 0) does.
    if (std::abs(offset.x()) <= kDragThreshold && std::abs(offset.y()) <= kDragThreshold)
        return;

    _dragOriginatedInThisView = true;
    // Hiding the knobs redraws the selection only, not the whole canvas.
    _knobsHidden = true;
    invalidateGraphics(selectedGraphics(true));
    if (_windowController)
        _windowController->hideContextualInspector();
    _draggingGraphic = true;
    platform::UndoManager* undo = document() ? document()->undoManager() : nullptr;
    // An explicit group: a drag that moved nothing leaves no step, and its name
    // never lands on the step before.
    if (undo)
        undo->beginUndoGrouping();
    // Taking the press out of the member keeps the event alive for startDrag and makes
    // mouseDragged return at once if it is called again meanwhile.
    const auto down = std::move(_downEvent);
    startDrag(*down);
    _dragOriginatedInThisView = false;
    _knobsHidden = false;
    invalidateGraphics(selectedGraphics(true));
    if (_windowController)
        _windowController->updateInspectorFromGraphicView(this);
    // The name must be set while the undo group is still open, so that it belongs to this move.
    nameUndoAction(QStringLiteral("Move"));
    if (undo)
        undo->endUndoGrouping();
    _draggingGraphic = false;
}

void RBGraphicView::alignSelectionToDynamicGuides()
{
    if (_horizontalDynamicGuides.isEmpty() && _verticalDynamicGuides.isEmpty())
        return;
    // Locked graphics are left out, so they neither move nor count in the bounds that are aligned.
    const QList<RBGraphicRef> selection = selectedGraphics(false);
    const QRectF bounds = RBDocument::boundsForGraphics(selection);
    QPointF origin = bounds.topLeft();
    // The two axes are aligned independently, each to the first guide of its list. An axis without
    // a guide in reach keeps its position.
    if (!_horizontalDynamicGuides.isEmpty()) {
        if (const auto y = alignedStart(bounds.y(), bounds.height(), _horizontalDynamicGuides.first().y()))
            origin.setY(*y);
    }
    if (!_verticalDynamicGuides.isEmpty()) {
        if (const auto x = alignedStart(bounds.x(), bounds.width(), _verticalDynamicGuides.first().x()))
            origin.setX(*x);
    }
    if (samePoint(origin, bounds.topLeft()))
        return;
    // One common offset moves all the graphics, so their positions relative to each other do not
    // change.
    const QPointF delta = origin - bounds.topLeft();
    for (const RBGraphicRef& graphic : selection)
        moveDraggedGraphic(graphic, delta);
}

void RBGraphicView::moveDraggedGraphic(const RBGraphicRef& graphic, const QPointF& delta)
{
    // The old area has to be taken before the move. Both areas are then repainted as one region,
    // which leaves out the space between them.
    const QRect before = widgetRectFromCanvas(invalidationRectForGraphic(*graphic));
    graphic->moveBy(delta);
    update(QRegion(before) + QRegion(widgetRectFromCanvas(invalidationRectForGraphic(*graphic))));
}

void RBGraphicView::performMoveLoop(const QPointF& point)
{
    const double grid = snapSpacing();
    // An x of -1 is the signal to use the last recorded mouse position instead of the argument.
    // The grid spacing must not be zero, as it is a divisor below.
    QPointF q = point.x() == -1 ? canvasPointFromWidget(currentMousePoint()) : point;

    if (_currentMouse.modifiers & Qt::ShiftModifier) {
        const double dx = std::abs(q.x() - _origPoint.x());
        const double dy = std::abs(q.y() - _origPoint.y());
        // A lock holds until the pointer comes back near the start on that axis. An offset of (10,
        // 4) locks the move to horizontal; at (2, 20) that lock lets go and the vertical one takes
        // over in the same pass.
        if (_constrainedH && dx < kAxisLockDistance)
            _constrainedH = false;
        if (_constrainedV && dy < kAxisLockDistance)
            _constrainedV = false;
        if (!_constrainedH && !_constrainedV) {
            if (dy <= dx && dx >= kAxisLockDistance)
                _constrainedH = true;
            else if (dy > dx && dy >= kAxisLockDistance)
                _constrainedV = true;
        }
        if (_constrainedH)
            q.setY(_origPoint.y());
        else if (_constrainedV)
            q.setX(_origPoint.x());
    } else {
        // Without Shift the lock is forgotten, so pressing it again chooses the axis from the
        // offset at that moment.
        _constrainedH = _constrainedV = false;
    }

    // The selection's origin lands on grid lines measured from the page origin.
    const QPointF& s = _selOriginOffset;
    const QPointF page = _visiblePageRect.topLeft();
    // Rounds to the nearest step. With a grid of 10, the page at 20, s.x() at 3 and the pointer at
    // 47, the quotient 2.4 gives 2 steps. The next point is 43 and the selection's origin 40, two
    // steps from the page's edge.
    const QPointF steps(std::floor(0.5 + (q.x() - s.x() - page.x()) / grid),
        std::floor(0.5 + (q.y() - s.y() - page.y()) / grid));
    const QPointF next = s + page + steps * grid;

    // Graphics move by the difference between snapped points, so pointer moves that stay within
    // the same grid step change nothing.
    if (!samePoint(next, _lastPoint)) {
        const QPointF delta = next - _lastPoint;
        for (const RBGraphicRef& graphic : selectedGraphics(false)) {
            moveDraggedGraphic(graphic, delta);
            // Subtracting s turns the snapped pointer position back into the origin of the
            // selection, which is what the rulers show.
            if (rulersShown())
                continueEchoingMoveToRulers(QRectF(next - s, _selBounds.size()));
            platform::NotificationCenter::defaultCenter().postNotification(
                RBDraggingGraphicNotification, graphic.get());
        }
        _pasteCascadeDelta += delta;
    }
    _lastPoint = next;
}

// Dragging the page.

void RBGraphicView::handDragWithEvent(const QMouseEvent& event)
{
    QAbstractScrollArea* area = enclosingScrollArea(this);
    // Without a scroll area around the canvas there is nothing to scroll.
    if (!area)
        return;
    QScrollBar* horizontal = area->horizontalScrollBar();
    QScrollBar* vertical = area->verticalScrollBar();
    const QPoint start(horizontal->value(), vertical->value());
    // Window positions: the canvas itself moves under the pointer.
    const QPointF down = event.globalPosition();
    QPoint last(0, 0);
    platform::trackMouse(this, [&](const QMouseEvent& moved) {
        if (moved.type() != QEvent::MouseMove)
            return;
        const QPointF offset = moved.globalPosition() - down;
        // Fractions are cut off, so a move of less than a whole pixel does not touch the scroll
        // bars.
        const QPoint whole(int(std::trunc(offset.x())), int(std::trunc(offset.y())));
        if (whole == last)
            return;
        last = whole;
        // Computed from the values at the press and not from the last step: starting at 100, a
        // pointer 30 to the right gives 70. The scroll bar clamps the value at its ends, and the
        // page still lines up with the pointer once it returns into range.
        horizontal->setValue(start.x() - whole.x());
        vertical->setValue(start.y() - whole.y());
    });
}

// Rubber band.

void RBGraphicView::rubberbandSelectWithEvent(const QMouseEvent& event)
{
    // Read once at the press, so letting go of Option during the drag does not change what the
    // band does.
    const bool deselecting = event.modifiers() & Qt::AltModifier;
    const QPointF origin = canvasPointFromWidget(event.position());
    _rubberbandIsDeselecting = deselecting;
    platform::trackMouse(this, [&](const QMouseEvent& moved) {
        if (moved.type() != QEvent::MouseMove)
            return;
        const QPointF point = canvasPointFromWidget(moved.position());
        // Back at the exact start there is no rectangle, so the band and the graphics it touched
        // are dropped. Releasing there changes no selection.
        if (samePoint(point, origin)) {
            if (!_rubberbandRect.isNull())
                setRubberband(QRectF(), std::nullopt, deselecting);
            return;
        }
        const QRectF rect = rectFromTwoPoints(origin, point);
        if (rect == _rubberbandRect)
            return;
        // The band's own rectangle first: while it has width, rotated bounds are tested.
        setRubberband(rect, std::nullopt, deselecting);
        setRubberband(rect, graphicsIntersectingRect(rect, true), deselecting);
    });
    // The loop runs over a copy, so nothing that the selection calls do to the member can disturb
    // it. It is empty when the pointer never left the start.
    const std::optional<QList<RBGraphicRef>> touched = _rubberbandGraphics;
    if (touched) {
        for (const RBGraphicRef& graphic : *touched) {
            if (deselecting)
                deselectWithUndoName(graphic);
            else
                selectWithUndoName(graphic);
        }
    }
    // Runs even when nothing was touched, so that no band stays on the canvas after the release.
    setRubberband(QRectF(), std::nullopt, deselecting);
}
