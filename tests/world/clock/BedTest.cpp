// Sleeping: from several hours (before and after 19:12) the player wakes at the start of the
// later period on the next day number, with one day step, one "Day_Passed_" and one save.
#include <gtest/gtest.h>

#include "tests/world/RigFixture.h"
#include "world/clock/Bed.h"
#include "world/clock/DayNightSystem.h"
#include "world/clock/Rain.h"
#include "world/skins/PlayerDoll.h"
#include "world/skins/PlayerSkin.h"
#include "world/skins/PlayerSkinController.h"

namespace griya::test {
namespace {

// Sets up a clock and a bed and runs whole sleeps through them in simulated time. The saved day
// and the posted hour are what the clock starts from; the bed is then wired to its doll, camera,
// screen and spawn point, and one frame is stepped. From there the tests press Interact and let
// seconds pass: the sleep ends about 12 s in, and getting up is over by about 18 s. Results are
// read from the clock, the day stored in `other`, the raised events and `days`, which is filled by
// the clock's day callback.
struct BedWorld : RigFixture {
    explicit BedWorld(float hour, int day = 4) {
        other->CurrentDay = day;
        // Posted before the clock exists, because the clock takes its starting hour from the
        // board; without the message it would draw an hour of its own.
        board->Send<float>("TimeOfDay", hour);
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        clock = &engine::NewGameObject("DayNight")->AddComponent<DayNightSystem>();
        // Attached before the first frame, so `days` would also catch a day announced at start. It
        // is not cleared below, so a later result of {5} also proves that the start announced
        // nothing.
        clock->OnDayChanged.Add([this](int d) { days.push_back(d); });
        auto* bedObj = engine::NewGameObject("Bed");
        bed = &bedObj->AddComponent<Bed>();
        doll = engine::NewGameObject("Doll", &bedObj->transform());
        auto& sleeper = doll->AddComponent<PlayerDoll>();
        sleeper.TPBody = &engine::NewGameObject("Skin", &doll->transform())->transform();
        // Doll, camera and screen start hidden, so finding them active after Interact shows that
        // the bed switched them on.
        doll->SetActive(false);
        cam = engine::NewGameObject("SleepCamera", &bedObj->transform());
        cam->SetActive(false);
        screen = engine::NewGameObject("SleepScreen");
        screen->SetActive(false);
        auto* spawn = engine::NewGameObject("Spawn", &bedObj->transform());
        spawn->transform().SetPosition({6, 0, 2});
        bed->Doll = &sleeper;
        bed->Camera = cam;
        bed->Menu = screen;
        bed->PlayerSpawnPoint = &spawn->transform();
        rt.EndBatch();
        f.h.Step(1);
        // Events raised during the set-up are dropped, so the counts in the tests cover the sleep
        // alone.
        events.clear();
    }
    DayNightSystem* clock = nullptr;
    Bed* bed = nullptr;
    engine::GameObject *doll = nullptr, *cam = nullptr, *screen = nullptr;
    std::vector<int> days;
};

TEST(Bed, SleepWakesAtTheLaterPeriodOnTheNextDayOnce) {
    struct Case {
        float hour;
        float wakeHour;
        TimeOfDay wakePeriod;
    };
    // From morning, noon and afternoon the wake period is two periods on: 7.0 skips noon and wakes
    // at 15.0, 10.0 skips afternoon and wakes at 18.3. From night it is the next one, morning at
    // 5.3. The 2.0 case is already past midnight, yet the day still moves on by one.
    for (const Case& c : {Case{20.0f, 5.3f, TimeOfDay::Morning}, Case{7.0f, 15.0f, TimeOfDay::AfterNoon},
                          Case{10.0f, 18.3f, TimeOfDay::Night}, Case{16.0f, 5.3f, TimeOfDay::Morning},
                          Case{19.5f, 5.3f, TimeOfDay::Morning}, Case{23.5f, 5.3f, TimeOfDay::Morning},
                          Case{2.0f, 5.3f, TimeOfDay::Morning}}) {
        BedWorld w(c.hour);
        const size_t writes = w.Writes("Other");
        const float asleepAt = w.clock->CurrentHour;
        w.bed->Interact();
        EXPECT_TRUE(w.bed->Sleeping) << c.hour;
        EXPECT_FALSE(w.player->Rig()->activeSelf()) << c.hour;
        EXPECT_TRUE(w.doll->activeSelf() && w.cam->activeSelf() && w.screen->activeSelf()) << c.hour;
        // 11.9 s and then 0.2 s more bracket the moment of waking: nothing may have changed before
        // it, and the day, hour and period must all have changed after it.
        w.f.h.RunSeconds(11.9f);
        EXPECT_FLOAT_EQ(w.clock->CurrentHour, asleepAt) << c.hour << ": the clock stands still while asleep";
        EXPECT_EQ(w.clock->CurrentDay, 4) << c.hour;
        w.f.h.RunSeconds(0.2f);
        EXPECT_FALSE(w.bed->Sleeping) << c.hour;
        EXPECT_EQ(w.clock->CurrentDay, 5) << c.hour;
        // The tolerance leaves room for the clock moving on after waking: at 2.5 s per hour, 0.2 s
        // is 0.08 h.
        EXPECT_NEAR(w.clock->CurrentHour, c.wakeHour, 0.1f) << c.hour;
        EXPECT_EQ(w.clock->CurrentTime, c.wakePeriod) << c.hour;
        EXPECT_EQ(w.other->CurrentDay, 5) << c.hour;
        EXPECT_EQ(w.clock->GetCurrentDayString(), "Sabtu") << c.hour;
        EXPECT_EQ(w.days, std::vector<int>{5}) << c.hour;
        w.f.h.RunSeconds(6.0f);
        EXPECT_TRUE(w.player->Rig()->activeSelf()) << c.hour;
        EXPECT_FALSE(w.doll->activeSelf() || w.cam->activeSelf() || w.screen->activeSelf()) << c.hour;
        EXPECT_NEAR(glm::distance(w.player->FirstPersonBody->position(), engine::Vec3(6, 0, 2)), 0.0f, 0.1f) << c.hour;
        // The bare prefix counts a passing of whichever day, so together with the next line it
        // proves that the single event was the one for day 5.
        EXPECT_EQ(w.EventCount("Day_Passed_"), 1u) << c.hour;
        EXPECT_EQ(w.EventCount("Day_Passed_5"), 1u) << c.hour;
        EXPECT_EQ(w.Writes("Other"), writes + 1) << c.hour;
        // Checked again after getting up, so a second day step in those last 6 s would show.
        EXPECT_EQ(w.days, std::vector<int>{5}) << c.hour;
    }
}

TEST(Bed, OfferedAsSleepAndNotWhileAsleep) {
    BedWorld w(12.0f);
    EXPECT_EQ(w.bed->InteractLabel(), "Tidur");
    EXPECT_EQ(w.bed->InteractType(), Wiskara::Interaction::InteractType::Sleep);
    EXPECT_TRUE(w.bed->Interactable());
    w.bed->Interact();
    EXPECT_FALSE(w.bed->Interactable());
    w.bed->Interact();  // a second press while asleep
    // Long enough for the sleep and the getting up. Had the second press queued another night, the
    // day would be heading past 5 or the bed would still refuse.
    w.f.h.RunSeconds(19.0f);
    EXPECT_EQ(w.clock->CurrentDay, 5);
    EXPECT_TRUE(w.bed->Interactable());
}

TEST(Bed, TheSleeperWearsTheSkinPutOnLastAndTakesTheRainUntilHeGetsUp) {
    BedWorld w(12.0f);
    PlayerDoll& doll = *w.bed->Doll;
    auto* skins = PlayerSkinController::Main();
    ASSERT_NE(skins, nullptr);
    auto* rain = w.player->RainFX->GetComponent<Rain>();
    ASSERT_NE(rain, nullptr);
    skins->SetSkin(*skins->Ref("Skin_Kebaya"));
    w.f.h.Step(1);

    w.bed->Interact();
    w.f.h.Step(1);
    ASSERT_NE(doll.currentSkin, nullptr);
    EXPECT_EQ(doll.currentSkin->Key, "Skin_Kebaya") << "the skin put on last, not the one the game started in";
    EXPECT_EQ(doll.TPBody->childCount(), 2) << "the body and the arms";
    EXPECT_EQ(doll.Builds, 1);
    EXPECT_EQ(rain->Pivot.get(), &doll.transform()) << "the rain follows the sleeper";
    // Same span as 11.9 + 0.2 + 6.0 in the first test: the sleeper is up again and the bed can be
    // used for the next sleep.
    w.f.h.RunSeconds(18.1f);
    EXPECT_FALSE(doll.gameObject().activeSelf());
    EXPECT_EQ(rain->Pivot.get(), &w.player->transform()) << "and the player once he is up";

    w.bed->Interact();
    w.f.h.Step(1);
    EXPECT_EQ(doll.currentSkin->Key, "Skin_Kebaya");
    EXPECT_EQ(doll.Builds, 1) << "a doll already in the player's skin is not built again";
    w.f.h.RunSeconds(18.1f);
    // Changed while the player is up, so the next sleep finds the doll in the wrong skin and has
    // to build it a second time.
    skins->SetSkin(*skins->Ref("Skin_Batik"));
    w.bed->Interact();
    w.f.h.Step(1);
    EXPECT_EQ(doll.currentSkin->Key, "Skin_Batik");
    EXPECT_EQ(doll.Builds, 2);
}

}  // namespace
}  // namespace griya::test
