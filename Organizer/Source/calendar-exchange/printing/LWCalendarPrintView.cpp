/*
 * Lays out and paints the header of a printed calendar page and hands the hosted grid the room
 * below it. The legend and mini month flags decide the header's height, and with it the grid's
 * frame, so a change of flag or frame sets the grid's geometry again. Calendars and the event and
 * task switches leave the layout alone and just make the grid reload. Header rectangles are worked
 * out y-up, with the origin at the bottom left, and flipped when they are drawn. The title is
 * fitted first, because the legend hangs from its lower edge.
 */
#include "Organizer/Source/calendar-exchange/printing/LWCalendarPrintView.h"

#include "Organizer/Source/calendar-exchange/LWCalendarTheme.h"
#include "Organizer/Source/calendar-exchange/LWCalendarThemeExtensions.h"
#include "Organizer/Source/calendar/LWMiniCalendarCell.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "frameworks/QKDataModel/QKOccurrenceQueries.h"
#include "frameworks/RUDazizodazi/CalendarDate.h"
#include "frameworks/RUDazizodazi/CalendarMonthLayout.h"
#include "frameworks/RUDazizodazi/StringDrawing.h"
#include "platform/appkit/YUpFrames.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/StringTable.h"
#include "platform/text/Font.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Measured for the height of one legend line, not drawn. Its mix of capitals and descenders gives
// a height that does not depend on the calendars' titles.
const QString legendSampleText
    = QStringLiteral("How razorback - jumping frogs can level six piqued gymnasts!");

QFont legendFont()
{
    return platform::Font::systemFontOfSize(9).qfont();
}

} // namespace

LWCalendarPrintView::LWCalendarPrintView(const QRectF& frame, QWidget* parent)
    : LWPrintableView(frame, parent)
{
}

void LWCalendarPrintView::setQKDMCalendarsToDisplay(const QList<QKDMCalendarRef>& calendars)
{
    _QKDMCalendars = calendars;
    hostedView()->reloadData();
}

void LWCalendarPrintView::setShowEvents(bool show)
{
    _showEvents = show;
    hostedView()->reloadData();
}

void LWCalendarPrintView::setShowTasks(bool show)
{
    _showTasks = show;
    hostedView()->reloadData();
}

void LWCalendarPrintView::setShowLegend(bool show)
{
    headerFlagChanged(_showLegend, show);
}

void LWCalendarPrintView::setShowMiniMonths(bool show)
{
    headerFlagChanged(_showMiniMonths, show);
}

// Takes the member by reference so that both header switches share one path. The flag has to be
// stored before hostedFrame() runs, because headerHeight() reads it; an unchanged value costs no
// new layout.
void LWCalendarPrintView::headerFlagChanged(bool& flag, bool show)
{
    if (flag == show)
        return;
    if (geometry().isNull() || size().isEmpty())
        platform::logWarning(zeroFrameWarning());
    flag = show;
    hostedView()->setGeometry(hostedFrame(width()).toRect());
}

// The base class goes first: hostedFrame() works from the width and height the view has after the
// change.
void LWCalendarPrintView::setFrame(const QRectF& frame)
{
    LWPrintableView::setFrame(frame);
    hostedView()->setGeometry(hostedFrame(width()).toRect());
}

QRectF LWCalendarPrintView::hostedFrame(double width) const
{
    // The grid fills the page below the header; y-up it starts at the origin.
    const double height = std::max(0.0, this->height() - headerHeight());
    // On a page 792 high with a header of 140, the grid is 652 high: y-up it spans 0 to 652, and
    // in widget coordinates it starts at 140.
    return platform::frameFromYUp(QRectF(0, 0, width, height), this->height());
}

