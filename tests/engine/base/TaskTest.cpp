// Tasks: cancellable waits on the frame loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Frame.h"
#include "engine/base/Task.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// Steps in the order they ran. Tasks keep a pointer to it, so it must outlive their last step.
struct Trace {
    std::vector<std::string> steps;
};

// Runs up to the delay inside the call, so the start mark carries the caller's frame. The done
// mark appears only if the wait ends normally. An empty token means that nothing can cancel the
// wait.
Task<bool> Timer(int ms, CancellationToken token, Trace* t, std::string name) {
    t->steps.push_back(name + ".start@" + std::to_string(Time::frameCount));
    co_await Delay(ms, token);
    t->steps.push_back(name + ".done@" + std::to_string(Time::frameCount));
    co_return true;
}

// Its mark is written only when the inner task succeeds; a cancelled or failed one ends this task
// at the await.
Task<void> Awaiter(Task<bool> inner, Trace* t) {
    bool r = co_await inner;
    t->steps.push_back(std::string("awaiter.after:") + (r ? "true" : "false"));
}

}  // namespace

TEST(Task, DelayResumesOnTheFrameItsScaledTimeRunsOut) {
    struct Case {
        int ms;
        float delta;
        float timeScale;
        int frame;
    } cases[] = {
        {100, 0.02f, 1.0f, 5},  {1000, 1.0f / 60.0f, 1.0f, 60}, {0, 0.02f, 1.0f, 1},
        {100, 0.02f, 0.5f, 10}, {4000, 0.1f, 2.0f, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ms);
        griya::test::Harness h;
        Time::timeScale = c.timeScale;
        Trace t;
        auto task = Timer(c.ms, {}, &t, "t");
        ASSERT_TRUE(h.RunUntil([&] { return task.IsCompleted(); }, 1000, c.delta));
        EXPECT_EQ(t.steps.back(), "t.done@" + std::to_string(c.frame));
        EXPECT_TRUE(task.IsSucceeded());
        EXPECT_TRUE(task.Result());
    }
}

TEST(Task, TimeScaleZeroHoldsScaledDelaysButNotRealtimeOnes) {
    griya::test::Harness h;
    Time::timeScale = 0.0f;
    bool scaled = false, real = false;
    // The lambda is a temporary that is gone after this statement while the task goes on, so the
    // flag comes in as a parameter; a capture would dangle after the first wait.
    auto a = [](bool* f) -> Task<> {
        co_await Delay(100);
        *f = true;
    }(&scaled);
    auto b = [](bool* f) -> Task<> {
        co_await Delay(100, DelayType::Realtime);
        *f = true;
    }(&real);
    // One real second passes, ten times what the realtime delay needs, while the scaled delay gets
    // nothing.
    h.Step(50, 0.02f);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(real);
    Time::timeScale = 1.0f;
    // The scaled delay still needs its full 100 ms, which is five frames of 20 ms.
    h.Step(5, 0.02f);
    EXPECT_TRUE(scaled);
}

TEST(Task, CancelledTaskRunsNoFurtherStepAndItsAwaiterEndsToo) {
    griya::test::Harness h;
    CancellationTokenSource source;
    Trace t;
    auto timer = Timer(1000, source.Token(), &t, "timer");
    auto awaiter = Awaiter(timer, &t);
    // Uses up 0.2 s of the one second. The 100 frames after the cancel cover two more seconds, so
    // a timer that was still alive would have left its done mark.
    h.Step(10, 0.02f);
    source.Cancel();
    h.Step(100, 0.02f);
    EXPECT_EQ(t.steps, std::vector<std::string>{"timer.start@0"});
    EXPECT_TRUE(timer.IsCanceled());
    EXPECT_TRUE(awaiter.IsCanceled());
    // A cancelled task can still be asked for its result and gives the default value, here false.
    EXPECT_FALSE(timer.Result());
    EXPECT_EQ(h.runtime().Tasks().Count(), 0u);
}

TEST(Task, AwaitingAnAlreadyCancelledTaskEndsTheAwaiterAtOnce) {
    griya::test::Harness h;
    CancellationTokenSource source;
    Trace t;
    auto timer = Timer(50, source.Token(), &t, "timer");
    source.Cancel();
    h.Step();
    ASSERT_TRUE(timer.IsCanceled());
    auto awaiter = Awaiter(timer, &t);
    // No frame is stepped in between: awaiting a task that has already ended must not wait for the
    // loop.
    EXPECT_TRUE(awaiter.IsCanceled());
    EXPECT_EQ(t.steps.size(), 1u);
}

