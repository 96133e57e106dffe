#pragma once
// The first-person body's receiver of footstep and landing animation events: it accepts
// them, as the third-person body does, and plays nothing (the view's own steps are silent).
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/base/Component.h"

class PlayerFirstPersonFootstepController : public engine::Behaviour, public engine::AnimationEventReceiver {
public:
    std::string LandingAudioClip;
    std::vector<std::string> FootstepAudioClips;
    float FootstepAudioVolume = 0.5f;
    float soundVolume = 1.0f;

    template <class V>
    void Visit(V& v) {
        v("LandingAudioClip", LandingAudioClip);
        v("FootstepAudioClips", FootstepAudioClips);
        v("FootstepAudioVolume", FootstepAudioVolume);
        v("soundVolume", soundVolume);
    }

    void OnAnimationEvent(const engine::AnimationEvent&) override {}
};
