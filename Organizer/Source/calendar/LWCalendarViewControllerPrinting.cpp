// The calendar tab: what printing asks of it.
#include "Organizer/Source/calendar/LWCalendarViewController.h"
