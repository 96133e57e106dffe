#pragma once
// The storage side of swapping a scene object's item (a skin, a piece of furniture): one unit
// of the picked item leaves the storage and only once it has, one unit of the replaced item
// goes back (nothing when the object had none) and the object takes the picked one. A take
// that fails (none left, a stale slot) changes nothing: no unit comes back and nothing is
// applied.
#include <functional>
#include <string>

class InventoryItem;

namespace StorageSwap {

using Apply = std::function<void()>;

// Takes the unit by item key.
void Swap(const std::string& pickedKey, const InventoryItem* replaced, Apply apply);
// Takes the unit from one storage slot (the one the player clicked).
void SwapSlot(int slotIndex, const InventoryItem* replaced, Apply apply);

}  // namespace StorageSwap
