// Parking: building and upgrading from the app with its popups, fees of leaving cars, the fee
// field and the income limits.
#include <gtest/gtest.h>

#include <limits>

#include "store/menus/MarketMenu.h"
#include "tests/market/MarketFixture.h"

namespace griya::test {
namespace {

// Runs the parking app against the market's own parking area, with two stand-alone buttons
// attached so their enabled state can be read. Money takes two routes: upgrades go from a popup's
// confirm press to the wallet and the level, while fees gather in the uncollected income as cars
// leave and reach the wallet only when the income is taken. The tests share one car and read
// results from the saved parking data, the wallet and the last popup shown.
struct ParkingTest : ::testing::Test {
    ParkingTest() {
        area = m.building->ParkingArea.get();
        auto* go = engine::NewGameObject("Buttons");
        take = &go->AddComponent<engine::ui::Button>();
        upgrade = &engine::NewGameObject("Upgrade")->AddComponent<engine::ui::Button>();
        m.parkingApp->TakeIncomeButton = engine::Ref<engine::ui::Button>(take);
        m.parkingApp->UpgradeButton = engine::Ref<engine::ui::Button>(upgrade);
        car = engine::NewGameObject("Car");
    }
    // Adds one fee to the uncollected income. The car has to be parked first, because unparking
    // one that is not parked only logs a message.
    void CarLeaves() {
        area->Park(car);
        area->Unpark(car);
    }
    MarketFixture m;
    ParkingBuilding* area = nullptr;
    engine::ui::Button* take = nullptr;
    engine::ui::Button* upgrade = nullptr;
    engine::GameObject* car = nullptr;
};

TEST_F(ParkingTest, BuildAndUpgradeWithTheirPopups) {
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(m.parkingApp->ParkingArea.get(), area) << "the app finds the market's parking area";
    // One short of the 1000000 price, so the confirm press must fail and leave the level at 0.
    Money::Set(999999);
    m.parkingApp->TryUpgrade();
    EXPECT_EQ(m.LastTitle(), "Lahan Parkir");
    EXPECT_EQ(m.LastText(), "Buka lahan parkir dan dapatkan keuntungan tambahan dari pengunjung pasar?");
    EXPECT_EQ(m.Last()->confirmText, "Buka");
    EXPECT_EQ(m.Last()->cancelText, "Batal");
    EXPECT_TRUE(m.Press());
    EXPECT_EQ(m.LastTitle(), "Gagal");
    EXPECT_EQ(m.LastText(), "Gagal meningkatkan area parkir ke level 1. Uangmu tidak cukup!");
    EXPECT_EQ(m.Last()->confirmText, "Top-Up Yuk!");
    EXPECT_EQ(m.data->ParkingData.Level, 0);
    auto& store = engine::NewGameObject("Store")->AddComponent<MarketMenu>();
    EXPECT_TRUE(m.Press()) << "Top-Up Yuk! opens the store";
    EXPECT_TRUE(store.Active);
    EXPECT_EQ(store.CurrentPanelIdx, MarketMenu::kMoneyPanel);
    store.Close();

    Money::Set(2000000);
    // Asking changes nothing by itself; the level and the wallet move on the confirm press that
    // follows.
    m.parkingApp->TryUpgrade();
    EXPECT_TRUE(m.Press());
    EXPECT_EQ(m.LastTitle(), "Berhasil");
    EXPECT_EQ(m.LastText(), "Berhasil membuka area parkir!");
    EXPECT_EQ(m.data->ParkingData.Level, 1);
    EXPECT_EQ(Money::Main().Balance(), 1000000);
    EXPECT_TRUE(m.pasarObject->transform().Find("Parking/Level_1")->gameObject().activeSelf());
    EXPECT_FALSE(m.pasarObject->transform().Find("Parking/Level_2")->gameObject().activeSelf());
    // The interest is a stored value, so the 20 points for parking appear only once it is
    // recalculated.
    const int before = m.building->CurrentInterest;
    m.building->RecalculateInterest();
    EXPECT_EQ(m.building->CurrentInterest, before + 20) << "at the next recomputation";

    m.parkingApp->TryUpgrade();
    EXPECT_EQ(m.LastTitle(), "Tingkatkan");
    EXPECT_EQ(m.LastText(), "Tingkatkan area parkir ke level 2 seharga 1000000?");
    EXPECT_EQ(m.Last()->confirmText, "Tingkatkan");
    EXPECT_TRUE(m.Press());
    EXPECT_EQ(m.LastText(), "Berhasil meningkatkan area parkir ke level 2!!");
    EXPECT_EQ(m.Last()->confirmText, "Oke");
    EXPECT_EQ(Money::Main().Balance(), 0);

    // Writing the level directly bypasses the app, so the button needs a refresh to follow it.
    m.data->ParkingData.Level = 4;
    m.parkingApp->RefreshUI();
    EXPECT_FALSE(upgrade->interactable);
    // Without this, the last popup would still be the one from the level 2 upgrade.
    m.ClearShown();
    m.parkingApp->TryUpgrade();
    EXPECT_EQ(m.Last(), nullptr) << "no upgrade at the top level";
}

TEST_F(ParkingTest, FeesOfCarsBeforeTheBuildBecomeCollectable) {
    CarLeaves();
    CarLeaves();
    // Two departures at the starting fee of 2000 each.
    EXPECT_EQ(m.data->ParkingData.TotalUncollectedIncome, 4000) << "fees count while the area is not built";
    area->Park(car);
    area->Park(car);
    EXPECT_TRUE(m.f.h.LogContains("This vehicle already parked in this parking area"));
    area->Unpark(car);
    // The repeated park and unpark add nothing: one real departure takes 4000 to 6000.
    area->Unpark(car);
    EXPECT_TRUE(m.f.h.LogContains("This vehicle have not parked in this parking area yet"));
    EXPECT_EQ(m.data->ParkingData.TotalUncollectedIncome, 6000);
    // Exactly the build price, so the wallet is at 0 before the income is taken and then shows
    // that income alone.
    Money::Set(1000000);
    m.parkingApp->TryUpgrade();
    EXPECT_TRUE(m.Press());
    EXPECT_TRUE(take->interactable) << "collectable at once";
    m.parkingApp->TakeAllIncome();
    EXPECT_EQ(Money::Main().Balance(), 6000);
    EXPECT_EQ(m.data->ParkingData.TotalIncome, 6000);
    EXPECT_EQ(m.data->ParkingData.TotalUncollectedIncome, 0);
    EXPECT_FALSE(take->interactable);
}

TEST_F(ParkingTest, FeeTextIsReadWholeAndRangeChecked) {
    struct Case {
        const char* text;
        int fee;  // the fee after the edit
    } cases[] = {{"2500", 2500}, {"25x", 2500},       {" 300", 2500}, {"", 2500},  {"99999999999", 2500},
                 {"0", 0},       {"-750", -750},      {"+700", 700},  {"1e3", 700}, {"2147483647", 2147483647}};
    // The cases build on each other: refused text keeps the last accepted fee, so "25x" leaves
    // 2500 and "1e3" leaves the 700 set by "+700". Reordering them changes the expected values.
    for (const auto& c : cases) {
        m.parkingApp->ChangeParkingPrice(c.text);
        EXPECT_EQ(m.data->ParkingData.PricePerVehicle, c.fee) << '"' << c.text << '"';
    }
}

TEST_F(ParkingTest, IncomesStopAtTheLimits) {
    auto& d = m.data->ParkingData;
    // Room for 1000 more, while the car brings 2000; a plain int addition would overflow.
    d.TotalUncollectedIncome = std::numeric_limits<int>::max() - 1000;
    CarLeaves();
    EXPECT_EQ(d.TotalUncollectedIncome, std::numeric_limits<int>::max());
    // Only 5 below the limit, so the running total stops there while the wallet still receives the
    // full uncollected amount.
    d.TotalIncome = std::numeric_limits<int>::max() - 5;
    d.Level = 1;
    Money::Set(0);
    m.parkingApp->TakeAllIncome();
    EXPECT_EQ(d.TotalIncome, std::numeric_limits<int>::max());
    EXPECT_EQ(Money::Main().Balance(), std::numeric_limits<int>::max());
    d.PricePerVehicle = -2000;
    // The mirror case: 1000 above the minimum with a fee of -2000.
    d.TotalUncollectedIncome = std::numeric_limits<int>::min() + 1000;
    CarLeaves();
    EXPECT_EQ(d.TotalUncollectedIncome, std::numeric_limits<int>::min()) << "a negative fee is kept and also stops";
}

}  // namespace
}  // namespace griya::test
