// The calendar tab's interface set-up and the loading of a theme into its
// views.
#include "Organizer/Source/calendar/LWCalendarViewController.h"

void LWCalendarViewController::loadThemeIntoAllViews(const LWCalendarTheme&)
{
}
