// Life around the room: the idle stay, outings to the stall, the toilet and the laundry,
// the return, and the outdoor cap.
#include <gtest/gtest.h>

#include <set>

#include "tests/tenants/TenantFixture.h"

using namespace griya::test;
using engine::Ref;
using engine::Vec3;

namespace {

// Gives a tenant a running rent without taking it through the counter. The data is generated
// before StartRent, because the room asks the first tenant for its price there, and rentData is
// then handed on with the room. A rent of 100 days at 1/120 day per second lasts 12000 s of game
// time, longer than the loops below run.
Ref<Tenant> Resident(TenantFixture& f, int room, Vec3 at, const std::string& name = "Budi") {
    Ref<Tenant> t = f.MakeTenant(at, name);
    f.h.Step(1);
    t->GenerateNewData(true, f.site);
    f.rooms[room]->StartRent({t}, 100.0f);
    t->InsertRefDiTerimaSewaKos(t->rentData, f.rooms[room]);
    t->ChangeStateToDiTerimaSewaKos();
    return t;
}

// Compares the current state with the tenant's own state objects by address. Sitting at the door
// is not in the list, so it does not count as being outdoors.
bool OnOuting(const Tenant& t) {
    const FsmBaseNpcTenant* s = t.CurrentState();
    return s == &t.stateNgantriJajanDiWarung || s == &t.stateMenungguBeliDiWarung || s == &t.statePergiKeWc ||
           s == &t.stateMenujuLaundry || s == &t.stateLaundryCheckin || s == &t.stateLaundryCuciSendiri;
}

// Plays the laundry's part: accepts the front tenant once it stands at the check-in point.
void ServeLaundry(TenantFixture& f) {
    // Call this after a step, so the front tenant has had its chance to arrive. isDiTerimaLaundry
    // keeps one tenant from being accepted twice, and while the machine is in use the front tenant
    // waits for a later call.
    Tenant* front = f.laundry->line->GetTenantAntrianPertama();
    if (front && InState(front, front->stateLaundryCheckin) && !front->isDiTerimaLaundry && !front->isAgentMove &&
        !f.machine->isInUse) {
        // The machine is assigned and marked as taken before the tenant is accepted, so no later
        // call can hand the same machine to the next in line.
        front->currentMesinCuci = f.machine;
        f.machine->isInUse = true;
        front->DiTerimaLaundry();
    }
}

TEST(RoomLife, IdleStayHidesTheTenantInsideAndWandersThere) {
    Harness h;
    TenantFixture f(h);
    Ref<Tenant> t = Resident(f, 0, {10, 0, -3});
    EXPECT_TRUE(InState(t.get(), t->stateIdleDiRuanganKosan));
    ASSERT_TRUE(f.RunUntil([&] { return t->udahSampaiDiKamarKos; }, 20.0f));
    // Child 0 is the "Body" object from MakeTenant. The tenant object itself stays active, so its
    // state keeps running.
    EXPECT_FALSE(t->transform().GetChild(0)->gameObject().activeSelf()) << "out of sight in its room";
    engine::Bounds area = f.rooms[0]->area;
    area.Expand(0.8f);
    // At most 10 s of game time. The loop also ends when the tenant leaves the idle state, because
    // an outing would rightly take it out of the area.
    for (int i = 0; i < 100 && InState(t.get(), t->stateIdleDiRuanganKosan); ++i) {
        f.Run(0.1f);
        EXPECT_TRUE(area.Contains(t->transform().position())) << "wanders inside its room";
    }
}

TEST(RoomLife, OutingsToStallToiletAndLaundryAllEndBackInTheRoom) {
    Harness h;
    TenantFixture f(h);
    f.machine->seconds = 5.0f;
    Ref<Tenant> t = Resident(f, 0, {10, 0, -3});
    std::set<std::string> seen;
    std::vector<std::string> order;
    bool basketCarried = false;
    auto& cap = TenantOutdoorLimit::Current();
    // These strings are compared with nameState exactly, so the space in "TenantState
    // MenujuLaundry" matters. They are the six states of OnOuting and the seat at the door.
    const std::vector<std::string> wanted = {"NpcPenyewaStateJajanDiWarung", "TenantStateMenungguBeliDiWarung",
                                             "NpcPenyewaStatePergiKeWc", "TenantState MenujuLaundry",
                                             "TenantState LaundryCheckin", "TenantState LaundryCuciSendiri",
                                             "NpcPenyewaStateDudukDiDepanPintuKos"};
    auto allSeen = [&] {
        for (const auto& w : wanted)
            if (!seen.count(w)) return false;
        return true;
    };
    // Runs until each wanted state has been seen and the tenant is idle again, or for 60000 steps
    // of 0.1 s. That is 6000 s, or 50 of the 100 rented days, so the rent cannot end midway.
    for (int i = 0; i < 60000 && !(allSeen() && t->nameState == "NpcPenyewaStateIdleDiRuanganKosan"); ++i) {
        h.Step(1, 0.1f);
        ServeLaundry(f);
        // Records changes of state, not frames, so neighbours in `order` differ and each entry is
        // what followed the one before.
        if (order.empty() || order.back() != t->nameState) order.push_back(t->nameState);
        seen.insert(t->nameState);
        basketCarried = basketCarried || t->CarriesBasket();
        // Checked after each step, so a count that is raised or dropped at the wrong transition
        // fails there with the state's name.
        ASSERT_EQ(cap.curentOutdoorTenant, OnOuting(*t) ? 1 : 0) << "at " << t->nameState;
    }
    for (const auto& w : wanted) EXPECT_TRUE(seen.count(w)) << w << " never seen";
    EXPECT_TRUE(basketCarried);
    for (size_t i = 1; i < order.size(); ++i) {
        if (order[i - 1] == "TenantState LaundryCuciSendiri") {
            EXPECT_EQ(order[i], "NpcPenyewaStateIdleDiRuanganKosan") << "after the wash it goes home";
        }
    }
    EXPECT_FALSE(f.machine->isInUse) << "the machine is free again";
    EXPECT_EQ(f.stallLine->JumlahAntrian() + f.laundry->line->JumlahAntrian() + f.rooms[0]->toilet->JumlahAntrian(),
              OnOuting(*t) ? 1 : 0);
}

TEST(RoomLife, OutdoorCapHoldsAndTheCountMatchesTheTenantsOut) {
    Harness h;
    TenantFixture f(h);
    auto& cap = TenantOutdoorLimit::Current();
    EXPECT_EQ(cap.outdoorTenantLimit, 20);
    // Lowered before any resident exists, so no outing can start under the default cap of 20.
    cap.outdoorTenantLimit = 1;
    std::vector<Ref<Tenant>> ts;
    // Even numbers go to the first room and odd ones to the second. StartRent replaces the party,
    // so each room ends up listing just its last tenant, T4 or T5, which is why the test calls
    // ExitRent on all six itself.
    for (int i = 0; i < 6; ++i) ts.push_back(Resident(f, i % 2, {10.0f - i, 0, -3}, "T" + std::to_string(i)));
    int most = 0;
    for (int i = 0; i < 12000; ++i) {
        h.Step(1, 0.1f);
        ServeLaundry(f);
        int out = 0;
        for (auto& t : ts) out += OnOuting(*t) ? 1 : 0;
        ASSERT_EQ(cap.curentOutdoorTenant, out);
        most = std::max(most, out);
    }
    // Without at least one outing the upper bound below would hold trivially.
    EXPECT_GE(most, 1);
    EXPECT_LE(most, cap.outdoorTenantLimit + 1) << "only a first-outcome stall visit may go one past the cap";
    for (auto& t : ts) t->ExitRent();
    EXPECT_EQ(cap.curentOutdoorTenant, 0) << "leaving the site while out is counted back";
}

TEST(RoomLife, OwnBathroomSkipsTheToilet) {
    Harness h;
    TenantFixture f(h);
    // With level 2 the same call ends in the idle state and leaves the outdoor count at 0. Back at
    // level 1 it puts the tenant in the toilet line.
    f.rooms[0]->level = 2;
    Ref<Tenant> t = Resident(f, 0, {10, 0, -3});
    t->ChangeStateToPergiKeWc();
    EXPECT_TRUE(InState(t.get(), t->stateIdleDiRuanganKosan));
    EXPECT_EQ(TenantOutdoorLimit::Current().curentOutdoorTenant, 0);
    f.rooms[0]->level = 1;
    t->ChangeStateToPergiKeWc();
    EXPECT_TRUE(InState(t.get(), t->statePergiKeWc));
    EXPECT_EQ(f.rooms[0]->toilet->JumlahAntrian(), 1);
    // Leaving through a plain state change has to give back both the place in line and the outdoor
    // count.
    t->ChangeStateToIdleDiRuanganKosan();
    EXPECT_EQ(f.rooms[0]->toilet->JumlahAntrian(), 0);
    EXPECT_EQ(TenantOutdoorLimit::Current().curentOutdoorTenant, 0);
}

TEST(RoomLife, FullStallLineKeepsTheTenantHome) {
    Harness h;
    TenantFixture f(h);
    std::vector<Ref<Tenant>> ts;
    for (int i = 0; i < 8; ++i) ts.push_back(Resident(f, i % 2, {-5.0f + i, 0, 5}, "T" + std::to_string(i)));
    // Seven tenants fill the line, so the eighth is turned back to its room at once, without a
    // step.
    for (int i = 0; i < 7; ++i) ts[i]->ChangeStateToNgantriJajanDiWarung();
    EXPECT_EQ(f.stallLine->JumlahAntrian(), 7);
    ts[7]->ChangeStateToNgantriJajanDiWarung();
    EXPECT_TRUE(InState(ts[7].get(), ts[7]->stateIdleDiRuanganKosan));
    // Closed before the first tenant goes home. The line then has 6 tenants and a free place, so
    // the second refusal comes from the closed stall and not from a full line.
    f.stall->opened = false;
    ts[0]->ChangeStateToIdleDiRuanganKosan();
    EXPECT_EQ(f.stallLine->JumlahAntrian(), 6) << "going home leaves the line";
    ts[0]->ChangeStateToNgantriJajanDiWarung();
    EXPECT_TRUE(InState(ts[0].get(), ts[0]->stateIdleDiRuanganKosan)) << "a closed stall is not queued at";
}

TEST(RoomLife, MachineHandedOverAtCheckInIsFreedWhenTheTenantIsCalledAway) {
    Harness h;
    TenantFixture f(h);
    Ref<Tenant> t = Resident(f, 0, {-9, 0, -8});
    t->ChangeStateToMenujuLaundry();
    ASSERT_TRUE(f.RunUntil([&] { return InState(t.get(), t->stateLaundryCheckin); }, 20.0f));
    // The same handover as in ServeLaundry, done by hand so that the rent can end with no step in
    // between.
    t->currentMesinCuci = f.machine;
    f.machine->isInUse = true;
    t->DiTerimaLaundry();
    t->ExitRent();  // the rent ends before it starts washing
    EXPECT_FALSE(f.machine->isInUse);
    EXPECT_EQ(f.laundry->line->JumlahAntrian(), 0);
}

TEST(RoomLife, WanderRetriesStopWhenTheIdleStayEnds) {
    Harness h;
    TenantFixture f(h);
    f.rooms[0]->area = engine::Bounds(Vec3(0, 50, 0), Vec3(1, 1, 1));  // no navmesh point lies inside
    Ref<Tenant> t = Resident(f, 0, {10, 0, -3});
    // Waits until a retry delay is really pending, otherwise the check after the state change
    // would prove nothing.
    ASSERT_TRUE(f.RunUntil([&] { return t->ctsDelayRandomArea.Running(); }, 30.0f));
    t->ChangeStateToDudukDiDepanPintuKos();
    // No step is taken first, so leaving the idle state must itself stop the delay.
    EXPECT_FALSE(t->ctsDelayRandomArea.Running());
}

}  // namespace
