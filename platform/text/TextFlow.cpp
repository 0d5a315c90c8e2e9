/*
 * Places lines one paragraph per step, going on from a stored position: the container, the height
 * used in it and the next paragraph's first character. A step takes the paragraph's layout from
 * the cache, asks it for one line at a time at the current container's width, and appends a
 * fragment once the height fits. Each paragraph keeps the position it started from, so an
 * invalidation can cut the lines back and go on from there. Fragments stay ordered by character
 * and by container, which the binary searches of the lookups depend on. Containers left behind or
 * ended in are reported through the completions list of the environment.
 */
#include "platform/text/TextFlow.h"

#include "platform/text/AttributedString.h"
#include "platform/text/ParagraphCache.h"
#include "platform/text/ParagraphLayout.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// Heights are compared with a little slack so that lines that fit exactly
// are not pushed on by rounding.
constexpr double FitTolerance = 1e-6;

// The range includes the terminator, and CR LF counts as one: "ab\r\ncd" from 0 gives { 0, 4 },
// then { 4, 2 }. Text without a terminator runs to the end of the string.
Range paragraphFrom(const QString& string, qint64 start)
{
    const qint64 length = string.size();
    for (qint64 i = start; i < length; ++i) {
        const QChar c = string.at(i);
        if (c == QLatin1Char('\r') && i + 1 < length && string.at(i + 1) == QLatin1Char('\n'))
            return { start, i + 2 - start };
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator)
            return { start, i + 1 - start };
    }
    return { start, length - start };
}

// Must accept the same terminators as paragraphFrom. An empty text counts as ended, so it too gets
// an extra line to show an insertion point on.
bool endsWithParagraphSeparator(const QString& string)
{
    if (string.isEmpty())
        return true;
    const QChar c = string.back();
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator;
}

} // namespace

void TextFlow::reset()
{
    truncateToParagraph(0);
}

// Drops the paragraph and all after it and puts the flow back where that paragraph began. With no
// paragraphs stored, 0 restarts from the very beginning, which also reopens a finished flow of an
// empty text.
void TextFlow::truncateToParagraph(int paragraph)
{
    if (paragraph < static_cast<int>(_paragraphs.size())) {
        const Paragraph& from = _paragraphs[paragraph];
        _lines.resize(from.firstLine);
        _container = from.startContainer;
        _y = from.startY;
        _next = from.layout->characters().location;
        // Shrinks the vector last, because from refers into it.
        _paragraphs.resize(paragraph);
    } else if (paragraph == 0) {
        _lines.clear();
        _container = 0;
        _y = 0;
        _next = 0;
    }
    _resumeLine = -1;
    _extraLayout.reset();
    _extraLine.reset();
    _status = Status::InProgress;
    _endContainer = -1;
}

// Keeps the lines before line (of a paragraph that then goes on from there)
// and lays the rest out from the top of container.
void TextFlow::resumeAtLine(int line, int container)
{
    // The values needed from this line are copied out before _lines shrinks, since from refers to
    // an element that is about to go.
    const LineFragment& from = _lines[line];
    const int paragraph = from.paragraph;
    _resumeLine = from.line;
    // Back to the start of the paragraph: it counts as not laid out until its remaining lines are
    // placed, and continueParagraph then moves _next past it.
    _next = _paragraphs[paragraph].layout->characters().location;
    _lines.resize(line);
    _paragraphs.resize(paragraph + 1);
    _container = container;
    _y = 0;
    _extraLayout.reset();
    _extraLine.reset();
    _status = Status::InProgress;
    _endContainer = -1;
}

void TextFlow::invalidateFromCharacter(qint64 index)
{
    if (_status == Status::InProgress && index > _next)
        return;
    // Finds the paragraph that holds index as the one before the first that starts after it. With
    // starts 0, 6 and 12, index 8 gives paragraph 1; index 6 also gives 1 and is then moved back
    // to 0.
    const auto after = std::upper_bound(_paragraphs.begin(), _paragraphs.end(), index,
        [](qint64 i, const Paragraph& p) { return i < p.layout->characters().location; });
    int paragraph = static_cast<int>(after - _paragraphs.begin()) - 1;
    // An edit at a paragraph's start may change the terminator before it.
    if (paragraph > 0 && _paragraphs[paragraph].layout->characters().location == index)
        --paragraph;
    if (paragraph < 0 && _paragraphs.empty() && _status == Status::InProgress)
        return;
    truncateToParagraph(std::max(paragraph, 0));
}

