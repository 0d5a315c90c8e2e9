// The calendar tab's geometry: the split views, the sidebar, the tasks pane,
// the mini months and zoom.
#include "Organizer/Source/calendar/LWCalendarViewController.h"

#include "Organizer/Source/calendar/LWMiniCalendarCell.h"
#include "Organizer/Source/calendar/LWMiniCalendarMatrix.h"
#include "Organizer/Source/shell/controls/LWEnhancedSplitView.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMonthView.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMultidayView.h"
#include "frameworks/QKAppKit/QKTransparentPopUpButton.h"
#include "platform/appkit/SegmentedControl.h"
#include "platform/appkit/SplitView.h"
#include "platform/foundation/RunLoop.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QWidget>

#include <cmath>

namespace {

// Room kept beside the side panes.
constexpr double calendarLayoutSideMargin = 17;
// The sidebar split's divider while the mini months show.
constexpr int calendarLayoutMiniMonthsDivider = 10;
// Animations last this long with Shift held; the waits run after them.
constexpr double calendarLayoutSlowAnimation = 1.0;
// Both waits are added to the length of the animation. A snap with Shift held therefore runs the
// event loop for 1.0 + 0.5 = 1.5 seconds.
constexpr double calendarLayoutSnapWait = 0.5;
constexpr double calendarLayoutMiniMonthsWait = 0.2;

// What the window's own layout needs (toolbars, tab bar): a minimum set for
// the panes never goes below it.
QSize calendarLayoutMinimumOfWindow(const QWidget* window)
{
    // A window without a layout gives zero in both directions, so the panes alone decide its
    // minimum.
    return window->layout() ? window->layout()->totalMinimumSize() : QSize(0, 0);
}

} // namespace

bool LWCalendarViewController::isAuxiliaryViewHidden() const
{
    return _auxiliaryViewHidden;
}
// Hides or shows a side pane by trading its width with the content pane at index 1, so the total
// normally stays. With 200, 600 and 150, hiding the first pane gives 0, 800 and 150 and remembers
// 200; showing it again restores the three widths.
void LWCalendarViewController::collapsePane(QWidget* pane, bool first, bool hidden, double* remembered)
{
    // The split view that holds the pane now, whatever the view type (the
    // journal view has none of its own).
    auto* split = pane ? dynamic_cast<platform::SplitView*>(pane->parentWidget()) : nullptr;
    if (!split)
        return;
    std::vector<double> lengths = split->subviewLengths();
    // The sidebar is the first pane of its split view and the tasks pane the last.
    const size_t index = first ? 0 : lengths.size() - 1;
    // A pane that is already closed does not pass this test, so a second call to hide it cannot
    // overwrite the remembered width with 0.
    if (hidden && lengths[index] > 0) {
        *remembered = lengths[index];
        lengths[1] += lengths[index];
        lengths[index] = 0;
    } else if (!hidden && lengths[index] == 0) {
        // Nothing is remembered until the pane has been hidden once with a width; until then the
        // sidebar opens at 199 and the tasks pane at 150.
        const double width = *remembered > 0 ? *remembered : (first ? 199 : 150);
        lengths[index] = width;
        lengths[1] = std::max(0.0, lengths[1] - width);
    }
    split->setSubviewLengths(lengths);
    // Set even when no width changed, so that the pane's visibility agrees with the request.
    pane->setVisible(!hidden);
}

