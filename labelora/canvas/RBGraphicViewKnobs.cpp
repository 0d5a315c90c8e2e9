// Knob drags on the canvas: resize handles resize the graphic (several selected
// graphics as one temporary group), Command turns any handle into a rotate handle,
// and modifier and effect handles hand the pointer to the graphic.
#include "labelora/canvas/RBGraphicView.h"

#include "labelora/model/RBBarcodeImage.h"
#include "labelora/model/RBTextArea.h"

#include "platform/appkit/MouseTracking.h"
#include "platform/foundation/NotificationCenter.h"

#include <QMouseEvent>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kWholeDegreeTolerance = 1e-9;

bool isResizeKnob(int knob)
{
    return knob >= RBGraphic::UpperLeftKnob && knob <= RBGraphic::LowerRightKnob;
}

bool isModifierKnob(int knob)
{
    return knob == RBGraphic::ModifierKnob1 || knob == RBGraphic::ModifierKnob2;
}

bool isEffectKnob(int knob)
{
    return knob >= RBGraphic::EffectLocationKnob0 && knob <= RBGraphic::EffectLocationKnob3;
}

bool movesLeftEdge(int knob)
{
    return knob == 1 || knob == 4 || knob == 6;
}

bool movesRightEdge(int knob)
{
    return knob == 3 || knob == 5 || knob == 8;
}

bool movesTopEdge(int knob)
{
    return knob >= 1 && knob <= 3;
}

bool movesBottomEdge(int knob)
{
    return knob >= 6 && knob <= 8;
}

bool isCornerKnob(int knob)
{
    return knob == 1 || knob == 3 || knob == 6 || knob == 8;
}

// The point of r that a resize by the knob keeps in place: the opposite corner or
// the middle of the opposite edge. r may have a negative size.
QPointF staticPoint(int knob, const QRectF& r)
{
    QPointF point(r.x() + r.width() / 2, r.y() + r.height() / 2);
    if (movesLeftEdge(knob))
        point.setX(r.x() + r.width());
    else if (movesRightEdge(knob))
        point.setX(r.x());
    if (movesTopEdge(knob))
        point.setY(r.y() + r.height());
    else if (movesBottomEdge(knob))
        point.setY(r.y());
    return point;
}

double degrees(double radians)
{
    return radians * 180 / std::numbers::pi;
}

// The direction of q seen from o in degrees clockwise from straight up (smaller y).
double directionFrom(const QPointF& o, const QPointF& q)
{
    const double dx = q.x() - o.x();
    const double dy = q.y() - o.y();
    if (dx == 0)
        return dy > 0 ? 180 : 0;
    if (dy == 0)
        return dx > 0 ? 90 : 270;
    if (dx > 0 && dy < 0)
        return degrees(std::atan(dx / -dy));
    if (dx > 0)
        return 90 + degrees(std::atan(dy / dx));
    if (dy > 0)
        return 180 + degrees(std::atan(-dx / dy));
    return 270 + degrees(std::atan(-dy / -dx));
}

// The nearest multiple of 45 degrees closer than half a step; a value exactly half-way
// between two steps stays as it is.
double angleStep(double r)
{
    if (std::abs(r) < 22.5)
        return 0;
    for (double step = 45; step <= 315; step += 45) {
        if (std::abs(r - step) < 22.5)
            return step;
    }
    if (std::abs(r - 360) < 22.5)
        return 0;
    return r;
}

} // namespace

