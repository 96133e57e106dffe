/*
 * Runs the site's player actions as Query and Execute pairs. Query looks its target up from the
 * ids and gives back a refusal or leave to go on; Execute looks the same target up again and uses
 * it without testing for null, so it may run only after its own Query has allowed it. The buying
 * and building actions pay first and then change the site. The furniture, skin and garden actions
 * move items through StorageSwap, handing it a callback that puts the new item in place. Those
 * callbacks hold their target in an engine::Ref and do nothing when it is gone.
 */
#include "site/actions/SiteActions.h"

#include <functional>

#include "engine/base/Runtime.h"
#include "site/data/KavlingData.h"
#include "site/garden/Taman.h"
#include "site/gate/GerbangSkinController.h"
#include "site/kavling/Kavling.h"
#include "site/kavling/KavlingManager.h"
#include "site/kost/KamarKost.h"
#include "site/kost/KamarKostFurnitureController.h"
#include "site/kost/KamarKostSkinController.h"
#include "site/upkeep/ExternalToilet.h"
#include "state/actions/Actions.h"
#include "state/data/GameEvent.h"
#include "state/menus/TopUpPopup.h"
#include "state/storage/Inventory.h"
#include "state/storage/StorageActions.h"
#include "state/storage/StorageSwap.h"

using griya::state::ActionQuery;
using griya::state::Refusal;

namespace griya::site {

// A linear scan over the manager's plots in which the first match wins and empty entries are
// stepped over. Null stands both for a site without a manager and for an unknown block, so callers
// need one test for the two.
Kavling* PlotOf(const std::string& block) {
    KavlingManager* manager = KavlingManager::Main();
    if (!manager) return nullptr;
    for (const auto& plot : manager->Kavlings)
        if (plot && plot->Block == block) return plot.get();
    return nullptr;
}

// The index is checked as a signed number before the cast to size_t, as a negative one would turn
// into a huge index. In a plot of 4 rooms, 0 to 3 reach the list while -1 and 4 give null. The
// list entry itself may be empty, so the result is tested even for an index in range.
KamarKost* RoomOf(const std::string& block, int32_t room) {
    Kavling* plot = PlotOf(block);
    if (!plot || room < 0 || room >= static_cast<int32_t>(plot->Kost.size())) return nullptr;
    return plot->Kost[static_cast<size_t>(room)].get();
}

// The scene is searched anew on each call, so nothing here keeps a pointer to a garden between
// Query and Execute.
Taman* GardenOf(const std::string& key) {
    for (Taman* garden : engine::Runtime::Current().FindObjectsOfType<Taman>(true))
        if (garden && garden->Key == key) return garden;
    return nullptr;
}

}  // namespace griya::site

namespace {

// The shared refusal for a target that is absent, not ready or of the wrong kind. Refusals for
// lack of money come from CanPayMoney instead, which is given a top-up popup.
ActionQuery NoTarget(const std::string& what) { return ActionQuery::Refuse(Refusal::Unavailable, what); }

}  // namespace

// ---------------------------------------------------------------- BuyPlot

ActionQuery BuyPlot::Query() const {
    using R = KavlingManager::UnlockRefusal;
    KavlingManager* manager = KavlingManager::Main();
    Kavling* plot = griya::site::PlotOf(Block);
    if (!manager || !plot) return NoTarget("no plot \"" + Block + "\"");
    // Being short of money leaves the switch just as None does, so that the answer comes from
    // CanPayMoney below with its top-up popup. The price is read only after NoPrice has been ruled
    // out.
    switch (manager->QueryUnlockKavling(plot)) {
        case R::NoPlot: return NoTarget("no plot \"" + Block + "\"");
        case R::AlreadyBought: return NoTarget("plot \"" + Block + "\" is bought already");
        case R::NoPrice: return NoTarget("plot \"" + Block + "\" has no price");
        case R::None:
        case R::NotEnoughMoney: break;
    }
    return griya::state::CanPayMoney(
        manager->KavlingPrice(*plot),
        griya::state::TopUpPopup("Gagal", "Gagal membuka area kavling, uangmu tidak cukup"));
}

// The plot and the manager are used untested, which holds only after Query has found both. The
// payment comes before the plot's record and the counted event.
void BuyPlot::Execute() {
    Kavling* plot = griya::site::PlotOf(Block);
    KavlingManager* manager = KavlingManager::Main();
    griya::state::PayMoney(manager->KavlingPrice(*plot));
    manager->AddPlotRecord(plot);
    Solvane::Data::GameEvent::Count("Kavling_Unlock");
}