void LWCalendarViewController::setAuxiliaryViewHidden(bool hidden)
{
    // Stored before the panes are touched, so the request is kept even when collapsePane finds no
    // split view.
    _auxiliaryViewHidden = hidden;
    collapsePane(_calendarsTableSuperview, true, hidden, &_originalCalendarViewWidth);
}
// Gives the whole change in size to one pane and returns true once it has set the lengths; false
// means it has set none. With 200, 600 and 150 and two dividers of 1, the panes are laid out for
// 952. A new width of 1052 leaves a change of 100, and the content pane becomes 700.
bool LWCalendarViewController::resizeSubviewsWithOldSize(platform::SplitView* splitView, QSize)
{
    if (!splitView)
        return false;
    std::vector<double> lengths = splitView->subviewLengths();
    if (lengths.empty())
        return false;
    // The change is measured against the panes as laid out: a split view shown
    // for the first time reports no old size.
    double laidOut = splitView->dividerThickness() * double(lengths.size() - 1);
    for (double length : lengths)
        laidOut += length;
    // A vertical split view has its panes side by side, so its width counts; otherwise its height
    // does.
    const double change = (splitView->isVertical() ? splitView->width() : splitView->height()) - laidOut;
    if (splitView == static_cast<platform::SplitView*>(_calendarsTableSplitView)) {
        // The outline takes the change; the mini months keep their height.
        lengths[0] = std::max(0.0, lengths[0] + change);
        splitView->setSubviewLengths(lengths);
        return true;
    }
    if (lengths.size() < 2)
        return false;
    // Only the content pane follows the window.
    lengths[1] = std::max(0.0, lengths[1] + change);
    splitView->setSubviewLengths(lengths);
    // The shown view's window cannot get narrower than its side panes.
    if (QWidget* window = splitView->window(); window && window->isVisible() && splitView->isVisible()) {
        const double sides = lengths[0] + (lengths.size() > 2 ? lengths[2] : 0.0);
        window->setMinimumWidth(std::max(
            int(std::ceil(sides + calendarLayoutSideMargin)), calendarLayoutMinimumOfWindow(window).width()));
    }
    return true;
}
double LWCalendarViewController::constrainMinCoordinate(
    platform::SplitView* splitView, double proposed, int dividerIndex)
{
    // At least one mini month wide; other panes keep 17 points.
    if (dividerIndex == 0 && _calendarsTableSuperview
        && splitView == _calendarsTableSuperview->parentWidget())
        return std::max(proposed, LWMiniCalendarCell::cellSize().width());
    // A proposed minimum of 0 becomes 17, and one of 300 becomes 317.
    return proposed + 17;
}
double LWCalendarViewController::constrainMaxCoordinate(platform::SplitView*, double proposed, int)
{
    return proposed;
}
// Brings everything that depends on pane sizes in line after a resize: the window's minimum height
// for the sidebar's own split view, the switcher bars for the others, and in both cases the
// calendar controls.
void LWCalendarViewController::splitViewDidResizeSubviews(platform::SplitView* splitView)
{
    if (!splitView || !_listViewCalendarSegmentedControl)
        return;
    if (splitView == static_cast<platform::SplitView*>(_calendarsTableSplitView)) {
        // The window keeps room for the mini months below whatever it shows
        // around the sidebar (the outline's header, the bottom bar, toolbars).
        QWidget* window = splitView->window();
        if (_viewType != LWCalendarWeekViewType && window && window->isVisible() && splitView->isVisible()) {
            const std::vector<double> lengths = splitView->subviewLengths();
            // Everything in the window outside this split view. In a window of 800 with a split
            // view of 600 that is 200; with mini months of 180 and a divider of 10, the window may
            // not get lower than 390.
            const double around = window->height() - splitView->height();
            window->setMinimumHeight(
                std::max(int(std::ceil(lengths.back() + splitView->dividerThickness() + around)),
                    calendarLayoutMinimumOfWindow(window).height()));
        }
    } else {
        for (qint32 type : { LWCalendarDayViewType, LWCalendarWeekViewType, LWCalendarMonthViewType })
            if (splitView == splitViewOfType(type))
                layOutSwitcherBar(type);
        for (const auto& [split, bar] : { std::pair { _yearSplitView, _yearViewSwitcherSuperview },
                 std::pair { _listSplitView, _listViewSwitcherSuperview } })
            if (splitView == split && split->subviews().size() > 1) {
                // The bar follows the content pane sideways and keeps its own vertical place and
                // height.
                const QRect content = split->subviews()[1]->geometry();
                bar->setGeometry(content.x(), bar->y(), content.width(), bar->height());
                // The year's title takes the bar's room right of its mode control.
                if (bar == _yearViewSwitcherSuperview && _yearViewTimeTxt && _yearViewModeSegmentedControl) {
                    // QRect's right edge is x + width - 1, so the 1 gives the first free point and
                    // the 8 a gap before the title.
                    const int left = _yearViewModeSegmentedControl->geometry().right() + 1 + 8;
                    // The title ends 4 points before the bar does. In a bar too narrow for it the
                    // width becomes 0 rather than negative.
                    _yearViewTimeTxt->setGeometry(
                        left, 0, std::max(0, bar->width() - 4 - left), bar->height());
                }
            }
    }
    // A calendar control that would reach past its sidebar is hidden.
    const std::pair<platform::SplitView*, platform::SegmentedControl*> controls[]
        = { { _daySplitView, _dayViewCalendarSegmentedControl },
              { _weekSplitView, _weekViewCalendarSegmentedControl },
              { _monthSplitView, _monthViewCalendarSegmentedControl },
              { _yearSplitView, _yearViewCalendarSegmentedControl },
              { _listSplitView, _listViewCalendarSegmentedControl } };
    // A control at x 8 with a width of 100 needs a sidebar of at least 108. With a collapsed
    // sidebar, whose length is 0, it is hidden.
    for (const auto& [split, control] : controls)
        if (split && control && !split->subviews().empty())
            control->setVisible(control->x() + control->width() <= split->subviewLengths().front());
}

