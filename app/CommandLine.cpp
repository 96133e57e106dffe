/*
 * Turns the argument list into one CommandLine in two stages. A loop matches each argument against
 * the game's own flags and hands whatever is left to engine::ParseWindowFlag, filling game options
 * and window settings side by side. Checks that need several flags at once then run on the
 * finished set and settle whether a window opens. The first problem ends parsing with a message in
 * the error field, which the caller has to test before using the rest.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

namespace griya::app {

namespace {

// True only when the whole text is one number that fits T. from_chars stops at the first character
// it cannot use, so "12x" leaves r.ptr at the x and fails; empty text, a leading space or plus
// sign and an overflowing value fail too.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* b = text.data();
    const char* e = b + text.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e;
}

CommandLine Fail(CommandLine c, std::string message) {
    c.error = std::move(message);
    return c;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args, bool displayAvailable) {
    CommandLine c;
    Options& o = c.options;
    engine::WindowOptions& w = c.window;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        // A flag's value; a following flag is not taken as one.
        auto value = [&]() -> bool {
            // Only a leading "--" marks a flag, so "-5" is taken as a value and left to the range
            // checks. On false, v stays empty and the messages below quote nothing.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
            v = args[++i];
            return true;
        };
        if (a == "--headless") o.headless = true;
        else if (a == "--dev") o.dev = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--frames") {
            int n = 0;
            if (!value() || !ParseNumber(v, n) || n < 0 || n > 1000000000)
                return Fail(c, "--frames takes a whole number of frames, not '" + v + "'");
            o.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            // from_chars also reads "inf" and "nan", and nan would slip past s < 0, so isfinite
            // has to refuse both.
            if (!value() || !ParseNumber(v, s) || !std::isfinite(s) || s < 0)
                return Fail(c, "--seconds takes a number of seconds, not '" + v + "'");
            o.seconds = s;
        } else if (a == "--seed") {
            uint64_t s = 0;
            // An unsigned target takes no minus sign, so "-1" fails here instead of wrapping
            // round.
            if (!value() || !ParseNumber(v, s)) return Fail(c, "--seed takes a whole number, not '" + v + "'");
            o.seed = s;
        } else if (a == "--data") {
            if (!value() || v.empty()) return Fail(c, "--data needs a folder");
            o.dataDir = v;
        } else if (a == "--content") {
            if (!value() || v.empty()) return Fail(c, "--content needs a folder");
            o.contentDir = v;
        } else if (a == "--scene") {
            if (!value() || v.empty()) return Fail(c, "--scene needs a scene name");
            o.scene = v;
        } else if (a == "--coop-mode") {
            if (!value() || (v != "relay" && v != "local"))
                return Fail(c, "--coop-mode takes relay or local, not '" + v + "'");
            o.coopMode = v;
        } else if (a == "--coop-address") {
            if (!value() || v.empty()) return Fail(c, "--coop-address needs an address");
            o.coopAddress = v;
        } else if (a == "--coop-port") {
            int n = 0;
            if (!value() || !ParseNumber(v, n) || n < 1 || n > 65535)
                return Fail(c, "--coop-port takes a port from 1 to 65535, not '" + v + "'");
            o.coopPort = n;
        } else if (a == "--screenshot") {
            if (!value() || v.empty()) return Fail(c, "--screenshot needs a file name");
            o.screenshot = v;
        } else {
            std::string why;
            // Gives the window parser its value through the same lambda, so i moves past it and a
            // following flag is refused there as well.
            auto take = [&](std::string& out) {
                if (!value()) return false;
                out = v;
                return true;
            };
            const auto flag = engine::ParseWindowFlag(a, take, w, why);
            if (flag == engine::WindowFlag::Bad) return Fail(c, why);
            if (flag == engine::WindowFlag::NotWindowFlag) return Fail(c, "unknown option '" + a + "' (see --help)");
        }
    }
    // Help and version skip the combined checks, so "--help --headless --frames 0" is still
    // answered; a bad flag anywhere in the list has already failed by now.
    if (o.help || o.version) return c;

    // Has to run before the frame checks: "--screenshot a.png --frames 0" leaves this block with a
    // count of 1, which is then copied to w.frames.
    if (o.screenshot) {
        if (o.headless) return Fail(c, "--screenshot draws a window; it cannot run with --headless");
        if (!displayAvailable)
            return Fail(c, "--screenshot needs a display, and none was found (run it under xvfb-run)");
        w.screenshotPath = *o.screenshot;
        if (!o.frames || *o.frames == 0) o.frames = 1;  // a screenshot needs a last frame
    }
    c.windowed = !o.headless && displayAvailable;
    // Without --frames the optional is empty and passes, so a headless run may go without a frame
    // limit.
    if (!c.windowed && o.frames && *o.frames == 0)
        return Fail(c, "--frames 0 runs until the window is closed; a headless run needs at least 1 frame");
    if (o.frames) w.frames = *o.frames;
    return c;
}

// Fixed text: the window flags that engine::ParseWindowFlag accepts are repeated here by hand, so
// a change there needs one here.
std::string UsageText() {
    return "Usage: griya [options]\n"
           "  --headless              run without a window (also when no display is there)\n"
           "  --frames N              stop after N frames (in a window 0: until it is closed)\n"
           "  --seconds S             stop after S seconds of game time\n"
           "  --data DIR              keep the saved game in DIR (default: $XDG_DATA_HOME/griya)\n"
           "  --seed N                seed the random generator (repeatable runs)\n"
           "  --dev                   development run: local save only, no sign-in, no cloud copy, no auto-save\n"
           "  --scene NAME            start in the named scene instead of the start-up scene\n"
           "  --content DIR           read game content from DIR\n"
           "  --coop-mode relay|local co-op rooms through griya-relay (join codes) or plain on the LAN\n"
           "  --coop-address ADDRESS  the relay's address (relay) or the host's (local)\n"
           "  --coop-port PORT        the relay's port (relay, default 7780) or the host's (local, default 7777)\n"
           "  --version               print the version\n"
           "  --help                  this text\n"
           "Window:\n"
           "  --screenshot FILE.png   render --frames N frames (default 1), write the last as a PNG and exit\n"
           "  --size WxH              window size in pixels (default 1280x720)\n"
           "  --fullscreen            start fullscreen (F11 toggles)\n"
           "  --no-vsync              do not wait for the display\n"
           "  --fixed-delta SECONDS   game time per frame instead of real time\n"
           "  --mouse-as-touch        the left mouse button acts as a finger\n"
           "  --mute                  no sound output\n";
}

}  // namespace griya::app
