/*
 * Spawns visitor cars through a chain of timed passes, each starting the next. A pass has
 * ParkirManager refresh the demand and the delay range, waits, and then lets MaySpawn decide with
 * the state after the wait. SpawnCar picks a free slot, clones the template, wires the clone and
 * reserves the slot for it. Cars in listCarDiScene count against the allowance as well as occupied
 * slots.
 */
#include "market/cars/CarManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Runtime.h"
#include "engine/base/Random.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "market/cars/ParkirManager.h"
#include "market/cars/VehicleCar.h"
#include "market/parking/ParkingBuilding.h"
#include "market/shoppers/ManagerSpawnNpcPengunjung.h"

GRIYA_COMPONENT(CarManager);

void CarManager::Start() {
    listCarDiScene.clear();
    // Functions set beforehand win; if even one is set, neither is replaced.
    if (!maxShoppers && !shoppersInScene) {
        if (!managerSpawnNpcPengunjung) managerSpawnNpcPengunjung = ManagerSpawnNpcPengunjung::Instance();
        if (managerSpawnNpcPengunjung) {
            engine::Ref<ManagerSpawnNpcPengunjung> spawner = managerSpawnNpcPengunjung;
            // Capturing the Ref lets both functions notice a destroyed spawner. Each then returns
            // 0, and 0 < 0 is false, so the shopper test passes.
            maxShoppers = [spawner] { return spawner ? spawner->GetMaxNpcPersen() : 0; };
            shoppersInScene = [spawner] { return spawner ? static_cast<int>(spawner->listNpcInScene.size()) : 0; };
        }
    }
    currentPass = TaskSpawnCar();
}

engine::Task<bool> CarManager::TaskSpawnCar() {
    // The previous source is only let go, not cancelled: its pass has ended already. Each
    // pass also ends with the spawner.
    ctsTaskSpawnCar.emplace(engine::CancellationTokenSource::CreateLinkedTokenSource({destroyCancellationToken()}));
    const engine::CancellationToken token = ctsTaskSpawnCar->Token();
    // Has to precede the draw below, since the rate call may replace spawnRate.
    if (auto* p = parkirManager.get()) {
        p->CalculateJumlahSpawnBerdasarkanHargaParkir();
        p->CalculateRateSpawnBerdasarkanHargaParkir();
    }
    const int seconds = engine::Random::Range(spawnRate.x, spawnRate.y);
    co_await engine::Delay(std::max(seconds, 0) * 1000, token);
    if (MaySpawn()) SpawnCar();
    currentPass = TaskSpawnCar();
    co_return true;
}

bool CarManager::MaySpawn() const {
    const auto* p = parkirManager.get();
    if (!p) return false;
    // A count equal to the cap still passes.
    if (maxShoppers && shoppersInScene && maxShoppers() < shoppersInScene()) return false;
    if (!p->GetParkingSlotLevel()) return false;
    // No demand, no cars: at a fee of 10,000 or more an empty lot stays empty.
    if (p->persenKemungkinanParkir <= 0.0f) return false;
    const int allowed = p->GetJumlahParkirTersediaDenganPersen();
    // With 10 slots at 50 percent, 5 are allowed: a car may still come while 5 slots are taken,
    // but not at 6.
    return allowed >= p->GetJumlahParkiranOccupied() && allowed >= static_cast<int>(listCarDiScene.size());
}

VehicleCar* CarManager::SpawnCar() {
    auto* p = parkirManager.get();
    auto* tpl = carTemplate.get();
    if (!p || !tpl || listPosisiSpawnMobil.empty()) {
        engine::Log::Error("CarManager: no parking manager, car template or spawn point");
        return nullptr;
    }
    ParkingSlot* slot = p->GetParkingSlotLevel();
    if (!slot) return nullptr;
    const auto pick = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(listPosisiSpawnMobil.size())));
    engine::Transform* spawn = listPosisiSpawnMobil[pick].get();
    if (!spawn) {
        engine::Log::Error("CarManager: spawn point " + std::to_string(pick) + " is not set");
        return nullptr;
    }
    engine::GameObject* go = engine::content::Instantiate(*tpl, spawn->position(), spawn->rotation(), parentSpawn.get());
    VehicleCar* car = go ? go->GetComponent<VehicleCar>() : nullptr;
    if (!car) {
        engine::Log::Error("CarManager: the car template has no VehicleCar");
        // Without this the unusable clone would stay in the scene.
        if (go) engine::Destroy(go);
        return nullptr;
    }
    car->currentParkingSlot = engine::Ref<ParkingSlot>(slot);
    // SlotPosition is filled when the slot is enabled; until then the slot's own transform serves.
    car->currentPosisiParkir = slot->SlotPosition ? slot->SlotPosition : engine::Ref<engine::Transform>(&slot->transform());
    car->posisiPintuMasukParkir = posisiPintuMasukParkir;
    car->posisiPintuKeluarParkir = posisiPintuKeluarParkir;
    car->posisiExitScene = posisiExitScene;
    if (!car->carManager) car->carManager = engine::Ref<CarManager>(this);
    if (!car->parkingBuilding) car->parkingBuilding = engine::Ref<ParkingBuilding>(p->Area());
    // Activated only after its references are set, so the car's own start code can find them.
    go->SetActive(true);
    // Reserving last means that no early return above leaves a slot taken without a car.
    slot->ParkVehicle(go);
    return car;
}

void CarManager::AddCarToList(engine::GameObject* go) {
    if (!go) return;
    // A car listed twice would count twice in MaySpawn and hold back others.
    for (const auto& c : listCarDiScene)
        if (c.get() == go) return;
    listCarDiScene.emplace_back(go);
}

void CarManager::RemoveCarFromList(engine::GameObject* go) {
    // Also sweeps out entries whose car no longer exists.
    std::erase_if(listCarDiScene, [go](const auto& c) { return c.get() == go || !c; });
}
