// The in-place editor of text areas.
#include "labelora/canvas/RBTextView.h"

#include "platform/text/Font.h"
#include "platform/text/TextStorage.h"

#include <QMouseEvent>

using platform::Range;

RBTextView::RBTextView(
    const QRectF& frame, std::shared_ptr<platform::TextContainer> container, QWidget* parent)
    : TextView(frame, std::move(container), parent)
{
    TextView::setDelegate(this);
    dropFieldFromTypingAttributes();
}

void RBTextView::setFont(const QVariant& font)
{
    TextView::setFont(platform::Font::fontFromAttributeValue(font));
}

void RBTextView::mouseDown(const QMouseEvent* event)
{
    if (!event)
        return;
    const std::unique_ptr<QMouseEvent> click(event->clone());
    TextView::mouseDown(click.get());
}

void RBTextView::removeFromSuperview()
{
    hide();
    setParent(nullptr);
}

bool RBTextView::shouldChangeTextInRange(Range range, const std::optional<QString>& replacement)
{
    platform::TextStorage* text = textStorage();
    if (text && replacement && replacement->isEmpty() && range.length == 1
        && range.location < text->length()) {
        Range field;
        const QVariant value = text->attributeAtIndexLongestEffectiveRange(
            ABSFieldAttributeName, range.location, &field, Range { 0, text->length() });
        if (value.isValid() && field.length > 1) {
            TextView::setSelectedRange(field);
            return false;
        }
    }
    return TextView::shouldChangeTextInRange(range, replacement);
}

bool RBTextView::shouldChangeTextInRange(
    platform::TextView&, Range range, const std::optional<QString>& replacement)
{
    return _textArea ? _textArea->shouldChangeTextInRange(*this, range, replacement) : true;
}

Range RBTextView::shouldChangeSelection(platform::TextView&, Range oldRange, Range newRange)
{
    return _textArea ? _textArea->shouldChangeSelection(*this, oldRange, newRange) : newRange;
}

void RBTextView::textViewDidChangeSelection(platform::TextView&, Range)
{
    dropFieldFromTypingAttributes();
}

void RBTextView::textDidChange(platform::TextView&)
{
    if (_textArea)
        _textArea->textDidChange(*this);
}

// What is typed next to a field is plain text.
void RBTextView::dropFieldFromTypingAttributes()
{
    QVariantMap attributes = typingAttributes();
    if (attributes.remove(ABSFieldAttributeName))
        setTypingAttributes(attributes);
}
