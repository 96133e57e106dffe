#pragma once
// The window build's entry: runs the same frame loop as a headless run (Runtime::Step) in a
// window, drawing the scene and the UI at the frame's Draw step, feeding input before each
// frame and mixing sound. With a screenshot path it renders a set number of frames with a
// fixed frame time, writes the last one as a PNG and returns.
//
//   engine::WindowOptions opts;
//   std::vector<std::string> args(argv + 1, argv + argc);
//   if (!engine::ParseWindowArgs(args, opts, &error)) ...   // takes the flags it knows
//   return engine::RunWindowed(runtime, opts);
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Frame.h"
#include "engine/window/Window.h"

namespace engine {

struct WindowOptions {
    WindowConfig window;
    // Frames per second the loop waits for when vsync does not (0: as fast as it can);
    // RenderSettings::targetFrameRate, when game code sets it, takes its place.
    int targetFrameRate = 60;
    // Frames to run; 0 runs until the window is closed.
    int frames = 0;
    // PNG written after the last frame (needs frames > 0).
    std::string screenshotPath;
    // Game time per frame; 0 uses the real time (screenshots default to 1/60 s).
    float fixedDeltaTime = 0.0f;
    // The left mouse button acts as a finger (for the on-screen controls).
    bool mouseAsTouch = false;
    // Sound output (off for screenshots unless asked).
    bool audio = true;
    // Called before every frame's Step, after input is queued (tools, tests).
    std::function<void(Runtime&, int frame)> beforeFrame;
    // Asked before every frame: false steps the frame without drawing or showing it (a
    // scripted run that needs pictures only now and then plays faster). Unset: every frame.
    std::function<bool(int frame)> drawFrame;
    // Called after every frame is drawn, before it is shown (the framebuffer holds it: a
    // scripted run reads it back for its pictures).
    std::function<void(Runtime&, int frame)> afterFrame;
    // Polled before every frame: true ends the loop as closing the window does (signals).
    std::function<bool()> shouldStop;
};

// Exit codes of RunWindowed.
enum WindowExit { kWindowOk = 0, kWindowFailed = 3, kScreenshotFailed = 4 };

// Takes out of `args` the window flags it knows, leaving the rest in order:
//   --screenshot FILE.png  --frames N  --size WxH  --fullscreen  --no-vsync
//   --mouse-as-touch  --fixed-delta SECONDS  --mute
// False with a message for a bad value (a missing number, --screenshot without a file).
bool ParseWindowArgs(std::vector<std::string>& args, WindowOptions& options, std::string* error);
// One window flag of a command line read elsewhere (the game's own): --size, --fullscreen,
// --no-vsync, --mouse-as-touch, --mute and --fixed-delta. `value` takes the flag's value (false
// when there is none). Taken: applied to `options`; Bad: `error` says why; NotWindowFlag: not one.
enum class WindowFlag { NotWindowFlag, Taken, Bad };
WindowFlag ParseWindowFlag(const std::string& flag, const std::function<bool(std::string&)>& value,
                           WindowOptions& options, std::string& error);
// One line per flag, for --help.
std::string WindowArgsHelp();

// True when a display can be opened (X11 or Wayland).
bool DisplayAvailable();

int RunWindowed(Runtime& runtime, const WindowOptions& options);

}  // namespace engine
