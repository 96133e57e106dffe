// The quest characters: walking with the arrival cool-down, the quest marker, talking with
// and without a mission behaviour, the crazy man's event days, the cashier's "SHOW", and the
// mirror lines of the authoring aid.
#include <gtest/gtest.h>

#include "core/dialogue/DialogueManager.h"
#include "core/ui/MenuController.h"
#include "engine/base/Math.h"
#include "state/data/OtherData.h"
#include "state/menus/NamedMenus.h"
#include "story/npc/CashierNPC.h"
#include "story/npc/OrangGila.h"
#include "story/npc/ReverseText.h"
#include "tests/story/StoryFixture.h"
#include "world/clock/DayNightSystem.h"

namespace griya::test {
namespace {

using Solvane::Gameplay::Dialogue::DialogueManager;

// Puts story characters through walks, talks and action texts in a headless scene, moving time by
// hand and reading the outcome from their flags, the dialogue manager and counters hooked to their
// callbacks. TalkingNpc makes RunActions public so that a test can pass it a raw action text.
// Characters built here get their fields between BeginBatch and EndBatch, so the values are in
// place when the batch closes. The last test needs no scene, since ReverseText is checked as a
// plain function on strings.
class TalkingNpc : public QuestNPC {
public:
    using QuestNPC::RunActions;
};

TEST(QuestNPC, CanBeTalkedToOnlyOnceArrivedAndNeverInTheFirstSecondOfAWalk) {
    StoryScene s;
    auto& npc = s.Npc("Darto");
    auto& far = s.Spot("Far", {6, 0, 0});
    far.SetRotation(engine::math::Euler(0, 90, 0));
    // Half a unit from Far, so a later walk from there to here falls under the one-unit limit.
    auto& near = s.Spot("Near", {6.5f, 0, 0});
    ASSERT_TRUE(npc.Interactable()) << "standing at home";
    int markerChanges = 0;
    npc.OnMarkerStateChanged.Add([&] { ++markerChanges; });

    npc.WalkTo(&far);
    EXPECT_FALSE(npc.Interactable());
    s.g.f.h.RunSeconds(0.9f);
    EXPECT_FALSE(npc.Interactable()) << "the cool-down runs a second";
    // The two runs add up to 1.1 seconds, just past the one-second cool-down that still held at
    // 0.9.
    s.g.f.h.RunSeconds(0.2f);
    EXPECT_TRUE(npc.Arrived);
    EXPECT_TRUE(npc.Interactable());
    s.g.f.h.RunSeconds(1.1f);
    EXPECT_LT(engine::math::Angle(npc.transform().rotation(), far.rotation()), 1.0f) << "turned to the spot's rotation";

    npc.ShowQuestFX = true;
    npc.RefreshQuestFX();
    ASSERT_TRUE(npc.DialogueFX->activeSelf());
    // Too short a walk to clear Arrived, so the marker has no arrival to wait for.
    npc.WalkTo(&near);
    EXPECT_TRUE(npc.Arrived) << "a spot within a unit keeps him as he stands";
    EXPECT_TRUE(npc.DialogueFX->activeSelf());
    npc.WalkTo(&npc.Home->transform());
    EXPECT_TRUE(npc.DialogueFX->activeSelf()) << "a walk does not hide a shown marker by itself";
    // The refresh is what applies the rule: the marker shows only with ShowQuestFX set and the
    // character arrived. After the walk home it returns without another call from here.
    npc.RefreshQuestFX();
    EXPECT_FALSE(npc.DialogueFX->activeSelf()) << "the marker waits for the arrival";
    s.g.f.h.RunSeconds(1.1f);
    EXPECT_TRUE(npc.DialogueFX->activeSelf()) << "and follows it";
    npc.ShowQuestFX = false;
    npc.RefreshQuestFX();
    EXPECT_FALSE(npc.DialogueFX->activeSelf()) << "and ShowQuestFX";
    // Three walks and several refreshes have raised nothing; the single change counted below comes
    // from ToggleHasQuest.
    EXPECT_EQ(markerChanges, 0) << "the map marker follows the quest flag, not the quest marker";
    npc.ToggleHasQuest(true);
    EXPECT_TRUE(npc.WantsMarker());
    EXPECT_EQ(markerChanges, 1);
}

TEST(QuestNPC, AMissionBehaviourRunsAloneAndDefaultActionsMatchTheWholeText) {
    StoryScene s;
    auto& rt = engine::Runtime::Current();
    rt.BeginBatch();
    auto* go = engine::NewGameObject("Sri");
    auto& npc = go->AddComponent<TalkingNpc>();
    npc.DefaultDialogue = "sample_single";
    rt.EndBatch();
    std::vector<std::string> ran;
    npc.Actions.resize(3);
    npc.Actions[0].ActionKey = "Bantu";
    npc.Actions[0].Callbacks.Callbacks.Add([&] { ran.push_back("first"); });
    // Shares its beginning with "Bantu", so it would run too if keys were matched by prefix or
    // split at the underscore.
    npc.Actions[1].ActionKey = "Bantu_2";
    npc.Actions[1].Callbacks.Callbacks.Add([&] { ran.push_back("other"); });
    npc.Actions[2].ActionKey = "Bantu";
    npc.Actions[2].Callbacks.Callbacks.Add([&] { ran.push_back("second"); });
    npc.RunActions("Bantu");
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"})) << "both, in list order, no splitting";
    npc.RunActions("Tidak_Ada");
    EXPECT_EQ(ran.size(), 2u);

    auto* dm = Instance::Get<DialogueManager>();
    int behaviour = 0;
    // While OnInteract is set it replaces the whole default talk, both the conversation and the
    // turn to the player. Clearing it brings DefaultDialogue back.
    npc.OnInteract = [&] { ++behaviour; };
    const engine::Quat before = npc.LastRotation;
    npc.Interact();
    EXPECT_EQ(behaviour, 1);
    EXPECT_FALSE(dm->HasConversation()) << "no default conversation";
    EXPECT_EQ(npc.LastRotation, before) << "and no turn to the player";
    npc.OnInteract = nullptr;
    npc.Interact();
    s.g.f.h.Step();
    EXPECT_TRUE(dm->HasConversation());
}

TEST(OrangGila, HisEventMayRunFromTheSecondDayAfterTheLast) {
    struct Case {
        const char* what;
        int today;
        bool can;
    };
    // The last event is on day 10, so day 11 is one day later and still refused, while day 12 is
    // two days later and allowed.
    const Case cases[] = {{"the same day", 10, false}, {"the day after", 11, false}, {"two days after", 12, true}};
    for (const auto& c : cases) EXPECT_EQ(OrangGila::CanDoEvent(c.today, 10), c.can) << c.what;

    StoryScene s;
    auto& rt = engine::Runtime::Current();
    rt.BeginBatch();
    auto& man = engine::NewGameObject("OrangGila")->AddComponent<OrangGila>();
    man.DefaultDialogue = "story_oranggila";
    rt.EndBatch();
    // Day 7 against a last event on day 6 is a gap of one, so the conversation must carry
    // CanDoEvent as false.
    DayNightSystem::Main()->CurrentDay = 7;
    s.Other().LastBabiNgepetDay = 6;
    man.Interact();
    auto* dm = Instance::Get<DialogueManager>();
    ASSERT_TRUE(dm->CurrentShowing());
    EXPECT_FALSE(std::get<bool>(dm->CurrentShowing()->Conditions.at("CanDoEvent")));
    man.DoEventIncrement();
    EXPECT_EQ(s.Other().LastBabiNgepetDay, 7);
}

TEST(CashierNPC, OnlyShowOpensTheShopAndRaisesTheBinding) {
    StoryScene s;
    auto& rt = engine::Runtime::Current();
    rt.BeginBatch();
    auto& cashier = engine::NewGameObject("Kasir")->AddComponent<CashierNPC>();
    cashier.Dialogue = "story_kasir";
    cashier.ShopMenu = "TestShop";
    rt.EndBatch();
    EXPECT_TRUE(cashier.Interactable());
    EXPECT_EQ(cashier.InteractType(), Wiskara::Interaction::InteractType::Dialogue);
    int opened = 0, confirmed = 0;
    cashier.OnDialogConfirmed.Callbacks.Add([&] { ++confirmed; });
    // With no menu filed under the name, the binding is still raised; the missing shop costs only
    // a log line.
    cashier.OnAction("SHOW");
    EXPECT_EQ(confirmed, 1);
    EXPECT_TRUE(s.g.f.h.LogContains("No menu is filed under \"TestShop\"")) << "no shop yet: a warning line";
    auto& shop = engine::NewGameObject("TestShop")->AddComponent<Solvane::UI::MenuController>();
    griya::state::FileNamedMenu("TestShop", shop, [&] { ++opened; });
    // Near misses in case and trailing space, another word and the empty text: the action must
    // equal "SHOW" exactly, or neither the shop nor the binding reacts.
    for (const char* ignored : {"show", "SHOW ", "BELI", ""}) cashier.OnAction(ignored);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(confirmed, 1);
    cashier.OnAction("SHOW");
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(confirmed, 2);
}

TEST(ReverseText, EachLineBackToFrontWithoutTheTalkerMarks) {
    struct Case {
        const char* what;
        const char* text;
        const char* reversed;
    };
    // The mark is removed together with its trailing space before the line is turned: "xOrang Gila
    // : y" becomes "xy", then "yx". Lines are turned one by one and keep their order, so "abc"
    // above "de" gives "cba" above "ed". The é takes two bytes in UTF-8, so reversing byte by byte
    // would break it.
    const Case cases[] = {
        {"one line", "Orang Gila : abc", "cba"},
        {"lower-case mark, several lines", "Orang gila : abc\nOrang Gila : de", "cba\ned"},
        {"marks anywhere in the line", "xOrang Gila : y", "yx"},
        {"an empty line stays", "ab\n\ncd", "ba\n\ndc"},
        {"letters beyond ASCII stay whole", "kafé", "éfak"},
    };
    for (const auto& c : cases) EXPECT_EQ(ReverseText::Reversed(c.text), c.reversed) << c.what;
}

}  // namespace
}  // namespace griya::test
