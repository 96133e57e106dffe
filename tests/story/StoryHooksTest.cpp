// The scene hooks of the story: trigger areas and interact objects, the mission-driven
// switches, the start-up repair of the box item and the opening of a later game (the first
// open is played in StoryChainTest).
#include <gtest/gtest.h>

#include "core/cutscenes/CutsceneManager.h"
#include "core/missions/MissionData.h"
#include "engine/physics/BoxCollider.h"
#include "state/menus/OtherMenu.h"
#include "state/menus/WelcomeMenu.h"
#include "state/storage/Inventory.h"
#include "story/hooks/BugHandler.h"
#include "story/hooks/CutsceneInteractObject.h"
#include "story/hooks/CutsceneTriggerArea.h"
#include "story/hooks/GameMissionObjectShower.h"
#include "tests/story/StoryFixture.h"
#include "tests/support/UiDriver.h"

namespace griya::test {
namespace {

using Solvane::Gameplay::Cutscenes::CutsceneInteractObject;
using Solvane::Gameplay::Cutscenes::CutsceneTriggerArea;
using Solvane::Gameplay::Missions::GameMissionObjectShower;

// The batch is closed before the reference is returned, so a caller can only set fields
// afterwards. A component that needs its fields before the batch ends, as BugHandler does below,
// is built by hand instead. The object stays with the runtime; the caller just borrows the
// reference.
template <class T>
T& Make(const std::string& name) {
    auto& rt = engine::Runtime::Current();
    rt.BeginBatch();
    T& c = engine::NewGameObject(name)->AddComponent<T>();
    rt.EndBatch();
    return c;
}

// The trigger and interact methods are called directly, so no physics step or input is involved
// and the counters show the hooks' own filtering.
TEST(CutsceneHooks, TheAreaFiresForThePlayerOnEveryEntryAndTheObjectOnUse) {
    StoryScene s;
    auto& area = Make<CutsceneTriggerArea>("Area");
    int fired = 0;
    area.OnTriggerAction.Add([&] { ++fired; });
    auto& walker = Make<engine::BoxCollider>("Walker");
    walker.gameObject().tag = "NPC";
    auto& player = Make<engine::BoxCollider>("PlayerBody");
    player.gameObject().tag = "Player";
    // Neither another tag nor a null collider may fire the action; both are tried before the
    // player so that the zero covers them together.
    area.OnTriggerEnter(&walker);
    area.OnTriggerEnter(nullptr);
    EXPECT_EQ(fired, 0);
    // Two entries with no exit between them must count twice: the area keeps no latch that would
    // swallow the second.
    area.OnTriggerEnter(&player);
    area.OnTriggerEnter(&player);
    EXPECT_EQ(fired, 2);

    auto& object = Make<CutsceneInteractObject>("Box");
    EXPECT_EQ(object.InteractLabel(), "Open");
    EXPECT_TRUE(object.Interactable());
    int used = 0;
    object.OnInteractAction.Add([&] { ++used; });
    object.Interact();
    EXPECT_EQ(used, 1);
}

// Both entries follow one mission and differ only in KeepUntillMissionClaimed. The first leaves
// the flag at its default, which acts as "keep": on completion the second goes off and the first
// stays on until the claim.
TEST(GameMissionObjectShower, EntriesFollowTheirMissionsUntilClaimed) {
    StoryScene s;
    auto& shower = Make<GameMissionObjectShower>("Shower");
    std::vector<std::string> events;
    shower.ShowInfos.resize(2);
    shower.ShowInfos[0].Missions = {"T_Show"};
    shower.ShowInfos[0].OnActive.Callbacks.Add([&] { events.push_back("keep on"); });
    shower.ShowInfos[0].OnInactive.Callbacks.Add([&] { events.push_back("keep off"); });
    shower.ShowInfos[1].Missions = {"T_Show"};
    shower.ShowInfos[1].KeepUntillMissionClaimed = false;
    shower.ShowInfos[1].OnActive.Callbacks.Add([&] { events.push_back("plain on"); });
    shower.ShowInfos[1].OnInactive.Callbacks.Add([&] { events.push_back("plain off"); });
    MissionInfo& m = s.Define("T_Show");
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> events;
        bool keep, plain;
    };
    // The rows are one life of the mission and must run in this order, as each starts from the
    // state the row before left. The event lists also fix the order of callbacks: entry 0 before
    // entry 1.
    const Step steps[] = {
        {"added", [&] { s.Announce(m); }, {"keep on", "plain on"}, true, true},
        {"completed", [&] { s.tracker->CompleteMission(m); }, {"keep on", "plain off"}, true, false},
        {"claimed", [&] { s.tracker->ClaimMission(m, nullptr); }, {"keep off"}, false, false},
    };
    for (const auto& st : steps) {
        // Cleared for each row, so a callback repeated from an earlier state shows up as an extra
        // event.
        events.clear();
        st.act();
        EXPECT_EQ(events, st.events) << st.what;
        EXPECT_EQ(shower.ShowInfos[0].IsActive, st.keep) << st.what;
        EXPECT_EQ(shower.ShowInfos[1].IsActive, st.plain) << st.what;
    }

