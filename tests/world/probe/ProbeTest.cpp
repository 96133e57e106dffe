// The interaction probe: the nearest interactable ahead is offered, walls and the motorway are not,
// menus withdraw the offer and their close brings it back, riding checks nothing, the check
// runs every 0.05 s of physics time and reaches RayDistance along the view.
#include <gtest/gtest.h>

#include "tests/world/probe/ProbeFixture.h"

namespace griya::test {
namespace {

const engine::Vec3 kEye{0.0f, 1.67f, 0.0f};  // the first-person camera of a rig at the origin

TEST(Probe, OffersTheInteractableBesideAWall) {
    ProbeFixture w;
    w.Box("Wall", kEye + engine::Vec3(0, 0, 0.4f), false);
    auto& thing = w.Box("Thing", kEye + engine::Vec3(0.3f, 0, 0.6f), true);
    w.f.h.RunSeconds(0.1f);
    EXPECT_EQ(w.Shown(), thing.GetComponent<Thing>());
    EXPECT_EQ(w.probe->LastCol.get(), &thing);
}

TEST(Probe, MenusWithdrawTheOfferAndTheNextCheckAfterTheCloseOffersAgain) {
    ProbeFixture w;
    auto& thing = w.Box("Thing", kEye + engine::Vec3(0, 0, 0.8f), true);
    w.f.h.RunSeconds(0.1f);
    ASSERT_EQ(w.Shown(), thing.GetComponent<Thing>());
    w.ShowMenu();
    w.f.h.RunSeconds(0.1f);
    EXPECT_EQ(w.Shown(), nullptr);
    EXPECT_FALSE(w.im->IsOffered(thing.GetComponent<Thing>()));
    w.CloseMenu();
    w.f.h.RunSeconds(0.1f);
    EXPECT_EQ(w.Shown(), thing.GetComponent<Thing>());
}

TEST(Probe, MotorwayAndFarThingsAreNotProbedButTheViewReachesThreeMetres) {
    struct Case {
        const char* what;
        engine::Vec3 at;
        const char* layer;
        bool offered;
    };
    for (const Case& c : {Case{"on the motorway", kEye + engine::Vec3(0, 0, 0.8f), "MotorWay", false},
                          Case{"2.5 m ahead", kEye + engine::Vec3(0, 0, 2.5f), "Default", true},
                          Case{"5 m ahead", kEye + engine::Vec3(0, 0, 5.0f), "Default", false},
                          Case{"a trigger", kEye + engine::Vec3(0, 0, 1.0f), "Default", true}}) {
        ProbeFixture w;
        auto& thing = w.Box("Thing", c.at, true, c.layer);
        if (std::string(c.what) == "a trigger") thing.GetComponent<engine::BoxCollider>()->isTrigger = true;
        w.f.h.RunSeconds(0.1f);
        EXPECT_EQ(w.Shown() != nullptr, c.offered) << c.what;
    }
}

// What stands between the player and what he looks at: a gate just walked through (behind
// him, within reach) is not offered over the counter ahead; a trigger with nothing to offer
// (a sensing volume) does not hide what is past it, a solid wall does.
TEST(Probe, WhatIsBehindIsNotOfferedAndOnlySolidThingsHideWhatIsAhead) {
    struct Case {
        const char* what;
        engine::Vec3 other;  // where a second box stands
        bool otherInteractable, otherTrigger;
        engine::Vec3 ahead;  // the interactable looked at
        bool aheadOffered;
    };
    const Case cases[] = {
        {"an interactable just behind", kEye + engine::Vec3(0, 0, -0.6f), true, false, kEye + engine::Vec3(0, 0, 0.8f),
         true},
        {"an interactable behind, the one ahead out of reach", kEye + engine::Vec3(0, 0, -0.6f), true, false,
         kEye + engine::Vec3(0, 0, 2.5f), true},
        {"a bare trigger in between", kEye + engine::Vec3(0, 0, 1.3f), false, true, kEye + engine::Vec3(0, 0, 2.5f),
         true},
        {"a wall in between", kEye + engine::Vec3(0, 0, 1.3f), false, false, kEye + engine::Vec3(0, 0, 2.5f), false},
    };
    for (const Case& c : cases) {
        ProbeFixture w;
        auto& other = w.Box("Other", c.other, c.otherInteractable);
        other.GetComponent<engine::BoxCollider>()->isTrigger = c.otherTrigger;
        auto& ahead = w.Box("Ahead", c.ahead, true);
        w.f.h.RunSeconds(0.1f);
        EXPECT_EQ(w.Shown() == ahead.GetComponent<Thing>(), c.aheadOffered) << c.what;
        if (c.otherInteractable) {
            EXPECT_NE(w.Shown(), other.GetComponent<Thing>()) << c.what;
        }
    }
}

TEST(Probe, ChecksOnceCheckRateOfPhysicsTimeHasPassedAndNotWhileRiding) {
    ProbeFixture w;
    w.probe->Checks = 0;
    w.f.h.RunSeconds(1.2f);
    // 0.05 s is reached on every third 0.02 s physics step: at most 20 checks a second.
    EXPECT_EQ(w.probe->Checks, 20);
    auto& thing = w.Box("Thing", kEye + engine::Vec3(0, 0, 0.8f), true);
    auto& car = engine::NewGameObject("Car")->AddComponent<MoviraInputs>();
    w.player->RideVehicle(&car);
    w.probe->Checks = 0;
    w.f.h.RunSeconds(0.5f);
    EXPECT_EQ(w.probe->Checks, 0);
    EXPECT_EQ(w.Shown(), nullptr) << "nothing offered while riding";
    (void)thing;
}

TEST(Probe, ThirdPersonLooksFromAboveTheBodyAlongItsFacing) {
    ProbeFixture w;
    w.player->SwitchPOV(false);
    w.f.h.Step(2);
    auto& thing = w.Box("Thing", engine::Vec3(0, 1.0f, 2.0f), true);
    w.f.h.RunSeconds(0.1f);
    EXPECT_EQ(w.Shown(), thing.GetComponent<Thing>());
}

}  // namespace
}  // namespace griya::test
