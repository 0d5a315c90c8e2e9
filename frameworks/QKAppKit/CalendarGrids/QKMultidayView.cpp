/*
 * Shows a row of consecutive days as columns, with an all-day strip above a scrolling 24-hour
 * grid, and lets the user select, create, move, resize, rename and drag items in it. Records come
 * from the data source in reloadData; layOut turns the item list into segments, which painting,
 * hit testing and tooltips then read. A segment refers to its item by list index, so the layout
 * must run again after the list changes. A mouse press picks a gesture, moves update a ghost
 * rectangle, and the release asks the delegate for the change. When the delegate accepts, the view
 * shows an altered copy of the record without reloading.
 */
#include "frameworks/QKAppKit/CalendarGrids/QKMultidayView.h"

#include "frameworks/QKAppKit/CalendarGrids/QKCalendarGridPainting.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/RUDazizodazi/PaintingState.h"
#include "platform/foundation/StringTable.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimeZone>
#include <QToolTip>

#include <cmath>

namespace {

constexpr double multidayAllDayLaneHeight = 18;
constexpr double multidayDragThreshold = 3;
constexpr double multidayResizeEdge = 4;

// A wall clock of the zone; one that a DST gap skips moves on by the gap.
QDateTime multidayWallClock(const QDate& day, const QTime& time, const QTimeZone& zone)
{
    // In a gap from 02:00 to 03:00 an invalid 02:30 becomes 03:30, so callers get a usable time
    // instead of an invalid one.
    const QDateTime wall(day, time, zone);
    return wall.isValid() ? wall : QDateTime(day, time.addSecs(3600), zone);
}

} // namespace

// The start date must be set before rebuildDays, and the day list must exist before layOut,
// because each step reads what the one before it stored. Mouse tracking stays off, so plain move
// events arrive only while a button is held, which is what mouseMoveEvent expects.
QKMultidayView::QKMultidayView(QWidget* parent)
    : QKCalendarGridView(parent)
    , _layout(std::make_unique<QKMultidayLayout>())
{
    setMouseTracking(false);
    setFocusPolicy(Qt::StrongFocus);
    _startDate = QDate::currentDate().startOfDay(processZone());
    rebuildDays();
    layOut();
}

QKMultidayView::~QKMultidayView() = default;

// The date is first converted to the process zone and then cut to the start of its day, so an
// instant at 15:00 selects that whole day. An invalid date leaves the view as it is.
void QKMultidayView::setStartDate(const QDateTime& date)
{
    if (!date.isValid())
        return;
    _startDate = date.toTimeZone(processZone()).date().startOfDay(processZone());
    rebuildDays();
    reloadData();
}

// The day list is rebuilt before the reload because reloadData takes its query range from the
// first and last entries. Counts below 1 are ignored, which keeps the column clamps and divisions
// elsewhere valid.
void QKMultidayView::setNumberOfDays(int days)
{
    if (days < 1 || days == _numberOfDays)
        return;
    _numberOfDays = days;
    rebuildDays();
    reloadData();
}

void QKMultidayView::rebuildDays()
{
    refreshProcessZone();
    // Calendar days, not multiples of 86,400 s: a DST week keeps seven midnights.
    _dayStarts.clear();
    const QDate first = _startDate.toTimeZone(processZone()).date();
    // The loop runs one step past the last column, so seven days give eight entries. The extra
    // midnight is the exclusive end of the last day; snapping to 24:00, the current time line and
    // the query range rely on it.
    for (int c = 0; c <= _numberOfDays; ++c)
        _dayStarts.append(first.addDays(c).startOfDay(processZone()));
}

// The closing midnight in the list is not a column, so asking for it gives an invalid date, as
// does a negative index.
QDateTime QKMultidayView::dateForColumn(int column) const
{
    if (column < 0 || column >= _numberOfDays || column >= _dayStarts.size())
        return {};
    return _dayStarts[column];
}

void QKMultidayView::setZoomFactor(double factor)
{
    // The negated comparison also rejects NaN, which a plain test for factor <= 0 would let
    // through.
    if (!(factor > 0) || factor == _zoomFactor)
        return;
    // The scroll offset is in pixels, so the hour at the top is worked out before the factor
    // changes and turned back into pixels afterwards. If an hour grows from 40 to 80 pixels, an
    // offset of 320 (hour 8) becomes 640. layOut then clamps the result.
    const double topHour = _scrollY / hourHeight();
    _zoomFactor = factor;
    _scrollY = topHour * hourHeight();
    layOut();
    emit zoomFactorChanged(factor);
}

QRectF QKMultidayView::scrollRectOfTimeView() const
{
    return QRectF(0, _scrollY, width() - timeGutterWidth(), std::max(0.0, height() - timeAreaTop()));
}

// Only the y of the rectangle counts. With 40 pixels an hour and 600 visible pixels the offset
// ends at 960 - 600 = 360; when the whole day fits, the upper bound is 0 and the grid cannot
// scroll.
void QKMultidayView::setScrollRectOfTimeView(const QRectF& rect)
{
    const double visible = std::max(0.0, height() - timeAreaTop());
    _scrollY = std::clamp(rect.y(), 0.0, std::max(0.0, 24 * hourHeight() - visible));
    update();
}

// The hour goes to the top of the time area where the range allows it. Late hours stop at the
// greatest offset and so appear lower down.
void QKMultidayView::scrollHourToVisible(int hour)
{
    setScrollRectOfTimeView(QRectF(0, std::clamp(hour, 0, 23) * hourHeight(), 1, 1));
}

void QKMultidayView::setShowsCurrentTime(bool shows)
{
    _showsCurrentTime = shows;
    update();
}

void QKMultidayView::setHeaderViewHidden(bool hidden)
{
    _headerViewHidden = hidden;
    layOut();
}

// The function receives the painter, the cell rectangle, the column and whether that column is the
// selected day. An empty function brings back the built-in titles.
void QKMultidayView::setHeaderCell(std::function<void(QPainter&, const QRectF&, int, bool)> cell)
{
    _headerCell = std::move(cell);
    update();
}

