#pragma once
// A stand-in person built from primitives (torso, head, arms, legs) until art exists. The
// limbs take one of a few poses: idle, walk (a swing cycle), sit and sleep (lying on the
// back). With an Animator on the object or a parent the pose follows it each frame: the
// top layer that has a weight and a state naming a pose wins (the next state once a
// cross-fade is past half way), else layer 0's state with the "Locomotion" blend value
// (see PoseFromState). Without one the pose is set directly. The window build draws the
// parts; headless runs can inspect them.
#include "engine/data/Visit.h"
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Component.h"
#include "engine/base/Math.h"
#include "engine/render/PrimitiveType.h"

namespace engine {

class Animator;

enum class CharacterPose { Idle, Walk, Sit, Sleep };

struct CharacterPart {
    const char* name;
    PrimitiveType primitive;
    Mat4 local;  // in the model's space: feet on y = 0, facing +Z
    Color color;
};

class CharacterModel : public Behaviour {
public:
    Color SkinColor{0.87f, 0.68f, 0.52f, 1.0f};
    Color ShirtColor{0.25f, 0.45f, 0.75f, 1.0f};
    Color PantsColor{0.2f, 0.2f, 0.25f, 1.0f};
    float Height = 1.8f;
    CharacterPose Pose = CharacterPose::Idle;
    float WalkCyclesPerSecond = 1.2f;

    template <class V>
    void Visit(V& v) {
        v("SkinColor", SkinColor);
        v("ShirtColor", ShirtColor);
        v("PantsColor", PantsColor);
        v("Height", Height);
        v("Pose", Pose);
        v("WalkCyclesPerSecond", WalkCyclesPerSecond);
    }

    // After the animators have advanced: takes the pose from the animator on this object or
    // a parent (when there is one) and moves the walk cycle on.
    void LateUpdate() override;

    // The parts in the current pose.
    std::vector<CharacterPart> Parts() const {
        return BuildParts(Pose, walkPhase_, Height, SkinColor, ShirtColor, PantsColor);
    }
    static std::vector<CharacterPart> BuildParts(CharacterPose pose, float walkPhase, float height, Color skin,
                                                 Color shirt, Color pants);
    // A pose for an animator state name and walk blend value ("Locomotion"): names with
    // sit/duduk give Sit, sleep/tidur Sleep, walk/run/jalan/lari Walk; other states walk
    // when the blend is above zero.
    static CharacterPose PoseFromState(std::string_view stateName, float locomotion);

    // Sets the pose from a state reading (the window build feeds the animator's state).
    void ApplyState(std::string_view stateName, float locomotion) { Pose = PoseFromState(stateName, locomotion); }
    float walkPhase() const { return walkPhase_; }
    // The pose the animator asks for, if there is an animator.
    static bool PoseFromAnimator(const class Animator& animator, CharacterPose& pose, float& locomotion);

private:
    // What the last frame's state names gave, per layer, so a state that stays (nearly every
    // frame) is compared, not searched for pose words again.
    struct NamePose {
        std::string name;
        CharacterPose pose = CharacterPose::Idle;
    };
    CharacterPose CachedPose(size_t layer, std::string_view name);

    float walkPhase_ = 0.0f;  // 0..1 through one stride
    Ref<Animator> animator_;  // found once, looked for again when gone
    std::vector<NamePose> namePoses_;
};

}  // namespace engine

template <>
struct engine::data::EnumNames<engine::CharacterPose> {
    static std::span<const engine::data::EnumName> Get() {
        static const engine::data::EnumName n[] = {{"Idle", 0}, {"Walk", 1}, {"Sit", 2}, {"Sleep", 3}};
        return n;
    }
};
