#pragma once
// A trigger volume that marks a placing area: the player's body (a collider on a layer of
// playerLayerMask, belonging to the rig that carries the item holder) entering it tells the
// holder it is inside; leaving tells it it is out, which gives a held item back.
#include "engine/base/Component.h"
#include "engine/physics/LayerMask.h"

class PlayerItemHolder;

class AreaTrigger_SideIncomeArea : public engine::Behaviour {
public:
    engine::LayerMask playerLayerMask;

    template <class V>
    void Visit(V& v) {
        v("playerLayerMask", playerLayerMask);
    }

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    // The item holder of a collider's player rig, or null (another layer, not the player).
    PlayerItemHolder* HolderOf(engine::Collider* other) const;
};
