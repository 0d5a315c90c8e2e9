// The lock that lets one synchronisation session run at a time among all the
// user's processes: an exclusive flock on a file beside the truth store, which
// the system releases when the holder ends, however it ends.
#pragma once

#include <QDateTime>
#include <QString>

namespace platform {

class SyncSessionLock {
public:
    explicit SyncSessionLock(QString path);
    ~SyncSessionLock();
    SyncSessionLock(const SyncSessionLock&) = delete;
    SyncSessionLock& operator=(const SyncSessionLock&) = delete;

    // Waits for the lock until the limit; false when it passes first or the
    // lock file cannot be opened.
    bool acquireBeforeDate(const QDateTime& limit);
    void release();

private:
    QString _path;
    int _fd = -1;
};

} // namespace platform
