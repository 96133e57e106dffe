// The market building: a new game's market, the start-up money cap, interest, opening
// kiosks, and saved numbers the scene does not have.
#include <gtest/gtest.h>

#include "market/data/PasarData.h"
#include "tests/market/MarketFixture.h"

namespace griya::test {
namespace {

// Runs the market building inside a fixture whose optional callback edits the saved record or the
// balance before the market starts. The tests then open floors and kiosks, let them to brands or
// let time pass. They compare three things: what the building reports, what its record holds and
// how often it was saved. Floors and rooms are numbered from 0 in the calls and the record, while
// the scene's floor objects count from 1.
TEST(MarketBuilding, NewGameHasTwoFreeKiosksAndInterest54) {
    MarketFixture m;
    auto& b = *m.building;
    EXPECT_TRUE(m.K(0, 0).Unlocked());
    EXPECT_TRUE(m.K(0, 1).Unlocked());
    EXPECT_FALSE(m.K(0, 2).Unlocked());
    EXPECT_FALSE(m.K(0, 0).Occupied());
    // The open floor gives 50 and each of the two free kiosks gives 2.
    EXPECT_EQ(b.CurrentInterest, 54);
    EXPECT_FLOAT_EQ(b.CurrentInterest_01, 934.0f / 2141.0f);
    EXPECT_NEAR(b.CurrentInterest_01_Clamped, 0.043f, 0.0005f);
    EXPECT_TRUE(b.AbleToAssignNewKios());
    EXPECT_FALSE(b.HasAnyDirtyKios());
    EXPECT_FALSE(b.HasAnyKiosAssigned);
    EXPECT_TRUE(m.f.h.LogContains("Recalculating interest not implemented correctly yet"));
    // Only the first floor is shown; the roof sits on it.
    EXPECT_TRUE(m.pasarObject->transform().Find("Floor_1")->gameObject().activeSelf());
    EXPECT_FALSE(m.pasarObject->transform().Find("Floor_2")->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(m.pasarObject->transform().Find("Roof")->localPosition().y, b.FloorInfos[0].RoofYPosition);
}

TEST(MarketBuilding, MoneyIsCappedOnceTwoSecondsAfterTheFirstStart) {
    {
        // The balance is set before the start, so the cap meets it as money brought in by a saved
        // game.
        MarketFixture m([](PasarData&) { Money::Set(25000000); });
        EXPECT_TRUE(m.f.h.RunSeconds(1.9f));
        EXPECT_EQ(Money::Main().Balance(), 25000000) << "not before 2 s";
        // This brings the time to 2.1 s, just past the moment of the cap.
        EXPECT_TRUE(m.f.h.RunSeconds(0.2f));
        EXPECT_EQ(Money::Main().Balance(), 10000000);
        // The flag is kept in the record, so the cap also stays off after a reload, as the second
        // fixture below shows.
        EXPECT_EQ(m.data->MoneyNormalized, 1);
        Money::Set(25000000);
        EXPECT_TRUE(m.f.h.RunSeconds(3.0f));
        EXPECT_EQ(Money::Main().Balance(), 25000000) << "the cap runs once";
    }
    MarketFixture later([](PasarData& d) {
        // Stands for a record in which the cap has already run.
        d.MoneyNormalized = 1;
        Money::Set(25000000);
    });
    EXPECT_TRUE(later.f.h.RunSeconds(3.0f));
    EXPECT_EQ(Money::Main().Balance(), 25000000) << "a saved game that ran the cap keeps its money";
    EXPECT_EQ(later.data->MoneyNormalized, 1);
}

TEST(MarketBuilding, KiosPriceFollowsTheCurveInSinglePrecision) {
    struct Case {
        int opened;
        int price;
    } cases[] = {{0, 50000}, {1, 181601}, {2, 576606}, {3, 1235899}, {10, 13442177}, {38, 380000000}};
    // Prices are compared as whole numbers with no tolerance, so a change in the precision or
    // order of the calculation can show up here.
    for (const auto& c : cases) EXPECT_EQ(PasarBuilding::KiosPrice(c.opened), c.price) << c.opened << " opened";
    EXPECT_EQ(PasarBuilding::KiosPrice(50), 380000000) << "beyond the curve the price stays at its top";
}

TEST(MarketBuilding, OpeningAKiosSavesCountsAndRecomputes) {
    MarketFixture m;
    std::vector<std::string> events;
    // The event is shared by the whole program and this listener refers to a local list, so it has
    // to be removed before the test ends.
    Solvane::Data::GameEvent::OnEventAdded.Add([&](Solvane::Data::GameEventInfo& e) { events.push_back(e.Key); });
    m.building->UnlockKios(0, 5, true);
    EXPECT_TRUE(m.K(0, 5).Unlocked());
    EXPECT_EQ(m.saves, 1);
    // One more free kiosk adds 2: 50 + 3 * 2 = 56.
    EXPECT_EQ(m.building->CurrentInterest, 56);
    EXPECT_EQ(Solvane::Data::GameEvent::Get("UnlockKios"), 1);
    m.building->UnlockKios(0, 5, true);
    EXPECT_EQ(m.saves, 1) << "a second opening does nothing";
    EXPECT_EQ(Solvane::Data::GameEvent::Get("UnlockKios"), 1);
    EXPECT_EQ(m.data->Floors[0].Kios.size(), 3u);
    // Earlier kiosks still read their own entries after the list grew.
    m.K(0, 0).AssignKiosInfo(m.Brand("Brand_KopiSenja"));
    // Growing the list can move its entries in memory. A kiosk that held on to the old address of
    // its entry would write somewhere else, and the record would not show the brand.
    EXPECT_EQ(m.data->Floors[0].Kios[0].AssignedKiosKey, "Brand_KopiSenja");
    Solvane::Data::GameEvent::OnEventAdded.Clear();
}

TEST(MarketBuilding, RefusedOpeningsChangeNothing) {
    MarketFixture m;
    struct Case {
        const char* what;
        int floor, room;
    } cases[] = {{"floor beyond the scene", 7, 0}, {"floor not opened", 1, 0}, {"room beyond the floor", 0, 40},
                 {"already open", 0, 1}};
    for (const auto& c : cases) {
        // Each row breaks a different condition. The opening is then tried regardless of the
        // answer, because UnlockKios has to refuse by itself.
        EXPECT_FALSE(m.building->CanUnlockKios(c.floor, c.room)) << c.what;
        m.building->UnlockKios(c.floor, c.room, true);
    }
    EXPECT_EQ(m.saves, 0);
    EXPECT_EQ(m.data->Floors[0].Kios.size(), 2u);
}

TEST(MarketBuilding, SavedNumbersAndKeysTheSceneLacksAreSkippedAndKept) {
    MarketFixture m([](PasarData& d) {
        // The record gets three things the scene cannot match: an unknown brand in kiosk 0, a room
        // 99 and a floor 9. Each one is logged when the market loads.
        d.Floors[0].Kios[0].AssignedKiosKey = "Brand_Hilang";
        d.Floors[0].Kios.emplace_back(99);
        PasarFloorData ghost(9);
        ghost.Kios.emplace_back(0);
        d.Floors.push_back(ghost);
    });
    EXPECT_TRUE(m.f.h.LogContains("room 99 of floor 0 is not in the scene"));
    EXPECT_TRUE(m.f.h.LogContains("floor 9 is not in the scene"));
    EXPECT_TRUE(m.f.h.LogContains("brand \"Brand_Hilang\" is not in the brand table"));
    EXPECT_TRUE(m.K(0, 0).Unlocked());
    EXPECT_FALSE(m.K(0, 0).Occupied()) << "an unknown brand reads as none";
    // The floor gives 50 and the free kiosk 1 gives 2. Kiosk 0 with its unknown brand and room 99
    // add nothing.
    EXPECT_EQ(m.building->CurrentInterest, 50 + 2) << "only the kiosk the scene has and knows counts";
    m.building->Save();
    EXPECT_EQ(m.data->Floors.size(), 2u) << "kept in the record";
    EXPECT_EQ(m.data->Floors[0].Kios[0].AssignedKiosKey, "Brand_Hilang");
    // Room 99 was appended after the two kiosks of a new game, so it is still third in the list.
    EXPECT_EQ(m.data->Floors[0].Kios[2].RoomID, 99);
}

TEST(MarketBuilding, AssignedFlagFollowsARentEndAtOnce) {
    MarketFixture m;
    m.building->HourlySpeedWithoutClock = 2.5f;
    m.building->AssignKios(0, 0, m.Brand("Brand_KopiSenja"), true);
    EXPECT_TRUE(m.building->HasAnyKiosAssigned);
    // The let kiosk counts 16 in place of the 2 of a free one: 50 + 2 + 16 = 68.
    EXPECT_EQ(m.building->CurrentInterest, 50 + 2 + 16);
    m.K(0, 0).EndRent();
    EXPECT_FALSE(m.building->HasAnyKiosAssigned) << "the shoppers see the market closed at once";
    // The end of a rent leaves the kiosk dirty, so it is neither let nor ready for a new brand.
    EXPECT_TRUE(m.building->HasAnyDirtyKios());
    EXPECT_TRUE(m.building->AbleToAssignNewKios()) << "kiosk 1 is still free and clean";
    m.building->UnlockKios(0, 2, true);
    // Opening a kiosk recomputes the market's state, which must not bring the flag back while no
    // kiosk is let.
    EXPECT_FALSE(m.building->HasAnyKiosAssigned);
}

TEST(MarketBuilding, UnlockFloorAddsTheFloorAndRaisesTheRoof) {
    MarketFixture m;
    // Index 1 is the second floor: Floor_2 in the scene, FloorID 1 in the record and a count of 2.
    m.building->UnlockFloor(1, true);
    ASSERT_EQ(m.data->Floors.size(), 2u);
    EXPECT_EQ(m.data->Floors[1].FloorID, 1);
    EXPECT_EQ(m.data->Floors[1].WallpaperSkin, "Wallpaper_Pasar_Default");
    EXPECT_EQ(m.data->UnlockedFloors, 2);
    EXPECT_EQ(m.building->UnlockedFloor, 2);
    // The new floor adds 50 to the 54 of a new game, as it has no open kiosks yet.
    EXPECT_EQ(m.building->CurrentInterest, 104);
    EXPECT_TRUE(m.pasarObject->transform().Find("Floor_2")->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(m.pasarObject->transform().Find("Roof")->localPosition().y, m.building->FloorInfos[1].RoofYPosition);
    EXPECT_EQ(Solvane::Data::GameEvent::Get("UpgradePasarLantai"), 1);
    m.building->UnlockFloor(1, true);
    EXPECT_EQ(Solvane::Data::GameEvent::Get("UpgradePasarLantai"), 1) << "an opened floor is not added twice";
    // The app's own floor button only announces further floors.
    m.app->TryUpgradePasar();
    EXPECT_EQ(m.LastTitle(), "Versi Beta");
    EXPECT_EQ(m.LastText(), "Lantai 2 akan segera hadir di versi yang akan datang");
    // The button shows its message and leaves the record as it was.
    EXPECT_EQ(m.data->Floors.size(), 2u);
}

TEST(MarketBuilding, SavesTheRecordEverySecond) {
    MarketFixture m;
    // The extra 0.05 s keeps the third save clear of the end of the run.
    EXPECT_TRUE(m.f.h.RunSeconds(3.05f));
    EXPECT_GE(m.saves, 3);
    EXPECT_LE(m.saves, 5) << "one more for the money cap at 2 s";
}

}  // namespace
}  // namespace griya::test
