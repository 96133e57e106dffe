// Body movement on the physics layer: walking and sprinting speeds with the sprint field of
// view, jumping and the ground check, mouse look as a distance, on-screen look as a rate, the
// sprint button's toggle and the sensitivity setting.
#include <gtest/gtest.h>

#include "state/settings/SettingsMenu.h"
#include "tests/world/RigFixture.h"

namespace griya::test {
namespace {

TEST(BodyMovement, WalkAndSprintSpeedsWithTheSprintFieldOfView) {
    RigFixture w;
    w.f.h.RunSeconds(0.5f);  // settle on the ground
    ASSERT_TRUE(w.FP().Grounded);
    const float fov = w.FP().DefaultCameraPOV;
    struct Case {
        const char* what;
        bool sprint;
        float speed;
        // A factor on the default field of view, not an angle: 1.2 means a fifth wider while
        // sprinting.
        float fov;
    };
    for (const Case& c : {Case{"walk", false, 4.0f, 1.0f}, Case{"sprint", true, 6.0f, 1.2f}}) {
        w.Key(engine::Key::W, true);
        if (c.sprint) w.Key(engine::Key::LeftShift, true);
        // Two seconds of run-up let the speed and the field of view settle. The distance covered
        // in the next second is then the speed itself, 4 units walking and 6 sprinting.
        w.f.h.RunSeconds(2.0f);
        const float z0 = w.FPBody().position().z;
        w.f.h.RunSeconds(1.0f);
        EXPECT_NEAR(w.FPBody().position().z - z0, c.speed, 0.15f) << c.what;
        EXPECT_NEAR(w.FP().VCam->Lens.FieldOfView, fov * c.fov, 0.05f) << c.what;
        w.Key(engine::Key::W, false);
        w.Key(engine::Key::LeftShift, false);
        // The same settling time after the keys are released, before the default view is expected
        // again. It also brings the body to rest for the next case.
        w.f.h.RunSeconds(2.0f);
        EXPECT_NEAR(w.FP().VCam->Lens.FieldOfView, fov, 0.05f) << c.what << ": back when the sprint stops";
    }
}

TEST(BodyMovement, JumpLeavesTheGroundAndLandsAndAJumpInTheAirIsDropped) {
    RigFixture w;
    w.f.h.RunSeconds(0.5f);
    ASSERT_TRUE(w.FP().Grounded);
    const float y0 = w.FPBody().position().y;
    w.Key(engine::Key::Space, true);
    w.f.h.Step(2);
    w.Key(engine::Key::Space, false);
    // Long enough to be clearly in the air and short enough not to have landed.
    w.f.h.RunSeconds(0.2f);
    EXPECT_FALSE(w.FP().Grounded);
    EXPECT_GT(w.FPBody().position().y, y0 + 0.5f);
    w.Key(engine::Key::Space, true);  // pressed in the air
    w.f.h.Step(1);
    EXPECT_FALSE(w.player->FirstPersonInput->jump) << "cleared while in the air";
    w.Key(engine::Key::Space, false);
    w.f.h.RunSeconds(1.0f);
    EXPECT_TRUE(w.FP().Grounded);
    EXPECT_NEAR(w.FPBody().position().y, y0, 0.05f);
    // A jump remembered from the press in the air would show up here, after the landing.
    w.f.h.RunSeconds(0.5f);
    EXPECT_NEAR(w.FPBody().position().y, y0, 0.05f) << "no second jump after landing";
}

TEST(BodyMovement, MouseLookIsADistanceAndStickLookIsARate) {
    // The same mouse travel turns as far at 30 and at 60 frames per second.
    float turned[2] = {};
    int k = 0;
    for (float dt : {1.0f / 60.0f, 1.0f / 30.0f}) {
        // A fresh rig for each frame length, so both turns start from the same state.
        RigFixture w;
        engine::Input::Current().SetCursorLocked(true);
        const float yaw0 = w.FPBody().eulerAngles().y;
        engine::Input::Current().QueueMouseMotion({200.0f, 0.0f});  // 20 degrees at 0.1 per pixel
        w.f.h.Step(1, dt);
        w.f.h.Step(1, dt);
        // The wrap keeps a turn across the 0/360 seam small: from 350 to 10 counts as 20 and not
        // as -340.
        turned[k++] = engine::math::WrapDegrees(w.FPBody().eulerAngles().y - yaw0);
    }
    EXPECT_NEAR(turned[0], 20.0f, 0.05f);
    EXPECT_NEAR(turned[1], 20.0f, 0.05f);
    // A stick held at 1 turns RotationSpeed x sensitivity per 1/60 s: twice as far per frame at 30 fps.
    for (float dt : {1.0f / 60.0f, 1.0f / 30.0f}) {
        RigFixture w;
        w.player->FirstPersonInput->LookInput({1.0f, 0.0f});
        const float yaw0 = w.FPBody().eulerAngles().y;
        w.f.h.Step(1, dt);
        // The expected turn is 1 degree for a frame of 1/60 s and 2 degrees for one of 1/30 s.
        EXPECT_NEAR(engine::math::WrapDegrees(w.FPBody().eulerAngles().y - yaw0), dt * 60.0f, 0.01f);
    }
}

TEST(BodyMovement, PitchIsClampedAndMenusStopTheLook) {
    RigFixture w;
    auto& in = *w.player->FirstPersonInput;
    in.LookInput({0.0f, 5.0f});
    w.f.h.RunSeconds(1.0f);
    // The look is held for a whole second, far past the limit, so the exact value shows the clamp
    // at work.
    EXPECT_FLOAT_EQ(w.FP().Pitch(), 90.0f);
    w.ShowMenu();
    in.LookInput({0.0f, -5.0f});
    w.f.h.Step(5);
    // The input now pulls the other way, so an unchanged pitch means that it was ignored and not
    // that the clamp held it.
    EXPECT_FLOAT_EQ(w.FP().Pitch(), 90.0f) << "no look while a menu is shown";
    w.CloseMenu();
    w.player->SwitchPOV(false);
    w.f.h.Step(1);
    auto& tin = *w.player->ThirdPersonInput;
    tin.LookInput({0.0f, 5.0f});
    w.f.h.RunSeconds(1.0f);
    // The third-person view has limits of its own, 70 and -30, where the first-person view stops
    // at 90.
    EXPECT_FLOAT_EQ(w.TP().Pitch(), 70.0f);
    tin.LookInput({0.0f, -5.0f});
    w.f.h.RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(w.TP().Pitch(), -30.0f);
}

TEST(BodyMovement, SprintButtonTogglesOnTouchAndTheKeyHoldsOnDesktop) {
    RigFixture w;
    auto& in = *w.player->FirstPersonInput;
    in.SprintInput(true);
    EXPECT_TRUE(in.sprint);
    in.SprintInput(false);
    EXPECT_FALSE(in.sprint) << "a key sprints only while held";
    in.sprintToggle = true;
    // In toggle mode a call with false flips the state instead of clearing it, so two such calls
    // turn the sprint on and off again.
    in.SprintInput(false);
    EXPECT_TRUE(in.sprint) << "each tap flips";
    in.SprintInput(false);
    EXPECT_FALSE(in.sprint);
}

TEST(BodyMovement, ThirdPersonBodyWalksWhereTheCameraLooksAndStandsUnderMenus) {
    RigFixture w;
    w.player->SwitchPOV(false);
    w.f.h.RunSeconds(0.5f);
    auto& in = *w.player->ThirdPersonInput;
    in.MoveInput({1.0f, 0.0f});  // right, with the camera looking along +z
    // Time to turn toward the move and reach full speed before the distance is measured.
    w.f.h.RunSeconds(2.0f);
    EXPECT_NEAR(w.TPBody().forward().x, 1.0f, 0.05f) << "the body turned toward the move";
    const float x0 = w.TPBody().position().x;
    w.f.h.RunSeconds(1.0f);
    EXPECT_NEAR(w.TPBody().position().x - x0, 2.0f, 0.15f);
    EXPECT_NEAR(w.TP().Anim->GetFloat("Speed"), 2.0f, 0.05f);
    w.ShowMenu();
    w.f.h.RunSeconds(1.0f);
    // Read a second after the menu opens, so slowing down is not mistaken for walking. The move
    // input is still held all this time.
    const float x1 = w.TPBody().position().x;
    w.f.h.RunSeconds(0.5f);
    EXPECT_NEAR(w.TPBody().position().x, x1, 1e-3f) << "stands still while a menu is shown";
    EXPECT_LT(w.TP().Anim->GetFloat("Speed"), 0.01f);
}

TEST(BodyMovement, SensitivitySettingChangesTheLookAtOnce) {
    RigFixture w;
    auto& menu = engine::NewGameObject("Settings")->AddComponent<SettingsMenu>();
    EXPECT_FLOAT_EQ(w.FP().CameraSensitivity, w.other->FPCamSens);
    // The bodies listen to the settings filed when they start: a fresh rig.
    engine::Destroy(w.player->Rig());
    engine::Destroy(w.playerRoot);
    w.f.h.Step(1);
    w.playerRoot = engine::content::Instantiate(engine::content::Prefab::Find("Player"));
    w.f.h.Step(2);
    // The old pointer refers to the destroyed player, and the fixture's helpers go through this
    // field.
    w.player = PlayerController::Main();
    menu.SetFPSens(2.5f);
    EXPECT_FLOAT_EQ(w.FP().CameraSensitivity, 2.5f);
    w.player->FirstPersonInput->LookInput({1.0f, 0.0f});
    const float yaw0 = w.FPBody().eulerAngles().y;
    w.f.h.Step(1);
    // A full stick turns 1 degree per 1/60 s frame at sensitivity 1, so 2.5 degrees shows that the
    // new value is used in the very next frame.
    EXPECT_NEAR(engine::math::WrapDegrees(w.FPBody().eulerAngles().y - yaw0), 2.5f, 0.01f);
}

}  // namespace
}  // namespace griya::test
