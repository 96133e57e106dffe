// A market day headless on the market's own navmesh: two rented kiosks, walk-in shoppers
// coming and going until more than a hundred have visited. Every accepted sale's tax reaches
// the wallet exactly, no kiosk sells past its cap in a window, and ending both rents closes
// the market at the next spawn step: no walk-in comes and every shopper present leaves.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/nav/NavWorld.h"
#include "tests/market/ShopperFixture.h"

namespace griya::test {
namespace {

TEST(ShopperEndToEnd, AMarketDayOnFootThenClosing) {
    ShopperFixture s(true, 2027);
    ASSERT_TRUE(engine::NavWorld::Current().Bake());
    PasarBuilding::WorldHourlySpeed = [] { return 1.0e6f; };  // the rents outlast the day
    Money::Set(1000000);
    s.m.f.h.RunSeconds(2.5f);  // past the start-up money cap
    s.Rent(0, 1);
    s.SpawnEvery(1, 3);
    s.m.Rent(0, 0, "Brand_WarungMakanBuSari", 30.0f, 3000000);
    s.m.building->UpdateKiosAssigned();
    Kios* kios[] = {&s.m.K(0, 1), &s.m.K(0, 0)};

    const int64_t start = Money::Main().Balance();
    int64_t taxSum = 0;
    int sales = 0;
    for (Kios* k : kios) {
        auto last = std::make_shared<int>(k->Data->RentData.AccumulatedTax);
        k->OnAccumulatedTaxChanged.Add([&, last](int total) {
            taxSum += total - *last;
            *last = total;
            ++sales;
        });
    }
    // Told apart by instance id: a new shopper is often made where a gone one was freed.
    std::set<uint64_t> seen;
    std::map<std::string, int> states;
    int overCap = 0, baskets = 0;
    const float dt = 0.1f;
    auto watch = [&] {
        for (auto& r : s.spawner->listNpcInScene)
            if (auto* go = r.get()) {
                seen.insert(go->GetInstanceID());
                if (auto* n = go->GetComponent<NpcPengunjung>()) {
                    ++states[n->nameState];
                    if (n->modelKeranjang) ++baskets;
                }
            }
        for (Kios* k : kios)
            if (const KiosInfo* info = k->GetKiosInfo(); info && k->CustomerPurchased > info->MaxCustomerPer30Min) ++overCap;
    };
    const bool day = s.m.f.h.RunUntilGameTime([&] {
        watch();
        return seen.size() >= 110;
    }, 900.0f, dt);
    EXPECT_TRUE(day) << "more than a hundred shoppers came";
    EXPECT_GT(sales, 10) << "shoppers buy";
    EXPECT_EQ(Money::Main().Balance() - start, taxSum) << "every accepted sale's tax, exactly";
    EXPECT_EQ(overCap, 0);
    EXPECT_GT(baskets, 0);
    EXPECT_GT(states["NpcPengunjungStateSinggahDiToko"], 0);

    for (Kios* k : kios) k->EndRent();
    s.m.building->UpdateKiosAssigned();
    const size_t before = seen.size();
    const bool emptied = s.m.f.h.RunUntilGameTime([&] {
        watch();
        return s.spawner->isPasarTutup && s.spawner->listNpcInScene.empty();
    }, 200.0f, dt);
    EXPECT_TRUE(emptied) << s.spawner->listNpcInScene.size() << " still present";
    for (auto& r : s.spawner->listNpcInScene)
        if (auto* go = r.get()) {
            auto* n = go->GetComponent<NpcPengunjung>();
            auto p = go->transform().position();
            auto d = n->agent->destination();
            ADD_FAILURE() << "still present";
            std::printf("left: %s at %.1f %.1f %.1f floor %d onMesh %d dest %.1f %.1f %.1f rem %.2f pending %d\n", n->nameState.c_str(), p.x, p.y, p.z,
                        n->currentPosisiLantai, n->agent->isOnNavMesh(), d.x, d.y, d.z, n->agent->remainingDistance(), n->agent->pathPending());
        }
    EXPECT_EQ(seen.size(), before) << "no walk-in after closing";
    s.m.f.h.RunSeconds(20.0f, dt);
    EXPECT_TRUE(s.spawner->listNpcInScene.empty());
}

}  // namespace
}  // namespace griya::test
