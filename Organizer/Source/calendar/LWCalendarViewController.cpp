// The calendar tab: construction, the view of each type, the view-type
// switch and teardown.
#include "Organizer/Source/calendar/LWCalendarViewController.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/WallClockTimer.h"

#include <QWidget>

LWCalendarViewController::LWCalendarViewController(QObject* parent)
    : LWOrganizerViewController(parent)
    , _currentDate(platform::Clock::now())
{
}

LWCalendarViewController::~LWCalendarViewController()
{
    delete _dayView;
}

void LWCalendarViewController::stopTimers()
{
    _pageTurnerTimer.reset();
}

void LWCalendarViewController::disconnectViewDelegates()
{
}

QWidget* LWCalendarViewController::view()
{
    if (!_dayView) {
        _dayView = new QWidget;
        _dayView->setObjectName(QStringLiteral("CalendarView"));
    }
    return _dayView;
}

QWidget* LWCalendarViewController::viewOfType(qint32) const
{
    return nullptr;
}

platform::SplitView* LWCalendarViewController::splitViewOfType(qint32) const
{
    return nullptr;
}

void LWCalendarViewController::setViewType(qint32 type)
{
    _viewType = type;
}

void LWCalendarViewController::updateTabLabel()
{
}

void LWCalendarViewController::windowDidResize()
{
}

void LWCalendarViewController::toggleYearViewShowCurrentYear()
{
    setShowingAsMuchAsPossible(false);
}

void LWCalendarViewController::toggleYearViewShowAsMuchAsPossible()
{
    setShowingAsMuchAsPossible(true);
}

void LWCalendarViewController::showOrHideMiniMonths()
{
    setMiniCalendarMatrixHidden(!isMiniCalendarMatrixHidden());
}

void LWCalendarViewController::showOrHideTaskView()
{
    setTaskViewHidden(!isTaskViewHidden());
}

void LWCalendarViewController::buildInterface()
{
}

void LWCalendarViewController::moveSharedPanesToType(qint32)
{
}

void LWCalendarViewController::registerObservers()
{
}

void LWCalendarViewController::unregisterObservers()
{
}