// Lines before the container stay; so does every container reported
// complete before it.
void TextFlow::invalidateFromContainer(int container)
{
    // Containers never decrease along _lines, so the first match begins everything that has to
    // move.
    const auto first = std::find_if(_lines.begin(), _lines.end(),
        [container](const LineFragment& line) { return line.container >= container; });
    if (first != _lines.end()) {
        resumeAtLine(static_cast<int>(first - _lines.begin()), container);
        return;
    }
    // Nothing lies in the container or after it: only a flow that ran out of
    // containers, or whose extra line is there or found no room, goes on.
    const bool extraLineMoves
        = (_extraLine && _extraLine->container >= container) || (_extraLineWanted && !_extraLine);
    if (_status == Status::Overflowed && !_paragraphs.empty()) {
        _resumeLine = static_cast<int>(_lines.size()) - _paragraphs.back().firstLine;
    } else if (_status != Status::Finished || !extraLineMoves) {
        return;
    }
    _container = container;
    _y = 0;
    _extraLayout.reset();
    _extraLine.reset();
    _status = Status::InProgress;
    _endContainer = -1;
}

qint64 TextFlow::laidOutLength() const
{
    return _lines.empty() ? 0 : maxRange(_lines.back().characters);
}

const ParagraphLayout& TextFlow::layoutOfLine(const LineFragment& line) const
{
    return line.paragraph < 0 ? *_extraLayout : *_paragraphs[line.paragraph].layout;
}

// Lines are sorted by location, so the candidate is the last one starting at or before index. The
// end check catches characters past the laid out text: with lines { 0, 10 } and { 10, 15 }, index
// 12 gives 1 and index 25 gives -1.
int TextFlow::lineIndexForCharacter(qint64 index) const
{
    const auto after = std::upper_bound(_lines.begin(), _lines.end(), index,
        [](qint64 i, const LineFragment& line) { return i < line.characters.location; });
    if (after == _lines.begin())
        return -1;
    const auto line = after - 1;
    return index < maxRange(line->characters) ? static_cast<int>(line - _lines.begin()) : -1;
}

// A container without lines gives an empty pair, both numbers being the place where its lines
// would stand.
std::pair<int, int> TextFlow::linesOfContainer(int container) const
{
    const auto first = std::lower_bound(_lines.begin(), _lines.end(), container,
        [](const LineFragment& line, int c) { return line.container < c; });
    const auto end = std::upper_bound(
        first, _lines.end(), container, [](int c, const LineFragment& line) { return c < line.container; });
    return { static_cast<int>(first - _lines.begin()), static_cast<int>(end - _lines.begin()) };
}

void TextFlow::step(const Environment& environment)
{
    if (_status != Status::InProgress)
        return;
    const QString& string = environment.text.string();
    if (_resumeLine >= 0) {
        // The resume mark is cleared as it is used, so the next step starts a new paragraph. The
        // paragraph's record is already in the list and is not pushed again.
        const int firstLine = std::exchange(_resumeLine, -1);
        if (!continueParagraph(environment, static_cast<int>(_paragraphs.size()) - 1, firstLine))
            return;
    } else if (_next < string.size()) {
        // The position is recorded before any line is placed, since truncateToParagraph returns to
        // it. It stays the old container even when the first line moves on to the next one.
        const Range range = paragraphFrom(string, _next);
        _paragraphs.push_back({ environment.cache.layoutFor(environment.text, range),
            static_cast<int>(_lines.size()), _container, _y });
        if (!continueParagraph(environment, static_cast<int>(_paragraphs.size()) - 1, 0))
            return;
    }
    // The step that places the last paragraph also finishes the flow; an empty text gets here on
    // its first step.
    if (_next < string.size())
        return;
    finish(environment);
}

