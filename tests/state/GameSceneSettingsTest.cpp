// The settings menu as placed in the gameplay scene, driven the way a player does: the HUD
// button opens it, its controls reach the records, its buttons close it and switch on the
// screenshot mode.
#include <gtest/gtest.h>

#include <utility>

#include "core/cutscenes/CutsceneManager.h"
#include "core/ui/MenuManager.h"
#include "core/ui/PopupMenu.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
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

// The trailing slash lets a child's name be appended directly. The bare prefix is also handed to
// IsShownPath to ask about the panel itself.
const std::string kPanel = "Canvas/Settings/Panel/";

// Puts a game that was played before into the state where the player takes over. `g` is declared
// first, so the scene exists before the constructor body looks up its records. The wait inside the
// constructor means each test begins 2.1 s into the game.
struct SettingsScene {
    SettingsScene() {
        other = Instance::Get<OtherData>();
        user = Instance::Get<UserData>();
        // The saved values are applied 2 s in; changes made after that are the player's.
        g.f.h.RunSeconds(2.1f);
        // Subscribing after the wait keeps saves made during start-up out of the counters, so
        // tests can expect exact numbers. Both callbacks hold `this`, so a SettingsScene must stay
        // where it was built and not be copied or moved.
        other->OnDataSaved([this] { ++otherSaves; });
        user->OnDataSaved([this] { ++userSaves; });
    }
    // Asks the menu manager, which keeps its own account of open menus. Tests check it next to
    // IsShownPath because the panel could vanish while the manager still counts a menu as open.
    bool MenuShown() const { return Solvane::UI::MenuManager::Main()->HasMenuShowed(); }

    GameScene g{false};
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

    // Kept so the test can show that 0.25 was a real change and not the volume the record already
    // had.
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
    // The field takes the new interval at once, while the save counter stays at the 1 left by the
    // sound slider.
    EXPECT_FLOAT_EQ(s.other->DataSaveTime, 30.0f);
    EXPECT_EQ(s.otherSaves, 1) << "the interval goes out with the next save";

    ASSERT_TRUE(ClickPath(kPanel + "Permainan/RainToggle"));
    EXPECT_TRUE(s.other->Rain);
    // The count goes from 1 to 2, so the toggle saves by itself. That save is also the first one
    // after the interval was changed.
    EXPECT_EQ(s.otherSaves, 2);

    ASSERT_TRUE(SubmitPath(kPanel + "Permainan/NickNameInput", "Budi"));
    // The field already shows the default name "Rekto" and the submitted text is appended to it,
    // hence "RektoBudi" and not "Budi".
    EXPECT_EQ(s.user->PlayerName, "RektoBudi") << "typed after the name the field shows";
    EXPECT_EQ(s.userSaves, 1);

    ASSERT_TRUE(ClickPath(kPanel + "Close"));
    // Closing has to reach three places: the panel's visibility, the menu manager, and the Active
    // flag of SettingsMenu. Each is checked, since one could lag behind the others.
    EXPECT_FALSE(IsShownPath(kPanel));
    EXPECT_FALSE(s.MenuShown());
    EXPECT_FALSE(Instance::Get<SettingsMenu>()->Active);

    // The HUD button opens it again, on the audio panel.
    ASSERT_TRUE(ClickPath("Canvas/HUD/SettingsButton"));
    EXPECT_TRUE(IsShownPath(kPanel + "Suara"));
    EXPECT_TRUE(s.MenuShown());
}

// One click on the screenshot button must do two things: close the settings as the close button
// does, and swap the HUD for the clean canvas. The HUD is faded through its canvas group, so the
// test reads alpha as well as trying a click.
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
    // This is the same button that opened the menu at the start of the test, so the refusal comes
    // from the fade and not from a wrong path.
    EXPECT_FALSE(ClickPath("Canvas/HUD/SettingsButton")) << "the faded HUD takes no clicks";
}

// No control is touched before the click, so both counters must rise from 0 to 1 although the test
// itself changed no value. The save callbacks therefore announce the save, not a change.
TEST(GameSceneSettings, SaveNowSavesEveryRecord) {
    SettingsScene s;
    ASSERT_TRUE(ClickPath("Canvas/HUD/SettingsButton"));
    ASSERT_TRUE(ClickPath(kPanel + "SaveNow"));
    EXPECT_EQ(s.otherSaves, 1);
    EXPECT_EQ(s.userSaves, 1);
}

