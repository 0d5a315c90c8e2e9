/*
 * Builds the outlines of the shapes that have a fixed form, from rectangle and circle to cloud,
 * speech bubble and triangles. Each outline method insets the bounds by an amount taken from the
 * stroke width, lays out points from the resulting edges, and hands the path to applyStroke before
 * returning it. The y axis grows downwards, so minY is the top edge. The two triangles also depend
 * on a stored quarter-turn angle, which picks the corners, is copied and saved with the shape, and
 * is all that a flip changes.
 */
#include "labelora/model/RBPlainShapes.h"

#include "labelora/model/RBOutlineSupport.h"
#include "labelora/model/RBValueForms.h"

#include "platform/appkit/Document.h"
#include "platform/graphics/AffineTransform.h"

#include <cmath>
#include <numbers>

using platform::BezierPath;

using rboutline::Edges;
using rboutline::polygon;

std::shared_ptr<RBGraphic> RBRectangle::newInstance() const
{
    return std::make_shared<RBRectangle>();
}

std::shared_ptr<RBGraphic> RBCircle::newInstance() const
{
    return std::make_shared<RBCircle>();
}

std::shared_ptr<RBGraphic> RBDiamond::newInstance() const
{
    return std::make_shared<RBDiamond>();
}

std::shared_ptr<RBGraphic> RBSemiCircle::newInstance() const
{
    return std::make_shared<RBSemiCircle>();
}

std::shared_ptr<RBGraphic> RBFlowDocument::newInstance() const
{
    return std::make_shared<RBFlowDocument>();
}

std::shared_ptr<RBGraphic> RBStar::newInstance() const
{
    return std::make_shared<RBStar>();
}

std::shared_ptr<RBGraphic> RBCloud::newInstance() const
{
    return std::make_shared<RBCloud>();
}

std::shared_ptr<RBGraphic> RBSpeechBubble::newInstance() const
{
    return std::make_shared<RBSpeechBubble>();
}

std::shared_ptr<RBGraphic> RBTriangle::newInstance() const
{
    return std::make_shared<RBTriangle>();
}

std::shared_ptr<RBGraphic> RBRightTriangle::newInstance() const
{
    return std::make_shared<RBRightTriangle>();
}

// ---- Rectangle, circle, diamond ----

std::optional<BezierPath> RBRectangle::bezierPathForStrokeWidth(double width) const
{
    BezierPath path = BezierPath::bezierPathWithRect(insetBounds(width / 2));
    applyStroke(path);
    return path;
}

std::optional<BezierPath> RBCircle::bezierPathForStrokeWidth(double width) const
{
    BezierPath path = BezierPath::bezierPathWithOvalInRect(insetBounds(width / 2));
    applyStroke(path);
    return path;
}

QRectF RBCircle::rotatedBounds() const
{
    // The two angles are tested one by one, so 30 and -30 still go through the path although their
    // sum is 0.
    if (rotation() == 0 && groupRotation() == 0)
        return bounds();
    std::optional<BezierPath> path = shapeBezierPath();
    if (!path)
        return bounds();
    // The outline itself is turned, not the corners of the bounds: an oval never reaches those
    // corners, so turning them would give too large a box.
    path->transformUsingAffineTransform(
        rboutline::turnAbout(bounds().center(), rotation() + groupRotation()));
    return path->bounds();
}

std::optional<BezierPath> RBDiamond::bezierPathForStrokeWidth(double width) const
{
    const Edges r(insetBounds(width / 2));
    BezierPath path = polygon({{r.midX, r.minY}, {r.maxX, r.midY}, {r.midX, r.maxY}, {r.minX, r.midY}});
    applyStroke(path);
    return path;
}

// ---- Semicircle and flow document ----

std::optional<BezierPath> RBSemiCircle::bezierPathForStrokeWidth(double width) const
{
    const Edges r(insetBounds(width / 2));
    BezierPath path;
    path.moveToPoint({r.minX, r.maxY});
    // At its middle the curve takes 1/4 of the end height and 3/4 of the control height. With h =
    // 90, measured from the top, that is 90/4 - 30 * 3/4 = 0, exactly the top edge.
    path.lineToPoint({r.maxX, r.maxY});
    // Controls h/3 above the top make the curve's highest point touch it.
    path.curveToPoint({r.minX, r.maxY}, {r.maxX, r.minY - r.h / 3}, {r.minX, r.minY - r.h / 3});
    path.closePath();
    applyStroke(path);
    return path;
}

// Makes the width twice the height by shrinking whichever side is too long, never growing one: 100
// x 80 becomes 100 x 50, and 100 x 30 becomes 60 x 30. The top left corner stays put, and bounds
// already in proportion are not set again.
void RBSemiCircle::makeNaturalSize()
{
    QRectF b = bounds();
    if (b.height() > b.width() / 2)
        b.setHeight(b.width() / 2);
    else if (b.height() < b.width() / 2)
        b.setWidth(b.height() * 2);
    else
        return;
    setBounds(b);
}

