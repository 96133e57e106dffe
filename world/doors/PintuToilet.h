#pragma once
// A toilet door. It opens for the player, for tenants and for staff tagged "Employee". A
// tenant who enters is the one inside until she or he leaves the cubicle box (grown by 1):
// with a woman inside the door stays shut to the player and is closed at every check; with
// a man inside the player may still open it. Without a tenant inside the door closes once
// the player has left the zone in front of it (grown by 2) or is hidden.
#include "engine/anim/Animator.h"
#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/physics/Bounds.h"

namespace engine {
class BoxCollider;
class Collider;
}  // namespace engine
class IDoorTenant;

class PintuToilet : public engine::Behaviour {
public:
    static constexpr float kCheckSeconds = 0.5f;

    engine::Ref<engine::Animator> Anim;
    engine::Ref<engine::BoxCollider> InnerCollider;
    engine::Ref<engine::BoxCollider> OuterCollider;

    template <class V>
    void Visit(V& v) {
        v("Anim", Anim);
        v("InnerCollider", InnerCollider);
        v("OuterCollider", OuterCollider);
    }

    engine::Event<bool> OnStateChanged;
    engine::Bounds InnerBounds, OuterBounds;
    bool PlayerNearby = false;
    bool NPCNearby = false;
    engine::Ref<engine::GameObject> CurrentTenant;
    float CheckTime = 0.0f;
    engine::Ref<engine::Transform> Player;

    void Start() override { DoorStart(); }
    void OnTriggerEnter(engine::Collider* other) override { TriggerEntry(other); }
    void Update() override { DoorUpdate(); }

    virtual void DoorStart();
    virtual void TriggerEntry(engine::Collider* other);
    virtual void Open();
    virtual void Close();
    virtual void DoorUpdate();

private:
    IDoorTenant* TenantOf(const engine::GameObject& obj) const;
    bool TenantInsideIsFemale() const;
};
