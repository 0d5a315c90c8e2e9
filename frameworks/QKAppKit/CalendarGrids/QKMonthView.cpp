/*
 * Shows one month, or a scrolling run of weeks, as a grid of day cells and lets the user select,
 * rename, move, drag and drop the entries in it. _place and _numberOfWeeks say what is shown;
 * rebuildGrid turns them into the first day, the rows and the weekday columns, and reloadData then
 * asks the data source for the rows in view. itemsDidChange makes one layout entry per item,
 * layOut places them, and painting and hit testing both read the resulting segments. A segment's
 * entry number is also an index into items(), so the two lists must stay in step. Changes by the
 * user go to the delegate first and are shown when it agrees.
 */
#include "frameworks/QKAppKit/CalendarGrids/QKMonthView.h"

#include "frameworks/QKAppKit/CalendarGrids/QKCalendarGridPainting.h"
#include "frameworks/QKAppKit/CalendarGrids/QKWeekdayNames.h"
#include "frameworks/RUDazizodazi/CalendarDate.h"
#include "frameworks/RUDazizodazi/CalendarMonthLayout.h"
#include "frameworks/RUDazizodazi/DateFormatter.h"
#include "frameworks/RUDazizodazi/PaintingState.h"
#include "platform/foundation/StringTable.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTimeZone>
#include <QToolTip>

#include <cmath>

namespace {

// Qt counts Monday as 1 and Sunday as 7, while the calendar code here counts from Sunday as 1. So
// Sunday gives 7 % 7 + 1 = 1, Monday 2 and Saturday 7.
int monthWeekdayOf(const QDate& day)
{
    return day.dayOfWeek() % 7 + 1;
}

} // namespace

QKMonthView::QKMonthView(QWidget* parent)
    : QKCalendarGridView(parent)
    , _layout(std::make_unique<QKMonthLayout>())
{
    const std::unique_ptr<icu::Calendar> calendar = currentCalendar();
    const CalendarFields today = calendarFieldsOfDate(*calendar, QDateTime::currentDateTime());
    // The last field is the week, which stays 0 as long as a month is shown.
    _place = { today.era, today.year, today.month, 0 };
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSizeF(18);
    _look.titleRegionFont = bold;
    _look.weekdayRegionFont.setPointSizeF(11);
    rebuildGrid();
}

QKMonthView::~QKMonthView() = default;

// A week count of 0 is what marks the month mode throughout this class. The grid has to be rebuilt
// before the reload, because reloadData reads the first day and the number of rows from it.
void QKMonthView::setEra(int era, int year, int month)
{
    _place = { era, year, month, 0 };
    _numberOfWeeks = 0;
    _scrollOffset = 0;
    rebuildGrid();
    reloadData();
}

// The run of weeks is placed by year and week, so the month stays 0. At least one week is kept,
// since a count of 0 would switch the view to the month mode.
void QKMonthView::setEra(int era, int year, int firstWeek, int numberOfWeeks)
{
    _place = { era, year, 0, firstWeek };
    _numberOfWeeks = std::max(1, numberOfWeeks);
    _scrollOffset = 0;
    rebuildGrid();
    reloadData();
}

void QKMonthView::calendarDidChange(const std::shared_ptr<icu::Calendar>& previous)
{
    std::shared_ptr<icu::Calendar> next = calendar();
    if (!next)
        next = currentCalendar();
    std::shared_ptr<icu::Calendar> before = previous;
    if (!before)
        before = currentCalendar();
    // Another system names the days shown in its own months and weeks; the
    // same system keeps its place and only lays its columns out anew.
    if (calendarIdentifierOfCalendar(*before) != calendarIdentifierOfCalendar(*next)) {
        if (_numberOfWeeks == 0) {
            // The old calendar must resolve the old place, as the same numbers name another month
            // in the new one. The new month is the one holding the old month's first day, taken
            // twelve hours after its start to stay well inside that day.
            const QDateTime dayOne
                = dateFromCalendarFields(*before, { _place.era, _place.year, _place.month, 1 });
            const CalendarFields shown = calendarFieldsOfDate(*next, dayOne.addSecs(12 * 3600));
            _place = { shown.era, shown.year, shown.month, 0 };
        } else {
            // _firstDay still comes from the old grid here, so this has to run before rebuildGrid.
            // The week's own year is stored and not the year of its first day, because a week that
            // starts in late December can count as week 1 of the next year.
            const QDateTime first(_firstDay, QTime(12, 0), processZone());
            const WeekOfYear week = weekOfYearForDate(*next, first);
            _place = { calendarFieldsOfDate(*next, first).era, week.yearForWeekOfYear, 0, week.week };
        }
        _scrollOffset = 0;
    }
    rebuildGrid();
    reloadData();
}

// Derives the first day, the rows and the columns from _place and forgets which rows were fetched.
// It loads nothing itself, so the callers that change what is shown follow it with reloadData.
void QKMonthView::rebuildGrid()
{
    refreshProcessZone();
    std::shared_ptr<icu::Calendar> calendar = this->calendar();
    if (!calendar)
        calendar = currentCalendar();
    const int first = firstWeekday(*calendar);
    _columnWeekdays.clear();
    for (int c = 0; c < 7; ++c) {
        // Runs through the week from the calendar's first weekday. With Monday first (2), column 0
        // gives 1 % 7 + 1 = 2 and column 6 gives 7 % 7 + 1 = 1, which is Sunday.
        const int weekday = (first - 1 + c) % 7 + 1;
        // An empty set of business days leaves the full week in place, as the grid would otherwise
        // have no columns.
        if (!_drawsOnlyBusinessDays || businessDays().isEmpty() || businessDays().contains(weekday))
            _columnWeekdays.append(weekday);
    }
    if (_numberOfWeeks == 0) {
        const QDateTime dayOne
            = dateFromCalendarFields(*calendar, { _place.era, _place.year, _place.month, 1 });
        const QDate day = dayOne.date();
        // Goes back from the first of the month to the start of its week. If that day is a Sunday
        // (1) and weeks start on Monday (2), (1 - 2 + 7) % 7 = 6 days are taken off.
        _firstDay = day.addDays(-((monthWeekdayOf(day) - first + 7) % 7));
        const MonthLayout layout = layoutOfMonthForDate(*calendar, dayOne.addSecs(12 * 3600));
        // The first row is counted without a test because it may begin with blank cells. A later
        // row counts when its first cell holds a day. A month of 31 days that begins in the last
        // column puts 1 day in the first row and 28 in the next four, so the last 2 need a sixth
        // row.
        _rows = 1;
        for (int r = 1; r < 6; ++r)
            if (layout[r * 7] != -1)
                _rows = r + 1;
    } else {
        _firstDay = dateOfWeekOfYear(*calendar, _place.year, _place.week).date();
        _rows = _numberOfWeeks;
    }
    // The rows now stand for other days, so the old marks would be wrong. -1 in both bounds means
    // that nothing has been fetched.
    _fetchedRows = QList<bool>(_rows, false);
    _fetchedFirst = _fetchedLast = -1;
}

