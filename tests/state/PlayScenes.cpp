/*
 * Builds the boot and gameplay scenes in code, runs the game until its records are loaded, and
 * writes numbered steps into those records. A run is configured first, then the boot scene is
 * loaded and frames are stepped until the gameplay scene is active. PlayStep puts the same number
 * into two or more fields of a record, and StepOf reads it back from two of them, so a record
 * mixing two saves shows up as a disagreement. The two functions share their prefixes, offsets and
 * starting values and must be changed together.
 */
#include "tests/state/PlayScenes.h"

#include <algorithm>
#include <cstdio>

#include "core/core/Instance.h"
#include "core/data/GameData.h"
#include "engine/base/Frame.h"
#include "engine/base/GameObject.h"
#include "market/data/PasarData.h"
#include "site/data/KavlingData.h"
#include "state/currency/Diamond.h"
#include "state/currency/Money.h"
#include "state/data/CurrencyData.h"
#include "state/data/InventoryData.h"
#include "state/data/OtherData.h"
#include "state/data/UserData.h"
#include "state/session/SplashScreenUI.h"
#include "state/startup/GameInit.h"
#include "state/startup/GameInit2.h"
#include "state/startup/GooglePlayData.h"
#include "state/startup/Startup.h"

using namespace Solvane::Data;

namespace griya::test {

// Returns what ConfigureStartup reports and passes `error` on to it. Signal handling is switched
// off for runs started here. EndPlayRun is the counterpart that shuts the start-up down.
bool StartPlayRun(const std::string& dataDir, std::string* error) {
    griya::state::StartupOptions so;
    so.dataDir = dataDir;
    so.version = "test";
    so.handleSignals = false;
    return griya::state::ConfigureStartup(so, error);
}

void EndPlayRun() { griya::state::ShutdownStartup(); }

void LoadPlayScenes(engine::Runtime& runtime) {
    auto& scenes = runtime.Scenes();
    scenes.SetBuildList({"Boot", "Game"});
    // Runs for each scene that is loaded and tells them apart by name. The build list has just two
    // names, so the else branch stands for "Game".
    scenes.SetLoader([](engine::Scene& scene) {
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        if (scene.name == "Boot") {
            auto* splash = engine::NewGameObject("Splash");
            auto& ui = splash->AddComponent<SplashScreenUI>();
            auto* boot = engine::NewGameObject("GameInit");
            auto& gpg = boot->AddComponent<GooglePlayData>();
            auto& init = boot->AddComponent<GameInit>();
            // These references are set inside the batch, before EndBatch, so GameInit is fully
            // wired when the batch closes.
            init.SplashScreen = &ui;
            init.GPGData = &gpg;
            init.LogText = &engine::NewGameObject("LogText")->AddComponent<engine::ui::Text>();
        } else {
            engine::NewGameObject("GameInit2")->AddComponent<GameInit2>();
        }
        rt.EndBatch();
        return true;
    });
    scenes.LoadSceneNow("Boot");
}

// The condition is tested before each frame, so a game that is already loaded returns true without
// a step. Loaded data alone is not enough; the gameplay scene must be active too. At 1/60 s a
// frame, a limit of 600 frames means 10 s of game time.
bool RunUntilLoaded(engine::Runtime& runtime, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (Instance::Has<GameInit>()) {
            GameInit* init = Instance::Get<GameInit>();
            if (init && init->DataLoaded && runtime.Scenes().GetActiveScene().name == "Game") return true;
        }
        runtime.Step(1.0f / 60.0f);
    }
    return false;
}

