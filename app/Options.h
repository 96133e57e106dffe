#pragma once
// Command line of the griya executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace griya::app {

struct Options {
    bool headless = false;
    bool dev = false;             // desktop development run: local store only, no sign-in, no cloud, no auto-save
    std::optional<int> frames;    // stop after this many frames
    std::optional<double> seconds;  // stop after this much game time
    std::optional<std::string> dataDir;
    std::optional<uint64_t> seed;
    std::optional<std::string> scene;       // start in this scene instead of scene 0
    std::optional<std::string> screenshot;  // write a PNG of the last frame here (window build)
    std::optional<std::string> contentDir;
    bool help = false;
    bool version = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was understood
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace griya::app
