// One frame with 60 tenants spread over every part of their life on a small site (queueing at
// the counter, idle in and in front of their rooms, at the toilets, the food stall and the
// laundry). "tenant_ms" is the frame's update and task step (the tenants' state machines,
// timers and queue lines), "nav_ms" the navigation update beside it in the same frames.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/base/Frame.h"
#include "tests/tenants/TenantFixture.h"

using namespace griya::test;
using Clock = std::chrono::steady_clock;

namespace {

void BM_SixtyTenantsFrame(benchmark::State& state) {
    Harness h(11);
    auto& rt = engine::Runtime::Current();
    Clock::time_point t0, t1, t2;
    // Registered before the navigation exists, so it runs ahead of the crowd update.
    rt.AddHook(engine::FramePhase::Input, [&] { t0 = Clock::now(); });
    rt.AddHook(engine::FramePhase::Animate, [&] { t1 = Clock::now(); });
    TenantFixture f(h);
    rt.AddHook(engine::FramePhase::Animate, [&] { t2 = Clock::now(); });
    TenantOutdoorLimit::Current().outdoorTenantLimit = 60;
    for (auto* r : f.rooms) r->daysPerSecond = 0.0f;
    std::vector<engine::Ref<Tenant>> ts;
    for (int i = 0; i < 12; ++i) ts.emplace_back(f.Arrive({-12.0f + 2.0f * i, 0, -22}, "Q" + std::to_string(i)));
    for (int i = 0; i < 48; ++i) {
        Tenant* t = f.MakeTenant({-20.0f + (i % 12) * 3.0f, 0, 18.0f + (i / 12) * 3.0f}, "R" + std::to_string(i));
        ts.emplace_back(t);
    }
    h.Step(1);
    for (size_t i = 12; i < ts.size(); ++i) {
        Tenant* t = ts[i].get();
        TestRoom* room = f.rooms[i % 2];
        room->StartRent({ts[i]}, 100.0f);
        t->GenerateNewData(true, f.site);
        t->InsertRefDiTerimaSewaKos(t->rentData, room);
        switch (i % 4) {
            case 0: t->ChangeStateToNgantriJajanDiWarung(); break;
            case 1: t->ChangeStateToPergiKeWc(); break;
            case 2: t->ChangeStateToMenujuLaundry(); break;
            default: t->ChangeStateToDiTerimaSewaKos(); break;
        }
    }
    h.RunSeconds(10.0f, 1.0f / 30.0f);  // let them spread out
    double tenantSec = 0, navSec = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        h.Step(1, 1.0f / 60.0f);
        tenantSec += std::chrono::duration<double>(t1 - t0).count();
        navSec += std::chrono::duration<double>(t2 - t1).count();
        ++frames;
    }
    int alive = 0, counter = 0, room = 0, out = 0;
    for (auto& t : ts) {
        if (!t) continue;
        ++alive;
        const auto* st = t->CurrentState();
        if (st == &t->stateAntriLoket || st == &t->stateMenungguAcceptDiLoket) ++counter;
        else if (st == &t->stateIdleDiRuanganKosan || st == &t->stateDudukDiDepanPintuKos) ++room;
        else ++out;
    }
    state.counters["at_counter"] = counter;
    state.counters["at_room"] = room;
    state.counters["on_outing"] = out;
    state.counters["tenants"] = alive;
    state.counters["tenant_ms"] = frames ? tenantSec * 1000.0 / static_cast<double>(frames) : 0.0;
    state.counters["nav_ms"] = frames ? navSec * 1000.0 / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_SixtyTenantsFrame)->Unit(benchmark::kMillisecond)->Iterations(600)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
