#pragma once
// A room's front door. While the room is free it admits the player; while it is rented it
// admits only that rent's tenants, who hold it open while any of them is in the tenant
// zones, and a solid collider keeps the player out. The blocking collider and the tenant
// watch follow the room's rent as it starts and ends, so a room that becomes free opens for
// the player again at once.
#include <vector>

#include "engine/base/Object.h"
#include "world/doors/Door.h"

class IKostDoorRoom;

class PintuKost : public Door {
public:
    static constexpr float kTenantMargin = 0.5f;

    std::vector<engine::Ref<engine::Collider>> NPCOpenAreas;
    engine::Ref<engine::Collider> PlayerBlockCollider;
    // The room's object (its component implementing IKostDoorRoom); none: a free room.
    engine::Ref<engine::GameObject> Kost;

    template <class V>
    void Visit(V& v) {
        Door::Visit(v);
        v("NPCOpenAreas", NPCOpenAreas);
        v("PlayerBlockCollider", PlayerBlockCollider);
        v("Kost", Kost);
    }

    std::vector<engine::Bounds> NPCBounds;
    bool NPCNearby = false;

    void DoorStart() override;
    void TriggerEntry(engine::Collider* other) override;
    void Open() override;
    void Close() override;
    void DoorUpdate() override;
    void OnDestroy() override;

    IKostDoorRoom* Room() const;
    bool Rented() const;

private:
    void SyncBlock();
    void OnRentChanged(bool rented);
    bool IsRoomTenant(const engine::GameObject& obj) const;
    engine::ListenerId rentListener_ = 0;
    IKostDoorRoom* boundRoom_ = nullptr;
};
