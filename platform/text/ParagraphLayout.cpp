#include "platform/text/ParagraphLayout.h"

#include "platform/text/AttributedString.h"
#include "platform/text/TextAttachment.h"
#include "platform/text/TextFormats.h"

#include <algorithm>

namespace platform {

namespace {

// Gives 2 for "ab\r\n", 1 for "ab\n" and 0 for a last paragraph "ab" that ends with the text.
qint64 terminatorLength(const QString& string, Range paragraph)
{
    if (paragraph.length == 0)
        return 0;
    const qint64 last = maxRange(paragraph) - 1;
    const QChar c = string.at(last);
    if (c == QLatin1Char('\n') && paragraph.length >= 2 && string.at(last - 1) == QLatin1Char('\r'))
        return 2;
    if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator)
        return 1;
    return 0;
}

} // namespace

ParagraphLayout::ParagraphLayout(const AttributedString& text, Range paragraph)
    : _characters(paragraph)
{
    const Range body { paragraph.location, paragraph.length - terminatorLength(text.string(), paragraph) };
    // An empty paragraph has no character of its own and takes the attributes of the one before:
    // at location 3 it reads index 2, at location 0 index 0.
    const qint64 styleIndex
        = paragraph.length > 0 ? paragraph.location : std::max<qint64>(paragraph.location - 1, 0);
    const AttributeSet& first = text.attributeSetAtIndex(styleIndex);
    _style = paragraphStyleOfAttributes(first);
    QString bodyText = text.string().mid(body.location, body.length);
    collectAttachments(text, body, &bodyText);
    _rightToLeft = isRightToLeftParagraph(_style, bodyText);
    // The base font comes from the last character, terminator included, though the style came from
    // the first.
    const qint64 fontIndex = paragraph.length > 0 ? maxRange(paragraph) - 1 : styleIndex;
    _scale = shapingScale(text, paragraph);
    // Formats take the base font's resolution: 72 dots per inch.
    _layout.setFont(QFont(shapingFont(text.attributeSetAtIndex(fontIndex), _scale), pointsPaintDevice()));
    _layout.setText(bodyText);
    if (needsShapingFormats(text, body, fontIndex))
        _layout.setFormats(shapingFormats(text, body, _scale));
    _layout.setTextOption(textOptionForParagraph(_style, _rightToLeft, _scale));
    // Without the cache Qt drops most of its layout data at endLayout, while lines are still read
    // after finish.
    _layout.setCacheEnabled(true);
}

void ParagraphLayout::collectAttachments(const AttributedString& text, Range body, QString* bodyText)
{
    qint64 index = body.location;
    while (index < maxRange(body)) {
        Range run;
        const TextAttachmentRef attachment = attachmentOfAttributes(text.attributeSetAtIndex(index, &run));
        const qint64 end = std::min(maxRange(run), maxRange(body));
        for (qint64 i = index; attachment && i < end; ++i) {
            QChar& c = (*bodyText)[i - body.location];
            if (c != QChar(AttachmentCharacter))
                continue;
            // One character replaces one, so positions keep matching the text. In a body that
            // starts at 10, a picture at 13 is stored as position 3.
            c = QChar(AttachmentStandIn);
            _attachmentHeights.emplace_back(static_cast<int>(i - body.location), attachment->size().height());
        }
        index = end;
    }
}

double ParagraphLayout::attachmentHeight(int start, int length) const
{
    double height = 0;
    for (const auto& [position, attachment] : _attachmentHeights) {
        if (position >= start && position < start + length)
            height = std::max(height, attachment);
    }
    return height;
}

ParagraphLine ParagraphLayout::lineAt(int index, double width)
{
    const int count = _layout.lineCount();
    if (index < count && _widths[index] == width)
        return line(index);
    // While the layout is open nothing follows its last line, so that one can be broken again in
    // place.
    if (_open && index == count - 1) {
        ParagraphLine made = line(index);
        made.setLineWidth(width);
        _widths[index] = width;
        return made;
    }
    if (!_open || index != count)
        relayoutTo(index);
    ParagraphLine made(_layout.createLine(), _scale);
    if (!made.isValid())
        return made;
    made.setLineWidth(width);
    _widths.push_back(width);
    _positions.resize(_widths.size());
    return made;
}

// Starts the layout again and makes the lines before index at the widths they had.
void ParagraphLayout::relayoutTo(int index)
{
    if (_open)
        _layout.endLayout();
    _layout.beginLayout();
    _open = true;
    _widths.resize(std::min<size_t>(index, _widths.size()));
    _positions.resize(_widths.size());
    for (size_t i = 0; i < _widths.size(); ++i) {
        ParagraphLine made(_layout.createLine(), _scale);
        made.setLineWidth(_widths[i]);
        made.setPosition(_positions[i]);
    }
}

void ParagraphLayout::setLinePosition(int index, const QPointF& position)
{
    if (index < 0 || index >= _layout.lineCount())
        return;
    line(index).setPosition(position);
    if (static_cast<size_t>(index) >= _positions.size())
        _positions.resize(index + 1);
    // Recorded as well as set, because relayoutTo has to put the replayed line back here.
    _positions[index] = position;
}

void ParagraphLayout::finish()
{
    if (!_open)
        return;
    _layout.endLayout();
    _open = false;
}

bool ParagraphLayout::isClusterStart(qint64 position) const
{
    // Both ends of the text count as starts without asking Qt.
    return position <= 0 || position >= textLength()
        || _layout.isValidCursorPosition(static_cast<int>(position));
}

qint64 ParagraphLayout::nextClusterStart(qint64 position) const
{
    if (position >= textLength())
        return textLength();
    return _layout.nextCursorPosition(static_cast<int>(position));
}

} // namespace platform
