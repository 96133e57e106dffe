#pragma once
// Room furniture, and its twelve kinds: the kind decides which slot of a room an item fits.
#include "state/items/KostDesignItem.h"

class FurnitureItem : public KostDesignItem {
public:
    GRIYA_ITEM_FAMILY(FurnitureItem)
};

#define GRIYA_FURNITURE_KIND(Type)         \
    class Type : public FurnitureItem {    \
    public:                                \
        GRIYA_ITEM_FAMILY(Type)            \
    };

GRIYA_FURNITURE_KIND(BedItem)
GRIYA_FURNITURE_KIND(CarpetItem)
GRIYA_FURNITURE_KIND(CouchItem)
GRIYA_FURNITURE_KIND(CupboardItem)
GRIYA_FURNITURE_KIND(DeskItem)
GRIYA_FURNITURE_KIND(FanItem)
GRIYA_FURNITURE_KIND(FridgeItem)
GRIYA_FURNITURE_KIND(HangerItem)
GRIYA_FURNITURE_KIND(KitchenItem)
GRIYA_FURNITURE_KIND(ShowerItem)
GRIYA_FURNITURE_KIND(TrashCanItem)
GRIYA_FURNITURE_KIND(TVItem)

#undef GRIYA_FURNITURE_KIND