// A replaced corner widget is hidden but not deleted, and it remains a child of this view. Passing
// null just takes the current one away.
void QKMultidayView::setCornerView(QWidget* cornerView)
{
    if (_cornerView && _cornerView != cornerView)
        _cornerView->hide();
    _cornerView = cornerView;
    if (_cornerView) {
        // Qt hides a widget when its parent is set, so the visibility has to be set after this
        // call.
        _cornerView->setParent(this);
        _cornerView->setGeometry(0, 0, int(timeGutterWidth()), int(headerHeight()));
        _cornerView->setVisible(!_headerViewHidden);
    }
}

// Events are matched by unique id, and startDates is paired with them by position. Where a start
// is missing or invalid, all shown occurrences with that id are selected. Without
// extendingSelection, tasks lose their selection too. The delegate is not told, unlike with
// selectItem.
void QKMultidayView::selectEvents(
    const QKRecordList& events, const QList<QDateTime>& startDates, bool extendingSelection)
{
    if (!extendingSelection)
        for (Item& item : items())
            item.selected = false;
    for (qsizetype i = 0; i < events.size(); ++i) {
        const QDateTime start = i < startDates.size() ? startDates[i] : QDateTime();
        for (Item& item : items())
            if (!item.isTask && item.record->uniqueId() == events[i]->uniqueId()
                && (!start.isValid() || item.start == start))
                item.selected = true;
    }
    update();
}

void QKMultidayView::reloadData()
{
    // Without a data source or at least one full day there is no range to ask for, so the view is
    // emptied rather than left with old items.
    if (!_dataSource || _dayStarts.size() < 2) {
        setItems({}, {});
        return;
    }
    const QDateTime start = _dayStarts.first();
    const QDateTime end = _dayStarts.last();
    const QKRecordList events = _dataSource->multidayViewEventsInRange(this, start, end);
    const QKRecordList tasks = _dataSource->multidayViewTasksInRange(this, start, end);
    setItems(events, tasks);
}

// Segments hold indices into the item list, so they must be rebuilt before the next hit test or
// paint. Code here that appends an item or swaps its dates calls this afterwards.
void QKMultidayView::itemsDidChange()
{
    layOut();
}

// One lane is kept even when there are no all-day items, so there is still a place to press or
// drop on. No lanes or one lane gives 22, three lanes give 58. The lane count is that of the last
// layout pass.
double QKMultidayView::allDayAreaHeight() const
{
    return std::max(1, _layout->allDayLanes()) * multidayAllDayLaneHeight + 4;
}

// The floor of 1 keeps the divisions by this width defined when the view is narrower than its
// gutter.
double QKMultidayView::columnWidth() const
{
    return std::max(1.0, (width() - timeGutterWidth()) / std::max(1, _numberOfDays));
}

void QKMultidayView::layOut()
{
    refreshProcessZone();
    // Entries are appended in item order without skipping, since a segment's entry number is later
    // used directly as an index into items().
    QList<QKMultidayLayout::Entry> entries;
    entries.reserve(items().size());
    for (const Item& item : items()) {
        QKMultidayLayout::Entry entry;
        const QKCalendarActivity& record = *item.record;
        if (item.isTask) {
            // Tasks stand in the all-day area on their days, or on their due day alone.
            const QDateTime due = record.dueDate().isValid() ? record.dueDate() : record.startDate();
            // A task without a start date begins on its due day, and one without a due date uses
            // its start for both.
            const QDateTime from
                = drawsTasksOnlyOnDueDates() || !record.startDate().isValid() ? due : record.startDate();
            entry.allDay = true;
            entry.startDay = from.toTimeZone(processZone()).date();
            // The end day is exclusive. A task from the 3rd to the 5th covers 3 to 6 here, and
            // with tasks drawn only on due dates it covers 5 to 6.
            entry.endDay = due.toTimeZone(processZone()).date().addDays(1);
        } else if (record.isAllDay()) {
            // Whole days by their dates, never by converting an instant.
            entry.allDay = true;
            entry.startDay = record.startDate().date();
            entry.endDay = record.endDate().isValid() ? record.endDate().date() : QDate();
        } else {
            entry.start = record.startDate();
            entry.end = record.endDate();
        }
        entries.append(entry);
    }
    QKMultidayGeometry geometry;
    geometry.left = timeGutterWidth();
    geometry.columnWidth = columnWidth();
    geometry.hourHeight = hourHeight();
    geometry.allDayTop = headerHeight() + 2;
    geometry.allDayLaneHeight = multidayAllDayLaneHeight;
    // All-day frames come back in view coordinates, because the geometry passes in their top.
    // Timed frames are measured from midnight at y = 0, so scrolling needs no new layout;
    // viewFrame adds the offset.
    _layout->layOut(_dayStarts, entries, geometry, processZone());
    _segments = _layout->segments();
    if (_cornerView)
        _cornerView->setGeometry(0, 0, int(timeGutterWidth()), int(headerHeight()));
    // The number of all-day lanes may have changed, and with it the height left for the hours, so
    // the offset is clamped again once the layout is known.
    setScrollRectOfTimeView(QRectF(0, _scrollY, 1, 1));
    update();
}

// With the time area starting at 60 and an offset of 100, a timed frame at 400 is shown at 360.
// All-day frames do not scroll and are returned unchanged.
QRectF QKMultidayView::viewFrame(const QKMultidayLayout::Segment& segment) const
{
    return segment.allDay ? segment.frame : segment.frame.translated(0, timeAreaTop() - _scrollY);
}

// An event that runs over several columns has several segments, and the frame of the first one is
// returned. An event without a segment gives an empty rectangle.
QRectF QKMultidayView::frameForEvent(const QKRecordRef& event) const
{
    const qsizetype index = indexOfRecord(event, false);
    for (const auto& segment : _segments)
        if (segment.entry == index)
            return viewFrame(segment);
    return {};
}

QRectF QKMultidayView::frameForTask(const QKRecordRef& task) const
{
    const qsizetype index = indexOfRecord(task, true);
    for (const auto& segment : _segments)
        if (segment.entry == index)
            return viewFrame(segment);
    return {};
}

