// The calendar tab: the current date, page loading, titles and the page
// turner.
#include "Organizer/Source/calendar/LWCalendarViewController.h"

#include "Organizer/Source/calendar-exchange/LWCalendarTheme.h"
#include "Organizer/Source/calendar/LWCalendarPageDates.h"
#include "Organizer/Source/calendar/LWCalendarTabTexts.h"
#include "Organizer/Source/calendar/LWDateRangeFormatter.h"
#include "Organizer/Source/calendar/LWMiniCalendarMatrix.h"
#include "Organizer/Source/calendar/LWYearViewMatrix.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMonthView.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMultidayView.h"
#include "frameworks/QKAppKit/QKCompImageButton.h"
#include "frameworks/QKAppKit/QKGradientOutlineView.h"
#include "frameworks/QKDataModel/QKCalendarActivity.h"
#include "frameworks/QKDataModel/QKCalendarSearchSession.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKOccurrenceQueries.h"
#include "frameworks/RUDazizodazi/CalendarDate.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/WallClockTimer.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

// Keeps the calendar tab's current date and fills the page of the view type on show. A date change
// goes through setCurrentDate, which saves pending edits and reaches loadPageForCurrentDay by way
// of loadUIForCurrentDay; that reads one LWCalendarPageDates, fills the grid, tasks and mini
// months, then sets the titles. The month grid is steered by two flags and a week-run origin that
// outlive a single load, and _pageCalendarIdentifier records the system the last page was laid out
// in. A self-renewing timer, backed up by the wake and clock-change handlers, moves day and
// journal pages on to the new day.
std::unique_ptr<icu::Calendar> LWCalendarViewController::viewCalendar() const
{
    // The selected calendar's own system wins; with no selection, an empty identifier or one that
    // yields no calendar, control falls through to the user's current calendar.
    if (const std::shared_ptr<QKDMCalendar> selected = selectedCalendar())
        if (const QString identifier = selected->NSCalendar(); !identifier.isEmpty())
            if (std::unique_ptr<icu::Calendar> own = calendarWithCalendarIdentifier(identifier))
                return own;
    return currentCalendar();
}

// Compares the system and first weekday now in force with what the page was laid out in, and picks
// between a full page load and just handing the shown grid its new calendar.
void LWCalendarViewController::viewCalendarMayHaveChanged()
{
    // Without the day view there are no grids to hand a calendar to.
    if (!_dayView)
        return;
    const LWCalendarPageDates dates = pageDates();
    // An empty identifier means no page has been laid out yet, so it doesn't count as a change of
    // system.
    const bool otherSystem = !_pageCalendarIdentifier.isEmpty()
        && calendarIdentifierOfCalendar(dates.calendar()) != _pageCalendarIdentifier;
    // The month grid lays its columns out when it is given a month.
    const std::shared_ptr<icu::Calendar> monthCalendar
        = _monthViewMonthView ? _monthViewMonthView->calendar() : nullptr;
    const bool otherMonthColumns = _viewType == LWCalendarMonthViewType
        && (!monthCalendar || monthCalendar->getFirstDayOfWeek() != dates.calendar().getFirstDayOfWeek());
    if (otherSystem || otherMonthColumns) {
        // The sidebar stays as it is: its selection is what changed.
        if (_contentWasEdited)
            save();
        // A leftover skip request would make loadMonthPage pass over the grid, and without the
        // forced reload an unchanged era, year and month would leave the old columns standing.
        _monthViewDontUpdate = false;
        _monthViewForceReload = true;
        // Goes straight to the page load, since loadUIForCurrentDay would reload the sidebar table
        // whose selection led here.
        loadPageForCurrentDay();
        return;
    }
    // The same system: the shown grid and the mini months take it with the page's first weekday.
    QKCalendarGridView* shown = nullptr;
    // Year, list and journal pages leave shown null, so for them just the mini months are
    // refreshed.
    if (_viewType == LWCalendarDayViewType)
        shown = _dayViewMultidayView;
    else if (_viewType == LWCalendarWeekViewType)
        shown = _weekViewMultidayView;
    else if (_viewType == LWCalendarMonthViewType)
        shown = _monthViewMonthView;
    if (shown)
        shown->setCalendar(dates.sharedCalendar());
    refreshMiniCalendarMatrix();
}

