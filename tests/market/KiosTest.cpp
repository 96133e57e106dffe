// Kiosks: the rent countdown and its payout, early ends, rubbish and cleaning, the sales cap
// and the sell tax.
#include <gtest/gtest.h>

#include "tests/market/MarketFixture.h"
#include "world/clock/DayNightSystem.h"

namespace griya::test {
namespace {

// A quarter second is exact in binary floating point, so adding up thousands of these steps brings
// no rounding error into the day counts below.
constexpr float kStep = 0.25f;  // game seconds per frame in the long runs

struct KiosTest : ::testing::Test {
    // The member m is built before this body runs, so the scene has already been made and stepped
    // once when the pace and the empty wallet are set. Starting from 0 lets the tests read the
    // balance directly as what the market earned.
    KiosTest() {
        // Real seconds per game hour: 24 * 2.5 = 60 seconds a day, so a 30-day rent lasts 1800
        // seconds.
        PasarBuilding::WorldHourlySpeed = [] { return 2.5f; };  // a 60 s game day
        Money::Set(0);
    }
    MarketFixture m;
};

TEST_F(KiosTest, ThirtyDayRentPaysOnceAfter1800Seconds) {
    m.Rent(0, 0, "Brand_KopiSenja", 30.0f, 3000000);
    int rentEnds = 0;
    m.building->OnKiosRentEnded.Add([&](Kios*) { ++rentEnds; });
    // Stops one second short of the 1800; the 2 seconds further down then cross the end, at 1801.
    EXPECT_TRUE(m.f.h.RunSeconds(1799.0f, kStep));
    EXPECT_EQ(Money::Main().Balance(), 0);
    EXPECT_TRUE(m.K(0, 0).Occupied());
    EXPECT_TRUE(m.f.h.RunSeconds(2.0f, kStep));
    EXPECT_EQ(Money::Main().Balance(), 3000000);
    EXPECT_EQ(rentEnds, 1);
    EXPECT_FALSE(m.K(0, 0).Occupied());
    EXPECT_TRUE(m.K(0, 0).Dirty());
    EXPECT_FALSE(m.data->Floors[0].Kios[0].Trashes.empty());
    EXPECT_EQ(m.data->Floors[0].Kios[0].RentData.RentPrice, 0) << "a fresh rent record";
    // The kiosk is empty but still dirty, and the marker stays hidden until the rubbish is gone.
    EXPECT_FALSE(m.K(0, 0).ForRentMarker()->activeSelf());
    EXPECT_TRUE(m.f.h.RunSeconds(100.0f, kStep));
    EXPECT_EQ(Money::Main().Balance(), 3000000) << "paid once";
}

TEST_F(KiosTest, RentCountsWithoutAWorldClockAtTheBuildingsOwnPace) {
    // With the hook empty the building falls back on HourlySpeedWithoutClock. At 2.5 one day again
    // takes 60 seconds, so 61 seconds finish the first rent.
    PasarBuilding::WorldHourlySpeed = nullptr;
    m.building->HourlySpeedWithoutClock = 2.5f;
    m.Rent(0, 0, "Brand_KopiSenja", 1.0f, 500000);
    EXPECT_TRUE(m.f.h.RunSeconds(61.0f, kStep));
    EXPECT_EQ(Money::Main().Balance(), 500000);
    // At the earlier pace the second rent would end within the 120 seconds and raise the balance
    // to 1000000; a pace of zero has to hold it instead.
    m.building->HourlySpeedWithoutClock = 0.0f;
    m.Rent(0, 1, "Brand_KopiSenja", 1.0f, 500000);
    EXPECT_TRUE(m.f.h.RunSeconds(120.0f, kStep));
    EXPECT_EQ(Money::Main().Balance(), 500000) << "no clock and no pace: the rent stands still";
}

TEST(KiosClock, RentCountsAtTheWorldClocksPacePausedOrNot) {
    MarketFixture m;
    auto& rt = engine::Runtime::Current();
    rt.BeginBatch();
    auto& clock = engine::NewGameObject("Clock")->AddComponent<DayNightSystem>();
    clock.OneDayDuration = 60.0f;
    rt.EndBatch();
    // One frame after the batch, so that the new clock is running before the building is asked
    // about it.
    m.f.h.Step(1);
    ASSERT_TRUE(m.building->HasWorldClock());
    EXPECT_FLOAT_EQ(m.building->HourlySpeed(), clock.HourlySpeed());
    clock.Active = false;  // a paused clock does not stop the market's rents
    Money::Set(0);
    m.Rent(0, 0, "Brand_KopiSenja", 1.0f, 400000);
    // One rent day is 24 hours of HourlySpeed seconds each; the extra second carries the count
    // past the end.
    EXPECT_TRUE(m.f.h.RunSeconds(24.0f * clock.HourlySpeed() + 1.0f, 0.25f));
    EXPECT_EQ(Money::Main().Balance(), 400000);
}

TEST_F(KiosTest, EarlyEndPaysNothingAndLeavesRubbishToClean) {
    m.Rent(0, 0, "Brand_KopiSenja", 30.0f, 3000000);
    // Letting the kiosk may save too, so the counter restarts here and counts the early end alone.
    m.saves = 0;
    m.K(0, 0).EndRent();
    EXPECT_EQ(Money::Main().Balance(), 0);
    EXPECT_GE(m.saves, 1);
    auto& kios = m.K(0, 0);
    ASSERT_FALSE(kios.Trashes.empty());
    // Taken once before cleaning, because the list itself shrinks with each piece.
    const size_t pieces = kios.Trashes.size();
    EXPECT_EQ(m.data->Floors[0].Kios[0].Trashes.size(), pieces);
    int dirtiness = 0;
    kios.OnDirtinessChanged.Add([&] { ++dirtiness; });
    for (size_t i = 0; i < pieces; ++i) {
        // Cleaning removes the piece, so the next one to clean is at the front each time; walking
        // by index would skip pieces.
        KiosTrash* piece = kios.Trashes.front().get();
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->InteractLabel(), "Bersihkan");
        // Checked before each piece, the last included: one remaining piece is enough to keep the
        // marker hidden.
        EXPECT_EQ(kios.ForRentMarker()->activeSelf(), false);
        piece->Interact();
        m.f.h.Step(1);
        EXPECT_EQ(m.data->Floors[0].Kios[0].Trashes.size(), pieces - i - 1);
    }
    EXPECT_EQ(dirtiness, static_cast<int>(pieces));
    EXPECT_FALSE(kios.Dirty());
    EXPECT_TRUE(kios.ForRentMarker()->activeSelf());
}

TEST_F(KiosTest, TheBuildingKnowsAtOnceWhetherAnyKioskIsLet) {
    // Sets the starting value by hand. From here on the flag has to follow each assignment and
    // rent end without another call to this method.
    m.building->UpdateKiosAssigned();
    ASSERT_FALSE(m.building->HasAnyKiosAssigned);
    // Only a brand is assigned, with no rent terms; that alone counts as let.
    m.K(0, 0).AssignKiosInfo(m.Brand("Brand_KopiSenja"));
    EXPECT_TRUE(m.building->HasAnyKiosAssigned) << "after an assignment";
    m.Rent(0, 1, "Brand_KopiSenja", 30.0f, 3000000);
    m.K(0, 0).EndRent();
    EXPECT_TRUE(m.building->HasAnyKiosAssigned) << "one kiosk is still let";
    m.K(0, 1).EndRent();
    EXPECT_FALSE(m.building->HasAnyKiosAssigned) << "after the last rent ended";
}

TEST_F(KiosTest, EleventhSaleOfAWindowIsRefused) {
    m.Rent(0, 0, "Brand_WarungMakanBuSari", 60.0f, 3000000, 10.0f);
    auto& kios = m.K(0, 0);
    ASSERT_EQ(kios.GetKiosInfo()->MaxCustomerPer30Min, 10);
    // Twelve tries against a cap of ten: the counter climbs to 10 and stays there, and each of the
    // two refused sales logs its line once.
    for (int i = 0; i < 12; ++i) {
        kios.Purchase();
        if (i < 10) {
            EXPECT_EQ(kios.CustomerPurchased, i + 1);
        }
    }
    EXPECT_EQ(kios.CustomerPurchased, 10);
    EXPECT_FALSE(kios.CustomerCanPurchase());
    EXPECT_EQ(m.f.h.LogCount("Cant complete another purchase at Warung Makan Bu Sari (1A), the kios has reached max customer "
                             "limit per 30 minute."),
              2u);
    const int64_t afterCap = Money::Main().Balance();
    // Takings vary with the brand's income range, so the wallet is compared with the tax kept in
    // the record instead of a fixed sum.
    EXPECT_EQ(afterCap, m.data->Floors[0].Kios[0].RentData.AccumulatedTax);
    // The window runs from the brand's arrival: 1800 s later the count starts again.
    EXPECT_TRUE(m.f.h.RunSeconds(1801.0f, kStep));
    // The rent was made 60 days long, 3600 seconds, so it is still running when the 1800-second
    // window turns over.
    EXPECT_TRUE(kios.CustomerCanPurchase());
}

TEST_F(KiosTest, SellTaxIsRoundedUpInSinglePrecision) {
    // 7.3% of 50001 is 3650.073 and becomes 3651; 12.5% of 100000 is exactly 12500 and must not
    // gain a unit; 5% of 1 is 0.05 and still earns 1.
    struct Case {
        float tax;
        int income;
        int earned;
    } cases[] = {{7.3f, 50001, 3651}, {12.5f, 100000, 12500}, {5.0f, 1, 1}};
    for (const auto& c : cases) {
        KiosInfo fixed;
        fixed.Key = "Fixed_" + std::to_string(c.income);
        fixed.Name = "Tetap";
        // The upper end is not drawn, so this range leaves one possible income and the tax can be
        // known in advance.
        fixed.IncomeRange = {c.income, c.income + 1};
        // The map keeps a pointer to this loop's local variable. The brand must leave the kiosk
        // and the map before the iteration ends, or the pointer would dangle.
        m.building->KiosRef[fixed.Key] = &fixed;
        Money::Set(0);
        m.K(0, 1).AssignKiosInfo(fixed);
        PasarKiosRentData rent;
        rent.TotalRentTime = rent.RemainingRentTime = 5;
        rent.SellTax = c.tax;
        m.K(0, 1).AssignKiosRentData(rent);
        // No tax can be -1, so a missing report shows up as a failure.
        int reported = -1;
        auto id = m.K(0, 1).OnAccumulatedTaxChanged.Add([&](int a) { reported = a; });
        m.K(0, 1).Purchase();
        // The handler refers to this iteration's local variable, so it must be gone before the
        // next one sells.
        m.K(0, 1).OnAccumulatedTaxChanged.Remove(id);
        EXPECT_EQ(Money::Main().Balance(), c.earned) << c.tax << "% of " << c.income;
        EXPECT_EQ(reported, c.earned);
        m.K(0, 1).RemoveKiosInfo();
        m.K(0, 1).RemoveKiosRentInfo();
        m.building->KiosRef.erase(fixed.Key);
    }
}

TEST(KiosRubbish, SavedPiecesWithoutATemplateAreKeptButNotShown) {
    MarketFixture m([](PasarData& d) {
        PasarKiosTrashData known, lost;
        known.TrashKey = "Trash_Type_2";
        known.LocalPosition = {0.5f, 0.0f, -0.25f};
        known.LocalRotation = {0.0f, 90.0f, 0.0f};
        lost.TrashKey = "Trash_Hilang";
        d.Floors[0].Kios[0].Trashes = {known, lost};
    });
    auto& kios = m.K(0, 0);
    ASSERT_EQ(kios.Trashes.size(), 1u);
    EXPECT_EQ(kios.Trashes[0]->Key, "Trash_Type_2");
    EXPECT_NEAR(kios.Trashes[0]->transform().localEulerAngles().y, 90.0f, 0.01f);
    // The piece with no template stays in the record, so loading the scene does not drop saved
    // data.
    EXPECT_EQ(m.data->Floors[0].Kios[0].Trashes.size(), 2u);
    EXPECT_FALSE(kios.ForRentMarker()->activeSelf());
    EXPECT_TRUE(m.building->HasAnyDirtyKios());
}

TEST_F(KiosTest, LockedKiosIgnoresRentAndSales) {
    auto& locked = m.K(0, 4);
    locked.EndRent();
    locked.Purchase();
    locked.RemoveKiosInfo();
    EXPECT_FALSE(locked.Unlocked());
    EXPECT_TRUE(locked.LockedLook()->activeSelf());
    // The fixture resets the counter after building the scene, so a save here could only come from
    // the three calls above.
    EXPECT_EQ(m.saves, 0);
}

}  // namespace
}  // namespace griya::test
