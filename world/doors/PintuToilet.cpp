/*
 * Trigger entries open the door and record who holds it in PlayerNearby, NPCNearby and
 * CurrentTenant; DoorUpdate then tests those holders against stored boxes and closes it. DoorStart
 * has to run before the first check, because the boxes are filled only there.
 */
#include "world/doors/PintuToilet.h"

#include "engine/base/GameObject.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "world/doors/Door.h"
#include "world/doors/IKostDoorRoom.h"

GRIYA_COMPONENT(PintuToilet);

IDoorTenant* PintuToilet::TenantOf(const engine::GameObject& obj) const { return obj.GetComponentInParent<IDoorTenant>(); }

bool PintuToilet::TenantInsideIsFemale() const {
    if (!CurrentTenant) return false;
    auto* t = TenantOf(*CurrentTenant);
    return t && t->IsFemale();
}

void PintuToilet::DoorStart() {
    Player = Door::FindPlayer();
    if (InnerCollider) {
        InnerBounds = InnerCollider->bounds();
        InnerBounds.Expand(1.0f);
        InnerCollider->SetEnabled(false);
    }
    if (OuterCollider) {
        OuterBounds = OuterCollider->bounds();
        OuterBounds.Expand(2.0f);
    }
    OnStateChanged.Invoke(false);
}

void PintuToilet::TriggerEntry(engine::Collider* other) {
    if (!other) return;
    if (!Player) Player = Door::FindPlayer();
    engine::GameObject& obj = other->gameObject();
    if (Player && other->transform().root() == Player->root()) {
        if (!NPCNearby || !TenantInsideIsFemale()) {
            Open();
            return;
        }
    }
    if (obj.CompareTag("Tenant")) {
        engine::GameObject* tenantObj = &obj;
        // The tenant component may sit on a parent of the collider, so its own object is stored; a
        // second collider of the same tenant then still matches CurrentTenant.
        if (auto* t = TenantOf(obj))
            if (auto* b = dynamic_cast<engine::Component*>(t)) tenantObj = &b->gameObject();
        if (!NPCNearby || CurrentTenant.get() == tenantObj) {
            Open();
            CurrentTenant = tenantObj;
            NPCNearby = true;
            // Open has just set PlayerNearby, so this must come after it, or the tenant's entry
            // would count as the player's.
            PlayerNearby = false;
            CheckTime = 0.0f;
        }
    } else if (obj.CompareTag("Employee")) {
        // Open sets PlayerNearby here too, so with no tenant inside, the check half a second later
        // closes the door unless the player is in the outer box.
        Open();
        CheckTime = 0.0f;
    }
}

void PintuToilet::Open() {
    PlayerNearby = true;
    if (Anim) Anim->SetBool("Open", true);
    OnStateChanged.Invoke(true);
}

void PintuToilet::Close() {
    PlayerNearby = false;
    if (Anim) Anim->SetBool("Open", false);
    OnStateChanged.Invoke(false);
}

void PintuToilet::DoorUpdate() {
    if (!PlayerNearby && !NPCNearby) return;
    CheckTime += engine::Time::deltaTime;
    // Frames of 0.2 s add up to 0.2, 0.4, 0.6, so the third one runs the check.
    if (CheckTime < kCheckSeconds) return;
    if (NPCNearby) {
        if (!CurrentTenant || !InnerBounds.Contains(CurrentTenant->transform().position())) {
            NPCNearby = false;
            CurrentTenant.reset();
            Close();
        } else if (TenantInsideIsFemale()) {
            // This repeats at every check while she is inside, so listeners get false again
            // without a true between.
            Close();
        }
    } else if (!PlayerNearby || !Player || !OuterBounds.Contains(Player->position())) {
        Close();
    } else if (!Player->gameObject().activeInHierarchy()) {
        Close();
    }
    CheckTime = 0.0f;
}
