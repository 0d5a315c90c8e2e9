// Work done on a thread of the shared pool whose result is taken on the main
// thread: the work returns what to do there, which runs on a later pass of the
// event loop unless the task was cancelled or destroyed first. The work owns
// its data; it must not reach objects of the main thread.
#pragma once

#include <functional>
#include <memory>

namespace platform {

class BackgroundTask {
public:
    using Work = std::function<std::function<void()>()>;

    explicit BackgroundTask(Work work);
    // Cancels; the work runs on to its end, its result is dropped.
    ~BackgroundTask();
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    void cancel();
    // Until the result has been taken or the task cancelled.
    bool isRunning() const;

private:
    struct State;
    std::shared_ptr<State> _state;
};

} // namespace platform
