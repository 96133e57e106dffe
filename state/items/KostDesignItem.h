#pragma once
// Everything fitted to a room: it adds to the room's daily rent and shows a visual there.
#include "engine/content/Prefab.h"
#include "state/items/InventoryItem.h"

class KostDesignItem : public InventoryItem {
public:
    int32_t DailyRentPrice = 0;     // money per game day added to the room's daily rent
    engine::content::Prefab Visual;  // shown in the room

    template <class V>
    void Visit(V& v) {
        InventoryItem::Visit(v);
        v("DailyRentPrice", DailyRentPrice);
        v("Visual", Visual);
    }
    GRIYA_ITEM_FAMILY(KostDesignItem)
};
