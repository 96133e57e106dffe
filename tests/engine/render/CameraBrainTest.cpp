#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

struct Rig {
    Camera* camera;
    CameraBrain* brain;
    Rig() {
        auto* go = NewGameObject("Main Camera");
        go->tag = "MainCamera";
        camera = &go->AddComponent<Camera>();
        brain = &go->AddComponent<CameraBrain>();
    }
};

VirtualCamera& MakeVcam(const char* name, int priority, Vec3 pos, float fov = 60.0f) {
    auto* go = NewGameObject(name);
    go->transform().SetPosition(pos);
    auto& v = go->AddComponent<VirtualCamera>();
    v.Priority = priority;
    v.Lens.FieldOfView = fov;
    return v;
}

}  // namespace

TEST(CameraBrain, PicksHighestPriorityThenLastEnabledAndFallsBackWhenLiveGoes) {
    griya::test::Harness h;
    Rig rig;
    auto& low = MakeVcam("Low", 5, {0, 0, 0});
    auto& high = MakeVcam("High", 20, {0, 0, 0});
    auto& tie = MakeVcam("Tie", 20, {0, 0, 0});
    h.Step();
    EXPECT_EQ(rig.brain->ActiveVirtualCamera(), &tie);  // same priority: enabled last wins

    high.SetEnabled(false);
    high.SetEnabled(true);  // enabled again: now the latest of the two
    h.Step();
    EXPECT_EQ(rig.brain->ActiveVirtualCamera(), &high);

    high.gameObject().SetActive(false);
    h.Step();
    EXPECT_EQ(rig.brain->ActiveVirtualCamera(), &tie);

    Destroy(&tie.gameObject());
    h.Step(2);
    EXPECT_EQ(rig.brain->ActiveVirtualCamera(), &low);
}

// The camera shows the first camera cut in, then blends to the new live one over the blend
// time with the chosen curve; lens values blend with the pose.
TEST(CameraBrain, BlendsPoseAndLensOverBlendTime) {
    struct Case {
        CameraBlendStyle style;
        float atQuarter;  // share of the way after a quarter of the time
    } cases[] = {{CameraBlendStyle::Linear, 0.25f}, {CameraBlendStyle::EaseInOut, 0.15625f}, {CameraBlendStyle::Cut, 1.0f}};
    for (const Case& c : cases) {
        griya::test::Harness h;
        Rig rig;
        rig.brain->DefaultBlendStyle = c.style;
        rig.brain->DefaultBlendTime = 1.0f;
        auto& a = MakeVcam("A", 10, {0, 0, 0}, 40.0f);
        h.Step();
        EXPECT_EQ(rig.camera->transform().position(), Vec3(0, 0, 0));  // first camera: no blend
        EXPECT_FLOAT_EQ(rig.camera->fieldOfView, 40.0f);

        auto& b = MakeVcam("B", 30, {8, 0, 0}, 80.0f);
        rig.brain->ManualUpdate(0.0f);  // the switch: still showing A
        EXPECT_EQ(rig.brain->ActiveVirtualCamera(), &b);
        if (c.style == CameraBlendStyle::Cut) {
            EXPECT_FALSE(rig.brain->IsBlending());
            EXPECT_NEAR(rig.camera->transform().position().x, 8.0f, 1e-4f);
            continue;
        }
        EXPECT_TRUE(rig.brain->IsBlending());
        EXPECT_NEAR(rig.camera->transform().position().x, 0.0f, 1e-4f);
        rig.brain->ManualUpdate(0.25f);
        EXPECT_NEAR(rig.camera->transform().position().x, 8.0f * c.atQuarter, 1e-3f);
        EXPECT_NEAR(rig.camera->fieldOfView, 40.0f + 40.0f * c.atQuarter, 1e-3f);
        rig.brain->ManualUpdate(0.25f);
        EXPECT_NEAR(rig.camera->transform().position().x, 4.0f, 1e-3f);
        rig.brain->ManualUpdate(0.6f);
        EXPECT_FALSE(rig.brain->IsBlending());
        EXPECT_NEAR(rig.camera->transform().position().x, 8.0f, 1e-4f);
        EXPECT_FLOAT_EQ(rig.camera->fieldOfView, 80.0f);
        (void)a;
    }
}

TEST(CameraBrain, InterruptedBlendStartsFromWhatIsShown) {
    griya::test::Harness h;
    Rig rig;
    rig.brain->DefaultBlendStyle = CameraBlendStyle::Linear;
    rig.brain->DefaultBlendTime = 1.0f;
    auto& a = MakeVcam("A", 10, {0, 0, 0});
    rig.brain->ManualUpdate(0.0f);
    auto& b = MakeVcam("B", 20, {10, 0, 0});
    rig.brain->ManualUpdate(0.0f);
    rig.brain->ManualUpdate(0.5f);  // halfway: x = 5
    b.SetEnabled(false);            // back to A, from x = 5, not from B's x = 10
    rig.brain->ManualUpdate(0.0f);
    EXPECT_NEAR(rig.camera->transform().position().x, 5.0f, 1e-3f);
    rig.brain->ManualUpdate(0.5f);
    EXPECT_NEAR(rig.camera->transform().position().x, 2.5f, 1e-3f);
    (void)a;
}

TEST(VirtualCamera, FollowLookAtAndNoise) {
    griya::test::Harness h;
    Rig rig;
    auto* target = NewGameObject("Player");
    target->transform().SetPosition({3, 0, 3});
    target->transform().SetRotation(math::Euler(0, 90, 0));
    auto* focus = NewGameObject("Focus");
    focus->transform().SetPosition({3, 0, 20});
    auto& v = MakeVcam("Follow", 10, {0, 0, 0});
    v.Follow = &target->transform();
    v.FollowOffset = {0, 2, -4};  // behind the target, in its space
    v.LookAt = &focus->transform();
    h.Step();
    // Target faces +X, so "behind" is -X.
    Vec3 p = rig.camera->transform().position();
    EXPECT_NEAR(p.x, -1.0f, 1e-4f);
    EXPECT_NEAR(p.y, 2.0f, 1e-4f);
    EXPECT_NEAR(p.z, 3.0f, 1e-4f);
    Vec3 toFocus = glm::normalize(focus->transform().position() - p);
    EXPECT_GT(glm::dot(rig.camera->transform().forward(), toFocus), 0.9999f);

    // No noise: the camera looks exactly where the virtual camera does. With noise the view
    // wobbles, within the amplitude (degrees) times the gain.
    v.LookAt = nullptr;
    v.transform().SetRotation(math::Identity());
    h.Step();
    EXPECT_LT(math::Angle(rig.camera->transform().rotation(), math::Identity()), 1e-3f);
    v.Noise.AmplitudeGain = 2.0f;
    v.Noise.ProfileAmplitude = 1.5f;
    float maxAngle = 0.0f;
    for (int i = 0; i < 120; ++i) {
        h.Step();
        maxAngle = std::max(maxAngle, math::Angle(rig.camera->transform().rotation(), math::Identity()));
    }
    EXPECT_GT(maxAngle, 0.5f);
    EXPECT_LT(maxAngle, 2.0f * 1.5f * 1.8f);
}
