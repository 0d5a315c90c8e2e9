// The calendar tab's geometry: the split views, the sidebar, the tasks pane,
// the mini months and zoom.
#include "Organizer/Source/calendar/LWCalendarViewController.h"

#include "Organizer/Source/calendar/LWMiniCalendarCell.h"
#include "Organizer/Source/calendar/LWMiniCalendarMatrix.h"
#include "Organizer/Source/shell/controls/LWEnhancedSplitView.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMonthView.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMultidayView.h"
#include "platform/appkit/SegmentedControl.h"
#include "platform/appkit/SplitView.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QWidget>

#include <cmath>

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
        const double width = *remembered > 0 ? *remembered : (first ? 199 : 150);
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
bool LWCalendarViewController::resizeSubviewsWithOldSize(platform::SplitView* splitView, QSize oldSize)
{
    if (!splitView)
        return false;
    std::vector<double> lengths = splitView->subviewLengths();
    if (lengths.empty())
        return false;
    if (splitView == static_cast<platform::SplitView*>(_calendarsTableSplitView)) {
        // The outline takes the change; the mini months keep their height.
        const double dh = splitView->height() - oldSize.height();
        lengths[0] = std::max(0.0, lengths[0] + dh);
        splitView->setSubviewLengths(lengths);
        return true;
    }
    if (lengths.size() < 2)
        return false;
    // Only the content pane follows the window.
    const double dw = splitView->width() - oldSize.width();
    lengths[1] = std::max(0.0, lengths[1] + dw);
    splitView->setSubviewLengths(lengths);
    return true;
}
double LWCalendarViewController::constrainMinCoordinate(
    platform::SplitView* splitView, double proposed, int dividerIndex)
{
    // At least one mini month wide; other panes keep 17 points.
    if (dividerIndex == 0 && _calendarsTableSuperview
        && splitView == _calendarsTableSuperview->parentWidget())
        return std::max(proposed, LWMiniCalendarCell::cellSize().width());
    return proposed + 17;
}
double LWCalendarViewController::constrainMaxCoordinate(platform::SplitView*, double proposed, int)
{
    return proposed;
}
void LWCalendarViewController::splitViewDidResizeSubviews(platform::SplitView*)
{
}
void LWCalendarViewController::splitViewDidEndDrag(LWEnhancedSplitView* splitView)
{
    splitViewDidEndDrag(static_cast<platform::SplitView*>(splitView));
}

