// The settable clock and the timers that wait on it.
#include "platform/foundation/Clock.h"

#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {

struct SetClock {
    bool isSet = false;
    QDateTime time;
    std::vector<Timer*> timers; // in the order made
};

SetClock& state()
{
    static SetClock clock;
    return clock;
}

} // namespace

QDateTime Clock::now()
{
    return state().isSet ? state().time : QDateTime::currentDateTime();
}

bool Clock::isSet()
{
    return state().isSet;
}

void Clock::setTime(const QDateTime& time)
{
    state().isSet = true;
    state().time = time;
}

void Clock::useSystemTime()
{
    state().isSet = false;
}

void Clock::advance(double seconds)
{
    SetClock& clock = state();
    if (!clock.isSet || !(seconds > 0))
        return;
    const QDateTime target = clock.time.addMSecs(qint64(std::llround(seconds * 1000)));
    for (;;) {
        // Found afresh each time: a callback may make or destroy timers.
        Timer* due = nullptr;
        for (Timer* timer : clock.timers) {
            const QDateTime date = timer->fireDate();
            if (date.isValid() && date <= target && (!due || date < due->fireDate()))
                due = timer;
        }
        if (!due)
            break;
        clock.time = std::max(clock.time, due->fireDate());
        due->timeout();
    }
    // A callback may have advanced the clock further itself.
    clock.time = std::max(clock.time, target);
}

void Clock::add(Timer* timer)
{
    state().timers.push_back(timer);
}

void Clock::remove(Timer* timer)
{
    std::erase(state().timers, timer);
}

ScopedClock::ScopedClock(const QDateTime& start)
{
    Clock::setTime(start);
}

ScopedClock::~ScopedClock()
{
    Clock::useSystemTime();
}

} // namespace platform
