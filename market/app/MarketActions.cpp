/*
 * Implements three market actions: opening a kiosk, opening the cinema, and letting a kiosk to a
 * brand. Each has a Query that checks the building and, for purchases, the money, and an Execute
 * that makes the change. Execute repeats none of those checks and dereferences what Query found,
 * so it must run only after Query has allowed the action on the same state. The building is looked
 * up afresh in each call, from the caller's pointer or else the scene's instance.
 */
#include "market/app/MarketActions.h"

#include <string>

#include "core/core/Instance.h"
#include "engine/base/Runtime.h"
#include "market/app/PasarManagerApp.h"
#include "market/building/PasarBuilding.h"
#include "market/kios/Kios.h"
#include "market/kios/KiosInfo.h"
#include "market/ui/MarketPopups.h"
#include "state/actions/Actions.h"

using griya::state::ActionQuery;
using griya::state::Refusal;

namespace {
// Asks Has before Get, so a scene without a market gives null and Query can refuse.
PasarBuilding* BuildingOf(PasarBuilding* given) {
    if (given) return given;
    return Instance::Has<PasarBuilding>() ? Instance::Get<PasarBuilding>() : nullptr;
}
ActionQuery NoMarket() { return ActionQuery::Refuse(Refusal::Unavailable, std::string("no market")); }
// The app that names the cinema's record (its designer address BioskopRealID), or null.
const PasarManagerApp* AppOf(const PasarBuilding& b) {
    // The app linked to the building comes first; searching the runtime's objects covers a
    // building whose link is not set.
    if (const auto* app = b.App.get()) return app;
    return engine::Runtime::Current().FindObjectOfType<PasarManagerApp>(true);
}
}  // namespace

// ---------------------------------------------------------------- kiosk

int OpenKiosk::Price() const {
    // The price depends on how many kiosks are open now, so it changes after each opening.
    PasarBuilding* b = BuildingOf(building);
    return b ? PasarBuilding::KiosPrice(b->UnlockedKiosCount()) : -1;
}

ActionQuery OpenKiosk::Query() const {
    PasarBuilding* b = BuildingOf(building);
    if (!b) return NoMarket();
    // Checked before the money, so a kiosk that cannot be opened never leads to the top-up popup.
    if (!b->CanUnlockKios(Floor, Room))
        return ActionQuery::Refuse(Refusal::Unavailable, "kiosk " + std::to_string(Floor) + "," + std::to_string(Room) +
                                                             " is open already or not in the scene");
    // Floors count from 0 in the data and from 1 in the text: Floor 0 reads "lantai 1".
    return griya::state::CanPayMoney(
        Price(), griya::market::TopUpPopup("Gagal", "Gagal membuka kios baru di lantai " + std::to_string(Floor + 1) +
                                                        ". Uangmu tidak cukup!"));
}

void OpenKiosk::Execute() {
    // Pay first: Price counts the open kiosks, so unlocking before paying would charge for the
    // following kiosk instead of this one.
    griya::state::PayMoney(Price());
    BuildingOf(building)->UnlockKios(Floor, Room, true);
}

GRIYA_ACTION(OpenKiosk);

// ---------------------------------------------------------------- cinema

ActionQuery OpenCinema::Query() const {
    PasarBuilding* b = BuildingOf(building);
    if (!b) return NoMarket();
    const PasarManagerApp* app = AppOf(*b);
    if (!app) return ActionQuery::Refuse(Refusal::Unavailable, std::string("no market app"));
    const PasarSlotAddress at = app->BioskopRealID;
    // The cinema goes through the same check and unlock as a kiosk, at the address the app holds;
    // only its price is fixed.
    if (!b->CanUnlockKios(at.x, at.y))
        return ActionQuery::Refuse(Refusal::Unavailable,
                                   std::string("the cinema's floor is not opened or the cinema is open already"));
    return griya::state::CanPayMoney(
        PasarManagerApp::kBioskopPrice,
        griya::market::TopUpPopup("Gagal", "Gagal membuka area bioskop. Uangmu tidak cukup!"));
}

void OpenCinema::Execute() {
    PasarBuilding* b = BuildingOf(building);
    const PasarSlotAddress at = AppOf(*b)->BioskopRealID;
    griya::state::PayMoney(PasarManagerApp::kBioskopPrice);
    b->UnlockKios(at.x, at.y, true);
}

GRIYA_ACTION(OpenCinema);

// ---------------------------------------------------------------- letting a kiosk

ActionQuery RentOutKiosk::Query() const {
    PasarBuilding* b = BuildingOf(building);
    if (!b) return NoMarket();
    Kios* target = b->SceneKios(Floor, Room);
    if (!target || !target->Unlocked())
        return ActionQuery::Refuse(Refusal::Unavailable,
                                   "kiosk " + std::to_string(Floor) + "," + std::to_string(Room) + " is not open");
    // A brand given by pointer is used as it is, and the Brand key is then not looked up.
    if (!brand && !b->FindKiosInfo(Brand))
        return ActionQuery::Refuse(Refusal::Unavailable, "no brand \"" + Brand + "\"");
    return ActionQuery::Allowed();
}

void RentOutKiosk::Execute() {
    PasarBuilding* b = BuildingOf(building);
    Kios* target = b->SceneKios(Floor, Room);
    // The key lookup is dereferenced without a test, relying on Query having found the brand.
    target->AssignKiosInfo(brand ? *brand : *b->FindKiosInfo(Brand));
    target->AssignKiosRentData(Terms);
}

GRIYA_ACTION(RentOutKiosk);
