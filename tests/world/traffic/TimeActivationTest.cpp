// The timed trigger: when each cycle raises its warning and its main event, what the
// requirement holds back, how cycles start and end.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "tests/state/StateFixture.h"
#include "world/traffic/TimeActivation.h"

namespace griya::test {
namespace {

// Builds one trigger on its own object, with `setUp` choosing its fields, and notes the time of
// each main event and each warning. Tests run the clock and compare these times with `start`. The
// handlers keep `this`, so a Trigger has to stay where it was constructed.
struct Trigger {
    explicit Trigger(void (*setUp)(TimeActivation&)) {
        f.Boot();
        f.h.Step(1);
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        go = engine::NewGameObject("Kentongan");
        t = &go->AddComponent<TimeActivation>();
        // Runs before the batch ends, so flags that decide how the trigger starts, such as
        // autoStart and triggerOnEnable, are already set when it comes to life.
        setUp(*t);
        t->OnActionEvent.Add([this] { main.push_back(Now()); });
        t->OnPreActionEvent.Add([this] { warnings.push_back(Now()); });
        rt.EndBatch();
        // No frame has passed since the trigger was made, so times measured from here are times
        // since its creation.
        start = Now();
    }
    float Now() const { return static_cast<float>(engine::Time::time); }
    StateFixture f;
    engine::GameObject* go = nullptr;
    TimeActivation* t = nullptr;
    std::vector<float> main, warnings;
    float start = 0;
};

TEST(TimeActivation, EachCycleRaisesItsEventsOnTime) {
    struct Case {
        const char* what;
        void (*setUp)(TimeActivation&);
        float run;
        std::vector<float> main, warnings;  // seconds after the start, within a frame
    };
    const Case cases[] = {
        {"once after its time",
         [](TimeActivation& t) {
             t.autoStart = true;
             t.timeEvent = 2;
             // Looping has to be turned off explicitly; the next case leaves isLoop alone and
             // repeats.
             t.isLoop = false;
         },
         7,
         {2},
         {}},
        {"looping",
         [](TimeActivation& t) {
             t.autoStart = true;
             t.timeEvent = 2;
         },
         7,
         {2, 4, 6},
         {}},
        {"a warning before each",
         [](TimeActivation& t) {
             t.autoStart = true;
             t.timeEvent = 3;
             t.isCallPreActionEvent = true;
             // The warning comes at timeEvent minus this value, 3 - 1 = 2 s into a cycle. The next
             // cycle begins with the main event at 3 s, so its warning falls at 3 + 2 = 5 s and
             // its main event at 6 s. The warning after that would be at 8 s, past the 7 s run.
             t.preEventTimeBefore = 1;
         },
         7,
         {3, 6},
         {2, 5}},
        {"the requirement holds back only the main event of a cycle started by hand",
         [](TimeActivation& t) {
             // The second warning at 5 s shows that the cycle still ends and restarts at 3 s
             // although its main event is held back.
             t.isRequirementMet = false;
             t.timeEvent = 3;
             t.isCallPreActionEvent = true;
             t.preEventTimeBefore = 1;
         },
         7,
         {},
         {2, 5}},
        {"no start without autoStart", [](TimeActivation& t) { t.timeEvent = 1; }, 4, {}, {}},
        {"autoStart waits while the requirement is not met",
         [](TimeActivation& t) {
             t.autoStart = true;
             t.isRequirementMet = false;
             t.timeEvent = 1;
         },
         4,
         {},
         {}},
    };
    for (const auto& c : cases) {
        Trigger g(c.setUp);
        // Picks out the one case that is started by hand. The case without autoStart has its
        // requirement met and so stays unstarted, and the last case has autoStart set.
        if (!g.t->autoStart && !g.t->isRequirementMet) g.t->StartActivating();
        g.f.h.RunSeconds(c.run);
        // The loop below indexes the recorded times by the expected count, so the sizes have to
        // match before it runs.
        ASSERT_EQ(g.main.size(), c.main.size()) << c.what;
        // Events can only fall on a frame. The tolerance of 0.05 s is three frames of 1/60 s,
        // which leaves room for the rounding of several cycles in a row.
        for (size_t i = 0; i < c.main.size(); ++i) EXPECT_NEAR(g.main[i] - g.start, c.main[i], 0.05f) << c.what;
        ASSERT_EQ(g.warnings.size(), c.warnings.size()) << c.what;
        for (size_t i = 0; i < c.warnings.size(); ++i)
            EXPECT_NEAR(g.warnings[i] - g.start, c.warnings[i], 0.05f) << c.what;
    }
}

TEST(TimeActivation, ARandomTimeIsDrawnEachCycleWithinItsRange) {
    Trigger g([](TimeActivation& t) {
        t.autoStart = true;
        t.isRandomRangeTimeEvent = true;
        t.timeRange = {1.0f, 2.0f};
    });
    g.f.h.RunSeconds(30.0f);
    // With the longest draw each time, 30 s holds 30 / 2 = 15 cycles. One fewer is accepted
    // because each cycle can run a little over to the next frame.
    ASSERT_GE(g.main.size(), 14u);
    float last = g.start;
    for (float at : g.main) {
        // Each gap is measured from the event before, the first from the start, since the range
        // applies to a single cycle.
        EXPECT_GE(at - last, 1.0f - 0.05f);
        EXPECT_LE(at - last, 2.0f + 0.05f);
        last = at;
    }
}

TEST(TimeActivation, StartsOnEnableAndADisabledObjectEndsItsCycles) {
    Trigger g([](TimeActivation& t) {
        t.triggerOnEnable = true;
        t.autoStart = true;  // enabling wins
        t.timeEvent = 2;
        t.isLoop = false;
    });
    // Half a second more than one cycle. If enabling and autoStart had both started one, two
    // events would be counted.
    g.f.h.RunSeconds(2.5f);
    EXPECT_EQ(g.main.size(), 1u) << "once from the first enabling, not again from autoStart";
    g.go->SetActive(false);
    // Enabling starts a fresh 2 s cycle, which is cut off after 1 s. The 3 s wait that follows is
    // longer than the second it had left, so a cycle that survived would show up.
    g.go->SetActive(true);
    g.f.h.RunSeconds(1.0f);
    g.go->SetActive(false);
    g.f.h.RunSeconds(3.0f);
    EXPECT_EQ(g.main.size(), 1u) << "a cycle ends with its object";
    g.go->SetActive(true);
    g.f.h.RunSeconds(2.5f);
    EXPECT_EQ(g.main.size(), 2u);

    // Cycles started by separate calls run side by side; ActivateEvent fires at once.
    g.t->StartActivating();
    g.f.h.RunSeconds(1.0f);
    g.t->StartActivating();
    g.t->ActivateEvent();
    EXPECT_EQ(g.main.size(), 3u);
    g.f.h.RunSeconds(2.5f);
    EXPECT_EQ(g.main.size(), 5u);
    // The requirement also holds back a direct ActivateEvent, not just the end of a cycle.
    g.t->isRequirementMet = false;
    g.t->ActivateEvent();
    EXPECT_EQ(g.main.size(), 5u);
}

TEST(TimeActivation, DebugLinesOnlyWhenAsked) {
    for (bool show : {false, true}) {
        Trigger g([](TimeActivation& t) {
            t.autoStart = true;
            t.timeEvent = 1;
            t.isLoop = false;
            t.isCallPreActionEvent = true;
            t.preEventTimeBefore = 0.5f;
        });
        // Set after the trigger exists but before a frame has run, so no line is due yet. The
        // warning at 0.5 s and the main event at 1 s both fall inside the 1.5 s captured.
        g.t->showDebug = show;
        engine::Log::StartCapture();
        g.f.h.RunSeconds(1.5f);
        EXPECT_EQ(engine::Log::Contains("Called Pre Action Time"), show);
        EXPECT_EQ(engine::Log::Contains("Called Action Time"), show);
        engine::Log::StopCapture();
    }
}

}  // namespace
}  // namespace griya::test
