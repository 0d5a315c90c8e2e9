/*
 * Draws one month as a small calendar and turns clicks in it into dates. The layout has eight rows
 * counted from the bottom: weeks in rows 0 to 5 with the first week in row 5, weekday names in row
 * 6 and the title in row 7. frameForRow and unitSizeInRect supply this geometry to both the
 * drawing and the hit testing, so a change there moves both together. A click passes through
 * dateAtPoint to setDateValue, which asks the view to repaint, and then to the action. _date picks
 * the month shown as well as the selected day.
 */
#include "Organizer/Source/calendar/LWMiniCalendarCell.h"

#include "frameworks/QKAppKit/CalendarGrids/QKWeekdayNames.h"
#include "frameworks/RUDazizodazi/CalendarDate.h"
#include "frameworks/RUDazizodazi/DateFormatter.h"
#include "frameworks/RUDazizodazi/PaintingState.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

LWMiniCalendarCell::LWMiniCalendarCell()
    : _calendar(currentCalendar())
    , _date(QDateTime::currentDateTime())
{
}

LWMiniCalendarCell::LWMiniCalendarCell(const LWMiniCalendarCell& other)
{
    *this = other;
}

LWMiniCalendarCell& LWMiniCalendarCell::operator=(const LWMiniCalendarCell& other)
{
    if (this == &other)
        return *this;
    // The calendar is cloned, so changing one cell's calendar object leaves the other's alone.
    _calendar = other._calendar ? std::shared_ptr<icu::Calendar>(other._calendar->clone()) : nullptr;
    _date = other._date;
    _stateGranularity = other._stateGranularity;
    _drawWeekNumbers = other._drawWeekNumbers;
    _state = other._state;
    _enabled = other._enabled;
    _bezeled = other._bezeled;
    _bordered = other._bordered;
    // The view is not copied, and the target drops its own: it repaints nothing until it is given
    // a view again.
    _controlView = nullptr;
    _action = other._action;
    return *this;
}

LWMiniCalendarCell::~LWMiniCalendarCell() = default;

void LWMiniCalendarCell::setCalendar(std::shared_ptr<icu::Calendar> calendar)
{
    if (calendar == _calendar)
        return;
    _calendar = std::move(calendar);
    redisplay();
}

void LWMiniCalendarCell::setDateValue(const QDateTime& date)
{
    // QDateTime compares instants, so the time spec is checked too: the same moment in UTC and in
    // local time may fall on different days.
    if (date == _date && date.timeSpec() == _date.timeSpec())
        return;
    _date = date;
    redisplay();
}

void LWMiniCalendarCell::setStateGranularity(int granularity)
{
    // 0 marks the day, 1 its week, 2 the whole month; another value marks nothing.
    _stateGranularity = granularity;
    redisplay();
}

void LWMiniCalendarCell::redisplay() const
{
    if (_controlView)
        _controlView->update();
}

std::shared_ptr<icu::Calendar> LWMiniCalendarCell::effectiveCalendar() const
{
    return _calendar ? _calendar : std::shared_ptr<icu::Calendar>(currentCalendar());
}

double LWMiniCalendarCell::horizontalInsetPixelsForFrame(const QRectF& cellFrame) const
{
    // The day columns never span more than 160 points; a wider frame centres them.
    const double w = cellFrame.width();
    // Both branches meet at 180: the inset is 5 and the columns get 180 - 10 - 10 = 160. At 200
    // the inset is 15, which again leaves 160.
    return w < 180 ? 5 : (w - 180) * 0.5 + 5;
}

QSizeF LWMiniCalendarCell::unitSizeInRect(const QRectF& cellFrame) const
{
    const double inset = horizontalInsetPixelsForFrame(cellFrame);
    // In a frame 120 wide the inset is 5, so seven columns share 100 units, about 14.3 each.
    return { (cellFrame.width() - 10 - 2 * inset) / numberOfColumns(), 16 };
}

QRectF LWMiniCalendarCell::frameForRow(int row, const QRectF& cellFrame) const
{
    // Rows count from the bottom: row r's bottom edge lies 5 + 18 r above the frame's.
    const double inset = horizontalInsetPixelsForFrame(cellFrame);
    const double bottom = cellFrame.bottom() - (5 + 18.0 * row);
    // Bands are 16 high at a pitch of 18. In a frame 152 high, row 7 lies from 5 to 21 below the
    // top and row 0 ends 5 above the bottom.
    return QRectF(cellFrame.left() + inset, bottom - 16, cellFrame.width() - 2 * inset, 16);
}

int LWMiniCalendarCell::rowWithPoint(const QPointF& point, const QRectF& cellFrame) const
{
    for (int row = 0; row <= 7; ++row) {
        const QRectF band = frameForRow(row, cellFrame);
        // A point in the gap of 2 between bands belongs to no row.
        if (point.y() >= band.top() && point.y() < band.bottom())
            return row;
    }
    return -1;
}

