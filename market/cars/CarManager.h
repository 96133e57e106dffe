#pragma once
// Brings visitor cars to the market. Each pass of the spawn loop recomputes demand and the
// delay band from the fee, waits a whole number of seconds from spawnRate (x included, y
// excluded) and spawns a car when the shoppers are within the shopper cap, a slot is free,
// and the cars allowed are at least the occupied slots and the cars in the scene; so the lot
// holds at most one car more than allowed. Without demand (a fee of 10,000 or more) no car
// comes, not even to an empty lot. Cars also come while the lot is not built and while the
// market is closed. The loop ends with the spawner.
#include <functional>
#include <optional>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/GameObject.h"
#include "engine/base/Task.h"
#include "engine/base/Transform.h"

class ParkirManager;
class VehicleCar;

struct Vector2Int {
    int x = 0;
    int y = 0;
    template <class V>
    void Visit(V& v) {
        v("x", x);
        v("y", y);
    }
    friend bool operator==(const Vector2Int&, const Vector2Int&) = default;
};

class ManagerSpawnNpcPengunjung;

class CarManager : public engine::Behaviour {
public:
    Vector2Int spawnRate{2, 6};
    engine::Ref<ParkirManager> parkirManager;
    engine::Ref<engine::GameObject> carTemplate;  // inactive, its references set
    engine::Ref<engine::Transform> parentSpawn;
    std::vector<engine::Ref<engine::Transform>> listPosisiSpawnMobil;
    engine::Ref<engine::Transform> posisiPintuMasukParkir;
    engine::Ref<engine::Transform> posisiPintuKeluarParkir;
    engine::Ref<engine::Transform> posisiExitScene;
    // The walk-in shopper spawner whose cap also holds back cars (the scene's own when unset).
    engine::Ref<ManagerSpawnNpcPengunjung> managerSpawnNpcPengunjung;
    template <class V>
    void Visit(V& v) {
        v("spawnRate", spawnRate);
        v("parkirManager", parkirManager);
        v("carTemplate", carTemplate);
        v("parentSpawn", parentSpawn);
        v("listPosisiSpawnMobil", listPosisiSpawnMobil);
        v("posisiPintuMasukParkir", posisiPintuMasukParkir);
        v("posisiPintuKeluarParkir", posisiPintuKeluarParkir);
        v("posisiExitScene", posisiExitScene);
        v("managerSpawnNpcPengunjung", managerSpawnNpcPengunjung);
    }

    // The shopper spawner's cap and its count of shoppers present (walk-ins and those brought
    // by car). Start reads them from the shopper spawner when they are unset; with neither,
    // the shopper test passes.
    std::function<int()> maxShoppers;
    std::function<int()> shoppersInScene;

    std::vector<engine::Ref<engine::GameObject>> listCarDiScene;
    std::optional<engine::CancellationTokenSource> ctsTaskSpawnCar;
    // The pass now waiting (for tests and tools).
    engine::Task<bool> currentPass;

    void Start() override;

    // One pass; it starts the next one when it has not been cancelled.
    engine::Task<bool> TaskSpawnCar();
    // The new car, or null when no slot is free or the template is unusable.
    VehicleCar* SpawnCar();
    void AddCarToList(engine::GameObject* go);
    void RemoveCarFromList(engine::GameObject* go);
    // The spawn test of a pass (after the wait).
    bool MaySpawn() const;
};
