#pragma once
// A placeable side-income object: RentPrice is paid for each finished visit.
#include "engine/content/Prefab.h"
#include "state/items/InventoryItem.h"

class SideIncomeItem : public InventoryItem {
public:
    int32_t RentPrice = 0;
    engine::content::Prefab SideIncomeObject;  // what is placed in the world

    template <class V>
    void Visit(V& v) {
        InventoryItem::Visit(v);
        v("RentPrice", RentPrice);
        v("SideIncomeObject", SideIncomeObject);
    }
    GRIYA_ITEM_FAMILY(SideIncomeItem)
};
