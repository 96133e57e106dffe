// Visitor cars in the gameplay scene, on its baked navmesh: cars come by the road, park in
// the market's lot, wait for their shopper, and every car that passes the parking exit adds
// exactly one fee to the uncollected income (the lot not built), never more than the allowed
// cars plus one at a time.
#include <gtest/gtest.h>

#include <set>

#include "engine/nav/NavWorld.h"
#include "world/player/FirstPersonController.h"
#include "world/probe/PlayerInteractionController.h"
#include "market/building/PasarBuilding.h"
#include "market/shoppers/NpcPengunjung.h"
#include "tests/market/cars/CarFixture.h"
#include "tests/state/storage/StorageFixture.h"

namespace griya::test {
namespace {

TEST(CarsInTheGame, IncomeIsCarsOutTimesTheFee) {
    GameScene g(/*firstGame=*/false);
    auto& rt = engine::Runtime::Current();
    ASSERT_TRUE(engine::NavWorld::Current().HasNavMesh());
    auto* cars = rt.FindObjectOfType<CarManager>();
    auto* parkir = rt.FindObjectOfType<ParkirManager>();
    ASSERT_TRUE(cars && parkir);
    ASSERT_NE(parkir->Area(), nullptr) << "the market's parking area";
    auto* data = Instance::Get<PasarData>();
    ASSERT_EQ(data->ParkingData.Level, 0);
    data->ParkingData.PricePerVehicle = 2500;
    const int income0 = data->ParkingData.TotalUncollectedIncome;
    cars->carTemplate->GetComponent<VehicleCar>()->shopperTemplate = FakeShopperTemplate(8);
    parkir->listSpawnRateCar[1] = {1, 3};  // busy, so the lot fills within the run

    std::set<uint64_t> out, seen;
    size_t most = 0;
    int mostOccupied = 0;
    int placed = 0;
    std::set<uint64_t> counted;
    // Coarse steps and no player: the scene's physics is not what is tested here.
    if (auto* player = rt.FindObjectOfType<FirstPersonController>()) player->gameObject().SetActive(false);
    for (auto* probe : rt.FindObjectsOfType<PlayerInteractionController>()) probe->SetEnabled(false);
    constexpr float dt = 0.1f;
    engine::Time::fixedDeltaTime = dt;
    const float seconds = 150.0f;
    for (int frame = 0; frame < static_cast<int>(seconds / dt); ++frame) {
        g.f.h.Step(1, dt);
        for (auto* car : rt.FindObjectsOfType<VehicleCar>()) {
            const uint64_t id = car->gameObject().GetInstanceID();
            seen.insert(id);
            if (car->IsDrivingOut() && !car->isParking) out.insert(id);
            if (!counted.count(id) && car->placedCount > 0) placed += car->placedCount, counted.insert(id);
        }
        most = std::max(most, cars->listCarDiScene.size());
        mostOccupied = std::max(mostOccupied, parkir->GetJumlahParkiranOccupied());
        ASSERT_EQ(data->ParkingData.TotalUncollectedIncome - income0, static_cast<int>(out.size()) * 2500)
            << "frame " << frame;
    }
    const int allowed = parkir->GetJumlahParkirTersediaDenganPersen();
    EXPECT_EQ(allowed, 16) << "83 % of 20 at 2,500";
    EXPECT_GE(out.size(), 10u) << seen.size() << " cars came";
    EXPECT_LE(static_cast<int>(most), allowed + 1);
    EXPECT_LE(mostOccupied, allowed + 1);
    EXPECT_GE(mostOccupied, allowed) << "the lot filled up";
    EXPECT_LE(placed, static_cast<int>(seen.size())) << "most points are reached by driving";
    RecordProperty("cars", static_cast<int>(seen.size()));
    RecordProperty("out", static_cast<int>(out.size()));
    RecordProperty("placed", placed);
}

// The scene's own shopper rides in: a parked car lets out a real shopper who knows his car,
// and once he is back (the market is closed, no kiosk being rented) the car drives out.
TEST(CarsInTheGame, ACarBringsItsShopperAndTakesHimHome) {
    GameScene g(/*firstGame=*/false);
    auto& rt = engine::Runtime::Current();
    auto* cars = rt.FindObjectOfType<CarManager>();
    auto* parkir = rt.FindObjectOfType<ParkirManager>();
    ASSERT_TRUE(cars && parkir);
    ASSERT_TRUE(cars->maxShoppers && cars->shoppersInScene) << "the walk-in spawner's cap holds cars back too";
    parkir->listSpawnRateCar[0] = {1, 2};
    parkir->listSpawnRateCar[1] = {1, 2};
    if (auto* player = rt.FindObjectOfType<FirstPersonController>()) player->gameObject().SetActive(false);
    for (auto* probe : rt.FindObjectsOfType<PlayerInteractionController>()) probe->SetEnabled(false);
    constexpr float dt = 0.1f;
    engine::Time::fixedDeltaTime = dt;
    engine::Ref<VehicleCar> brought;
    bool letOut = false, droveOut = false;
    for (int frame = 0; frame < 1800 && !droveOut; ++frame) {
        g.f.h.Step(1, dt);
        if (!brought)
            for (auto* car : rt.FindObjectsOfType<VehicleCar>())
                if (car->shopper)
                    if (auto* npc = car->shopper->GetComponent<NpcPengunjung>()) {
                        brought = car;
                        letOut = true;
                        EXPECT_EQ(npc->mobilNpc.get(), static_cast<IShopperCar*>(car)) << "the shopper knows his car";
                        break;
                    }
        if (brought && brought->IsDrivingOut()) droveOut = true;
    }
    ASSERT_TRUE(letOut) << "a car parked and let out a shopper from the scene's template";
    EXPECT_TRUE(droveOut) << "the car took its shopper home";
}

}  // namespace
}  // namespace griya::test
