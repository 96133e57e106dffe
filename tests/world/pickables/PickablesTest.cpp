// Pickables, spawn groups carried across scene loads on the board, the bin, and the
// apartment treasure hunt from the door to the chest, in the gameplay scene.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/core/Instance.h"
#include "engine/base/Frame.h"
#include "state/data/GameEvent.h"
#include "state/data/UserData.h"
#include "state/session/Session.h"
#include "tests/state/storage/StorageFixture.h"
#include "tests/support/UiDriver.h"
#include "world/pickables/ApartTreasure.h"
#include "world/pickables/ApartTreasure_BreakableDoor.h"
#include "world/pickables/ApartTreasure_Plank.h"
#include "world/pickables/ApartTreasure_Stair.h"
#include "world/pickables/PickableObject.h"
#include "world/pickables/PickableSpawner.h"
#include "world/pickables/TrashCan.h"

namespace griya::test {
namespace {

using engine::ui::ClickPath;
using engine::ui::TextAtPath;
using Solvane::Data::GameEvent;

const char* kQuest = "Quest_KunciGudang";  // MaxItem 1
const char* kPlain = "Bed_Lipat";

// The base is built before the members, so the scene exists when inv is bound and the frame driver
// is ready when MakeBoard steps it. Inventory::Main must not be null at that point.
struct Pickables : GameScene {
    Inventory& inv = *Inventory::Main();
    Session& board = MakeBoard();

    // The board lives in the bootstrap scene, which this test does not load.
    Session& MakeBoard() {
        // Reuses a board that already exists, so there is no second Session beside it.
        if (Instance::Has<Session>()) return *Instance::Get<Session>();
        auto& b = engine::NewGameObject("Session")->AddComponent<Session>();
        f.h.Step(1);
        return b;
    }

