// A frame of the gameplay scene with the settings' highest people and traffic amounts.
//   BM_GameFrameBusyStreets  manual time: one frame (Step at 60 fps) with 20 people and 20 cars.
//   counters: logic_ms = frame - physics step - navigation, per frame; physics_ms is the
//   physics step phase timed by hooks around it; nav_ms the frame's crowd update (DetourCrowd's
//   own time in it).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <unistd.h>

#include "core/core/Instance.h"
#include "engine/base/Log.h"
#include "engine/base/Runtime.h"
#include "engine/content/SceneLoader.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "state/settings/GraphicsOptions.h"
#include "state/startup/GameInit.h"
#include "state/startup/Startup.h"
#include "world/traffic/PedestrianSpawner.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

void BM_GameFrameBusyStreets(benchmark::State& state) {
    engine::Log::SetMuted(true);
    fs::path dir = fs::temp_directory_path() / ("griya-bench-world-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    griya::state::StartupOptions so;
    so.dataDir = dir;
    so.development = true;
    so.handleSignals = false;
    double frameTotal = 0, physicsTotal = 0, navTotal = 0;
    int64_t frames = 0;
    {
        engine::Runtime runtime;
        Clock::time_point physicsStart;
        double physics = 0;
        // Registered before the physics world exists, so it runs just before the step.
        runtime.AddHook(engine::FramePhase::PhysicsStep, [&] { physicsStart = Clock::now(); });
        griya::state::ConfigureStartup(so);
        engine::content::InstallSceneLoader(runtime);
        runtime.Scenes().LoadSceneNow("Boot");
        for (int i = 0; i < 5000; ++i) {
            if (runtime.Scenes().GetActiveScene().name == "Game" && Instance::Get<GameInit>()->DataLoaded) break;
            runtime.Step(1.0f / 60.0f);
        }
        engine::PhysicsWorld::Current();
        runtime.AddHook(engine::FramePhase::PhysicsStep,
                        [&] { physics += std::chrono::duration<double>(Clock::now() - physicsStart).count(); });
        auto& options = griya::state::GraphicsOptions::Current();
        options.pedestrianAmount = 20;
        options.trafficAmount = 20;
        for (int i = 0; i < 120; ++i) runtime.Step(1.0f / 60.0f);
        size_t people = 0, cars = 0;
        for (auto* s : runtime.FindObjectsOfType<PedestrianSpawner>()) {
            people += s->pedestrianPeople.size();
            cars += s->pedestrianCar.size();
        }
        state.counters["people"] = static_cast<double>(people);
        state.counters["cars"] = static_cast<double>(cars);
        for (auto _ : state) {
            physics = 0;
            const double navBefore = engine::NavWorld::Current().librarySeconds();
            const auto begin = Clock::now();
            runtime.Step(1.0f / 60.0f);
            const double frame = std::chrono::duration<double>(Clock::now() - begin).count();
            const double nav = engine::NavWorld::Current().librarySeconds() - navBefore;
            state.SetIterationTime(frame);
            frameTotal += frame;
            physicsTotal += physics;
            navTotal += nav;
            ++frames;
        }
        griya::state::ShutdownStartup();
    }
    const double n = frames > 0 ? static_cast<double>(frames) : 1.0;
    state.counters["frame_ms"] = 1000.0 * frameTotal / n;
    state.counters["physics_ms"] = 1000.0 * physicsTotal / n;
    state.counters["nav_ms"] = 1000.0 * navTotal / n;
    state.counters["logic_ms"] = 1000.0 * (frameTotal - physicsTotal - navTotal) / n;
    fs::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_GameFrameBusyStreets)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(600);

BENCHMARK_MAIN();