// The marks scroll with the hours, so their frames are shifted in the same way as timed segments.
QList<QPair<QRectF, int>> QKMultidayView::overflowMarks() const
{
    QList<QPair<QRectF, int>> marks;
    for (const auto& overflow : _layout->overflows())
        marks.append({ overflow.frame.translated(0, timeAreaTop() - _scrollY), overflow.count });
    return marks;
}

int QKMultidayView::columnAtX(double x) const
{
    // The gutter is tested before the division because int() cuts toward zero and would turn -0.5
    // into column 0. Callers that want the nearest column clamp the result or do their own
    // arithmetic.
    if (x < timeGutterWidth())
        return -1;
    const int column = int((x - timeGutterWidth()) / columnWidth());
    return column < _numberOfDays ? column : -1;
}

bool QKMultidayView::isInAllDayArea(const QPointF& point) const
{
    return point.y() >= headerHeight() && point.y() < timeAreaTop();
}

QDateTime QKMultidayView::dateAtPoint(const QPointF& point) const
{
    return snappedDateAtPoint(point, isInAllDayArea(point));
}

// Points outside the grid are pulled to the closest column and to a time between 00:00 and 24:00,
// so a drag that leaves the grid still gives a date. All-day results are midnight in local time,
// carrying a date rather than an instant; timed results are in the process zone.
QDateTime QKMultidayView::snappedDateAtPoint(const QPointF& point, bool allDay, bool nearest) const
{
    const int column
        = std::clamp(int(std::floor((point.x() - timeGutterWidth()) / columnWidth())), 0, _numberOfDays - 1);
    const QDate day = _dayStarts[column].toTimeZone(processZone()).date();
    if (allDay)
        return QDateTime(day, QTime(0, 0), Qt::LocalTime);
    const int increment = std::max(1, _dragIncrement);
    const double minutes = (point.y() - timeAreaTop() + _scrollY) / hourHeight() * 60;
    // Starts are cut down to the step they lie in, while the resize edge goes to the nearest step.
    // With 15-minute steps, 67.5 minutes is 4.5 steps: floor gives 01:00, round gives 01:15.
    const double steps = nearest ? std::round(minutes / increment) : std::floor(minutes / increment);
    const int snapped = std::clamp(int(steps) * increment, 0, 24 * 60);
    // QTime cannot hold 24:00, so the bottom of a column becomes the start of the next day. The
    // closing midnight makes this work for the last column too.
    if (snapped >= 24 * 60)
        return _dayStarts[column + 1];
    // Where a DST gap removes midnight, the day begins later than 00:00; the maximum keeps the
    // result from falling before the column's first instant.
    return std::max(
        multidayWallClock(day, QTime(snapped / 60, snapped % 60), processZone()), _dayStarts[column]);
}

// The search runs backwards because paintEvents draws forwards, so where segments overlap the one
// drawn on top is found. The result is an index into _segments, not into items(), and is -1 over
// an empty place.
int QKMultidayView::segmentAt(const QPointF& point) const
{
    for (int i = int(_segments.size()) - 1; i >= 0; --i) {
        const QRectF frame = viewFrame(_segments[i]);
        // A timed segment scrolled up behind the all-day strip is clipped when drawn, so it must
        // not take clicks there either.
        if (!_segments[i].allDay && point.y() < timeAreaTop())
            continue;
        if (frame.contains(point))
            return i;
    }
    return -1;
}

// A 10 by 10 box, 2 from the left edge and centred vertically. Drawing and hit testing both use
// it, so they agree as long as they pass the same frame.
QRectF QKMultidayView::checkBoxRect(const QRectF& frame) const
{
    return QRectF(frame.left() + 2, frame.top() + (frame.height() - 10) / 2, 10, 10);
}

// The list of events is reported even when it is empty, which is how the delegate learns of a
// cleared selection. An empty list of tasks is reported only for a real click, not for a count of
// 0.
void QKMultidayView::notifySelection(int clickCount)
{
    if (!_delegate)
        return;
    _delegate->multidayViewEventsWereSelected(this, selectedEvents(), clickCount);
    if (!selectedTasks().isEmpty() || clickCount > 0)
        _delegate->multidayViewTasksWereSelected(this, selectedTasks(), clickCount);
}

void QKMultidayView::selectItem(qsizetype index, bool extending, int clickCount)
{
    // Any occurrence may be selected: the delegate follows a selection (its
    // sidebar takes the occurrence's calendar); highlighting is no permission to select.
    if (!extending)
        for (Item& other : items())
            other.selected = false;
    // An extending click flips the item and leaves the others alone, while a plain click selects
    // it even if it was selected before.
    items()[index].selected = extending ? !items()[index].selected : true;
    notifySelection(clickCount);
    update();
}

// The delegate hears of this only if something was selected, so repeated presses on empty places
// do not send it the same empty selection again.
void QKMultidayView::clearSelection(bool notify)
{
    bool had = false;
    for (Item& item : items()) {
        had = had || item.selected;
        item.selected = false;
    }
    if (had && notify)
        notifySelection(1);
    update();
}

