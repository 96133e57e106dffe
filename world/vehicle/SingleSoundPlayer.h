#pragma once
// Sounds a vehicle model's animation asks for, heard only while the vehicle is ridden.
// The animator's events name the form in their function and the sound in their text:
// "Play" always, "PlayByAnim" when the event's state carries more than half the layer,
// "PlayRandom" on a coin flip (a draw above one half), "PlayRandomByAnim" on both.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/base/Component.h"
#include "engine/base/Object.h"

class CarProfile;

class SingleSoundPlayer : public engine::Behaviour, public engine::AnimationEventReceiver {
public:
    engine::Ref<CarProfile> car;

    template <class V>
    void Visit(V& v) {
        v("car", car);
    }

    void Awake() override;

    void Play(const std::string& clip);
    void PlayByAnim(const engine::AnimationEvent& e, const std::string& clip);
    void PlayRandom(const std::string& clip);
    void PlayRandomByAnim(const engine::AnimationEvent& e, const std::string& clip);

    void OnAnimationEvent(const engine::AnimationEvent& e) override;

private:
    bool Ridden() const;
};
