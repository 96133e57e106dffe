#pragma once
// A visitor car. Made active by the car spawner (its slot already reserved for it), it drives
// through the parking entry and the slot's approach point into its slot, parks (agent off,
// obstacle shown, listed in the parking area), and after 1 s lets its shopper out. When the
// shopper is back it drives out by the approach point to the parking exit, where the slot is
// freed and the fee is credited, then to the scene exit, and is destroyed.
// A point not reached within reachLimitSeconds of game time is taken as reached and the car
// is put there, so no car holds its slot for ever; a parked car whose shopper is gone (or
// never came) leaves by itself. Every drive ends with the car.
#include <optional>

#include "engine/base/Component.h"
#include "engine/base/GameObject.h"
#include "engine/base/Task.h"
#include "engine/base/Transform.h"
#include "engine/content/Prefab.h"
#include "engine/nav/NavMeshAgent.h"
#include "market/shoppers/ShopperCar.h"

class CarManager;
class ParkingBuilding;
class ParkingSlot;

class VehicleCar : public engine::Behaviour, public IShopperCar {
public:
    engine::Ref<engine::NavMeshAgent> agent;
    float jarakMinimDetectDestination = 1.0f;
    float reachLimitSeconds = 30.0f;
    engine::Ref<ParkingBuilding> parkingBuilding;
    engine::Ref<CarManager> carManager;
    engine::Ref<engine::Transform> posisiSpawnNpc;
    engine::content::Prefab shopperTemplate;
    engine::Ref<engine::Transform> parentSpawnNpcPengunjung;
    engine::Ref<engine::GameObject> navmeshObstacle;
    bool isDebugActive = false;
    template <class V>
    void Visit(V& v) {
        v("agent", agent);
        v("jarakMinimDetectDestination", jarakMinimDetectDestination);
        v("reachLimitSeconds", reachLimitSeconds);
        v("parkingBuilding", parkingBuilding);
        v("carManager", carManager);
        v("posisiSpawnNpc", posisiSpawnNpc);
        v("shopperTemplate", shopperTemplate);
        v("parentSpawnNpcPengunjung", parentSpawnNpcPengunjung);
        v("navmeshObstacle", navmeshObstacle);
        v("isDebugActive", isDebugActive);
    }

    // Set by the spawner.
    engine::Ref<ParkingSlot> currentParkingSlot;
    engine::Ref<engine::Transform> currentPosisiParkir;
    engine::Ref<engine::Transform> posisiPintuMasukParkir;
    engine::Ref<engine::Transform> posisiPintuKeluarParkir;
    engine::Ref<engine::Transform> posisiExitScene;

    std::optional<engine::CancellationTokenSource> ctsTaskMenujuParkirSlot;
    std::optional<engine::CancellationTokenSource> ctsTaskKeluarParkiran;
    bool isParking = false;
    bool isAgentMove = false;
    // The shopper let out (when it knows this car), and the last drives (for tests and tools).
    engine::Ref<engine::GameObject> shopper;
    engine::Task<bool> driveIn;
    engine::Task<bool> driveOut;
    // Points put at after the limit, since the car became active.
    int placedCount = 0;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    engine::Task<bool> TaskMenujuParkirSlot();
    // Starts the drive out; a second call while one is under way changes nothing.
    void TaskKeluarParkiran() override;
    engine::Transform* ShopperDoor() const override { return posisiSpawnNpc.get(); }
    void SetNpcDestionation(engine::Transform* target);
    bool HasReachedDestination();
    engine::GameObject* SpawnNpcPengunjung();
    void SetPosisiParkir(engine::Transform* posisiSlotParkir) { currentPosisiParkir = engine::Ref<engine::Transform>(posisiSlotParkir); }
    bool IsDrivingOut() const { return drivingOut_; }

private:
    engine::Task<bool> KeluarParkiran();
    // Drives to `point` and waits for the arrival, or puts the car there after the limit.
    engine::Task<bool> DriveTo(engine::Transform* point, engine::CancellationToken token);
    engine::Task<bool> WaitForShopper(engine::CancellationToken token);
    void PutAt(engine::Transform& point);
    void LeaveList();
    bool drivingOut_ = false;
};
