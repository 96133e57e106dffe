// The counter road: arrival, queue, patience, accept, reject, the keeper's automatic step,
// the stay's end and departure.
#include <gtest/gtest.h>

#include "tests/tenants/TenantFixture.h"

using namespace griya::test;
using engine::Ref;
using engine::Vec3;

namespace {

// Distance on the ground; height is left out, so an offset between a tenant and a marker does not
// count.
float Flat(Vec3 a, Vec3 b) { return glm::length(engine::Vec2(a.x - b.x, a.z - b.z)); }

// Being first in the line and being the counter's current tenant are separate steps. Accepting
// works only after the second, which comes when the tenant has walked up to the service point.
TEST(CounterRoad, FrontTenantBecomesCurrentOnlyAtTheServicePointAndIsAccepted) {
    Harness h;
    TenantFixture f(h);
    Ref<Tenant> t = f.Arrive();
    EXPECT_TRUE(InState(t.get(), t->stateAntriLoket));
    EXPECT_EQ(f.counterLine->GetAgentOrderIndex(t->agent.get()), 0);
    f.Run(0.2f);
    EXPECT_TRUE(InState(t.get(), t->stateMenungguAcceptDiLoket)) << "alone in the line it is the front at once";
    EXPECT_EQ(f.loket->tenant.get(), nullptr) << "not current before it reaches the counter";
    // Called too early on purpose: without a current tenant it must start no rent and leave the
    // tenant in the line.
    f.loket->TerimaNpcKos();
    EXPECT_EQ(f.rooms[0]->rentsStarted, 0) << "nothing to accept yet";
    ASSERT_TRUE(f.RunUntil([&] { return f.loket->tenant.get() == t.get(); }, 30.0f));
    EXPECT_LT(Flat(t->transform().position(), f.counterLine->tempatTujuan->position()), 0.5f);

    // Read before accepting, so that the room's remaining time and price are compared with the
    // stay the tenant came with.
    const float stay = t->rentData->TotalRentTime;
    f.loket->TerimaNpcKos();
    EXPECT_EQ(f.rooms[0]->rentsStarted, 1);
    EXPECT_TRUE(f.rooms[0]->occupied);
    EXPECT_FLOAT_EQ(f.rooms[0]->remaining, stay);
    ASSERT_EQ(f.rooms[0]->tenants.size(), 1u);
    EXPECT_EQ(f.rooms[0]->tenants[0].get(), t.get());
    // The room costs 1000 a day. The stay's price is rounded up to whole money first, and the
    // tenant's own percentage is added to that result.
    EXPECT_EQ(f.rooms[0]->rentPrice, t->ExtraRentPrice(static_cast<int>(std::ceil(1000 * stay))));
    EXPECT_TRUE(InState(t.get(), t->stateIdleDiRuanganKosan));
    EXPECT_EQ(t->rentRoom.get(), f.rooms[0]);
    EXPECT_EQ(t->keluarDaerah.get(), f.plot->kick.get()) << "from now on it leaves by its plot";
    EXPECT_EQ(f.loket->tenant.get(), nullptr);
    EXPECT_EQ(f.counterLine->JumlahAntrian(), 0);
}

TEST(CounterRoad, CoupleIsAcceptedIntoOneRentWithTheLeadsSurcharge) {
    Harness h;
    TenantFixture f(h);
    Ref<Tenant> lead = f.Arrive({0, 0, -20}, "Budi");
    Ref<Tenant> partner = f.MakeTenant({1, 0, -20}, "Sari");
    partner->GenerateTenantData(false);
    std::vector<Ref<Tenant>> party{lead, partner};
    lead->isCouple = partner->isCouple = true;
    // Both hold the same list with the lead first. The partner is never queued, yet accepting the
    // lead must bring both into the room, in this order.
    lead->tenantListCouple = partner->tenantListCouple = party;
    partner->ChangeStateToStateCoupleIkutNgantri();
    EXPECT_FALSE(f.counterLine->IsCointainTenant(partner->agent.get())) << "only the lead stands in the line";
    ASSERT_TRUE(f.RunUntil([&] { return f.loket->tenant.get() == lead.get(); }, 30.0f));
    const float stay = lead->rentData->TotalRentTime;
    f.loket->TerimaNpcKos();
    EXPECT_EQ(f.rooms[0]->rentsStarted, 1);
    ASSERT_EQ(f.rooms[0]->tenants.size(), 2u);
    EXPECT_EQ(f.rooms[0]->tenants[1].get(), partner.get());
    EXPECT_TRUE(InState(lead.get(), lead->stateIdleDiRuanganKosan));
    EXPECT_TRUE(InState(partner.get(), partner->stateIdleDiRuanganKosan));
    EXPECT_EQ(partner->rentRoom.get(), f.rooms[0]);
    // The couple pays what the counter showed them: the surcharge is part of their rent.
    EXPECT_EQ(f.loket->CalculateTotalKamarPrice(f.rooms[1], 1.0f, true), 1300);
    // The surcharge goes in before the lead's own percentage, so that percentage is also taken on
    // the surcharge.
    EXPECT_EQ(f.rooms[0]->rentPrice, lead->ExtraRentPrice(f.loket->CalculateTotalKamarPrice(f.rooms[0], stay, true)));
    EXPECT_GT(f.rooms[0]->rentPrice, lead->ExtraRentPrice(static_cast<int>(std::ceil(1000 * stay))));
}

TEST(CounterRoad, RejectedTenantWalksOutAndIsGone) {
    Harness h;
    TenantFixture f(h);
    Ref<Tenant> t = f.Arrive();
    ASSERT_TRUE(f.RunUntil([&] { return f.loket->tenant.get() == t.get(); }, 30.0f));
    f.loket->TolakNpcSewaKos();
    EXPECT_TRUE(h.LogContains("DITOLAK"));
    EXPECT_TRUE(InState(t.get(), t->stateDiTolakSewaKosan));
    EXPECT_EQ(f.loket->tenant.get(), nullptr);
    EXPECT_EQ(f.counterLine->JumlahAntrian(), 0);
    // Covers the longest delay of 1599 ms with about 0.1 s to spare.
    f.Run(1.7f);
    EXPECT_LT(Flat(t->agent->destination(), f.exit->position()), 0.5f) << "walking out 50 to 1599 ms after the decision";
    // The reference turns false once the tenant is destroyed, so it serves as the test for being
    // gone.
    ASSERT_TRUE(f.RunUntil([&] { return !t; }, 60.0f)) << "destroyed once it has left";
    EXPECT_EQ(f.rooms[0]->rentsStarted, 0);
}

TEST(CounterRoad, PatienceRunsOutAndTheCounterForgetsTheTenant) {
    Harness h;
    TenantFixture f(h);
    Ref<Tenant> first = f.Arrive({0, 0, -8}, "Budi");
    Ref<Tenant> second = f.Arrive({1, 0, -12}, "Andi");
    ASSERT_TRUE(f.RunUntil([&] { return f.loket->tenant.get() == first.get(); }, 30.0f));
    // Both counter timers draw from 45 to 90 s: by 95 s both tenants have given up.
    ASSERT_TRUE(f.RunUntil([&] { return !InState(first.get(), first->stateMenungguAcceptDiLoket); }, 95.0f, 0.1f));
    EXPECT_TRUE(InState(first.get(), first->stateCapekNgantriPergi));
    // Compared with the first tenant and not with null, because the second may have moved up to
    // the counter by now.
    EXPECT_NE(f.loket->tenant.get(), first.get());
    EXPECT_FALSE(f.counterLine->IsCointainTenant(first->agent.get()));
    // Gives the second tenant time to lose patience as well and both time to walk off. Steps of
    // 0.1 s keep the number of frames low.
    f.Run(100.0f, 0.1f);
    EXPECT_FALSE(first) << "left the site";
    EXPECT_FALSE(second);
    EXPECT_EQ(f.counterLine->JumlahAntrian(), 0);
}

TEST(CounterRoad, ClosingTheCounterSendsTheWholeLineHome) {
    Harness h;
    TenantFixture f(h);
    std::vector<Ref<Tenant>> ts;
    // Three tenants side by side at x = -2, 0 and 2, so that they do not start inside each other.
    for (int i = 0; i < 3; ++i) ts.emplace_back(f.Arrive({-2.0f + 2.0f * i, 0, -15}, "T" + std::to_string(i)));
    f.Run(3.0f);
    // The argument is the closed state: true closes the counter, as the next check shows.
    f.loket->ToggleBukaTutup(true);
    EXPECT_TRUE(f.loketData.isClosed);
    f.Run(0.1f);
    for (auto& t : ts) EXPECT_TRUE(InState(t.get(), t->stateCapekNgantriPergi));
    EXPECT_EQ(f.counterLine->JumlahAntrian(), 0);
}

TEST(CounterRoad, KeeperAcceptsEveryFiveSecondsAndTurnsAwayWhenFull) {
    Harness h;
    TenantFixture f(h);
    f.loket->isAutoAcceptTenant = true;
    // With no days passing, the room stays occupied and cannot become free again for the second
    // tenant.
    f.rooms[0]->daysPerSecond = 0.0f;  // the first rent outlasts the test
    Ref<Tenant> t = f.Arrive();
    ASSERT_TRUE(f.RunUntil([&] { return f.loket->tenant.get() == t.get(); }, 30.0f));
    // The keeper's timer is not tied to the tenant's arrival, so the wait can take up to a full 5
    // s; 0.1 s is slack.
    ASSERT_TRUE(f.RunUntil([&] { return f.rooms[0]->occupied; }, 5.1f)) << "accepted within one step of 5 s";
    EXPECT_TRUE(InState(t.get(), t->stateIdleDiRuanganKosan));

    // A rent without tenants is enough to occupy the room. It counts as one start, so a count of 1
    // at the end means the keeper added none.
    f.rooms[1]->StartRent({}, 100.0f);  // no room is free now
    Ref<Tenant> u = f.Arrive({0, 0, -20}, "Andi");
    ASSERT_TRUE(f.RunUntil([&] { return f.loket->tenant.get() == u.get(); }, 30.0f))
        << (u ? u->nameState : std::string("gone"));
    ASSERT_TRUE(f.RunUntil([&] { return InState(u.get(), u->stateDiTolakSewaKosan); }, 5.1f))
        << (u ? u->nameState : std::string("gone")) << " current " << f.loket->tenant.get();
    EXPECT_EQ(f.rooms[1]->rentsStarted, 1) << "only the blocking rent";
}

// The tenant is put into the room directly, without the counter. Its stay can be ended by the
// room's rent, by an explicit call and by the watchdog, and together they may announce just one
// exit.
TEST(CounterRoad, StayEndsWithPayoutOneExitAndDeparture) {
    Harness h;
    TenantFixture f(h);
    Ref<Tenant> t = f.MakeTenant({13, 0, 0});
    f.Run(0.1f);
    int leaves = 0;
    t->OnNpcKeluarSewaKos.Add([&] { ++leaves; });
    t->GenerateNewData(true, f.site);
    // 0.05 days in 6 s means that a day lasts 120 s here.
    f.rooms[0]->StartRent({t}, 0.05f);  // 6 s of game time in the fixture's clock
    // The room is handed over before the state changes, since the accepted state works with the
    // room set here.
    t->InsertRefDiTerimaSewaKos(t->rentData, f.rooms[0]);
    t->ChangeStateToDiTerimaSewaKos();
    const int price = f.rooms[0]->rentPrice;
    ASSERT_TRUE(f.RunUntil([&] { return InState(t.get(), t->stateKeluarSelesaiSewaKos); }, 10.0f));
    EXPECT_EQ(f.paid, price);
    // The tenant is already leaving; this second request must not raise the event again.
    t->ExitRent();
    f.Run(6.0f);  // the watchdog sees the stay over as well
    EXPECT_EQ(leaves, 1) << "one exit per stay";
    ASSERT_TRUE(f.RunUntil([&] { return !t; }, 21.0f)) << "gone by the 20 s exit limit at the latest";
}

TEST(CounterRoad, WatchdogSendsOutATenantWhoseRoomHasNoTimeLeft) {
    Harness h;
    TenantFixture f(h);
    Ref<Tenant> t = f.MakeTenant({13, 0, 0});
    f.Run(0.1f);
    t->InsertRefDiTerimaSewaKos(t->rentData, f.rooms[0]);  // the room holds no rent
    t->ChangeStateToIdleDiRuanganKosan();
    // The checks lie on both sides of the watchdog's 5 s: at 4.9 s the tenant is still in the
    // room, at 5.2 s it is on its way out.
    f.Run(4.9f);
    EXPECT_TRUE(InState(t.get(), t->stateIdleDiRuanganKosan));
    f.Run(0.3f);
    EXPECT_TRUE(InState(t.get(), t->stateKeluarSelesaiSewaKos));
}

TEST(CounterRoad, FreeRoomSelectionWrapsAndFallsBack) {
    Harness h;
    TenantFixture f(h);
    // Selects from the free rooms, starting with the first. Occupied rooms drop out of the choice
    // at the next Initialize.
    f.loket->Initialize();
    EXPECT_EQ(f.loket->GetKost(), f.rooms[0]);
    f.loket->GetNextKamarKost();
    EXPECT_EQ(f.loket->currentKamarKost.get(), f.rooms[1]);
    f.loket->GetNextKamarKost();
    EXPECT_EQ(f.loket->currentKamarKost.get(), f.rooms[0]) << "next on the last wraps to the first";
    f.loket->GetPreviousKamarKost();
    EXPECT_EQ(f.loket->currentKamarKost.get(), f.rooms[1]) << "previous on the first wraps to the last";
    // The selection stands on index 1. With this room taken one free room is left, so the index is
    // past the end and must return to 0.
    f.rooms[1]->StartRent({}, 100.0f);
    f.loket->Initialize();
    EXPECT_EQ(f.loket->currentKamarKost.get(), f.rooms[0]) << "a selection past the end falls back";
    // With no free room the selection is null, and asking for the next one must leave it so
    // instead of indexing an empty list.
    f.rooms[0]->StartRent({}, 100.0f);
    f.loket->Initialize();
    EXPECT_EQ(f.loket->currentKamarKost.get(), nullptr);
    f.loket->GetNextKamarKost();
    EXPECT_EQ(f.loket->currentKamarKost.get(), nullptr);
}

TEST(CounterRoad, PricesInWholeMoney) {
    Harness h;
    TenantFixture f(h);
    Tenant* t = f.MakeTenant({0, 0, -5});
    struct Case { const char* what; int pct, price, expect; };
    // Fractions are dropped: 150 plus 1 % is 151.5 and becomes 151, 99 plus 1 % is 99.99 and stays
    // 99. In the last case 200,000,000 times 110 is 22,000,000,000, too large for a 32-bit int, so
    // the percentage cannot be worked out in plain int that way.
    for (const Case& c : {Case{"1 % of 1,000", 1, 1000, 1010}, Case{"1 % of 150 truncates", 1, 150, 151},
                          Case{"1 % of 99 is nothing", 1, 99, 99}, Case{"10 % of 1,000 is exact", 10, 1000, 1100},
                          Case{"large rents do not overflow", 10, 200000000, 220000000}}) {
        t->rentPriceExtraPercentage = c.pct;
        EXPECT_EQ(t->ExtraRentPrice(c.price), c.expect) << c.what;
    }
    // An uneven price shows the rounding: 30 % of 999 is 299.7 and counts as 299, giving 1298,
    // while half a day at 499.5 becomes 500.
    f.rooms[0]->dailyPrice = 999;
    EXPECT_EQ(f.loket->CalculateTotalKamarPrice(f.rooms[0], 1.0f, true), 1298);
    EXPECT_EQ(f.loket->CalculateTotalKamarPrice(f.rooms[0], 0.5f, false), 500) << "rounded up";
    // No room selected costs nothing, so a price can be asked for even when every room is taken.
    EXPECT_EQ(f.loket->CalculateTotalKamarPrice(nullptr, 1.0f, false), 0);
}

}  // namespace
