/*
 * Plays animation states, turns a character smoothly and runs the shared walking rules. The
 * rotation methods all end in Turn, which owns the single RotateTween. Walking is stateless here:
 * the caller keeps the moving flag, Walk may set it, and Arrive is polled until it clears it.
 */
#include "state/npc/NPC.h"

#include <cmath>

#include "engine/base/GameObject.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "state/npc/NpcAnimationBase.h"

GRIYA_COMPONENT(NPC);

void NPC::Init() { DefaultRotation = transform().rotation(); }

// The tween writes to this transform, so it must stop before the transform goes.
void NPC::OnDestroy() { RotateTween.Kill(); }

void NPC::Play(const std::string& stateName) {
    if (!Anim) return;
    // A state that is already playing is left to run on, so repeated calls do not restart it.
    if (Anim->GetCurrentAnimatorStateInfo(0).IsName(stateName)) return;
    // During a transition the state is entered at once instead of starting another fade on top.
    if (Anim->IsInTransition(0)) Anim->Play(stateName, 0);
    else Anim->CrossFadeInFixedTime(stateName, kFadeSeconds, 0);
}

engine::Quat NPC::LevelLookRotation(engine::Vec3 from, engine::Vec3 to, engine::Quat current) {
    engine::Vec3 dir = to - from;
    dir.y = 0.0f;
    // Compares the squared length, so less than 0.0001 units of horizontal distance keeps the
    // current rotation; normalizing a zero vector would give NaN.
    if (glm::dot(dir, dir) < 1e-8f) return current;
    return engine::math::LookRotation(glm::normalize(dir), engine::math::Up());
}

void NPC::RotateToPlayer() {
    engine::Transform* player = nullptr;
    if (FindPlayer) player = FindPlayer();
    else if (auto* go = engine::GameObject::FindWithTag("Player")) player = &go->transform();
    const engine::Quat current = transform().rotation();
    // Stored before the player check, so RotateToLastRotation has a fresh value even when no
    // player is found.
    LastRotation = current;
    if (!player) return;
    Turn(LevelLookRotation(transform().position(), player->position(), current));
}

void NPC::Turn(engine::Quat target) {
    // Two running turns would both write the rotation, so the old one ends first and the new one
    // starts from wherever it stopped.
    RotateTween.Kill();
    const engine::Quat start = transform().rotation();
    // Shared by the getter and the setter, which outlive this call.
    auto progress = std::make_shared<float>(0.0f);
    engine::Transform* self = &transform();
    RotateTween = engine::Tweens::Float([progress] { return *progress; },
                                        [progress, self, start, target](float t) {
                                            *progress = t;
                                            // The shorter way round: q and -q are one rotation.
                                            engine::Quat to = glm::dot(start, target) < 0.0f ? -target : target;
                                            // A weighted sum of unit quaternions is shorter than
                                            // 1, so it is normalized: for rotations a half turn
                                            // apart, the midpoint has length of about 0.71.
                                            self->SetRotation(glm::normalize(start * (1.0f - t) + to * t));
                                        },
                                        1.0f, kTurnSeconds)
                      .SetLink(&transform());
}

bool NPC::Walk(NpcAgent& agent, engine::Vec3 where, bool& moving, WalkRule rule) {
    if (!agent.Present() || (rule.agentMustBeOn && !agent.Enabled()) || !agent.OnNavMesh()) return false;
    // The result is not looked at: true from Walk means the order was given, not that a path was
    // found.
    agent.SetDestination(where);
    if (rule.markMoving) moving = true;
    return true;
}

NPC::Arrival NPC::Arrive(const NpcAgent& agent, bool& moving, WalkRule rule) {
    if (!agent.Present()) return Arrival::NoAgent;
    if (!moving) return Arrival::NotMoving;
    if (rule.agentMustBeOn && !agent.Enabled()) return Arrival::AgentOff;
    if (!agent.OnNavMesh()) return Arrival::OffNavMesh;
    // The negated comparison makes a NaN distance count as still on the way. With 0.4 remaining
    // and a stopping distance of 0.5, an agent still holding its path has arrived only if
    // pathMustBeGone is false.
    if (agent.PathPending() || !(agent.RemainingDistance() <= agent.StoppingDistance()) ||
        (rule.pathMustBeGone && agent.HasPath()))
        return Arrival::OnTheWay;
    // Arrived is therefore reported once per walk; the next call gives NotMoving until the flag is
    // set again.
    moving = false;
    return Arrival::Arrived;
}

const char* NPC::ArrivalLine(Arrival arrival) {
    switch (arrival) {
        case Arrival::NoAgent: return "agent == null";
        case Arrival::NotMoving: return "isAgentMove == false";
        case Arrival::AgentOff: return "agent.enabled == false";
        case Arrival::OffNavMesh: return "agent.isOnNavMesh == false";
        case Arrival::OnTheWay: return "HasReachedDestination false";
        case Arrival::Arrived: return "HasReachedDestination true";
    }
    return "";
}

float NPC::LocomotionBlend(engine::Vec3 velocity) {
    const float speed = glm::length(velocity);
    // Even a speed of 0.01 gives 0.5, as does exactly 4; 4.1 gives 1.
    return speed <= 0.0f ? 0.0f : (speed <= 4.0f ? 0.5f : 1.0f);
}

void NPC::UpdateLocomotionBlend(const engine::NavMeshAgent* agent, NpcAnimationBase* animation) {
    if (!agent || !animation || !animation->animator) return;
    const float blend = LocomotionBlend(agent->velocity());
    // Exact comparison works because the blend is 0, 0.5 or 1, all exact as floats.
    if (animation->GetBlendLocomotionSpeed() != blend) animation->SetBlendLocomotionSpeed(blend);
}