// Turns a cell into its day, or into an invalid date outside the grid, which the callers use as
// their range check. The offset comes from the column's weekday and not its number, because
// columns may have been left out. With a first day on Monday (2), a column for Friday (6) lies 4
// days on, and one for Sunday (1) lies (1 - 2 + 7) % 7 = 6 days on.
QDate QKMonthView::dayAt(int row, int column) const
{
    if (row < 0 || row >= _rows || column < 0 || column >= _columnWeekdays.size() || !_firstDay.isValid())
        return {};
    const int offset = (_columnWeekdays[column] - monthWeekdayOf(_firstDay) + 7) % 7;
    return _firstDay.addDays(qint64(row) * 7 + offset);
}

int QKMonthView::numberOfRows() const
{
    return _rows;
}

int QKMonthView::numberOfColumns() const
{
    return int(_columnWeekdays.size());
}

QDateTime QKMonthView::dateAtRow(int row, int column) const
{
    const QDate day = dayAt(row, column);
    // Asks for the start of the day and not for midnight, since some zones skip midnight when
    // their clocks change.
    return day.isValid() ? day.startOfDay(processZone()) : QDateTime();
}

double QKMonthView::titleRegionHeight() const
{
    return _drawsTitleRegion ? 28 : 0;
}

double QKMonthView::weekdayRegionHeight() const
{
    return _drawsWeekdayRegion ? 18 : 0;
}

// A month shares the height among its rows, while a run of weeks shows at most six at once and
// scrolls to the others. Ten weeks in a grid 600 high get rows of 100, together 1000. No row
// becomes lower than 32.
double QKMonthView::rowHeight() const
{
    const int shown = _numberOfWeeks == 0 ? _rows : std::min(_rows, 6);
    return std::max(32.0, (height() - gridTop()) / std::max(1, shown));
}

// Stays at 1 or more, so the divisions that turn a point into a column have a usable divisor in a
// very narrow view too.
double QKMonthView::columnWidth() const
{
    return std::max(1.0, (width() - weekNumberWidth()) / std::max(1, numberOfColumns()));
}

// Gives the first and last row that are at least partly in view. rebuildGrid sets at least one
// row, which keeps the limits of the second clamp in order.
QPair<int, int> QKMonthView::visibleRows() const
{
    const double rh = rowHeight();
    const int first = std::clamp(int(std::floor(_scrollOffset / rh)), 0, std::max(0, _rows - 1));
    // The 1 taken off keeps out a row that merely begins at the lower edge. With rows of 100, a
    // grid height of 600 and no scrolling, 599 / 100 ends at row 5; scrolled by 50, 649 / 100 ends
    // at row 6.
    const int last = std::clamp(
        int(std::floor((_scrollOffset + std::max(1.0, height() - gridTop()) - 1) / rh)), first, _rows - 1);
    return { first, last };
}

void QKMonthView::setScrollOffset(double offset)
{
    // The offset ends where the last row touches the lower edge: ten rows of 100 in a height of
    // 600 scroll by 400 at most. Rows that fit leave a maximum of 0.
    const double maximum = std::max(0.0, _rows * rowHeight() - (height() - gridTop()));
    const double clamped = std::clamp(offset, 0.0, maximum);
    if (clamped == _scrollOffset)
        return;
    _scrollOffset = clamped;
    // Rows that come into view are fetched before the layout, which places just the visible rows.
    // The layout is needed even when nothing was fetched, since the range of visible rows may have
    // moved.
    fetchVisibleRows();
    layOut();
}

// Together with rangeEnd this gives the outer bounds of what was fetched, or an invalid date
// before the first fetch. The end is exclusive: it is the start of the day after the last fetched
// row.
QDateTime QKMonthView::rangeStart() const
{
    return _fetchedFirst < 0 ? QDateTime()
                             : _firstDay.addDays(qint64(_fetchedFirst) * 7).startOfDay(processZone());
}

QDateTime QKMonthView::rangeEnd() const
{
    return _fetchedLast < 0 ? QDateTime()
                            : _firstDay.addDays(qint64(_fetchedLast + 1) * 7).startOfDay(processZone());
}

// Drops what was loaded and fetches the visible rows again. With both entry lists empty,
// itemsDidChange finds nothing to keep and makes new entries even for records that are the same
// objects as before but have changed inside.
void QKMonthView::reloadData()
{
    refreshProcessZone();
    _entries.clear();
    _entryRecords.clear();
    _fetchedRows = QList<bool>(_rows, false);
    _fetchedFirst = _fetchedLast = -1;
    if (!_dataSource) {
        // Without a data source the view is emptied, so no entries of an earlier source stay on
        // screen.
        setItems({}, {});
        return;
    }
    const auto [first, last] = visibleRows();
    const QDateTime start = _firstDay.addDays(qint64(first) * 7).startOfDay(processZone());
    // The range ends before the first day of the row after the last one. Rows span seven days here
    // even when some columns are left out.
    const QDateTime end = _firstDay.addDays(qint64(last + 1) * 7).startOfDay(processZone());
    const QKRecordList events = _dataSource->monthViewEventsInRange(this, start, end);
    const QKRecordList tasks = _dataSource->monthViewTasksInRange(this, start, end);
    for (int r = first; r <= last; ++r)
        _fetchedRows[r] = true;
    _fetchedFirst = first;
    _fetchedLast = last;
    setItems(events, tasks);
}

// Adds the visible rows that have not been fetched and leaves the loaded items in place, unlike
// reloadData. The gap is asked for as one range, from the first missing row to the last.
void QKMonthView::fetchVisibleRows()
{
    if (!_dataSource)
        return;
    const auto [first, last] = visibleRows();
    int a = -1;
    int b = -1;
    for (int r = first; r <= last; ++r)
        if (!_fetchedRows[r]) {
            if (a < 0)
                a = r;
            b = r;
        }
    if (a < 0)
        return;
    const QDateTime start = _firstDay.addDays(qint64(a) * 7).startOfDay(processZone());
    const QDateTime end = _firstDay.addDays(qint64(b + 1) * 7).startOfDay(processZone());
    const QKRecordList events = _dataSource->monthViewEventsInRange(this, start, end);
    const QKRecordList tasks = _dataSource->monthViewTasksInRange(this, start, end);
    for (int r = a; r <= b; ++r)
        _fetchedRows[r] = true;
    // The bounds can only widen. If rows 0 to 5 are loaded and the view jumps to rows 10 to 15,
    // the bounds become 0 and 15, while rows 6 to 9 stay unmarked in _fetchedRows and are fetched
    // once they are scrolled into view.
    _fetchedFirst = _fetchedFirst < 0 ? a : std::min(_fetchedFirst, a);
    _fetchedLast = std::max(_fetchedLast, b);
    appendItems(events, tasks);
}

