#pragma once
// What a walking character asks of its navigation agent. NavNpcAgent reads an engine
// NavMeshAgent for the call it is made for; a kind that drives a scripted agent in tests (the
// shopper) implements it itself. Without an agent (Present false) nothing else is asked.
#include "engine/base/Math.h"
#include "engine/nav/NavMeshAgent.h"

class NpcAgent {
public:
    virtual ~NpcAgent() = default;
    virtual bool Present() const = 0;
    virtual bool Enabled() const = 0;
    virtual bool OnNavMesh() const = 0;
    virtual bool SetDestination(engine::Vec3 target) = 0;
    virtual bool PathPending() const = 0;
    virtual float RemainingDistance() const = 0;
    virtual float StoppingDistance() const = 0;
    // Still holding a path; an agent that cannot say reads as holding none.
    virtual bool HasPath() const { return false; }
};

class NavNpcAgent final : public NpcAgent {
public:
    explicit NavNpcAgent(engine::NavMeshAgent* agent) : agent_(agent) {}
    bool Present() const override { return agent_ != nullptr; }
    bool Enabled() const override { return agent_ && agent_->enabled(); }
    bool OnNavMesh() const override { return agent_ && agent_->isOnNavMesh(); }
    bool SetDestination(engine::Vec3 target) override { return agent_ && agent_->SetDestination(target); }
    bool PathPending() const override { return agent_ && agent_->pathPending(); }
    float RemainingDistance() const override { return agent_ ? agent_->remainingDistance() : 0.0f; }
    float StoppingDistance() const override { return agent_ ? agent_->stoppingDistance : 0.0f; }
    bool HasPath() const override { return agent_ && agent_->hasPath(); }

private:
    engine::NavMeshAgent* agent_;
};