int LWMiniCalendarCell::columnWithPoint(const QPointF& point, const QRectF& cellFrame) const
{
    const double d = point.x() - cellFrame.left();
    const double inset = horizontalInsetPixelsForFrame(cellFrame);
    const double u = unitSizeInRect(cellFrame).width();
    const int n = numberOfColumns();
    const int firstDayColumn = _drawWeekNumbers ? 1 : 0;
    for (int c = 0; c < n; ++c) {
        // Left and right are measured from the frame's left edge. The first day column also takes
        // the margin of 5 to its left and the last one 13 more to its right, so clicks beside the
        // numbers still count: at 120 wide without week numbers the first covers 5 to about 24.3.
        double left = c * u + inset + 5;
        double right = left + u;
        if (c == firstDayColumn)
            left -= 5;
        else if (c == n - 1)
            right += 13;
        if (d >= left && d < right)
            return c;
    }
    return -1;
}

QDateTime LWMiniCalendarCell::dateAtPoint(const QPointF& point, const QRectF& cellFrame) const
{
    const int row = rowWithPoint(point, cellFrame);
    if (row < 0 || row > 5)
        return {};
    int column = columnWithPoint(point, cellFrame);
    if (column < 0)
        return {};
    // With week numbers on, column 0 is the week number and the days shift down by one.
    if (_drawWeekNumbers && --column < 0)
        return {};
    const auto calendar = effectiveCalendar();
    const MonthLayout layout = layoutOfMonthForDate(*calendar, _date);
    // The layout runs from the top week while rows run from the bottom: row 3, column 2 is place
    // (5 - 3) * 7 + 2 = 16. Blank places hold -1, so the neighbouring months' days shown there
    // can't be picked.
    const qint64 day = layout[(5 - row) * 7 + column];
    if (day < 0)
        return {};
    CalendarFields fields = calendarFieldsOfDate(*calendar, _date);
    fields.day = int(day);
    return dateFromCalendarFields(*calendar, fields);
}

bool LWMiniCalendarCell::trackMouse(const QPointF& point, const QRectF& cellFrame, QWidget* view)
{
    const QDateTime date = dateAtPoint(point, cellFrame);
    // A click that hits no day leaves the date as it was, but still sets the state and runs the
    // action. The date is stored first, so the action already reads the new one.
    if (date.isValid())
        setDateValue(date);
    _state = true;
    if (_action)
        _action(view ? view : _controlView.data());
    return true;
}

// Gives each place its number to draw: positive for the month's own days, negative for days of the
// months before and after, 0 in rows that stay empty.
std::array<int, 42> LWMiniCalendarCell::placeNumbers(const MonthLayout& layout, int lengthOfPreviousMonth)
{
    std::array<int, 42> numbers {};
    int previous = 0;
    int next = 0;
    for (int g = 0; g < 6; ++g) {
        // A row after the first whose first place is blank stays empty.
        if (g != 0 && layout[g * 7] == -1)
            continue;
        for (int c = 0; c < 7; ++c) {
            const int i = g * 7 + c;
            if (layout[i] != -1) {
                numbers[i] = int(layout[i]);
                // Clearing both counters at every day of the month makes the blanks after the last
                // day start again at 1.
                previous = next = 0;
                continue;
            }
            if (g == 0 && c == 0) {
                int blanks = 0;
                for (int k = i; k <= 9 && layout[k] == -1; ++k)
                    ++blanks;
                // With three leading blanks after a month of 31 days this gives 31 + 1 - 3 = 29,
                // and the next two blanks count on to 30 and 31.
                previous = lengthOfPreviousMonth + 1 - blanks;
            } else if (previous != 0) {
                ++previous;
            } else {
                next = next == 0 ? 1 : next + 1;
            }
            numbers[i] = -(previous != 0 ? previous : next);
        }
    }
    return numbers;
}

namespace {

QColor miniCalendarGrey(double white)
{
    return QColor::fromRgbF(white, white, white);
}

QLinearGradient miniCalendarGradient(const QRectF& rect, const QColor& top, const QColor& bottom)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    return gradient;
}

// Sizes in the cell's own units, as its fixed 120 by 152 geometry is: a
// point size would grow with the screen's resolution and overrun the columns.
QFont miniCalendarFont(double size, bool bold)
{
    QFont font = QApplication::font();
    font.setPixelSize(qRound(size));
    font.setBold(bold);
    return font;
}

void miniCalendarText(
    QPainter& painter, const QString& text, const QRectF& rect, const QFont& font, const QColor& color)
{
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, text);
}

} // namespace

QFont LWMiniCalendarCell::weekdayFont(bool printing)
{
    return miniCalendarFont(9, printing);
}

