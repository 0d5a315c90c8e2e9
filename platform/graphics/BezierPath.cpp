/*
 * Builds paths of moves, lines, cubic curves and closes, and measures, hit-tests, transforms,
 * flattens, reverses and draws them. Shapes and arcs are put together from the basic move, line,
 * curve and close methods, which keep the element list in step with two further fields: the start
 * of the current subpath and whether it is closed. An element stores where it goes but not where
 * it began, so the queries carry the current point along as they walk the list. The cubic helpers
 * at the top serve the bounds, the hit test and the flattening.
 */
#include "platform/graphics/BezierPath.h"

#include "platform/graphics/AffineTransform.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

constexpr double kPi = std::numbers::pi;
// Control-point distance of a quarter ellipse, as a fraction of its radius.
constexpr double kQuarterKappa = 0.5522847498307936;

// A curve complete with its start p0, which a stored CurveTo element lacks; callers fill it in
// from the current point.
struct Cubic {
    QPointF p0, p1, p2, p3;
};

QPointF pointOnCubic(const Cubic& c, double t)
{
    const double u = 1.0 - t;
    // The four weights add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
    return u * u * u * c.p0 + 3 * u * u * t * c.p1 + 3 * u * t * t * c.p2 + t * t * t * c.p3;
}

// De Casteljau's construction: interpolating repeatedly at t yields the control points of two
// curves that together trace c and share the point mid. For coordinates 0, 0, 1, 1 and t = 0.5 the
// left part is 0, 0, 0.25, 0.5. left is written before c.p3 is read for right, so left must not be
// the same object as c.
void splitCubic(const Cubic& c, double t, Cubic& left, Cubic& right)
{
    const QPointF a = c.p0 + (c.p1 - c.p0) * t;
    const QPointF b = c.p1 + (c.p2 - c.p1) * t;
    const QPointF d = c.p2 + (c.p3 - c.p2) * t;
    const QPointF ab = a + (b - a) * t;
    const QPointF bd = b + (d - b) * t;
    const QPointF mid = ab + (bd - ab) * t;
    left = { c.p0, a, ab, mid };
    right = { mid, bd, d, c.p3 };
}

// Parameters in (0, 1) where one coordinate of the cubic has a zero derivative.
int extremaParameters(double p0, double p1, double p2, double p3, double out[2])
{
    // The derivative is 3 (a t² + b t + c); the factor 3 is left out because it does not move the
    // roots. For 0, 1, 1, 0 this gives a = 0, b = -2, c = 1 and the single root t = 0.5.
    const double a = -p0 + 3 * p1 - 3 * p2 + p3;
    const double b = 2 * (p0 - 2 * p1 + p2);
    const double c = p1 - p0;
    int count = 0;
    // The ends 0 and 1 are left out, as callers deal with the end points of the curve themselves.
    auto keep = [&](double t) {
        if (t > 0.0 && t < 1.0)
            out[count++] = t;
    };
    const double scale = std::max({ std::abs(a), std::abs(b), std::abs(c) });
    if (scale == 0.0)
        return 0;
    // Measured against the largest coefficient, so the test works at any size of path. With a this
    // small the slope is practically a line with one root, and dividing by 2a would give useless
    // values.
    if (std::abs(a) <= 1e-12 * scale) {
        if (b != 0.0)
            keep(-c / b);
        return count;
    }
    const double discriminant = b * b - 4 * a * c;
    if (discriminant < 0)
        return 0;
    const double root = std::sqrt(discriminant);
    keep((-b + root) / (2 * a));
    keep((-b - root) / (2 * a));
    // The first root is the larger one when a is positive. cubicCrossing() cuts the curve from its
    // start onwards and needs the parameters in ascending order.
    if (count == 2 && out[0] > out[1])
        std::swap(out[0], out[1]);
    return count;
}

double distanceToLine(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    // A curve that returns to its start has no chord direction, so the distance to that point is
    // used and the division by zero avoided.
    if (length == 0.0)
        return std::hypot(p.x() - a.x(), p.y() - a.y());
    // The cross product is the area of the parallelogram over a-b; divided by the base length it
    // leaves the height of p above the line.
    return std::abs(d.x() * (p.y() - a.y()) - d.y() * (p.x() - a.x())) / length;
}

