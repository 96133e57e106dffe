#pragma once
// What a shopper asks of its navigation agent: a walking character's (NpcAgent) and a few
// more. The shopper drives its object's NavMeshAgent through NavShopperAgent; tests and tools
// hand it a scripted one instead.
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/nav/NavMeshAgent.h"
#include "state/npc/NpcAgent.h"

class ShopperAgent : public NpcAgent {
public:
    virtual void SetEnabled(bool enabled) = 0;
    virtual engine::Vec3 Velocity() const = 0;
    // The nearest walkable point within maxDistance of point, over every area.
    virtual bool SamplePosition(engine::Vec3 point, float maxDistance, engine::Vec3& hit) const = 0;
};

class NavShopperAgent : public ShopperAgent {
public:
    explicit NavShopperAgent(engine::Ref<engine::NavMeshAgent>& agent) : agent_(agent) {}
    bool Present() const override { return agent_.get() != nullptr; }
    bool Enabled() const override { return agent_ && agent_->isActiveAndEnabled(); }
    void SetEnabled(bool enabled) override {
        if (agent_) agent_->SetEnabled(enabled);
    }
    bool OnNavMesh() const override { return agent_ && agent_->isOnNavMesh(); }
    bool SetDestination(engine::Vec3 target) override { return agent_ && agent_->SetDestination(target); }
    bool PathPending() const override { return agent_ && agent_->pathPending(); }
    float RemainingDistance() const override { return agent_ ? agent_->remainingDistance() : 0.0f; }
    float StoppingDistance() const override { return agent_ ? agent_->stoppingDistance : 0.0f; }
    engine::Vec3 Velocity() const override { return agent_ ? agent_->velocity() : engine::Vec3(0.0f); }
    bool SamplePosition(engine::Vec3 point, float maxDistance, engine::Vec3& hit) const override;

private:
    engine::Ref<engine::NavMeshAgent>& agent_;
};