// The legend fixes the height at 140 whatever else is shown. Without it the header is as high as
// one title line in the theme's font, and with mini months at least floor(0.6 * 152) = 91.
double LWCalendarPrintView::headerHeight() const
{
    if (_showLegend)
        return headerWithLegend;
    const auto theme = LWPreferences::sharedPreferences().printCalendarTheme();
    const QFont font = lwGridFont(theme ? theme->monthTitleFont() : std::nullopt);
    // A view that has no width yet is measured as if it were 200 wide, so the text height does not
    // come from a zero width.
    const double measuringWidth = width() > 0 ? width() : 200;
    double height = heightForStringDrawingWithWidth(QStringLiteral("AaGgYy"), font, measuringWidth);
    if (_showMiniMonths)
        height = std::max(height, std::floor(miniMonthScale * miniMonthSlotHeight));
    return height;
}

QKRecordList LWCalendarPrintView::eventsInRange(const QDateTime& startDate, const QDateTime& endDate) const
{
    QKRecordList events;
    if (!_showEvents)
        return events;
    // Each entry is dereferenced unchecked, here and for tasks, so the list must hold no null
    // calendars.
    for (const QKDMCalendarRef& calendar : _QKDMCalendars)
        events.append(eventsOccurringBetween(*calendar, startDate, endDate));
    return events;
}

QKRecordList LWCalendarPrintView::tasksInRange(const QDateTime& startDate, const QDateTime& endDate) const
{
    QKRecordList tasks;
    if (!_showTasks)
        return tasks;
    for (const QKDMCalendarRef& calendar : _QKDMCalendars)
        tasks.append(tasksOccurringBetween(*calendar, startDate, endDate));
    return tasks;
}

// Sits in the top right corner. The three slots take 3 * 200 * 0.6 = 360 by 91.2, so on a page 612
// wide the strip starts at x = 252, which is also the width left for the title.
QRectF LWCalendarPrintView::miniMonthStrip() const
{
    if (!_showMiniMonths)
        return {};
    const double stripWidth = 3 * miniMonthSlotWidth * miniMonthScale;
    const double stripHeight = miniMonthSlotHeight * miniMonthScale;
    return QRectF(width() - stripWidth, height() - stripHeight, stripWidth, stripHeight);
}

// Steps down in whole points: 12.5 becomes 11, then 10, until the text fits beside the mini
// months. A font set in pixels reports a point size of -1 and so is left as it is.
LWCalendarPrintView::Title LWCalendarPrintView::fittedTitle() const
{
    Title fitted = title();
    const double titleWidth = width() - miniMonthStrip().width();
    // Shrunk a point at a time; 1 point is as small as it gets.
    while (fitted.font.pointSizeF() > 1
        && lineCountForStringDrawingWithWidth(fitted.text, fitted.font, titleWidth) > 1)
        fitted.font.setPointSizeF(std::max(1.0, std::floor(fitted.font.pointSizeF() - 1)));
    return fitted;
}

// Fills columns from the top down, starting two line heights below the title's lower edge. A
// column ends where another line would run into the grid; the next one starts 150 further right,
// at 190 after 40.
QList<LWCalendarPrintView::LegendLine> LWCalendarPrintView::legendLines(double titleY) const
{
    QList<LegendLine> lines;
    const QFont font = legendFont();
    const double h = heightForStringDrawingWithWidth(legendSampleText, font, legendColumnWidth);
    const QRectF hosted = platform::yUpFromFrame(hostedFrame(width()), height());
    const QRectF strip = miniMonthStrip();
    const double top = titleY - 2 * h;
    double x = legendLeftEdge;
    double y = top;
    const qsizetype n = _QKDMCalendars.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QRectF line(x, y, legendColumnWidth, h);
        const QRectF below(x, y - h, legendColumnWidth, h);
        const QRectF nextColumn(x + legendColumnWidth, top, legendColumnWidth, h);
        // This is the last free place when there is no room below and the next column would hit
        // the mini months. The count includes the calendar that would have stood here: with 10
        // calendars and i = 6 the line says 4 more. Without mini months the strip is a null
        // rectangle, which intersects nothing, so this line does not appear.
        if (below.intersects(hosted) && nextColumn.intersects(strip)) {
            const QString more = platform::localizedString(QStringLiteral("and %u more\u2026"), {});
            lines.append(
                { line, QString(more).replace(QLatin1String("%u"), QString::number(n - i)), QColor() });
            break;
        }
        const QKDMCalendarRef& calendar = _QKDMCalendars[i];
        lines.append(
            { line, QStringLiteral("\u2022 ") + calendar->title(), QColor::fromString(calendar->color()) });
        y -= h;
        // Tests the place just moved to, so that the next calendar starts at the top of a new
        // column instead of inside the grid.
        if (QRectF(x, y, legendColumnWidth, h).intersects(hosted)) {
            x += legendColumnWidth;
            y = top;
        }
    }
    return lines;
}