GRIYA_ACTION(BuyPlot);

// ---------------------------------------------------------------- BuildRoom

ActionQuery BuildRoom::Query() const {
    Kavling* plot = griya::site::PlotOf(Block);
    if (!plot) return NoTarget("no plot \"" + Block + "\"");
    if (!plot->Manager || !plot->Manager->CanUnlockKost) return NoTarget("rooms cannot be built yet");
    // Rooms are built in order, so the index asked for must equal the count of rooms already
    // built. With UnlockedCount at 3, Room 3 passes while 2 and 4 are refused.
    if (!plot->HasRoomToBuild() || Room != plot->UnlockedCount)
        return NoTarget("room " + std::to_string(Room) + " of plot \"" + Block + "\" is not the next to build");
    KamarKost* room = griya::site::RoomOf(Block, Room);
    if (!room || !room->HasPriceEntry())
        return NoTarget("room " + std::to_string(Room) + " of plot \"" + Block + "\" has no price");
    // Asked before the money, so a player whose car stands in the area is told of the car and not
    // sent to top up. This refusal carries a whole popup in place of a plain text.
    if (room->IsPlayerCarInArea()) {
        Solvane::UI::PopupDef blocked;
        blocked.type = Solvane::UI::PopupMenuType::TextButton;
        blocked.title = "Pembangunan Gagal";
        blocked.text = "Gagal membangun ruangan, mobilmu menghalangi area pembangunan.";
        blocked.confirmText = "Oke";
        blocked.cancelText = "Batal";
        // Both buttons need do nothing: the popup informs, and the build has been refused
        // whichever one is pressed.
        blocked.onConfirm = [] {};
        blocked.onCancel = [] {};
        return ActionQuery::Refuse(Refusal::Unavailable, std::move(blocked));
    }
    return griya::state::CanPayMoney(
        room->UnlockPrice(),
        griya::state::TopUpPopup("Pembangunan Gagal", "Gagal membangun ruangan, uangmu tidak cukup"));
}

// UnlockNewRoom takes no index, so the room paid for is the room built only because Query demanded
// that Room be the next one. The price is read from that room before it is unlocked.
void BuildRoom::Execute() {
    griya::state::PayMoney(griya::site::RoomOf(Block, Room)->UnlockPrice());
    griya::site::PlotOf(Block)->UnlockNewRoom();
}

GRIYA_ACTION(BuildRoom);

// ---------------------------------------------------------------- UpgradeRoom

ActionQuery UpgradeRoom::Query() const {
    KamarKost* room = griya::site::RoomOf(Block, Room);
    if (!room || !room->Unlocked)
        return NoTarget("no built room " + std::to_string(Room) + " in plot \"" + Block + "\"");
    // A missing price entry is refused before UpgradePrice is asked for below.
    if (!room->HasPriceEntry()) return NoTarget("room " + room->Address + " has no price");
    // Level 2 is the top: a built room at level 1 goes on to the money check, one at level 2 stops
    // here.
    if (room->Level >= 2) return NoTarget("room " + room->Address + " is at the top level");
    return griya::state::CanPayMoney(
        room->UpgradePrice(),
        griya::state::TopUpPopup("Peningkatan Gagal", "Gagal meningkatkan ruangan, uangmu tidak cukup"));
}

void UpgradeRoom::Execute() {
    KamarKost* room = griya::site::RoomOf(Block, Room);
    // Paid before Upgrade raises the room, so the sum is the one Query tested and not one read
    // from the upgraded room.
    griya::state::PayMoney(room->UpgradePrice());
    room->Upgrade();
}

GRIYA_ACTION(UpgradeRoom);

// ---------------------------------------------------------------- BuildGarden

ActionQuery BuildGarden::Query() const {
    Taman* garden = griya::site::GardenOf(Garden);
    if (!garden) return NoTarget("no garden \"" + Garden + "\"");
    // Without this a second request would charge again for a garden that is already built.
    if (garden->Unlocked()) return NoTarget("garden \"" + Garden + "\" is built already");
    return griya::state::CanPayMoney(
        garden->UnlockPrice,
        griya::state::TopUpPopup("Pembangunan Gagal", "Gagal membangun area taman, uangmu tidak cukup"));
}

