/*
 * Binds the saved market record to the scene and keeps the two in step. Awake builds the brand
 * table, shows the opened floors and hands each recorded room's entry to its scene kiosk; Update
 * then saves on a timer. The unlock and assign methods that take floor and room numbers follow one
 * path: check the numbers, change the record, update the scene, save if asked, recompute interest.
 * Kiosks hold pointers into the record's lists, so code that makes a list grow must call
 * RebindKios before those pointers are used again.
 */
#include "market/building/PasarBuilding.h"

#include <algorithm>
#include <cmath>

#include "core/core/Instance.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"
#include "market/app/PasarManagerApp.h"
#include "market/parking/ParkingBuilding.h"
#include "market/skins/PasarSkinController.h"
#include "market/ui/MarketPopups.h"
#include "state/currency/Income.h"
#include "state/currency/Money.h"
#include "world/clock/DayNightSystem.h"

GRIYA_COMPONENT(PasarBuilding);

using griya::market::CountEvent;

// The curve starts flat and ends steep: 0 opened kiosks give 50,000, 19 give about 50.95 million
// (x = 0.5, eased = 0.134) and 38 give 380 million.
int PasarBuilding::KiosPrice(int openedKios) {
    float x = static_cast<float>(openedKios) / static_cast<float>(kMaxKios);
    // Past kMaxKios the price stays at its top value; without the upper bound the square root
    // below would get a negative argument.
    x = std::clamp(x, 0.0f, 1.0f);
    const float eased = 1.0f - std::sqrt(1.0f - x * x);
    return static_cast<int>(std::ceil(50000.0f + 379950000.0f * eased));
}

bool PasarBuilding::HasWorldClock() const {
    if (WorldHourlySpeed) return true;
    // Clock is mutable so that this const query can pick up a clock that did not exist yet in
    // Awake.
    if (!Clock.get()) Clock = engine::Ref<DayNightSystem>(DayNightSystem::Main());
    return Clock.get() != nullptr || HourlySpeedWithoutClock > 0.0f;
}

// Uses the same order of sources as HasWorldClock but does not look for the clock itself; it
// relies on Awake or HasWorldClock having fetched it.
float PasarBuilding::HourlySpeed() const {
    if (WorldHourlySpeed) return WorldHourlySpeed();
    if (auto* clock = Clock.get()) return clock->HourlySpeed();
    return HourlySpeedWithoutClock;
}

void PasarBuilding::Awake() {
    Clock = engine::Ref<DayNightSystem>(DayNightSystem::Main());
    Instance::Set(this);
    Data = Instance::Has<PasarData>() ? Instance::Get<PasarData>() : nullptr;
    if (!Data) {
        engine::Log::Warning("PasarBuilding: no market record is filed; the market stays empty");
        return;
    }
    for (const auto& ref : KiosReferences) {
        if (const KiosInfo* info = ref.get()) KiosRef[info->Key] = info;
        else engine::Log::Error("PasarBuilding: brand \"" + ref.key() + "\" is not defined");
    }
    // Extras are written after the content brands, so an extra with the same key replaces the
    // content brand.
    for (const KiosInfo* info : ExtraKiosReferences)
        if (info) KiosRef[info->Key] = info;
    // Must come before RefreshFloor, which reads this count to place the roof and switch floors
    // on.
    UnlockedFloor = Data->UnlockedFloors;
    RefreshFloor();
    for (auto& floor : FloorInfos)
        for (auto& k : floor.Kios)
            if (auto* kios = k.get()) kios->Rezar = this;
    for (auto& floor : Data->Floors) {
        if (auto* skins = SkinController.get()) skins->RefreshFloorSkins(floor.FloorID);
        if (floor.FloorID < 0 || floor.FloorID >= static_cast<int>(FloorInfos.size())) {
            engine::Log::Error("Market record: floor " + std::to_string(floor.FloorID) + " is not in the scene; skipped");
            continue;
        }
        for (auto& entry : floor.Kios) {
            Kios* kios = SceneKios(floor.FloorID, entry.RoomID);
            if (!kios) {
                engine::Log::Error("Market record: room " + std::to_string(entry.RoomID) + " of floor " +
                                   std::to_string(floor.FloorID) + " is not in the scene; skipped");
                continue;
            }
            if (!entry.AssignedKiosKey.empty()) FindKiosInfo(entry.AssignedKiosKey);  // reports an unknown key
            // The kiosk receives a pointer to the entry inside the record, not to the loop's own
            // copy, which is why both loops iterate by reference.
            kios->Unlock(&entry);
        }
    }
    // RefreshFloor made this check already, but before the kiosks were unlocked, so the flag has
    // to be worked out again here.
    UpdateKiosAssigned();
    if (auto* parking = ParkingArea.get()) {
        parking->Init(&Data->ParkingData);
        parking->OnNeedSave = [this] { Save(); };
    }
    // Runs last because the sum reads the parking data and asks the cinema kiosk whether it is
    // unlocked and occupied.
    RecalculateInterest();
}