    // Runs no frame, so the caller can still attach a Ref or change fields before stepping. The
    // returned reference goes stale once the pickable removes itself; tests that check for removal
    // hold a Ref.
    PickableObject& Pickable(const std::string& item, engine::Transform* parent = nullptr, int count = 1) {
        auto* go = engine::NewGameObject("Pickable_" + item, parent);
        auto& p = go->AddComponent<PickableObject>();
        p.Name = "Ambil";
        p.Item.SetKey(item);
        p.Count = count;
        return p;
    }
    // A spawner with the given groups; each group holds `quests` quest pickables and one plain.
    PickableSpawner& Spawner(const std::vector<std::string>& keys, int quests = 2) {
        auto& rt = engine::Runtime::Current();
        // Objects and fields are set up inside one batch, which closes after the last group is
        // listed in Spawns. One frame then runs before the spawner is handed out.
        rt.BeginBatch();
        auto* root = engine::NewGameObject("Spawner");
        auto& s = root->AddComponent<PickableSpawner>();
        for (const auto& key : keys) {
            auto* group = engine::NewGameObject("Group_" + key, &root->transform());
            // A group ends up with quests + 1 children, so the default of 2 gives three pickables.
            for (int i = 0; i < quests; ++i) Pickable(kQuest, &group->transform());
            Pickable(kPlain, &group->transform());
            // Groups start hidden, so an active group in a test means that the spawner revealed
            // it.
            group->SetActive(false);
            s.Spawns.push_back({key, group});
        }
        rt.EndBatch();
        f.h.Step(1);
        return s;
    }
    static int Children(PickableSpawner& s, size_t group) {
        int n = 0;
        auto& t = s.Spawns[group].SpawnObject->transform();
        // Objects waiting to be destroyed can still hang under the group, so they are left out of
        // the count. Each remaining child adds 1.
        for (int i = 0; i < t.childCount(); ++i) n += !t.GetChild(i)->gameObject().IsDestroyPending();
        return n;
    }
};

TEST(Pickable, PickingAddsTheItemCountsItAndGoes) {
    Pickables g;
    auto& p = g.Pickable(kPlain, nullptr, 3);
    // Turns false when the object is gone. The plain reference p must not be used after the frame
    // that follows Interact.
    engine::Ref<PickableObject> ref(&p);
    g.f.h.Step(1);
    int picked = 0;
    p.OnPicked.Add([&] { ++picked; });
    EXPECT_EQ(p.InteractType(), Wiskara::Interaction::InteractType::Pickup);
    p.Interact();
    g.f.h.Step(1);
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(g.inv.GetItemCountID(kPlain), 3);
    // The event counts pickups, not items: one pickup of three items raises it by 1 while the
    // inventory holds 3.
    EXPECT_EQ(GameEvent::Get(std::string("Item_Pickup_") + kPlain), 1);
    EXPECT_FALSE(ref) << "a picked pickable goes";
}

TEST(Pickable, QuestItemOverItsAllowanceGivesNothingAndStays) {
    Pickables g;
    // Two pickables of an item with an allowance of one: the first uses it up, so the second meets
    // a full allowance.
    auto& first = g.Pickable(kQuest);
    auto& second = g.Pickable(kQuest);
    engine::Ref<PickableObject> a(&first), b(&second);
    g.f.h.Step(1);
    first.Interact();
    g.f.h.Step(1);
    ASSERT_FALSE(a);
    EXPECT_EQ(g.inv.GetItemCountID(kQuest), 1);
    int picked = 0;
    second.OnPicked.Add([&] { ++picked; });
    second.Interact();
    g.f.h.Step(1);
    EXPECT_EQ(picked, 1) << "raised at every interaction";
    EXPECT_EQ(g.inv.GetItemCountID(kQuest), 1) << "nothing over the allowance";
    EXPECT_TRUE(b) << "it stays in the world";
    // Still 1 after two interactions, because the refused one is not counted as a pickup.
    EXPECT_EQ(GameEvent::Get(std::string("Item_Pickup_") + kQuest), 1);

    // A new quest pickable of a used-up item removes itself at start.
    engine::Ref<PickableObject> late(&g.Pickable(kQuest));
    g.f.h.Step(2);
    EXPECT_FALSE(late);
}

TEST(Spawner, RevealTrimsQuestPickablesToTheAllowance) {
    struct Case {
        const char* what;
        int held;
        int questsLeft;
    } cases[] = {
        {"none held: exactly one kept", 0, 1},
        {"allowance used: all go", 1, 0},
    };
    for (const auto& c : cases) {
        Pickables g;
        // Puts the item into the storage before the spawner exists, so the allowance is already
        // spent when the group is revealed.
        if (c.held) Inventory::Add(*g.inv.Find(kQuest), c.held, [] {});
        // Three quest pickables and a plain one. With none held, two quest pickables go and two
        // children remain; with one held, all three go and the plain one remains.
        auto& s = g.Spawner({"Kunci"}, 3);
        EXPECT_FALSE(s.Spawns[0].SpawnObject->activeSelf()) << c.what;
        PickableSpawner::Spawn("Kunci");
        g.f.h.Step(1);
        EXPECT_TRUE(s.Spawns[0].SpawnObject->activeSelf()) << c.what;
        EXPECT_EQ(s.SpawnRefs.count("Kunci"), 0u) << c.what;
        // Trimming is checked one frame after the reveal, when the surplus pickables have had time
        // to go.
        g.f.h.Step(1);
        int quests = 0;
        // Quest() is non-null for pickables of a quest item, so the plain one adds nothing to the
        // sum.
        for (auto* p : s.Spawns[0].SpawnObject->GetComponentsInChildren<PickableObject>()) quests += p->Quest() != nullptr;
        EXPECT_EQ(quests, c.questsLeft) << c.what;
        EXPECT_EQ(g.Children(s, 0), c.questsLeft + 1) << c.what << ": the plain pickable stays";
    }
}

// Requests wait in a queue that gives up one key per frame, whether or not the key reveals
// something. The test counts frames to show that useless keys delay later ones but do not block
// them.
TEST(Spawner, OneKeyPerFrameAndRepeatsAreHarmless) {
    Pickables g;
    auto& s = g.Spawner({"A", "B", "C"});
    PickableSpawner::Spawn("A");
    PickableSpawner::Spawn("B");
    g.f.h.Step(1);
    EXPECT_TRUE(s.Spawns[0].SpawnObject->activeSelf());
    EXPECT_FALSE(s.Spawns[1].SpawnObject->activeSelf()) << "only one key per frame";
    g.f.h.Step(1);
    EXPECT_TRUE(s.Spawns[1].SpawnObject->activeSelf());
    PickableSpawner::Spawn("A");        // already revealed
    PickableSpawner::Spawn("Unknown");  // names no group
    PickableSpawner::Spawn("C");
    // Two frames are spent on the repeated A and on Unknown, so C has to wait for the third.
    g.f.h.Step(2);
    EXPECT_FALSE(s.Spawns[2].SpawnObject->activeSelf()) << "each stale key takes its frame";
    g.f.h.Step(1);
    EXPECT_TRUE(s.Spawns[2].SpawnObject->activeSelf()) << "later requests are still served";
    EXPECT_TRUE(s.SpawnQueue.empty());
}

TEST(Spawner, RevealedGroupsComeBackOnTheNextLoadAndOtherScenesMessagesStay) {
    Pickables g;
    g.board.Send("Spawn_KotaLain");  // a group of another scene
    {
        auto& s = g.Spawner({"Full", "Emptied", "Hidden"}, 1);
        PickableSpawner::Spawn("Full");
        PickableSpawner::Spawn("Emptied");
        // Two keys need two frames; the third leaves time for the trimming before the pickables
        // are used.
        g.f.h.Step(3);
        // Picks up both the quest pickable and the plain one. This empties the group and also
        // spends the quest allowance, which decides what is left after the next load.
        for (auto* p : s.Spawns[1].SpawnObject->GetComponentsInChildren<PickableObject>()) p->Interact();
        g.f.h.Step(1);
        EXPECT_EQ(g.Children(s, 1), 0);
        // Without this message the later check would prove little, as there would be nothing for
        // the leaving spawner to clear.
        g.board.Send("Spawn_Emptied");  // a stale message of an earlier visit
        // Destroying the spawner stands in for leaving the scene: on its way out it files the
        // revealed groups that still hold something. The local s is dead from here on, and the
        // block ends right after.
        engine::Destroy(&s.gameObject());
        g.f.h.Step(1);
    }
    EXPECT_TRUE(g.board.HasMessage("Spawn_Full"));
    EXPECT_FALSE(g.board.HasMessage("Spawn_Emptied")) << "an emptied group leaves no message";
    EXPECT_FALSE(g.board.HasMessage("Spawn_Hidden")) << "never revealed: left alone";
    EXPECT_TRUE(g.board.HasMessage("Spawn_KotaLain"));

    // The next load: the group is revealed again at once, trimmed by the storage (the quest
    // item was picked from the emptied group, so the quest pickable goes).
    auto& again = g.Spawner({"Full", "Emptied", "Hidden"}, 1);
    // Spawner already ran a frame, so the message has been taken and the group shown without a
    // call to Spawn.
    EXPECT_FALSE(g.board.HasMessage("Spawn_Full")) << "taken from the board";
    EXPECT_TRUE(g.board.HasMessage("Spawn_KotaLain")) << "not this scene's group: kept";
    EXPECT_TRUE(again.Spawns[0].SpawnObject->activeSelf()) << "revealed on the first frame";
    g.f.h.Step(1);
    // The group is built anew with two pickables, but the storage holds the one quest item
    // allowed.
    EXPECT_EQ(g.Children(again, 0), 1) << "only the plain pickable is left";
}

TEST(TrashCan, ThrowsAWholeStackAndWarnsForMissionItems) {
    struct Case {
        const char* what;
        const char* item;
        int count;
        bool confirm;
        int left;
        bool warned;
    } cases[] = {
        {"plain stack thrown", kPlain, 4, true, 0, false},
        {"cancelled", kPlain, 4, false, 4, false},
        {"mission item thrown with a warning", kQuest, 1, true, 0, true},
    };
    for (const auto& c : cases) {
        // A new scene for each case, so the storage holds just the stack under test and that stack
        // is expected in the first slot.
        Pickables g;
        Inventory::Add(*g.inv.Find(c.item), c.count, [] {});
        auto& bin = engine::NewGameObject("Bin")->AddComponent<TrashCan>();
        g.f.h.Step(1);
        EXPECT_EQ(bin.InteractLabel(), "Buang Sampah");
        bin.Interact();
        g.f.h.Step(1);
        ASSERT_TRUE(ClickPath("Canvas/Storage/Panel/Grid/Slot_0")) << c.what;
        g.f.h.Step(1);
        const std::string popup = "Canvas/Popups/Popup_Icon_Button(Clone)/Window/";
        EXPECT_EQ(TextAtPath(popup + "Title"), "Buang Sampah") << c.what;
        // The question names the full count, for example 4 for the plain stack, which shows that a
        // single click offers the whole stack.
        EXPECT_EQ(TextAtPath(popup + "Info"),
                  "Buang " + std::to_string(c.count) + " " + g.inv.Find(c.item)->Name + "?")
            << c.what;
        ASSERT_TRUE(ClickPath(popup + (c.confirm ? "Confirm" : "Cancel"))) << c.what;
        g.f.h.Step(1);
        // Confirming leaves 0; cancelling leaves the count as it was.
        EXPECT_EQ(g.inv.GetItemCountID(c.item), c.left) << c.what;
        // Cast to a plain bool so that it can be compared with the case and reused as a condition.
        // The warning text is read just when the popup is there.
        const bool warned = static_cast<bool>(engine::ui::IsShownPath("Canvas/Popups/Popup_Icon(Clone)"));
        EXPECT_EQ(warned, c.warned) << c.what;
        if (warned) {
            EXPECT_EQ(TextAtPath("Canvas/Popups/Popup_Icon(Clone)/Window/Info"), TrashCan::kWarningText);
        }
    }
}

TEST(Treasure, DoorBreaksOnTheTwentiethHitOnceAndStaysBroken) {
    Pickables g;
    auto& rt = engine::Runtime::Current();
    // Builds a door with its boards and is called twice, so the second door can start from the
    // event that the first one left behind.
    auto make = [&] {
        rt.BeginBatch();
        auto* go = engine::NewGameObject("Door");
        auto* boards = engine::NewGameObject("Boards", &go->transform());
        auto& d = go->AddComponent<ApartTreasure_BreakableDoor>();
        // Objects in this list are active while the state is false, so the boards disappear when
        // the door breaks. They are listed before the batch closes, ahead of the door's first
        // frame.
        d.BrokenState.InverseObjects.push_back(boards);
        rt.EndBatch();
        g.f.h.Step(1);
        return std::pair{&d, engine::Ref<engine::GameObject>(boards)};
    };
    auto [door, boards] = make();
    int broke = 0;
    // Adds 1 for a notification of true and 0 for false, so a report of the unbroken state does
    // not count as a break.
    door->OnBreakStateChanged.Add([&](bool b) { broke += b; });
    for (int i = 0; i < 19; ++i) door->OnRockHit();
    EXPECT_EQ(broke, 0);
    EXPECT_TRUE(boards->activeSelf());
    // The twentieth hit comes through IncrementBreak after nineteen through OnRockHit, which shows
    // that both feed the same count.
    door->IncrementBreak();
    EXPECT_EQ(broke, 1);
    EXPECT_FALSE(boards->activeSelf()) << "the boards go with the broken state";
    for (int i = 0; i < 5; ++i) door->OnRockHit();
    EXPECT_EQ(broke, 1) << "further hits do nothing";
    EXPECT_EQ(GameEvent::Get("Door_Break_Apart_Door_1"), 1);

    // A later visit starts broken, with its hit count back at 0.
    auto [again, againBoards] = make();
    // The broken state comes from the recorded event and not from the hits, which is why the count
    // can be 0 while the boards are hidden.
    EXPECT_EQ(again->throwCount, 0);
    EXPECT_FALSE(againBoards->activeSelf());
}

TEST(Treasure, PlanksStairAndChestFromStartToReward) {
    Pickables g;
    auto& rt = engine::Runtime::Current();
    rt.BeginBatch();
    // Planks remove themselves when taken, so they are held by Ref; a plain pointer would dangle
    // at the check after the loop.
    std::vector<engine::Ref<ApartTreasure_Plank>> planks;
    for (int i = 1; i <= 3; ++i) {
        auto& p = engine::NewGameObject("Plank")->AddComponent<ApartTreasure_Plank>();
        // Separate keys, Plank_1 to Plank_3, let one plank's pickup be recorded apart from the
        // shared total.
        p.PlankKey = "Plank_" + std::to_string(i);
        planks.emplace_back(&p);
    }
    auto& stair = engine::NewGameObject("Stair")->AddComponent<ApartTreasure_Stair>();
    auto& chest = engine::NewGameObject("Chest")->AddComponent<ApartTreasure>();
    chest.Reward.SetKey("Skin_Pendekar");
    rt.EndBatch();
    g.f.h.Step(1);

    for (int i = 0; i < 3; ++i) {
        // Checked with 0, 1 and 2 planks taken, so the stair must stay closed right up to the
        // third.
        EXPECT_FALSE(stair.Interactable()) << "not offered before three planks, planks taken: " << i;
        planks[static_cast<size_t>(i)]->Interact();
    }
    g.f.h.Step(1);
    EXPECT_TRUE(stair.Interactable());
    // The shared event counts all three pickups, while the event carrying a plank's key counts
    // that plank once.
    EXPECT_EQ(GameEvent::Get("Apart_Plank_Pickup"), 3);
    EXPECT_EQ(GameEvent::Get("Apart_Plank_Pickup_Plank_2"), 1);
    for (auto& p : planks) EXPECT_FALSE(p);

    bool fixed = false;
    stair.OnUnlockState.Add([&](bool b) { fixed = b; });
    stair.Interact();
    EXPECT_TRUE(fixed);
    EXPECT_TRUE(GameEvent::HasEvent("Apart_Stair_Fix"));

    auto* user = Instance::Get<Solvane::Data::UserData>();
    // The size is copied before the chest is opened, so the check does not depend on how many
    // skins the user starts with.
    const size_t owned = user->OwnedSkins.size();
    chest.Interact();
    g.f.h.Step(1);
    EXPECT_EQ(TextAtPath("Canvas/Popups/Popup_Icon_Button(Clone)/Window/Title"), "Peti Hadiah");
    EXPECT_EQ(TextAtPath("Canvas/Popups/Popup_Icon_Button(Clone)/Window/Info"),
              "Kamu mendapatkan skin " + chest.Reward->Name + "!!");
    ASSERT_TRUE(ClickPath("Canvas/Popups/Popup_Icon_Button(Clone)/Window/Confirm"));
    // A second opening after the reward was confirmed: the skin must not be added again, though
    // the opening itself is still counted.
    chest.Interact();
    g.f.h.Step(1);
    EXPECT_EQ(user->OwnedSkins.size(), owned + 1) << "the skin is added once";
    EXPECT_EQ(std::count(user->OwnedSkins.begin(), user->OwnedSkins.end(), "Skin_Pendekar"), 1);
    EXPECT_EQ(GameEvent::Get("Apart_Treasure_Open"), 2) << "but the chest counts twice";

    // A later visit: taken planks are gone at once, the stair and chest start open.
    rt.BeginBatch();
    // PlankKey keeps its default here, unlike the three planks above.
    auto& plank = engine::NewGameObject("Plank")->AddComponent<ApartTreasure_Plank>();
    engine::Ref<ApartTreasure_Plank> plankRef(&plank);
    auto& stair2 = engine::NewGameObject("Stair")->AddComponent<ApartTreasure_Stair>();
    bool fixedAtStart = false;
    // Added before the batch closes, so the listener is in place when the stair reports its state
    // at start.
    stair2.OnUnlockState.Add([&](bool b) { fixedAtStart = b; });
    rt.EndBatch();
    g.f.h.Step(2);
    EXPECT_FALSE(plankRef);
    EXPECT_TRUE(fixedAtStart);
}

}  // namespace
}  // namespace griya::test
