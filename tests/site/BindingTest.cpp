// The site manager at scene start: the saved site applied before anything is listened to
// (binding saves nothing unless it repaired the record), rooms numbered and found by
// address, a restart that gives every plot, room, piece of furniture and skin back, the
// record checks, plot purchase (test first, pay once, save once), building on a full plot,
// keeper hiring, and the leak timer's choice.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/missions/MissionManager.h"
#include "site/kavling/KavlingDataRepair.h"
#include "site/kost/IWaterPump.h"
#include "site/kost/KamarKostFurnitureController.h"
#include "site/kost/KamarKostSkinController.h"
#include "state/data/GameEvent.h"
#include "state/items/ItemReference.h"
#include "state/startup/StartupHooks.h"
#include "tests/site/SiteFixture.h"

namespace griya::test {
namespace {

// Gives null when the key's definition is of another kind, because the pointer cast fails.
const FurnitureItem* Furniture(const std::string& key) {
    return dynamic_cast<const FurnitureItem*>(FindItemDefinition(key));
}

// Reads the child's own switch, not whether its parents are active. In a room, child 0 is on when
// the room is unlocked and child 1 when it is locked.
bool Shown(engine::Transform& t, int child) { return t.GetChild(child)->gameObject().activeSelf(); }

TEST(KavlingBinding, NewGameOpensRoomA1AndSavesNothing) {
    SiteGame g;
    KavlingManager& m = g.BuildSite();
    EXPECT_EQ(g.siteSaves, 0) << "applying the saved state saves nothing";
    ASSERT_EQ(m.Kavlings.size(), 3u);
    Kavling& a = *m.Kavlings[0];
    Kavling& b = *m.Kavlings[1];
    EXPECT_EQ(a.UnlockedCount, 1);
    EXPECT_TRUE(a.Unlocked());
    EXPECT_EQ(b.UnlockedCount, 0);
    EXPECT_TRUE(b.LockedObject->activeSelf());
    EXPECT_FALSE(b.UnlockedObject->activeSelf());
    KamarKost& a1 = g.Room("A1");
    KamarKost& a2 = g.Room("a2");
    EXPECT_TRUE(a1.Unlocked);
    EXPECT_TRUE(Shown(a1.transform(), 0));
    EXPECT_FALSE(Shown(a1.transform(), 1));
    EXPECT_FALSE(a2.Unlocked);
    EXPECT_FALSE(Shown(a2.transform(), 0));
    EXPECT_TRUE(Shown(a2.transform(), 1));
    // Rooms are linked in address order: A2 points back to A1, A1 has nothing before it, and C8,
    // the last room, has nothing after it.
    EXPECT_EQ(a2.PreviousKost.get(), &a1);
    EXPECT_EQ(a1.PreviousKost.get(), nullptr);
    EXPECT_EQ(a1.Address, "A1");
    EXPECT_EQ(a1.NomorKostText->text, "A1");
    // Lookup ignores case. Two failed lookups would compare equal as well, so the next line reads
    // the address through the pointer.
    EXPECT_EQ(m.GetKost("b3"), m.GetKost("B3"));
    EXPECT_EQ(m.GetKost("B3")->Address, "B3");
    EXPECT_EQ(m.GetKost("C8")->NextKost.get(), nullptr);
    EXPECT_EQ(a1.FurnitureController->FurnitureInfo.Bed, FindItemDefinition("Bed_Default"));
    EXPECT_EQ(a1.SkinController->CurrentWallpaperSkin, FindItemDefinition("Wallpaper_Default"));
    // A valid address is one plot letter and a number from 1 to 8, with nothing around it. The
    // list tries a missing part, numbers just outside the range, an unknown plot, a sign, trailing
    // text and swapped order; each gives null.
    for (const char* bad : {"", "A", "A0", "A9", "D1", "Ax", "A-1", "A1x", "1A"}) {
        EXPECT_EQ(m.GetKost(bad), nullptr) << bad;
    }
    EXPECT_TRUE(g.f.h.LogContains("GetKost: no room \"A9\""));
    EXPECT_EQ(m.BuiltRoomCount(), 1);
}

TEST(KavlingBinding, ARestartGivesBackPlotsRoomsFurnitureSkinsAndLevels) {
    // Declared outside the block because the first game must be gone before the second is built.
    // Only these stored texts pass between the two runs.
    std::map<std::string, std::string> saved;
    {
        SiteGame g;
        KavlingManager& m = g.BuildSite();
        KamarKost& a1 = g.Room("A1");
        a1.ChangeFurniture(Furniture("Bed_Kayu"));
        a1.ChangeFurniture(Furniture("TV_Tabung"));
        EXPECT_EQ(g.siteSaves, 2) << "one save per fitted piece";
        // Trying on the wallpaper and then SaveChanges add one save together, taking the count
        // from 2 to 3.
        a1.SkinController->ChangeWallpaperSkin(dynamic_cast<const WallpaperItem*>(FindItemDefinition("Wallpaper_Bunga")));
        a1.SkinController->SaveChanges();
        EXPECT_EQ(g.siteSaves, 3);
        // Takes the room from level 1 to 2, which the second run must read back.
        a1.Upgrade();
        EXPECT_EQ(g.siteSaves, 4);
        Kavling& a = *m.Kavlings[0];
        // Builds A2 and A3, so the plot comes back with three rooms and A4 still locked.
        ASSERT_TRUE(a.UnlockNewRoom());
        ASSERT_TRUE(a.UnlockNewRoom());
        g.Room("A3").ChangeFurniture(Furniture("Desk_Lipat"));
        // Adding records can move the earlier ones in memory. A room that kept its old pointer
        // would read stale data, so A1's record is read again after the list has grown.
        EXPECT_EQ(g.Room("A1").Data->Furnitures.TV, "TV_Tabung") << "records follow the grown room list";
        g.SetMoney(4000000);
        // Plot C is bought while B is still unbought: the purchase does not demand plot order, and
        // the second run must show B empty and C with one room.
        ASSERT_EQ(m.ExecuteUnlockKavling(m.Kavlings[2].get()), KavlingManager::UnlockRefusal::None);
        saved = g.Saved();
    }
    SiteGame g(saved);
    KavlingManager& m = g.BuildSite();
    // Putting a sound record back on the scene must not write it again.
    EXPECT_EQ(g.siteSaves, 0);
    EXPECT_EQ(m.Kavlings[0]->UnlockedCount, 3);
    EXPECT_EQ(m.Kavlings[1]->UnlockedCount, 0);
    EXPECT_EQ(m.Kavlings[2]->UnlockedCount, 1) << "plot C bought in the first run";
    KamarKost& a1 = g.Room("A1");
    EXPECT_EQ(a1.Level, 2);
    const KostFurnitureInfo& f = a1.FurnitureController->FurnitureInfo;
    EXPECT_EQ(f.Bed, FindItemDefinition("Bed_Kayu"));
    EXPECT_EQ(f.TV, FindItemDefinition("TV_Tabung"));
    // The first run touched neither of these slots. The shower still holds its starting piece and
    // the carpet slot stays empty, so an empty slot is not filled on load.
    EXPECT_EQ(f.Shower, FindItemDefinition("Shower_Gayung"));
    EXPECT_EQ(f.Carpet, nullptr);
    EXPECT_EQ(a1.SkinController->CurrentWallpaperSkin->Key, "Wallpaper_Bunga");
    EXPECT_EQ(g.Room("A3").FurnitureController->FurnitureInfo.Desk, FindItemDefinition("Desk_Lipat"));
    EXPECT_TRUE(g.Room("A3").Unlocked);
    EXPECT_FALSE(g.Room("A4").Unlocked);
    EXPECT_TRUE(g.Room("C1").Unlocked);
}

TEST(KavlingBinding, RecordsFromOutsideAreCheckedAndRepaired) {
    // Each room carries its own damage: the first a level that is too high and keys that do not
    // fit, the second an occupied flag without a rent, the third a real rent whose times are
    // spoiled below. The block letter is in lower case.
    SiteGame g(Records{{"Kavling", R"({"Kavlings":[
        {"Block":"a","Kosts":[
          {"Level":5,"Furnitures":{"Bed":"Bed_Hilang","TV":"Bed_Kayu"},"Wallpaper":"Wallpaper_Hilang"},
          {"Level":1,"Occupied":true,"Rent":null},
          {"Level":1,"Occupied":true,"Rent":{"Tenants":[{"Name":"Budi"}],"TotalRentTime":2,
                                             "RemainingRentTime":1,"RentPrice":9000}}]}]})"}});
    ASSERT_EQ(g.data->Kavlings.size(), 1u) << "the stored text was read";
    // Numbers the text form cannot carry, as a record decoded by another build might hold.
    g.data->Kavlings[0].Kosts[2].Rent->RemainingRentTime = std::numeric_limits<float>::infinity();
    g.data->Kavlings[0].Kosts[2].Rent->TotalRentTime = std::nanf("");
    // Starting from zero makes the balance at the end equal to the payout alone.
    g.SetMoney(0);
    // Repair happens while the site binds, so the record has to be damaged before this call.
    KavlingManager& m = g.BuildSite();
    EXPECT_EQ(g.data->Kavlings[0].Block, "A");
    EXPECT_EQ(m.Kavlings[0]->UnlockedCount, 3);
    KamarKost& a1 = g.Room("A1");
    // A level above the range is cut to the highest one, 5 to 2, rather than reset to 1.
    EXPECT_EQ(a1.Level, 2);
    EXPECT_EQ(a1.FurnitureController->FurnitureInfo.Bed, nullptr) << "an unknown key leaves the slot empty";
    EXPECT_EQ(a1.FurnitureController->FurnitureInfo.TV, nullptr) << "a key of another kind too";
    // Unlike furniture, which may be missing, an unknown wallpaper falls back to the default.
    EXPECT_EQ(a1.SkinController->CurrentWallpaperSkin->Key, "Wallpaper_Default");
    EXPECT_TRUE(g.f.h.LogContains("Bed_Hilang"));
    EXPECT_FALSE(g.Room("A2").Occupied) << "occupied without a rent";
    // The endless stay was cut to now: the first frame paid it out.
    KamarKost& a3 = g.Room("A3");
    EXPECT_FALSE(a3.Occupied);
    // The payout is the stored RentPrice of 9000, not multiplied by the stay of 2.
    EXPECT_EQ(g.MoneyBalance(), 9000);
    EXPECT_EQ(g.siteSaves, 3) << "the repaired record once, then the payout's income and end";
}

TEST(KavlingBinding, ASecondPlotBBecomesCOnlyOnceItsMissionIsClaimed) {
    // The two B entries hold three and two rooms, so the room count shows which of them was
    // applied to a plot.
    const std::string twoB = R"({"Kavlings":[{"Block":"A"},
        {"Block":"B","Kosts":[{},{},{}]},{"Block":"B","Kosts":[{},{}]}]})";
    {
        // Without the claimed mission nothing is renamed or saved. Plot B takes the first entry
        // with its three rooms, and the second entry stays in the record without opening C.
        SiteGame g(Records{{"Kavling", twoB}});
        KavlingManager& m = g.BuildSite();
        EXPECT_EQ(g.siteSaves, 0);
        EXPECT_EQ(g.data->Kavlings.size(), 3u) << "the second B is kept";
        EXPECT_EQ(m.Kavlings[1]->UnlockedCount, 3);
        EXPECT_EQ(m.Kavlings[2]->UnlockedCount, 0);
    }
    // With the mission claimed, the second B is renamed to C and starts over: its two rooms become
    // one. That is a change to the record, hence the single save.
    SiteGame g(Records{{"Kavling", twoB}, {"MissionData", R"({"ClaimedMissions":["Mission_KavlingCUnlock9_LahanBaru"]})"}});
    KavlingManager& m = g.BuildSite();
    EXPECT_EQ(g.siteSaves, 1);
    EXPECT_EQ(g.data->Kavlings[2].Block, "C");
    EXPECT_EQ(m.Kavlings[1]->UnlockedCount, 3);
    EXPECT_EQ(m.Kavlings[2]->UnlockedCount, 1) << "a fresh C with one room";
}

