// The mission menu: which rows each panel lists and in what order, when a claim button shows,
// a claim taking its row away at once, the rebuild on progress while closed, and the rows'
// folding heights.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "story/menus/MissionMenu.h"
#include "tests/story/StoryFixture.h"

namespace griya::test {
namespace {

using Solvane::Gameplay::Missions::MissionType;

// Drives the mission menu over a story holding exactly three missions, then reads the result back
// from the names of the rows under each list. MenuScene clears the missions the story started with
// and announces its own before a test opens the menu. The tests then go through Show, OpenPanel
// and the rows' own onClick, stepping frames where the menu needs them. Row names are "Mission_"
// plus the mission key, so order and presence can be compared as plain strings.
struct MenuScene {
    MenuScene() {
        menu = engine::Runtime::Current().FindObjectOfType<MissionMenu>(true);
        // Only this test's missions are current.
        for (auto record : std::vector(s.tracker->Missions))
            if (auto* info = s.tracker->GetInfo(record->MissionKey)) s.tracker->RemoveMission(*info, false);
        auto& main = s.Define("T_Utama", "Ev_Utama", 3);
        auto& side = s.Define("T_Samping", "Ev_Samping", 3);
        side.Type = MissionType::Side;
        auto& main2 = s.Define("T_Utama2", "Ev_Utama2", 1);
        // The side mission is announced first, so finding it last in the full list shows that the
        // menu orders by type and not by announcement. The second argument is the starting
        // progress: 1 of 3, 1 of 3 and 0 of 1.
        s.Announce(side, 1);
        s.Announce(main, 1);
        s.Announce(main2, 0);
    }
    std::vector<std::string> Rows(engine::Transform* list) {
        std::vector<std::string> out;
        for (int i = 0; i < list->childCount(); ++i) out.push_back(list->GetChild(i)->gameObject().name);
        return out;
    }
    engine::GameObject* Row(engine::Transform* list, const std::string& key) {
        auto* t = list->Find("Mission_" + key);
        return t ? &t->gameObject() : nullptr;
    }
    StoryScene s;
    MissionMenu* menu = nullptr;
};

TEST(MissionMenu, ListsMainBeforeSideAndShowsClaimsByKind) {
    MenuScene m;
    ASSERT_NE(m.menu, nullptr);
    m.menu->Show();
    m.s.g.f.h.Step(2);
    EXPECT_TRUE(m.menu->Active);
    EXPECT_EQ(m.menu->CurrentPanelIdx, 0);
    EXPECT_EQ(m.Rows(m.menu->AllMissionList.get()),
              (std::vector<std::string>{"Mission_T_Utama", "Mission_T_Utama2", "Mission_T_Samping"}));
    auto* mainRow = m.Row(m.menu->AllMissionList.get(), "T_Utama");
    auto* sideRow = m.Row(m.menu->AllMissionList.get(), "T_Samping");
    ASSERT_TRUE(mainRow && sideRow);
    // Rows are read by child position: 1 is the title, 2 the claim button, 3 the description.
    // Reordering a row's children breaks these tests.
    EXPECT_EQ(mainRow->transform().GetChild(1)->gameObject().GetComponent<engine::ui::Text>()->text, "T_Utama");
    EXPECT_FALSE(mainRow->transform().GetChild(2)->gameObject().activeSelf()) << "main 1/3: nothing to claim";
    ASSERT_TRUE(sideRow->transform().GetChild(2)->gameObject().activeSelf()) << "side 1/3: claimable";

    const int64_t before = Money::Main().Balance();
    sideRow->transform().GetChild(2)->gameObject().GetComponent<engine::ui::Button>()->onClick.Invoke();
    // No frame is stepped after the click, so the row has to leave the list within the click
    // itself.
    EXPECT_EQ(m.Row(m.menu->AllMissionList.get(), "T_Samping"), nullptr) << "gone from the open list at once";
    EXPECT_EQ(m.s.tracker->FindCurrent("T_Samping"), nullptr);
    EXPECT_GE(Money::Main().Balance(), before);

    m.menu->OpenPanel(1);
    EXPECT_EQ(m.Rows(m.menu->MainMissionList.get()), (std::vector<std::string>{"Mission_T_Utama", "Mission_T_Utama2"}));
    m.menu->Close();
    EXPECT_FALSE(m.menu->Active);
}

TEST(MissionMenu, ProgressWhileClosedRebuildsTheCurrentPanelTheSideListBeforeAnyOpening) {
    MenuScene m;
    EXPECT_EQ(m.menu->CurrentPanelIdx, -1);
    // This event belongs to a main mission, yet the side list is the one filled: the rebuild goes
    // by the panel index, still -1 here, and not by the type of the mission that progressed.
    m.s.tracker->RegisterEvent("Ev_Utama2");
    EXPECT_EQ(m.Rows(m.menu->SideMissionList.get()), std::vector<std::string>{"Mission_T_Samping"});
    EXPECT_TRUE(m.Rows(m.menu->AllMissionList.get()).empty());
}

TEST(MissionMenu, ARowUnfoldsToItsDescriptionAndFoldsBack) {
    MenuScene m;
    m.menu->Show();
    m.s.g.f.h.Step(2);
    auto* row = m.Row(m.menu->AllMissionList.get(), "T_Utama");
    ASSERT_NE(row, nullptr);
    auto* rect = row->GetComponent<engine::ui::RectTransform>();
    auto* description = &row->transform().GetChild(3)->gameObject();
    EXPECT_FLOAT_EQ(rect->rect().height, 243.0f);
    EXPECT_FALSE(description->activeSelf());
    row->GetComponent<engine::ui::Button>()->onClick.Invoke();
    EXPECT_TRUE(description->activeSelf());
    m.s.g.f.h.Step(1);
    const float descHeight = description->GetComponent<engine::ui::RectTransform>()->rect().height;
    // Unfolded height follows the description, so one 100 high gives a row of 363, against 243
    // folded. Both heights are read a frame after the click.
    EXPECT_FLOAT_EQ(rect->rect().height, descHeight + 263.0f);
    row->GetComponent<engine::ui::Button>()->onClick.Invoke();
    m.s.g.f.h.Step(1);
    EXPECT_FALSE(description->activeSelf());
    EXPECT_FLOAT_EQ(rect->rect().height, 243.0f);
}

}  // namespace
}  // namespace griya::test
