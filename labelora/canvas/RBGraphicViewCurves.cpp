// Curves on the canvas: made point by point in curve mode, their points and
// handles dragged, and the snapping of a dragged point to the other points.
#include "labelora/canvas/RBGraphicView.h"

#include "labelora/inspector/HUDStatusController.h"
#include "labelora/model/RBCurvedLine.h"

#include "platform/appkit/MouseTracking.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <cmath>

namespace {

// A click becomes a handle drag beyond this distance.
constexpr double kHandleDragThreshold = 2;
// A point drag starts beyond this distance at zoom 1.
constexpr double kPointDragThreshold = 3;
// In canvas units and, unlike the point threshold, not divided by the zoom: at zoom 2 a guide
// reaches over 8 pixels.
constexpr double kCurveGuideSensitivity = 4;

// With Shift, only the larger offset from the start counts.
QPointF constrained(QPointF point, const QPointF& origin, bool shift)
{
    if (!shift)
        return point;
    // From (10, 10) to (30, 15) the offsets are 20 across and 5 down, so y goes back to 10 and the
    // result is (30, 10). Equal offsets take the other branch and keep the vertical move.
    if (std::abs(point.y() - origin.y()) < std::abs(point.x() - origin.x()))
        point.setY(origin.y());
    else
        point.setX(origin.x());
    return point;
}

// The one curve hint of the application, made on first use; it goes while Qt still runs.
std::unique_ptr<HUDStatusController>& curveHint()
{
    static std::unique_ptr<HUDStatusController> hint;
    return hint;
}

// Makes the hint if needed; code that just wants to know whether one exists asks curveHint()
// instead, so that asking creates nothing.
HUDStatusController& sharedCurveHint()
{
    std::unique_ptr<HUDStatusController>& hint = curveHint();
    if (!hint) {
        hint = std::make_unique<HUDStatusController>(HUDStatusController::CurveHintWindow);
        // The routine is a plain function pointer, so the lambda captures nothing and reaches the
        // hint through curveHint(). Left to static destruction, the widget would be destroyed
        // after the application object.
        qAddPostRoutine([] { curveHint().reset(); });
    }
    return *hint;
}

} // namespace

// Null until a first curve has been made.
QWidget* RBGraphicView::curveHintWindow()
{
    return curveHint() ? curveHint()->window() : nullptr;
}

// Starts curve making with a curve and ends it with null. The raw pointer may be used only after
// the weak reference beside it has been locked, since the curve can leave the page and be freed in
// between.
void RBGraphicView::setEditingBezierGraphic(RBCurvedLine* curve)
{
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    // The address of the member serves as the observer's key. Removing it first keeps a change
    // from one curve to another from leaving two observers behind.
    center.removeObserver(&_editingBezierGraphicRef);
    _editingBezierGraphic = curve;
    _editingBezierGraphicRef = curve ? curve->weak_from_this() : std::weak_ptr<RBGraphic>();
    if (!curve) {
        if (curveHint())
            curveHint()->close();
        return;
    }
    placeCurveHint(*curve);
    // Undoing the curve's insert takes it off the page: curve making ends with it.
    if (RBDocument* doc = document()) {
        center.addObserver(&_editingBezierGraphicRef, platform::UndoManagerDidUndoChangeNotification,
            doc->undoManager(), [this](const platform::Notification&) {
                // Undoing a single point leaves the curve in the layer, and making goes on; it
                // ends when the curve is freed or no longer in the selected layer.
                const RBGraphicRef live = _editingBezierGraphicRef.lock();
                if (!live || indexInSelectedLayer(live.get()) < 0)
                    endCurveMaking();
            });
    }
    _triggerBezierToolCursor = true;
}

void RBGraphicView::placeCurveHint(const RBCurvedLine& curve)
{
    HUDStatusController& hint = sharedCurveHint();
    QWidget* window = hint.window();
    // Over the visible part, centred, away from where the curve begins; (x, y)
    // is the window's bottom-left corner.
    const QRectF visible = visibleCanvasRect();
    // The window's pixel size is divided by this to get canvas units, so a zoom of zero must not
    // get through.
    const double zoom = curve.zoomFactor() > 0 ? curve.zoomFactor() : 1.0;
    const QSizeF size = window->frameGeometry().size();
    // With 400 units visible from x = 0, a window 200 pixels wide and zoom 2, x is (400 - 100) / 2
    // = 150, which is 300 pixels in a view 800 wide.
    const double x = visible.x() + (visible.width() - size.width() / zoom) / 2;
    // y grows downwards. With 0 to 300 visible, a curve beginning at 50 lies above the middle
    // (150), so the window goes to the bottom edge; one beginning at 200 sends it to the top.
    const double y = visible.y() + visible.height() / 2 > curve.bounds().y()
        ? visible.y() + visible.height()
        : visible.y() + size.height() / zoom;
    // Back to pixels and then to the screen. A widget is moved by its top-left corner, hence the
    // height taken off below.
    const QPoint corner = mapToGlobal((QPointF(x, y) * zoomFactor()).toPoint());
    window->move(corner.x(), corner.y() - int(size.height()));
    hint.showWindow();
}

