// A long headless run: a piece of rubbish lands on one of the group's plots every 30 s, at a
// seeded random point, and the cleaner with its designer defaults (naps included) keeps the
// group's work list below the area cap of 5 the whole time.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/Random.h"
#include "state/data/GameEvent.h"
#include "tests/business/cleaner/CleanerFixture.h"

namespace griya::test {
namespace {

TEST(CleanerSite, KeepsTheWorkListBelowTheAreaCap) {
    constexpr int kAreaCap = 5;
    constexpr float kLandEvery = 30.0f;
    constexpr float kRunSeconds = 20.0f * 60.0f;
    constexpr float kDt = 0.05f;
    CleanerWorld w;
    const int before = Solvane::Data::GameEvent::Get("Trash_Cleaned");
    int landed = 0, most = 0, sleeps = 0;
    bool asleep = false;
    float nextLanding = 5.0f;
    for (float t = 0.0f; t < kRunSeconds; t += kDt) {
        if (t >= nextLanding) {
            nextLanding += kLandEvery;
            const bool onA = engine::Random::Value() < 0.5f;
            const float x = engine::Random::Range(2.0f, 14.0f) * (onA ? 1.0f : -1.0f);
            const float z = engine::Random::Range(2.0f, 6.0f);
            w.Drop({x, 0.05f, z}, onA ? w.plotA : w.plotB);
            ++landed;
        }
        w.s.h.Step(1, kDt);
        most = std::max(most, w.workABC->Count());
        const bool inChair = w.In(w.cleaner->stateTidur);
        sleeps += inChair && !asleep ? 1 : 0;
        asleep = inChair;
    }
    EXPECT_LT(most, kAreaCap);
    EXPECT_GE(sleeps, 5) << "the naps happened meanwhile";
    const int cleaned = Solvane::Data::GameEvent::Get("Trash_Cleaned") - before;
    EXPECT_GE(cleaned, landed - w.workABC->Count() - 1);
    EXPECT_EQ(landed, 40);
}

}  // namespace
}  // namespace griya::test
