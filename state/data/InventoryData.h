/*
 * Defines the save record that holds the storage slots as one list, stored under "Items" through
 * Visit.
 */
#pragma once
// Save record "Inventory": the storage slots.
#include <string>
#include <vector>

#include "core/data/BaseData.h"
#include "state/data/StorageItemInfo.h"

namespace Solvane::Data {

class InventoryData : public BaseData, public IGooglePlayGameData, public IInstancedData {
public:
    struct ItemData {
        std::string Key;
        std::string Data;
        int Count = 0;

        template <class V>
        void Visit(V& v) {
            v("Key", Key);
            v("Data", Data);
            v("Count", Count);
        }
    };

    // The item link of an entry is not stored, so a load fills in just its key, data and count.
    std::vector<StorageItemInfo> Items;

    InventoryData();

    template <class V>
    void Visit(V& v) {
        v("Items", Items);
    }
};

}  // namespace Solvane::Data
