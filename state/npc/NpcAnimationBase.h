#pragma once
// What every NPC body's animation vocabulary stands on: named animator states cross-faded
// over 0.5 s on a layer (0 the walk layer, 1 the upper body) and the "Locomotion" walk blend.
// Without an animator nothing plays. Each kind of NPC adds its own named states.
#include <string>

#include "engine/base/Component.h"
#include "engine/base/Object.h"

namespace engine {
class Animator;
}

class NpcAnimationBase : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;

    template <class V>
    void Visit(V& v) {
        v("animator", animator);
    }

    void CallAnimation(const std::string& state, int layer);
    void SetBlendLocomotionSpeed(float value);
    float GetBlendLocomotionSpeed() const;
};
