#pragma once
// What a storage slot choice hands to the caller that opened the storage.
class InventoryItem;

class StorageClickedItemInfo {
public:
    StorageClickedItemInfo() = default;
    StorageClickedItemInfo(const InventoryItem* item, int count, int slotIndex)
        : Item(item), Count(count), SlotIndex(slotIndex) {}

    const InventoryItem* Item = nullptr;
    int Count = 0;
    int SlotIndex = -1;
};