// Brings the entries back in line with items(). Records are compared by address from the front,
// and new entries are made from the first difference on. With A and B known, the items A, B, C
// make just C anew, while A, X, C make X and C.
void QKMonthView::itemsDidChange()
{
    refreshProcessZone();
    // Occurrences only added (rows coming into view) keep the entries made before.
    qsizetype kept = 0;
    // With fewer items than entries nothing is kept, and the whole list is made anew.
    if (_entryRecords.size() <= items().size()) {
        while (kept < _entryRecords.size() && _entryRecords[kept] == items()[kept].record.get())
            ++kept;
    }
    if (kept < _entryRecords.size()) {
        // Both lists are cut at the same place, as they run in parallel with items() by index.
        _entries.resize(kept);
        _entryRecords.resize(kept);
    }
    for (qsizetype i = kept; i < items().size(); ++i) {
        _entries.append(entryForItem(items()[i]));
        _entryRecords.append(items()[i].record.get());
    }
    layOut();
}

// Puts an item in terms of whole days for the layout, as a first day and an exclusive end day. A
// bar is an entry that runs across days instead of standing in one day with its time.
QKMonthLayout::Entry QKMonthView::entryForItem(const Item& item) const
{
    const QKCalendarActivity& record = *item.record;
    QKMonthLayout::Entry entry;
    if (item.isTask) {
        // A task without a due date is placed by its start. When tasks are drawn just on their due
        // dates, or have no start, the due day serves as both ends.
        const QDateTime due = record.dueDate().isValid() ? record.dueDate() : record.startDate();
        const QDateTime from
            = drawsTasksOnlyOnDueDates() || !record.startDate().isValid() ? due : record.startDate();
        entry.startDay = from.toTimeZone(processZone()).date();
        entry.endDay = due.toTimeZone(processZone()).date().addDays(1);
        // A task from the 3rd to the 5th ends, exclusively, on the 6th; that is 3 days and makes a
        // bar. One that begins and is due on the 3rd covers 1 day and does not.
        entry.bar = entry.startDay.daysTo(entry.endDay) > 1;
        entry.start = due;
    } else if (record.isAllDay()) {
        // By their dates, never by converting an instant; the end is exclusive.
        entry.startDay = record.startDate().date();
        entry.endDay = record.endDate().isValid() ? record.endDate().date() : QDate();
        entry.bar = true;
        entry.start = QDateTime(entry.startDay, QTime(0, 0), processZone());
    } else {
        const QDateTime start = record.startDate().toTimeZone(processZone());
        const QDateTime end = record.endDate().isValid() ? record.endDate().toTimeZone(processZone()) : start;
        // The end day is exclusive. From 22:00 to midnight, the end's own date already closes the
        // entry after one day; from 22:00 to 01:00 a day is added, so both days are covered. An
        // entry that starts and ends at the same midnight also gets the added day, else it would
        // cover none.
        entry.startDay = start.date();
        // An end at midnight ends the day before.
        entry.endDay = end > start && end.time() == QTime(0, 0) ? end.date() : end.date().addDays(1);
        entry.start = start;
    }
    // A record without a start day still needs an entry, as leaving it out would shift the later
    // entries away from their items. The first day of year 1 serves as a valid date.
    if (!entry.startDay.isValid())
        entry.startDay = QDate(1, 1, 1);
    return entry;
}

// Format 1 shows no time, 2 shows start and end, and other values show the start alone. Tasks and
// all-day events give an empty text whatever the format is.
QString QKMonthView::timeTextOfItem(const Item& item) const
{
    const QKCalendarActivity& record = *item.record;
    if (item.isTask || record.isAllDay() || _eventTimeFormat == 1 || !item.start.isValid())
        return {};
    const QLocale locale;
    // Hours and minutes only, also where the locale's short form has seconds.
    QString format = locale.timeFormat(QLocale::ShortFormat);
    // Takes out the seconds together with the sign before them, so HH:mm:ss becomes HH:mm, and an
    // AM or PM mark after them stays.
    format.remove(QRegularExpression(QStringLiteral("[:.]ss?")));
    const QString start = locale.toString(item.start.toTimeZone(processZone()).time(), format);
    if (_eventTimeFormat != 2 || !record.endDate().isValid())
        return start;
    return start + QStringLiteral("\u2013")
        + locale.toString(record.endDate().toTimeZone(processZone()).time(), format);
}

// Computes the segments for the rows in view and asks for a repaint. It must run again after a
// change to the scrolling, the size, the entries or a font that enters the geometry.
void QKMonthView::layOut()
{
    refreshProcessZone();
    QList<QDate> days;
    const int columns = numberOfColumns();
    days.reserve(_rows * columns);
    for (int r = 0; r < _rows; ++r)
        for (int c = 0; c < columns; ++c)
            days.append(dayAt(r, c));
    const auto [first, last] = visibleRows();
    QKMonthGeometry geometry;
    geometry.left = weekNumberWidth();
    geometry.columnWidth = columnWidth();
    geometry.rowHeight = rowHeight();
    // Positions are those of the unscrolled grid, and viewFrame turns them into places in the
    // view. With rows of 100 scrolled by 200, the first visible row is 2 and the layout starts 200
    // below the grid's top.
    geometry.top = gridTop() + first * rowHeight();
    geometry.lineHeight = std::max(12.0, QFontMetricsF(eventCellFont()).height() + 1);
    // The lines start below the day's number as drawn in its font.
    geometry.dayNumberHeight = std::max(
        geometry.dayNumberHeight, _look.topMargin + 1 + QFontMetricsF(_look.dayNumbersFont).height());
    _layout->layOut(days, columns, first, last - first + 1, _entries, geometry);
    update();
}

// An entry that crosses rows has several segments, and the first one found is returned. Rows out
// of view are not laid out, so an entry lying wholly in them gives an empty rectangle.
QRectF QKMonthView::frameForEvent(const QKRecordRef& event) const
{
    const qsizetype index = indexOfRecord(event, false);
    for (const auto& segment : _layout->segments())
        if (segment.entry == index)
            return viewFrame(segment.frame);
    return {};
}

QRectF QKMonthView::frameForTask(const QKRecordRef& task) const
{
    const qsizetype index = indexOfRecord(task, true);
    for (const auto& segment : _layout->segments())
        if (segment.entry == index)
            return viewFrame(segment.frame);
    return {};
}

