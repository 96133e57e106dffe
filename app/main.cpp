// griya: the game. Parses the command line, builds the runtime, loads the start-up scene and
// runs the frame loop: in a window when a display is there, headless otherwise.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/base/Frame.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

#ifndef GRIYA_VERSION
#define GRIYA_VERSION "0.0.0"
#endif

namespace {

constexpr float kHeadlessDelta = 1.0f / 60.0f;

int RunHeadless(engine::Runtime& runtime, const griya::app::Options& o) {
    int frames = 0;
    const int frameLimit = o.frames ? *o.frames : -1;
    const double secondLimit = o.seconds ? *o.seconds : -1.0;
    if (frameLimit < 0 && secondLimit < 0) {
        std::fprintf(stderr, "griya: a headless run needs --frames N or --seconds S\n");
        return 2;
    }
    while ((frameLimit < 0 || frames < frameLimit) &&
           (secondLimit < 0 || engine::Time::time + 1e-6 < secondLimit)) {
        runtime.Step(kHeadlessDelta);
        ++frames;
    }
    std::printf("griya: %d frames, %.2f s of game time, scene '%s'\n", frames, engine::Time::time,
                runtime.Scenes().GetActiveScene().name.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = griya::app::ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "griya: %s\n", parsed.error.c_str());
        return 2;
    }
    const auto& o = parsed.options;
    if (o.help) {
        std::fputs(griya::app::UsageText().c_str(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("griya %s\n", GRIYA_VERSION);
        return 0;
    }
    if (o.seed) engine::Random::InitState(*o.seed);

    engine::Runtime runtime;
    return RunHeadless(runtime, o);
}