// Registered for the process, as a subsystem does at start-up; only a scene with a second
// stall object would pad, here the step is told so by the flag.
bool secondStall = false;
// Counts each run of the padding step, even one that returns early because the flag is off.
int runs = 0;
// The hook runs at every site binding in this process, so it must do nothing unless the flag is
// set. It also stops when two stall records exist, so a record already padded is not reported as
// changed. BindChanged marks the change and leaves the writing to the binding's own save.
GRIYA_STARTUP_HOOK(SiteBinding, 20, "test stall padding", [] {
    ++runs;
    KavlingManager* m = KavlingManager::Main();
    if (!secondStall || m->Data->Warung.size() >= 2) return;
    m->Data->Warung.resize(2);
    m->BindChanged();
});
// Registered after the padding step but with the lower number, so it runs first. Its exception is
// logged and the next step still runs.
GRIYA_STARTUP_HOOK(SiteBinding, 10, "test failing step", [] {
    if (secondStall) throw std::runtime_error("stall object missing");
});

TEST(KavlingBinding, AddedStepsPadTheRecordAndShareTheOneSave) {
    {
        // With the flag off, the registered steps must leave a new game unsaved.
        SiteGame g;
        g.BuildSite();
        EXPECT_EQ(g.siteSaves, 0);
    }
    secondStall = true;
    // The block above ran the step as well, so the counter starts again from zero.
    runs = 0;
    SiteGame g;
    g.BuildSite();
    EXPECT_EQ(runs, 1) << "a failing earlier step does not stop the later one";
    EXPECT_TRUE(g.f.h.LogContains("Error Handling stall object missing"));
    EXPECT_EQ(g.data->Warung.size(), 2u);
    EXPECT_EQ(g.siteSaves, 1) << "a new game gets its second stall record, saved once";
    // The flag outlives this test. Left on, it would make the steps throw and pad in any later
    // test that builds a site.
    secondStall = false;
}

