// Frame time of the window build at 1280x720 with 1,000 extra primitives and a menu open,
// split into what our code spends (the frame loop's game step, gathering the draw list,
// building the widget draw lists) and what the GL driver spends (submitting and finishing
// the scene and the UI, and presenting). Run under xvfb-run for Mesa's software renderer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <SDL.h>

#include "engine/base/Frame.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Light.h"
#include "engine/ui/EventSystem.h"
#include "engine/window/SceneRenderer.h"
#include "engine/window/UiRenderer.h"
#include "engine/window/Window.h"
#include "engine/window/WindowApp.h"
#include "tests/window/DemoScene.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Takes the samples by value, so sorting leaves the caller's order alone. For an even count it
// picks the upper of the two middle values: 120 samples give index 60, the 61st smallest. No
// samples give 0.
double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_WindowFrame(benchmark::State& state) {
    if (!DisplayAvailable()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    Log::SetMuted(true);
    // Seeded before the scene is built, so draws from this generator repeat from run to run and
    // the results stay comparable.
    Random::InitState(42);
    Runtime runtime;
    Window window;
    std::string error;
    WindowConfig cfg;
    cfg.width = 1280;
    cfg.height = 720;
    // With vsync on, Swap could wait for the display's refresh and that wait would be counted as
    // driver time.
    cfg.vsync = false;
    cfg.resizable = false;
    if (!window.Open(cfg, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    SceneRenderer scene;
    UiRenderer ui;
    if (!scene.Init(&error) || !ui.Init(window, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto demo = griya::test::BuildDemoScene({.extraPrimitives = static_cast<int>(state.range(0)), .menu = true});
    (void)demo;
    // A second argument of 0 zeroes the light's shadow strength before the first frame, so warm-up
    // and measured frames draw the same way.
    if (state.range(1) == 0) engine::Runtime::Current().FindObjectOfType<Light>()->shadowStrength = 0;
    int width = 0, height = 0;
    window.DrawableSize(width, height);
    ui::EventSystem::Current().screenSize = Vec2(static_cast<float>(width), static_cast<float>(height));

    DrawList list;
    Clock::duration buildTime{}, sceneGl{}, uiBuild{}, uiGl{};
    // Runs inside Step and overwrites the four durations each frame, so they must be read after
    // the Step they belong to. The list is declared outside, which lets the last frame's instance
    // count be read after the loop.
    runtime.AddHook(FramePhase::Draw, [&] {
        auto t0 = Clock::now();
        DrawListBuilder::Build(runtime, static_cast<float>(width) / static_cast<float>(height), list);
        auto t1 = Clock::now();
        scene.Render(list, width, height);
        auto t2 = Clock::now();
        ui.Build(runtime, width, height);
        auto t3 = Clock::now();
        ui.Submit();
        auto t4 = Clock::now();
        buildTime = t1 - t0;
        sceneGl = t2 - t1;
        uiBuild = t3 - t2;
        uiGl = t4 - t3;
    });
    // Warm up: shader compiles, buffer growth, glyph atlas upload.
    for (int i = 0; i < 5; ++i) {
        runtime.Step(1.0f / 60.0f);
        glFinish();
        window.Swap();
    }

    std::vector<double> frame, ours, driver, present;
    for (auto _ : state) {
        SDL_Event e;
        // Drains the event queue before the clock starts, so event handling is not part of the
        // frame time.
        while (SDL_PollEvent(&e)) {
        }
        auto start = Clock::now();
        runtime.Step(1.0f / 60.0f);
        auto stepped = Clock::now();
        // Blocks until the GL has carried out the queued commands. Without it, work still pending
        // would be charged to a later frame.
        glFinish();
        window.Swap();
        auto end = Clock::now();
        double total = Ms(end - start);
        // The draw hook ran within Step, so its share is taken off the step time to leave the game
        // step alone.
        double drawHook = Ms(buildTime + sceneGl + uiBuild + uiGl);
        double gameStep = Ms(stepped - start) - drawHook;
        double ourDrawing = Ms(buildTime + uiBuild);
        frame.push_back(total);
        ours.push_back(ourDrawing);
        // Driver time is submission inside the hook plus finish and swap after it. With 2 ms
        // scene, 1 ms UI and 3 ms finish and swap it is 6 ms.
        driver.push_back(Ms(sceneGl + uiGl) + Ms(end - stepped));
        present.push_back(Ms(end - stepped));
        (void)gameStep;
    }
    double f = Median(frame), o = Median(ours), d = Median(driver);
    state.counters["frame_ms_median"] = f;
    state.counters["our_drawing_ms_median"] = o;
    state.counters["gl_driver_ms_median"] = d;
    state.counters["finish_and_present_ms_median"] = Median(present);
    // Built from two separate medians, so it need not match a single frame: 10 ms frame and 6 ms
    // driver give 0.4. A zero frame median gives 0 instead of a division by zero.
    state.counters["share_outside_driver"] = f > 0 ? (f - d) / f : 0;
    state.counters["instances"] = static_cast<double>(list.InstanceCount());
    state.counters["draw_calls"] = scene.lastDrawCalls;
    // Called while the window is still open; the window closes only when the locals are destroyed.
    ui.Shutdown();
}

}  // namespace

// Arguments: extra primitives, sun shadows on (1) or off (0).
BENCHMARK(BM_WindowFrame)->Args({1000, 1})->Args({1000, 0})->Unit(benchmark::kMillisecond)->Iterations(120)->UseRealTime();

BENCHMARK_MAIN();
