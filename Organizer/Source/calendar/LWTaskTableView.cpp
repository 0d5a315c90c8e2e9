#include "Organizer/Source/calendar/LWTaskTableView.h"

#include <QApplication>
#include <QMouseEvent>

LWTaskTableView::LWTaskTableView(QWidget* parent)
    : AutoRowHeightTableView(parent)
{
    // A click into an inactive window acts at once.
    setAttribute(Qt::WA_ShowWithoutActivating, false);
}

void LWTaskTableView::mouseDoubleClickEvent(QMouseEvent* event)
{
    LWTaskTableViewDelegate* answering = _doubleClickDelegate;
    if (!answering)
        answering = dynamic_cast<LWTaskTableViewDelegate*>(keptDelegate());
    if (selectedRow() < 0 && answering)
        answering->tableViewDoubleClickedWithNoSelection(this);
    // The second click is a mouse-down too: selection and the action, then the double click.
    AutoRowHeightTableView::mousePressEvent(event);
    AutoRowHeightTableView::mouseDoubleClickEvent(event);
}

void LWTaskTableView::focusOutEvent(QFocusEvent* event)
{
    AutoRowHeightTableView::focusOutEvent(event);
    // Focus that moves into the table's own cell editor stays with the table.
    const QWidget* focus = QApplication::focusWidget();
    if (focus && isAncestorOf(focus))
        return;
    deselectAll();
}
