#pragma once
// The platform services of one run, reached by the game through Platform::Current(). The
// start-up path installs the local ones (snapshot folder under the data folder, local
// sign-in); tests install the doubles.
#include <filesystem>
#include <memory>

#include "engine/platform/AppInfo.h"
#include "engine/platform/AppStore.h"
#include "engine/platform/OnlineDatabase.h"
#include "engine/platform/PushMessaging.h"
#include "engine/platform/SavedGames.h"
#include "engine/platform/SignIn.h"

namespace engine::platform {

struct Platform {
    std::shared_ptr<ISavedGames> savedGames;
    std::shared_ptr<ISignIn> signIn;
    std::shared_ptr<PushMessaging> push = std::make_shared<PushMessaging>();
    std::shared_ptr<Reachability> reachability = std::make_shared<Reachability>();
    // Receipts kept for this run only, unless Local gave the store a file.
    std::shared_ptr<LocalAppStore> appStore = std::make_shared<LocalAppStore>();
    // Gift codes and bug reports; none until Local or a test installs one.
    std::shared_ptr<OnlineDatabase> online;
    AppInfo app;

    // The services installed for the current run; an empty Platform (no saved games, no
    // sign-in) until Install.
    static Platform& Current();
    static void Install(Platform platform);

    // The local stand-ins: snapshots in `dataDir`/snapshots, the device id in `dataDir`, the
    // app store's receipts in `dataDir`/store_receipts.json.
    static Platform Local(const std::filesystem::path& dataDir, std::string version);
};

}  // namespace engine::platform
