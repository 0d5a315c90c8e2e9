// RBGraphic knobs: knob masks and positions, finding the knob under a point,
// drawing the knobs of a selected graphic and the drag-target highlight.
#include "labelora/model/RBGraphic.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/GraphicsStateGuard.h"
#include "platform/graphics/ImageResources.h"

#include <QPainter>

namespace {

bool hasKnob(quint64 mask, int knob)
{
    return (mask & RBGraphic::knobBit(knob)) != 0;
}

// A square of side 2 * half centred on center, grown by margin on every side.
QRectF knobSquare(const QPointF& center, double half, double margin)
{
    // Both half and margin are measured from the centre, so a half of 4 with a margin of 1 gives a
    // side of 10.
    const double side = 2 * (half + margin);
    return QRectF(center.x() - half - margin, center.y() - half - margin, side, side);
}

}  // namespace

// All three values share the low bits 0xFF. Type 1 adds the single bit 0x800, and type 2 adds
// 0x7800, four neighbouring bits that start at the same one. Drawing and hit testing both ask this
// mask, so a bit left out here takes its knob away from both.
quint64 RBGraphic::knobMask() const
{
    switch (_effectLocationKnobType) {
    case 1:
        return 0x8FF;
    case 2:
        return 0x78FF;
    default:
        return 0xFF;
    }
}

// The point is not yet turned: callers pass it through rotatedPoint with the same frame. A knob
// outside the eight cases gives (0, 0), which looks like a real position, so the knob has to be
// checked beforehand.
QPointF RBGraphic::resizeKnobPoint(int knob, const QRectF& frame)
{
    const double midX = frame.center().x();
    const double midY = frame.center().y();
    switch (knob) {
    case UpperLeftKnob:
        return {frame.left(), frame.top()};
    case UpperMiddleKnob:
        return {midX, frame.top()};
    case UpperRightKnob:
        return {frame.right(), frame.top()};
    case MiddleLeftKnob:
        return {frame.left(), midY};
    case MiddleRightKnob:
        return {frame.right(), midY};
    case LowerLeftKnob:
        return {frame.left(), frame.bottom()};
    case LowerMiddleKnob:
        return {midX, frame.bottom()};
    case LowerRightKnob:
        return {frame.right(), frame.bottom()};
    default:
        return {};
    }
}

// The first square that contains the point wins, so the order of the tests decides between
// overlapping knobs: modifier, then effect location, then resize. A graphic with _isGrouped set is
// tested for resize knobs only, matching what drawHandlesInView shows for it.
int RBGraphic::knobUnderPoint(const QPointF& point) const
{
    const double z = _zoomFactor;
    const quint64 mask = knobMask() & 0xFFFF;
    // The first member of a group shows the group's knobs.
    const bool groupFrame = _groupedChildrenCount != 0;
    const QRectF frame = groupFrame ? _groupBounds : _bounds;
    // Only the knob's position is rotated; its square stays upright, as the knob images do.
    // Dividing by the zoom keeps the target constant on screen: at zoom 2 a half of 4 / 2 and a
    // margin of 1 / 2 give a side of 5, which covers 10 on screen.
    const auto hit = [&](const QPointF& knobPoint, double half) {
        return pointInRect(point, knobSquare(rotatedPoint(knobPoint, frame, groupFrame), half, 1 / z));
    };

    // 1. Modifier knobs.
    if (!_isGrouped) {
        if (hasKnob(mask, ModifierKnob1) && hit(modifierKnob1Point(), 4 / z))
            return ModifierKnob1;
        if (hasKnob(mask, ModifierKnob2) && hit(modifierKnob2Point(), 4 / z))
            return ModifierKnob2;
    }

    // 2. Effect location knobs, before the corners they may cover.
    if (!_isGrouped) {
        // Effect location knobs get a larger target than the others. At zoom 1 with the margin,
        // type 1 reaches 10.5 to each side of its point and type 2 reaches 9, against 5 for a
        // resize knob.
        const double e = (_effectLocationKnobType == 1 ? 9.5 : 8) / z;
        for (int i = 0; i < 4; ++i) {
            const int knob = EffectLocationKnob0 + i;
            if (hasKnob(mask, knob) && hit(effectLocationKnobPointForIndex(i), e))
                return knob;
        }
    }

    // 3. Resize knobs; the lock is the canvas's business.
    for (int knob = UpperLeftKnob; knob <= LowerRightKnob; ++knob) {
        if (hasKnob(mask, knob) && hit(resizeKnobPoint(knob, frame), 4 / z))
            return knob;
    }

    // 4. No knob there.
    return NoKnob;
}

