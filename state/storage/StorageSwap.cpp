/*
 * Hangs the give-back and the apply step on the completion callback of an Inventory take, so a
 * failed take, which gets a null failure callback, runs neither.
 */
#include "state/storage/StorageSwap.h"

#include "state/storage/Inventory.h"

namespace StorageSwap {
namespace {
// The replaced pointer is held until the take completes, so its definition must live that long.
Inventory::TakeCompleted GiveBackThenApply(const InventoryItem* replaced, Apply apply) {
    return [replaced, apply = std::move(apply)](const InventoryItem*, int) {
        if (replaced) Inventory::Add(*replaced, nullptr);
        if (apply) apply();
    };
}
}  // namespace

void Swap(const std::string& pickedKey, const InventoryItem* replaced, Apply apply) {
    Inventory::Take(pickedKey, 1, GiveBackThenApply(replaced, std::move(apply)), nullptr);
}

void SwapSlot(int slotIndex, const InventoryItem* replaced, Apply apply) {
    Inventory::Take(slotIndex, 1, GiveBackThenApply(replaced, std::move(apply)), nullptr);
}

}  // namespace StorageSwap
