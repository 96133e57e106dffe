/*
 * Turns the agent's velocity into one of three walk blend values and passes animation calls on to
 * the animator. Both states record their name on entry and refresh the blend on each UpdateState;
 * neither moves the character.
 */
#include "story/horror/NpcHantu.h"

#include "engine/base/Log.h"
#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(NpcHantu);
GRIYA_COMPONENT(NpcHantuAnimation);

void NpcHantuAnimation::CallAnimation(const std::string& nameAnimation, int layer) {
    if (Anim) Anim->CrossFadeInFixedTime(nameAnimation, kFadeSeconds, layer);
}

float NpcHantuAnimation::GetBlendLocomotionSpeed() const { return Anim ? Anim->GetFloat("Locomotion") : 0.0f; }

void NpcHantuAnimation::SetBlendLocomotionSpeed(float value) {
    if (Anim) Anim->SetFloat("Locomotion", value);
}

float NpcHantu::LocomotionFor(float speed) {
    if (speed <= 0.0f) return 0.0f;
    return speed <= 4.0f ? 0.5f : 1.0f;
}

// Without an agent the speed counts as 0, which gives the standing blend.
void NpcHantu::SetLocomotionAnimationSpeed() {
    NpcHantuAnimation* anim = animation.get();
    if (!anim) return;
    const float speed = agent ? glm::length(agent->velocity()) : 0.0f;
    const float blend = LocomotionFor(speed);
    // The values 0, 0.5 and 1 are exact floats, so a plain comparison is enough to skip writes
    // while the speed stays in its band.
    if (anim->GetBlendLocomotionSpeed() != blend) anim->SetBlendLocomotionSpeed(blend);
}

void NpcHantuStateDatang::EnterState(NpcHantu& npc) {
    npc.nameState = "NpcHantuStateDatang";
    if (npc.isDebugActive) engine::Log::Info("EnterState NpcHantuStateDatang");
}
void NpcHantuStateDatang::UpdateState(NpcHantu& npc) { npc.SetLocomotionAnimationSpeed(); }

void NpcHantuStateKabur::EnterState(NpcHantu& npc) {
    npc.nameState = "NpcHantuStateKabur";
    if (npc.isDebugActive) engine::Log::Info("EnterState NpcHantuStateKabur");
}
void NpcHantuStateKabur::UpdateState(NpcHantu& npc) { npc.SetLocomotionAnimationSpeed(); }
