// Drawing of backgrounds, glyphs, strokes and lines from the storage's
// attributes and the temporary ones (which win where both are set).
#include "platform/text/LayoutManager.h"

#include "platform/foundation/Color.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/RecordedDrawing.h"
#include "platform/graphics/Shadow.h"
#include "platform/text/Font.h"
#include "platform/text/ParagraphLayout.h"
#include "platform/text/TextAttachment.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextFormats.h"
#include "platform/text/TextStorage.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace platform {

namespace {

// Superscript levels move the baseline by this share of the font size.
constexpr double SuperscriptShift = 0.4;

// Gives a colour only when the attribute holds a non-null ColorRef. A missing attribute, a value
// of another type and a null reference all give nullopt, so callers can fall back to another set
// or a default.
std::optional<QColor> colorAttribute(const AttributeSet& attributes, const QString& name)
{
    const QVariant value = attributes.value(name);
    if (value.metaType() != QMetaType::fromType<ColorRef>() || !value.value<ColorRef>())
        return std::nullopt;
    return value.value<ColorRef>()->toQColor();
}

// A temporary value where there is one, else the storage's.
QVariant displayValue(const AttributeSet& attributes, const AttributeSet& temporary, const QString& name)
{
    return temporary.contains(name) ? temporary.value(name) : attributes.value(name);
}

// Unlike displayValue, a temporary value that is not a usable colour does not hide the storage's:
// the lookup falls through to it.
std::optional<QColor> displayColor(
    const AttributeSet& attributes, const AttributeSet& temporary, const QString& name)
{
    const auto temporaryColor = colorAttribute(temporary, name);
    return temporaryColor ? temporaryColor : colorAttribute(attributes, name);
}

// Absent, non-numeric, infinite and NaN values all become 0, which the drawing code reads as "no
// offset", "no slant", "no stroke" or "no line".
double number(const QVariant& value)
{
    bool ok = false;
    const double result = value.toDouble(&ok);
    return ok && std::isfinite(result) ? result : 0;
}

// Positive results raise the text. With a baseline offset of 2, superscript 1 and a 10 point font
// this is 2 + 1 * 0.4 * 10 = 6; drawSegment negates it because y grows downwards.
double baselineShift(const AttributeSet& attributes)
{
    const double superscript = number(attributes.value(SuperscriptAttributeName));
    return number(attributes.value(BaselineOffsetAttributeName))
        + superscript * SuperscriptShift * fontOfAttributes(attributes).pointSize();
}

// Joins the outlines of a run into one path, each moved to its own position, so that a run can be
// filled and stroked as a whole. The loop stops at the shorter of the two lists.
QPainterPath glyphPath(const QGlyphRun& run)
{
    QPainterPath path;
    const QRawFont font = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
        path.addPath(font.pathForGlyph(glyphs[i]).translated(positions[i]));
    return path;
}

// y is the middle of the line: thickness 2 at y 10 covers 9 to 11. Filling a rectangle leaves the
// painter's pen as it was.
void drawLine(QPainter& painter, double x1, double x2, double y, double thickness, const QColor& color)
{
    painter.fillRect(QRectF(x1, y - thickness / 2, x2 - x1, thickness), color);
}

} // namespace

// Cuts the range into pieces that lie on one line and have the same stored and temporary
// attributes throughout, and visits them in text order. It reads _textStorage without a check, so
// callers must make sure there is one.
void LayoutManager::forSegmentsInRange(Range glyphRange, const SegmentVisitor& visit)
{
    forLinesInRange(glyphRange, [&](const LineFragment& line) {
        const ParagraphLayout& layout = _flow.layoutOfLine(line);
        // The paragraph terminator is left out, so it gets no background and no glyphs.
        const qint64 textEnd
            = std::min(maxRange(line.characters), layout.characters().location + layout.textLength());
        const Range part
            = intersectionRange(glyphRange, { line.characters.location, textEnd - line.characters.location });
        qint64 index = part.location;
        while (part.length > 0 && index < maxRange(part)) {
            Range run;
            Range temporaryRun;
            const AttributeSet& attributes = _textStorage->attributeSetAtIndex(index, &run);
            const AttributeSet& temporary = _temporary.attributeSetAtIndex(index, &temporaryRun);
            // The piece ends at the nearest boundary: starting at 10 with the stored run ending at
            // 20, the line part at 15 and the temporary run at 12, it covers 10 to 12.
            qint64 end = std::min({ maxRange(run), maxRange(part) });
            // A temporary run of length zero sets no boundary; using its end could cut the piece
            // down to a single character.
            if (temporaryRun.length > 0)
                end = std::min(end, maxRange(temporaryRun));
            // At least one character is taken each time, so the loop ends even if a run is
            // reported as ending at or before index.
            end = std::max(end, index + 1);
            visit(line, { index, end - index }, attributes, temporary);
            index = end;
        }
    });
}

