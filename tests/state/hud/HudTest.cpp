// The gameplay scene's HUD and small menus: welcome and update log, the top-up popups, menu
// locks from missions, clock labels, the mission badge, the offline warning, clean mode.
#include <gtest/gtest.h>

#include "core/ui/MenuManager.h"
#include "core/ui/PopupMenu.h"
#include "state/data/OtherData.h"
#include "state/hud/CleanUI.h"
#include "state/hud/DayTimeUI.h"
#include "state/hud/SLVTextLocalizer.h"
#include "state/hud/WireConnector.h"
#include "state/menus/GameMenuManager.h"
#include "state/menus/OfflinePopup.h"
#include "state/menus/OtherMenu.h"
#include "state/menus/UpdateLogMenu.h"
#include "state/menus/WelcomeMenu.h"
#include "state/menus/WheelMenu.h"
#include "store/menus/MarketMenu.h"
#include "tests/state/storage/StorageFixture.h"
#include "tests/support/UiDriver.h"

namespace griya::test {
namespace {

using engine::ui::ClickPath;
using engine::ui::IsShownPath;
using engine::ui::TextAtPath;
using Solvane::Data::OtherData;

// Looks the record up on each call, so it follows the game of the current scene. It needs a booted
// game, as the pointer is used without a test.
OtherData& Other() { return *Instance::Get<OtherData>(); }

// Walks the whole chain: a request, the welcome panel a frame later, its close button, and then
// the update log opened on its own panel of the other menu.
TEST(Welcome, FirstOpenShowsWelcomeThenTheUpdateLogOnce) {
    GameScene g;
    ASSERT_TRUE(Other().FirstOpen);
    ASSERT_TRUE(Other().LastPlayedVersion.empty());
    WelcomeMenu::ShowRegistered();
    EXPECT_FALSE(IsShownPath("Canvas/WelcomeMenu/Panel")) << "decided one frame later";
    g.f.h.Step(1);
    EXPECT_TRUE(IsShownPath("Canvas/WelcomeMenu/Panel"));
    // Cleared as soon as the panel is shown, not when it is closed.
    EXPECT_FALSE(Other().FirstOpen);
    ASSERT_TRUE(ClickPath("Canvas/WelcomeMenu/Panel/Close"));
    g.f.h.Step(2);
    // The version is recorded on the way to the update log, which is what keeps the log from
    // opening again for the same version.
    EXPECT_EQ(Other().LastPlayedVersion, WelcomeMenu::AppVersion());
    auto* other = Instance::Get<OtherMenu>();
    EXPECT_TRUE(other->Active);
    EXPECT_EQ(other->CurrentPanelIdx, OtherMenu::kUpdateLogPanel);
    const std::string entry = "Canvas/OtherMenu/Panel/UpdateLog/List/Version_0.1.0/";
    EXPECT_TRUE(IsShownPath(entry + "Features"));
    // `rfind` with position 0 can match only at the start, so this asks whether the text begins
    // with a dash.
    EXPECT_EQ(TextAtPath(entry + "Features").rfind("- ", 0), 0u);
    EXPECT_FALSE(IsShownPath(entry + "FixesTitle")) << "no fixes: the fix part is hidden";
    EXPECT_FALSE(IsShownPath(entry + "Divider"));
    EXPECT_EQ(Instance::Get<WelcomeMenu>(), nullptr) << "the welcome menu has gone";
    WelcomeMenu::ShowRegistered();  // nothing, and no fault
    g.f.h.Step(1);
}

TEST(Welcome, SameVersionAndNoFirstOpenShowsNothing) {
    GameScene g(false);  // a returning game: no language choice is up either
    // Both conditions have to be off: the first-open flag would bring the welcome panel, and a
    // different version the update log.
    Other().FirstOpen = false;
    Other().LastPlayedVersion = WelcomeMenu::AppVersion();
    WelcomeMenu::ShowRegistered();
    g.f.h.Step(2);
    EXPECT_FALSE(Instance::Get<OtherMenu>()->Active);
    // With nothing to show, the welcome menu still goes away and does not stay hidden in the
    // scene.
    EXPECT_EQ(Instance::Get<WelcomeMenu>(), nullptr);
    EXPECT_FALSE(Solvane::UI::MenuManager::Main()->HasMenuShowed());
}

TEST(UpdateLog, ListLinesStartWithADash) {
    // A line break inside an entry begins a dashed line of its own, so two entries give three
    // lines. An empty list gives empty text, without a lone dash.
    EXPECT_EQ(UpdateLogMenu::ListText({"Satu", "Dua\nTiga"}), "- Satu\n- Dua\n- Tiga");
    EXPECT_EQ(UpdateLogMenu::ListText({}), "");
}

TEST(TopUp, NotEnoughPopupsOpenTheStoreOnTheirPanel) {
    struct Case {
        bool money;
        int panel;
    };
    // Each currency gets its own scene, so the store opened by the first cannot satisfy the
    // second.
    for (const Case& c : {Case{true, MarketMenu::kMoneyPanel}, Case{false, MarketMenu::kDiamondPanel}}) {
        GameScene g;
        PopupMenu* popup = c.money ? Solvane::UI::MenuManager::NotEnoughMoney() : Solvane::UI::MenuManager::NotEnoughDiamond();
        ASSERT_NE(popup, nullptr);
        g.f.h.Step(1);
        // The path ends in "(Clone)" because the popup is an instance made from a prefab, not an
        // object placed in the scene.
        const std::string window = "Canvas/Popups/Popup_TextOnly_Button(Clone)/Window/";
        EXPECT_EQ(TextAtPath(window + "Confirm/Label"), "Topup Yuk");
        EXPECT_FALSE(IsShownPath(window + "Cancel")) << "no cancel action: close button only";
        ASSERT_TRUE(ClickPath(window + "Confirm"));
        auto* store = Instance::Get<MarketMenu>();
        EXPECT_TRUE(store->Active);
        EXPECT_EQ(store->CurrentPanelIdx, c.panel);
    }
}

TEST(MenuLocks, MissionActionsLockAndUnlockByClassNameHalfASecondLater) {
    GameScene g;
    // An unchecked cast: it holds only because the gameplay scene's main manager is of this type.
    auto* mm = static_cast<Solvane::UI::GameMenuManager*>(Solvane::UI::MenuManager::Main());
    auto* storage = Inventory::Main();
    // The action text is matched without regard to case: INVENTORY here and inventory in the
    // unlock below both reach the same menu.
    mm->OnMissionAction("Menu_Disable_INVENTORY");
    g.f.h.Step(1);
    EXPECT_FALSE(storage->Locked) << "not at once";
    // Together with the frame above this passes half a second, the delay before the lock takes
    // hold.
    g.f.h.RunSeconds(0.5f);
    EXPECT_TRUE(storage->Locked);
    EXPECT_FALSE(Instance::Get<OtherMenu>()->Locked);
    // An unknown name has to be passed over without stopping the unlock that comes right after it.
    mm->OnMissionAction("menu_disable_KostMenu");  // no such menu listed
    mm->OnMissionAction("menu_enable_inventory");
    g.f.h.RunSeconds(0.6f);
    EXPECT_FALSE(storage->Locked);
}

TEST(Hud, ClockLabelsBadgeAndCleanMode) {
    GameScene g;
    // The clock labels read through replaceable hooks, so fixed answers can stand in for a running
    // world clock.
    DayTimeUI::GetHourlyTime = [] { return std::string("07:30"); };
    DayTimeUI::GetCurrentDayString = [] { return std::string("Rabu"); };
    Other().CurrentDay = 9;
    // The scene's world clock fills the day hook; the label shows what the hook gives.
    DayTimeUI::CurrentDay = [] { return 9; };
    // Long enough for the labels to refresh, as they do not follow the hooks at the moment these
    // are set.
    g.f.h.RunSeconds(0.25f);
    EXPECT_EQ(TextAtPath("Canvas/HUD/DayTime/Hour"), "07:30");
    EXPECT_EQ(TextAtPath("Canvas/HUD/DayTime/Day"), "Rabu");
    EXPECT_EQ(TextAtPath("Canvas/HUD/DayTime/DayCount"), "9");

    // A new game opens on the story's first mission; once it is claimed the badge hides.
    EXPECT_EQ(TextAtPath("Canvas/HUD/MissionBadge/Count"), "1");
    auto* tracker = Instance::Get<Solvane::Gameplay::Missions::MissionManager>();
    // `auto` makes a copy. Claiming a mission changes the tracker's own list, which would upset a
    // loop running directly over it.
    const auto current = tracker->Missions;
    for (const auto& m : current) tracker->ClaimMission(*tracker->GetInfo(m->MissionKey), nullptr);
    g.f.h.RunSeconds(0.1f);
    EXPECT_EQ(TextAtPath("Canvas/HUD/MissionBadge/Count"), "0");
    auto* badgeGroup = engine::GameObject::Find("MissionBadge")->GetComponent<engine::ui::CanvasGroup>();
    // The count reads 0 and the group is transparent as well, so the badge is hidden by its alpha
    // and its object can still be found by name.
    EXPECT_EQ(badgeGroup->alpha, 0.0f) << "no current missions: hidden";
    EXPECT_EQ(TextAtPath("Canvas/HUD/Version"), "v" + WelcomeMenu::AppVersion());

    auto* clean = Instance::Get<CleanUI>();
    int ended = 0;
    // The callback has run by the time the call returns, as no frame is stepped before `ended` is
    // checked.
    clean->EnableCleanUI([&] { ++ended; });
    auto* hud = engine::GameObject::Find("HUD")->GetComponent<engine::ui::CanvasGroup>();
    EXPECT_EQ(hud->alpha, 0.0f);
    EXPECT_FALSE(hud->interactable);
    EXPECT_EQ(ended, 1);
    // Leaving clean mode brings the HUD back but does not call the earlier callback again, so the
    // count stays at 1.
    clean->ToggleCleanUI(false);
    EXPECT_EQ(hud->alpha, 1.0f);
    EXPECT_EQ(ended, 1);
}

TEST(Offline, WarnsOnceAMinuteOnlyWithoutAConnection) {
    // The connected case runs through the same times, which shows that the popup comes from the
    // lost connection and not from the timer alone.
    for (bool reachable : {false, true}) {
        GameScene g;
        engine::platform::Platform::Current().reachability->SetReachable(reachable);
        // The minute is the check's own clock: set to a second before it runs out.
        auto* check = engine::Runtime::Current().FindObjectOfType<OfflinePopup>();
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check->CheckRate, 60.0f);
        // Starts at 59 of 60 seconds: 0.9 s more gives 59.9 and no popup, and another 0.2 s gives
        // 60.1 and the check runs.
        check->checkTime = check->CheckRate - 1.0f;
        g.f.h.RunSeconds(0.9f);
        EXPECT_FALSE(IsShownPath("Canvas/Popups/Popup_TextOnly_Button(Clone)"));
        g.f.h.RunSeconds(0.2f);
        if (reachable) {
            EXPECT_FALSE(IsShownPath("Canvas/Popups/Popup_TextOnly_Button(Clone)"));
        } else {
            const std::string window = "Canvas/Popups/Popup_TextOnly_Button(Clone)/Window/";
            EXPECT_EQ(TextAtPath(window + "Title"), "Peringatan");
            EXPECT_EQ(TextAtPath(window + "Confirm/Label"), "Abaikan");
            // With neither close nor cancel, the "Abaikan" button is the one way shown to dismiss
            // the warning.
            EXPECT_FALSE(IsShownPath(window + "Close"));
            EXPECT_FALSE(IsShownPath(window + "Cancel"));
        }
    }
}

TEST(TextLocalizer, FollowsTheSelectedLanguage) {
    Harness h;
    engine::content::SetContentRoot(GRIYA_CONTENT_DIR);
    auto* go = engine::NewGameObject("Label");
    auto& text = go->AddComponent<engine::ui::Text>();
    // Kept inactive while the table, entry and listener are filled in, so the first lookup happens
    // on activation with everything in place.
    go->SetActive(false);
    auto& loc = go->AddComponent<SLVTextLocalizer>();
    loc.StringReference.table = "Items";
    loc.StringReference.entry = "Bed_Kayu";
    std::vector<std::string> seen;
    // Added before activation; otherwise the first text would be missing from the list.
    loc.OnUpdateString.Add([&](const std::string& t) { seen.push_back(t); });
    go->SetActive(true);
    EXPECT_EQ(text.text, "Ranjang Kayu");
    // The label changes within the call, with no frame in between, and so does `SetEntry` below.
    ASSERT_TRUE(engine::locale::Localization::Current().SelectLocale("en"));
    EXPECT_EQ(text.text, "Wooden Bed");
    loc.SetEntry("Fan_Meja");
    EXPECT_EQ(text.text, "Desk Fan");
    // Exactly three updates: activation, the new language and the new entry, with no repeats.
    EXPECT_EQ(seen, (std::vector<std::string>{"Ranjang Kayu", "Wooden Bed", "Desk Fan"}));
    // Puts back the language that the test began with.
    engine::locale::Localization::Current().SelectLocale("id");
}

TEST(Wire, SagsMostInTheMiddle) {
    // Asks for three points from one end to the other with a sag of 50; the ends must stay where
    // they are.
    auto p = WireConnector::Lay({0, 0}, {100, 20}, 3, 50);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_NEAR(p[0].x, 0, 1e-4f);
    EXPECT_NEAR(p[0].y, 0, 1e-4f);
    EXPECT_NEAR(p[1].x, 50, 1e-4f);
    // Halfway along the straight line y is 10, and the full sag pulls it down to -40.
    EXPECT_NEAR(p[1].y, 10 - 50, 1e-4f);
    EXPECT_NEAR(p[2].x, 100, 1e-4f);
    EXPECT_NEAR(p[2].y, 20, 1e-3f);

    UILineRenderer line;
    line.thickness = 4;
    line.center = true;  // points count from the lower-left corner
    std::vector<engine::Vec2> tris;
    line.points = {{0, 0}};
    line.PopulateMesh({0, 0, 200, 100}, tris);
    EXPECT_TRUE(tris.empty()) << "fewer than two points draw nothing";
    line.points = {{0, 0}, {10, 0}, {10, 10}};
    line.PopulateMesh({0, 0, 200, 100}, tris);
    // Each band is two triangles, or 6 corners. Two bands make 12, and the joint at the bend adds
    // the other 6.
    EXPECT_EQ(tris.size(), 18u) << "two bands and one joint";
    EXPECT_NEAR(tris[0].y, 2.0f, 1e-4f) << "a band half its thickness each side";
}

TEST(Wheel, FourOptionsStandTopLeftBottomRight) {
    // Option 0 stands at the top and the rest follow counter-clockwise in quarter turns at radius
    // 225: option 1 is at 180 degrees, (-225, 0). The small tolerance below absorbs the rounding
    // of sine and cosine.
    const engine::Vec2 expected[] = {{0, 225}, {-225, 0}, {0, -225}, {225, 0}};
    for (int i = 0; i < 4; ++i) {
        engine::Vec2 p = WheelMenu::OptionPosition(i, 4);
        EXPECT_NEAR(p.x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(p.y, expected[i].y, 1e-3f) << i;
    }
}

}  // namespace
}  // namespace griya::test
