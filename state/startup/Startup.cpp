#include "state/startup/Startup.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "core/data/GameData.h"
#include "engine/base/Log.h"
#include "engine/base/Runtime.h"
#include "engine/data/DataFolder.h"
#include "engine/data/SqliteStore.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/LocalSavedGames.h"
#include "engine/platform/Platform.h"
#include "state/session/Session.h"
#include "state/startup/GameInit.h"
#include "state/startup/GooglePlayData.h"
#include "state/startup/RunMode.h"

namespace griya::state {

namespace {

volatile std::sig_atomic_t g_exitRequested = 0;

extern "C" void OnStopSignal(int) { g_exitRequested = 1; }

int g_lockFd = -1;
int g_dirLockFd = -1;
std::filesystem::path g_setAside;

constexpr const char* kLockFile = "griya.lock";
constexpr const char* kStampsFile = "griya.generations";
const char* const kRecordKeys[] = {"Rezar", "Inventory", "Currency", "MissionData", "User", "Other", "Kavling"};

void UnlockFolder() {
    // Closing drops the locks.
    for (int* fd : {&g_lockFd, &g_dirLockFd}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

// Takes the folder for this process; false (with the reason) when another game holds it.
bool LockFolder(const std::filesystem::path& folder, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        if (error) *error = "cannot make the data folder " + folder.string() + ": " + ec.message();
        return false;
    }
    int fd = ::open((folder / kLockFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = "cannot open " + (folder / kLockFile).string() + ": " + std::strerror(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        ::close(fd);
        if (error) {
            if (why == EWOULDBLOCK)
                *error = "the saved game in " + folder.string() +
                         " is in use by another running game; close that game first (nothing was changed)";
            else
                *error = "cannot lock the data folder " + folder.string() + ": " + std::strerror(why);
        }
        return false;
    }
    // The lock file can be deleted under a running game, and a second game would then lock
    // a new one: the folder itself is locked too, and it cannot go while it holds the save.
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0 || ::flock(dirFd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        if (dirFd >= 0) ::close(dirFd);
        ::close(fd);
        if (error) {
            if (why == EWOULDBLOCK)
                *error = "the saved game in " + folder.string() +
                         " is in use by another running game; close that game first (nothing was changed)";
            else *error = "cannot lock the data folder " + folder.string() + ": " + std::strerror(why);
        }
        return false;
    }
    UnlockFolder();  // a start over another folder lets the old one go
    g_lockFd = fd;
    g_dirLockFd = dirFd;
    return true;
}

// Whether the snapshot folder holds at least one whole, non-empty record snapshot.
bool CloudCopyUsable(const std::filesystem::path& snapshots) {
    for (const char* key : kRecordKeys) {
        std::string text;
        engine::platform::SnapshotMetadataChange meta;
        engine::platform::Bytes bytes;
        if (engine::platform::ReadWholeFile(snapshots / (std::string(key) + ".snap"), text) &&
            engine::platform::LocalSavedGames::DecodeFile(text, meta, bytes) && !bytes.empty())
            return true;
    }
    return false;
}

// Moves the store file and its journal files aside under one new name; the main file's new
// path, empty when it could not be moved.
std::filesystem::path SetStoreAside(const std::filesystem::path& file) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    std::filesystem::path target = file;
    target += ".damaged-" + std::to_string(ms);
    std::error_code ec;
    std::filesystem::rename(file, target, ec);
    if (ec) return {};
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path from = file, to = target;
        from += suffix;
        to += suffix;
        std::error_code ignored;
        if (std::filesystem::exists(from, ignored)) std::filesystem::rename(from, to, ignored);
    }
    return target;
}

// The local store's save generations, in a file beside it: written after each store (a
// stop between the two leaves the store newer than its stamps, which the start reads as the
// local copy being the newer, as it is).
void InstallStamps(const std::filesystem::path& file) {
    GooglePlayData::Stamps->Read = [file]() -> std::optional<GooglePlayData::Generations> {
        std::string text;
        if (!engine::platform::ReadReplacedFile(file, text)) return std::nullopt;
        auto j = nlohmann::json::parse(text, nullptr, false);
        GooglePlayData::Generations out;
        if (j.is_object())
            for (auto it = j.begin(); it != j.end(); ++it)
                if (it->is_number_integer()) out[it.key()] = it->get<int64_t>();
        if (!j.is_object() || out.size() != j.size()) {
            engine::Log::Warning("The save generations in " + file.string() + " cannot be read; they are ignored");
            return std::nullopt;
        }
        return out;
    };
    GooglePlayData::Stamps->Write = [file](const GooglePlayData::Generations& gens) {
        std::string error;
        if (engine::platform::WriteFileAtomically(file, nlohmann::json(gens).dump(), &error, false)) return true;
        engine::Log::Warning("The save generations could not be written: " + error);
        return false;
    };
}

}  // namespace

const std::filesystem::path& SetAsideStore() { return g_setAside; }

std::filesystem::path DefaultDataFolder() { return engine::data::DataFolder(); }

bool ConfigureStartup(const StartupOptions& options, std::string* error) {
    std::filesystem::path folder = engine::data::DataFolder(options.dataDir);
    g_setAside.clear();
    if (!LockFolder(folder, error)) return false;
    auto store = std::make_shared<engine::data::SqliteStore>();
    if (!store->OpenInFolder(folder)) {
        const std::string cause = store->LastError();
        // A damaged store is repaired from the cloud copy when there is one (the development
        // run has no cloud copy); otherwise the file stays as it is for the player to keep.
        std::filesystem::path kept;
        if (store->Damaged() && !options.development && CloudCopyUsable(folder / "snapshots"))
            kept = SetStoreAside(store->File());
        if (kept.empty() || !store->OpenInFolder(folder)) {
            if (error) *error = "cannot open the saved game in " + folder.string() + ": " + cause;
            UnlockFolder();
            return false;
        }
        g_setAside = kept;
        engine::Log::Warning("The saved game in " + folder.string() + " was damaged (" + cause + "); it was kept as " +
                             kept.string() + " and the game is restored from the cloud copy");
    }
    GameInit::Store() = store;
    engine::platform::Platform::Install(engine::platform::Platform::Local(folder, options.version));
    InstallStamps(folder / kStampsFile);
    GameRun::mode = options.development ? RunMode::Development : RunMode::Phone;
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
    // What start-up set lives on its run; once the run is over only the folder lock is left.
    if (engine::Runtime::HasCurrent()) {
        // The save hooks hold the store too: without them it closes now, folding its journal in.
        Solvane::Data::GameData::SaveMethod = Solvane::Data::SaveMethod{};
        GameInit::Store().reset();
        engine::platform::Platform::Install({});
    }
    UnlockFolder();
}

}  // namespace griya::state
