/*
 * One hosted month grid is reused for all pages: a setter stores the range and shows its
 * beginning, and beginPage then moves the grid to the month or run of weeks that belongs to the
 * page. The mode flag, set by whichever setter ran last, decides how pageCount and beginPage read
 * the ranges. The grid fetches its events and tasks back through this view, which is its data
 * source. Title and mini months are derived from what the grid shows, so they are right only after
 * beginPage.
 */
#include "Organizer/Source/calendar-exchange/printing/LWMonthPrintView.h"

#include "Organizer/Source/calendar-exchange/LWCalendarTheme.h"
#include "Organizer/Source/calendar-exchange/LWCalendarThemeExtensions.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "frameworks/RUDazizodazi/CalendarDate.h"
#include "frameworks/RUDazizodazi/CalendarMonthLayout.h"
#include "frameworks/RUDazizodazi/DateFormatter.h"

#include <algorithm>

namespace {

// Every page shows at most six weeks: the first and up to five more.
constexpr quint64 furtherWeeksPerMonthPage = 5;

} // namespace

LWMonthPrintView::LWMonthPrintView(const QRectF& frame, QWidget* parent)
    : LWCalendarPrintView(frame, parent)
{
    _monthView = new QKMonthView(this);
    _monthView->setGeometry(hostedFrame(width()).toRect());
    _monthView->setDataSource(this);
    _monthView->setDrawsTitleRegion(false);
    if (const auto theme = LWPreferences::sharedPreferences().printCalendarTheme())
        applySettingsFromTheme(*_monthView, *theme);
    const QKEraYearMonthWeek place = _monthView->eraYearMonthWeek();
    const std::unique_ptr<icu::Calendar> current = currentCalendar();
    const int week = weekOfYearForDate(*current, QDateTime::currentDateTime()).week;
    // Until a setter is called, the view stands for a single page with the grid's own month; max
    // keeps the number at 1 or above when the grid reports none.
    _monthRange = { quint64(std::max(1, place.month)), 1 };
    _weekRange = { quint64(std::max(1, week)), 1 };
    _startEraYear = place;
}

void LWMonthPrintView::setEra(int era, int year, LWUnitRange monthRange)
{
    _useSMVMode = false;
    _monthView->setEra(era, year, int(monthRange.location));
    _monthRange = monthRange;
    _startEraYear = { era, year, 0, 0 };
}

// The length counts the weeks after the first, hence the + 1. Length 12 shows min(12, 5) + 1 = 6
// weeks at once, the same as page 0.
void LWMonthPrintView::setEraWeekRange(int era, int year, LWUnitRange weekRange)
{
    _useSMVMode = true;
    _monthView->setEra(
        era, year, int(weekRange.location), int(std::min(weekRange.length, furtherWeeksPerMonthPage)) + 1);
    _weekRange = weekRange;
    _startEraYear = { era, year, 0, 0 };
}

void LWMonthPrintView::setCalendar(std::shared_ptr<icu::Calendar> calendar)
{
    _monthView->setCalendar(std::move(calendar));
    // Read back after the switch, because beginPage combines this era and year with the grid's new
    // calendar.
    _startEraYear = _monthView->eraYearMonthWeek();
}

int LWMonthPrintView::pageCount() const
{
    if (!_useSMVMode)
        return int(_monthRange.length);
    // Rounds up in whole numbers: length 12 gives (12 + 4) / 5 = 3 pages, holding 6, 5 and 2
    // weeks, 13 in all. Length 0 is still one week, so the result is at least 1.
    const quint64 pages = (_weekRange.length + furtherWeeksPerMonthPage - 1) / furtherWeeksPerMonthPage;
    return int(std::max<quint64>(1, pages));
}

void LWMonthPrintView::beginPage(int index)
{
    const quint64 k = quint64(std::max(0, index));
    if (!_useSMVMode) {
        // Counted from the start of the range, not from the previous page, so pages may be drawn
        // in any order or more than once.
        _monthView->setEra(_startEraYear.era, _startEraYear.year, int(_monthRange.location + k));
        return;
    }
    // Page 0 shows weeks 0 .. min(L, 5) of the range, page k weeks 5k + 1 .. min(5k + 5, L).
    const quint64 L = _weekRange.length;
    quint64 first = 0;
    quint64 last = std::min(L, furtherWeeksPerMonthPage);
    if (k > 0) {
        // Page 0 took one week more than the others, so later pages start one further on: with
        // length 12, page 1 covers offsets 6 to 10 and page 2 offsets 11 to 12.
        first = furtherWeeksPerMonthPage * k + 1;
        last = std::min(furtherWeeksPerMonthPage * k + furtherWeeksPerMonthPage, L);
    }
    // A page past the end, such as page 1 of length 5 (first 6, last 5), leaves the grid as it is.
    if (first > last)
        return;
    _monthView->setEra(
        _startEraYear.era, _startEraYear.year, int(_weekRange.location + first), int(last - first + 1));
}

void LWMonthPrintView::endDocument()
{
    beginPage(0);
}

QKRecordList LWMonthPrintView::monthViewEventsInRange(
    QKMonthView*, const QDateTime& startDate, const QDateTime& endDate)
{
    return eventsInRange(startDate, endDate);
}

QKRecordList LWMonthPrintView::monthViewTasksInRange(
    QKMonthView*, const QDateTime& startDate, const QDateTime& endDate)
{
    return tasksInRange(startDate, endDate);
}

QDateTime LWMonthPrintView::firstDayOfPageMonth() const
{
    std::shared_ptr<icu::Calendar> calendar = _monthView->calendar();
    if (!calendar)
        calendar = currentCalendar();
    const QKEraYearMonthWeek place = _monthView->eraYearMonthWeek();
    if (place.month > 0)
        return dateFromCalendarFields(*calendar, { place.era, place.year, place.month, 1 });
    // A run of weeks is named after the month of its first day.
    CalendarFields first = calendarFieldsOfDate(*calendar, _monthView->dateAtRow(0, 0));
    // With 29 April in the first cell, the run of weeks counts as April and the result is 1 April.
    first.day = 1;
    return dateFromCalendarFields(*calendar, first);
}

LWCalendarPrintView::Title LWMonthPrintView::title() const
{
    std::shared_ptr<icu::Calendar> calendar = _monthView->calendar();
    if (!calendar)
        calendar = currentCalendar();
    const DateFormatter formatter = dateFormatterWithCalendar(
        calendar.get(), DateFormatterFullStyle, DateFormatterNoStyle, QStringLiteral("dDEFQwW"));
    const auto theme = LWPreferences::sharedPreferences().printCalendarTheme();
    return { formatter.stringFromDate(firstDayOfPageMonth()),
        lwGridFont(theme ? theme->monthTitleFont() : std::nullopt),
        theme ? lwGridColor(theme->monthTitleColor()) : QColor(Qt::black) };
}

// Sharing the title's date keeps the mini months in step with the page.
QDateTime LWMonthPrintView::miniMonthReferenceDate() const
{
    return firstDayOfPageMonth();
}
