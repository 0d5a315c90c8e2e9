/*
 * Paints a single grey line along the widget's bottom edge.
 */
#include "Organizer/Source/calendar/LWWeekViewCornerView.h"

#include <QPainter>

LWWeekViewCornerView::LWWeekViewCornerView(QWidget* parent)
    : QWidget(parent)
{
}

void LWWeekViewCornerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3), 1));
    // Half a pixel up centres the pen on the last pixel row: at height 20, y is 19.5.
    painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
}
