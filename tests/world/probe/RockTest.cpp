// Rocks: throwing follows the saved unlock (at start and when the button is shown), one rock
// per 0.5 s, the rock flies from the view's throw point, hands its first hit to the target
// and breaks; untouched it goes after 10 s.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "tests/world/RigFixture.h"
#include "world/probe/IRockTarget.h"
#include "world/probe/PlayerAttackController.h"
#include "world/probe/ThrowedRock.h"

namespace griya::test {
namespace {

class Target : public engine::Behaviour, public IRockTarget {
public:
    void OnRockHit() override { ++hits; }
    int hits = 0;
};

size_t Rocks() { return engine::Runtime::Current().FindObjectsOfType<ThrowedRock>().size(); }

struct RockWorld : RigFixture {
    explicit RockWorld(bool unlocked) {
        other->CanThrowRock = unlocked;
        // A rig made after the unlock was saved.
        engine::Destroy(player->Rig());
        engine::Destroy(playerRoot);
        f.h.Step(1);
        button = engine::NewGameObject("ThrowButton");
        playerRoot = engine::content::Instantiate(engine::content::Prefab::Find("Player"));
        player = PlayerController::Main();
        attack = player->GetComponent<PlayerAttackController>();
        attack->ThrowButton = button;
        f.h.Step(2);
        player->Snap({0, 0, 0}, engine::math::Identity());
        f.h.Step(1);
    }
    engine::GameObject* button = nullptr;
    PlayerAttackController* attack = nullptr;
};

TEST(Rock, ThrowingFollowsTheSavedUnlock) {
    {
        RockWorld w(true);
        EXPECT_TRUE(w.attack->canThrowRock);
        EXPECT_TRUE(w.button->activeSelf());
        w.attack->ThrowRock();
        EXPECT_EQ(Rocks(), 1u);
    }
    {
        RockWorld w(false);
        EXPECT_FALSE(w.button->activeSelf());
        w.attack->ThrowRock();
        EXPECT_EQ(Rocks(), 0u);
        // The story unlocks throwing and shows the button: the next throw works.
        w.other->CanThrowRock = true;
        w.button->SetActive(true);
        w.f.h.Step(1);
        w.attack->ThrowRock();
        EXPECT_EQ(Rocks(), 1u);
    }
    {
        RockWorld w(false);
        w.button->SetActive(true);  // shown without the unlock
        w.f.h.Step(1);
        w.attack->ThrowRock();
        EXPECT_FALSE(w.button->activeSelf()) << "a throw without permission hides the button";
    }
}

TEST(Rock, OneRockPerHalfSecond) {
    struct Case {
        float gap;
        size_t rocks;
    };
    for (const Case& c : {Case{0.3f, 1u}, Case{0.6f, 2u}}) {
        RockWorld w(true);
        w.attack->ThrowRock();
        // Kept in the air, so the count is of rocks thrown.
        for (auto* rb : engine::Runtime::Current().FindObjectsOfType<engine::Rigidbody>()) rb->useGravity = false;
        w.f.h.RunSeconds(c.gap);
        w.attack->ThrowRock();
        EXPECT_EQ(Rocks(), c.rocks) << c.gap;
    }
}

TEST(Rock, FliesFromTheViewHitsItsTargetOnceAndBreaks) {
    RockWorld w(true);
    auto* wall = engine::NewGameObject("Keeper");
    wall->transform().SetPosition({0, 1.5f, 6});
    wall->AddComponent<engine::BoxCollider>().size = {4, 4, 0.5f};
    auto& target = wall->AddComponent<Target>();
    w.attack->ThrowRock();
    ThrowedRock* rock = engine::Runtime::Current().FindObjectOfType<ThrowedRock>();
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->gameObject().tag, "ThrowedRock");
    EXPECT_NEAR(glm::length(rock->GetComponent<engine::Rigidbody>()->velocity()), 15.0f, 0.1f);
    w.f.h.RunSeconds(1.0f);
    EXPECT_EQ(target.hits, 1);
    EXPECT_EQ(Rocks(), 0u);
    // Thrown into the open, it goes after 10 s.
    w.f.h.RunSeconds(0.6f);
    w.player->Snap({0, 0, 0}, engine::math::Euler(0, 180, 0));
    w.f.h.Step(1);
    w.attack->ThrowTime = 0.0f;
    w.attack->ThrowRock();
    ASSERT_EQ(Rocks(), 1u);
    // Gravity off for this rock, so it meets nothing.
    engine::Runtime::Current().FindObjectOfType<engine::Rigidbody>()->useGravity = false;
    w.f.h.RunSeconds(9.8f);
    EXPECT_EQ(Rocks(), 1u);
    w.f.h.RunSeconds(0.3f);
    EXPECT_EQ(Rocks(), 0u);
}

}  // namespace
}  // namespace griya::test
