/*
 * Resolves a placed object's key to its item and, on pick-up, offers that item to the player's
 * holder; the object is removed after the holder accepts.
 */
#include "business/sideincome/PlaceableObject.h"

#include <exception>

#include "core/core/Instance.h"
#include "engine/base/GameObject.h"
#include "engine/base/Runtime.h"
#include "engine/base/Log.h"
#include "engine/content/ComponentRegistry.h"
#include "state/interaction/InteractionManager.h"
#include "state/items/ItemReference.h"
#include "state/items/SideIncomeItem.h"
#include "state/storage/Inventory.h"
#include "world/probe/PlayerItemHolder.h"

GRIYA_COMPONENT(PlaceableObject);

const SideIncomeItem* PlaceableObject::FindItem(const std::string& key) {
    // An entry of another item type does not end the search: the cast gives null and the catalogue
    // is asked next.
    if (Inventory* storage = Inventory::Main())
        if (auto* item = dynamic_cast<const SideIncomeItem*>(storage->Find(key))) return item;
    return dynamic_cast<const SideIncomeItem*>(ItemReference::Shared().Find(key));
}

const SideIncomeItem* PlaceableObject::Item() const { return FindItem(data); }

void PlaceableObject::Interact() {
    if (!isAbleToPick) {
        engine::Log::Info("Cannot Be Picked");
        return;
    }
    TryToPickUpItem();
}

bool PlaceableObject::TryToPickUpItem() {
    engine::Log::Info("Try to Pick");
    auto* holder = Instance::Find<PlayerItemHolder>();
    const SideIncomeItem* item = Item();
    bool ok = false;
    // ok stays false when the holder or the item is missing, so both cases end like a refusal.
    if (holder && item) holder->PlacingItem(*item, ok);
    if (!ok) {
        engine::Log::Info("Not Success Pick");
        return false;
    }
    StoreToInventory();
    try {
        // The manager drops the object before it is destroyed, so it is not left offering
        // something that is gone.
        if (auto* im = Wiskara::Interaction::InteractionManager::Main()) im->RemoveInteraction(this);
        engine::Destroy(&gameObject());
    } catch (const std::exception&) {
    }
    engine::Log::Info("On Success Pick");
    return true;
}
