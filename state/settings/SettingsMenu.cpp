/*
 * Connects the settings panel's controls to the saved player data and to the systems that use it.
 * Awake prepares the language list, Start binds the controls once, and ApplySaved later pushes the
 * stored values through them, so saved values and player changes share the same setters. The
 * setters store a value in OtherData or UserData and, where needed, pass it on to audio, rain or
 * an event. The remaining methods handle opening and closing the menu, saving by hand and the
 * login dialogue, which is a chain of popups.
 */
#include "state/settings/SettingsMenu.h"

#include "core/ui/MenuManager.h"

#include <cmath>

#include "core/audio/AudioManager.h"
#include "core/core/Instance.h"
#include "core/data/GameData.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/locale/Localization.h"
#include "engine/platform/Platform.h"
#include "state/data/OtherData.h"
#include "state/hud/CleanUI.h"
#include "state/data/UserData.h"
#include "state/settings/IRainSwitch.h"
#include "state/data/Nickname.h"
#include "state/startup/CoreHooks.h"
#include "state/startup/GameInit.h"
#include "state/startup/RunMode.h"

GRIYA_COMPONENT(SettingsMenu);

using namespace Solvane::Data;
using Solvane::UI::PopupDef;
using griya::state::ShowPopup;

// Cuts the fraction off and does not round: 59.9 becomes 59s.
std::string SettingsMenu::SaveRateLabel(float rate) {
    return std::to_string(static_cast<long long>(std::trunc(rate))) + "s";
}

void SettingsMenu::Awake() {
    Instance::Set(this);
    FillLocales();
    engine::Ref<SettingsMenu> self(this);
    // The id is kept so that OnDisable can remove this listener. The account text is rebuilt
    // whenever the locale changes.
    localeListener_ = engine::locale::Localization::Current().SelectedLocaleChanged.Add(
        this, [self](const engine::locale::Locale&) {
            if (self) self->RefreshAccountText();
        });
}

void SettingsMenu::OnDisable() {
    // There may be no main menu manager at this point, so its absence is tolerated.
    if (auto* mm = Solvane::UI::MenuManager::Main()) mm->OnMenuClosed(this);
    engine::locale::Localization::Current().SelectedLocaleChanged.Remove(localeListener_);
}

// The list is emptied first, so a repeated call does not double its entries. The order follows
// AvailableLocales, because a chosen position is passed to SelectLocale as an index.
void SettingsMenu::FillLocales() {
    if (!LocaleDropdown) return;
    LocaleDropdown->options.clear();
    for (auto& l : engine::locale::Localization::Current().AvailableLocales())
        LocaleDropdown->options.push_back({l.DisplayName()});
}

void SettingsMenu::Start() {
    // The controls reach their setters here, as the scene would wire them.
    if (!wired_) {
        // The guard keeps a second Start from adding the listeners again, which would run each
        // setter twice per change.
        wired_ = true;
        engine::Ref<SettingsMenu> self(this);
        // The member pointer is copied into the handler, and the Ref is tested on each call in
        // case the menu has gone.
        auto bindF = [this, self](engine::Ref<engine::ui::Slider>& s, void (SettingsMenu::*fn)(float)) {
            if (s) s->onValueChanged.AddListener(this, [self, fn](float v) {
                if (self) (self.get()->*fn)(v);
            });
        };
        bindF(SoundSlider, &SettingsMenu::SetSoundVolume);
        bindF(MusicSlider, &SettingsMenu::SetMusicVolume);
        bindF(FPSensSlider, &SettingsMenu::SetFPSens);
        bindF(TPSensSlider, &SettingsMenu::SetTPSens);
        bindF(AutoSaveRateSlider, &SettingsMenu::SetSaveRate);
        if (RainToggle) RainToggle->onValueChanged.AddListener(this, [self](bool on) {
            if (self) self->SetRain(on);
        });
        // Bound to the end of editing, so a half-typed name is not cleaned or saved.
        if (NickNameInput) NickNameInput->onEndEdit.AddListener(this, [self](const std::string& name) {
            if (self) self->SetPlayerNickname(name);
        });
        if (LocaleDropdown) LocaleDropdown->onValueChanged.AddListener(this, [](int i) {
            engine::locale::Localization::Current().SelectLocale(i);
        });
        auto bindB = [this, self](engine::Ref<engine::ui::Button>& b, void (SettingsMenu::*fn)()) {
            if (b) b->onClick.AddListener(this, [self, fn] {
                if (self) (self.get()->*fn)();
            });
        };
        // Show has two overloads; the cast picks the one without a panel number.
        bindB(OpenButton, static_cast<void (SettingsMenu::*)()>(&SettingsMenu::Show));
        bindB(CloseButton, &SettingsMenu::Close);
        bindB(SaveButton, &SettingsMenu::SaveAllData);
        bindB(CleanUIButton, &SettingsMenu::SetCleanUI);
        if (GooglePlayLoginBtn)
            if (auto* login = GooglePlayLoginBtn->GetComponent<engine::ui::Button>())
                login->onClick.AddListener(this, [self] {
                    if (self) self->LoginGooglePlay();
                });
    }
    // Started after the binding, because ApplySaved relies on the handlers being in place.
    StartCoroutine(ApplySaved());
}

