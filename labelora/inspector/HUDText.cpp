/*
 * Draws a title cut to its width, leaving the painter's font and pen as they were.
 */
#include "labelora/inspector/HUDText.h"

#include "frameworks/RUDazizodazi/AttributedStringTruncation.h"

#include <QFontMetricsF>
#include <QPainter>

void drawHUDTitle(QPainter& painter, const QString& title, const QFont& font, const QPointF& topLeft, double width)
{
    const QString shown = truncateWithEllipsisToWidth(title, font, std::max(0.0, width));
    const QFontMetricsF metrics(font);
    painter.save();
    painter.setFont(font);
    painter.setPen(Qt::white);
    // drawText() takes the baseline, so the ascent is added: top 5 and ascent 11 give 16.
    painter.drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()), shown);
    painter.restore();
}
