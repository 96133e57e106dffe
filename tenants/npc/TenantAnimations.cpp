/*
 * Plays the named states on the animator the skin brings along, and does nothing, or reads 0, as
 * long as there is no animator.
 */
#include "tenants/npc/TenantAnimations.h"

#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(TenantAnimations);

void TenantAnimations::CallAnimation(const std::string& state, int layer) {
    if (!animator) return;
    animator->CrossFadeInFixedTime(state, 0.5f, layer);
}

void TenantAnimations::SetBlendLocomotionSpeed(float value) {
    if (animator) animator->SetFloat("Locomotion", value);
}

float TenantAnimations::GetBlendLocomotionSpeed() const { return animator ? animator->GetFloat("Locomotion") : 0.0f; }
