// Identifiers of new calendar items.
#include "platform/calendarstore/CalCalendarItem.h"

#include "platform/foundation/Uuid.h"

namespace platform {

CalCalendarItem::CalCalendarItem()
    : _uid(uuidString())
{
}

CalCalendarItem::CalCalendarItem(QString uid)
    : _uid(std::move(uid))
{
}

} // namespace platform
