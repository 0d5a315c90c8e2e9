// The in-place editor of text areas.
#include "labelora/canvas/RBTextView.h"

#include "labelora/canvas/RBFieldPasteboardData.h"
#include "labelora/canvas/RBMatchStylePaste.h"

#include "platform/appkit/Drag.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/StringTable.h"
#include "platform/text/Font.h"
#include "platform/text/TextStorage.h"

#include <QMouseEvent>

#include <utility>

using platform::Range;

// Edits text while treating a field run as a unit, mainly by correcting the selection after the
// platform view reports a change. The view is its own platform delegate, and passes changes on to
// _textArea when one is set. adjustRangeToFieldBoundaries makes the corrections, steered by
// keyWasPressed and doingDrop, which are raised just around the platform calls in keyDown and
// concludeDragOperation; checkSelection is lowered while the view sets a selection itself. Copies
// and drags write field data beside the text, and paste and drop apply it to the text before that
// text goes in.
const QString RBDragStartedInTextViewNotification = QStringLiteral("RBDragStartedInTextViewNotification");
const QString RBDragEndedInTextViewNotification = QStringLiteral("RBDragEndedInTextViewNotification");

namespace {

qint64 endOf(Range range)
{
    return range.location + range.length;
}

Range spanning(qint64 start, qint64 end)
{
    // An end before the start gives an empty range at the start: 8 to 5 becomes location 8, length
    // 0.
    return { start, std::max<qint64>(end - start, 0) };
}

} // namespace

RBTextView::RBTextView(
    const QRectF& frame, std::shared_ptr<platform::TextContainer> container, QWidget* parent)
    : TextView(frame, std::move(container), parent)
{
    // The qualified name is needed because this class's own setDelegate, which takes a text area,
    // hides the platform's.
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
    // The platform method takes a non-const event, so it works on a copy, and whatever it changes
    // there does not reach the caller's event.
    const std::unique_ptr<QMouseEvent> click(event->clone());
    TextView::mouseDown(click.get());
}

void RBTextView::removeFromSuperview()
{
    // Without a parent the view is a top-level widget that its former parent no longer deletes, so
    // its holder must free it.
    hide();
    setParent(nullptr);
}

QList<Range> RBTextView::fieldsOverlappingRange(Range range) const
{
    platform::TextStorage* text = textStorage();
    // The leading :: picks the free function; the bare name would find this member instead.
    return text ? ::fieldsOverlappingRange(*text, range) : QList<Range> {};
}

Range RBTextView::adjustRangeToFieldBoundaries(Range newRange, Range oldRange) const
{
    const QList<Range> fields = fieldsOverlappingRange(newRange);
    if (fields.isEmpty())
        return newRange;
    const Range first = fields.first();
    // During a drop a selection touching a field collapses to a caret before that field, so the
    // field is not selected along with the dropped text.
    if (doingDrop)
        return { first.location, 0 };
    if (newRange.length == 0 && fields.size() == 1)
        return first;

    const qint64 newEnd = endOf(newRange);
    const qint64 oldEnd = endOf(oldRange);
    Range result;
    // The keyboard shrinks the selection from its start: with a field at 5 to 10, going from 3–12
    // to 6–12 would cut the field, so the start jumps to 10 and the field is left out.
    if (keyWasPressed && newEnd == oldEnd && newRange.location > oldRange.location
        && newRange.location > first.location)
        result = spanning(endOf(first), newEnd);
    else if (keyWasPressed && fields.size() == 1 && newRange.location == oldRange.location && newEnd < oldEnd
        && newEnd < endOf(first))
        result = spanning(newRange.location, first.location);
    else
        result = platform::unionRange(newRange, first);

    // Fields between the first and the last lie inside the range, so only the last still needs a
    // check. With fields at 5–10 and 20–25, shrinking 3–30 to 3–24 by key ends the selection at
    // 20; otherwise it grows to 25.
    if (fields.size() >= 2) {
        const Range last = fields.last();
        if (keyWasPressed && newRange.location == oldRange.location && newEnd < oldEnd
            && endOf(result) < endOf(last))
            result = spanning(result.location, last.location);
        else
            result = platform::unionRange(result, last);
    }
    return result;
}

QByteArray RBTextView::fieldRangeDataForPasteboard() const
{
    platform::TextStorage* text = textStorage();
    if (!text)
        return {};
    const QList<RBFieldRun> runs = fieldRunsForRange(*text, selectedRange());
    return runs.isEmpty() ? QByteArray() : fieldPasteboardData(runs);
}

