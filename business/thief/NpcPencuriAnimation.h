#pragma once
// The thief's animation vocabulary, cross-faded over 0.5 s, and its "Locomotion" walk blend.
// Without an animator nothing plays.
#include <string>

#include "engine/base/Component.h"
#include "engine/base/Object.h"
#include "state/npc/NpcAnimationBase.h"

namespace engine {
class Animator;
}

class NpcPencuriAnimation : public NpcAnimationBase {
public:

    template <class V>
    void Visit(V& v) {
        NpcAnimationBase::Visit(v);
    }


    void AnimationLocomotion1() { CallAnimation("Locomotion 1", 0); }
    void AnimationLocomotion2() { CallAnimation("Locomotion 2", 0); }
    void AnimationLocomotion3() { CallAnimation("Locomotion 3", 0); }
    void AnimationKenaPukul() { CallAnimation("Kena Pukul", 1); }
    void AnimationIdleNgantri1() { CallAnimation("Idle Ngantri 1", 1); }
    void AnimationEmptyLayer0() { CallAnimation("Empty", 0); }
    void AnimationEmptyLayer1() {
        if (animator) CallAnimation("Empty", 1);
    }
};