// Moves _next only when the paragraph was placed. Otherwise the flow stops as overflowed with
// _next at the paragraph's start, and container -1 is reported.
bool TextFlow::continueParagraph(const Environment& environment, int paragraph, int firstLine)
{
    if (!placeParagraph(environment, paragraph, firstLine)) {
        _status = Status::Overflowed;
        environment.completions.push_back({ -1, false });
        return false;
    }
    _next = maxRange(_paragraphs[paragraph].layout->characters());
    return true;
}

bool TextFlow::placeParagraph(const Environment& environment, int paragraph, int firstLine)
{
    ParagraphLayout& layout = *_paragraphs[paragraph].layout;
    bool last = false;
    for (int lineIndex = firstLine; !last; ++lineIndex) {
        std::optional<LineFragment> line = placeLine(environment, layout, paragraph, lineIndex, &last);
        if (!line) {
            layout.finish();
            return last && lineIndex > 0;
        }
        _lines.push_back(*line);
    }
    layout.finish();
    return true;
}

// Tries the line in the current container and, while it doesn't fit, in the following ones. It is
// broken anew for each container because their widths may differ, so its length and whether it is
// the last can change on the way.
std::optional<LineFragment> TextFlow::placeLine(
    const Environment& environment, ParagraphLayout& layout, int paragraph, int lineIndex, bool* last)
{
    const bool first = lineIndex == 0;
    while (_container < static_cast<int>(environment.containers.size())) {
        const ContainerGeometry& geometry = environment.containers[_container];
        const LineBox box = lineBox(geometry, layout.style(), first, layout.isRightToLeft());
        const ParagraphLine line = layout.lineAt(lineIndex, box.width);
        if (!line.isValid()) {
            *last = true;
            return std::nullopt;
        }
        *last = line.textStart() + line.textLength() >= layout.textLength();
        const LineMetrics metrics = lineMetrics(line, layout.style(), first, *last,
            environment.usesFontLeading, layout.attachmentHeight(line.textStart(), line.textLength()));
        // Only the spacing before and the line height must fit; line and paragraph spacing may
        // hang over the bottom. At _y 86 in a container 100 high, a line of 14 with spacing 4 fits
        // and leaves _y at 104, so the next line moves on.
        if (_y + metrics.fitHeight() <= geometry.size.height() + FitTolerance)
            return record(layout, paragraph, lineIndex, line, box, metrics, geometry);
        environment.completions.push_back({ _container, false });
        ++_container;
        _y = 0;
    }
    return std::nullopt;
}

LineFragment TextFlow::record(ParagraphLayout& layout, int paragraph, int lineIndex,
    const ParagraphLine& line, const LineBox& box, const LineMetrics& metrics,
    const ContainerGeometry& geometry)
{
    const double top = _y;
    // Added line height goes above the glyphs, as the descent is taken off the bottom. With top
    // 20, before 6, height 18 and descent 4 the baseline is 40.
    const double baseline = top + metrics.before + metrics.height - metrics.descent;
    // The position has to be set first, because the natural rectangle read next is used in
    // container coordinates.
    layout.setLinePosition(lineIndex, QPointF(box.x, baseline - line.ascent()));
    const QRectF natural = layout.line(lineIndex).naturalTextRect();
    const bool lastLine = line.textStart() + line.textLength() >= layout.textLength();
    // The layout's text leaves out the terminator, so the last line takes it over and lines cover
    // the text without gaps. For "ab\r\n" at 10 the fragment's characters are { 10, 4 }.
    const qint64 terminator = lastLine ? layout.characters().length - layout.textLength() : 0;

    LineFragment fragment;
    fragment.characters = { layout.characters().location + line.textStart(), line.textLength() + terminator };
    fragment.container = _container;
    fragment.rect = QRectF(0, top, geometry.size.width(), metrics.fragmentHeight());
    fragment.usedRect = QRectF(natural.x() - geometry.padding, top + metrics.before,
        natural.width() + 2 * geometry.padding, metrics.height + metrics.spacing);
    fragment.baseline = baseline;
    fragment.paragraph = paragraph;
    fragment.line = lineIndex;
    _y += metrics.fragmentHeight();
    return fragment;
}