// Halves the curve until both control points lie within flatness of the line through its ends; the
// curve cannot stray further than they do. Only the end of each accepted piece is added, so the
// caller must already have the start. The depth limit allows at most 2^12 = 4096 points per curve
// and also ends the recursion for coordinates that never pass the test, such as NaN.
void flattenCubic(const Cubic& c, double flatness, int depth, std::vector<QPointF>& out)
{
    if (depth >= 12
        || std::max(distanceToLine(c.p1, c.p0, c.p3), distanceToLine(c.p2, c.p0, c.p3)) <= flatness) {
        out.push_back(c.p3);
        return;
    }
    Cubic left, right;
    splitCubic(c, 0.5, left, right);
    flattenCubic(left, flatness, depth + 1, out);
    flattenCubic(right, flatness, depth + 1, out);
}

// Signed crossing of the ray from p towards +x by the line a-b: +1 upwards,
// -1 downwards, half-open in y so that joined segments count once.
int lineCrossing(const QPointF& p, const QPointF& a, const QPointF& b)
{
    // The start height counts and the end height does not: of two lines rising from 0 to 5 and
    // from 5 to 9, a point at height 5 meets just the second. A horizontal line fits neither
    // branch, so the divisions never see equal heights.
    if (a.y() <= p.y() && p.y() < b.y()) {
        const double x = a.x() + (p.y() - a.y()) * (b.x() - a.x()) / (b.y() - a.y());
        return x > p.x() ? 1 : 0;
    }
    if (b.y() <= p.y() && p.y() < a.y()) {
        const double x = a.x() + (p.y() - a.y()) * (b.x() - a.x()) / (b.y() - a.y());
        return x > p.x() ? -1 : 0;
    }
    return 0;
}

// Crossing of the ray by a piece of a cubic that is monotone in y: halves
// the piece, keeping the half that spans p's height, until its control points
// lie wholly on one side of p.
int monotoneCubicCrossing(const QPointF& p, const Cubic& piece)
{
    // The direction follows from the end heights alone, by the same half-open rule as
    // lineCrossing(), so curves and lines that meet are counted once at the joint.
    int direction = 0;
    if (piece.p0.y() <= p.y() && p.y() < piece.p3.y())
        direction = 1;
    else if (piece.p3.y() <= p.y() && p.y() < piece.p0.y())
        direction = -1;
    if (direction == 0)
        return 0;
    Cubic c = piece;
    // The curve stays within the box of its control points, so a box wholly to one side of p
    // settles the matter. The limit is for a p on the curve or very near it, where neither test
    // may ever succeed.
    for (int depth = 0; depth < 48; ++depth) {
        if (std::max({ c.p0.x(), c.p1.x(), c.p2.x(), c.p3.x() }) <= p.x())
            return 0;
        if (std::min({ c.p0.x(), c.p1.x(), c.p2.x(), c.p3.x() }) > p.x())
            return direction;
        Cubic left, right;
        splitCubic(c, 0.5, left, right);
        // A rising piece reaches p's height in its left half when the split point is above p, a
        // falling one when the split point is at or below p. Exactly one half is kept, and it
        // still spans the height.
        const bool inLeft = direction > 0 ? p.y() < left.p3.y() : p.y() >= left.p3.y();
        c = inLeft ? left : right;
    }
    // After 48 halvings the piece has shrunk to practically a point, so its start can stand for
    // the whole.
    return c.p0.x() > p.x() ? direction : 0;
}

// Signed crossings of the ray from p towards +x by a whole curve. After a quick rejection by the
// control points' box, the curve is cut where its height turns, since monotoneCubicCrossing()
// needs pieces that only rise or only fall, and the results are added up.
int cubicCrossing(const QPointF& p, const Cubic& c)
{
    const double minY = std::min({ c.p0.y(), c.p1.y(), c.p2.y(), c.p3.y() });
    const double maxY = std::max({ c.p0.y(), c.p1.y(), c.p2.y(), c.p3.y() });
    if (p.y() < minY || p.y() > maxY)
        return 0;
    if (std::max({ c.p0.x(), c.p1.x(), c.p2.x(), c.p3.x() }) <= p.x())
        return 0;
    double ts[2];
    const int count = extremaParameters(c.p0.y(), c.p1.y(), c.p2.y(), c.p3.y(), ts);
    int winding = 0;
    Cubic rest = c;
    double consumed = 0.0;
    for (int i = 0; i < count; ++i) {
        Cubic piece, remainder;
        // ts[i] counts along the whole curve, while rest starts at consumed, so it has to be
        // rescaled: after a cut at 0.25, one at 0.75 lies (0.75 - 0.25) / (1 - 0.25) = 2/3 along
        // the rest. The divisor is not zero because the parameters are below 1.
        splitCubic(rest, (ts[i] - consumed) / (1.0 - consumed), piece, remainder);
        winding += monotoneCubicCrossing(p, piece);
        rest = remainder;
        consumed = ts[i];
    }
    return winding + monotoneCubicCrossing(p, rest);
}