// Places the controls above the panes of the day, week or month view. The type must be one of
// these three, because it is used as an index into the table below.
void LWCalendarViewController::layOutSwitcherBar(qint32 type)
{
    struct Bar {
        QWidget* bar;
        QWidget* timeZone;
        QWidget* anchor;
        QSlider* zoom;
        QAbstractButton* addTask;
        QAbstractButton* showHideTasks;
        QLabel* title;
    };
    // The rows must stand in the order day, week, month to match the index taken from the type.
    const Bar bars[] = {
        { _dayViewSwitcherSuperview, _dayViewTimeZonePopUp, _dayViewEventSegmentedControl, _dayViewZoomSlider,
            _dayViewAddTaskButton, _dayViewShowHideTasksButton, _dayViewTimeTxt },
        { _weekViewSwitcherSuperview, _weekViewTimeZonePopUp, _weekViewEventSegmentedControl,
            _weekViewZoomSlider, _weekViewAddTaskButton, _weekViewShowHideTasksButton, _weekViewTimeTxt },
        { _monthViewSwitcherSuperview, _monthViewTimeZonePopUp, _monthViewNumberOfWeeksButton,
            _monthViewZoomSlider, _monthViewAddTaskButton, _monthViewShowHideTasksButton, _monthViewTimeTxt },
    };
    const Bar& bar = bars[type - LWCalendarDayViewType];
    platform::SplitView* split = splitViewOfType(type);
    // The layout needs all three panes: sidebar, content and tasks.
    if (!split || split->subviews().size() < 3 || !bar.bar || !bar.zoom || !bar.showHideTasks)
        return;
    const QRect content = split->subviews()[1]->geometry();
    const QRect tasks = split->subviews()[2]->geometry();
    bar.bar->setGeometry(content.x(), bar.bar->y(), content.width(), bar.bar->height());
    // The time-zone pop-up while it shows (the theme decides), else the control before it.
    const QWidget* anchor = bar.timeZone && !bar.timeZone->isHidden() ? bar.timeZone : bar.anchor;
    const int anchorEnd = anchor->x() + anchor->width();
    QWidget* zoomBox = bar.zoom->parentWidget();
    // The zoom box is centred in the bar but never starts left of the anchor's end. In a bar of
    // 800 a box of 200 goes to 300; if the anchor ends at 340, it goes to 340.
    const int centred = int(std::floor(bar.bar->width() / 2.0 - zoomBox->width() / 2.0));
    zoomBox->move(std::max(centred, anchorEnd), 0);
    // The tasks toggle stays at the right end; the add-task button goes with the tasks pane.
    bar.showHideTasks->move(split->width() - bar.showHideTasks->width() - 4, bar.showHideTasks->y());
    if (bar.title) {
        // A hidden zoom box (a month not in a scroll view) leaves its room to the title.
        const int left = (zoomBox->isHidden() ? anchorEnd : zoomBox->x() + zoomBox->width()) + 8;
        // The toggle is placed in the split view's coordinates and the title in the bar's, so the
        // bar's x is taken off before the two are compared. The title stops 4 points short of
        // whichever comes first, the bar's end or the toggle.
        const int right = std::min(bar.bar->width(), bar.showHideTasks->x() - bar.bar->x()) - 4;
        bar.title->setGeometry(left, 0, std::max(0, right - left), bar.bar->height());
    }
    // Keeps the toggle on top of siblings that reach under it, so that it can still be clicked.
    bar.showHideTasks->raise();
    bar.addTask->move(tasks.x(), bar.addTask->y());
    // Both buttons have been moved by now, so the test sees their final places. The add-task
    // button gives way where the two would overlap.
    bar.addTask->setVisible(!bar.addTask->geometry().intersects(bar.showHideTasks->geometry()));
}