TEST(Task, ReplacingTheSourceDoesNotStopARunThatStillWaits) {
    // A timer's run keeps the token it started with: releasing the field's source without
    // cancelling leaves it running; cancelling the new source stops only the new run.
    griya::test::Harness h;
    CancellationTokenSource field;
    Trace t;
    auto first = Timer(100, field.Token(), &t, "first");
    field = CancellationTokenSource();
    auto second = Timer(100, field.Token(), &t, "second");
    field.Cancel();
    // 200 ms pass, twice what either timer needs, so only the cancel can keep the second from
    // succeeding.
    h.Step(10, 0.02f);
    EXPECT_TRUE(first.IsSucceeded());
    EXPECT_TRUE(second.IsCanceled());
}

TEST(Task, CancellingInsideAnotherTaskStopsAWaitDueInTheSameFrame) {
    griya::test::Harness h;
    CancellationTokenSource victim;
    Trace t;
    auto killer = [](CancellationTokenSource* s) -> Task<> {
        co_await Delay(100);
        s->Cancel();
    }(&victim);
    // Due in frame 5 like the killer but started after it, so the cancel arrives when this wait
    // has already run out and its task has not yet resumed.
    auto target = Timer(100, victim.Token(), &t, "target");
    h.Step(10, 0.02f);
    EXPECT_TRUE(killer.IsSucceeded());
    EXPECT_TRUE(target.IsCanceled());
    EXPECT_EQ(t.steps.size(), 1u);
}

TEST(Task, LinkedSourceCancelsWithAnyOfItsTokens) {
    griya::test::Harness h;
    CancellationTokenSource a, b;
    auto linked = CancellationTokenSource::CreateLinkedTokenSource({a.Token(), b.Token()});
    Trace t;
    auto task = Timer(100, linked.Token(), &t, "t");
    b.Cancel();
    h.Step(10, 0.02f);
    EXPECT_TRUE(task.IsCanceled());
    // Cancelling goes from the inputs to the linked source, never sideways to another input.
    EXPECT_FALSE(a.IsCancellationRequested());
}

TEST(Task, WaitUntilAndFrameWaitsAreTestedOncePerFrame) {
    griya::test::Harness h;
    int tests = 0;
    bool open = false;
    int resumedAt = -1, framesAt = -1;
    auto until = [](int* n, bool* o, int* at) -> Task<> {
        co_await WaitUntil([n, o] {
            ++*n;
            return *o;
        });
        *at = Time::frameCount;
    }(&tests, &open, &resumedAt);
    auto frames = [](int* at) -> Task<> {
        co_await DelayFrame(3);
        *at = Time::frameCount;
    }(&framesAt);
    h.Step(4);
    // One test in each of frames 1 to 4 and none at the await itself. Frame 5 makes the fifth and
    // succeeds, so frame 6 adds none.
    EXPECT_EQ(tests, 4);
    EXPECT_EQ(framesAt, 3);
    open = true;
    h.Step(2);
    EXPECT_EQ(resumedAt, 5);
    EXPECT_EQ(tests, 5);
}

TEST(Task, ExceptionsAreLoggedFailTheAwaiterAndTheLoopGoesOn) {
    griya::test::Harness h;
    Trace t;
    auto thrower = [](Trace* tr) -> Task<bool> {
        // The wait makes the throw happen inside the frame loop and not in the call that starts
        // the task.
        co_await NextFrame();
        throw std::runtime_error("boom in task");
        tr->steps.push_back("unreachable");
        co_return true;
    }(&t);
    auto awaiter = Awaiter(thrower, &t);
    // Here the exception comes from the predicate, which the loop calls, and not from the task's
    // own body; the task must fail all the same.
    auto badCondition = []() -> Task<> { co_await WaitUntil([]() -> bool { throw std::runtime_error("boom in wait"); }); }();
    int ticks = 0;
    auto counter = [](int* n) -> Task<> {
        for (;;) {
            co_await NextFrame();
            ++*n;
        }
    }(&ticks);
    h.Step(5);
    EXPECT_EQ(thrower.Status(), TaskStatus::Faulted);
    EXPECT_EQ(awaiter.Status(), TaskStatus::Faulted) << "the awaiter runs no step after a failed await";
    EXPECT_EQ(badCondition.Status(), TaskStatus::Faulted);
    EXPECT_TRUE(t.steps.empty());
    // Logged once for the thrower; the awaiter fails with it but does not report the same
    // exception again.
    EXPECT_EQ(h.LogCount("boom in task"), 1u);
    EXPECT_EQ(h.LogCount("boom in wait"), 1u);
    EXPECT_EQ(ticks, 5);
}

