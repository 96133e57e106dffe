// Routines: last yielded values, waits in scaled and real time, and when routines stop.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Frame.h"
#include "engine/base/Routine.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// Overrides no messages, so whatever a test counts comes from the routines started on it.
class Host : public Behaviour {};

Routine Yields220() { co_yield 220; }
// Only the last yield is kept, so the 5 must not show up in the result.
Routine YieldsText219() {
    co_yield 5;
    co_yield "219";
}
Routine YieldsNothing() { co_return; }
// A null yield counts as a value too: it replaces the 220, so the last value is null and not the
// last non-null one.
Routine YieldsThenNull() {
    co_yield 220;
    co_yield nullptr;
}
Routine YieldsWait() { co_yield WaitForSeconds{0.05f}; }
Routine YieldsOtherNumbers() {
    co_yield 7u;
    co_yield 219L;
}
Routine YieldsReal() { co_yield 1.5f; }

// One row of the table. The routine is made through a function pointer, so each case gets a fresh
// coroutine. whole stays empty when the last value cannot be read as a whole number.
struct LastValueCase {
    const char* name;
    Routine (*make)();
    bool isNull;
    std::string text;
    std::optional<long long> whole;
};

// The caller runs the routine nested and reads its last value once it has finished.
Routine RunNested(Routine inner, YieldValue* out, bool* finished) {
    // Suspends until the inner routine has ended. The handle is a parameter and lives in this
    // coroutine's frame, so its last value can still be read afterwards. finished is set last, so
    // whoever sees it true also finds *out written.
    co_yield inner;
    *out = inner.LastValue();
    *finished = true;
}

}  // namespace

