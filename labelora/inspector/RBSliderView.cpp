#include "labelora/inspector/RBSliderView.h"

#include <QPainter>
#include <QPainterPath>

namespace {

void drawMountain(QPainter& painter, const QPointF& base, double size)
{
    QPainterPath path;
    path.moveTo(base);
    path.lineTo(base + QPointF(size / 2, -size));
    path.lineTo(base + QPointF(size, 0));
    path.closeSubpath();
    painter.drawPath(path);
}

} // namespace

RBSliderView::RBSliderView(QWidget* parent)
    : QWidget(parent)
{
}

void RBSliderView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(160, 160, 160));
    painter.setBrush(QColor(245, 245, 245));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 2.5, -0.5, -2.5), 8, 8);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(110, 110, 110));
    const double bottom = height() / 2.0 + 4;
    drawMountain(painter, QPointF(7, bottom), 7);
    drawMountain(painter, QPointF(width() - 18, bottom), 11);
}