// Chooses the gesture that the following move and release events carry out. A press on an item
// selects it and may begin a move or resize; a press on an empty place selects the day and may
// begin a new event. Where neither is allowed the gesture stays None and the release changes
// nothing.
void QKMultidayView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    cancelScheduledRenaming();
    finishRenaming();
    setFocus();
    _pressPoint = _currentPoint = event->position();
    _gesture = Gesture::None;
    _gestureItem = -1;
    const int segment = segmentAt(_pressPoint);
    if (segment >= 0) {
        const qsizetype index = _segments[segment].entry;
        const Item& item = items()[index];
        const QRectF frame = viewFrame(_segments[segment]);
        // A press in the check box only toggles the task. It neither selects the task nor starts a
        // gesture.
        if (item.isTask && checkBoxRect(frame).contains(_pressPoint)) {
            toggleTask(index);
            return;
        }
        // This has to be read before selectItem sets the flag. finishGesture uses it to tell the
        // first click, which selects, from a click on an item that was already selected, which
        // starts renaming.
        _gestureItemWasSelected = item.selected;
        selectItem(index, event->modifiers() & Qt::ShiftModifier, 1);
        // A shift click on a selected item takes it out of the selection, and then there is
        // nothing to drag.
        if (index >= items().size() || !items()[index].selected)
            return;
        _gestureItem = index;
        const bool draggable = !_delegate
            || (item.isTask ? _delegate->multidayViewShouldAllowDragOfTask(this, item.record)
                            : _delegate->multidayViewShouldAllowDragOfEvent(this, item.record));
        if (!draggable)
            return;
        // The lowest 4 pixels of a timed event resize it. A piece that continues in a later column
        // is left out, since its bottom edge is the end of the day and not the end of the event.
        const bool bottomEdge = !_segments[segment].allDay && !item.isTask
            && _pressPoint.y() > frame.bottom() - multidayResizeEdge && !_segments[segment].continuesAfter;
        _gesture = bottomEdge ? Gesture::Resize : Gesture::Pending;
        return;
    }
    clearSelection(true);
    const int column = columnAtX(_pressPoint.x());
    // Presses in the column titles or the time gutter stop here, having only cleared the
    // selection.
    if (column >= 0 && _pressPoint.y() >= headerHeight()) {
        const QDateTime day = _dayStarts[column];
        if (selectedDate() != day) {
            setSelectedDate(day);
            if (_delegate)
                _delegate->multidayViewSelectedDateDidChange(this, day);
        }
        if (_delegate && _delegate->multidayViewCanCreateEvent(this)) {
            _gesture = Gesture::Create;
            // The kind of event is fixed by where the press began. Dragging from the all-day strip
            // down into the hours still makes an all-day event.
            _gestureAllDay = isInAllDayArea(_pressPoint);
            _ghostColor = _delegate->multidayViewDrawingColorForNewDraggingEvent(this);
        }
    }
}

// The release of the first click may already have scheduled a rename, which must not open on a
// double click. Over an empty place the second press counts as a normal one, so a drag can start
// from it.
void QKMultidayView::mouseDoubleClickEvent(QMouseEvent* event)
{
    cancelScheduledRenaming();
    const int segment = segmentAt(event->position());
    if (segment < 0) {
        mousePressEvent(event);
        return;
    }
    // Without a gesture the release that follows a double click has no effect.
    _gesture = Gesture::None;
    const qsizetype index = _segments[segment].entry;
    if (!items()[index].selected)
        selectItem(index, false, 2);
    else
        notifySelection(2);
}

// Works from the distance dragged, not from the point itself: the difference in columns gives the
// days and the vertical distance gives the minutes. Whole-day items and tasks ignore the vertical
// part.
QPair<QDateTime, QDateTime> QKMultidayView::movedDates(const Item& item, const QPointF& point) const
{
    const QKCalendarActivity& record = *item.record;
    const int pressColumn = std::clamp(columnAtX(_pressPoint.x()), 0, _numberOfDays - 1);
    const int column
        = std::clamp(int(std::floor((point.x() - timeGutterWidth()) / columnWidth())), 0, _numberOfDays - 1);
    const int days = column - pressColumn;
    const QDateTime start = item.start;
    const QDateTime end = item.isTask ? record.dueDate() : record.endDate();
    if (record.isAllDay() || item.isTask) {
        // Whole days keep their wall clock and kind of time.
        return { start.addDays(days), end.isValid() ? end.addDays(days) : end };
    }
    const int increment = std::max(1, _dragIncrement);
    const double minutes = (point.y() - _pressPoint.y()) / hourHeight() * 60;
    // The distance is snapped, not the resulting time. With 15-minute steps and 40 pixels an hour,
    // dragging a 09:10 event down 20 pixels adds 30 minutes and gives 09:40.
    const int snapped = int(std::lround(minutes / increment)) * increment;
    const QDateTime local = start.toTimeZone(processZone());
    // Days are added to the wall clock and minutes as elapsed time, so a 09:00 event moved across
    // a DST change stays at 09:00.
    const QDateTime moved = multidayWallClock(local.date().addDays(days), local.time(), processZone())
                                .addSecs(qint64(snapped) * 60);
    // An event stored with a time zone of its own keeps that zone; other kinds of time end up in
    // the process zone.
    const QDateTime newStart = moved.toTimeZone(
        start.timeZone().isValid() && start.timeSpec() == Qt::TimeZone ? start.timeZone() : processZone());
    // The length is kept in elapsed seconds, so a 90-minute event remains 90 minutes long. A
    // missing end stays missing.
    const QDateTime newEnd = end.isValid() ? newStart.addSecs(start.secsTo(end)) : end;
    return { newStart, newEnd };
}

void QKMultidayView::mouseMoveEvent(QMouseEvent* event)
{
    _currentPoint = event->position();
    if (_gesture == Gesture::Pending) {
        // Movements shorter than 3 pixels still count as a click, so a slightly unsteady hand does
        // not move the event.
        if ((_currentPoint - _pressPoint).manhattanLength() < multidayDragThreshold)
            return;
        _gesture = Gesture::Move;
    }
    if (_gesture == Gesture::Move && !rect().contains(_currentPoint.toPoint()) && _gestureItem >= 0) {
        const qsizetype item = _gestureItem;
        // The gesture ends before the drag session starts; otherwise a later release would also
        // move the item inside the view.
        _gesture = Gesture::None;
        _ghost = {};
        startDragOut(item);
        return;
    }
    switch (_gesture) {
    case Gesture::Create: {
        const bool allDay = _gestureAllDay;
        QDateTime a = snappedDateAtPoint(_pressPoint, allDay);
        QDateTime b = snappedDateAtPoint(_currentPoint, allDay);
        if (b < a)
            std::swap(a, b);
        // Both ends are snapped downwards, so one step is added to cover the step under the
        // pointer. Dragging from 10:00 to 11:00 with 15-minute steps previews 10:00 to 11:15. For
        // whole days the added day makes the end exclusive. finishGesture repeats this arithmetic,
        // and the two must stay in step for the preview to match the result.
        _ghost = ghostFrame(a, allDay ? b.addDays(1) : b.addSecs(std::max(1, _dragIncrement) * 60), allDay);
        break;
    }
    case Gesture::Move: {
        const Item& item = items()[_gestureItem];
        const auto [start, end] = movedDates(item, _currentPoint);
        // An invalid colour makes paintEvent use its default blue, so the colour of an earlier new
        // event does not carry over.
        _ghostColor = QColor();
        _ghost = ghostFrame(start, end, item.record->isAllDay() || item.isTask);
        break;
    }
    case Gesture::Resize: {
        const Item& item = items()[_gestureItem];
        // The end stays at least one step after the start, even when the pointer is dragged above
        // the event.
        const QDateTime end = std::max(snappedDateAtPoint(_currentPoint, false, true),
            item.start.addSecs(std::max(1, _dragIncrement) * 60));
        _ghost = ghostFrame(item.start, end, false);
        break;
    }
    default:
        return;
    }
    update();
}

