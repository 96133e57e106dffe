/*
 * Spawn is the single way in for walkers, used by the start-up routine and by each arrival. It
 * tests the cap, draws a point, a kind and a controller, then instantiates, initialises and
 * dresses the walker. Counting and parenting both fall back to this object's own transform when
 * NPCParent is unset, so they look at the same children.
 */
#include "world/ambient/NPCPatrols.h"

#include "engine/base/Frame.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "world/ambient/NPCPatrol.h"
#include "world/ambient/NPCStatic.h"

GRIYA_COMPONENT(NPCPatrols);
GRIYA_COMPONENT(NPCStatic);

void NPCPatrols::Start() { StartCoroutine(SpawnAtStart()); }

engine::Routine NPCPatrols::SpawnAtStart() {
    // This counts attempts, not walkers: with MaxNPC 30 the last comes 58 s after the first, and
    // one refused by the cap is not made up for.
    for (int i = 0; i < MaxNPC; ++i) {
        Spawn();
        co_yield engine::WaitSeconds(kStartSpawnGap);
    }
}

int NPCPatrols::WalkerCount() const {
    // Every child counts, walker or not, so other objects under the parent use up places.
    return NPCParent ? NPCParent->childCount() : transform().childCount();
}

NPCPatrol* NPCPatrols::Spawn() {
    // Tested before the setup check, so a full spawner returns without a warning.
    if (WalkerCount() >= MaxNPC) return nullptr;
    const int points = WalkPointCount();
    if (points == 0 || NPCs.empty()) {
        engine::Log::Warning("NPCPatrols " + gameObject().name + ": no walk points or walker kinds");
        return nullptr;
    }
    engine::Transform* point = WalkPoints->GetChild(engine::Random::Range(0, points));
    const NPCAnim& kind = NPCs[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(NPCs.size())))];
    std::string controller;
    if (!kind.TargetAnimations.empty())
        controller = kind.TargetAnimations[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(kind.TargetAnimations.size())))];

    engine::GameObject* go =
        engine::content::Instantiate(kind.NPC, point->position(), engine::math::Identity(), Parent());
    NPCPatrol* walker = go ? go->GetComponent<NPCPatrol>() : nullptr;
    if (!walker) {
        engine::Log::Error("NPCPatrols " + gameObject().name + ": a walker kind without an NPCPatrol");
        // Left in place, the useless object would remain a child and take a place under the cap.
        if (go) engine::Destroy(go);
        return nullptr;
    }
    walker->Init(*this);
    // Only the first child is searched for an Animator; without one, or if the controller fails to
    // load, the walker keeps its own animation and still counts as spawned.
    if (!controller.empty() && go->transform().childCount() > 0)
        if (auto* anim = go->transform().GetChild(0)->gameObject().GetComponent<engine::Animator>()) {
            if (auto c = engine::AnimatorController::Load(controller))
                anim->SetController(c);
            else
                engine::Log::Error("NPCPatrols: no animator controller '" + controller + "'");
        }
    return walker;
}