TEST(KavlingPurchase, TestFirstPayOnceSaveOnce) {
    SiteGame g;
    KavlingManager& m = g.BuildSite();
    Kavling* a = m.Kavlings[0].get();
    Kavling* b = m.Kavlings[1].get();
    Kavling* c = m.Kavlings[2].get();
    using R = KavlingManager::UnlockRefusal;
    // One refused purchase: the plot, the money held and the answer expected from both the query
    // and the purchase.
    struct Case {
        const char* what;
        Kavling* plot;
        int64_t money;
        R refusal;
    };
    // Plot B costs 1500000, so 1499999 is the largest balance that must be refused. The other rows
    // hold plenty of money, so the plot alone decides.
    const Case cases[] = {
        {"plot A is owned", a, 9000000, R::AlreadyBought},
        {"one short of plot B", b, 1499999, R::NotEnoughMoney},
        {"no plot", nullptr, 9000000, R::NoPlot},
    };
    for (const auto& cs : cases) {
        g.SetMoney(cs.money);
        // Counting starts after the balance is set, so only saves made by the query or the
        // purchase are seen.
        g.ResetCounts();
        // The query must give the same answer as the purchase that follows. A refusal leaves
        // money, plots and both save counters as they were.
        EXPECT_EQ(m.QueryUnlockKavling(cs.plot), cs.refusal) << cs.what;
        EXPECT_EQ(m.ExecuteUnlockKavling(cs.plot), cs.refusal) << cs.what;
        EXPECT_EQ(g.MoneyBalance(), cs.money) << cs.what;
        EXPECT_EQ(g.data->Kavlings.size(), 1u) << cs.what;
        EXPECT_EQ(g.siteSaves + g.moneySaves, 0) << cs.what;
    }
    g.SetMoney(1500000);
    g.ResetCounts();
    EXPECT_EQ(m.ExecuteUnlockKavling(b), R::None);
    EXPECT_EQ(g.MoneyBalance(), 0) << "exactly the price";
    EXPECT_EQ(g.moneySaves, 1);
    EXPECT_EQ(g.siteSaves, 1);
    EXPECT_EQ(g.data->Kavlings.back().Block, "B");
    EXPECT_EQ(b->UnlockedCount, 1);
    EXPECT_TRUE(g.Room("B1").Unlocked);
    // Enough money for another purchase, so the refusal can only come from the plot being owned.
    g.SetMoney(9000000);
    EXPECT_EQ(m.ExecuteUnlockKavling(b), R::AlreadyBought) << "a second purchase is refused";
    EXPECT_EQ(g.data->Kavlings.size(), 2u);
    EXPECT_EQ(g.Room("A1").Data, &g.data->Kavlings[0].Kosts[0]) << "bound plots follow the grown list";
    // The refused purchase took nothing, so the 9000000 is still there and covers plot C. A query
    // buys nothing, so C stays unowned.
    EXPECT_EQ(m.QueryUnlockKavling(c), R::None);
}