void BuildGarden::Execute() {
    Taman* garden = griya::site::GardenOf(Garden);
    // One purchase saves the site record once, however many slots it fills.
    KavlingManager::SaveBatch once(KavlingManager::Main());
    // The batch above lives until the function returns, so it spans both the payment and the
    // Unlock.
    griya::state::PayMoney(garden->UnlockPrice);
    garden->Unlock();
}

GRIYA_ACTION(BuildGarden);

// ---------------------------------------------------------------- HireCounterKeeper

ActionQuery HireCounterKeeper::Query() const {
    KavlingManager* manager = KavlingManager::Main();
    // The empty list is ruled out here because the next line and Execute's call both concern the
    // first counter, at index 0.
    if (!manager || !manager->Data || manager->Data->Loket.empty()) return NoTarget("no counter record");
    if (manager->Data->Loket[0].PenjagaLoketUnlocked) return NoTarget("the counter keeper is hired already");
    // No CanPayMoney here and no PayMoney in Execute: the hire costs nothing, and the unlocked
    // flag is what stops a second one.
    return ActionQuery::Allowed();
}

void HireCounterKeeper::Execute() { KavlingManager::Main()->UnlockPenjagaLoket1(); }

GRIYA_ACTION(HireCounterKeeper);

// ---------------------------------------------------------------- FitFurniture, ChangeRoomSkin

namespace {

// A built room by its ids, or the refusal.
ActionQuery BuiltRoom(const std::string& block, int32_t index, KamarKost** room) {
    *room = griya::site::RoomOf(block, index);
    // The out pointer is written before this test, so after a refusal it may be null or point to
    // an unbuilt room. Callers use it only when the result is allowed.
    if (!*room || !(*room)->Unlocked)
        return NoTarget("no built room " + std::to_string(index) + " in plot \"" + block + "\"");
    return ActionQuery::Allowed();
}

// The storage's definition of a key it holds a unit of, or null.
const InventoryItem* Stored(const std::string& key) {
    // The count is asked first, so a key of which the storage holds no unit gives null whatever
    // Find would return for it.
    Inventory* inv = Inventory::Main();
    return inv && inv->GetItemCountID(key) > 0 ? inv->Find(key) : nullptr;
}

// The piece the room has of the item's kind (null when none), and whether that kind needs
// the room's second level.
const FurnitureItem* FittedLike(const KostFurnitureInfo& fitted, const FurnitureItem& item, bool* upperLevel) {
    *upperLevel = false;
    // The order of the casts carries the level rule. The nine kinds down to TVItem return while
    // the flag is still false; the ones after it return with the flag true, so a TV gives false
    // and a fridge gives true. A new kind of furniture has to be added to the right group. Null
    // can also mean that the room has no piece of that kind yet.
    if (dynamic_cast<const BedItem*>(&item)) return fitted.Bed;
    if (dynamic_cast<const CarpetItem*>(&item)) return fitted.Carpet;
    if (dynamic_cast<const CouchItem*>(&item)) return fitted.Couch;
    if (dynamic_cast<const CupboardItem*>(&item)) return fitted.Cupboard;
    if (dynamic_cast<const DeskItem*>(&item)) return fitted.Desk;
    if (dynamic_cast<const FanItem*>(&item)) return fitted.Fan;
    if (dynamic_cast<const HangerItem*>(&item)) return fitted.Hanger;
    if (dynamic_cast<const TrashCanItem*>(&item)) return fitted.TrashCan;
    if (dynamic_cast<const TVItem*>(&item)) return fitted.TV;
    *upperLevel = true;
    if (dynamic_cast<const FridgeItem*>(&item)) return fitted.Fridge;
    if (dynamic_cast<const KitchenItem*>(&item)) return fitted.Kitchen;
    if (dynamic_cast<const ShowerItem*>(&item)) return fitted.Shower;
    return nullptr;
}

}  // namespace

ActionQuery FitFurniture::Query() const {
    KamarKost* room = nullptr;
    if (ActionQuery built = BuiltRoom(Block, Room, &room); !built) return built;
    if (!room->FurnitureController) return NoTarget("room " + room->Address + " takes no furniture");
    // A dynamic_cast of null is null, so a key not in storage and a key of something other than
    // furniture end in the same refusal.
    const auto* item = dynamic_cast<const FurnitureItem*>(Stored(Key));
    if (!item) return NoTarget("the storage holds no furniture \"" + Key + "\"");
    bool upperLevel = false;
    // Called for the level flag alone; the piece now fitted matters only in Execute.
    FittedLike(room->FurnitureController->FurnitureInfo, *item, &upperLevel);
    if (upperLevel && room->Level <= 1)
        return NoTarget("room " + room->Address + " takes \"" + Key + "\" from level 2");
    return ActionQuery::Allowed();
}

