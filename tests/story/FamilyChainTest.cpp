// The family and the night game played headless by a scripted returning player: the father's
// rock lesson and a thief driven off with rocks, the shed key fetched for the motorbike and a
// ride on it, the sibling's arrival across a restart, and two nights with the crazy man, one
// won and one lost, with restarts between in which nothing is granted twice.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "business/thief/NpcPencuri.h"
#include "business/thief/PencuriManager.h"
#include "core/data/GameData.h"
#include "core/dialogue/DialogueManager.h"
#include "core/missions/MissionManager.h"
#include "core/ui/PopupMenu.h"
#include "state/currency/Income.h"
#include "state/currency/Money.h"
#include "state/data/OtherData.h"
#include "state/storage/Inventory.h"
#include "story/family/Abah.h"
#include "story/family/Adik.h"
#include "story/horror/HorrorEvent.h"
#include "story/npc/OrangGila.h"
#include "tests/state/StateFixture.h"
#include "tests/story/ReadConversation.h"
#include "tests/support/UiDriver.h"
#include "world/clock/DayNightSystem.h"
#include "world/pickables/HorrorPickable.h"
#include "world/pickables/PickableObject.h"
#include "world/player/PlayerController.h"
#include "world/probe/PlayerAttackController.h"
#include "world/vehicle/CarControlManager.h"

