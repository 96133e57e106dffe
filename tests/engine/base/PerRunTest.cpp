/*
 * Checks values that are declared once as statics but belong to the engine::Runtime that is
 * current when they are used. Constructing a Runtime starts a run and leaving its scope ends it,
 * so the tests use nested blocks to set values in one run and look at them in the next, or in the
 * outer one. Values are made on first use and go in reverse order, which lets one read an older
 * one while it is being destroyed. With no run at all, TryGet gives null and an event has no
 * listeners.
 */
#include "engine/base/PerRun.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Runtime.h"

namespace {

struct Tracker {
    static inline engine::PerRun<int> Count;
    static inline engine::PerRun<std::string> Word = std::string("awal");
    static inline engine::PerRunHook<int(int)> Twice = [](int n) { return 2 * n; };
    static inline engine::PerRunEvent<int> OnChanged;
};

// Tells a shared log when it goes, and reads another per-run value as it goes.
struct Goodbye {
    std::shared_ptr<std::vector<std::string>> log;
    ~Goodbye() {
        // The result of TryGet is used without a null check, so the count must have been made
        // before this object and still exist when it goes.
        if (log) log->push_back("goodbye, count " + std::to_string(*Tracker::Count.TryGet()));
    }
};
engine::PerRun<std::unique_ptr<Goodbye>> g_goodbye;

TEST(PerRun, EachRunStartsFromTheDeclaredValues) {
    std::vector<int> heard;
    {
        engine::Runtime run;
        EXPECT_EQ(*Tracker::Count, 0);
        EXPECT_EQ(*Tracker::Word, "awal");
        Tracker::Count = 5;
        Tracker::Word = std::string("ganti");
        Tracker::Twice = [](int n) { return 3 * n; };
        Tracker::OnChanged.Add([&](int v) { heard.push_back(v); });
        Tracker::OnChanged.Invoke(1);
        EXPECT_EQ(Tracker::Twice(2), 6);
    }
    engine::Runtime next;
    EXPECT_EQ(*Tracker::Count, 0) << "a value of the last run";
    EXPECT_EQ(*Tracker::Word, "awal");
    EXPECT_EQ(Tracker::Twice(2), 4) << "the hook set in the last run";
    EXPECT_EQ(Tracker::OnChanged.Count(), 0u) << "a listener of the last run";
    Tracker::OnChanged.Invoke(2);
    // Only the 1 was heard: the second raise happens in a run where the listener was never added.
    EXPECT_EQ(heard, std::vector<int>{1});
}

TEST(PerRun, ANestedRunHasItsOwnAndTheOuterGetsItsBack) {
    engine::Runtime outer;
    Tracker::Count = 1;
    auto id = Tracker::OnChanged.Add([](int) {});
    {
        engine::Runtime inner;
        EXPECT_EQ(*Tracker::Count, 0);
        EXPECT_TRUE(Tracker::OnChanged.Empty());
        Tracker::OnChanged.Remove(id);  // an id of another run's list changes nothing here
        // Written to the inner run alone; the outer one still reads its own 1 afterwards.
        Tracker::Count = 9;
    }
    EXPECT_EQ(*Tracker::Count, 1);
    EXPECT_EQ(Tracker::OnChanged.Count(), 1u);
    Tracker::OnChanged.Remove(id);
    EXPECT_TRUE(Tracker::OnChanged.Empty());
}

TEST(PerRun, ValuesGoWithTheirRunNewestFirstAndTryGetKnowsWhenThereIsNone) {
    auto log = std::make_shared<std::vector<std::string>>();
    {
        engine::Runtime run;
        EXPECT_EQ(g_goodbye.TryGet(), nullptr) << "not made until used";
        Tracker::Count = 3;  // made before the goodbye, so still there when it goes
        g_goodbye = std::make_unique<Goodbye>();
        (*g_goodbye)->log = log;
        EXPECT_NE(g_goodbye.TryGet(), nullptr);
    }
    EXPECT_EQ(*log, std::vector<std::string>{"goodbye, count 3"});
    EXPECT_FALSE(engine::Runtime::HasCurrent());
    EXPECT_EQ(Tracker::Count.TryGet(), nullptr);
    Tracker::OnChanged.Invoke(1);  // no run: nothing listens, nothing breaks
    EXPECT_EQ(Tracker::OnChanged.Count(), 0u);
}

}  // namespace
