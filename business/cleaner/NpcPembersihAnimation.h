#pragma once
// The cleaner's animation vocabulary: named animator states on the walk layer (0) and the
// upper-body layer (1), cross-faded over 0.5 s, and the "Locomotion" walk blend. Without an
// animator nothing plays.
#include <string>

#include "engine/base/Component.h"
#include "engine/base/Object.h"
#include "state/npc/NpcAnimationBase.h"

namespace engine {
class Animator;
}

class NpcPembersihAnimation : public NpcAnimationBase {
public:

    template <class V>
    void Visit(V& v) {
        NpcAnimationBase::Visit(v);
    }


    void AnimationLocomotion1() { CallAnimation("Locomotion 1", 0); }
    void AnimationLocomotion2() { CallAnimation("Locomotion 2", 0); }
    void AnimationLocomotion3() { CallAnimation("Locomotion 3", 0); }
    void AnimationEmptyLayer0() { CallAnimation("Empty", 0); }
    void AnimationEmptyLayer1() {
        if (animator) CallAnimation("Empty", 1);
    }
    void AnimasiDudukIdle() { CallAnimation("Duduk Idle", 1); }
    void AnimationBicaraDenganCalonTenant() { CallAnimation("Bicara Dengan Calon Tenant", 1); }
    void AnimationDepanKosMerokok() { CallAnimation("Depan Kos Merokok", 1); }
    void AnimationDepanKosMinumKopi() { CallAnimation("Depan Kos Minum Kopi", 1); }
    void AnimationBeliDiWarung() { CallAnimation("Beli Di Warung", 1); }
    void AnimationIdleNgantri1() { CallAnimation("Idle Ngantri 1", 1); }
    void AnimationIdleNgantri2() { CallAnimation("Idle Ngantri 2", 1); }
    void AnimationIdleNgantri3() { CallAnimation("Idle Ngantri 3", 1); }
};