void includePoint(QPointF& minimum, QPointF& maximum, const QPointF& p)
{
    minimum.setX(std::min(minimum.x(), p.x()));
    minimum.setY(std::min(minimum.y(), p.y()));
    maximum.setX(std::max(maximum.x(), p.x()));
    maximum.setY(std::max(maximum.y(), p.y()));
}

bool finite(const QPointF& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// Cubic pieces of a circular arc starting at the current point, each at most a quarter turn.
std::vector<std::array<QPointF, 3>> arcCurves(
    const QPointF& center, double radius, double startRadians, double sweepRadians)
{
    std::vector<std::array<QPointF, 3>> curves;
    // A sweep of 200 degrees is 2.22 quarters and takes 3 pieces. The small subtraction keeps a
    // quarter turn that rounding pushed just above 1 from becoming two, and the minimum of 1
    // protects the division below.
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(sweepRadians) / (kPi / 2) - 1e-9)));
    const double step = sweepRadians / pieces;
    // Handle length of a cubic that follows an arc, as a fraction of the radius: a quarter turn
    // gives 4/3 * tan(22.5°) = 0.5523, matching kQuarterKappa. A negative step makes k negative,
    // which points the handles the other way for a clockwise arc.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    double angle = startRadians;
    for (int i = 0; i < pieces; ++i) {
        // The last end comes from the full sweep and not from added steps, so rounding errors do
        // not pile up in it.
        const double next = (i == pieces - 1) ? startRadians + sweepRadians : angle + step;
        const QPointF from = center + radius * QPointF(std::cos(angle), std::sin(angle));
        const QPointF to = center + radius * QPointF(std::cos(next), std::sin(next));
        const QPointF cp1 = from + k * radius * QPointF(-std::sin(angle), std::cos(angle));
        const QPointF cp2 = to - k * radius * QPointF(-std::sin(next), std::cos(next));
        curves.push_back({ cp1, cp2, to });
        angle = next;
    }
    return curves;
}

// The swept angle in degrees from start to end in the given direction: the
// end moves by whole turns until it lies on the requested side of the start;
// equal angles sweep nothing and whole turns apart sweep one full circle.
double arcSweep(double startAngle, double endAngle, bool clockwise)
{
    const double difference = endAngle - startAngle;
    if (difference == 0.0)
        return 0.0;
    // From 350 to 10 the difference is -340: counterclockwise it becomes -340 + 360 = 20,
    // clockwise it stays -340. From 0 to 720 the remainder is 0, which counts as one full circle.
    double sweep = std::fmod(difference, 360.0);
    if (sweep == 0.0)
        return clockwise ? -360.0 : 360.0;
    if (!clockwise && sweep < 0)
        sweep += 360.0;
    if (clockwise && sweep > 0)
        sweep -= 360.0;
    return sweep;
}

} // namespace

BezierPath BezierPath::bezierPathWithRect(const QRectF& rect)
{
    BezierPath path;
    path.appendBezierPathWithRect(rect);
    return path;
}

BezierPath BezierPath::bezierPathWithOvalInRect(const QRectF& rect)
{
    BezierPath path;
    path.appendBezierPathWithOvalInRect(rect);
    return path;
}

BezierPath BezierPath::bezierPathWithRoundedRect(const QRectF& rect, double xRadius, double yRadius)
{
    BezierPath path;
    path.appendBezierPathWithRoundedRect(rect, xRadius, yRadius);
    return path;
}

void BezierPath::moveToPoint(const QPointF& point)
{
    _elements.push_back({ BezierPathElement::MoveTo, { point, {}, {} } });
    // Kept because a close leads back here: currentPoint() then answers it, and the next segment
    // starts from it.
    _subpathStart = point;
    _subpathClosed = false;
}

// Gives a segment that follows a close its own move to the old start, so each subpath in the list
// begins with a MoveTo. bezierPathByReversingPath() depends on that when it cuts the list at the
// moves.
void BezierPath::continueAfterClose()
{
    if (_subpathClosed)
        moveToPoint(_subpathStart);
}