// Gives the knob that takes over when a drag crosses the opposite edge or the graphic is mirrored.
// The tables are indexed by knob - 1 and rely on the numbers 1 to 8 running row by row:
// horizontally 1 becomes 3 and 4 becomes 5, vertically 1 becomes 6, while middle knobs on the
// mirror axis map to themselves. Flipping twice returns the same knob.
int RBGraphic::flipKnob(int knob, bool horizontal)
{
    static constexpr int horizontally[] = {3, 2, 1, 5, 4, 8, 7, 6};
    static constexpr int vertically[] = {6, 7, 8, 4, 5, 1, 2, 3};
    if (knob < UpperLeftKnob || knob > LowerRightKnob)
        return NoKnob;
    return horizontal ? horizontally[knob - 1] : vertically[knob - 1];
}

void RBGraphic::drawHandlesInView(RBGraphicView* view)
{
    // 1. Nothing while the bounds are being dragged.
    if (isManipulatingBounds())
        return;

    const double z = _zoomFactor;

    // 2. A drag target shows its outline once instead of its knobs.
    if (_isDragTarget) {
        // A non-null result means a graphics state is waiting to be restored, so no return may be
        // placed between here and the restore below.
        platform::GraphicsContext* turned =
            applyTransformForBounds(_bounds, false, false, _rotationDegrees + _groupRotationDegrees);
        // bezierPathForStrokeWidth is called with the graphic's own dashes cleared, and they are
        // put back at once. The fields are written directly, so this temporary change records no
        // undo here.
        const std::array<double, 4> dashPattern = _lineDashPattern;
        const qint64 dashCount = _lineDashCount;
        _lineDashPattern = {0, 0, 0, 0};
        _lineDashCount = 0;
        std::optional<platform::BezierPath> outline = bezierPathForStrokeWidth(3 / z);
        _lineDashPattern = dashPattern;
        _lineDashCount = dashCount;
        if (!outline)
            outline = platform::BezierPath::bezierPathWithRect(_bounds);
        // The width is divided by the zoom to stay 3 on screen. It is set here so that the
        // fallback rectangle gets it as well.
        outline->setLineWidth(3 / z);
        if (platform::GraphicsContext* context = platform::GraphicsContext::current())
            outline->stroke(*context->painter(), platform::Color::alternateSelectedControlColor()->toQColor());
        // Clearing the flag makes the highlight last for one drawing; whoever tracks the drag has
        // to set it again for the next one.
        _isDragTarget = false;
        if (turned)
            turned->restoreGraphicsState();
        return;
    }

    // 3. The frame: the group's while grouped, else the graphic's own.
    const bool groupFrame = _groupedChildrenCount != 0;
    const QRectF frame = groupFrame ? _groupBounds : _bounds;
    const bool locked = _locked;
    const quint64 mask = knobMask();
    const bool perspective = _effectLocationKnobType == 2;
    // The same frame and rotation as in knobUnderPoint; if the two differed, knobs would be drawn
    // away from where they react.
    const auto turned = [&](const QPointF& p) { return rotatedPoint(p, frame, groupFrame); };

    // 4. A locked graphic shows its top-right knob only.
    const auto drawResizeKnob = [&](int knob, bool shown) {
        if (hasKnob(mask, knob) && shown)
            drawHandleAtPoint(turned(resizeKnobPoint(knob, frame)), view);
    };
    // In perspective mode the four corner resize knobs are held back, because the perspective
    // handles belong to the corners; the middle ones remain. A graphic that is both locked and in
    // perspective mode therefore shows no resize knob at all.
    drawResizeKnob(UpperLeftKnob, !perspective && !locked);
    drawResizeKnob(UpperMiddleKnob, !locked);
    drawResizeKnob(UpperRightKnob, !perspective);
    drawResizeKnob(MiddleLeftKnob, !locked);
    drawResizeKnob(MiddleRightKnob, !locked);
    drawResizeKnob(LowerLeftKnob, !locked && !perspective);
    drawResizeKnob(LowerMiddleKnob, !locked);
    drawResizeKnob(LowerRightKnob, !locked && !perspective);

    // 5. Locked and grouped graphics show no other handles.
    if (locked || _isGrouped)
        return;

    // 6. The modifier handles.
    if (hasKnob(mask, ModifierKnob1))
        drawModifierHandleAtPoint(turned(modifierKnob1Point()), view);
    if (hasKnob(mask, ModifierKnob2))
        drawModifierHandleAtPoint(turned(modifierKnob2Point()), view);

    // 7. The effect location handles.
    for (int i = 0; i < 4; ++i) {
        if (hasKnob(mask, EffectLocationKnob0 + i))
            drawEffectLocationHandleAtPoint(turned(effectLocationKnobPointForIndex(i)), i, view);
    }
}

