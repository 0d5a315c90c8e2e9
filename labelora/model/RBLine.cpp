/*
 * Models a straight segment by its bounds, an angle and a flag for which end comes first, rather
 * than by stored end points. startPoint derives the two ends from these; shapeBezierPath draws the
 * segment between them and arrow1Path places the heads on them. turnedPaths gathers line and heads
 * and applies the rotation, and its result serves rotatedBounds and hitTest, while
 * drawArrowsInView uses the unturned heads. The arrow setters register undo steps and are reused
 * by copying and loading; flipping and scaling write most fields directly.
 */
#include "labelora/model/RBLine.h"

#include "labelora/model/RBDrawingSupport.h"
#include "labelora/model/RBFiniteValues.h"
#include "labelora/model/RBOutlineSupport.h"
#include "labelora/model/RBValueForms.h"

#include "platform/appkit/Document.h"
#include "platform/graphics/AffineTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using platform::BezierPath;
using platform::BezierPathElement;
using rboutline::PointBox;
using rboutline::turnAbout;

RBLine::RBLine() = default;

std::shared_ptr<RBGraphic> RBLine::newInstance() const
{
    return std::make_shared<RBLine>();
}

// The cast is unchecked, so the base copy must hand back an RBLine. The setters compare with the
// values already in the copy and skip those that agree.
std::shared_ptr<RBGraphic> RBLine::copy() const
{
    const std::shared_ptr<RBGraphic> g = RBShape::copy();
    auto* line = static_cast<RBLine*>(g.get());
    line->setStartsAtLowerLeft(_startsAtLowerLeft);
    line->setAngle(_angle);
    line->setArrow1Type(_arrow1Type);
    line->setArrow2Type(_arrow2Type);
    line->setArrow1Size(_arrow1Size);
    line->setArrow2Size(_arrow2Size);
    return g;
}

// ---- Settings ----

void RBLine::setStartsAtLowerLeft(bool starts)
{
    if (starts == _startsAtLowerLeft)
        return;
    _startsAtLowerLeft = starts;
    didChange();
}

void RBLine::setArrow1Type(qint64 type)
{
    if (type == _arrow1Type)
        return;
    // The old value is captured before the field changes. Undoing calls this same setter, which
    // registers the opposite step in turn, so the change can be redone.
    registerUndo([old = _arrow1Type](RBGraphic& g) { static_cast<RBLine&>(g).setArrow1Type(old); });
    _arrow1Type = type;
    didChange();
}

void RBLine::setArrow2Type(qint64 type)
{
    if (type == _arrow2Type)
        return;
    registerUndo([old = _arrow2Type](RBGraphic& g) { static_cast<RBLine&>(g).setArrow2Type(old); });
    _arrow2Type = type;
    didChange();
}

void RBLine::setArrow1Size(double size)
{
    // The comparison is exact, so even a tiny difference counts as a change and gets its own undo
    // step.
    if (size == _arrow1Size)
        return;
    registerUndo([old = _arrow1Size](RBGraphic& g) { static_cast<RBLine&>(g).setArrow1Size(old); });
    _arrow1Size = size;
    didChange();
}

void RBLine::setArrow2Size(double size)
{
    if (size == _arrow2Size)
        return;
    registerUndo([old = _arrow2Size](RBGraphic& g) { static_cast<RBLine&>(g).setArrow2Size(old); });
    _arrow2Size = size;
    didChange();
}

// Writes the head sizes directly, bypassing their setters, so these two fields get no undo step or
// change notice here.
void RBLine::scaleOtherSettingsByFactor(double factor)
{
    RBShape::scaleOtherSettingsByFactor(factor);
    _arrow1Size *= factor;
    _arrow2Size *= factor;
}

// ---- Archive ----

QVariantMap RBLine::propertyListRepresentation() const
{
    // Numbers are stored as text. The sizes keep six decimals, so 0.1234567 comes back as
    // 0.123457.
    QVariantMap d = RBShape::propertyListRepresentation();
    d.insert(QStringLiteral("LineAngle"), QString::number(_angle));
    d.insert(QStringLiteral("LineStartsAtLowerLeft"), rbvalues::flagString(_startsAtLowerLeft));
    d.insert(QStringLiteral("LineArrow1Type"), QString::number(_arrow1Type));
    d.insert(QStringLiteral("LineArrow2Type"), QString::number(_arrow2Type));
    d.insert(QStringLiteral("LineArrow1Size"), QString::number(_arrow1Size, 'f', 6));
    d.insert(QStringLiteral("LineArrow2Size"), QString::number(_arrow2Size, 'f', 6));
    return d;
}