namespace {

// A run of weeks keeps its first week, as a day, named again in another system.
QVariantMap pagesSuperMonthOriginInSystem(
    const QVariantMap& origin, const QString& before, const icu::Calendar& after, int firstWeekday)
{
    // If the old identifier no longer yields a calendar, the origin's numbers are read in the
    // user's current one.
    const std::unique_ptr<icu::Calendar> old = calendarWithCalendarIdentifier(before);
    const QDateTime first = LWCalendarPageDates(old ? *old : *currentCalendar(), firstWeekday)
                                .startOfWeek(LWWeekOfYear { origin.value(QStringLiteral("era")).toInt(),
                                    origin.value(QStringLiteral("year")).toInt(),
                                    origin.value(QStringLiteral("weekOfYear")).toInt() });
    // Twelve hours past the week's start is the middle of its first day, so an hour gained or lost
    // by a clock change can't tip the lookup into the neighbouring week.
    const LWWeekOfYear week = LWCalendarPageDates(after, firstWeekday).weekOfDate(first.addSecs(12 * 3600));
    return { { QStringLiteral("era"), week.era }, { QStringLiteral("year"), week.year },
        { QStringLiteral("weekOfYear"), week.week } };
}

} // namespace

// The week view keeps a first weekday of its own; the other views take the theme's. Switching view
// type can therefore change where weeks start, so take a fresh value after a switch.
LWCalendarPageDates LWCalendarViewController::pageDates() const
{
    const int firstWeekday = _viewType == LWCalendarWeekViewType
        ? int(_weekViewFirstWeekday)
        : LWPreferences::sharedPreferences().currentCalendarTheme()->firstWeekday();
    return LWCalendarPageDates(*viewCalendar(), firstWeekday);
}

QString LWCalendarViewController::labelText() const
{
    return LWCalendarTabTexts::labelText(_viewType, _currentDate, *viewCalendar());
}

LWCalendarTabTexts::SearchState LWCalendarViewController::searchState() const
{
    // The session's existence decides between None and the rest: a finished search with no hits
    // still counts as Found.
    if (!_searchSession)
        return LWCalendarTabTexts::SearchState::None;
    return _searchSession->isQuerying() ? LWCalendarTabTexts::SearchState::Searching
                                        : LWCalendarTabTexts::SearchState::Found;
}

QString LWCalendarViewController::windowTitle() const
{
    const QString date = LWCalendarTabTexts::dateTitle(_viewType, _currentDate, *viewCalendar());
    QString count;
    // This test relies on the order of the enum: a view type placed between day and month would
    // get an event and task count too.
    if (_viewType >= LWCalendarDayViewType && _viewType <= LWCalendarMonthViewType) {
        // With the day table visible the title counts that table's rows; otherwise it uses the
        // count left by the last page load, so the page must be loaded before the title is built.
        qsizetype events = 0;
        if (_viewType == LWCalendarDayViewType && _dayViewTableVisible)
            events = _dayViewEvents.size();
        else
            events = _pageEventCount;
        count = LWCalendarTabTexts::countText(searchState(), events, _tasks.size());
    } else if (_viewType == LWCalendarListViewType) {
        count = LWCalendarTabTexts::listCountText(
            searchState(), _listViewEventsAndTasks.size(), _showEvents, _showTasks);
    }
    return LWCalendarTabTexts::windowTitle(_viewType, date, count);
}

bool LWCalendarViewController::shouldDimLabel() const
{
    return false;
}

void LWCalendarViewController::updateStatusLine()
{
    QWidget* shown = viewOfType(_viewType);
    // A widget without a parent is its own window() in Qt. Such a view isn't placed in a real
    // window yet, so no title is set.
    if (shown && shown->window() && shown->window() != shown)
        shown->window()->setWindowTitle(windowTitle());
}

// Edits are saved while _currentDate still names the old day; after the assignment they would be
// saved with the new day current.
void LWCalendarViewController::setCurrentDate(const QDateTime& date)
{
    if (_contentWasEdited)
        save();
    // Whole instants are compared, not days: going from 09:00 to 10:00 on the same day closes the
    // record windows as well.
    if (date != _currentDate)
        closeAllOccurrableRecordWindows();
    _currentDate = date;
    loadUIForCurrentDay();
}

