/*
 * Carries out the laundry's purchases and machine swaps as actions, each split into a Query that
 * checks and an Execute that does the work. Query resolves the laundry key to a sign or a machine
 * and refuses with a reason when a condition fails; for the two purchases it ends in the check on
 * the player's money. Execute repeats the lookup and uses the result without a null test, so it
 * must follow a Query that allowed the same field values.
 */
#include "business/laundry/LaundryActions.h"

#include "business/laundry/Laundry.h"
#include "engine/base/Runtime.h"
#include "state/actions/Actions.h"
#include "state/menus/TopUpPopup.h"
#include "state/storage/StorageActions.h"
#include "state/storage/StorageSwap.h"

using griya::state::ActionQuery;
using griya::state::Refusal;

::Laundry* FindLaundry(const std::string& key) {
    // A locked laundry is an inactive object, which the true argument lets the search find. If two
    // share a key, the first one found is returned.
    for (::Laundry* l : engine::Runtime::Current().FindObjectsOfType<::Laundry>(true))
        if (l->Key == key) return l;
    return nullptr;
}

namespace {
ActionQuery NoLaundry(const std::string& key) {
    return ActionQuery::Refuse(Refusal::Unavailable, "no laundry \"" + key + "\"");
}
// The sign that sells a laundry (it holds the price).
LaundryUnlockSign* SignOf(const std::string& key) {
    for (LaundryUnlockSign* s : engine::Runtime::Current().FindObjectsOfType<LaundryUnlockSign>(true))
        if (s->Laundry && s->Laundry->Key == key) return s;
    return nullptr;
}
}  // namespace

// ---------------------------------------------------------------- opening

ActionQuery OpenLaundry::Query() const {
    LaundryUnlockSign* sign = SignOf(Laundry);
    if (!sign) return NoLaundry(Laundry);
    // Data marks a bought laundry, so it cannot be paid for twice. Whether it is open for business
    // is a separate flag, Data->Opened.
    if (sign->Laundry->Data)
        return ActionQuery::Refuse(Refusal::Unavailable, std::string("the laundry is open already"));
    return griya::state::CanPayMoney(sign->Price,
                                     griya::state::TopUpPopup("Gagal", "Gagal membuka laundry, uangmu tidak cukup!"));
}

void OpenLaundry::Execute() {
    LaundryUnlockSign* sign = SignOf(Laundry);
    griya::state::PayMoney(sign->Price);
    // Unlock makes the laundry's record, so it comes before the first machine is added.
    sign->Laundry->Unlock();
    sign->Laundry->AddFirstMachine();
}

GRIYA_ACTION(OpenLaundry);

// ---------------------------------------------------------------- machines

namespace {
// Null covers a null laundry, a slot out of range and an empty entry. With three entries, slots 0
// to 2 are in range while -1 and 3 give null, so callers may pass an unchecked slot.
MesinCuci* MachineOf(const ::Laundry* l, int slot) {
    if (!l || slot < 0 || slot >= static_cast<int>(l->mesinCuciList.size())) return nullptr;
    return l->mesinCuciList[static_cast<size_t>(slot)].get();
}
}  // namespace

ActionQuery BuyLaundryMachine::Query() const {
    const ::Laundry* l = FindLaundry(Laundry);
    if (!l) return NoLaundry(Laundry);
    MesinCuci* m = MachineOf(l, Slot);
    if (!m) return ActionQuery::Refuse(Refusal::Unavailable, "no machine slot " + std::to_string(Slot));
    if (m->Unlocked) return ActionQuery::Refuse(Refusal::Unavailable, std::string("the slot has its machine"));
    // Slots are bought in order: the one before must be owned.
    const MesinCuci* before = MachineOf(l, Slot - 1);
    // An unowned slot 0 is refused as well: the slot before it is -1, for which MachineOf gives
    // null. The first machine comes from OpenLaundry instead.
    if (!before || !before->Unlocked)
        return ActionQuery::Refuse(Refusal::Unavailable, std::string("the slot before is not bought yet"));
    return griya::state::CanPayMoney(
        m->UnlockPrice, griya::state::TopUpPopup("Gagal", "Gagal membeli mesin cuci baru, uangmu tidak cukup!"));
}

void BuyLaundryMachine::Execute() {
    MesinCuci* m = MachineOf(FindLaundry(Laundry), Slot);
    griya::state::PayMoney(m->UnlockPrice);
    m->Unlock();
}

GRIYA_ACTION(BuyLaundryMachine);

ActionQuery SwapLaundryMachine::Query() const {
    const ::Laundry* l = FindLaundry(Laundry);
    if (!l) return NoLaundry(Laundry);
    MesinCuci* m = MachineOf(l, Slot);
    if (!m) return ActionQuery::Refuse(Refusal::Unavailable, "no machine slot " + std::to_string(Slot));
    if (!m->Unlocked) return ActionQuery::Refuse(Refusal::Unavailable, std::string("the slot is not bought yet"));
    const InventoryItem* item = nullptr;
    if (ActionQuery held = griya::state::SlotHolds(StorageSlot, Key, &item); !held) return held;
    if (!dynamic_cast<const MesinCuciItem*>(item))
        return ActionQuery::Refuse(Refusal::Unavailable, "\"" + Key + "\" is not a washing machine");
    return ActionQuery::Allowed();
}

void SwapLaundryMachine::Execute() {
    ::Laundry* l = FindLaundry(Laundry);
    // The old model's item is looked up before SwapSlot is called, while CurrentMachineItem still
    // names it. The callback has its own copy of Key, so it does not need this action to be alive
    // when it runs.
    engine::Ref<MesinCuci> m(MachineOf(l, Slot));
    // A saved key the catalogue no longer knows gives nothing back: there is no item to return.
    StorageSwap::SwapSlot(StorageSlot, MesinCuci::Item(m->CurrentMachineItem), [m, key = Key] {
        if (m) m->ChangeMachineItem(key);
    });
}

GRIYA_ACTION(SwapLaundryMachine);
