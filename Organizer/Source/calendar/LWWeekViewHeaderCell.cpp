/*
 * Draws a column title into a frame supplied by the caller and picks the longest title that fits.
 * Titles are prepared by a static helper from the calendar's weekday names and stored in the cell.
 * Normal and highlighted drawing share one routine; highlighting paints its background first, then
 * borrows the cell's font and state for that call and puts them back.
 */
#include "Organizer/Source/calendar/LWWeekViewHeaderCell.h"

#include "frameworks/QKAppKit/CalendarGrids/QKWeekdayNames.h"
#include "frameworks/RUDazizodazi/CalendarMonthLayout.h"

#include <QFontMetricsF>
#include <QLocale>

LWWeekViewHeaderCell::LWWeekViewHeaderCell() = default;

QStringList LWWeekViewHeaderCell::titlesForDay(const icu::Calendar& calendar, const QDateTime& day)
{
    // Expects the start of the day: noon is far enough from both midnights that a one-hour clock
    // change can't move it to another day.
    const QDateTime noon = day.addSecs(12 * 3600);
    // Position counted from the calendar's first weekday; adding 7 avoids a negative remainder.
    // Weekday 1 with first weekday 2 gives (1 - 2 + 7) % 7 = 6, the last column.
    const int column = (weekdayOfDate(calendar, noon) - firstWeekday(calendar) + 7) % 7;
    const QString number = QLocale().toString(calendarFieldsOfDate(calendar, noon).day);
    QStringList titles;
    for (const auto width :
        { QKWeekdayNames::Width::Short, QKWeekdayNames::Width::Shorter, QKWeekdayNames::Width::Narrow }) {
        const QString name = QKWeekdayNames::names(calendar, width).value(column);
        if (!name.isEmpty())
            titles.append(name + QLatin1Char(' ') + number);
    }
    titles.append(number);
    // Two widths may yield the same name; the first occurrence is kept, so the order stays.
    titles.removeDuplicates();
    return titles;
}

QString LWWeekViewHeaderCell::titleFittingWidth(double width) const
{
    const QFontMetricsF metrics(_font);
    for (const QString& title : _titles)
        if (metrics.horizontalAdvance(title) <= width)
            return title;
    // Nothing fits: the last title is returned even though it is too wide.
    return _titles.isEmpty() ? QString() : _titles.last();
}

// The left line lies just outside the frame and the right line just inside, so adjoining cells
// draw their common border at the same x.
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
    // The fill goes over the lines and under the text; with the default half-transparent colour
    // the lines stay visible.
    if (_state) {
        drawSideLines(painter, frame, c.grid);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.fillRect(frame, c.selectedDay);
    }
    painter.setFont(_font);
    painter.setPen(Qt::black);
    // The title is measured against the inset width: a 100-wide frame leaves 96.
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
    // Turned off so that the selected-day fill doesn't cover the today fill. The bold font also
    // takes part in measuring, so a shorter title may be chosen.
    _state = false;
    drawWithFrame(painter, frame);
    _font = savedFont;
    _state = savedState;
}
