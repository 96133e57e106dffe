/*
 * Each frame a walker retries a refused destination, counts down to its next change of mind and
 * then tests for arrival. Init must run first, since it supplies the spawner whose walk points are
 * drawn from.
 */
#include "world/ambient/NPCPatrol.h"

#include "core/looks/NPCSkinController.h"
#include "engine/base/Frame.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"
#include "world/ambient/NPCPatrols.h"

GRIYA_COMPONENT(NPCPatrol);

void NPCPatrol::Init(NPCPatrols& manager) {
    Manager = &manager;
    if (!Agent) Agent = GetComponent<engine::NavMeshAgent>();
    // The upper end is left out, as in the index draws, so this gives 0 to 9 changes; at 0 the
    // timer is never used.
    ChangeDestinationChance = engine::Random::Range(0, 10);
    if (ChangeDestinationChance > 0)
        ChangeDestinationTime = engine::Random::Range(RandomDestinationSwitch.x, RandomDestinationSwitch.y);
    RandomizeWalkPoints();
    if (auto* looks = gameObject().GetComponentInChildren<NPCSkinController>()) looks->Activate();
}

void NPCPatrol::RandomizeWalkPoints() {
    // With no walk points the old target and its state stay as they are.
    if (!Manager || Manager->WalkPointCount() == 0) return;
    TargetWalkPoints = Manager->WalkPoints->GetChild(engine::Random::Range(0, Manager->WalkPointCount()));
    // A refusal is remembered here, and Update asks again for the same point once the agent is on
    // the navmesh.
    destinationTaken_ = Agent && Agent->SetDestination(TargetWalkPoints->position());
}

bool NPCPatrol::Arrived() const {
    if (!Agent || !Agent->isOnNavMesh() || Agent->pathPending()) return false;
    // A walker whose destination was never taken (no path asked for) has not arrived.
    if (!Agent->hasPath() && !TargetWalkPoints) return false;
    return Agent->remainingDistance() <= Agent->stoppingDistance;
}

void NPCPatrol::Update() {
    if (arrived_) return;
    if (!destinationTaken_ && TargetWalkPoints && Agent && Agent->isOnNavMesh())
        destinationTaken_ = Agent->SetDestination(TargetWalkPoints->position());
    if (ChangeDestinationChance > 0) {
        ChangeDestinationTime -= engine::Time::deltaTime;
        if (ChangeDestinationTime <= 0.0f) {
            --ChangeDestinationChance;
            // The time is set anew, not added to, so a long frame causes one change at most.
            ChangeDestinationTime = engine::Random::Range(RandomDestinationSwitch.x, RandomDestinationSwitch.y);
            RandomizeWalkPoints();
        }
    }
    if (Arrived()) {
        // Set before the spawner is told, so a further Update before the object is gone cannot
        // report the arrival twice.
        arrived_ = true;
        if (Manager) Manager->OnNPCArrived();
        engine::Destroy(&gameObject());
    }
}
