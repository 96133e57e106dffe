// The window flags of the command line. Kept apart from the window back end, so a build
// without a window reads the same command line.
#include <cstdlib>

#include "engine/window/WindowApp.h"

namespace engine {

namespace {

// Accepts a whole decimal number from 0 to 1000000000 and writes `out` only then. The entire
// string must be used up, so "12x" and an empty string fail. A number too large for long is
// clamped by strtol to its limit and fails the range test.
bool ParseInt(const std::string& s, int& out) {
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0' || v < 0 || v > 1000000000) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

std::string WindowArgsHelp() {
    return "  --screenshot FILE.png   render --frames N frames, write the last as a PNG and exit\n"
           "  --frames N              frames to run (0: until the window is closed)\n"
           "  --size WxH              window size in pixels (default 1280x720)\n"
           "  --fullscreen            start fullscreen (F11 toggles)\n"
           "  --no-vsync              do not wait for the display\n"
           "  --fixed-delta SECONDS   game time per frame instead of real time\n"
           "  --mouse-as-touch        the left mouse button acts as a finger\n"
           "  --mute                  no sound output\n";
}

// Walks the arguments once, applying known flags and collecting the others: {"--frames", "3",
// "play"} sets frames to 3 and leaves {"play"}. On failure `args` is untouched, but flags read
// before the bad one have already changed `o`.
bool ParseWindowArgs(std::vector<std::string>& args, WindowOptions& o, std::string* error) {
    std::vector<std::string> rest;
    auto fail = [&](const std::string& m) {
        if (error) *error = m;
        return false;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves `i` onto the value it takes, so the loop does not read that value again as a flag.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--screenshot") {
            // A value starting with "--" is taken as the next flag, so "--screenshot --mute"
            // reports a missing file name.
            if (!value(v) || v.empty() || v.rfind("--", 0) == 0) return fail("--screenshot needs a file name");
            o.screenshotPath = v;
        } else if (a == "--frames") {
            if (!value(v) || !ParseInt(v, o.frames)) return fail("--frames needs a whole number");
        } else if (a == "--size") {
            // For "1280x720" the x is at index 4, giving "1280" and "720". A missing value and a
            // value without an x both end as npos, which is tested before the substr calls use it.
            auto x = value(v) ? v.find('x') : std::string::npos;
            int w = 0, h = 0;
            if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 16 ||
                h < 16 || w > 16384 || h > 16384)
                return fail("--size needs WIDTHxHEIGHT, for example 1280x720");
            o.window.width = w;
            o.window.height = h;
        } else if (a == "--fullscreen") {
            o.window.fullscreen = true;
        } else if (a == "--no-vsync") {
            o.window.vsync = false;
        } else if (a == "--mouse-as-touch") {
            o.mouseAsTouch = true;
        } else if (a == "--mute") {
            o.audio = false;
        } else if (a == "--fixed-delta") {
            char* end = nullptr;
            if (!value(v)) return fail("--fixed-delta needs seconds");
            double d = std::strtod(v.c_str(), &end);
            // Written as a negated range so that NaN, which fails every comparison, is refused
            // too. An empty value parses as 0 and is refused as well.
            if (*end != '\0' || !(d > 0.0 && d <= 1.0)) return fail("--fixed-delta needs seconds between 0 and 1");
            o.fixedDeltaTime = static_cast<float>(d);
        } else {
            rest.push_back(a);
        }
    }
    // Zero frames would run until the window is closed and never reach a last frame to save. Done
    // after the loop so that the order of --frames and --screenshot does not matter.
    if (!o.screenshotPath.empty() && o.frames == 0) o.frames = 1;
    args = std::move(rest);
    return true;
}

}  // namespace engine
