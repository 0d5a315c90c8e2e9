/*
 * Computes the outlines of parametric shapes from their bounds and modifiers, and turns dragged
 * handles back into modifiers. The outlines start from bounds inset by a multiple of the stroke
 * width that differs between shapes, while the handle methods work on the full bounds. Drags go
 * through the clamping, undoable setters, so a handle pulled out of range stops at the limit. The
 * star and the gear note the position of their second handle while building the path, so that
 * point is as recent as the last outline.
 */
#include "labelora/model/RBParametricShapes.h"

#include "labelora/model/RBOutlineSupport.h"
#include "labelora/model/RBValueForms.h"

#include "platform/appkit/Document.h"

#include <cmath>
#include <numbers>

using platform::BezierPath;
using rboutline::Edges;
using rboutline::polygon;

namespace {

constexpr double pi = std::numbers::pi;

double radians(double degrees)
{
    return degrees * pi / 180;
}

// The point at angle t (radians, counter-clockwise on the page) and radius r around c.
QPointF polar(const QPointF& c, double t, double r)
{
    // y grows downwards on the page, hence the subtraction: an angle of pi/2 gives the point
    // straight above the centre.
    return { c.x() + r * std::cos(t), c.y() - r * std::sin(t) };
}

QPointF centerOf(const QRectF& r)
{
    return { r.x() + r.width() / 2, r.y() + r.height() / 2 };
}

double distance(const QPointF& a, const QPointF& b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

} // namespace

// ---- Polygon ----

RBPolygon::RBPolygon()
{
    initModifiers(5, 0);
}

std::shared_ptr<RBGraphic> RBPolygon::newInstance() const
{
    return std::make_shared<RBPolygon>();
}

std::optional<BezierPath> RBPolygon::bezierPathForStrokeWidth(double width) const
{
    const Edges r(insetBounds(width / 2));
    // 1. The step comes from the modifier itself, so a fractional count
    // leaves a longer closing edge.
    const int n = static_cast<int>(modifier1());
    const double step = 2 * pi / modifier1();
    // Half a step of offset makes the first edge a level base. With five corners the walk starts
    // at 126 degrees, lower left, and goes on to 54 degrees, lower right.
    const double a0 = pi / 2 + step / 2;
    // 2, 3. The sine is added: pi/2 points down.
    BezierPath path;
    for (int k = 0; k < n; ++k) {
        const double a = a0 - k * step;
        // Width and height scale separately, so in a frame that is not square the corners lie on
        // an ellipse.
        const QPointF vertex(r.midX + r.w / 2 * std::cos(a), r.midY + r.h / 2 * std::sin(a));
        if (k == 0)
            path.moveToPoint(vertex);
        else
            path.lineToPoint(vertex);
    }
    path.closePath();
    applyStroke(path);
    return path;
}

// ---- Star ----

RBStarPolygon::RBStarPolygon()
{
    // Eight tips, with the inner corners at half the outer radius, since the outline doubles the
    // second modifier.
    initModifiers(8, 0.25);
}

std::shared_ptr<RBGraphic> RBStarPolygon::newInstance() const
{
    return std::make_shared<RBStarPolygon>();
}

void RBStarPolygon::setAlternateShape(qint64 variant)
{
    RBModifiedShape::setAlternateShape(variant);
    // The preset gives five tips and an inner radius of 1.2 / pi, about 0.382 of the outer one,
    // very close to the proportion of a regular pentagram. Other variants leave the modifiers as
    // they are.
    if (variant == 1) {
        setModifier1(5);
        setModifier2(0.6 / pi);
    }
}

std::optional<BezierPath> RBStarPolygon::bezierPathForStrokeWidth(double width) const
{
    const QRectF inset = insetBounds(1.5 * width);
    const Edges e(inset);
    const QPointF c = centerOf(inset);
    // 1.
    const int n = static_cast<int>(modifier1());
    // The step uses the whole count, so 5.9 gives five even tips and a closed round. The count
    // must be at least 1 because it divides here.
    const double step = 2 * pi / n;
    const double r = std::min(e.w, e.h) / 2;
    const double inner = 2 * modifier2() * r;
    // 2.
    BezierPath path;
    path.moveToPoint(polar(c, pi / 2, r));
    // 3.
    for (int i = 1; i <= n; ++i) {
        // Each round adds the inner corner half a step before the tip and then the tip. With eight
        // tips the first round goes to 112.5 and 135 degrees, and the last ends on the starting
        // tip.
        const double t = pi / 2 + i * step;
        const QPointF corner = polar(c, t - step / 2, inner);
        // The last inner corner lies just to the right of the top tip and becomes the handle's
        // place.
        if (i == n)
            _modifierKnob2Point = corner;
        path.lineToPoint(corner);
        path.lineToPoint(polar(c, t, r));
    }
    // 4.
    path.setLineJoinStyle(platform::LineJoinStyle::Miter);
    path.closePath();
    applyStroke(path);
    return path;
}

int RBStarPolygon::moveModifierKnob(int knob, const QPointF& point, bool)
{
    // In a square frame 100 wide, a pointer 25 from the centre gives 0.25, which the outline turns
    // back into an inner radius of 25, apart from the inset.
    setModifier2(distance(point, centerOf(bounds())) / bounds().width());
    return knob;
}

// ---- Gear ----

RBGear::RBGear()
{
    initModifiers(5, 0.5);
}

std::shared_ptr<RBGraphic> RBGear::newInstance() const
{
    return std::make_shared<RBGear>();
}

std::optional<BezierPath> RBGear::bezierPathForStrokeWidth(double width) const
{
    const QRectF inset = insetBounds(width);
    const Edges e(inset);
    const QPointF c = centerOf(inset);
    // 1.
    const int n = static_cast<int>(modifier1());
    const double step = 2 * pi / n;
    // A tooth takes four equal parts of its step. With five teeth a part is 18 degrees, and the
    // first round visits 108 and 126 on the root circle, then 144 and 162 on the rim.
    const double q = step / 4;
    const double r = std::min(e.w, e.h) / 2;
    const double ri = modifier2() * r;
    // 2.
    BezierPath path;
    path.moveToPoint(polar(c, pi / 2, r));
    // 3. Each tooth: a flank down, a chord along the root, a flank up, a chord along the rim.
    for (int i = 1; i <= n; ++i) {
        const double t = pi / 2 + i * step;
        const QPointF root = polar(c, t - 3 * q, ri);
        if (i == n)
            _modifierKnob2Point = root;
        path.lineToPoint(root);
        path.lineToPoint(polar(c, t - 2 * q, ri));
        path.lineToPoint(polar(c, t - q, r));
        path.lineToPoint(polar(c, t, r));
    }
    // 4.
    path.closePath();
    applyStroke(path);
    return path;
}

int RBGear::moveModifierKnob(int knob, const QPointF& point, bool)
{
    // The factor 2 belongs here because the second modifier is a share of the radius: 25 from the
    // centre of a gear 100 wide gives 0.5, where the star would store 0.25.
    setModifier2(2 * distance(point, centerOf(bounds())) / bounds().width());
    return knob;
}

// ---- Wedge ----

RBWedge::RBWedge()
{
    // The first modifier sets where the arc starts and the second how far it sweeps. At 90 and 90
    // it runs from straight up to the right, the upper right quarter.
    initModifiers(90, 90);
}

std::shared_ptr<RBGraphic> RBWedge::newInstance() const
{
    return std::make_shared<RBWedge>();
}

std::optional<BezierPath> RBWedge::bezierPathForStrokeWidth(double width) const
{
    const QRectF inset = insetBounds(width);
    const Edges e(inset);
    const QPointF c = centerOf(inset);
    // Half the width while the frame is at most twice as wide as high.
    const double rho = e.h < e.w / 2 ? e.h / 2 : e.w / 2;
    // 1, 2.
    BezierPath path;
    // Starting at the centre gives the arc its first straight side; closing the path adds the
    // second.
    path.moveToPoint(c);
    path.setLineJoinStyle(platform::LineJoinStyle::Miter);
    // 3. Increasing angles with y down run clockwise on the page.
    path.appendBezierPathWithArcWithCenter(c, rho, -modifier1(), modifier2() - modifier1(), false);
    // 4.
    path.closePath();
    applyStroke(path);
    return path;
}

QPointF RBWedge::modifierKnob1Point() const
{
    const QRectF b = bounds();
    // The first handle sits at the middle of the arc's sweep. For 90 and 90 the angle is -45
    // degrees, which points to the upper right because y grows downwards.
    const double a = radians(modifier2() / 2 - modifier1());
    return centerOf(b) + b.width() / 2 * QPointF(std::cos(a), std::sin(a));
}

QPointF RBWedge::modifierKnob2Point() const
{
    const QRectF b = bounds();
    // The second handle lies in the direction of the arc's end, at a quarter of the width from the
    // centre, so it does not coincide with the first.
    const double a = radians(modifier2() - modifier1());
    return centerOf(b) + b.width() / 4 * QPointF(std::cos(a), std::sin(a));
}

// Measures clockwise from straight up, in degrees from 0 up to 360. Passing dx before the height
// is what puts zero at the top: a point to the right gives 90, one to the left -90 and so 270. A
// point on the centre gives 0.
double RBWedge::bearing(const QPointF& center, const QPointF& point)
{
    const double dx = point.x() - center.x();
    const double up = center.y() - point.y();
    if (dx == 0 && up == 0)
        return 0;
    double degrees = std::atan2(dx, up) * 180 / pi;
    if (degrees < 0)
        degrees += 360;
    return degrees;
}

int RBWedge::moveModifierKnob(int knob, const QPointF& point, bool)
{
    const double beta = bearing(centerOf(bounds()), point);
    if (knob == ModifierKnob1) {
        // The middle of the arc follows the pointer.
        double m1 = modifier2() / 2 + 450 - beta;
        // Bearings start at the top and the outline's angles at the right, which accounts for 90
        // of the 450; the remaining 360 is a full turn, removed again when the result is too
        // large. With a sweep of 90 and the pointer to the right, 45 + 450 - 90 = 405, which
        // centres the arc on the right.
        if (m1 > 450)
            m1 -= 360;
        setModifier1(m1);
    } else if (knob == ModifierKnob2) {
        // f is the bearing of the arc's start.
        const double f = 450 - modifier1();
        // The sweep is the clockwise way from the arc's start to the pointer. With the start at
        // 45, a pointer at 90 gives 45, and one at 30 goes almost all the way round to 345. A
        // start at the top needs no subtraction.
        if (f == 0 || f == 360)
            setModifier2(beta);
        else
            setModifier2(beta >= f ? beta - f : beta + 360 - f);
    }
    return knob;
}

// ---- Cross ----

RBCross::RBCross()
{
    initModifiers(0.5, 0);
}

std::shared_ptr<RBGraphic> RBCross::newInstance() const
{
    return std::make_shared<RBCross>();
}

std::optional<BezierPath> RBCross::bezierPathForStrokeWidth(double width) const
{
    const Edges r(insetBounds(width / 2));
    // The shorter side sets the thickness, so both arms are equally thick: 0.5 in a frame of 100
    // by 60 gives 30.
    const double t = modifier1() * std::min(r.w, r.h);
    const double a = r.midX - t / 2;
    const double b = a + t;
    const double c1 = r.midY - t / 2;
    const double d = c1 + t;
    BezierPath path = polygon({ { a, r.minY }, { b, r.minY }, { b, c1 }, { r.maxX, c1 }, { r.maxX, d },
        { b, d }, { b, r.maxY }, { a, r.maxY }, { a, d }, { r.minX, d }, { r.minX, c1 }, { a, c1 } });
    applyStroke(path);
    return path;
}

QPointF RBCross::modifierKnob1Point() const
{
    const Edges b(bounds());
    // The handle sits on the inner corner at the upper right, where the two arms meet.
    const double half = modifier1() * std::min(b.w, b.h) / 2;
    return { b.midX + half, b.midY - half };
}

int RBCross::moveModifierKnob(int knob, const QPointF& point, bool)
{
    const Edges b(bounds());
    // Only the horizontal distance from the middle counts. In a square 100 wide, 25 to the right
    // gives 0.5.
    setModifier1((point.x() - b.midX) / (b.w / 2));
    return knob;
}

// ---- Trapezoid ----

RBIsocelesTrapezoid::RBIsocelesTrapezoid()
{
    initModifiers(0.25, 0);
}

std::shared_ptr<RBGraphic> RBIsocelesTrapezoid::newInstance() const
{
    return std::make_shared<RBIsocelesTrapezoid>();
}

std::optional<BezierPath> RBIsocelesTrapezoid::bezierPathForStrokeWidth(double width) const
{
    const Edges r(insetBounds(width));
    // The indent applies at both ends of the top edge: 0.25 of a width of 100 leaves it running
    // from 25 to 75, and at 0.5 the top shrinks to a point.
    const double indent = modifier1() * r.w;
    BezierPath path = polygon(
        { { r.minX, r.maxY }, { r.maxX, r.maxY }, { r.maxX - indent, r.minY }, { r.minX + indent, r.minY } });
    applyStroke(path);
    return path;
}

QPointF RBIsocelesTrapezoid::modifierKnob1Point() const
{
    const Edges b(bounds());
    return { b.maxX - modifier1() * b.w, b.minY };
}

int RBIsocelesTrapezoid::moveModifierKnob(int knob, const QPointF& point, bool)
{
    const Edges b(bounds());
    // Inverts modifierKnob1Point, so the handle stays under the pointer horizontally until the
    // range limits it.
    setModifier1((b.maxX - point.x()) / b.w);
    return knob;
}

// ---- Arc-ended rectangle ----

RBArcEndRect::RBArcEndRect()
{
    initModifiers(0.25, 0);
}

std::shared_ptr<RBGraphic> RBArcEndRect::newInstance() const
{
    return std::make_shared<RBArcEndRect>();
}

std::optional<BezierPath> RBArcEndRect::bezierPathForStrokeWidth(double width) const
{
    const Edges e(insetBounds(width / 2));
    const double r = modifier1() * std::min(e.w, e.h);
    BezierPath path;
    path.moveToPoint({ e.minX + r, e.minY });
    path.lineToPoint({ e.maxX - r, e.minY });
    // The control points lie on the frame's edge but the curve does not reach it: its outermost
    // point stays a quarter of r inside, 5 for r = 20.
    path.curveToPoint({ e.maxX - r, e.maxY }, { e.maxX, e.midY - r }, { e.maxX, e.midY + r });
    path.lineToPoint({ e.minX + r, e.maxY });
    path.curveToPoint({ e.minX + r, e.minY }, { e.minX, e.midY + r }, { e.minX, e.midY - r });
    path.closePath();
    applyStroke(path);
    return path;
}

QPointF RBArcEndRect::modifierKnob1Point() const
{
    const Edges b(bounds());
    return { b.maxX - modifier1() * b.w, b.minY };
}

int RBArcEndRect::moveModifierKnob(int knob, const QPointF& point, bool)
{
    const Edges b(bounds());
    setModifier1((b.maxX - point.x()) / b.w);
    return knob;
}

// ---- Arrow head ----

RBArrowHead::RBArrowHead()
{
    initModifiers(0.25, 0);
}

std::shared_ptr<RBGraphic> RBArrowHead::newInstance() const
{
    return std::make_shared<RBArrowHead>();
}

std::shared_ptr<RBGraphic> RBArrowHead::copy() const
{
    std::shared_ptr<RBGraphic> g = RBModifiedShape::copy();
    // The base copy does not know the angle, so it is added here; the cast needs that copy to be
    // an RBArrowHead.
    static_cast<RBArrowHead*>(g.get())->setAngle(_angle);
    return g;
}

QVariantMap RBArrowHead::propertyListRepresentation() const
{
    QVariantMap d = RBModifiedShape::propertyListRepresentation();
    d.insert(QStringLiteral("ArrowHeadAngle"), QString::number(_angle));
    return d;
}

void RBArrowHead::loadPropertyListRepresentation(const QVariantMap& dictionary)
{
    RBModifiedShape::loadPropertyListRepresentation(dictionary);
    if (const std::optional<qint64> a = rbvalues::readInteger(dictionary, QStringLiteral("ArrowHeadAngle")))
        setAngle(*a);
}

std::optional<BezierPath> RBArrowHead::bezierPathForStrokeWidth(double width) const
{
    const Edges r(insetBounds(width));
    const double m1 = modifier1();
    BezierPath path;
    // The angle names the side the tip points to, and the modifier is the depth of the notch
    // measured from the opposite edge. At angle 0, height 100 and modifier 0.25 the notch lies 75
    // below the tip; a modifier of 0 leaves a plain triangle. An unknown angle beeps and yields an
    // empty path, not a missing one.
    switch (_angle) {
    case 0:
        path = polygon({ { r.minX, r.maxY }, { r.midX, r.minY }, { r.maxX, r.maxY },
            { r.midX, r.minY + (1 - m1) * r.h } });
        break;
    case 90:
        path = polygon({ { r.maxX, r.maxY }, { r.minX, r.midY }, { r.maxX, r.minY },
            { r.minX + (1 - m1) * r.w, r.midY } });
        break;
    case 180:
        path = polygon(
            { { r.minX, r.minY }, { r.midX, r.maxY }, { r.maxX, r.minY }, { r.midX, r.minY + m1 * r.h } });
        break;
    case 270:
        path = polygon(
            { { r.minX, r.minY }, { r.maxX, r.midY }, { r.minX, r.maxY }, { r.minX + m1 * r.w, r.midY } });
        break;
    default:
        platform::beep();
        break;
    }
    applyStroke(path);
    return path;
}

QPointF RBArrowHead::modifierKnob1Point() const
{
    const Edges b(bounds());
    const double m1 = modifier1();
    // Repeats the notch position of the outline on the full bounds. The four cases here, in the
    // outline and in moveModifierKnob must change together.
    switch (_angle) {
    case 0:
        return { b.midX, b.maxY - m1 * b.h };
    case 90:
        return { b.maxX - m1 * b.w, b.midY };
    case 180:
        return { b.midX, b.minY + m1 * b.h };
    case 270:
        return { b.minX + m1 * b.w, b.midY };
    default:
        return {};
    }
}

int RBArrowHead::moveModifierKnob(int knob, const QPointF& point, bool)
{
    const Edges b(bounds());
    // Measures from the edge opposite the tip towards the tip, so pulling the handle that way
    // deepens the notch for all four directions.
    switch (_angle) {
    case 0:
        setModifier1((b.maxY - point.y()) / b.h);
        break;
    case 90:
        setModifier1((b.maxX - point.x()) / b.w);
        break;
    case 180:
        setModifier1((point.y() - b.minY) / b.h);
        break;
    case 270:
        setModifier1((point.x() - b.minX) / b.w);
        break;
    default:
        setModifier1(0);
        break;
    }
    return knob;
}

void RBArrowHead::flipHorizontally()
{
    // Exchanges 90 and 270 and leaves an upright or inverted head alone. The field is written
    // directly, without an undo step from this method.
    _angle = rboutline::apexFlippedHorizontally(_angle);
}

void RBArrowHead::flipVertically()
{
    _angle = rboutline::apexFlippedVertically(_angle);
}

// ---- Block arrow ----

RBArrow::RBArrow()
{
    initModifiers(0.6, 0.3);
}

std::shared_ptr<RBGraphic> RBArrow::newInstance() const
{
    return std::make_shared<RBArrow>();
}

std::optional<BezierPath> RBArrow::bezierPathForStrokeWidth(double width) const
{
    const Edges r(insetBounds(width / 2));
    // The head begins at the first modifier's share of the width, and the shaft is inset by the
    // second's share of the height from top and bottom. A frame of 100 by 50 with the defaults
    // starts the head at 60 and leaves a shaft 20 thick.
    const double base = r.minX + modifier1() * r.w;
    const double inset = modifier2() * r.h;
    BezierPath path;
    if (alternateShape() == 0) {
        path = polygon({ { r.minX, r.minY + inset }, { base, r.minY + inset }, { base, r.minY },
            { r.maxX, r.midY }, { base, r.maxY }, { base, r.maxY - inset }, { r.minX, r.maxY - inset } });
    } else {
        // Other variants have a head at both ends. The left one mirrors the right, so 0.6 puts the
        // bases at 40 and 60; below 0.5 they would pass each other.
        const double leftBase = r.minX + (1 - modifier1()) * r.w;
        path = polygon({ { r.minX, r.midY }, { leftBase, r.minY }, { leftBase, r.minY + inset },
            { base, r.minY + inset }, { base, r.minY }, { r.maxX, r.midY }, { base, r.maxY },
            { base, r.maxY - inset }, { leftBase, r.maxY - inset }, { leftBase, r.maxY } });
    }
    applyStroke(path);
    return path;
}

QPointF RBArrow::modifierKnob1Point() const
{
    const Edges b(bounds());
    // The drawing mirrors the outline of a mirrored arrow; the handle follows it.
    const double x = flippedHorizontally() ? b.maxX - modifier1() * b.w : b.minX + modifier1() * b.w;
    return { x, b.minY + modifier2() * b.h };
}

int RBArrow::moveModifierKnob(int knob, const QPointF& point, bool)
{
    const Edges b(bounds());
    // Measures from the same side as modifierKnob1Point, so dragging a mirrored arrow moves the
    // handle with the pointer and not against it.
    setModifier1(flippedHorizontally() ? (b.maxX - point.x()) / b.w : (point.x() - b.minX) / b.w);
    setModifier2((point.y() - b.minY) / b.h);
    return knob;
}
