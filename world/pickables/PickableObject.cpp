/*
 * Moves an item from the world into the storage. Interact hands the item to Inventory::Add and
 * leaves the marking, sound, event and removal to the callback, so the pickable stays in the world
 * until that callback runs.
 */
#include "world/pickables/PickableObject.h"

#include "core/audio/AudioManager.h"
#include "engine/base/Frame.h"
#include "engine/base/GameObject.h"
#include "engine/content/ComponentRegistry.h"
#include "state/data/GameEvent.h"
#include "state/interaction/InteractionManager.h"
#include "state/items/QuestItem.h"
#include "state/storage/Inventory.h"

GRIYA_COMPONENT(PickableObject);

const QuestItem* PickableObject::Quest() const { return dynamic_cast<const QuestItem*>(Item.get()); }

// With MaxItem 3, a stored count of 2 gives false and 3 gives true. Without a storage the answer
// is false.
bool PickableObject::OverAllowance() const {
    const QuestItem* quest = Quest();
    if (!quest) return false;
    Inventory* inv = Inventory::Main();
    return inv && inv->GetItemCountID(quest->Key) >= quest->MaxItem;
}

void PickableObject::Start() {
    if (OverAllowance()) engine::Destroy(&gameObject());
}

void PickableObject::Interact() {
    // Raised ahead of the checks, so listeners also hear of an interaction that gives nothing.
    OnPicked.Invoke();
    if (picked_ || OverAllowance()) return;
    const InventoryItem* item = Item.get();
    if (!item) {
        engine::Log::Error("Pickable " + gameObject().name + " has no item");
        return;
    }
    const bool quest = Quest() != nullptr;
    // The callback tests this Ref before touching the pickable, which may be gone by then.
    engine::Ref<PickableObject> self(this);
    Inventory::Add(*item, Count, [self, quest, key = item->Key] {
        if (!self || self->picked_) return;
        self->picked_ = true;
        if (quest) AudioManager::Play("Item_Pickup");
        Solvane::Data::GameEvent::Register("Item_Pickup_" + key);
        if (auto* im = Wiskara::Interaction::InteractionManager::Main()) im->RemoveInteraction(self.get());
        engine::Destroy(&self->gameObject());
    });
}
