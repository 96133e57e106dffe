// The family characters: their action language, taking up and staging their missions with
// the walk cool-down, the conversation's "PROGRESS", the grants and unlocks of their end
// actions, the replay of a talked-through mission, and the sibling and the unlocks across a
// restart.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/data/GameData.h"
#include "core/dialogue/DialogueManager.h"
#include "state/currency/Income.h"
#include "state/currency/Money.h"
#include "state/storage/Inventory.h"
#include "story/family/Abah.h"
#include "story/family/Adik.h"
#include "story/family/MissionEventListener.h"
#include "story/family/SimpleMissionText.h"
#include "tests/story/StoryFixture.h"
#include "world/pickables/PickableSpawner.h"
#include "world/probe/PlayerAttackController.h"
#include "world/vehicle/CarControlManager.h"

namespace griya::test {
namespace {

// Tests the family characters from their text up to whole missions: first the splitting and
// parsing of actions and conditions, then the characters in a running story scene. Announcing a
// mission makes its character take it up, walk to the spot and wait; the talk then runs end
// actions that change the inventory, the unlocks and the tracker. Several tests call OnAction or
// OnEndAction directly to skip the walk and the talk. Most effects on scene objects are read after
// some frames have been stepped, and the sibling appears only at the next start. Find reaches
// switched-off characters as well, and gives null for a missing name or component.
template <class T>
T* Find(const std::string& name) {
    auto* t = engine::GameObject::Find("Story")->transform().Find(name);
    return t ? t->gameObject().GetComponent<T>() : nullptr;
}

using namespace griya::story::family;
using Solvane::Gameplay::Dialogue::DialogueManager;

TEST(FamilyText, ActionsSplitAtDoubleAmpersandsAndReadInTheirOrder) {
    // Actions here are parted by "&&", with the blanks around it trimmed, while a blank inside an
    // action stays, as in "Take Tag". The mission language parts its terms at a single "&", so the
    // two texts are not interchangeable.
    EXPECT_EQ(SplitActions("Give_X_2 && Enable_MotorDoll&&Spawn_G"),
              (std::vector<std::string>{"Give_X_2", "Enable_MotorDoll", "Spawn_G"}));
    EXPECT_EQ(SplitActions("Take Tag"), std::vector<std::string>{"Take Tag"}) << "one action is kept whole";
    struct Case {
        const char* text;
        SimpleVerb verb;
        const char* subject;
        int count;
        bool error;
    };
    // A last part that is a number is taken as the count even when nothing is left before it:
    // "Give_4" becomes four of no item and an error, where the mission language would read an item
    // named "4". Without a number the count is 1. Words are case-sensitive, and an unknown one
    // becomes Other without an error, so a slip such as "Enable_adik" shows up nowhere in the
    // parsed result.
    const Case cases[] = {
        {"COMPLETE", SimpleVerb::Complete, "", 1, false},
        {"complete", SimpleVerb::Other, "", 1, false},
        {"Menu_Disable_Tablet", SimpleVerb::Menu, "", 1, false},
        {"Spawn_KunciGudang", SimpleVerb::Spawn, "KunciGudang", 1, false},
        {"Give_Carpet_Tikar", SimpleVerb::Give, "Carpet_Tikar", 1, false},
        {"Give_Carpet_Tikar_3", SimpleVerb::Give, "Carpet_Tikar", 3, false},
        {"Give_4", SimpleVerb::Give, "", 4, true},
        {"TakeTag_Quest_2", SimpleVerb::TakeTag, "Quest", 2, false},
        {"Take_Quest_FotoLama", SimpleVerb::Take, "Quest_FotoLama", 1, false},
        {"Enable_ThrowRock", SimpleVerb::EnableThrowRock, "", 1, false},
        {"Enable_Motor", SimpleVerb::EnableMotor, "", 1, false},
        {"Enable_MotorDoll", SimpleVerb::EnableMotorDoll, "", 1, false},
        {"Disable_MotorDoll", SimpleVerb::DisableMotorDoll, "", 1, false},
        {"Enable_Adik", SimpleVerb::EnableAdik, "", 1, false},
        {"Enable_adik", SimpleVerb::Other, "", 1, false},
    };
    for (const Case& c : cases) {
        const SimpleAction a = ParseSimpleAction(c.text);
        EXPECT_EQ(a.verb, c.verb) << c.text;
        EXPECT_EQ(a.subject, c.subject) << c.text;
        EXPECT_EQ(a.count, c.count) << c.text;
        EXPECT_EQ(!a.error.empty(), c.error) << c.text;
    }
    // The old bike and the spawned pickables are scene state that a restart loses, so they are
    // replayed. Grants, takes and completion are not, since repeating them would change the
    // inventory or the progress a second time.
    EXPECT_TRUE(ReplayedAfterRestart(ParseSimpleAction("Enable_MotorDoll")));
    EXPECT_TRUE(ReplayedAfterRestart(ParseSimpleAction("Disable_MotorDoll")));
    EXPECT_TRUE(ReplayedAfterRestart(ParseSimpleAction("Spawn_G")));
    EXPECT_FALSE(ReplayedAfterRestart(ParseSimpleAction("Give_X_2")));
    EXPECT_FALSE(ReplayedAfterRestart(ParseSimpleAction("COMPLETE")));
    EXPECT_FALSE(ReplayedAfterRestart(ParseSimpleAction("Take_X")));
}

TEST(FamilyText, ConditionTermsNameTheStorageMoneyOrAnEvent) {
    struct Case {
        const char* text;
        SimpleTermKind kind;
        const char* subject;
        int64_t atLeast;
        bool error;
    };
    // A term without a number asks for at least 1, events included; the mission language reports 0
    // for a counter without one. "Money_banyak" also comes out as 1, so the error must be looked
    // at before the amount is used.
    const Case cases[] = {
        {"PlayerHasTag_Quest_2", SimpleTermKind::Tag, "Quest", 2, false},
        {"PlayerHas_Quest_FotoLama", SimpleTermKind::Item, "Quest_FotoLama", 1, false},
        {"Money_100000", SimpleTermKind::Money, "", 100000, false},
        {"Money_banyak", SimpleTermKind::Money, "", 1, true},
        {"Tenant_Accept", SimpleTermKind::Event, "Tenant_Accept", 1, false},
    };
    for (const Case& c : cases) {
        const SimpleTerm t = ParseSimpleTerm(c.text);
        EXPECT_EQ(t.kind, c.kind) << c.text;
        EXPECT_EQ(t.subject, c.subject) << c.text;
        EXPECT_EQ(t.atLeast, c.atLeast) << c.text;
        EXPECT_EQ(!t.error.empty(), c.error) << c.text;
    }
}

// Wraps a story scene with shortcuts to the two characters. The father is returned by reference
// and must exist, while the sibling comes as a pointer so that tests can check it for null.
struct Family {
    Abah& abah() { return *Find<Abah>("Abah"); }
    Adik* adik() { return Find<Adik>("Adik"); }
    // Waits for the character's arrival, talks and skips to the end, picking the first option shown.
    ::testing::AssertionResult Talk(SimpleMissionNpc& npc) {
        if (!s.g.f.h.RunUntilGameTime([&] { return npc.Interactable(); }, 30.0f))
            return ::testing::AssertionFailure() << "never arrives";
        npc.Interact();
        auto* dm = Instance::Get<DialogueManager>();
        // Each round steps a frame, looks whether the talk has ended and only then skips, so
        // DoSkip is not called without a conversation. The limit of 5000 frames turns an endless
        // talk into a failure.
        for (int frame = 0; frame < 5000; ++frame) {
            s.g.f.h.Step();
            if (!dm->HasConversation()) return ::testing::AssertionSuccess();
            dm->DoSkip();
        }
        return ::testing::AssertionFailure() << "the talk does not end";
    }
    int Count(const std::string& key) { return Inventory::Main()->GetItemCountID(key); }
    StoryScene s;
};

TEST(Family, AMissionIsTakenUpWalkedToAndTalkedThroughUnlockingTheRockThrow) {
    Family f;
    Abah& abah = f.abah();
    auto* attack = Instance::Get<PlayerAttackController>();
    ASSERT_TRUE(attack && attack->ThrowButton);
    EXPECT_FALSE(attack->ThrowButton->activeSelf()) << "nothing has unlocked throwing yet";
    f.s.Announce(*f.s.tracker->GetInfo("FA_Batu"));
    f.s.g.f.h.Step(2);
    ASSERT_NE(abah.Current(), nullptr);
    EXPECT_EQ(abah.Current()->Mission, "FA_Batu");
    EXPECT_FALSE(abah.Interactable());
    // With the two frames before it, this stays just under the two seconds of walking, so a
    // shorter cool-down would be caught.
    f.s.g.f.h.RunSeconds(1.8f);
    EXPECT_FALSE(abah.Interactable()) << "two seconds of walking before he can be talked to";
    ASSERT_TRUE(f.s.g.f.h.RunUntilGameTime([&] { return abah.Interactable(); }, 20.0f)) << "he arrives";
    EXPECT_TRUE(abah.DialogueFX->activeSelf()) << "his marker waits with him";
    ASSERT_TRUE(f.Talk(abah));
    f.s.g.f.h.Step(2);
    EXPECT_TRUE(f.s.Other().CanThrowRock);
    EXPECT_TRUE(attack->ThrowButton->activeSelf());
    EXPECT_EQ(f.s.completed["FA_Batu"], 1);
    EXPECT_FALSE(abah.DialogueFX->activeSelf());
    EXPECT_FALSE(abah.Interactable()) << "off to the next spot";
    // This mark in the mission's data is what later tells a restart that the talk has already been
    // held; the replay test below announces missions with it.
    EXPECT_EQ(f.s.tracker->GetMissionData("FA_Batu"), std::vector<std::string>{"DialoguePlayed"});
    EXPECT_EQ(abah.Current() ? abah.Current()->Mission : "", "FA_Motor") << "the next mission comes to him";
}

TEST(Family, EndActionsGrantTakeAndReportTheirContentFaults) {
    Family f;
    Abah& abah = f.abah();
    const int before = f.Count("Carpet_Tikar");
    abah.OnEndAction("Give_Carpet_Tikar");
    EXPECT_EQ(f.Count("Carpet_Tikar"), before + 1) << "without a count: one";
    // Both actions run in order on top of the first carpet: 1 + 3 - 2 leaves two more than at the
    // start.
    abah.OnEndAction("Give_Carpet_Tikar_3 && Take_Carpet_Tikar_2");
    EXPECT_EQ(f.Count("Carpet_Tikar"), before + 2) << "three given, two taken";
    // The unknown item comes first on purpose: its fault is logged, and the valid action after it
    // must still add a carpet.
    abah.OnEndAction("Give_Bukan_Barang_2&&Give_Carpet_Tikar");
    EXPECT_TRUE(f.s.g.f.h.LogContains("\"Give_Bukan_Barang_2\" gives an item no definition has"));
    EXPECT_EQ(f.Count("Carpet_Tikar"), before + 3) << "the bad action is skipped, the next still runs";
    abah.OnAction("COMPLETE");  // no mission: nothing to report
    EXPECT_TRUE(f.s.completed.empty());
}

TEST(Family, CompleteReportsOneEventOfAMissionThatNeedsTwo) {
    Family f;
    Abah& abah = f.abah();
    // The target is 2, so a single report leaves the mission open in the tracker.
    auto& def = f.s.Define("FA_Dua", "Abah_Dua", 2);
    NPCSimpleMission m;
    m.Mission = "FA_Dua";
    m.Dialogue = "family_abah";
    m.Position = engine::Ref<engine::Transform>(&f.s.Spot("Dua", {-9, 0, -18}));
    // Added before the announcement, because the character can only take up a mission found in his
    // own list.
    abah.Missions.push_back(m);
    f.s.Announce(def);
    f.s.g.f.h.Step(2);
    ASSERT_NE(abah.Current(), nullptr);
    abah.OnAction("COMPLETE");
    EXPECT_EQ(f.s.Progress("FA_Dua"), 1);
    // COMPLETE ends the character's part whatever the tracker still needs: progress stands at 1 of
    // 2, yet he holds no mission.
    EXPECT_EQ(abah.Current(), nullptr) << "he is done with it";
    EXPECT_EQ(f.s.completed["FA_Dua"], 0) << "the tracker still counts it";
    f.s.g.f.h.RunSeconds(1.2f);
    EXPECT_FALSE(abah.Interactable()) << "he walks home a second later";
}

TEST(Family, ProgressNeedsEveryTermMoneyAmongThem) {
    Family f;
    NPCSimpleMission m;
    m.Mission = "X";
    m.ProgressEvent = "Money_50000&Tenant_Accept";
    const int64_t balance = Money::Main().Balance();
    // Tops the balance up to 60000 only if it is lower, so the money term holds and the missing
    // event alone decides the next check.
    if (balance < 60000) griya::state::EarnMoney(60000 - balance);
    EXPECT_FALSE(m.EventPresented({})) << "the event is missing";
    EXPECT_TRUE(m.EventPresented({"Tenant_Accept"}));
    // Leaves exactly 49999, one below the 50000 asked for. From a balance of 60000 that means
    // losing 10001.
    griya::state::LoseMoney(Money::Main().Balance() - 49999);
    EXPECT_FALSE(m.EventPresented({"Tenant_Accept"})) << "one short";
    // The faulty term parses as "at least 1", which the remaining 49999 would meet. It has to fail
    // because of its error, or a typing slip would let the mission pass.
    m.ProgressEvent = "Money_lima&Tenant_Accept";
    EXPECT_FALSE(m.EventPresented({"Tenant_Accept"}));
    EXPECT_TRUE(f.s.g.f.h.LogContains("\"Money_lima\" has no whole amount"));
    m.ProgressEvent = "";
    EXPECT_TRUE(m.EventPresented({})) << "no condition holds";
}

TEST(Family, TheListenerRemembersWatchedEventsOnce) {
    Family f;
    auto* listener = MissionEventListener::Main();
    ASSERT_NE(listener, nullptr);
    EXPECT_NE(
        std::find(listener->detectableEvents.begin(), listener->detectableEvents.end(), "PlayerHas_Quest_KunciGudang"),
        listener->detectableEvents.end())
        << "the characters' terms are taken over at start";
    // Watched names are taken over at the start, so one handed in now waits, and its event goes
    // unrecorded.
    MissionEventListener::ListenEvent("Late_Event");
    f.s.tracker->RegisterEvent("Late_Event");
    EXPECT_TRUE(listener->DetectedEvents.empty()) << "handed over after the start: still pending";
    // Registered twice but kept once: the list says which events have happened, not how often.
    f.s.tracker->RegisterEvent("PlayerHas_Quest_KunciGudang");
    f.s.tracker->RegisterEvent("PlayerHas_Quest_KunciGudang");
    EXPECT_EQ(listener->DetectedEvents, std::vector<std::string>{"PlayerHas_Quest_KunciGudang"});
}

TEST(Family, ATalkedThroughMissionGetsBackItsSwitchesAndPickablesButNoGrant) {
    Family f;
    Abah& abah = f.abah();
    auto& def = f.s.Define("FA_Ulang", "Abah_Ulang", 1);
    NPCSimpleMission m;
    m.Mission = "FA_Ulang";
    m.Dialogue = "sample_family_replay";
    m.Position = engine::Ref<engine::Transform>(&f.s.Spot("Ulang", {-9, 0, -18}));
    abah.Missions.push_back(m);
    const int before = f.Count("Carpet_Tikar");
    ASSERT_TRUE(abah.BikeDoll);
    EXPECT_FALSE(abah.BikeDoll->activeSelf());
    // Done but not claimed: announced again after a restart, it is not staged again.
    auto& done = f.s.Define("FA_Selesai", "Abah_Selesai", 1);
    // A copy of the other mission under a new key, so the two differ only in the progress they are
    // announced with.
    NPCSimpleMission finished = m;
    finished.Mission = "FA_Selesai";
    abah.Missions.push_back(finished);
    // Progress 1 of 1 marks the mission as finished although it was talked through, so neither the
    // old bike nor the mission itself may come back.
    f.s.Announce(done, 1, {"DialoguePlayed"});
    f.s.g.f.h.Step(3);
    EXPECT_FALSE(abah.BikeDoll->activeSelf()) << "a finished mission replays nothing";
    EXPECT_EQ(abah.Current(), nullptr);
    // Same mark but progress 0 of 1: the talk was held and the goal not reached, which is the case
    // that replays switches and pickables without granting the carpet again.
    f.s.Announce(def, 0, {"DialoguePlayed"});
    f.s.g.f.h.Step(3);
    EXPECT_EQ(f.Count("Carpet_Tikar"), before) << "not given again";
    EXPECT_TRUE(abah.BikeDoll->activeSelf());
    auto* group = engine::GameObject::Find("World")->transform().Find("Pickables/Spawn_FotoLama");
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->gameObject().activeSelf()) << "its pickables are out again";
    // The talk opens on the second dialogue: it was talked through before.
    ASSERT_TRUE(f.Talk(abah));
    // Gives the end of the talk some frames to reach the tracker. The mission then completes once,
    // still without a second carpet.
    f.s.g.f.h.Step(8);
    EXPECT_EQ(f.s.completed["FA_Ulang"], 1);
    EXPECT_EQ(f.Count("Carpet_Tikar"), before);
}

TEST(Family, TheMotorbikeShowsOnTheNextFrameAfterItsUnlock) {
    Family f;
    auto* cars = CarControlManager::Main();
    ASSERT_TRUE(cars && cars->SkinParent);
    EXPECT_FALSE(cars->SkinParent->gameObject().activeSelf()) << "hidden until the father gives it";
    // The unlock is entered in the saved data at once, but the motorbike itself is shown only
    // after the frames stepped below.
    f.abah().OnAction("Enable_Motor");
    EXPECT_EQ(f.s.Other().UnlockedFeatures, std::vector<std::string>{"Bike"});
    f.s.g.f.h.Step(2);
    EXPECT_TRUE(cars->SkinParent->gameObject().activeSelf());
    f.abah().OnAction("Enable_Motor");
    // A second unlock must leave the list alone, since it is saved and would otherwise grow with
    // every repeat.
    EXPECT_EQ(f.s.Other().UnlockedFeatures, std::vector<std::string>{"Bike"}) << "no duplicate";
}

TEST(Family, TheSiblingComesTheStartAfterHisUnlockAndTheUnlocksStay) {
    // Kept outside the block so that it survives the first scene and can be given to the second.
    std::shared_ptr<engine::data::MemoryStore> store;
    {
        Family f;
        store = f.s.g.f.store;
        // The sibling's object is in the scene from the start and merely switched off, so it can
        // be found before he is unlocked.
        ASSERT_NE(f.adik(), nullptr);
        EXPECT_FALSE(f.adik()->gameObject().activeSelf()) << "not unlocked yet";
        f.abah().OnEndAction("Enable_ThrowRock&&Enable_Adik&&Enable_Motor");
        f.s.g.f.h.Step(2);
        EXPECT_FALSE(f.adik()->gameObject().activeSelf()) << "not in the start that unlocks him";
        // Has to happen before the block ends, as the next start knows only what was saved.
        Solvane::Data::GameData::SaveAll();
    }
    // A bare StateFixture is used here because the kept store must be handed over before the scene
    // boots.
    StateFixture again;
    again.KeepStore(store);
    again.BootIntoGameScene(true);
    Adik* adik = Find<Adik>("Adik");
    ASSERT_NE(adik, nullptr);
    EXPECT_TRUE(adik->gameObject().activeSelf()) << "there from the next start";
    EXPECT_EQ(adik->InteractLabel(), "Adik");
    EXPECT_TRUE(Instance::Get<PlayerAttackController>()->ThrowButton->activeSelf()) << "throwing stays unlocked";
    EXPECT_TRUE(CarControlManager::Main()->SkinParent->gameObject().activeSelf()) << "and the motorbike stays";
}

}  // namespace
}  // namespace griya::test
