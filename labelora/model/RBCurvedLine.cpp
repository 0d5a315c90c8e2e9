/*
 * Keeps a curve as two parallel string lists, control points and handle pairs, both in unit
 * coordinates of the graphic's bounds. Moving a point or handle converts it to a page position
 * through bounds(), writes it back through toUnit() and then calls updateBounds(), which fits the
 * bounds to the outline and arrowheads and rewrites the stored values so that nothing shifts on
 * the page. Outline and knob drawing read the lists through controlPointAtIndex() and
 * handlesAtIndex(), and the selection holds indexes into them. Both lists have to keep the same
 * length and order.
 */
#include "labelora/model/RBCurvedLine.h"

#include "labelora/model/RBFiniteValues.h"
#include "labelora/model/RBOutlineSupport.h"
#include "labelora/model/RBValueForms.h"

#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/ImageResources.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

using platform::BezierPath;
using platform::pointFromString;
using platform::rectFromString;
using platform::stringFromPoint;
using platform::stringFromRect;
using rboutline::PointBox;

namespace {

// The delay that lets the canvas redraw without selected points before a flip.
constexpr double flipDelay = 0.05;

QString handlesString(const QPointF& h1, const QPointF& h2)
{
    // The rectangle is only a carrier for two points: x and y hold the first handle, width and
    // height the second. Handles (0.2, 0.3) and (0.6, 0.7) are stored with width 0.6, not the
    // difference 0.4.
    return stringFromRect(QRectF(h1.x(), h1.y(), h2.x(), h2.y()));
}

// Inside when min <= p < max on both axes.
bool inSquare(const QPointF& p, const QPointF& center, double side)
{
    const double half = side / 2;
    return p.x() >= center.x() - half && p.x() < center.x() + half && p.y() >= center.y() - half
        && p.y() < center.y() + half;
}

} // namespace

RBCurvedLine::RBCurvedLine()
{
    _controlPoints.reserve(2);
    _modifierRects.reserve(2);
}

RBCurvedLine::~RBCurvedLine()
{
    // A flip put off by flipLater() captures this and must not run on a destroyed curve.
    platform::RunLoop::mainRunLoop().cancelPreviousPerformRequests(this);
}

std::shared_ptr<RBGraphic> RBCurvedLine::newInstance() const
{
    return std::make_shared<RBCurvedLine>();
}

std::shared_ptr<RBGraphic> RBCurvedLine::copy() const
{
    const std::shared_ptr<RBGraphic> g = RBLine::copy();
    auto* curve = static_cast<RBCurvedLine*>(g.get());
    curve->_controlPoints = _controlPoints;
    curve->_modifierRects = _modifierRects;
    curve->_closedPath = _closedPath;
    return g;
}

// ---- Archive ----

QVariantMap RBCurvedLine::propertyListRepresentation() const
{
    QVariantMap d = RBLine::propertyListRepresentation();
    d.insert(QStringLiteral("ControlPoints"), QVariant(_controlPoints).toList());
    d.insert(QStringLiteral("ModifierRects"), QVariant(_modifierRects).toList());
    d.insert(QStringLiteral("ClosedPath"), rbvalues::flagString(_closedPath));
    return d;
}

void RBCurvedLine::loadPropertyListRepresentation(const QVariantMap& dictionary)
{
    // Loaded points are appended, so the curve has to be empty beforehand, as one from
    // newInstance() is.
    RBLine::loadPropertyListRepresentation(dictionary);
    const QVariantList points = dictionary.value(QStringLiteral("ControlPoints")).toList();
    const QVariantList rects = dictionary.value(QStringLiteral("ModifierRects")).toList();
    // A point that is no finite point string is left out with its handles; a
    // point without usable handles gets them on itself.
    for (qsizetype i = 0; i < points.size(); ++i) {
        if (points[i].typeId() != QMetaType::QString
            || !rbvalues::isFiniteGeometryString(points[i].toString()))
            continue;
        const QString point = points[i].toString();
        // The handle list may be shorter than the point list; a missing entry is an invalid
        // QVariant and takes the fallback below, which keeps the two lists equally long.
        const QVariant rect = i < rects.size() ? rects[i] : QVariant();
        _controlPoints.append(point);
        if (rect.typeId() == QMetaType::QString && rbvalues::isFiniteGeometryString(rect.toString())) {
            _modifierRects.append(rect.toString());
        } else {
            const QPointF p = pointFromString(point);
            _modifierRects.append(handlesString(p, p));
        }
    }
    if (const std::optional<bool> closed = rbvalues::readFlag(dictionary, QStringLiteral("ClosedPath")))
        _closedPath = *closed;
}