// Knob images keep their size on screen whatever the zoom; lowerLeft is the
// corner of the image that lies lowest on screen.
void RBGraphic::compositeKnobImage(const QString& name, const QPointF& lowerLeft) const
{
    platform::GraphicsContext* context = platform::GraphicsContext::current();
    if (!context)
        return;
    // Asking for the image at the device's pixel ratio keeps knobs sharp on dense screens. An
    // image that cannot be found is simply not drawn.
    const QImage image = platform::imageNamed(name, context->painter()->device()->devicePixelRatioF());
    if (image.isNull())
        return;
    const QSizeF size = image.deviceIndependentSize() * context->baseScale();
    // The corner must be mapped to device space before the transform is reset below. After the
    // reset neither zoom nor rotation reaches the image, and the guard brings the old transform
    // back on return.
    const QPointF corner = context->currentTransform().transformPoint(lowerLeft);
    platform::GraphicsStateGuard guard(context);
    context->setCurrentTransform(platform::AffineTransform());
    // Device y grows downwards, so the top edge is the lowest corner minus the height: a corner at
    // y 100 with a height of 16 starts at 84.
    context->drawImage(image, QRectF(QPointF(corner.x(), corner.y() - size.height()), size), {},
                       platform::CompositingOperation::SourceOver, 1.0);
}

void RBGraphic::drawHandleAtPoint(const QPointF& point, RBGraphicView* view)
{
    const double z = _zoomFactor;
    // The lock takes precedence over membership in a group when both are set.
    const QString name = _locked       ? QStringLiteral("KnobLocked")
                         : _isGrouped ? QStringLiteral("KnobGroup")
                                      : QStringLiteral("Knob");
    // The shift of 4 screen units left and down centres an 8 by 8 image on the point; it is
    // divided by the zoom because the point is in graphic coordinates.
    compositeKnobImage(name, QPointF(point.x() - 4 / z, point.y() + 4 / z));
}

void RBGraphic::drawModifierHandleAtPoint(const QPointF& point, RBGraphicView* view)
{
    const double z = _zoomFactor;
    compositeKnobImage(QStringLiteral("Knob1"), QPointF(point.x() - 4 / z, point.y() + 4 / z));
}

void RBGraphic::drawEffectLocationHandleAtPoint(const QPointF& point, int knobIndex, RBGraphicView* view)
{
    const double z = _zoomFactor;
    if (_effectLocationKnobType == 1) {
        compositeKnobImage(QStringLiteral("EffectLocationKnob"),
                           QPointF(point.x() - 14.5 / z, point.y() + 14.5 / z));
        return;
    }
    if (_effectLocationKnobType != 2)
        return;

    // Perspective corners sit nudged towards the inside of the quadrilateral.
    struct Corner {
        const char* image;
        double dx, dy;
    };
    // Indexed by knobIndex, so the order has to match effectLocationKnobPointForIndex: upper left,
    // upper right, lower left, lower right.
    static constexpr Corner corners[] = {
        {"PerspectiveKnobUpperLeft", 4, 5},
        {"PerspectiveKnobUpperRight", -4, 5},
        {"PerspectiveKnobLowerLeft", 4, -4},
        {"PerspectiveKnobLowerRight", -4, -4},
    };
    if (knobIndex < 0 || knobIndex > 3)
        return;
    const Corner& corner = corners[knobIndex];
    // The 11 leads from the image's centre to its lower left corner, the nudge is added to that.
    // For the upper left corner at zoom 2 the image starts 3.5 left of the point and 8 below it.
    compositeKnobImage(QString::fromLatin1(corner.image),
                       QPointF(point.x() + corner.dx / z - 11 / z, point.y() + corner.dy / z + 11 / z));
}
