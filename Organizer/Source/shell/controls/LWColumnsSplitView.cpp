/*
 * Fills the divider whatever images or drawsDivider setting the base holds.
 */
#include "Organizer/Source/shell/controls/LWColumnsSplitView.h"

#include <QPainter>

void LWColumnsSplitView::drawDividerInRect(QPainter& painter, const QRectF& rect)
{
    painter.fillRect(rect, QColor(Qt::lightGray));
}