// Gives the first and last moment of the current page, both inclusive, as used for the event and
// task queries. Either pointer may be null if the caller needs one end.
void LWCalendarViewController::pageRange(QDateTime* start, QDateTime* end) const
{
    const LWCalendarPageDates dates = pageDates();
    QDateTime first;
    QDateTime last;
    switch (_viewType) {
    case LWCalendarWeekViewType:
        first = dates.startOfWeek(_currentDate);
        // Six days after the first day is the seventh: a week starting Monday the 3rd ends at the
        // end of Sunday the 9th.
        last = dates.endOfDay(dates.add(first, UCAL_DATE, 6));
        break;
    case LWCalendarMonthViewType:
        // For a run of weeks the range is read off the grid's corner cells, so the grid must be
        // laid out for the new run before this is called. With no rows yet, the plain month is
        // used.
        if (_monthViewSMVWeekLength > 0 && _monthViewMonthView && _monthViewMonthView->numberOfRows() > 0) {
            first = _monthViewMonthView->dateAtRow(0, 0);
            last = dates.endOfDay(_monthViewMonthView->dateAtRow(
                _monthViewMonthView->numberOfRows() - 1, _monthViewMonthView->numberOfColumns() - 1));
        } else {
            first = dates.startOfMonth(_currentDate);
            // One month on, less a second: 1 March 00:00 becomes 1 April 00:00, then 31 March
            // 23:59:59. This holds for months of any length.
            last = dates.add(dates.add(first, UCAL_MONTH, 1), UCAL_SECOND, -1);
        }
        break;
    case LWCalendarYearViewType:
        first = dates.startOfYear(_currentDate);
        last = dates.add(dates.add(first, UCAL_YEAR, 1), UCAL_SECOND, -1);
        break;
    // Day, list and journal pages each cover the single current day.
    default:
        first = dates.startOfDay(_currentDate);
        last = dates.endOfDay(_currentDate);
        break;
    }
    if (start)
        *start = first;
    if (end)
        *end = last;
}

void LWCalendarViewController::startDateInCurrentView(QDateTime* start, QDateTime* end) const
{
    pageRange(start, end);
}

void LWCalendarViewController::loadUIForCurrentDay()
{
    if (_contentWasEdited)
        save();
    // Before the views exist just the tab label can be brought up to date; the page load below
    // uses their widgets unchecked.
    if (!_dayView) {
        updateTabLabel();
        return;
    }
    reloadCalendarsTable();
    loadPageForCurrentDay();
}