void FitFurniture::Execute() {
    engine::Ref<KamarKost> room(griya::site::RoomOf(Block, Room));
    const auto* item = dynamic_cast<const FurnitureItem*>(Stored(Key));
    bool upperLevel = false;
    const FurnitureItem* fitted = FittedLike(room->FurnitureController->FurnitureInfo, *item, &upperLevel);
    // The piece being replaced was read before the swap, so it is still the old one that is handed
    // over. The callback tests the room, which may be gone by the time it runs, while item is a
    // plain pointer to a definition that has to outlive the callback.
    StorageSwap::Swap(Key, fitted, [room, item] {
        if (!room) return;
        room->ChangeFurniture(item);
        // Two events are sent: one counts placings of all kinds together, the other carries the
        // item's key in its name.
        Solvane::Data::GameEvent::Count("Furniture_Place");
        Solvane::Data::GameEvent::Register("Furniture_Place_" + item->Key);
    });
}

GRIYA_ACTION(FitFurniture);

ActionQuery ChangeRoomSkin::Query() const {
    KamarKost* room = nullptr;
    if (ActionQuery built = BuiltRoom(Block, Room, &room); !built) return built;
    if (!room->SkinController) return NoTarget("room " + room->Address + " takes no skin");
    const InventoryItem* item = Stored(Key);
    // A null item fails both casts, so this one test covers an empty storage and an item of
    // another kind.
    if (!dynamic_cast<const WallpaperItem*>(item) && !dynamic_cast<const ExteriorItem*>(item))
        return NoTarget("the storage holds no wallpaper or exterior \"" + Key + "\"");
    return ActionQuery::Allowed();
}

void ChangeRoomSkin::Execute() {
    // The reference is to the skin controller and not to the room, as the controller is what the
    // callbacks use.
    engine::Ref<KamarKostSkinController> skins(griya::site::RoomOf(Block, Room)->SkinController.get());
    const InventoryItem* item = Stored(Key);
    // Wallpaper is tried first; whatever gets past this branch is taken as an exterior, which
    // holds because Query let only these two kinds through.
    if (const auto* wallpaper = dynamic_cast<const WallpaperItem*>(item)) {
        StorageSwap::Swap(Key, skins->CurrentWallpaperSkin, [skins, wallpaper] {
            if (!skins) return;
            skins->ChangeWallpaperSkin(wallpaper);
            // Saved inside the callback and after the change, so that the new skin is what gets
            // stored.
            skins->SaveChanges();
        });
        return;
    }
    const auto* exterior = dynamic_cast<const ExteriorItem*>(item);
    StorageSwap::Swap(Key, skins->CurrentExteriorSkin, [skins, exterior] {
        if (!skins) return;
        skins->ChangeExteriorSkin(exterior);
        skins->SaveChanges();
    });
}

GRIYA_ACTION(ChangeRoomSkin);

// ---------------------------------------------------------------- PlantGarden

namespace {

// The garden's slot for an item's kind: what it holds and how it takes the item (no plant
// for an item that is no garden item).
struct GardenSlot {
    // Null means an empty garden slot as well as an item that fits nowhere, so callers judge by
    // plant and not by this field.
    const InventoryItem* held = nullptr;
    std::function<void(Taman&)> plant;
};

// Reads the garden but changes nothing. The returned function captures just the item and is given
// the garden when it runs, so Query can call this merely to learn whether the item fits.
GardenSlot SlotFor(const Taman& garden, const InventoryItem* item) {
// Each use becomes one cast with a return, and the first kind that matches wins. For a TreeItem
// the result is the garden's present Tree and a function that calls ChangeTree with the new one. A
// new garden kind needs one more line below.
#define GRIYA_GARDEN_KIND(Kind, Field, Method) \
    if (const auto* it = dynamic_cast<const Kind*>(item)) return {garden.Field, [it](Taman& g) { g.Method(it); }};
    GRIYA_GARDEN_KIND(TreeItem, Tree, ChangeTree)
    GRIYA_GARDEN_KIND(FountainItem, Fountain, ChangeFountain)
    GRIYA_GARDEN_KIND(FlowerItem, Flower, ChangeFlower)
    GRIYA_GARDEN_KIND(BushItem, Bush, ChangeBush)
    GRIYA_GARDEN_KIND(BenchItem, Bench, ChangeBench)
    GRIYA_GARDEN_KIND(SwingItem, Swing, ChangeSwing)
    GRIYA_GARDEN_KIND(GardenTrashCanItem, TrashCan, ChangeTrashCan)
#undef GRIYA_GARDEN_KIND
    return {};
}

}  // namespace

