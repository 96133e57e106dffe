// The queue line: slots, joining, the front's walk to the service point, re-lining.
#include <gtest/gtest.h>

#include "tests/tenants/TenantFixture.h"

using namespace griya::test;
using engine::Vec3;

namespace {

// Checks where a line places its agents and what happens to them as they join, arrive and leave.
// Slot positions are computed without any walking; the other tests let agents walk on the
// fixture's ground and compare positions with a tolerance, since they stop short of their target.
// Flat measures that distance without height, and Staff makes an agent that is not a tenant, to
// show that the line handles both.
float Flat(Vec3 a, Vec3 b) { return glm::length(engine::Vec2(a.x - b.x, a.z - b.z)); }

engine::NavMeshAgent* Staff(Vec3 at) {
    auto* go = engine::Runtime::Current().CreateGameObject("Satpam");
    go->transform().SetPosition(at);
    auto& a = go->AddComponent<engine::NavMeshAgent>();
    a.radius = 0.3f;
    a.stoppingDistance = 0.2f;
    return &a;
}

TEST(QueueLine, SlotsRunAlongTheChosenWorldAxis) {
    Harness h;
    auto* line = MakeLine("L", {1, 0, 1}, {1, 0, 3});
    struct Case { const char* what; bool x, z, neg; Vec3 at2; };
    // Slot 2 lies two gaps of 1.5 from the anchor at (1, 0, 1): 1 - 3 = -2 by default and 1 + 3 =
    // 4 when negated. The flags are set on one line object in turn, so each case must give all
    // three.
    for (const Case& c : {Case{"default along -Z", false, true, false, {1, 0, -2}},
                          Case{"negated along +Z", false, true, true, {1, 0, 4}},
                          Case{"X wins when both are on", true, true, false, {-2, 0, 1}},
                          Case{"neither: all at the anchor", false, false, false, {1, 0, 1}}}) {
        line->ngantriXAxis = c.x;
        line->ngantriZAxis = c.z;
        line->negatifAxis = c.neg;
        Vec3 p = line->CalculateQueuePosition(2);
        EXPECT_LT(glm::length(p - c.at2), 1e-4f) << c.what;
        // Slot 0 is the anchor itself, whatever the axis or sign.
        EXPECT_LT(glm::length(line->CalculateQueuePosition(0) - Vec3(1, 0, 1)), 1e-4f) << c.what;
    }
}

TEST(QueueLine, JoinSpaceArriveAndMoveUp) {
    Harness h;
    TenantFixture f(h);
    TenantNgantriManager& line = *f.counterLine;
    engine::NavMeshAgent* a[3] = {Staff({-3, 0, -8}), Staff({0, 0, -9}), Staff({3, 0, -10})};
    f.Run(0.1f);
    for (auto* x : a) line.AddAgentToList(x);
    line.AddAgentToList(a[0]);
    EXPECT_EQ(line.JumlahAntrian(), 3) << "an agent stands in a line once";
    EXPECT_EQ(line.GetAgentOrderIndex(a[2]), 2);
    line.LineUpAgents();
    // Lining up raises the speed to 6; the line has to remember the agent's own 2 in order to give
    // it back on leaving.
    EXPECT_FLOAT_EQ(a[0]->speed, 6.0f);
    EXPECT_EQ(line.GetTenantAntrianPertama(), nullptr) << "a staff member at the front is no tenant";
    ASSERT_TRUE(f.RunUntil([&] { return line.isAntrianSudahDiPosisiAntri; }, 30.0f));
    EXPECT_LT(Flat(a[0]->transform().position(), line.tempatTujuan->position()), 0.5f);
    // The flag above speaks for the front agent alone, so the two behind get extra time to reach
    // their slots.
    f.Run(5.0f);
    EXPECT_LT(Flat(a[1]->transform().position(), line.CalculateQueuePosition(1)), 0.6f);
    EXPECT_LT(Flat(a[2]->transform().position(), line.CalculateQueuePosition(2)), 0.6f);

    // Removing the front moves the others up without another LineUpAgents call: a[1] now heads for
    // the service point and a[2] drops from index 2 to 1.
    line.RemoveAgentInList(a[0]);
    a[0]->SetDestination({-20, 0, -20});  // the leaver walks off
    EXPECT_FLOAT_EQ(a[0]->speed, 2.0f) << "the leaver walks on at the original speed";
    EXPECT_FLOAT_EQ(a[1]->speed, 6.0f);
    EXPECT_EQ(line.GetAgentOrderIndex(a[2]), 1);
    EXPECT_EQ(line.GetAgentOrderIndex(a[0]), -1);
    ASSERT_TRUE(f.RunUntil([&] { return line.IsAntrianPertamaSudahSampai(); }, 30.0f));
    EXPECT_LT(Flat(a[1]->transform().position(), line.tempatTujuan->position()), 0.5f);
    f.Run(5.0f);
    EXPECT_LT(Flat(a[2]->transform().position(), line.CalculateQueuePosition(1)), 0.6f);
    line.RemoveAgentInList(a[0]);  // not in the line: nothing
    EXPECT_EQ(line.JumlahAntrian(), 2);
}

TEST(QueueLine, SendAllHomeReachesEveryQueuedTenant) {
    Harness h;
    TenantFixture f(h);
    std::vector<engine::Ref<Tenant>> ts;
    for (int i = 0; i < 3; ++i) {
        Tenant* t = f.MakeTenant({-8.0f + i, 0, -12});
        // Each tenant needs a room link before it joins the laundry line, as being sent home ends
        // in the room's idle state.
        t->InsertRefDiTerimaSewaKos(t->rentData, f.rooms[0]);
        ts.emplace_back(t);
    }
    f.Run(0.1f);
    for (auto& t : ts) t->ChangeStateToMenujuLaundry();
    TenantNgantriManager* line = f.laundry->line.get();
    ASSERT_EQ(line->JumlahAntrian(), 3);
    // Everyone leaves the line during this one call. A loop that steps forward while entries drop
    // out would skip a neighbour, and with three in line that would show in the count.
    line->AllNpcBalikKeKamar();
    EXPECT_EQ(line->JumlahAntrian(), 0);
    for (auto& t : ts) EXPECT_TRUE(InState(t.get(), t->stateIdleDiRuanganKosan));
}

}  // namespace
