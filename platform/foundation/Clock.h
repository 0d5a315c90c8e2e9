// The time that timers and "now" read: the system's, or a set clock that stands
// still until it is advanced, firing on the way the timers that come due.
#pragma once

#include <QDateTime>

namespace platform {

class Timer;

class Clock {
public:
    // The system time, or the set time while a clock is set.
    static QDateTime now();
    static bool isSet();

    // From now on now() answers this time and timers made from now on wait for advance().
    static void setTime(const QDateTime& time);
    // Moves the set time forward; each timer that comes due on the way fires in turn,
    // in the order of its fire date, with now() reading that date.
    static void advance(double seconds);
    // Back to the system time; timers made on the set clock stay on it.
    static void useSystemTime();

private:
    friend class Timer;
    static void add(Timer* timer);
    static void remove(Timer* timer);
};

// Sets the clock for a scope and returns to the system time at its end.
class ScopedClock {
public:
    explicit ScopedClock(const QDateTime& start = QDateTime(QDate(2030, 1, 1), QTime(12, 0), Qt::UTC));
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

} // namespace platform
