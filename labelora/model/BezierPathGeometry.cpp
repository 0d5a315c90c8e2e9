#include "labelora/model/BezierPathGeometry.h"

#include "labelora/model/RBTextArea.h"

#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/text/Font.h"
#include "platform/text/TextAttributes.h"

#include <algorithm>
#include <cmath>

using platform::AffineTransform;
using platform::BezierPath;
using platform::BezierPathElement;

namespace {

// Halvings of one segment stop here, so that a tolerance of 0 or less, or
// points that are not finite, still end.
constexpr int kMaximumHalvingDepth = 16;
// Searches for a split parameter stop here; 64 bisections exhaust a double.
constexpr int kMaximumSplitSteps = 64;

// Where the text starts along the path.
constexpr double kTextStartOffset = 200.0;
// The most negative kerning that squeezes a long text, as a part of its height.
constexpr double kMaximumSqueeze = 0.15;

constexpr int kAlignmentRight = 1;
constexpr int kAlignmentCenter = 2;
constexpr int kAlignmentJustified = 3;

double distance(const QPointF& a, const QPointF& b)
{
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

QPointF pointAlong(const QPointF& from, const QPointF& to, double fraction)
{
    return from + (to - from) * fraction;
}

double segmentLength(const BezierSegment& bez, double error, int depth)
{
    // 1. Chord and control polygon.
    const double chord = distance(bez.p0, bez.p3);
    const double polygon = distance(bez.p0, bez.p1) + distance(bez.p1, bez.p2) + distance(bez.p2, bez.p3);
    // 2. Flat enough: the mean of the two.
    if (polygon - chord <= error || depth >= kMaximumHalvingDepth || !std::isfinite(polygon))
        return (chord + polygon) / 2;
    // 3. Otherwise the sum of both halves.
    BezierSegment left, right;
    splitBezierAtT(bez, 0.5, left, right);
    return segmentLength(left, error, depth + 1) + segmentLength(right, error, depth + 1);
}

// One element met while walking a path, with the point it starts from, the
// start of its subpath, where it ends and the length it adds.
struct WalkedElement {
    BezierPathElement type = BezierPathElement::MoveTo;
    QPointF points[3];
    QPointF from;
    QPointF subpathStart;
    QPointF to;
    double length = 0.0;

    BezierSegment curve() const { return { from, points[0], points[1], points[2] }; }
};

// Reads a path's elements in order. A move sets the current point and the
// subpath start; a line or curve ends at its last point; a close runs back to
// the subpath start, which becomes the current point.
class PathWalker {
public:
    PathWalker(const BezierPath& path, double error)
        : _path(path)
        , _error(error)
    {
    }

    bool next(WalkedElement& e)
    {
        if (_index >= _path.elementCount())
            return false;
        e.type = _path.elementAtIndex(_index++, e.points);
        e.from = _current;
        switch (e.type) {
        case BezierPathElement::MoveTo:
            _start = e.points[0];
            e.to = e.points[0];
            e.length = 0.0;
            break;
        case BezierPathElement::LineTo:
            e.to = e.points[0];
            e.length = distance(e.from, e.to);
            break;
        case BezierPathElement::CurveTo:
            e.to = e.points[2];
            e.length = bezierSegmentLength(e.curve(), _error);
            break;
        case BezierPathElement::ClosePath:
            e.to = _start;
            e.length = distance(e.from, e.to);
            break;
        }
        e.subpathStart = _start;
        _current = e.to;
        return true;
    }

private:
    const BezierPath& _path;
    double _error;
    int _index = 0;
    QPointF _current;
    QPointF _start;
};

// A new path without elements that is stroked and filled like path.
BezierPath emptyPathLike(const BezierPath& path)
{
    BezierPath result = path;
    result.removeAllPoints();
    return result;
}

void appendCurve(BezierPath& path, const BezierSegment& bez)
{
    path.curveToPoint(bez.p3, bez.p1, bez.p2);
}

QPointF startPoint(const BezierPath& path)
{
    QPointF points[3];
    path.elementAtIndex(0, points);
    return points[0];
}

// Spreads the room left on the path over the gaps between the glyphs; a text
// too long for the path is squeezed, by at most a part of its height.
double kerningToFit(double pathLength, double usedWidth, int glyphCount, const QSizeF& textSize)
{
    if (glyphCount <= 1)
        return 0.0;
    const double gaps = glyphCount - 1;
    double kerning = (pathLength - usedWidth) / gaps;
    if (!(kerning > 0))
        kerning = std::max(-kMaximumSqueeze * textSize.height(), (pathLength - textSize.width()) / gaps);
    return kerning;
}

// The glyphs of the text's first line laid in a line as long as the path:
// their x locations, with kerning added after each glyph and the line placed
// by its alignment.
struct FirstLine {
    std::vector<double> locations;
    double usedWidth = 0.0;
    // Glyphs up to the last one that takes room.
    int glyphCount = 0;
};

FirstLine layFirstLine(const PathText& text, double kerning, double pathLength)
{
    FirstLine line;
    double x = 0.0;
    for (const PathGlyph& glyph : text.glyphs) {
        if (glyph.line > 0)
            break;
        line.locations.push_back(x);
        if (glyph.advance > 0) {
            line.glyphCount = static_cast<int>(line.locations.size());
            line.usedWidth = x + glyph.advance;
        }
        x += glyph.advance + kerning;
    }
    double shift = 0.0;
    if (text.alignment == kAlignmentRight)
        shift = pathLength - line.usedWidth;
    else if (text.alignment == kAlignmentCenter)
        shift = (pathLength - line.usedWidth) / 2;
    for (double& location : line.locations)
        location += shift;
    return line;
}

} // namespace

void splitBezierAtT(const BezierSegment& bez, double t, BezierSegment& left, BezierSegment& right)
{
    const QPointF a = pointAlong(bez.p0, bez.p1, t);
    const QPointF b = pointAlong(bez.p1, bez.p2, t);
    const QPointF c = pointAlong(bez.p2, bez.p3, t);
    const QPointF ab = pointAlong(a, b, t);
    const QPointF bc = pointAlong(b, c, t);
    const QPointF middle = pointAlong(ab, bc, t);
    left = { bez.p0, a, ab, middle };
    right = { middle, bc, c, bez.p3 };
}

double bezierSegmentLength(const BezierSegment& bez, double error)
{
    return segmentLength(bez, error, 0);
}

double splitBezierAtLength(
    const BezierSegment& bez, BezierSegment& left, BezierSegment& right, double length, double error)
{
    // 1. Start in the middle of the whole parameter range.
    double t = 0.5;
    double lower = 0.0;
    double upper = 1.0;
    double measured = 0.0;
    for (int step = 0; step < kMaximumSplitSteps; ++step) {
        // 2. Split and measure the left part.
        splitBezierAtT(bez, t, left, right);
        measured = bezierSegmentLength(left, error / 2);
        // 3. Close enough.
        if (std::abs(length - measured) < error)
            break;
        // 4. Bisect towards the length; stop once t no longer moves.
        const double previous = t;
        if (length > measured) {
            lower = t;
            t = (upper + t) / 2;
        } else if (length < measured) {
            upper = t;
            t = (lower + t) / 2;
        }
        if (t == previous)
            break;
    }
    return measured;
}

double length(const BezierPath& path)
{
    return lengthWithMaximumError(path, kBezierPathDefaultMaximumError);
}

double lengthWithMaximumError(const BezierPath& path, double error)
{
    double total = 0.0;
    PathWalker walker(path, error);
    for (WalkedElement e; walker.next(e);)
        total += e.length;
    return total;
}

double slopeStartingPath(const BezierPath& path)
{
    if (path.elementCount() <= 1)
        return 0.0;
    const QPointF start = startPoint(path);
    // The second element's first point gives the direction, unless it
    // coincides with the start: then the next point that differs does.
    for (int index = 1; index < path.elementCount(); ++index) {
        QPointF points[3];
        int count = 0;
        switch (path.elementAtIndex(index, points)) {
        case BezierPathElement::MoveTo:
            return 0.0;
        case BezierPathElement::LineTo:
            count = 1;
            break;
        case BezierPathElement::CurveTo:
            count = 3;
            break;
        case BezierPathElement::ClosePath:
            return 0.0;
        }
        for (int i = 0; i < count; ++i) {
            if (points[i] != start)
                return std::atan2(points[i].y() - start.y(), points[i].x() - start.x());
        }
    }
    return 0.0;
}

BezierPath bezierPathByTrimmingToLength(const BezierPath& path, double length, double error)
{
    // 1. A path that is not longer than the length stays whole.
    if (lengthWithMaximumError(path, kBezierPathDefaultMaximumError) <= length)
        return path;
    BezierPath result = emptyPathLike(path);
    if (length < 0)
        return result;
    // 2. Copy elements until the one in which the length runs out, and end there.
    double total = 0.0;
    PathWalker walker(path, error);
    for (WalkedElement e; walker.next(e); total += e.length) {
        const double remaining = length - total;
        switch (e.type) {
        case BezierPathElement::MoveTo:
            result.moveToPoint(e.to);
            break;
        case BezierPathElement::LineTo:
            if (total + e.length > length) {
                result.lineToPoint(pointAlong(e.from, e.to, remaining / e.length));
                return result;
            }
            result.lineToPoint(e.to);
            break;
        case BezierPathElement::CurveTo:
            if (total + e.length > length) {
                BezierSegment left, right;
                splitBezierAtLength(e.curve(), left, right, remaining, error);
                appendCurve(result, left);
                return result;
            }
            appendCurve(result, e.curve());
            break;
        case BezierPathElement::ClosePath:
            if (total + e.length > length) {
                result.lineToPoint(pointAlong(e.from, e.to, remaining / e.length));
                return result;
            }
            result.closePath();
            break;
        }
    }
    return result;
}

BezierPath bezierPathByTrimmingFromLength(const BezierPath& path, double length, double error)
{
    // 1. Nothing to cut.
    if (length <= 0)
        return path;
    // 2. Drop what ends before the length, cut the element it falls in, copy the rest.
    BezierPath result = emptyPathLike(path);
    // Whether the current subpath is copied from its own start: only then can
    // its close run back to that start.
    bool wholeSubpath = false;
    double total = 0.0;
    PathWalker walker(path, error);
    for (WalkedElement e; walker.next(e); total += e.length) {
        const double into = length - total;
        switch (e.type) {
        case BezierPathElement::MoveTo:
            wholeSubpath = total > length;
            if (wholeSubpath)
                result.moveToPoint(e.to);
            break;
        case BezierPathElement::LineTo:
            if (total > length) {
                result.lineToPoint(e.to);
            } else if (length < total + e.length) {
                result.moveToPoint(pointAlong(e.from, e.to, into / e.length));
                result.lineToPoint(e.to);
            }
            break;
        case BezierPathElement::CurveTo:
            if (total > length) {
                appendCurve(result, e.curve());
            } else if (length < total + e.length) {
                BezierSegment left, right;
                splitBezierAtLength(e.curve(), left, right, into, error);
                result.moveToPoint(right.p0);
                appendCurve(result, right);
            }
            break;
        case BezierPathElement::ClosePath:
            if (total > length) {
                result.lineToPoint(e.to);
                if (wholeSubpath)
                    result.closePath();
            } else if (length < total + e.length) {
                result.moveToPoint(pointAlong(e.from, e.to, into / e.length));
                result.lineToPoint(e.to);
            }
            break;
        }
    }
    return result;
}

BezierPath bezierPathByTrimmingFromLengthToLength(
    const BezierPath& path, double from, double length, double error)
{
    return bezierPathByTrimmingToLength(bezierPathByTrimmingFromLength(path, from, error), length, error);
}

BezierPath bezierPathByTrimmingFromBothEnds(const BezierPath& path, double length, double error)
{
    const double total = lengthWithMaximumError(path, error);
    return bezierPathByTrimmingFromLengthToLength(path, length, total - 2 * length, error);
}

BezierPath bezierPathByTrimmingFromCentre(const BezierPath& path, double length, double error)
{
    const double total = lengthWithMaximumError(path, error);
    BezierPath result = bezierPathByTrimmingToLength(path, (total - length) / 2, error);
    result.appendBezierPath(bezierPathByTrimmingFromLength(path, (total + length) / 2, error));
    return result;
}

QList<BezierPath> bezierPathsWithGlyphsOnPath(
    const BezierPath& path, const PathText& text, double yOffset, bool kernTextToFitExactly)
{
    QList<BezierPath> result;
    // 1. Nothing to lay.
    if (path.elementCount() <= 1 || text.glyphs.empty())
        return result;
    // 2. The first line, laid in a line as long as the path.
    const double pathLength = length(path);
    FirstLine line = layFirstLine(text, 0.0, pathLength);
    // 3. Kerning to fit, for justified text or when asked.
    if (text.alignment == kAlignmentJustified || kernTextToFitExactly) {
        const double kerning = kerningToFit(pathLength, line.usedWidth, line.glyphCount, text.size);
        line = layFirstLine(text, kerning, pathLength);
    }
    // 4. Start offset along the path, and one wrap to its start.
    double offset = kTextStartOffset;
    bool wrapAllowed = true;
    // 5. Each glyph in order.
    for (size_t i = 0; i < text.glyphs.size();) {
        const PathGlyph& glyph = text.glyphs[i];
        // 5.1 Only the first line is laid.
        if (glyph.line > 0)
            break;
        // 5.2 Glyphs that take no room are skipped.
        const double width = glyph.advance;
        if (!(width > 0)) {
            ++i;
            continue;
        }
        // 5.3 The rest of the path after the glyph's middle.
        const double location = line.locations[i];
        const double half = width / 2;
        const BezierPath rest = bezierPathByTrimmingFromLength(path, offset + location + half);
        // 5.4 No room for the glyph's second half: wrap once, then stop.
        if (length(rest) < half) {
            if (wrapAllowed && offset != 0) {
                offset = -location;
                wrapAllowed = false;
                continue;
            }
            break;
        }
        // 5.5 The glyph's middle on the path, its baseline along the path's direction there.
        const QPointF point = startPoint(rest);
        const double slope = slopeStartingPath(rest);
        const QPointF origin(point.x() - std::cos(slope) * half, point.y() - std::sin(slope) * half);
        AffineTransform transform;
        transform.translateXBy(origin.x(), origin.y());
        transform.rotateByRadians(slope);
        transform.scaleXBy(1, -1);
        // 5.6 The outline, raised by the offset, placed with that transform.
        if (glyph.isShown) {
            AffineTransform raise;
            raise.translateXBy(0, yOffset);
            BezierPath glyphPath;
            glyphPath.moveToPoint({ 0, yOffset });
            glyphPath.appendBezierPath(raise.transformBezierPath(glyph.outline));
            glyphPath.transformUsingAffineTransform(transform);
            result.append(glyphPath);
        }
        ++i;
    }
    // 6. The glyphs that fit, in text order.
    return result;
}

BezierPath bezierPathWithTextOnPath(
    const BezierPath& path, const PathText& text, double yOffset, bool kernTextToFitExactly)
{
    BezierPath result;
    for (const BezierPath& glyphPath : bezierPathsWithGlyphsOnPath(path, text, yOffset, kernTextToFitExactly))
        result.appendBezierPath(glyphPath);
    return result;
}

void drawTextOnPath(const BezierPath& path, const PathText& text, double yOffset)
{
    platform::GraphicsContext* context = platform::GraphicsContext::current();
    if (!context)
        return;
    BezierPath textPath = bezierPathWithTextOnPath(path, text, yOffset);
    const QColor fillColor = text.foregroundColor.value_or(QColor(Qt::black));
    textPath.fill(*context->painter(), fillColor);
    if (text.strokeWidth && std::abs(*text.strokeWidth) > 0) {
        textPath.setLineWidth(text.fontPointSize * std::abs(*text.strokeWidth) / 100);
        textPath.stroke(*context->painter(), text.strokeColor.value_or(fillColor));
    }
}

namespace {

PathText plainPathText(const QString& string, const std::optional<QVariantMap>& attributes)
{
    const QVariantMap helvetica { { platform::FontAttributeName,
        platform::Font::fontWithName(QStringLiteral("Helvetica"), 12).attributeValue() } };
    return RBTextArea::pathTextForString(platform::AttributedString(string, attributes.value_or(helvetica)));
}

} // namespace

BezierPath bezierPathWithStringOnPath(
    const BezierPath& path, const QString& string, const std::optional<QVariantMap>& attributes)
{
    return bezierPathWithTextOnPath(path, plainPathText(string, attributes), 0);
}

void drawStringOnPath(
    const BezierPath& path, const QString& string, const std::optional<QVariantMap>& attributes)
{
    drawTextOnPath(path, plainPathText(string, attributes), 0);
}
