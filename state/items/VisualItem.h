#pragma once
// Item kinds that only show a template object where they are used: the garden items, the
// washing machines and the skins of counters, stalls, gates, outdoor toilets and the market.
// The parts that place them may add their own fields here.
#include "engine/content/Prefab.h"
#include "state/items/InventoryItem.h"

class VisualItem : public InventoryItem {
public:
    engine::content::Prefab Visual;

    template <class V>
    void Visit(V& v) {
        InventoryItem::Visit(v);
        v("Visual", Visual);
    }
};

#define GRIYA_VISUAL_KIND(Type)          \
    class Type : public VisualItem {     \
    public:                              \
        GRIYA_ITEM_FAMILY(Type)          \
    };

GRIYA_VISUAL_KIND(TamanItem)
GRIYA_VISUAL_KIND(LoketSkin)
GRIYA_VISUAL_KIND(WarungSkin)
GRIYA_VISUAL_KIND(GerbangSkin)
GRIYA_VISUAL_KIND(ExternalToiletSkin)
GRIYA_VISUAL_KIND(PasarSkin)
GRIYA_VISUAL_KIND(PasarLogo)
GRIYA_VISUAL_KIND(WallpaperSkin)
GRIYA_VISUAL_KIND(PillarSkin)
GRIYA_VISUAL_KIND(HangingDecorationSkin)

// A carpet picture (Visual names the texture) repeated Tiling times in both directions.
class CarpetSkin : public VisualItem {
public:
    float Tiling = 1.0f;
    template <class V>
    void Visit(V& v) {
        VisualItem::Visit(v);
        v("Tiling", Tiling);
    }
    GRIYA_ITEM_FAMILY(CarpetSkin)
};

// An escalator model whose material ScrollingMaterialIdx is the moving belt.
class EscallatorSkin : public VisualItem {
public:
    int32_t ScrollingMaterialIdx = 3;
    template <class V>
    void Visit(V& v) {
        VisualItem::Visit(v);
        v("ScrollingMaterialIdx", ScrollingMaterialIdx);
    }
    GRIYA_ITEM_FAMILY(EscallatorSkin)
};

// A washing machine model; one wash on it lasts LaundryDuration seconds.
class MesinCuciItem : public VisualItem {
public:
    GRIYA_ITEM_FAMILY(MesinCuciItem)
    int LaundryDuration = 60;

    template <class V>
    void Visit(V& v) {
        VisualItem::Visit(v);
        v("LaundryDuration", LaundryDuration);
    }
};

#undef GRIYA_VISUAL_KIND
