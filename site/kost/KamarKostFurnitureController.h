#pragma once
// The twelve furniture slots of a room: the fitted item of each (none for an empty slot),
// its anchor in the room where the item's visual is placed as the only child, and the sum
// of the fitted items' daily rent shares. Bound to the room record's furniture keys.
#include <string>

#include "engine/base/Component.h"
#include "site/data/KostData.h"
#include "state/items/FurnitureItem.h"

class KamarKost;

struct KostFurnitureInfo {
    const BedItem* Bed = nullptr;
    const CarpetItem* Carpet = nullptr;
    const CouchItem* Couch = nullptr;
    const CupboardItem* Cupboard = nullptr;
    const DeskItem* Desk = nullptr;
    const FanItem* Fan = nullptr;
    const FridgeItem* Fridge = nullptr;
    const HangerItem* Hanger = nullptr;
    const KitchenItem* Kitchen = nullptr;
    const ShowerItem* Shower = nullptr;
    const TrashCanItem* TrashCan = nullptr;
    const TVItem* TV = nullptr;
};

class KamarKostFurnitureController : public engine::Behaviour {
public:
    engine::Ref<KamarKost> Kost;
    engine::Ref<engine::Transform> BedObject;
    engine::Ref<engine::Transform> CarpetObject;
    engine::Ref<engine::Transform> CouchObject;
    engine::Ref<engine::Transform> CupboardObject;
    engine::Ref<engine::Transform> DeskObject;
    engine::Ref<engine::Transform> FanObject;
    engine::Ref<engine::Transform> FridgeObject;
    engine::Ref<engine::Transform> HangerObject;
    engine::Ref<engine::Transform> KitchenObject;
    engine::Ref<engine::Transform> ShowerObject;
    engine::Ref<engine::Transform> TrashCanObject;
    engine::Ref<engine::Transform> TVObject;

    template <class V>
    void Visit(V& v) {
        v("Kost", Kost);
        v("BedObject", BedObject);
        v("CarpetObject", CarpetObject);
        v("CouchObject", CouchObject);
        v("CupboardObject", CupboardObject);
        v("DeskObject", DeskObject);
        v("FanObject", FanObject);
        v("FridgeObject", FridgeObject);
        v("HangerObject", HangerObject);
        v("KitchenObject", KitchenObject);
        v("ShowerObject", ShowerObject);
        v("TrashCanObject", TrashCanObject);
        v("TVObject", TVObject);
    }

    KostFurnitureInfo FurnitureInfo;
    bool DataInitialized = false;
    FurnitureData* Data = nullptr;

    // Looks up the record's twelve keys; a key that names no item of the slot's kind leaves
    // the slot empty (with a log line). Then shows the fitted items once.
    void Init(FurnitureData& data);
    int GetRentPrice() const;
    void TryInitFurnitureData(bool shouldInit);
    // Fits an item into the slot of its kind and refreshes that slot; false (nothing changed)
    // for an item of no slot kind.
    bool Fit(const FurnitureItem& furniture);
    // The anchor of the slot an item of this kind goes to, or null.
    engine::Transform* AnchorFor(const FurnitureItem& furniture) const;
    void UpdateFurnitureVisual(const FurnitureItem* furniture, engine::Transform* parent);
    void UpdateShowerVisual() { UpdateFurnitureVisual(FurnitureInfo.Shower, ShowerObject.get()); }
};
