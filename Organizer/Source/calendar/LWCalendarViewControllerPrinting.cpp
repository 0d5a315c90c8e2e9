// The calendar tab: what printing asks of it.
#include "Organizer/Source/calendar/LWCalendarViewController.h"

#include "Organizer/Source/calendar-exchange/printing/LWCalendarPrintWindowController.h"

void LWCalendarViewController::print()
{
    LWCalendarPrintWindowController printWindow;
    // The list and journal views leave the window's own choice.
    if (_viewType <= LWCalendarYearViewType)
        printWindow.setViewToShow(_viewType);
    if (_viewType == LWCalendarMonthViewType && _monthViewSMVWeekLength > 0) {
        // From the first day the scrolling month view shows.
        QDateTime first;
        QDateTime last;
        pageRange(&first, &last);
        printWindow.setUseSuperMonthView(true);
        printWindow.setStartDate(first);
        printWindow.setEndUnits(qint64(_monthViewSMVWeekLength) + 1);
    } else {
        printWindow.setStartDate(_currentDate);
    }
    printWindow.uncheckCalendarsWithUniqueIDs(uniqueIDsOfUncheckedCalendars().toStringList());
    printWindow.setShowEvents(_showEvents);
    printWindow.setShowTasks(_showTasks);
    printWindow.runModal();
}
