/*
 * Drags start with the view's own operation mask for other programs; the actions passed in are
 * ignored.
 */
#include "Organizer/Source/calendar/LWCalendarOutlineView.h"

LWCalendarOutlineView::LWCalendarOutlineView(QWidget* parent)
    : LWOutlineView(parent)
{
}

void LWCalendarOutlineView::startDrag(Qt::DropActions supportedActions)
{
    LWOutlineView::startDrag(platform::dropActionsForOperations(draggingSourceOperationMask(false)));
}
