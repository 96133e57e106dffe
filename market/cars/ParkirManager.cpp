/*
 * Turns the parking fee into demand and spawn delay, and finds and counts the slots. CarManager
 * calls the two Calculate methods at the start of a pass; the stored percentage then limits how
 * many slots may fill.
 */
#include "market/cars/ParkirManager.h"

#include <algorithm>
#include <cmath>

#include "core/core/Instance.h"
#include "engine/base/Log.h"
#include "engine/content/ComponentRegistry.h"
#include "market/building/PasarBuilding.h"
#include "market/parking/ParkingBuilding.h"

GRIYA_COMPONENT(ParkirManager);

// Takes the first free slot in list order, so earlier groups fill first. Nothing is reserved here;
// that takes ParkVehicle.
ParkingSlot* ParkirManager::GetParkingSlotLevel() const {
    for (const auto& group : parkingSlotLevel) {
        if (!group.unlocked) continue;
        for (const auto& s : group.slots)
            if (auto* slot = s.get(); slot && !slot->Taken()) return slot;
    }
    return nullptr;
}

int ParkirManager::GetJumlahCurrentMaxUnlockSlotParkiran() const {
    int n = 0;
    for (const auto& group : parkingSlotLevel)
        if (group.unlocked)
            for (const auto& s : group.slots) n += s.get() ? 1 : 0;
    return n;
}

int ParkirManager::GetJumlahParkiranOccupied() const {
    int n = 0;
    for (const auto& group : parkingSlotLevel)
        if (group.unlocked)
            for (const auto& s : group.slots)
                if (auto* slot = s.get(); slot && slot->Taken()) ++n;
    return n;
}

int ParkirManager::GetJumlahParkirTersediaDenganPersen() const {
    if (persenKemungkinanParkir <= 0.0f) return 0;
    const float allowed = persenKemungkinanParkir / 100.0f * static_cast<float>(GetJumlahCurrentMaxUnlockSlotParkiran());
    // Rounds down: 7 slots at 50 percent allow 3 cars.
    return static_cast<int>(std::floor(allowed));
}

// Demand falls in a straight line from 100 at a fee of 1,000 or less to 0 at 10,000; 5,500 gives
// 50.
float ParkirManager::DemandPercent(int fee) {
    // In float throughout, so no fee overflows on the way.
    const float p = std::clamp((static_cast<float>(fee) - 10000.0f) / -9000.0f, 0.0f, 1.0f);
    return std::nearbyint(p * 100.0f);  // the default rounding mode: halves to the even neighbour
}

int ParkirManager::BandIndex(int fee) {
    if (fee <= 0 || fee > 10000) return -1;
    if (fee <= 2000) return 0;
    // Subtracting 1 first keeps each upper bound in its band: 3,000 gives 1 and 3,001 gives 2.
    return (fee - 1) / 1000 - 1;  // 2,001..3,000 -> 1, ..., 9,001..10,000 -> 8
}

float ParkirManager::CalculateJumlahSpawnBerdasarkanHargaParkir() {
    persenKemungkinanParkir = DemandPercent(GetParkingPrice());
    return persenKemungkinanParkir;
}

Vector2Int ParkirManager::CalculateRateSpawnBerdasarkanHargaParkir() {
    auto* cars = carManager.get();
    const int k = BandIndex(GetParkingPrice());
    // A fee outside the bands, or a band without a list entry, leaves the previous spawnRate in
    // force.
    if (k >= 0 && cars) {
        if (static_cast<size_t>(k) < listSpawnRateCar.size()) cars->spawnRate = listSpawnRateCar[static_cast<size_t>(k)];
        else engine::Log::Error("ParkirManager: no spawn rate for fee band " + std::to_string(k));
    }
    return cars ? cars->spawnRate : Vector2Int{};
}

// The reference set on this component wins over the building's parking area.
ParkingBuilding* ParkirManager::Area() const {
    if (auto* area = parkingBuilding.get()) return area;
    if (!Instance::Has<PasarBuilding>()) return nullptr;
    auto* b = Instance::Get<PasarBuilding>();
    return b ? b->ParkingArea.get() : nullptr;
}

int ParkirManager::GetParkingPrice() const {
    auto* area = Area();
    // Without an area the fee counts as 0, which means full demand and an unchanged spawn rate.
    return area ? area->GetPricePerVehicle() : 0;
}