void BezierPath::lineToPoint(const QPointF& point)
{
    // With nothing to draw from, the point becomes the start of the path, so no line is made.
    if (_elements.empty()) {
        moveToPoint(point);
        return;
    }
    continueAfterClose();
    _elements.push_back({ BezierPathElement::LineTo, { point, {}, {} } });
}

void BezierPath::curveToPoint(const QPointF& end, const QPointF& controlPoint1, const QPointF& controlPoint2)
{
    // As for a line, an empty path just moves to the end; the control points are dropped.
    if (_elements.empty()) {
        moveToPoint(end);
        return;
    }
    continueAfterClose();
    // Stored in drawing order, controls first and end last, unlike the parameters. Code that reads
    // a curve takes points[2] as its end.
    _elements.push_back({ BezierPathElement::CurveTo, { controlPoint1, controlPoint2, end } });
}

void BezierPath::relativeMoveToPoint(const QPointF& offset)
{
    // On an empty path currentPoint() is (0, 0), so the offset then counts as an absolute
    // position.
    moveToPoint(currentPoint() + offset);
}

void BezierPath::relativeLineToPoint(const QPointF& offset)
{
    lineToPoint(currentPoint() + offset);
}

void BezierPath::relativeCurveToPoint(
    const QPointF& end, const QPointF& controlPoint1, const QPointF& controlPoint2)
{
    // The end and both controls are offsets from this one point, not from each other.
    const QPointF origin = currentPoint();
    curveToPoint(origin + end, origin + controlPoint1, origin + controlPoint2);
}

void BezierPath::closePath()
{
    // A second close in a row adds nothing, so a subpath has at most one.
    if (_elements.empty() || _subpathClosed)
        return;
    _elements.push_back({ BezierPathElement::ClosePath, {} });
    _subpathClosed = true;
}

void BezierPath::removeAllPoints()
{
    _elements.clear();
    _subpathStart = {};
    _subpathClosed = false;
}

QPointF BezierPath::currentPoint() const
{
    if (_elements.empty())
        return {};
    const Element& last = _elements.back();
    switch (last.type) {
    case BezierPathElement::MoveTo:
    case BezierPathElement::LineTo:
        return last.points[0];
    case BezierPathElement::CurveTo:
        return last.points[2];
    case BezierPathElement::ClosePath:
        break;
    }
    return _subpathStart;
}

void BezierPath::appendBezierPathWithArcWithCenter(
    const QPointF& center, double radius, double startAngle, double endAngle, bool clockwise)
{
    // Checked before anything is added, so bad numbers leave the path as it was.
    if (!finite(center) || !std::isfinite(radius) || !std::isfinite(startAngle) || !std::isfinite(endAngle))
        return;
    const double startRadians = startAngle * kPi / 180.0;
    const QPointF start = center + radius * QPointF(std::cos(startRadians), std::sin(startRadians));
    // An existing path is joined to the arc by a line. This happens even when the angles are equal
    // and no arc follows.
    if (hasCurrentPoint())
        lineToPoint(start);
    else
        moveToPoint(start);
    const double sweep = arcSweep(startAngle, endAngle, clockwise);
    if (sweep == 0.0)
        return;
    // arcCurves() lists the controls before the end, while curveToPoint() takes the end first.
    for (const auto& curve : arcCurves(center, radius, startRadians, sweep * kPi / 180.0))
        curveToPoint(curve[2], curve[0], curve[1]);
}