// Also works when no curve is being made or the curve is already gone: the observer is removed, an
// existing hint closes, and the mode is switched off only if it is still on.
void RBGraphicView::endCurveMaking()
{
    setEditingBezierGraphic(nullptr);
    if (_windowController && _windowController->bezierMode())
        _windowController->setBezierMode(false);
    resetCursorRects();
    setCursor(platform::Cursor::arrow().cursor);
}

void RBGraphicView::deleteLastPointOfEditedCurve()
{
    RBCurvedLine* curve = _editingBezierGraphic;
    const RBGraphicRef ref = _editingBezierGraphicRef.lock();
    // With three points the one at index 2 goes and curve making continues. With one point or none
    // the whole graphic is removed, as a curve without points would be left on the page.
    if (ref && curve->numControlPoints() > 1) {
        curve->removeControlPointAndModifiersAtIndex(curve->numControlPoints() - 1);
        return;
    }
    if (ref) {
        removeGraphicFromPage(ref);
        nameUndoAction(QStringLiteral("Delete"));
    }
    endCurveMaking();
}

// One press of curve making: it closes the curve, adds a point or hits an existing one, and a drag
// that follows pulls the handles out of the point. An open curve stays in the making, ready for
// the next press.
void RBGraphicView::trackBezierMouseWithEvent(const QMouseEvent& event)
{
    const RBGraphicRef ref = _editingBezierGraphicRef.lock();
    if (!ref || indexInSelectedLayer(ref.get()) < 0) {
        endCurveMaking();
        return;
    }
    RBCurvedLine* curve = _editingBezierGraphic;
    // Taken before a point is added, so it is also the index of the new point: with three points,
    // the fourth gets index 3.
    const qint64 count = curve->numControlPoints();
    const QPointF down = canvasPointFromWidget(event.position());
    const qint64 hit = curve->controlPointUnderPoint(down);
    // The first point closes the curve once there are two or more. Any other existing point
    // neither closes nor adds. An empty curve accepts 0 as well as -1, so its first point is added
    // either way.
    if (hit == 0 && count > 1) {
        curve->setClosedPath(true);
    } else if (hit == -1 || (hit == 0 && count == 0)) {
        curve->addControlPointAndModifiersAtPoint(down);
        curve->selectControlPointAtIndex(count, true);
    }

    bool pulling = false;
    platform::trackMouse(this, [&](const QMouseEvent& moved) {
        const QPointF point = canvasPointFromWidget(moved.position());
        // Once set, pulling stays set: after a press at (50, 50), (52, 50) does nothing, (53, 50)
        // starts the pull, and going back to (51, 50) still moves the handle.
        if (!pulling
            && (std::abs(point.x() - down.x()) > kHandleDragThreshold
                || std::abs(point.y() - down.y()) > kHandleDragThreshold))
            pulling = true;
        if (!pulling || curve->numControlPoints() == 0)
            return;
        // Invalidated before and after the change, so that both the old and the new outline are
        // repainted.
        invalidateGraphic(ref);
        if (!curve->closedPath()) {
            curve->moveModifier(1, curve->numControlPoints() - 1, point, true);
        } else {
            curve->selectControlPointAtIndex(0, true);
            // The rectangle carries two positions rather than an area: its width and height are
            // read as the x and y of the second handle.
            const QRectF handles = curve->modifierRectAtIndex(0, true);
            const QPointF secondHandle(handles.width(), handles.height());
            // A handle still on its point has no direction to mirror yet.
            if (secondHandle == curve->controlPointAtIndex(0, true))
                curve->moveModifier(0, 0, point, false);
            else
                curve->moveModifier(1, 0, point, true);
        }
        invalidateGraphic(ref);
    });

    if (curve->closedPath()) {
        curve->selectControlPointAtIndex(-1, true);
        selectGraphic(ref);
        update(widgetRectFromCanvas(curve->bezierPathBoundsWithModifierRects(true)));
        endCurveMaking();
    }
    nameUndoAction(QStringLiteral("Add Point"));
}