// The popup shown last whose title is `title`, or null.
PopupMenu* PopupTitled(const std::string& title) {
    // Each match overwrites the one before, so the last in the order of the search wins when
    // several popups share a title. Popups without a title text are passed over, and callers must
    // check for null before using the result.
    PopupMenu* found = nullptr;
    for (auto* p : engine::Runtime::Current().FindObjectsOfType<PopupMenu>())
        if (p->TitleText && p->TitleText->text == title) found = p;
    return found;
}

TEST(GameSceneSettings, SavedGraphicsLightingAndDayHoursApplyAtStartAndTheirControlsChangeThem) {
    // The callback edits the record before the start-up applies it, standing in for a save with
    // these settings. Both switches are set to false so that a single click later turns each one
    // on.
    GameScene g(false, [] {
        auto* other = Instance::Get<OtherData>();
        other->renderResolutionValue = 5;
        other->ShowDayAndHours = false;
        other->lightingEnabled = false;
    });
    EXPECT_FALSE(IsShownPath("Canvas/HUD/DayTime")) << "the day-hour toggle applies at once";
    g.f.h.RunSeconds(2.1f);
    // The slider runs to 10, so a stored 5 is half way: 0.1 + 0.9 * 0.5 = 0.55. The full 10 gives
    // 0.1 + 0.9 = 1.0, which is checked further down.
    EXPECT_NEAR(engine::RenderSettings::Current().renderScale, 0.1f + 0.9f * 0.5f, 1e-4f) << "applied 2 s in";
    g.f.h.RunSeconds(1.0f);  // past the first 3 s, whose graphics changes are not saved

    ASSERT_TRUE(ClickPath("Canvas/HUD/SettingsButton"));
    ASSERT_TRUE(ClickPath(kPanel + "Tabs/Tab3"));
    EXPECT_TRUE(IsShownPath(kPanel + "Grafis"));
    EXPECT_FALSE(IsShownPath(kPanel + "Suara"));
    auto* other = Instance::Get<OtherData>();
    int saves = 0;
    // Counting begins only now, after 3.1 s of play, when changes to the graphics settings are
    // saved.
    other->OnDataSaved([&] { ++saves; });
    ASSERT_TRUE(ClickPath(kPanel + "Grafis/DayHoursToggle"));
    EXPECT_TRUE(other->ShowDayAndHours);
    EXPECT_TRUE(IsShownPath("Canvas/HUD/DayTime"));
    ASSERT_TRUE(ClickPath(kPanel + "Grafis/LightingToggle"));
    EXPECT_TRUE(other->lightingEnabled);
    ASSERT_TRUE(SetSliderPath(kPanel + "Grafis/RenderScaleSlider", 10.0f));
    EXPECT_FLOAT_EQ(other->renderResolutionValue, 10.0f);
    EXPECT_NEAR(engine::RenderSettings::Current().renderScale, 1.0f, 1e-4f);
    // A bias of 0 would draw everything coarse: each choice draws fine meshes farther out.
    for (auto [choice, bias] : {std::pair{0.0f, 0.5f}, {1.0f, 1.0f}, {2.0f, 2.0f}}) {
        ASSERT_TRUE(SetSliderPath(kPanel + "Grafis/LODSlider", choice));
        // The bias doubles from one choice to the next: 0 gives 0.5, 1 gives 1 and 2 gives 2.
        EXPECT_FLOAT_EQ(engine::RenderSettings::Current().lodBias, bias) << "level of detail " << choice;
    }
    EXPECT_GE(saves, 3) << "each change is saved";
}

