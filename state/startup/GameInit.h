#pragma once
// The bootstrap of scene 0. Made once per run and kept across scene loads, it wires the save
// layer to the key-value store and the JSON text, makes the seven save records and the two
// wallets, fills the core library's hooks, signs in and loads the saved game (from the
// cloud snapshots or the local store), feeds the splash, and keeps the game saved: on a
// countdown once loading has finished, and when it is destroyed.
#include <memory>
#include <string>

#include "core/ui/PopupDef.h"
#include "engine/base/Component.h"
#include "engine/base/Object.h"
#include "engine/base/PerRun.h"
#include "engine/base/Routine.h"
#include "engine/platform/SignIn.h"
#include "engine/ui/Text.h"

namespace engine::data {
class KeyValueStore;
}
namespace Solvane::Data {
class GameData;
class OtherData;
class UserData;
}  // namespace Solvane::Data

class SplashScreenUI;
class GooglePlayData;

class GameInit : public engine::Behaviour {
public:
    // What the player is told when the store refuses a save, and how many times this run
    // the game has told it by itself (a failing spell is told once, when it begins).
    static Solvane::UI::PopupDef SaveFailedPopup();
    static inline engine::PerRun<int> SaveFailuresTold;

    // The store the save hooks write to; start-up installs the player's SQLite store, tests
    // a memory store. Made in memory when nothing was installed.
    static std::shared_ptr<engine::data::KeyValueStore>& Store();

    GameInit();
    ~GameInit() override;

    Solvane::Data::GameData* Data = nullptr;
    Solvane::Data::UserData* userData = nullptr;
    Solvane::Data::OtherData* otherData = nullptr;
    float SaveTime = 100.0f;
    engine::Ref<SplashScreenUI> SplashScreen;
    engine::Ref<GooglePlayData> GPGData;
    bool GameStartInitialized = false;
    engine::Ref<engine::ui::Text> LogText;  // the label that shows loading messages, may be absent
    std::string targetLogText;
    bool sendLog = false;
    bool DataInitialized = false;
    bool DataLoaded = false;
    bool useGoogleData = true;

    static std::unique_ptr<Solvane::Data::GameData> NewData();
    // True once a save of this run could not be stored (the player was told).
    static bool& SaveFailedThisRun();
    // True when this start took saved records from the cloud copy.
    bool LoadedFromCloud() const;
    static std::string GetUniqueID();

    void OnSignInResult(engine::platform::SignInStatus status);
    void GameStartInit();
    void ManualAuth(bool useGooglePlayData);
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const std::string& sender);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    template <class V>
    void Visit(V& v) {
        v("SplashScreen", SplashScreen);
        v("GPGData", GPGData);
        v("LogText", LogText);
    }

private:
    void InstallSaveHooks();
    void FillCoreHooks();
    void ShowLoadingMessage();
    void Proceed(float target);
    void SendLog(const std::string& message);
    engine::Routine IOnNoGPGData(bool failed, bool reloadAll);
    engine::Routine ManualAuthRoutine();
    void StartManualSignIn();

    void OnStoreResult(bool stored);
    // The save at the end of the run, once, while the cloud copy still takes saves.
    void FinalSave();
    void TellRestored();

    bool registered_ = false;
    bool saveFailing_ = false;
    bool toldRestored_ = false;
    bool finalSaved_ = false;
    std::unique_ptr<Solvane::Data::GameData> owned_;
};