// ---- Points and handles ----

QPointF RBCurvedLine::toView(const QPointF& unit, const QRectF& b) const
{
    // With bounds at (100, 50) sized 200 by 80, the unit point (0.5, 0.25) is (200, 70) on the
    // page.
    return { unit.x() * b.width() + b.x(), unit.y() * b.height() + b.y() };
}

QPointF RBCurvedLine::toUnit(const QPointF& view, const QRectF& b) const
{
    // Inverse of toView(). Width and height must not be 0, which the minimum of 8 in
    // bezierPathBoundsWithModifierRects() ensures for bounds set by updateBounds().
    return { (view.x() - b.x()) / b.width(), (view.y() - b.y()) / b.height() };
}

QPointF RBCurvedLine::controlPointAtIndex(qint64 index, bool convertToViewCoordinates) const
{
    if (!isValidIndex(index))
        return {};
    const QPointF p = pointFromString(_controlPoints[index]);
    return convertToViewCoordinates ? toView(p, bounds()) : p;
}

QRectF RBCurvedLine::modifierRectAtIndex(qint64 index, bool convertToViewCoordinates) const
{
    if (!isValidIndex(index) || index >= _modifierRects.size())
        return {};
    const QRectF r = rectFromString(_modifierRects[index]);
    if (!convertToViewCoordinates)
        return r;
    const QPointF h1 = toView(r.topLeft(), bounds());
    const QPointF h2 = toView(QPointF(r.width(), r.height()), bounds());
    return { h1.x(), h1.y(), h2.x(), h2.y() };
}

void RBCurvedLine::handlesAtIndex(qint64 index, QPointF* h1, QPointF* h2) const
{
    const QRectF r = modifierRectAtIndex(index, true);
    *h1 = r.topLeft();
    *h2 = QPointF(r.width(), r.height());
}

void RBCurvedLine::addControlPointAndModifiersAtPoint(const QPointF& viewPoint)
{
    // Both handles start on the point itself, and handles lying there are neither drawn nor found
    // by a click.
    const QPointF unit = toUnit(viewPoint, bounds());
    insertControlPoint(unit, QRectF(unit.x(), unit.y(), unit.x(), unit.y()), _controlPoints.size());
}

void RBCurvedLine::insertControlPoint(const QPointF& unitPoint, const QRectF& unitModifierRect, qint64 index)
{
    if (index < 0 || index > _controlPoints.size())
        return;
    // An index equal to the count appends. Both lists grow at the same place, before
    // updateBounds() converts all entries to the new bounds.
    _controlPoints.insert(index, stringFromPoint(unitPoint));
    _modifierRects.insert(index, stringFromRect(unitModifierRect));
    registerUndo([index](RBGraphic& g) {
        static_cast<RBCurvedLine&>(g).removeControlPointAndModifiersAtIndex(index);
    });
    updateBounds();
    didChange();
}

void RBCurvedLine::removeControlPointAndModifiersAtIndex(qint64 index)
{
    if (!isValidIndex(index))
        return;
    didChange();
    // Page positions are read before the removal, because updateBounds() may change the bounds
    // that the unit values refer to.
    const QPointF point = controlPointAtIndex(index, true);
    QPointF h1, h2;
    handlesAtIndex(index, &h1, &h2);
    _controlPoints.removeAt(index);
    _modifierRects.removeAt(index);
    // The selection follows the points: with 1, 3 and 4 selected, removing 3 drops it and turns 4
    // into 3, leaving 1 and 3.
    _selectedPoints.removeAll(index);
    for (qint64& selected : _selectedPoints)
        if (selected > index)
            --selected;
    updateBounds();
    didChange();
    // Put back in the coordinates of the bounds the curve has by then.
    registerUndo([index, point, h1, h2](RBGraphic& g) {
        auto& curve = static_cast<RBCurvedLine&>(g);
        const QRectF b = curve.bounds();
        const QPointF u1 = curve.toUnit(h1, b);
        const QPointF u2 = curve.toUnit(h2, b);
        curve.insertControlPoint(curve.toUnit(point, b), QRectF(u1.x(), u1.y(), u2.x(), u2.y()), index);
    });
}