void RBLine::loadPropertyListRepresentation(const QVariantMap& dictionary)
{
    // An entry that yields no value leaves the field as it was. The angle is stored without a
    // range check; startPoint and knobMask each have a default branch for values outside the four.
    RBShape::loadPropertyListRepresentation(dictionary);
    if (const std::optional<qint64> v = rbvalues::readInteger(dictionary, QStringLiteral("LineAngle")))
        setAngle(*v);
    if (const std::optional<bool> v = rbvalues::readFlag(dictionary, QStringLiteral("LineStartsAtLowerLeft")))
        setStartsAtLowerLeft(*v);
    if (const std::optional<qint64> v = rbvalues::readInteger(dictionary, QStringLiteral("LineArrow1Type")))
        setArrow1Type(*v);
    if (const std::optional<qint64> v = rbvalues::readInteger(dictionary, QStringLiteral("LineArrow2Type")))
        setArrow2Type(*v);
    if (const std::optional<double> v
        = rbvalues::readFiniteReal(dictionary, QStringLiteral("LineArrow1Size")))
        setArrow1Size(*v);
    if (const std::optional<double> v
        = rbvalues::readFiniteReal(dictionary, QStringLiteral("LineArrow2Size")))
        setArrow2Size(*v);
}

// ---- Geometry ----

void RBLine::startPoint(QPointF* start, QPointF* end) const
{
    // The ends are first laid out from left to right, or from smaller to larger y for 90, and then
    // exchanged if the flag is off. With bounds (0, 0, 100, 20) and angle 0 the pair is (0, 10)
    // and (100, 10); the initial flag, false, makes the line start at (100, 10).
    const QRectF b = bounds();
    const double midX = b.x() + b.width() / 2;
    const double midY = b.y() + b.height() / 2;
    QPointF s, e;
    switch (_angle) {
    case 45:
        s = { b.left(), b.bottom() };
        e = { b.right(), b.top() };
        break;
    case 90:
        s = { midX, b.top() };
        e = { midX, b.bottom() };
        break;
    case 135:
        s = { b.left(), b.top() };
        e = { b.right(), b.bottom() };
        break;
    default:
        // A stored angle outside the four runs horizontally.
        s = { b.left(), midY };
        e = { b.right(), midY };
        break;
    }
    if (!_startsAtLowerLeft)
        std::swap(s, e);
    // Either pointer may be null when the caller needs just one end.
    if (start)
        *start = s;
    if (end)
        *end = e;
}

// Builds the segment as one move followed by one line. hitTest reads these two elements by index,
// so a change to their number or order must be carried over there.
std::optional<BezierPath> RBLine::shapeBezierPath() const
{
    QPointF start, end;
    startPoint(&start, &end);
    BezierPath path;
    path.moveToPoint(start);
    path.lineToPoint(end);
    applyStroke(path);
    return path;
}

// Draws the head unturned around the point and then rotates it, so the outlines below need just
// one orientation. Kinds that share an outline, such as 1 and 2, differ in the fill chosen by
// drawArrowsInView.
std::optional<BezierPath> RBLine::arrowPathForPoint(
    const QPointF& point, const QPointF& relativeTo, qint64 type, double size)
{
    // 1.
    if (type == 0)
        return std::nullopt;

    // 2. Built pointing towards +x in the square of side s centred on the point.
    const double px = point.x();
    const double py = point.y();
    const double s = size;
    // The square is centred on the point, so a tip at x0 + s lies half a head beyond it: with s =
    // 8 the tip is 4 past the end of the line.
    const double x0 = px - s / 2;
    const double y0 = py - s / 2;
    BezierPath path;
    switch (type) {
    case 1:
    case 2:
        path.moveToPoint({ x0, y0 });
        path.lineToPoint({ x0 + s, py });
        path.lineToPoint({ x0, y0 + s });
        path.closePath();
        break;
    case 3:
        path.moveToPoint({ x0, y0 });
        path.lineToPoint({ x0 + s, py });
        path.lineToPoint({ x0, y0 + s });
        // The fourth point pulls the back edge in by 30 percent of the side, 2.4 for a side of 8.
        path.lineToPoint({ x0 + 0.3 * s, py });
        path.closePath();
        break;
    case 4:
        // An open V with a shaft through its middle. It stays unclosed because it is stroked and
        // not filled.
        path.moveToPoint({ x0, y0 });
        path.lineToPoint({ x0 + s, py });
        path.lineToPoint({ x0, y0 + s });
        path.moveToPoint({ x0, py });
        path.lineToPoint({ x0 + s, py });
        break;
    case 5:
    case 6:
        path.appendBezierPathWithOvalInRect(QRectF(x0, y0, s, s));
        break;
    case 7:
    case 8:
        path.appendBezierPathWithRect(QRectF(x0, y0, s, s));
        break;
    case 9:
    case 10:
        path.moveToPoint({ px, y0 });
        path.lineToPoint({ x0 + s, py });
        path.lineToPoint({ px, y0 + s });
        path.lineToPoint({ x0, py });
        path.closePath();
        break;
    default:
        path.moveToPoint({ px, y0 });
        path.lineToPoint({ px, y0 + s });
        break;
    }

    // 3. Turned to point away from the other end.
    double theta = 3 * std::numbers::pi / 2;
    // Coinciding points have no direction, so the preset three quarter turn stays and the head
    // points towards smaller y. Otherwise the angle is brought into 0 to 2 pi: -pi/2 becomes 3
    // pi/2, the same direction.
    if (point != relativeTo) {
        theta = std::atan2(py - relativeTo.y(), px - relativeTo.x());
        if (theta < 0)
            theta += 2 * std::numbers::pi;
    }
    if (theta != 0) {
        platform::AffineTransform t;
        // The steps act on the path in reverse order: the point moves to the origin, the head
        // turns, and the point moves back. Without the two shifts the head would swing around the
        // origin.
        t.translateXBy(px, py);
        t.rotateByRadians(theta);
        t.translateXBy(-px, -py);
        path.transformUsingAffineTransform(t);
    }
    return path;
}