// The three pointers are filled together, so a setter that finds data null can fetch once and then
// use user and audioManager too. The audio manager is optional and is tested wherever it is used.
void SettingsMenu::Fetch() {
    data = Instance::Get<OtherData>();
    user = Instance::Get<UserData>();
    audioManager = Instance::Find<AudioManager>();
}

engine::Routine SettingsMenu::ApplySaved() {
    co_yield engine::WaitForSeconds{2.0f};
    Fetch();
    // A control given a value other than its own runs its handler as a player's change would.
    if (SoundSlider) SoundSlider->SetValue(data->SoundVolume);
    if (MusicSlider) MusicSlider->SetValue(data->MusicVolume);
    // A slider already at the stored value runs no handler, and a slider may be missing, so the
    // volumes are also handed over directly.
    if (audioManager) {
        audioManager->SetMusicVolume(data->MusicVolume);
        audioManager->SetSoundVolume(data->SoundVolume);
    }
    if (AutoSaveRateSlider) AutoSaveRateSlider->SetValue(data->DataSaveTime);
    // Written directly for the same reason: an unchanged slider would leave the label as it was.
    if (AutoSaveRateText) AutoSaveRateText->text = SaveRateLabel(data->DataSaveTime);
    if (FPSensSlider) FPSensSlider->SetValue(data->FPCamSens);
    if (TPSensSlider) TPSensSlider->SetValue(data->TPCamSens);
    if (NickNameInput) NickNameInput->SetText(user->PlayerName);
    if (RainToggle) RainToggle->SetIsOn(data->Rain);
    // This has to follow the toggle. Turning the toggle on can run SetRain and its TurnOn, which
    // begins a dry spell; CheckTurnOn then brings in the rain carried over from the last scene.
    if (data->Rain && RainFX) {
        RainFX->SetActive(true);
        if (auto* rain = RainFX->GetComponent<IRainSwitch>()) rain->CheckTurnOn();
    }
}

void SettingsMenu::SetSoundVolume(float volume) {
    if (!data) Fetch();
    data->SoundVolume = volume;
    if (audioManager) audioManager->SetSoundVolume(volume);
    data->Save();
}

void SettingsMenu::SetMusicVolume(float volume) {
    if (!data) Fetch();
    data->MusicVolume = volume;
    if (audioManager) audioManager->SetMusicVolume(volume);
    data->Save();
}

void SettingsMenu::SetFPSens(float volume) {
    if (!data) Fetch();
    data->FPCamSens = volume;
    data->Save();
    // Listeners are told after the value is stored and saved, so one that reads OtherData sees the
    // new sensitivity.
    OnFPSensChanged.Invoke(volume);
}

void SettingsMenu::SetTPSens(float volume) {
    if (!data) Fetch();
    data->TPCamSens = volume;
    data->Save();
    OnTPSensChanged.Invoke(volume);
}

// Keeps the stored rate and its label together; it makes no Save call of its own.
void SettingsMenu::SetSaveRate(float rate) {
    if (!data) Fetch();
    data->DataSaveTime = rate;
    if (AutoSaveRateText) AutoSaveRateText->text = SaveRateLabel(rate);
}

void SettingsMenu::SetRain(bool isOn) {
    if (!data) Fetch();
    data->Rain = isOn;
    if (RainFX) {
        RainFX->SetActive(isOn);
        // The object is activated or deactivated before its component is told, and the component
        // is optional.
        if (auto* rain = RainFX->GetComponent<IRainSwitch>()) isOn ? rain->TurnOn() : rain->TurnOff();
    }
    data->Save();
}

// The cleaned name is what gets stored, shown and announced, never the raw text. An unusable entry
// leaves the saved name alone and raises no event.
void SettingsMenu::SetPlayerNickname(const std::string& NickName) {
    if (!data) Fetch();
    std::string clean = griya::state::Nickname::Clean(NickName);
    if (clean.empty()) {
        // Nothing usable was typed: the name stays, and the field shows it again.
        if (NickNameInput) NickNameInput->SetTextWithoutNotify(user->PlayerName);
        return;
    }
    // The field is rewritten silently, and only if cleaning changed something.
    if (NickNameInput && NickNameInput->text() != clean) NickNameInput->SetTextWithoutNotify(clean);
    user->PlayerName = clean;
    user->Save();
    OnNicknameChanged.Invoke(clean);
}

