/*
 * Fades the cleaner's animator to a named state over half a second and reads or writes its walk
 * blend; without an animator, calls do nothing and the blend reads 0.
 */
#include "business/cleaner/NpcPembersihAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(NpcPembersihAnimation);

void NpcPembersihAnimation::CallAnimation(const std::string& state, int layer) {
    if (!animator) return;
    animator->CrossFadeInFixedTime(state, 0.5f, layer);
}

void NpcPembersihAnimation::SetBlendLocomotionSpeed(float value) {
    if (animator) animator->SetFloat("Locomotion", value);
}

float NpcPembersihAnimation::GetBlendLocomotionSpeed() const {
    return animator ? animator->GetFloat("Locomotion") : 0.0f;
}
