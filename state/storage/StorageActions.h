#pragma once
// The storage's player actions. SellItem sells the units of one slot for their sale value
// (Inventory::SaleValue): the slot must still hold the item and the count the dialog showed.
//
// An action that swaps a scene object's item for one from the storage names the slot the
// player clicked and the item's key; SlotHolds is its query of the storage.
#include <cstdint>
#include <string>

#include "state/actions/PlayerAction.h"

class InventoryItem;

namespace griya::state {
// Allowed when the storage's slot holds a unit of `key`; `item` then points at its definition.
ActionQuery SlotHolds(int32_t slot, const std::string& key, const InventoryItem** item = nullptr);
}  // namespace griya::state

struct SellItem : griya::state::Action<SellItem> {
    static constexpr const char* kName = "SellItem";
    int32_t Slot = 0;
    std::string Key;
    int32_t Count = 0;
    template <class V>
    void Visit(V& v) {
        v("Slot", Slot);
        v("Key", Key);
        v("Count", Count);
    }
    griya::state::ActionQuery Query() const override;
    void Execute() override;
};
