// Programs started when the user logs in: XDG autostart entries in
// $XDG_CONFIG_HOME/autostart/, one desktop entry per item, named by its
// desktop-entry id.
#pragma once

#include "platform/foundation/Error.h"

#include <QString>

namespace platform {

class LoginItems {
public:
    static QString autostartFolder();
    // An entry of that id in the user's autostart folder that is not hidden.
    static bool isPresent(const QString& desktopEntryId);
    // Writes the entry (replacing one of that id): it starts the program
    // without arguments; `hide` starts it without showing a window.
    static bool add(const QString& desktopEntryId, const QString& program, const QString& name, bool hide,
        Error* error = nullptr);
    // Removes the entry; true when none is left.
    static bool remove(const QString& desktopEntryId, Error* error = nullptr);
    // Whether the id is a plain file name ending in ".desktop".
    static bool isValidId(const QString& desktopEntryId);
};

} // namespace platform
