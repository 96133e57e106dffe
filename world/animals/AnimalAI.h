#pragma once
// Roaming in a box: an idle pause (minIdleTime..maxIdleTime s of game time, the agent
// stopped, OnMove(false) then OnMove(true)), then a walk to a random navmesh point of the
// box, and again. A new animal has no destination and so starts with a pause. A search for
// a destination makes at most kMaxTries tries in one frame; when all fail the animal stays
// and pauses again.
#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/GameObject.h"
#include "engine/base/Math.h"
#include "engine/base/Routine.h"
#include "engine/nav/NavMeshAgent.h"

class AnimalAI : public engine::Behaviour {
public:
    engine::Ref<engine::NavMeshAgent> agent;
    float minIdleTime = 2.0f;
    float maxIdleTime = 6.0f;

    template <class V>
    void Visit(V& v) {
        v("agent", agent);
        v("minIdleTime", minIdleTime);
        v("maxIdleTime", maxIdleTime);
    }

    static constexpr int kMaxTries = 30;
    // How far from the drawn point a navmesh position may be.
    static constexpr float kSampleDistance = 1.0f;

    engine::Vec3 areaCenter{0.0f};
    engine::Vec3 areaSize{0.0f};
    bool isIdle = false;
    float idleTime = 2.0f;
    engine::Event<bool> OnMove;

    void Set(engine::Vec3 patrolArea, engine::Vec3 center);
    // A point drawn uniformly in the box's footprint at the centre's height.
    engine::Vec3 GetRandomPointInArea() const;
    // True when a destination was found and given to the agent.
    bool SetRandomDestination();
    bool HasDestination() const { return hasDestination_; }

private:
    engine::Routine Patrol();
    engine::Routine Idle();
    bool Arrived() const;
    bool hasDestination_ = false;
    bool patrolling_ = false;
};
