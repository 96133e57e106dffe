/*
 * Drives the settings controls on a simulated clock and checks where a change lands: in the record
 * in memory, in the visible effect and in the save. The tests that need a scene boot a state
 * fixture, build widgets and components inside a runtime batch and then step time, because the
 * menu and the graphics controls take their saved values only about 2 s into the run. Saves are
 * judged as differences, either in saves asked for or in the store's write log. Popups are
 * captured instead of shown, so a test answers a dialog by calling its callbacks.
 */
#include <gtest/gtest.h>
#include <map>

#include "core/ui/MenuManager.h"
#include "engine/base/GameObject.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/VirtualCamera.h"
#include "core/data/GameData.h"
#include "state/data/CurrencyData.h"
#include "state/data/OtherData.h"
#include "state/data/UserData.h"
#include "state/settings/GraphicsOptions.h"
#include "state/data/Nickname.h"
#include "state/settings/SettingGraphics.h"
#include "state/settings/SettingDayHours.h"
#include "state/settings/SettingLightingDanShadow.h"
#include "state/settings/SettingsMenu.h"
#include "state/startup/CoreHooks.h"
#include "tests/state/StateFixture.h"

using namespace Solvane::Data;
using Solvane::UI::PopupDef;

namespace {

// Makes a new game object on each call, so the four sliders that share the name "Slider" are still
// separate widgets.
template <class T>
T& Widget(const char* name) {
    return engine::NewGameObject(name)->AddComponent<T>();
}

// Boot has to come first, since the menu works on records that the boot creates. The save listener
// is added after it, so saves asked for during the boot are not counted.
struct MenuFixture {
    MenuFixture() {
        f.Boot();
        auto& rt = engine::Runtime::Current();
        // The menu gets its widgets between BeginBatch and EndBatch, so that it is fully wired by
        // the time the batch closes.
        rt.BeginBatch();
        menu = &engine::NewGameObject("SettingsMenu")->AddComponent<SettingsMenu>();
        for (auto* s : {&menu->SoundSlider, &menu->MusicSlider, &menu->FPSensSlider, &menu->TPSensSlider})
            *s = &Widget<engine::ui::Slider>("Slider");
        auto& rate = Widget<engine::ui::Slider>("AutoSave");
        // The range must hold the values the tests use: the saved 30.7 and the later 60 both lie
        // between 5 and 120.
        rate.minValue = 5;
        rate.maxValue = 120;
        menu->AutoSaveRateSlider = &rate;
        menu->NickNameInput = &Widget<engine::ui::InputField>("Nick");
        menu->AutoSaveRateText = &Widget<engine::ui::Text>("AutoSaveLabel");
        menu->UserTypeText = &Widget<engine::ui::Text>("UserType");
        menu->RainToggle = &Widget<engine::ui::Toggle>("Rain");
        menu->RainFX = engine::NewGameObject("RainFX");
        // The effect starts hidden, so finding it active later proves that the saved rain setting
        // was applied.
        menu->RainFX->SetActive(false);
        rt.EndBatch();
        griya::state::PopupPresenter() = [this](const PopupDef& r) { popups.push_back(r); };
        // A save of a record that did not change writes nothing, so saves are counted as
        // they are asked for.
        Solvane::Data::GameData::OnDataSaved([this](Solvane::Data::BaseData& r) { ++saves[r.Key]; });
    }
    // Looks the key up with find, which keeps the method const and gives 0 for a record that was
    // never saved instead of adding an entry.
    size_t Writes(const std::string& key) const {
        auto it = saves.find(key);
        return it == saves.end() ? 0 : it->second;
    }
    // Declared before the fixture and therefore destroyed after it, so a save during the fixture's
    // teardown still has a live map to count in.
    std::map<std::string, size_t> saves;

