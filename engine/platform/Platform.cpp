#include "engine/platform/Platform.h"

#include "engine/base/PerRun.h"
#include "engine/platform/LocalSavedGames.h"
#include "engine/platform/LocalSignIn.h"

namespace engine::platform {

namespace {
Platform& Slot() {
    static PerRun<Platform> p;  // each run installs its own services
    return *p;
}
}  // namespace

Platform& Platform::Current() { return Slot(); }

void Platform::Install(Platform platform) { Slot() = std::move(platform); }

Platform Platform::Local(const std::filesystem::path& dataDir, std::string version) {
    Platform p;
    auto folder = std::make_shared<LocalSavedGames>(dataDir / "snapshots");
    p.savedGames = folder;
    // The sign-in shares the folder's life: it answers from the folder's state.
    p.signIn = std::shared_ptr<ISignIn>(new LocalSignIn(*folder), [folder](ISignIn* s) { delete s; });
    p.app.version = std::move(version);
    p.app.deviceId = LoadOrMakeDeviceId(dataDir);
    p.appStore = std::make_shared<LocalAppStore>(dataDir / "store_receipts.json");
    p.online = OnlineDatabase::ForRun(dataDir, OnlineDatabase::ConnectionFromEnvironment());
    return p;
}

}  // namespace engine::platform
