// The player rig: the view cycle and its refusals, control handed to menus and back, the
// vehicle hand-off with its input silenced under menus, placing, and the fall-out reset.
#include <gtest/gtest.h>

#include "state/npc/NPC.h"
#include "tests/world/RigFixture.h"
#include "world/player/UICanvasControllerInput.h"

namespace griya::test {
namespace {

TEST(PlayerRig, GathersUnderOneRootAndStartsInFirstPerson) {
    RigFixture w;
    ASSERT_NE(w.player, nullptr);
    engine::GameObject* rig = w.player->Rig();
    EXPECT_EQ(rig->name, "PlayerSetup");
    EXPECT_EQ(w.FPBody().root(), &rig->transform());
    EXPECT_EQ(w.TPBody().root(), &rig->transform());
    EXPECT_TRUE(w.player->IsFirstPerson);
    EXPECT_TRUE(w.player->FirstPersonObject->activeSelf());
    EXPECT_FALSE(w.player->ThirdPersonObject->activeSelf());
    // Checked with ASSERT because the next line calls it. The rig has to set this hook itself, as
    // nothing in the test does.
    ASSERT_TRUE(NPC::FindPlayer);
    EXPECT_EQ(NPC::FindPlayer(), &w.player->transform());
}

TEST(PlayerRig, SwitchPOVCyclesThroughTheCamerasAndBack) {
    RigFixture w;
    auto& p = *w.player;
    // The state expected after one press. The third step shows the camera index going back to 0
    // along with first person, which is why the fourth press lands on camera 0 again and not on
    // camera 1.
    struct Step {
        bool firstPerson;
        int cam;
    };
    // first person -> camera 0 -> camera 1 -> first person -> camera 0
    for (const Step& s : {Step{false, 0}, Step{false, 1}, Step{true, 0}, Step{false, 0}}) {
        p.SwitchPOV();
        w.f.h.Step(1);
        EXPECT_EQ(p.IsFirstPerson, s.firstPerson);
        EXPECT_EQ(p.CamIdx, s.cam);
        EXPECT_EQ(p.ThirdPersonObject->activeSelf(), !s.firstPerson);
        EXPECT_EQ(p.FirstPersonObject->activeSelf(), s.firstPerson);
        if (!s.firstPerson) {
            // Exactly one of the two cameras may be on, the one CamIdx names.
            for (int i = 0; i < 2; ++i) EXPECT_EQ(w.TP().Cameras[static_cast<size_t>(i)]->activeSelf(), i == s.cam);
        }
    }
    // Called on the controller directly, past SwitchPOV. The loop ended in third person with
    // camera 0 on, so finding it off shows that the call did something.
    p.TPController->ToggleCamera(5);
    EXPECT_FALSE(w.TP().Cameras[0]->activeSelf()) << "an index beyond the list leaves every camera off";
    EXPECT_FALSE(w.TP().Cameras[1]->activeSelf());
}

TEST(PlayerRig, ViewChangesAreRefusedWhileRidingOrLocked) {
    RigFixture w;
    auto& p = *w.player;
    // This lands on camera 0 and the next press on camera 1. Starting the ride from camera 1 lets
    // the later checks tell a restored view from one merely reset to camera 0.
    p.SwitchPOV(false);
    p.SwitchPOV();  // camera 1
    ASSERT_EQ(p.CamIdx, 1);
    p.LockPOV = true;
    // Without the lock this press would go to first person and set CamIdx to 0.
    p.SwitchPOV();
    EXPECT_EQ(p.CamIdx, 1);
    p.LockPOV = false;
    auto& car = engine::NewGameObject("Car")->AddComponent<MoviraInputs>();
    int rides = 0, leaves = 0;
    p.OnRideCar.Add([&] { ++rides; });
    p.OnLeaveCar.Add([&] { ++leaves; });
    p.RideVehicle(&car);
    EXPECT_TRUE(p.Riding);
    EXPECT_FALSE(p.ThirdPersonObject->activeSelf());
    // The argument takes in inactive children too. The body objects are off during the ride, so
    // without it their colliders would not be looked at.
    for (auto* c : p.Rig()->GetComponentsInChildren<engine::Collider>(true)) EXPECT_FALSE(c->enabled());
    p.SwitchPOV();
    // Asking for first person outright is refused just like the plain cycle on the line before.
    p.SwitchPOV(true);
    EXPECT_FALSE(p.IsFirstPerson);
    p.LeaveVehicle();
    w.f.h.Step(2);
    EXPECT_FALSE(p.Riding);
    EXPECT_FALSE(p.IsFirstPerson) << "back in the view held before riding";
    EXPECT_EQ(p.CamIdx, 1);
    EXPECT_TRUE(p.ThirdPersonObject->activeSelf());
    EXPECT_TRUE(w.TP().Cameras[1]->activeSelf());
    EXPECT_EQ(rides, 1);
    EXPECT_EQ(leaves, 1);
}

TEST(PlayerRig, MenusTakeControlAndTheLastCloseGivesItBack) {
    RigFixture w;
    auto& p = *w.player;
    w.ShowMenu();
    EXPECT_FALSE(w.FP().CanMove);
    EXPECT_FALSE(w.TP().CanMove);
    w.CloseMenu();
    EXPECT_TRUE(w.FP().CanMove);
    // Placed back while a menu is open, the player waits for it to close.
    w.ShowMenu();
    // The menu opened above still holds control, so placing the player must not hand it back
    // early.
    p.Respawn({3, 0, 3}, engine::math::Identity());
    EXPECT_FALSE(w.FP().CanMove);
    w.CloseMenu();
    EXPECT_TRUE(w.FP().CanMove);
    p.Disable();
    EXPECT_TRUE(p.Disabled);
    EXPECT_FALSE(p.Rig()->activeSelf());
    // Respawn alone has to undo Disable: no other call here turns the rig on again or returns
    // control.
    p.Respawn({2, 0, 2}, engine::math::Identity());
    EXPECT_FALSE(p.Disabled);
    EXPECT_TRUE(p.Rig()->activeSelf());
    EXPECT_TRUE(w.FP().CanMove);
    // Compared exactly because no frame has run since Respawn, so gravity has not yet moved the
    // body.
    EXPECT_EQ(w.FPBody().position(), engine::Vec3(2, 0, 2));
}

TEST(PlayerRig, VehicleInputReadsZeroUnderAMenu) {
    RigFixture w;
    auto& p = *w.player;
    auto& carObj = *engine::NewGameObject("Car");
    auto& car = carObj.AddComponent<MoviraInputs>();
    p.RideVehicle(&car);
    car.MoveInput({0, 1});
    w.f.h.Step(1);
    EXPECT_EQ(car.move, engine::Vec2(0, 1)) << "driving with no menu";
    w.ShowMenu();
    // No step since the menu opened: the input is cleared by the opening itself and not by the
    // next frame.
    EXPECT_EQ(car.move, engine::Vec2(0.0f));
    car.MoveInput({1, 1});  // a stuck on-screen pedal under the menu
    w.f.h.Step(1);
    EXPECT_EQ(car.move, engine::Vec2(0.0f));
    w.CloseMenu();
    // A value not used before, so neither the earlier forward input nor the one pressed under the
    // menu could pass the check.
    car.MoveInput({0, -1});
    w.f.h.Step(1);
    EXPECT_EQ(car.move, engine::Vec2(0, -1));
}

TEST(PlayerRig, SnapPlacesBothBodiesAndDropsTheMoveInput) {
    RigFixture w;
    auto& p = *w.player;
    p.FirstPersonInput->move = {0, 1};
    p.FirstPersonInput->look = {1, 0};
    p.Snap({10, 0, -4}, engine::math::Euler(0, 90, 0));
    EXPECT_EQ(p.FirstPersonInput->move, engine::Vec2(0.0f));
    EXPECT_EQ(p.FirstPersonInput->look, engine::Vec2(1, 0)) << "look stays";
    // Both bodies and the controller's own transform must agree right after the call, before any
    // frame runs, whichever view is active.
    EXPECT_EQ(w.FPBody().position(), engine::Vec3(10, 0, -4));
    EXPECT_EQ(w.TPBody().position(), engine::Vec3(10, 0, -4));
    EXPECT_EQ(p.transform().position(), engine::Vec3(10, 0, -4));
}

TEST(PlayerRig, FallingOutOfTheWorldReturnsToTheStartPose) {
    RigFixture w;
    auto& p = *w.player;
    const engine::Vec3 start = p.DefaultPosition;
    p.Snap({0, -450, 0}, engine::math::Identity());
    // Restarts the interval at this moment, so 2.9 s falls just short of the 3 s check and the
    // further 0.2 s takes it just past.
    p.FreeFalCheckTime = 0.0f;
    w.f.h.RunSeconds(2.9f);
    EXPECT_LT(w.FPBody().position().y, -400.0f) << "checked every 3 s";
    w.f.h.RunSeconds(0.2f);
    EXPECT_NEAR(glm::distance(w.FPBody().position(), start), 0.0f, 0.1f);
    EXPECT_NEAR(glm::distance(w.TPBody().position(), start), 0.0f, 0.1f);
}

TEST(PlayerRig, RotateToTurnsLevelTowardAPointInOneSecond) {
    RigFixture w;
    auto& p = *w.player;
    // Identity faces along +z and the target lies along +x, so the body has a quarter turn to
    // make.
    p.Snap({0, 0, 0}, engine::math::Identity());
    w.f.h.Step(1);
    p.RotateTo({10, 5, 0}, 20.0f);
    w.f.h.RunSeconds(1.1f);
    const engine::Vec3 fwd = w.FPBody().forward();
    EXPECT_NEAR(fwd.x, 1.0f, 0.02f);
    EXPECT_NEAR(fwd.y, 0.0f, 0.02f) << "kept level";
    // The pitch is the second argument as given; the height of the point does not enter into it.
    EXPECT_NEAR(w.FP().Pitch(), 20.0f, 0.1f);
}

}  // namespace
}  // namespace griya::test