void QKMultidayView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    finishGesture(event->position(), event->modifiers());
}

// The gesture state is copied and cleared before the delegate is called, so code that runs during
// such a call finds no gesture in progress.
void QKMultidayView::finishGesture(const QPointF& point, Qt::KeyboardModifiers modifiers)
{
    const Gesture gesture = _gesture;
    const qsizetype index = _gestureItem;
    _gesture = Gesture::None;
    _gestureItem = -1;
    _ghost = {};
    update();
    // The gesture is still Pending only if the pointer never travelled far enough to become a
    // move. Renaming therefore needs a plain click on an item that was selected before the press.
    if (gesture == Gesture::Pending && index >= 0 && _gestureItemWasSelected
        && !(modifiers & Qt::ShiftModifier)) {
        scheduleRenaming(index, _pressPoint);
        return;
    }
    if (!_delegate)
        return;
    if (gesture == Gesture::Create) {
        const bool allDay = _gestureAllDay;
        QDateTime a = snappedDateAtPoint(_pressPoint, allDay);
        QDateTime b = snappedDateAtPoint(point, allDay);
        if (b < a)
            std::swap(a, b);
        b = allDay ? b.addDays(1) : b.addSecs(std::max(1, _dragIncrement) * 60);
        // The distance test applies to timed events only; a click in the all-day strip goes on and
        // asks for a one-day event.
        if ((point - _pressPoint).manhattanLength() < multidayDragThreshold && !allDay)
            return; // a click on an empty place only selects its day
        const QKRecordRef created = _delegate->multidayViewCreateEvent(
            this, a, b, platform::localizedString(QStringLiteral("New Event"), QString()), allDay);
        if (created) {
            loadAdditionOfEvents({ created });
            loadAdditionOfTasks({ created });
            selectEvents({ created }, {}, false);
        }
        return;
    }
    if (index < 0 || index >= items().size())
        return;
    // This is a copy, because delegate calls may change the list while the old record and start
    // are still needed.
    const Item item = items()[index];
    if (gesture == Gesture::Move) {
        const auto [start, end] = movedDates(item, point);
        // A drag that ends on its original start asks for nothing.
        if (start == item.start)
            return;
        // With Control held the delegate makes a duplicate, which is then moved to the new dates,
        // and the original stays where it is. If the delegate refuses the move, the duplicate is
        // not added to the view.
        if (modifiers & Qt::ControlModifier) {
            const QKRecordRef duplicate = item.isTask
                ? _delegate->multidayViewDuplicateCalendarTask(this, item.record)
                : _delegate->multidayViewDuplicateCalendarEvent(this, item.record);
            const auto activity = qkRecordCast<QKCalendarActivity>(duplicate);
            if (!activity)
                return;
            const bool taken = item.isTask ? _delegate->multidayViewModifyTask(this, duplicate,
                                   startOfOccurrence(*activity, true), start, end, std::nullopt, std::nullopt)
                                           : _delegate->multidayViewModifyEvent(this, duplicate,
                                               activity->startDate(), start, end, std::nullopt);
            if (!taken)
                return;
            // The new dates go into a copy that is shown until the next reload; the delegate's own
            // record is not written to here.
            const auto shown = qkRecordCast<QKCalendarActivity>(activity->copy());
            shown->setStartDate(start);
            if (item.isTask)
                shown->setDueDate(end);
            else
                shown->setEndDate(end);
            items().append({ shown, item.isTask, start });
            itemsDidChange();
            return;
        }
        // The old start tells the delegate which occurrence is meant. Arguments left as nullopt
        // stand for properties that the move does not touch.
        const bool taken = item.isTask
            ? _delegate->multidayViewModifyTask(
                this, item.record, item.start, start, end, std::nullopt, std::nullopt)
            : _delegate->multidayViewModifyEvent(this, item.record, item.start, start, end, std::nullopt);
        if (taken)
            showChange(index, start, end);
        return;
    }
    if (gesture == Gesture::Resize) {
        const QDateTime end = std::max(
            snappedDateAtPoint(point, false, true), item.start.addSecs(std::max(1, _dragIncrement) * 60));
        if (end == item.record->endDate())
            return;
        // The invalid start says that only the end changes; showChange reads it the same way.
        if (_delegate->multidayViewModifyEvent(this, item.record, item.start, QDateTime(), end, std::nullopt))
            showChange(index, QDateTime(), end);
    }
}

// Shows an accepted change at once by putting an altered copy in place of the record, so others
// holding the old record do not see it change. An invalid date leaves that side alone. The index
// must be valid.
void QKMultidayView::showChange(qsizetype index, const QDateTime& start, const QDateTime& end)
{
    Item& item = items()[index];
    const auto shown = qkRecordCast<QKCalendarActivity>(item.record->copy());
    if (!shown)
        return;
    if (start.isValid()) {
        // layOut places a task without a start date by its due date, so a new start goes there
        // instead of giving the task a start date it never had.
        if (item.isTask && !shown->startDate().isValid())
            shown->setDueDate(start);
        else
            shown->setStartDate(start);
        item.start = start;
    }
    if (end.isValid()) {
        if (item.isTask)
            shown->setDueDate(end);
        else
            shown->setEndDate(end);
    }
    item.record = shown;
    itemsDidChange();
}