// Rounds the corner at point1, between the lines to the current point and to point2, with an arc
// that touches both. The path ends where the arc touches the second line, not at point2.
void BezierPath::appendBezierPathWithArcFromPoint(const QPointF& point1, const QPointF& point2, double radius)
{
    if (!hasCurrentPoint() || !finite(point1) || !finite(point2) || !std::isfinite(radius))
        return;
    const QPointF current = currentPoint();
    const QPointF toCurrent = current - point1;
    const QPointF toNext = point2 - point1;
    const double lengthCurrent = std::hypot(toCurrent.x(), toCurrent.y());
    const double lengthNext = std::hypot(toNext.x(), toNext.y());
    const double cross = toCurrent.x() * toNext.y() - toCurrent.y() * toNext.x();
    // The cross product equals both lengths times the sine of the corner's angle, so the tolerance
    // does not depend on scale. Points in line have no corner to round and get a plain line to
    // point1. These exits also keep the divisions by the lengths, the tangent and the sine below
    // away from zero.
    if (radius <= 0.0 || lengthCurrent == 0.0 || lengthNext == 0.0
        || std::abs(cross) <= 1e-12 * lengthCurrent * lengthNext) {
        lineToPoint(point1);
        return;
    }
    const QPointF u1 = toCurrent / lengthCurrent;
    const QPointF u2 = toNext / lengthNext;
    // Angle at point1 between the two lines.
    const double cosine = std::clamp(u1.x() * u2.x() + u1.y() * u2.y(), -1.0, 1.0);
    const double half = std::acos(cosine) / 2;
    const double tangentDistance = radius / std::tan(half);
    const QPointF tangent1 = point1 + u1 * tangentDistance;
    const QPointF tangent2 = point1 + u2 * tangentDistance;
    QPointF bisector = u1 + u2;
    bisector /= std::hypot(bisector.x(), bisector.y());
    const QPointF center = point1 + bisector * (radius / std::sin(half));

    lineToPoint(tangent1);
    const double startRadians = std::atan2(tangent1.y() - center.y(), tangent1.x() - center.x());
    // Turning left (towards increasing angles) when current -> point1 -> point2 bends that way.
    const bool turnsLeft = (-toCurrent.x() * toNext.y() + toCurrent.y() * toNext.x()) > 0;
    // The arc turns by what the corner lacks to a straight line: a corner of 90 degrees sweeps 90,
    // a sharp one of 30 degrees sweeps 150.
    const double sweep = (kPi - 2 * half) * (turnsLeft ? 1.0 : -1.0);
    for (const auto& curve : arcCurves(center, radius, startRadians, sweep))
        curveToPoint(curve[2], curve[0], curve[1]);
    // The last piece ends on tangent2 up to rounding; land on it exactly.
    _elements.back().points[2] = tangent2;
}

void BezierPath::appendBezierPathWithRect(const QRectF& rect)
{
    moveToPoint(rect.topLeft());
    lineToPoint({ rect.right(), rect.top() });
    lineToPoint(rect.bottomRight());
    lineToPoint({ rect.left(), rect.bottom() });
    // The close draws the fourth side, from the left bottom corner back to the start.
    closePath();
}

void BezierPath::appendBezierPathWithOvalInRect(const QRectF& rect)
{
    const double cx = rect.center().x();
    const double cy = rect.center().y();
    const double rx = rect.width() / 2;
    const double ry = rect.height() / 2;
    // Handle lengths of a quarter ellipse: a rectangle 200 wide has rx = 100 and kx = 55.23. The
    // four curves start at (cx, cy - ry) and come back to it, so the close has no distance left to
    // cover.
    const double kx = rx * kQuarterKappa;
    const double ky = ry * kQuarterKappa;
    moveToPoint({ cx, cy - ry });
    curveToPoint({ cx + rx, cy }, { cx + kx, cy - ry }, { cx + rx, cy - ky });
    curveToPoint({ cx, cy + ry }, { cx + rx, cy + ky }, { cx + kx, cy + ry });
    curveToPoint({ cx - rx, cy }, { cx - kx, cy + ry }, { cx - rx, cy + ky });
    curveToPoint({ cx, cy - ry }, { cx - rx, cy - ky }, { cx - kx, cy - ry });
    closePath();
}

void BezierPath::appendBezierPathWithRoundedRect(const QRectF& rect, double xRadius, double yRadius)
{
    const QRectF r = rect.normalized();
    // Capped at half the side so that neighbouring corners can meet but not overlap: a radius of
    // 30 in a width of 40 becomes 20.
    const double rx = std::min(xRadius, r.width() / 2);
    const double ry = std::min(yRadius, r.height() / 2);
    // Written as a negated comparison so that a NaN radius ends up here too, beside zero and
    // negative ones.
    if (!(rx > 0.0) || !(ry > 0.0)) {
        appendBezierPathWithRect(r);
        return;
    }
    // These distances count from the corner and not from where the curve begins, hence 1 - kappa:
    // with radius 10 the control point lies 4.48 from the corner.
    const double kx = rx * (1.0 - kQuarterKappa);
    const double ky = ry * (1.0 - kQuarterKappa);
    const double l = r.left(), t = r.top(), rt = r.right(), b = r.bottom();
    moveToPoint({ l + rx, t });
    lineToPoint({ rt - rx, t });
    curveToPoint({ rt, t + ry }, { rt - kx, t }, { rt, t + ky });
    lineToPoint({ rt, b - ry });
    curveToPoint({ rt - rx, b }, { rt, b - ky }, { rt - kx, b });
    lineToPoint({ l + rx, b });
    curveToPoint({ l, b - ry }, { l + kx, b }, { l, b - ky });
    lineToPoint({ l, t + ry });
    curveToPoint({ l + rx, t }, { l, t + ky }, { l + kx, t });
    closePath();
}

