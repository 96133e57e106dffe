// One market frame with the shipped visitor-car content on a flat navmesh: 17 cars parked
// (their shoppers out), 3 driving in to the last free slots and 2 driving out to a far scene
// exit, with the spawn loop running. "car_ms" is the frame's update and task step (the cars'
// arrival tests, their drives and the spawner), "nav_ms" the navigation update beside it in
// the same frames.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/base/Frame.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/Instantiate.h"
#include "engine/content/PrefabLibrary.h"
#include "engine/nav/NavWorld.h"
#include "market/cars/CarManager.h"
#include "market/cars/ParkingSlot.h"
#include "market/cars/ParkirManager.h"
#include "market/cars/VehicleCar.h"
#include "market/data/PasarFloorData.h"
#include "market/parking/ParkingBuilding.h"
#include "market/shoppers/ShopperCar.h"
#include "tests/support/Harness.h"

using namespace griya::test;
using Clock = std::chrono::steady_clock;

namespace {

// A shopper that stays out: its car stays parked.
class BenchShopper : public engine::Behaviour, public IShopperOfCar {
public:
    template <class V>
    void Visit(V&) {}
    engine::Ref<IShopperCar> car;
    void SetMobilNpc(IShopperCar* c) override { car = engine::Ref<IShopperCar>(c); }
};
GRIYA_COMPONENT(BenchShopper);

void BM_CarsFrame(benchmark::State& state) {
    Harness h(21);
    engine::content::SetContentRoot(GRIYA_CONTENT_DIR);
    auto& rt = engine::Runtime::Current();
    Clock::time_point t0, t1, t2;
    rt.AddHook(engine::FramePhase::Input, [&] { t0 = Clock::now(); });
    rt.AddHook(engine::FramePhase::Animate, [&] { t1 = Clock::now(); });
    engine::NavWorld::Geometry ground;
    ground.AddBox(engine::Mat4(1.0f), engine::Vec3(0, -0.5f, 10), engine::Vec3(420, 1, 100), 1);
    engine::NavWorld::Current().BakeGeometry(ground);
    rt.AddHook(engine::FramePhase::Animate, [&] { t2 = Clock::now(); });

    auto& lib = engine::content::PrefabLibrary::Shared();
    std::string error;
    if (!lib.Find("BenchShopper"))
        lib.Add("BenchShopper", engine::data::Json::parse(R"({"name": "Shopper", "components": [{"type": "BenchShopper"}]})"),
                "BenchShopper.prefab.json", error);

    ParkingAreaData data;
    rt.BeginBatch();
    auto* areaObject = engine::NewGameObject("Parking");
    auto& area = areaObject->AddComponent<ParkingBuilding>();
    area.Init(&data);
    engine::GameObject* root = engine::content::Instantiate(engine::content::Prefab::Find("PasarCars"));
    auto* cars = root->GetComponent<CarManager>();
    auto* parkir = root->GetComponent<ParkirManager>();
    cars->SetEnabled(false);
    parkir->parkingBuilding = engine::Ref<ParkingBuilding>(&area);
    auto* tpl = cars->carTemplate->GetComponent<VehicleCar>();
    tpl->shopperTemplate = lib.Get("BenchShopper");
    tpl->reachLimitSeconds = 1000.0f;
    rt.EndBatch();
    h.Step(1);

    auto farExit = engine::NewGameObject("FarExit");
    farExit->transform().SetPosition({-205, 0, -18.5f});
    auto farSpawn = engine::NewGameObject("FarSpawn");
    farSpawn->transform().SetPosition({200, 0, -21.5f});

    std::vector<engine::Ref<VehicleCar>> parked, leaving;
    for (int i = 0; i < 19; ++i) {
        (i < 17 ? parked : leaving).emplace_back(cars->SpawnCar());
        h.RunSeconds(1.0f, 1.0f / 30.0f);
    }
    auto allParked = [&] {
        for (auto* list : {&parked, &leaving})
            for (auto& c : *list)
                if (!c || !c->isParking) return false;
        return true;
    };
    h.RunUntil(allParked, 20000, 1.0f / 30.0f);
    h.RunSeconds(1.5f, 1.0f / 30.0f);
    // Slow and far, so the moving cars are still on their way through the measured frames.
    for (auto& c : leaving) {
        c->posisiExitScene = engine::Ref<engine::Transform>(&farExit->transform());
        c->agent->speed = 4.0f;
        c->TaskKeluarParkiran();
    }
    h.RunUntil([&] { return !leaving[0]->isParking && !leaving[1]->isParking; }, 20000, 1.0f / 30.0f);
    cars->listPosisiSpawnMobil = {engine::Ref<engine::Transform>(&farSpawn->transform())};
    std::vector<engine::Ref<VehicleCar>> arriving;
    for (int i = 0; i < 3; ++i) {
        arriving.emplace_back(cars->SpawnCar());
        arriving.back()->agent->speed = 4.0f;
    }
    cars->SetEnabled(true);  // the spawn loop: it finds no slot
    h.Step(30);

    double carSec = 0, navSec = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        h.Step(1, 1.0f / 60.0f);
        carSec += std::chrono::duration<double>(t1 - t0).count();
        navSec += std::chrono::duration<double>(t2 - t1).count();
        ++frames;
    }
    int parkedNow = 0, moving = 0;
    for (auto* c : rt.FindObjectsOfType<VehicleCar>()) {
        if (c->isParking && !c->IsDrivingOut()) ++parkedNow;
        else ++moving;
    }
    state.counters["parked"] = parkedNow;
    state.counters["moving"] = moving;
    state.counters["car_ms"] = frames ? carSec * 1000.0 / static_cast<double>(frames) : 0.0;
    state.counters["nav_ms"] = frames ? navSec * 1000.0 / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_CarsFrame)->Unit(benchmark::kMillisecond)->Iterations(600)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
