// The layout manager's answers about where glyphs went.
#include "platform/text/LayoutManager.h"

#include "platform/text/ParagraphLayout.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <algorithm>

namespace platform {

namespace {

// The end of a line's text: before its paragraph terminator.
qint64 textEnd(const LineFragment& line, const ParagraphLayout& layout)
{
    // The minimum matters on the line that holds the terminator. For a paragraph at 10 with five
    // characters and a newline, the line ends at 16 but its text at 15. A wrapped line before it
    // ends at its own last character.
    return std::min(maxRange(line.characters), layout.characters().location + layout.textLength());
}

// Lets a default rectangle stand for "nothing yet", so the point 0, 0 is not pulled into the
// bounds.
QRectF unite(const QRectF& a, const QRectF& b)
{
    return a.isNull() ? b : a.united(b);
}

} // namespace

// Glyph and character indexes are the same numbers here, so converting is only clipping to the
// text: with 10 glyphs, location 8 and length 5 become 8 and 2.
Range LayoutManager::glyphRangeForCharacterRange(Range range, Range* actualCharacterRange) const
{
    const qint64 length = numberOfGlyphs();
    const qint64 start = std::clamp<qint64>(range.location, 0, length);
    const Range clipped { start, std::clamp<qint64>(range.length, 0, length - start) };
    if (actualCharacterRange)
        *actualCharacterRange = clipped;
    return clipped;
}

Range LayoutManager::characterRangeForGlyphRange(Range range, Range* actualGlyphRange) const
{
    return glyphRangeForCharacterRange(range, actualGlyphRange);
}

// The result may equal numberOfGlyphs, one past the last glyph, so check it before using it to
// read a character.
qint64 LayoutManager::characterIndexForGlyphAtIndex(qint64 glyphIndex) const
{
    return std::clamp<qint64>(glyphIndex, 0, numberOfGlyphs());
}

qint64 LayoutManager::glyphIndexForCharacterAtIndex(qint64 characterIndex) const
{
    return std::clamp<qint64>(characterIndex, 0, numberOfGlyphs());
}

// Counts as not shown: indexes outside the text, control characters and separators, and the later
// characters of a cluster, whose first character stands for the whole.
bool LayoutManager::notShownAttributeForGlyphAtIndex(qint64 glyphIndex)
{
    if (glyphIndex < 0 || glyphIndex >= numberOfGlyphs())
        return true;
    const QChar c = _textStorage->string().at(glyphIndex);
    if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
        return true;
    const auto line = lineForGlyph(glyphIndex);
    // Text that got no line, as when the containers are full, is not reported as hidden.
    if (!line)
        return false;
    const ParagraphLayout& layout = _flow.layoutOfLine(*line);
    return !layout.isClusterStart(glyphIndex - layout.characters().location);
}

// Returns a copy of the fragment, or nullopt when the index is outside the text or no line holds
// it. Many queries here start from this, so asking where one glyph is can cause layout.
std::optional<LineFragment> LayoutManager::lineForGlyph(qint64 glyphIndex)
{
    if (glyphIndex < 0 || glyphIndex >= numberOfGlyphs())
        return std::nullopt;
    // Must come before the lookup, which finds only lines that already exist.
    ensureLaidOutThrough(glyphIndex);
    const int index = _flow.lineIndexForCharacter(glyphIndex);
    return index < 0 ? std::nullopt : std::optional(_flow.lines()[index]);
}

Range LayoutManager::glyphRangeForTextContainer(const TextContainer* container)
{
    const int index = indexOfTextContainer(container);
    if (index < 0)
        return {};
    // The container has to be finished first; otherwise the range would stop at the last line laid
    // out so far.
    ensureContainerComplete(index);
    const auto& lines = _flow.lines();
    const auto [first, end] = _flow.linesOfContainer(index);
    if (first < end) {
        const qint64 start = lines[first].characters.location;
        return { start, maxRange(lines[end - 1].characters) - start };
    }
    // A container without lines gets an empty range placed where the text before it ends: if the
    // previous line ends at 40, the result is location 40, length 0.
    return { first > 0 ? maxRange(lines[first - 1].characters) : 0, 0 };
}

// Asking for the effective range completes the layout of the whole container, while the container
// alone needs layout only as far as the glyph.
TextContainer* LayoutManager::textContainerForGlyphAtIndex(qint64 glyphIndex, Range* effectiveGlyphRange)
{
    const auto line = lineForGlyph(glyphIndex);
    TextContainer* container = line ? containerAt(line->container) : nullptr;
    if (effectiveGlyphRange)
        *effectiveGlyphRange = container ? glyphRangeForTextContainer(container) : Range {};
    return container;
}

// The effective range is the whole line including its terminator. A glyph without a line gives a
// null rectangle and an empty range.
QRectF LayoutManager::lineFragmentRectForGlyphAtIndex(qint64 glyphIndex, Range* effectiveGlyphRange)
{
    const auto line = lineForGlyph(glyphIndex);
    if (effectiveGlyphRange)
        *effectiveGlyphRange = line ? line->characters : Range {};
    return line ? line->rect : QRectF();
}

QRectF LayoutManager::lineFragmentUsedRectForGlyphAtIndex(qint64 glyphIndex, Range* effectiveGlyphRange)
{
    const auto line = lineForGlyph(glyphIndex);
    if (effectiveGlyphRange)
        *effectiveGlyphRange = line ? line->characters : Range {};
    return line ? line->usedRect : QRectF();
}

// The left edge of the glyph's cluster, in container coordinates.
double LayoutManager::glyphLeft(const LineFragment& line, qint64 glyphIndex) const
{
    const ParagraphLayout& layout = _flow.layoutOfLine(line);
    const ParagraphLine textLine = layout.line(line.line);
    // A terminator has no place of its own in the text line, so it is measured at the end of the
    // text.
    const qint64 local = std::min(glyphIndex - layout.characters().location, layout.textLength());
    const double start = textLine.cursorToX(static_cast<int>(local));
    const double end = textLine.cursorToX(static_cast<int>(layout.nextClusterStart(local)));
    // In right-to-left text the cursor before a character is at its right edge: positions 30 and
    // 22 give a left edge of 22.
    return std::min(start, end);
}

// The point is relative to the corner of the line fragment, not to the container, and its y is the
// baseline.
QPointF LayoutManager::locationForGlyphAtIndex(qint64 glyphIndex)
{
    const auto line = lineForGlyph(glyphIndex);
    if (!line)
        return {};
    return { glyphLeft(*line, glyphIndex) - line->rect.x(), line->baseline - line->rect.y() };
}

QRectF LayoutManager::usedRectForTextContainer(const TextContainer* container)
{
    const int index = indexOfTextContainer(container);
    if (index < 0)
        return {};
    ensureContainerComplete(index);
    QRectF used;
    const auto [first, end] = _flow.linesOfContainer(index);
    for (int i = first; i < end; ++i)
        used = unite(used, _flow.lines()[i].usedRect);
    // The extra line is kept apart from the other lines, so it has to be added here for its space
    // to count as used.
    if (_flow.extraLine() && _flow.extraLine()->container == index)
        used = unite(used, _flow.extraLine()->usedRect);
    return used;
}

// Offsets returned are relative to the paragraph, as ParagraphLine expects. An edge inside a
// cluster moves forward to the next one: in a paragraph at 100 with a cluster from 102 to 104, a
// range starting at 103 gives start 4. Ranges that meet inside a cluster therefore never both
// contain it.
std::pair<qint64, qint64> LayoutManager::clusterSpan(const LineFragment& line, Range range) const
{
    const ParagraphLayout& layout = _flow.layoutOfLine(line);
    const qint64 base = layout.characters().location;
    const Range part = intersectionRange(
        range, { line.characters.location, textEnd(line, layout) - line.characters.location });
    if (part.length == 0)
        return { 0, 0 };
    qint64 start = part.location - base;
    qint64 end = maxRange(part) - base;
    if (!layout.isClusterStart(start))
        start = layout.nextClusterStart(start);
    if (!layout.isClusterStart(end))
        end = layout.nextClusterStart(end);
    return { start, std::max(start, end) };
}

// The glyphs of the range on one line, over the line's used height.
QRectF LayoutManager::segmentRect(const LineFragment& line, Range range) const
{
    const ParagraphLayout& layout = _flow.layoutOfLine(line);
    const ParagraphLine textLine = layout.line(line.line);
    const qint64 base = layout.characters().location;
    // Both ends are held within the line's text, so a range that misses the line gives a rectangle
    // of zero width at one end of it, and a terminator adds no width.
    const qint64 from = std::clamp(range.location, line.characters.location, textEnd(line, layout)) - base;
    const qint64 to = std::clamp(maxRange(range), line.characters.location, textEnd(line, layout)) - base;
    const double x1 = textLine.cursorToX(static_cast<int>(from));
    const double x2 = textLine.cursorToX(static_cast<int>(to));
    // In right-to-left text x2 is the smaller one, hence the minimum and the absolute value.
    return QRectF(std::min(x1, x2), line.usedRect.y(), std::abs(x2 - x1), line.usedRect.height());
}

// Visits whole lines; visitors clip to the range themselves. They receive a reference into the
// flow's own list, so they must not edit the text or cause more layout while using it.
void LayoutManager::forLinesInRange(Range glyphRange, const std::function<void(const LineFragment&)>& visit)
{
    if (glyphRange.length <= 0)
        return;
    // Lays out as far as the last glyph wanted, before the lines are looked up.
    ensureLaidOutThrough(maxRange(glyphRange) - 1);
    const auto& lines = _flow.lines();
    int index = _flow.lineIndexForCharacter(glyphRange.location);
    if (index < 0)
        return;
    for (; index < static_cast<int>(lines.size()) && lines[index].characters.location < maxRange(glyphRange);
         ++index)
        visit(lines[index]);
}

// Lines in other containers are skipped, since their coordinates have a different origin. A range
// with no line in this container gives a null rectangle.
QRectF LayoutManager::boundingRectForGlyphRange(Range glyphRange, const TextContainer* container)
{
    const int index = indexOfTextContainer(container);
    QRectF bounds;
    forLinesInRange(glyphRange, [&](const LineFragment& line) {
        if (line.container == index)
            bounds = unite(bounds, segmentRect(line, glyphRange));
    });
    return bounds;
}

// Only the vertical extent of the rectangle counts, and lines are taken whole. Lines that merely
// touch it are left out: for 20 to 40, a line from 0 to 20 is skipped, as is one from 40 to 60.
Range LayoutManager::glyphRangeForBoundingRect(const QRectF& rect, const TextContainer* container)
{
    const int index = indexOfTextContainer(container);
    if (index < 0)
        return {};
    ensureContainerComplete(index);
    const auto [first, end] = _flow.linesOfContainer(index);
    // A start of -1 means that no line has matched yet; 0 would not do, as it is a valid location.
    qint64 start = -1;
    qint64 stop = 0;
    for (int i = first; i < end; ++i) {
        const LineFragment& line = _flow.lines()[i];
        if (line.rect.bottom() <= rect.top() || line.rect.top() >= rect.bottom())
            continue;
        if (start < 0)
            start = line.characters.location;
        stop = maxRange(line.characters);
    }
    return start < 0 ? Range { glyphRangeForTextContainer(container).location, 0 }
                     : Range { start, stop - start };
}

QList<QRectF> LayoutManager::rectArrayForCharacterRange(
    Range characterRange, Range, const TextContainer* container)
{
    const int index = indexOfTextContainer(container);
    QList<QRectF> rects;
    // An empty range is answered with the caret's zero-width rectangle, provided that the caret is
    // in the container asked about.
    if (characterRange.length <= 0) {
        TextContainer* caretContainer = nullptr;
        const QRectF caret = insertionPointRectForCharacterIndex(characterRange.location, &caretContainer);
        if (caretContainer == container && caretContainer)
            rects.append(caret);
        return rects;
    }
    forLinesInRange(characterRange, [&](const LineFragment& line) {
        if (line.container != index)
            return;
        QRectF rect = segmentRect(line, characterRange);
        // Where the range goes on past this line, the rectangle is widened to the line's right
        // edge less the padding. For a line from 10 to 16, a range ending at 17 widens it and one
        // ending at 16 does not.
        if (maxRange(characterRange) > textEnd(line, _flow.layoutOfLine(line))
            && maxRange(line.characters) < maxRange(characterRange))
            rect.setRight(std::max(rect.right(), line.rect.right() - _geometry[index].padding));
        rects.append(rect);
    });
    return rects;
}

// Looks at y alone. A point above the first line gets the first, one below the last gets the last.
// The extra line goes at the end of the copy, so that points under the text can reach it.
std::optional<LineFragment> LayoutManager::nearestLineInContainer(const QPointF& point, int container)
{
    ensureContainerComplete(container);
    const auto [first, end] = _flow.linesOfContainer(container);
    std::vector<LineFragment> lines(_flow.lines().begin() + first, _flow.lines().begin() + end);
    if (_flow.extraLine() && _flow.extraLine()->container == container)
        lines.push_back(*_flow.extraLine());
    if (lines.empty())
        return std::nullopt;
    const auto below = std::find_if(
        lines.begin(), lines.end(), [&](const LineFragment& line) { return point.y() < line.rect.bottom(); });
    return below == lines.end() ? lines.back() : *below;
}

qint64 LayoutManager::characterIndexForPoint(
    const QPointF& point, const TextContainer* container, double* fraction)
{
    if (fraction)
        *fraction = 0;
    const int index = indexOfTextContainer(container);
    if (index < 0)
        return numberOfGlyphs();
    const auto line = nearestLineInContainer(point, index);
    if (!line)
        return glyphRangeForTextContainer(container).location;
    // A line with a negative paragraph index is answered with the end of the text instead of a
    // character on the line.
    if (line->paragraph < 0)
        return numberOfGlyphs();
    const ParagraphLayout& layout = _flow.layoutOfLine(*line);
    const ParagraphLine textLine = layout.line(line->line);
    const qint64 base = layout.characters().location;
    // Picks the character under the point, unlike characterIndexForInsertionAtPoint, which picks
    // the nearest gap between characters.
    qint64 local = textLine.xToCursor(point.x(), QTextLine::CursorOnCharacter);
    // Keeps the answer on this line: for a paragraph and line from 10 to 16, local stays within 0
    // to 5. The inner maximum keeps the upper bound from falling below the lower one on an empty
    // line, which std::clamp does not allow.
    local = std::clamp(local, line->characters.location - base,
        std::max(maxRange(line->characters) - 1, line->characters.location) - base);
    // The fraction is the share of the cluster's width to the left of the point: edges 10 and 18
    // with x 12 give 0.25. It stays 0 on a terminator and for a cluster without width, which would
    // otherwise divide by zero.
    if (fraction && local < layout.textLength()) {
        const double left = glyphLeft(*line, base + local);
        const double right = left
            + std::abs(textLine.cursorToX(static_cast<int>(layout.nextClusterStart(local)))
                - textLine.cursorToX(static_cast<int>(local)));
        *fraction = right > left ? std::clamp((point.x() - left) / (right - left), 0.0, 1.0) : 0.0;
    }
    return base + local;
}

qint64 LayoutManager::glyphIndexForPoint(
    const QPointF& point, const TextContainer* container, double* fraction)
{
    return characterIndexForPoint(point, container, fraction);
}

qint64 LayoutManager::characterIndexForInsertionAtPoint(const QPointF& point, const TextContainer* container)
{
    const int index = indexOfTextContainer(container);
    if (index < 0)
        return numberOfGlyphs();
    const auto line = nearestLineInContainer(point, index);
    if (!line)
        return glyphRangeForTextContainer(container).location;
    if (line->paragraph < 0)
        return numberOfGlyphs();
    const ParagraphLayout& layout = _flow.layoutOfLine(*line);
    const int local = layout.line(line->line).xToCursor(point.x(), QTextLine::CursorBetweenCharacters);
    // The upper limit is the end of the text, so a click past the end of a line puts the caret
    // before the terminator and not on the next line.
    return std::clamp<qint64>(
        layout.characters().location + local, line->characters.location, textEnd(*line, layout));
}

QRectF LayoutManager::insertionPointRectForCharacterIndex(qint64 index, TextContainer** container)
{
    // Cleared first, so that callers find null after an early return.
    if (container)
        *container = nullptr;
    const qint64 length = numberOfGlyphs();
    index = std::clamp<qint64>(index, 0, length);
    std::optional<LineFragment> line;
    // The end of the text has no glyph to look up, so the caret goes on the extra line if there is
    // one, else on the last line. Both are known only once all text is laid out.
    if (index == length) {
        ensureLayoutForAllText();
        line = _flow.extraLine()
            ? _flow.extraLine()
            : (_flow.lines().empty() ? std::nullopt : std::optional(_flow.lines().back()));
    } else {
        line = lineForGlyph(index);
    }
    // The index can lie past the text of the line found, as when the text did not fit and the last
    // line stops short of it; there is then no place for a caret.
    if (!line || (line->paragraph >= 0 && index > textEnd(*line, _flow.layoutOfLine(*line))))
        return {};
    const ParagraphLayout& layout = _flow.layoutOfLine(*line);
    const double x
        = layout.line(line->line).cursorToX(static_cast<int>(index - layout.characters().location));
    if (container)
        *container = containerAt(line->container);
    return QRectF(x, line->usedRect.y(), 0, line->usedRect.height());
}

QRectF LayoutManager::extraLineFragmentRect()
{
    // Whether there is an extra line is settled only when layout reaches the end of the text, so
    // this and the next two queries lay out everything first.
    ensureLayoutForAllText();
    return _flow.extraLine() ? _flow.extraLine()->rect : QRectF();
}

QRectF LayoutManager::extraLineFragmentUsedRect()
{
    ensureLayoutForAllText();
    return _flow.extraLine() ? _flow.extraLine()->usedRect : QRectF();
}

TextContainer* LayoutManager::extraLineFragmentTextContainer()
{
    ensureLayoutForAllText();
    return _flow.extraLine() ? containerAt(_flow.extraLine()->container) : nullptr;
}

QList<QGlyphRun> LayoutManager::glyphRunsForGlyphRange(Range glyphRange)
{
    QList<QGlyphRun> runs;
    forLinesInRange(glyphRange, [&](const LineFragment& line) {
        // Rounding to clusters keeps adjoining ranges from returning the same glyphs twice. A line
        // with only a terminator in the range has an empty span and adds no runs.
        const auto [start, end] = clusterSpan(line, glyphRange);
        if (end > start)
            runs += _flow.layoutOfLine(line).line(line.line).glyphRuns(
                static_cast<int>(start), static_cast<int>(end - start));
    });
    return runs;
}

} // namespace platform
