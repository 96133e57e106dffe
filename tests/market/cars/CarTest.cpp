// Visitor cars: demand and delay bands from the fee, the spawn test at the limit, the drive
// in and out with its shopper, the reach limit, slots of cars that are gone, the bodies.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "tests/market/cars/CarFixture.h"

namespace griya::test {

// The shopper templates in CarFixture name their component by the string "FakeShopper", so the
// type has to be registered before one can be instantiated. This stands in a source file because
// more than one test includes the header.
GRIYA_COMPONENT(FakeShopper);

namespace {

using engine::Vec3;

// Distance on the ground plane. Height is left out, so a car that sits a little above or below a
// road point still counts as being there.
float Flat(Vec3 a, Vec3 b) { return glm::length(engine::Vec2(a.x - b.x, a.z - b.z)); }

// The expected percentages fall in a straight line from 100 at a fee of 1,000 to 0 at 10,000,
// rounded. Fee 2,000 gives 8,000 / 9,000 = 88.9, so 89; of 20 slots that is 17.8, cut to 17 cars.
TEST(CarDemand, FeeGivesDemandCarsAllowedAndDelayBand) {
    CarFixture c;
    ASSERT_TRUE(c.cars && c.parkir);
    ASSERT_EQ(c.parkir->GetJumlahCurrentMaxUnlockSlotParkiran(), 20) << "the shipped lot";
    ASSERT_EQ(c.parkir->listSpawnRateCar.size(), 9u);
    // A delay unlike the shipped ones, written before each case. If it is still there afterwards,
    // the fee had no band and the old delay was kept.
    const Vector2Int kept{77, 78};
    struct Case {
        const char* what;
        int fee;
        float percent;
        int allowed;
        int band;  // index into listSpawnRateCar, -1: kept
    } cases[] = {
        {"the default fee", 2000, 89, 17, 0},
        {"cheap parking", 1000, 100, 20, 0},
        {"the smallest fee", 1, 100, 20, 0},
        {"just above a band edge", 2001, 89, 17, 1},
        {"a band edge", 3000, 78, 15, 1},
        {"half demand", 5500, 50, 10, 4},
        {"a half rounds to even", 8875, 12, 2, 7},
        {"no demand", 10000, 0, 0, 8},
        {"above the top band", 10001, 0, 0, -1},
        {"the largest fee", INT_MAX, 0, 0, -1},
        {"free parking", 0, 100, 20, -1},
        {"a negative fee", -750, 100, 20, -1},
        {"the smallest number", INT_MIN, 100, 20, -1},
    };
    for (const auto& k : cases) {
        c.SetFee(k.fee);
        c.cars->spawnRate = kept;
        // This call comes first because it also stores the percentage that the number of allowed
        // cars is worked out from. The fee 8,875 gives exactly 12.5, which becomes 12 and not 13.
        EXPECT_EQ(c.parkir->CalculateJumlahSpawnBerdasarkanHargaParkir(), k.percent) << k.what;
        EXPECT_EQ(c.parkir->persenKemungkinanParkir, k.percent) << k.what;
        EXPECT_EQ(c.parkir->GetJumlahParkirTersediaDenganPersen(), k.allowed) << k.what;
        // Bands are closed at the top: 2,000 is still band 0, 2,001 to 3,000 is band 1, and 10,000
        // is the last, band 8. Fees of 0 or less and above 10,000 have none and must not index the
        // list.
        const Vector2Int want = k.band < 0 ? kept : c.parkir->listSpawnRateCar[static_cast<size_t>(k.band)];
        EXPECT_EQ(c.parkir->CalculateRateSpawnBerdasarkanHargaParkir(), want) << k.what;
        EXPECT_EQ(c.cars->spawnRate, want) << k.what;
    }

    c.SetFee(2000);
    c.parkir->CalculateJumlahSpawnBerdasarkanHargaParkir();
    // Locking the second group halves the lot: 89 % of 10 is 8.9, cut to 8. Once the first group
    // is full, the ten free slots behind the lock must not be offered.
    c.parkir->parkingSlotLevel[1].unlocked = false;
    EXPECT_EQ(c.parkir->GetJumlahCurrentMaxUnlockSlotParkiran(), 10);
    EXPECT_EQ(c.parkir->GetJumlahParkirTersediaDenganPersen(), 8) << "only unlocked groups count";
    // Any object will do as the occupant here, so the market's root fills all ten slots of the
    // first group.
    for (int i = 0; i < 10; ++i) c.parkir->parkingSlotLevel[0].slots[static_cast<size_t>(i)]->ParkVehicle(c.root);
    EXPECT_EQ(c.parkir->GetParkingSlotLevel(), nullptr) << "a locked group hands out nothing";
    EXPECT_EQ(c.parkir->GetJumlahParkiranOccupied(), 10);

    // Leaves bands 0 to 2 while the fee of 9,000 asks for band 7. The lookup must notice the short
    // list, log it and keep the old delay instead of reading past the end.
    c.parkir->listSpawnRateCar.resize(3);
    c.SetFee(9000);
    c.cars->spawnRate = kept;
    EXPECT_EQ(c.parkir->CalculateRateSpawnBerdasarkanHargaParkir(), kept) << "a missing band keeps the delay";
    EXPECT_TRUE(c.h().LogContains("ParkirManager: no spawn rate for fee band 7"));
}

// The limits are inclusive: a car may come while the occupied slots, the listed cars and the
// shoppers are each at or below their limit. At 17 allowed, 17 present still lets in an 18th, and
// 18 present does not.
TEST(CarSpawn, ACarComesAtAllowedOccupiedAndNoneAbove) {
    CarFixture c;
    auto slots = c.AllSlots();
    ASSERT_EQ(slots.size(), 20u);
    std::vector<engine::GameObject*> others;
    for (int i = 0; i < 20; ++i) others.push_back(engine::NewGameObject("Other_" + std::to_string(i)));
    int shoppers = 0, cap = 100;
    // Both functions capture by reference, so the table can change the cap and the number of
    // shoppers per case without setting them again.
    c.cars->maxShoppers = [&] { return cap; };
    c.cars->shoppersInScene = [&] { return shoppers; };
    struct Case {
        const char* what;
        int fee, occupied, listed, shoppers, cap;
        bool spawns;
    } cases[] = {
        {"an empty lot", 2000, 0, 0, 0, 100, true},
        {"one below the allowed", 2000, 16, 16, 0, 100, true},
        {"exactly the allowed (the 18th car)", 2000, 17, 17, 0, 100, true},
        {"one above the allowed", 2000, 18, 18, 0, 100, false},
        {"more cars in the scene than allowed", 2000, 10, 18, 0, 100, false},
        {"shoppers at the cap", 2000, 0, 0, 100, 100, true},
        {"shoppers above the cap", 2000, 0, 0, 101, 100, false},
        {"a cap of 0 with no shopper", 2000, 0, 0, 0, 0, true},
        {"no demand, empty lot", 10000, 0, 0, 0, 100, false},
        {"half demand at 10", 5500, 10, 10, 0, 100, true},
        {"half demand at 11", 5500, 11, 11, 0, 100, false},
        {"every slot taken", 1000, 20, 20, 0, 100, false},
    };
    for (const auto& k : cases) {
        // The slots are shared by all cases, so they are emptied first. Otherwise a case with few
        // cars would inherit the occupants of the one before.
        for (auto* s : slots) s->UnparkVehicle();
        for (int i = 0; i < k.occupied; ++i) slots[static_cast<size_t>(i)]->ParkVehicle(others[static_cast<size_t>(i)]);
        c.cars->listCarDiScene.clear();
        for (int i = 0; i < k.listed; ++i) c.cars->AddCarToList(others[static_cast<size_t>(i)]);
        c.cars->AddCarToList(others[0]);  // listed twice is listed once
        // With nothing to be listed, the extra add above has put one car in. Taking it out brings
        // the list back to 0 and tests removal as well.
        if (k.listed == 0) c.cars->RemoveCarFromList(others[0]);
        shoppers = k.shoppers;
        cap = k.cap;
        c.SetFee(k.fee);
        // The spawn test works from the stored percentage, so it is refreshed after the fee
        // changes. With no demand, 0 occupied would be within a limit of 0, yet no car may come;
        // and at 20 allowed, 20 occupied fails because no slot is free.
        c.parkir->CalculateJumlahSpawnBerdasarkanHargaParkir();
        EXPECT_EQ(static_cast<int>(c.cars->listCarDiScene.size()), k.listed) << k.what;
        EXPECT_EQ(c.cars->MaySpawn(), k.spawns) << k.what;
    }

    // A car spawned takes the first free slot of the groups in order, at once.
    for (auto* s : slots) s->UnparkVehicle();
    // Slot 0 is taken by another object, so the spawned car must get slot 1. The reservation is
    // checked before a frame has run: two cars spawned close together must not be given the same
    // slot.
    slots[0]->ParkVehicle(others[0]);
    c.cars->listCarDiScene.clear();
    VehicleCar* car = c.cars->SpawnCar();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->currentParkingSlot.get(), slots[1]);
    EXPECT_TRUE(slots[1]->IsOccupied);
    EXPECT_EQ(slots[1]->OccupyingVehicle.get(), &car->gameObject());
    EXPECT_EQ(car->currentPosisiParkir.get(), &slots[1]->transform());
    EXPECT_TRUE(car->gameObject().activeSelf());
    EXPECT_FALSE(c.cars->carTemplate->activeSelf()) << "the template stays inactive";
    // After a frame the car is in the list exactly once, even if both the spawner and the car
    // itself put it there.
    c.h().Step(1);
    ASSERT_EQ(c.cars->listCarDiScene.size(), 1u);
    EXPECT_EQ(c.cars->listCarDiScene[0].get(), &car->gameObject());

