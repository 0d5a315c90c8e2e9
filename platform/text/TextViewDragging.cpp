// The text view's drags: the selection dragged out as plain text and an
// archived attributed string, and text dropped in at the point under the mouse.
#include "platform/text/TextView.h"

#include "platform/text/LayoutManager.h"
#include "platform/text/PasteboardText.h"
#include "platform/text/TextStorage.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>

namespace platform {

namespace {

const QString DragActionName = QStringLiteral("Drag");

} // namespace

std::unique_ptr<QMimeData> TextView::mimeDataForSelection() const
{
    auto data = std::make_unique<QMimeData>();
    TextStorage* storage = textStorage();
    if (!storage || _selection.length == 0)
        return data;
    writeAttributedString(storage->attributedSubstringFromRange(_selection), *data);
    return data;
}

Qt::DropAction TextView::dragSelection(const QPointF&, const QPointF&)
{
    auto* drag = new QDrag(this);
    drag->setMimeData(mimeDataForSelection().release());
    return drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

std::optional<AttributedString> TextView::draggedText(const QMimeData& data)
{
    return attributedStringFromMimeData(data, {});
}

// Our archive, plain text or other programs' HTML, on an editable view.
bool TextView::takesDrop(const QDropEvent& event) const
{
    const QMimeData* data = event.mimeData();
    return _editable && data
        && (data->hasFormat(AttributedStringMimeType) || data->hasText() || data->hasHtml());
}

void TextView::concludeDragOperation(const QMimeData& data, qint64 index)
{
    const std::optional<AttributedString> text = attributedStringFromMimeData(data, _typingAttributes);
    if (!text || text->length() == 0)
        return;
    const Range at = clampedRange({ index, 0 });
    if (replaceCharacters(at, *text, DragActionName, false))
        changeSelection({ at.location, text->length() }, at.location);
}

void TextView::dragEnterEvent(QDragEnterEvent* event)
{
    if (takesDrop(*event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TextView::dragMoveEvent(QDragMoveEvent* event)
{
    if (takesDrop(*event))
        event->acceptProposedAction();
    else
        event->ignore();
}

// A drag of this view's own selection moves it: the selection goes first and
// the drop index follows the removal.
void TextView::dropEvent(QDropEvent* event)
{
    if (!takesDrop(*event)) {
        event->ignore();
        return;
    }
    qint64 index = insertionIndexAtWidgetPoint(event->position());
    if (event->source() == this && event->dropAction() == Qt::MoveAction && _selection.length > 0) {
        if (locationInRange(index, _selection) || index == maxRange(_selection))
            return;
        const Range moved = _selection;
        if (!replaceCharacters(moved, AttributedString(), DragActionName, false))
            return;
        if (index > moved.location)
            index -= moved.length;
    }
    concludeDragOperation(*event->mimeData(), index);
    event->acceptProposedAction();
}

} // namespace platform
