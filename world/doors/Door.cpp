/*
 * Opens on trigger entry and closes by polling, so no exit event is needed. DoorStart records the
 * areas to watch, TriggerEntry decides who may open, and DoorUpdate tests the player's position
 * until it calls Close. Derived doors override these steps.
 */
#include "world/doors/Door.h"

#include "engine/base/GameObject.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "world/player/PlayerController.h"

GRIYA_COMPONENT(Door);

engine::Transform* Door::FindPlayer() {
    auto* p = PlayerController::Main();
    return p ? &p->transform() : nullptr;
}

bool Door::IsPlayer(const engine::Collider& c) const {
    if (!Player) return false;
    // Comparing roots accepts a collider anywhere in the player's hierarchy.
    return c.transform().root() == Player->root();
}

bool Door::PlayerInBounds() const {
    if (!Player) return false;
    const engine::Vec3 p = Player->position();
    for (const auto& b : checkBounds)
        if (b.Contains(p)) return true;
    return false;
}

bool Door::PlayerActive() const { return Player && Player->gameObject().activeInHierarchy(); }

void Door::DoorStart() {
    Player = FindPlayer();
    cols.clear();
    checkBounds.clear();
    for (auto* box : gameObject().GetComponents<engine::BoxCollider>()) {
        cols.emplace_back(box);
        // The box is copied in world space at start, so a door moved later would still watch the
        // old place.
        engine::Bounds b = box->bounds();
        b.Expand(kPlayerMargin);
        checkBounds.push_back(b);
    }
    OnStateChanged.Invoke(false);
}

void Door::TriggerEntry(engine::Collider* other) {
    if (!other) return;
    if (!Player) Player = FindPlayer();
    if (IsPlayer(*other)) {
        Open();
    } else if (other->gameObject().CompareTag("NPC")) {
        Open();
        ForceOpenByNPC = true;
        StartCoroutine(HoldForNpc());
    }
}

engine::Routine Door::HoldForNpc() {
    co_yield engine::WaitForSeconds{kNpcHoldSeconds};
    ForceOpenByNPC = false;
}

void Door::Open() {
    // Set for an NPC's opening too: DoorUpdate does nothing without it, and the door would never
    // close.
    PlayerNearby = true;
    if (Anim) Anim->SetBool("Open", true);
    OnStateChanged.Invoke(true);
}

void Door::Close() {
    PlayerNearby = false;
    if (Anim) Anim->SetBool("Open", false);
    OnStateChanged.Invoke(false);
}

void Door::DoorUpdate() {
    if (!PlayerNearby) return;
    CheckTime += engine::Time::deltaTime;
    if (CheckTime < kCheckSeconds) return;
    // After an NPC opens it with the player away, checks pass over the door until the hold ends;
    // the next one closes it.
    if (!ForceOpenByNPC && (!PlayerInBounds() || !PlayerActive())) Close();
    CheckTime = 0.0f;
}
