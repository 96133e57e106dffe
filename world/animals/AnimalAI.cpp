/*
 * One endless coroutine alternates pauses and walks: Patrol waits for arrival, runs Idle to its
 * end and then asks for a new destination. hasDestination_ links the two, since an animal without
 * a destination counts as arrived and so pauses again. Set supplies the box and starts the loop.
 */
#include "world/animals/AnimalAI.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/nav/NavWorld.h"

GRIYA_COMPONENT(AnimalAI);

namespace {
std::string Text(engine::Vec3 p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return buf;
}
}  // namespace

void AnimalAI::Set(engine::Vec3 patrolArea, engine::Vec3 center) {
    areaSize = patrolArea;
    areaCenter = center;
    if (!agent) agent = GetComponent<engine::NavMeshAgent>();
    // A later Set only changes the box for coming draws; a second loop would fight over the same
    // agent.
    if (!patrolling_) {
        patrolling_ = true;
        StartCoroutine(Patrol());
    }
}

engine::Vec3 AnimalAI::GetRandomPointInArea() const {
    return {engine::Random::Range(areaCenter.x - areaSize.x / 2.0f, areaCenter.x + areaSize.x / 2.0f), areaCenter.y,
            engine::Random::Range(areaCenter.z - areaSize.z / 2.0f, areaCenter.z + areaSize.z / 2.0f)};
}

bool AnimalAI::Arrived() const {
    if (!hasDestination_ || !agent) return true;
    return agent->remainingDistance() <= agent->stoppingDistance;
}

engine::Routine AnimalAI::Patrol() {
    for (;;) {
        // While a path is pending the distance is not consulted, so a fresh destination is not
        // taken for reached.
        if (!isIdle && !(agent && agent->pathPending()) && Arrived()) {
            co_yield Idle();
            SetRandomDestination();
        }
        // Gives up the frame on each round, without which the loop would never return while the
        // animal walks.
        co_yield nullptr;
    }
}

engine::Routine AnimalAI::Idle() {
    idleTime = engine::Random::Range(minIdleTime, maxIdleTime);
    isIdle = true;
    if (agent) agent->SetIsStopped(true);
    OnMove.Invoke(false);
    co_yield engine::WaitSeconds(idleTime);
    // The agent is released before Patrol picks the next destination, and OnMove(true) fires even
    // if that search then fails.
    if (agent) agent->SetIsStopped(false);
    isIdle = false;
    OnMove.Invoke(true);
}

bool AnimalAI::SetRandomDestination() {
    // Cleared first, so every failing exit leaves the animal counted as arrived.
    hasDestination_ = false;
    if (!agent) return false;
    // The limit is a sphere around the centre, height included: a 20 by 10 box gives 10, so its
    // corner at (10, 5), about 11.2 away, is rejected.
    const float bound = std::max(areaSize.x, areaSize.z) / 2.0f;
    for (int i = 0; i < kMaxTries; ++i) {
        engine::NavMeshHit hit;
        // The drawn point has the centre's height, so ground more than kSampleDistance above or
        // below it yields no hit.
        if (!engine::NavMesh::SamplePosition(GetRandomPointInArea(), hit, kSampleDistance, engine::NavMesh::AllAreas)) {
            engine::Log::Warning("Failed to find a valid point, retrying...");
            continue;
        }
        if (glm::length(hit.position - areaCenter) > bound) {
            engine::Log::Warning("Point is outside patrol bounds, recalculating...");
            continue;
        }
        // An agent off the navmesh takes no destination at all: further tries would not help.
        if (!agent->SetDestination(hit.position)) return false;
        hasDestination_ = true;
        engine::Log::Info("Patrol destination: " + Text(hit.position));
        return true;
    }
    return false;
}
