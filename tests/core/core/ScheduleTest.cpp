/*
 * Runs callbacks repeatedly on a period and checks their frames, conditions, limits and removal.
 * SetUp adds the component, Start returns a handle that Pause and Stop take, and each harness step
 * lets the component walk its list of schedules once.
 */
#include "core/core/Schedule.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Frame.h"
#include "engine/base/Time.h"
#include "tests/support/Harness.h"

namespace {

class ScheduleTest : public ::testing::Test {
protected:
    void SetUp() override { schedule = &engine::NewGameObject("Schedule")->AddComponent<Schedule>(); }
    griya::test::Harness h;
    Schedule* schedule = nullptr;
};

TEST_F(ScheduleTest, RunsOneFrameAfterThePeriodAndStopsAtItsLimit) {
    std::vector<int> frames;
    auto s = schedule->Start([&] { frames.push_back(engine::Time::frameCount); }, [] { return true; }, 0.05f, 2);
    EXPECT_EQ(Schedule::Instance.get(), schedule);
    h.Step(20);
    // Time reaches 0.05 after 3 frames (of 1/60 s); the run comes in the 4th, then the time
    // starts again from 0.
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], 4);
    EXPECT_EQ(frames[1], 8);
    EXPECT_EQ(s->Calls, 2);
    // Reaching the limit of 2 runs takes the schedule off the list.
    EXPECT_TRUE(schedule->Schedules.empty());
}

TEST_F(ScheduleTest, FailedConditionCostsAWholePeriod) {
    bool allow = false;
    int runs = 0;
    auto s = schedule->Start([&] { ++runs; }, [&] { return allow; }, 0.05f);
    h.Step(4);  // the period was up in frame 4, the condition failed
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(s->Calls, 0);
    allow = true;
    // The failed check in frame 4 set the time back to 0, so the next chance is frame 8: three
    // steps reach frame 7 and the one after it runs the callback.
    h.Step(3);
    EXPECT_EQ(runs, 0);
    h.Step();
    EXPECT_EQ(runs, 1);
}

TEST_F(ScheduleTest, PauseWaitKindAndStop) {
    int a = 0, b = 0, c = 0;
    auto sa = schedule->Start([&] { ++a; }, 0.0f);
    auto sb = schedule->Start([&] { ++b; }, [] { return true; }, 0.0f, -1, Schedule::ConditionType::Wait);
    auto sc = schedule->Start([&] { ++c; }, 0.0f);
    h.Step(3);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 0);  // a Wait schedule does nothing when its period is up
    schedule->Pause(sa);
    h.Step(2);
    EXPECT_EQ(a, 3);
    schedule->Stop(sc, true);
    // A zero period runs every frame: 3 + 2 frames give 5, and the stop adds the sixth.
    EXPECT_EQ(c, 6);  // run once more by the stop itself
    h.Step(2);
    EXPECT_EQ(c, 6);
    // The paused schedule and the Wait one stay on the list; only the stopped one has left it.
    EXPECT_EQ(schedule->Schedules.size(), 2u);
}

TEST_F(ScheduleTest, EveryScheduleIsVisitedWhenOneBeforeItIsRemoved) {
    std::vector<char> order;
    schedule->Start([&] { order.push_back('a'); }, [] { return true; }, 0.0f, 1);
    schedule->Start([&] { order.push_back('b'); }, 0.0f);
    // The first schedule reaches its limit and is removed during this walk. The second moves up in
    // the list and must still get its turn in the same frame.
    h.Step();
    EXPECT_EQ(order, (std::vector<char>{'a', 'b'}));
    h.Step();
    EXPECT_EQ(order, (std::vector<char>{'a', 'b', 'b'}));
}

TEST_F(ScheduleTest, ACallbackMayStopAnotherSchedule) {
    int later = 0;
    Schedule::Handle victim;
    // The handle is captured by reference because it is filled in only on the next line. This
    // schedule comes first in the list, so it stops the other before that one ever runs, and the
    // later frames repeat the stop without effect.
    schedule->Start([&] { schedule->Stop(victim); }, 0.0f);
    victim = schedule->Start([&] { ++later; }, 0.0f);
    h.Step(3);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(schedule->Schedules.size(), 1u);
}

}  // namespace
