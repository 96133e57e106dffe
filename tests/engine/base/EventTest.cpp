// Event lists: changes while raising, owners, copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Frame.h"
#include "tests/support/Harness.h"

using namespace engine;

TEST(Event, ChangesDuringARaiseApplyFromTheNextRaise) {
    Event<int> e;
    // The trace tells apart a raise that skips a removed listener and one that reaches a new
    // listener too early. Both edits happen inside the first raise, yet b still logs "b1" and c
    // logs nothing until "c2".
    std::vector<std::string> log;
    // Declared before the first listener, which captures it by reference: the id only exists once
    // the later Add returns.
    ListenerId second = 0;
    e.Add([&](int v) {
        log.push_back("a" + std::to_string(v));
        if (v == 1) {
            e.Remove(second);
            e.Add([&](int w) { log.push_back("c" + std::to_string(w)); });
        }
    });
    second = e.Add([&](int v) { log.push_back("b" + std::to_string(v)); });
    e.Invoke(1);
    e.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a2", "c2"}));
    EXPECT_EQ(e.Count(), 2u);
}

TEST(Event, CopiesAreIndependentAndClearDuringARaiseIsSafe) {
    Event<> e;
    int calls = 0;
    e.Add([&] { ++calls; });
    Event<> copy = e;
    // The copy now holds two listeners, so raising it adds 1 and 10 to the 1 already counted,
    // giving 12.
    copy.Add([&] { calls += 10; });
    e.Invoke();
    EXPECT_EQ(calls, 1);
    copy.Invoke();
    EXPECT_EQ(calls, 12);

    Event<> self;
    self.Add([&] { self.Clear(); });
    self.Add([&] { ++calls; });
    self.Invoke();
    EXPECT_EQ(calls, 13) << "the raise finishes on the list it began with";
    EXPECT_TRUE(self.Empty());
}

TEST(Event, ListenerOfADestroyedOwnerIsSkipped) {
    griya::test::Harness h;
    Event<> e;
    int calls = 0;
    GameObject* owner = NewGameObject("Owner");
    e.Add(owner, [&] { ++calls; });
    e.Add([&] { ++calls; });
    e.Invoke();
    Destroy(owner);
    h.Step();
    e.Invoke();
    EXPECT_EQ(calls, 3);
}
