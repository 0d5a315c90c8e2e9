// Glyph outlines as bezier paths. Upright outlines stand in y-up coordinates
// (as the platform appends glyphs to a path, the baseline at the current
// point); flipped ones in y-down coordinates, as Qt and the layout manager
// place them.
#pragma once

#include "platform/foundation/Range.h"
#include "platform/graphics/BezierPath.h"

#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QString>

#include <vector>

namespace platform {

class AttributedString;
class Font;
class LayoutManager;

enum class GlyphOrientation { Upright, Flipped };

// The outlines of the runs' glyphs at their positions, moved by offset (y down).
BezierPath bezierPathForGlyphRuns(const QList<QGlyphRun>& runs, const QPointF& offset = {});
BezierPath bezierPathFromQPainterPath(const QPainterPath& path);

// The string set on one line, from the path's current point (the origin
// without one) along +x; the current point ends one advance after the last glyph.
void appendBezierPathWithString(BezierPath& path, const QString& string, const Font& font,
    GlyphOrientation orientation = GlyphOrientation::Upright);
void appendBezierPathWithAttributedString(BezierPath& path, const AttributedString& string,
    GlyphOrientation orientation = GlyphOrientation::Upright);
// The glyph runs of the string set on one line, its baseline at y = 0 (y down).
QList<QGlyphRun> glyphRunsForAttributedString(const AttributedString& string);
// One glyph (its cluster) of a laid-out text, its origin at the current point.
void appendBezierPathWithGlyph(BezierPath& path, LayoutManager& layoutManager, qint64 glyphIndex,
    GlyphOrientation orientation = GlyphOrientation::Upright);

// Each cluster of a line of text: its characters, its origin on the baseline
// (y down, the first baseline at y = 0) and its outline around that origin.
struct GlyphOutline {
    Range characters;
    QPointF position;
    BezierPath path;
};
std::vector<GlyphOutline> glyphOutlinesForString(const AttributedString& string);

} // namespace platform
