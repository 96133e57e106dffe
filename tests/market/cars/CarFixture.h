#pragma once
// The market (MarketFixture) with the shipped visitor-car content (twenty slots in two rows,
// gates, road points, the car template) on a flat navmesh under the lot and the road. The
// spawn loop is held back (CarManager disabled) unless `loop` is set; cars are spawned by
// hand. FakeShopper stands in for the shopper a car lets out: it records the car it is handed
// and, given visitSeconds, walks back (tells the car to leave) and is gone after that long.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Runtime.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/PrefabLibrary.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavWorld.h"
#include "market/cars/CarManager.h"
#include "market/cars/ParkingSlot.h"
#include "market/cars/ParkirManager.h"
#include "market/cars/VehicleCar.h"
#include "market/cars/VehicleCarRandomSkin.h"
#include "market/shoppers/ShopperCar.h"
#include "tests/market/MarketFixture.h"

namespace griya::test {

class FakeShopper : public engine::Behaviour, public IShopperOfCar {
public:
    float visitSeconds = -1.0f;  // below 0: stays until told
    template <class V>
    void Visit(V& v) {
        v("visitSeconds", visitSeconds);
    }
    engine::Ref<IShopperCar> car;
    int told = 0;
    float visited = 0.0f;
    void SetMobilNpc(IShopperCar* c) override {
        car = engine::Ref<IShopperCar>(c);
        ++told;
    }
    void Update() override {
        if (visitSeconds < 0.0f || !car) return;
        visited += engine::Time::deltaTime;
        if (visited < visitSeconds) return;
        car->TaskKeluarParkiran();
        engine::Destroy(&gameObject());
        visitSeconds = -1.0f;
    }
};

// A shopper template: "FakeShopper_<seconds>" (seconds < 0: it never walks back by itself).
inline engine::content::Prefab FakeShopperTemplate(int seconds) {
    const std::string key = "FakeShopper_" + std::to_string(seconds);
    auto& lib = engine::content::PrefabLibrary::Shared();
    if (!lib.Find(key)) {
        auto doc = engine::data::Json::parse(R"({"name": "FakeShopper", "components": [{"type": "FakeShopper", "visitSeconds": )" +
                                             std::to_string(seconds) + "}]}");
        std::string error;
        EXPECT_TRUE(lib.Add(key, doc, key + ".prefab.json", error)) << error;
    }
    return lib.Get(key);
}

class CarFixture {
public:
    explicit CarFixture(bool loop = false, uint64_t seed = 1234) : m(nullptr, seed) {
        engine::NavWorld::Geometry ground;
        ground.AddBox(engine::Mat4(1.0f), engine::Vec3(80, -0.5f, 10), engine::Vec3(130, 1, 100), 1);
        EXPECT_TRUE(engine::NavWorld::Current().BakeGeometry(ground));
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        root = engine::content::Instantiate(engine::content::Prefab::Find("PasarCars"));
        EXPECT_NE(root, nullptr);
        cars = root ? root->GetComponent<CarManager>() : nullptr;
        parkir = root ? root->GetComponent<ParkirManager>() : nullptr;
        if (cars && !loop) cars->SetEnabled(false);
        if (auto* t = Template()) t->shopperTemplate = FakeShopperTemplate(-1);
        rt.EndBatch();
        area = m.building->ParkingArea.get();
        m.f.h.Step(1);
    }

    VehicleCar* Template() const {
        auto* go = cars ? cars->carTemplate.get() : nullptr;
        return go ? go->GetComponent<VehicleCar>() : nullptr;
    }
    ParkingSlot* Slot(const std::string& path) const {
        auto* t = root->transform().Find("Slots/" + path);
        return t ? t->gameObject().GetComponent<ParkingSlot>() : nullptr;
    }
    std::vector<ParkingSlot*> AllSlots() const {
        std::vector<ParkingSlot*> out;
        for (auto& g : parkir->parkingSlotLevel)
            for (auto& s : g.slots) out.push_back(s.get());
        return out;
    }
    FakeShopper* ShopperOf(VehicleCar* car) const {
        for (auto* s : engine::Runtime::Current().FindObjectsOfType<FakeShopper>())
            if (s->car.get() == car) return s;
        return nullptr;
    }
    void SetFee(int fee) { m.data->ParkingData.PricePerVehicle = fee; }
    int Uncollected() const { return m.data->ParkingData.TotalUncollectedIncome; }
    Harness& h() { return m.f.h; }

    MarketFixture m;
    engine::GameObject* root = nullptr;
    CarManager* cars = nullptr;
    ParkirManager* parkir = nullptr;
    ParkingBuilding* area = nullptr;
};

}  // namespace griya::test
