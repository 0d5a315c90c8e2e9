/*
 * Polls an exclusive flock on a file so that one process at a time holds it; the descriptor stays
 * open for as long as the lock is held, and release() or the destructor gives up both.
 */
#include "platform/sync/SyncSessionLock.h"

#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

SyncSessionLock::SyncSessionLock(QString path)
    : _path(std::move(path))
{
}

SyncSessionLock::~SyncSessionLock()
{
    release();
}

bool SyncSessionLock::acquireBeforeDate(const QDateTime& limit)
{
    if (_fd < 0)
        _fd = ::open(_path.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (_fd < 0)
        return false;
    for (;;) {
        if (::flock(_fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            break;
        // Checked after the attempt, so a limit already past still gets one try.
        if (QDateTime::currentDateTimeUtc() >= limit)
            break;
        QThread::msleep(10);
    }
    ::close(_fd);
    _fd = -1;
    return false;
}

void SyncSessionLock::release()
{
    if (_fd >= 0) {
        ::flock(_fd, LOCK_UN);
        ::close(_fd);
    }
    _fd = -1;
}

} // namespace platform