TEST(KavlingRooms, BuildingRunsInOrderAndStopsAtAFullPlot) {
    SiteGame g;
    KavlingManager& m = g.BuildSite();
    Kavling& a = *m.Kavlings[0];
    // Filled by the handler below with each event name the mission manager reports.
    std::vector<std::string> reported;
    auto* missions = engine::NewGameObject("Missions");
    missions->AddComponent<Solvane::Gameplay::Missions::MissionManager>();
    Solvane::Gameplay::Missions::MissionManager::OnEventRegistered.Add(
        [&](const std::string& e) { reported.push_back(e); });
    // Lets the new mission manager have a frame before the first room is built, then the save
    // counters start from zero.
    g.f.h.Step(1);
    g.ResetCounts();
    ASSERT_TRUE(a.UnlockNewRoom());
    EXPECT_EQ(Solvane::Data::GameEvent::Get("Room_Build"), 1);
    EXPECT_EQ(reported, std::vector<std::string>{"Room_Build_1"}) << "two rooms built over the site, minus one";
    EXPECT_EQ(g.siteSaves, 1) << "a new room is saved once";
    // The value of i is the number of the room being built. A1 and A2 stand already, so six calls
    // bring the plot to its limit of eight.
    for (int i = 3; i <= 8; ++i) ASSERT_TRUE(a.UnlockNewRoom()) << i;
    EXPECT_TRUE(g.Room("A8").Unlocked);
    g.ResetCounts();
    EXPECT_FALSE(a.UnlockNewRoom()) << "a full plot builds nothing";
    EXPECT_EQ(g.data->Kavlings[0].Kosts.size(), 8u);
    EXPECT_EQ(g.siteSaves, 0);
    EXPECT_TRUE(g.f.h.LogContains("Kavling A has no room left to build"));
    EXPECT_FALSE(m.Kavlings[1]->UnlockNewRoom()) << "an unbought plot builds nothing";
    // Building upstairs changes the room below: A1 gains its stair and loses its roof.
    EXPECT_TRUE(g.Room("A1").Stair->gameObject().activeSelf()) << "A5 stands on A1";
    EXPECT_FALSE(g.Room("A1").Roof->gameObject().activeSelf());
    // The event is shared by the whole class and the handler refers to a local vector, so it must
    // be removed before that vector is gone.
    Solvane::Gameplay::Missions::MissionManager::OnEventRegistered.Clear();
}

