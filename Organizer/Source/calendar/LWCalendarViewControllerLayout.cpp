// The calendar tab's geometry: the split views, the sidebar, the tasks pane,
// the mini months and zoom.
#include "Organizer/Source/calendar/LWCalendarViewController.h"

#include "platform/appkit/SplitView.h"

#include <QWidget>

bool LWCalendarViewController::isAuxiliaryViewHidden() const
{
    return _auxiliaryViewHidden;
}
void LWCalendarViewController::collapsePane(QWidget* pane, bool first, bool hidden, double* remembered)
{
    // The split view that holds the pane now, whatever the view type (the
    // journal view has none of its own).
    auto* split = pane ? dynamic_cast<platform::SplitView*>(pane->parentWidget()) : nullptr;
    if (!split)
        return;
    std::vector<double> lengths = split->subviewLengths();
    const size_t index = first ? 0 : lengths.size() - 1;
    if (hidden && lengths[index] > 0) {
        *remembered = lengths[index];
        lengths[1] += lengths[index];
        lengths[index] = 0;
    } else if (!hidden && lengths[index] == 0) {
        const double width = *remembered > 0 ? *remembered : 180;
        lengths[index] = width;
        lengths[1] = std::max(0.0, lengths[1] - width);
    }
    split->setSubviewLengths(lengths);
    pane->setVisible(!hidden);
}

void LWCalendarViewController::setAuxiliaryViewHidden(bool hidden)
{
    _auxiliaryViewHidden = hidden;
    collapsePane(_calendarsTableSuperview, true, hidden, &_originalCalendarViewWidth);
}
bool LWCalendarViewController::resizeSubviewsWithOldSize(platform::SplitView*, QSize)
{
    return false;
}
double LWCalendarViewController::constrainMinCoordinate(platform::SplitView*, double proposed, int)
{
    return proposed;
}
double LWCalendarViewController::constrainMaxCoordinate(platform::SplitView*, double proposed, int)
{
    return proposed;
}
void LWCalendarViewController::splitViewDidResizeSubviews(platform::SplitView*)
{
}
void LWCalendarViewController::splitViewDidEndDrag(platform::SplitView*)
{
}
void LWCalendarViewController::miniCalendarMatrixFrameDidChange()
{
}
void LWCalendarViewController::yearMatrixFrameDidChange()
{
}
double LWCalendarViewController::calendarTableWidth() const
{
    return _calendarTableWidth;
}
double LWCalendarViewController::eventColumnWidth() const
{
    return _eventColumnWidth;
}
void LWCalendarViewController::setCalendarTableWidth(double tableWidth, double eventColumnWidth)
{
    _calendarTableWidth = tableWidth;
    _eventColumnWidth = eventColumnWidth;
}
void LWCalendarViewController::setCalendarTableWidth(double tableWidth)
{
    _calendarTableWidth = tableWidth;
}
bool LWCalendarViewController::isTaskViewHidden() const
{
    return _taskViewHidden;
}
void LWCalendarViewController::setTaskViewHidden(bool hidden)
{
    _taskViewHidden = hidden;
    collapsePane(_tasksTableSuperview, false, hidden, &_originalTaskViewWidth);
}
bool LWCalendarViewController::isMiniCalendarMatrixHidden() const
{
    return _numberOfMiniCalendars == 0;
}
void LWCalendarViewController::setMiniCalendarMatrixHidden(bool hidden)
{
    _numberOfMiniCalendars = hidden ? 0 : 1;
}
qint32 LWCalendarViewController::numberOfMiniCalendarsInMatrix() const
{
    return _numberOfMiniCalendars;
}
void LWCalendarViewController::setNumberOfMiniCalendarsInMatrix(qint32 count)
{
    _numberOfMiniCalendars = count;
}
float LWCalendarViewController::dayViewHeight() const
{
    return _dayViewHeight;
}
void LWCalendarViewController::setDayViewHeight(float height)
{
    _dayViewHeight = height;
}
bool LWCalendarViewController::dayViewTableViewVisible() const
{
    return _dayViewTableVisible;
}
void LWCalendarViewController::setDayViewTableViewVisible(bool visible)
{
    _dayViewTableVisible = visible;
}
void LWCalendarViewController::zoomSliderChanged(QSlider*)
{
}
void LWCalendarViewController::setShowingAsMuchAsPossible(bool show)
{
    _yearViewShowAsMuchAsPossible = show;
}
double LWCalendarViewController::multidayViewZoomFactor() const
{
    return _multidayViewZoomFactor;
}
void LWCalendarViewController::setMultidayViewZoomFactor(double factor)
{
    _multidayViewZoomFactor = factor;
}
QRectF LWCalendarViewController::scrollRectOfWeekView() const
{
    return _weekScrollRect;
}
void LWCalendarViewController::setScrollRectOfWeekView(const QRectF& rect)
{
    _weekScrollRect = rect;
}
QRectF LWCalendarViewController::scrollRectOfDayView() const
{
    return _dayScrollRect;
}
void LWCalendarViewController::setScrollRectOfDayView(const QRectF& rect)
{
    _dayScrollRect = rect;
}
std::optional<LWSuperMonthViewPlace> LWCalendarViewController::superMonthViewPlace() const
{
    if (_monthViewSMVWeekLength == 0)
        return std::nullopt;
    return LWSuperMonthViewPlace { _monthViewSMVDateOrigin, _monthViewSMVWeekLength,
        _monthViewSMVInScrollView, _monthViewSMVZoomFactor };
}
void LWCalendarViewController::setSuperMonthViewDateOrigin(const LWSuperMonthViewPlace& place)
{
    _monthViewSMVDateOrigin = place.dateOrigin;
    _monthViewSMVWeekLength = place.weekLength;
    _monthViewSMVInScrollView = place.inScrollView;
    _monthViewSMVZoomFactor = place.zoomFactor;
}
