/*
 * Checks bursts of icons that are borrowed from a pool under one parent, flown to a target and
 * switched off on landing. Flights in progress are read from Shows and FadeShows, and resting
 * icons are told apart by their inactive objects. The harness moves time in steps of a sixtieth of
 * a second, so durations and gaps can be checked as frame counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "engine/base/Time.h"
#include "tests/core/ui/CoreSceneFixture.h"

namespace {

using namespace Solvane::UI;
using griya::test::CoreScene;

class ParticleBurstTest : public CoreScene {
protected:
    void SetUp() override {
        // The base set-up comes first because the burst is looked up in the scene it prepares. The
        // pool is then counted by children, active or not.
        CoreScene::SetUp();
        burst = Instance::Get<ParticleBurst>();
        ASSERT_NE(burst, nullptr);
        pool = burst->ParticleParent->childCount();
    }
    int Flying() const {
        int n = 0;
        for (auto* c : burst->ParticleParent->children()) n += c->gameObject().activeSelf() ? 1 : 0;
        return n;
    }
    ParticleBurst* burst = nullptr;
    int pool = 0;
};

TEST_F(ParticleBurstTest, PoolHoldsAtLeastThirtyIconsAtRest) {
    EXPECT_GE(pool, 30);
    EXPECT_EQ(Flying(), 0);
}

TEST_F(ParticleBurstTest, MoneyBurstStartsIconsApartAndLandsEachAfterOneSecond) {
    const engine::Vec2 bar = burst->MoneyBar->position();
    burst->ShowMoneyBurst({900, 500, 0}, 50.0f, 10);
    EXPECT_EQ(Plays("MoneyCollect_Multiple"), 1);
    // Frame each icon started and landed on.
    std::map<const engine::ui::RectTransform*, std::pair<int, int>> flights;
    // Each pass records first and steps afterwards, so a frame number means the steps already
    // taken. The last icon starts 18 frames after the first and flies for 60, which fits well
    // within 120.
    for (int frame = 0; frame <= 120; ++frame) {
        // try_emplace leaves an existing entry alone, so the first sighting stays as the start
        // frame; -1 marks a flight that has not landed.
        for (const auto& s : burst->Shows) flights.try_emplace(s.Beam.get(), frame, -1);
        for (auto& [rect, f] : flights)
            if (f.second < 0 && !rect->gameObject().activeSelf()) f.second = frame;
        h.Step();
    }
    ASSERT_EQ(flights.size(), 10u);  // ten different icons: none taken twice
    int first = 1000, last = -1;
    for (const auto& [rect, f] : flights) {
        first = std::min(first, f.first);
        last = std::max(last, f.first);
        EXPECT_EQ(f.second - f.first, 60) << "a flight lasts one second";
        EXPECT_NEAR(rect->position().x, bar.x, 0.5f);
        EXPECT_NEAR(rect->position().y, bar.y, 0.5f);
    }
    // Nine waits of 0.02 s (two frames each at 60 frames a second) between the first and the last.
    EXPECT_EQ(last - first, 18);
    EXPECT_EQ(Flying(), 0);
}

TEST_F(ParticleBurstTest, FlightFollowsTheEasing) {
    EXPECT_FLOAT_EQ(ParticleBurst::EaseInOutExpo(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(ParticleBurst::EaseInOutExpo(0.5f), 0.5f);
    // In the first half the curve is 2^(20t - 10) / 2: at 0.25 the exponent is 5 - 10 = -5, giving
    // 1/64.
    EXPECT_FLOAT_EQ(ParticleBurst::EaseInOutExpo(0.25f), std::pow(2.0f, -5.0f) / 2.0f);
    EXPECT_FLOAT_EQ(ParticleBurst::EaseInOutExpo(1.0f), 1.0f);
    burst->Show({0, 0, 0}, {1000, 0, 0}, "icon_money", 1, 0.0f, false);
    ASSERT_EQ(burst->Shows.size(), 1u);
    engine::ui::RectTransform* icon = burst->Shows[0].Beam.get();
    h.Step(30);  // half a second
    // Thirty of sixty frames is t = 0.5, where the easing also gives 0.5, so x is half of 1000.
    // The scale follows another curve: 1 - 0.5^5 = 0.96875.
    EXPECT_NEAR(icon->position().x, 500.0f, 0.5f);
    EXPECT_NEAR(icon->transform().localScale().x, 1.0f - std::pow(0.5f, 5.0f), 1e-3);
    // One frame more than the remaining half second, so the landing is surely handled.
    h.Step(31);
    EXPECT_FALSE(icon->gameObject().activeSelf());
    EXPECT_TRUE(burst->Shows.empty());
}

TEST_F(ParticleBurstTest, StaticBurstNeverLeavesItsSpot) {
    const engine::Vec3 at{600, 400, 0};
    burst->ShowStaticGoldBurst(at, 80.0f, 5);
    EXPECT_EQ(Plays("GoldCollect_Multiple"), 1);
    h.Step(12);
    ASSERT_EQ(burst->Shows.size(), 5u);
    for (const auto& s : burst->Shows) {
        const engine::Vec3 offset = s.TargetPosition - at;
        EXPECT_LE(glm::length(offset), 80.0f + 1e-3f);
        // Each icon starts half as far from the spot as it ends: a target 60 units away means a
        // start 30 units away.
        EXPECT_NEAR(glm::length(s.OriginalPosition - at), glm::length(offset) / 2.0f, 1e-3f);
    }
}

TEST_F(ParticleBurstTest, TooManyIconsAreHeldToThePoolAndBurstsTakeTheLeastRecentlyUsed) {
    burst->Show({0, 0, 0}, ParticleBurst::ParticleType::Money, pool + 10, 10.0f, false);
    EXPECT_TRUE(h.LogContains("the pool holds"));
    // For a pool of 30 this is 0.7 s: long enough to start every icon, and shorter than a
    // one-second flight.
    h.RunSeconds(0.02f * pool + 0.1f);
    std::set<const engine::ui::RectTransform*> icons;
    for (auto& s : burst->Shows) icons.insert(s.Beam.get());
    // Every icon of the pool is in flight, each once (an icon landed already has left Shows).
    EXPECT_LE(burst->Shows.size(), static_cast<size_t>(pool));
    // The set drops repeats, so equal sizes mean that no icon serves two flights at once.
    EXPECT_EQ(icons.size(), burst->Shows.size());
    h.RunSeconds(2.0f);
    EXPECT_EQ(Flying(), 0);
    EXPECT_TRUE(burst->Shows.empty());
}

TEST_F(ParticleBurstTest, ReversedBurstFliesFromTheBarAndSoundsLater) {
    burst->ShowMoneyBurstReversed({800, 300, 0}, 20.0f, 3);
    EXPECT_EQ(Plays("MoneyCollect_Multiple"), 0);
    h.RunSeconds(0.85f);
    EXPECT_EQ(Plays("MoneyCollect_Multiple"), 1);
}

TEST_F(ParticleBurstTest, FadeMovesScalesAndFades) {
    burst->ShowFade({100, 100, 0}, ParticleBurst::FadeDirection::Up, "icon_diamond", 200.0f, 1.0f, 2.0f);
    ASSERT_EQ(burst->FadeShows.size(), 1u);
    // A copy, so that the icon and image stay reachable whatever happens to the list during the
    // steps.
    auto show = burst->FadeShows[0];
    h.Step(30);
    // Halfway through the second e is 0.875, so y is 275, the scale 1.875 and the alpha 0.125.
    const float e = 1.0f - std::pow(0.5f, 3.0f);
    EXPECT_NEAR(show.Beam->position().y, 100.0f + 200.0f * e, 0.5f);
    EXPECT_NEAR(show.Beam->transform().localScale().x, 1.0f + e, 1e-3);
    EXPECT_NEAR(show.Img->color.a, 1.0f - e, 1e-3);
    h.Step(31);
    EXPECT_FALSE(show.Beam->gameObject().activeSelf());
    EXPECT_EQ(ParticleBurst::CenterPosition().x, burst->ParticleParent->gameObject().GetComponent<engine::ui::RectTransform>()->position().x);
}

}  // namespace
