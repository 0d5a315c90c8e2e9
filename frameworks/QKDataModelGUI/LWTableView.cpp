/*
 * Hands Delete and Backspace to the owner's action while rows are selected, and leaves any other
 * key press to the base table.
 */
#include "frameworks/QKDataModelGUI/LWTableView.h"

#include <QKeyEvent>

LWTableView::LWTableView(QWidget* parent)
    : QKGradientTableView(parent)
{
}

void LWTableView::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && _deleteAction
        && !selectedRowIndexes().isEmpty()) {
        _deleteAction(*this);
        event->accept();
        return;
    }
    QKGradientTableView::keyPressEvent(event);
}
