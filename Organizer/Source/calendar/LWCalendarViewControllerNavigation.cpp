// The calendar tab's navigation: back and forward, today, go to a date, the
// weeks panel of the multi-week month view and the mini-month strip.
#include "Organizer/Source/calendar/LWCalendarViewController.h"

void LWCalendarViewController::goForwardClicked()
{
}
void LWCalendarViewController::goBackwardClicked()
{
}
void LWCalendarViewController::selectNext()
{
}
bool LWCalendarViewController::canSelectNext() const
{
    return true;
}
void LWCalendarViewController::selectPrevious()
{
}
bool LWCalendarViewController::canSelectPrevious() const
{
    return true;
}
void LWCalendarViewController::goToTodayClicked()
{
}
void LWCalendarViewController::goToDayClicked()
{
}
void LWCalendarViewController::sheetOKClicked()
{
}
void LWCalendarViewController::sheetCancelClicked()
{
}
void LWCalendarViewController::goToSheetDidEnd(int)
{
}
void LWCalendarViewController::numberOfWeeksClicked()
{
}
void LWCalendarViewController::noWeeksControlClicked()
{
}
void LWCalendarViewController::noWeeksSegmentClicked()
{
}
void LWCalendarViewController::noWeeksPanelDidEnd(int)
{
}
void LWCalendarViewController::goUpInMiniMonthMatrixClicked()
{
}
void LWCalendarViewController::goDownInMiniMonthMatrixClicked()
{
}
void LWCalendarViewController::refreshMiniCalendarMatrix()
{
}
void LWCalendarViewController::miniCalendarDateClicked(const QDate&)
{
}
void LWCalendarViewController::yearMatrixDateClicked(const QDate&)
{
}
void LWCalendarViewController::stepOnceBackwardOnWeekView()
{
}
void LWCalendarViewController::stepOnceForwardOnWeekView()
{
}
void LWCalendarViewController::navigationSegmentClicked(int)
{
}
void LWCalendarViewController::eventSegmentClicked(int)
{
}
void LWCalendarViewController::yearSegmentClicked(int)
{
}
