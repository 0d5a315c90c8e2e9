// Starts a client's sync alert tool so that it syncs too: the tool's path with
// the one argument "--sync", as an argument list, never through a shell.
#pragma once

#include <QString>

namespace platform {

// True when the tool was started; the tool runs on by itself.
bool launchSyncAlertTool(const QString& toolPath);

} // namespace platform
