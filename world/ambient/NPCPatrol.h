#pragma once
// A walker: a townsperson with a random look who walks to a random walk point of its
// spawner, may change its mind up to ChangeDestinationChance times on the way (every
// ChangeDestinationTime seconds, drawn anew each time), and on arrival asks the spawner for
// a replacement and goes. Until its path is known it never counts as arrived; a walker
// placed before the navmesh was there asks for its destination again once it stands on it.
// It is an ordinary component, so other behaviour may sit beside it on the walker.
#include "engine/base/Component.h"
#include "engine/base/GameObject.h"
#include "engine/base/Math.h"
#include "engine/nav/NavMeshAgent.h"

class NPCPatrols;

class NPCPatrol : public engine::Behaviour {
public:
    engine::Vec2 RandomDestinationSwitch{30.0f, 300.0f};
    engine::Ref<engine::NavMeshAgent> Agent;

    template <class V>
    void Visit(V& v) {
        v("RandomDestinationSwitch", RandomDestinationSwitch);
        v("Agent", Agent);
    }

    engine::Ref<NPCPatrols> Manager;
    int ChangeDestinationChance = 5;
    float ChangeDestinationTime = 100.0f;
    engine::Ref<engine::Transform> TargetWalkPoints;

    void Init(NPCPatrols& manager);
    // A walk point of the spawner drawn uniformly becomes the destination.
    void RandomizeWalkPoints();
    // On the navmesh, its path known and within the stopping distance of its end.
    bool Arrived() const;

    void Update() override;

private:
    bool arrived_ = false;
    bool destinationTaken_ = false;
};
