#pragma once
// Pictures the window tests keep: where they go, and the window a test shoots one in.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/window/WindowApp.h"

namespace griya::test {

// GRIYA_SCREENSHOT_DIR (scripts/test points it at the build tree) or the temp folder.
inline std::string OutputPath(const std::string& name) {
    const char* dir = std::getenv("GRIYA_SCREENSHOT_DIR");
    std::filesystem::path base = dir && *dir ? dir : std::filesystem::temp_directory_path().string();
    return (base / name).string();
}

// A fixed-size window without sound that plays three frames and writes the last to `file`.
inline engine::WindowOptions ShotOptions(const std::string& file, int width, int height) {
    engine::WindowOptions o;
    o.window.width = width;
    o.window.height = height;
    o.window.vsync = false;
    o.window.resizable = false;
    o.frames = 3;
    o.screenshotPath = OutputPath(file);
    o.audio = false;
    return o;
}

}  // namespace griya::test