void LWCalendarViewController::splitViewDidEndDrag(LWEnhancedSplitView* splitView)
{
    // The cast picks the overload for the base class. Without it the call would choose this method
    // again and never end.
    splitViewDidEndDrag(static_cast<platform::SplitView*>(splitView));
}

void LWCalendarViewController::splitViewDidEndDrag(platform::SplitView* splitView)
{
    if (!splitView)
        return;
    if (splitView == static_cast<platform::SplitView*>(_calendarsTableSplitView)) {
        // A drag that closed the mini months leaves them closed; any other is rounded to whole
        // months.
        if (!isMiniCalendarMatrixHidden())
            snapMiniMonths();
        return;
    }
    // The widths a tab keeps are the ones set or dragged, as given.
    if (splitView != splitViewOfType(_viewType))
        return;
    const std::vector<double> lengths = splitView->subviewLengths();
    _calendarTableWidth = lengths.at(0);
    // The types up to the month view have a tasks pane, which makes the middle width worth
    // keeping. In the others the content takes whatever is left.
    if (_viewType <= LWCalendarMonthViewType)
        _eventColumnWidth = lengths.at(1);
}

// The button's maximum height serves as the height of the strip, and without the button there is
// no strip. Every conversion between pane height and months has to take this part off or add it.
double LWCalendarViewController::miniCalendarStripHeight() const
{
    return _miniCalendarMatrixGoUpButton ? _miniCalendarMatrixGoUpButton->maximumHeight() : 0;
}

// Sets the two panes of the sidebar, animated or at once. An animated call runs the event loop
// while it waits and returns false when the tab or its split view went away meanwhile. A caller
// that gets false must not touch any member afterwards.
bool LWCalendarViewController::setSidebarPaneHeights(
    double outline, double miniMonths, bool animate, double extraWait)
{
    // Held in a local, since the member cannot be read any more once the controller is gone.
    QPointer<platform::SplitView> split = _calendarsTableSplitView;
    if (!animate) {
        split->setSubviewLengths({ outline, miniMonths });
        return true;
    }
    const double duration = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier)
        ? calendarLayoutSlowAnimation
        : platform::SplitView::defaultAnimationDuration;
    split->animateSubviewLengths({ outline, miniMonths }, duration);
    // Other events go on meanwhile, and may close the tab: then nothing more is done.
    const QPointer<LWCalendarViewController> self(this);
    platform::runUntil(duration + extraWait);
    // If the animation is still going after the first wait, it gets at most its own duration once
    // more. The wait ends early when the animation stops or the split view goes.
    if (split && split->isAnimating())
        platform::runUntil([split] { return !split || !split->isAnimating(); }, duration);
    return self && split;
}