void PasarBuilding::Start() {
    if (Data) StartCoroutine(MoneyCap());
}

// Caps the player's money once per record: MoneyNormalized is raised and saved along with it, so a
// later load of that record ends at the check after the wait.
engine::Routine PasarBuilding::MoneyCap() {
    co_yield engine::WaitSeconds(2.0f);
    if (!Data || Data->MoneyNormalized > 0) co_return;
    griya::state::CapMoney(kMoneyCap);
    ++Data->MoneyNormalized;
    Save();
}

void PasarBuilding::Update() {
    if (!Data) return;
    SaveTime += engine::Time::deltaTime;
    // The timer restarts from zero and drops the excess: at a SaveRate of 1 and frames of 0.4
    // seconds, the save comes at 1.2 seconds. A SaveRate of 0 saves every frame.
    if (SaveTime >= SaveRate) {
        Save();
        SaveTime = 0.0f;
    }
}

void PasarBuilding::Save() {
    if (Data) Data->Save();
}

// Tells whether the key was reported before and remembers it if not. Interest is recomputed often,
// and without this list one unknown brand would write an error line each time.
bool PasarBuilding::WarnedKey(const std::string& key) const {
    if (std::find(warnedKeys_.begin(), warnedKeys_.end(), key) != warnedKeys_.end()) return true;
    warnedKeys_.push_back(key);
    return false;
}

const KiosInfo* PasarBuilding::FindKiosInfo(const std::string& key) const {
    if (key.empty()) return nullptr;
    if (auto it = KiosRef.find(key); it != KiosRef.end()) return it->second;
    if (!WarnedKey(key)) engine::Log::Error("Market record: brand \"" + key + "\" is not in the brand table; skipped");
    return nullptr;
}

// Matches by FloorID, not by position, so the record's floors may stand in any order. The pointer
// leads into Data->Floors and must not be kept while that list grows.
PasarFloorData* PasarBuilding::FloorData(int floorIdx) const {
    if (!Data) return nullptr;
    for (auto& f : Data->Floors)
        if (f.FloorID == floorIdx) return &f;
    return nullptr;
}

int PasarBuilding::SceneKiosCount(int floorIdx) const {
    if (floorIdx < 0 || floorIdx >= static_cast<int>(FloorInfos.size())) return 0;
    return static_cast<int>(FloorInfos[static_cast<size_t>(floorIdx)].Kios.size());
}

Kios* PasarBuilding::SceneKios(int floorIdx, int roomIdx) const {
    // An invalid floor has a count of 0, so this one test rejects bad floors as well as bad rooms
    // before either list is indexed.
    if (roomIdx < 0 || roomIdx >= SceneKiosCount(floorIdx)) return nullptr;
    return FloorInfos[static_cast<size_t>(floorIdx)].Kios[static_cast<size_t>(roomIdx)].get();
}

int PasarBuilding::UnlockedKiosCount() const {
    int n = 0;
    for (const auto& floor : FloorInfos)
        for (const auto& k : floor.Kios)
            if (auto* kios = k.get(); kios && kios->Unlocked()) ++n;
    return n;
}

// Growing a list can move its entries in memory and leave the kiosks' Data pointers dangling.
// Kiosks not yet unlocked are passed over; they get their entry through Unlock.
void PasarBuilding::RebindKios() {
    if (!Data) return;
    for (auto& floor : Data->Floors)
        for (auto& entry : floor.Kios)
            if (Kios* kios = SceneKios(floor.FloorID, entry.RoomID); kios && kios->Unlocked()) kios->Data = &entry;
}

