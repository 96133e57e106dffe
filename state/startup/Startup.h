#pragma once
// What the griya executable asks of the game state before it runs scene 0:
//
//   engine::Runtime runtime;                          // what start-up sets lives on this run
//   griya::state::StartupOptions so{.dataDir = ..., .development = options.dev, .version = ...};
//   std::string error;
//   if (!griya::state::ConfigureStartup(so, &error)) { print error; return 1; }
//   while (!griya::state::ExitRequested() && ...) runtime.Step(dt);
//   // destroying the runtime destroys the bootstrap, which saves every record
//
// It opens the save store in the data folder, installs the platform stand-ins (snapshot
// folder "snapshots" beside the store, local sign-in, push log, reachability, device id),
// selects the run mode (phone path, or the desktop development run), and turns SIGTERM and
// SIGINT into a request to stop that the frame loop polls, so the game ends the normal way
// and saves.
//
// The data folder is locked for the whole run: a second game started on the same folder is
// refused before it writes anything. A store that is damaged is set aside (kept beside it as
// "griya.db.damaged-<time>") and the game starts over an empty store, which the start-up
// fills from the cloud copy; without a snapshot to restore from, the start is refused and
// the damaged file left where it is.
#include <filesystem>
#include <optional>
#include <string>

namespace griya::state {

struct StartupOptions {
    std::optional<std::filesystem::path> dataDir;  // default: the player's data folder
    bool development = false;                      // --dev
    std::string version = "0.0.0";
    bool handleSignals = true;
};

bool ConfigureStartup(const StartupOptions& options, std::string* error = nullptr);
// The damaged store this start set aside (empty when none); the start-up restores from the
// cloud copy and tells the player.
const std::filesystem::path& SetAsideStore();
// The folder the saved game lives in when no --data DIR is given.
std::filesystem::path DefaultDataFolder();
// True once SIGTERM or SIGINT arrived (or RequestExit was called).
bool ExitRequested();
void RequestExit();
// Releases the store and the platform services of the current run early; they go with
// their run anyway, so after the runtime is gone this does nothing.
void ShutdownStartup();

}  // namespace griya::state