void RBGraphicView::trackKnob(int knob, const RBGraphicRef& graphic, const QMouseEvent& event)
{
    if (!graphic || graphic->locked())
        return;
    const int startKnob = knob;
    const bool rotate = event.modifiers().testFlag(Qt::ControlModifier);

    // 2. The grid is read when each point is snapped.
    const bool rulers = rulersShown();
    RBGraphicRef g = graphic;

    // 3. Several graphics are resized or turned as one temporary group.
    const QList<RBGraphicRef> selected = selectedGraphics(true);
    const bool anyGrouped
        = std::any_of(selected.begin(), selected.end(), [](const RBGraphicRef& s) { return s->isGrouped(); });
    bool temporaryGroup = false;
    if ((isResizeKnob(knob) || rotate) && selected.size() > 1 && !anyGrouped) {
        const QList<RBGraphicRef> ordered = orderedSelectedGraphics();
        if (!ordered.isEmpty()) {
            g = ordered.first();
            group();
            temporaryGroup = true;
        }
    }

    QRectF preResizeBounds = g->bounds();
    QList<RBGraphicRef> children;
    bool alwaysProportional = false;
    g->startBoundsManipulation();
    if (g->groupedChildrenCount() > 0) {
        preResizeBounds = g->groupBounds();
        children = groupMembersOfParent(g).mid(1);
        _groupResizeStartBounds.insert(g.get(), g->bounds());
        for (const RBGraphicRef& child : children) {
            child->startBoundsManipulation();
            _groupResizeStartBounds.insert(child.get(), child->bounds());
        }
        alwaysProportional = g->rotation() != 0 || g->groupRotation() != 0
            || std::any_of(children.begin(), children.end(),
                [](const RBGraphicRef& child) { return child->rotation() != 0; });
    }

    if (rulers)
        beginEchoingMoveToRulers(g->rotatedBounds());

    if (rotate || isModifierKnob(knob))
        alwaysProportional = false;
    if (isResizeKnob(knob) && _windowController)
        _windowController->hideContextualInspector();
    if (isEffectKnob(knob) && g->effectLocationKnobType() != 3)
        g->saveOriginalEffectLocations();

    double angle = knobUnsetValue;
    bool centreBefore = false;
    const bool isGroupParent = g->groupedChildrenCount() > 0;
    const auto* textArea = g->isTextBox() ? dynamic_cast<const RBTextArea*>(g.get()) : nullptr;
    const bool isCurvedText = textArea && textArea->isCurved();
    // A barcode would read backwards mirrored: it stops at its smallest size (one
    // point, as an empty frame is no frame) instead of crossing over.
    const bool isBarcode = dynamic_cast<const RBBarcodeImage*>(g.get()) != nullptr;
    const QSizeF minimumSize = isGroupParent ? QSizeF(0.1, 0.1)
        : textArea                           ? RBTextArea::minSize()
        : isBarcode                          ? QSizeF(1, 1)
                                             : QSizeF(knobUnsetValue, knobUnsetValue);
    const bool wasFlippedHorizontally = g->flippedHorizontally();
    const bool wasFlippedVertically = g->flippedVertically();

    const QPointer<RBGraphicView> self(this);
    platform::trackMouse(this, [&](const QMouseEvent& e) {
        invalidateGraphic(g);
        invalidateGraphics(children);
        const QPointF p = snapPointToGrid(canvasPointFromWidget(e.position()));
        const bool centre = e.modifiers().testFlag(Qt::AltModifier) || isCurvedText;
        bool proportional
            = g->constrainProportions() && !rotate && !isModifierKnob(knob) && !isEffectKnob(knob);
        if (e.modifiers().testFlag(Qt::ShiftModifier) || alwaysProportional)
            proportional = true;
        if (rotate) {
            angle = rotateGraphic(g, knob, p, angle, proportional);
        } else if (isResizeKnob(knob)) {
            knob = resizeGraphic(
                g, knob, p, preResizeBounds, proportional, centre, centreBefore && !centre, minimumSize);
        } else if (isModifierKnob(knob)) {
            knob = g->moveModifierKnob(knob, g->unrotatedPoint(p, false), proportional);
        } else if (isEffectKnob(knob)) {
            knob = g->moveEffectKnob(knob, g->unrotatedPoint(p, false), proportional);
        }
        invalidateGraphic(g);
        invalidateGraphics(children);
        if (rulers)
            continueEchoingMoveToRulers(g->rotatedBounds());
        platform::NotificationCenter::defaultCenter().postNotification(
            RBDraggingGraphicNotification, g.get());
        centreBefore = centre;
    });

    if (!self) {
        g->stopBoundsManipulation();
        for (const RBGraphicRef& child : children)
            child->stopBoundsManipulation();
        return;
    }
    _groupResizeStartBounds.clear();
    if (rulers)
        stopEchoingMoveToRulers();
    g->stopBoundsManipulation();
    if (isResizeKnob(startKnob) && _windowController)
        _windowController->updateInspectorFromGraphicView(this);
    for (const RBGraphicRef& child : children)
        child->stopBoundsManipulation();
    if (temporaryGroup)
        ungroup();

    // 10. Rotations are named by the same rule.
    if (isModifierKnob(startKnob))
        nameUndoAction(QStringLiteral("Modify Shape"));
    else if (g->effectLocationKnobType() == 1)
        nameUndoAction(QStringLiteral("Effect Location"));
    else if (g->effectLocationKnobType() == 2)
        nameUndoAction(QStringLiteral("Perspective Change"));
    else if (g->flippedHorizontally() != wasFlippedHorizontally
        || g->flippedVertically() != wasFlippedVertically)
        nameUndoAction(QStringLiteral("Resize and Flip"));
    else
        nameUndoAction(QStringLiteral("Resize"));
}

