// Single-instance locks.
#include "platform/foundation/SingleInstanceLock.h"

#include "platform/foundation/StandardFolders.h"

namespace platform {

std::unique_ptr<FileLock> acquireSingleInstanceLock(const QString& programName)
{
    const QString folder = temporaryFolder();
    // A slash in the name would place the lock file outside the private folder. Null therefore
    // also stands for an unusable name, not just for a lock held elsewhere.
    if (folder.isEmpty() || programName.isEmpty() || programName.contains(QLatin1Char('/')))
        return nullptr;
    auto lock = std::make_unique<FileLock>(folder + QLatin1Char('/') + programName + QStringLiteral(".lock"));
    if (!lock->tryLock())
        return nullptr;
    return lock;
}

} // namespace platform
