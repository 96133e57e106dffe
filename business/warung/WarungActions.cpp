/*
 * Decides whether a player's change to a stall is allowed and then carries it out. Each Query
 * resolves the stall, refuses with a reason when a condition fails, and leaves the money check,
 * where there is one, to the end. Each Execute looks the same things up again without testing
 * them, so it relies on a Query that has just allowed the action, with nothing changed in between.
 */
#include "business/warung/WarungActions.h"

#include "business/warung/PenjagaWarung.h"
#include "business/warung/Warung.h"
#include "business/warung/WarungMenu.h"
#include "business/warung/WarungSkinController.h"
#include "core/core/Instance.h"
#include "engine/base/GameObject.h"
#include "engine/base/Runtime.h"
#include "state/actions/Actions.h"
#include "state/items/ItemReference.h"
#include "state/items/VisualItem.h"
#include "state/menus/TopUpPopup.h"
#include "state/storage/Inventory.h"
#include "state/storage/StorageSwap.h"

using griya::state::ActionQuery;
using griya::state::Refusal;

// The first match wins, so two stalls sharing an id would make the second unreachable this way.
Warung* FindStall(int warungId) {
    for (Warung* w : engine::Runtime::Current().FindObjectsOfType<Warung>(true))
        if (w->warungId == warungId) return w;
    return nullptr;
}

namespace {
Warung* StallOf(Warung* given, int id) { return given ? given : FindStall(id); }
ActionQuery NoStall(int id) { return ActionQuery::Refuse(Refusal::Unavailable, "no stall " + std::to_string(id)); }
// Stores the menu it finds in the stall, so even a Query can fill that field. The result is null
// while no menu instance exists.
WarungMenu* MenuOf(Warung& w) {
    if (!w.warungMenu && Instance::Has<WarungMenu>()) w.warungMenu = Instance::Get<WarungMenu>();
    return w.warungMenu.get();
}
}  // namespace

// ---------------------------------------------------------------- cooking

ActionQuery CookStallFood::Query() const {
    Warung* w = StallOf(stall, Stall);
    if (!w) return NoStall(Stall);
    // The player cooks at the stall whose menu is open.
    WarungMenu* menu = MenuOf(*w);
    // Each enabled stall listens to the same cook broadcast; this test lets just the one whose
    // menu is open take the request and pay.
    if (!menu || menu->currentWarung.get() != w)
        return ActionQuery::Refuse(Refusal::Unavailable, std::string("the stall's menu is not open"));
    const RecipeStock* pair = w->FindStock(Recipe);
    if (!pair || !pair->recipe) return ActionQuery::Refuse(Refusal::Unavailable, "no recipe \"" + Recipe + "\"");
    // Counts ready portions only: with 4 ready and 2 still cooking the request passes, with 5
    // ready it is refused.
    if (pair->Stock >= Warung::kPlayerStockCap)
        return ActionQuery::Refuse(Refusal::Unavailable, std::string("enough portions are ready"));
    // The leading colons are needed because the action's own Recipe string hides the struct of
    // that name.
    const ::Recipe& r = *pair->recipe.get();
    return griya::state::CanPayMoney(
        r.makeFoodPrice,
        griya::state::TopUpPopup("Pembelian Gagal", "Tidak bisa menyiapkan " + r.foodName + ", Uangmu tidak cukup!"));
}

void CookStallFood::Execute() {
    Warung* w = StallOf(stall, Stall);
    // Payment comes first, but TryCookFood fails only for a recipe it cannot find, which Query has
    // ruled out.
    griya::state::PayMoney(w->FindStock(Recipe)->recipe->makeFoodPrice);
    w->TryCookFood(Recipe);
}

GRIYA_ACTION(CookStallFood);

// ---------------------------------------------------------------- keeper renewal

int RenewStallKeeper::Price() const {
    Warung* w = StallOf(stall, Stall);
    PenjagaWarungNpc* keeper = w ? w->PenjagaWarung.get() : nullptr;
    if (!keeper) return 0;
    WarungMenu* menu = MenuOf(*w);
    // The menu's contract price takes precedence; the keeper's own is used when there is no menu.
    // Without a keeper the price is 0, so Query tests for one itself.
    const int contract = menu ? menu->ContractPrice : keeper->ContractPrice;
    return WarungMenu::RenewalPrice(keeper->RemainingContractDays(), contract);
}

ActionQuery RenewStallKeeper::Query() const {
    Warung* w = StallOf(stall, Stall);
    if (!w) return NoStall(Stall);
    if (!w->PenjagaWarung) return ActionQuery::Refuse(Refusal::Unavailable, std::string("the stall has no keeper"));
    return griya::state::CanPayMoney(
        Price(), griya::state::TopUpPopup("Gagal", "Gagal memperbarui kontrak penjaga warung, uangmu tidak cukup"));
}

void RenewStallKeeper::Execute() {
    // Has to precede the renewal, because Price depends on the days remaining and would differ
    // once the contract is extended.
    griya::state::PayMoney(Price());
    StallOf(stall, Stall)->PenjagaWarung->UpdateTo14DayContract();
}

GRIYA_ACTION(RenewStallKeeper);

// ---------------------------------------------------------------- skin

namespace {
// Returns null for a missing storage, an index out of range, an empty slot or an item that is not
// a stall skin. An entry without a direct item is looked up by key in the storage's own catalogue,
// or in the shared one if it has none.
const WarungSkin* SkinInSlot(int slot) {
    Inventory* storage = Inventory::Main();
    if (!storage || slot < 0 || slot >= static_cast<int>(storage->Items.size())) return nullptr;
    const auto& info = storage->Items[static_cast<size_t>(slot)];
    if (info.Count <= 0) return nullptr;
    if (info.Item) return dynamic_cast<const WarungSkin*>(info.Item);
    const ItemReference& catalogue = storage->Reference ? *storage->Reference : ItemReference::Shared();
    return dynamic_cast<const WarungSkin*>(catalogue.Find(info.Key));
}
}  // namespace

ActionQuery SwapStallSkin::Query() const {
    Warung* w = StallOf(stall, Stall);
    if (!w) return NoStall(Stall);
    // Execute uses this component unchecked, so a stall without it must be refused here.
    if (!w->gameObject().GetComponent<WarungSkinController>())
        return ActionQuery::Refuse(Refusal::Unavailable, std::string("the stall wears no skins"));
    if (!SkinInSlot(Slot))
        return ActionQuery::Refuse(Refusal::Unavailable, "no stall skin in storage slot " + std::to_string(Slot));
    return ActionQuery::Allowed();
}

void SwapStallSkin::Execute() {
    auto* skins = StallOf(stall, Stall)->gameObject().GetComponent<WarungSkinController>();
    // Taken before the swap, since afterwards the slot no longer holds the picked skin.
    const WarungSkin* picked = SkinInSlot(Slot);
    engine::Ref<WarungSkinController> ref(skins);
    // The callback tests its Ref, so nothing is applied if the controller is gone by the time it
    // runs.
    StorageSwap::SwapSlot(Slot, skins->Skin, [ref, picked] {
        if (ref) ref->ChangeSkin(picked);
    });
}

GRIYA_ACTION(SwapStallSkin);
