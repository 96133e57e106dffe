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
GRIYA_VISUAL_KIND(PasarSkin)
GRIYA_VISUAL_KIND(PasarLogo)
GRIYA_VISUAL_KIND(WallpaperSkin)
GRIYA_VISUAL_KIND(PillarSkin)
GRIYA_VISUAL_KIND(HangingDecorationSkin)

// An outdoor toilet's look: the stair and toilet block models of the left (1) and the right (2)
// variant; each model's direct children carry the parts that a toilet copies.
class ExternalToiletSkin : public VisualItem {
public:
    engine::content::Prefab Tangga1Visual;
    engine::content::Prefab Tangga2Visual;
    engine::content::Prefab Toilet1Visual;
    engine::content::Prefab Toilet2Visual;
    template <class V>
    void Visit(V& v) {
        VisualItem::Visit(v);
        v("Tangga1Visual", Tangga1Visual);
        v("Tangga2Visual", Tangga2Visual);
        v("Toilet1Visual", Toilet1Visual);
        v("Toilet2Visual", Toilet2Visual);
    }
    GRIYA_ITEM_FAMILY(ExternalToiletSkin)
};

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
