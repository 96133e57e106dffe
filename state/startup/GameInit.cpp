/*
 * Boots the game: makes the save records, loads them from the cloud copy or the local store, and
 * saves them on a countdown and at the end. Off the phone Awake loads at once; on the phone Start
 * signs in and OnSignInResult picks the source. DataLoaded is the gate between loading and saving:
 * the countdown in Update and FinalSave both wait for it. ManualAuth closes that gate, goes back
 * to scene 0 and runs the sign-in again.
 */
#include "state/startup/GameInit.h"

#include "core/core/Instance.h"
#include "core/data/GameData.h"
#include "engine/base/Frame.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/data/KeyValueStore.h"
#include "engine/base/PerRun.h"
#include "engine/data/MemoryStore.h"
#include "engine/platform/Platform.h"
#include "state/currency/Diamond.h"
#include "state/currency/Money.h"
#include "state/data/CurrencyData.h"
#include "state/data/InventoryData.h"
#include "state/data/OtherData.h"
#include "state/data/UserData.h"
#include "state/session/SplashScreenUI.h"
#include "state/startup/CoreHooks.h"
#include "state/startup/GooglePlayData.h"
#include "state/startup/RecordText.h"
#include "state/startup/RunMode.h"
#include "state/startup/Startup.h"
#include "state/startup/StartupHooks.h"

GRIYA_COMPONENT(GameInit);

using namespace Solvane::Data;
using griya::state::GameRun;
namespace platform = engine::platform;

// The reference lets start-up assign its own store. Awake passes the current one to the record
// hooks, so an assignment has to come before Awake.
std::shared_ptr<engine::data::KeyValueStore>& GameInit::Store() {
    static engine::PerRun<std::shared_ptr<engine::data::KeyValueStore>> store;  // this run's store
    auto& current = *store;
    if (!current) current = std::make_shared<engine::data::MemoryStore>();
    return current;
}

bool& GameInit::SaveFailedThisRun() {
    static bool failed = false;
    return failed;
}

bool GameInit::LoadedFromCloud() const { return GPGData && GPGData->LoadedFromCloud(); }

// saveFailing_ marks one spell of failures, and a success ends it: fail, fail, success, fail shows
// two popups. SaveFailedThisRun stays true after a success.
void GameInit::OnStoreResult(bool stored) {
    if (stored) {
        saveFailing_ = false;
        return;
    }
    SaveFailedThisRun() = true;
    if (saveFailing_) return;  // told once until saving works again
    saveFailing_ = true;
    *SaveFailuresTold += 1;
    griya::state::ShowPopup(SaveFailedPopup());
}

Solvane::UI::PopupDef GameInit::SaveFailedPopup() {
    Solvane::UI::PopupDef r;
    r.title = "Gagal Menyimpan";
    r.text = "Permainan tidak dapat disimpan di perangkat ini. Pastikan ruang penyimpanan cukup dan folder data bisa "
             "ditulis; permainan akan terus mencoba menyimpan.";
    r.confirmText = "Oke";
    r.onConfirm = [] {};
    return r;
}

// A damaged local save was set aside at start: once the cloud copy is in, say where the
// game came from.
void GameInit::TellRestored() {
    // Both the cloud load and IOnNoGPGData can get here; the flag keeps the message to one
    // showing.
    if (toldRestored_ || griya::state::SetAsideStore().empty()) return;
    toldRestored_ = true;
    Solvane::UI::PopupDef r;
    r.title = "Data Dipulihkan";
    r.text = "Data lokal di perangkat ini rusak dan sudah disimpan terpisah. Permainan dipulihkan dari salinan cloud.";
    r.confirmText = "Oke";
    r.onConfirm = [] {};
    griya::state::ShowPopup(r);
}

GameInit::GameInit() = default;
GameInit::~GameInit() = default;

std::unique_ptr<GameData> GameInit::NewData() { return MakeGameData(); }