// Order matters here: the system check comes first, as it sets the month flags that loadMonthPage
// consumes, and the titles come last, as they read the counts gathered on the way.
void LWCalendarViewController::loadPageForCurrentDay()
{
    const LWCalendarPageDates dates = pageDates();
    const std::shared_ptr<icu::Calendar> calendar = dates.sharedCalendar();
    // Another system than the page was laid out in: every grid is laid out anew.
    const QString identifier = calendarIdentifierOfCalendar(*calendar);
    if (!_pageCalendarIdentifier.isEmpty() && identifier != _pageCalendarIdentifier) {
        // The origin is stored as era, year and week numbers, which name other days in another
        // system. It must be converted before _pageCalendarIdentifier is overwritten below. The
        // theme's first weekday is used because the week view, with its own, may be the one
        // showing.
        if (_monthViewSMVWeekLength > 0)
            _monthViewSMVDateOrigin
                = pagesSuperMonthOriginInSystem(_monthViewSMVDateOrigin, _pageCalendarIdentifier, *calendar,
                    LWPreferences::sharedPreferences().currentCalendarTheme()->firstWeekday());
        _monthViewDontUpdate = false;
        _monthViewForceReload = true;
    }
    _pageCalendarIdentifier = identifier;
    switch (_viewType) {
    case LWCalendarDayViewType: {
        _dayViewTimeTxt->setText(
            LWCalendarTabTexts::dateTitle(LWCalendarDayViewType, _currentDate, *calendar));
        // Whether the page is today is judged in the user's current calendar, even when the page
        // itself is drawn in the selected calendar's system.
        const bool today
            = LWCalendarPageDates(*currentCalendar()).isSameDay(_currentDate, platform::Clock::now());
        _dayViewHeaderButton->setProperty("componentImages",
            today
                ? QStringLiteral("TableLeftBlue|TableMiddleBlue|TableRightBlue|TableLeftBlue|TableMiddleBlue|"
                                 "TableRightBlue")
                : QStringLiteral("TableLeft|TableMiddle|TableRight|TableLeft|TableMiddle|TableRight"));
        const QDateTime start = dates.startOfDay(_currentDate);
        // The table is refilled just while visible, whereas the event count further down is taken
        // either way.
        if (_dayViewTableVisible) {
            QDateTime first;
            QDateTime last;
            pageRange(&first, &last);
            reloadDayViewEventsTable(eventsBetween(first, last));
        }
        _dayViewMultidayView->setCalendar(calendar);
        // The grid is given a new start just when the day differs, so a reload of the same day
        // leaves its start alone.
        if (_dayViewMultidayView->startDate() != start)
            _dayViewMultidayView->setStartDate(calendarDateFromDate(start));
        _pageEventCount = eventsBetween(start, dates.endOfDay(_currentDate)).size();
        updateDailyNoteUI();
        break;
    }
    case LWCalendarWeekViewType: {
        const QDateTime start = dates.startOfWeek(_currentDate);
        _weekViewMultidayView->setCalendar(calendar);
        if (_weekViewMultidayView->startDate() != start)
            _weekViewMultidayView->setStartDate(calendarDateFromDate(start));
        // Set on each load, since another day of the same week moves the selection without
        // changing the grid's start.
        _weekViewMultidayView->setSelectedDate(_currentDate);
        _weekViewTimeTxt->setText(
            LWCalendarTabTexts::labelText(LWCalendarWeekViewType, _currentDate, *calendar));
        QDateTime first;
        QDateTime last;
        pageRange(&first, &last);
        _pageEventCount = eventsBetween(first, last).size();
        break;
    }
    case LWCalendarMonthViewType:
        loadMonthPage(dates);
        break;
    case LWCalendarYearViewType:
        loadYearPage(dates);
        break;
    // Events come before tasks in the rows, and each kind is narrowed by its own search results.
    case LWCalendarListViewType: {
        QKRecordList rows;
        QDateTime first;
        QDateTime last;
        pageRange(&first, &last);
        if (_showEvents)
            rows += narrowedBySearch(eventsBetween(first, last), _searchEventResults, _searchEvents);
        if (_showTasks)
            rows += narrowedBySearch(tasksBetween(first, last), _searchTaskResults, _searchTasks);
        reloadListViewRows(rows);
        updateStatusLine();
        break;
    }
    case LWCalendarJournalViewType:
        _journalViewTimeTxt->setText(
            LWCalendarTabTexts::dateTitle(LWCalendarDayViewType, _currentDate, *calendar));
        updateJournalViewUI();
        break;
    default:
        break;
    }
    // Same enum range as in windowTitle: the pages whose title counts tasks are the ones that load
    // them here.
    if (_viewType >= LWCalendarDayViewType && _viewType <= LWCalendarMonthViewType)
        loadTasksOfPage(dates);
    refreshMiniCalendarMatrix();
    updateTabLabel();
    // Must follow the steps above: the window title reads _pageEventCount and _tasks, which would
    // otherwise still belong to the previous page.
    updateStatusLine();
}