// Adds up floors, rooms, parking and cinema. Two floors, three opened rooms without a brand and
// parking level 1 give 100 + 6 + 20 = 126; a room with an unknown brand adds nothing.
void PasarBuilding::RecalculateInterest() {
    if (!Data) return;
    int interest = 50 * Data->UnlockedFloors;
    for (const auto& floor : Data->Floors)
        for (const auto& entry : floor.Kios) {
            if (!SceneKios(floor.FloorID, entry.RoomID)) continue;  // not in the scene: kept, not counted
            if (entry.AssignedKiosKey.empty()) interest += 2;
            else if (const KiosInfo* info = FindKiosInfo(entry.AssignedKiosKey)) interest += info->Interest;
        }
    interest += 20 * std::max(0, Data->ParkingData.Level);
    if (auto* b = BioskopKios.get(); b && b->Unlocked() && b->Occupied()) interest += 100;
    CurrentInterest = interest;
    // An interest of 1,261 gives 1 here and 0 gives about 0.411, which the next lines subtract and
    // rescale. For 126 the results are about 0.470 and then 0.10.
    CurrentInterest_01 = (static_cast<float>(CurrentInterest) + 880.0f) / 2141.0f;
    const float v = std::clamp(CurrentInterest_01 - 0.411f, 0.0f, 1.0f);
    CurrentInterest_01_Clamped = v / 0.589f;
    OnInterestChanged.Invoke(CurrentInterest);
    // A reminder for developers, not a fault: a warning keeps scene loads free of error lines.
    engine::Log::Warning("Recalculating interest not implemented correctly yet");
}

void PasarBuilding::RefreshFloor() {
    // UnlockedFloor is a count, not an index: 2 shows floors 0 and 1 and sets the roof by floor 1.
    // A count outside the scene's list leaves the scene as it is.
    if (UnlockedFloor <= 0 || UnlockedFloor > static_cast<int>(FloorInfos.size())) return;
    if (auto* roof = Roof.get()) {
        auto p = roof->localPosition();
        p.y = FloorInfos[static_cast<size_t>(UnlockedFloor - 1)].RoofYPosition;
        roof->SetLocalPosition(p);
    }
    for (size_t i = 0; i < FloorInfos.size(); ++i)
        for (auto& o : FloorInfos[i].Objects)
            if (auto* go = o.get()) go->SetActive(static_cast<int>(i) < UnlockedFloor);
    UpdateKiosAssigned();
}

// Asks the scene kiosks rather than the record, so it must run after they have been unlocked or
// assigned.
void PasarBuilding::UpdateKiosAssigned() {
    HasAnyKiosAssigned = false;
    for (const auto& floor : FloorInfos)
        for (const auto& k : floor.Kios)
            if (auto* kios = k.get(); kios && kios->Occupied()) HasAnyKiosAssigned = true;
}

// Does nothing for a floor already on record. Without saveData only the scene's count changes; the
// record, and with it the interest, stays the same.
void PasarBuilding::UnlockFloor(int floorIdx, bool saveData) {
    if (!Data || FloorData(floorIdx)) return;
    UnlockedFloor = floorIdx + 1;
    if (saveData) {
        Data->Floors.emplace_back(floorIdx);
        int highest = -1;
        for (const auto& f : Data->Floors) highest = std::max(highest, f.FloorID);
        // Counting from the highest FloorID keeps the total right when floors are opened out of
        // order: adding floor 1 beside a recorded floor 2 still gives 3.
        Data->UnlockedFloors = highest + 1;
        UnlockedFloor = Data->UnlockedFloors;
        RebindKios();
        Save();
    }
    if (auto* skins = SkinController.get()) skins->RefreshFloorSkins(floorIdx);
    RefreshFloor();
    RecalculateInterest();
    UpdateKiosAssigned();
    CountEvent("UpgradePasarLantai");
}

// An entry in the floor's list is what marks a room as opened, so a second unlock is refused, as
// is a room on a floor without a record.
bool PasarBuilding::CanUnlockKios(int floorIdx, int roomIdx) const {
    if (floorIdx < 0 || floorIdx >= static_cast<int>(FloorInfos.size())) return false;
    const PasarFloorData* floor = FloorData(floorIdx);
    if (!floor || roomIdx < 0 || roomIdx >= SceneKiosCount(floorIdx)) return false;
    for (const auto& k : floor->Kios)
        if (k.RoomID == roomIdx) return false;
    return true;
}