void BezierPath::appendBezierPath(const BezierPath& path)
{
    // Replays the elements through the building methods, not by copying the list, so that the
    // subpath start and the closed state follow along.
    for (const Element& e : path._elements) {
        switch (e.type) {
        case BezierPathElement::MoveTo:
            moveToPoint(e.points[0]);
            break;
        case BezierPathElement::LineTo:
            lineToPoint(e.points[0]);
            break;
        case BezierPathElement::CurveTo:
            curveToPoint(e.points[2], e.points[0], e.points[1]);
            break;
        case BezierPathElement::ClosePath:
            closePath();
            break;
        }
    }
}

BezierPathElement BezierPath::elementAtIndex(int index, QPointF points[3]) const
{
    // An index out of range answers ClosePath and leaves points untouched. For a valid one, three
    // points are written for a curve, one for a move or line and none for a close; points may be
    // null.
    if (index < 0 || index >= elementCount())
        return BezierPathElement::ClosePath;
    const Element& e = _elements[static_cast<size_t>(index)];
    if (points) {
        const int count
            = e.type == BezierPathElement::CurveTo ? 3 : (e.type == BezierPathElement::ClosePath ? 0 : 1);
        for (int i = 0; i < count; ++i)
            points[i] = e.points[i];
    }
    return e.type;
}

bool BezierPath::containsPoint(const QPointF& point) const
{
    if (!finite(point))
        return false;
    // Adds up the signed crossings of a ray from the point towards +x. In a rectangle from (0, 0)
    // to (10, 10) the point (5, 5) meets the side at x = 10 for +1, while the side at x = 0 lies
    // behind it and the horizontal ones count 0, so the winding is 1.
    int winding = 0;
    QPointF current;
    QPointF start;
    bool open = false;
    // An open subpath counts as if it were closed by a line to its start, so this runs at a move,
    // at a close and at the end. Resetting open keeps that line from being counted twice when a
    // move follows a close.
    auto closeSubpath = [&] {
        if (open)
            winding += lineCrossing(point, current, start);
        current = start;
        open = false;
    };
    for (const Element& e : _elements) {
        switch (e.type) {
        case BezierPathElement::MoveTo:
            closeSubpath();
            current = start = e.points[0];
            break;
        case BezierPathElement::LineTo:
            winding += lineCrossing(point, current, e.points[0]);
            current = e.points[0];
            open = true;
            break;
        case BezierPathElement::CurveTo:
            winding += cubicCrossing(point, { current, e.points[0], e.points[1], e.points[2] });
            current = e.points[2];
            open = true;
            break;
        case BezierPathElement::ClosePath:
            closeSubpath();
            break;
        }
    }
    closeSubpath();
    // Signed crossings are odd exactly when their plain number is, so one sum serves both rules.
    // The remainder of a negative odd winding is -1, hence the comparison with 0 and not with 1.
    return _windingRule == WindingRule::EvenOdd ? (winding % 2) != 0 : winding != 0;
}

QRectF BezierPath::bounds() const
{
    if (_elements.empty())
        return {};
    // Starts from a point of the path; starting from (0, 0) would pull the origin into every box.
    QPointF minimum = _elements.front().points[0];
    QPointF maximum = minimum;
    QPointF current = minimum;
    QPointF start = minimum;
    for (const Element& e : _elements) {
        switch (e.type) {
        case BezierPathElement::MoveTo:
            start = e.points[0];
            [[fallthrough]];
        case BezierPathElement::LineTo:
            current = e.points[0];
            includePoint(minimum, maximum, current);
            break;
        case BezierPathElement::CurveTo: {
            const Cubic c { current, e.points[0], e.points[1], e.points[2] };
            double ts[2];
            // A curve need not reach its control points, so it is measured where x and then y
            // turns, and at its end. With heights 0, 10, 10, 0 the top is at t = 0.5 and height
            // 7.5, not 10.
            for (int n = extremaParameters(c.p0.x(), c.p1.x(), c.p2.x(), c.p3.x(), ts), i = 0; i < n; ++i)
                includePoint(minimum, maximum, pointOnCubic(c, ts[i]));
            for (int n = extremaParameters(c.p0.y(), c.p1.y(), c.p2.y(), c.p3.y(), ts), i = 0; i < n; ++i)
                includePoint(minimum, maximum, pointOnCubic(c, ts[i]));
            current = c.p3;
            includePoint(minimum, maximum, current);
            break;
        }
        case BezierPathElement::ClosePath:
            current = start;
            break;
        }
    }
    return QRectF(minimum, maximum);
}

