/*
 * Lays out a year as twelve small month cells and paints them under a title. The first year and
 * the number of years are the lasting state; the cells are derived from them and overwritten as
 * pages change. beginPage moves the cells to a page's year, paintEvent draws whatever they then
 * hold, and endDocument brings them back to the first year. A new date or calendar goes through
 * setDateWithStartingYear, which refills the cells.
 */
#include "Organizer/Source/calendar-exchange/printing/LWYearPrintView.h"

#include "frameworks/RUDazizodazi/CalendarDate.h"
#include "frameworks/RUDazizodazi/CalendarMonthLayout.h"
#include "frameworks/RUDazizodazi/DateFormatter.h"
#include "frameworks/RUDazizodazi/StringDrawing.h"
#include "platform/text/Font.h"

#include <QPaintEvent>
#include <QPainter>

#include <stdexcept>

LWYearPrintView::LWYearPrintView(const QRectF& frame, QWidget* parent)
    : LWPrintableView(frame, parent)
    , _calendar(currentCalendar())
{
    setDateWithStartingYear(QDateTime::currentDateTime(), 1);
}

std::unique_ptr<icu::Calendar> LWYearPrintView::calendar() const
{
    return std::unique_ptr<icu::Calendar>(_calendar->clone());
}

void LWYearPrintView::setCalendar(std::shared_ptr<icu::Calendar> calendar)
{
    if (!calendar)
        throw std::invalid_argument("newCalendar cannot be nil");
    // Compares pointers, not contents: passing the same object again recomputes nothing, even if
    // its settings have changed since.
    if (calendar == _calendar)
        return;
    // Must precede the recomputation, which reads _calendar to find the year that holds the old
    // starting date.
    _calendar = std::move(calendar);
    setDateWithStartingYear(_dateWithStartingYear, _numberOfYears);
}

void LWYearPrintView::setDateWithStartingYear(const QDateTime& date, quint64 numberOfYears)
{
    if (!date.isValid())
        throw std::invalid_argument("date cannot be nil");
    if (numberOfYears == 0)
        throw std::invalid_argument("numberOfYears can't be 0");
    const CalendarFields fields = calendarFieldsOfDate(*_calendar, date);
    // Any day of the year gives the same start: 15 November 2024 is kept as 1 January 2024 in a
    // Gregorian calendar.
    _dateWithStartingYear = dateFromCalendarFields(*_calendar, { fields.era, fields.year, 1, 1 });
    _numberOfYears = numberOfYears;
    setCellDatesStartingWithMonth(1, fields.year, fields.era);
}

void LWYearPrintView::setCellDatesStartingWithMonth(int month, int year, int era)
{
    QDateTime date = dateFromCalendarFields(*_calendar, { era, year, month, 1 });
    for (LWMiniCalendarCell& cell : _miniMonthMatrix) {
        cell.setCalendar(_calendar);
        cell.setDateValue(date);
        // Stepping from the first of a month lands on the first of the next, so no step is
        // shortened by a missing day.
        date = dateByAddingCalendarUnits(*_calendar, date, UCAL_MONTH, 1);
    }
    update();
}

QDateTime LWYearPrintView::cellDate(int row, int column) const
{
    // Row 1, column 2 is index 1 * 4 + 2 = 6, the seventh month.
    return _miniMonthMatrix[row * columns + column].dateValue();
}

void LWYearPrintView::beginPage(int index)
{
    const CalendarFields fields = calendarFieldsOfDate(*_calendar, _dateWithStartingYear);
    // Counts from the stored first year, which stays unchanged, so pages can be begun in any
    // order: from 2024, index 2 shows 2026.
    setCellDatesStartingWithMonth(1, fields.year + index, fields.era);
}

void LWYearPrintView::endDocument()
{
    setDateWithStartingYear(_dateWithStartingYear, _numberOfYears);
}

QString LWYearPrintView::titleText() const
{
    return dateFormatterWithCalendar(
        _calendar.get(), DateFormatterFullStyle, DateFormatterNoStyle, QStringLiteral("QqMLlDdFWwEec"))
        .stringFromDate(cellDate(0, 0));
}

void LWYearPrintView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QFont font = platform::Font::boldSystemFontOfSize(32).qfont();
    const QString title = titleText();
    const double titleHeight = heightForStringDrawingWithWidth(title, font, width());
    const QRectF titleRect(0, 0, width(), titleHeight);
    if (titleRect.intersects(QRectF(event->rect()))) {
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(titleRect, Qt::TextWordWrap, title);
    }
    // The matrix fills the frame below the title band; its cells share it evenly.
    const QRectF matrix(0, titleBand, width(), std::max(0.0, height() - titleBand));
    // A frame of 792 by 612 gives cells of 198 by 194, since (612 - 30) / 3 = 194.
    const double cellWidth = matrix.width() / columns;
    const double cellHeight = matrix.height() / rows;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            _miniMonthMatrix[row * columns + column].drawWithFrame(painter,
                QRectF(matrix.x() + column * cellWidth, matrix.y() + row * cellHeight, cellWidth, cellHeight),
                this);
}
