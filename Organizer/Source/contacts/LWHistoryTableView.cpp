// Attachments block table.
#include "Organizer/Source/contacts/LWHistoryTableView.h"

#include "Organizer/Source/contacts/LWBlockContentViewHistory.h"

#include <QDragEnterEvent>
#include <QDropEvent>

LWHistoryTableView::LWHistoryTableView(LWBlockContentViewHistory* history, QWidget* parent)
    : LWTableView(parent)
    , _history(history)
{
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    // Does nothing without a selected row or once the block is gone.
    setDeleteAction([this](LWTableView&) {
        if (_history && selectedRow() >= 0)
            _history->removeClicked();
    });
}

void LWHistoryTableView::dragEnterEvent(QDragEnterEvent* event)
{
    // The enter event gets the same test as a move, since Qt sends no move events to a widget that
    // refused the enter.
    dragMoveEvent(event);
}

void LWHistoryTableView::dragMoveEvent(QDragMoveEvent* event)
{
    const bool option = event->modifiers().testFlag(Qt::AltModifier);
    const Qt::DropAction action = _history
        ? _history->validateDrop(event->mimeData(), event->source() == this, option)
        : Qt::IgnoreAction;
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    // The action the block chose may differ from the proposed one, so it is set and then accepted;
    // acceptProposedAction would put the proposed one back.
    event->setDropAction(action);
    event->accept();
}

void LWHistoryTableView::dropEvent(QDropEvent* event)
{
    const bool option = event->modifiers().testFlag(Qt::AltModifier);
    // The source is tested before acceptDrop, so a drag from this table never reaches the block's
    // drop handling.
    if (_history && event->source() != this && _history->acceptDrop(event->mimeData(), option))
        event->acceptProposedAction();
    else
        event->ignore();
}