QRectF BezierPath::controlPointBounds() const
{
    if (_elements.empty())
        return {};
    QPointF minimum = _elements.front().points[0];
    QPointF maximum = minimum;
    // Control points count in full here, so a curve with heights 0, 10, 10, 0 reaches to 10, where
    // bounds() answers 7.5.
    for (const Element& e : _elements) {
        const int count
            = e.type == BezierPathElement::CurveTo ? 3 : (e.type == BezierPathElement::ClosePath ? 0 : 1);
        for (int i = 0; i < count; ++i)
            includePoint(minimum, maximum, e.points[i]);
    }
    return QRectF(minimum, maximum);
}

void BezierPath::transformUsingAffineTransform(const AffineTransform& transform)
{
    // Slots an element does not use are mapped as well; readers pick slots by type and ignore
    // those.
    for (Element& e : _elements)
        for (QPointF& p : e.points)
            p = transform.transformPoint(p);
    // Has to move with the elements, or a segment added after a close would start from the old
    // place.
    _subpathStart = transform.transformPoint(_subpathStart);
}

BezierPath BezierPath::bezierPathByFlatteningPath() const
{
    // Copying and then clearing the elements keeps the style settings and the subpath state, which
    // still fit because flattening changes neither the moves nor the closes.
    BezierPath result = *this;
    result._elements.clear();
    // A flatness that is zero, negative or NaN is replaced by 0.6.
    const double flatness = _flatness > 0.0 ? _flatness : 0.6;
    QPointF current;
    std::vector<QPointF> points;
    for (const Element& e : _elements) {
        switch (e.type) {
        case BezierPathElement::MoveTo:
        case BezierPathElement::LineTo:
        case BezierPathElement::ClosePath:
            result._elements.push_back(e);
            if (e.type != BezierPathElement::ClosePath)
                current = e.points[0];
            break;
        case BezierPathElement::CurveTo:
            points.clear();
            flattenCubic({ current, e.points[0], e.points[1], e.points[2] }, flatness, 0, points);
            for (const QPointF& p : points)
                result._elements.push_back({ BezierPathElement::LineTo, { p, {}, {} } });
            current = e.points[2];
            break;
        }
    }
    return result;
}

BezierPath BezierPath::bezierPathByReversingPath() const
{
    // The copy keeps the style settings; removeAllPoints() resets the elements and the subpath
    // state, which are then built anew. Subpaths stay in their order, and only the direction
    // within each one is turned.
    BezierPath result = *this;
    result.removeAllPoints();
    size_t first = 0;
    while (first < _elements.size()) {
        // One subpath: a move, its segments and perhaps a close.
        size_t end = first + 1;
        while (end < _elements.size() && _elements[end].type != BezierPathElement::MoveTo)
            ++end;
        const bool closed = _elements[end - 1].type == BezierPathElement::ClosePath;
        const size_t segmentEnd = closed ? end - 1 : end;
        // Point reached after each element of the subpath.
        std::vector<QPointF> ends;
        for (size_t i = first; i < segmentEnd; ++i)
            ends.push_back(_elements[i].type == BezierPathElement::CurveTo ? _elements[i].points[2]
                                                                           : _elements[i].points[0]);
        auto appendReversed = [&](size_t i) {
            const Element& e = _elements[i];
            // Drawn backwards, a segment arrives where it once began, which is the end of the
            // element before it; ends counts from the subpath's move. A curve also swaps its two
            // control points.
            const QPointF& to = ends[i - first - 1];
            if (e.type == BezierPathElement::CurveTo)
                result.curveToPoint(to, e.points[1], e.points[0]);
            else
                result.lineToPoint(to);
        };
        // An open subpath A, B, C becomes C, B, A.
        if (!closed) {
            result.moveToPoint(ends.back());
            for (size_t i = segmentEnd - 1; i > first; --i)
                appendReversed(i);
        } else {
            // A closed subpath keeps its start: A, B, C, close becomes A, C, B, close. The line to
            // C is the old closing line turned round; it is left out when the last segment already
            // ended on the start.
            const QPointF& start = ends.front();
            result.moveToPoint(start);
            if (ends.back() != start)
                result.lineToPoint(ends.back());
            for (size_t i = segmentEnd - 1; i > first + 1; --i)
                appendReversed(i);
            // The first segment comes last; a line is drawn by the close.
            if (segmentEnd > first + 1 && _elements[first + 1].type == BezierPathElement::CurveTo)
                appendReversed(first + 1);
            result.closePath();
        }
        first = end;
    }
    return result;
}

