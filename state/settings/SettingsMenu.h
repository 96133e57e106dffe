#pragma once
// The settings menu: volumes, camera sensitivities, auto-save interval, nickname, rain,
// language, screenshot mode, save-now and the sign-in dialog. It applies the saved values
// 2 s after the scene starts; each control saves its value when the player changes it
// (the auto-save interval goes out with the next save of OtherData).
#include <string>

#include "core/ui/MultiPanelMenu.h"
#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/base/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

class AudioManager;
namespace Solvane::Data {
class OtherData;
class UserData;
}  // namespace Solvane::Data

class SettingsMenu : public Solvane::UI::MultiPanelMenu {
public:
    engine::Ref<engine::GameObject> Menu;
    engine::Ref<engine::ui::Slider> SoundSlider, MusicSlider, FPSensSlider, TPSensSlider, AutoSaveRateSlider;
    engine::Ref<engine::ui::InputField> NickNameInput;
    engine::Ref<engine::ui::Text> UserTypeText, AutoSaveRateText;
    engine::Ref<engine::ui::Dropdown> LocaleDropdown;
    engine::Ref<engine::ui::Toggle> RainToggle;
    engine::Ref<engine::GameObject> GooglePlayLoginBtn;
    engine::Ref<engine::GameObject> CleanUI;
    engine::Ref<engine::GameObject> RainFX;
    // Buttons whose clicks reach Show, Close, SaveAllData and SetCleanUI (wired at start).
    engine::Ref<engine::ui::Button> OpenButton, CloseButton, SaveButton, CleanUIButton;

    Solvane::Data::OtherData* data = nullptr;
    Solvane::Data::UserData* user = nullptr;
    AudioManager* audioManager = nullptr;

    engine::Event<float> OnFPSensChanged;
    engine::Event<float> OnTPSensChanged;
    engine::Event<const std::string&> OnNicknameChanged;

    void Awake() override;
    void Start() override;
    void OnDisable() override;

    void Show();
    void Show(int panelIdx);
    void Close();
    void SetCleanUI();
    void SaveAllData();
    void LoginGooglePlay();
    void OpenURL(const std::string& url);

    void SetSoundVolume(float volume);
    void SetMusicVolume(float volume);
    void SetFPSens(float volume);
    void SetTPSens(float volume);
    void SetSaveRate(float rate);
    void SetRain(bool isOn);
    void SetPlayerNickname(const std::string& NickName);

    // "30s" for 30.7: whole seconds, fraction dropped.
    static std::string SaveRateLabel(float rate);

    template <class V>
    void Visit(V& v) {
        MultiPanelMenu::Visit(v);
        v("Menu", Menu);
        v("SoundSlider", SoundSlider);
        v("MusicSlider", MusicSlider);
        v("FPSensSlider", FPSensSlider);
        v("TPSensSlider", TPSensSlider);
        v("AutoSaveRateSlider", AutoSaveRateSlider);
        v("NickNameInput", NickNameInput);
        v("UserTypeText", UserTypeText);
        v("AutoSaveRateText", AutoSaveRateText);
        v("LocaleDropdown", LocaleDropdown);
        v("RainToggle", RainToggle);
        v("GooglePlayLoginBtn", GooglePlayLoginBtn);
        v("CleanUI", CleanUI);
        v("RainFX", RainFX);
        v("OpenButton", OpenButton);
        v("CloseButton", CloseButton);
        v("SaveButton", SaveButton);
        v("CleanUIButton", CleanUIButton);
    }

private:
    engine::Routine ApplySaved();
    void Fetch();
    void FillLocales();
    void PanelOpened(int panel);
    void RefreshAccountText();
    uint64_t localeListener_ = 0;
    bool wired_ = false;
};
