// griya: the game. Parses the command line, prepares the saved game and the platform
// stand-ins, loads the start-up scene and runs the frame loop: in a window when a display is
// there, headless otherwise. Ending the run destroys the runtime, whose bootstrap saves every
// record; SIGINT and SIGTERM end it the same way.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/CommandLine.h"
#include "core/core/InGameCurrencyExtension.h"
#include "core/core/Instance.h"
#include "engine/base/Frame.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/content/ContentFaults.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/SceneLoader.h"
#include "engine/data/KeyValueStore.h"
#include "engine/window/WindowApp.h"
#include "network/rooms/CoopSettings.h"
#include "state/data/CurrencyData.h"
#include "state/data/OtherData.h"
#include "state/session/SplashScreenUI.h"
#include "state/startup/GameInit.h"
#include "state/startup/Startup.h"

#ifndef GRIYA_VERSION
#define GRIYA_VERSION "0.0.0"
#endif

namespace {

constexpr float kHeadlessDelta = 1.0f / 60.0f;
constexpr double kStartBudgetSeconds = 30.0;

// What a headless player sees of the saved game: whether it continued one (or restored it
// from the cloud copy), and its balance.
void PrintSaveSummary(bool continued) {
    using Solvane::Core::Extensions::InGameCurrencyExtension;
    if (!Instance::Has<Solvane::Data::CurrencyData>() || !Instance::Has<Solvane::Data::OtherData>()) return;
    auto* currency = Instance::Get<Solvane::Data::CurrencyData>();
    auto* other = Instance::Get<Solvane::Data::OtherData>();
    if (!currency || !other) return;
    const bool restored = Instance::Has<GameInit>() && Instance::Get<GameInit>() && Instance::Get<GameInit>()->LoadedFromCloud();
    // A game that could not be saved did not continue anything the player keeps.
    const char* what = GameInit::SaveFailedThisRun() ? "saved game loaded, but it could not be saved"
                       : !griya::state::SetAsideStore().empty()
                           ? "damaged local save set aside, saved game restored from the cloud copy"
                       : continued ? "saved game continued"
                       : restored  ? "saved game restored from the cloud copy"
                                   : "new game";
    std::printf("griya: %s; money %s, diamonds %lld, day %d\n", what,
                InGameCurrencyExtension::ToMoney(currency->Money).c_str(), static_cast<long long>(currency->Diamond),
                other->CurrentDay);
}

// A scene the game asked for could not be built (a broken document, a missing prefab): the
// run cannot go on, and says so with a failing status.
bool SceneFailure(engine::Runtime& runtime) {
    const std::string& failed = runtime.Scenes().FailedLoad();
    if (failed.empty()) return false;
    std::fprintf(stderr, "griya: scene '%s' could not be built (see the error above)\n", failed.c_str());
    return true;
}

// Designer data found broken while the game ran (a definition folder read when first used, a
// prefab instantiated later): the run stops as on a scene that cannot be built.
bool ContentFailure() {
    const std::string& fault = engine::content::ContentFaults::First();
    if (fault.empty()) return false;
    std::fprintf(stderr, "griya: the game's content is broken: %s\n", fault.c_str());
    return true;
}

bool MustStop(engine::Runtime& runtime) {
    return griya::state::ExitRequested() || !runtime.Scenes().FailedLoad().empty() ||
           !engine::content::ContentFaults::First().empty();
}

// With a frame or time limit the game runs as fast as it can; without one it keeps real time
// until it is asked to stop.
int RunHeadless(engine::Runtime& runtime, const griya::app::Options& o, bool continued) {
    int frames = 0;
    const int frameLimit = o.frames ? *o.frames : -1;
    const double secondLimit = o.seconds ? *o.seconds : -1.0;
    const bool paced = frameLimit < 0 && secondLimit < 0;
    auto next = std::chrono::steady_clock::now();
    while (!MustStop(runtime) && (frameLimit < 0 || frames < frameLimit) &&
           (secondLimit < 0 || engine::Time::time + 1e-6 < secondLimit)) {
        runtime.Step(kHeadlessDelta);
        ++frames;
        if (paced) {
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
    }
    if (SceneFailure(runtime) || ContentFailure()) return 1;
    std::printf("griya: %d frames, %.2f s of game time, scene '%s'\n", frames, engine::Time::time,
                runtime.Scenes().GetActiveScene().name.c_str());
    // A start reaches the gameplay scene in well under this; one that stays in the start-up
    // scene this long is stuck (nobody can answer a question of the start-up headless).
    const bool startedHere = !o.scene && runtime.Scenes().GetActiveScene().name == runtime.Scenes().BuildList().front();
    if (startedHere && engine::Time::time >= kStartBudgetSeconds) {
        std::fprintf(stderr, "griya: the start never reached the gameplay scene (still in '%s' after %.0f s)\n",
                     runtime.Scenes().GetActiveScene().name.c_str(), engine::Time::time);
        return 3;
    }
    PrintSaveSummary(continued);
    return 0;
}

// The game's own scenes after scene 0 run on what the start-up makes (the wallet, the loaded
// records, the save services), so --scene of one of them goes through the start-up: scene 0
// runs as in every game and its splash goes on to the asked scene instead of the first one.
// Scenes outside the build list (test scenes) are loaded as they are.
bool LoadFirstScene(engine::Runtime& runtime, const std::string& wanted) {
    auto& scenes = runtime.Scenes();
    const auto& list = scenes.BuildList();
    const auto at = std::find(list.begin(), list.end(), wanted);
    if (at == list.end() || at == list.begin()) return scenes.LoadSceneNow(wanted);
    if (!scenes.LoadSceneNow(list.front())) return false;
    auto* splash = runtime.FindObjectOfType<SplashScreenUI>();
    if (!splash) {
        std::fprintf(stderr, "griya: scene '%s' has no splash to go on to '%s'\n", list.front().c_str(),
                     wanted.c_str());
        return false;
    }
    splash->GameSceneIdx = static_cast<int>(at - list.begin());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    griya::app::CommandLine commandLine = griya::app::ParseCommandLine(args, engine::DisplayAvailable());
    if (!commandLine.error.empty()) {
        std::fprintf(stderr, "griya: %s\n", commandLine.error.c_str());
        return 2;
    }
    const griya::app::Options& o = commandLine.options;
    engine::WindowOptions windowOptions = commandLine.window;
    std::string error;
    if (o.help) {
        std::fputs(griya::app::UsageText().c_str(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("griya %s\n", GRIYA_VERSION);
        return 0;
    }
    if (o.seed) engine::Random::InitState(*o.seed);
    if (o.contentDir) engine::content::SetContentRoot(*o.contentDir);

    // The run: the store, the platform services and the run mode below live on it.
    // Held so it can end before the exit status is decided: destroying it makes the last save.
    auto run = std::make_unique<engine::Runtime>();
    engine::Runtime& runtime = *run;
    CoopSettings& coop = CoopSettings::Current.Get();
    if (o.coopMode) coop.relay = *o.coopMode == "relay";
    coop.address = o.coopAddress;
    coop.port = o.coopPort;
    griya::state::StartupOptions startup;
    startup.dataDir = o.dataDir;
    startup.development = o.dev;
    startup.version = GRIYA_VERSION;
    if (!griya::state::ConfigureStartup(startup, &error)) {
        std::fprintf(stderr, "griya: %s\n", error.c_str());
        return 1;
    }
    // An error in the log means part of the game did not run as made: such a run does not end
    // as a success, whatever else it did. (Counted from here: a damaged store that start-up
    // set aside, and restores from the cloud copy, logged its errors before and is handled.)
    int errorsLogged = 0;
    const engine::ListenerId errorListener =
        engine::Log::OnErrorLogged().Add([&errorsLogged](const engine::LogEntry&) { ++errorsLogged; });

    // A saved game is there when the store already holds the settings record.
    const auto& store = GameInit::Store();
    const bool continued = store && store->HasData("Other");

    int code = 0;
    bool headless = false;
    {
        if (!engine::content::InstallSceneLoader(runtime) || runtime.Scenes().BuildList().empty()) {
            std::fprintf(stderr, "griya: the game's content could not be read from %s\n",
                         engine::content::ContentRoot().string().c_str());
            return 1;
        }
        const std::string first = o.scene ? *o.scene : runtime.Scenes().BuildList().front();
        if (!LoadFirstScene(runtime, first)) {
            std::fprintf(stderr, "griya: scene '%s' could not be loaded\n", first.c_str());
            code = 1;
        } else if (!commandLine.windowed) {
            headless = true;
            code = RunHeadless(runtime, o, continued);
        } else {
            windowOptions.shouldStop = [&runtime] { return MustStop(runtime); };
            code = engine::RunWindowed(runtime, windowOptions);
            if (SceneFailure(runtime) || ContentFailure()) code = 1;
            if (code == engine::kWindowFailed && !o.screenshot) {
                engine::Log::Warning("griya: no window could be opened; running headless");
                headless = true;
                code = RunHeadless(runtime, o, continued);
            }
        }
    }
    run.reset();
    // Destroying the runtime made the last save: a run whose saves failed does not end as a
    // success.
    if (headless && code == 0 && GameInit::SaveFailedThisRun()) {
        std::fprintf(stderr, "griya: the game could not be saved in %s (see the log)\n",
                     startup.dataDir ? startup.dataDir->c_str() : griya::state::DefaultDataFolder().c_str());
        code = 4;
    }
    griya::state::ShutdownStartup();
    engine::Log::OnErrorLogged().Remove(errorListener);
    if (code == 0 && errorsLogged > 0) {
        std::fprintf(stderr, "griya: %d error%s logged during the run (see the log)\n", errorsLogged,
                     errorsLogged == 1 ? " was" : "s were");
        code = 5;
    }
    return code;
}