int RBGraphicView::resizeGraphic(const RBGraphicRef& graphic, int knob, const QPointF& point,
    QRectF& preResizeBounds, bool constrainProportions, bool constrainCenter, bool resetStaticPoint,
    QSizeF minimumSize)
{
    if (!graphic || !isResizeKnob(knob))
        return knob;
    RBGraphic& g = *graphic;
    QRectF& b = preResizeBounds;

    // 1. A group member turns with its group alone.
    const bool isGroupParent = g.groupedChildrenCount() > 0;
    const bool groupOnly = g.isGrouped();
    const QRectF c = isGroupParent ? g.groupBounds() : g.bounds();
    const QPointF q = g.unrotatedPoint(point, b, groupOnly);
    const double f = constrainCenter ? 2 : 1;

    const QPointF s = g.rotatedPoint(staticPoint(knob, resetStaticPoint ? b : c), c, groupOnly);

    double w = b.width();
    double h = b.height();
    if (movesLeftEdge(knob))
        w += f * (b.x() - q.x());
    else if (movesRightEdge(knob))
        w += f * (q.x() - (b.x() + b.width()));
    if (movesTopEdge(knob))
        h += f * (b.y() - q.y());
    else if (movesBottomEdge(knob))
        h += f * (q.y() - (b.y() + b.height()));

    const bool hasMinimumWidth = minimumSize.width() != knobUnsetValue;
    const bool hasMinimumHeight = minimumSize.height() != knobUnsetValue;
    if (hasMinimumWidth && w < minimumSize.width())
        w = minimumSize.width();
    if (hasMinimumHeight && h < minimumSize.height())
        h = minimumSize.height();

    // 5. Sizes are compared without their signs, so that crossing one side does not
    // mirror the other.
    if (constrainProportions && b.width() > 0 && b.height() > 0) {
        const double ratio = b.width() / b.height();
        if (isCornerKnob(knob)) {
            const double actual = std::abs(w) / std::abs(h);
            if (ratio > actual)
                h = std::copysign(std::abs(w) / ratio, h);
            else if (ratio < actual)
                w = std::copysign(ratio * std::abs(h), w);
        } else if (knob == 4 || knob == 5) {
            h = std::abs(w) / ratio;
        } else {
            w = ratio * std::abs(h);
        }
        // Keeping the ratio may take a side below its minimum again: both grow together.
        double grow = 1;
        if (hasMinimumWidth && w > 0 && w < minimumSize.width())
            grow = std::max(grow, minimumSize.width() / w);
        if (hasMinimumHeight && h > 0 && h < minimumSize.height())
            grow = std::max(grow, minimumSize.height() / h);
        w *= grow;
        h *= grow;
    }

    // 6. The static point, turned about the new rectangle's own centre, stays on s.
    QRectF n;
    if (constrainCenter) {
        n = QRectF(b.center().x() - w / 2, b.center().y() - h / 2, w, h);
    } else {
        const QRectF sized(0, 0, w, h);
        n = sized.translated(s - g.rotatedPoint(staticPoint(knob, sized), sized, groupOnly));
    }

    // 7. Every member is scaled into the new frame: from its bounds at the start of the
    // gesture in the pre-resize frame when known, else from its bounds in the current one.
    if (isGroupParent) {
        for (const RBGraphicRef& member : groupMembersOfParent(graphic)) {
            const auto start = _groupResizeStartBounds.constFind(member.get());
            const bool fromStart = start != _groupResizeStartBounds.cend();
            const QRectF r = fromStart ? *start : member->bounds();
            const QRectF frame = fromStart ? b : c;
            const double sx = frame.width() > 0 ? w / frame.width() : 1;
            const double sy = frame.height() > 0 ? h / frame.height() : 1;
            member->setBounds(QRectF((r.x() - frame.x()) * sx + n.x(), (r.y() - frame.y()) * sy + n.y(),
                r.width() * sx, r.height() * sy));
            member->setGroupBounds(n);
        }
        g.setGroupBounds(n);
        return knob;
    }

    // 8. Crossing over: the knob becomes its mirror and the pre-resize frame moves to
    // the other side of the static point, along the graphic's own turned axes. About
    // the centre the frame mirrors onto itself.
    QPointF shift;
    if (w < 0) {
        shift.setX(movesLeftEdge(knob) ? b.width() : -b.width());
        knob = RBGraphic::flipKnob(knob, true);
        w = -w;
        n = QRectF(n.x() - w, n.y(), w, n.height());
        g.flipHorizontally();
    }
    if (h < 0) {
        shift.setY(movesTopEdge(knob) ? b.height() : -b.height());
        knob = RBGraphic::flipKnob(knob, false);
        h = -h;
        n = QRectF(n.x(), n.y() - h, n.width(), h);
        g.flipVertically();
    }
    if (!constrainCenter && !shift.isNull())
        b.translate(g.rotatedPoint(b.center() + shift, b, groupOnly) - b.center());
    g.setBounds(n);

    return knob;
}

