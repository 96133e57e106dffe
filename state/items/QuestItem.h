#pragma once
// A mission item: pickables add no further unit once the storage holds MaxItem of it.
#include "state/items/InventoryItem.h"

class QuestItem : public InventoryItem {
public:
    int32_t MaxItem = 1;

    template <class V>
    void Visit(V& v) {
        InventoryItem::Visit(v);
        v("MaxItem", MaxItem);
    }
    GRIYA_ITEM_FAMILY(QuestItem)
};
