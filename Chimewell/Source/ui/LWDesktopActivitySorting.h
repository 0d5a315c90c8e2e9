// The order of the agenda's events and of its tasks within a day.
#pragma once

#include "frameworks/QKDataModel/QKCalendarActivity.h"
#include "platform/foundation/ComparisonResult.h"

// All-day events first; timed ones by start; then by summary, case aside.
platform::ComparisonResult compareEventsForAgenda(const QKCalendarActivity& a, const QKCalendarActivity& b);
// Tasks with a due date first, by due date; then by summary, case aside.
platform::ComparisonResult compareTasksForAgenda(const QKCalendarActivity& a, const QKCalendarActivity& b);
