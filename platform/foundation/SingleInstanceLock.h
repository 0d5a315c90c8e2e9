// One running copy of a program per user: a file lock named after the program
// in the private temporary folder, held until the process ends.
#pragma once

#include "platform/foundation/FileLock.h"

#include <memory>

namespace platform {

// The held lock, or null when another copy of the user's holds it (or the
// private temporary folder cannot be made).
std::unique_ptr<FileLock> acquireSingleInstanceLock(const QString& programName);

} // namespace platform