void LWCalendarPrintView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRectF dirty = platform::yUpFromFrame(QRectF(event->rect()), height());
    painter.fillRect(rect(), Qt::white);
    drawMiniMonths(painter);

    const Title title = fittedTitle();
    const double titleWidth = width() - miniMonthStrip().width();
    // Measured with wrapping, since a title may still need several lines at 1 point.
    const double titleHeight = heightForStringDrawingWithWidth(title.text, title.font, titleWidth);
    const QRectF titleRect(0, height() - titleHeight, titleWidth, titleHeight);
    if (titleRect.intersects(dirty)) {
        painter.setFont(title.font);
        painter.setPen(title.color.isValid() ? title.color : QColor(Qt::black));
        painter.drawText(platform::frameFromYUp(titleRect, height()), Qt::TextWordWrap, title.text);
    }

    if (!_showLegend)
        return;
    const QFont font = legendFont();
    const QFontMetricsF metrics(font, this);
    painter.setFont(font);
    // Lines take their place from the title's lower edge even when the title itself was not
    // repainted, so a partial repaint puts them where a full one does.
    for (const LegendLine& line : legendLines(titleRect.y())) {
        if (!line.frame.intersects(dirty))
            continue;
        // The line that counts the remaining calendars has no colour of its own and falls back to
        // the palette's text colour, as does a calendar whose colour string does not parse.
        painter.setPen(line.color.isValid() ? line.color : palette().text().color());
        const QString text = metrics.elidedText(line.text, Qt::ElideRight, line.frame.width());
        painter.drawText(platform::frameFromYUp(line.frame, height()), Qt::TextSingleLine, text);
    }
}

// Draws the months before, of and after the reference date, from left to right, with the middle
// one set to the on state.
void LWCalendarPrintView::drawMiniMonths(QPainter& painter) const
{
    const QRectF strip = miniMonthStrip();
    if (strip.isEmpty())
        return;
    painter.save();
    const QRectF placed = platform::frameFromYUp(strip, height());
    // Translating before scaling keeps the strip's offset in page units; the other way round it
    // would shrink by 0.6 as well. The slots below can then use their unscaled size of 200 by 152.
    painter.translate(placed.topLeft());
    painter.scale(miniMonthScale, miniMonthScale);
    LWMiniCalendarCell cell;
    std::shared_ptr<icu::Calendar> calendar = hostedView()->calendar();
    if (!calendar)
        calendar = currentCalendar();
    cell.setCalendar(calendar);
    cell.setStateGranularity(miniMonthGranularity());
    cell.setDrawsWeekInYearNumbers(miniMonthsDrawWeekNumbers());
    const QDateTime reference = miniMonthReferenceDate();
    for (int slot = 0; slot < 3; ++slot) {
        cell.setDateValue(dateByAddingCalendarUnits(*calendar, reference, UCAL_MONTH, slot - 1));
        cell.setState(slot == 1);
        cell.drawWithFrame(
            painter, QRectF(slot * miniMonthSlotWidth, 0, miniMonthSlotWidth, miniMonthSlotHeight), nullptr);
    }
    // Without this the title and legend would be drawn scaled and shifted too.
    painter.restore();
}
