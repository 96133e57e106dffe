/*
 * Turns physics trigger events into enter and exit calls on the player's item holder; a collider
 * that HolderOf cannot tie to a holder is ignored.
 */
#include "business/sideincome/AreaTrigger_SideIncomeArea.h"

#include "core/core/Instance.h"
#include "engine/base/GameObject.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "world/probe/PlayerItemHolder.h"

GRIYA_COMPONENT(AreaTrigger_SideIncomeArea);

PlayerItemHolder* AreaTrigger_SideIncomeArea::HolderOf(engine::Collider* other) const {
    if (!other) return nullptr;
    engine::GameObject& go = other->gameObject();
    // The mask has one bit per layer: a collider on layer 3 is tested against the bit of value 8.
    if (!(playerLayerMask.value & (1 << go.layer))) return nullptr;
    if (auto* own = go.GetComponent<PlayerItemHolder>()) return own;
    // The rig keeps the holder on its controller object beside the bodies.
    PlayerItemHolder* holder = Instance::Find<PlayerItemHolder>();
    if (!holder) return nullptr;
    const engine::Transform* rig = holder->transform().parent();
    // The right layer is not enough: the collider must sit under the holder's parent, and a holder
    // without a parent matches nothing here.
    return rig && other->transform().IsChildOf(rig) ? holder : nullptr;
}

void AreaTrigger_SideIncomeArea::OnTriggerEnter(engine::Collider* other) {
    if (PlayerItemHolder* holder = HolderOf(other)) holder->OnEnterSideIncomeArea();
}

void AreaTrigger_SideIncomeArea::OnTriggerExit(engine::Collider* other) {
    if (PlayerItemHolder* holder = HolderOf(other)) holder->OnExitSideIncomeArea();
}
