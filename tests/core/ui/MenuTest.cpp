/*
 * Checks two kinds of menu on live scene objects: a single panel that gets a dark background while
 * shown, and a row of tab buttons that switch between panels. The first group shows and closes the
 * menu through the scene fixture, then looks at the panel, its background, the manager and the
 * controls. The second builds its own small hierarchy and collects the panel indices passed to a
 * callback. Removed objects are looked for only after a harness step, because the removal shows up
 * a frame later than the hide.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ui/MultiPanelMenu.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/core/ui/CoreSceneFixture.h"

namespace {

using namespace Solvane::UI;
using griya::test::CoreScene;

class MenuTest : public CoreScene {};

TEST_F(MenuTest, ShownPanelGetsABackgroundDirectlyBehindIt) {
    int animated = 0;
    // The hook is static and the lambda holds references to locals of this test, so it has to be
    // cleared again before the test returns.
    Menu::PlayAnimationAction = [&](engine::Transform& t) {
        EXPECT_EQ(&t, &panel->transform());
        ++animated;
    };
    ShowMenu();
    Menu::PlayAnimationAction = nullptr;
    ASSERT_NE(panel->Background(), nullptr);
    engine::Transform& bg = panel->Background()->transform();
    EXPECT_EQ(bg.parent(), panel->transform().parent());
    // The background sits immediately before the panel among its siblings: if it has index 3, the
    // panel has index 4.
    EXPECT_EQ(bg.GetSiblingIndex() + 1, panel->transform().GetSiblingIndex());
    EXPECT_EQ(animated, 1);
    EXPECT_TRUE(engine::ui::IsShownPath("Canvas/SampleMenu/Panel"));
}

TEST_F(MenuTest, BackgroundClickHidesThePanelAndClosesTheMenu) {
    int closedEvents = 0;
    panel->OnClosed.Add([&] { ++closedEvents; });
    ShowMenu();
    h.Step();
    // Beside the panel, where the player sees only the dark background.
    engine::GameObject* background = panel->Background();
    // The click goes through the event system at a screen point instead of calling a handler, so
    // it also proves that the background is what gets hit there.
    auto click = engine::ui::EventSystem::Current().Click({60.0f, 1000.0f});
    ASSERT_NE(click.hit, nullptr);
    EXPECT_EQ(click.hit, background);
    EXPECT_TRUE(click.acted);
    EXPECT_FALSE(panel->gameObject().activeSelf());
    EXPECT_EQ(closedEvents, 1);
    // The controller closes with its panel, so the manager and the controls recover.
    EXPECT_FALSE(menu->Active);
    EXPECT_FALSE(manager->HasMenuShowed());
    EXPECT_EQ(controls, "SC");
    EXPECT_FALSE(CursorFree());
    h.Step();
    EXPECT_EQ(engine::ui::UiPath::Find("Canvas/SampleMenu/DarkBG(Clone)"), nullptr);
}

TEST_F(MenuTest, HidingInAnyWayRemovesTheBackgroundOnce) {
    int closedEvents = 0;
    panel->OnClosed.Add([&] { ++closedEvents; });
    ShowMenu();
    // A Ref turns false once its object is destroyed, so it can be tested afterwards where a raw
    // pointer would dangle.
    engine::Ref<engine::GameObject> first = panel->Background();
    // Hides the panel behind the menu's back; OnClosed must still fire, as it does for CloseMenu
    // below.
    panel->gameObject().SetActive(false);
    panel->gameObject().SetActive(true);  // shown again: a fresh background
    engine::Ref<engine::GameObject> second = panel->Background();
    h.Step();
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(closedEvents, 1);
    CloseMenu();
    h.Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(closedEvents, 2);
}

TEST_F(MenuTest, NoBackgroundWhenSwitchedOff) {
    // Has to be set before showing, since the background is made when the panel appears.
    panel->DarkBackground = false;
    ShowMenu();
    EXPECT_EQ(panel->Background(), nullptr);
}

class TabbedMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* root = engine::NewGameObject("Tabs");
        tabs = &root->AddComponent<MultiPanelMenu>();
        for (int i = 0; i < 3; ++i) {
            auto* b = engine::NewGameObject("Tab" + std::to_string(i), &root->transform());
            b->AddComponent<engine::ui::Image>();
            auto& button = b->AddComponent<engine::ui::Button>();
            auto* icon = engine::NewGameObject("Icon", &b->transform());
            // The third tab covers the case where a colour must go to a text because the child has
            // no image.
            if (i == 2) icon->AddComponent<engine::ui::Text>();  // a text label instead of an icon
            else icon->AddComponent<engine::ui::Image>();
            // A button and its panel are tied together only by having the same index in the two
            // lists.
            tabs->ToolbarButtons.emplace_back(&button);
            tabs->Panels.emplace_back(engine::NewGameObject("Panel" + std::to_string(i), &root->transform()));
        }
        tabs->ToolbarButton_ActiveColor = engine::Color::Green();
        tabs->ToolbarButton_InactiveColor = engine::Color::Gray();
    }
    // Reads the first child of the tab, trying an image before a text. Each tab needs one of the
    // two, as the text is not checked for null.
    engine::Color IconColor(int i) {
        auto& icon = tabs->ToolbarButtons[i]->transform().GetChild(0)->gameObject();
        if (auto* img = icon.GetComponent<engine::ui::Image>()) return img->color;
        return icon.GetComponent<engine::ui::Text>()->color;
    }
    griya::test::Harness h;
    MultiPanelMenu* tabs = nullptr;
};

TEST_F(TabbedMenuTest, RefreshBeforeAnyPanelOpensPanelZero) {
    std::vector<int> opened;
    tabs->InitToolbar([&](int i) { opened.push_back(i); });
    tabs->InitToolbar([&](int i) { opened.push_back(100 + i); });  // once only
    // With nothing open yet, Refresh falls back to index 0. A second callback in use would have
    // added 100 to the list.
    tabs->Refresh();
    EXPECT_EQ(opened, (std::vector<int>{0}));
    EXPECT_TRUE(tabs->Panels[0]->activeSelf());
    EXPECT_FALSE(tabs->Panels[1]->activeSelf());
    tabs->OpenPanel(0);  // the current one: nothing
    EXPECT_EQ(opened, (std::vector<int>{0}));
    // Unlike OpenPanel, Refresh reports the current panel again, hence the second 0.
    tabs->Refresh();  // the same panel again
    EXPECT_EQ(opened, (std::vector<int>{0, 0}));
}

TEST_F(TabbedMenuTest, ToolbarButtonsOpenTheirPanelsAndTakeTheColours) {
    std::vector<int> opened;
    tabs->ToolbarButtons[1]->onClick.AddListener([&] { opened.push_back(-99); });  // removed by InitToolbar
    tabs->InitToolbar([&](int i) { opened.push_back(i); });
    tabs->ToolbarButtons[2]->onClick.Invoke();
    EXPECT_EQ(opened, (std::vector<int>{2}));
    EXPECT_EQ(IconColor(2), engine::Color::Green());
    EXPECT_EQ(IconColor(0), engine::Color::Gray());
    EXPECT_TRUE(tabs->Panels[2]->activeSelf());

    // Until here the colours went to the icon; now they go to the image on the button itself.
    tabs->ColorFor = MultiPanelMenu::ToolbarColorType::Button;
    tabs->OpenPanel(tabs->Panels[1].get());
    EXPECT_EQ(tabs->ToolbarButtons[1]->GetComponent<engine::ui::Image>()->color, engine::Color::Green());
    EXPECT_EQ(tabs->ToolbarButtons[2]->GetComponent<engine::ui::Image>()->color, engine::Color::Gray());

    auto* stranger = engine::NewGameObject("NotAPanel");
    tabs->OpenPanel(stranger);  // not listed: index -1, every panel hidden
    EXPECT_EQ(tabs->CurrentPanelIdx, -1);
    for (auto& p : tabs->Panels) EXPECT_FALSE(p->activeSelf());
    // The callback still runs for an unlisted panel, so a callback that uses its argument as an
    // index must expect -1.
    EXPECT_EQ(opened.back(), -1);
}

}  // namespace
