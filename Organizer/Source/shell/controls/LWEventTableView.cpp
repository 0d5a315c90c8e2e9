/*
 * Adds its two reactions around the base table's own handling of the events.
 */
#include "Organizer/Source/shell/controls/LWEventTableView.h"

#include <QFocusEvent>

LWEventTableView::LWEventTableView(QWidget* parent)
    : QKGradientTableView(parent)
{
}

void LWEventTableView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The selection decides here, not the pointer's position, and it is read before the base
    // handles the event.
    if (selectedRow() == -1)
        if (auto* told = dynamic_cast<LWEventTableViewDelegate*>(delegate()))
            told->tableViewDoubleClickedWithNoSelection(this);
    QKGradientTableView::mouseDoubleClickEvent(event);
}

void LWEventTableView::focusOutEvent(QFocusEvent* event)
{
    QKGradientTableView::focusOutEvent(event);
    deselectAll();
}