// Fills the used height of each line, not its whole fragment. Glyphs are painted in a separate
// pass, so this one has to come first for them to stay on top.
void LayoutManager::drawBackgroundForGlyphRange(Range glyphRange, const QPointF& origin, QPainter& painter)
{
    if (!_textStorage)
        return;
    forSegmentsInRange(glyphRange,
        [&](const LineFragment& line, Range range, const AttributeSet& attributes,
            const AttributeSet& temporary) {
            if (const auto color = displayColor(attributes, temporary, BackgroundColorAttributeName))
                painter.fillRect(segmentRect(line, range).translated(origin), *color);
        });
}

void LayoutManager::drawGlyphsForGlyphRange(Range glyphRange, const QPointF& origin, QPainter& painter)
{
    if (!_textStorage)
        return;
    forSegmentsInRange(glyphRange,
        [&](const LineFragment& line, Range range, const AttributeSet& attributes,
            const AttributeSet& temporary) {
            drawSegment(painter, origin, line, range, attributes, temporary);
        });
}

// A text shadow is cast through the current graphics context when the
// drawing goes to its painter; elsewhere the glyphs are drawn without it.
void LayoutManager::drawSegment(QPainter& painter, const QPointF& origin, const LineFragment& line,
    Range range, const AttributeSet& attributes, const AttributeSet& temporary)
{
    // An attachment takes the place of the text: the return skips glyphs, shadow and decorations
    // for this piece.
    if (const TextAttachmentRef attachment = attachmentOfAttributes(attributes)) {
        drawAttachments(painter, origin, line, range, *attachment);
        return;
    }
    // The span is rounded to whole clusters, so a cluster split by an attribute change is drawn
    // once, with the attributes of its first character. A piece lying wholly inside a cluster
    // comes back empty and draws nothing.
    const auto [start, end] = clusterSpan(line, range);
    if (end <= start)
        return;
    const ParagraphLine textLine = _flow.layoutOfLine(line).line(line.line);
    const QList<QGlyphRun> runs = textLine.glyphRuns(static_cast<int>(start), static_cast<int>(end - start));
    const QColor color
        = displayColor(attributes, temporary, ForegroundColorAttributeName).value_or(Qt::black);
    GraphicsContext* context = GraphicsContext::current();
    const QVariant shadow = attributes.value(ShadowAttributeName);
    const bool shadowed
        = shadow.metaType() == QMetaType::fromType<Shadow>() && context && context->painter() == &painter;
    if (shadowed) {
        // Saved before the shadow is set, and restored at the end, so that the shadow does not
        // carry over to later segments.
        context->saveGraphicsState();
        // Glyphs can reach outside the segment's rectangle, so the area handed to the shadow grows
        // by one font size on each side: at 12 points, 100 by 15 becomes 124 by 39.
        const double pad = fontOfAttributes(attributes).pointSize();
        shadow.value<Shadow>().set(
            segmentRect(line, range).translated(origin).adjusted(-pad, -pad, pad, pad));
    }
    // The painter is asked for again after the shadow has been set, so the glyphs go to the one
    // the context has at that point.
    QPainter& target = shadowed ? *context->painter() : painter;
    const QPointF offset = origin + QPointF(0, -baselineShift(attributes));
    const double slant = number(attributes.value(ObliquenessAttributeName));
    // This branch undoes only the translation and the pen. Anything else that the two draw calls
    // come to change on the painter would leak out of it, and belongs in the branch that saves the
    // state.
    if (slant == 0 && number(attributes.value(StrokeWidthAttributeName)) == 0) {
        // Plain glyphs change only the pen and the transform: cheaper put back than a saved state.
        const QPen pen = target.pen();
        target.translate(offset);
        drawSegmentGlyphs(target, runs, attributes, color);
        drawDecorations(target, line, range, attributes, temporary, color);
        target.translate(-offset);
        target.setPen(pen);
    } else {
        // Stroking switches on antialiasing and slanting shears the transform; restoring the full
        // state undoes both.
        target.save();
        target.translate(offset);
        if (slant != 0) {
            // The shear is made about the baseline, so points on it stay put. With a slant of 0.2,
            // a point 10 above the baseline moves 2 to the right.
            target.translate(0, line.baseline);
            target.shear(-slant, 0);
            target.translate(0, -line.baseline);
        }
        drawSegmentGlyphs(target, runs, attributes, color);
        drawDecorations(target, line, range, attributes, temporary, color);
        target.restore();
    }
    if (shadowed)
        context->restoreGraphicsState();
}

