#pragma once
// Turns the parking fee into car demand and hands out parking slots. Demand is
// (fee - 10,000) / -9,000 clamped to 0..1, as a whole percentage (halves to even): 100 at a
// fee of 1,000 or less, 89 at 2,000, 50 at 5,500, 0 from 10,000. The cars allowed are that
// share of the slots in unlocked groups, rounded down. The fee also picks the car spawner's
// delay band: entry k of listSpawnRateCar for a fee in (1,000 (k + 1), 1,000 (k + 2)]
// (k = 0 from 1 up to 2,000); a fee of 0 or less, or above 10,000, leaves the band as it is.
// A slot whose car is gone (destroyed before it drove out) counts as free again.
#include <vector>

#include "engine/base/Component.h"
#include "market/cars/CarManager.h"
#include "market/cars/ParkingSlot.h"

class ParkingBuilding;

class ParkirManager : public engine::Behaviour {
public:
    static constexpr int kBandCount = 9;

    std::vector<ParkingSlots> parkingSlotLevel;  // in order of preference
    float persenKemungkinanParkir = 50.0f;
    engine::Ref<CarManager> carManager;
    engine::Ref<ParkingBuilding> parkingBuilding;
    std::vector<Vector2Int> listSpawnRateCar;  // one delay band per fee band
    template <class V>
    void Visit(V& v) {
        v("parkingSlotLevel", parkingSlotLevel);
        v("persenKemungkinanParkir", persenKemungkinanParkir);
        v("carManager", carManager);
        v("parkingBuilding", parkingBuilding);
        v("listSpawnRateCar", listSpawnRateCar);
    }

    // The first free slot of the unlocked groups, in list order; null when all are taken.
    ParkingSlot* GetParkingSlotLevel() const;
    int GetJumlahCurrentMaxUnlockSlotParkiran() const;
    int GetJumlahParkiranOccupied() const;
    int GetJumlahParkirTersediaDenganPersen() const;
    float CalculateJumlahSpawnBerdasarkanHargaParkir();
    Vector2Int CalculateRateSpawnBerdasarkanHargaParkir();
    int GetParkingPrice() const;
    // The parking area: the field, else the market building's.
    ParkingBuilding* Area() const;

    // The demand percentage for a fee, and the band index for a fee (-1: keep the band).
    static float DemandPercent(int fee);
    static int BandIndex(int fee);
};