double RBGraphicView::rotateGraphic(
    const RBGraphicRef& graphic, int knob, const QPointF& point, double initialAngle, bool constrainAngle)
{
    if (!graphic)
        return initialAngle;
    RBGraphic& g = *graphic;

    const bool grouped = g.isGrouped();
    const QPointF o = (grouped ? g.groupBounds() : g.bounds()).center();
    const QPointF q = g.unrotatedPoint(point, grouped);

    const double theta = directionFrom(o, q);

    if (initialAngle == knobUnsetValue)
        initialAngle = theta;

    // 4. q lies in the graphic's turned frame, so this is the rotation at the mouse-down
    // plus the pointer's turn since then.
    double r = (grouped ? g.groupRotation() : g.rotation()) + theta - initialAngle;
    if (r < 0)
        r += 360;
    else if (r > 360)
        r -= 360;

    if (constrainAngle)
        r = angleStep(r);

    // 6. A turn that is a whole number of degrees may come out a hair below it after
    // the turning back of the pointer; it keeps that whole number.
    r = std::trunc(r + std::copysign(kWholeDegreeTolerance, r));

    if (grouped) {
        const RBGraphicRef parent = groupParentOfGraphic(graphic, true);
        setRotation(r, parent ? parent : graphic);
    } else {
        g.setRotation(r);
    }

    if (_windowController)
        _windowController->updateRotateFlipTools();

    return initialAngle;
}