void LWCalendarViewController::splitViewDidEndDrag(platform::SplitView* splitView)
{
    // The widths a tab keeps are the ones set or dragged, as given.
    if (!splitView || splitView != splitViewOfType(_viewType))
        return;
    const std::vector<double> lengths = splitView->subviewLengths();
    _calendarTableWidth = lengths.at(0);
    if (_viewType <= LWCalendarMonthViewType)
        _eventColumnWidth = lengths.at(1);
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
    platform::SplitView* split = _viewType <= LWCalendarMonthViewType ? splitViewOfType(_viewType) : nullptr;
    if (!split)
        return;
    std::vector<double> lengths = split->subviewLengths();
    lengths.resize(3, 0);
    if (tableWidth + eventColumnWidth > split->width())
        eventColumnWidth = split->width() - tableWidth - 2;
    // The tasks pane takes what the other two give or take: the total stays.
    lengths[2] = (lengths[0] - tableWidth) + lengths[2] + (lengths[1] - eventColumnWidth);
    lengths[0] = tableWidth;
    lengths[1] = eventColumnWidth;
    split->setSubviewLengths(lengths);
}
void LWCalendarViewController::setCalendarTableWidth(double tableWidth)
{
    _calendarTableWidth = tableWidth;
    platform::SplitView* split = _viewType == LWCalendarYearViewType || _viewType == LWCalendarListViewType
        ? splitViewOfType(_viewType)
        : nullptr;
    if (!split)
        return;
    std::vector<double> lengths = split->subviewLengths();
    lengths[1] = lengths[0] - tableWidth + lengths[1];
    lengths[0] = tableWidth;
    split->setSubviewLengths(lengths);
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
    if (!_miniCalendarView)
        return _numberOfMiniCalendars == 0;
    return !_miniCalendarView->parentWidget() || _calendarsTableSplitView->subviewLengths().back() == 0;
}
void LWCalendarViewController::setMiniCalendarMatrixHidden(bool hidden)
{
    if (!_miniCalendarView) {
        _numberOfMiniCalendars = hidden ? 0 : std::max(1, _numberOfMiniCalendars);
        return;
    }
    if (hidden == isMiniCalendarMatrixHidden())
        return;
    std::vector<double> lengths = _calendarsTableSplitView->subviewLengths();
    const double total = std::max(lengths[0] + lengths[1],
        double(_calendarsTableSplitView->height() - _calendarsTableSplitView->dividerThickness()));
    if (hidden) {
        _originalMiniCalendarMatrixHeight = lengths[1];
        lengths = { total, 0 };
    } else {
        if (_originalMiniCalendarMatrixHeight <= 0)
            _originalMiniCalendarMatrixHeight = LWMiniCalendarCell::cellSize().height();
        const double pane = std::min(total, _originalMiniCalendarMatrixHeight);
        lengths = { total - pane, pane };
    }
    _calendarsTableSplitView->setSubviewLengths(lengths);
    _numberOfMiniCalendars = hidden ? 0 : std::max(1, _miniCalendarMatrix->numberOfRows());
}
qint32 LWCalendarViewController::numberOfMiniCalendarsInMatrix() const
{
    if (!_miniCalendarMatrix)
        return _numberOfMiniCalendars;
    return isMiniCalendarMatrixHidden() ? 0 : _miniCalendarMatrix->numberOfRows();
}
void LWCalendarViewController::setNumberOfMiniCalendarsInMatrix(qint32 count)
{
    _numberOfMiniCalendars = std::max(0, count);
    if (!_miniCalendarMatrix)
        return;
    if (count < 1) {
        setMiniCalendarMatrixHidden(true);
        return;
    }
    setMiniCalendarMatrixHidden(false);
    _miniCalendarMatrix->setPrototype(LWMiniCalendarCell());
    _miniCalendarMatrix->renewRows(count);
    refreshMiniCalendarMatrix();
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
double LWCalendarViewController::snappedZoom(double value)
{
    return value > 0.95 && value < 1.05 ? 1.0 : value;
}

double LWCalendarViewController::monthZoom(double value)
{
    return value <= 1 ? value : 2 * value * value;
}

double LWCalendarViewController::snappedMiniMonthsHeight(
    double monthHeight, double matrixHeight, double buttonHeight, int rows)
{
    if (monthHeight > matrixHeight)
        return monthHeight + buttonHeight;
    const double remainder = std::fmod(matrixHeight, monthHeight);
    if (remainder < monthHeight / 2)
        return matrixHeight - remainder + buttonHeight;
    return monthHeight * rows + buttonHeight;
}

void LWCalendarViewController::zoomSliderChanged(QSlider* slider)
{
    if (!slider)
        return;
    const double value = snappedZoom(slider->value() / 100.0);
    if (value == 1.0 && slider->value() != 100) {
        const QSignalBlocker block(slider);
        slider->setValue(100);
    }
    if (slider == _dayViewZoomSlider || slider == _weekViewZoomSlider) {
        setMultidayViewZoomFactor(value);
    } else if (slider == _monthViewZoomSlider) {
        _monthViewSMVZoomFactor = float(value);
        if (_monthScrollView && _monthScrollView->verticalScrollBar()->isVisible()) {
            const double z = monthZoom(value);
            const double height = std::max(double(_monthScrollView->viewport()->height()),
                _monthViewMonthView->titleRegionHeight() + _monthViewMonthView->weekdayRegionHeight()
                    + _monthViewMonthView->numberOfRows() * 70 * z + _monthScrollView->height()
                    - _monthViewOriginalScrollViewHeight);
            _monthViewMonthView->setMinimumHeight(int(height));
            _monthViewMonthView->update();
        }
    }
}
void LWCalendarViewController::setShowingAsMuchAsPossible(bool show)
{
    if (show == _yearViewShowAsMuchAsPossible)
        return;
    _yearViewShowAsMuchAsPossible = show;
    if (_yearViewModeSegmentedControl)
        _yearViewModeSegmentedControl->setSelectedSegment(show ? 1 : 0);
    loadUIForCurrentDay();
    yearMatrixFrameDidChange();
}
double LWCalendarViewController::multidayViewZoomFactor() const
{
    return _multidayViewZoomFactor;
}
void LWCalendarViewController::setMultidayViewZoomFactor(double factor)
{
    _multidayViewZoomFactor = factor;
    if (!_dayView)
        return;
    _dayViewMultidayView->setZoomFactor(factor);
    _weekViewMultidayView->setZoomFactor(factor);
    for (QSlider* slider : { _dayViewZoomSlider, _weekViewZoomSlider }) {
        const QSignalBlocker block(slider);
        slider->setValue(int(std::lround(factor * 100)));
    }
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
