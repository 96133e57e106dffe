#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/CharacterModel.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

const CharacterPart& PartNamed(const std::vector<CharacterPart>& parts, std::string_view name) {
    for (const auto& p : parts)
        if (name == p.name) return p;
    throw std::runtime_error("no part");
}
Vec3 Centre(const CharacterPart& p) { return Vec3(p.local[3]); }

}  // namespace

TEST(CharacterModel, PoseFromStateTable) {
    struct Case {
        const char* state;
        float locomotion;
        CharacterPose pose;
    } cases[] = {
        {"Idle", 0.0f, CharacterPose::Idle},   {"Idle", 0.5f, CharacterPose::Walk},
        {"Locomotion", 0.0f, CharacterPose::Idle}, {"Locomotion", 1.0f, CharacterPose::Walk},
        {"Walk", 0.0f, CharacterPose::Walk},   {"Sitting", 0.0f, CharacterPose::Sit},
        {"Duduk", 0.7f, CharacterPose::Sit},   {"Sleep", 0.0f, CharacterPose::Sleep},
        {"TIDUR", 0.0f, CharacterPose::Sleep}, {"", 0.0f, CharacterPose::Idle},
    };
    for (const Case& c : cases) EXPECT_EQ(CharacterModel::PoseFromState(c.state, c.locomotion), c.pose) << c.state;
}

TEST(CharacterModel, PosesMoveTheLimbs) {
    const Color k = Color::White();
    auto idle = CharacterModel::BuildParts(CharacterPose::Idle, 0.0f, 1.8f, k, k, k);
    auto sit = CharacterModel::BuildParts(CharacterPose::Sit, 0.0f, 1.8f, k, k, k);
    auto sleep = CharacterModel::BuildParts(CharacterPose::Sleep, 0.0f, 1.8f, k, k, k);
    auto stride = CharacterModel::BuildParts(CharacterPose::Walk, 0.25f, 1.8f, k, k, k);

    // Standing: head on top, legs straight under the hips.
    EXPECT_NEAR(Centre(PartNamed(idle, "Head")).y, 1.66f, 1e-4f);
    EXPECT_NEAR(Centre(PartNamed(idle, "LeftLeg")).z, 0.0f, 1e-4f);
    // Sitting: body lowered, thighs forward.
    EXPECT_LT(Centre(PartNamed(sit, "Torso")).y, Centre(PartNamed(idle, "Torso")).y - 0.3f);
    EXPECT_GT(Centre(PartNamed(sit, "LeftLeg")).z, 0.3f);
    // Lying: everything close to the ground, head and feet apart along Z.
    for (const auto& p : sleep) EXPECT_LT(Centre(p).y, 0.6f) << p.name;
    EXPECT_GT(std::abs(Centre(PartNamed(sleep, "Head")).z - Centre(PartNamed(sleep, "LeftLeg")).z), 1.0f);
    // Mid-stride: legs and arms swing opposite ways.
    float l = Centre(PartNamed(stride, "LeftLeg")).z, r = Centre(PartNamed(stride, "RightLeg")).z;
    EXPECT_LT(l * r, 0.0f);
    EXPECT_LT(l * Centre(PartNamed(stride, "LeftArm")).z, 0.0f);
    // Height scales the whole figure.
    auto child = CharacterModel::BuildParts(CharacterPose::Idle, 0.0f, 0.9f, k, k, k);
    EXPECT_NEAR(Centre(PartNamed(child, "Head")).y, 0.83f, 1e-4f);
}

TEST(CharacterModel, WalkCycleAdvancesWithGameTimeOnlyWhileWalking) {
    griya::test::Harness h;
    auto& model = NewGameObject("Tenant")->AddComponent<CharacterModel>();
    model.SkinColor = Color::Red();
    model.WalkCyclesPerSecond = 1.0f;
    h.Step(15);
    EXPECT_FLOAT_EQ(model.walkPhase(), 0.0f);
    model.ApplyState("Walk", 0.0f);
    h.Step(15);  // a quarter second at 60 fps
    EXPECT_NEAR(model.walkPhase(), 0.25f, 1e-3f);
    EXPECT_EQ(PartNamed(model.Parts(), "Head").color, Color::Red());
    model.ApplyState("Idle", 0.0f);
    h.Step();
    EXPECT_FLOAT_EQ(model.walkPhase(), 0.0f);
}

// The model on a child of an animated NPC follows the animator: the walk blend, a sitting
// state cross-faded in (the pose flips once the fade is past half way), and an action
// layer that names no pose leaves the base layer's pose alone.
TEST(CharacterModel, PoseFollowsTheAnimator) {
    griya::test::Harness h;
    AnimatorController::SetContentDirectory(GRIYA_CONTENT_DIR);
    h.runtime().BeginBatch();  // as a scene loads: fields set before Awake
    auto* npc = NewGameObject("Tenant");
    auto& animator = npc->AddComponent<Animator>();
    animator.controller = "Humanoid";
    auto& model = NewGameObject("Model", &npc->transform())->AddComponent<CharacterModel>();
    h.runtime().EndBatch();
    h.Step();
    ASSERT_GT(animator.layerCount(), 0) << "Humanoid controller missing";
    EXPECT_EQ(model.Pose, CharacterPose::Idle);

    animator.SetFloat("Locomotion", 0.5f);
    h.Step();
    EXPECT_EQ(model.Pose, CharacterPose::Walk);

    animator.SetFloat("Locomotion", 0.0f);
    animator.CrossFadeInFixedTime("Duduk", 1.0f, 0);
    h.Step(6);  // a tenth of the fade
    EXPECT_EQ(model.Pose, CharacterPose::Idle);
    h.RunSeconds(1.0f);
    EXPECT_EQ(model.Pose, CharacterPose::Sit);

    animator.Play("Ngobrol", animator.GetLayerIndex("Action"));
    h.Step();
    EXPECT_EQ(model.Pose, CharacterPose::Sit);
}
