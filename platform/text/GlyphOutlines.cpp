/*
 * Turns text into bezier outlines, either set on a single line or taken from a layout manager's
 * layout. A string is shaped by SingleLineLayout, its glyph runs are gathered into one
 * QPainterPath from outlines kept per font and glyph, and that path is converted to a BezierPath.
 * Up to there the work is y-down around a baseline at y = 0; the functions that append to a
 * caller's path then mirror the result if upright and move it to the path's current point.
 */
#include "platform/text/GlyphOutlines.h"

#include "platform/graphics/AffineTransform.h"
#include "platform/text/AttributedString.h"
#include "platform/text/Font.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/ParagraphLine.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextFormats.h"

#include <QHash>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

#include <utility>

namespace platform {

namespace {

// The string shaped as one line whose baseline is at y = 0, at its shaping scale.
class SingleLineLayout {
public:
    // The string must not be empty, since the font comes from the attributes at index 0; the
    // callers return early for a length of 0.
    explicit SingleLineLayout(const AttributedString& string)
        : _scale(shapingScale(string, { 0, string.length() }))
        , _layout(string.string(), shapingFont(string.attributeSetAtIndex(0), _scale), pointsPaintDevice())
    {
        _layout.setFormats(shapingFormats(string, { 0, string.length() }, _scale));
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setUseDesignMetrics(true);
        _layout.setTextOption(option);
        // Glyph runs and cursor positions are read after endLayout; the cache keeps the shaped
        // data that QTextLayout would otherwise drop there.
        _layout.setCacheEnabled(true);
        _layout.beginLayout();
        ParagraphLine line(_layout.createLine(), _scale);
        if (line.isValid()) {
            line.setLineWidth(1e9 / _scale);
            // A line is placed by its top, so an ascent of 12 needs a top of -12 to bring the
            // baseline to 0.
            line.setPosition(QPointF(0, -line.ascent()));
        }
        _layout.endLayout();
    }
    ParagraphLine line() const { return { _layout.lineAt(0), _scale }; }
    qint64 nextClusterStart(qint64 position) const
    {
        return _layout.nextCursorPosition(static_cast<int>(position));
    }

private:
    // Declared before _layout, whose initializer already uses it.
    double _scale;
    QTextLayout _layout;
};

// A glyph's outline from the font, kept: text drawn as outlines over many
// labels asks for the same few glyphs again and again.
QPainterPath cachedGlyphOutline(const QRawFont& font, quint32 glyph)
{
    thread_local QHash<std::pair<QRawFont, quint32>, QPainterPath> outlines;
    const std::pair<QRawFont, quint32> key { font, glyph };
    if (const auto found = outlines.constFind(key); found != outlines.cend())
        return *found;
    // A full table is emptied at once. Outlines are returned by value, so callers keep the ones
    // they hold.
    if (outlines.size() >= 4096)
        outlines.clear();
    return *outlines.insert(key, font.pathForGlyph(glyph));
}

// Mirrors about the baseline before moving: with at = (100, 50), the outline point (3, -10) lands
// at (103, 60) upright and at (103, 40) flipped.
BezierPath oriented(BezierPath path, GlyphOrientation orientation, const QPointF& at)
{
    AffineTransform transform;
    transform.translateXBy(at.x(), at.y());
    if (orientation == GlyphOrientation::Upright)
        transform.scaleXBy(1, -1);
    path.transformUsingAffineTransform(transform);
    return path;
}

void appendLine(BezierPath& path, const SingleLineLayout& layout, GlyphOrientation orientation)
{
    const QPointF start = path.currentPoint();
    const ParagraphLine line = layout.line();
    if (!line.isValid())
        return;
    path.appendBezierPath(oriented(bezierPathForGlyphRuns(line.glyphRuns()), orientation, start));
    path.moveToPoint(start + QPointF(line.naturalTextWidth(), 0));
}

} // namespace

BezierPath bezierPathFromQPainterPath(const QPainterPath& qpath)
{
    BezierPath path;
    for (int i = 0; i < qpath.elementCount(); ++i) {
        const QPainterPath::Element e = qpath.elementAt(i);
        if (e.isMoveTo()) {
            path.moveToPoint(e);
        } else if (e.isLineTo()) {
            path.lineToPoint(e);
        } else if (e.isCurveTo() && i + 2 < qpath.elementCount()) {
            // A cubic takes three elements: first control, second control, end. curveToPoint wants
            // the end first. A curve at i = 1 reads elements 1 to 3, and the loop goes on at 4.
            path.curveToPoint(qpath.elementAt(i + 2), e, qpath.elementAt(i + 1));
            i += 2;
        }
    }
    path.setWindingRule(qpath.fillRule() == Qt::WindingFill ? WindingRule::NonZero : WindingRule::EvenOdd);
    return path;
}

BezierPath bezierPathForGlyphRuns(const QList<QGlyphRun>& runs, const QPointF& offset)
{
    QPainterPath outline;
    for (const QGlyphRun& run : runs) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            const QPainterPath glyph = cachedGlyphOutline(font, glyphs[i]);
            if (!glyph.isEmpty())
                outline.addPath(glyph.translated(positions[i] + offset));
        }
    }
    BezierPath path = bezierPathFromQPainterPath(outline);
    // QPainterPath fills odd-even by default, which would leave holes where neighbouring glyphs
    // overlap.
    path.setWindingRule(WindingRule::NonZero);
    return path;
}

