// A path of move, line, cubic curve and close elements with the stroke and
// fill attributes the platform's paths carry (width, dash, cap, join, miter
// limit, flatness, winding rule). Angles are in degrees, measured from the
// x axis towards the y axis of the path's own coordinates.
#pragma once

#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>

#include <vector>

class QPainter;

namespace platform {

class AffineTransform;

enum class BezierPathElement { MoveTo, LineTo, CurveTo, ClosePath };

enum class WindingRule { NonZero, EvenOdd };

enum class LineCapStyle { Butt, Round, Square };

enum class LineJoinStyle { Miter, Round, Bevel };

class BezierPath {
public:
    BezierPath() = default;

    static BezierPath bezierPathWithRect(const QRectF& rect);
    static BezierPath bezierPathWithOvalInRect(const QRectF& rect);
    static BezierPath bezierPathWithRoundedRect(const QRectF& rect, double xRadius, double yRadius);

    // Construction. A line or curve without a current point starts a new
    // subpath at its end point instead; after a close, the next line or curve
    // starts from the closed subpath's first point.
    void moveToPoint(const QPointF& point);
    void lineToPoint(const QPointF& point);
    void curveToPoint(const QPointF& end, const QPointF& controlPoint1, const QPointF& controlPoint2);
    // Offsets from the current point (from the origin when there is none).
    void relativeMoveToPoint(const QPointF& offset);
    void relativeLineToPoint(const QPointF& offset);
    void relativeCurveToPoint(const QPointF& end, const QPointF& controlPoint1, const QPointF& controlPoint2);
    void closePath();
    void removeAllPoints();

    // A circular arc; with a current point a line runs first from it to the
    // arc's start, otherwise the arc starts a subpath. Counter-clockwise means
    // increasing angles; a sweep is at most a full circle.
    void appendBezierPathWithArcWithCenter(const QPointF& center, double radius, double startAngle,
                                           double endAngle, bool clockwise = false);
    // The arc of the given radius tangent to the line from the current point to
    // point1 and to the line from point1 to point2 (a rounded corner at point1
    // turning towards point2), preceded by a line to its first tangent point.
    // Collinear points or a radius of 0 give a line to point1; without a
    // current point nothing is appended.
    void appendBezierPathWithArcFromPoint(const QPointF& point1, const QPointF& point2, double radius);
    // Closed subpaths running counter-clockwise: the rectangle from its origin,
    // the oval from the middle of its minimum-y edge.
    void appendBezierPathWithRect(const QRectF& rect);
    void appendBezierPathWithOvalInRect(const QRectF& rect);
    // Radii are limited to half the width and height; a radius of 0 gives a rectangle.
    void appendBezierPathWithRoundedRect(const QRectF& rect, double xRadius, double yRadius);
    void appendBezierPath(const BezierPath& path);

    // Elements: points receives 1 point for a move or a line, 3 for a curve
    // (control point 1, control point 2, end) and none for a close. An index
    // out of range answers ClosePath and writes nothing.
    int elementCount() const { return static_cast<int>(_elements.size()); }
    BezierPathElement elementAtIndex(int index, QPointF points[3] = nullptr) const;

    bool isEmpty() const { return _elements.empty(); }
    bool hasCurrentPoint() const { return !_elements.empty(); }
    // The end of the last element (the subpath start after a close); the
    // origin for an empty path.
    QPointF currentPoint() const;

    // Inside by the winding rule, every open subpath closed implicitly.
    bool containsPoint(const QPointF& point) const;
    // The tight box of the drawn curve, and the box of every point including
    // the control points; empty paths give a null rectangle.
    QRectF bounds() const;
    QRectF controlPointBounds() const;

    void transformUsingAffineTransform(const AffineTransform& transform);
    // Curves replaced by lines that stay within flatness() of them.
    BezierPath bezierPathByFlatteningPath() const;
    // Each subpath traversed the other way, in the same subpath order.
    BezierPath bezierPathByReversingPath() const;

    // Stroke and fill attributes.
    double lineWidth() const { return _lineWidth; }
    void setLineWidth(double width) { _lineWidth = width; }
    LineCapStyle lineCapStyle() const { return _lineCap; }
    void setLineCapStyle(LineCapStyle style) { _lineCap = style; }
    LineJoinStyle lineJoinStyle() const { return _lineJoin; }
    void setLineJoinStyle(LineJoinStyle style) { _lineJoin = style; }
    // The longest miter, as a multiple of the line width, before a join is bevelled.
    double miterLimit() const { return _miterLimit; }
    void setMiterLimit(double limit) { _miterLimit = limit; }
    // Largest distance allowed between a curve and its flattened lines.
    double flatness() const { return _flatness; }
    void setFlatness(double flatness) { _flatness = flatness; }
    WindingRule windingRule() const { return _windingRule; }
    void setWindingRule(WindingRule rule) { _windingRule = rule; }
    // Dash lengths in the path's units (not in line widths), starting phase
    // units into the pattern; an empty pattern draws solid lines.
    void setLineDash(const std::vector<double>& pattern, double phase);
    const std::vector<double>& lineDashPattern() const { return _dashPattern; }
    double lineDashPhase() const { return _dashPhase; }

    // Qt forms: the outline with its fill rule, and a pen carrying width,
    // dash, cap, join and miter limit in colour.
    QPainterPath toQPainterPath() const;
    QPen pen(const QColor& color) const;
    void fill(QPainter& painter, const QColor& color) const;
    void stroke(QPainter& painter, const QColor& color) const;
    // Fills or strokes with the painter's current brush or pen colour.
    void fill(QPainter& painter) const;
    void stroke(QPainter& painter) const;

private:
    struct Element {
        BezierPathElement type;
        QPointF points[3];
    };

    // A segment after a close starts a new subpath at the closed one's start.
    void continueAfterClose();

    std::vector<Element> _elements;
    QPointF _subpathStart;
    bool _subpathClosed = false;

    double _lineWidth = 1.0;
    LineCapStyle _lineCap = LineCapStyle::Butt;
    LineJoinStyle _lineJoin = LineJoinStyle::Miter;
    double _miterLimit = 10.0;
    double _flatness = 0.6;
    WindingRule _windingRule = WindingRule::NonZero;
    std::vector<double> _dashPattern;
    double _dashPhase = 0.0;
};

}  // namespace platform