ActionQuery PlantGarden::Query() const {
    const Taman* garden = griya::site::GardenOf(Garden);
    if (!garden) return NoTarget("no garden \"" + Garden + "\"");
    if (!garden->Unlocked()) return NoTarget("garden \"" + Garden + "\" is not built");
    const InventoryItem* item = nullptr;
    if (ActionQuery held = griya::state::SlotHolds(Slot, Key, &item); !held) return held;
    // An empty std::function tests as false, which is how SlotFor marks an item that is no garden
    // item.
    if (!SlotFor(*garden, item).plant) return NoTarget("\"" + Key + "\" is not a garden item");
    return ActionQuery::Allowed();
}

void PlantGarden::Execute() {
    engine::Ref<Taman> garden(griya::site::GardenOf(Garden));
    // The slot number indexes the storage directly, with no check of range or key here; both rest
    // on the Query that ran before.
    GardenSlot slot = SlotFor(*garden, Inventory::Main()->Items[static_cast<size_t>(Slot)].Item);
    // Moving plant out leaves slot.held untouched, so both can be used in the same call whatever
    // order the arguments are evaluated in.
    StorageSwap::SwapSlot(Slot, slot.held, [garden, plant = std::move(slot.plant)] {
        if (garden) plant(*garden);
    });
}

GRIYA_ACTION(PlantGarden);

// ---------------------------------------------------------------- skin swaps

namespace {

// The storage slot's item as the skin kind of the target, or the refusal.
template <class Skin>
ActionQuery SkinInSlot(int32_t slot, const std::string& key, const char* kind) {
    // The slot's own refusal is passed on unchanged, and the kind is tested only once the slot is
    // known to hold the key. The kind text goes into the message alone; the cast to Skin decides.
    const InventoryItem* item = nullptr;
    if (ActionQuery held = griya::state::SlotHolds(slot, key, &item); !held) return held;
    if (!dynamic_cast<const Skin*>(item)) return NoTarget("\"" + key + "\" is not a " + kind + " skin");
    return ActionQuery::Allowed();
}

template <class Skin>
const Skin* SlotSkin(int32_t slot) {
    // Indexes without a range check and gives null for an item of another kind, so it belongs in
    // Execute, after SkinInSlot has passed.
    return dynamic_cast<const Skin*>(Inventory::Main()->Items[static_cast<size_t>(slot)].Item);
}

}  // namespace

ActionQuery ChangeGateSkin::Query() const {
    // The number is a position in the scene's present list, looked up here and again in Execute,
    // so it names the same gate only while that list stays as it is.
    if (!griya::site::NthInScene<GerbangSkinController>(Gate)) return NoTarget("no gate " + std::to_string(Gate));
    return SkinInSlot<GerbangSkin>(Slot, Key, "gate");
}

void ChangeGateSkin::Execute() {
    engine::Ref<GerbangSkinController> gate(griya::site::NthInScene<GerbangSkinController>(Gate));
    const GerbangSkin* skin = SlotSkin<GerbangSkin>(Slot);
    // The skin now worn is read as an argument, before the callback can replace it.
    StorageSwap::SwapSlot(Slot, gate->Skin, [gate, skin] {
        if (gate) gate->ChangeSkin(skin);
    });
}

GRIYA_ACTION(ChangeGateSkin);

ActionQuery ChangeToiletSkin::Query() const {
    if (!griya::site::NthInScene<ExternalToilet>(Toilet)) return NoTarget("no toilet " + std::to_string(Toilet));
    return SkinInSlot<ExternalToiletSkin>(Slot, Key, "toilet");
}

// Follows the same steps as ChangeGateSkin: find the target by its position, read the new skin
// from the slot, then swap it with the one worn.
void ChangeToiletSkin::Execute() {
    engine::Ref<ExternalToilet> toilet(griya::site::NthInScene<ExternalToilet>(Toilet));
    const ExternalToiletSkin* skin = SlotSkin<ExternalToiletSkin>(Slot);
    StorageSwap::SwapSlot(Slot, toilet->Skin, [toilet, skin] {
        if (toilet) toilet->ChangeSkin(skin);
    });
}

GRIYA_ACTION(ChangeToiletSkin);