void RBCurvedLine::moveControlPointAtIndex(qint64 index, const QPointF& viewPoint)
{
    if (!isValidIndex(index))
        return;
    const QRectF b = bounds();
    const QPointF old = controlPointAtIndex(index, true);
    registerUndo(
        [index, old](RBGraphic& g) { static_cast<RBCurvedLine&>(g).moveControlPointAtIndex(index, old); });
    QPointF h1, h2;
    handlesAtIndex(index, &h1, &h2);
    // Handles travel with their point: moving it from (10, 10) to (15, 10) takes a handle at (12,
    // 14) to (17, 14). Undo calls this method with the old page position, which moves them back by
    // the same offset.
    const QPointF offset = viewPoint - old;
    _controlPoints[index] = stringFromPoint(toUnit(viewPoint, b));
    _modifierRects[index] = handlesString(toUnit(h1 + offset, b), toUnit(h2 + offset, b));
    updateBounds();
    didChange();
}

void RBCurvedLine::moveControlPointAtIndex(qint64 index, double dx, double dy)
{
    if (!isValidIndex(index))
        return;
    moveControlPointAtIndex(index, controlPointAtIndex(index, true) + QPointF(dx, dy));
}

void RBCurvedLine::setHandlesAtIndex(qint64 index, const QPointF& h1, const QPointF& h2)
{
    // The index is not checked here; moveModifier() does that first. The old handles are read
    // before the write, as page positions, so that undo works even after the bounds change.
    QPointF old1, old2;
    handlesAtIndex(index, &old1, &old2);
    registerUndo([index, old1, old2](
                     RBGraphic& g) { static_cast<RBCurvedLine&>(g).setHandlesAtIndex(index, old1, old2); });
    const QRectF b = bounds();
    _modifierRects[index] = handlesString(toUnit(h1, b), toUnit(h2, b));
    updateBounds();
    didChange();
}

void RBCurvedLine::moveModifier(int modifier, qint64 index, const QPointF& viewPoint, bool keepSameDistance)
{
    if (!isValidIndex(index) || (modifier != 0 && modifier != 1))
        return;
    const QPointF c = controlPointAtIndex(index, true);
    QPointF h1, h2;
    handlesAtIndex(index, &h1, &h2);
    const QPointF t = viewPoint;
    QPointF o = modifier == 0 ? h2 : h1;
    // A handle put on its point leaves the other where it is: there is no direction to mirror.
    if (t != c) {
        // The angle comes from absolute differences and lies between 0 and a quarter turn; the
        // comparisons below pick the side opposite the moved handle. A vertical pull divides by
        // zero, which gives infinity and so exactly the quarter turn.
        const double a = std::atan(std::fabs(t.y() - c.y()) / std::fabs(t.x() - c.x()));
        const double d = keepSameDistance ? std::hypot(t.x() - c.x(), t.y() - c.y())
                                          : (o == c ? 0 : std::hypot(o.x() - c.x(), o.y() - c.y()));
        // With the point at (0, 0) and the handle pulled to (3, 4), keeping the same distance puts
        // the other at (-3, -4). Otherwise it keeps its own length, so one that was 10 away goes
        // to (-6, -8).
        o.setX(t.x() > c.x() ? c.x() - std::cos(a) * d : c.x() + std::cos(a) * d);
        o.setY(t.y() > c.y() ? c.y() - std::sin(a) * d : c.y() + std::sin(a) * d);
    }
    if (modifier == 0)
        setHandlesAtIndex(index, t, o);
    else
        setHandlesAtIndex(index, o, t);
}

qint64 RBCurvedLine::controlPointUnderPoint(const QPointF& viewPoint) const
{
    if (isGrouped())
        return -1;
    // Dividing by the zoom keeps the target the same size on screen: at zoom 2 it is 5 units wide
    // on the page. The square is centred on the turned position, and the lowest matching index
    // wins.
    const double side = 10 / zoomFactor();
    for (qint64 i = 0; i < _controlPoints.size(); ++i)
        if (inSquare(viewPoint, rotatedPoint(controlPointAtIndex(i, true), false), side))
            return i;
    return -1;
}