void SettingsMenu::Show() {
    ShowMenu(Menu.get());
    InitToolbar([this](int panel) { PanelOpened(panel); });
    // Panel 0 always opens afresh, even when it was the one open at the last close.
    CurrentPanelIdx = 1;
    OpenPanel(0);
    auto& p = engine::platform::Platform::Current();
    bool signedIn = p.signIn && p.signIn->IsAuthenticated();
    // The login button is hidden in one case: already signed in on a phone. Off a phone it stays
    // visible, signed in or not.
    if (GooglePlayLoginBtn) GooglePlayLoginBtn->SetActive(!signedIn || !griya::state::GameRun::IsPhone());
}

// Panel 0 is opened on the way to the requested one, since the plain Show runs first.
void SettingsMenu::Show(int panelIdx) {
    Show();
    OpenPanel(panelIdx);
}

// Panel 2 holds the language list and the account type, which are refreshed as it opens; other
// panels need nothing here.
void SettingsMenu::PanelOpened(int panel) {
    if (panel != 2) return;
    if (LocaleDropdown) {
        auto& loc = engine::locale::Localization::Current();
        const auto* selected = loc.SelectedLocale();
        // Set without notifying, so showing the current language does not select it again. With no
        // locale selected the list keeps its position.
        if (selected) LocaleDropdown->SetValueWithoutNotify(loc.IndexOf(selected->code));
    }
    RefreshAccountText();
}

void SettingsMenu::RefreshAccountText() {
    // A locale change can call this before ApplySaved has fetched the user.
    if (!user) Fetch();
    if (UserTypeText) UserTypeText->text = user->IsPremiumUser ? "Premium" : "Biasa";
}

void SettingsMenu::Close() {
    HideMenu(Menu.get());
}

void SettingsMenu::SetCleanUI() {
    // The screenshot mode belongs to the scene's CleanUI component: it also fades the HUD
    // out; without one, only the referenced object is switched on.
    ::CleanUI* clean = Instance::Find<::CleanUI>();
    if (clean) clean->ToggleCleanUI(true);
    else if (CleanUI) CleanUI->SetActive(true);
    // The menu closes in either case, so it does not cover the cleaned screen.
    Close();
}

// Writes the address to the log; it opens nothing.
void SettingsMenu::OpenURL(const std::string& url) { engine::Log::Info("Open URL: " + url); }

void SettingsMenu::SaveAllData() {
    // Taken before saving, to see whether SaveAll itself led to a failure popup. If the count goes
    // from 2 to 3, the player has been told; if it is still 2, the popup is shown here.
    const int told = *GameInit::SaveFailuresTold;
    if (!GameData::SaveAll()) {
        // The store refused: never say it was saved. The game tells a failing spell once by
        // itself; a press during one that it did not tell now is answered here.
        if (*GameInit::SaveFailuresTold == told) ShowPopup(GameInit::SaveFailedPopup());
        return;
    }
    PopupDef r;
    // SaveAll has already returned true here; reachability decides only which text is shown.
    if (engine::platform::Platform::Current().reachability->IsReachable()) {
        r.title = "Menyimpan Data";
        r.text = "Data Berhasil Disimpan, Tunggu 5-10 Detik Agar Data Berhasil Diupload Ke Google Play.";
    } else {
        r.title = "Gagal";
        r.text = "Gagal Menyimpan Data, Pastikan Kamu Terhubung Ke Internet.";
    }
    ShowPopup(r);
}

// Builds up to three popups in a row: log in, pick local or cloud data, confirm the pick. Nothing
// reaches ManualAuth until the last one is confirmed.
void SettingsMenu::LoginGooglePlay() {
    // Captures nothing and is copied into the later callbacks, which run after this method has
    // returned.
    auto choose = [](bool cloud) {
        PopupDef confirm;
        confirm.title = "Data Lokal";
        confirm.text = cloud ? "Gunakan Data Google Play? Ini Akan Menghapus Data Lokal Kamu!"
                             : "Gunakan Data Lokal Dan Simpan Data Lokal ke Google Play?";
        confirm.confirmText = "Ya";
        confirm.cancelText = "Batal";
        confirm.onConfirm = [cloud] {
            // GameInit is looked up when the player confirms, not when the popup is built, and a
            // missing one makes the confirmation do nothing.
            if (Instance::Has<GameInit>())
                if (GameInit* init = Instance::Get<GameInit>()) init->ManualAuth(cloud);
        };
        confirm.onCancel = [] {};
        ShowPopup(confirm);
    };
    PopupDef first;
    first.title = "Login";
    first.text = "Login Ke Google Play Games?";
    first.confirmText = "Login";
    first.cancelText = "Batal";
    first.onCancel = [] {};
    first.onConfirm = [choose] {
        PopupDef pick;
        pick.title = "Pilih Data";
        pick.text = "Data google play kamu mungkin data lama, data mana yang ingin kamu gunakan?";
        pick.confirmText = "Data Lokal";
        pick.cancelText = "Data Google";
        pick.onConfirm = [choose] { choose(false); };
        // In this popup the cancel button is a real choice, the cloud data. It still leads to the
        // confirmation, where the player can back out.
        pick.onCancel = [choose] { choose(true); };
        ShowPopup(pick);
    };
    ShowPopup(first);
}
