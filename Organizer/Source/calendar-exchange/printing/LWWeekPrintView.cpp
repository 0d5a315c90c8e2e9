/*
 * Prints either single days or whole weeks, one per page, in a hosted multiday grid. setDate or
 * setEra stores the start and the number of pages; beginPage computes the page's first day from
 * that stored start, reloads the grid and stretches its hours over the height. endDocument runs
 * the matching setter again to bring the first page back. The title is read from the grid, so it
 * belongs to the page set up last.
 */
#include "Organizer/Source/calendar-exchange/printing/LWWeekPrintView.h"

#include "Organizer/Source/calendar-exchange/LWCalendarTheme.h"
#include "Organizer/Source/calendar-exchange/LWCalendarThemeExtensions.h"
#include "Organizer/Source/calendar/LWDateRangeFormatter.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "frameworks/RUDazizodazi/CalendarDate.h"
#include "frameworks/RUDazizodazi/CalendarMonthLayout.h"
#include "frameworks/RUDazizodazi/DateFormatter.h"
#include "platform/text/Font.h"

#include <QLocale>

#include <stdexcept>

LWWeekPrintView::LWWeekPrintView(const QRectF& frame, QWidget* parent)
    : LWCalendarPrintView(frame, parent)
{
    const auto theme = LWPreferences::sharedPreferences().printCalendarTheme();
    _weekView = new QKMultidayView(this);
    // The grid draws no scroller of its own, so it takes the page's width.
    _weekView->setGeometry(hostedFrame(width()).toRect());
    _weekView->setDataSource(this);
    _headerCell.setFont(platform::Font::systemFontOfSize(8).qfont());
    // One cell object serves all columns: title and state are set anew right before each drawing,
    // and nothing carries over between columns.
    _weekView->setHeaderCell([this](QPainter& painter, const QRectF& cell, int column, bool selected) {
        const QDate day = _weekView->dateForColumn(column).date();
        _headerCell.setTitle(QLocale().toString(day, QStringLiteral("ddd d")));
        _headerCell.setState(selected);
        _headerCell.drawWithFrame(painter, cell);
    });
    _weekView->setCornerView(nullptr);
    if (theme) {
        QFont bold = lwGridFont(theme->dayActivityCellFont());
        // Only the font's family and size come from the theme; event cells are bold on paper
        // whatever weight it names.
        bold.setBold(true);
        _weekView->setEventCellFont(bold);
        _weekView->setDayStartHour(int(theme->hourOfDayStart()), int(theme->hourOfDayEnd()));
    }
    _weekView->setShowsCurrentTime(false);
}

void LWWeekPrintView::setDate(const QDateTime& date, quint64 numberOfDays)
{
    if (numberOfDays == 0)
        throw std::invalid_argument("number must be at least 1");
    _weekView->setStartDate(calendarDateFromDate(date));
    // A page holds one day, so the grid shows one column; numberOfDays becomes the page count
    // instead.
    _weekView->setNumberOfDays(1);
    _weekView->reloadData();
    _originalStartDate = date;
    _numberOfDays = numberOfDays;
}

void LWWeekPrintView::setEra(int era, int year, LWUnitRange weekRange, int weekday)
{
    if (weekRange.location == 0)
        throw std::invalid_argument("weekRange.location can't be 0");
    if (weekRange.length == 0)
        throw std::invalid_argument("weekRange.length must be at least 1");
    // Must be stored before the next lines, since firstDayOfWeekMode computes the start from it.
    _startEraYearWeekday = { era, year, int(weekRange.location), weekday };
    _weekRange = weekRange;
    _weekView->setStartDate(calendarDateFromDate(firstDayOfWeekMode()));
    _weekView->setNumberOfDays(7);
    _weekView->reloadData();
}

void LWWeekPrintView::setCalendar(std::shared_ptr<icu::Calendar> calendar)
{
    _weekView->setCalendar(std::move(calendar));
    // The page title is formatted with this calendar too, so the view itself needs a repaint
    // besides the grid.
    update();
}

// Falls back to the current calendar when the grid has none, so the date arithmetic here can
// dereference the result.
std::shared_ptr<icu::Calendar> LWWeekPrintView::effectiveCalendar() const
{
    std::shared_ptr<icu::Calendar> calendar = _weekView->calendar();
    return calendar ? calendar : std::shared_ptr<icu::Calendar>(currentCalendar());
}

