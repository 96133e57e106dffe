// Frame loop cost: many active behaviours with an empty Update, and many waits that stay
// pending (routines in WaitForSeconds, tasks in Delay) for the whole run.
#include <benchmark/benchmark.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <new>
#include <memory>
#include <vector>

#include "engine/base/Frame.h"
#include "engine/base/Log.h"
#include "engine/base/Routine.h"
#include "engine/base/Task.h"
#include "engine/base/Tween.h"

using namespace engine;

// Counts heap allocations, so the frame loop's steady state can show it makes none. (GCC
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

class Empty : public Behaviour {
public:
    void Update() override {}
};

Routine WaitLong() { co_yield WaitForSeconds{1e9f}; }
Task<> DelayLong(CancellationToken token) { co_await Delay(INT_MAX, token); }

struct World {
    std::unique_ptr<Runtime> runtime;
    std::vector<Empty*> behaviours;
    explicit World(int components, int waits) {
        Log::SetMuted(true);
        runtime = std::make_unique<Runtime>();
        for (int i = 0; i < components; ++i)
            behaviours.push_back(&NewGameObject("B")->AddComponent<Empty>());
        for (int i = 0; i < waits; ++i) {
            Empty* host = behaviours[static_cast<size_t>(i) % behaviours.size()];
            if (i % 2 == 0) host->StartCoroutine(WaitLong());
            else DelayLong(host->destroyCancellationToken()).Forget();
        }
        runtime->Step(1.0f / 60.0f);  // Start for everyone
    }
};

// Components and waits at 1k, 10k and 100k each: 100,000 + 100,000 is the figure to keep under
// 1 ms per frame; then components alone and waits alone.
void BM_FrameLoop(benchmark::State& state) {
    World w(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    w.runtime->Step(1.0f / 60.0f);  // let reused buffers reach their size
    long long before = g_allocations.load();
    for (auto _ : state) w.runtime->Step(1.0f / 60.0f);
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * (state.range(0) + state.range(1)));
}
BENCHMARK(BM_FrameLoop)->Args({1000, 1000})->Args({10000, 10000})->Args({100000, 100000})->Args({100000, 0})->Args({1, 100000})->Unit(benchmark::kMicrosecond);

// The reference for the frame loop on this machine at this moment: one virtual call on each
// of n behaviours made the same way, walked in a plain loop (no frame, no waits).
void BM_ReferenceVirtualCalls(benchmark::State& state) {
    World w(static_cast<int>(state.range(0)), 0);
    std::vector<Behaviour*> list(w.behaviours.begin(), w.behaviours.end());
    for (auto _ : state)
        for (Behaviour* b : list) b->Update();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReferenceVirtualCalls)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Churn: 500 objects made and 500 destroyed each frame among 10,000.
void BM_DestroyChurn(benchmark::State& state) {
    World w(10000, 0);
    std::vector<GameObject*> live;
    for (auto* b : w.behaviours) live.push_back(&b->gameObject());
    size_t next = 0;
    for (auto _ : state) {
        for (int i = 0; i < 500; ++i) {
            Destroy(live[next]);
            GameObject* o = NewGameObject("N");
            o->AddComponent<Empty>();
            live[next] = o;
            next = (next + 7919) % live.size();
        }
        w.runtime->Step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_DestroyChurn)->Unit(benchmark::kMicrosecond);

// Emptying a list of n children in one frame.
void BM_ClearChildren(benchmark::State& state) {
    World w(0, 0);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        GameObject* list = NewGameObject("List");
        for (int i = 0; i < n; ++i) NewGameObject("Item", &list->transform());
        state.ResumeTiming();
        for (Transform* c : list->transform().children()) Destroy(&c->gameObject());
        w.runtime->Step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_ClearChildren)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMicrosecond);

// 10,000 tweens running at once.
void BM_Tweens(benchmark::State& state) {
    World w(0, 0);
    for (int i = 0; i < 10000; ++i) {
        GameObject* o = NewGameObject("T");
        Tweens::Move(o->transform(), {1, 2, 3}, 1e6f).SetEase(Ease::InOutSine);
    }
    for (auto _ : state) w.runtime->Step(1.0f / 60.0f);
}
BENCHMARK(BM_Tweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