    // A slot whose car is destroyed on the way is free again.
    engine::Destroy(&car->gameObject());
    // The destruction needs a frame to take effect. After it, one slot is still occupied, the one
    // held by the other object, and slot 1 is the next on offer again.
    c.h().Step(1);
    EXPECT_TRUE(c.cars->listCarDiScene.empty());
    EXPECT_EQ(c.parkir->GetJumlahParkiranOccupied(), 1);
    EXPECT_EQ(c.parkir->GetParkingSlotLevel(), slots[1]);
    EXPECT_TRUE(c.area->ParkedVehicles.empty());
}

TEST(CarSpawn, TheLoopWaitsItsBandAndEndsWithTheSpawner) {
    CarFixture c(/*loop=*/true);
    // The upper end of a delay range is not drawn, so {3, 4} always means 3 s and the gap between
    // two cars can be measured.
    c.parkir->listSpawnRateCar[0] = {3, 4};  // exactly 3 s at the default fee
    c.cars->spawnRate = {3, 4};
    // The first pass began with the shipped band; the next ones follow the edited band.
    ASSERT_TRUE(c.h().RunUntilGameTime([&] { return !c.cars->listCarDiScene.empty(); }, 10.0f));
    // Timing starts at the first car, because the pass that brought it may have drawn its delay
    // before the edit. The gap to the second is the first one sure to follow {3, 4}.
    const double first = engine::Time::time;
    ASSERT_TRUE(c.h().RunUntilGameTime([&] { return c.cars->listCarDiScene.size() == 2; }, 10.0f));
    EXPECT_NEAR(engine::Time::time - first, 3.0, 0.05);

    c.SetFee(10000);
    // A little more than one delay of 3 s, so the pass already waiting can end and may still bring
    // its car. The count is taken after that.
    c.h().RunSeconds(3.1f);  // the pass under way tests the demand it began with
    const size_t before = c.cars->listCarDiScene.size();
    c.h().RunSeconds(12.0f);
    EXPECT_EQ(c.cars->listCarDiScene.size(), before) << "no new car without demand";
    c.SetFee(2000);  // the pass now waiting drew from the top band (22 to 40 s)
    // The waiting pass drew its delay while the fee was 10,000, and a lower fee does not shorten
    // it. The limit of 45 s therefore lies above the longest delay of that band.
    ASSERT_TRUE(c.h().RunUntilGameTime([&] { return c.cars->listCarDiScene.size() == before + 1; }, 45.0f, 0.05f))
        << "demand back";

    engine::Ref<CarManager> spawner(c.cars);
    // Copied before the spawner is destroyed, since c.cars must not be read afterwards. The handle
    // outlives its owner and can still tell that the pass was cancelled.
    auto pass = c.cars->currentPass;
    engine::Destroy(&c.cars->gameObject());
    c.h().Step(2);
    EXPECT_FALSE(spawner);
    EXPECT_TRUE(pass.IsCanceled()) << "the waiting pass ends with the spawner";
    // The cars go with the spawner too, so nothing of the loop or its cars is left running in the
    // scene.
    EXPECT_EQ(engine::Runtime::Current().FindObjectsOfType<VehicleCar>().size(), 0u);
}

TEST(CarDrive, InToTheSlotOutThroughTheExitPayingTheFee) {
    CarFixture c;
    ASSERT_EQ(c.m.data->ParkingData.Level, 0) << "the lot is not built";
    VehicleCar* car = c.cars->SpawnCar();
    ASSERT_NE(car, nullptr);
    engine::Ref<VehicleCar> alive(car);
    ParkingSlot* slot = c.Slot("Utara/Slot_U01");
    ASSERT_EQ(car->currentParkingSlot.get(), slot);
    auto* obstacle = car->navmeshObstacle.get();
    ASSERT_NE(obstacle, nullptr);
    EXPECT_FALSE(obstacle->activeSelf());

    // Entry, approach point, slot: the drive passes the entry first.
    bool passedEntry = false;
    // The condition does two jobs: it stops at isParking and, on the way there, remembers whether
    // the car came within 1.5 of the entry. Looking once at the end would miss this, as the car is
    // in its slot by then.
    ASSERT_TRUE(c.h().RunUntilGameTime(
        [&] {
            passedEntry = passedEntry || Flat(car->transform().position(), c.cars->posisiPintuMasukParkir->position()) < 1.5f;
            return car->isParking;
        },
        60.0f));
    EXPECT_TRUE(passedEntry);
    EXPECT_EQ(car->placedCount, 0) << "reached every point by driving";
    // Much tighter than the 1.5 allowed at road points: a parked car has to stand on its slot and
    // face the same way, not merely near it.
    EXPECT_LT(Flat(car->transform().position(), slot->transform().position()), 0.01f);
    EXPECT_NEAR(glm::dot(car->transform().forward(), slot->transform().forward()), 1.0f, 1e-4f);
    ASSERT_EQ(c.area->ParkedVehicles.size(), 1u);
    EXPECT_EQ(c.area->ParkedVehicles[0].get(), &car->gameObject());
    // A parked car swaps its agent for an obstacle: it stops steering and others go around it.
    // Driving out swaps them back, which is checked again further down.
    EXPECT_FALSE(car->agent->enabled());
    EXPECT_TRUE(obstacle->activeSelf());
    for (auto* o : obstacle->GetComponents<engine::NavMeshObstacle>()) EXPECT_TRUE(o->isInCrowd()) << "agents steer around it";
    EXPECT_TRUE(car->driveIn.IsCompleted() == false) << "the shopper is not out yet";
    EXPECT_EQ(c.Uncollected(), 0);

    // The two runs bracket the wait of 1 s: after 0.9 s there is no shopper yet, after 1.1 s there
    // is. Only then does the drive in count as completed.
    c.h().RunSeconds(0.9f);
    EXPECT_EQ(c.ShopperOf(car), nullptr) << "the shopper gets out after 1 s";
    c.h().RunSeconds(0.2f);
    FakeShopper* shopper = c.ShopperOf(car);
    ASSERT_NE(shopper, nullptr);
    EXPECT_EQ(shopper->told, 1);
    EXPECT_TRUE(car->driveIn.IsSucceeded());
    EXPECT_EQ(car->ShopperDoor(), car->posisiSpawnNpc.get());
    EXPECT_LT(glm::length(shopper->transform().position() - car->ShopperDoor()->position()), 0.01f);
    EXPECT_EQ(shopper->transform().parent(), car->parentSpawnNpcPengunjung.get());

    // The shopper was made with -1 seconds and does not walk back by itself, so the car must stand
    // still for as long as it is not told to leave.
    c.h().RunSeconds(20.0f);
    EXPECT_TRUE(car->isParking) << "waits for its shopper";

    // Called through the reference the shopper was handed, the same way FakeShopper does it on its
    // own return. The slot stays reserved during the drive, so no new car can be sent into it yet.
    shopper->car->TaskKeluarParkiran();
    EXPECT_FALSE(obstacle->activeSelf());
    EXPECT_TRUE(car->agent->enabled());
    EXPECT_TRUE(slot->IsOccupied) << "still reserved until the exit";
    c.h().Step(5);
    car->TaskKeluarParkiran();  // a second call while driving out changes nothing
    // isParking stays true until the parking exit and turns false there, together with freeing the
    // slot, removing the entry from the area and crediting the fee.
    ASSERT_TRUE(c.h().RunUntilGameTime([&] { return !car->isParking; }, 60.0f));
    EXPECT_LT(Flat(car->transform().position(), c.cars->posisiPintuKeluarParkir->position()), 1.5f) << "at the exit";
    EXPECT_FALSE(slot->IsOccupied);
    EXPECT_EQ(slot->OccupyingVehicle.get(), nullptr);
    EXPECT_TRUE(c.area->ParkedVehicles.empty());
    EXPECT_EQ(c.Uncollected(), 2000) << "the fee is credited at the parking exit, also at level 0";
    EXPECT_GE(c.m.saves, 1);
    ASSERT_TRUE(c.h().RunUntilGameTime([&] { return !alive; }, 60.0f)) << "gone after the scene exit";
    EXPECT_TRUE(c.cars->listCarDiScene.empty());
    // Still one fee after the car is gone: neither the second call to leave nor passing the scene
    // exit may add another 2,000.
    EXPECT_EQ(c.Uncollected(), 2000);
    EXPECT_FALSE(c.h().LogContains("have not parked")) << "driven out once";
    EXPECT_FALSE(c.h().LogContains("not reached"));
}

TEST(CarDrive, ACarThatCannotReachAPointIsPutThere) {
    CarFixture c;
    VehicleCar* car = c.cars->SpawnCar();
    ASSERT_NE(car, nullptr);
    engine::Ref<VehicleCar> alive(car);
    // With no speed the car reaches nothing, so each point runs into its limit of 30 s. Entry,
    // approach point and slot take 3 x 30 = 90 s, and the car is put at all three.
    car->agent->speed = 0.0f;  // stuck
    constexpr float dt = 0.05f;
    ASSERT_TRUE(c.h().RunUntilGameTime([&] { return car->isParking; }, 100.0f, dt));
    EXPECT_NEAR(engine::Time::time, 90.0, 1.0) << "three points of 30 s each";
    EXPECT_EQ(car->placedCount, 3);
    EXPECT_TRUE(c.h().LogContains("not reached in 30 s, put there"));
    EXPECT_EQ(c.area->ParkedVehicles.size(), 1u);
    c.h().RunSeconds(1.1f, dt);
    ASSERT_NE(c.ShopperOf(car), nullptr);
    car->TaskKeluarParkiran();
    // The way out has the same limit per point. Two limits plus a second cover the stretch up to
    // the freed slot, and one more plus a second the rest, so a stuck car cannot block the lot.
    ASSERT_TRUE(c.h().RunUntilGameTime([&] { return !car->currentParkingSlot->IsOccupied; }, 61.0f, dt)) << "no slot held for ever";
    EXPECT_EQ(c.Uncollected(), 2000);
    ASSERT_TRUE(c.h().RunUntilGameTime([&] { return !alive; }, 31.0f, dt));
}

TEST(CarDrive, AParkedCarWithoutItsShopperLeaves) {
    struct Case {
        const char* what;
        // -1 makes a shopper that stays until told, 0 or more one that returns after that time,
        // and -2 is known to this test alone: it stands for an empty template, so no shopper gets
        // out.
        int shopperSeconds;  // -2: no template
        bool destroyShopper;
    } cases[] = {
        {"its shopper is destroyed", -1, true},
        {"no shopper template", -2, false},
        {"the shopper walks back after 5 s", 5, false},
    };
    for (const auto& k : cases) {
        CarFixture c;
        // Set on the template before SpawnCar, because the car is made from it and has to carry
        // the shopper template from the start.
        c.Template()->shopperTemplate =
            k.shopperSeconds == -2 ? engine::content::Prefab() : FakeShopperTemplate(k.shopperSeconds);
        VehicleCar* car = c.cars->SpawnCar();
        ASSERT_NE(car, nullptr) << k.what;
        ASSERT_TRUE(c.h().RunUntilGameTime([&] { return car->isParking; }, 60.0f)) << k.what;
        // Goes past the 1 s after which the shopper gets out, so in the first case there is a
        // shopper to destroy and in the second the car has had its chance to notice that none
        // came.
        c.h().RunSeconds(1.1f);
        if (k.destroyShopper) {
            ASSERT_NE(c.ShopperOf(car), nullptr) << k.what;
            engine::Destroy(&c.ShopperOf(car)->gameObject());
        }
        // The fee is the sign that the car drove out by the usual way. It is credited at the
        // parking exit, before the scene exit, so the car can still be asked about its slot.
        ASSERT_TRUE(c.h().RunUntilGameTime([&] { return c.Uncollected() == 2000; }, 60.0f)) << k.what;
        EXPECT_FALSE(car->currentParkingSlot->IsOccupied) << k.what;
    }
}

TEST(CarDrive, DestroyedOnTheWayNothingOfItRuns) {
    CarFixture c;
    VehicleCar* car = c.cars->SpawnCar();
    ASSERT_NE(car, nullptr);
    c.h().RunSeconds(2.0f);
    // The handle is copied because it is read after the car is gone. Two seconds in, the car is
    // still on its way, so the drive has to end as cancelled.
    auto driveIn = car->driveIn;
    engine::Destroy(&car->gameObject());
    // Longer than the 30 s limit for a point. A drive that survived its car would by then have
    // moved on, parked a dead car or let out a shopper.
    c.h().RunSeconds(40.0f);
    EXPECT_TRUE(driveIn.IsCanceled());
    EXPECT_TRUE(c.area->ParkedVehicles.empty());
    EXPECT_EQ(c.parkir->GetJumlahParkiranOccupied(), 0);
    EXPECT_EQ(engine::Runtime::Current().FindObjectsOfType<FakeShopper>().size(), 0u);
}

TEST(CarDrive, DestroyedWhileParkedItsSlotAndEntryGoWithItAndItPaysNothing) {
    CarFixture c;
    VehicleCar* car = c.cars->SpawnCar();
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(c.h().RunUntilGameTime([&] { return car->isParking; }, 60.0f));
    ASSERT_EQ(c.area->ParkedVehicles.size(), 1u);
    ASSERT_EQ(c.parkir->GetJumlahParkiranOccupied(), 1);
    int changes = 0;
    // Subscribed after the car has parked, so arrival is not counted. The single change is the
    // removal, and listeners must hear it even though the car never drove out.
    c.area->OnParkedVehicleChanged.Add([&] { ++changes; });
    engine::Destroy(&car->gameObject());
    c.h().Step(2);
    EXPECT_TRUE(c.area->ParkedVehicles.empty()) << "no dead entry";
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(c.parkir->GetJumlahParkiranOccupied(), 0) << "the slot is free again";
    EXPECT_EQ(c.Uncollected(), 0) << "a car that did not drive out pays nothing";
}

TEST(CarBody, ARandomBodyOneFrameAfterStartAndItsVisualToggled) {
    CarFixture c;
    VehicleCar* car = c.cars->SpawnCar();
    ASSERT_NE(car, nullptr);
    auto* skin = car->GetComponent<VehicleCarRandomSkin>();
    ASSERT_TRUE(skin && skin->SkinParent);
    ASSERT_EQ(skin->carSkins.size(), 5u);
    auto* holder = skin->SkinParent.get();
    // A destroyed body stays under its parent until the end of the frame. Skipping those with a
    // pending destroy lets the count be 1 right after a change.
    auto liveChildren = [&] {
        std::vector<engine::GameObject*> out;
        for (auto* t : holder->children())
            if (!t->gameObject().IsDestroyPending()) out.push_back(&t->gameObject());
        return out;
    };
    ASSERT_EQ(liveChildren().size(), 1u);
    engine::GameObject* shownFirst = liveChildren()[0];
    c.h().Step(1);  // Start
    EXPECT_EQ(liveChildren()[0], shownFirst);
    c.h().Step(1);  // one frame after
    ASSERT_EQ(liveChildren().size(), 1u);
    // Compares the objects and not their names, since the random choice may well bring the same
    // body again. The replacement comes one frame after Start, so the first step must not show it
    // yet.
    EXPECT_NE(liveChildren()[0], shownFirst) << "the body was replaced";

    std::set<std::string> seen;
    for (int i = 0; i < 30; ++i) {
        auto* body = skin->ChangeSkin();
        ASSERT_NE(body, nullptr);
        seen.insert(body->name);
        // The step lets the replaced body go before the next draw, so that there is one body at a
        // time and they do not pile up under the holder.
        c.h().Step(1);
        EXPECT_EQ(liveChildren().size(), 1u);
    }
    EXPECT_EQ(seen.size(), 5u) << "every body comes";

    // One part is made inactive on purpose. The toggle has to reach its renderers too, or a part
    // shown later would be out of step with the rest; the searches pass true to include inactive
    // objects.
    auto* hidden = liveChildren()[0]->transform().GetChild(0);
    hidden->gameObject().SetActive(false);
    skin->ToggleVisual(false);
    for (auto* r : holder->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) EXPECT_FALSE(r->enabled());
    skin->ToggleVisual(true);
    for (auto* r : holder->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) EXPECT_TRUE(r->enabled());
}

}  // namespace
}  // namespace griya::test
