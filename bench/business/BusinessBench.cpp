// One frame of the side businesses on the tenants' small site: both food stalls run by their
// keepers (cooking and serving loops on, a tenant at each front), four washing machines
// washing, the laundry menu's request poll and the counter. "business_ms" is the businesses'
// per-frame logic (their updates, timed on their own), "physics_ms" the physics step of the
// same frames.
#include <benchmark/benchmark.h>

#include <chrono>

#define GRIYA_FIXTURE_NO_GTEST
#include "tests/business/BusinessFixture.h"

using namespace griya::test;
using Clock = std::chrono::steady_clock;

namespace {

void BM_BusinessFrame(benchmark::State& state) {
    BusinessFixture b;
    auto& rt = engine::Runtime::Current();
    Clock::time_point p0, p1;
    rt.AddHook(engine::FramePhase::PhysicsStep, [&] { p0 = Clock::now(); });
    rt.AddHook(engine::FramePhase::PhysicsEvents, [&] { p1 = Clock::now(); });
    for (auto* r : b.f.rooms) r->daysPerSecond = 0.0f;
    WarungData second;
    TenantNgantriManager* line2 = MakeLine("Warung2", {10, 0, 10}, {10, 0, 12});
    Warung& other = BusinessFixture::AddStall(*line2, 2, second);
    b.AddLaundry({kDefaultMachineKey, kDefaultMachineKey, kDefaultMachineKey, kDefaultMachineKey});
    engine::Ref<Tenant> t = b.AtFront("NasiGoreng");
    std::vector<Warung*> stalls = {b.stall, &other};
    for (Warung* w : stalls) {
        w->isAutoCookFoodActive = w->isAutoBeriMakanan = true;
        w->Stocks[0].Stock = 3;
    }
    // The businesses are stepped by hand below so that their time is theirs alone.
    for (Warung* w : stalls) w->SetEnabled(false);
    for (MesinCuci* m : b.machines) m->SetEnabled(false);
    b.laundryMenu->SetEnabled(false);
    b.cashier->SetEnabled(false);
    double businessSec = 0, physicsSec = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        b.s.h.Step(1, 1.0f / 60.0f);
        physicsSec += std::chrono::duration<double>(p1 - p0).count();
        const auto s0 = Clock::now();
        for (Warung* w : stalls) {
            w->Update();
            if (!w->AnyCooking()) w->TryCookFood("EsTeh");
        }
        for (MesinCuci* m : b.machines) {
            if (!m->isUpdateBar) m->RunFxMesincuci();
            m->Update();
        }
        b.laundryMenu->Update();
        b.cashier->Update();
        businessSec += std::chrono::duration<double>(Clock::now() - s0).count();
        ++frames;
    }
    state.counters["business_ms"] = frames ? businessSec * 1000.0 / static_cast<double>(frames) : 0.0;
    state.counters["physics_ms"] = frames ? physicsSec * 1000.0 / static_cast<double>(frames) : 0.0;
    state.counters["stock"] = b.stall->StockOf("EsTeh") + other.StockOf("EsTeh");
}
BENCHMARK(BM_BusinessFrame)->Unit(benchmark::kMillisecond)->Iterations(600)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
