/*
 * Finds an item's calendar title and colour by a runtime cast: items carrying RBCalActivityInfo
 * answer for themselves, even with an empty title, and others ask their store calendar, if any.
 */
#include "labelora/model/RBCalActivityInfo.h"

#include "platform/calendarstore/CalCalendar.h"

QString RBActivityCalendarTitle(const platform::CalCalendarItem& item)
{
    if (const auto* info = dynamic_cast<const RBCalActivityInfo*>(&item))
        return info->calendarTitle();
    return item.calendar() ? item.calendar()->title() : QString();
}

platform::ColorRef RBActivityCalendarColor(const platform::CalCalendarItem& item)
{
    if (const auto* info = dynamic_cast<const RBCalActivityInfo*>(&item))
        return info->calendarColor();
    return item.calendar() ? item.calendar()->color() : nullptr;
}
