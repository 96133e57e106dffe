/*
 * Runs the game in a window: it sets up the window, the renderers and sound, then repeats events,
 * Runtime::Step and buffer swap until a quit, a stop request or the frame limit. Drawing happens
 * inside Step, through a hook on the Draw phase that shares the size variables and the drawing
 * flag with the loop. When Step returns, the back buffer therefore holds the finished picture,
 * which the screenshot and the afterFrame callback use before the swap. The hook refers to locals
 * of RunWindowed, so it is removed before the function returns.
 */
#include "engine/window/WindowApp.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/EventSystem.h"
#include "engine/window/AudioOutput.h"
#include "engine/window/InputBackend.h"
#include "engine/window/SceneRenderer.h"
#include "engine/window/Screenshot.h"
#include "engine/window/UiInputBridge.h"
#include "engine/window/UiRenderer.h"

namespace engine {

// A variable that is set but empty counts as no display. This looks only at the environment and
// opens nothing, so Window::Open can still fail afterwards.
bool DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

int RunWindowed(Runtime& runtime, const WindowOptions& options) {
    const bool screenshot = !options.screenshotPath.empty();
    // Declared before the renderers so that it is destroyed after them, while their GL objects
    // still have a context.
    Window window;
    std::string error;
    if (!window.Open(options.window, &error)) {
        Log::Error("Window: " + error);
        return kWindowFailed;
    }
    SceneRenderer scene;
    if (!scene.Init(&error)) {
        Log::Error("Renderer: " + error);
        return kWindowFailed;
    }
    UiRenderer ui;
    if (!ui.Init(window, &error)) {
        Log::Error("UI: " + error);
        return kWindowFailed;
    }
    AudioOutput audio;
    if (options.audio && !screenshot) audio.Open(runtime);

    Input& input = runtime.Get<Input>();
    input.simulateTouchWithMouse = options.mouseAsTouch;
    InputBackend backend;
    UiInputBridge uiInput;
    DrawList drawList;
    int width = 0, height = 0;
    window.DrawableSize(width, height);
    // Gives the input its screen size before the first event or frame can use it.
    input.SetScreenSize(width, height);

    bool drawing = true;
    auto drawHook = runtime.AddHook(FramePhase::Draw, [&] {
        if (!drawing) return;
        window.DrawableSize(width, height);
        // A window of zero height would divide by zero, so the aspect falls back to 1.
        DrawListBuilder::Build(runtime, height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f,
                               drawList);
        scene.Render(drawList, width, height);
        ui.Render(runtime, width, height);
    });

    SDL_StartTextInput();
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    // Zero here means real time. A given delta wins; otherwise a screenshot run uses 1/60 s, so
    // its pictures do not depend on the speed of the machine.
    const float fixed = options.fixedDeltaTime > 0.0f ? options.fixedDeltaTime : (screenshot ? 1.0f / 60.0f : 0.0f);
    int result = kWindowOk;
    bool running = true;
    for (int frame = 0; running && (options.frames == 0 || frame < options.frames); ++frame) {
        auto frameStart = Clock::now();
        int winW = 0, winH = 0;
        window.Size(winW, winH);
        window.DrawableSize(width, height);
        // Drawable pixels per window unit, since SDL reports the mouse in window units: a
        // 1280-wide window with 2560 drawable pixels gives 2.
        float pixelScale = winW > 0 ? static_cast<float>(width) / static_cast<float>(winW) : 1.0f;
        // The widget tree scales to the window: its screen is the drawable size.
        ui::EventSystem::Current().screenSize = Vec2(static_cast<float>(width), static_cast<float>(height));
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) running = false;
            // Key repeats are ignored, or holding F11 would flip the mode over and over.
            if (e.type == SDL_KEYDOWN && !e.key.repeat &&
                (e.key.keysym.scancode == SDL_SCANCODE_F11 ||
                 (e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT))))
                window.ToggleFullscreen();
            ui.HandleEvent(e);
            // A key up always reaches the game, so nothing stays held after a field takes focus.
            bool taken = uiInput.Handle(e, runtime, height, pixelScale);
            if (!taken || e.type == SDL_KEYUP || e.type == SDL_MOUSEBUTTONUP) backend.Handle(e, input, width, height, pixelScale);
        }
        if (options.shouldStop && options.shouldStop()) running = false;
        if (!running) break;
        if (options.beforeFrame) options.beforeFrame(runtime, frame);
        bool lastFrame = options.frames > 0 && frame + 1 == options.frames;
        // The last frame of a limited run is drawn whatever drawFrame says, because the screenshot
        // reads it.
        drawing = lastFrame || !options.drawFrame || options.drawFrame(frame);

        float dt = fixed;
        if (dt <= 0.0f) {
            dt = std::chrono::duration<float>(frameStart - last).count();
            dt = std::clamp(dt, 0.0f, 0.25f);  // a stall (debugger, drag) must not fling the game ahead
        }
        // Frame times run from start to start, so the sleep at the end of one frame counts in the
        // next delta.
        last = frameStart;
        runtime.Step(dt);
        backend.ApplyCursor(input);
        audio.Sync();

        if (screenshot && lastFrame) {
            // The picture is read before Swap, as the back buffer's content is undefined after it.
            glFinish();
            Image img = ReadFramebuffer(width, height);
            if (!WritePng(img, options.screenshotPath, &error)) {
                Log::Error("Screenshot: " + error);
                result = kScreenshotFailed;
            } else {
                Log::Info("Screenshot: " + options.screenshotPath);
            }
        }
        // An undrawn frame also skips the swap and the sleep below, which is what lets a scripted
        // run go faster than real time.
        if (!drawing) continue;
        if (options.afterFrame) options.afterFrame(runtime, frame);
        window.Swap();
        int fps = options.targetFrameRate;
        if (auto* rs = runtime.Find<RenderSettings>(); rs && rs->targetFrameRate > 0) fps = std::min(rs->targetFrameRate, 1000);
        if (!screenshot && fps > 0) {
            // At 60 frames per second the budget is about 16.7 ms; a frame that took 5 ms sleeps
            // about 11.7 ms, and one over budget does not sleep.
            auto budget = std::chrono::duration<double>(1.0 / fps);
            auto spent = Clock::now() - frameStart;
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
    }
    SDL_StopTextInput();
    runtime.RemoveHook(FramePhase::Draw, drawHook);
    audio.Close();
    ui.Shutdown();
    return result;
}

}  // namespace engine
