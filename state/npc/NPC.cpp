#include "state/npc/NPC.h"

#include <cmath>

#include "engine/base/GameObject.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(NPC);

void NPC::Init() { DefaultRotation = transform().rotation(); }

void NPC::OnDestroy() { RotateTween.Kill(); }

void NPC::Play(const std::string& stateName) {
    if (!Anim) return;
    if (Anim->GetCurrentAnimatorStateInfo(0).IsName(stateName)) return;
    if (Anim->IsInTransition(0)) Anim->Play(stateName, 0);
    else Anim->CrossFadeInFixedTime(stateName, kFadeSeconds, 0);
}

engine::Quat NPC::LevelLookRotation(engine::Vec3 from, engine::Vec3 to, engine::Quat current) {
    engine::Vec3 dir = to - from;
    dir.y = 0.0f;
    if (glm::dot(dir, dir) < 1e-8f) return current;
    return engine::math::LookRotation(glm::normalize(dir), engine::math::Up());
}

void NPC::RotateToPlayer() {
    engine::Transform* player = nullptr;
    if (FindPlayer) player = FindPlayer();
    else if (auto* go = engine::GameObject::FindWithTag("Player")) player = &go->transform();
    const engine::Quat current = transform().rotation();
    LastRotation = current;
    if (!player) return;
    Turn(LevelLookRotation(transform().position(), player->position(), current));
}

void NPC::Turn(engine::Quat target) {
    RotateTween.Kill();
    const engine::Quat start = transform().rotation();
    auto progress = std::make_shared<float>(0.0f);
    engine::Transform* self = &transform();
    RotateTween = engine::Tweens::Float([progress] { return *progress; },
                                        [progress, self, start, target](float t) {
                                            *progress = t;
                                            // The shorter way round: q and -q are one rotation.
                                            engine::Quat to = glm::dot(start, target) < 0.0f ? -target : target;
                                            self->SetRotation(glm::normalize(start * (1.0f - t) + to * t));
                                        },
                                        1.0f, kTurnSeconds)
                      .SetLink(&transform());
}
