/*
 * Reads the game's flags from left to right into the Options inside a ParseResult, whose error
 * text tells the caller whether parsing succeeded. It stops at the first bad argument and returns
 * the options gathered so far with the message. Each flag is judged alone, with no check across
 * flags, and a repeated value flag keeps its last value.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>

namespace griya::app {

namespace {

// Both tests are needed: r.ec catches text that starts with no number or overflows T, and r.ptr ==
// e catches leftovers, as in "1.5" read as an int, where reading stops at the point.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* b = text.data();
    const char* e = b + text.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e;
}

}  // namespace

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like, so only the end of the list counts as a
        // missing value. It sets r.error itself, which is why callers just return r; moving i on
        // keeps the value from being read as an option.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--dev") o.dev = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--frames") {
            int n = 0;
            if (!value(v)) return r;
            // Zero passes and is stored as 0, which differs from leaving the optional empty. The
            // braces build a new result from a copy of the options so far.
            if (!ParseNumber(v, n) || n < 0) return {o, "--frames takes a whole number of frames, not '" + v + "'"};
            o.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v)) return r;
            // The finite test is separate because "nan" parses as a double and compares false with
            // s < 0.
            if (!ParseNumber(v, s) || !std::isfinite(s) || s < 0) return {o, "--seconds takes a number of seconds, not '" + v + "'"};
            o.seconds = s;
        } else if (a == "--seed") {
            uint64_t s = 0;
            if (!value(v)) return r;
            if (!ParseNumber(v, s)) return {o, "--seed takes a whole number, not '" + v + "'"};
            o.seed = s;
        } else if (a == "--data") {
            if (!value(v)) return r;
            if (v.empty()) return {o, "--data needs a folder"};
            o.dataDir = v;
        } else if (a == "--content") {
            if (!value(v)) return r;
            o.contentDir = v;
        } else if (a == "--scene") {
            if (!value(v)) return r;
            o.scene = v;
        } else if (a == "--screenshot") {
            if (!value(v)) return r;
            o.screenshot = v;
        } else {
            r.error = "unknown option '" + a + "' (see --help)";
            return r;
        }
    }
    return r;
}

std::string UsageText() {
    return "Usage: griya [options]\n"
           "  --headless          run without a window (also when no display is there)\n"
           "  --frames N          stop after N frames\n"
           "  --seconds S         stop after S seconds of game time\n"
           "  --data DIR          keep the saved game in DIR (default: $XDG_DATA_HOME/griya)\n"
           "  --seed N            seed the random generator (repeatable runs)\n"
           "  --dev               development run: local save only, no sign-in, no cloud copy, no auto-save\n"
           "  --scene NAME        start in the named scene instead of the start-up scene\n"
           "  --screenshot FILE   window build: write the last frame as a PNG (with --frames)\n"
           "  --content DIR       read game content from DIR\n"
           "  --version           print the version\n"
           "  --help              this text\n";
}

}  // namespace griya::app