// Rounds the mini month pane to whole months and renews the rows to match. With months of 150, a
// strip of 20 and a pane of 400, the matrix has 380 and the rounding gives 470. In a sidebar of
// 450 with a divider of 10 only 440 are free, so one month is dropped and 320 remain. False means
// the tab went away during the animation.
bool LWCalendarViewController::snapMiniMonths()
{
    platform::SplitView* split = _calendarsTableSplitView;
    const double month = LWMiniCalendarCell::cellSize().height();
    const double strip = miniCalendarStripHeight();
    const double matrix = std::max(0.0, split->subviewLengths().back() - strip);
    // Counts a month that is partly in view as a row, and gives at least one.
    const int rows = std::max(1, int(std::ceil(matrix / month)));
    double pane = snappedMiniMonthsHeight(month, matrix, strip, rows);
    // A month that would not fit in the sidebar is dropped rather than cut.
    while (pane - month >= month + strip && pane > split->height() - split->dividerThickness())
        pane -= month;
    QWidget* window = split->window();
    // The outline above gets all the height that the pane and the divider leave.
    if (!setSidebarPaneHeights(split->height() - pane - split->dividerThickness(), pane,
            window && window->isVisible() && split->isVisible(), calendarLayoutSnapWait))
        return false;
    fitMiniCalendarRows();
    // Taken from the matrix and not from the rows counted above, since the loop may have dropped
    // months.
    _numberOfMiniCalendars = _miniCalendarMatrix->numberOfRows();
    showMiniMonthsStateInCalendarSegments();
    return true;
}

// Makes the number of rows follow the height of the pane. With months of 150, a matrix of 300.6 is
// cut to 300 and gives 2 rows, while 301 gives 3, the last one mostly out of sight.
void LWCalendarViewController::fitMiniCalendarRows()
{
    if (!_miniCalendarMatrix || !_calendarsTableSplitView)
        return;
    // Truncated to whole points, rounded up to whole months.
    const qint64 matrix = qint64(
        std::max(0.0, _calendarsTableSplitView->subviewLengths().back() - miniCalendarStripHeight()));
    const qint64 month = qint64(LWMiniCalendarCell::cellSize().height());
    const int rows = int(matrix / month + (matrix % month ? 1 : 0));
    // A closed pane gives 0 rows and keeps the old matrix for the next time it opens. An unchanged
    // count is left alone, so a frame change that does not alter it renews nothing.
    if (rows < 1 || rows == _miniCalendarMatrix->numberOfRows())
        return;
    _miniCalendarMatrix->renewRows(rows);
    refreshMiniCalendarMatrix();
}

// Only segment 2 shows a state. Segments 0 and 1 are cleared each time, so they never stay lit
// after a click.
void LWCalendarViewController::showMiniMonthsStateInCalendarSegments()
{
    const bool shown = !isMiniCalendarMatrixHidden();
    for (platform::SegmentedControl* control : { _dayViewCalendarSegmentedControl,
             _weekViewCalendarSegmentedControl, _monthViewCalendarSegmentedControl,
             _yearViewCalendarSegmentedControl, _listViewCalendarSegmentedControl }) {
        if (!control)
            continue;
        control->setSelected(false, 0);
        control->setSelected(false, 1);
        control->setSelected(shown, 2);
    }
}

void LWCalendarViewController::showEventAndTaskStateInSegments()
{
    for (platform::SegmentedControl* control :
        { _dayViewEventSegmentedControl, _weekViewEventSegmentedControl, _monthViewEventSegmentedControl,
            _listViewEventSegmentedControl }) {
        if (!control)
            continue;
        for (int segment = 0; segment < control->segmentCount(); ++segment) {
            const int tag = control->tagForSegment(segment);
            // Goes by the tag and not by the position, so the segments may stand in any order: tag
            // 1 follows the events, tag 2 the tasks, and others stay unselected.
            control->setSelected(tag == 1 ? _showEvents : tag == 2 ? _showTasks : false, segment);
        }
    }
}