// A week length of 0 means an ordinary month page; a larger value means a run of weeks starting at
// _monthViewSMVDateOrigin and showing one row more than that value.
void LWCalendarViewController::loadMonthPage(const LWCalendarPageDates& dates)
{
    if (_monthViewSMVWeekLength == 0) {
        _monthViewTimeTxt->setText(
            LWCalendarTabTexts::dateTitle(LWCalendarMonthViewType, _currentDate, dates.calendar()));
    } else {
        // A run of weeks is titled by the months it spans.
        LWDateRangeFormatter range;
        range.setCalendar(dates.sharedCalendar());
        range.setIncludesDayNumbers(false);
        const QDateTime origin
            = dates.startOfWeek(LWWeekOfYear { _monthViewSMVDateOrigin.value(QStringLiteral("era")).toInt(),
                _monthViewSMVDateOrigin.value(QStringLiteral("year")).toInt(),
                _monthViewSMVDateOrigin.value(QStringLiteral("weekOfYear")).toInt() });
        // The end is the first day of the last row: with a length of 4 the grid has 5 rows, and
        // origin plus 4 weeks starts the fifth.
        _monthViewTimeTxt->setText(range.stringForObjectValue(
            QVariantList { origin, dates.add(origin, UCAL_WEEK_OF_YEAR, int(_monthViewSMVWeekLength)) }));
    }
    // A one-shot request: it spares the grid a single update and clears itself, while the title,
    // selection and event count are still refreshed.
    if (_monthViewDontUpdate) {
        _monthViewDontUpdate = false;
    } else {
        _monthViewMonthView->setCalendar(dates.sharedCalendar());
        const QKEraYearMonthWeek shown = _monthViewMonthView->eraYearMonthWeek();
        if (_monthViewSMVWeekLength == 0) {
            const int era = dates.field(_currentDate, UCAL_ERA);
            const int year = dates.field(_currentDate, UCAL_YEAR);
            // ICU counts months from 0 and the grid from 1, so March goes from 2 to 3.
            const int month = dates.field(_currentDate, UCAL_MONTH) + 1;
            // Reloading is skipped when the grid already shows this month, unless a changed system
            // or first weekday has made the same numbers mean another layout.
            if (_monthViewForceReload || shown.era != era || shown.year != year || shown.month != month) {
                _monthViewMonthView->setEra(era, year, month);
                _monthViewMonthView->reloadData();
            }
        } else {
            const int era = _monthViewSMVDateOrigin.value(QStringLiteral("era")).toInt();
            const int year = _monthViewSMVDateOrigin.value(QStringLiteral("year")).toInt();
            const int week = _monthViewSMVDateOrigin.value(QStringLiteral("weekOfYear")).toInt();
            // The row count is compared too, because a longer or shorter run can begin at the same
            // week.
            if (_monthViewForceReload || shown.era != era || shown.year != year || shown.week != week
                || quint64(_monthViewMonthView->numberOfRows()) != _monthViewSMVWeekLength + 1) {
                _monthViewMonthView->setEra(era, year, week, int(_monthViewSMVWeekLength) + 1);
                _monthViewMonthView->reloadData();
            }
        }
    }
    // Cleared even if the grid update was skipped, which is why code that sets this flag also
    // clears _monthViewDontUpdate.
    _monthViewForceReload = false;
    _monthViewMonthView->setSelectedDate(_currentDate);
    QDateTime first;
    QDateTime last;
    // Has to come after the grid has its new weeks, as pageRange reads a run's first and last day
    // from the grid.
    pageRange(&first, &last);
    _pageEventCount = eventsBetween(first, last).size();
}

LWYearLayout LWCalendarViewController::yearLayout(bool asMuchAsPossible, QSizeF visible, int monthsInYear)
{
    LWYearLayout layout;
    if (asMuchAsPossible) {
        // Whole cells that fit are counted, with at least one each way: a width of 650 gives 650 /
        // 200 = 3 columns, and a width of 150 still gives 1.
        layout.rows = std::max(1, int(visible.height() / LWYearViewMatrix::cellSize().height()));
        layout.columns = std::max(1, int(visible.width() / 200));
        layout.cells = layout.rows * layout.columns;
    } else {
        layout.cells = monthsInYear;
        layout.columns = 4;
        // Rounds up to full rows of four: 12 months give 15 / 4 = 3 rows, and a 13-month year
        // gives 16 / 4 = 4.
        layout.rows = (monthsInYear + 3) / 4;
    }
    return layout;
}

