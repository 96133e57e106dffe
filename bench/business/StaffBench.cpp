// One frame of both hired keepers at work on the small site: the counter keeper in his booth
// with a tenant at the counter, the stall keeper in his stall with a buyer at the front, their
// toilet and sleep timers short so they also walk to the toilet and the chair. "staff_ms" is
// the keepers' own per-frame steps (state machines, booth and stall entry), "frame_ms" the
// frame's update and task step they run in (with the counter, the stall, the tenants and all
// timers), "nav_ms" the navigation update beside it in the same frames.
#include <benchmark/benchmark.h>

#include <chrono>

#define GRIYA_FIXTURE_NO_GTEST
#include "tests/business/KeeperFixture.h"

using namespace griya::test;
using Clock = std::chrono::steady_clock;

namespace {

double staffSec = 0;

template <class Base>
class Timed : public Base {
public:
    void Update() override {
        const auto s0 = Clock::now();
        Base::Update();
        staffSec += std::chrono::duration<double>(Clock::now() - s0).count();
    }
    void OnTriggerEnter(engine::Collider* other) override {
        const auto s0 = Clock::now();
        Base::OnTriggerEnter(other);
        staffSec += std::chrono::duration<double>(Clock::now() - s0).count();
    }
};

void BM_KeepersFrame(benchmark::State& state) {
    Clock::time_point t0, t1, t2;
    BootedState::AfterBoot = [&] {
        auto& rt = engine::Runtime::Current();
        rt.AddHook(engine::FramePhase::Input, [&] { t0 = Clock::now(); });
        rt.AddHook(engine::FramePhase::Animate, [&] { t1 = Clock::now(); });
    };
    KeeperFixtureT<Timed<SatpamNpc>, Timed<PenjagaWarungNpc>> k;
    BootedState::AfterBoot = nullptr;
    engine::Runtime::Current().AddHook(engine::FramePhase::Animate, [&] { t2 = Clock::now(); });
    for (auto* r : k.f.rooms) r->daysPerSecond = 0.0f;
    for (HiredKeeper* keeper : {static_cast<HiredKeeper*>(k.satpam), static_cast<HiredKeeper*>(k.penjaga)}) {
        keeper->durationChangeToBab = {20000.0f, 30000.0f};
        keeper->durationChangeToTidur = {25000.0f, 40000.0f};
        keeper->durationDiDalamWc = {3000.0f, 5000.0f};
        keeper->durationTidurDiKursi = {4000.0f, 6000.0f};
        k.Hire(*keeper, k.day.today + 14);
    }
    engine::Ref<Tenant> buyer = k.AtFront("EsTeh");
    engine::Ref<Tenant> guest = k.f.Arrive({0, 0, -12});
    k.f.Run(10.0f, 1.0f / 30.0f);
    staffSec = 0;
    double frameSec = 0, navSec = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        k.s.h.Step(1, 1.0f / 60.0f);
        frameSec += std::chrono::duration<double>(t1 - t0).count();
        navSec += std::chrono::duration<double>(t2 - t1).count();
        ++frames;
    }
    const double n = frames ? static_cast<double>(frames) : 1.0;
    state.counters["staff_ms"] = staffSec * 1000.0 / n;
    state.counters["frame_ms"] = frameSec * 1000.0 / n;
    state.counters["nav_ms"] = navSec * 1000.0 / n;
}
BENCHMARK(BM_KeepersFrame)->Unit(benchmark::kMillisecond)->Iterations(1200)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
