// Exclusive file locks.
#include "platform/foundation/FileLock.h"

#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

FileLock::FileLock(QString path)
    : _path(std::move(path))
{
}

FileLock::~FileLock()
{
    unlock();
}

bool FileLock::open()
{
    // O_CLOEXEC keeps programs started later from inheriting the descriptor, which would keep the
    // lock held after this process ends.
    if (_fd < 0)
        _fd = ::open(_path.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    return _fd >= 0;
}

bool FileLock::tryLock()
{
    // An invalid limit makes the loop give up after one refused attempt.
    return lockBeforeDate(QDateTime());
}

bool FileLock::lockBeforeDate(const QDateTime& limit)
{
    if (!open())
        return false;
    for (;;) {
        if (::flock(_fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            break;
        if (!limit.isValid() || QDateTime::currentDateTimeUtc() >= limit)
            break;
        // flock() has no timeout, so the wait is a poll.
        QThread::msleep(10);
    }
    ::close(_fd);
    // isLocked() reads an open descriptor as a held lock.
    _fd = -1;
    return false;
}

void FileLock::unlock()
{
    if (_fd >= 0) {
        ::flock(_fd, LOCK_UN);
        ::close(_fd);
    }
    _fd = -1;
}

} // namespace platform