void TextFlow::finish(const Environment& environment)
{
    _status = Status::Finished;
    // Remembered even when no room is found, so that invalidateFromContainer knows a changed
    // container may now take the extra line.
    _extraLineWanted = endsWithParagraphSeparator(environment.text.string());
    if (_extraLineWanted)
        placeExtraLine(environment);
    if (_extraLine)
        _endContainer = _extraLine->container;
    else if (!_lines.empty())
        _endContainer = _lines.back().container;
    if (_endContainer >= 0)
        environment.completions.push_back({ _endContainer, true });
    else if (environment.text.length() > 0)
        environment.completions.push_back({ -1, false });
}

// The extra line goes into the first container with room for it; when none
// has, there is no extra line and the text ends with its last line.
void TextFlow::placeExtraLine(const Environment& environment)
{
    const qint64 end = environment.text.length();
    _extraLayout = std::make_shared<ParagraphLayout>(environment.text, Range { end, 0 });
    const int count = static_cast<int>(environment.containers.size());
    for (int container = _container; container < count; ++container) {
        const ContainerGeometry& geometry = environment.containers[container];
        const LineBox box = lineBox(geometry, _extraLayout->style(), true, _extraLayout->isRightToLeft());
        const ParagraphLine line = _extraLayout->lineAt(0, box.width);
        const LineMetrics metrics
            = lineMetrics(line, _extraLayout->style(), true, true, environment.usesFontLeading, 0);
        // Only the current container has lines above; later ones are tried from their top.
        const double y = container == _container ? _y : 0;
        if (y + metrics.fitHeight() > geometry.size.height() + FitTolerance)
            continue;
        // Skipped containers are reported only once a place is found. Without one, _container and
        // _y stay as they were and the text ends with its last line.
        for (int skipped = _container; skipped < container; ++skipped)
            environment.completions.push_back({ skipped, false });
        _container = container;
        _y = y;
        _extraLine = record(*_extraLayout, -1, 0, line, box, metrics, geometry);
        _extraLine->characters = { end, 0 };
        break;
    }
    _extraLayout->finish();
}

// A positive tail indent is measured from the head side, zero or a negative one from the far edge.
// At width 200 and padding 5, available is 190; head 20 and tail -10 give an edge of 180 and a
// width of 160, with x 25 left to right. Right to left x is 15, so the box ends at 175, 20 short
// of the right padding.
TextFlow::LineBox TextFlow::lineBox(
    const ContainerGeometry& geometry, const ParagraphStyle& style, bool first, bool rightToLeft)
{
    const double available = std::max(geometry.size.width() - 2 * geometry.padding, 0.0);
    const double head = first ? style.firstLineHeadIndent() : style.headIndent();
    const double tailEdge = style.tailIndent() > 0 ? style.tailIndent() : available + style.tailIndent();
    const double width = std::max(tailEdge - head, 0.0);
    const double x = rightToLeft ? geometry.padding + available - tailEdge : geometry.padding + head;
    return { x, width };
}

// A multiple or maximum of 0 means none is set, and negative spacings count as 0. The maximum is
// applied after the minimum and so wins over it: a natural height of 14 times 1.5 is 21, and a
// maximum of 18 brings it to 18.
TextFlow::LineMetrics TextFlow::lineMetrics(const ParagraphLine& line, const ParagraphStyle& style,
    bool first, bool last, bool usesFontLeading, double attachmentHeight)
{
    LineMetrics metrics;
    metrics.descent = line.descent();
    // Pictures stand on the baseline.
    const double ascent = std::max(line.ascent(), attachmentHeight);
    const double natural = ascent + line.descent() + (usesFontLeading ? line.leading() : 0);
    double height = style.lineHeightMultiple() > 0 ? natural * style.lineHeightMultiple() : natural;
    height = std::max(height, style.minimumLineHeight());
    if (style.maximumLineHeight() > 0)
        height = std::min(height, style.maximumLineHeight());
    metrics.height = height;
    metrics.before = first ? std::max(style.paragraphSpacingBefore(), 0.0) : 0;
    metrics.spacing = std::max(style.lineSpacing(), 0.0);
    metrics.after = last ? std::max(style.paragraphSpacing(), 0.0) : 0;
    return metrics;
}

} // namespace platform
