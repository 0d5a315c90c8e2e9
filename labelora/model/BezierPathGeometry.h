// Geometry of Bezier paths: arc lengths, cuts at arc lengths, the direction at
// a path's start, and glyph outlines laid one by one along a path. Every
// operation returns a new path and leaves the one it is given unchanged.
#pragma once

#include "platform/graphics/BezierPath.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <vector>

// Tolerance, in the path's units, of curve lengths for operations that take none.
inline constexpr double kBezierPathDefaultMaximumError = 0.1;

// A cubic segment: start, first and second control points, end.
struct BezierSegment {
    QPointF p0, p1, p2, p3;
};

// de Casteljau subdivision at t: left runs from p0 to the point at t, right
// from that point to p3.
void splitBezierAtT(const BezierSegment& bez, double t, BezierSegment& left, BezierSegment& right);

// Arc length by halving until each piece's control polygon is within error of its chord.
double bezierSegmentLength(const BezierSegment& bez, double error);

// Splits where the arc length from p0 equals length, within error; answers
// the measured length of the left part.
double splitBezierAtLength(
    const BezierSegment& bez, BezierSegment& left, BezierSegment& right, double length, double error);

// Sum of the lengths of lines, curves and closing segments.
double length(const platform::BezierPath& path);
double lengthWithMaximumError(const platform::BezierPath& path, double error);

// Angle in radians (atan2 of dy, dx) from the path's first point towards the
// next point of its first subpath that differs from it; 0 when there is none.
double slopeStartingPath(const platform::BezierPath& path);

// Cuts. A result that is not the whole path is a new path with the same
// stroke and fill attributes.
//
// The first length of the path; a negative length gives an empty path.
platform::BezierPath bezierPathByTrimmingToLength(
    const platform::BezierPath& path, double length, double error = kBezierPathDefaultMaximumError);
// The path without its first length.
platform::BezierPath bezierPathByTrimmingFromLength(
    const platform::BezierPath& path, double length, double error = kBezierPathDefaultMaximumError);
// The piece of the given length that starts at from.
platform::BezierPath bezierPathByTrimmingFromLengthToLength(const platform::BezierPath& path, double from,
    double length, double error = kBezierPathDefaultMaximumError);
// The path without length at either end.
platform::BezierPath bezierPathByTrimmingFromBothEnds(
    const platform::BezierPath& path, double length, double error = kBezierPathDefaultMaximumError);
// The path without a piece of the given length in its middle; the part after
// the gap is its own subpath.
platform::BezierPath bezierPathByTrimmingFromCentre(
    const platform::BezierPath& path, double length, double error = kBezierPathDefaultMaximumError);

// One glyph of a laid-out text.
struct PathGlyph {
    // Outline in the glyph's own space: origin at the left end of its
    // baseline, y growing upwards (towards the ascenders), in points.
    platform::BezierPath outline;
    // Width the glyph takes on its line.
    double advance = 0.0;
    // False for glyphs the layout keeps but does not show (line breaks, controls).
    bool isShown = true;
    // Index of the glyph's line, 0 for the first.
    int line = 0;
};

// A text laid out one paragraph per line, without wrapping, as glyphs in order.
struct PathText {
    std::vector<PathGlyph> glyphs;
    // Paragraph alignment of the first character: 0 left, 1 right, 2 centre,
    // 3 justified, 4 natural (left).
    int alignment = 0;
    // Width and height of the whole text as drawn.
    QSizeF size;
    // Attributes of the first character that drawing uses.
    std::optional<QColor> foregroundColor;
    std::optional<double> strokeWidth; // per cent of the font size; its sign does not count here
    std::optional<QColor> strokeColor;
    double fontPointSize = 12.0;
};

// One path per shown glyph of the text's first line, placed along the path
// and turned with it, offset by yOffset away from it on the glyphs' upper side.
// The text starts 200 points along the path and wraps once to its start.
QList<platform::BezierPath> bezierPathsWithGlyphsOnPath(
    const platform::BezierPath& path, const PathText& text, double yOffset, bool kernTextToFitExactly);

// All those glyph paths in one path (empty when none fits).
platform::BezierPath bezierPathWithTextOnPath(const platform::BezierPath& path, const PathText& text,
    double yOffset, bool kernTextToFitExactly = false);

// Fills the text along the path in the current graphics context with the
// first character's colour (black without one) and strokes it when the
// first character has a stroke width; nothing without a current context.
void drawTextOnPath(const platform::BezierPath& path, const PathText& text, double yOffset);

// A plain string along the path at offset 0, with the attributes given or
// else in Helvetica 12.
platform::BezierPath bezierPathWithStringOnPath(const platform::BezierPath& path, const QString& string,
    const std::optional<QVariantMap>& attributes = {});
void drawStringOnPath(const platform::BezierPath& path, const QString& string,
    const std::optional<QVariantMap>& attributes = {});