    griya::test::StateFixture f;
    SettingsMenu* menu = nullptr;
    std::vector<PopupDef> popups;
};

// The record is changed after the boot but before the 2 s mark, so the menu has to read it at that
// mark and not at the boot. The second half then moves one control at a time and compares the
// saves.
TEST(Settings, SavedValuesApplyTwoSecondsInAndEachControlSavesOnce) {
    MenuFixture m;
    auto* other = Instance::Get<OtherData>();
    other->SoundVolume = 0.4f;
    other->MusicVolume = 0.0f;  // the slider stands there already: no change, no save
    // The fraction shows how the label is made: 30.7 becomes "30s", so the value is cut and not
    // rounded to 31.
    other->DataSaveTime = 30.7f;
    other->Rain = true;
    m.f.h.RunSeconds(1.9f);
    EXPECT_EQ(m.menu->SoundSlider->value(), 0.0f) << "not before 2 s";
    // Taken after 1.9 s, just before the values are applied, so the difference holds only the
    // saves that applying them causes. The auto-save slider moves as well but adds none.
    const size_t before = m.Writes("Other");
    m.f.h.RunSeconds(0.2f);
    EXPECT_FLOAT_EQ(m.menu->SoundSlider->value(), 0.4f);
    EXPECT_EQ(m.menu->AutoSaveRateText->text, "30s");
    EXPECT_EQ(m.menu->NickNameInput->text(), "Rekto");
    EXPECT_TRUE(m.menu->RainFX->activeSelf());
    // Sound (0 -> 0.4), both sensitivities (0 -> 1) and rain changed their control: 4 saves.
    EXPECT_EQ(m.Writes("Other") - before, 4u);

    // One control change: act performs it, holds checks the record and the visible result, and
    // saves is how far the count for savedKey must rise.
    struct Case {
        const char* what;
        std::function<void()> act;
        std::function<bool()> holds;
        const char* savedKey;
        size_t saves;
    };
    // These lists collect what the menu's events report. Comparing with a list of one element
    // checks the value and also that the event fired exactly once. The listeners are added after
    // the saved values were applied, so that first round is not in them.
    std::vector<float> fp;
    std::vector<std::string> nick;
    m.menu->OnFPSensChanged.Add([&](float v) { fp.push_back(v); });
    m.menu->OnNicknameChanged.Add([&](const std::string& n) { nick.push_back(n); });
    // The cases share one menu and run in order. The auto-save interval is the odd one: its record
    // and label change at once, yet no save is asked for, hence the 0.
    const Case cases[] = {
        {"sound", [&] { m.menu->SoundSlider->SetValue(0.7f); }, [&] { return other->SoundVolume == 0.7f; }, "Other", 1},
        {"music", [&] { m.menu->MusicSlider->SetValue(0.3f); }, [&] { return other->MusicVolume == 0.3f; }, "Other", 1},
        {"first-person", [&] { m.menu->FPSensSlider->SetValue(0.5f); },
         [&] { return other->FPCamSens == 0.5f && fp == std::vector<float>{0.5f}; }, "Other", 1},
        {"auto-save interval", [&] { m.menu->AutoSaveRateSlider->SetValue(60.0f); },
         [&] { return other->DataSaveTime == 60.0f && m.menu->AutoSaveRateText->text == "60s"; }, "Other", 0},
        {"rain off", [&] { m.menu->RainToggle->SetIsOn(false); },
         [&] { return !other->Rain && !m.menu->RainFX->activeSelf(); }, "Other", 1},
        {"nickname", [&] {
             // The text is set while the field is active, and leaving the field is what submits
             // it. Without the brackets and outer spaces it reads "bSari/b dari Kampung Rambutan
             // Indah", and the first 20 characters of that are "bSari/b dari Kampung".
             m.menu->NickNameInput->ActivateInputField();
             m.menu->NickNameInput->SetText("  <b>Sari</b> dari Kampung Rambutan Indah ");
             m.menu->NickNameInput->DeactivateInputField();
         },
         [&] {
             return Instance::Get<UserData>()->PlayerName == "bSari/b dari Kampung" &&
                    nick == std::vector<std::string>{"bSari/b dari Kampung"};
         },
         "User", 1},
    };
    for (const auto& c : cases) {
        // Read anew for each case, because several cases save the same record and the count keeps
        // growing.
        const size_t was = m.Writes(c.savedKey);
        c.act();
        EXPECT_TRUE(c.holds()) << c.what;
        EXPECT_EQ(m.Writes(c.savedKey) - was, c.saves) << c.what;
    }
}

// Cleaning removes angle brackets but keeps the text between them, trims outer spaces and limits
// the length to 20 characters.
TEST(Settings, NicknameCleaning) {
    using griya::state::Nickname;
    // The accented row shows that the limit counts characters and not bytes: 20 two-byte
    // characters stay, which is 40 bytes, and none is split. "Nineteen characters X" is cut after
    // its 20th character, a space, and still comes out without it, so trimming also happens after
    // the cut. A name of brackets alone becomes empty.
    const std::pair<const char*, const char*> cases[] = {
        {"  Rekto  ", "Rekto"},
        {"<script>x</script>", "scriptx/script"},
        {"Abcdefghijklmnopqrstuvwxyz", "Abcdefghijklmnopqrst"},
        {"\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89"
         "\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89",
         "\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89"
         "\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89"},
        {"Nineteen characters X", "Nineteen characters"},
        {"<<>>", ""},
    };
    for (auto& [in, out] : cases) EXPECT_EQ(Nickname::Clean(in), out) << in;
}

TEST(Settings, EmptyNicknameKeepsTheName) {
    MenuFixture m;
    // Past 2 s the input field shows the saved name, which the last check relies on.
    m.f.h.RunSeconds(2.1f);
    const size_t was = m.Writes("User");
    // Nothing is left of this text after cleaning. An empty result is refused before the record is
    // touched, so no save is asked for either.
    m.menu->SetPlayerNickname("  <>  ");
    EXPECT_EQ(Instance::Get<UserData>()->PlayerName, "Rekto");
    EXPECT_EQ(m.Writes("User"), was);
    EXPECT_EQ(m.menu->NickNameInput->text(), "Rekto");
}

// Two parts share one menu: first the chain of sign-in dialogs, then the answers of the save
// button when online, offline and with a store that refuses.
TEST(Settings, SignInDialogChoosesLocalOrCloudAndSaveNowReports) {
    MenuFixture m;
    // The login dialog is meant for a player who is not signed in, so the double is signed out
    // first.
    m.f.signIn->authenticated = false;
    m.menu->LoginGooglePlay();
    ASSERT_EQ(m.popups.size(), 1u);
    EXPECT_EQ(m.popups[0].title, "Login");
    m.popups[0].onConfirm();
    ASSERT_EQ(m.popups.size(), 2u);
    EXPECT_EQ(m.popups[1].title, "Pilih Data");
    EXPECT_EQ(m.popups[1].confirmText, "Data Lokal");
    EXPECT_EQ(m.popups[1].cancelText, "Data Google");
    m.popups[1].onConfirm();  // "Data Lokal"
    ASSERT_EQ(m.popups.size(), 3u);
    EXPECT_EQ(m.popups[2].text, "Gunakan Data Lokal Dan Simpan Data Lokal ke Google Play?");
    m.popups[2].onConfirm();  // "Ya"
    EXPECT_FALSE(m.f.init->useGoogleData) << "local data for this one sign-in";
    // The captured choice dialog can be answered a second time, which reaches the other branch
    // without starting over. The warning it opens is only read and not confirmed, so the local
    // choice made above stays.
    m.popups[1].onCancel();  // "Data Google"
    EXPECT_EQ(m.popups[3].text, "Gunakan Data Google Play? Ini Akan Menghapus Data Lokal Kamu!");
    EXPECT_EQ(m.popups[3].title, "Data Lokal");

    Solvane::Data::GameData::SaveAll();  // every record in the store once
    const size_t was = m.f.store->WriteLog().size();
    // A record that did not change is not written, so each press needs fresh changes. Two records
    // change here, which is why a press adds 2 to the write log.
    auto changeAll = [] {
        Instance::Get<Solvane::Data::CurrencyData>()->Money += 1;
        Instance::Get<Solvane::Data::OtherData>()->CurrentDay += 1;
    };
    changeAll();
    m.menu->SaveAllData();
    EXPECT_EQ(m.f.store->WriteLog().size() - was, 2u) << "the changed records, and only those";
    EXPECT_EQ(m.popups.back().title, "Menyimpan Data");
    // Offline the message changes to a failure, but the local write still happens. Both presses
    // are measured from the same start, so the log stands at 2 + 2 = 4.
    engine::platform::Platform::Current().reachability->SetReachable(false);
    changeAll();
    m.menu->SaveAllData();
    EXPECT_EQ(m.popups.back().title, "Gagal");
    EXPECT_EQ(m.f.store->WriteLog().size() - was, 4u) << "the local store is written offline too";

    // A store that refuses: the press never says the data was saved.
    engine::platform::Platform::Current().reachability->SetReachable(true);
    m.f.store->SetFailing(true);
    // Pressed twice because the second press meets a failure that has already been reported, and
    // it must still give the player an answer.
    for (int press = 0; press < 2; ++press) {
        changeAll();
        // Index of the first popup that belongs to this press. A press may show more than one, so
        // the loop looks at each of them, and the last must be the failure message.
        const size_t shown = m.popups.size();
        m.menu->SaveAllData();
        ASSERT_GT(m.popups.size(), shown) << press;
        for (size_t i = shown; i < m.popups.size(); ++i)
            EXPECT_NE(m.popups[i].title, "Menyimpan Data") << press << ": a refused save reported as saved";
        EXPECT_EQ(m.popups.back().title, "Gagal Menyimpan") << press;
    }
    m.f.store->SetFailing(false);
}

// Follows the graphics settings through three stages: applied at start without saving, changed by
// a preset, and changed one at a time.
TEST(Settings, GraphicsApplyPresetsAndTheStartupRule) {
    griya::test::StateFixture f;
    f.Boot();
    auto& rt = engine::Runtime::Current();
    rt.BeginBatch();
    auto& g = engine::NewGameObject("Graphics")->AddComponent<SettingGraphics>();
    auto& res = Widget<engine::ui::Slider>("Res");
    res.minValue = 0;
    res.maxValue = 10;
    auto& dist = Widget<engine::ui::Slider>("Dist");
    auto& lod = Widget<engine::ui::Slider>("Lod");
    // Whole steps from 0 to 2 match the three bias values set below for low, medium and high.
    lod.maxValue = 2;
    lod.wholeNumbers = true;
    auto& preset = Widget<engine::ui::Dropdown>("Preset");
    // Index 3 is the custom entry, which the dropdown shows when the settings do not come from a
    // preset.
    preset.options = {{"Rendah"}, {"Sedang"}, {"Tinggi"}, {"Kustom"}};
    g.sliderRenderResolution = &res;
    g.sliderRenderDistance = &dist;
    g.sliderLOD = &lod;
    g.dropdownPreset = &preset;
    g.lODBiasLow = 0.5f;
    g.lODBiasMed = 1.0f;
    g.lODBiasHigh = 2.0f;
    auto& vcam = engine::NewGameObject("VCam")->AddComponent<engine::VirtualCamera>();
    rt.EndBatch();
    const size_t was = f.store->WriteLog().size();
    f.h.RunSeconds(2.1f);
    // Applied in the first 3 s of the run: not saved.
    EXPECT_EQ(f.store->WriteLog().size(), was);
    // A slider value of 9 on the 0 to 10 range gives a scale of 0.1 + 0.09 * 9 = 0.91, so the
    // bottom of the slider still renders at a tenth.
    EXPECT_NEAR(engine::RenderSettings::Current().renderScale, 0.1f + 0.9f / 10.0f * 9.0f, 1e-5);
    // A distance value of 0.8 gives 50 + 450 * 0.8 = 410 for the far plane of the camera.
    EXPECT_NEAR(vcam.Lens.FarClipPlane, 50.0f + 450.0f * 0.8f, 1e-3);
    EXPECT_FLOAT_EQ(engine::RenderSettings::Current().lodBias, 2.0f);
    EXPECT_EQ(griya::state::GraphicsOptions::Current().antiAliasing, griya::state::AntiAliasing::TAA);
    EXPECT_EQ(preset.value(), 3);

    // Brings the run to 3.1 s, just past the 3 s in which changes are applied but not saved.
    f.h.RunSeconds(1.0f);
    preset.SetValue(1);
    auto* other = Instance::Get<OtherData>();
    EXPECT_EQ(other->lodBiasValue, 1);
    EXPECT_FLOAT_EQ(other->renderResolutionValue, 7.0f);
    EXPECT_EQ(other->antiAlias, 1);
    // The preset moves the sliders itself, and those moves must not count as single changes, or
    // the dropdown would jump to the custom entry here.
    EXPECT_EQ(preset.value(), 1);
    EXPECT_FLOAT_EQ(lod.value(), 1.0f) << "the controls follow the preset";
    EXPECT_GT(f.store->WriteLog().size(), was) << "past 3 s the setters save";
    lod.SetValue(2);
    EXPECT_EQ(preset.value(), 3) << "a single change shows the custom preset";
    EXPECT_EQ(other->lodBiasValue, 2);
    // 7 matches no mode. The record takes the number as it is, while the active mode stays FXAA,
    // which the preset had set.
    g.SetAntiAliasing(7);
    EXPECT_EQ(other->antiAlias, 7) << "stored";
    EXPECT_EQ(griya::state::GraphicsOptions::Current().antiAliasing, griya::state::AntiAliasing::FXAA)
        << "but the camera keeps its mode";
}

// Contrasts two toggles: the lighting one writes once at start, the day-hours one writes only when
// it is switched.
TEST(Settings, LightingSavesAtEveryStartAndDayHoursFollowTheToggle) {
    griya::test::StateFixture f;
    f.Boot();
    auto& rt = engine::Runtime::Current();
    rt.BeginBatch();
    auto& light = engine::NewGameObject("Lighting")->AddComponent<SettingLightingDanShadow>();
    light.toggle = &Widget<engine::ui::Toggle>("LightToggle");
    light.directionalLighting = engine::NewGameObject("Sun");
    auto& day = engine::NewGameObject("DayHours")->AddComponent<SettingDayHours>();
    day.toggle = &Widget<engine::ui::Toggle>("DayToggle");
    day.uiDayHour = engine::NewGameObject("DayHourUI");
    rt.EndBatch();
    const size_t was = f.store->WriteLog().size();
    f.h.Step();
    EXPECT_EQ(f.store->WriteLog().size() - was, 1u) << "the lighting toggle saves at start even unchanged";
    EXPECT_FALSE(light.directionalLighting->activeSelf()) << "a new save starts with lighting off";
    EXPECT_TRUE(day.uiDayHour->activeSelf());
    light.toggle->SetIsOn(true);
    EXPECT_TRUE(Instance::Get<OtherData>()->lightingEnabled);
    EXPECT_TRUE(light.directionalLighting->activeSelf());
    day.toggle->SetIsOn(false);
    EXPECT_FALSE(Instance::Get<OtherData>()->ShowDayAndHours);
    EXPECT_FALSE(day.uiDayHour->activeSelf());
    // One write at start, one for the light toggle and one for the day toggle.
    EXPECT_EQ(f.store->WriteLog().size() - was, 3u);
}

}  // namespace

