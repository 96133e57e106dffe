#pragma once
// What the command line asks of a run of the griya executable (parsed by CommandLine.h).
#include <cstdint>
#include <optional>
#include <string>

namespace griya::app {

struct Options {
    bool headless = false;
    bool dev = false;             // desktop development run: local store only, no sign-in, no cloud, no auto-save
    std::optional<int> frames;    // stop after this many frames (in a window 0: until it is closed)
    std::optional<double> seconds;  // stop after this much game time
    std::optional<std::string> dataDir;
    std::optional<uint64_t> seed;
    std::optional<std::string> scene;       // start in this scene instead of scene 0
    std::optional<std::string> screenshot;  // write a PNG of the last frame here (window build)
    std::optional<std::string> contentDir;
    std::optional<std::string> coopMode;     // "relay" or "local"
    std::optional<std::string> coopAddress;  // the relay's address (relay) or the host's (local)
    std::optional<int> coopPort;
    bool help = false;
    bool version = false;
};

}  // namespace griya::app
