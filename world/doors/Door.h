#pragma once
// The general automatic door: it opens when the player (an object of the player rig) or an
// NPC tagged "NPC" enters its trigger, and once open it checks every 0.5 s whether the
// player is still within its collider boxes grown by 4; it closes when the player has left
// (or is hidden), unless an NPC opened it within the last 3 s. The animator bool "Open"
// follows, and OnStateChanged tells opening (true) and closing (false).
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/physics/Bounds.h"

namespace engine {
class BoxCollider;
class Collider;
}  // namespace engine

class Door : public engine::Behaviour {
public:
    static constexpr float kCheckSeconds = 0.5f;
    static constexpr float kPlayerMargin = 4.0f;
    static constexpr float kNpcHoldSeconds = 3.0f;

    engine::Ref<engine::Animator> Anim;

    template <class V>
    void Visit(V& v) {
        v("Anim", Anim);
    }

    engine::Event<bool> OnStateChanged;
    std::vector<engine::Ref<engine::BoxCollider>> cols;
    std::vector<engine::Bounds> checkBounds;
    bool PlayerNearby = false;
    float CheckTime = 0.0f;
    bool ForceOpenByNPC = false;
    engine::Ref<engine::Transform> Player;

    void Start() override { DoorStart(); }
    void OnTriggerEnter(engine::Collider* other) override { TriggerEntry(other); }
    void Update() override { DoorUpdate(); }

    virtual void DoorStart();
    virtual void TriggerEntry(engine::Collider* other);
    virtual void Open();
    virtual void Close();
    virtual void DoorUpdate();

    // The player's transform (the rig's moving part), found when the door starts.
    static engine::Transform* FindPlayer();
    // True when `c` belongs to the player rig.
    bool IsPlayer(const engine::Collider& c) const;
    bool PlayerInBounds() const;
    bool PlayerActive() const;

private:
    engine::Routine HoldForNpc();
};
