// A stay counted in game days at the clock's hourly speed, paused with the clock, paid whole
// into the wallet when it ends, the tenants sent away, the events in order, one site save
// per change and the periodic save while rented; what StartRent refuses; a kick; a running
// rent across a restart.
#include <gtest/gtest.h>

#include <cmath>

#include "site/kost/KamarKostFurnitureController.h"
#include "tests/site/SiteFixture.h"

namespace griya::test {
namespace {

// Real seconds per game hour: 24 * 2.5 = 60. A stay of 2 days therefore runs for 120 s of game
// time.
constexpr float kHourly = 2.5f;  // a game day of 60 s

// A built site with one rentable room, a clock the test can stop, and a known balance. The counts
// are reset last, so the saves made while building don't show in the tests. The clock hook keeps a
// pointer to this object, so a scene must stay where it was made.
struct RentScene {
    RentScene() {
        g.BuildSite();
        KostClock::HourlySpeed = [] { return kHourly; };
        KostClock::IsActive = [this] { return clockRunning; };
        g.SetMoney(100000);
        g.ResetCounts();
    }
    // "event@saves" for each room and manager event, in order.
    void Record(KamarKost& room) {
        // Each listener takes its own copy of this lambda, because the local one is gone once
        // Record returns while the events fire much later. The save count is read when the event
        // fires, which shows what was already on disk at that moment.
        auto note = [this](const std::string& what) { events.push_back(what + "@" + std::to_string(g.siteSaves)); };
        room.OnRentStarted.Add([note](RentData&) { note("started"); });
        room.OnIncomeRegistered.Add([note](int amount) { note("income " + std::to_string(amount)); });
        room.OnRentEnded.Add([note](RentData&) { note("ended"); });
        g.manager->OnKostRentStarted.Add([note] { note("site started"); });
        g.manager->OnKostRentEnded.Add([this, note] {
            note("site ended, total " + std::to_string(g.data->TotalIncome));
        });
    }
    SiteGame g;
    bool clockRunning = true;
    std::vector<std::string> events;
};

TEST(KostRent, StayCountsGameDaysPausesWithTheClockAndPaysWhole) {
    RentScene s;
    KamarKost& a1 = s.g.Room("A1");
    s.Record(a1);
    TenantStandIn& payer = s.g.MakeTenant("Budi", 10);
    TenantStandIn& partner = s.g.MakeTenant("Sari");

    // The first tenant is the payer, and the 10 given to MakeTenant is the percentage added to the
    // price. The extra is cut to whole money: 10 % of 11666 is 1166.6, so 1166 is added and the
    // rent is 12832.
    auto rent = a1.StartRent({&payer, &partner}, 2.0f);
    ASSERT_TRUE(rent);
    EXPECT_EQ(rent->RentPrice, 11666 + 1166) << "5833 a day for 2 days, plus the payer's 10 %";
    ASSERT_EQ(rent->Tenants.size(), 2u);
    EXPECT_EQ(rent->Tenants[1].Name, "Sari");
    EXPECT_TRUE(a1.Data->Occupied);
    // Sharing one object matters for saving: the time counted down on the running rent is the time
    // that the site save writes.
    EXPECT_EQ(a1.Data->Rent.get(), rent.get()) << "the room record holds the rent itself";
    EXPECT_EQ(s.g.siteSaves, 1);
    EXPECT_EQ(s.g.manager->GetFreeKosts().size(), 0u) << "the only built room is taken";

    // The periodic save: every 5 s of game time while a room is rented.
    s.g.ResetCounts();
    // The extra 0.05 s makes sure that the second save, due at 10 s, has happened before the count
    // is read.
    s.g.f.h.RunSeconds(10.05f);
    EXPECT_EQ(s.g.siteSaves, 2);
    EXPECT_NEAR(a1.RemainingRentTime(), 2.0f - 10.05f / 60.0f, 0.002f);

    // A stopped clock stops the stay.
    s.clockRunning = false;
    const float paused = a1.RemainingRentTime();
    // Half a game day would pass here if the stay ignored the stopped clock.
    s.g.f.h.RunSeconds(30.0f, 0.05f);
    EXPECT_FLOAT_EQ(a1.RemainingRentTime(), paused);
    s.clockRunning = true;

    s.g.ResetCounts();
    // About 110 s of the stay are left (120 less the 10.05 already run), so the limit of 130 s
    // leaves room without hiding a stay that never ends.
    ASSERT_TRUE(s.g.f.h.RunUntilGameTime([&] { return !a1.Occupied; }, 130.0f, 0.05f));
    EXPECT_EQ(s.g.MoneyBalance(), 100000 + 12832);
    EXPECT_EQ(s.g.data->TotalIncome, 12832u);
    EXPECT_EQ(payer.exits, 1);
    EXPECT_EQ(partner.exits, 1);
    EXPECT_TRUE(a1.Tenants.empty());
    EXPECT_FALSE(a1.Data->Occupied);
    EXPECT_FALSE(a1.Data->Rent);
    EXPECT_FALSE(a1.Rent);
    // The end of a paid stay makes two saves of its own, one for the income and one for the
    // emptied room. Taking them off leaves the periodic ones, whose number depends on how long the
    // run took.
    const int periodic = s.g.siteSaves - 2;
    const std::vector<std::string> tail(s.events.end() - 3, s.events.end());
    // The site manager listens first: it saves, then tells the site; this test hears after.
    EXPECT_EQ(tail, (std::vector<std::string>{"income 12832@" + std::to_string(periodic + 1),
                                               "site ended, total 12832@" + std::to_string(periodic + 2),
                                               "ended@" + std::to_string(periodic + 2)}))
        << "income saved, then the end saved before the site tells";
    // The starting order is the same as at the end: the manager's listener was added while the
    // site was built, so it runs before the one this test added to the room.
    EXPECT_EQ(s.events[0], "site started@1");
    EXPECT_EQ(s.events[1], "started@1");

    s.g.ResetCounts();
    s.g.f.h.RunSeconds(10.0f);
    EXPECT_EQ(s.g.siteSaves, 0) << "no periodic save while nothing is rented";
}

TEST(KostRent, StartRentRefusesWhatCannotBeRented) {
    RentScene s;
    KamarKost& a1 = s.g.Room("A1");
    TenantStandIn& t = s.g.MakeTenant("Budi");
    struct Case {
        const char* what;
        KamarKost* room;
        KostTenants tenants;
        float days;
    };
    // Every comparison with NaN is false, so a test for "days <= 0" alone would let the last case
    // through. The second case has a tenant entry that points at nothing, so counting the entries
    // is not enough either.
    const Case cases[] = {
        {"no tenant", &a1, {}, 2.0f},
        {"a destroyed tenant only", &a1, {KostTenantRef()}, 2.0f},
        {"a room not built", &s.g.Room("A2"), {&t}, 2.0f},
        {"a stay of no days", &a1, {&t}, 0.0f},
        {"a stay that is not a number", &a1, {&t}, std::nanf("")},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.room->StartRent(c.tenants, c.days)) << c.what;
        EXPECT_FALSE(c.room->Occupied) << c.what;
    }
    EXPECT_EQ(s.g.siteSaves, 0);
    // The same room and tenant are used again, which shows that the refusals left nothing behind
    // on either of them.
    ASSERT_TRUE(a1.StartRent({&t}, 1.0f));
    EXPECT_FALSE(a1.StartRent({&t}, 1.0f)) << "already rented";
    EXPECT_EQ(s.g.siteSaves, 1);
}

TEST(KostRent, AZeroHourlySpeedHoldsTheStay) {
    RentScene s;
    // Replaces the speed that the scene installed. Dividing the frame time by this zero would end
    // the stay at once or spoil its remaining time, so the room has to hold the stay instead.
    KostClock::HourlySpeed = [] { return 0.0f; };
    KamarKost& a1 = s.g.Room("A1");
    ASSERT_TRUE(a1.StartRent({&s.g.MakeTenant("Budi")}, 1.0f));
    s.g.f.h.RunSeconds(2.0f);
    EXPECT_FLOAT_EQ(a1.RemainingRentTime(), 1.0f);
    EXPECT_TRUE(a1.Occupied);
    // The room meets the bad speed again on later frames, and the log must not fill up with it.
    EXPECT_EQ(s.g.f.h.LogCount("hourly speed is not positive"), 1u) << "said once";
}

TEST(KostRent, KickEndsTheStayWithoutPay) {
    RentScene s;
    KamarKost& a1 = s.g.Room("A1");
    TenantStandIn& t = s.g.MakeTenant("Budi");
    ASSERT_TRUE(a1.StartRent({&t}, 3.0f));
    s.g.ResetCounts();
    int ended = 0;
    s.g.manager->OnKostRentEnded.Add([&] { ++ended; });
    // One save is enough here, against two for a stay that runs out, because no income is
    // registered.
    a1.KickTenants();
    EXPECT_FALSE(a1.Occupied);
    EXPECT_EQ(t.exits, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(s.g.siteSaves, 1);
    EXPECT_EQ(s.g.MoneyBalance(), 100000);
    EXPECT_EQ(s.g.data->TotalIncome, 0u);
    a1.KickTenants();
    EXPECT_EQ(ended, 1) << "nothing more to end";
}

// Two separate links are tested: the rent sets the door's rented state, and the door's own open
// and close event switches the furniture. The second part raises that event by hand, so no door
// has to move.
TEST(KostRent, TheFrontDoorFollowsTheRentAndHidesTheFurnitureOnceClosed) {
    RentScene s;
    KamarKost& a1 = s.g.Room("A1");
    ASSERT_TRUE(a1.PintuDepan);
    TenantStandIn& t = s.g.MakeTenant("Budi");
    std::vector<bool> told;
    a1.OnRentStateChanged.Add([&](bool rented) { told.push_back(rented); });
    ASSERT_TRUE(a1.StartRent({&t}, 1.0f));
    EXPECT_TRUE(a1.PintuDepan->Rented());
    EXPECT_EQ(a1.TenantObjects(), std::vector<engine::GameObject*>{&t.gameObject()});
    a1.KickTenants();
    EXPECT_FALSE(a1.PintuDepan->Rented());
    EXPECT_EQ(told, (std::vector<bool>{true, false}));

    engine::GameObject& furniture = a1.FurnitureController->gameObject();
    a1.PintuDepan->OnStateChanged.Invoke(false);
    // 0.9 s and then 0.2 s put one check on each side of the 1 s delay.
    s.g.f.h.RunSeconds(0.9f);
    EXPECT_TRUE(furniture.activeSelf()) << "hidden only 1 s after the door closed";
    s.g.f.h.RunSeconds(0.2f);
    EXPECT_FALSE(furniture.activeSelf());
    auto* player = engine::NewGameObject("Player");
    KamarKost::FindPlayer = [player] { return &player->transform(); };
    player->transform().SetPosition(a1.transform().position() + engine::Vec3(10.0f, 0.0f, 0.0f));
    // Opening the door shows the furniture only when the player stands inside the room's inner
    // area. Ten units to the side is outside it.
    a1.PintuDepan->OnStateChanged.Invoke(true);
    EXPECT_FALSE(furniture.activeSelf()) << "the player is not at the room";
    player->transform().SetPosition(a1.InnerAreaCol->bounds().center);
    // No frame is run after this, so showing the furniture is immediate, unlike hiding it.
    a1.PintuDepan->OnStateChanged.Invoke(true);
    EXPECT_TRUE(furniture.activeSelf());
}

// The first scene lives in its own block so that it is torn down before the second game starts
// from its saved data. Only the saved map and the price are carried over.
TEST(KostRent, ARunningRentGoesOnAfterARestart) {
    std::map<std::string, std::string> saved;
    int price = 0;
    {
        RentScene s;
        KamarKost& a1 = s.g.Room("A1");
        ASSERT_TRUE(a1.StartRent({&s.g.MakeTenant("Budi"), &s.g.MakeTenant("Sari")}, 2.0f));
        price = a1.CurrentRentPrice();
        s.g.f.h.RunSeconds(30.0f, 0.05f);  // half a day; the periodic save has written it
        saved = s.g.Saved();
    }
    SiteGame g(saved);
    int spawned = 0;
    // This hook has to be in place before BuildSite, because binding the saved room is what brings
    // its tenants back. The saved record is copied into the new tenant.
    KamarKost::SpawnSavedTenant = [&](KamarKost&, const engine::content::Prefab&, const TenantData& record) {
        ++spawned;
        auto* go = engine::NewGameObject("Back_" + record.Name);
        auto& t = go->AddComponent<TenantStandIn>();
        t.data = record;
        return static_cast<IKostTenant*>(&t);
    };
    KostClock::HourlySpeed = [] { return kHourly; };
    g.BuildSite();
    EXPECT_EQ(g.siteSaves, 0) << "binding a saved site saves nothing";
    KamarKost& a1 = g.Room("A1");
    EXPECT_TRUE(a1.Occupied);
    // The agreed price comes from the save and still includes the payer's extra.
    EXPECT_EQ(a1.CurrentRentPrice(), price);
    // The save holds the time of the last periodic save, which may be up to 5 s old. A save at 25
    // s would leave 1.583 days, still within the tolerance of 0.1.
    EXPECT_NEAR(a1.RemainingRentTime(), 1.5f, 0.1f);
    EXPECT_EQ(spawned, 2);
    EXPECT_EQ(a1.Tenants.size(), 2u);
    // The link from the rent to its room has to point at the room of the new scene.
    EXPECT_EQ(a1.Rent->Kost, &a1);
    // With an empty wallet, the final balance is the rent alone.
    g.SetMoney(0);
    ASSERT_TRUE(g.f.h.RunUntilGameTime([&] { return !a1.Occupied; }, 100.0f, 0.05f));
    EXPECT_EQ(g.MoneyBalance(), price);
}

}  // namespace
}  // namespace griya::test
