/*
 * Passes what the user does in the list on to the controller, which does the deleting, the writing
 * and the dropping itself. A drag first has the controller write the selected row to the drag
 * pasteboard, then shows a picture of the text object set beforehand, at the current zoom factor.
 * On the way in, enter and move events ask the controller to validate the pasteboard, and the drop
 * hands it a row worked out from the mouse height. Without a controller, deletes, drags and drops
 * have no effect.
 */
#include "labelora/shell/RBTextDrawerTableView.h"

#include "labelora/model/RBGraphic.h"
#include "labelora/model/RBTextArea.h"
#include "labelora/shell/RBTextDrawerController.h"

#include "platform/appkit/Drag.h"
#include "platform/appkit/Pasteboard.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>

RBTextDrawerTableView::RBTextDrawerTableView(QWidget* parent)
    : QTableView(parent)
{
}

void RBTextDrawerTableView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
        deleteBackward();
        return;
    case Qt::Key_Delete:
        deleteForward();
        return;
    default:
        QTableView::keyPressEvent(event);
    }
}

void RBTextDrawerTableView::deleteForward()
{
    // Just the first selected row goes, even when more are selected. The empty test must come
    // before first(), which needs a filled list.
    if (_controller && selectionModel() && !selectionModel()->selectedRows().isEmpty())
        _controller->deleteTextAtIndex(selectionModel()->selectedRows().first().row());
}

void RBTextDrawerTableView::deleteBackward()
{
    deleteForward();
}

QImage RBTextDrawerTableView::dragImageForRows(
    const QPointF& point, double firstRowTop, QPointF* offset) const
{
    if (!_draggedTextObj)
        return QImage();
    RBGraphicRef copy = _draggedTextObj->copy();
    if (auto* box = dynamic_cast<RBTextArea*>(copy.get()))
        box->forceDrawTextOutline(true);
    const QImage image = copy->copyToImageWithScale(_zoomFactor, 1.0, true, true);
    // The half sizes cancel against those in startDrag. At zoom 2, with a 200 × 80 picture, the
    // mouse at (30, 25) and the row top at 10, the offset is (30, -10) and the picture's corner
    // lands at (-40, -5).
    if (offset)
        *offset = QPointF(0.5 * image.width() - _zoomFactor * point.x() - 5 * _zoomFactor,
            (point.y() - firstRowTop) * _zoomFactor - 0.5 * image.height());
    return image;
}

void RBTextDrawerTableView::startDrag(Qt::DropActions)
{
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    if (rows.isEmpty() || !_controller)
        return;
    platform::Pasteboard& pasteboard = platform::Pasteboard::dragPasteboard();
    if (!_controller->writeRowsWithIndexes({ rows.first().row() }, pasteboard))
        return;
    const QPointF mouse = viewport()->mapFromGlobal(QCursor::pos());
    QPointF offset;
    QImage image = dragImageForRows(mouse, visualRect(rows.first()).top(), &offset);
    // A drag without a picture still starts, with a single pixel as its image.
    if (image.isNull())
        image = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
    const QPointF topLeft(
        mouse.x() - image.width() / 2.0 + offset.x(), mouse.y() - image.height() / 2.0 - offset.y());
    platform::dragImage(
        viewport(), image, topLeft, mouse, QSizeF(0, 0), pasteboard, true, Qt::CopyAction | Qt::MoveAction);
}

int RBTextDrawerTableView::dropRowAtPoint(const QPointF& point) const
{
    const int row = rowAt(int(point.y()));
    if (row < 0)
        return model() ? model()->rowCount() : 0;
    const QRect rect = visualRect(model()->index(row, 0));
    // The lower half of a row means after it: in row 3, from y 60 to 79, a drop at 75 gives 4 and
    // one at 65 gives 3.
    return point.y() > rect.center().y() ? row + 1 : row;
}

void RBTextDrawerTableView::dragEnterEvent(QDragEnterEvent* event)
{
    const platform::Pasteboard pasteboard(*event->mimeData());
    if (_controller && _controller->validateDrop(pasteboard, false) != Qt::IgnoreAction)
        event->acceptProposedAction();
    else
        event->ignore();
}

void RBTextDrawerTableView::dragMoveEvent(QDragMoveEvent* event)
{
    const platform::Pasteboard pasteboard(*event->mimeData());
    const Qt::DropAction action
        = _controller ? _controller->validateDrop(pasteboard, false) : Qt::IgnoreAction;
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    // The controller's action replaces the one Qt proposed.
    event->setDropAction(action);
    event->accept();
}

void RBTextDrawerTableView::dropEvent(QDropEvent* event)
{
    const platform::Pasteboard pasteboard(*event->mimeData());
    if (_controller && _controller->acceptDrop(pasteboard, dropRowAtPoint(event->position())))
        event->acceptProposedAction();
    else
        event->ignore();
}
