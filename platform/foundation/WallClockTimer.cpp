// Wall-clock timers on timerfd (CLOCK_REALTIME, absolute, cancelled when the clock is set).
#include "platform/foundation/WallClockTimer.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

#include <QSocketNotifier>

#include <cerrno>
#include <sys/timerfd.h>
#include <unistd.h>

namespace platform {

struct WallClockTimer::SystemTimer {
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;

    ~SystemTimer()
    {
        // The owner may be destroyed from the notifier's own signal.
        if (notifier) {
            notifier->setEnabled(false);
            notifier.release()->deleteLater();
        }
        // Closed only after the notifier is disabled, so the event loop does not go on watching a
        // descriptor number that may be reused.
        if (fd >= 0)
            ::close(fd);
    }

    bool arm(const QDateTime& date)
    {
        // An all-zero time would disarm a timerfd, so dates at or before the epoch become 1 ms,
        // which has long passed and expires at once. A date of 1500 ms becomes 1 s and 500000000
        // ns.
        const qint64 ms = std::max<qint64>(date.toMSecsSinceEpoch(), 1);
        itimerspec spec {};
        spec.it_value.tv_sec = time_t(ms / 1000);
        spec.it_value.tv_nsec = long(ms % 1000) * 1000000L;
        return ::timerfd_settime(fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr) == 0;
    }
};

WallClockTimer::WallClockTimer(const QDateTime& fireDate, std::function<void()> callback)
    : _fireDate(fireDate)
    , _callback(std::move(callback))
{
    if (Clock::isSet()) {
        // The wait is measured from Clock::now(), which the system's real-time clock behind
        // timerfd would not follow.
        const double seconds = double(Clock::now().msecsTo(fireDate)) / 1000.0;
        _onSetClock = std::make_unique<Timer>(seconds, false, [this] { fire(); });
        return;
    }
    auto system = std::make_unique<SystemTimer>();
    // Non-blocking, so a wake-up with nothing to read returns an error instead of stalling the
    // event loop.
    system->fd = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (system->fd < 0 || !system->arm(fireDate)) {
        // Without timerfd a plain timer is the best left.
        const double seconds = double(QDateTime::currentDateTime().msecsTo(fireDate)) / 1000.0;
        _onSetClock = std::make_unique<Timer>(seconds, false, [this] { fire(); });
        return;
    }
    system->notifier = std::make_unique<QSocketNotifier>(system->fd, QSocketNotifier::Read);
    // The handler uses _system, which is assigned only below; that works because the notifier is
    // activated from the event loop, after this constructor has gone on.
    QObject::connect(system->notifier.get(), &QSocketNotifier::activated, system->notifier.get(), [this] {
        quint64 expirations = 0;
        const ssize_t got = ::read(_system->fd, &expirations, sizeof expirations);
        if (got < 0 && errno == ECANCELED) {
            // The clock was set: wait for the date on the new clock (fires at once when passed).
            _system->arm(_fireDate);
            return;
        }
        if (got == ssize_t(sizeof expirations))
            fire();
    });
    _system = std::move(system);
}

WallClockTimer::~WallClockTimer() = default;

void WallClockTimer::invalidate()
{
    _valid = false;
    // Dropping the callback also releases whatever it captured.
    _callback = nullptr;
    if (_onSetClock)
        _onSetClock->invalidate();
    if (_system && _system->notifier)
        _system->notifier->setEnabled(false);
}

void WallClockTimer::fire()
{
    if (!_valid)
        return;
    // Copied first because invalidate() clears the member. The timer is invalidated before the
    // call, so it fires once at most, and no member is touched afterwards because the callback may
    // destroy this object.
    const std::function<void()> callback = _callback;
    invalidate();
    if (callback)
        callback();
}

} // namespace platform