qint64 RBCurvedLine::modifierPointUnderPoint(bool* isFirstModifier, const QPointF& viewPoint) const
{
    if (isGrouped())
        return -1;
    const double side = 10 / zoomFactor();
    // Only selected points show handles, so only theirs can be hit. The first handle is tried
    // before the second, and isFirstModifier is left untouched when nothing is found.
    for (const qint64 i : _selectedPoints) {
        if (!isValidIndex(i))
            continue;
        const QPointF p = controlPointAtIndex(i, true);
        QPointF h1, h2;
        handlesAtIndex(i, &h1, &h2);
        if (h1 != p && inSquare(viewPoint, rotatedPoint(h1, false), side)) {
            if (isFirstModifier)
                *isFirstModifier = true;
            return i;
        }
        if (h2 != p && inSquare(viewPoint, rotatedPoint(h2, false), side)) {
            if (isFirstModifier)
                *isFirstModifier = false;
            return i;
        }
    }
    return -1;
}

void RBCurvedLine::selectControlPointAtIndex(qint64 index, bool clearSelection)
{
    // An invalid index with clearSelection simply empties the selection. Sorting and the check for
    // duplicates keep the indexes ascending and unique.
    if (clearSelection)
        _selectedPoints.clear();
    if (isValidIndex(index) && !_selectedPoints.contains(index))
        _selectedPoints.append(index);
    std::sort(_selectedPoints.begin(), _selectedPoints.end());
}

void RBCurvedLine::setClosedPath(bool closed)
{
    registerUndo([old = _closedPath](RBGraphic& g) { static_cast<RBCurvedLine&>(g).setClosedPath(old); });
    _closedPath = closed;
}

// ---- Bounds ----

void RBCurvedLine::updateBounds()
{
    // 1, 2.
    const QRectF r = bezierPathBoundsWithModifierRects(false);
    // Compared number by number, since QRectF's own equality is approximate and could skip a small
    // change.
    const QRectF b = bounds();
    if (r.x() == b.x() && r.y() == b.y() && r.width() == b.width() && r.height() == b.height())
        return;
    // 3. The points keep their place on the page in the new bounds.
    updateAllPointsForNewBounds(r);
    // The points were converted through the old bounds, so the bounds may change only now.
    if (isManipulatingBounds()) {
        setBounds(r);
    } else {
        setBoundsNoOtherChanges(r);
        clearCachedImage();
    }
}

void RBCurvedLine::updateAllPointsForNewBounds(const QRectF& newBounds)
{
    // Read through the old bounds and written through the new: with the left edge at 0, a point at
    // 50 in a width of 100 is stored as 0.5, and as 0.25 once the width is 200.
    for (qint64 i = 0; i < _controlPoints.size(); ++i) {
        const QPointF p = controlPointAtIndex(i, true);
        QPointF h1, h2;
        handlesAtIndex(i, &h1, &h2);
        _controlPoints[i] = stringFromPoint(toUnit(p, newBounds));
        _modifierRects[i] = handlesString(toUnit(h1, newBounds), toUnit(h2, newBounds));
    }
}

QRectF RBCurvedLine::bezierPathBoundsWithModifierRects(bool withModifierRects) const
{
    // 1.
    PointBox box;
    if (const std::optional<BezierPath> path = shapeBezierPath(); path && !path->isEmpty()) {
        for (int i = 0; i < path->elementCount(); ++i) {
            QPointF p[3];
            const platform::BezierPathElement e = path->elementAtIndex(i, p);
            if (e == platform::BezierPathElement::MoveTo || e == platform::BezierPathElement::LineTo)
                box.add(p[0]);
        }
        box.add(withModifierRects ? path->controlPointBounds() : path->bounds());
    }
    // 2.
    std::optional<BezierPath> heads[2];
    arrow1Path(&heads[0], &heads[1]);
    for (const std::optional<BezierPath>& head : heads)
        if (head && !head->isEmpty())
            box.add(head->bounds());
    // 3.
    QRectF r = box.rect();
    // A level or upright line has no height or no width; the minimum of 8 keeps toUnit() from
    // dividing by zero.
    r.setWidth(std::max(r.width(), 8.0));
    r.setHeight(std::max(r.height(), 8.0));
    // 4.
    if (withModifierRects && !_controlPoints.isEmpty()) {
        PointBox extended;
        extended.add(r);
        // An open path never uses the first handle of its first point or the second handle of its
        // last, so controlPointBounds() misses them and they are added by hand.
        for (const qint64 i : { qint64(0), qint64(_controlPoints.size() - 1) }) {
            QPointF h1, h2;
            handlesAtIndex(i, &h1, &h2);
            extended.add(h1);
            extended.add(h2);
        }
        r = extended.rect();
    }
    return r;
}

