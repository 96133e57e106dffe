#pragma once
// The base of every humanoid character that talks to the player or works on the site:
// named animation states with a short cross-fade, and one-second turns to the player, back,
// to the rotation it was created with, or to any rotation. It also holds the one way every
// walking character (an NPC or not) is sent, arrives and blends its walk (Walk, Arrive,
// LocomotionBlend); the kinds keep their own names for these as forwards, and their
// differences as the options they pass.
#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/base/Component.h"
#include "engine/base/Math.h"
#include "engine/base/PerRun.h"
#include "engine/base/Tween.h"
#include "state/npc/NpcAgent.h"

class NpcAnimationBase;

// How a kind of walking character is sent and arrives (NPC::Walk, NPC::Arrive).
struct NpcWalkRule {
    bool agentMustBeOn = true;   // a switched-off agent is not sent, and never arrives
    bool markMoving = true;      // the send sets the character's moving flag
    bool pathMustBeGone = true;  // arrived only once the agent has let go of its path
};

class NPC : public engine::Behaviour {
public:
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kTurnSeconds = 1.0f;

    engine::Quat LastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Quat DefaultRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Ref<engine::Animator> Anim;
    engine::Tween RotateTween;

    // Where the player stands; the default finds the player rig's root by the tag "Player".
    static inline engine::PerRunHook<engine::Transform*()> FindPlayer;

    template <class V>
    void Visit(V& v) {
        v("Anim", Anim);
    }

    void Awake() override { Init(); }
    void OnDestroy() override;

    void Init();
    void Play(const std::string& stateName);
    void RotateToPlayer();
    void RotateToLastRotation() { Turn(LastRotation); }
    void RotateToDefaultRotation() { Turn(DefaultRotation); }
    void RotateTo(engine::Quat Rotation) { Turn(Rotation); }

    // The level rotation that looks from `from` toward `to`; `current` when `to` stands
    // straight above or below (no horizontal direction to face).
    static engine::Quat LevelLookRotation(engine::Vec3 from, engine::Vec3 to, engine::Quat current);

    // ---- walking ----
    using WalkRule = NpcWalkRule;
    // Sends the agent to `where` when it stands on the navigation mesh (switched on, by the
    // rule) and, by the rule, sets `moving`; false when it was not sent.
    static bool Walk(NpcAgent& agent, engine::Vec3 where, bool& moving, WalkRule rule = {});
    // How a character sent on its way stands, in the order it is asked: Arrived (within
    // the stopping distance, no path pending or, by the rule, held) clears `moving`.
    enum class Arrival { NoAgent, NotMoving, AgentOff, OffNavMesh, OnTheWay, Arrived };
    static Arrival Arrive(const NpcAgent& agent, bool& moving, WalkRule rule = {});
    // The log line of an arrival state ("HasReachedDestination true", "agent == null", ...).
    static const char* ArrivalLine(Arrival arrival);
    // The walk blend for a speed: 0 standing, 0.5 up to 4 m/s, 1 faster.
    static float LocomotionBlend(engine::Vec3 velocity);
    // Sets the animation's walk blend from the agent's speed, when it changed.
    static void UpdateLocomotionBlend(const engine::NavMeshAgent* agent, NpcAnimationBase* animation);

private:
    void Turn(engine::Quat target);
};
