/*
 * Turns counter indexes and storage slots into checked player actions. Each action's Query looks
 * up its target and refuses with a reason when something is missing; its Execute repeats the
 * lookup without those checks, so it relies on a Query that has just allowed the same fields.
 * CounterOf is the shared way from index to counter, and KeeperOf and SkinsOf build on it.
 */
#include "tenants/counter/CounterActions.h"

#include <string>

#include "engine/base/Runtime.h"
#include "state/actions/Actions.h"
#include "state/menus/TopUpPopup.h"
#include "state/storage/Inventory.h"
#include "state/storage/StorageActions.h"
#include "state/storage/StorageSwap.h"
#include "tenants/counter/Loket.h"
#include "tenants/counter/LoketKeeper.h"
#include "tenants/counter/LoketMenu.h"
#include "tenants/counter/LoketSkinController.h"

namespace griya::tenants {

Loket* CounterOf(int32_t index) {
    const auto counters = engine::Runtime::Current().FindObjectsOfType<Loket>();
    // The negative test must come before the cast to size_t, which would turn -1 into a huge
    // index. With three counters, 0 to 2 are valid.
    if (index < 0 || index >= static_cast<int32_t>(counters.size())) return nullptr;
    return counters[static_cast<size_t>(index)];
}

// The reverse of CounterOf: it compares addresses over the same object search, so the two agree as
// long as that search returns the same list.
int32_t CounterIndex(const Loket& counter) {
    const auto counters = engine::Runtime::Current().FindObjectsOfType<Loket>();
    for (size_t i = 0; i < counters.size(); ++i)
        if (counters[i] == &counter) return static_cast<int32_t>(i);
    return -1;
}

}  // namespace griya::tenants

namespace {

LoketKeeper* KeeperOf(int32_t counter) {
    Loket* loket = griya::tenants::CounterOf(counter);
    // Null stands for both a missing counter and a counter without a keeper, so Query gives one
    // refusal for the two.
    return loket ? loket->Satpam.get() : nullptr;
}

int Price(const LoketKeeper& keeper) {
    return LoketMenu::RenewalPrice(keeper.RemainingContractDay(), keeper.KeeperContractPrice());
}

}  // namespace

griya::state::ActionQuery RenewCounterKeeper::Query() const {
    const LoketKeeper* keeper = KeeperOf(Counter);
    if (!keeper)
        return griya::state::ActionQuery::Refuse(griya::state::Refusal::Unavailable,
                                                 "counter " + std::to_string(Counter) + " has no keeper");
    return griya::state::CanPayMoney(
        Price(*keeper),
        griya::state::TopUpPopup("Gagal", "Gagal memperbarui kontrak penjaga loket, uangmu tidak cukup"));
}

void RenewCounterKeeper::Execute() {
    LoketKeeper* keeper = KeeperOf(Counter);
    // Payment comes before the renewal because Price depends on the days left, which the renewal
    // changes. Query works out the amount through the same helper.
    griya::state::PayMoney(Price(*keeper));
    keeper->UpdateTo14DayContract();
}

GRIYA_ACTION(RenewCounterKeeper);

griya::state::ActionQuery RentOut::Query() const {
    const Loket* loket = griya::tenants::CounterOf(Counter);
    if (!loket)
        return griya::state::ActionQuery::Refuse(griya::state::Refusal::Unavailable,
                                                 "no counter " + std::to_string(Counter));
    if (!loket->tenant)
        return griya::state::ActionQuery::Refuse(griya::state::Refusal::Unavailable,
                                                 "no tenant waits at counter " + std::to_string(Counter));
    // Free rooms are not checked here. With none free the action is allowed, and TerimaNpcKos
    // returns with the tenant still waiting.
    return griya::state::ActionQuery::Allowed();
}

void RentOut::Execute() { griya::tenants::CounterOf(Counter)->TerimaNpcKos(); }

GRIYA_ACTION(RentOut);

namespace {

LoketSkinController* SkinsOf(int32_t counter) {
    Loket* loket = griya::tenants::CounterOf(counter);
    return loket ? loket->gameObject().GetComponent<LoketSkinController>() : nullptr;
}

}  // namespace

griya::state::ActionQuery ChangeCounterSkin::Query() const {
    if (!SkinsOf(Counter))
        return griya::state::ActionQuery::Refuse(griya::state::Refusal::Unavailable,
                                                 "counter " + std::to_string(Counter) + " has no skin");
    const InventoryItem* item = nullptr;
    if (griya::state::ActionQuery held = griya::state::SlotHolds(Slot, Key, &item); !held) return held;
    // The cast also gives null for a null item, so the action goes on only with a real counter
    // skin in the slot.
    if (!dynamic_cast<const LoketSkin*>(item))
        return griya::state::ActionQuery::Refuse(griya::state::Refusal::Unavailable,
                                                 "\"" + Key + "\" is not a counter skin");
    return griya::state::ActionQuery::Allowed();
}

void ChangeCounterSkin::Execute() {
    engine::Ref<LoketSkinController> skins(SkinsOf(Counter));
    // Read before the swap, because the slot is about to receive the skin the counter wears now.
    const auto* skin = dynamic_cast<const LoketSkin*>(Inventory::Main()->Items[static_cast<size_t>(Slot)].Item);
    // The callback holds a Ref and checks it, so a controller that is gone by then is left alone.
    StorageSwap::SwapSlot(Slot, skins->Skin.get(), [skins, skin] {
        if (skins) skins->ChangeSkin(skin);
    });
}

GRIYA_ACTION(ChangeCounterSkin);
