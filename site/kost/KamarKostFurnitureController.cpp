/*
 * Keeps a room's twelve furniture slots in step in three places: the item definition used for
 * pricing, the key in the saved record and the model under the scene anchor. Init turns saved keys
 * into definitions and then draws the fitted ones, while Fit changes one slot in all three places.
 * The item's C++ type alone decides its slot, so the typed helpers, Fit and AnchorFor must agree
 * on the kinds. GetRentPrice sums the fitted items for the room's daily price.
 */
#include "site/kost/KamarKostFurnitureController.h"

#include "core/core/SolvaneTransformExtension.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "site/kost/KamarKost.h"
#include "state/storage/Inventory.h"

GRIYA_COMPONENT(KamarKostFurnitureController);

namespace {

// The definition of a saved key in the slot's kind: the registered storage's table, else
// the shared catalogue. An unknown key (or one of another kind) leaves the slot empty.
template <class T>
const T* Lookup(const std::string& key, const char* slot) {
    // An empty key is a normal empty slot and gives no warning.
    if (key.empty()) return nullptr;
    const InventoryItem* item = nullptr;
    // The catalogue is asked only when there is no storage at all, not when the storage fails to
    // find the key.
    if (Inventory* storage = Inventory::Main()) item = storage->Find(key);
    else item = FindItemDefinition(key);
    // The cast gives null both for an unknown key and for an item of another kind, so one check
    // covers the two.
    const T* typed = dynamic_cast<const T*>(item);
    if (!typed) engine::Log::Warning(std::string("Furniture ") + slot + ": no item \"" + key + "\"; the slot stays empty");
    return typed;
}

// Visits the twelve slots in slot order: (fitted item, anchor, record key).
template <class F>
void EachSlot(KamarKostFurnitureController& c, F&& f) {
    // Each slot has its own pointer type, so the callback must be generic, such as a lambda taking
    // auto. A new slot has to be added here as well, or it will be neither drawn by Init nor
    // counted in the price.
    auto& i = c.FurnitureInfo;
    f(i.Bed, c.BedObject);
    f(i.Carpet, c.CarpetObject);
    f(i.Couch, c.CouchObject);
    f(i.Cupboard, c.CupboardObject);
    f(i.Desk, c.DeskObject);
    f(i.Fan, c.FanObject);
    f(i.Fridge, c.FridgeObject);
    f(i.Hanger, c.HangerObject);
    f(i.Kitchen, c.KitchenObject);
    f(i.Shower, c.ShowerObject);
    f(i.TrashCan, c.TrashCanObject);
    f(i.TV, c.TVObject);
}

// Fits `item` into `slot` when it is of the slot's kind.
template <class T>
bool TryFit(const FurnitureItem& item, const T*& slot, std::string* key, KamarKostFurnitureController& c,
            engine::Transform* anchor) {
    // The cast doubles as the test of kind; on a mismatch nothing is touched and the caller can
    // try the next slot. A match counts as fitted even if the slot has no anchor to show it on.
    const T* typed = dynamic_cast<const T*>(&item);
    if (!typed) return false;
    slot = typed;
    c.UpdateFurnitureVisual(typed, anchor);
    // The key is null when no record is bound; the item is then fitted for this run but not
    // written anywhere.
    if (key) *key = item.Key;
    return true;
}

}  // namespace

// Loads all slots before drawing any. Clearing DataInitialized lets a second Init draw again,
// since TryInitFurnitureData otherwise works only once. The saved keys are only read, so a key
// that could not be resolved stays in the record.
void KamarKostFurnitureController::Init(FurnitureData& data) {
    Data = &data;
    auto& i = FurnitureInfo;
    i.Bed = Lookup<BedItem>(data.Bed, "Bed");
    i.Carpet = Lookup<CarpetItem>(data.Carpet, "Carpet");
    i.Couch = Lookup<CouchItem>(data.Couch, "Couch");
    i.Cupboard = Lookup<CupboardItem>(data.Cupboard, "Cupboard");
    i.Desk = Lookup<DeskItem>(data.Desk, "Desk");
    i.Fan = Lookup<FanItem>(data.Fan, "Fan");
    i.Fridge = Lookup<FridgeItem>(data.Fridge, "Fridge");
    i.Hanger = Lookup<HangerItem>(data.Hanger, "Hanger");
    i.Kitchen = Lookup<KitchenItem>(data.Kitchen, "Kitchen");
    i.Shower = Lookup<ShowerItem>(data.Shower, "Shower");
    i.TrashCan = Lookup<TrashCanItem>(data.TrashCan, "TrashCan");
    i.TV = Lookup<TVItem>(data.TV, "TV");
    DataInitialized = false;
    TryInitFurnitureData(true);
}

