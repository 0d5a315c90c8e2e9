// The calendar tab's events and tasks switches and its quick and advanced
// search.
#include "Organizer/Source/calendar/LWCalendarViewController.h"

#include "frameworks/QKAppKit/CalendarGrids/QKMonthView.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMultidayView.h"
#include "frameworks/QKDataModel/QKCalendarSearchSession.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"

namespace {

constexpr int calendarSearchAnyCriterion = 2;
constexpr int calendarSearchContainsOperator = 7;

} // namespace

// Event criteria sit in bits 0x02 to 0x10 and task criteria in bits 0x20 to 0x80. A plan carries
// one criteria code, so a partly filled half takes the code of its lowest set bit: 0x0C turns
// events on with code 2, from 0x04, and 0x08 is not looked at.
LWCalendarSearchPlan LWCalendarViewController::searchPlanForMask(qint32 mask)
{
    LWCalendarSearchPlan plan;
    if ((mask & 0x1E) == 0x1E) {
        plan.events = true;
        plan.criteria = 0;
    } else {
        for (const auto& [bit, code] : { std::pair { 0x02, 1 }, { 0x04, 2 }, { 0x08, 3 }, { 0x10, 4 } })
            if (mask & bit) {
                plan.events = true;
                plan.criteria = code;
                break;
            }
    }
    // A full task half turns tasks on but leaves the criteria as the event half set it.
    if ((mask & 0xE0) == 0xE0) {
        plan.tasks = true;
    } else {
        for (const auto& [bit, code] : { std::pair { 0x20, 1 }, { 0x40, 3 }, { 0x80, 4 } })
            if (mask & bit) {
                plan.tasks = true;
                plan.criteria = code;
                break;
            }
    }
    return plan;
}

void LWCalendarViewController::reloadGrids()
{
    // The switches and searches may run before the views are loaded. The day view stands for the
    // whole set here.
    if (!_dayView)
        return;
    _dayViewMultidayView->reloadData();
    _weekViewMultidayView->reloadData();
    _monthViewMonthView->reloadData();
}

void LWCalendarViewController::setDayWeekMonthListViewsShowEvents(bool show)
{
    if (show == _showEvents)
        return;
    _showEvents = show;
    showEventAndTaskStateInSegments();
    reloadGrids();
    // The list is not one of the three grids that reloadGrids covers, so it is rebuilt separately
    // when it is on show.
    if (_viewType == LWCalendarListViewType)
        loadUIForCurrentDay();
}

void LWCalendarViewController::setDayWeekMonthListViewsShowTasks(bool show)
{
    if (show == _showTasks)
        return;
    _showTasks = show;
    showEventAndTaskStateInSegments();
    reloadGrids();
    if (_viewType == LWCalendarListViewType)
        loadUIForCurrentDay();
}

void LWCalendarViewController::startSearchSession()
{
    if (!_searchSession)
        return;
    // The libraries are named before either query starts, since both run over them. Events and
    // tasks are queried independently, so a plan may start one, both or neither.
    _searchSession->setLibrariesForInternalSearch(
        QKLibraryManager::sharedManager().librariesSupportingModelMask(QKCalendarsModelMask));
    if (_searchEvents)
        _searchSession->startInternalEventQuery();
    if (_searchTasks)
        _searchSession->startInternalTaskQuery();
}

void LWCalendarViewController::setSearchCriteriaMask(qint32 mask, const QString& string)
{
    _searchCriteriaMask = mask;
    _searchString = string;
    const LWCalendarSearchPlan plan = searchPlanForMask(mask);
    _searchEvents = plan.events;
    _searchTasks = plan.tasks;
    // Dropping the old session first means an empty string ends the search: no new session is
    // made, startSearchSession returns at once and the update below empties the results.
    _searchSession.reset();
    if (!string.isEmpty())
        _searchSession = QKCalendarSearchSession::searchSessionWithLogic(
            calendarSearchAnyCriterion, plan.criteria, calendarSearchContainsOperator, string);
    startSearchSession();
    updateUIForSearchResults(_searchSession.get());
}

void LWCalendarViewController::setSearchSession(
    const std::shared_ptr<QKCalendarSearchSession>& session, bool searchEvents, bool searchTasks)
{
    // Passing the current session again changes nothing, not even the events and tasks flags. A
    // null session ends a running search.
    if (session == _searchSession)
        return;
    _searchSession = session;
    _searchEvents = searchEvents;
    _searchTasks = searchTasks;
    startSearchSession();
    updateUIForSearchResults(_searchSession.get());
}

void LWCalendarViewController::setAdvancedSearchEnabled(bool enabled)
{
    _advancedSearchEnabled = enabled;
}

void LWCalendarViewController::updateUIForSearchResults(QKCalendarSearchSession* session)
{
    // Results from a session that has since been replaced are ignored. Null passes, as that is how
    // an ended search clears its results.
    if (session && session != _searchSession.get())
        return;
    _searchEventResults = _searchSession ? _searchSession->eventResults() : QKRecordList();
    _searchTaskResults = _searchSession ? _searchSession->taskResults() : QKRecordList();
    showOrHideStatusTableColumn();
    reloadGrids();
    loadUIForCurrentDay();
}

bool LWCalendarViewController::isSearching() const
{
    return bool(_searchSession);
}
