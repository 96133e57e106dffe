/*
 * Drives lists of coroutine routines through a cycle and checks their order, their frame timing
 * and what a routine's last value does to the rest of the list. The helper routines write their
 * names to a shared log, and the tests step the harness frame by frame and compare that log with
 * the expected run. The last value decides what follows: go on, skip, restart, jump or end without
 * the Then actions. Stopping the cycle and losing the host are covered too.
 */
#include "core/core/Cycle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Frame.h"
#include "engine/base/Time.h"
#include "tests/support/Harness.h"

namespace {

class Host : public engine::Behaviour {};

// A routine that notes its name, waits `frames` frames and ends with `last` (a number, a
// text, or nothing at all when `last` is empty).
engine::Routine Step(std::vector<std::string>* log, std::string name, int frames, std::string last) {
    // The name is noted when the body first runs, not when the list is built, so a routine that is
    // never reached leaves no trace in the log. The text parameters are taken by value and live in
    // the coroutine frame, but the log is a bare pointer and must outlive the routine.
    log->push_back(name);
    for (int i = 0; i < frames; ++i) co_yield engine::WaitForNextFrame{};
    // The text picks the type of the last value: "#220" yields the number 220, while "220" yields
    // the text itself.
    if (last == "null") co_yield nullptr;
    else if (!last.empty() && last[0] == '#') co_yield std::stoi(last.substr(1));
    else if (!last.empty()) co_yield last;
}

// The co_return is what makes this a coroutine, one that ends without yielding a value.
engine::Routine Silent(std::vector<std::string>* log, std::string name) {
    log->push_back(name);
    co_return;
}

class CycleTest : public ::testing::Test {
protected:
    void SetUp() override { host = &engine::NewGameObject("Host")->AddComponent<Host>(); }
    griya::test::Harness h;
    Host* host = nullptr;
    std::vector<std::string> log;
    int thens = 0;
};

TEST_F(CycleTest, RunsInOrderThenFinishes) {
    Cycle c = CycleExtension::StartCycle(host, {Step(&log, "a", 1, "#1"), Step(&log, "b", 2, "x")});
    c.Then([this] { ++thens; }).Then([this] { ++thens; });
    EXPECT_TRUE(c);  // active, its first routine under way
    // The first routine starts inside StartCycle, before any frame step.
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    h.Step(2);  // a waits a frame, then a frame more for its value
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    // The second routine began in step 2. Its two waits take steps 3 and 4 and its value takes
    // step 5, so the cycle is still active after these two steps.
    h.Step(2);
    EXPECT_TRUE(c);
    h.Step();
    EXPECT_FALSE(c);
    EXPECT_EQ(thens, 2);
}

TEST_F(CycleTest, EmptyListFinishesBeforeThenCanBeAdded) {
    Cycle c = CycleExtension::StartCycle(host, {});
    // With nothing to run, the cycle is over before StartCycle returns, so an action added now is
    // too late to run. The handle still exists, although it reads as false.
    c.Then([this] { ++thens; });
    h.Step(3);
    EXPECT_FALSE(c);
    EXPECT_TRUE(c.Exists());
    EXPECT_EQ(thens, 0);
}

TEST_F(CycleTest, EmptyLastValueEndsWithoutThen) {
    struct Case {
        const char* name;
        engine::Routine (*make)(std::vector<std::string>*);
    };
    const Case cases[] = {
        {"yielded null", [](std::vector<std::string>* l) { return Step(l, "r", 1, "null"); }},
        {"yielded nothing", [](std::vector<std::string>* l) { return Silent(l, "r"); }},
    };
    for (const auto& c : cases) {
        log.clear();
        thens = 0;
        // The second routine is there to show that the list is abandoned: its name must not reach
        // the log.
        Cycle cycle = CycleExtension::StartCycle(host, {c.make(&log), Step(&log, "never", 0, "#1")});
        cycle.Then([this] { ++thens; });
        h.Step(3);
        EXPECT_FALSE(cycle) << c.name;
        EXPECT_EQ(thens, 0) << c.name;
        EXPECT_EQ(log, (std::vector<std::string>{"r"})) << c.name;
    }
}

TEST_F(CycleTest, SkipCodeSkipsTheNextRoutine) {
    // 220 from the last but one: the last is skipped and the Then actions still run.
    for (const char* code : {"#220", "220"}) {
        log.clear();
        thens = 0;
        Cycle c = CycleExtension::StartCycle(host, {Step(&log, "a", 0, "#1"), Step(&log, "b", 1, code),
                                                    Step(&log, "skipped", 0, "#1")});
        c.Then([this] { ++thens; });
        // Three frames are just enough: one for the value of "a", one for the wait of "b" and one
        // for its value.
        h.Step(3);
        EXPECT_EQ(log, (std::vector<std::string>{"a", "b"})) << code;
        EXPECT_EQ(thens, 1) << code;
        EXPECT_EQ(Cycle::SkipOnce(), 220);
    }
}

TEST_F(CycleTest, RestartCodeAsNumberOrTextStartsOver) {
    for (const char* code : {"#219", "219"}) {
        log.clear();
        int runs = 0;
        std::vector<CycleStep> steps;
        // The steps are given as functions that make a routine, because a finished coroutine
        // cannot be run again. Each pass calls them for a new one.
        steps.emplace_back(std::function<engine::Routine()>([&, this] { return Step(&log, "a", 1, "#1"); }));
        steps.emplace_back(std::function<engine::Routine()>([&, code, this] {
            // The first two passes end with the restart code and the third with 1, which gives
            // three rounds of "a" and "b". The counter goes up when the routine is made, once per
            // pass.
            return Step(&log, "b", 1, ++runs < 3 ? code : "#1");
        }));
        Cycle c = CycleExtension::StartCycle(host, std::move(steps));
        c.Then([this] { ++thens; });
        h.Step(20);
        EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a", "b", "a", "b"})) << code;
        EXPECT_FALSE(c);
    }
    // The count is not reset between the two codes: one finished cycle each makes 2, so a restart
    // by itself does not run the Then action.
    EXPECT_EQ(thens, 2);
}

TEST_F(CycleTest, JumpReplacesTheListAtOnce) {
    Cycle c;
    // The lambda captures nothing, because captures would live in the closure and not in the
    // coroutine frame. Parameters are copied into the frame.
    auto jumper = [](Cycle* cycle, std::vector<std::string>* l, bool restart) -> engine::Routine {
        l->push_back("jumper");
        // This wait is needed: the first routine starts inside StartCycle, before its result is
        // assigned to the variable the pointer refers to. Jumping without the wait would act on an
        // empty cycle.
        co_yield engine::WaitForNextFrame{};
        int code = cycle->Jump({Step(l, "n0", 0, "#1"), Step(l, "n1", 0, "#1"), Step(l, "n2", 0, "#1")});
        if (restart) co_yield code;
        else co_yield 5;
    };
    // Ending with the Jump code starts the new list from its first routine.
    c = CycleExtension::StartCycle(host, {jumper(&c, &log, true), Step(&log, "old", 0, "#1")});
    h.Step(6);
    EXPECT_EQ(log, (std::vector<std::string>{"jumper", "n0", "n1", "n2"}));

    // Any other value goes on at the current position of the new list.
    log.clear();
    Cycle d;
    // The jumper held position 0, so after the value 5 the cycle moves on to position 1 of the new
    // list and n0 never runs.
    d = CycleExtension::StartCycle(host, {jumper(&d, &log, false), Step(&log, "old", 0, "#1")});
    h.Step(6);
    EXPECT_EQ(log, (std::vector<std::string>{"jumper", "n1", "n2"}));
}

TEST_F(CycleTest, RestartOverSpentRoutinesDoesNotSpinWithinAFrame) {
    // Plain routines cannot run twice; restarting over them replays their last values one
    // frame per pass instead of looping for ever inside one frame.
    Cycle c = CycleExtension::StartCycle(host, {Step(&log, "a", 0, "#219")});
    h.Step(5);
    EXPECT_TRUE(c);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    // The only value ever replayed is the restart code, so this cycle would not end by itself.
    c.Stop();
    EXPECT_FALSE(c);
}

TEST_F(CycleTest, StopEndsTheRunningRoutineAndSkipsThen) {
    bool reachedEnd = false;
    auto longOne = [](bool* end) -> engine::Routine {
        co_yield engine::WaitForSeconds{1.0f};
        *end = true;
        co_yield 1;
    };
    Cycle c = CycleExtension::StartCycle(host, {longOne(&reachedEnd), Step(&log, "next", 0, "#1")});
    c.Then([this] { ++thens; });
    h.Step();
    c.Stop();
    EXPECT_FALSE(c);
    // Two seconds are well past the one-second wait, so a routine that was still alive would have
    // set the flag by now.
    h.RunSeconds(2.0f);
    EXPECT_FALSE(reachedEnd);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(thens, 0);
}

TEST_F(CycleTest, HostGoingAwayEndsTheCycle) {
    Cycle c = CycleExtension::StartCycle(host, {Step(&log, "a", 5, "#1"), Step(&log, "b", 0, "#1")});
    engine::Destroy(&host->gameObject());
    // Ten frames would be enough for "a" to finish its five waits and its value and for "b" to
    // start, so the missing "b" shows that the cycle ended with its host.
    h.Step(10);
    EXPECT_FALSE(c);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    Cycle none;
    EXPECT_FALSE(none);
    none.Then([] {}).Stop();  // harmless on none
}

}  // namespace