std::optional<BezierPath> RBFlowDocument::bezierPathForStrokeWidth(double width) const
{
    const Edges r(insetBounds(width / 2));
    BezierPath path;
    path.moveToPoint({r.minX, r.minY});
    path.lineToPoint({r.maxX, r.minY});
    path.lineToPoint({r.maxX, r.maxY - r.h / 4});
    // One control above and one below the end points bend the lower edge into a wave. The second
    // control lies h/8 below the bottom, but the curve stays inside: with h = 80 it comes no
    // nearer than about 4 to the bottom edge, near t = 0.8.
    path.curveToPoint({r.minX, r.maxY - r.h / 8}, {r.midX, r.maxY - r.h / 3}, {r.midX, r.maxY + r.h / 8});
    path.closePath();
    applyStroke(path);
    return path;
}

// ---- Star and cloud ----

std::optional<BezierPath> RBStar::bezierPathForStrokeWidth(double width) const
{
    const Edges r(insetBounds(width / 2));
    // As y grows downwards, degrees run clockwise from the right and 270 is the top point. Scaling
    // x and y separately fits the star to an ellipse when the bounds are not square.
    const auto corner = [&r](double degrees) {
        const double t = degrees * std::numbers::pi / 180;
        return QPointF(r.midX + r.w / 2 * std::cos(t), r.midY + r.h / 2 * std::sin(t));
    };
    // Every second corner of the pentagon: the edges cross.
    BezierPath path = polygon({corner(342), corner(198), corner(54), corner(270), corner(126)});
    applyStroke(path);
    return path;
}

std::optional<BezierPath> RBCloud::bezierPathForStrokeWidth(double width) const
{
    const Edges r(insetBounds(width / 2));
    const double w = r.w;
    const double h = r.h;
    BezierPath path;
    // The six curves meet at points inside the bounds, while their controls lie further out and
    // pull the bulges towards the edges. The last curve has to end on this start point, or
    // closePath would add a straight edge.
    path.moveToPoint({r.minX + w / 8, r.midY});
    path.curveToPoint({r.minX + w / 3, r.minY + h / 8}, {r.minX, r.midY - 5}, {r.minX, r.minY});
    path.curveToPoint({r.minX + 0.66 * w, r.minY + h / 8}, {r.minX + 0.375 * w, r.minY},
                      {r.minX + 0.625 * w, r.minY});
    path.curveToPoint({r.maxX - w / 8, r.midY - h / 16}, {r.maxX - w / 8, r.minY}, {r.maxX, r.midY - h / 8});
    path.curveToPoint({r.maxX - w / 4, r.maxY - h / 8}, {r.maxX, r.midY + w / 16}, {r.maxX, r.maxY - h / 16});
    path.curveToPoint({r.minX + 0.4375 * w, r.maxY - h / 8}, {r.maxX - w / 3, r.maxY}, {r.midX, r.maxY});
    path.curveToPoint({r.minX + w / 8, r.midY}, {r.minX + w / 4, r.maxY}, {r.minX, r.maxY - h / 3});
    path.closePath();
    applyStroke(path);
    return path;
}

// ---- Speech bubble ----

BezierPath RBSpeechBubble::leftSpeechBubbleAroundRect(const QRectF& r, bool flipped)
{
    // Room around the content: 1 at each side, 3 above and below. With the radius of 9 added, the
    // left edge lies 10 outside the given rectangle.
    const Edges q(QRectF(r.x() - 1, r.y() - 3, r.width() + 2, r.height() + 6));
    const double x0 = q.minX;
    const double x1 = q.maxX;
    // e carries the tail, d is the opposite edge; s points from e into the body.
    const double s = flipped ? 1 : -1;
    const double e = flipped ? q.minY : q.maxY;
    const double d = flipped ? q.maxY : q.minY;

    BezierPath path;
    path.moveToPoint({x0, e + 9 * s});
    path.appendBezierPathWithArcFromPoint({x0, e}, {x0 - 9, e}, 9);
    path.lineToPoint({x0 - 9, d});
    path.appendBezierPathWithArcFromPoint({x0, d}, {x0, d - 9 * s}, 9);
    path.lineToPoint({x1, d - 9 * s});
    path.appendBezierPathWithArcFromPoint({x1, d}, {x1 + 9, d}, 9);
    path.lineToPoint({x1 + 9, e});
    path.appendBezierPathWithArcWithCenter({x1, e}, 9, 0, 298, true);
    // Relative to where the arc stops, so changing the arc's radius or its end angle also moves
    // the tip of the tail. The next curve ends at an absolute point.
    path.relativeCurveToPoint({7.5, 8.5 * s}, {-1, 4 * s}, {7.5, 8.5 * s});
    path.curveToPoint({x1 - 5, e + 9 * s}, {x1 + 2.5, e + 18 * s}, {x1 - 5, e + 9 * s});
    // The tail ends at the same height as the first point, e + 9 * s, so closing draws a level
    // edge.
    path.closePath();
    return path;
}

