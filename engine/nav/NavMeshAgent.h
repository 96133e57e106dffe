#pragma once
// An object that walks the navmesh. SetDestination asks for a path at once (pathPending, or
// hasPath once found); the crowd then moves the agent each frame, avoiding other agents,
// and writes its position (and facing) to the Transform. Within the stopping distance of
// the destination the move ends: the path is cleared and the agent stands.
//
// The arrival rule NPCs use holds on it: isOnNavMesh && !pathPending &&
// remainingDistance <= stoppingDistance && !hasPath.
#include <limits>

#include "engine/base/Component.h"
#include "engine/base/Math.h"
#include "engine/nav/NavMeshHit.h"

namespace engine {

class NavWorld;

class NavMeshAgent : public Behaviour {
public:
    float speed = 3.5f;
    float angularSpeed = 120.0f;  // degrees per second
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    bool autoBraking = true;
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f;
    int areaMask = -1;
    int avoidancePriority = 50;
    bool updatePosition = true;
    bool updateRotation = true;

    ~NavMeshAgent() override;

    template <class V>
    void Visit(V& v) {
        v("speed", speed);
        v("angularSpeed", angularSpeed);
        v("acceleration", acceleration);
        v("stoppingDistance", stoppingDistance);
        v("autoBraking", autoBraking);
        v("radius", radius);
        v("height", height);
        v("baseOffset", baseOffset);
        v("areaMask", areaMask);
        v("avoidancePriority", avoidancePriority);
        v("updatePosition", updatePosition);
        v("updateRotation", updateRotation);
    }

    // False (and nothing changes) when the agent is not on the navmesh or no navmesh point
    // is near the target.
    bool SetDestination(Vec3 target);
    Vec3 destination() const { return destination_; }
    void ResetPath();
    // Places the agent on the navmesh point nearest `position`; false when none is near.
    bool Warp(Vec3 position);

    bool isOnNavMesh() const { return crowdIndex_ >= 0; }
    bool pathPending() const { return pathPending_; }
    bool hasPath() const { return hasPath_; }
    NavMeshPathStatus pathStatus() const { return pathStatus_; }
    // Along the path from the agent to the end of it; infinite while a path is awaited.
    float remainingDistance() const;
    Vec3 velocity() const { return velocity_; }
    Vec3 nextPosition() const;
    bool isStopped() const { return isStopped_; }
    void SetIsStopped(bool stopped) { isStopped_ = stopped; }
    // The corners of the current path, from the agent's position.
    NavMeshPath path() const;
    // The crowd's obstacle avoidance quality for this agent (see NavWorld::fullAvoidanceDistance).
    int avoidanceQuality() const { return avoidanceQuality_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavWorld;
    void Join(NavWorld& world);
    void Leave(NavWorld& world);
    void BeforeCrowd(NavWorld& world);
    void AfterCrowd(NavWorld& world, float dt);
    float ComputeRemaining() const;

    int crowdIndex_ = -1;
    bool registered_ = false;
    bool pathPending_ = false;
    bool hasPath_ = false;
    bool isStopped_ = false;
    NavMeshPathStatus pathStatus_ = NavMeshPathStatus::PathInvalid;
    Vec3 destination_{0.0f};
    Vec3 velocity_{0.0f};
    Vec3 lastWritten_{0.0f};
    float remaining_ = std::numeric_limits<float>::infinity();
    mutable int remainingFrame_ = -1;
    mutable float remainingCache_ = 0.0f;
    int avoidanceQuality_ = 3;
    float appliedParams_[6] = {-1, -1, -1, -1, -1, -1};
};

}  // namespace engine
