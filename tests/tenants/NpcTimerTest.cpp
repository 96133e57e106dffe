// The shared NPC state machine and timer pattern.
#include <gtest/gtest.h>

#include "engine/base/GameObject.h"
#include "engine/base/Time.h"
#include "tenants/fsm/FsmState.h"
#include "tenants/fsm/NpcTimer.h"
#include "tests/support/Harness.h"

using griya::npc::NpcTimer;
using griya::test::Harness;

namespace {

// Exercises two building blocks on their own, without a tenant. For the state machine, a small
// host logs the entry and exit calls of its two states. For the timer, Act waits on a countdown
// and raises a counter if it runs to the end; the tests start it with a token from the timer, then
// step, pause, cancel or destroy and read the counter.
struct Host;
// Host holds Probe members by value and the bodies of Probe use Host's log, so the bodies stand
// below both types.
struct Probe : griya::npc::FsmStateDefaults<Host> {
    const char* name;
    explicit Probe(const char* n) : name(n) {}
    void EnterState(Host& h) override;
    void ExitState(Host& h) override;
};
struct Host {
    std::vector<std::string> log;
    griya::npc::StateMachine<Host> fsm;
    Probe a{"a"}, b{"b"};
};
void Probe::EnterState(Host& h) { h.log.push_back(std::string("enter ") + name); }
void Probe::ExitState(Host& h) {
    // Reads nextState during the exit, so the machine must set it before calling ExitState and
    // clear it only afterwards. The cast holds because the states used here are all Probes.
    h.log.push_back(std::string("exit ") + name + " to " + static_cast<Probe*>(h.fsm.nextState)->name);
}

engine::Task<bool> Act(int ms, int* acted, engine::CancellationToken token) {
    // Lives in the coroutine's frame, so the pointer given to Countdown stays valid while the task
    // is suspended.
    float left = 0;
    auto run = griya::npc::Countdown(static_cast<float>(ms), &left, token);
    // A cancelled countdown yields false, and the run then ends without touching the counter.
    if (!co_await run) co_return false;
    ++*acted;
    co_return true;
}

TEST(NpcTimer, RestartCancelsTheRunItReplaces) {
    Harness h;
    NpcTimer timer;
    int acted = 0;
    Act(1000, &acted, timer.Restart({})).Forget();
    h.RunSeconds(0.5f, 0.05f);
    // Restarted at 0.5 s: the old run would be due at 1 s and the new one at 1.5 s. The 3 s that
    // follow cover both, so a surviving old run would make the count 2.
    Act(1000, &acted, timer.Restart({})).Forget();
    h.RunSeconds(3.0f, 0.05f);
    EXPECT_EQ(acted, 1) << "only the latest run acts";
    Act(1000, &acted, timer.Restart({})).Forget();
    timer.Cancel();
    h.RunSeconds(2.0f, 0.05f);
    EXPECT_EQ(acted, 1) << "a cancelled run does nothing";
    EXPECT_FALSE(timer.Running());
}

TEST(NpcTimer, CountdownRunsOnScaledGameTime) {
    Harness h;
    NpcTimer timer;
    int acted = 0;
    Act(1000, &acted, timer.Restart({})).Forget();
    engine::Time::timeScale = 0.0f;
    // 200 steps of 0.05 s are 10 s of unscaled time, ten times the countdown, yet none of it
    // counts at scale 0.
    h.Step(200, 0.05f);
    EXPECT_EQ(acted, 0) << "paused game time holds the countdown";
    engine::Time::timeScale = 2.0f;
    // 11 steps * 0.05 s * 2 make 1.1 s of game time, just past the 1 s needed; unscaled they would
    // be only 0.55 s.
    h.Step(11, 0.05f);
    EXPECT_EQ(acted, 1);
    // The scale is a static shared with later tests in the process, so it is put back.
    engine::Time::timeScale = 1.0f;
}

TEST(NpcTimer, RunEndsWhenItsHostIsDestroyed) {
    Harness h;
    auto* go = engine::Runtime::Current().CreateGameObject("Host");
    auto& b = go->AddComponent<engine::Behaviour>();
    NpcTimer timer;
    int acted = 0;
    Act(500, &acted, timer.Restart(b.destroyCancellationToken())).Forget();
    engine::Runtime::Current().Destroy(go);
    h.RunSeconds(1.0f, 0.05f);
    EXPECT_EQ(acted, 0);
}

TEST(NpcTimer, DrawTruncatesAndExcludesTheMaximum) {
    Harness h;
    struct Case { const char* what; engine::Vec2 range; int lo, hi; };
    // Both ends are cut to whole numbers before the draw: 100.9 to 102.9 becomes 100 to 102, and
    // with the top excluded only 100 and 101 can appear. Equal ends leave nothing to draw from and
    // return the minimum.
    for (const Case& c : {Case{"plain", {100, 103}, 100, 102}, Case{"fractions truncated", {100.9f, 102.9f}, 100, 101},
                          Case{"empty range gives min", {50, 50}, 50, 50}}) {
        int seenLo = 1 << 30, seenHi = -1;
        for (int i = 0; i < 400; ++i) {
            int d = griya::npc::DrawMilliseconds(c.range);
            seenLo = std::min(seenLo, d);
            seenHi = std::max(seenHi, d);
        }
        EXPECT_EQ(seenLo, c.lo) << c.what;
        EXPECT_EQ(seenHi, c.hi) << c.what;
    }
}

TEST(StateMachine, SwitchRunsExitThenEntryAlsoIntoTheCurrentState) {
    Host host;
    host.fsm.TransitionToState(host, host.a);
    host.fsm.TransitionToState(host, host.a);
    host.fsm.TransitionToState(host, host.b);
    EXPECT_EQ(host.log, (std::vector<std::string>{"enter a", "exit a to a", "enter a", "exit a to b", "enter b"}));
    EXPECT_EQ(host.fsm.currentState, &host.b);
    EXPECT_EQ(host.fsm.nextState, nullptr);
}

}  // namespace
