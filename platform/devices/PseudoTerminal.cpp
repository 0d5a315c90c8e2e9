// Pseudo-terminals through openpty.
#include "platform/devices/PseudoTerminal.h"

#include <QDeadlineTimer>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

// When openpty fails, both descriptors are -1 and the path stays empty, which is what isOpen() and
// the destructor go by.
PseudoTerminal::PseudoTerminal()
{
    char name[256] = {};
    if (::openpty(&_master, &_slave, name, nullptr, nullptr) != 0) {
        _master = _slave = -1;
        return;
    }
    // Raw mode keeps the terminal from echoing input and translating line ends, so bytes pass
    // through unchanged.
    termios raw {};
    if (::tcgetattr(_slave, &raw) == 0) {
        ::cfmakeraw(&raw);
        ::tcsetattr(_slave, TCSANOW, &raw);
    }
    ::fcntl(_master, F_SETFD, FD_CLOEXEC);
    ::fcntl(_slave, F_SETFD, FD_CLOEXEC);
    _path = QString::fromLocal8Bit(name);
}

PseudoTerminal::~PseudoTerminal()
{
    hangUp();
    if (_slave >= 0)
        ::close(_slave);
}

bool PseudoTerminal::write(const QByteArray& bytes)
{
    qsizetype done = 0;
    while (_master >= 0 && done < bytes.size()) {
        // A write may take only part of the bytes. If 4 of 10 are taken, the next round sends the
        // 6 from offset 4.
        const ssize_t n = ::write(_master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return _master >= 0;
}

QByteArray PseudoTerminal::read(int milliseconds)
{
    return readUntil(QByteArray(), milliseconds);
}

// One deadline covers all rounds. The suffix is compared with everything read so far, so "OK" is
// found even when "O" and "K" arrive separately, but bytes that follow it in the same read keep
// the loop waiting. An empty suffix ends after the first chunk.
QByteArray PseudoTerminal::readUntil(const QByteArray& suffix, int milliseconds)
{
    QByteArray result;
    const QDeadlineTimer deadline(milliseconds);
    while (_master >= 0 && !(suffix.size() > 0 && result.endsWith(suffix))) {
        pollfd fd { _master, POLLIN, 0 };
        const int left = int(deadline.remainingTime());
        if (left <= 0 || ::poll(&fd, 1, left) <= 0)
            break;
        char buffer[4096];
        const ssize_t n = ::read(_master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        result.append(buffer, n);
        if (suffix.isEmpty())
            break;
    }
    return result;
}

void PseudoTerminal::hangUp()
{
    if (_master >= 0) {
        ::close(_master);
        _master = -1;
    }
}

} // namespace platform