void PlayStep(int k) {
    std::string n = std::to_string(k);
    auto* pasar = Instance::Get<PasarData>();
    pasar->MoneyNormalized = k;
    pasar->PasarName = "Pasar " + n;
    pasar->Save();
    auto* inv = Instance::Get<InventoryData>();
    inv->Items.assign(1, StorageItemInfo{nullptr, "Item_" + n, "", k});
    inv->Save();
    // Diamonds must be set before Money::Set, because that call saves the record. For k = 7 the
    // stored pair is 750007 and 10.
    Instance::Get<CurrencyData>()->Diamond = 3 + k;
    Money::Set(750000 + static_cast<int64_t>(k));  // saves CurrencyData with both
    auto* user = Instance::Get<UserData>();
    user->PlayerName = "P" + n;
    user->PurchasedBundles.assign(1, UserData::BundlePurchaseData{"b" + n, k});
    user->Save();
    auto* other = Instance::Get<OtherData>();
    other->CurrentDay = k;
    other->kosName = "Kos " + n;
    other->Save();
    auto* site = Instance::Get<KavlingData>();
    site->TotalIncome = static_cast<uint64_t>(k);
    site->Kavlings.at(0).WaterLeakingCount = k;
    site->Save();
}

namespace {
// Returns the common value, or -1 when any differs: {4, 4} gives 4 and {4, 5} gives -1. The list
// must not be empty, as its first element is read unconditionally.
int Agree(std::initializer_list<int> ks) {
    int first = *ks.begin();
    for (int k : ks)
        if (k != first) return -1;
    return first;
}
// Reads the step back out of a name: with the prefix "Pasar ", "Pasar 12" gives 12. The name of a
// new save counts as step 0. A name with another start, or with no number after the prefix, gives
// -2, which stays negative and so cannot pass for a step.
int Suffix(const std::string& text, const std::string& prefix, const std::string& fresh) {
    if (text == fresh) return 0;
    if (text.rfind(prefix, 0) != 0) return -2;
    try {
        return std::stoi(text.substr(prefix.size()));
    } catch (...) {
        return -2;
    }
}
}  // namespace

int StepOf(const std::string& key) {
    if (key == "Rezar") {
        auto* p = Instance::Get<PasarData>();
        return Agree({p->MoneyNormalized, Suffix(p->PasarName, "Pasar ", "Rezar Marsolo")});
    }
    if (key == "Inventory") {
        auto* i = Instance::Get<InventoryData>();
        // A new save has no items, which is step 0. PlayStep leaves exactly one, so any other
        // number of items counts as a damaged record.
        if (i->Items.empty()) return 0;
        if (i->Items.size() != 1) return -1;
        return Agree({i->Items[0].Count, Suffix(i->Items[0].Key, "Item_", "")});
    }
    if (key == "Currency") {
        auto* c = Instance::Get<CurrencyData>();
        // Takes off the balances of a new save, 750000 and 3, so an untouched record gives 0 for
        // both.
        return Agree({static_cast<int>(c->Money - 750000), static_cast<int>(c->Diamond - 3)});
    }
    if (key == "User") {
        auto* u = Instance::Get<UserData>();
        int b = u->PurchasedBundles.empty() ? 0 : u->PurchasedBundles[0].purchaseCount;
        return Agree({Suffix(u->PlayerName, "P", "Rekto"), b});
    }
    if (key == "Other") {
        auto* o = Instance::Get<OtherData>();
        return Agree({o->CurrentDay, Suffix(o->kosName, "Kos ", "Zad Evav")});
    }
    if (key == "Kavling") {
        auto* s = Instance::Get<KavlingData>();
        return Agree({static_cast<int>(s->TotalIncome), s->Kavlings.at(0).WaterLeakingCount});
    }
    // A key not handled above also reads as 0, just like a new save, so a key added to PrintCheck
    // needs its own branch here.
    return 0;
}

// Covers the six records PlayStep writes; MissionData is not among them. `best` starts at 0, so a
// record that reports -1 never lowers the result.
int PrintCheck() {
    int best = 0;
    for (const char* key : {"Rezar", "Inventory", "Currency", "User", "Other", "Kavling"}) {
        int k = StepOf(key);
        std::printf("CHECK %s %d\n", key, k);
        best = std::max(best, k);
    }
    return best;
}

}  // namespace griya::test
