#pragma once
// One storage slot, saved in InventoryData. `Item` is linked again from `Key` when the
// storage starts, so it is not part of the stored text.
#include <string>

class InventoryItem;

namespace Solvane::Data {

struct StorageItemInfo {
    const InventoryItem* Item = nullptr;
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

}  // namespace Solvane::Data