// Status 3 becomes 0 and any other status becomes 3. The delegate must accept before the view
// changes. A repaint is enough, since layOut does not read the status.
void QKMultidayView::toggleTask(qsizetype index)
{
    if (!_delegate)
        return;
    const Item item = items()[index];
    const int status = item.record->status() == 3 ? 0 : 3;
    if (!_delegate->multidayViewModifyTask(
            this, item.record, item.start, QDateTime(), QDateTime(), std::nullopt, status))
        return;
    const auto shown = qkRecordCast<QKCalendarActivity>(item.record->copy());
    shown->setStatus(status);
    items()[index].record = shown;
    update();
}

// Prefers the piece under the point, so that an item spread over several columns is renamed where
// it was clicked. Failing that, the first piece that is in view is used, and the result is empty
// when there is none.
QRectF QKMultidayView::titleFrameOfItem(qsizetype index, const QPointF& point) const
{
    QRectF frame;
    for (const auto& segment : _segments) {
        if (segment.entry != index)
            continue;
        const QRectF piece = viewFrame(segment);
        if (piece.contains(point)) {
            frame = piece;
            break;
        }
        if (frame.isEmpty() && piece.intersects(rect()))
            frame = piece;
    }
    if (frame.isEmpty())
        return {};
    frame.adjust(1, 1, -1, 0);
    // The title begins after the check box. For a frame starting at 100 the adjusted left edge is
    // 101, the box spans 103 to 113, and the title starts at 115.
    if (items()[index].isTask)
        frame.setLeft(checkBoxRect(frame).right() + 2);
    return frame;
}

// Without a delegate the answer is no, because nobody could store the change. Otherwise the
// permission to drag also decides this.
bool QKMultidayView::ownerAllowsChangeOf(const Item& item)
{
    return _delegate
        && (item.isTask ? _delegate->multidayViewShouldAllowDragOfTask(this, item.record)
                        : _delegate->multidayViewShouldAllowDragOfEvent(this, item.record));
}

// Sends only the title; the invalid dates and, for tasks, the empty status stand for no change.
bool QKMultidayView::ownerTakesTitle(const Item& item, const QString& title)
{
    if (!_delegate)
        return false;
    return item.isTask
        ? _delegate->multidayViewModifyTask(
            this, item.record, item.start, QDateTime(), QDateTime(), title, std::nullopt)
        : _delegate->multidayViewModifyEvent(this, item.record, item.start, QDateTime(), QDateTime(), title);
}

void QKMultidayView::startDragOut(qsizetype index)
{
    if (!_delegate)
        return;
    const Item item = items()[index];
    platform::Pasteboard pasteboard;
    const QDateTime onDate = item.start;
    const bool written = item.isTask
        ? _delegate->multidayViewWriteTask(this, item.record, pasteboard)
        : _delegate->multidayViewWriteEvent(this, item.record, onDate, pasteboard);
    // If the delegate writes nothing, no drag session is started.
    if (!written)
        return;
    platform::DragSession session(this, pasteboard);
    const QRectF frame = item.isTask ? frameForTask(item.record) : frameForEvent(item.record);
    // The frame may be empty, so the image is kept at 1 by 1 or larger.
    QImage image(frame.size().toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(60, 110, 200, 160));
    session.setImage(image, frame.topLeft(), _pressPoint);
    session.setOperations(
        platform::DragOperationCopy | platform::DragOperationMove | platform::DragOperationGeneric);
    session.exec();
}

// Gives the preview rectangle in view coordinates, or an empty one when the dates lie outside the
// shown days; paintEvent draws nothing for an empty one.
QRectF QKMultidayView::ghostFrame(const QDateTime& start, const QDateTime& end, bool allDay) const
{
    if (!start.isValid() || _dayStarts.size() < 2)
        return {};
    const QDate firstDay = _dayStarts.first().toTimeZone(processZone()).date();
    if (allDay) {
        const QDate from = start.date();
        // The end date is exclusive, and an end that is missing or not after the start counts as
        // one day.
        const QDate to = end.isValid() && end.date() > from ? end.date() : from.addDays(1);
        // Both ends are clamped to the shown days. With seven days from the 1st, a span from the
        // day before to the 3rd gives a = 0 and b = 2, so two columns are covered.
        const int a = int(std::clamp<qint64>(firstDay.daysTo(from), 0, _numberOfDays));
        const int b = int(std::clamp<qint64>(firstDay.daysTo(to), 0, _numberOfDays));
        if (a >= b)
            return {};
        return QRectF(timeGutterWidth() + a * columnWidth() + 1, headerHeight() + 2,
            (b - a) * columnWidth() - 2, multidayAllDayLaneHeight - 2);
    }
    const QDateTime local = start.toTimeZone(processZone());
    // A timed preview is drawn only in the column where it starts, even if its end lies on a later
    // day.
    const int column = int(firstDay.daysTo(local.date()));
    if (column < 0 || column >= _numberOfDays)
        return {};
    const double top = _layout->yForDate(start, column);
    // At least 16 pixels high, so that short events and those without an end can still be seen.
    const double bottom = std::max(top + 16, end.isValid() ? _layout->yForDate(end, column) : top);
    return QRectF(timeGutterWidth() + column * columnWidth(), top + timeAreaTop() - _scrollY,
        columnWidth() - 1, bottom - top);
}

void QKMultidayView::wheelEvent(QWheelEvent* event)
{
    cancelScheduledRenaming();
    finishRenaming();
    // One wheel notch reports 120 units and scrolls by one hour; turning the wheel up shows
    // earlier hours. The setter clamps the result.
    setScrollRectOfTimeView(QRectF(0, _scrollY - event->angleDelta().y() / 120.0 * hourHeight(), 1, 1));
    event->accept();
}

// The left and right arrows ask the delegate to page; without a delegate they go to the base class
// like other keys.
void QKMultidayView::keyPressEvent(QKeyEvent* event)
{
    if (_delegate && event->key() == Qt::Key_Left)
        _delegate->multidayViewWantsToGoBackward(this);
    else if (_delegate && event->key() == Qt::Key_Right)
        _delegate->multidayViewWantsToGoForward(this);
    else
        QKCalendarGridView::keyPressEvent(event);
}

