/*
 * Keeps deferred calls in one pending list and drains it in passes started by zero-interval Qt
 * timers. A pass takes a snapshot of the requests that may run, sorts it, and removes each request
 * from the list just before calling it, so a cancellation made in mid-pass still counts. Delayed
 * calls wait in the same list, but a timer of their own starts them by id. While a tracking scope
 * or modal session lives nothing is started, and the end of the last one schedules a turn. Timer
 * objects bypass the list: they use their own QTimer, or the clock when it is set.
 */
#include "platform/foundation/RunLoop.h"

#include "platform/foundation/Clock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <algorithm>
#include <climits>
#include <cmath>

namespace platform {

namespace {

// Qt counts timer intervals in int milliseconds.
int toMilliseconds(double seconds, int minimum = 0)
{
    // The negated test also catches NaN, which must not reach the integer cast.
    if (!(seconds > 0))
        return minimum;
    // The cap comes before the cast, since converting a larger double to int is undefined. 0.0004
    // s rounds to 0 ms and is then raised to the minimum.
    return std::max(minimum, int(std::min(std::round(seconds * 1000), double(INT_MAX))));
}

} // namespace

RunLoop& RunLoop::mainRunLoop()
{
    // Never destroyed: objects destroyed at exit (static ones too) still reach it.
    static RunLoop* loop = new RunLoop;
    return *loop;
}

quint64 RunLoop::enqueue(const void* target, std::function<void()> fn, int order, bool delayed)
{
    const quint64 id = _nextId++;
    // The current pass number is stored with the request: a call queued during pass 5 holds 5,
    // fails the test for a lower number there, and runs in pass 6.
    _pending.push_back(
        std::make_shared<Request>(Request { id, target, std::move(fn), order, delayed, _pass }));
    return id;
}

void RunLoop::performOnNextTurn(const void* target, std::function<void()> fn, int order)
{
    if (!fn)
        return;
    enqueue(target, std::move(fn), order, false);
    scheduleTurn();
}

void RunLoop::performAfterDelay(const void* target, std::function<void()> fn, double seconds)
{
    if (!fn)
        return;
    if (!(seconds > 0)) {
        performOnNextTurn(target, std::move(fn));
        return;
    }
    // The timer holds only the id, so cancelling needs no access to the timer: it fires later and
    // finds no request.
    const quint64 id = enqueue(target, std::move(fn), 0, true);
    if (auto* app = QCoreApplication::instance())
        QTimer::singleShot(toMilliseconds(seconds), Qt::PreciseTimer, app, [this, id] { fireDelayed(id); });
}

void RunLoop::cancelPreviousPerformRequests(const void* target)
{
    std::erase_if(_pending, [target](const std::shared_ptr<Request>& r) { return r->target == target; });
}

bool RunLoop::hasPendingRequests(const void* target) const
{
    return std::any_of(_pending.begin(), _pending.end(),
        [target](const std::shared_ptr<Request>& r) { return r->target == target; });
}

void RunLoop::scheduleTurn()
{
    auto* app = QCoreApplication::instance();
    if (_turnScheduled || !app)
        return;
    // One timer serves all calls queued before it fires. The flag is cleared before the pass
    // starts, so that calls queued during the pass can schedule the next one.
    _turnScheduled = true;
    QTimer::singleShot(0, app, [this] {
        _turnScheduled = false;
        runTurn();
    });
}

RunLoop::TrackingScope::TrackingScope()
{
    ++mainRunLoop()._trackingDepth;
}

RunLoop::TrackingScope::~TrackingScope()
{
    // The depth must drop first, because release() schedules nothing while the loop still counts
    // as held.
    --mainRunLoop()._trackingDepth;
    mainRunLoop().release();
}

RunLoop::ModalSession::ModalSession()
{
    ++mainRunLoop()._modalDepth;
}

RunLoop::ModalSession::~ModalSession()
{
    --mainRunLoop()._modalDepth;
    mainRunLoop().release();
}

void RunLoop::release()
{
    if (!isHeld() && !_pending.empty())
        scheduleTurn();
}

void RunLoop::runTurn()
{
    if (isHeld())
        return; // the end of the scope or session schedules the turn again
    const quint64 pass = ++_pass;
    std::vector<std::shared_ptr<Request>> batch;
    for (const auto& r : _pending) {
        if (!r->delayed && r->pass < pass)
            batch.push_back(r);
    }
    // Stability keeps the queue order among equals: A, B and C with orders 0, -1 and 0 run as B,
    // A, C.
    std::stable_sort(
        batch.begin(), batch.end(), [](const auto& a, const auto& b) { return a->order < b->order; });
    try {
        for (const auto& r : batch) {
            // Still pending unless a call before it cancelled it (or a nested pass ran it).
            if (take(r->id))
                r->fn();
        }
    } catch (...) {
        scheduleTurn(); // the rest of the batch stays queued for the next pass
        throw;
    }
}

void RunLoop::fireDelayed(quint64 id)
{
    if (isHeld()) {
        // Due now: it runs with the first turn after tracking or the modal session.
        for (const auto& r : _pending) {
            if (r->id == id) {
                r->delayed = false;
                // The next pass has a higher number and so accepts the request. No turn is
                // scheduled here, as release() does that.
                r->pass = _pass;
            }
        }
        return;
    }
    if (const auto r = take(id))
        r->fn();
}

std::shared_ptr<RunLoop::Request> RunLoop::take(quint64 id)
{
    const auto it
        = std::find_if(_pending.begin(), _pending.end(), [id](const auto& r) { return r->id == id; });
    if (it == _pending.end())
        return nullptr;
    // The copy keeps the function alive while it runs, although the list no longer holds it.
    auto request = *it;
    _pending.erase(it);
    return request;
}

Timer::Timer(double seconds, bool repeats, std::function<void()> callback)
    : _interval(seconds > 0 ? seconds : 0)
    , _repeats(repeats)
    , _callback(std::move(callback))
{
    // A repeating timer of no interval would starve the event loop.
    const int ms = toMilliseconds(_interval, repeats ? 1 : 0);
    _fireDate = Clock::now().addMSecs(ms);
    if (Clock::isSet()) {
        _onSetClock = true;
        Clock::add(this);
        return;
    }
    _timer.setTimerType(Qt::PreciseTimer);
    _timer.setSingleShot(!repeats);
    _timer.callOnTimeout([this] { timeout(); });
    _timer.start(ms);
}

Timer::~Timer()
{
    if (_onSetClock)
        Clock::remove(this);
}

std::unique_ptr<Timer> Timer::scheduledTimer(double seconds, bool repeats, std::function<void()> callback)
{
    return std::make_unique<Timer>(seconds, repeats, std::move(callback));
}

void Timer::timeout()
{
    // The date moves on before the callback, which can then read the next one. On the set clock it
    // counts from the previous date, so a 2 s timer due at :02 is next due at :04 however far the
    // clock has moved.
    if (_repeats)
        _fireDate = _onSetClock ? _fireDate.addMSecs(toMilliseconds(_interval, 1))
                                : Clock::now().addMSecs(_timer.interval());
    fire();
}

void Timer::fire()
{
    if (!_valid)
        return;
    // A copy, because the callback may invalidate or destroy this timer.
    const std::function<void()> callback = _callback;
    // A one-shot timer is spent before its callback runs, and no member is touched after the call,
    // since the timer may be gone by then.
    if (!_repeats)
        invalidate();
    if (callback)
        callback();
}

void Timer::invalidate()
{
    _valid = false;
    _timer.stop();
    _fireDate = QDateTime();
    _callback = nullptr;
}

QDateTime Timer::fireDate() const
{
    return _valid ? _fireDate : QDateTime();
}

void runUntil(double seconds)
{
    runUntil([] { return false; }, seconds);
}

bool runUntil(const std::function<bool()>& done, double timeoutSeconds)
{
    const int ms = toMilliseconds(timeoutSeconds);
    const QDeadlineTimer deadline(ms, Qt::PreciseTimer);
    QTimer wake; // ends the last wait for events at the deadline
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(ms);
    // The condition is tested before the deadline, so a timeout of zero still answers true when it
    // already holds; otherwise it returns without handling events.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace platform