// The manager has to know the menu before Init, so the menu is put in its list inside the batch
// and Init runs after the batch has closed.
TEST(Settings, ShowAndCloseReportToTheMenuManagerAndOpenPanelZeroAfresh) {
    MenuFixture m;
    auto& rt = engine::Runtime::Current();
    rt.BeginBatch();
    auto& manager = engine::NewGameObject("MenuManager")->AddComponent<Solvane::UI::MenuManager>();
    manager.Menus.emplace_back(m.menu);  // the scene lists its menus
    std::vector<engine::GameObject*> panels;
    for (const char* name : {"Audio", "Camera", "Account"}) {
        panels.push_back(engine::NewGameObject(name));
        // The menu and the local list hold the same panels, so the test can check their visibility
        // by index.
        m.menu->Panels.emplace_back(panels.back());
    }
    rt.EndBatch();
    manager.Init();

    m.menu->Show(2);
    EXPECT_TRUE(manager.HasMenuShowed());
    EXPECT_EQ(m.menu->CurrentPanelIdx, 2);
    EXPECT_FALSE(panels[0]->activeSelf());
    EXPECT_TRUE(panels[2]->activeSelf());

    m.menu->Close();
    EXPECT_FALSE(manager.HasMenuShowed());

    // Without an argument the menu opens panel 0 and does not return to panel 2, which was open
    // when it closed.
    m.menu->Show();
    EXPECT_EQ(m.menu->CurrentPanelIdx, 0);
    EXPECT_TRUE(panels[0]->activeSelf());
    EXPECT_FALSE(panels[2]->activeSelf());
}