// Two letters, two digits, two letters, as in "QK47ZB": 26^4 * 10^2, about 45.7 million possible
// ids.
std::string GameInit::GetUniqueID() {
    static const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static const char* digits = "1234567890";
    std::string id;
    for (int i = 0; i < 2; ++i) id += letters[engine::Random::Range(0, 26)];
    for (int i = 0; i < 2; ++i) id += digits[engine::Random::Range(0, 10)];
    for (int i = 0; i < 2; ++i) id += letters[engine::Random::Range(0, 26)];
    return id;
}

void GameInit::Awake() {
    // A second copy (scene 0 loaded again) hands over its label and goes.
    if (Instance::Has<GameInit>()) {
        GameInit* main = Instance::Get<GameInit>();
        if (main && main != this) {
            // The kept instance outlives the scene its old label belonged to, so it takes the
            // label of the newly loaded one.
            if (LogText) main->LogText = LogText;
            if (GPGData && &GPGData->gameObject() != &gameObject()) engine::Destroy(&GPGData->gameObject());
            // registered_ is still false on this copy, which makes its Start, Update and OnDestroy
            // do nothing, so it cannot sign in or save.
            engine::Destroy(&gameObject());
            return;
        }
    }
    registered_ = true;
    // Tries the scene's reference, then this object, then adds the component, so the code below
    // can use GPGData unchecked.
    if (!GPGData) GPGData = gameObject().GetComponent<GooglePlayData>();
    if (!GPGData) GPGData = &gameObject().AddComponent<GooglePlayData>();
    Instance::Set(GPGData.get());
    Instance::Set(this);
    {
        // The cloud copy lets go of the saves when it goes; the last save must come first.
        engine::Ref<GameInit> self(this);
        // FinalSave is reached from here or from OnDestroy, whichever comes first; once it has
        // saved, the other call does nothing.
        GPGData->BeforeLeaving = [self] {
            if (self) self->FinalSave();
        };
    }
    transform().SetParent(nullptr);
    engine::DontDestroyOnLoad(&gameObject());

    // The hooks and the result listener go in before the records are made, so they are ready for
    // the first load or save.
    InstallSaveHooks();
    SaveFailedThisRun() = false;
    {
        engine::Ref<GameInit> self(this);
        GameData::OnStoreResult.Add(this, [self](bool stored) {
            if (self) self->OnStoreResult(stored);
        });
    }
    owned_ = NewData();
    Data = owned_.get();
    Money::Init();
    Diamond::Init();
    // These lookups need the records NewData has just made, and FillCoreHooks below dereferences
    // userData.
    otherData = Instance::Get<OtherData>();
    userData = Instance::Get<UserData>();
    FillCoreHooks();
    // Hooks of this phase meet records that exist but have not been loaded; loading starts after
    // them.
    griya::state::StartupHooks::Instance().Run(griya::state::StartupPhase::RecordsMade);

    if (!GameRun::IsPhone()) {
        GameData::LoadAll();
        Proceed(1.0f);
    }
}

void GameInit::InstallSaveHooks() { InstallRecordHooks(Store()); }

void GameInit::FillCoreHooks() { griya::state::FillCoreHooks(*userData); }

void GameInit::Start() {
    if (!registered_ || !GameRun::IsPhone()) return;
    auto& p = platform::Platform::Current();
    // The local stand-in has no online database, so there is no offline persistence to
    // switch off.
    engine::Ref<GameInit> self(this);
    p.push->TokenReceived.Add(this, [self](const std::string& token) {
        if (self) self->OnTokenReceived(token);
    });
    p.push->MessageReceived.Add(this, [self](const std::string& sender) {
        if (self) self->OnMessageReceived(sender);
    });
    // Both listeners are added first, so a token or message that arrives during the start is not
    // missed.
    p.push->Start(p.app.deviceId);
    // No sign-in service counts as a failed sign-in, which still leads to loading.
    if (!p.signIn) {
        OnSignInResult(platform::SignInStatus::Failed);
        return;
    }
    p.signIn->Authenticate([self](platform::SignInStatus s) {
        if (self) self->OnSignInResult(s);
    });
}

