#include "state/startup/Startup.h"

#include <csignal>
#include <cstdlib>
#include <memory>

#include "engine/base/Runtime.h"
#include "engine/data/DataFolder.h"
#include "engine/data/SqliteStore.h"
#include "engine/platform/Platform.h"
#include "state/session/Session.h"
#include "state/startup/GameInit.h"
#include "state/startup/RunMode.h"

namespace griya::state {

namespace {

volatile std::sig_atomic_t g_exitRequested = 0;

extern "C" void OnStopSignal(int) { g_exitRequested = 1; }

}  // namespace

std::filesystem::path DefaultDataFolder() { return engine::data::DataFolder(); }

bool ConfigureStartup(const StartupOptions& options, std::string* error) {
    std::filesystem::path folder = engine::data::DataFolder(options.dataDir);
    auto store = std::make_shared<engine::data::SqliteStore>();
    if (!store->OpenInFolder(folder)) {
        if (error) *error = "cannot open the saved game in " + folder.string() + ": " + store->LastError();
        return false;
    }
    GameInit::Store() = store;
    engine::platform::Platform::Install(engine::platform::Platform::Local(folder, options.version));
    Run::mode = options.development ? RunMode::Development : RunMode::Phone;
    Session::MirrorMessages = options.development;
    if (options.handleSignals) {
        struct sigaction sa {};
        sa.sa_handler = OnStopSignal;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGTERM, &sa, nullptr);
        sigaction(SIGINT, &sa, nullptr);
    }
    return true;
}

bool ExitRequested() { return g_exitRequested != 0; }
void RequestExit() { g_exitRequested = 1; }

void ShutdownStartup() {
    // What start-up set lives on its run; once the run is over there is nothing to drop.
    if (!engine::Runtime::HasCurrent()) return;
    GameInit::Store().reset();
    engine::platform::Platform::Install({});
}

}  // namespace griya::state
