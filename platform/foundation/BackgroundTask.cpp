// Background tasks over QThreadPool, their results queued to the application object.
#include "platform/foundation/BackgroundTask.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <atomic>

namespace platform {

// Shared by the task, the pool's closure and the queued closure, so it outlives a task destroyed
// while its work still runs. The pool thread reads cancelled too, hence the atomic.
struct BackgroundTask::State {
    std::atomic<bool> cancelled = false;
    bool finished = false; // read and written on the main thread only
};

BackgroundTask::BackgroundTask(Work work)
    : _state(std::make_shared<State>())
{
    QThreadPool::globalInstance()->start([state = _state, work = std::move(work)] {
        std::function<void()> then = work();
        QCoreApplication* application = QCoreApplication::instance();
        if (!application || state->cancelled)
            return;
        QMetaObject::invokeMethod(
            application,
            [state, then = std::move(then)] {
                // Asked again because cancel() may come after the result was queued. Setting
                // finished before then() runs makes isRunning() false inside the callback, which
                // may destroy the task, since this closure holds the state.
                if (state->cancelled || state->finished)
                    return;
                state->finished = true;
                if (then)
                    then();
            },
            Qt::QueuedConnection);
    });
}

BackgroundTask::~BackgroundTask()
{
    cancel();
}

void BackgroundTask::cancel()
{
    _state->cancelled = true;
}

bool BackgroundTask::isRunning() const
{
    return !_state->cancelled && !_state->finished;
}

} // namespace platform