std::optional<BezierPath> RBSpeechBubble::bezierPathForStrokeWidth(double width) const
{
    BezierPath path = leftSpeechBubbleAroundRect(insetBounds(width / 2), false);
    applyStroke(path);
    return path;
}

// ---- Triangles ----

std::shared_ptr<RBGraphic> RBQuarterTurnShape::copy() const
{
    // The cast below needs the copy to be a quarter-turn shape too, so a new subclass must supply
    // a newInstance of its own type, as the triangles do.
    std::shared_ptr<RBGraphic> g = RBShape::copy();
    static_cast<RBQuarterTurnShape*>(g.get())->setAngle(_angle);
    return g;
}

QVariantMap RBQuarterTurnShape::propertyListRepresentation() const
{
    QVariantMap d = RBShape::propertyListRepresentation();
    // Written as text, so 90 is saved as "90". Loading reads it back under the same angleKey().
    d.insert(angleKey(), QString::number(_angle));
    return d;
}

void RBQuarterTurnShape::loadPropertyListRepresentation(const QVariantMap& dictionary)
{
    RBShape::loadPropertyListRepresentation(dictionary);
    // Without a readable integer the angle stays as it was. The value is not checked against the
    // quarter turns; the outline methods deal with others in their default case.
    if (const std::optional<qint64> a = rbvalues::readInteger(dictionary, angleKey()))
        setAngle(*a);
}

std::optional<BezierPath> RBTriangle::bezierPathForStrokeWidth(double width) const
{
    // Inset by the full width so the pointed corners stay inside.
    const Edges r(insetBounds(width));
    BezierPath path;
    // The angle tells where the apex points, counter-clockwise: 0 up, 90 left, 180 down, 270
    // right.
    switch (_angle) {
    case 0:
        path = polygon({{r.minX, r.maxY}, {r.midX, r.minY}, {r.maxX, r.maxY}});
        break;
    case 90:
        path = polygon({{r.maxX, r.maxY}, {r.minX, r.midY}, {r.maxX, r.minY}});
        break;
    case 180:
        path = polygon({{r.minX, r.minY}, {r.midX, r.maxY}, {r.maxX, r.minY}});
        break;
    case 270:
        path = polygon({{r.minX, r.minY}, {r.maxX, r.midY}, {r.minX, r.maxY}});
        break;
    default:
        // For any other angle the path stays empty, yet it is still stroked and returned, so
        // callers get an empty path and not an empty optional.
        platform::beep();
        break;
    }
    applyStroke(path);
    return path;
}

void RBTriangle::flipHorizontally()
{
    // No points are mirrored here; the new angle makes the next outline pick another case.
    _angle = rboutline::apexFlippedHorizontally(_angle);
}

void RBTriangle::flipVertically()
{
    _angle = rboutline::apexFlippedVertically(_angle);
}

std::optional<BezierPath> RBRightTriangle::bezierPathForStrokeWidth(double width) const
{
    const Edges r(insetBounds(width / 2));
    BezierPath path;
    // The angle names the corner holding the right angle: 0 bottom right, 90 top right, 180 bottom
    // left, 270 top left. These are not successive turns, so the apex rules of RBTriangle do not
    // apply.
    switch (_angle) {
    case 0:
        path = polygon({{r.minX, r.maxY}, {r.maxX, r.maxY}, {r.maxX, r.minY}});
        break;
    case 90:
        path = polygon({{r.minX, r.minY}, {r.maxX, r.minY}, {r.maxX, r.maxY}});
        break;
    case 180:
        path = polygon({{r.minX, r.minY}, {r.minX, r.maxY}, {r.maxX, r.maxY}});
        break;
    case 270:
        path = polygon({{r.minX, r.maxY}, {r.minX, r.minY}, {r.maxX, r.minY}});
        break;
    default:
        platform::beep();
        break;
    }
    applyStroke(path);
    return path;
}

void RBRightTriangle::flipHorizontally()
{
    // Swaps left and right corners at the same height: bottom right (0) with bottom left (180),
    // top right (90) with top left (270). Other angles are left alone.
    switch (_angle) {
    case 0: _angle = 180; break;
    case 180: _angle = 0; break;
    case 90: _angle = 270; break;
    case 270: _angle = 90; break;
    default: break;
    }
}

void RBRightTriangle::flipVertically()
{
    // Swaps top and bottom on the same side: 0 with 90 on the right, 180 with 270 on the left. The
    // pairs must match the corners drawn in bezierPathForStrokeWidth.
    switch (_angle) {
    case 0: _angle = 90; break;
    case 90: _angle = 0; break;
    case 180: _angle = 270; break;
    case 270: _angle = 180; break;
    default: break;
    }
}
