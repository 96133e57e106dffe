// The mission director in the gameplay scene: the terms of a mission conversation, the
// condition values it hands the conversation, missions completing by themselves, staging and
// restaging, unlocks, and announcements nested inside announcements.
#include <gtest/gtest.h>

#include "core/core/Delay.h"
#include "core/dialogue/DialogueManager.h"
#include "core/missions/MissionData.h"
#include "engine/base/Log.h"
#include "site/kavling/Kavling.h"
#include "site/kavling/KavlingManager.h"
#include "site/kost/KamarKost.h"
#include "state/currency/Money.h"
#include "state/data/GameEvent.h"
#include "state/storage/Inventory.h"
#include "tests/story/StoryFixture.h"
#include "tests/support/UiDriver.h"
#include "world/clock/DayNightSystem.h"

namespace griya::test {
namespace {

using Solvane::Data::GameEvent;
using Solvane::Gameplay::Dialogue::DialogueManager;
using Solvane::Gameplay::Missions::GameMissionType;

// Fills in what a conversation mission needs and leaves the other fields at their defaults, so a
// test adds spawns, hidden objects or actions itself. The director's calls name a mission by its
// position in the list passed to Director, so the order of entries there matters.
MissionControllerInfo DialogueEntry(const std::string& mission, QuestNPC* npc, engine::Transform* spot,
                                    const std::string& dialogue = "sample_mission") {
    MissionControllerInfo e;
    e.Mission = mission;
    e.Type = GameMissionType::Dialogue;
    e.NpcDialogueTarget = npc;
    e.NpcDialoguePosition = spot;
    e.Dialogue = dialogue;
    return e;
}

int64_t Balance() { return Money::Main().Balance(); }

TEST(MissionTerms, CompleteAndSpawnRestoreTheSceneAndCompleteOnTheFifthFrame) {
    StoryScene s;
    auto& npc = s.Npc("Darto");
    auto& spot = s.Spot("Spot", {5, 0, 0});
    auto* spawned = engine::NewGameObject("Spawned");
    // Switched off first, so that finding it active later proves that the SPAWN term did it.
    spawned->SetActive(false);
    auto* hidden = engine::NewGameObject("Hidden");
    auto entry = DialogueEntry("T_Complete", &npc, &spot);
    entry.ObjectToSpawn = spawned;
    entry.DisabledObjects = {hidden};
    auto& c = s.Director({entry});
    const MissionInfo& m = s.Define("T_Complete");
    s.Announce(m);
    EXPECT_TRUE(npc.HasQuest);
    EXPECT_TRUE(npc.OnInteract);
    EXPECT_FALSE(hidden->activeSelf()) << "hidden while staged";
    ASSERT_EQ(c.LastDisabledObjects.size(), 1u);

    // The terms are joined by "&" and the 0 is the entry's index in the director's list. Restoring
    // the scene and spawning take effect within this call, while the completion itself is put off
    // by some frames.
    c.OnEndAction("COMPLETE&SPAWN", 0);
    EXPECT_TRUE(spawned->activeSelf()) << "the order of terms is the order of effects; spawning is at once";
    EXPECT_TRUE(hidden->activeSelf());
    EXPECT_TRUE(c.LastDisabledObjects.empty());
    EXPECT_FALSE(npc.HasQuest);
    EXPECT_FALSE(npc.OnInteract);
    // Four frames and then one more pin the delay from both sides: a shorter delay fails the first
    // check and a longer one fails the second.
    s.g.f.h.Step(4);
    EXPECT_EQ(s.completed["T_Complete"], 0) << "not on the fourth frame";
    s.g.f.h.Step(1);
    EXPECT_EQ(s.completed["T_Complete"], 1) << "on the fifth";
    EXPECT_EQ(s.Progress("T_Complete"), 1);

    // A cross-scene spawn waits for the restaging.
    auto* later = engine::NewGameObject("Later");
    later->SetActive(false);
    // The change goes to the director's own list, because entry was copied on its way into
    // Director and editing it now would have no effect.
    c.Missions[0].CrossSceneSpawn = true;
    c.Missions[0].ObjectToSpawn = later;
    c.OnEndAction("SPAWN", 0);
    EXPECT_FALSE(later->activeSelf());
}

TEST(MissionTerms, ItemsMoneyAndBindingsByTheirActionKeys) {
    StoryScene s;
    auto& c = s.Director();
    int hires = 0, hiresAgain = 0;
    // Two bindings share the key "Hire", and both have to run. The second one checks the order: on
    // the first call hires is already 1 while hiresAgain is still 0.
    c.Actions.resize(2);
    c.Actions[0].ActionKey = "Hire";
    c.Actions[0].Action.Callbacks.Add([&] { ++hires; });
    c.Actions[1].ActionKey = "Hire";
    c.Actions[1].Action.Callbacks.Add([&] {
        EXPECT_EQ(hires, hiresAgain + 1) << "bindings of one key run in list order";
        ++hiresAgain;
    });
    Money::Set(1000);
    struct Case {
        const char* what;
        const char* key;
        int64_t money;
        int beds;
        int hires;
        const char* logged = nullptr;
    };
    // The rows run in order on one scene, and the expected numbers are running totals. Beds go 3,
    // 4, 2, 1 and then stay, money goes 1000, 1500, 0, so inserting or moving a row shifts the
    // rows after it. In "give_Bed_Lipat_3" the trailing number is the count and the rest is the
    // item key, underscore included.
    const Case cases[] = {
        {"give an item whose key holds an underscore", "give_Bed_Lipat_3", 1000, 3, 0},
        {"give one without a count", "Give_Bed_Lipat", 1000, 4, 0},
        {"take", "take_Bed_Lipat_2", 1000, 2, 0},
        {"take by tag", "taketag_Bed", 1000, 1, 0},
        {"give money", "givemoney_500", 1500, 1, 0},
        {"take money without an amount does nothing", "takemoney", 1500, 1, 0},
        {"take money clamps at zero", "takemoney_999999", 0, 1, 0},
        {"an item no definition has", "give_Kasur_Hantu_2", 0, 1, 0, "gives an item no definition has"},
        {"a designer key, exactly", "Hire", 0, 1, 1},
        {"a designer key in another case matches nothing", "hire", 0, 1, 1},
    };
    for (const auto& k : cases) {
        c.OnAction(k.key);
        EXPECT_EQ(Balance(), k.money) << k.what;
        EXPECT_EQ(Inventory::Main()->GetItemCountID("Bed_Lipat"), k.beds) << k.what;
        EXPECT_EQ(hires, k.hires) << k.what;
        EXPECT_EQ(hiresAgain, k.hires) << k.what;
        // Rows without a logged text make no claim about the log, so an unexpected line there does
        // not fail the test.
        if (k.logged) {
            EXPECT_TRUE(s.g.f.h.LogContains(k.logged)) << k.what;
        }
    }
}

TEST(MissionTerms, UnlockTermsSaveTheirFeatureOnceAndOnlyWithABinding) {
    StoryScene s;
    auto& npc = s.Npc("Darto");
    auto& c = s.Director({DialogueEntry("T_Unlock", &npc, &npc.Home->transform())});
    std::vector<bool> told;
    c.Unlocks.resize(1);
    c.Unlocks[0].UnlockKey = "Bike";
    // Records the flag of each call, so the size of told counts how often the binding ran, apart
    // from whether anything was saved.
    c.Unlocks[0].Callbacks.Add([&](bool on) { told.push_back(on); });
    auto* bike = engine::NewGameObject("BikeSign");
    bike->SetActive(false);
    c.Unlocks[0].Objects = {bike};
    int saves = 0;
    s.Other().OnDataSaved([&] { ++saves; });

    // The feature name is the part right after "Unlock"; the further "_extra" is ignored, so
    // "Bike" is what gets stored.
    c.OnEndAction("Unlock_Bike_extra", 0);
    EXPECT_EQ(told, std::vector<bool>{true});
    EXPECT_TRUE(bike->activeSelf());
    EXPECT_EQ(s.Other().UnlockedFeatures, std::vector<std::string>{"Bike"});
    EXPECT_EQ(saves, 1);
    // Unlocking again runs the binding and saves a second time, but the stored list keeps one
    // entry. That is why told holds two values by the check on "bike" below.
    c.OnEndAction("Unlock_Bike", 0);
    EXPECT_EQ(s.Other().UnlockedFeatures, std::vector<std::string>{"Bike"}) << "no duplicate";
    EXPECT_EQ(saves, 2);

    c.OnEndAction("Unlock_Adik", 0);
    EXPECT_EQ(s.Other().UnlockedFeatures, std::vector<std::string>{"Bike"}) << "no binding: nothing saved";
    EXPECT_EQ(saves, 2);
    // A term with no name behind it is logged and leaves the save count alone.
    c.OnEndAction("Unlock", 0);
    EXPECT_TRUE(s.g.f.h.LogContains("names no feature to unlock"));
    EXPECT_EQ(saves, 2);

    c.TryUnlock("bike", true);
    EXPECT_EQ(told.size(), 2u) << "feature names are exact";
    // The flag decides about saving and not about the callback: told grows to 3 while saves stays
    // at 2.
    c.TryUnlock("Bike", false);
    EXPECT_EQ(told.size(), 3u) << "the binding runs";
    EXPECT_EQ(saves, 2) << "but nothing is saved";
}

TEST(MissionConditions, ValuesForMoneyStorageAndCounters) {
    StoryScene s;
    auto& c = s.Director();
    struct Case {
        const char* what;
        std::function<void()> set;
        const char* term;
        bool value;
    };
    // Adds one unit to the inventory, and the rows after it rely on that unit staying there.
    auto bed = [] { Inventory::Add(*Inventory::Main()->Find("Bed_Lipat"), 1, nullptr); };
    // State carries over from row to row: the counter gets 4 and then 1 more, so "Tenant_Accept_5"
    // turns true at 5. In "PlayerHas_5" the 5 is read as an item key and not as a count, so it is
    // false although a bed is held.
    const Case cases[] = {
        {"money below", [] { Money::Set(999); }, "money_1000", false},
        {"money at", [] { Money::Set(1000); }, "money_1000", true},
        {"money without an amount", [] {}, "money_seribu", false},
        {"a lone number names the item", bed, "PlayerHas_5", false},
        {"one unit", [] {}, "PlayerHas_Bed_Lipat", true},
        {"two units needed", [] {}, "PlayerHas_Bed_Lipat_2", false},
        {"by tag", [] {}, "PlayerHasTag_Bed", true},
        {"counter below", [] { GameEvent::Register("Tenant_Accept", 4); }, "Tenant_Accept_5", false},
        {"counter at", [] { GameEvent::Register("Tenant_Accept", 1); }, "Tenant_Accept_5", true},
        {"counter exists", [] {}, "Tenant_Accept", true},
        {"no counter", [] {}, "Kavling_Unlock", false},
    };
    for (const auto& k : cases) {
        k.set();
        const auto values = c.PrepareConditions({k.term});
        // The result is keyed by the full term as it was passed in. This has to hold before the
        // next line, where at() would throw on a missing key.
        ASSERT_EQ(values.count(k.term), 1u) << k.what;
        EXPECT_EQ(std::get<bool>(values.at(k.term)), k.value) << k.what;
    }
    EXPECT_TRUE(s.g.f.h.LogContains("has no whole amount of money"));
}

TEST(MissionConditions, TheConversationGetsItsTermsWithoutNegation) {
    StoryScene s;
    auto& npc = s.Npc("Darto");
    auto& c = s.Director({DialogueEntry("T_Cond", &npc, &npc.Home->transform())});
    s.Announce(s.Define("T_Cond"));
    // Well above the 1000 the conversation asks about, so the value handed over has to be true and
    // cannot pass as a default.
    Money::Set(5000);
    c.StartDialogue("sample_mission", 0);
    auto* dm = Instance::Get<DialogueManager>();
    // Stops the test here if no conversation opened, since the next line reads through the
    // pointer.
    ASSERT_TRUE(dm->CurrentShowing());
    const auto& values = dm->CurrentShowing()->Conditions;
    EXPECT_EQ(values.count("!money_1000"), 0u);
    ASSERT_EQ(values.count("money_1000"), 1u) << "\"!\" is stripped and the repeat dropped";
    EXPECT_TRUE(std::get<bool>(values.at("money_1000")));
    EXPECT_EQ(values.count("PlayerHas_5"), 1u);
    EXPECT_EQ(values.count("Tenant_Accept_5"), 1u);
    // Three distinct terms and nothing else, so neither a negated form nor a term of another
    // conversation slips in.
    EXPECT_EQ(values.size(), 3u);
}

TEST(MissionAutoCompletion, TheGameStateCompletesMissionsWhenAnnouncedAndOnTheSevenFamilies) {
    StoryScene s;
    s.Director();
    DayNightSystem* clock = DayNightSystem::Main();
    ASSERT_NE(clock, nullptr);
    KavlingManager* site = KavlingManager::Main();
    ASSERT_NE(site, nullptr);
    // The room counts are taken from the scene, so the tags below stay right when its plots
    // change. With 6 unlocked rooms the first is not counted: "Room_Build_5" is met and
    // "Room_Build_6" is not.
    int rooms = 0;
    for (auto& plot : site->Kavlings)
        if (plot) rooms += plot->UnlockedCount;
    KamarKost* a1 = site->GetKost("A1");
    ASSERT_NE(a1, nullptr);

    struct Case {
        const char* what;
        std::string tag;
        std::function<void()> before;  // before the announcement
        bool atAnnounce;
        std::function<void()> after;  // then, with an event key
        std::string eventKey;
        bool afterEvent;
        int target = 1;
    };
    // The rows share one clock and one set of counters, so their order matters. Furniture_Buy is
    // raised to 4 in one row, is still too low for 5 in the next, and reaches 5 in the one after.
    // Trash_Cleaned stands at 1 when announced and at 3 after two more, which meets the mission's
    // target of 3.
    const Case cases[] = {
        {"a day not reached", "Day_Passed_3", [&] { clock->CurrentDay = 2; }, false, [&] { clock->CurrentDay = 3; },
         "Day_Passed_x", true},
        {"a day reached", "Day_Passed_3", [&] { clock->CurrentDay = 3; }, true, {}, "", true},
        {"no day count", "Day_Passed", [&] { clock->CurrentDay = 1; }, true, {}, "", true},
        {"rooms built, the first not counted", "Room_Build_" + std::to_string(rooms - 1), {}, true, {}, "", true},
        {"one room more than built", "Room_Build_" + std::to_string(rooms), {}, false, {}, "Food_Serve_x", false},
        {"a room not upgraded", "Room_Upgrade_A1", {}, false, [&] { a1->Level = 2; }, "Tenant_Accept_x", true},
        {"a counter not yet there",
         "Furniture_Buy",
         {},
         false,
         [] { GameEvent::Register("Furniture_Buy", 4); },
         "Kavling_Unlock_x",
         true},
        {"a counter below its count", "Furniture_Buy_5", {}, false, [] {}, "Room_Build_x", false},
        {"a counter at its count",
         "Furniture_Buy_5",
         {},
         false,
         [] { GameEvent::Register("Furniture_Buy"); },
         "Room_Upgrade_x",
         true},
        {"a counter without a count needs the mission's target", "Trash_Cleaned",
         [] { GameEvent::Register("Trash_Cleaned"); }, false, [] { GameEvent::Register("Trash_Cleaned", 2); },
         "Food_Serve_x", true, 3},
        {"only the seven families re-test",
         "Ini_Itu",
         {},
         false,
         [] { GameEvent::Register("Ini_Itu"); },
         "Sesuatu_Lain",
         false},
        {"an unknown room never completes", "Room_Upgrade_Z9", {}, false, [] {}, "Food_Serve_x", false},
    };
    int n = 0;
    for (const auto& k : cases) {
        // A key of its own for each row keeps the counts apart: missions left unfinished by
        // earlier rows stay announced and may complete later without touching this row's checks.
        const std::string key = "T_Auto" + std::to_string(n++);
        if (k.before) k.before();
        const MissionInfo& m = s.Define(key, k.tag, k.target);
        // The announcement itself tests the mission against the current state, so before() has to
        // run first.
        s.Announce(m);
        EXPECT_EQ(s.completed[key], k.atAnnounce ? 1 : 0) << k.what;
        if (k.after) k.after();
        // The event is what triggers the re-test. Its key need not belong to the mission's tag:
        // "Food_Serve_x" completes the Trash_Cleaned mission, whereas "Sesuatu_Lain" leaves
        // Ini_Itu open although its counter now exists.
        if (!k.eventKey.empty()) s.tracker->RegisterEvent(k.eventKey);
        EXPECT_EQ(s.completed[key], k.afterEvent ? 1 : 0) << k.what;
    }
    // The room is looked for at the announcement and again at later events, so a count of one
    // shows that the message is not repeated.
    EXPECT_EQ(s.g.f.h.LogCount("waits on room \"Z9\""), 1u) << "said once";
}

TEST(MissionAnnouncements, NestedCompletionsInAnyListenerNeitherSkipNorRepeatOne) {
    StoryScene s;
    s.Director();
    s.Director();  // a second director re-tests the same missions
    MissionInfo& a = s.Define("T_A", "Furniture_Buy");
    MissionInfo& b = s.Define("T_B", "Furniture_Buy");
    MissionInfo& c = s.Define("T_C");
    MissionInfo& d = s.Define("T_D", "Furniture_Buy");
    // T_A leads to T_B and T_B to T_C. T_B waits on the same counter as T_A, so it is already met
    // when it is announced and completes inside the handling of T_A; T_C has no tag and stays at
    // progress 0.
    a.NextMissions = {&b};
    b.NextMissions = {&c};
    s.Announce(a);
    s.Announce(d);
    // Listeners that claim, subscribe and unsubscribe while the tracker raises its events.
    engine::ListenerId self = 0;
    int lateCalls = 0;
    bool claimed = false;
    self = MissionManager::OnMissionCompleted.Add([&](const MissionInfo& m) {
        if (m.Key == "T_A" && !claimed) {
            // Set before the claim, because claiming counts as a second completion of T_A and
            // could reach this listener again from inside the call.
            claimed = true;
            s.tracker->ClaimMission(a, nullptr);
            MissionManager::OnMissionCompleted.Remove(self);
            MissionManager::OnMissionCompleted.Add([&](const MissionInfo&) { ++lateCalls; });
        }
    });
    GameEvent::Register("Furniture_Buy");
    // The day is of no interest to these missions; an event of one of the watched families is
    // enough to start the re-test.
    s.tracker->RegisterEvent("Day_Passed_99");
    EXPECT_EQ(s.completed["T_A"], 2) << "completed once, claimed once";
    EXPECT_EQ(s.completed["T_B"], 1);
    // T_D was announced after T_A, so it would be the one missed if taking T_A out during the walk
    // shifted the list.
    EXPECT_EQ(s.completed["T_D"], 1);
    EXPECT_EQ(s.announced["T_B"], 1);
    EXPECT_EQ(s.announced["T_C"], 1);
    EXPECT_EQ(s.Progress("T_C"), 0);
    EXPECT_EQ(s.Progress("T_A"), -1) << "claimed away during the walk";
    EXPECT_EQ(lateCalls, 2) << "a listener added while raising is called from the next raise on";
}

TEST(MissionStaging, TheSecondShowingOpensOnTheSecondDialogue) {
    StoryScene s;
    auto& npc = s.Npc("Darto");
    auto& spot = s.Spot("Spot", {4, 0, 0});
    auto& one = s.Npc("Sri", {0, 0, 2});
    auto entryTwo = DialogueEntry("T_Two", &npc, &spot);
    auto entryOne = DialogueEntry("T_One", &one, &one.Home->transform(), "sample_single");
    auto entryNone = DialogueEntry("T_None", &one, &one.Home->transform(), "sample_empty");
    // Positions in this list are the indexes used below: 0 for T_Two, 1 for T_One and 2 for
    // T_None.
    auto& c = s.Director({entryTwo, entryOne, entryNone});
    s.Announce(s.Define("T_Two"));
    EXPECT_FALSE(npc.Interactable()) << "still on his way";
    s.g.f.h.RunSeconds(1.1f);
    ASSERT_TRUE(npc.Interactable());
    EXPECT_TRUE(npc.DialogueFX->activeSelf()) << "the marker shows once he has arrived";

    auto* dm = Instance::Get<DialogueManager>();
    auto* missions = Instance::Get<Solvane::Data::MissionData>();
    int saves = 0;
    missions->OnDataSaved([&] { ++saves; });
    // The text is not expected to be there at once, so this polls the dialogue box for up to 5
    // seconds of game time and returns false if the fragment does not turn up.
    auto shows = [&](const char* fragment) {
        return s.g.f.h.RunUntilGameTime(
            [&] {
                return engine::ui::TextAtPath("Canvas/Dialogue/Panel/Box/Text").find(fragment) != std::string::npos;
            },
            5.0f);
    };
    npc.Interact();
    EXPECT_TRUE(shows("pertama"));
    // This stored mark is what makes the next showing open on the second dialogue, and the
    // restaging after a restart reads it as well.
    EXPECT_EQ(s.tracker->GetMissionData("T_Two"), std::vector<std::string>{"DialoguePlayed"});
    EXPECT_EQ(saves, 1) << "stored once";
    // The running conversation has to be ended before the character is spoken to again, or the
    // second Interact would not be a new showing.
    dm->End(&npc);
    npc.Interact();
    EXPECT_TRUE(shows("kedua"));
    EXPECT_EQ(saves, 1) << "not stored again";
    dm->End(&npc);

    c.StartDialogue("sample_single", 1);
    EXPECT_TRUE(shows("Hanya satu"));
    dm->End(&one);
    s.g.f.h.Step();
    // Shown before, this conversation has no second dialogue to move on to, so it must fall back
    // to its single one and not come up empty.
    c.StartDialogue("sample_single", 1);
    EXPECT_TRUE(shows("Hanya satu")) << "one dialogue always opens on it";
    dm->End(&one);

    c.StartDialogue("sample_empty", 2);
    EXPECT_TRUE(s.g.f.h.LogContains("has no conversation to show"));
    EXPECT_FALSE(dm->HasConversation());
}

TEST(MissionStaging, AfterARestartAShownMissionGetsItsSpawnsAndMidActionBack) {
    StoryScene s;
    auto& npc = s.Npc("Darto");
    auto* spawned = engine::NewGameObject("Spawned");
    auto* cross = engine::NewGameObject("Cross");
    auto entry = DialogueEntry("T_Re", &npc, &npc.Home->transform());
    entry.ObjectToSpawn = spawned;
    entry.CrossSceneSpawn = true;
    // The two amounts tell from the balance alone which actions ran: 100 for MidAction, 7 for
    // StartAction and 107 for both.
    entry.MidAction = "givemoney_100";
    entry.StartAction = "givemoney_7";
    auto& c = s.Director({entry});
    c.CrossSpawns.push_back({"T_Re", cross});
    Money::Set(0);
    struct Case {
        const char* what;
        int progress;
        std::vector<std::string> datas;
        bool spawned;
        int64_t money;  // MidAction 100, StartAction 7
        bool staged;
    };
    // A stored "DialoguePlayed" brings back the spawns and runs MidAction; progress of 0 stages
    // the mission with its StartAction. The middle row meets both conditions, hence 107 and a
    // character who is ready to talk.
    const Case cases[] = {
        {"never shown, no progress: staged from the start", 0, {}, false, 7, true},
        {"shown, no progress: restaged and staged again", 0, {"DialoguePlayed"}, true, 107, true},
        {"shown, with progress: only restaged", 1, {"DialoguePlayed"}, true, 100, false},
    };
    // The target of 2 and a tag that nothing counts keep the mission open, so progress 1 in the
    // last row is a mission halfway and not a finished one.
    MissionInfo& m = s.Define("T_Re", "Nothing_Here", 2);
    for (const auto& k : cases) {
        // The rows reuse one scene, so the objects, the quest marker, the handler and the money
        // are put back first; otherwise a row could pass on what the one before it left behind.
        spawned->SetActive(false);
        cross->SetActive(false);
        npc.ToggleHasQuest(false);
        npc.OnInteract = nullptr;
        Money::Set(0);
        s.tracker->RemoveMission(m, false);
        // Progress and data are handed in with the announcement, standing in for what a saved game
        // would hold.
        s.Announce(m, k.progress, k.datas);
        EXPECT_EQ(spawned->activeSelf(), k.spawned) << k.what << " (regardless of CrossSceneSpawn)";
        EXPECT_EQ(cross->activeSelf(), k.spawned) << k.what;
        EXPECT_EQ(Balance(), k.money) << k.what;
        EXPECT_EQ(npc.HasQuest, k.staged) << k.what;
        EXPECT_EQ(static_cast<bool>(npc.OnInteract), k.staged) << k.what;
    }
}

TEST(MissionStaging, MissionsOfOneDirectorShareTheirHiddenObjects) {
    StoryScene s;
    auto& darto = s.Npc("Darto");
    auto& sri = s.Npc("Sri");
    auto* first = engine::NewGameObject("First");
    auto* second = engine::NewGameObject("Second");
    auto* offBefore = engine::NewGameObject("OffBefore");
    // Inactive before the mission hides it, so that restoring can be told apart from simply
    // switching everything on.
    offBefore->SetActive(false);
    auto e1 = DialogueEntry("T_1", &darto, &darto.Home->transform());
    e1.DisabledObjects = {first, offBefore};
    auto e2 = DialogueEntry("T_2", &sri, &sri.Home->transform());
    e2.DisabledObjects = {second};
    auto& c = s.Director({e1, e2});
    s.Announce(s.Define("T_1"));
    s.Announce(s.Define("T_2"));
    EXPECT_FALSE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());
    // Index 1 is T_2, which hid only second. That first comes back too shows that the remembered
    // objects are kept per director and not per mission.
    c.OnEndAction("COMPLETE", 1);
    EXPECT_TRUE(first->activeSelf()) << "completing either restores what both hid";
    EXPECT_TRUE(second->activeSelf());
    EXPECT_FALSE(offBefore->activeSelf()) << "to its remembered state";
    EXPECT_TRUE(darto.HasQuest) << "the other mission's character stays";
}

TEST(MissionStaging, CutsceneTriggersReplaceTheirOwnListenersOnly) {
    StoryScene s;
    auto& rt = engine::Runtime::Current();
    rt.BeginBatch();
    auto* areaObject = engine::NewGameObject("Area");
    auto& area = areaObject->AddComponent<Solvane::Gameplay::Cutscenes::CutsceneTriggerArea>();
    rt.EndBatch();
    // Starts inactive, so the area being active after the announcement proves that staging the
    // mission switched it on.
    areaObject->SetActive(false);
    int designer = 0;
    // Stands for a listener bound in the scene; the director has to leave it in place when it
    // replaces its own.
    area.OnTriggerAction.Add([&] { ++designer; });
    auto& other = s.Npc("Sri");
    auto& spot = s.Spot("Spot", {3, 0, 0});
    MissionControllerInfo e;
    e.Mission = "T_Cut";
    e.Type = GameMissionType::Cutscene;
    e.TriggerType = Solvane::Gameplay::Cutscenes::CutsceneTrigger::TriggerCollider;
    e.TriggerArea = &area;
    // A name with no cutscene behind it, so nothing plays and the steps after watching follow
    // directly.
    e.Cutscene = "no_such_cutscene";
    e.OtherNPC = {{&other, &spot}};
    s.Director({e});
    MissionInfo& m = s.Define("T_Cut");
    s.Announce(m);
    // Taking the mission out and announcing it again stages it a second time on the same area. A
    // leftover listener from the first staging would run the start twice on one trigger.
    s.tracker->RemoveMission(m, false);
    s.Announce(m);  // armed twice: one start listener
    EXPECT_TRUE(areaObject->activeSelf());
    s.g.f.h.RunSeconds(1.1f);
    EXPECT_TRUE(other.DialogueFX->activeSelf()) << "the other character's marker shows";
    area.OnTriggerAction.Invoke();
    EXPECT_EQ(designer, 1) << "the scene's own binding stays";
    EXPECT_FALSE(other.DialogueFX->activeSelf());
    EXPECT_TRUE(s.g.f.h.LogContains("cannot play cutscene")) << "a missing cutscene is an error line";
    EXPECT_FALSE(areaObject->activeSelf()) << "the mission goes on as if watched";
    // The completion comes some frames after the trigger, as with the COMPLETE term, so the count
    // is read after five frames.
    s.g.f.h.Step(5);
    EXPECT_EQ(s.completed["T_Cut"], 1) << "once";
}

}  // namespace
}  // namespace griya::test