void appendBezierPathWithString(
    BezierPath& path, const QString& string, const Font& font, GlyphOrientation orientation)
{
    appendBezierPathWithAttributedString(
        path, AttributedString(string, { { FontAttributeName, font.attributeValue() } }), orientation);
}

void appendBezierPathWithAttributedString(
    BezierPath& path, const AttributedString& string, GlyphOrientation orientation)
{
    if (string.length() == 0)
        return;
    appendLine(path, SingleLineLayout(string), orientation);
}

QList<QGlyphRun> glyphRunsForAttributedString(const AttributedString& string)
{
    if (string.length() == 0)
        return {};
    const SingleLineLayout layout(string);
    const ParagraphLine line = layout.line();
    return line.isValid() ? line.glyphRuns() : QList<QGlyphRun>();
}

void appendBezierPathWithGlyph(
    BezierPath& path, LayoutManager& layoutManager, qint64 glyphIndex, GlyphOrientation orientation)
{
    const QList<QGlyphRun> runs = layoutManager.glyphRunsForGlyphRange({ glyphIndex, 1 });
    if (runs.isEmpty())
        return;
    // The runs are positioned in their container, so subtracting the glyph's container origin
    // brings it to (0, 0). Unlike appendLine, nothing afterwards moves the current point on by the
    // glyph's advance.
    const QPointF origin = layoutManager.lineFragmentRectForGlyphAtIndex(glyphIndex).topLeft()
        + layoutManager.locationForGlyphAtIndex(glyphIndex);
    const QPointF start = path.currentPoint();
    path.appendBezierPath(oriented(bezierPathForGlyphRuns(runs, -origin), orientation, start));
}

std::vector<GlyphOutline> glyphOutlinesForString(const AttributedString& string)
{
    std::vector<GlyphOutline> outlines;
    if (string.length() == 0)
        return outlines;
    const SingleLineLayout layout(string);
    const ParagraphLine line = layout.line();
    for (qint64 start = 0; start < string.length();) {
        const qint64 end = layout.nextClusterStart(start);
        // At the end of the text the next cursor position no longer grows; stopping here prevents
        // an endless loop.
        if (end <= start)
            break;
        // In right-to-left text the cursor before a cluster is at its right edge: with 30 at the
        // start and 22 at the end, the cluster's left edge is 22.
        const double x
            = std::min(line.cursorToX(static_cast<int>(start)), line.cursorToX(static_cast<int>(end)));
        const QPointF position(x, 0);
        outlines.push_back({ { start, end - start }, position,
            bezierPathForGlyphRuns(
                line.glyphRuns(static_cast<int>(start), static_cast<int>(end - start)), -position) });
        start = end;
    }
    return outlines;
}

} // namespace platform