TEST(Task, OnDoneRunsOnceForEveryEnding) {
    griya::test::Harness h;
    CancellationTokenSource s;
    Trace t;
    int done = 0;
    auto ok = Timer(20, {}, &t, "ok");
    auto cancelled = Timer(20, s.Token(), &t, "cancelled");
    ok.OnDone([&] { ++done; });
    cancelled.OnDone([&] { ++done; });
    // Cancelled before the first frame, so the two callbacks below come from different endings:
    // one success after 20 ms and one cancel.
    s.Cancel();
    h.Step(5, 0.02f);
    EXPECT_EQ(done, 2);
    ok.OnDone([&] { ++done; });  // already finished: runs at once
    EXPECT_EQ(done, 3);
}

TEST(Task, TasksStillWaitingWhenTheRuntimeGoesAreEndedWithoutRunning) {
    Trace t;
    // Declared outside the block, so the handle and the trace outlive the harness and can still be
    // read after it has gone.
    Task<bool> task;
    {
        griya::test::Harness h;
        // A delay of 100 s cannot run out in three frames, so only the end of the runtime can end
        // the task.
        task = Timer(100000, {}, &t, "long");
        h.Step(3);
    }
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(t.steps.size(), 1u);
}

namespace {
// A timer host in the game's shape: one source field per timer, replaced by every run.
struct TimerHost {
    CancellationTokenSource source;
    int acted = 0;
    // Countdown: each frame's wait takes the field's token as it is then.
    Task<bool> Countdown(int ms) {
        source = CancellationTokenSource();  // the old one is released, not cancelled
        double elapsed = 0.0;
        double remaining = ms;
        while (remaining > 0.0) {
            // The first pass runs inside the call and so counts the delta of the frame that has
            // just passed, before any waiting.
            elapsed += Time::deltaTime * 1000.0;
            remaining = std::max(0.0, ms - elapsed);
            // The token is read anew on each pass, so a run follows whatever source the field
            // holds by then. The wait also follows the pass in which remaining reaches zero, so
            // the run acts one frame after that.
            co_await NextFrame(source.Token());
        }
        ++acted;
        co_return true;
    }
};
}  // namespace

TEST(Task, CancellingTheFieldStopsEveryCountdownStillRunning) {
    griya::test::Harness h;
    TimerHost host;
    auto first = host.Countdown(1000);
    h.Step(5, 0.02f);
    auto second = host.Countdown(1000);  // a restart: the first run goes on
    h.Step(5, 0.02f);
    EXPECT_FALSE(first.IsCompleted());
    host.source.Cancel();
    // Two seconds would let both countdowns finish, so acted stays 0 only if both were stopped.
    h.Step(100, 0.02f);
    EXPECT_TRUE(first.IsCanceled()) << "its next wait took the field's new token";
    EXPECT_TRUE(second.IsCanceled());
    EXPECT_EQ(host.acted, 0);

    // The field still holds the cancelled source, but Countdown replaces it before its first wait,
    // so a new run is not affected.
    auto third = host.Countdown(100);
    h.Step(10, 0.02f);
    EXPECT_TRUE(third.IsSucceeded());
    EXPECT_EQ(host.acted, 1);
}

TEST(Task, WaitingOnAnAlreadyCancelledTokenEndsTheTaskAtOnce) {
    griya::test::Harness h;
    CancellationTokenSource s;
    s.Cancel();
    Trace t;
    // The body still runs up to the wait and leaves its start mark; the wait then ends the task
    // without ever entering it in the loop's list, so the count is 0 with no frame stepped.
    auto task = Timer(100, s.Token(), &t, "t");
    auto awaiter = Awaiter(task, &t);
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_TRUE(awaiter.IsCanceled());
    EXPECT_EQ(h.runtime().Tasks().Count(), 0u);
    EXPECT_EQ(t.steps, std::vector<std::string>{"t.start@0"});
}
