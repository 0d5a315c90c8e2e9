// The desktop workspace: moving files and folders to the user's Trash in the
// layout the freedesktop desktops share ($XDG_DATA_HOME/Trash with its
// files/ and info/ folders).
#pragma once

#include "platform/foundation/Error.h"

#include <QString>
#include <QStringList>

namespace platform {

class Workspace {
public:
    static Workspace& sharedWorkspace();

    // Moves every path to the Trash in one step and answers the paths that
    // could not be moved (missing, or on another file system than the
    // Trash), leaving those where they are.
    QStringList recycle(const QStringList& paths, Error* error = nullptr);

    // The Trash folder: $XDG_DATA_HOME/Trash.
    static QString trashFolder();

private:
    bool recycleOne(const QString& path, Error* error);
};

} // namespace platform
