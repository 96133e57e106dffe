// A headless game for the crash test: the same start-up path as the game (snapshot folder,
// local sign-in, cloud load, auto-save), then "play" that rewrites every record from one
// step number k and saves each record, printing "BEGIN k" before and "SAVED k" once all
// of them are saved. At each
// start it prints what it loaded: "CHECK <key> <k>" per record (k -1: the record mixes two
// steps) and "CHECKED".
//   griya_state_child --data DIR [--check-only]
#include <cstdio>
#include <cstring>
#include <string>

#include "core/core/Instance.h"
#include "engine/base/Frame.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "tests/state/PlayScenes.h"

int main(int argc, char** argv) {
    std::string dir;
    bool checkOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--data") && i + 1 < argc) dir = argv[++i];
        else if (!std::strcmp(argv[i], "--check-only")) checkOnly = true;
    }
    if (dir.empty()) {
        std::fprintf(stderr, "usage: griya_state_child --data DIR [--check-only]\n");
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    engine::Log::SetMuted(true);
    std::string error;
    int rc = 0;
    {
        engine::Runtime runtime;
        if (!griya::test::StartPlayRun(dir, &error)) {
            std::fprintf(stderr, "start-up failed: %s\n", error.c_str());
            return 1;
        }
        engine::Random::InitState(7);
        griya::test::LoadPlayScenes(runtime);
        if (!griya::test::RunUntilLoaded(runtime, 20000)) {
            std::printf("NOT LOADED\n");
            rc = 3;
        } else {
            int k = griya::test::PrintCheck();
            std::printf("CHECKED\n");
            if (!checkOnly) {
                for (int step = k + 1;; ++step) {
                    std::printf("BEGIN %d\n", step);
                    griya::test::PlayStep(step);
                    std::printf("SAVED %d\n", step);
                    runtime.Step(1.0f / 60.0f);
                }
            }
        }
    }
    griya::test::EndPlayRun();
    return rc;
}
