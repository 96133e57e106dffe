// The headless harness's time helpers, which every other test leans on.
#include <gtest/gtest.h>

#include "engine/base/Time.h"
#include "tests/support/Harness.h"

using namespace engine;

TEST(Harness, RunsGameTimeAndGivesUpWhenGameTimeStands) {
    griya::test::Harness h;
    // One second in steps of 0.02 is 50 frames.
    EXPECT_TRUE(h.RunSeconds(1.0f, 0.02f));
    EXPECT_EQ(Time::frameCount, 50) << "float deltas adding up a hair short cost no extra frame";

    Time::timeScale = 0.0f;
    // With time stopped the third argument ends the run: 200 frames on top of 50 gives 250.
    EXPECT_FALSE(h.RunSeconds(1.0f, 0.02f, 200)) << "stopped game time must not hang the test";
    EXPECT_EQ(Time::frameCount, 250);
    // Real time ignores the scale, so half a second is 25 more frames.
    h.RunRealSeconds(0.5f, 0.02f);
    EXPECT_EQ(Time::frameCount, 275);

    Time::timeScale = 2.0f;
    int frameSeen = -1;
    // The condition holds after five frames, well inside the 25 that one second at double speed
    // allows.
    EXPECT_TRUE(h.RunUntilGameTime(
        [&] {
            frameSeen = Time::frameCount;
            return Time::frameCount == 280;
        },
        1.0f, 0.02f));
    EXPECT_EQ(frameSeen, 280);
    EXPECT_FALSE(h.RunUntilGameTime([] { return false; }, 0.4f, 0.02f));
    EXPECT_EQ(Time::frameCount, 290) << "0.4 s of game time at double speed is ten frames";
}
