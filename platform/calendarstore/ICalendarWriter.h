// Writes component trees as iCalendar text: CRLF line ends, lines folded at
// 75 octets without splitting a UTF-8 sequence, quoted parameter values
// where they need it.
#pragma once

#include "platform/calendarstore/ICalendarComponent.h"

#include <QByteArray>

namespace platform {

QByteArray writeICalendar(const ICalendarComponent& component);

} // namespace platform