TEST(KavlingKeepers, HiringSetsTheRecordOnceAndSaves) {
    SiteGame g;
    KavlingManager& m = g.BuildSite();
    // Fixes the day at 5. A contract runs 14 days from the day of hiring, so both contracts below
    // end on day 19.
    KostClock::CurrentDay = [] { return 5; };
    int hired = 0;
    // Only a hire that succeeds raises the event: the four calls below give two events, as one
    // keeper is hired already and one stall has no record.
    m.OnKeeperHired.Add([&](bool, int) { ++hired; });
    g.ResetCounts();
    m.UnlockPenjagaWarung1();
    EXPECT_TRUE(g.data->Warung[0].PenjagaWarungUnlocked);
    EXPECT_EQ(g.data->Warung[0].PenjagaWarungEndOfContractDay, 19);
    EXPECT_EQ(g.siteSaves, 1);
    // A second hire must not renew the contract or write the record again.
    m.UnlockPenjagaWarung1();
    EXPECT_EQ(g.siteSaves, 1) << "hiring a hired keeper changes nothing";
    m.UnlockPenjagaWarung2();
    EXPECT_EQ(g.siteSaves, 1) << "there is no second stall record";
    EXPECT_TRUE(g.f.h.LogContains("no stall record 1"));
    m.UnlockPenjagaLoket1();
    EXPECT_TRUE(g.data->Loket[0].PenjagaLoketUnlocked);
    EXPECT_EQ(g.data->Loket[0].PenjagaLoketEndOfContractDay, 19);
    EXPECT_EQ(g.siteSaves, 2);
    EXPECT_EQ(hired, 2);
}

// A water line that leaks when asked, up to two leaks.
class PumpStandIn : public engine::Behaviour, public IWaterPump {
public:
    int leaks = 0;
    engine::Event<> fixed;
    bool IsBocor() const override { return leaks > 0; }
    // Succeeds without any limit of its own, so if the timer picked this line again, the count
    // would show 2.
    bool SpawnBocor() override {
        ++leaks;
        return true;
    }
    engine::Event<>& FixedAllBocorEvent() override { return fixed; }
    // Clears the leaks before raising the event, so a listener that asks IsBocor gets the repaired
    // state.
    void FixAll() {
        leaks = 0;
        fixed.Invoke();
    }
};