QRectF RBCurvedLine::rotatedDrawingBounds() const
{
    const QRectF r = bezierPathBoundsWithModifierRects(_includeModifierRectsInBounds);
    if (rotation() == 0 && groupRotation() == 0)
        return r;
    return rotatedPathFromRect(r).bounds();
}

// ---- Outline ----

std::optional<BezierPath> RBCurvedLine::shapeBezierPath() const
{
    return RBShape::shapeBezierPath();
}

std::optional<BezierPath> RBCurvedLine::bezierPathForStrokeWidth(double width) const
{
    const qint64 n = _controlPoints.size();
    if (n == 0)
        return std::nullopt;
    std::vector<QPointF> p(n), h1(n), h2(n);
    for (qint64 i = 0; i < n; ++i) {
        p[i] = controlPointAtIndex(i, true);
        handlesAtIndex(i, &h1[i], &h2[i]);
    }
    BezierPath path;
    path.moveToPoint(p[0]);
    // Each segment leaves point i - 1 by its second handle and enters point i by its first. An
    // open curve of one point yields a start but no segment.
    for (qint64 i = 1; i < n; ++i)
        path.curveToPoint(p[i], h2[i - 1], h1[i]);
    if (_closedPath) {
        path.curveToPoint(p[0], h2[n - 1], h1[0]);
        path.closePath();
    }
    path.setLineWidth(width);
    if (lineDashCount() != 0)
        applyLineDashForDrawing(path);
    return path;
}

void RBCurvedLine::arrow1Path(std::optional<BezierPath>* arrow1, std::optional<BezierPath>* arrow2) const
{
    *arrow1 = std::nullopt;
    *arrow2 = std::nullopt;
    const qint64 n = _controlPoints.size();
    if (_closedPath || n < 2 || (arrow1Type() == 0 && arrow2Type() == 0))
        return;
    // Head size grows with the stroke: size 1.5 and a stroke of 2 give 1.5 * (2 + 6) = 12.
    const double sw = strokeLineWidth();
    // Head 1 points away from the first point's incoming handle, or from the
    // second point's when that handle lies on its point; head 2 likewise at the end.
    const QPointF first = controlPointAtIndex(0, true);
    QPointF h1, h2;
    handlesAtIndex(0, &h1, &h2);
    QPointF from1 = h1;
    if (h1 == first)
        handlesAtIndex(1, &from1, &h2);
    const QPointF last = controlPointAtIndex(n - 1, true);
    handlesAtIndex(n - 1, &h1, &h2);
    QPointF from2 = h2;
    if (h2 == last)
        handlesAtIndex(n - 2, &h1, &from2);
    *arrow1 = arrowPathForPoint(first, from1, arrow1Type(), arrow1Size() * (sw + 6));
    *arrow2 = arrowPathForPoint(last, from2, arrow2Type(), arrow2Size() * (sw + 6));
    for (std::optional<BezierPath>* head : { arrow1, arrow2 })
        if (*head)
            (*head)->setLineWidth(sw);
}

bool RBCurvedLine::hitTest(const QPointF& point, bool isSelected) const
{
    if (isSelected && knobUnderPoint(point) != NoKnob)
        return true;
    // An unturned curve is tested against its outline; a turned one against its turned bounds
    // rectangle, which also takes clicks beside the curve. The plain bounds serve when there is no
    // outline.
    if (rotation() == 0 && groupRotation() == 0) {
        if (const std::optional<BezierPath> path = shapeBezierPath())
            return path->containsPoint(point);
        const QRectF b = bounds();
        return point.x() >= b.left() && point.x() < b.right() && point.y() >= b.top()
            && point.y() < b.bottom();
    }
    return rotatedPathFromRect(bounds()).containsPoint(point);
}

