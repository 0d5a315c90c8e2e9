// The calendar tab: the current date, page loading, titles and the page
// turner.
#include "Organizer/Source/calendar/LWCalendarViewController.h"

#include "platform/foundation/StringTable.h"
#include "platform/foundation/WallClockTimer.h"

QString LWCalendarViewController::windowTitle() const
{
    return platform::localizedString(QStringLiteral("Calendar"), {});
}

QString LWCalendarViewController::labelText() const
{
    return platform::localizedString(QStringLiteral("Calendar"), {});
}

bool LWCalendarViewController::shouldDimLabel() const
{
    return false;
}

void LWCalendarViewController::print()
{
}

void LWCalendarViewController::setCurrentDate(const QDateTime& date)
{
    _currentDate = date;
}

void LWCalendarViewController::loadUIForCurrentDay()
{
}

void LWCalendarViewController::updateStatusLine()
{
}

void LWCalendarViewController::resetPageTurnerTimer()
{
}

void LWCalendarViewController::timeToTurnThePage()
{
}

void LWCalendarViewController::computerWillSleep()
{
}

void LWCalendarViewController::computerDidWake()
{
}

void LWCalendarViewController::dateOrTimeZoneDidChange()
{
}

void LWCalendarViewController::timeZoneChanged(int)
{
}

void LWCalendarViewController::appleDatePreferencesChanged()
{
}

void LWCalendarViewController::calendarViewPreferenceChanged()
{
}

void LWCalendarViewController::addressBookWillReload()
{
}

void LWCalendarViewController::libraryDidReload()
{
}

QDateTime LWCalendarViewController::pageTurnerFireDate() const
{
    return _pageTurnerTimer ? _pageTurnerTimer->fireDate() : QDateTime();
}

void LWCalendarViewController::startDateInCurrentView(QDateTime* start, QDateTime* end) const
{
    if (start)
        *start = _currentDate;
    if (end)
        *end = _currentDate.addSecs(86399);
}

void LWCalendarViewController::goToToday()
{
}

void LWCalendarViewController::goToDate(const QDateTime& date)
{
    setCurrentDate(date);
}
