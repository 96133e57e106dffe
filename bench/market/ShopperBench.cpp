// One market frame with 101 shoppers (cap + 1) on the market navmesh, spread over every state
// a shopper enters. "shopper_ms" is the frame's update and task step (the shoppers' states,
// routines, fail-safes and the spawner, with the kiosks and building beside them), "nav_ms"
// the navigation update in the same frames, "crowd_ms" the part of it inside DetourCrowd.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/nav/NavWorld.h"
#include "tests/market/ShopperFixture.h"

using namespace griya::test;
using Clock = std::chrono::steady_clock;

namespace {

void BM_MarketFrame101Shoppers(benchmark::State& state) {
    ShopperFixture s(true, 7);
    auto& rt = engine::Runtime::Current();
    const bool navBefore = rt.Find<engine::NavWorld>() != nullptr;
    Clock::time_point t0, t1, t2;
    rt.AddHook(engine::FramePhase::Input, [&] { t0 = Clock::now(); });
    rt.AddHook(engine::FramePhase::Animate, [&] { t1 = Clock::now(); });
    auto& nav = engine::NavWorld::Current();
    nav.Bake();
    rt.AddHook(engine::FramePhase::Animate, [&] { t2 = Clock::now(); });
    PasarBuilding::WorldHourlySpeed = [] { return 1.0e6f; };
    s.m.building->UnlockFloor(1, true);
    s.Rent(0, 0);
    s.Rent(0, 1);
    s.SpawnEvery(1, 2);
    s.m.f.h.RunUntil([&] { return s.spawner->listNpcInScene.size() >= 101; }, 4000, 0.1f);
    s.spawner->persenNpcSpawn = 100;
    // Spread them over the states a shopper enters (the two never entered are left out).
    int i = 0;
    for (auto& r : s.spawner->listNpcInScene) {
        auto* n = r->GetComponent<NpcPengunjung>();
        n->currentToko = engine::Ref<Kios>(&s.m.K(0, i % 2));
        n->currentPosisiToko = engine::Ref<engine::Transform>(&s.m.K(0, i % 2).transform());
        switch (i++ % 10) {
            case 0: n->ChangeStateToJalanKeSudutMall(); break;
            case 1: n->ChangeStateToSinggahDiToko(); break;
            case 2: n->ChangeStateToBelanjaDiToko(); break;
            case 3: n->ChangeStateToNaikLift(); break;
            case 4: n->ChangeStateToNaikTangga(); break;
            case 5: n->ChangeStateToKeWc(); break;
            case 6: n->ChangeStateToDatangMasukMall(); break;
            case 7: n->ChangeStateToKelilingMall(); break;
            case 8: n->ChangeStateToPindahLantai(); break;
            default: break;  // as the day left it
        }
    }
    double shopperSec = 0, navSec = 0;
    const double crowd0 = nav.librarySeconds();
    int64_t frames = 0;
    for (auto _ : state) {
        s.m.f.h.Step(1, 1.0f / 60.0f);
        shopperSec += std::chrono::duration<double>(t1 - t0).count();
        navSec += std::chrono::duration<double>(t2 - t1).count();
        ++frames;
    }
    state.counters["shoppers"] = static_cast<double>(s.spawner->listNpcInScene.size());
    state.counters["shopper_ms"] = frames ? shopperSec / frames * 1000.0 : 0.0;
    state.counters["nav_ms"] = frames ? navSec / frames * 1000.0 : 0.0;
    state.counters["crowd_ms"] = frames ? (nav.librarySeconds() - crowd0) / frames * 1000.0 : 0.0;
    state.counters["nav_hook_order_ok"] = navBefore ? 0.0 : 1.0;
}
BENCHMARK(BM_MarketFrame101Shoppers)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
BENCHMARK_MAIN();
