#pragma once
// A shopper's animation wrapper: half-second cross-fades of named animator states, and the
// walk blend parameter "Locomotion". Without an animator (before the body is put on) every
// call does nothing.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/base/Component.h"

class NpcPengunjungAnimation : public engine::Behaviour {
public:
    static constexpr float kFadeSeconds = 0.5f;

    engine::Ref<engine::Animator> animator;

    template <class V>
    void Visit(V& v) {
        v("animator", animator);
    }

    void CallAnimation(const std::string& nameAnimation, int layer);
    void AnimationLocomotion1() { CallAnimation("Locomotion 1", 0); }
    void AnimationLocomotion2() { CallAnimation("Locomotion 2", 0); }
    void AnimationLocomotion3() { CallAnimation("Locomotion 3", 0); }
    void AnimationKenaPukul() { CallAnimation("Kena Pukul", 1); }
    void AnimationIdleEskalator1() { CallAnimation("Idle Eskalator 1", 1); }
    void AnimationMelayat1() { CallAnimation("Melayat 1", 1); }
    void AnimationMelayat2() { CallAnimation("Melayat 2", 1); }
    void AnimationMelayat3() { CallAnimation("Melayat 3", 1); }
    void AnimationMelayatTaburBunga() { CallAnimation("Melayat Tabur Bunga", 1); }
    void AnimationMelayatNaruhBunga() { CallAnimation("MMelayat Naruh Bunga", 1); }
    void AnimationEmptyLayer0() { CallAnimation("Empty", 0); }
    void AnimationEmptyLayer1() { CallAnimation("Empty", 1); }

    void SetBlendLocomotionSpeed(float value);
    float GetBlendLocomotionSpeed() const;
};
