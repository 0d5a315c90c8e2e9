#include "frameworks/QKAppKit/CalendarGrids/QKMultidayView.h"

QKMultidayView::QKMultidayView(QWidget* parent)
    : QKCalendarGridView(parent)
{
}

QKMultidayView::~QKMultidayView() = default;

void QKMultidayView::setStartDate(const QDateTime& date)
{
    _startDate = date;
}
void QKMultidayView::setNumberOfDays(int days)
{
    _numberOfDays = days;
}
QDateTime QKMultidayView::dateForColumn(int column) const
{
    return {};
}
void QKMultidayView::setZoomFactor(double factor)
{
    _zoomFactor = factor;
}
QRectF QKMultidayView::scrollRectOfTimeView() const
{
    return {};
}
void QKMultidayView::setScrollRectOfTimeView(const QRectF& rect)
{
}
void QKMultidayView::scrollHourToVisible(int hour)
{
}
void QKMultidayView::setShowsCurrentTime(bool shows)
{
    _showsCurrentTime = shows;
}
void QKMultidayView::setHeaderViewHidden(bool hidden)
{
    _headerViewHidden = hidden;
}
void QKMultidayView::setHeaderCell(std::function<void(QPainter&, const QRectF&, int, bool)> cell)
{
    _headerCell = std::move(cell);
}
void QKMultidayView::setCornerView(QWidget* cornerView)
{
    _cornerView = cornerView;
}
void QKMultidayView::selectEvents(
    const QKRecordList& events, const QList<QDateTime>& startDates, bool extendingSelection)
{
}
void QKMultidayView::reloadData()
{
}
QRectF QKMultidayView::frameForEvent(const QKRecordRef& event) const
{
    return {};
}
QRectF QKMultidayView::frameForTask(const QKRecordRef& task) const
{
    return {};
}
void QKMultidayView::setDayStartHour(int startHour, int endHour)
{
    _dayStartHour = startHour;
    _dayEndHour = endHour;
}
void QKMultidayView::setDragIncrementInMinutes(int minutes)
{
    _dragIncrement = minutes;
}
void QKMultidayView::setSelectedDateColor(const QColor& color)
{
    _selectedDateColor = color;
}
void QKMultidayView::setTodaysColor(const QColor& color)
{
    _todaysColor = color;
}
void QKMultidayView::setDowntimeColor(const QColor& color)
{
    _downtimeColor = color;
}
void QKMultidayView::setUptimeColor(const QColor& color)
{
    _uptimeColor = color;
}
void QKMultidayView::setCurrentTimeColor(const QColor& color)
{
    _currentTimeColor = color;
}
bool QKMultidayView::showsOccurrence(const QKCalendarActivity& occurrence, bool isTask) const
{
    return false;
}
QKRecordList QKMultidayView::occurrencesOfRecordShown(const QKCalendarActivityRef& record, bool isTask) const
{
    return {};
}
void QKMultidayView::itemsDidChange()
{
    update();
}
void QKMultidayView::paintEvent(QPaintEvent* event)
{
}