namespace griya::test {
namespace {

using Solvane::Data::OtherData;
using Solvane::Gameplay::Dialogue::DialogueManager;
using Solvane::Gameplay::Missions::MissionManager;

// Plays the family's missions and two horror nights as one long run over three sessions that share
// a single in-memory store. Every Player boots the gameplay scene anew; the first two sessions end
// with SaveAll, and the next one starts from what was saved. Balance and carpets are noted just
// before each save, so a grant repeated by a restart shows as a difference. Within a session the
// steps build on one another, since finishing one of the father's missions brings the next. Talk
// and StartNight return assertion results, so a failure names the stage that got stuck.
struct Player {
    explicit Player(std::shared_ptr<engine::data::MemoryStore> kept = nullptr) {
        // The store has to be in place before the boot, which loads from it. Without one, the
        // fixture's own store is used and can be handed on later.
        if (kept) f.KeepStore(kept);
        f.BootIntoGameScene(true);
        tracker = Instance::Get<MissionManager>();
    }
    // Searches through the Story object's transform, so characters that are switched off are found
    // too. A missing name or component gives null, but the Story object itself must exist.
    template <class T>
    T* Find(const std::string& name) {
        auto* t = engine::GameObject::Find("Story")->transform().Find(name);
        return t ? t->gameObject().GetComponent<T>() : nullptr;
    }
    // False also when the tracker has no current entry for the key, so a mission that never
    // started reads the same as an unfinished one.
    bool Done(const std::string& key) {
        auto* r = tracker->FindCurrent(key);
        return r && r->Progress >= tracker->GetInfo(key)->TargetEventCount;
    }
    // Walks up once the character can be talked to, talks and picks the choices in order.
    template <class Npc>
    ::testing::AssertionResult Talk(Npc& npc, std::vector<int> picks = {}) {
        // Characters walk to their spots first, so the wait is in game time, with 30 seconds as
        // the limit before the talk counts as failed.
        if (!f.h.RunUntilGameTime([&] { return npc.Interactable(); }, 30.0f))
            return ::testing::AssertionFailure() << npc.InteractLabel() << " never arrives";
        npc.Interact();
        return ReadConversation(f.h, picks);
    }
    PopupMenu* Popup(const std::string& title) {
        // A closed popup lingers until the end of the frame. Those waiting to be destroyed are
        // skipped, so an old popup with the same title is not taken for the new one.
        for (auto* p : engine::Runtime::Current().FindObjectsOfType<PopupMenu>())
            if (p->TitleText && p->TitleText->text == title && !p->gameObject().IsDestroyPending()) return p;
        return nullptr;
    }
    // The crazy man's night: his conversation starts it once two days have passed.
    ::testing::AssertionResult StartNight(float countdown) {
        auto* other = Instance::Get<OtherData>();
        // Moves the last night two days back instead of playing them: on day 5 it is stored as day
        // 3.
        other->LastBabiNgepetDay = DayNightSystem::Main()->CurrentDay - 2;
        HorrorEvent* event = HorrorEvent::Main();
        // Every style gets the countdown, so the length holds whichever one the night uses. The
        // loop needs the reference, or only copies would change.
        for (auto& style : event->Styles) style.Countdown = countdown;
        auto* crazy = Find<OrangGila>("OrangGila");
        if (!crazy) return ::testing::AssertionFailure() << "no crazy man";
        auto talked = Talk(*crazy, {0});
        if (!talked) return talked;
        if (!event->Active) return ::testing::AssertionFailure() << "the night did not start";
        // Starting a night must store the current day, because the two-day wait for the next one
        // is measured from it.
        if (other->LastBabiNgepetDay != DayNightSystem::Main()->CurrentDay)
            return ::testing::AssertionFailure() << "the day is not stored";
        f.h.RunSeconds(1.1f);
        return ::testing::AssertionSuccess();
    }
    StateFixture f;
    MissionManager* tracker = nullptr;
};

TEST(FamilyChain, AReturningPlayerDoesTheFamilysMissionsAndTwoNights) {
    // Declared outside the sessions so the saved data outlives each Player; leaving a block is
    // what ends a session.
    std::shared_ptr<engine::data::MemoryStore> store;
    int64_t balance = 0;
    int carpets = 0;
    {
        Player p;
        store = p.f.store;
        // The chain brings the father in after the first furniture.
        p.tracker->AddMission(*p.tracker->GetInfo("FA_Batu"), 0, {}, {}, true);
        Abah* abah = p.Find<Abah>("Abah");
        ASSERT_NE(abah, nullptr);
        ASSERT_TRUE(p.Talk(*abah));
        // The end actions and the tracker are given a few frames to settle before their results
        // are read.
        p.f.h.Step(3);
        EXPECT_TRUE(p.Done("FA_Batu"));
        auto* attack = Instance::Get<PlayerAttackController>();
        EXPECT_TRUE(attack->canThrowRock && attack->ThrowButton->activeSelf());

        // A thief comes to a landlord above 500,000 and is driven off with rocks.
        griya::state::EarnMoney(600000);
        auto* thieves = engine::Runtime::Current().FindObjectOfType<PencuriManager>(true);
        ASSERT_NE(thieves, nullptr);
        // Set by hand, as the scripted player does not walk into the thief's radius.
        thieves->isPlayerInRadius = true;
        NpcPencuri* thief = thieves->SpawnMaling();
        ASSERT_NE(thief, nullptr);
        p.f.h.RunSeconds(1.0f);
        // Copied before the throws, because each hit lowers the health. Testing against the
        // falling value would stop halfway: with 4 health and one lost per hit, after two rocks.
        const int hits = thief->health;
        for (int i = 0; i < hits; ++i) thief->OnRockHit();
        p.f.h.RunSeconds(0.5f);
        EXPECT_LE(thief->health, 0) << "beaten";

        // The shed key for the motorbike.
        ASSERT_TRUE(p.tracker->FindCurrent("FA_Motor"));
        auto* cars = CarControlManager::Main();
        EXPECT_FALSE(cars->SkinParent->gameObject().activeSelf()) << "no motorbike yet";
        // The motorbike takes two talks: this one puts out the old bike and the key, and the
        // second, with the key in the inventory, takes it and unlocks the ride.
        ASSERT_TRUE(p.Talk(*abah));
        EXPECT_TRUE(abah->BikeDoll->activeSelf()) << "his old bike stands in the yard";
        p.f.h.Step(3);
        PickableObject* key = nullptr;
        for (auto* o : engine::Runtime::Current().FindObjectsOfType<PickableObject>())
            if (o->Item && o->Item->Key == "Quest_KunciGudang") key = o;
        ASSERT_NE(key, nullptr) << "the key lies by the watch post";
        key->Interact();
        p.f.h.Step(2);
        ASSERT_EQ(Inventory::Main()->GetItemCountID("Quest_KunciGudang"), 1);
        ASSERT_TRUE(p.Talk(*abah, {0}));
        p.f.h.Step(3);
        EXPECT_TRUE(p.Done("FA_Motor"));
        EXPECT_EQ(Inventory::Main()->GetItemCountID("Quest_KunciGudang"), 0);
        EXPECT_FALSE(abah->BikeDoll->activeSelf());
        EXPECT_TRUE(cars->SkinParent->gameObject().activeSelf()) << "the motorbike is his";
        cars->Ride();
        p.f.h.Step(3);
        EXPECT_TRUE(PlayerController::Main()->Riding);
        cars->Leave();
        p.f.h.Step(3);

        // The sibling is announced.
        ASSERT_TRUE(p.tracker->FindCurrent("FA_Adik"));
        // Counted before the talk, since carpets may already be in the inventory; the mission has
        // to add exactly one.
        carpets = Inventory::Main()->GetItemCountID("Carpet_Tikar");
        ASSERT_TRUE(p.Talk(*abah));
        p.f.h.Step(3);
        EXPECT_TRUE(p.Done("FA_Adik"));
        EXPECT_EQ(Inventory::Main()->GetItemCountID("Carpet_Tikar"), carpets + 1);
        carpets += 1;
        EXPECT_FALSE(p.Find<Adik>("Adik")->gameObject().activeSelf()) << "he comes tomorrow";
        balance = Money::Main().Balance();
        Solvane::Data::GameData::SaveAll();
    }
    {
        Player p(store);
        EXPECT_EQ(Money::Main().Balance(), balance) << "nothing granted twice";
        EXPECT_EQ(Inventory::Main()->GetItemCountID("Carpet_Tikar"), carpets);
        Adik* adik = p.Find<Adik>("Adik");
        ASSERT_TRUE(adik && adik->gameObject().activeSelf());
        p.f.h.Step(3);
        ASSERT_NE(adik->Current(), nullptr) << "his first mission waits for him";
        EXPECT_EQ(adik->Current()->Mission, "FD_Foto");
        EXPECT_TRUE(CarControlManager::Main()->SkinParent->gameObject().activeSelf());

        // A won night.
        ASSERT_TRUE(p.StartNight(300.0f));
        HorrorEvent* event = HorrorEvent::Main();
        EXPECT_EQ(event->ActivePickables.size(), 50u);
        int picked = 0;
        // Walks over a copy, because picking up a pile may change the event's own list and
        // invalidate the loop. Ten of the fifty piles are enough to win.
        for (auto& stack : std::vector(event->ActivePickables))
            if (stack && picked < 10) {
                stack->Interact();
                ++picked;
            }
        p.f.h.RunSeconds(1.1f);
        PopupMenu* won = p.Popup("Selesai");
        ASSERT_NE(won, nullptr);
        const int64_t beforeReward = Money::Main().Balance();
        const int itemsBefore = Inventory::Main()->GetItemCountTag("Furniture");
        won->Button1->onClick.Invoke();
        p.f.h.Step(2);
        // The reward may be money or furniture, so a rise in either one passes.
        EXPECT_TRUE(Money::Main().Balance() > beforeReward ||
                    Inventory::Main()->GetItemCountTag("Furniture") > itemsBefore)
            << "the reward is granted";
        // The reward has moved both values, so they are noted again before the save for the next
        // restart to be measured against.
        balance = Money::Main().Balance();
        carpets = Inventory::Main()->GetItemCountID("Carpet_Tikar");
        Solvane::Data::GameData::SaveAll();
    }
    Player p(store);
    EXPECT_EQ(Money::Main().Balance(), balance) << "nothing granted twice";
    EXPECT_EQ(Inventory::Main()->GetItemCountID("Carpet_Tikar"), carpets);
    // A lost night: the countdown runs out.
    ASSERT_TRUE(p.StartNight(3.0f));
    // 3.5 seconds outlast the 3-second countdown even if it had started only now.
    p.f.h.RunSeconds(3.5f);
    PopupMenu* lost = p.Popup("Gagal");
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->InfoText->text, "Waktumu habis! kamu gagal mengumpulkan 10 tumpukan uang!!");
    lost->Button1->onClick.Invoke();
    p.f.h.Step(2);
    // A lost night costs nothing, and the day clock has to be running again after the popup is
    // closed.
    EXPECT_EQ(Money::Main().Balance(), balance);
    EXPECT_TRUE(DayNightSystem::Main()->Active);
}

}  // namespace
}  // namespace griya::test
