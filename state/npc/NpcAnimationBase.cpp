/*
 * Forwards cross-fades and the walk blend to the animator; without one, calls do nothing and the
 * blend reads 0.
 */
#include "state/npc/NpcAnimationBase.h"

#include "engine/anim/Animator.h"

void NpcAnimationBase::CallAnimation(const std::string& state, int layer) {
    if (!animator) return;
    // The 0.5 is in seconds, whatever the clip's length.
    animator->CrossFadeInFixedTime(state, 0.5f, layer);
}

void NpcAnimationBase::SetBlendLocomotionSpeed(float value) {
    if (animator) animator->SetFloat("Locomotion", value);
}

float NpcAnimationBase::GetBlendLocomotionSpeed() const { return animator ? animator->GetFloat("Locomotion") : 0.0f; }
