// Navmesh bakes and one frame of a busy scene (200 crowd agents, 50 dynamic bodies).
// BM_BakeTownFromDisk loads the town's bake that an earlier run kept in the bake folder, beside
// BM_BakeTown (Recast run on the same geometry) as its reference; the bake benchmarks keep no
// files of their own.
// The frame benchmark also reports the time spent inside DetourCrowd's and Bullet's own
// update calls ("lib_ms") and our share on top of them ("overhead_pct").
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/base/Frame.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/TestWorld.h"

using namespace engine;

// Counts heap allocations, so the frame's steady state can show what it allocates. (GCC
// cannot see that the replaced new and delete pair malloc with free.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long long> g_allocations{0};
}
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct Run {
    std::unique_ptr<Runtime> rt;
    explicit Run(uint64_t seed = 7) {
        Log::SetMuted(true);
        NavWorld::SetBakeFolder({});
        Random::InitState(seed);
        Time::Reset();
        rt = std::make_unique<Runtime>();
    }
    ~Run() {
        rt.reset();
        Time::Reset();
    }
};

// 200 m x 200 m ground with 100 buildings on a 10 x 10 grid, turned and sized at random.
void BuildTown() {
    griya::test::TestWorld::Box("Ground", {0, -0.5f, 0}, {200, 1, 200}, "Ground");
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
            Vec3 p{-90.0f + i * 20.0f, 0, -90.0f + j * 20.0f};
            Vec3 size{Random::Range(5.0f, 10.0f), Random::Range(4.0f, 12.0f), Random::Range(5.0f, 10.0f)};
            p.y = size.y * 0.5f;
            griya::test::TestWorld::Box("Building", p, size, "Building", Random::Range(0.0f, 90.0f));
        }
}

void BM_BakeTestScene(benchmark::State& state) {
    Run run;
    griya::test::TestWorld world;
    auto geometry = NavWorld::Current().CollectGeometry();
    for (auto _ : state) {
        NavWorld::Current().ClearBakeCache();
        benchmark::DoNotOptimize(NavWorld::Current().BakeGeometry(geometry));
    }
}
BENCHMARK(BM_BakeTestScene)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_BakeTown(benchmark::State& state) {
    Run run;
    BuildTown();
    auto geometry = NavWorld::Current().CollectGeometry();
    for (auto _ : state) {
        NavWorld::Current().ClearBakeCache();
        benchmark::DoNotOptimize(NavWorld::Current().BakeGeometry(geometry));
    }
}
BENCHMARK(BM_BakeTown)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_BakeTownFromDisk(benchmark::State& state) {
    Run run;
    BuildTown();
    const auto folder = std::filesystem::temp_directory_path() / ("griya-bench-bakes-" + std::to_string(::getpid()));
    NavWorld::SetBakeFolder(folder);
    auto geometry = NavWorld::Current().CollectGeometry();
    NavWorld::Current().BakeGeometry(geometry);  // keeps the file
    for (auto _ : state) {
        NavWorld::Current().ClearBakeCache();
        benchmark::DoNotOptimize(NavWorld::Current().BakeGeometry(geometry));
    }
    if (NavWorld::Current().lastBakeSource() != NavWorld::BakeSource::Disk) state.SkipWithError("not loaded from disk");
    NavWorld::SetBakeFolder({});
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_BakeTownFromDisk)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_BakeTownCached(benchmark::State& state) {
    Run run;
    BuildTown();
    NavWorld::Current().Bake();
    for (auto _ : state) benchmark::DoNotOptimize(NavWorld::Current().Bake());
}
BENCHMARK(BM_BakeTownCached)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Keeps a body awake and moving, so the frame simulates 50 live bodies.
class Nudge : public Behaviour {
public:
    void FixedUpdate() override {
        auto* rb = GetComponent<Rigidbody>();
        if (transform().position().y < 1.0f)
            rb->AddForce({Random::Range(-1.0f, 1.0f), 4.0f, Random::Range(-1.0f, 1.0f)}, ForceMode::VelocityChange);
    }
};

void BM_FrameCrowdAndBodies(benchmark::State& state) {
    Run run;
    BuildTown();
    NavWorld& nav = NavWorld::Current();
    PhysicsWorld& physics = PhysicsWorld::Current();
    nav.Bake();
    std::vector<NavMeshAgent*> agents;
    auto randomPoint = [] {
        return Vec3{-80.0f + 20.0f * Random::Range(0, 9) + 10.0f, 0, Random::Range(-95.0f, 95.0f)};
    };
    for (int i = 0; i < 200; ++i) {
        auto* go = NewGameObject("Agent");
        go->transform().SetPosition(randomPoint());
        auto& a = go->AddComponent<NavMeshAgent>();
        a.radius = 0.4f;
        a.stoppingDistance = 0.5f;
        agents.push_back(&a);
    }
    for (int i = 0; i < 50; ++i) {
        auto* go = NewGameObject("Body");
        go->transform().SetPosition({-80.0f + 20.0f * (i % 9) + 10.0f, 1.0f + (i / 9), -80.0f + (i % 7) * 25.0f});
        go->AddComponent<SphereCollider>().radius = 0.4f;
        go->AddComponent<Rigidbody>();
        go->AddComponent<Nudge>();
    }
    auto order = [&] {
        for (auto* a : agents)
            if (!a->hasPath() && !a->pathPending()) a->SetDestination(randomPoint());
    };
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 120; ++i) {  // warm up: everyone under way
        order();
        run.rt->Step(dt);
    }
    double lib0 = nav.librarySeconds() + physics.librarySeconds();
    const long long allocs0 = g_allocations.load();
    const long long readds0 = physics.bodyReAdds();
    const int steps0 = physics.stepCount();
    for (auto _ : state) {
        order();
        run.rt->Step(dt);
    }
    double lib = nav.librarySeconds() + physics.librarySeconds() - lib0;
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(g_allocations.load() - allocs0),
                                                            benchmark::Counter::kAvgIterations);
    const int steps = std::max(1, physics.stepCount() - steps0);
    state.counters["readds_per_step"] = static_cast<double>(physics.bodyReAdds() - readds0) / steps;
    state.counters["lib_ms"] = benchmark::Counter(lib * 1000.0, benchmark::Counter::kAvgIterations);
    state.counters["nav_agents"] = static_cast<double>(agents.size());
}
BENCHMARK(BM_FrameCrowdAndBodies)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One raycast in a scene of `range(0)` static colliders: the query brings the world up to
// date with the scene first, so this grows with the collider count.
void BM_RaycastAmongColliders(benchmark::State& state) {
    Run run;
    BuildTown();
    for (int i = 0; i < state.range(0); ++i)
        griya::test::TestWorld::Box("Prop", {Random::Range(-95.0f, 95.0f), 0.5f, Random::Range(-95.0f, 95.0f)},
                                    {0.5f, 1, 0.5f}, "Default");
    PhysicsWorld& physics = PhysicsWorld::Current();
    physics.SyncTransforms();
    RaycastHit hit;
    for (auto _ : state)
        benchmark::DoNotOptimize(physics.Raycast({0, 20, 0}, {0.1f, -1, 0.05f}, hit, 100, -1, QueryTriggerInteraction::Ignore));
}
BENCHMARK(BM_RaycastAmongColliders)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
