/*
 * Forwards fade requests and the walk blend to whichever animator the wrapper holds at that
 * moment, read again on each call because the body is put on later.
 */
#include "market/shoppers/NpcPengunjungAnimation.h"

#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(NpcPengunjungAnimation);

void NpcPengunjungAnimation::CallAnimation(const std::string& nameAnimation, int layer) {
    if (auto* a = animator.get()) a->CrossFadeInFixedTime(nameAnimation, kFadeSeconds, layer);
}

void NpcPengunjungAnimation::SetBlendLocomotionSpeed(float value) {
    if (auto* a = animator.get()) a->SetFloat("Locomotion", value);
}

float NpcPengunjungAnimation::GetBlendLocomotionSpeed() const {
    auto* a = animator.get();
    return a ? a->GetFloat("Locomotion") : 0.0f;
}
