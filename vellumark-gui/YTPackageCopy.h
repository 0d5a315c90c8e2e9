// Copying a kit package into the library: folders and regular files only, so
// that a link out of the package, a FIFO or a device refuses the kit instead
// of reading outside it or hanging.
#pragma once

#include "platform/foundation/Error.h"

#include <QString>

namespace YTPackageCopy {

extern const QString YTImportErrorDomain; // "YTImportErrorDomain"

enum YTImportErrorCode : qint64 {
    // The package holds something that is neither a regular file nor a folder.
    YTUnsupportedItemError = 1,
    // The package could not be read or its copy written.
    YTCopyError = 2,
};

// Copies the package folder at from to the new folder to. Nothing but the
// package's own folders and regular files is opened, each without following
// links or waiting; anything else fails with YTUnsupportedItemError naming
// it. On failure nothing of the copy is left.
bool copyPackage(const QString& from, const QString& to, platform::Error* error = nullptr);

} // namespace YTPackageCopy
