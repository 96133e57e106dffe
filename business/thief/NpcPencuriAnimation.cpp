#include "business/thief/NpcPencuriAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(NpcPencuriAnimation);

void NpcPencuriAnimation::CallAnimation(const std::string& state, int layer) {
    if (!animator) return;
    animator->CrossFadeInFixedTime(state, 0.5f, layer);
}

void NpcPencuriAnimation::SetBlendLocomotionSpeed(float value) {
    if (animator) animator->SetFloat("Locomotion", value);
}

float NpcPencuriAnimation::GetBlendLocomotionSpeed() const {
    return animator ? animator->GetFloat("Locomotion") : 0.0f;
}
