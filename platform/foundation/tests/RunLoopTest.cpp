#include "platform/foundation/RunLoop.h"

#include <QCoreApplication>

#include <gmock/gmock.h>

using platform::RunLoop;
using platform::Timer;
using testing::ElementsAre;

namespace {

RunLoop& loop()
{
    return RunLoop::mainRunLoop();
}

TEST(RunLoop, NextTurnRunsByOrderThenFifo)
{
    std::vector<std::string> calls;
    int target = 0;
    const auto record = [&](std::string tag) { return [&calls, tag] { calls.push_back(tag); }; };
    loop().performOnNextTurn(&target, record("a"), 2);
    loop().performOnNextTurn(&target, record("b"), 0);
    loop().performOnNextTurn(&target, record("c"), 2);
    loop().performOnNextTurn(&target, record("d"), 1);
    EXPECT_TRUE(calls.empty()) << "never inside the current call";
    QCoreApplication::processEvents();
    EXPECT_THAT(calls, ElementsAre("b", "d", "a", "c"));
    EXPECT_FALSE(loop().hasPendingRequests(&target));
}

TEST(RunLoop, CallQueuedDuringAPassWaitsForTheNextPass)
{
    int target = 0;
    int runs = 0;
    std::function<void()> requeue = [&] {
        if (++runs < 3)
            loop().performOnNextTurn(&target, requeue, -1);
    };
    loop().performOnNextTurn(&target, requeue);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(platform::runUntil([&] { return runs == 3; }, 5));
}

TEST(RunLoop, CallsWaitWhileAGestureIsTracked)
{
    int target = 0;
    std::vector<std::string> calls;
    {
        RunLoop::TrackingScope tracking;
        loop().performOnNextTurn(&target, [&] { calls.push_back("turn"); });
        loop().performAfterDelay(
            &target, [&] { calls.push_back("delayed"); }, 0.01);
        platform::runUntil(0.05);
        EXPECT_TRUE(calls.empty());
        EXPECT_TRUE(loop().hasPendingRequests(&target));
    }
    EXPECT_TRUE(platform::runUntil([&] { return calls.size() == 2; }, 5));
    EXPECT_THAT(calls, ElementsAre("turn", "delayed"));
}

TEST(RunLoop, NothingDeferredRunsInsideAModalLoopNestedOrNot)
{
    int target = 0;
    std::vector<std::string> calls;
    loop().performOnNextTurn(&target, [&] { calls.push_back("before"); });
    {
        RunLoop::ModalSession outer;
        {
            RunLoop::ModalSession inner;
            loop().performAfterDelay(
                &target, [&] { calls.push_back("delayed"); }, 0.01);
            platform::runUntil(0.05);
        }
        EXPECT_TRUE(loop().isInModalSession());
        platform::runUntil(0.05);
        EXPECT_TRUE(calls.empty()) << "the outer session still runs";
    }
    EXPECT_FALSE(loop().isInModalSession());
    EXPECT_TRUE(platform::runUntil([&] { return calls.size() == 2; }, 5));
    EXPECT_THAT(calls, ElementsAre("before", "delayed"));
}

TEST(RunLoop, CancellingATargetDropsAllItsCalls)
{
    int closing = 0, other = 0;
    std::vector<std::string> calls;
    loop().performOnNextTurn(&closing, [&] { calls.push_back("closing next turn"); });
    loop().performAfterDelay(
        &closing, [&] { calls.push_back("closing delayed"); }, 0.01);
    loop().performAfterDelay(
        &other, [&] { calls.push_back("other delayed"); }, 0.02);
    loop().cancelPreviousPerformRequests(&closing);
    EXPECT_FALSE(loop().hasPendingRequests(&closing));
    EXPECT_TRUE(platform::runUntil([&] { return !calls.empty(); }, 5));
    platform::runUntil(0.03);
    EXPECT_THAT(calls, ElementsAre("other delayed"));
}

TEST(RunLoop, CallCancelledEarlierInThePassNeverRuns)
{
    int closing = 0, canceller = 0;
    bool ran = false;
    loop().performOnNextTurn(
        &canceller, [&] { loop().cancelPreviousPerformRequests(&closing); }, 0);
    loop().performOnNextTurn(
        &closing, [&] { ran = true; }, 1);
    platform::runUntil(0.01);
    EXPECT_FALSE(ran);
}

TEST(RunLoop, DelayedCallWaitsForItsDelay)
{
    int target = 0;
    bool ran = false;
    loop().performAfterDelay(
        &target, [&] { ran = true; }, 0.2);
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
    EXPECT_TRUE(platform::runUntil([&] { return ran; }, 5));
    EXPECT_FALSE(loop().hasPendingRequests(&target));
}

TEST(Timer, RepeatingTimerFiresUntilInvalidated)
{
    int fired = 0;
    Timer timer(0.005, true, [&] { ++fired; });
    EXPECT_TRUE(timer.isValid());
    EXPECT_TRUE(timer.fireDate().isValid());
    EXPECT_TRUE(platform::runUntil([&] { return fired >= 3; }, 5));
    EXPECT_TRUE(timer.isValid());
    timer.invalidate();
    const int atInvalidation = fired;
    platform::runUntil(0.03);
    EXPECT_EQ(fired, atInvalidation);
    EXPECT_FALSE(timer.isValid());
    EXPECT_FALSE(timer.fireDate().isValid());
}

TEST(Timer, OneShotTimerFiresOnceAndIsSpent)
{
    int fired = 0;
    bool validAfterFiring = true;
    auto timer = Timer::scheduledTimer(0.005, false, [&] { ++fired; });
    EXPECT_TRUE(platform::runUntil([&] { return fired == 1; }, 5));
    validAfterFiring = timer->isValid();
    platform::runUntil(0.02);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(validAfterFiring);
}

TEST(Timer, FiringNowSpendsOnlyAOneShotTimer)
{
    int oneShotFired = 0, repeatingFired = 0;
    Timer oneShot(60, false, [&] { ++oneShotFired; });
    Timer repeating(60, true, [&] { ++repeatingFired; });
    oneShot.fire();
    repeating.fire();
    oneShot.fire();
    EXPECT_EQ(oneShotFired, 1);
    EXPECT_FALSE(oneShot.isValid());
    EXPECT_EQ(repeatingFired, 1);
    EXPECT_TRUE(repeating.isValid());
}

TEST(Timer, CallbackMayDestroyItsTimer)
{
    std::unique_ptr<Timer> timer;
    int fired = 0;
    timer = Timer::scheduledTimer(0.001, true, [&, tag = std::string("captured")] {
        ++fired;
        timer.reset();
    });
    EXPECT_TRUE(platform::runUntil([&] { return !timer; }, 5));
    platform::runUntil(0.01);
    EXPECT_EQ(fired, 1);
}

TEST(RunUntil, AnswersFalseWhenTheTimeRunsOut)
{
    EXPECT_FALSE(platform::runUntil([] { return false; }, 0.01));
    EXPECT_TRUE(platform::runUntil([] { return true; }, 0));
}

} // namespace