void LWCalendarViewController::loadYearPage(const LWCalendarPageDates& dates)
{
    _yearViewTimeTxt->setText(
        LWCalendarTabTexts::labelText(LWCalendarYearViewType, _currentDate, dates.calendar()));
    const QSizeF visible = _yearScrollView->viewport()->size();
    const LWYearLayout layout
        = yearLayout(_yearViewShowAsMuchAsPossible, visible, dates.monthsInYear(_currentDate));
    _yearScrollView->setVerticalScrollBarPolicy(
        _yearViewShowAsMuchAsPossible ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    // The fitted layout starts at the current month and may run into the next year; the full
    // layout starts at the year's first month.
    QDateTime month
        = _yearViewShowAsMuchAsPossible ? dates.startOfMonth(_currentDate) : dates.startOfYear(_currentDate);
    // The matrix needs its new size before the loop, which addresses cells by row and column.
    _yearMatrix->renewRows(layout.rows, layout.columns);
    const std::shared_ptr<icu::Calendar> calendar = dates.sharedCalendar();
    for (int i = 0; i < layout.cells; ++i) {
        // Cells fill row by row: with four columns, index 5 is row 1, column 1.
        LWMiniCalendarCell& cell = _yearMatrix->cellAtRow(i / layout.columns, i % layout.columns);
        cell.setCalendar(calendar);
        cell.setDateValue(month);
        // The month is captured by value, so each cell keeps its own although the variable moves
        // on in the next line.
        cell.setAction([this, month](QWidget*) { yearMatrixDateClicked(month.date()); });
        month = dates.add(month, UCAL_MONTH, 1);
    }
    // The height follows the row count, so in the full layout the scroll area can scroll to rows
    // that don't fit.
    _yearMatrix->resize(
        _yearScrollView->viewport()->width(), int(layout.rows * LWYearViewMatrix::cellSize().height()));
}

QKRecordList LWCalendarViewController::narrowedBySearch(
    const QKRecordList& records, const QKRecordList& results, bool searched) const
{
    // Without a session, or when this kind of record wasn't searched, the list passes whole. A
    // search that found nothing yields an empty list instead.
    if (!_searchSession || !searched)
        return records;
    QSet<QString> found;
    for (const QKRecordRef& record : results)
        found.insert(record->uniqueId());
    QKRecordList narrowed;
    for (const QKRecordRef& record : records) {
        auto* activity = dynamic_cast<QKCalendarActivity*>(record.get());
        const QString id
            = activity && activity->isDetachedOccurrence() ? record->uniqueId() : record->uniqueId();
        // A record also stays if its owner was found, even when its own id isn't among the
        // results.
        if (found.contains(id) || found.contains(record->ownerId()))
            narrowed.append(record);
    }
    return narrowed;
}

void LWCalendarViewController::loadTasksOfPage(const LWCalendarPageDates& dates)
{
    const LWCalendarTheme theme = *LWPreferences::sharedPreferences().currentCalendarTheme();
    QKRecordList tasks;
    // With tasks switched off the list stays empty but still goes through to the table, which
    // clears rows left from before.
    if (_showTasks) {
        QDateTime first;
        QDateTime last;
        if (theme.hideTasksWithDueDatesOutsideCalendarView())
            pageRange(&first, &last);
        else {
            // The range from the 1970 epoch to the end of 9999 serves as no limit in practice.
            first = QDateTime::fromMSecsSinceEpoch(0);
            last = QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59));
        }
        tasks = narrowedBySearch(tasksBetween(first, last), _searchTaskResults, _searchTasks);
    }
    const qint64 days = theme.numberOfDaysSinceCompletionToHideTasks();
    tasks = LWCalendarViewController::tasksShown(tasks, theme.hideTasksDaysAfterCompletion(), days,
        theme.hideTasksPastDue(), platform::Clock::now(), dates);
    _tasks = tasks;
    reloadTasksTable();
}

// Applies the two hiding rules independently, so a task must pass both. The current time comes in
// as an argument, and both cutoffs are starts of days in the page's calendar. Order is kept, and
// records that aren't calendar activities are dropped.
QKRecordList LWCalendarViewController::tasksShown(const QKRecordList& tasks, bool hideCompleted, qint64 days,
    bool hidePastDue, const QDateTime& now, const LWCalendarPageDates& dates)
{
    const QDateTime todayStart = dates.startOfDay(now);
    // With 3 days on 10 March the cutoff is 7 March 00:00: a task completed on the 6th is hidden,
    // one from the 7th stays. With 0 days, tasks completed today still show.
    const QDateTime completedSince = dates.add(todayStart, UCAL_DATE, -int(days));
    QKRecordList shown;
    for (const QKRecordRef& record : tasks) {
        const auto* task = dynamic_cast<const QKCalendarActivity*>(record.get());
        if (!task)
            continue;
        if (hideCompleted && task->completionDate().isValid() && task->completionDate() < completedSince)
            continue;
        // The cutoff is the start of today, so a task due earlier today isn't hidden as past due
        // yet.
        if (hidePastDue && task->dueDate().isValid() && task->dueDate() < todayStart)
            continue;
        shown.append(record);
    }
    return shown;
}