QList<QPair<QRectF, int>> QKMonthView::hiddenMarks() const
{
    QList<QPair<QRectF, int>> marks;
    for (const auto& hidden : _layout->hidden())
        marks.append({ viewFrame(hidden.frame), hidden.count });
    return marks;
}

QDateTime QKMonthView::dateAtPoint(const QPointF& point) const
{
    // Points above the grid or over the week numbers belong to no day. Points past the last column
    // or row get through here and are turned down by the range check in dayAt.
    if (point.y() < gridTop() || point.x() < weekNumberWidth())
        return {};
    // With the grid's top at 46, rows of 100 and a scroll of 100, a y of 200 gives 254 / 100, so
    // row 2.
    const int row = int(std::floor((point.y() - gridTop() + _scrollOffset) / rowHeight()));
    const int column = int(std::floor((point.x() - weekNumberWidth()) / columnWidth()));
    return dateAtRow(row, column);
}

int QKMonthView::segmentAt(const QPointF& point) const
{
    const auto& segments = _layout->segments();
    // Searches from the end because paintEvent draws from the front: where segments overlap, the
    // one drawn last lies on top and should take the click.
    for (int i = int(segments.size()) - 1; i >= 0; --i)
        if (viewFrame(segments[i].frame).contains(point))
            return i;
    return -1;
}

// A square of 9 by 9, centred in the height of the frame. Painting and hit testing both use it, so
// the box reacts where it is seen.
QRectF QKMonthView::checkBoxRect(const QRectF& frame) const
{
    return QRectF(frame.left() + 2, frame.top() + (frame.height() - 9) / 2, 9, 9);
}

// Events are reported even when none is selected, so the delegate learns of a cleared selection.
// An empty task selection is reported just when there was a click.
void QKMonthView::notifySelection(int clickCount)
{
    if (!_delegate)
        return;
    _delegate->monthViewEventsWereSelected(this, selectedEvents(), clickCount);
    if (!selectedTasks().isEmpty() || clickCount > 0)
        _delegate->monthViewTasksWereSelected(this, selectedTasks(), clickCount);
}

void QKMonthView::selectItem(qsizetype index, bool extending, int clickCount)
{
    // Any entry may be selected: the delegate follows a selection (its sidebar
    // takes the entry's calendar); highlighting is no permission to select.
    if (!extending)
        for (Item& other : items())
            other.selected = false;
    // When extending, the other items keep their state and this one is toggled, so a second press
    // with Shift takes it out again.
    items()[index].selected = extending ? !items()[index].selected : true;
    notifySelection(clickCount);
    update();
}

void QKMonthView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // An open title edit is ended first, before the press changes the selection it belongs to.
    cancelScheduledRenaming();
    finishRenaming();
    setFocus();
    _pressPoint = event->position();
    _gestureItem = -1;
    _gestureItemWasSelected = false;
    _moving = false;
    const int segment = segmentAt(_pressPoint);
    if (segment >= 0) {
        const qsizetype index = _layout->segments()[segment].entry;
        const Item& item = items()[index];
        const QRectF frame = viewFrame(_layout->segments()[segment].frame);
        // A press on the box changes the status and returns, so it neither selects the task nor
        // starts a gesture.
        if (item.isTask && checkBoxRect(frame).contains(_pressPoint)) {
            if (!_delegate)
                return;
            // A status of 3 goes back to 0, and the others become 3.
            const int status = item.record->status() == 3 ? 0 : 3;
            // The new status is shown only after the delegate has taken it, and it is set on a
            // copy of the record. The status plays no part in the entry's days, so a repaint is
            // enough.
            if (_delegate->monthViewModifyTask(
                    this, item.record, item.start, QDateTime(), QDateTime(), std::nullopt, status)) {
                const auto shown = qkRecordCast<QKCalendarActivity>(item.record->copy());
                shown->setStatus(status);
                items()[index].record = shown;
                update();
            }
            return;
        }
        // Has to be read before selectItem changes it. mouseReleaseEvent uses it to tell the click
        // that selects an item from a later one that starts renaming.
        _gestureItemWasSelected = item.selected;
        selectItem(index, event->modifiers() & Qt::ShiftModifier, 1);
        const bool draggable = !_delegate
            || (item.isTask ? _delegate->monthViewShouldAllowDragOfTask(this, item.record)
                            : _delegate->monthViewShouldAllowDragOfEvent(this, item.record));
        // A press with Shift may just have deselected the item, which must then neither move nor
        // be renamed. _gestureItem stays -1 in that case.
        if (draggable && items()[index].selected)
            _gestureItem = index;
        return;
    }
    // A press on free space clears the selection, and the delegate hears of it just when something
    // had been selected.
    bool had = false;
    for (Item& item : items()) {
        had = had || item.selected;
        item.selected = false;
    }
    if (had)
        notifySelection(1);
    const QDateTime day = dateAtPoint(_pressPoint);
    // Pressing the day that is already selected reports no change.
    if (day.isValid() && day != selectedDate()) {
        setSelectedDate(day);
        if (_delegate)
            _delegate->monthViewSelectedDateDidChange(this, day);
    }
    update();
}

void QKMonthView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first click of the pair may have scheduled renaming, which would open an editor in the
    // middle of the double click.
    cancelScheduledRenaming();
    const int segment = segmentAt(event->position());
    if (segment >= 0) {
        selectItem(_layout->segments()[segment].entry, false, 2);
        return;
    }
    const QDateTime day = dateAtPoint(event->position());
    if (!day.isValid() || !_delegate || !_delegate->monthViewCanCreateEvent(this))
        return;
    // The new event runs to the start of the next date and not for 24 hours, because a day on
    // which the clocks change is shorter or longer.
    const QDateTime next = day.date().addDays(1).startOfDay(processZone());
    const QKRecordRef created = _delegate->monthViewCreateEvent(
        this, day, next, platform::localizedString(QStringLiteral("New Event"), QString()));
    if (created) {
        loadAdditionOfEvents({ created });
        loadAdditionOfTasks({ created });
    }
}

void QKMonthView::mouseMoveEvent(QMouseEvent* event)
{
    if (_gestureItem < 0)
        return;
    // A movement of less than 3 still counts as a click. Once passed, the threshold no longer
    // applies, even if the pointer comes back to where it was pressed.
    if (!_moving && (event->position() - _pressPoint).manhattanLength() < 3)
        return;
    _moving = true;
    // Outside the view the move within the grid becomes a drag to elsewhere. The gesture is
    // cleared before that drag runs, so a release that arrives afterwards moves nothing.
    if (!rect().contains(event->position().toPoint())) {
        const qsizetype index = _gestureItem;
        _gestureItem = -1;
        _moving = false;
        _ghost = {};
        update();
        startDragOut(index);
        return;
    }
    const QDateTime day = dateAtPoint(event->position());
    _ghost = {};
    if (day.isValid()) {
        const int row = int(std::floor((event->position().y() - gridTop() + _scrollOffset) / rowHeight()));
        const int column = int(std::floor((event->position().x() - weekNumberWidth()) / columnWidth()));
        // The preview covers the whole cell under the pointer and not the entry's own shape. The
        // cell is given in the unscrolled grid, as viewFrame expects.
        _ghost = viewFrame(QRectF(weekNumberWidth() + column * columnWidth(), gridTop() + row * rowHeight(),
            columnWidth(), rowHeight()));
    }
    update();
}

