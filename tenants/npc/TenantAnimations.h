/*
 * Maps each action of a tenant to an animator state name and a layer, and passes both to
 * CallAnimation. Walks go on layer 0 and gestures on layer 1, so a tenant can walk and gesture at
 * once, and each layer is emptied separately.
 */
#pragma once
// The tenant's animation vocabulary: named animator states on the walk layer (0) and the
// upper-body layer (1), cross-faded over 0.5 s. Without an animator nothing plays.
#include <string>

#include "engine/base/Component.h"
#include "engine/base/Object.h"
#include "state/npc/NpcAnimationBase.h"

namespace engine {
class Animator;
}

class TenantAnimations : public NpcAnimationBase {
public:
    // Changes the three ordinary walks only; the laundry walk and the gestures are the same for
    // special tenants. It takes effect at the next call, so TenantSpecial::ChangeAnimation sets it
    // first and then starts a walk.
    bool isTenantSpecial = false;

    template <class V>
    void Visit(V& v) {
        NpcAnimationBase::Visit(v);
        v("isTenantSpecial", isTenantSpecial);
    }


    // A special tenant has one walk, so all three choices lead to the same state and a random pick
    // among them makes no difference.
    void AnimationLocomotion1() { CallAnimation(isTenantSpecial ? "Locomotion Special 1" : "Locomotion 1", 0); }
    void AnimationLocomotion2() { CallAnimation(isTenantSpecial ? "Locomotion Special 1" : "Locomotion 2", 0); }
    void AnimationLocomotion3() { CallAnimation(isTenantSpecial ? "Locomotion Special 1" : "Locomotion 3", 0); }
    void AnimationLocomotionLaundry() { CallAnimation("Locomotion Laundry", 0); }
    void AnimationDepanKosDance1() { CallAnimation("Depan Kos Dance 1", 1); }
    void AnimationDepanKosPushUpLompat() { CallAnimation("Depan Kos Push Up Lompat", 1); }
    void AnimationDepanKosDudukDiLantai() { CallAnimation("Depan Kos Duduk Di Lantai", 1); }
    void AnimationDepanKosRapping() { CallAnimation("Depan Kos Rapping", 1); }
    void AnimationDepanKosSitUp() { CallAnimation("Depan Kos SitUp", 1); }
    void AnimationDepanKosDance2() { CallAnimation("Depan Kos Dance 2", 1); }
    void AnimationDepanKosLompatLompat() { CallAnimation("Depan Kos Lompat Lompat", 1); }
    void AnimationBeliDiWarung() { CallAnimation("Beli Di Warung", 1); }
    void AnimationIdleNgantri1() { CallAnimation("Idle Ngantri 1", 1); }
    void AnimationIdleNgantri2() { CallAnimation("Idle Ngantri 2", 1); }
    void AnimationIdleNgantri3() { CallAnimation("Idle Ngantri 3", 1); }
    void AnimationBawaLaundry() { CallAnimation("Bawa Laundry", 1); }
    void AnimationEmptyLayer0() { CallAnimation("Empty", 0); }
    // Ends a gesture without touching the walk; the states call it on leaving so a pose does not
    // carry over into the next one.
    void AnimationEmptyLayer1() { CallAnimation("Empty", 1); }
};
