// The walk-in spawner: its cap (cap + 1 present), its whole-second intervals, the closed flag
// following the rented kiosks at the next step, and a list that holds every shopper once.
#include <gtest/gtest.h>

#include <set>

#include "tests/market/ShopperFixture.h"

namespace griya::test {
namespace {

TEST(ShopperSpawner, HoldsUpToCapPlusOne) {
    struct Case {
        int percent, present;
    } cases[] = {{100, 101}, {50, 51}, {0, 1}};
    for (const auto& c : cases) {
        ShopperFixture s(true);
        s.Rent(0, 1);
        s.spawner->persenNpcSpawn = c.percent;
        s.SpawnEvery(1, 2);  // a step a second, to reach the cap quickly
        // No navmesh here: the shoppers stand where they were placed and never leave.
        s.m.f.h.RunSeconds(static_cast<float>(c.present) + 10.0f, 0.5f);
        EXPECT_EQ(static_cast<int>(s.spawner->listNpcInScene.size()), c.present) << c.percent << " %";
        std::set<engine::GameObject*> distinct;
        for (auto& r : s.spawner->listNpcInScene) distinct.insert(r.get());
        EXPECT_EQ(distinct.size(), s.spawner->listNpcInScene.size()) << "none listed twice";
    }
}

TEST(ShopperSpawner, IntervalsAreWholeSecondsTwoToFive) {
    ShopperFixture s(true);
    s.Rent(0, 1);
    s.spawner->persenNpcSpawn = 0;  // one shopper at most: the steps are what is measured
    std::set<int> seen;
    for (int i = 0; i < 400 && seen.size() < 4; ++i) {
        const int before = s.spawner->lastInterval;
        const double t0 = engine::Time::time;
        s.m.f.h.RunUntilGameTime([&] { return s.spawner->lastInterval != before || engine::Time::time - t0 > 7.0; }, 8.0f,
                                 0.05f);
        seen.insert(s.spawner->lastInterval);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5}));
    // The draw itself over many tries: never 6.
    for (int i = 0; i < 2000; ++i) {
        const int n = engine::Random::Range(s.spawner->spawnRate.x, s.spawner->spawnRate.y);
        ASSERT_TRUE(n >= 2 && n <= 5) << n;
    }
}

TEST(ShopperSpawner, TheClosedFlagFollowsTheRentsAtTheNextStep) {
    ShopperFixture s(true);
    s.SpawnEvery(3, 4);
    s.m.f.h.RunSeconds(3.1f);
    EXPECT_TRUE(s.spawner->isPasarTutup) << "no kiosk rented";
    EXPECT_TRUE(s.spawner->listNpcInScene.empty()) << "no walk-in while closed";
    s.Rent(0, 1);
    s.m.f.h.RunSeconds(2.8f);
    EXPECT_TRUE(s.spawner->isPasarTutup) << "not before the next step";
    s.m.f.h.RunSeconds(0.3f);
    EXPECT_FALSE(s.spawner->isPasarTutup);
    EXPECT_EQ(s.spawner->listNpcInScene.size(), 1u) << "walk-ins resume";
    s.m.K(0, 1).EndRent();
    s.m.building->UpdateKiosAssigned();
    s.m.f.h.RunSeconds(2.5f);
    EXPECT_FALSE(s.spawner->isPasarTutup);
    s.m.f.h.RunSeconds(0.6f);
    EXPECT_TRUE(s.spawner->isPasarTutup);
}

TEST(ShopperSpawner, ListsAShopperOnceAndASecondSpawnerRemovesItself) {
    ShopperFixture s(true);
    auto* a = engine::NewGameObject("A");
    s.spawner->AddNpcToList(a);
    s.spawner->AddNpcToList(a);
    EXPECT_EQ(s.spawner->listNpcInScene.size(), 1u);
    s.spawner->RemoveNpcFromList(a);
    s.spawner->RemoveNpcFromList(a);
    EXPECT_TRUE(s.spawner->listNpcInScene.empty());
    auto* second = engine::NewGameObject("Second");
    engine::Ref<engine::GameObject> ref(second);
    second->AddComponent<ManagerSpawnNpcPengunjung>();
    s.m.f.h.Step(1);
    EXPECT_FALSE(ref) << "the second spawner removed itself";
    EXPECT_EQ(ManagerSpawnNpcPengunjung::Instance(), s.spawner);
    struct Cap {
        int percent, max, cap;
    } caps[] = {{100, 100, 100}, {50, 100, 50}, {0, 100, 0}, {-5, 100, 0}, {33, 10, 3}};
    for (const auto& c : caps) {
        s.spawner->persenNpcSpawn = c.percent;
        s.spawner->maxJumlahNpc = c.max;
        EXPECT_EQ(s.spawner->GetMaxNpcPersen(), c.cap) << c.percent << " % of " << c.max;
    }
}

}  // namespace
}  // namespace griya::test
