// An exclusive lock on a file among all the user's processes (flock), which
// the system releases when the holder ends, however it ends.
#pragma once

#include <QDateTime>
#include <QString>

namespace platform {

class FileLock {
public:
    explicit FileLock(QString path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    const QString& path() const { return _path; }
    // False at once when another process holds it or the file cannot be opened.
    bool tryLock();
    // Waits for the lock until the limit; false when it passes first or the
    // file cannot be opened.
    bool lockBeforeDate(const QDateTime& limit);
    void unlock();
    bool isLocked() const { return _fd >= 0; }

private:
    bool open();

    QString _path;
    int _fd = -1;
};

} // namespace platform
