// The calendar tab's events and tasks switches and its quick and advanced
// search.
#include "Organizer/Source/calendar/LWCalendarViewController.h"

#include "frameworks/QKDataModel/QKCalendarSearchSession.h"

void LWCalendarViewController::setDayWeekMonthListViewsShowEvents(bool show)
{
    _showEvents = show;
}
void LWCalendarViewController::setDayWeekMonthListViewsShowTasks(bool show)
{
    _showTasks = show;
}
void LWCalendarViewController::setSearchCriteriaMask(qint32 mask, const QString& string)
{
    _searchCriteriaMask = mask;
    _searchString = string;
}
void LWCalendarViewController::setSearchSession(
    const std::shared_ptr<QKCalendarSearchSession>& session, bool searchEvents, bool searchTasks)
{
    _searchSession = session;
    _searchEvents = searchEvents;
    _searchTasks = searchTasks;
}
void LWCalendarViewController::setAdvancedSearchEnabled(bool enabled)
{
    _advancedSearchEnabled = enabled;
}
void LWCalendarViewController::updateUIForSearchResults(QKCalendarSearchSession*)
{
}
bool LWCalendarViewController::isSearching() const
{
    return !_searchString.isEmpty() || _advancedSearchEnabled;
}