void RBTextView::keyDown(QKeyEvent* event)
{
    // The flag marks selection changes reported while the platform handles the key, so they may
    // shrink past a field; mouse changes grow to cover it.
    keyWasPressed = true;
    TextView::keyDown(event);
    keyWasPressed = false;
}

Range RBTextView::selectionRangeForProposedRange(Range proposedRange, platform::SelectionGranularity granularity)
{
    // The current selection serves as the old range, which tells the correction which end is
    // moving.
    return adjustRangeToFieldBoundaries(
        TextView::selectionRangeForProposedRange(proposedRange, granularity), selectedRange());
}

void RBTextView::selectWithoutCheck(Range range)
{
    // Setting a selection reports back to textViewDidChangeSelection, which would correct the
    // range again if the check stayed on.
    checkSelection = false;
    TextView::setSelectedRange(range);
    checkSelection = true;
}

// A one-character deletion inside a longer field selects the field instead.
bool RBTextView::shouldChangeTextInRange(Range range, const std::optional<QString>& replacement)
{
    // The platform and the text area are asked first, so a refused change leaves the selection
    // alone.
    if (!TextView::shouldChangeTextInRange(range, replacement))
        return false;
    if (range.length != 1)
        return true;
    const QList<Range> fields = fieldsOverlappingRange(range);
    if (fields.isEmpty() || fields.first().length <= 1)
        return true;
    // With a field of 8 characters the first Backspace selects all 8 and changes nothing; the next
    // asks to delete 8, passes the length test and removes the whole field.
    selectWithoutCheck(fields.first());
    return false;
}

void RBTextView::didChangeText()
{
    TextView::didChangeText();
    dropFieldFromTypingAttributes();
}

void RBTextView::writeSelectionWithFields(platform::Pasteboard& pasteboard, const QByteArray& fieldData) const
{
    const std::unique_ptr<QMimeData> selection = mimeDataForSelection();
    // The types are declared before their data is set, with the field data first.
    pasteboard.declareTypes({ ABSFieldPboardType, platform::RTFDPboardType, platform::StringPboardType });
    pasteboard.setData(selection->data(platform::mimeTypeForPasteboardType(platform::RTFDPboardType)),
        platform::RTFDPboardType);
    pasteboard.setData(fieldData, ABSFieldPboardType);
    pasteboard.setString(selection->text(), platform::StringPboardType);
}

void RBTextView::copy()
{
    const QByteArray fieldData = fieldRangeDataForPasteboard();
    // A selection without fields needs no extra type, so the platform's own copy is enough.
    if (fieldData.isEmpty()) {
        TextView::copy();
        return;
    }
    writeSelectionWithFields(platform::Pasteboard::generalPasteboard(), fieldData);
}

// Field data travels only with rich text; without it nothing is pasted.
void RBTextView::paste()
{
    const platform::Pasteboard& pasteboard = platform::Pasteboard::generalPasteboard();
    if (!pasteboard.types().contains(ABSFieldPboardType)) {
        TextView::paste();
        return;
    }
    if (!pasteboard.types().contains(platform::RTFDPboardType))
        return;
    QMimeData rich;
    rich.setData(platform::mimeTypeForPasteboardType(platform::RTFDPboardType),
        pasteboard.dataForType(platform::RTFDPboardType));
    std::optional<platform::AttributedString> text = draggedText(rich);
    if (!text)
        return;
    // The fields are applied before the insertion, so text and field dictionaries go in together
    // in one replacement.
    applyFieldRuns(*text, fieldRunsFromPasteboardData(pasteboard.dataForType(ABSFieldPboardType), text->length()));
    replaceCharactersInRange(
        selectedRange(), *text, platform::localizedString(QStringLiteral("Paste"), QStringLiteral("UndoStrings")));
}

void RBTextView::pasteAndMatchStyle()
{
    if (!::pasteAndMatchStyle(*this))
        TextView::paste();
}

bool RBTextView::validateMenuItem(const platform::ValidatedItem& item) const
{
    return validatePasteAndMatchStyleItem(item);
}