// Each attachment character's picture, standing on the baseline.
void LayoutManager::drawAttachments(QPainter& painter, const QPointF& origin, const LineFragment& line,
    Range range, const TextAttachment& attachment)
{
    // An attachment without an image or with an empty size draws nothing.
    const QSizeF size = attachment.size();
    if (!attachment.image() || size.isEmpty())
        return;
    const bool toScreen = GraphicsContext::currentContextDrawingToScreen();
    const QString& string = _textStorage->string();
    for (qint64 i = range.location; i < maxRange(range); ++i) {
        // The attribute may also cover ordinary characters; these are passed over and not drawn as
        // text either.
        if (string.at(i) != QChar(AttachmentCharacter))
            continue;
        // Each picture is placed by its own character's left edge. With the baseline at 50, a
        // picture 20 high spans 30 to 50.
        const double x = segmentRect(line, { i, 1 }).left();
        const QRectF place(origin + QPointF(x, line.baseline - size.height()), size);
        attachment.image()->drawInRect(painter, place, {}, 1, toScreen);
    }
}

// The sign of the stroke width chooses the style: zero fills the glyphs, a positive width draws
// only outlines, a negative one fills and outlines.
void LayoutManager::drawSegmentGlyphs(
    QPainter& painter, const QList<QGlyphRun>& runs, const AttributeSet& attributes, const QColor& color)
{
    const double strokeWidth = number(attributes.value(StrokeWidthAttributeName));
    if (strokeWidth == 0) {
        painter.setPen(color);
        for (const QGlyphRun& run : runs)
            RecordedDrawing::drawGlyphRun(painter, QPointF(), run);
        return;
    }
    const QColor strokeColor = colorAttribute(attributes, StrokeColorAttributeName).value_or(color);
    // The width is a percentage of the font size: -3 at 20 points gives a pen 0.6 wide.
    const double width = std::abs(strokeWidth) * fontOfAttributes(attributes).pointSize() / 100;
    // The hint is not put back here; drawSegment has saved the painter's state whenever the stroke
    // width is not zero.
    painter.setRenderHint(QPainter::Antialiasing);
    for (const QGlyphRun& run : runs) {
        const QPainterPath path = glyphPath(run);
        // Filled before stroking, so that the outline lies over the fill.
        if (strokeWidth < 0)
            painter.fillPath(path, color);
        painter.strokePath(path, QPen(strokeColor, width));
    }
}

void LayoutManager::drawDecorations(QPainter& painter, const LineFragment& line, Range range,
    const AttributeSet& attributes, const AttributeSet& temporary, const QColor& color)
{
    // Only the low byte selects the style; higher bits are dropped, so 0x101 is drawn like 1.
    const int underline
        = static_cast<int>(number(displayValue(attributes, temporary, UnderlineStyleAttributeName))) & 0xff;
    const int strike = static_cast<int>(number(attributes.value(StrikethroughStyleAttributeName))) & 0xff;
    if (underline == UnderlineStyleNone && strike == UnderlineStyleNone)
        return;
    const QRectF extent = segmentRect(line, range);
    const Font font = fontOfAttributes(attributes);
    // A double style puts its second line two thicknesses lower, which leaves a gap of one: with
    // thickness 1 at y 50, the lines are centred on 50 and 52.
    const auto drawStyle = [&](int style, double y, const QColor& lineColor) {
        const double thickness = font.underlineThickness() * (style == UnderlineStyleThick ? 2 : 1);
        drawLine(painter, extent.left(), extent.right(), y, thickness, lineColor);
        if (style == UnderlineStyleDouble)
            drawLine(painter, extent.left(), extent.right(), y + 2 * thickness, thickness, lineColor);
    };
    // Subtracting means that a negative position lies below the baseline: baseline 50 and position
    // -1.5 give 51.5.
    if (underline != UnderlineStyleNone)
        drawStyle(underline, line.baseline - font.underlinePosition(),
            displayColor(attributes, temporary, UnderlineColorAttributeName).value_or(color));
    // The strike runs at half the x-height above the baseline: baseline 50 and x-height 6 give 47.
    if (strike != UnderlineStyleNone)
        drawStyle(strike, line.baseline - font.xHeight() / 2,
            colorAttribute(attributes, StrikethroughColorAttributeName).value_or(color));
}

} // namespace platform