void QKMonthView::startDragOut(qsizetype index)
{
    if (!_delegate || index < 0 || index >= items().size())
        return;
    // Works on a copy of the item, as the list may change while the delegate or the drag session
    // is running.
    const Item item = items()[index];
    platform::Pasteboard pasteboard;
    const bool written = item.isTask
        ? _delegate->monthViewWriteTask(this, item.record, pasteboard)
        : _delegate->monthViewWriteEvent(this, item.record, item.start, pasteboard);
    if (!written)
        return;
    platform::DragSession session(this, pasteboard);
    const QRectF frame = item.isTask ? frameForTask(item.record) : frameForEvent(item.record);
    // The frame is empty when the entry has no segment in view, so the image is kept at 1 by 1 or
    // larger.
    QImage image(frame.size().toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(60, 110, 200, 160));
    session.setImage(image, frame.topLeft(), _pressPoint);
    session.setOperations(
        platform::DragOperationCopy | platform::DragOperationMove | platform::DragOperationGeneric);
    session.exec();
}

void QKMonthView::mouseReleaseEvent(QMouseEvent* event)
{
    // The gesture is read and then reset at the top, so none of the returns below leaves a stale
    // one for the next event.
    const qsizetype index = _gestureItem;
    const bool moving = _moving;
    _gestureItem = -1;
    _moving = false;
    _ghost = {};
    update();
    // Renaming needs a click without movement or Shift on an item that was selected before the
    // press. The click that first selects an item therefore just selects it.
    if (!moving && index >= 0 && _gestureItemWasSelected && !(event->modifiers() & Qt::ShiftModifier)) {
        scheduleRenaming(index, _pressPoint);
        return;
    }
    if (!moving || index < 0 || !_delegate)
        return;
    const QDateTime from = dateAtPoint(_pressPoint);
    const QDateTime to = dateAtPoint(event->position());
    if (!from.isValid() || !to.isValid())
        return;
    // The distance counts from the day that was pressed and not from the entry's start. A bar
    // grabbed on the 10th and released on the 12th moves by 2 days, whichever of its days was
    // grabbed. A release on the same day changes nothing, with Control too.
    const qint64 days = from.date().daysTo(to.date());
    if (days != 0)
        moveItem(index, int(days), event->modifiers() & Qt::ControlModifier);
}

// Moves an item, or a duplicate of it, by whole days. It needs a delegate, which mouseReleaseEvent
// has checked for.
void QKMonthView::moveItem(qsizetype index, int days, bool duplicate)
{
    // The copy keeps the old record alive, as the item in the list gets another record further
    // down while this one is still being read.
    const Item item = items()[index];
    const QKCalendarActivity& record = *item.record;
    const auto shift = [&](const QDateTime& date) {
        if (!date.isValid())
            return date;
        // All-day dates, and dates without a named zone, move by the calendar alone. For the
        // others the wall clock is kept: 09:00 stays 09:00 even when the clocks change between the
        // two days.
        if (record.isAllDay() || date.timeSpec() != Qt::TimeZone)
            return date.addDays(days);
        // The same wall clock on the other day, in the process zone.
        const QDateTime local = date.toTimeZone(processZone());
        return QDateTime(local.date().addDays(days), local.time(), processZone()).toTimeZone(date.timeZone());
    };
    const QDateTime start = shift(item.start);
    const QDateTime end = shift(item.isTask ? record.dueDate() : record.endDate());
    QKRecordRef target = item.record;
    // Tells the delegate which occurrence is meant, by its start before the move. A duplicate is a
    // record of its own, so its own start is taken instead.
    QDateTime original = item.start;
    if (duplicate) {
        target = item.isTask ? _delegate->monthViewDuplicateCalendarTask(this, item.record)
                             : _delegate->monthViewDuplicateCalendarEvent(this, item.record);
        const auto activity = qkRecordCast<QKCalendarActivity>(target);
        if (!activity)
            return;
        original = startOfOccurrence(*activity, item.isTask);
    }
    const bool taken = item.isTask
        ? _delegate->monthViewModifyTask(this, target, original, start, end, std::nullopt, std::nullopt)
        : _delegate->monthViewModifyEvent(this, target, original, start, end, std::nullopt);
    if (!taken)
        return;
    const auto shown = qkRecordCast<QKCalendarActivity>(target->copy());
    // A task without a start must not gain one by being moved, so the date goes to its due date. A
    // valid end then replaces it below.
    if (item.isTask && !shown->startDate().isValid())
        shown->setDueDate(start);
    else
        shown->setStartDate(start);
    if (end.isValid()) {
        if (item.isTask)
            shown->setDueDate(end);
        else
            shown->setEndDate(end);
    }
    if (duplicate) {
        items().append({ shown, item.isTask, start });
    } else {
        // The new record is another object, so itemsDidChange sees a different address and makes
        // the entry anew. An appended duplicate leaves the earlier entries as they are.
        items()[index].record = shown;
        items()[index].start = start;
    }
    itemsDidChange();
}

// Finds where the title stands, for the editor. The piece under the point is taken if there is
// one, else the first piece that reaches into the visible grid. Without either the frame is empty.
QRectF QKMonthView::titleFrameOfItem(qsizetype index, const QPointF& point) const
{
    const QKMonthLayout::Segment* chosen = nullptr;
    for (const auto& segment : _layout->segments()) {
        if (segment.entry != index)
            continue;
        const QRectF piece = viewFrame(segment.frame);
        if (piece.contains(point)) {
            chosen = &segment;
            break;
        }
        if (!chosen && piece.intersects(QRectF(0, gridTop(), width(), height() - gridTop())))
            chosen = &segment;
    }
    if (!chosen)
        return {};
    const Item& item = items()[index];
    QRectF frame = viewFrame(chosen->frame);
    if (item.isTask)
        frame.setLeft(checkBoxRect(frame).right() + 2);
    // A day's entry keeps its time in sight when the title still has room.
    const QString time = chosen->bar ? QString() : timeTextOfItem(item);
    if (!time.isEmpty()) {
        const double advance = QFontMetricsF(eventCellFont()).horizontalAdvance(time + u' ') + 3;
        // The time keeps its place as long as the title gets half the width or more. In a frame of
        // 100, a time of 40 leaves 60 and the title starts after it; a time of 60 would leave 40,
        // so the title takes the whole frame.
        if (frame.width() - advance >= frame.width() / 2)
            frame.setLeft(frame.left() + advance);
    }
    return frame;
}