void KamarKostFurnitureController::TryInitFurnitureData(bool shouldInit) {
    if (!shouldInit || DataInitialized) return;
    DataInitialized = true;
    // Empty slots are skipped, so their anchors are left as they are.
    EachSlot(*this, [this](const auto* item, engine::Ref<engine::Transform>& anchor) {
        if (item) UpdateFurnitureVisual(item, anchor.get());
    });
}

int KamarKostFurnitureController::GetRentPrice() const {
    int sum = 0;
    // EachSlot takes a non-const controller because other callers may change it; this callback
    // only reads, so the cast changes nothing. A bed of 20 and a desk of 15 give 35, and empty
    // slots add nothing.
    EachSlot(const_cast<KamarKostFurnitureController&>(*this), [&sum](const auto* item, engine::Ref<engine::Transform>&) {
        if (item) sum += item->DailyRentPrice;
    });
    return sum;
}

// The chain stops at the first slot whose kind matches, so one call changes at most one slot. The
// former item's pointer and key are overwritten. The result is false when the item is of none of
// the twelve kinds.
bool KamarKostFurnitureController::Fit(const FurnitureItem& f) {
    auto& i = FurnitureInfo;
    FurnitureData* d = Data;
    return TryFit(f, i.Bed, d ? &d->Bed : nullptr, *this, BedObject.get()) ||
           TryFit(f, i.Carpet, d ? &d->Carpet : nullptr, *this, CarpetObject.get()) ||
           TryFit(f, i.Couch, d ? &d->Couch : nullptr, *this, CouchObject.get()) ||
           TryFit(f, i.Cupboard, d ? &d->Cupboard : nullptr, *this, CupboardObject.get()) ||
           TryFit(f, i.Desk, d ? &d->Desk : nullptr, *this, DeskObject.get()) ||
           TryFit(f, i.Fan, d ? &d->Fan : nullptr, *this, FanObject.get()) ||
           TryFit(f, i.Fridge, d ? &d->Fridge : nullptr, *this, FridgeObject.get()) ||
           TryFit(f, i.Hanger, d ? &d->Hanger : nullptr, *this, HangerObject.get()) ||
           TryFit(f, i.Kitchen, d ? &d->Kitchen : nullptr, *this, KitchenObject.get()) ||
           TryFit(f, i.Shower, d ? &d->Shower : nullptr, *this, ShowerObject.get()) ||
           TryFit(f, i.TrashCan, d ? &d->TrashCan : nullptr, *this, TrashCanObject.get()) ||
           TryFit(f, i.TV, d ? &d->TV : nullptr, *this, TVObject.get());
}

// Uses the same pairing of kind and anchor as Fit, so a change to one must be made in the other.
// Null means either an unknown kind or an anchor that is not set.
engine::Transform* KamarKostFurnitureController::AnchorFor(const FurnitureItem& f) const {
    if (dynamic_cast<const BedItem*>(&f)) return BedObject.get();
    if (dynamic_cast<const CarpetItem*>(&f)) return CarpetObject.get();
    if (dynamic_cast<const CouchItem*>(&f)) return CouchObject.get();
    if (dynamic_cast<const CupboardItem*>(&f)) return CupboardObject.get();
    if (dynamic_cast<const DeskItem*>(&f)) return DeskObject.get();
    if (dynamic_cast<const FanItem*>(&f)) return FanObject.get();
    if (dynamic_cast<const FridgeItem*>(&f)) return FridgeObject.get();
    if (dynamic_cast<const HangerItem*>(&f)) return HangerObject.get();
    if (dynamic_cast<const KitchenItem*>(&f)) return KitchenObject.get();
    if (dynamic_cast<const ShowerItem*>(&f)) return ShowerObject.get();
    if (dynamic_cast<const TrashCanItem*>(&f)) return TrashCanObject.get();
    if (dynamic_cast<const TVItem*>(&f)) return TVObject.get();
    return nullptr;
}

void KamarKostFurnitureController::UpdateFurnitureVisual(const FurnitureItem* furniture, engine::Transform* parent) {
    if (!parent) return;
    // The old model must go first, or the new one would stand inside it. Anything else placed
    // under the anchor is cleared too.
    if (parent->childCount() > 0) SolvaneTransformExtension::ClearChild(*parent);
    if (furniture && furniture->Visual.valid()) {
        if (auto* copy = engine::content::Instantiate(furniture->Visual, parent)) {
            // The prefab's own offset, turn and scale are dropped, so the anchor alone decides
            // where and how large the piece stands.
            copy->transform().SetLocalPosition(engine::Vec3(0.0f));
            copy->transform().SetLocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
            copy->transform().SetLocalScale(engine::Vec3(1.0f));
        }
    }
    // Passing null empties the slot's view and hides the anchor. An item without a usable model
    // still leaves the anchor active, with nothing under it.
    parent->gameObject().SetActive(furniture != nullptr);
}
