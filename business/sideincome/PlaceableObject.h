#pragma once
// An object the player placed from his storage and may pick up again with the interact
// button ("Pick"). Picking hands its item to the player's item holder, unregisters it
// (StoreToInventory) and removes it; while isAbleToPick is off (a visit under way) it stays.
// The holder refusing (an item already held, holding switched off) leaves it where it is.
#include <string>

#include "engine/base/Component.h"
#include "engine/content/Prefab.h"
#include "state/interaction/IInteractable.h"

class SideIncomeItem;

class PlaceableObject : public engine::Behaviour, public Wiskara::Interaction::IInteractable {
public:
    // Key of its side-income item.
    std::string data;
    // The ghost shown while it is held (read by the item holder from the template).
    engine::content::Prefab previewModel;
    bool isAbleToPick = true;

    template <class V>
    void Visit(V& v) {
        v("data", data);
        v("previewModel", previewModel);
        v("isAbleToPick", isAbleToPick);
    }

    // Its item definition (null for an unknown key).
    const SideIncomeItem* Item() const;
    bool CanBePicked() const { return isAbleToPick; }

    std::string InteractLabel() const override { return "Pick"; }
    void Interact() override;
    virtual void StoreToInventory() {}

    // The definition of a side-income key, from the storage's table or else the catalogue.
    static const SideIncomeItem* FindItem(const std::string& key);

protected:
    // True when the holder took the item and the object is gone.
    bool TryToPickUpItem();
};