void PasarBuilding::UnlockKios(int floorIdx, int roomIdx, bool saveData) {
    engine::Log::Info("Unlocking Kios : " + std::to_string(floorIdx) + " , " + std::to_string(roomIdx));
    if (!CanUnlockKios(floorIdx, roomIdx)) return;
    PasarFloorData* floor = FloorData(floorIdx);
    floor->Kios.emplace_back(roomIdx);
    // The append above may have moved the older entries, so their kiosks are pointed at them again
    // before the new kiosk is bound to the last one.
    RebindKios();
    if (Kios* kios = SceneKios(floorIdx, roomIdx)) kios->Unlock(&floor->Kios.back());
    // The entry is in the record either way; without saveData it is merely left to the next timed
    // save.
    if (saveData) Save();
    RecalculateInterest();
    CountEvent("UnlockKios");
    UpdateKiosAssigned();
}

void PasarBuilding::AssignKios(int floorIdx, int roomIdx, const KiosInfo& kios, bool saveData) {
    if (floorIdx < 0 || floorIdx >= static_cast<int>(FloorInfos.size())) return;
    PasarFloorData* floor = FloorData(floorIdx);
    if (!floor || roomIdx < 0 || roomIdx >= SceneKiosCount(floorIdx)) return;
    PasarKiosData* entry = nullptr;
    for (auto& k : floor->Kios)
        if (k.RoomID == roomIdx) {
            entry = &k;
            break;
        }
    // Only an opened room can take a brand. A brand already there is overwritten.
    if (!entry) return;
    entry->AssignedKiosKey = kios.Key;
    if (Kios* scene = SceneKios(floorIdx, roomIdx)) scene->AssignKiosInfo(kios);
    if (saveData) Save();
    RecalculateInterest();
    UpdateKiosAssigned();
}

// Draws the sales tax at random from the brand's range, starts the remaining time at the full
// term, and leaves the placing to the app. If there is no app, onCompleted is not called.
void PasarBuilding::AssignKios(const KiosInfo& kios, int rentDay, int rentPrice, std::function<void()> onCompleted) {
    PasarKiosRentData rent;
    rent.SellTax = engine::Random::Range(kios.SellTax.x, kios.SellTax.y);
    rent.RentPrice = rentPrice;
    rent.TotalRentTime = rent.RemainingRentTime = static_cast<float>(rentDay);
    auto* app = App.get();
    if (!app) {
        engine::Log::Error("PasarBuilding: no market app to place the brand");
        return;
    }
    app->TryAssignKios(kios, rent, [this, onCompleted = std::move(onCompleted)](bool completed) {
        if (!completed) return;
        // The caller's callback runs before the save, so changes it makes to the record are
        // written too. A refused placement saves and counts nothing.
        if (onCompleted) onCompleted();
        Save();
        UpdateKiosAssigned();
        CountEvent("Accept_Rent");
    });
}

void PasarBuilding::AssignBioskop(const BioskopInfo& bioskop, int rentDay, int rentPrice) {
    AssignKios(bioskop, rentDay, rentPrice, nullptr);
}

// A room can take a renter when it is opened, has no brand and holds no trash. Walking the scene's
// rooms leaves out recorded rooms that the scene lacks.
bool PasarBuilding::AbleToAssignNewKios() const {
    for (int f = 0; f < static_cast<int>(FloorInfos.size()); ++f) {
        const PasarFloorData* floor = FloorData(f);
        if (!floor) continue;
        for (int r = 0; r < SceneKiosCount(f); ++r)
            for (const auto& k : floor->Kios)
                if (k.RoomID == r) {
                    if (k.AssignedKiosKey.empty() && k.Trashes.empty()) return true;
                    break;
                }
    }
    return false;
}

bool PasarBuilding::HasAnyDirtyKios() const {
    for (int f = 0; f < static_cast<int>(FloorInfos.size()); ++f) {
        const PasarFloorData* floor = FloorData(f);
        if (!floor) continue;
        for (int r = 0; r < SceneKiosCount(f); ++r)
            for (const auto& k : floor->Kios)
                if (k.RoomID == r) {
                    // Trash counts whether or not the room has a brand.
                    if (!k.Trashes.empty()) return true;
                    break;
                }
    }
    return false;
}
