// Makes a program's desktop entry known to the desktop: the staged entry is
// copied into $XDG_DATA_HOME/applications when no applications folder of the
// XDG data folders holds one of that id.
#pragma once

#include "platform/foundation/Error.h"

#include <QString>

namespace platform {

// True when an entry of the staged file's id is installed, or was copied now.
bool installDesktopEntryIfMissing(const QString& stagedEntryPath, Error* error = nullptr);

} // namespace platform