bool QKMultidayView::event(QEvent* event)
{
    // Tips depend on the item under the pointer, so the event is answered here and does not reach
    // the base class. Over an empty place a tip that is still open is hidden.
    if (event->type() == QEvent::ToolTip && _dataSource) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int segment = segmentAt(help->pos());
        if (segment >= 0) {
            const Item& item = items()[_segments[segment].entry];
            const QString tip = item.isTask ? _dataSource->multidayViewToolTipForTask(this, item.record)
                                            : _dataSource->multidayViewToolTipForEvent(this, item.record);
            QToolTip::showText(help->globalPos(), tip, this);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QKCalendarGridView::event(event);
}

void QKMultidayView::dragMoveEvent(QDragMoveEvent* event)
{
    // The preview is dropped first and rebuilt only for an event that passes validation, so no old
    // rectangle stays behind over a place that refuses the drop.
    _ghost = {};
    platform::DragOperations operation = platform::DragOperationNone;
    if (_delegate && carriesContacts(*event->mimeData()) && segmentAt(event->position()) >= 0) {
        // Over an occurrence contacts go to it: no meeting to preview.
        operation = platform::DragOperationCopy;
    } else if (_delegate) {
        const bool allDay = isInAllDayArea(event->position());
        const QDateTime start = snappedDateAtPoint(event->position(), allDay);
        const QKCalendarDropValidation validation
            = _delegate->multidayViewPreValidateDrop(this, *event->mimeData(), start, allDay);
        if (const auto activity = qkRecordCast<QKCalendarActivity>(validation.event)) {
            operation = validation.operation;
            // The dragged event keeps its length from the new start. In the all-day strip the
            // length is counted in dates with a minimum of one, so an event from 09:00 to 10:00
            // previews as one day.
            const QDateTime end = activity->endDate().isValid() && activity->startDate().isValid()
                ? (allDay ? start.addDays(
                       std::max<qint64>(1, activity->startDate().date().daysTo(activity->endDate().date())))
                          : start.addSecs(activity->startDate().secsTo(activity->endDate())))
                : QDateTime();
            _ghostColor = QColor();
            _ghost = ghostFrame(start, end, allDay);
        }
    }
    platform::answerDragEvent(*event, operation);
    update();
}

void QKMultidayView::dragLeaveEvent(QDragLeaveEvent* event)
{
    _ghost = {};
    update();
}

// Contacts dropped on an item go to that item. Otherwise the drop is validated again at its final
// position, then finalized by the delegate, and only after both succeed is it answered with an
// operation and shown.
void QKMultidayView::dropEvent(QDropEvent* event)
{
    _ghost = {};
    update();
    if (!_delegate) {
        event->ignore();
        return;
    }
    if (const int segment = carriesContacts(*event->mimeData()) ? segmentAt(event->position()) : -1;
        segment >= 0) {
        const Item& item = items()[_segments[segment].entry];
        const bool added = item.isTask
            ? _delegate->multidayViewWritePasteboardToTask(this, *event->mimeData(), item.record)
            : _delegate->multidayViewWritePasteboardToEvent(this, *event->mimeData(), item.record);
        if (added)
            platform::answerDragEvent(*event, platform::DragOperationCopy);
        else
            event->ignore();
        return;
    }
    const bool allDay = isInAllDayArea(event->position());
    const QDateTime start = snappedDateAtPoint(event->position(), allDay);
    const QKCalendarDropValidation validation
        = _delegate->multidayViewPreValidateDrop(this, *event->mimeData(), start, allDay);
    if (!validation.event || validation.operation == platform::DragOperationNone) {
        event->ignore();
        return;
    }
    if (!_delegate->multidayViewFinalizeDropOfEvent(this, validation.event, start, validation.isNew)) {
        event->ignore();
        return;
    }
    platform::answerDragEvent(*event, validation.operation);
    const auto activity = qkRecordCast<QKCalendarActivity>(validation.event);
    if (!activity)
        return;
    const qsizetype existing = indexOfRecord(activity, false);
    const QDateTime end = activity->endDate().isValid()
        ? start.addSecs(activity->startDate().secsTo(activity->endDate()))
        : QDateTime();
    // An event already in the view is shifted in place. A new one, or one that was not shown
    // before, is appended, which avoids a reload.
    if (!validation.isNew && existing >= 0) {
        showChange(existing, start, end);
    } else {
        const auto shown = qkRecordCast<QKCalendarActivity>(activity->copy());
        shown->setStartDate(start);
        if (end.isValid())
            shown->setEndDate(end);
        items().append({ shown, false, start });
        itemsDidChange();
    }
}

// These hours only choose the background colour. The end is exclusive, so 8 and 18 colour the rows
// from 8 to 17, and a start at or after the end leaves no working hours.
void QKMultidayView::setDayStartHour(int startHour, int endHour)
{
    _dayStartHour = std::clamp(startHour, 0, 24);
    _dayEndHour = std::clamp(endHour, 0, 24);
    update();
}

void QKMultidayView::setDragIncrementInMinutes(int minutes)
{
    _dragIncrement = std::max(1, minutes);
}

void QKMultidayView::setSelectedDateColor(const QColor& color)
{
    _selectedDateColor = color;
    update();
}

void QKMultidayView::setTodaysColor(const QColor& color)
{
    _todaysColor = color;
    update();
}

void QKMultidayView::setDowntimeColor(const QColor& color)
{
    _downtimeColor = color;
    update();
}

void QKMultidayView::setUptimeColor(const QColor& color)
{
    _uptimeColor = color;
    update();
}

void QKMultidayView::setCurrentTimeColor(const QColor& color)
{
    _currentTimeColor = color;
    update();
}

// The column width follows the view's width, so the stored segment frames must be computed again.
void QKMultidayView::resizeEvent(QResizeEvent* event)
{
    QKCalendarGridView::resizeEvent(event);
    layOut();
}

void QKMultidayView::paintEvent(QPaintEvent* event)
{
    refreshProcessZone();
    QPainter painter(this);
    const bool printing = isBeingPrinted(&painter);
    const double gutter = timeGutterWidth();
    const double top = timeAreaTop();
    const double hour = hourHeight();
    const double cw = columnWidth();
    const QDate today = QDate::currentDate();
    const QDate selected
        = selectedDate().isValid() ? selectedDate().toTimeZone(processZone()).date() : QDate();
    painter.fillRect(rect(), palette().base());

    // Hours: working hours, today and the selected day, the missing hours of a DST gap.
    painter.save();
    // Rows scrolled above the time area would otherwise paint over the titles and the all-day
    // strip.
    painter.setClipRect(QRectF(0, top, width(), height() - top));
    for (int c = 0; c < _numberOfDays; ++c) {
        const double x = gutter + c * cw;
        const QDate day = _dayStarts[c].toTimeZone(processZone()).date();
        // Qt counts Monday as 1 and Sunday as 7. The formula turns this into Sunday 1, Monday 2
        // and so on to Saturday 7, the numbering in which the business days are looked up.
        const bool business = businessDays().contains(day.dayOfWeek() % 7 + 1);
        for (int h = 0; h < 24; ++h) {
            const bool working = business && h >= _dayStartHour && h < _dayEndHour;
            painter.fillRect(
                QRectF(x, top - _scrollY + h * hour, cw, hour), working ? _uptimeColor : _downtimeColor);
        }
        const QRectF column(x, top - _scrollY, cw, 24 * hour);
        // When today is also the selected day, the colour for today wins.
        if (day == today)
            painter.fillRect(column, _todaysColor);
        else if (day == selected)
            painter.fillRect(column, _selectedDateColor);
        for (int h : _layout->missingHours(c))
            painter.fillRect(
                QRectF(x, top - _scrollY + h * hour, cw, hour), QBrush(gridColor(), Qt::BDiagPattern));
    }
    painter.setPen(QPen(gridColor(), 0));
    // There are 25 lines, the last one closing the day, but only 24 labels. The pen is switched
    // for the label text and back again for the next line.
    for (int h = 0; h <= 24; ++h) {
        const double y = top - _scrollY + h * hour;
        painter.drawLine(QPointF(gutter, y), QPointF(width(), y));
        if (h < 24) {
            painter.setPen(palette().text().color());
            painter.drawText(
                QRectF(0, y, gutter - 4, 14), Qt::AlignRight | Qt::AlignTop, QStringLiteral("%1:00").arg(h));
            painter.setPen(QPen(gridColor(), 0));
        }
    }
    // Ends the clipping to the hours, because the column lines drawn next start higher up, at the
    // bottom of the titles.
    painter.restore();
    painter.setPen(QPen(gridColor(), 0));
    for (int c = 0; c <= _numberOfDays; ++c)
        painter.drawLine(QPointF(gutter + c * cw, headerHeight()), QPointF(gutter + c * cw, height()));
    painter.drawLine(QPointF(0, top), QPointF(width(), top));

    // Column titles.
    if (!_headerViewHidden) {
        for (int c = 0; c < _numberOfDays; ++c) {
            const QRectF cell(gutter + c * cw, 0, cw, headerHeight());
            const QDate day = _dayStarts[c].toTimeZone(processZone()).date();
            if (_headerCell) {
                _headerCell(painter, cell, c, day == selected);
            } else {
                painter.setPen(palette().text().color());
                painter.drawText(cell, Qt::AlignCenter, QLocale().toString(day, QStringLiteral("ddd d")));
            }
        }
    }

    paintEvents(painter, printing);

    if (_showsCurrentTime && !printing) {
        const QDateTime now = QDateTime::currentDateTime();
        for (int c = 0; c < _numberOfDays; ++c) {
            // Instants are compared, so the right column is found on days of 23 or 25 hours too.
            // The last column compares against the closing midnight.
            if (now >= _dayStarts[c] && now < _dayStarts[c + 1]) {
                const double y = top - _scrollY + _layout->yForDate(now, c);
                // No clip is active here, so a line scrolled above the time area has to be skipped
                // explicitly.
                if (y >= top) {
                    painter.setPen(QPen(_currentTimeColor, 1));
                    painter.drawLine(QPointF(gutter + c * cw, y), QPointF(gutter + (c + 1) * cw, y));
                }
            }
        }
    }
    // Drawn last and partly transparent, so the preview lies over the events while they stay
    // readable.
    if (!_ghost.isEmpty()) {
        QColor color = _ghostColor.isValid() ? _ghostColor : QColor(60, 110, 200);
        color.setAlphaF(0.4f);
        painter.fillRect(_ghost, color);
    }
}

// Draws the segments in list order, later ones on top; segmentAt depends on this order.
void QKMultidayView::paintEvents(QPainter& painter, bool printing)
{
    const double top = timeAreaTop();
    QKCalendarGridPainter cells(
        painter, eventCellFont(), showSymbolsMask(), drawsLocationsOfEvents(), printing);
    painter.save();
    painter.setClipRect(QRectF(timeGutterWidth(), headerHeight(), width(), height()));
    for (const auto& segment : _segments) {
        const Item& item = items()[segment.entry];
        QRectF frame = viewFrame(segment);
        // Timed segments scrolled wholly above the time area are skipped.
        if (!segment.allDay && frame.bottom() < top)
            continue;
        painter.save();
        // Timed segments are clipped to the hours so that they slide under the all-day strip. The
        // inner restore brings back the wider clip that all-day segments need.
        if (!segment.allDay)
            painter.setClipRect(QRectF(timeGutterWidth(), top, width(), height() - top));
        cells.drawActivity(*item.record, item.isTask, frame, item.selected, segment.continuesBefore,
            segment.continuesAfter, item.isTask ? checkBoxRect(frame) : QRectF());
        painter.restore();
    }
    // The overflow marks come after the segments so that none covers them, and they are clipped
    // because they scroll with the hours.
    painter.setClipRect(QRectF(timeGutterWidth(), top, width(), height() - top));
    for (const auto& mark : overflowMarks())
        cells.drawOverflowMark(mark.first, mark.second);
    painter.restore();
}
