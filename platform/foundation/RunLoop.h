// Deferred calls and timers on the main thread's Qt event loop, and helpers that
// spin that loop for a while.
#pragma once

#include <QDateTime>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace platform {

class RunLoop {
public:
    static RunLoop& mainRunLoop();

    RunLoop() = default;
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // Runs fn on the next pass of the event loop (never inside the current call). Calls
    // queued for the same pass run by ascending order, then in the order queued; calls
    // queued while a pass runs wait for the following pass.
    void performOnNextTurn(const void* target, std::function<void()> fn, int order = 0);
    // Runs fn once the delay has passed; a delay of zero or less means the next pass.
    void performAfterDelay(const void* target, std::function<void()> fn, double seconds);
    // Every pending call of the target is dropped and never runs, also one due later in
    // the pass that is running.
    void cancelPreviousPerformRequests(const void* target);
    bool hasPendingRequests(const void* target) const;

    // While a scope lives (a mouse gesture being tracked), deferred calls and
    // delayed performs that come due wait; they run once the last scope ends.
    class TrackingScope {
    public:
        TrackingScope();
        ~TrackingScope();
        TrackingScope(const TrackingScope&) = delete;
        TrackingScope& operator=(const TrackingScope&) = delete;
    };
    bool isTracking() const { return _trackingDepth > 0; }

    // While a modal session lives (a modal dialog's own event loop), calls
    // deferred in the default mode wait the same way: none runs inside the
    // modal loop; they run on the first pass after the last session ends.
    class ModalSession {
    public:
        ModalSession();
        ~ModalSession();
        ModalSession(const ModalSession&) = delete;
        ModalSession& operator=(const ModalSession&) = delete;
    };
    bool isInModalSession() const { return _modalDepth > 0; }

private:
    struct Request {
        quint64 id;
        const void* target;
        std::function<void()> fn;
        int order;
        bool delayed;
        quint64 pass; // the pass during which it was queued
    };
    quint64 enqueue(const void* target, std::function<void()> fn, int order, bool delayed);
    void scheduleTurn();
    void runTurn();
    void fireDelayed(quint64 id);
    std::shared_ptr<Request> take(quint64 id);

    std::vector<std::shared_ptr<Request>> _pending; // in the order queued
    quint64 _nextId = 1;
    quint64 _pass = 0;
    bool _turnScheduled = false;
    bool isHeld() const { return _trackingDepth > 0 || _modalDepth > 0; }
    void release();

    int _trackingDepth = 0;
    int _modalDepth = 0;
};

// A one-shot or repeating timer on the main event loop; it is scheduled when made and
// stops for good when invalidated or destroyed. The callback may destroy its timer.
// A timer made while the clock is set fires only as the clock is advanced.
class Timer {
public:
    Timer(double seconds, bool repeats, std::function<void()> callback);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    static std::unique_ptr<Timer> scheduledTimer(
        double seconds, bool repeats, std::function<void()> callback);

    // Calls the callback now; a one-shot timer is then spent, a repeating one keeps its schedule.
    void fire();
    void invalidate();
    bool isValid() const { return _valid; }
    bool repeats() const { return _repeats; }
    double timeInterval() const { return _interval; }
    // When it fires next; null once the timer is no longer valid.
    QDateTime fireDate() const;

private:
    friend class Clock;
    void timeout();

    QTimer _timer;
    bool _onSetClock = false;
    double _interval;
    bool _repeats;
    bool _valid = true;
    QDateTime _fireDate;
    std::function<void()> _callback;
};

// Spins the event loop for the given time, handling events, deferred calls and timers.
void runUntil(double seconds);
// Spins the event loop until done() holds or the time has passed; answers done().
bool runUntil(const std::function<bool()>& done, double timeoutSeconds);

} // namespace platform
