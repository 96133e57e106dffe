/*
 * Keeps the list of parked cars, earns the fee when one leaves, and drives the tablet app that
 * shows and changes these figures. Init must attach the record before income can be stored;
 * without it the level counts as 0. The area raises events when cars or income change, and the app
 * redraws on them while it is enabled. The app's own changes run as player actions, which check
 * the state again before touching the record.
 */
#include "market/parking/ParkingBuilding.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "core/core/InGameCurrencyExtension.h"
#include "core/core/Instance.h"
#include "core/data/GameData.h"
#include "core/ui/MenuManager.h"
#include "engine/base/Log.h"
#include "engine/content/ComponentRegistry.h"
#include "market/building/PasarBuilding.h"
#include "market/parking/ParkingActions.h"
#include "market/parking/ParkingManagerApp.h"
#include "market/ui/MarketPopups.h"
#include "state/actions/Actions.h"

GRIYA_COMPONENT(ParkingBuilding);
GRIYA_COMPONENT(ParkingManagerApp);

// Widens to 64 bits before adding, so the sum cannot overflow before it is clamped: 2147483647 + 5
// stays 2147483647.
int ParkingBuilding::SaturatingAdd(int a, int b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void ParkingBuilding::Init(ParkingAreaData* data) {
    Data = data;
    RefreshBuildingLevel();
}

// Entry i of LevelObjects belongs to level i + 1. At level 2, Objects of entries 0 and 1 are
// shown, but SpecificLevelObjects of entry 1 alone. At level 0, or without a record, everything
// listed is hidden.
void ParkingBuilding::RefreshBuildingLevel() {
    const int level = Data ? Data->Level : 0;
    for (size_t i = 0; i < LevelObjects.size(); ++i) {
        for (auto& o : LevelObjects[i].Objects)
            if (auto* go = o.get()) go->SetActive(static_cast<int>(i) < level);
        for (auto& o : LevelObjects[i].SpecificLevelObjects)
            if (auto* go = o.get()) go->SetActive(level == static_cast<int>(i) + 1);
    }
}

// Refuses a car that is already listed, so one stay cannot be counted, or later paid for, twice.
void ParkingBuilding::Park(engine::GameObject* vehicle) {
    for (auto& v : ParkedVehicles)
        if (v.get() == vehicle) {
            engine::Log::Error("This vehicle already parked in this parking area " + (vehicle ? vehicle->name : std::string{}));
            return;
        }
    ParkedVehicles.emplace_back(vehicle);
    OnParkedVehicleChanged.Invoke();
}

// A car that is not in the list pays nothing and raises no event. For a listed car the entry goes
// before the event, so listeners already see the new count.
void ParkingBuilding::Unpark(engine::GameObject* vehicle) {
    auto it = std::find_if(ParkedVehicles.begin(), ParkedVehicles.end(), [vehicle](const auto& v) { return v.get() == vehicle; });
    if (it == ParkedVehicles.end()) {
        engine::Log::Error("This vehicle have not parked in this parking area yet " + (vehicle ? vehicle->name : std::string{}));
        return;
    }
    ParkedVehicles.erase(it);
    OnParkedVehicleChanged.Invoke();
    // The fee is the one in force when the car leaves, not the one when it parked.
    if (Data) Data->TotalUncollectedIncome = SaturatingAdd(Data->TotalUncollectedIncome, Data->PricePerVehicle);
    OnIncomeChanged.Invoke();
    Save();
}

void ParkingBuilding::Forget(engine::GameObject* vehicle) {
    const size_t before = ParkedVehicles.size();
    // Empty references are swept out along with the given car, so the size comparison below also
    // reports entries whose cars had already gone.
    std::erase_if(ParkedVehicles, [vehicle](const auto& v) { return !v || v.get() == vehicle; });
    if (ParkedVehicles.size() != before) OnParkedVehicleChanged.Invoke();
}

void ParkingBuilding::Upgrade() {
    if (!Data) return;
    // At the top level the clamp keeps 4, so calling this once too often changes nothing but still
    // saves. The price is taken by the UpgradeParking action, not here.
    Data->Level = std::clamp(Data->Level + 1, 0, kMaxLevel);
    RefreshBuildingLevel();
    Save();
}

// ---- the app ----

namespace {
void SetShown(const engine::Ref<engine::GameObject>& o, bool shown) {
    if (auto* go = o.get()) go->SetActive(shown);
}
}  // namespace

void ParkingManagerApp::Start() {
    // An area set on the app is kept; the market building's area only fills an empty reference.
    if (!ParkingArea.get() && Instance::Has<PasarBuilding>())
        if (auto* b = Instance::Get<PasarBuilding>()) ParkingArea = b->ParkingArea;
    // OnEnable does nothing while the area is unknown, so it is called again now that the area may
    // have been found. The listening_ flag keeps a second call from subscribing twice.
    OnEnable();
}

void ParkingManagerApp::OnEnable() {
    auto* area = ParkingArea.get();
    if (!area || listening_) return;
    incomeId_ = area->OnIncomeChanged.Add(this, [this] { RefreshUI(); });
    vehicleId_ = area->OnParkedVehicleChanged.Add(this, [this] { RefreshUI(); });
    listening_ = true;
}

// Both listener ids are valid only while listening_ is set. The flag is cleared even when the area
// is gone, so that the next enable can subscribe afresh.
void ParkingManagerApp::OnDisable() {
    if (auto* area = ParkingArea.get(); area && listening_) {
        area->OnIncomeChanged.Remove(incomeId_);
        area->OnParkedVehicleChanged.Remove(vehicleId_);
    }
    listening_ = false;
}

// from_chars takes a minus but no plus and skips no spaces, hence the step over a leading plus.
// The end check demands that the whole text was used: "+500" gives 500, while "500a", " 500" and a
// number beyond 32 bits give none.
std::optional<int> ParkingManagerApp::ParseFee(const std::string& text) {
    if (text.empty()) return std::nullopt;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (*first == '+') ++first;  // a leading plus reads like the number itself
    int value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc{} || end != last) return std::nullopt;
    return value;
}