void RBGraphicView::trackBezierControlPointAtIndex(
    qint64 index, RBCurvedLine* curve, const QMouseEvent& event, bool wasSelected)
{
    const RBGraphicRef ref = curve->weak_from_this().lock();
    if (_windowController)
        _windowController->hideContextualInspector();
    const QPointF origin = canvasPointFromWidget(event.position());
    // Keeps the threshold at 3 screen pixels: 1.5 canvas units at zoom 2, 6 at zoom 0.5.
    const double threshold = kPointDragThreshold / zoomFactor();
    curve->setMovingBezierPoint(true);
    bool moved = false;
    platform::trackMouse(this, [&](const QMouseEvent& e) {
        invalidateGraphic(ref);
        QPointF point
            = constrained(canvasPointFromWidget(e.position()), origin, e.modifiers() & Qt::ShiftModifier);
        if (!moved
            && !(
                std::abs(point.x() - origin.x()) > threshold || std::abs(point.y() - origin.y()) > threshold))
            return;
        // Past the threshold the point follows even small moves. A press that stays within it
        // leaves the curve alone and names no undo step.
        moved = true;
        // Guides compare positions along the page axes, so a rotated curve goes without them here
        // and is also passed over as a snapping target.
        if (curve->rotation() == 0)
            point = checkBezierGuidesAtPoint(point, kCurveGuideSensitivity, curve, index);
        // The pointer is on the page, while the curve keeps its points unrotated, so the position
        // is turned back first.
        curve->moveControlPointAtIndex(index, curve->unrotatedPoint(point, false));
        invalidateGraphic(ref);
    });
    curve->setMovingBezierPoint(false);
    resetDynamicGuides();
    if (_windowController)
        _windowController->updateInspectorFromGraphicView(this);
    if (moved)
        nameUndoAction(QStringLiteral("Move"));
}

// Unlike a point, a handle has no threshold and no guides: it follows from the first move.
void RBGraphicView::trackBezierModifierPointAtIndex(
    qint64 index, bool isFirstModifier, RBCurvedLine* curve, const QMouseEvent& event)
{
    const RBGraphicRef ref = curve->weak_from_this().lock();
    if (_windowController)
        _windowController->hideContextualInspector();
    const QPointF origin = canvasPointFromWidget(event.position());
    curve->setMovingBezierPoint(true);
    platform::trackMouse(this, [&](const QMouseEvent& e) {
        invalidateGraphic(ref);
        const QPointF point
            = constrained(canvasPointFromWidget(e.position()), origin, e.modifiers() & Qt::ShiftModifier);
        curve->moveModifier(isFirstModifier ? 0 : 1, index, curve->unrotatedPoint(point, false), false);
        invalidateGraphic(ref);
    });
    curve->setMovingBezierPoint(false);
    resetDynamicGuides();
    if (_windowController)
        _windowController->updateInspectorFromGraphicView(this);
    nameUndoAction(QStringLiteral("Move"));
}

// Snaps x and y separately. The first point within reach wins, not the nearest; afterwards only
// exact matches add guides. For (100, 50) against (200, 53), (300, 51) and (20, 53), y becomes 53,
// the second point is passed over, the third adds a guide, and the result is (100, 53).
QPointF RBGraphicView::checkBezierGuidesAtPoint(
    const QPointF& point, double sensitivity, const RBCurvedLine* ignoreGraphic, qint64 ignorePointIndex)
{
    if (!drawsDynamicGuides())
        return point;
    resetDynamicGuides();
    double px = point.x();
    double py = point.y();
    bool foundH = false;
    bool foundV = false;
    for (const RBGraphicRef& graphic : selectedGraphics(false)) {
        const auto* curve = dynamic_cast<const RBCurvedLine*>(graphic.get());
        if (!curve || curve->rotation() != 0)
            continue;
        for (qint64 i = 0; i < curve->numControlPoints(); ++i) {
            // The dragged point would otherwise snap to its own last position. The other points of
            // its curve do count.
            if (curve == ignoreGraphic && i == ignorePointIndex)
                continue;
            const QPointF q = curve->controlPointAtIndex(i, true);
            const double ey = std::abs(py - q.y());
            if ((!foundH && ey <= sensitivity) || (foundH && ey == 0)) {
                // The guide runs between the two points in whole units: from 100.6 to 200.2 it
                // starts at 100 and is 100 long.
                const double x0 = std::trunc(std::min(px, q.x()));
                addHorizontalDynamicGuide(QRectF(x0, q.y(), std::trunc(std::max(px, q.x())) - x0, 1));
                py = q.y();
                foundH = true;
            }
            const double ex = std::abs(px - q.x());
            if ((!foundV && ex <= sensitivity) || (foundV && ex == 0)) {
                // Uses y as already snapped above, so when one point matches both ways this guide
                // starts at the snapped height.
                const double y0 = std::trunc(std::min(py, q.y()));
                addVerticalDynamicGuide(QRectF(q.x(), y0, 1, std::trunc(std::max(py, q.y())) - y0));
                px = q.x();
                foundV = true;
            }
        }
    }
    return QPointF(px, py);
}
