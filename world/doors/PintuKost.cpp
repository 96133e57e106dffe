/*
 * Makes the automatic door obey its room's rent: the player opens it while the room is free, the
 * room's own tenants while it is rented. A blocking collider is on exactly when the room is
 * rented, and is synced at start, on rent changes and on each opening or closing. Both kinds of
 * visitor are then polled until nobody is near.
 */
#include "world/doors/PintuKost.h"

#include "engine/base/GameObject.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "world/doors/IKostDoorRoom.h"

GRIYA_COMPONENT(PintuKost);

IKostDoorRoom* PintuKost::Room() const { return Kost ? Kost->GetComponent<IKostDoorRoom>() : nullptr; }

bool PintuKost::Rented() const {
    auto* r = Room();
    return r && r->IsRented();
}

void PintuKost::SyncBlock() {
    if (PlayerBlockCollider) PlayerBlockCollider->SetEnabled(Rented());
}

void PintuKost::DoorStart() {
    // The base start finds the player and fills the player's bounds, which DoorUpdate relies on.
    Door::DoorStart();
    NPCBounds.clear();
    for (auto& c : NPCOpenAreas)
        if (c) {
            engine::Bounds b = c->bounds();
            b.Expand(kTenantMargin);
            NPCBounds.push_back(b);
        }
    SyncBlock();
    if (auto* room = Room()) {
        engine::Ref<PintuKost> self(this);
        boundRoom_ = room;
        // The listener holds a Ref and tests it, so a call after the door is gone does nothing.
        rentListener_ = room->OnRentStateChanged.Add(this, [self](bool rented) {
            if (self) self->OnRentChanged(rented);
        });
    }
}

void PintuKost::OnDestroy() {
    if (boundRoom_ && Kost) boundRoom_->OnRentStateChanged.Remove(rentListener_);
}

void PintuKost::OnRentChanged(bool rented) {
    // The last rent's tenants no longer hold the door once the room is free.
    if (!rented) NPCNearby = false;
    SyncBlock();
}

bool PintuKost::IsRoomTenant(const engine::GameObject& obj) const {
    auto* room = Room();
    if (!room) return false;
    // A tenant's trigger collider may sit on a child object, so descendants count as well.
    for (engine::GameObject* t : room->TenantObjects())
        if (t && (t == &obj || obj.transform().IsChildOf(&t->transform()))) return true;
    return false;
}

void PintuKost::TriggerEntry(engine::Collider* other) {
    if (!other) return;
    if (!Player) Player = FindPlayer();
    if (IsPlayer(*other)) {
        if (!Rented()) Open();
        return;
    }
    if (other->gameObject().CompareTag("Tenant") && Rented() && IsRoomTenant(other->gameObject())) {
        NPCNearby = true;
        Open();
    }
}

void PintuKost::Open() {
    // This sets PlayerNearby even for a tenant; the first check clears it if the player is away,
    // and NPCNearby then keeps the door open.
    Door::Open();
    SyncBlock();
}

void PintuKost::Close() {
    Door::Close();
    SyncBlock();
}

void PintuKost::DoorUpdate() {
    if (!PlayerNearby && !NPCNearby) return;
    CheckTime += engine::Time::deltaTime;
    if (CheckTime < kCheckSeconds) return;
    bool found = false;
    if (PlayerNearby) {
        if (PlayerInBounds()) found = true;
        else PlayerNearby = false;
    }
    // Rented() is true only with a room present, so Room() can be used below without a null test.
    if (NPCNearby && Rented()) {
        bool any = false;
        for (engine::GameObject* t : Room()->TenantObjects()) {
            if (!t) continue;
            const engine::Vec3 p = t->transform().position();
            for (const auto& b : NPCBounds)
                if (b.Contains(p)) any = true;
        }
        if (any) found = true;
        else NPCNearby = false;
    }
    if (!found) Close();
    else if (NPCNearby) {
        // Reached when the player is still near: a tenant's hold counts only while the rent runs.
        if (!Rented()) Close();
    } else if (!PlayerActive()) {
        Close();
    }
    CheckTime = 0.0f;
}
