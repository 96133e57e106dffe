// The settings menu as placed in the gameplay scene, driven the way a player does: the HUD
// button opens it, its controls reach the records, its buttons close it and switch on the
// screenshot mode.
#include <gtest/gtest.h>

#include "core/ui/MenuManager.h"
#include "engine/ui/CanvasGroup.h"
#include "state/data/OtherData.h"
#include "state/data/UserData.h"
#include "state/hud/CleanUI.h"
#include "state/settings/SettingsMenu.h"
#include "tests/state/storage/StorageFixture.h"
#include "tests/support/UiDriver.h"

namespace griya::test {
namespace {

using engine::ui::ClickPath;
using engine::ui::IsShownPath;
using engine::ui::SetSliderPath;
using engine::ui::SubmitPath;
using engine::ui::TextAtPath;
using Solvane::Data::OtherData;
using Solvane::Data::UserData;

const std::string kPanel = "Canvas/Settings/Panel/";

struct SettingsScene {
    SettingsScene() {
        other = Instance::Get<OtherData>();
        user = Instance::Get<UserData>();
        // The saved values are applied 2 s in; changes made after that are the player's.
        g.f.h.RunSeconds(2.1f);
        other->OnDataSaved([this] { ++otherSaves; });
        user->OnDataSaved([this] { ++userSaves; });
    }
    bool MenuShown() const { return Solvane::UI::MenuManager::Main()->HasMenuShowed(); }

    GameScene g;
    OtherData* other = nullptr;
    UserData* user = nullptr;
    int otherSaves = 0;
    int userSaves = 0;
};

TEST(GameSceneSettings, HudButtonOpensTheMenuAndItsControlsSaveTheirRecords) {
    SettingsScene s;
    EXPECT_FALSE(IsShownPath(kPanel));
    ASSERT_TRUE(ClickPath("Canvas/HUD/SettingsButton"));
    EXPECT_TRUE(IsShownPath(kPanel + "Suara")) << "opens on the audio panel";
    EXPECT_FALSE(IsShownPath(kPanel + "Permainan"));
    EXPECT_TRUE(s.MenuShown());

    const float before = s.other->SoundVolume;
    ASSERT_TRUE(SetSliderPath(kPanel + "Suara/SoundSlider", 0.25f));
    EXPECT_NEAR(s.other->SoundVolume, 0.25f, 0.01f);
    EXPECT_NE(s.other->SoundVolume, before);
    EXPECT_EQ(s.otherSaves, 1);

    ASSERT_TRUE(ClickPath(kPanel + "Tabs/Tab2"));
    EXPECT_TRUE(IsShownPath(kPanel + "Permainan"));
    EXPECT_FALSE(IsShownPath(kPanel + "Suara"));
    EXPECT_EQ(TextAtPath(kPanel + "Permainan/UserTypeText"), "Biasa");
    EXPECT_EQ(TextAtPath(kPanel + "Permainan/AutoSaveRateText"), "10s") << "the saved interval";

    ASSERT_TRUE(SetSliderPath(kPanel + "Permainan/AutoSaveRateSlider", 30.0f));
    EXPECT_EQ(TextAtPath(kPanel + "Permainan/AutoSaveRateText"), "30s");
    EXPECT_FLOAT_EQ(s.other->DataSaveTime, 30.0f);
    EXPECT_EQ(s.otherSaves, 1) << "the interval goes out with the next save";

    ASSERT_TRUE(ClickPath(kPanel + "Permainan/RainToggle"));
    EXPECT_TRUE(s.other->Rain);
    EXPECT_EQ(s.otherSaves, 2);

    ASSERT_TRUE(SubmitPath(kPanel + "Permainan/NickNameInput", "Budi"));
    EXPECT_EQ(s.user->PlayerName, "RektoBudi") << "typed after the name the field shows";
    EXPECT_EQ(s.userSaves, 1);

    ASSERT_TRUE(ClickPath(kPanel + "Close"));
    EXPECT_FALSE(IsShownPath(kPanel));
    EXPECT_FALSE(s.MenuShown());
    EXPECT_FALSE(Instance::Get<SettingsMenu>()->Active);

    // The HUD button opens it again, on the audio panel.
    ASSERT_TRUE(ClickPath("Canvas/HUD/SettingsButton"));
    EXPECT_TRUE(IsShownPath(kPanel + "Suara"));
    EXPECT_TRUE(s.MenuShown());
}

TEST(GameSceneSettings, ScreenshotModeHidesTheHudAndClosesTheMenu) {
    SettingsScene s;
    ASSERT_TRUE(ClickPath("Canvas/HUD/SettingsButton"));
    ASSERT_TRUE(ClickPath(kPanel + "Screenshot"));
    EXPECT_FALSE(IsShownPath(kPanel));
    EXPECT_FALSE(s.MenuShown());
    EXPECT_TRUE(Instance::Get<CleanUI>()->IsClean);
    EXPECT_TRUE(IsShownPath("CleanCanvas"));
    auto* hud = engine::GameObject::Find("HUD")->GetComponent<engine::ui::CanvasGroup>();
    EXPECT_EQ(hud->alpha, 0.0f);
    EXPECT_FALSE(ClickPath("Canvas/HUD/SettingsButton")) << "the faded HUD takes no clicks";
}

TEST(GameSceneSettings, SaveNowSavesEveryRecord) {
    SettingsScene s;
    ASSERT_TRUE(ClickPath("Canvas/HUD/SettingsButton"));
    ASSERT_TRUE(ClickPath(kPanel + "SaveNow"));
    EXPECT_EQ(s.otherSaves, 1);
    EXPECT_EQ(s.userSaves, 1);
}

}  // namespace
}  // namespace griya::test
