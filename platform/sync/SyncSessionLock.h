// The lock that lets one synchronisation session run at a time among all the
// user's processes: an exclusive file lock beside the truth store.
#pragma once

#include "platform/foundation/FileLock.h"

namespace platform {

class SyncSessionLock {
public:
    explicit SyncSessionLock(QString path)
        : _lock(std::move(path))
    {
    }

    // Waits for the lock until the limit; false when it passes first or the
    // lock file cannot be opened.
    bool acquireBeforeDate(const QDateTime& limit) { return _lock.lockBeforeDate(limit); }
    void release() { _lock.unlock(); }

private:
    FileLock _lock;
};

} // namespace platform
