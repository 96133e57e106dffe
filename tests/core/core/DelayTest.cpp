/*
 * Queues callbacks by time, by frame count or behind a condition and checks in which frame and
 * order they run. SetUp adds the component, which makes it the shared instance that the static
 * calls reach, and each harness step then advances one frame. Most callbacks log their name with
 * the current frame number, so one list shows both order and timing. Owners that have gone,
 * throwing callbacks and the loss of the component itself are covered as well.
 */
#include "core/core/Delay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Frame.h"
#include "engine/base/Time.h"
#include "tests/support/Harness.h"

namespace {

class DelayTest : public ::testing::Test {
protected:
    void SetUp() override { delay = &engine::NewGameObject("Delay")->AddComponent<Delay>(); }
    griya::test::Harness h;
    Delay* delay = nullptr;
    std::vector<std::string> log;
    // The frame number is read when the callback runs, not when it is made, so "a@1" means that it
    // ran in frame 1.
    auto Note(std::string what) {
        return [this, what] { log.push_back(what + "@" + std::to_string(engine::Time::frameCount)); };
    }
};

TEST_F(DelayTest, ZeroSecondsRunsInTheNextStepNeverInsideTheCall) {
    EXPECT_EQ(Delay::Instance.get(), delay);
    Delay::Wait(Note("a"), 0.0f);
    EXPECT_TRUE(log.empty());
    h.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a@1"}));
}

TEST_F(DelayTest, CallQueuedDuringTheWalkRunsInTheSameWalk) {
    Delay::Wait(
        [this] {
            log.push_back("outer@" + std::to_string(engine::Time::frameCount));
            Delay::Wait(Note("zero"), 0.0f);
            // Counted down by this frame's time at once: one frame's worth expires now too.
            Delay::Wait(Note("oneFrame"), griya::test::Harness::kDelta);
            // Queued during frame 1 and counted down in that same frame: 0.04 s needs three frames
            // of 1/60 s, so it runs in frame 3 and not in frame 4.
            Delay::Wait(Note("later"), 0.04f);
        },
        0.0f);
    h.Step(4);
    EXPECT_EQ(log, (std::vector<std::string>{"outer@1", "zero@1", "oneFrame@1", "later@3"}));
}

TEST_F(DelayTest, SameFrameExpiriesRunInQueuingOrderWithoutSlipping) {
    // Every entry is counted down once per frame even when one before it was removed.
    Delay::Wait(Note("first"), 0.03f);
    Delay::Wait(Note("second"), 0.02f);
    Delay::Wait(Note("third"), 0.045f);
    Delay::Wait(Note("fourth"), 0.03f);
    h.Step(4);
    EXPECT_EQ(log, (std::vector<std::string>{"first@2", "second@2", "fourth@2", "third@3"}));
}

TEST_F(DelayTest, StoppedGameTimeHoldsTimedCalls) {
    Delay::Wait(Note("t"), 0.01f);
    engine::Time::timeScale = 0.0f;
    // Frames go by but no game time does, so nothing is counted down. One frame at normal scale
    // then covers the 0.01 s.
    h.Step(5);
    EXPECT_TRUE(log.empty());
    engine::Time::timeScale = 1.0f;
    h.Step();
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(DelayTest, FrameWaitsTable) {
    struct Case {
        int frames;
        int expectFrame;  // 0: ran inside the call
    };
    for (Case c : {Case{-1, 0}, Case{0, 0}, Case{1, 1}, Case{3, 3}}) {
        int ranAt = -1;
        // The frame count carries on from case to case, so results are measured from here. A ranAt
        // of -1 means not run yet.
        const int start = engine::Time::frameCount;
        Delay::Frames([&] { ranAt = engine::Time::frameCount - start; }, c.frames);
        if (c.expectFrame == 0) {
            EXPECT_EQ(ranAt, 0) << c.frames;
            continue;
        }
        EXPECT_EQ(ranAt, -1) << c.frames;
        // Stops one frame short of the expected one; for a wait of one frame this steps zero
        // frames.
        h.Step(c.expectFrame - 1);
        EXPECT_EQ(ranAt, -1) << c.frames;
        h.Step();
        EXPECT_EQ(ranAt, c.expectFrame) << c.frames;
    }
}

TEST_F(DelayTest, NextFrameEndOfFrameAndUntil) {
    bool flag = false;
    Delay::NextFrame(Note("next"));
    Delay::EndOfFrame(Note("end"));
    Delay::Until([&] { return flag; }, Note("until"));
    EXPECT_TRUE(log.empty());
    h.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"next@1", "end@1"}));
    h.Step(3);
    // Set after frame 4, so the condition is first seen true in frame 5. The two further steps
    // show that the callback runs only once.
    flag = true;
    h.Step(3);
    EXPECT_EQ(log, (std::vector<std::string>{"next@1", "end@1", "until@5"}));
}

TEST_F(DelayTest, UntilAlreadyTrueWaitsForTheNextFrame) {
    // The condition already holds, yet the callback must not run inside the call.
    delay->WaitUntil([] { return true; }, Note("u"));
    EXPECT_TRUE(log.empty());
    h.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"u@1"}));
}

TEST_F(DelayTest, CallOfAGoneOwnerIsSkipped) {
    auto* owner = engine::NewGameObject("Owner");
    Delay::Wait(Note("timed"), 0.1f, owner);
    Delay::NextFrame(Note("next"), owner);
    Delay::Frames(Note("frames"), 3, owner);
    Delay::Wait(Note("unowned"), 0.1f);
    // Destroyed at once and not at the end of the frame, so the owner has gone before any of its
    // calls is due.
    h.runtime().DestroyImmediate(owner);
    h.Step(10);
    EXPECT_EQ(log.size(), 1u);
    // A result of 0 from rfind at position 0 means the text starts with "unowned"; the frame
    // number is not checked here.
    EXPECT_EQ(log[0].rfind("unowned", 0), 0u);
    EXPECT_TRUE(delay->Calls.empty());
}

TEST_F(DelayTest, ThrowingCallIsLoggedAndOthersRun) {
    Delay::Wait([] { throw std::runtime_error("boom"); }, 0.0f);
    Delay::Wait(Note("after"), 0.0f);
    h.Step(2);
    // The second call still runs in frame 1, so the exception does not break off the walk over the
    // queue.
    EXPECT_EQ(log, (std::vector<std::string>{"after@1"}));
    EXPECT_EQ(h.LogCount("boom"), 1u);  // removed, not retried every frame
}

TEST_F(DelayTest, PendingCallsGoWithTheDelay) {
    Delay::Wait(Note("timed"), 0.1f);
    Delay::NextFrame(Note("next"));
    h.runtime().DestroyImmediate(&delay->gameObject());
    h.Step(10);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Delay::Instance.get(), nullptr);
    Delay::Wait(Note("nowhere"), 0.0f);  // no Delay left: dropped with a log line
    EXPECT_TRUE(h.LogContains("no Delay"));
}

TEST_F(DelayTest, InstanceIsTheOneMadeLast) {
    auto& second = engine::NewGameObject("Delay2")->AddComponent<Delay>();
    EXPECT_EQ(Delay::Instance.get(), &second);
    // The static call reaches only the newer component, although the older one is still alive.
    Delay::Wait(Note("x"), 0.0f);
    EXPECT_TRUE(delay->Calls.empty());
    EXPECT_EQ(second.Calls.size(), 1u);
}

}  // namespace
