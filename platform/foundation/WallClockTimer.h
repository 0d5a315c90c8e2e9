// A one-shot timer that fires at a wall-clock time rather than after an interval:
// a clock set forward past its date fires it at once, one set back delays it, and
// a computer that slept through its date fires it on waking. It costs no wake-up
// before its date. While platform::Clock is set, it fires as that clock passes its date.
#pragma once

#include <QDateTime>

#include <functional>
#include <memory>

namespace platform {

class Timer;

class WallClockTimer {
public:
    WallClockTimer(const QDateTime& fireDate, std::function<void()> callback);
    ~WallClockTimer();
    WallClockTimer(const WallClockTimer&) = delete;
    WallClockTimer& operator=(const WallClockTimer&) = delete;

    // Invalid once fired or invalidated.
    QDateTime fireDate() const { return _valid ? _fireDate : QDateTime(); }
    bool isValid() const { return _valid; }
    void invalidate();

private:
    struct SystemTimer;
    void fire();

    QDateTime _fireDate;
    std::function<void()> _callback;
    bool _valid = true;
    std::unique_ptr<Timer> _onSetClock;
    std::unique_ptr<SystemTimer> _system;
};

} // namespace platform