void RBLine::arrow1Path(std::optional<BezierPath>* arrow1, std::optional<BezierPath>* arrow2) const
{
    QPointF start, end;
    startPoint(&start, &end);
    // A head's side is its size times the stroke width plus 6, so a stroke of 2 at size 1 gives 8,
    // and a very thin line still gets a visible head. Both output pointers must be valid, as they
    // are written unconditionally.
    const double sw = strokeLineWidth();
    *arrow1 = arrowPathForPoint(end, start, _arrow1Type, _arrow1Size * (sw + 6));
    *arrow2 = arrowPathForPoint(start, end, _arrow2Type, _arrow2Size * (sw + 6));
    for (std::optional<BezierPath>* head : { arrow1, arrow2 })
        if (*head)
            (*head)->setLineWidth(sw);
}

void RBLine::turnedPaths(std::optional<BezierPath>* line, std::optional<BezierPath>* arrow1,
    std::optional<BezierPath>* arrow2) const
{
    *line = shapeBezierPath();
    arrow1Path(arrow1, arrow2);
    // The graphic's own turn and that of its group add up. At a sum of zero the paths are left as
    // built.
    const double degrees = rotation() + groupRotation();
    if (degrees == 0)
        return;
    // Line and heads share one pivot, which keeps the heads attached to the ends.
    const platform::AffineTransform t = turnAbout(bounds().center(), degrees);
    for (std::optional<BezierPath>* path : { line, arrow1, arrow2 })
        if (*path)
            (*path)->transformUsingAffineTransform(t);
}

void RBLine::drawArrowsInView(RBGraphicView*, bool drawShadow)
{
    // 1.
    if (_arrow1Type == 0 && _arrow2Type == 0)
        return;
    // 2.
    std::optional<BezierPath> heads[2];
    arrow1Path(&heads[0], &heads[1]);
    const qint64 types[2] = { _arrow1Type, _arrow2Type };
    // 3-5. Filled heads in the stroke colour or white; the V and the bar are not filled.
    if (drawShadow)
        startShadow();
    // The fills come before the outlines so that the strokes lie on top. Both fills share one
    // shadow span, whereas each outline below opens and closes its own.
    for (int i = 0; i < 2; ++i) {
        if (!heads[i] || types[i] == 4 || types[i] >= 11)
            continue;
        // Odd kinds up to 9 take the stroke colour; their even partners are filled white and look
        // hollow.
        const bool inStrokeColor
            = types[i] == 1 || types[i] == 3 || types[i] == 5 || types[i] == 7 || types[i] == 9;
        rbdrawing::fillPath(*heads[i], inStrokeColor ? strokeColor() : platform::Color::whiteColor());
    }
    if (drawShadow)
        stopShadow();
    // 6.
    for (const std::optional<BezierPath>& head : heads) {
        if (!head)
            continue;
        if (drawShadow)
            startShadow();
        rbdrawing::strokePath(*head, strokeColor());
        if (drawShadow)
            stopShadow();
    }
}

double RBLine::arrowMargin() const
{
    // The larger product counts, not the sum: sizes 1 and 3 at a stroke width of 2 give 6. An end
    // without a head adds nothing.
    double m = 0;
    if (_arrow1Type != 0)
        m = _arrow1Size * strokeLineWidth();
    if (_arrow2Type != 0)
        m = std::max(m, _arrow2Size * strokeLineWidth());
    return m;
}