// The drag runs through the platform's drag session, so tests can stand in for it.
Qt::DropAction RBTextView::dragSelection(const QPointF& pressPoint, const QPointF& mousePoint)
{
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    // The start is posted before the pasteboard is filled and the end after the drag call returns,
    // whatever action it gives, so observers get both.
    center.postNotification(RBDragStartedInTextViewNotification, this);
    platform::Pasteboard& pasteboard = platform::Pasteboard::dragPasteboard();
    const QByteArray fieldData = fieldRangeDataForPasteboard();
    if (fieldData.isEmpty()) {
        const std::unique_ptr<QMimeData> selection = mimeDataForSelection();
        pasteboard.declareTypes({ platform::RTFDPboardType, platform::StringPboardType });
        pasteboard.setData(selection->data(platform::mimeTypeForPasteboardType(platform::RTFDPboardType)),
            platform::RTFDPboardType);
        pasteboard.setString(selection->text(), platform::StringPboardType);
    } else {
        writeSelectionWithFields(pasteboard, fieldData);
    }
    // The offset is the mouse point less the press point: a press at (10, 10) and a mouse at (14,
    // 13) give (4, 3).
    const Qt::DropAction action = platform::dragImage(this, QImage(), pressPoint, pressPoint,
        QSizeF(mousePoint.x() - pressPoint.x(), mousePoint.y() - pressPoint.y()), pasteboard, true,
        Qt::CopyAction | Qt::MoveAction);
    center.postNotification(RBDragEndedInTextViewNotification, this);
    return action;
}

// The platform inserts and selects the dropped text; then the same characters
// are replaced by the text carrying the field dictionaries.
void RBTextView::concludeDragOperation(const QMimeData& data, qint64 index)
{
    const platform::Pasteboard pasteboard(data);
    if (!pasteboard.types().contains(ABSFieldPboardType)) {
        TextView::concludeDragOperation(data, index);
        return;
    }
    // Rich text is preferred to plain; with neither, the drop ends here and nothing is inserted.
    const QString type = pasteboard.availableTypeFromArray({ platform::RTFDPboardType, platform::StringPboardType });
    if (type.isEmpty())
        return;
    platform::AttributedString dropped;
    if (type == platform::RTFDPboardType) {
        QMimeData rich;
        rich.setData(platform::mimeTypeForPasteboardType(type), pasteboard.dataForType(type));
        const std::optional<platform::AttributedString> text = draggedText(rich);
        if (!text)
            return;
        dropped = *text;
    } else {
        dropped = platform::AttributedString(pasteboard.stringForType(type));
    }
    applyFieldRuns(dropped, fieldRunsFromPasteboardData(pasteboard.dataForType(ABSFieldPboardType), dropped.length()));

    // The flag must be up during the platform's insertion, as adjustRangeToFieldBoundaries reads
    // it when the selection changes.
    doingDrop = true;
    TextView::concludeDragOperation(data, index);
    doingDrop = false;
    platform::TextStorage* text = textStorage();
    if (!text)
        return;
    Range range = selectedRange();
    // A bare caret is taken to stand behind the dropped text: at 12 with 5 characters dropped, the
    // range is 7 to 12.
    if (range.length == 0)
        range = spanning(range.location - dropped.length(), range.location);
    // If the selection does not match the dropped text in length, the platform's result stays as
    // it is, since replacing could overwrite other characters.
    if (range.length != dropped.length())
        return;
    text->replaceCharactersInRange(range, dropped);
    selectWithoutCheck(range);
}

// The canvas under the transparent view repaints with it.
void RBTextView::setNeedsDisplayInRect(const QRectF& rect)
{
    TextView::setNeedsDisplayInRect(rect);
    // The rectangle goes from view to widget coordinates, then by the widget's position into the
    // parent's, and is rounded outwards so that no edge pixel is missed.
    if (QWidget* superview = parentWidget())
        superview->update(viewToWidgetTransform().mapRect(rect).translated(QPointF(pos())).toAlignedRect());
}

bool RBTextView::shouldChangeTextInRange(
    platform::TextView&, Range range, const std::optional<QString>& replacement)
{
    // Without a text area there is nobody to object, so the change is allowed.
    return _textArea ? _textArea->shouldChangeTextInRange(*this, range, replacement) : true;
}

Range RBTextView::shouldChangeSelection(platform::TextView&, Range oldRange, Range newRange)
{
    return _textArea ? _textArea->shouldChangeSelection(*this, oldRange, newRange) : newRange;
}

// Every selection change is corrected to field boundaries, unless the view
// is making it itself.
void RBTextView::textViewDidChangeSelection(platform::TextView&, Range oldRange)
{
    if (checkSelection) {
        const Range adjusted = adjustRangeToFieldBoundaries(selectedRange(), oldRange);
        if (adjusted != selectedRange())
            selectWithoutCheck(adjusted);
    }
    // This runs even when the correction is switched off, as a new selection beside a field can
    // bring the field into the typing attributes.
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
    // remove returns how many entries went, so the attributes are set again only if a field was
    // among them.
    if (attributes.remove(ABSFieldAttributeName))
        setTypingAttributes(attributes);
}
