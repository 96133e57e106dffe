/*
 * Poses a body made of six primitives. Once a frame, LateUpdate reads the animator's shown state
 * names, turns them into a pose by keyword and advances a walk phase kept between 0 and 1.
 * BuildParts is a pure function of pose, phase, height and colours that returns the part matrices.
 * PoseFromAnimator and LateUpdate share AnimatorPose, so they choose by the same rules; they
 * differ in that the first searches the names afresh and the second goes through a per-layer
 * cache.
 */
#include "engine/render/CharacterModel.h"

#include "engine/content/ComponentRegistry.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/Animator.h"
#include "engine/base/GameObject.h"
#include "engine/base/Time.h"

namespace engine {

namespace {

Mat4 Rotation(float xDegrees) { return glm::mat4_cast(math::Euler(xDegrees, 0.0f, 0.0f)); }

// A limb hanging from a joint: pivot at `joint`, swung about X, extending `length` downward.
Mat4 Limb(Vec3 joint, float swingDegrees, float length, float thickness) {
    // Reads right to left: scale the capsule, drop it by half its length so its top is at the
    // origin, swing it, then move it to the joint. Swinging before the drop would turn the limb
    // about its middle. With length 0.88 the scale and the drop are both 0.44, so the limb spans 0
    // down to -0.88.
    return glm::translate(Mat4(1.0f), joint) * Rotation(swingDegrees) *
           glm::translate(Mat4(1.0f), Vec3(0.0f, -length * 0.5f, 0.0f)) *
           glm::scale(Mat4(1.0f), Vec3(thickness, length * 0.5f, thickness));  // capsule is 2 high
}

// Substring test that ignores case in `text` only, so `word` must be passed in lower case to
// match.
bool Has(std::string_view text, std::string_view word) {
    auto it = std::search(text.begin(), text.end(), word.begin(), word.end(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    return it != text.end();
}

}  // namespace

CharacterPose CharacterModel::PoseFromState(std::string_view name, float locomotion) {
    // The first match wins, so the order of these tests matters: "SitWalk" gives Sit.
    if (Has(name, "sit") || Has(name, "duduk")) return CharacterPose::Sit;
    if (Has(name, "sleep") || Has(name, "tidur")) return CharacterPose::Sleep;
    if (Has(name, "walk") || Has(name, "run") || Has(name, "jalan") || Has(name, "lari")) return CharacterPose::Walk;
    return locomotion > 0.01f ? CharacterPose::Walk : CharacterPose::Idle;
}

namespace {
// The pose an animator asks for; keywordPose(layer, name) gives the pose a state's name words
// name (Idle for none).
template <class F>
bool AnimatorPose(const Animator& animator, CharacterPose& pose, float& locomotion, F&& keywordPose) {
    // Leaves both outputs untouched when there are no layers, so a pose set directly stays in
    // force.
    if (animator.layerCount() == 0) return false;
    locomotion = animator.HasParameter("Locomotion") ? animator.GetFloat("Locomotion") : 0.0f;
    // Runs from the top layer down and stops above layer 0, which is the fallback whatever its
    // weight. With "Sleep" on layer 2 at 0.3 and "Sit" on layer 1 at 1.0, layer 2 is skipped and
    // Sit wins.
    for (int layer = animator.layerCount() - 1; layer > 0; --layer) {
        if (animator.GetLayerWeight(layer) < 0.5f) continue;
        CharacterPose p = keywordPose(layer, animator.ShownStateName(layer));
        if (p != CharacterPose::Idle) {
            pose = p;
            return true;
        }
    }
    // A state without a pose word walks by the blend value.
    CharacterPose p = keywordPose(0, animator.ShownStateName(0));
    // The blend value replaces only Idle: at 0.4 a state without a pose word walks, but a sitting
    // one stays seated.
    pose = p == CharacterPose::Idle && locomotion > 0.01f ? CharacterPose::Walk : p;
    return true;
}
}  // namespace

bool CharacterModel::PoseFromAnimator(const Animator& animator, CharacterPose& pose, float& locomotion) {
    return AnimatorPose(animator, pose, locomotion,
                        [](int, std::string_view name) { return PoseFromState(name, 0.0f); });
}

CharacterPose CharacterModel::CachedPose(size_t layer, std::string_view name) {
    // Must come before the reference below is taken, since growing the vector may move its
    // entries.
    if (namePoses_.size() <= layer) namePoses_.resize(layer + 1);
    NamePose& c = namePoses_[layer];
    if (c.name != name) {
        c.name.assign(name);
        // A blend of 0 makes the cached pose depend on the name alone; AnimatorPose applies the
        // current blend afterwards.
        c.pose = PoseFromState(name, 0.0f);
    }
    return c.pose;
}

void CharacterModel::LateUpdate() {
    float locomotion = 0.0f;
    if (!animator_) animator_ = GetComponentInParent<Animator>();
    if (const Animator* animator = animator_.get())
        AnimatorPose(*animator, Pose, locomotion,
                     [this](int layer, std::string_view name) { return CachedPose(static_cast<size_t>(layer), name); });
    if (Pose == CharacterPose::Walk) {
        // a run (blend above one half) strides faster
        walkPhase_ += Time::deltaTime * WalkCyclesPerSecond * (locomotion > 0.5f ? 1.5f : 1.0f);
        // Keeps just the fraction, so 0.98 + 0.05 goes on from 0.03 and the phase never grows
        // large enough to lose precision.
        walkPhase_ -= std::floor(walkPhase_);
    } else {
        // The next walk then starts from sin 0, with the limbs hanging straight.
        walkPhase_ = 0.0f;
    }
}

std::vector<CharacterPart> CharacterModel::BuildParts(CharacterPose pose, float walkPhase, float height, Color skin,
                                                      Color shirt, Color pants) {
    // Proportions for a 1.8 m person, scaled to `height`.
    const float hip = 0.9f, legLen = 0.88f, shoulder = 1.48f, armLen = 0.66f;
    float legSwing = 0.0f, armSwing = 0.0f;
    float leftLeg = 0.0f, rightLeg = 0.0f, leftArm = 0.0f, rightArm = 0.0f;
    Mat4 root(1.0f);
    switch (pose) {
        case CharacterPose::Idle: break;
        case CharacterPose::Walk: {
            // At phase 0.25 s is 1, giving legs of +30 and -30 degrees and arms of -25 and +25, so
            // each arm swings against the leg on its side.
            float s = std::sin(walkPhase * 6.2831853f);
            legSwing = 30.0f * s;
            armSwing = 25.0f * s;
            leftLeg = legSwing;
            rightLeg = -legSwing;
            leftArm = -armSwing;
            rightArm = armSwing;
            break;
        }
        case CharacterPose::Sit:
            // Seat at knee height: hips lowered, thighs forward, forearms on the lap.
            root = glm::translate(Mat4(1.0f), Vec3(0.0f, -0.45f, 0.0f));
            // A leg is one capsule without a knee, so it reaches straight forward at hip height,
            // 0.9 - 0.45 = 0.45.
            leftLeg = rightLeg = -90.0f;
            leftArm = rightArm = -35.0f;
            break;
        // A point at body height y ends at z = 1.8 - y, which puts the head centre (1.66) at z =
        // 0.14 and the feet near 1.8.
        case CharacterPose::Sleep:
            // Lying on the back, head toward -Z, just above the surface.
            root = glm::translate(Mat4(1.0f), Vec3(0.0f, 0.15f, 0.9f)) * Rotation(-90.0f) *
                   glm::translate(Mat4(1.0f), Vec3(0.0f, -0.9f, 0.0f));
            break;
    }
    // The floor of 0.1 keeps a zero or negative height from flattening or mirroring the body.
    float k = std::max(height, 0.1f) / 1.8f;
    Mat4 scale = glm::scale(Mat4(1.0f), Vec3(k));
    // Scaling outermost also shrinks the pose offsets: at height 0.9 the seat drop of 0.45 becomes
    // 0.225.
    Mat4 base = scale * root;
    std::vector<CharacterPart> parts = {
        {"Torso", PrimitiveType::Box,
         base * glm::translate(Mat4(1.0f), Vec3(0, 1.2f, 0)) * glm::scale(Mat4(1.0f), Vec3(0.46f, 0.62f, 0.26f)), shirt},
        {"Head", PrimitiveType::Sphere,
         base * glm::translate(Mat4(1.0f), Vec3(0, 1.66f, 0)) * glm::scale(Mat4(1.0f), Vec3(0.28f)), skin},
        {"LeftArm", PrimitiveType::Capsule, base * Limb({-0.3f, shoulder, 0}, leftArm, armLen, 0.13f), skin},
        {"RightArm", PrimitiveType::Capsule, base * Limb({0.3f, shoulder, 0}, rightArm, armLen, 0.13f), skin},
        {"LeftLeg", PrimitiveType::Capsule, base * Limb({-0.12f, hip, 0}, leftLeg, legLen, 0.17f), pants},
        {"RightLeg", PrimitiveType::Capsule, base * Limb({0.12f, hip, 0}, rightLeg, legLen, 0.17f), pants},
    };
    return parts;
}

GRIYA_COMPONENT(CharacterModel);

}  // namespace engine