// --- The page turner ------------------------------------------------------

void LWCalendarViewController::resetPageTurnerTimer()
{
    // The timer that is firing lives on until the next re-arm.
    if (_pageTurnerIsFiring)
        _retiredPageTurnerTimer = std::move(_pageTurnerTimer);
    else
        _retiredPageTurnerTimer.reset();
    _pageTurnerTimer.reset();
    // The user's current calendar sets the turn, whichever calendar is selected in the sidebar.
    const QDateTime fire = LWCalendarPageDates(*currentCalendar()).nextPageTurnDate(platform::Clock::now());
    _pageTurnerTimer = std::make_unique<platform::WallClockTimer>(fire, [this] {
        // Each fire re-arms for the next 00:01: a fixed day-long repeat drifts
        // by the hour a clock change adds or takes.
        _pageTurnerIsFiring = true;
        resetPageTurnerTimer();
        _pageTurnerIsFiring = false;
        // The next fire is armed before the page turns, so saving or loading the page has no part
        // in scheduling it.
        timeToTurnThePage();
    });
}

void LWCalendarViewController::timeToTurnThePage()
{
    // On the other view types the page stays where it is, even when the day changes.
    if (_viewType != LWCalendarDayViewType && _viewType != LWCalendarJournalViewType)
        return;
    const LWCalendarPageDates dates(*currentCalendar());
    const QDateTime now = platform::Clock::now();
    // The page moves forward and not back: at 00:01 on 5 May a page on 4 May turns to the 5th,
    // while one on 9 May stays.
    if (dates.isDayBefore(_currentDate, now))
        setCurrentDate(dates.startOfDay(now));
}

void LWCalendarViewController::computerWillSleep()
{
    _sleepDate = platform::Clock::now();
}

void LWCalendarViewController::computerDidWake()
{
    const LWCalendarPageDates dates(*currentCalendar());
    // An invalid sleep date means no sleep was noted, so nothing turns. Sleeping from 23:00 to
    // 07:00 counts as a change of day; 13:00 to 14:00 doesn't.
    const bool dayChanged = _sleepDate.isValid() && !dates.isSameDay(_sleepDate, platform::Clock::now());
    // Cleared so that a second wake without a sleep between can't compare against an old date.
    _sleepDate = QDateTime();
    if (dayChanged)
        timeToTurnThePage();
    // Re-armed on each wake, day changed or not, so the fire date is worked out from the present
    // clock.
    resetPageTurnerTimer();
}

void LWCalendarViewController::dateOrTimeZoneDidChange()
{
    // The armed fire date is an instant worked out under the old clock or zone, where 00:01 may
    // have been another moment. The page itself isn't turned here.
    resetPageTurnerTimer();
}

void LWCalendarViewController::addressBookWillReload()
{
    showOrHideStatusTableColumn();
}

void LWCalendarViewController::libraryDidReload()
{
    showOrHideStatusTableColumn();
    // Runs the selection handler by hand, since a library reload needn't come with a selection
    // change that would trigger it.
    outlineViewSelectionDidChange(_calendarsTable);
}

QDateTime LWCalendarViewController::pageTurnerFireDate() const
{
    // An invalid QDateTime tells the caller that no timer is armed.
    return _pageTurnerTimer ? _pageTurnerTimer->fireDate() : QDateTime();
}

void LWCalendarViewController::goToToday()
{
    // Passes the present time of day along, unlike the page turner, which sets the start of the
    // day.
    setCurrentDate(platform::Clock::now());
}

void LWCalendarViewController::goToDate(const QDateTime& date)
{
    setCurrentDate(date);
}