void GameInit::OnTokenReceived(const std::string&) { engine::Log::Info("Received Registration Token: "); }

void GameInit::OnMessageReceived(const std::string& sender) {
    engine::Log::Info("Received a new message from: " + sender);
}

// Only parks the text; Update puts it on the label. Of several messages sent before that, the last
// one shows.
void GameInit::SendLog(const std::string& message) {
    targetLogText = message;
    sendLog = true;
}

void GameInit::ShowLoadingMessage() {
    SendLog(otherData && otherData->FirstOpen ? "Membuat Data Baru . . ." : "Memuat Data Lokal . . .");
}

// Searches only when no splash is held, and does nothing when the scene has none.
void GameInit::Proceed(float target) {
    if (!SplashScreen) SplashScreen = engine::Runtime::Current().FindObjectOfType<SplashScreenUI>();
    if (!SplashScreen) return;
    SplashScreen->TargetProgress = target;
    SplashScreen->ProceedNextScene = true;
}

// Success and failure load the same way: the status only changes the log, and the callbacks of
// LoadData tell whether the cloud could be used. DataInitialized makes later results stop here
// until ManualAuth clears it.
void GameInit::OnSignInResult(platform::SignInStatus status) {
    if (status == platform::SignInStatus::Success) engine::Log::Info("Logged In!");
    if (DataInitialized) return;
    engine::Log::Info("Loading Data");
    engine::Ref<GameInit> self(this);
    GPGData->Init(Data, [self](const std::string& message) {
        if (self) self->SendLog(message);
    });
    if (GameRun::IsPhone()) {
        if (useGoogleData) {
            GPGData->LoadData(
                [self](bool allHeld) {
                    if (!self) return;
                    if (allHeld) {
                        // A game without an id gets one now, saved at once so that the next start
                        // finds the same id.
                        if (self->userData->UniqueID.empty()) {
                            self->userData->UniqueID = GetUniqueID();
                            self->userData->Save();
                        }
                        self->DataLoaded = true;
                        self->TellRestored();
                        // Keeps the target the progress callback below last set; 1.0 serves when
                        // no splash is held.
                        self->Proceed(self->SplashScreen ? self->SplashScreen->TargetProgress : 1.0f);
                    } else {
                        // The records whose snapshot held data keep it; the empty ones were
                        // read from the local store. Then all go back out, which makes the
                        // missing snapshots.
                        self->StartCoroutine(self->IOnNoGPGData(false, false));
                    }
                },
                [self] {
                    // The cloud load failed as a whole: warn the player and read every record
                    // locally. The partial case above does neither.
                    if (self) self->StartCoroutine(self->IOnNoGPGData(true, true));
                },
                [self](float p) {
                    if (!self) return;
                    if (!self->SplashScreen)
                        self->SplashScreen = engine::Runtime::Current().FindObjectOfType<SplashScreenUI>();
                    if (self->SplashScreen) self->SplashScreen->TargetProgress = p;
                });
        } else {
            GameData::LoadAll();
            DataLoaded = true;
            ShowLoadingMessage();
            GameData::SaveAll();
            Proceed(1.0f);
        }
        // A choice of local data made through ManualAuth(false) holds for one load.
        useGoogleData = true;
    } else {
        StartCoroutine(IOnNoGPGData(false, true));
    }
    DataInitialized = true;
    // A cloud load that finishes later does not change this first countdown; Update reads the
    // interval again after each save.
    SaveTime = otherData->DataSaveTime;
}

// Finishes a load that did not come whole from the cloud: reads the local store if asked, waits
// for the player when the cloud failed, pauses two seconds, then opens saving and writes all
// records out.
engine::Routine GameInit::IOnNoGPGData(bool failed, bool reloadAll) {
    if (reloadAll) GameData::LoadAll();
    bool confirmed = true;
    if (failed && GameRun::IsPhone()) {
        confirmed = false;
        auto flag = std::make_shared<bool>(false);
        // Without a popup service ShowPopup runs the callback before it returns; the flag is then
        // already set and the loop below ends at once.
        griya::state::ShowConnectionFailedPopup([flag] { *flag = true; });
        while (!*flag) co_yield nullptr;
    }
    (void)confirmed;
    co_yield engine::WaitForSeconds{2.0f};
    DataLoaded = true;
    if (LoadedFromCloud()) TellRestored();
    ShowLoadingMessage();
    GameData::SaveAll();
    Proceed(1.0f);
}