// ---- Flips ----

void RBCurvedLine::mirror(bool horizontal)
{
    // Flipping in unit coordinates needs no bounds: 0.2 becomes 0.8, and a second flip brings it
    // back. Handles are flipped as positions along with their points.
    const auto flip = [horizontal](QPointF p) {
        if (horizontal)
            p.setX(1 - p.x());
        else
            p.setY(1 - p.y());
        return p;
    };
    for (qint64 i = 0; i < _controlPoints.size(); ++i) {
        _controlPoints[i] = stringFromPoint(flip(controlPointAtIndex(i, false)));
        const QRectF r = modifierRectAtIndex(i, false);
        _modifierRects[i] = handlesString(flip(r.topLeft()), flip(QPointF(r.width(), r.height())));
    }
    didChange();
}

void RBCurvedLine::doFlipHorizontally()
{
    mirror(true);
}

void RBCurvedLine::doFlipVertically()
{
    mirror(false);
}

void RBCurvedLine::flipLater(bool horizontal)
{
    _selectedPoints.clear();
    didChange();
    platform::RunLoop::mainRunLoop().performAfterDelay(
        this, [this, horizontal] { mirror(horizontal); }, flipDelay);
}

void RBCurvedLine::flipHorizontally()
{
    if (_selectedPoints.isEmpty())
        doFlipHorizontally();
    else
        flipLater(true);
}

void RBCurvedLine::flipVertically()
{
    if (_selectedPoints.isEmpty())
        doFlipVertically();
    else
        flipLater(false);
}

// ---- Handles and images ----

void RBCurvedLine::drawHandlesInView(RBGraphicView* view)
{
    // While a curve point is being moved the base class's knobs are left out, and while the bounds
    // are being changed the curve's own points are.
    if (!_movingBezierPoint)
        RBGraphic::drawHandlesInView(view);
    if (!isGrouped() && !isManipulatingBounds())
        drawControlAndModifierPointsInView(view);
}

void RBCurvedLine::drawControlAndModifierPointsInView(RBGraphicView* view)
{
    // 1.
    platform::GraphicsContext* context = platform::GraphicsContext::current();
    if (isGrouped() || locked() || !context)
        return;
    // 2.
    QColor red(Qt::red);
    red.setAlphaF(0.4);
    const double z = zoomFactor();
    // Knob images are shifted by a fixed distance on screen, so the offset on the page shrinks
    // with the zoom: (-2, 2) at zoom 2.
    const QPointF offset(-4 / z, 4 / z);
    // 3.
    for (qint64 i = 0; i < _controlPoints.size(); ++i) {
        const QPointF unturned = controlPointAtIndex(i, true);
        const QPointF p = rotatedPoint(unturned, false);
        if (!_selectedPoints.contains(i)) {
            drawModifierHandleAtPoint(p, view);
            continue;
        }
        QPointF h1, h2;
        handlesAtIndex(i, &h1, &h2);
        for (const QPointF& h : { h1, h2 }) {
            if (h == unturned)
                continue;
            const QPointF turned = rotatedPoint(h, false);
            BezierPath line;
            line.moveToPoint(p);
            line.lineToPoint(turned);
            line.setLineWidth(0);
            line.stroke(*context->painter(), red);
            compositeKnobImage(QStringLiteral("Knob3"), turned + offset);
        }
        // Drawn after the lines, so that the knob covers their ends.
        compositeKnobImage(QStringLiteral("Knob2"), p + offset);
    }
}

QImage RBCurvedLine::copyToImageWithScale(
    double scale, double alphaScaleFactor, bool flipVertically, bool flippedImage)
{
    // rotatedDrawingBounds() reads the flag; it is off while the image is made, so handles do not
    // widen it, and then gets its earlier value back. A single point has no curve to draw and is
    // shown by a knob image.
    const bool include = _includeModifierRectsInBounds;
    _includeModifierRectsInBounds = false;
    QImage image = _controlPoints.size() == 1
        ? platform::imageNamed(QStringLiteral("Knob1"))
        : RBLine::copyToImageWithScale(scale, alphaScaleFactor, flipVertically, flippedImage);
    _includeModifierRectsInBounds = include;
    return image;
}
