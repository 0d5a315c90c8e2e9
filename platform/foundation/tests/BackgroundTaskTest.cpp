// Background tasks: the work runs off the main thread, its result on it, and a
// cancelled or destroyed task's result never runs.
#include "platform/foundation/BackgroundTask.h"
#include "platform/foundation/RunLoop.h"

#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>

using namespace platform;

TEST(BackgroundTask, WorksOffTheMainThreadAndTakesTheResultOnIt)
{
    QThread* main = QThread::currentThread();
    QThread* worker = nullptr;
    QThread* taker = nullptr;
    int result = 0;
    // The work returns a closure that the task later runs on the main thread. The computed value
    // is captured by copy because the local is gone by then.
    BackgroundTask task([&] {
        worker = QThread::currentThread();
        int computed = 6 * 7;
        return [&taker, &result, computed] {
            taker = QThread::currentThread();
            result = computed;
        };
    });
    EXPECT_TRUE(task.isRunning());
    // The result arrives through this thread's run loop, so the test must run the loop rather than
    // block.
    ASSERT_TRUE(runUntil([&task] { return !task.isRunning(); }, 10));
    EXPECT_EQ(result, 42);
    EXPECT_NE(worker, main);
    EXPECT_EQ(taker, main);
}

TEST(BackgroundTask, ACancelledOrDestroyedTaskDropsItsResult)
{
    // Atomic because both tasks may count on different pool threads at once.
    std::atomic<int> worked = 0;
    int taken = 0;
    BackgroundTask cancelled([&] {
        ++worked;
        return [&taken] { ++taken; };
    });
    cancelled.cancel();
    EXPECT_FALSE(cancelled.isRunning());
    {
        // The sleep makes it likely that the destructor runs while the work is still under way.
        BackgroundTask destroyed([&] {
            QThread::msleep(50);
            ++worked;
            return [&taken] { ++taken; };
        });
    }
    // Both work bodies finish: cancelling drops the result but does not stop the work.
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(worked, 2);
    // Gives a wrongly queued result the chance to run before the count is checked.
    runUntil(0.1);
    EXPECT_EQ(taken, 0);
}
