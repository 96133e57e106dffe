#pragma once
// The outside look of a room: Visual for rooms on the ground floor, Visual2 upstairs.
#include "state/items/KostDesignItem.h"

class ExteriorItem : public KostDesignItem {
public:
    engine::content::Prefab Visual2;

    template <class V>
    void Visit(V& v) {
        KostDesignItem::Visit(v);
        v("Visual2", Visual2);
    }
    GRIYA_ITEM_FAMILY(ExteriorItem)
};