void GameInit::Update() {
    if (!registered_) return;
    if (DataLoaded) {
        SaveTime -= engine::Time::deltaTime;
        // The countdown fires when it runs out, so the interval is honoured.
        if (SaveTime <= 0.0f) {
            GameData::SaveAll();
            // Starts again from the full interval. At 30, a countdown that ended at -0.02 restarts
            // at 30, not 29.98.
            SaveTime = otherData->DataSaveTime;
        }
    }
    if (sendLog) {
        // Without a label the message is dropped, not kept for later.
        if (LogText) LogText->text = targetLogText;
        targetLogText.clear();
        sendLog = false;
    }
}

void GameInit::OnDestroy() {
    if (!registered_) return;
    FinalSave();
}

void GameInit::FinalSave() {
    if (!registered_ || finalSaved_) return;
    // Only a finished load is saved back: a save in the middle of loading would write
    // new-save values over records not yet read.
    if (!GPGData || !GPGData->DATA || !DataLoaded) return;
    // Set before saving, so a call that arrives during SaveAll returns early.
    finalSaved_ = true;
    GameData::SaveAll();
}

// Runs once, when GameInit2 starts. The name is sent here because it may have been loaded before
// any dialogue manager existed to receive it.
void GameInit::GameStartInit() {
    if (GameStartInitialized || !registered_) return;
    griya::state::SetDialoguePlayerName(userData->PlayerName);
    GameStartInitialized = true;
    griya::state::StartupHooks::Instance().Run(griya::state::StartupPhase::GameSceneStarted);
}

void GameInit::ManualAuth(bool useGooglePlayData) {
    useGoogleData = useGooglePlayData;
    auto& p = platform::Platform::Current();
    if (p.signIn && p.signIn->IsAuthenticated()) return;
    // Clearing DataInitialized lets the coming result load again; clearing DataLoaded stops the
    // countdown from saving meanwhile. The old splash goes with its scene, so its reference is
    // dropped too.
    DataInitialized = false;
    DataLoaded = false;
    SplashScreen = nullptr;
    engine::Runtime::Current().Scenes().LoadScene(0);
    StartCoroutine(ManualAuthRoutine());
}

engine::Routine GameInit::ManualAuthRoutine() {
    // Gives scene 0 five frames to come up before its splash is looked for. The coroutine survives
    // the load because this object is kept.
    for (int i = 0; i < 5; ++i) co_yield nullptr;
    SplashScreen = engine::Runtime::Current().FindObjectOfType<SplashScreenUI>();
    StartManualSignIn();
}

void GameInit::StartManualSignIn() {
    auto& p = platform::Platform::Current();
    engine::Ref<GameInit> self(this);
    auto onResult = [self](platform::SignInStatus s) {
        if (!self) return;
        if (s == platform::SignInStatus::Success) {
            engine::Log::Info("SUCCESFULLY LOGGED IN!!");
            self->OnSignInResult(platform::SignInStatus::Success);
            return;
        }
        // Retry calls this function again, so the player can try as often as they like.
        griya::state::ShowSignInFailedPopup(
            [self] {
                if (self) self->StartManualSignIn();
            },
            [self] {
                if (!self) return;
                // Cancelling loads nothing: the records keep what they hold in memory, so saving
                // may resume.
                self->DataLoaded = true;
                self->Proceed(1.0f);
            });
    };
    // Takes the same path as a refused sign-in, popup included.
    if (!p.signIn) return onResult(platform::SignInStatus::Failed);
    p.signIn->ManuallyAuthenticate(onResult);
}
