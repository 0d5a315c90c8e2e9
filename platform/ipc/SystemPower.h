// Sleep and wake of the computer, as logind announces them on the system bus
// (PrepareForSleep), posted on the default notification centre (no object).
#pragma once

#include <QString>

namespace platform {

extern const QString WorkspaceWillSleepNotification; // "NSWorkspaceWillSleepNotification"
extern const QString WorkspaceDidWakeNotification; // "NSWorkspaceDidWakeNotification"

// Starts listening (once per process); false when there is no system bus.
bool startSystemPowerNotices();

} // namespace platform
