// The night game on the gameplay scene's own event, with a test style over spawn points of the
// test's own: a won and a lost run with their popups and grants, a pickup in the closing
// second, the reward draw, the screen's texts, the spread of the collectibles, the player's
// spot and view, and the starts that must not run.
#include <gtest/gtest.h>

#include <deque>

#include "core/core/InGameCurrencyExtension.h"
#include "core/ui/PopupMenu.h"
#include "engine/content/Prefab.h"
#include "state/currency/Money.h"
#include "state/storage/Inventory.h"
#include "story/horror/HorrorEvent.h"
#include "story/horror/HorrorEventUI.h"
#include "story/horror/NpcHantu.h"
#include "story/horror/RandomSoundPlayer.h"
#include "tests/story/StoryFixture.h"
#include "world/clock/DayNightSystem.h"
#include "world/pickables/HorrorPickable.h"
#include "world/player/PlayerController.h"

namespace griya::test {
namespace {

// Where the player stands, on the ground plane (his body settles after a snap).
float Apart(engine::Vec3 a, engine::Vec3 b) { return glm::distance(engine::Vec2(a.x, a.z), engine::Vec2(b.x, b.z)); }

// Members are built before the constructor body runs, so the scene in s already exists when
// HorrorEvent::Main() is looked up. The test style is appended behind whatever styles the scene
// brings, which is why tests reach it by its key or as Styles.back().
struct Night {
    explicit Night(int points = 50, int spawnCount = 50) {
        event = HorrorEvent::Main();
        auto* root = engine::NewGameObject("TestPoints");
        for (int i = 0; i < points; ++i) {
            auto* p = engine::NewGameObject("P" + std::to_string(i), &root->transform());
            // Ten points to a row: the remainder moves x and the whole quotient moves z. Point 23
            // lands at x -7 (-10 + 3) and z -17 (-15 - 2), so no two points share a place.
            p->transform().SetPosition(
                {-10.0f + static_cast<float>(i % 10), 0.2f, -15.0f - static_cast<float>(i / 10)});
        }
        HorrorEvent::HorrorStyle style;
        style.key = "Uji";
        style.SpawnPoints = engine::Ref<engine::Transform>(&root->transform());
        style.Pickable = engine::content::Prefab::Find("HorrorMoney");
        // The waits in the tests are measured against these 20 seconds and must be changed along
        // with them.
        style.Countdown = 20.0f;
        style.SpawnCount = spawnCount;
        // With a single item in the list, an item reward can be nothing but this one, whatever the
        // draw gives.
        style.RewardItems.push_back(engine::content::Asset<InventoryItem>("Couch_Sofa"));
        event->Styles.push_back(style);
    }
    std::vector<HorrorPickable*> Live() {
        std::vector<HorrorPickable*> out;
        for (auto& p : event->ActivePickables)
            if (p && !p->Picked()) out.push_back(p.get());
        return out;
    }
    // The list is taken before the first Interact, because a pick can end the event while the loop
    // runs. Asking for more than are left picks what there is without failing.
    void Pick(int n) {
        auto live = Live();
        for (int i = 0; i < n && i < static_cast<int>(live.size()); ++i) live[static_cast<size_t>(i)]->Interact();
    }
    // Objects already marked for destruction are passed over, so a dismissed popup with the same
    // title is not mistaken for a new one. Null means no such popup, which tests also use to prove
    // that none appeared.
    PopupMenu* Popup(const std::string& title) {
        for (auto* p : engine::Runtime::Current().FindObjectsOfType<PopupMenu>())
            if (p->TitleText && p->TitleText->text == title && !p->gameObject().IsDestroyPending()) return p;
        return nullptr;
    }
    // Scripts the event's random draws: the values come out in the order given, and 0.5 follows
    // once they run out. The queue is held by shared pointer so that copies of the callback use up
    // the same values instead of replaying them.
    void Draws(std::deque<float> values) {
        auto queue = std::make_shared<std::deque<float>>(std::move(values));
        event->Draw01 = [queue] {
            if (queue->empty()) return 0.5f;
            const float v = queue->front();
            queue->pop_front();
            return v;
        };
    }
    StoryScene s;
    HorrorEvent* event = nullptr;
    PlayerController* player() { return PlayerController::Main(); }
};

TEST(HorrorEvent, AWonNightPlacesOnePerPointHoldsThePlayerAndGivesBackSpotViewAndClock) {
    Night n;
    ASSERT_NE(n.event, nullptr);
    PlayerController* player = n.player();
    ASSERT_TRUE(player->IsFirstPerson);
    const engine::Vec3 start = player->ActiveBody()->position();
    auto* clock = DayNightSystem::Main();
    n.event->StartEvent("Uji");
    EXPECT_TRUE(n.event->Active);
    EXPECT_FALSE(clock->Active) << "the clock stands still";
    EXPECT_EQ(n.event->RemainingTime, 20.0f);
    // Active and the remaining time are set by StartEvent itself, while the collectibles and the
    // changed view are checked only after this wait of a little over a second.
    n.s.g.f.h.RunSeconds(1.1f);
    ASSERT_EQ(n.event->ActivePickables.size(), 50u);
    std::set<engine::Transform*> points;
    // Points used twice would collapse in the set, so 50 collectibles with 50 different parents
    // means one to a point.
    for (auto& p : n.event->ActivePickables) points.insert(p->transform().parent());
    EXPECT_EQ(points.size(), 50u) << "one on every point";
    EXPECT_FALSE(player->IsFirstPerson);
    EXPECT_TRUE(player->LockPOV);
    auto* ui = n.event->UI.get();
    EXPECT_EQ(ui->PickupText->text, "0 / 10");
    n.Pick(3);
    EXPECT_EQ(ui->PickupText->text, "3 / 10");
    // Moves him about 7 units off on the ground plane, so the later distance check fails unless
    // the event really puts him back.
    player->ActiveBody()->SetPosition(start + engine::Vec3(5, 0, 5));
    // Must be set before the tenth pick, which ends the run and leads to the reward. The 0.9
    // chooses money and the 0.5 sets the amount: 20000 + 0.5 * 30000 = 35000.
    n.Draws({0.9f, 0.5f});
    const int64_t before = Money::Main().Balance();
    n.Pick(7);
    EXPECT_FALSE(n.event->Active) << "the target ends it";
    n.s.g.f.h.RunSeconds(1.1f);
    EXPECT_TRUE(n.event->ActivePickables.empty());
    EXPECT_TRUE(player->IsFirstPerson) << "back in his own view";
    EXPECT_FALSE(player->LockPOV);
    EXPECT_LT(Apart(player->ActiveBody()->position(), start), 0.01f) << "at the spot where it began";
    EXPECT_TRUE(clock->Active);
    PopupMenu* won = n.Popup("Selesai");
    ASSERT_NE(won, nullptr);
    const int32_t amount = 20000 + static_cast<int32_t>(0.5f * 30000);
    EXPECT_EQ(
        won->InfoText->text,
        "Kamu mendapatkan  " + Solvane::Core::Extensions::InGameCurrencyExtension::ToMoney(int64_t{amount}) + "!!");
    EXPECT_EQ(Money::Main().Balance(), before) << "nothing before the popup is confirmed";
    won->Button1->onClick.Invoke();
    EXPECT_EQ(Money::Main().Balance(), before + amount);
}

TEST(HorrorEvent, TimeRunningOutFailsAndAPickInTheClosingSecondStillCounts) {
    {
        // The inner block tears this scene down before the second Night is built, so the lost and
        // the won run share no event, popup or inventory.
        Night n;
        n.event->StartEvent("Uji");
        n.s.g.f.h.RunSeconds(1.1f);
        n.Pick(4);
        // 1.1 + 19.5 = 20.6 seconds, past the countdown of 20 but less than a second past it. The
        // event is therefore inactive while its closing step, which brings the popup, is still to
        // come.
        n.s.g.f.h.RunSeconds(19.5f);
        EXPECT_FALSE(n.event->Active);
        EXPECT_TRUE(n.s.g.f.h.LogContains("You run out of time, you lose the reward"));
        n.s.g.f.h.RunSeconds(1.1f);
        PopupMenu* lost = n.Popup("Gagal");
        ASSERT_NE(lost, nullptr);
        EXPECT_EQ(lost->InfoText->text, "Waktumu habis! kamu gagal mengumpulkan 10 tumpukan uang!!");
        EXPECT_EQ(n.Popup("Selesai"), nullptr);
    }
    Night n;
    n.event->StartEvent("Uji");
    n.s.g.f.h.RunSeconds(1.1f);
    n.Pick(9);
    // 1.1 + 19.1 = 20.2 seconds: time is up with nine of ten picked, and about 0.8 seconds remain
    // for the tenth pick below.
    n.s.g.f.h.RunSeconds(19.1f);
    ASSERT_FALSE(n.event->Active);
    n.Draws({0.59f, 0.5f, 0.0f});
    n.Pick(1);  // in the second before the closing step
    n.s.g.f.h.RunSeconds(1.1f);
    PopupMenu* won = n.Popup("Selesai");
    ASSERT_NE(won, nullptr) << "the count at the closing step decides";
    EXPECT_EQ(won->InfoText->text, "Kamu mendapatkan Sofa Kecil") << "0.59 draws an item";
    const int sofas = Inventory::Main()->GetItemCountID("Couch_Sofa");
    won->Button1->onClick.Invoke();
    EXPECT_EQ(Inventory::Main()->GetItemCountID("Couch_Sofa"), sofas + 1);
}

TEST(HorrorEvent, TheRewardDrawMoneyRangeAndScreenTexts) {
    Night n;
    n.event->Styles.back().RewardMoneyChance = 60.0f;
    struct Case {
        float r;
        bool money;
    };
    for (const Case c : {Case{0.59f, false}, Case{0.61f, true}}) {
        n.event->StartEvent("Uji");
        n.s.g.f.h.RunSeconds(1.1f);
        // The second value is the top of the range: 20000 + 30000 would make 50000, and the
        // expected text of 49999 pins the cap just below it.
        n.Draws({c.r, 1.0f, 0.0f});
        n.Pick(10);
        n.s.g.f.h.RunSeconds(1.1f);
        PopupMenu* won = n.Popup("Selesai");
        ASSERT_NE(won, nullptr);
        // rfind from position 0 is a test for a prefix. The money text has two spaces after
        // "mendapatkan" and the item text has one, so the double space tells the two rewards
        // apart.
        EXPECT_EQ(won->InfoText->text.rfind("Kamu mendapatkan  ", 0) == 0, c.money) << c.r;
        if (c.money) {
            EXPECT_EQ(won->InfoText->text,
                      "Kamu mendapatkan  " +
                          Solvane::Core::Extensions::InGameCurrencyExtension::ToMoney(int64_t{49999}) + "!!")
                << "the maximum is left out";
        }
        won->Button1->onClick.Invoke();
        // Gives the confirmed popup two frames to go away before the next pass looks for the same
        // title.
        n.s.g.f.h.Step(2);
    }
    EXPECT_EQ(HorrorEventUI::TimerTextOf(300.0f), "05:00");
    // The fraction is dropped, not rounded, or 59.9 would show as a full minute.
    EXPECT_EQ(HorrorEventUI::TimerTextOf(59.9f), "00:59");
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds; the minutes wrap at 60 and do not run on
    // to 62.
    EXPECT_EQ(HorrorEventUI::TimerTextOf(3725.0f), "02:05") << "hours are not shown";
}

TEST(HorrorEvent, StartsThatMustNotRun) {
    Night n;
    n.event->StartEvent("TidakAda");
    EXPECT_FALSE(n.event->Active);
    EXPECT_TRUE(n.s.g.f.h.LogContains("HorrorEvent: no style \"TidakAda\""));
    n.event->EndEvent();  // nothing active: nothing happens
    // Waits past the closing delay, since a failure popup caused by the EndEvent above would
    // appear only then.
    n.s.g.f.h.RunSeconds(1.1f);
    EXPECT_EQ(n.Popup("Gagal"), nullptr);

    // A restart while running keeps the first start's spot and view.
    PlayerController* player = n.player();
    const engine::Vec3 start = player->ActiveBody()->position();
    n.event->StartEvent("Uji");
    n.s.g.f.h.RunSeconds(1.1f);
    // If the restart remembered the spot anew, the end would bring him back here, 8 units from
    // start, and the distance check below would fail.
    player->ActiveBody()->SetPosition(start + engine::Vec3(8, 0, 0));
    n.event->StartEvent("Uji");
    n.s.g.f.h.RunSeconds(1.1f);
    EXPECT_EQ(n.event->ActivePickables.size(), 50u) << "the first run's collectibles are cleared";
    n.event->EndEvent();
    n.event->StartEvent("Uji");  // in the closing second
    EXPECT_FALSE(n.event->Active);
    n.s.g.f.h.RunSeconds(1.1f);
    EXPECT_TRUE(player->IsFirstPerson);
    EXPECT_LT(Apart(player->ActiveBody()->position(), start), 0.01f);
    EXPECT_FALSE(n.event->Active);
    EXPECT_TRUE(DayNightSystem::Main()->Active);

    // With the list empty there is nothing for StartRandom to choose from, so it has to log and
    // leave the event inactive.
    HorrorEvent::Main()->Styles.clear();
    n.event->StartRandom();
    EXPECT_FALSE(n.event->Active);
    EXPECT_TRUE(n.s.g.f.h.LogContains("HorrorEvent: no style to start"));
}

TEST(HorrorEvent, FewerPointsThanTheCountGiveDistinctPoints) {
    // Sixty points for fifty collectibles: ten stay empty, and the set of parents reaches 50 only
    // if no point was drawn twice.
    Night n(60, 50);
    n.event->StartEvent("Uji");
    n.s.g.f.h.RunSeconds(1.1f);
    std::set<engine::Transform*> points;
    for (auto& p : n.event->ActivePickables) points.insert(p->transform().parent());
    EXPECT_EQ(n.event->ActivePickables.size(), 50u);
    EXPECT_EQ(points.size(), 50u);
}

TEST(HorrorKit, GhostBlendAndAmbientSoundTiming) {
    EXPECT_EQ(NpcHantu::LocomotionFor(0.0f), 0.0f);
    // Exactly 4.0 still gives the middle value; the step to 1.0 comes just above it.
    EXPECT_EQ(NpcHantu::LocomotionFor(4.0f), 0.5f);
    EXPECT_EQ(NpcHantu::LocomotionFor(4.1f), 1.0f);
    StoryScene s;
    auto* go = engine::NewGameObject("Suara");
    auto& sound = go->AddComponent<RandomSoundPlayer>();
    // The wait is checked before a single frame has run, so it has to be in range as soon as the
    // component is added.
    EXPECT_GE(sound.SoundTime, 5.0f);
    EXPECT_LE(sound.SoundTime, 10.0f);
    auto& ghost = engine::NewGameObject("Hantu")->AddComponent<NpcHantu>();
    EXPECT_EQ(ghost.nameState, "Null");
    // The states are entered by hand, without running the ghost's own logic, to show that entering
    // one writes its name into nameState.
    ghost.stateDatang.EnterState(ghost);
    EXPECT_EQ(ghost.nameState, "NpcHantuStateDatang");
    ghost.stateKabur.EnterState(ghost);
    EXPECT_EQ(ghost.nameState, "NpcHantuStateKabur");
}

}  // namespace
}  // namespace griya::test
