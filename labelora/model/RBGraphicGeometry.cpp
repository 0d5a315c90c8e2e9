// RBGraphic geometry: bounds with and without undo, bounds gestures, groups,
// rotation of points and rectangles, painted areas, hit testing and the
// drawing transform.
#include "labelora/model/RBGraphic.h"

#include "labelora/model/LabeloraNotifications.h"
#include "labelora/model/RBOutlineSupport.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>

using platform::AffineTransform;
using platform::BezierPath;
using rboutline::turnAbout;

namespace {

QRectF withMinimumSize(QRectF rect)
{
    if (rect.width() < 1)
        rect.setWidth(1);
    if (rect.height() < 1)
        rect.setHeight(1);
    return rect;
}

BezierPath turnedRectPath(const QRectF& rect, double degrees, const QPointF& center)
{
    BezierPath path = BezierPath::bezierPathWithRect(rect);
    path.transformUsingAffineTransform(turnAbout(center, degrees));
    return path;
}

QRectF grownBy(const QRectF& rect, double margin)
{
    return rect.adjusted(-margin, -margin, margin, margin);
}

}  // namespace

bool RBGraphic::sameRect(const QRectF& a, const QRectF& b)
{
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

bool RBGraphic::pointInRect(const QPointF& point, const QRectF& rect)
{
    return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top()
           && point.y() < rect.bottom();
}

// Bounds.

void RBGraphic::setBoundsNoOtherChanges(const QRectF& bounds)
{
    if (_isGrouped)
        _groupBounds.translate(bounds.topLeft() - _bounds.topLeft());
    _bounds = withMinimumSize(bounds);
}

void RBGraphic::setBounds(const QRectF& bounds)
{
    // 1. Nothing to do for the same frame.
    if (sameRect(bounds, _bounds))
        return;
    const QRectF old = _bounds;
    const bool gesture = isManipulatingBounds();

    // 2. The old area is redrawn before the change.
    if (!gesture) {
        didChange();
        registerUndo([old](RBGraphic& g) { g.setBounds(old); });
    } else if (_imageWasDownsampled) {
        _downSampledImageBoundsWereChanged = true;
    }

    // 3. A new size drops the cached pictures.
    if (old.width() != bounds.width() || old.height() != bounds.height()) {
        clearCachedImage();
        _colorMaskImage = QImage();
    }

    // 4. The frame, at least the minimum size.
    _bounds = withMinimumSize(bounds);

    // 5. Redrawn at once, except while a gesture drags it.
    if (!gesture)
        didChange();
}

void RBGraphic::setGroupBounds(const QRectF& bounds)
{
    if (sameRect(bounds, _groupBounds))
        return;
    const QRectF old = _groupBounds;
    const bool gesture = isManipulatingBounds();
    if (!gesture) {
        didChange();
        registerUndo([old](RBGraphic& g) { g.setGroupBounds(old); });
    }
    _groupBounds = bounds;
    if (!gesture)
        didChange();
}

void RBGraphic::moveBy(const QPointF& delta)
{
    setBounds(_bounds.translated(delta));
    if (_isGrouped)
        setGroupBounds(_groupBounds.translated(delta));
}

void RBGraphic::startBoundsManipulation()
{
    _gFlags.manipulatingBounds = 1;
    _origBounds = _bounds;
    if (_isGrouped)
        _origGroupBounds = _groupBounds;
}

void RBGraphic::stopBoundsManipulation()
{
    if (isManipulatingBounds()) {
        _gFlags.manipulatingBounds = 0;
        // Each value goes back to where the gesture began and is then set to
        // where it ended, so that the gesture is one undoable change.
        if (_isGrouped && !sameRect(_groupBounds, _origGroupBounds)) {
            const QRectF final = _groupBounds;
            _groupBounds = _origGroupBounds;
            setGroupBounds(final);
        }
        if (!sameRect(_bounds, _origBounds)) {
            const QRectF final = _bounds;
            _bounds = _origBounds;
            setBounds(final);
        }
    }
    platform::NotificationCenter::defaultCenter().postNotification(RBStopBoundsManipulationNotification, this);
}

void RBGraphic::makeNaturalSize()
{
    QRectF natural = _bounds;
    if (natural.width() < natural.height())
        natural.setHeight(natural.width());
    else if (natural.width() > natural.height())
        natural.setWidth(natural.height());
    else
        return;
    setBounds(natural);
}

void RBGraphic::setXPosition(double x)
{
    const double dx = x - _bounds.x();
    QRectF moved = _bounds;
    moved.moveLeft(x);
    setBounds(moved);
    if (_isGrouped)
        setGroupBounds(_groupBounds.translated(dx, 0));
}

void RBGraphic::setYPosition(double y)
{
    const double dy = y - _bounds.y();
    QRectF moved = _bounds;
    moved.moveTop(y);
    setBounds(moved);
    if (_isGrouped)
        setGroupBounds(_groupBounds.translated(0, dy));
}

void RBGraphic::setWidth(double width)
{
    setBounds(QRectF(_bounds.topLeft(), QSizeF(width, _bounds.height())));
}

void RBGraphic::setHeight(double height)
{
    setBounds(QRectF(_bounds.topLeft(), QSizeF(_bounds.width(), height)));
}

// Rotation.

void RBGraphic::setRotation(double degrees)
{
    if (degrees != _rotationDegrees) {
        storeUndoably(_rotationDegrees, degrees, &RBGraphic::setRotation);
        didChange();
    }
    clearCachedImage();
}

void RBGraphic::setGroupRotation(double degrees)
{
    if (degrees != _groupRotationDegrees) {
        storeUndoably(_groupRotationDegrees, degrees, &RBGraphic::setGroupRotation);
        didChange();
    }
    clearCachedImage();
}

QPointF RBGraphic::rotatedPoint(const QPointF& point, bool groupOnly) const
{
    return rotatedPoint(point, groupOnly ? _groupBounds : _bounds, groupOnly);
}

QPointF RBGraphic::unrotatedPoint(const QPointF& point, bool groupOnly) const
{
    return unrotatedPoint(point, groupOnly ? _groupBounds : _bounds, groupOnly);
}

QPointF RBGraphic::rotatedPoint(const QPointF& point, const QRectF& bounds, bool groupOnly) const
{
    const double angle = _groupRotationDegrees + (groupOnly ? 0 : _rotationDegrees);
    if (angle == 0)
        return point;
    return turnAbout(bounds.center(), angle).transformPoint(point);
}

QPointF RBGraphic::unrotatedPoint(const QPointF& point, const QRectF& bounds, bool groupOnly) const
{
    const double angle = _groupRotationDegrees + (groupOnly ? 0 : _rotationDegrees);
    if (angle == 0)
        return point;
    return turnAbout(bounds.center(), -angle).transformPoint(point);
}

BezierPath RBGraphic::rotatedPathFromRect(const QRectF& rect, const std::optional<QPointF>& center) const
{
    if (_rotationDegrees == 0 && _groupRotationDegrees == 0)
        return BezierPath::bezierPathWithRect(rect);
    return turnedRectPath(rect, _rotationDegrees + _groupRotationDegrees, center.value_or(rect.center()));
}

// Painted areas.

QRectF RBGraphic::rotatedBounds() const
{
    return RBGraphic::rotatedDrawingBounds();
}

QRectF RBGraphic::rotatedDrawingBounds() const
{
    if (_rotationDegrees == 0 && _groupRotationDegrees == 0)
        return _bounds;
    // Every redraw asks each graphic; the turned outline is worked out again only
    // after the frame or the angle changed.
    const double angle = _rotationDegrees + _groupRotationDegrees;
    if (!_turnedFrame || !sameRect(_turnedFrame->bounds, _bounds) || _turnedFrame->angle != angle)
        _turnedFrame = TurnedFrame { _bounds, angle, rotatedPathFromRect(_bounds).bounds() };
    return _turnedFrame->turned;
}

QRectF RBGraphic::groupRotatedDrawingBounds() const
{
    if (_groupRotationDegrees == 0)
        return _groupBounds;
    return turnedRectPath(_groupBounds, _groupRotationDegrees, _groupBounds.center()).bounds();
}

namespace {

// What the stroke and the knobs add around the turned frame.
double drawingMargin(bool drawsStroke, double lineWidth)
{
    const double m = drawsStroke ? std::max(lineWidth / 2 + 1, 4.0) : 4.0;
    return m + 1;
}

}  // namespace

QRectF RBGraphic::drawingBounds() const
{
    return grownBy(rotatedDrawingBounds(), drawingMargin(drawsStroke(), _lineWidth));
}

QRectF RBGraphic::groupDrawingBounds() const
{
    return grownBy(groupRotatedDrawingBounds(), drawingMargin(drawsStroke(), _lineWidth));
}

QRectF RBGraphic::shadowDrawingBoundsWithHandles(bool withHandles) const
{
    // 1. The drawing bounds with knobs, or the turned frame with half the stroke.
    QRectF area;
    if (withHandles)
        area = drawingBounds();
    else
        area = drawsStroke() ? grownBy(rotatedDrawingBounds(), _lineWidth / 2) : rotatedDrawingBounds();

    // 2. The shadow reaches f = radius / 2 + height; the origin moves by half a point more.
    if (_shadowType == 1) {
        const double f = static_cast<double>(_shadowRadius / 2 + _shadowHeight);
        area = QRectF(area.x() - (f + 0.5), area.y() - (f + 0.5), area.width() + 2 * f, area.height() + 2 * f);
    }
    return area;
}

bool RBGraphic::hitTest(const QPointF& point, bool isSelected) const
{
    // 1. A knob of a selected graphic hits.
    if (isSelected && knobUnderPoint(point) != NoKnob)
        return true;

    // 2. Unturned: the outline, or the frame without one.
    if (_rotationDegrees == 0 && _groupRotationDegrees == 0) {
        std::optional<BezierPath> outline = shapeBezierPath();
        if (!outline)
            outline = bezierPath();
        return outline ? outline->containsPoint(point) : pointInRect(point, _bounds);
    }

    // 3. Turned: the turned frame.
    return rotatedPathFromRect(_bounds).containsPoint(point);
}

QRectF RBGraphic::roundRectToIntegerBoundaries(const QRectF& rect)
{
    const auto round = [](double v) { return std::floor(v + 0.5); };
    return QRectF(round(rect.x()), round(rect.y()), round(rect.width()), round(rect.height()));
}

QPointF RBGraphic::pinPoint(const QPointF& point, const QRectF& rect)
{
    return QPointF(std::clamp(point.x(), rect.left(), std::max(rect.left(), rect.right())),
                   std::clamp(point.y(), rect.top(), std::max(rect.top(), rect.bottom())));
}

// Drawing transform.

platform::GraphicsContext* RBGraphic::applyTransformForBounds(const QRectF& bounds, bool vFlip, bool hFlip,
                                                              double rotation)
{
    // 1. No transform is needed.
    if (!vFlip && !hFlip && rotation == 0)
        return nullptr;
    platform::GraphicsContext* context = platform::GraphicsContext::current();
    if (!context)
        return nullptr;

    // 2. The operation appended last acts first on a drawn point.
    context->saveGraphicsState();
    AffineTransform transform;
    const QPointF c = bounds.center();

    // 3. Reflection about the horizontal line through c.
    if (vFlip) {
        transform.scaleXBy(1, -1);
        transform.translateXBy(0, -2 * c.y());
    }
    // 4. Reflection about the vertical line through c.
    if (hFlip) {
        transform.scaleXBy(-1, 1);
        transform.translateXBy(-2 * c.x(), 0);
    }
    // 5. A single reflection reverses the sense of the turn.
    if (rotation != 0) {
        transform.translateXBy(c.x(), c.y());
        transform.rotateByDegrees(vFlip != hFlip ? -rotation : rotation);
        transform.translateXBy(-c.x(), -c.y());
    }

    // 6. The transform on the current context.
    context->concatTransform(transform);
    return context;
}

// Mirroring.

void RBGraphic::setFlippedHorizontally(bool flipped)
{
    // 1. Nothing to do for the same flag.
    if (flipped == _flippedHorizontally)
        return;
    storeUndoably(_flippedHorizontally, flipped, &RBGraphic::setFlippedHorizontally);

    // 2. The picture is mirrored inside the graphic's crop frame.
    if (!imageOfType(0).isNull()) {
        _fillImageFlippedHorizontally = !_fillImageFlippedHorizontally;
        _origCropImageBounds.moveLeft(2 * _origCropGraphicBounds.x() + _origCropGraphicBounds.width()
                                      - _origCropImageBounds.x() - _origCropImageBounds.width());
    }

    // 3. Redrawn from scratch.
    clearCachedImage();
    didChange();
}

void RBGraphic::setFlippedVertically(bool flipped)
{
    // 1. Nothing to do for the same flag.
    if (flipped == _flippedVertically)
        return;
    storeUndoably(_flippedVertically, flipped, &RBGraphic::setFlippedVertically);

    // 2. A fill picture and its crop follow the flip.
    if (!imageOfType(0).isNull()) {
        _fillImageFlippedVertically = !_fillImageFlippedVertically;
        _origCropImageBounds.moveTop(2 * _origCropGraphicBounds.y() + _origCropGraphicBounds.height()
                                     - _origCropImageBounds.y() - _origCropImageBounds.height());
    }

    // 3. Redrawn from scratch.
    clearCachedImage();
    didChange();
}

void RBGraphic::flipHorizontally()
{
    setFlippedHorizontally(!_flippedHorizontally);
}

void RBGraphic::flipVertically()
{
    setFlippedVertically(!_flippedVertically);
}
