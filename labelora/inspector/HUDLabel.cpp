/*
 * Replaces the stock label painting with two passes of the same text; the order matters, since the
 * second pass covers the first.
 */
#include "labelora/inspector/HUDLabel.h"

#include <QPainter>

HUDLabel::HUDLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
}

void HUDLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(Qt::black);
    painter.drawText(QRectF(rect()).translated(0, 1), int(alignment()), text());
    painter.setPen(Qt::white);
    painter.drawText(QRectF(rect()), int(alignment()), text());
}
