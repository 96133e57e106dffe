/*
 * Decides whether the player's parking changes are allowed and carries them out on the area's
 * record. Each Query resolves the area and refuses when the area or its record is absent; the
 * matching Execute resolves it again and uses the record without checking, so it must follow an
 * allowed Query. The area itself does the saving, through its save hook.
 */
#include "market/parking/ParkingActions.h"

#include <string>

#include "core/core/Instance.h"
#include "market/building/PasarBuilding.h"
#include "market/parking/ParkingBuilding.h"
#include "market/ui/MarketPopups.h"
#include "state/actions/Actions.h"
#include "state/currency/Income.h"
#include "state/currency/Money.h"

using griya::state::ActionQuery;
using griya::state::Refusal;

namespace {
// An area given by the caller wins; otherwise the market building's area is used, and null comes
// back when there is no building or it has no area.
ParkingBuilding* AreaOf(ParkingBuilding* given) {
    if (given) return given;
    PasarBuilding* b = Instance::Has<PasarBuilding>() ? Instance::Get<PasarBuilding>() : nullptr;
    return b ? b->ParkingArea.get() : nullptr;
}
// The area with its record, or a refusal.
ActionQuery Present(const ParkingBuilding* a) {
    if (!a || !a->Data) return ActionQuery::Refuse(Refusal::Unavailable, std::string("no parking area"));
    return ActionQuery::Allowed();
}
}  // namespace

ActionQuery UpgradeParking::Query() const {
    ParkingBuilding* a = AreaOf(area);
    if (auto q = Present(a); !q) return q;
    const int level = a->Data->Level;
    if (level >= ParkingBuilding::kMaxLevel)
        return ActionQuery::Refuse(Refusal::Unavailable, std::string("the parking area is at its top level"));
    // The request names the level it expects to reach: at level 2 only Level 3 passes, so a
    // repeated request for 2 cannot buy a second step.
    if (Level != level + 1)
        return ActionQuery::Refuse(Refusal::Unavailable, "the parking area is at level " + std::to_string(level));
    return griya::state::CanPayMoney(
        ParkingBuilding::kUpgradePrice,
        griya::market::TopUpPopup(
            "Gagal", "Gagal meningkatkan area parkir ke level " + std::to_string(Level) + ". Uangmu tidak cukup!"));
}

void UpgradeParking::Execute() {
    griya::state::PayMoney(ParkingBuilding::kUpgradePrice);
    AreaOf(area)->Upgrade();
}

GRIYA_ACTION(UpgradeParking);

ActionQuery SetParkingFee::Query() const { return Present(AreaOf(area)); }

void SetParkingFee::Execute() {
    ParkingBuilding* a = AreaOf(area);
    a->Data->PricePerVehicle = Fee;
    a->Save();
}

GRIYA_ACTION(SetParkingFee);

ActionQuery CollectParkingIncome::Query() const { return Present(AreaOf(area)); }

void CollectParkingIncome::Execute() {
    ParkingBuilding* a = AreaOf(area);
    auto& d = *a->Data;
    // Copied before the field is cleared, because both the wallet and the running total need the
    // same amount.
    const int amount = d.TotalUncollectedIncome;
    griya::state::EarnMoney(amount);
    d.TotalIncome = ParkingBuilding::SaturatingAdd(d.TotalIncome, amount);
    d.TotalUncollectedIncome = 0;
    a->Save();
}

GRIYA_ACTION(CollectParkingIncome);
