#include "Organizer/Source/calendar/LWWeekViewHeaderCell.h"

#include <QFontMetricsF>

LWWeekViewHeaderCell::LWWeekViewHeaderCell() = default;

QString LWWeekViewHeaderCell::titleFittingWidth(double width) const
{
    const QFontMetricsF metrics(_font);
    for (const QString& title : _titles)
        if (metrics.horizontalAdvance(title) <= width)
            return title;
    return _titles.isEmpty() ? QString() : _titles.last();
}

void LWWeekViewHeaderCell::drawSideLines(QPainter& painter, const QRectF& frame, const QColor& grid) const
{
    painter.setPen(QPen(grid, 1));
    painter.drawLine(QPointF(frame.left() - 0.5, frame.top()), QPointF(frame.left() - 0.5, frame.bottom()));
    painter.drawLine(QPointF(frame.right() - 0.5, frame.top()), QPointF(frame.right() - 0.5, frame.bottom()));
}

void LWWeekViewHeaderCell::drawWithFrame(QPainter& painter, const QRectF& frame) const
{
    const Colors c = colors();
    painter.save();
    painter.setPen(QPen(c.grid, 1));
    painter.drawLine(
        QPointF(frame.left(), frame.bottom() - 0.5), QPointF(frame.right(), frame.bottom() - 0.5));
    if (_state) {
        drawSideLines(painter, frame, c.grid);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.fillRect(frame, c.selectedDay);
    }
    painter.setFont(_font);
    painter.setPen(Qt::black);
    const QRectF text = frame.adjusted(2, 1, -2, -2);
    painter.drawText(text, Qt::AlignCenter, titleFittingWidth(text.width()));
    painter.restore();
}

void LWWeekViewHeaderCell::highlight(bool highlighted, QPainter& painter, const QRectF& frame)
{
    if (!highlighted) {
        drawWithFrame(painter, frame);
        return;
    }
    const QFont savedFont = _font;
    const bool savedState = _state;
    const Colors c = colors();
    painter.save();
    drawSideLines(painter, frame, c.grid);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillRect(frame, c.today);
    painter.restore();
    QFont bold = _font;
    bold.setBold(true);
    _font = bold;
    _state = false;
    drawWithFrame(painter, frame);
    _font = savedFont;
    _state = savedState;
}