void BezierPath::setLineDash(const std::vector<double>& pattern, double phase)
{
    _dashPattern = pattern;
    _dashPhase = phase;
}

QPainterPath BezierPath::toQPainterPath() const
{
    QPainterPath path;
    path.setFillRule(_windingRule == WindingRule::EvenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    for (const Element& e : _elements) {
        switch (e.type) {
        case BezierPathElement::MoveTo:
            path.moveTo(e.points[0]);
            break;
        case BezierPathElement::LineTo:
            path.lineTo(e.points[0]);
            break;
        case BezierPathElement::CurveTo:
            path.cubicTo(e.points[0], e.points[1], e.points[2]);
            break;
        case BezierPathElement::ClosePath:
            path.closeSubpath();
            break;
        }
    }
    return path;
}

QPen BezierPath::pen(const QColor& color) const
{
    // A width that is zero, negative or not finite becomes 0, which Qt draws as a line one pixel
    // wide at any scale.
    const double width = std::isfinite(_lineWidth) && _lineWidth > 0.0 ? _lineWidth : 0.0;
    QPen pen(QBrush(color), width);
    pen.setCapStyle(_lineCap == LineCapStyle::Round ? Qt::RoundCap
            : _lineCap == LineCapStyle::Square      ? Qt::SquareCap
                                                    : Qt::FlatCap);
    pen.setJoinStyle(_lineJoin == LineJoinStyle::Round ? Qt::RoundJoin
            : _lineJoin == LineJoinStyle::Bevel        ? Qt::BevelJoin
                                                       : Qt::SvgMiterJoin);
    // Qt's plain miter join clips long miters; its SVG form bevels them, as
    // the platform does, and takes the limit as the same ratio.
    if (std::isfinite(_miterLimit) && _miterLimit > 0.0)
        pen.setMiterLimit(_miterLimit);

    // Qt's dash lengths are multiples of the pen width and come in pairs.
    const double unit = width > 0.0 ? width : 1.0;
    double total = 0.0;
    // One negative or non-finite length, or such a phase, turns dashing off altogether and leaves
    // a solid line. So does a pattern whose lengths add up to 0.
    bool valid = !_dashPattern.empty() && std::isfinite(_dashPhase);
    for (double length : _dashPattern) {
        valid = valid && std::isfinite(length) && length >= 0.0;
        total += length;
    }
    if (valid && total > 0.0) {
        QList<qreal> dashes;
        // A pattern of odd length is written twice to form pairs: 4, 2, 1 at width 2 becomes 2, 1,
        // 0.5, 2, 1, 0.5, so dashes and gaps trade places in the second run.
        const int repeats = _dashPattern.size() % 2 ? 2 : 1;
        for (int r = 0; r < repeats; ++r)
            for (double length : _dashPattern)
                dashes.append(length / unit);
        pen.setDashPattern(dashes);
        pen.setDashOffset(_dashPhase / unit);
    }
    return pen;
}

void BezierPath::fill(QPainter& painter, const QColor& color) const
{
    painter.fillPath(toQPainterPath(), color);
}

void BezierPath::stroke(QPainter& painter, const QColor& color) const
{
    painter.strokePath(toQPainterPath(), pen(color));
}

void BezierPath::fill(QPainter& painter) const
{
    painter.fillPath(toQPainterPath(), painter.brush());
}

void BezierPath::stroke(QPainter& painter) const
{
    QPen p = pen(painter.pen().color());
    // Replaces the plain colour by the painter's own pen brush, so a gradient or pattern set there
    // is kept; width, caps, joins and dashes still come from the path.
    p.setBrush(painter.pen().brush());
    painter.strokePath(toQPainterPath(), p);
}

} // namespace platform