// The leave to drag an item also stands for the leave to change it. Without a delegate the answer
// is no, whereas mousePressEvent lets the gesture begin.
bool QKMonthView::ownerAllowsChangeOf(const Item& item)
{
    return _delegate
        && (item.isTask ? _delegate->monthViewShouldAllowDragOfTask(this, item.record)
                        : _delegate->monthViewShouldAllowDragOfEvent(this, item.record));
}

// Passes nothing but the title: the dates are invalid and a task's status is empty, as they are
// not being changed.
bool QKMonthView::ownerTakesTitle(const Item& item, const QString& title)
{
    if (!_delegate)
        return false;
    return item.isTask
        ? _delegate->monthViewModifyTask(
            this, item.record, item.start, QDateTime(), QDateTime(), title, std::nullopt)
        : _delegate->monthViewModifyEvent(this, item.record, item.start, QDateTime(), QDateTime(), title);
}

void QKMonthView::wheelEvent(QWheelEvent* event)
{
    cancelScheduledRenaming();
    finishRenaming();
    // One notch of a common wheel is 120. Turning it up by two notches gives 2 steps, which lowers
    // the offset by two rows, and setScrollOffset keeps the result within its limits. A month does
    // not scroll; the delegate is asked once per event to go back or forward.
    const int steps = event->angleDelta().y() / 120;
    if (_numberOfWeeks > 0) {
        setScrollOffset(_scrollOffset - steps * rowHeight());
    } else if (_delegate && steps > 0) {
        _delegate->monthViewWantsToGoBackward(this);
    } else if (_delegate && steps < 0) {
        _delegate->monthViewWantsToGoForward(this);
    }
    event->accept();
}

bool QKMonthView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && _dataSource) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int segment = segmentAt(help->pos());
        if (segment >= 0) {
            const Item& item = items()[_layout->segments()[segment].entry];
            QToolTip::showText(help->globalPos(),
                item.isTask ? _dataSource->monthViewToolTipForTask(this, item.record)
                            : _dataSource->monthViewToolTipForEvent(this, item.record),
                this);
        } else {
            // Over free space an earlier tip is taken away, as it would otherwise linger from the
            // entry just left.
            QToolTip::hideText();
        }
        return true;
    }
    return QKCalendarGridView::event(event);
}

void QKMonthView::dragMoveEvent(QDragMoveEvent* event)
{
    // The preview is cleared with every move and set again only when the delegate returns an event
    // for the day under the pointer.
    _ghost = {};
    platform::DragOperations operation = platform::DragOperationNone;
    const QDateTime day = dateAtPoint(event->position());
    if (_delegate && carriesContacts(*event->mimeData()) && segmentAt(event->position()) >= 0) {
        // Over an entry contacts go to it: no meeting to preview.
        operation = platform::DragOperationCopy;
    } else if (_delegate && day.isValid()) {
        const QKCalendarDropValidation validation
            = _delegate->monthViewPreValidateDrop(this, *event->mimeData(), day);
        if (validation.event) {
            operation = validation.operation;
            const int row
                = int(std::floor((event->position().y() - gridTop() + _scrollOffset) / rowHeight()));
            const int column = int(std::floor((event->position().x() - weekNumberWidth()) / columnWidth()));
            _ghost = viewFrame(QRectF(weekNumberWidth() + column * columnWidth(),
                gridTop() + row * rowHeight(), columnWidth(), rowHeight()));
        }
    }
    platform::answerDragEvent(*event, operation);
    update();
}

void QKMonthView::dragLeaveEvent(QDragLeaveEvent* event)
{
    _ghost = {};
    update();
}

void QKMonthView::dropEvent(QDropEvent* event)
{
    _ghost = {};
    update();
    const QDateTime day = dateAtPoint(event->position());
    if (!_delegate || !day.isValid()) {
        event->ignore();
        return;
    }
    if (const int segment = carriesContacts(*event->mimeData()) ? segmentAt(event->position()) : -1;
        segment >= 0) {
        const Item& item = items()[_layout->segments()[segment].entry];
        const bool added = item.isTask
            ? _delegate->monthViewWritePasteboardToTask(this, *event->mimeData(), item.record)
            : _delegate->monthViewWritePasteboardToEvent(this, *event->mimeData(), item.record);
        if (added)
            platform::answerDragEvent(*event, platform::DragOperationCopy);
        else
            event->ignore();
        return;
    }
    // The delegate is asked again, because the answers given during the drag are not kept and the
    // drop goes by its own position.
    const QKCalendarDropValidation validation
        = _delegate->monthViewPreValidateDrop(this, *event->mimeData(), day);
    // The order matters: the delegate is asked to finish the drop only when there is an event and
    // an operation. A drop that fails here is ignored, and nothing is added to the view.
    if (!validation.event || validation.operation == platform::DragOperationNone
        || !_delegate->monthViewFinalizeDropOfEvent(this, validation.event, day, validation.isNew)) {
        event->ignore();
        return;
    }
    platform::answerDragEvent(*event, validation.operation);
    if (validation.isNew)
        loadAdditionOfEvents({ validation.event });
    else
        loadModificationOfEvents({ validation.event });
}

void QKMonthView::resizeEvent(QResizeEvent* event)
{
    QKCalendarGridView::resizeEvent(event);
    // Another height changes the limits of scrolling. setScrollOffset returns early when the
    // offset stays the same, so the rows are fetched and laid out below in either case.
    setScrollOffset(_scrollOffset);
    fetchVisibleRows();
    layOut();
}

void QKMonthView::paintGridLines(QPainter& painter)
{
    const auto pen = [&](double thickness, int style, double gap) {
        QPen pen(gridColor(), thickness);
        if (style == 1 && thickness > 0)
            pen.setDashPattern({ std::max(1.0, gap / thickness), std::max(1.0, gap / thickness) });
        return pen;
    };
    const double top = gridTop();
    const double rh = rowHeight();
    const double cw = columnWidth();
    // The vertical lines stop at the last row or at the lower edge of the view, whichever comes
    // first.
    const double bottom = std::min(double(height()), top + _rows * rh - _scrollOffset);
    if (_look.horizontalThickness > 0) {
        painter.setPen(pen(_look.horizontalThickness, _look.horizontalGridStyle, _look.horizontalGap));
        const auto [first, last] = visibleRows();
        // One line more than there are rows, to close the last one below. Lines scrolled above the
        // grid's top are left out.
        for (int r = first; r <= last + 1; ++r) {
            const double y = top + r * rh - _scrollOffset;
            if (y >= top)
                painter.drawLine(QPointF(0, y), QPointF(width(), y));
        }
    }
    if (_look.verticalThickness > 0) {
        painter.setPen(pen(_look.verticalThickness, _look.verticalGridStyle, _look.verticalGap));
        for (int c = 0; c <= numberOfColumns(); ++c) {
            const double x = weekNumberWidth() + c * cw;
            painter.drawLine(QPointF(x, top), QPointF(x, bottom));
        }
    }
}