TEST(Routine, NestedRoutineHandsBackItsLastYieldedValue) {
    const LastValueCase cases[] = {
        {"number", &Yields220, false, "220", 220},
        {"text", &YieldsText219, false, "219", 219},
        {"nothing", &YieldsNothing, true, "", std::nullopt},
        {"null after a number", &YieldsThenNull, true, "", std::nullopt},
        {"a wait", &YieldsWait, false, "WaitForSeconds", std::nullopt},
        {"a long", &YieldsOtherNumbers, false, "219", 219},
        {"a real number", &YieldsReal, false, "1.5", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        griya::test::Harness h;
        auto& host = NewGameObject("Host")->AddComponent<Host>();
        // Starts as a non-null text that no case expects, so a value that was never written cannot
        // pass for a null result.
        YieldValue value = YieldValue::Text("unset");
        bool finished = false;
        host.StartCoroutine(RunNested(c.make(), &value, &finished));
        // The limit of 100 frames turns a routine that never ends into a failure instead of a
        // hang, and the assert keeps an unwritten value from being compared.
        ASSERT_TRUE(h.RunUntil([&] { return finished; }, 100));
        EXPECT_EQ(value.IsNull(), c.isNull);
        EXPECT_EQ(value.ToText(), c.text);
        // Text made of digits converts, so "219" gives 219, but 1.5 gives nothing rather than a
        // rounded 1.
        EXPECT_EQ(value.AsWholeNumber(), c.whole);
    }
}

namespace {
// Frame in which the last marking routine resumed, or -1 while it still waits. Tests share it, so
// each sets it back to -1 before starting a routine.
int g_resumedAt = -1;
Routine WaitThenMark(WaitForSeconds w) {
    co_yield w;
    g_resumedAt = Time::frameCount;
}
Routine WaitRealThenMark(WaitForSecondsRealtime w) {
    co_yield w;
    g_resumedAt = Time::frameCount;
}
// Counts frames and not time, so neither the frame length nor the time scale should change the
// result.
Routine WaitFramesThenMark(int frames) {
    co_yield DelayFrame(frames);
    g_resumedAt = Time::frameCount;
}
}  // namespace

// With 0.11 s at 0.1 s a frame, 0.01 s is left after frame 1, so the wait ends in frame 2. A wait
// of zero still gives up the current step and resumes in frame 1. At 60 fps the rounded sixtieths
// must add up to frame 60, not 61.
TEST(Routine, TimedWaitsCountOncePerFrameFromTheNextFrame) {
    // Started between frames 0 and 1; each later frame takes its delta off once.
    struct Case {
        const char* name;
        float seconds;
        float delta;
        int expectedFrame;
    } cases[] = {
        {"half a second at 10 fps", 0.5f, 0.1f, 5},
        {"one second at 60 fps", 1.0f, 1.0f / 60.0f, 60},
        {"one second at 50 fps", 1.0f, 0.02f, 50},
        {"zero seconds", 0.0f, 0.1f, 1},
        {"just over a frame", 0.11f, 0.1f, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness for each case starts the frame count again, which lets expectedFrame be an
        // absolute frame number.
        griya::test::Harness h;
        auto& host = NewGameObject("Host")->AddComponent<Host>();
        g_resumedAt = -1;
        host.StartCoroutine(WaitThenMark(WaitSeconds(c.seconds)));
        ASSERT_TRUE(h.RunUntil([] { return g_resumedAt >= 0; }, 1000, c.delta));
        EXPECT_EQ(g_resumedAt, c.expectedFrame);
    }
}

TEST(Routine, TimeScaleZeroStopsScaledWaitsButNotRealtimeOnes) {
    griya::test::Harness h;
    auto& host = NewGameObject("Host")->AddComponent<Host>();
    Time::timeScale = 0.0f;
    g_resumedAt = -1;
    host.StartCoroutine(WaitThenMark(WaitForSeconds{0.1f}));
    // Frames are still counted while game time stands still, so the count is 100 after this.
    h.Step(100, 0.1f);
    EXPECT_EQ(g_resumedAt, -1) << "scaled wait must not run while game time is stopped";
    Time::timeScale = 1.0f;
    h.Step(1, 0.1f);
    // The single 0.1 s frame covers the whole wait, which shows that the 100 stopped frames took
    // nothing off it and that none of their time is made up later.
    EXPECT_EQ(g_resumedAt, 101);

    Time::timeScale = 0.0f;
    g_resumedAt = -1;
    host.StartCoroutine(WaitRealThenMark(WaitForSecondsRealtime{0.3f}));
    h.Step(3, 0.1f);
    // Started after frame 101; three real frames of 0.1 s cover the 0.3 s, hence 104.
    EXPECT_EQ(g_resumedAt, 104);

    // Half speed: a one second wait takes two seconds of frames.
    Time::timeScale = 0.5f;
    g_resumedAt = -1;
    host.StartCoroutine(WaitThenMark(WaitForSeconds{1.0f}));
    h.Step(20, 0.1f);
    // Each frame now takes off 0.1 * 0.5 = 0.05 s, so one second needs 20 frames from 104.
    EXPECT_EQ(g_resumedAt, 124);
}

TEST(Routine, FrameWaitsAreFrameExact) {
    griya::test::Harness h;
    auto& host = NewGameObject("Host")->AddComponent<Host>();
    // Moves off frame 0, so that a wait measured from the start of the run instead of from its own
    // start would fail.
    h.Step(3);
    for (int frames : {1, 2, 5}) {
        SCOPED_TRACE(frames);
        g_resumedAt = -1;
        int startedAfter = Time::frameCount;
        host.StartCoroutine(WaitFramesThenMark(frames));
        // The two extra frames let a late resume be recorded as well, so an error shows as a wrong
        // number and not as -1. The starts fall after frames 3, 6 and 10, and the resumes in 4, 8
        // and 15.
        h.Step(frames + 2);
        EXPECT_EQ(g_resumedAt, startedAfter + frames);
    }
}

namespace {
// The routine holds a plain pointer to this, so it must outlive every step the routine can still
// take.
struct Counter {
    int steps = 0;
};
// Has no end of its own and takes one step a frame, so a count that stands still means that
// something outside stopped it.
Routine CountForever(Counter* c) {
    for (;;) {
        ++c->steps;
        co_yield nullptr;
    }
}
}  // namespace

TEST(Routine, StopsWithItsHostButNotWhenTheBehaviourIsDisabled) {
    griya::test::Harness h;
    GameObject* o = NewGameObject("Host");
    auto& host = o->AddComponent<Host>();
    Counter c;
    Coroutine handle = host.StartCoroutine(CountForever(&c));
    EXPECT_EQ(c.steps, 1) << "the first step runs inside StartCoroutine";

    host.SetEnabled(false);
    h.Step(2);
    EXPECT_EQ(c.steps, 3) << "disabling the behaviour leaves its routines running";
    EXPECT_TRUE(handle.running());

    o->SetActive(false);
    h.Step(2);
    EXPECT_EQ(c.steps, 3) << "deactivating the object stops its routines";
    EXPECT_FALSE(handle.running());
    o->SetActive(true);
    h.Step(2);
    EXPECT_EQ(c.steps, 3) << "and they stay stopped after reactivation";

    host.SetEnabled(true);
    Counter d;
    host.StartCoroutine(CountForever(&d));
    // Destroy only asks for the destruction, which comes later in the frame; the routine therefore
    // goes from 1 to 2 before it stops.
    Destroy(o);
    h.Step();
    EXPECT_EQ(d.steps, 2) << "runs in the frame of the Destroy call, before the destruction step";
    h.Step(3);
    EXPECT_EQ(d.steps, 2);
    EXPECT_EQ(h.runtime().Routines().Count(), 0u) << "stopped routines are swept";
}

TEST(Routine, DeactivatingAParentStopsNestedRoutinesOfChildren) {
    griya::test::Harness h;
    GameObject* parent = NewGameObject("Parent");
    GameObject* child = NewGameObject("Child", &parent->transform());
    auto& host = child->AddComponent<Host>();
    Counter inner;
    // The counter is passed as a parameter, which is copied into the coroutine frame. A capture
    // would stay in the lambda object and be valid only as long as that object.
    auto outer = [](Counter* c) -> Routine { co_yield CountForever(c); };
    host.StartCoroutine(outer(&inner));
    // The nested routine also takes its first step inside StartCoroutine, without waiting for a
    // frame.
    EXPECT_EQ(inner.steps, 1);
    h.Step();
    EXPECT_EQ(inner.steps, 2);
    // The child itself is not switched off; it becomes inactive only through its parent, and that
    // has to stop both the outer routine and the one it waits on.
    parent->SetActive(false);
    h.Step(3);
    EXPECT_EQ(inner.steps, 2);
}

TEST(Routine, StopCoroutineStopsTheNestedRoutineItWaitsOn) {
    griya::test::Harness h;
    auto& host = NewGameObject("Host")->AddComponent<Host>();
    Counter inner;
    auto outer = [](Counter* c) -> Routine { co_yield CountForever(c); };
    Coroutine handle = host.StartCoroutine(outer(&inner));
    h.Step();
    // The handle names only the outer routine. Were the nested one left running, the three frames
    // below would raise its count from 2 to 5.
    host.StopCoroutine(handle);
    h.Step(3);
    EXPECT_EQ(inner.steps, 2);
    EXPECT_FALSE(handle.running());
}

TEST(Routine, YieldingAStartedCoroutineWaitsUntilItEnds) {
    griya::test::Harness h;
    auto& host = NewGameObject("Host")->AddComponent<Host>();
    g_resumedAt = -1;
    int outerResumedAt = -1;
    // Started before the routine that waits on it, so the pass reaches it first; the expected
    // frame 3 for both depends on this order.
    Coroutine inner = host.StartCoroutine(WaitFramesThenMark(3));
    auto outer = [](Coroutine c, int* at) -> Routine {
        co_yield c;
        *at = Time::frameCount;
    };
    host.StartCoroutine(outer(inner, &outerResumedAt));
    h.Step(6);
    EXPECT_EQ(g_resumedAt, 3);
    EXPECT_EQ(outerResumedAt, 3) << "resumes in the pass where the earlier-started routine ended";
}

namespace {
// Counts just before it throws, so the test can tell that the throwing step was reached, and
// reached once.
Routine ThrowAfterAFrame(Counter* c) {
    co_yield nullptr;
    ++c->steps;
    throw std::runtime_error("boom in routine");
}
}  // namespace

TEST(Routine, ExceptionsAreLoggedAndTheLoopGoesOn) {
    griya::test::Harness h;
    auto& host = NewGameObject("Host")->AddComponent<Host>();
    Counter thrower, other;
    host.StartCoroutine(ThrowAfterAFrame(&thrower));
    // Started after the thrower, so it keeps counting only if the exception does not cut the pass
    // short: one step at the start and three frames make 4.
    host.StartCoroutine(CountForever(&other));
    bool conditionCalled = false;
    auto badCondition = [](bool* called) -> Routine {
        co_yield WaitUntil([called]() -> bool {
            *called = true;
            throw std::runtime_error("boom in condition");
        });
    };
    host.StartCoroutine(badCondition(&conditionCalled));
    h.Step(3);
    EXPECT_EQ(thrower.steps, 1);
    EXPECT_EQ(other.steps, 4);
    EXPECT_TRUE(conditionCalled);
    EXPECT_EQ(h.LogCount("boom in routine"), 1u);
    // The condition would throw and log again in each of the three frames if its routine were
    // kept.
    EXPECT_EQ(h.LogCount("boom in condition"), 1u) << "a failing condition stops its routine";
}

TEST(Routine, StartingOnAnInactiveObjectFailsWithAnError) {
    griya::test::Harness h;
    GameObject* o = NewGameObject("Sleeping");
    auto& host = o->AddComponent<Host>();
    o->SetActive(false);
    Counter c;
    // Normally the first step runs inside this call, so a count of 0 shows that the body was never
    // entered.
    Coroutine handle = host.StartCoroutine(CountForever(&c));
    EXPECT_FALSE(handle.valid());
    EXPECT_EQ(c.steps, 0);
    EXPECT_TRUE(h.LogContains("is inactive"));
}

TEST(Routine, AWaitWithACancelledTokenStopsTheRoutine) {
    griya::test::Harness h;
    auto& host = NewGameObject("Host")->AddComponent<Host>();
    CancellationTokenSource source;
    bool after = false;
    auto r = [](CancellationToken t, bool* flag) -> Routine {
        co_yield Delay(100, t);
        *flag = true;
    };
    host.StartCoroutine(r(source.Token(), &after));
    // Two frames use up 40 of the 100 ms, so the wait is still open when the token is cancelled.
    // The 20 frames after that would be more than enough to finish it.
    h.Step(2, 0.02f);
    source.Cancel();
    h.Step(20, 0.02f);
    EXPECT_FALSE(after);
}

TEST(Routine, TheClockKeepsCountingAfterHundredsOfHoursOfPlay) {
    // Starting at 10 hours and at 600,000 s (past where a float total stops growing), ten
    // seconds of 60 fps frames add ten seconds, and a one second wait still ends on time.
    for (double start : {36000.0, 600000.0}) {
        SCOPED_TRACE(start);
        griya::test::Harness h;
        auto& host = NewGameObject("Host")->AddComponent<Host>();
        Time::time = Time::unscaledTime = start;
        h.Step(600, 1.0f / 60.0f);
        EXPECT_NEAR(Time::time - start, 10.0, 1e-4);
        EXPECT_NEAR(Time::unscaledTime - start, 10.0, 1e-4);
        g_resumedAt = -1;
        host.StartCoroutine(WaitThenMark(WaitSeconds(1.0f)));
        const int from = Time::frameCount;
        // No frame length is passed here, so the expected 60 frames rest on the harness stepping
        // at 1/60 s without one.
        ASSERT_TRUE(h.RunUntil([] { return g_resumedAt >= 0; }, 120));
        EXPECT_EQ(g_resumedAt - from, 60);
    }
}

namespace {
// Labels in the order of resuming, shared by the routines and tasks below; it is cleared before
// each batch.
std::vector<std::string> g_order;
// The label is taken by value because the callers pass temporaries, which are gone by the time the
// routine resumes.
Routine MarkAfter(std::string label, int kind) {
    if (kind == 0) co_yield nullptr;
    else if (kind == 1) co_yield WaitSeconds(0.1f);
    else if (kind == 2) co_yield WaitSecondsRealtime(0.1f);
    else co_yield WaitUntil([] { return true; });
    g_order.push_back(label);
}
Task<> TaskMarkAfter(std::string label, int kind) {
    if (kind == 0) co_await NextFrame();
    else co_await Delay(100);
    g_order.push_back(label);
}
// Overrides only LateUpdate: the frame loop must still send it, and nothing else.
class LateOnly : public Behaviour {
public:
    int late = 0;
    void LateUpdate() override { ++late; }
};
}  // namespace

TEST(Routine, WaitsOfEveryKindDueInOneFrameResumeInTheOrderTheyStarted) {
    // At 10 fps every wait below is due in frame 1, whichever structure holds it.
    const std::vector<std::vector<int>> orders = {{0, 1, 2, 3}, {3, 2, 1, 0}, {1, 0, 3, 2}};
    for (const auto& order : orders) {
        griya::test::Harness h;
        auto& host = NewGameObject("Host")->AddComponent<Host>();
        g_order.clear();
        std::vector<std::string> expected;
        for (int kind : order) {
            host.StartCoroutine(MarkAfter("r" + std::to_string(kind), kind));
            expected.push_back("r" + std::to_string(kind));
        }
        h.Step(1, 0.1f);
        EXPECT_EQ(g_order, expected);

        g_order.clear();
        // The delay starts first, so it must also resume first, although the other task waits only
        // for the next frame. Both are due in this one 0.1 s step.
        TaskMarkAfter("delay", 1).Forget();
        TaskMarkAfter("next", 0).Forget();
        h.Step(1, 0.1f);
        EXPECT_EQ(g_order, (std::vector<std::string>{"delay", "next"}));
    }
}

TEST(Routine, MessagesReachOnlyWhatOverridesThemAndBehavioursMadeLaterJoin) {
    griya::test::Harness h;
    auto& a = NewGameObject("A")->AddComponent<LateOnly>();
    h.Step(3);
    EXPECT_EQ(a.late, 3);
    // Made after frames have already run with this class, so it has to join a list that is in use.
    // It gets the next two frames but none of the three before.
    auto& b = NewGameObject("B")->AddComponent<LateOnly>();
    a.SetEnabled(false);
    h.Step(2);
    EXPECT_EQ(a.late, 3) << "disabled";
    EXPECT_EQ(b.late, 2);
    a.SetEnabled(true);
    h.Step();
    EXPECT_EQ(a.late, 4) << "enabled again: still in the list";
}
