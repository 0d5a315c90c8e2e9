// Notices of the system clock being set and of the system time zone changing,
// posted on the default notification centre (no object). The clock is watched
// by a timerfd that the kernel cancels when the clock is set; the zone by the
// files that name it.
#pragma once

#include <QString>

namespace platform {

extern const QString SystemClockDidChangeNotification; // "NSSystemClockDidChangeNotification"
extern const QString SystemTimeZoneDidChangeNotification; // "NSSystemTimeZoneDidChangeNotification"

// Starts watching (once per process; needs the Qt event loop).
void startSystemClockNotices();

} // namespace platform