// Follows two popups in a row: the login button opens "Login", and its first button opens "Pilih
// Data". The popups are found by title, so their buttons are invoked directly and not through a
// scene path.
TEST(GameSceneSettings, TheSignInButtonOpensTheLocalOrCloudDialog) {
    SettingsScene s;
    ASSERT_TRUE(ClickPath("Canvas/HUD/SettingsButton"));
    ASSERT_TRUE(ClickPath(kPanel + "Tabs/Tab2"));
    ASSERT_TRUE(ClickPath(kPanel + "Permainan/LoginButton"));
    PopupMenu* login = PopupTitled("Login");
    ASSERT_NE(login, nullptr);
    login->Button1->onClick.Invoke();
    // The second popup is looked up only after a frame has run.
    s.g.f.h.Step();
    PopupMenu* pick = PopupTitled("Pilih Data");
    ASSERT_NE(pick, nullptr) << "the choice between local and cloud data";
    EXPECT_NE(pick->InfoText->text.find("data mana yang ingin kamu gunakan"), std::string::npos);
}

// Walks the whole chain of a first game: language picker, "Bahasa" popup, cutscene, welcome panel.
// The welcome panel is checked to be hidden at two points on the way, so a chain that opens it
// early fails as well.
TEST(GameSceneSettings, TheLanguageChoiceOfAFirstGameLeadsToTheWelcomePanel) {
    GameScene g;  // a first game
    const std::string picker = "Canvas/Settings/SelectLanguage/Panel";
    EXPECT_TRUE(IsShownPath(picker));
    ASSERT_TRUE(ClickPath(picker + "/Confirm"));
    EXPECT_FALSE(IsShownPath(picker));
    g.f.h.Step();
    PopupMenu* popup = PopupTitled("Bahasa");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->InfoText->text, "Pilih Bahasa");
    EXPECT_FALSE(IsShownPath("Canvas/WelcomeMenu/Panel"));
    popup->CloseButton->onClick.Invoke();
    g.f.h.Step(3);
    // Closing it plays the opening cutscene, whose end opens the welcome panel.
    auto* cutscenes = Instance::Get<Solvane::Gameplay::Cutscenes::CutsceneManager>();
    // Without this check the wait below would end at once if the cutscene had never started, and
    // the test would pass without having seen it.
    EXPECT_TRUE(cutscenes->Showing());
    EXPECT_FALSE(IsShownPath("Canvas/WelcomeMenu/Panel"));
    // Gives the cutscene at most 30 s of game time; one that never ends fails here.
    ASSERT_TRUE(g.f.h.RunUntilGameTime([&] { return !cutscenes->Showing(); }, 30.0f));
    g.f.h.Step(3);
    EXPECT_TRUE(IsShownPath("Canvas/WelcomeMenu/Panel")) << "then the welcome panel";
    EXPECT_FALSE(Instance::Get<OtherData>()->FirstOpen);

    // A game played before opens without the choice.
    GameScene again(false);
    EXPECT_FALSE(IsShownPath(picker));
}

// Checks that the three balance bars read the same wallet and format it alike: thousands are
// parted by dots, and two spaces stand before the unit.
TEST(GameSceneBalance, MoneyAndDiamondsShowOnTheHudInTheStorageAndInTheShop) {
    GameScene g(false);
    // The storage and the shop count from when they are first shown.
    engine::GameObject::Find("Storage")->transform().Find("Panel")->gameObject().SetActive(true);
    engine::GameObject::Find("MarketMenu")->transform().Find("Panel")->gameObject().SetActive(true);
    g.f.h.Step();
    for (const char* at : {"Canvas/HUD/BalanceBar/Balance", "Canvas/Storage/Panel/BalanceBar/Balance",
                           "Canvas/MarketMenu/Panel/BalanceBar/Balance"}) {
        // Names the bar in a failure message, since the same two checks run for all three.
        SCOPED_TRACE(at);
        EXPECT_EQ(TextAtPath(std::string(at) + "/Money"), "750.000  ZR");
        EXPECT_EQ(TextAtPath(std::string(at) + "/Diamond"), "3");
    }
    Money::Main() = Money::Main() + 1250;
    Diamond::Main() = Diamond::Main() + 2;
    // 750000 + 1250 gives 751.250 and 3 + 2 gives 5. No frame is stepped after the assignments, so
    // the HUD text must follow the wallet at once and not on the next update.
    EXPECT_EQ(TextAtPath("Canvas/HUD/BalanceBar/Balance/Money"), "751.250  ZR");
    EXPECT_EQ(TextAtPath("Canvas/HUD/BalanceBar/Balance/Diamond"), "5");
}

}  // namespace
}  // namespace griya::test