// Redraws everything from the record, and leaves the panels as they are when there is no area or
// record. Level 0 shows the unlock panel; any higher level shows the main and income panels
// instead.
void ParkingManagerApp::RefreshUI() {
    auto* area = ParkingArea.get();
    if (!area || !area->Data) return;
    const auto& d = *area->Data;
    SetShown(MainPanel, d.Level > 0);
    SetShown(IncomePanel, d.Level > 0);
    SetShown(UnlockPanel, d.Level <= 0);
    // Written without notifying, so that a redraw does not come back as a fee typed by the player.
    if (auto* f = PriceField.get()) f->SetTextWithoutNotify(std::to_string(d.PricePerVehicle));
    if (auto* b = TakeIncomeButton.get()) b->interactable = d.TotalUncollectedIncome > 0;
    if (auto* b = UpgradeButton.get()) b->interactable = d.Level < ParkingBuilding::kMaxLevel;
    SetText(TotalIncomeText, std::to_string(d.TotalIncome));
    SetText(TotalUncollectedIncomeText, std::to_string(d.TotalUncollectedIncome));
    SetText(CurrentLevelText, std::to_string(d.Level));
    SetText(CurrentVehicleCountText, std::to_string(area->ParkedVehicles.size()));
}

void ParkingManagerApp::TakeAllIncome() {
    CollectParkingIncome collect;
    collect.area = ParkingArea.get();
    // The collect action does not raise OnIncomeChanged, so the new totals must be drawn here.
    if (griya::state::Run(collect)) RefreshUI();
}

void ParkingManagerApp::ChangeParkingPrice(const std::string& value) {
    auto fee = ParseFee(value);
    if (!fee) return;
    SetParkingFee set;
    set.Fee = *fee;
    set.area = ParkingArea.get();
    griya::state::Run(set);
}

// Asks first and pays only on confirmation. The level seen now is kept in the confirm handler and
// compared with the record's level then; both must match for the upgrade to run.
void ParkingManagerApp::TryUpgrade() {
    auto* area = ParkingArea.get();
    if (!area || !area->Data) return;
    const int level = area->Data->Level;
    if (level >= ParkingBuilding::kMaxLevel) return;
    Solvane::UI::PopupDef p =
        level <= 0
            ? griya::market::AskPopup(
                  "Lahan Parkir", "Buka lahan parkir dan dapatkan keuntungan tambahan dari pengunjung pasar?", "Buka")
            : griya::market::AskPopup("Tingkatkan",
                                      "Tingkatkan area parkir ke level " + std::to_string(level + 1) + " seharga " +
                                          std::to_string(ParkingBuilding::kUpgradePrice) + "?",
                                      "Tingkatkan");
    p.onCancel = [] {};
    p.onConfirm = [this, level] {
        UpgradeParking upgrade;
        upgrade.Level = level + 1;
        upgrade.area = ParkingArea.get();
        // A popup that went stale (the level changed meanwhile) does nothing.
        if (!upgrade.area || !upgrade.area->Data || upgrade.area->Data->Level != level) return;
        // Run succeeds only if the action was allowed, so the success message appears after the
        // record has risen. The captured level still holds the old value, which tells a first
        // opening from an upgrade.
        if (griya::state::Run(upgrade))
            Solvane::UI::MenuManager::Popup(griya::market::InfoPopup(
                "Berhasil", level <= 0 ? std::string("Berhasil membuka area parkir!")
                                       : "Berhasil meningkatkan area parkir ke level " +
                                             std::to_string(upgrade.area->Data->Level) + "!!"));
        RefreshUI();
    };
    Solvane::UI::MenuManager::Popup(p);
    RefreshUI();
}