QDateTime LWWeekPrintView::firstDayOfWeekMode() const
{
    // The stored weekday of the stored week: the weeks start on that day.
    const std::shared_ptr<icu::Calendar> calendar = effectiveCalendar();
    const QDateTime weekStart
        = dateOfWeekOfYear(*calendar, _startEraYearWeekday.year, _startEraYearWeekday.week);
    // Days from the calendar's week start to the wanted weekday, 0 to 6. With weeks starting on
    // day 2 and weekday 1 wanted, (1 - 2 + 7) % 7 = 6; without the + 7 the remainder would be
    // negative and lead into the week before.
    const int offset = (_startEraYearWeekday.weekday - weekdayOfDate(*calendar, weekStart) + 7) % 7;
    return dateByAddingCalendarUnits(*calendar, weekStart, UCAL_DATE, offset);
}

int LWWeekPrintView::pageCount() const
{
    return int(isDayMode() ? _numberOfDays : _weekRange.length);
}

void LWWeekPrintView::beginPage(int index)
{
    const std::shared_ptr<icu::Calendar> calendar = effectiveCalendar();
    // Adding calendar units instead of hours keeps the page on the right day across a clock
    // change. In week mode index 2 is the first page's start plus two weeks; no page depends on
    // the one before.
    const QDateTime start = isDayMode()
        ? dateByAddingCalendarUnits(*calendar, _originalStartDate, UCAL_DATE, index)
        : dateByAddingCalendarUnits(*calendar, firstDayOfWeekMode(), UCAL_WEEK_OF_YEAR, index);
    _weekView->setStartDate(calendarDateFromDate(start));
    _weekView->reloadData();
    fitDayHoursToPage();
}

void LWWeekPrintView::fitDayHoursToPage()
{
    // A page has no scroller: the hours of the day, start to end, fill the grid.
    const int start = _weekView->dayStartHour();
    // At least one hour, so the division below never has a zero from equal start and end hours.
    const int hours = std::max(1, _weekView->dayEndHour() - start);
    const double room = _weekView->height() - _weekView->timeAreaTop();
    if (room <= 0)
        return;
    // Dividing the hour height by the current zoom gives its height at zoom 1, so repeated calls
    // do not add up. With 600 of room, 10 hours and a height of 80 at zoom 2, the result is 600 /
    // (40 * 10) = 1.5.
    _weekView->setZoomFactor(room / (_weekView->hourHeight() / _weekView->zoomFactor() * hours));
    // Scrolling comes after the zoom, which changes where the start hour lies.
    _weekView->scrollHourToVisible(start);
}

void LWWeekPrintView::endDocument()
{
    if (isDayMode()) {
        // The setters throw on a zero count or week, so a view that was never given a range is
        // left alone here.
        if (_numberOfDays > 0)
            setDate(_originalStartDate, _numberOfDays);
    } else if (_weekRange.location > 0 && _weekRange.length > 0) {
        setEra(_startEraYearWeekday.era, _startEraYearWeekday.year, _weekRange, _startEraYearWeekday.weekday);
    }
}

QKRecordList LWWeekPrintView::multidayViewEventsInRange(
    QKMultidayView*, const QDateTime& startDate, const QDateTime& endDate)
{
    return eventsInRange(startDate, endDate);
}

QKRecordList LWWeekPrintView::multidayViewTasksInRange(
    QKMultidayView*, const QDateTime& startDate, const QDateTime& endDate)
{
    return tasksInRange(startDate, endDate);
}

LWCalendarPrintView::Title LWWeekPrintView::title() const
{
    const std::shared_ptr<icu::Calendar> calendar = effectiveCalendar();
    QString text;
    if (isDayMode()) {
        text = dateFormatterWithCalendar(calendar.get(), DateFormatterLongStyle, DateFormatterNoStyle)
                   .stringFromDate(_weekView->startDate());
    } else {
        LWDateRangeFormatter formatter;
        formatter.setCalendar(calendar);
        const QDateTime first = _weekView->dateForColumn(0);
        // The last column is taken from the grid, so the range in the title matches the columns
        // printed.
        const QDateTime last = _weekView->dateForColumn(_weekView->numberOfColumns() - 1);
        // An invalid date at either end leaves the title empty.
        if (first.isValid() && last.isValid())
            text = formatter.stringFromStartDate(first, last);
    }
    return { text, platform::Font::boldSystemFontOfSize(32).qfont(), QColor(Qt::black) };
}