TEST(KavlingLeaks, TheTimerPicksBuiltPlotsWithFewerThanTwoLeaks) {
    SiteGame g;
    auto& rt = engine::Runtime::Current();
    // Pumps, room and manager refer to one another, so all the lists and the timer range are
    // filled in before the batch ends.
    rt.BeginBatch();
    auto* root = engine::NewGameObject("Site");
    auto* plotObject = engine::NewGameObject("Kavling_A", &root->transform());
    auto& plot = plotObject->AddComponent<Kavling>();
    std::vector<PumpStandIn*> pumps;
    for (int i = 0; i < 3; ++i) {
        auto& p = engine::NewGameObject("Pump" + std::to_string(i), &plotObject->transform())->AddComponent<PumpStandIn>();
        plot.WaterPumps.emplace_back(&p);
        pumps.push_back(&p);
    }
    auto* roomObject = engine::NewGameObject("A1", &plotObject->transform());
    plot.Kost.emplace_back(&roomObject->AddComponent<KamarKost>());
    auto& m = root->AddComponent<KavlingManager>();
    m.Kavlings.emplace_back(&plot);
    // Equal ends take the chance out of the delay: a leak is due after exactly one second, and the
    // 1.05 seconds below cover one firing but not two.
    m.RandomWaterLeakTime = {1.0f, 1.0f};
    rt.EndBatch();
    g.f.h.Step(1);
    EXPECT_TRUE(pumps[0]->gameObject().activeSelf());
    EXPECT_FALSE(pumps[1]->gameObject().activeSelf()) << "the second line opens at 6 rooms";
    g.ResetCounts();
    g.f.h.RunSeconds(1.05f);
    EXPECT_EQ(pumps[0]->leaks, 1);
    EXPECT_EQ(g.data->Kavlings[0].WaterLeakingCount, 1);
    EXPECT_EQ(g.siteSaves, 1);
    // Time enough for further firings. With no line left to choose, they add no leak and write no
    // save.
    g.f.h.RunSeconds(3.0f);
    EXPECT_EQ(pumps[0]->leaks, 1) << "a leaking line is never chosen again; the others are off";
    EXPECT_EQ(g.siteSaves, 1);
    int fixedEvents = 0;
    plot.OnWaterLeakingFixed.Add([&] { ++fixedEvents; });
    // The repair travels from the pump's event to the plot, which raises its own event once, sets
    // its recorded count back to 0 and saves.
    pumps[0]->FixAll();
    EXPECT_EQ(fixedEvents, 1);
    EXPECT_EQ(g.data->Kavlings[0].WaterLeakingCount, 0);
    EXPECT_EQ(g.siteSaves, 2);

    // This room names no price list: its prices read 0 with a log line, never past the list.
    KamarKost& room = *plot.Kost[0];
    EXPECT_FALSE(room.HasPriceEntry());
    EXPECT_EQ(room.UnlockPrice(), 0);
    EXPECT_EQ(room.UpgradePrice(), 0);
    EXPECT_TRUE(g.f.h.LogContains("room A1 has no price entry at index 0"));
}

TEST(KavlingRecordChecks, BlocksAndRoomsAreRepairedWithALogLine) {
    KavlingData data;
    data.Kavlings[0].Block = "b";
    data.Kavlings[0].Kosts[0].Level = 0;
    // Both repair functions return true when they changed something. This one puts the block
    // letter in upper case.
    EXPECT_TRUE(griya::site::NormaliseBlocks(data));
    EXPECT_EQ(data.Kavlings[0].Block, "B");
    // A level below the range is raised to the lowest one, 0 to 1.
    EXPECT_TRUE(griya::site::RepairRooms(data));
    EXPECT_EQ(data.Kavlings[0].Kosts[0].Level, 1);
    EXPECT_FALSE(griya::site::RepairRooms(data)) << "a sound record is left alone";
    data.Kavlings.push_back(data.Kavlings[0]);
    // Duplicates are only counted: the second record with the same letter stays in the list.
    EXPECT_EQ(griya::site::CountDuplicateBlocks(data), 1);
    EXPECT_EQ(data.Kavlings.size(), 2u);
}

}  // namespace
}  // namespace griya::test