QRectF RBLine::drawingBounds() const
{
    const double m = arrowMargin();
    return RBShape::drawingBounds().adjusted(-m, -m, m, m);
}

QRectF RBLine::shadowDrawingBoundsWithHandles(bool withHandles) const
{
    const double m = arrowMargin();
    return RBShape::shadowDrawingBoundsWithHandles(withHandles).adjusted(-m, -m, m, m);
}

// Encloses the turned line and heads, then gives a flat result some thickness so that the area is
// not degenerate.
QRectF RBLine::rotatedBounds() const
{
    // 1, 2.
    std::optional<BezierPath> line, heads[2];
    turnedPaths(&line, &heads[0], &heads[1]);
    // 3. The segment counts with its full length, also when it is flat.
    PointBox box;
    if (line) {
        for (int i = 0; i < line->elementCount(); ++i) {
            // Room for the three points of a curve element; moves and lines fill just the first.
            QPointF p[3];
            const BezierPathElement e = line->elementAtIndex(i, p);
            if (e == BezierPathElement::MoveTo || e == BezierPathElement::LineTo)
                box.add(p[0]);
            else if (e == BezierPathElement::CurveTo)
                box.add(line->bounds());
        }
    }
    for (const std::optional<BezierPath>& head : heads)
        if (head && !head->isEmpty())
            box.add(head->bounds());
    QRectF r = box.isEmpty() ? bounds() : box.rect();
    // 4.
    const double grow = std::max(strokeLineWidth() / 2, 10.0);
    // A horizontal line without heads and with a stroke of 4 grows by 10 on both sides and becomes
    // 20 high; from a stroke of 20 upwards half the stroke decides. A side that already has some
    // extent is left alone.
    if (r.width() <= 0)
        r.adjust(-grow, 0, grow, 0);
    if (r.height() <= 0)
        r.adjust(0, -grow, 0, grow);
    return r;
}

bool RBLine::hitTest(const QPointF& point, bool isSelected) const
{
    // 1.
    if (isSelected && knobUnderPoint(point) != NoKnob)
        return true;
    // 2, 3.
    std::optional<BezierPath> line, heads[2];
    // The paths are turned instead of the point, so the point is compared in the coordinates of
    // the drawn, rotated line.
    turnedPaths(&line, &heads[0], &heads[1]);
    if (!line || line->elementCount() < 2)
        return false;
    // 4.
    for (const std::optional<BezierPath>& head : heads)
        if (head && head->containsPoint(point))
            return true;
    // 5. Within the tolerance across the segment and between its ends.
    QPointF a[3], e[3];
    line->elementAtIndex(0, a);
    line->elementAtIndex(1, e);
    const QPointF d = e[0] - a[0];
    const double length = std::hypot(d.x(), d.y());
    // A line without length has no direction, and the division below would fail. Its heads have
    // already been tested.
    if (length == 0)
        return false;
    const QPointF u = d / length;
    const QPointF v = point - a[0];
    // t is the distance along the segment and q the remainder at right angles to it. For a line
    // from (0, 0) to (100, 0) with stroke 4 the tolerance is 4: (50, 3) gives t = 50 and 9 < 16, a
    // hit, while (50, 4) misses because the comparison is strict.
    const double t = v.x() * u.x() + v.y() * u.y();
    const QPointF q = v - t * u;
    const double tol = strokeLineWidth() / 2 + 2;
    return tol * tol > q.x() * q.x() + q.y() * q.y() && t / length >= 0 && t / length <= 1;
}

// ---- Knobs and flips ----

quint64 RBLine::knobMask() const
{
    if (isGrouped())
        return 0xFF;
    // Each known angle enables two of the eight bits: 3 and 4, 2 and 5, 1 and 6, or 0 and 7, so a
    // pair adds up to 7. An unknown angle beeps and enables none, although startPoint still lays
    // such a line out horizontally.
    switch (_angle) {
    case 0:
        return 0x18;
    case 45:
        return 0x24;
    case 90:
        return 0x42;
    case 135:
        return 0x81;
    default:
        platform::beep();
        return 0;
    }
}

void RBLine::flipHorizontally()
{
    // Mirroring a diagonal needs both changes. A 45 degree line starting at the lower left becomes
    // a 135 degree line whose flag is off, and so starts at the lower right.
    setStartsAtLowerLeft(!_startsAtLowerLeft);
    if (_angle == 45)
        _angle = 135;
    else if (_angle == 135)
        _angle = 45;
}

void RBLine::flipVertically()
{
    // The flag can stay for a diagonal: its left end remains on the left and merely moves between
    // bottom and top.
    if (_angle == 45)
        _angle = 135;
    else if (_angle == 135)
        _angle = 45;
}