// Paints from back to front: backgrounds and day numbers, then the grid lines, the entries, the
// marks for hidden ones and the drop preview. It relies on the segments of the last layOut and
// computes none itself.
void QKMonthView::paintEvent(QPaintEvent* event)
{
    refreshProcessZone();
    QPainter painter(this);
    const bool printing = isBeingPrinted(&painter);
    painter.fillRect(rect(), printing ? QColor(Qt::white) : palette().base().color());
    if (!_backgroundImage.isNull())
        painter.drawImage(QRectF(0, gridTop(), width(), height() - gridTop()), _backgroundImage);
    std::shared_ptr<icu::Calendar> calendar = this->calendar();
    if (!calendar)
        calendar = currentCalendar();

    if (_drawsTitleRegion) {
        painter.setFont(_look.titleRegionFont);
        painter.setPen(_look.titleRegion);
        // The first row may begin in the month before, so the title takes its date from the middle
        // row. With 5 rows that is row 2, whose first day lies between the 9th and the 15th.
        const QDate shown = _numberOfWeeks == 0 ? dayAt(_rows / 2, 0) : _firstDay;
        const DateFormatter formatter = dateFormatterWithCalendar(
            calendar.get(), DateFormatterFullStyle, DateFormatterNoStyle, QStringLiteral("dDEFQwW"));
        painter.drawText(QRectF(0, 0, width(), titleRegionHeight()), Qt::AlignCenter,
            formatter.stringFromDate(QDateTime(shown, QTime(12, 0), processZone())));
    }
    if (_drawsWeekdayRegion) {
        painter.setFont(_look.weekdayRegionFont);
        painter.setPen(_look.weekdayRegion);
        // The names as short as the columns ask, so that neighbours never touch.
        const QStringList names = QKWeekdayNames::namesFittingWidth(
            *calendar, QFontMetricsF(_look.weekdayRegionFont), columnWidth() - 4);
        const int first = firstWeekday(*calendar);
        for (int c = 0; c < numberOfColumns(); ++c) {
            // The names start at the calendar's first weekday and cover days that may have no
            // column, so the column's number would not do. With Monday first (2), a Friday column
            // (6) takes index 4.
            const int index = (_columnWeekdays[c] - first + 7) % 7;
            painter.drawText(QRectF(weekNumberWidth() + c * columnWidth(), titleRegionHeight(), columnWidth(),
                                 weekdayRegionHeight()),
                Qt::AlignCenter, names.value(index));
        }
    }

    painter.save();
    // Keeps rows that are partly scrolled out from being painted over the title and the weekday
    // names.
    painter.setClipRect(QRectF(0, gridTop(), width(), height() - gridTop()));
    const QDate today = QDate::currentDate();
    const QDate selected
        = selectedDate().isValid() ? selectedDate().toTimeZone(processZone()).date() : QDate();
    const auto [first, last] = visibleRows();
    const double rh = rowHeight();
    const double cw = columnWidth();
    // Collects the days touched by a segment, whose numbers get their own colour. A bar over
    // columns 2 to 4 marks three days.
    QSet<QDate> daysWithActivities;
    for (const auto& segment : _layout->segments())
        for (int c = segment.column; c <= segment.lastColumn; ++c)
            daysWithActivities.insert(dayAt(segment.row, c));
    for (int r = first; r <= last; ++r) {
        const double y = gridTop() + r * rh - _scrollOffset;
        if (_drawsWeekInYearNumbers) {
            painter.setFont(_look.weekInYearFont);
            painter.setPen(_look.weekInYear);
            const WeekOfYear week
                = weekOfYearForDate(*calendar, QDateTime(dayAt(r, 0), QTime(12, 0), processZone()));
            // As tall as the week font's line, which the theme may make large.
            painter.drawText(
                QRectF(0, y + 2, weekNumberWidth() - 2, QFontMetricsF(_look.weekInYearFont).height() + 1),
                Qt::AlignRight | Qt::AlignTop, QString::number(week.week));
        }
        for (int c = 0; c < numberOfColumns(); ++c) {
            const QDate day = dayAt(r, c);
            const QRectF cell(weekNumberWidth() + c * cw, y, cw, rh);
            const bool business = businessDays().contains(monthWeekdayOf(day));
            // A printed background image would disappear under the filled cells, so they are left
            // out in that case.
            if (!printing || _backgroundImage.isNull())
                painter.fillRect(
                    cell, business ? _look.businessDayBackground : _look.nonBusinessDayBackground);
            // On screen today's colour wins when today is also the selected day. In print today is
            // not marked.
            if (day == today && !printing)
                painter.fillRect(cell, _look.todayBackground);
            else if (day == selected)
                painter.fillRect(cell, _look.selectedDayBackground);
            const CalendarFields fields
                = calendarFieldsOfDate(*calendar, QDateTime(day, QTime(12, 0), processZone()));
            // Comparing the month alone is enough: a month's grid has at most six rows, too few to
            // reach the same month of another year.
            const bool outside = _numberOfWeeks == 0 && fields.month != _place.month;
            painter.setFont(_look.dayNumbersFont);
            painter.setPen(outside
                    ? _look.dayOutsideMonth
                    : (daysWithActivities.contains(day) ? _look.dayOfMonthWithEvents : _look.dayOfMonth));
            const QRectF numberRect = cell.adjusted(
                _look.leftMargin + 2, _look.topMargin + 1, -_look.rightMargin - 2, -_look.bottomMargin);
            const Qt::Alignment alignment
                = (_dayLocation == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignTop;
            QString number = QString::number(fields.day);
            if (_numberOfWeeks > 0 && fields.day == 1) {
                // The month's name where it begins in a run of weeks.
                painter.setFont(_look.monthInSuperMonthViewFont);
                painter.setPen(_look.monthInSuperMonthView);
                number = QLocale().monthName(day.month(), QLocale::ShortFormat) + u' ' + number;
            }
            painter.drawText(numberRect, alignment, number);
            // The day of the year goes in the corner opposite the day's number, so the two do not
            // share a place.
            if (_drawsDayInYearNumbers) {
                painter.setPen(_look.dayInYearNumbers);
                painter.drawText(numberRect,
                    (_dayLocation == 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop,
                    QString::number(day.dayOfYear()));
            }
        }
    }
    paintGridLines(painter);

    QKCalendarGridPainter cells(
        painter, eventCellFont(), showSymbolsMask(), drawsLocationsOfEvents(), printing);
    for (const auto& segment : _layout->segments()) {
        const Item& item = items()[segment.entry];
        const QRectF frame = viewFrame(segment.frame);
        // Bars run across days and show no time.
        cells.setTitlePrefix(segment.bar ? QString() : timeTextOfItem(item));
        cells.drawActivity(*item.record, item.isTask, frame, item.selected, segment.continuesBefore,
            segment.continuesAfter, item.isTask ? checkBoxRect(frame) : QRectF());
    }
    for (const auto& mark : hiddenMarks()) {
        painter.setFont(eventCellFont());
        painter.setPen(Qt::darkGray);
        painter.drawText(mark.first, Qt::AlignLeft | Qt::AlignVCenter,
            platform::fillPlaceholders(platform::localizedString(QStringLiteral("%@ more"), QString()),
                { QString::number(mark.second) }));
    }
    if (!_ghost.isEmpty())
        painter.fillRect(_ghost, QColor(60, 110, 200, 60));
    painter.restore();
}

void QKMonthView::setDrawsTitleRegion(bool draws)
{
    _drawsTitleRegion = draws;
    // The title's height takes room from the grid, so the rows need new frames and not just a
    // repaint.
    layOut();
}

void QKMonthView::setEventTimeFormat(int format)
{
    _eventTimeFormat = format;
    update();
}

// 0 puts the day's number on the left and other values on the right. The day of the year takes the
// other side.
void QKMonthView::setDayLocation(int location)
{
    _dayLocation = location;
    update();
}

void QKMonthView::setDrawsDayInYearNumbers(bool draws)
{
    _drawsDayInYearNumbers = draws;
    update();
}

void QKMonthView::setDrawsWeekInYearNumbers(bool draws)
{
    _drawsWeekInYearNumbers = draws;
    // The left edge and the width of the columns depend on weekNumberWidth, so the segments are
    // laid out again.
    layOut();
}

void QKMonthView::setDrawsWeekdayRegion(bool draws)
{
    _drawsWeekdayRegion = draws;
    layOut();
}

// The image is stretched over the grid below the headings. On screen the cells' backgrounds are
// painted over it, so it shows through only where their colours are translucent.
void QKMonthView::setBackgroundImage(const QImage& image)
{
    _backgroundImage = image;
    update();
}

void QKMonthView::setDayOfMonthColor(const QColor& color)
{
    _look.dayOfMonth = color;
    update();
}

void QKMonthView::setDayOfMonthWithEventsColor(const QColor& color)
{
    _look.dayOfMonthWithEvents = color;
    update();
}

void QKMonthView::setDayOutsideMonthColor(const QColor& color)
{
    _look.dayOutsideMonth = color;
    update();
}

void QKMonthView::setDayInYearNumbersColor(const QColor& color)
{
    _look.dayInYearNumbers = color;
    update();
}

void QKMonthView::setWeekInYearColor(const QColor& color)
{
    _look.weekInYear = color;
    update();
}

void QKMonthView::setTitleRegionColor(const QColor& color)
{
    _look.titleRegion = color;
    update();
}

void QKMonthView::setWeekdayRegionColor(const QColor& color)
{
    _look.weekdayRegion = color;
    update();
}

void QKMonthView::setMonthInSuperMonthViewColor(const QColor& color)
{
    _look.monthInSuperMonthView = color;
    update();
}

void QKMonthView::setDayTodayBackgroundColor(const QColor& color)
{
    _look.todayBackground = color;
    update();
}

void QKMonthView::setDaySelectedDayBackgroundColor(const QColor& color)
{
    _look.selectedDayBackground = color;
    update();
}

void QKMonthView::setDayBusinessDayBackgroundColor(const QColor& color)
{
    _look.businessDayBackground = color;
    update();
}

void QKMonthView::setDayNonBusinessDayBackgroundColor(const QColor& color)
{
    _look.nonBusinessDayBackground = color;
    update();
}

// 1 draws broken lines, and other values draw solid ones.
void QKMonthView::setHorizontalGridStyle(int style)
{
    _look.horizontalGridStyle = style;
    update();
}

void QKMonthView::setVerticalGridStyle(int style)
{
    _look.verticalGridStyle = style;
    update();
}

// A thickness of 0 or less leaves these lines out.
void QKMonthView::setGridHorizontalLineThickness(double thickness)
{
    _look.horizontalThickness = thickness;
    update();
}

void QKMonthView::setGridVerticalLineThickness(double thickness)
{
    _look.verticalThickness = thickness;
    update();
}

// Has an effect only with the broken style, where it sets the length of the dashes as well as the
// spaces.
void QKMonthView::setGridHorizontalGapInBrokenLineStyle(double gap)
{
    _look.horizontalGap = gap;
    update();
}

void QKMonthView::setGridVerticalGapInBrokenLineStyle(double gap)
{
    _look.verticalGap = gap;
    update();
}

void QKMonthView::setTitleRegionFont(const QFont& font)
{
    _look.titleRegionFont = font;
    update();
}

void QKMonthView::setWeekdayRegionFont(const QFont& font)
{
    _look.weekdayRegionFont = font;
    update();
}

void QKMonthView::setDayNumbersFont(const QFont& font)
{
    _look.dayNumbersFont = font;
    // The entries begin below the day's number, so a font of another height moves them.
    layOut();
}

// Used in a run of weeks only, for the cell in which a month begins.
void QKMonthView::setMonthInSuperMonthViewFont(const QFont& font)
{
    _look.monthInSuperMonthViewFont = font;
    update();
}

void QKMonthView::setWeekInYearFont(const QFont& font)
{
    _look.weekInYearFont = font;
    update();
}

void QKMonthView::setLeftDayMargin(double margin)
{
    _look.leftMargin = margin;
    update();
}

void QKMonthView::setRightDayMargin(double margin)
{
    _look.rightMargin = margin;
    update();
}

void QKMonthView::setTopDayMargin(double margin)
{
    _look.topMargin = margin;
    update();
}

void QKMonthView::setBottomDayMargin(double margin)
{
    _look.bottomMargin = margin;
    update();
}

void QKMonthView::setDrawsOnlyBusinessDays(bool draws)
{
    // An unchanged value returns early and saves a new fetch. A real change gives other columns,
    // and since rebuildGrid forgets the fetched rows, reloadData must follow it.
    if (draws == _drawsOnlyBusinessDays)
        return;
    _drawsOnlyBusinessDays = draws;
    rebuildGrid();
    reloadData();
}