// Measured in the font the names are drawn with and in the width of their rectangles in
// drawWithFrame, a column less 4; the two must stay equal.
QStringList LWMiniCalendarCell::weekdayNamesForFrame(const QRectF& cellFrame, bool printing) const
{
    // Names too long for their place give way to shorter forms rather than run into each other.
    return QKWeekdayNames::namesFittingWidth(
        *effectiveCalendar(), QFontMetricsF(weekdayFont(printing)), unitSizeInRect(cellFrame).width() - 4);
}

void LWMiniCalendarCell::drawWithFrame(QPainter& painter, const QRectF& cellFrame, QWidget* view) const
{
    const auto calendar = effectiveCalendar();
    const CalendarFields today = calendarFieldsOfDate(*calendar, QDateTime::currentDateTime());
    const CalendarFields shown = calendarFieldsOfDate(*calendar, _date);
    const int shownWeek = weekOfYearForDate(*calendar, _date).week;
    const int previousLength = lengthOfPreviousMonth(*calendar, _date);
    const MonthLayout layout = layoutOfMonthForDate(*calendar, _date);
    const std::array<int, 42> numbers = placeNumbers(layout, previousLength);
    // Without a view the cell counts as inactive and takes the inactive greys.
    QWidget* window = view ? view->window() : nullptr;
    const bool active
        = window && window->isActiveWindow() && QGuiApplication::applicationState() == Qt::ApplicationActive;
    const bool printing = isBeingPrinted(&painter);
    // The era counts too, since in some calendars year numbers start over with each era.
    const bool showsMonthOfToday
        = shown.era == today.era && shown.year == today.year && shown.month == today.month;

    const QFont dayFont = miniCalendarFont(11, !printing);
    const QFont titleFont = miniCalendarFont(11, true);
    const QFont weekdayFont = LWMiniCalendarCell::weekdayFont(printing);
    const QFont smallFont = miniCalendarFont(9, false);
    const QColor dayColor = _enabled ? QColor(Qt::black) : miniCalendarGrey(0.5);
    const QColor embossColor = QColor::fromRgbF(1, 1, 1, _enabled ? 0.5 : 0.8);
    const QColor otherMonthColor = _enabled ? miniCalendarGrey(0.5) : miniCalendarGrey(2.0 / 3);
    const QColor darkTitle = QColor::fromRgbF(0, 0, 0, 0.3);
    const QColor weekNumberColor = printing ? QColor(Qt::black) : QColor::fromRgbF(0.29, 0.282, 0.639);

    const double u = unitSizeInRect(cellFrame).width();
    const QRectF row0 = frameForRow(0, cellFrame);
    const QRectF row7 = frameForRow(7, cellFrame);
    QRectF body(row0.left(), row7.top() - 1, row0.width(), row0.bottom() - row7.top());
    if (_drawWeekNumbers)
        body.setLeft(body.left() + u);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (!printing) {
        // The shadow the body casts below itself.
        QPainterPath shadow;
        // Painted before the clip is set, which would cut off the part that shows below the body.
        shadow.addRoundedRect(body.adjusted(0, 1, 0, 0).translated(0, 1.2), 8, 8);
        painter.fillPath(shadow, QColor::fromRgbF(0, 0, 0, 0.35));
    }
    QPainterPath clip;
    clip.addRoundedRect(body, 7, 7);
    painter.setClipPath(clip);
    if (!printing) {
        painter.fillRect(cellFrame,
            active ? miniCalendarGradient(
                cellFrame, QColor::fromRgbF(0.847, 0.874, 0.925), QColor::fromRgbF(0.698, 0.773, 0.863))
                   : miniCalendarGradient(cellFrame, miniCalendarGrey(0.906), miniCalendarGrey(0.82)));
    }
    const QRectF strip(body.left(), body.top(), body.width(), 19);
    if (printing)
        painter.fillRect(strip, painter.pen().color());
    else
        painter.fillRect(strip,
            active ? miniCalendarGradient(
                strip, QColor::fromRgbF(0.388, 0.463, 0.686), QColor::fromRgbF(0.282, 0.404, 0.643))
                   : miniCalendarGradient(strip, miniCalendarGrey(0.537), miniCalendarGrey(0.459)));

    const QColor selectionColor = printing ? miniCalendarGrey(0.85)
        : active                           ? QColor::fromRgbF(0.635, 0.702, 0.78)
                                           : miniCalendarGrey(0.753);
    for (int r = 0; r <= 5; ++r) {
        const int g = 5 - r;
        // The same test as in placeNumbers: the numbers of these rows are 0 and must not be drawn.
        if (g != 0 && layout[g * 7] == -1)
            continue;
        const QRectF band = frameForRow(r, cellFrame);
        int rowWeek = 0;
        if (_stateGranularity == 1 || _drawWeekNumbers) {
            CalendarFields first = shown;
            // The first row can begin with days of the previous month; day 1 then stands for the
            // row.
            first.day = layout[g * 7] != -1 ? int(layout[g * 7]) : 1;
            rowWeek
                = weekOfYearForDate(*calendar, dateFromCalendarFields(*calendar, first).addSecs(12 * 3600))
                      .week;
        }
        const int places = _drawWeekNumbers ? 8 : 7;
        for (int p = 0; p < places; ++p) {
            const bool weekPlace = _drawWeekNumbers && p == 0;
            const double x = weekPlace ? band.left() : band.left() + 5 + p * u;
            const QRectF base(x + u / 2 - 7, band.top() - 1, 14, 12);
            if (weekPlace) {
                painter.save();
                // The number lies left of the body, where the clip would hide it; restore brings
                // the clip back for the days.
                painter.setClipping(false);
                miniCalendarText(
                    painter, QString::number(rowWeek), base.translated(0, 2), smallFont, weekNumberColor);
                painter.restore();
                continue;
            }
            const int column = _drawWeekNumbers ? p - 1 : p;
            const int number = numbers[g * 7 + column];
            const bool inMonth = number > 0;
            const bool isToday = inMonth && showsMonthOfToday && number == today.day;
            if (_state) {
                // On screen today keeps its own mark instead of the day selection; in print, where
                // that mark is not drawn, it can be selected like other days. A week selection
                // covers the neighbouring months' days in the row, a month selection does not.
                bool selected = false;
                if (_stateGranularity == 0)
                    selected = inMonth && number == shown.day && !(isToday && !printing);
                else if (_stateGranularity == 1)
                    selected = rowWeek == shownWeek;
                else if (_stateGranularity == 2)
                    selected = inMonth;
                if (selected) {
                    // 18 high is the row pitch, so the fills of successive weeks touch. The first
                    // and last columns stretch over the margin to the body's edges.
                    QRectF fill(x, band.top() - 3, u, 18);
                    if (column == 0)
                        fill.setLeft(body.left());
                    if (column == 6)
                        fill.setRight(body.right());
                    painter.fillRect(fill.toAlignedRect(), selectionColor);
                }
            }
            if (isToday && !printing) {
                QPainterPath mark;
                mark.addRoundedRect(QRectF(x, band.top() - 3, u, 18), 4, 4);
                const QRectF markRect = mark.boundingRect();
                painter.fillPath(mark,
                    active
                        ? miniCalendarGradient(markRect, QColor::fromRgbF(0.459, 0.702, 0.941),
                            QColor::fromRgbF(0.039, 0.471, 0.89))
                        : miniCalendarGradient(markRect, miniCalendarGrey(0.733), miniCalendarGrey(0.478)));
            }
            const QString text = QString::number(std::abs(number));
            if (isToday) {
                if (!printing)
                    miniCalendarText(painter, text, base.translated(0, -1), titleFont, darkTitle);
                miniCalendarText(painter, text, base, titleFont, Qt::white);
            } else {
                // A lighter copy one unit lower goes under the number for an embossed look; the
                // dark copy under today's number and the title sits one unit higher instead.
                if (!printing)
                    miniCalendarText(painter, text, base.translated(0, 1), dayFont, embossColor);
                miniCalendarText(painter, text, base, dayFont, inMonth ? dayColor : otherMonthColor);
            }
        }
    }

    const QRectF weekdayBand = frameForRow(6, cellFrame);
    const QStringList names = weekdayNamesForFrame(cellFrame, printing);
    for (int column = 0; column < 7; ++column) {
        const double x = weekdayBand.left() + 5 + (_drawWeekNumbers ? column + 1 : column) * u;
        const QRectF rect(x + 2, weekdayBand.top() + 4, u - 4, 12);
        if (!printing)
            miniCalendarText(painter, names.value(column), rect, smallFont, QColor::fromRgbF(1, 1, 1, 0.5));
        miniCalendarText(painter, names.value(column), rect.translated(0, -1), weekdayFont, Qt::black);
    }

    QRectF titleRect = frameForRow(7, cellFrame);
    if (_drawWeekNumbers)
        titleRect.setLeft(body.left());
    // Dropping the day, week and quarter fields from the full style leaves month and year, as in
    // "December 2024".
    const QString title = dateFormatterWithCalendar(
        calendar.get(), DateFormatterFullStyle, DateFormatterNoStyle, QStringLiteral("dDEFQwW"))
                              .stringFromDate(_date);
    if (!printing)
        miniCalendarText(painter, title, titleRect, titleFont, darkTitle);
    miniCalendarText(painter, title, titleRect.translated(0, 1), titleFont, Qt::white);
    if (printing) {
        // The outline runs along the clip's edge, so with the clip on the outer half of the line
        // would be lost.
        painter.setClipping(false);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawPath(clip);
    }
    painter.restore();
}
