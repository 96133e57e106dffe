#pragma once
// The griya executable's command line: one parser for every flag, the game's and the
// window's, so each flag has one meaning and --help lists it once. Parsing also settles the
// run mode (window or headless) and refuses combinations that mode cannot do: a headless run
// needs a frame limit of at least 1 (0 means "until the window is closed"), and a screenshot
// needs a display.
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/window/WindowApp.h"

namespace griya::app {

struct CommandLine {
    Options options;
    engine::WindowOptions window;
    bool windowed = false;  // the run opens a window (else it runs headless)
    std::string error;      // empty when the command line was understood
};

// `displayAvailable`: whether a window could be opened (engine::DisplayAvailable()).
CommandLine ParseCommandLine(const std::vector<std::string>& args, bool displayAvailable);
std::string UsageText();

}  // namespace griya::app
