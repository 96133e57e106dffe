#pragma once
// The seven kinds of garden item; each garden slot takes one kind. A kind's model (Visual) is
// placed at every place the garden's designer prepared for that kind.
#include "state/items/VisualItem.h"

#define GRIYA_TAMAN_KIND(Type)       \
    class Type : public TamanItem {  \
    public:                          \
        GRIYA_ITEM_FAMILY(Type)      \
    };

GRIYA_TAMAN_KIND(TreeItem)
GRIYA_TAMAN_KIND(FountainItem)
GRIYA_TAMAN_KIND(FlowerItem)
GRIYA_TAMAN_KIND(BushItem)
GRIYA_TAMAN_KIND(BenchItem)
GRIYA_TAMAN_KIND(SwingItem)
GRIYA_TAMAN_KIND(GardenTrashCanItem)

#undef GRIYA_TAMAN_KIND
