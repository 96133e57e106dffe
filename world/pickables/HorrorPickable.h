#pragma once
// A collectible of a timed collection game: taken with the interact button ("Ambil", the
// Interact kind) or by the player walking into it (the Trigger kind, on contact with the
// player's trigger). Taking it raises OnPickedUp (the game counts it), withdraws its offer,
// leaves its effect where it lay, plays its sound and removes it; it is taken once.
#include <string>

#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/content/Prefab.h"
#include "engine/data/Visit.h"
#include "state/interaction/IInteractable.h"

class HorrorPickable : public engine::Behaviour, public Wiskara::Interaction::IInteractable {
public:
    enum class PickupType { Interact = 0, Trigger = 1 };

    PickupType _PickupType = PickupType::Interact;
    std::string PickupSound = "Pickup";
    engine::content::Prefab PickupFX;

    template <class V>
    void Visit(V& v) {
        v("_PickupType", _PickupType);
        v("PickupSound", PickupSound);
        v("PickupFX", PickupFX);
    }

    engine::Event<HorrorPickable&> OnPickedUp;

    bool Interactable() const override { return _PickupType == PickupType::Interact && !picked_; }
    std::string InteractLabel() const override { return "Ambil"; }
    void Interact() override { Pickup(); }
    void OnTriggerEnter(engine::Collider* other) override;
    void Pickup();
    bool Picked() const { return picked_; }

private:
    bool picked_ = false;
};

template <>
struct engine::data::EnumNames<HorrorPickable::PickupType> {
    static std::span<const engine::data::EnumName> Get() {
        static const engine::data::EnumName n[] = {{"Interact", 0}, {"Trigger", 1}};
        return n;
    }
};