void LWCalendarViewController::miniCalendarMatrixFrameDidChange()
{
    fitMiniCalendarRows();
}
void LWCalendarViewController::yearMatrixFrameDidChange()
{
}
// The widths saved with the tab are those on the screen, whatever laid them
// out (the window's size, a collapse, a restore); a tab not shown keeps the
// ones set or dragged.
double LWCalendarViewController::calendarTableWidth() const
{
    const platform::SplitView* split = splitViewOfType(_viewType);
    // A collapsed sidebar gives 0 here, because collapsePane takes its length down to that.
    if (split && split->isVisible() && !split->subviewLengths().empty())
        return split->subviewLengths().front();
    return _calendarTableWidth;
}
double LWCalendarViewController::eventColumnWidth() const
{
    const platform::SplitView* split
        = _viewType <= LWCalendarMonthViewType ? splitViewOfType(_viewType) : nullptr;
    // The middle pane is an events column only where a tasks pane follows it, hence the test for
    // more than two.
    if (split && split->isVisible() && split->subviewLengths().size() > 2)
        return split->subviewLengths().at(1);
    return _eventColumnWidth;
}
// For the day, week and month views. The two widths are kept as given before anything else, so
// they are not lost when there is no split view to apply them to, nor changed by the limit below.
void LWCalendarViewController::setCalendarTableWidth(double tableWidth, double eventColumnWidth)
{
    _calendarTableWidth = tableWidth;
    _eventColumnWidth = eventColumnWidth;
    platform::SplitView* split = _viewType <= LWCalendarMonthViewType ? splitViewOfType(_viewType) : nullptr;
    if (!split)
        return;
    std::vector<double> lengths = split->subviewLengths();
    // A pane that is not there counts as 0, so the three indexes below are valid.
    lengths.resize(3, 0);
    // In a split view of 900, a sidebar of 200 and a column of 800 do not fit, and the column
    // becomes 698. With old lengths of 250, 450 and 198 the tasks pane then gets 50 + 198 - 248 =
    // 0, and the sum is still 898.
    if (tableWidth + eventColumnWidth > split->width())
        eventColumnWidth = split->width() - tableWidth - 2;
    // The tasks pane takes what the other two give or take: the total stays.
    lengths[2] = (lengths[0] - tableWidth) + lengths[2] + (lengths[1] - eventColumnWidth);
    lengths[0] = tableWidth;
    lengths[1] = eventColumnWidth;
    split->setSubviewLengths(lengths);
}
// For the year and list views, where the content pane alone makes up the difference. In the other
// views the width is only stored.
void LWCalendarViewController::setCalendarTableWidth(double tableWidth)
{
    _calendarTableWidth = tableWidth;
    platform::SplitView* split = _viewType == LWCalendarYearViewType || _viewType == LWCalendarListViewType
        ? splitViewOfType(_viewType)
        : nullptr;
    if (!split)
        return;
    std::vector<double> lengths = split->subviewLengths();
    // Worked out before the first length is overwritten, as it needs the old one. With 200 and
    // 700, a new sidebar of 250 leaves 650.
    lengths[1] = lengths[0] - tableWidth + lengths[1];
    lengths[0] = tableWidth;
    split->setSubviewLengths(lengths);
}
bool LWCalendarViewController::isTaskViewHidden() const
{
    return _taskViewHidden;
}
// Before the views exist only the flag is stored. In the year and list views the call is ignored
// and the flag keeps its value.
void LWCalendarViewController::setTaskViewHidden(bool hidden)
{
    if (!_dayView) {
        _taskViewHidden = hidden;
        return;
    }
    // Only the day, week and month views have a tasks pane.
    if (_viewType < LWCalendarDayViewType || _viewType > LWCalendarMonthViewType)
        return;
    _taskViewHidden = hidden;
    collapsePane(_tasksTableSuperview, false, hidden, &_originalTaskViewWidth);
    // The three views share one flag, so all their toggles are set and not just the one on the
    // screen.
    for (QAbstractButton* button :
        { _dayViewShowHideTasksButton, _weekViewShowHideTasksButton, _monthViewShowHideTasksButton })
        if (button)
            button->setChecked(!_taskViewHidden);
}
// Before the mini months exist, a count of 0 stands for hidden. Afterwards the view is hidden when
// it has no parent or its pane has no height.
bool LWCalendarViewController::isMiniCalendarMatrixHidden() const
{
    if (!_miniCalendarView)
        return _numberOfMiniCalendars == 0;
    return !_miniCalendarView->parentWidget() || _calendarsTableSplitView->subviewLengths().back() == 0;
}
// Opens or closes the mini month pane and remembers its height in between. The animated way runs
// the event loop, so after a false result the method returns without touching a member.
void LWCalendarViewController::setMiniCalendarMatrixHidden(bool hidden)
{
    if (!_miniCalendarView) {
        // Showing keeps a count that was already set and otherwise asks for one month.
        _numberOfMiniCalendars = hidden ? 0 : std::max(1, _numberOfMiniCalendars);
        return;
    }
    // Without this, hiding twice would store a height of 0 as the one to return to.
    if (hidden == isMiniCalendarMatrixHidden())
        return;
    LWEnhancedSplitView* split = _calendarsTableSplitView;
    QWidget* window = split->window();
    const bool animate = _animationEnabled && window && window->isVisible() && split->isVisible();
    if (hidden) {
        _originalMiniCalendarMatrixHeight = split->subviewLengths().back();
        // The divider goes first, so that the outline can take the full height of the split view.
        split->setLWDividerThickness(0);
        if (!setSidebarPaneHeights(split->height(), 0, animate, calendarLayoutMiniMonthsWait))
            return;
        _numberOfMiniCalendars = 0;
    } else {
        // No height has been remembered yet, so the pane opens with one month and its strip.
        if (_originalMiniCalendarMatrixHeight <= 0)
            _originalMiniCalendarMatrixHeight
                = LWMiniCalendarCell::cellSize().height() + miniCalendarStripHeight();
        const double pane = _originalMiniCalendarMatrixHeight;
        split->setLWDividerThickness(calendarLayoutMiniMonthsDivider);
        // The snap runs only if the first step returned true, since it uses members of the
        // controller. It also sets the count of mini months.
        if (!setSidebarPaneHeights(std::max(0.0, split->height() - pane - calendarLayoutMiniMonthsDivider),
                pane, animate, calendarLayoutMiniMonthsWait)
            || !snapMiniMonths())
            return;
    }
    showMiniMonthsStateInCalendarSegments();
}
qint32 LWCalendarViewController::numberOfMiniCalendarsInMatrix() const
{
    if (!_miniCalendarMatrix)
        return _numberOfMiniCalendars;
    return isMiniCalendarMatrixHidden() ? 0 : _miniCalendarMatrix->numberOfRows();
}
// Asks for a number of months; anything below 1 hides them. Before the matrix exists the count is
// only stored, with negative values taken as 0.
void LWCalendarViewController::setNumberOfMiniCalendarsInMatrix(qint32 count)
{
    _numberOfMiniCalendars = std::max(0, count);
    if (!_miniCalendarMatrix)
        return;
    if (count < 1) {
        setMiniCalendarMatrixHidden(true);
        return;
    }
    // Two months of 150 and a strip of 20 need a pane of 320.
    const double pane = count * LWMiniCalendarCell::cellSize().height() + miniCalendarStripHeight();
    const QPointer<LWCalendarViewController> self(this);
    // Showing may animate and run the event loop, so the tab may be gone afterwards. That is why
    // the guard is made before this call and tested after it.
    setMiniCalendarMatrixHidden(false);
    if (!self || !_calendarsTableSplitView)
        return;
    // A count too tall for the sidebar keeps what the restore gave.
    LWEnhancedSplitView* split = _calendarsTableSplitView;
    if (split->height() > pane) {
        split->setSubviewLengths({ split->height() - pane - split->dividerThickness(), pane });
        _miniCalendarMatrix->renewRows(count);
        refreshMiniCalendarMatrix();
    }
    // Keeps the number of rows really there, which differs from the request when the pane did not
    // fit.
    _numberOfMiniCalendars = _miniCalendarMatrix->numberOfRows();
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
// Makes the plain size easy to hit: 0.96 and 1.04 become 1, while 0.95 and 1.05 stay as they are.
double LWCalendarViewController::snappedZoom(double value)
{
    return value > 0.95 && value < 1.05 ? 1.0 : value;
}

// The factor for the height of the month rows. Up to 1 it is the slider's own value; above that it
// is twice the square, so 1.5 gives 4.5.
double LWCalendarViewController::monthZoom(double value)
{
    return value <= 1 ? value : 2 * value * value;
}

// Rounds the matrix to the nearest whole month and adds the strip. With months of 150 and a strip
// of 20, a matrix of 340 has 40 left over, less than half a month, and gives 320. From half a
// month on it goes up to the given rows, which must therefore be counted upwards. A matrix lower
// than one month gives one month.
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
    // The slider counts in percent, so 97 becomes 0.97 and snaps to 1.
    const double value = snappedZoom(slider->value() / 100.0);
    if (value == 1.0 && slider->value() != 100) {
        // The slider is moved to 100 with its signals blocked, so the correction does not come
        // back as another change.
        const QSignalBlocker block(slider);
        slider->setValue(100);
    }
    if (slider == _dayViewZoomSlider || slider == _weekViewZoomSlider) {
        setMultidayViewZoomFactor(value);
    } else if (slider == _monthViewZoomSlider) {
        _monthViewSMVZoomFactor = float(value);
        // The scroll bar policy set by showMonthScrolling tells whether the weeks scroll. Without
        // scrolling the factor is still stored, but the height is left alone.
        if (_monthScrollView && _monthScrollView->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) {
            const double z = monthZoom(value);
            // Each row takes 70 points times the factor: 6 rows at 4.5 need 1890. To this come the
            // title and weekday regions and whatever the scroll view has grown since its original
            // height. The result is never lower than the viewport, so no gap shows below the
            // weeks.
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
// The day and week views share one factor, so either slider sets both grids and both sliders.
// Without views the factor is only stored.
void LWCalendarViewController::setMultidayViewZoomFactor(double factor)
{
    _multidayViewZoomFactor = factor;
    if (!_dayView)
        return;
    _dayViewMultidayView->setZoomFactor(factor);
    _weekViewMultidayView->setZoomFactor(factor);
    for (QSlider* slider : { _dayViewZoomSlider, _weekViewZoomSlider }) {
        // Blocked so that setting the value is not reported as a move of the slider. A factor of
        // 1.25 shows as 125.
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
    // A week length of 0 marks that there is no place to report.
    if (_monthViewSMVWeekLength == 0)
        return std::nullopt;
    return LWSuperMonthViewPlace { _monthViewSMVDateOrigin, _monthViewSMVWeekLength,
        _monthViewSMVInScrollView, _monthViewSMVZoomFactor };
}
// Stores the whole place before applying it, so the fields are kept even if showMonthScrolling
// returns early.
void LWCalendarViewController::setSuperMonthViewDateOrigin(const LWSuperMonthViewPlace& place)
{
    _monthViewSMVDateOrigin = place.dateOrigin;
    _monthViewSMVWeekLength = place.weekLength;
    _monthViewSMVInScrollView = place.inScrollView;
    _monthViewSMVZoomFactor = place.zoomFactor;
    showMonthScrolling();
}

void LWCalendarViewController::showMonthScrolling()
{
    if (!_monthScrollView || !_monthViewZoomSlider)
        return;
    // Weeks in a scroll view scroll and zoom; a month or weeks fitted to the window do neither.
    const bool scrolled = _monthViewSMVInScrollView && !_monthViewSMVDateOrigin.isEmpty();
    _monthScrollView->setVerticalScrollBarPolicy(scrolled ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // The box around the slider is hidden, not the slider alone, because layOutSwitcherBar tests
    // that box when it gives the room to the title.
    _monthViewZoomSlider->parentWidget()->setVisible(scrolled);
    {
        const QSignalBlocker block(_monthViewZoomSlider);
        _monthViewZoomSlider->setValue(int(std::lround(_monthViewSMVZoomFactor * 100)));
    }
    if (scrolled) {
        // Called directly because the signal was blocked above. The policy has to be set by then,
        // since zoomSliderChanged works out the height only while the scroll bar is always on.
        zoomSliderChanged(_monthViewZoomSlider);
    } else {
        // Takes back the height a zoom may have set, which would otherwise keep the month taller
        // than the window.
        _monthViewMonthView->setMinimumHeight(0);
        _monthViewMonthView->updateGeometry();
    }
}