    // Completed and claimed in one moment: off at once.
    MissionInfo& quick = s.Define("T_Quick");
    // Entry 0 now follows another mission while entry 1 still names T_Show, so whatever is
    // recorded from here on can only come from entry 0.
    shower.ShowInfos[0].Missions = {"T_Quick"};
    s.Announce(quick);
    events.clear();
    // The mission is taken out of the tracker before the check, so the entry meets a mission that
    // is no longer current. One "keep off" is expected over both calls together; a second would
    // fail the comparison.
    s.tracker->RemoveMission(quick, false);
    shower.CheckMission(quick);
    EXPECT_EQ(events, std::vector<std::string>{"keep off"});

    // After a restart a completed, unclaimed mission is not announced: the entry stays off.
    MissionInfo& done = s.Define("T_Done");
    shower.ShowInfos[0].Missions = {"T_Done"};
    events.clear();
    // Progress 1 meets the default target of 1, so the mission is already complete when it is
    // added and no "keep on" may follow.
    s.Announce(done, 1);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(shower.ShowInfos[0].IsActive);
}

// Each case gets a scene of its own, so the items and claims of one cannot reach the other.
TEST(BugHandler, TakesTheBoxASecondAfterStartOnlyOnceItsMissionIsClaimed) {
    struct Case {
        const char* what;
        bool claimed;
        int left;
    };
    const Case cases[] = {{"mission not claimed", false, 2}, {"mission claimed", true, 0}};
    for (const auto& c : cases) {
        StoryScene s;
        auto* missions = Instance::Get<Solvane::Data::MissionData>();
        // The claim is recorded before the handler exists, as it would be in a loaded save.
        if (c.claimed) missions->ClaimedMissions.push_back("T_Box");
        // The key is the control: it must survive in both cases. The exact counts below also rely
        // on the scene starting with neither item.
        Inventory::Add(*Inventory::Main()->Find("Quest_KunciGudang"), 1, nullptr);
        Inventory::Add(*Inventory::Main()->Find("Bed_Lipat"), 2, nullptr);
        auto& rt = engine::Runtime::Current();
        // The mission and item names are set inside the batch, so they are in place when it ends
        // and the handler starts.
        rt.BeginBatch();
        auto& fix = engine::NewGameObject("Bug")->AddComponent<BugHandler>();
        fix.BoxDededuriMission = "T_Box";
        fix.BoxDededuriItem = "Bed_Lipat";
        rt.EndBatch();
        // The two runs straddle the one-second mark: 0.9 s is still too early, 1.1 s in total is
        // past it. Both beds must go at once, from 2 to 0, not just one.
        s.g.f.h.RunSeconds(0.9f);
        EXPECT_EQ(Inventory::Main()->GetItemCountID("Bed_Lipat"), 2) << c.what << ": not before a second";
        s.g.f.h.RunSeconds(0.2f);
        EXPECT_EQ(Inventory::Main()->GetItemCountID("Bed_Lipat"), c.left) << c.what;
        EXPECT_EQ(Inventory::Main()->GetItemCountID("Quest_KunciGudang"), 1) << c.what << ": other items stay";
    }
}

TEST(FirstGameCutscene, ALaterOpenShowsWhatIsNewOnlyForANewVersion) {
    struct Case {
        const char* what;
        bool sameVersion;
        bool updateLog;
    };
    const Case cases[] = {{"a new version", false, true}, {"the same version", true, false}};
    for (const auto& c : cases) {
        // The last played version is written through the prepare hook, because the scene compares
        // it while opening; setting it after construction would come too late.
        StoryScene s(false, [&] {
            Instance::Get<Solvane::Data::OtherData>()->LastPlayedVersion =
                c.sameVersion ? WelcomeMenu::AppVersion() : "0.0.1";
        });
        s.g.f.h.Step(2);
        EXPECT_EQ(Instance::Get<OtherMenu>()->Active, c.updateLog) << c.what;
        // The current version is recorded in both cases, so the next open counts as the same
        // version.
        EXPECT_EQ(s.Other().LastPlayedVersion, WelcomeMenu::AppVersion()) << c.what;
        EXPECT_FALSE(Instance::Get<Solvane::Gameplay::Cutscenes::CutsceneManager>()->Showing())
            << c.what << ": no opening cutscene";
        EXPECT_FALSE(engine::ui::IsShownPath("Canvas/WelcomeMenu/Panel")) << c.what;
    }
}

}  // namespace
}  // namespace griya::test
