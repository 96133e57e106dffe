// The hired keepers: contract table, the hire conversation's condition and payment, their
// timers (one pending run each), the counter keeper at the booth and the stall keeper in the
// stall, rocks, and the site's binding, hires and robot purchase.
#include <gtest/gtest.h>

#include <functional>

#include "business/sitelink/SiteBusinessLink.h"
#include "core/core/Instance.h"
#include "site/data/KavlingData.h"
#include "site/kavling/KavlingManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tenants/counter/LoketMenu.h"
#include "tests/business/KeeperFixture.h"

namespace griya::test {
namespace {

using engine::Ref;

// Runs the check on the counter keeper first, then on the stall keeper, in the same fixture. A day
// change made inside the check therefore carries over to the second keeper.
void Both(KeeperFixture& k, const std::function<void(HiredKeeper&, const char*)>& check) {
    check(*k.satpam, "counter keeper");
    check(*k.penjaga, "stall keeper");
}

// With today at 10 the rows give end days 10, 9 and 5. The last day still counts as under
// contract, one day past it does not, and a robot has a contract whatever the record says.
TEST(KeeperContract, TableOfEndDaysAndRobot) {
    struct Case {
        const char* what;
        int endOffset;
        bool robot;
        bool has;
        int left;
        bool homeOnDayChange;
    } cases[] = {
        {"ends today", 0, false, true, 0, false},
        {"ended yesterday", -1, false, false, -1, true},
        {"robot, record ended 5 days ago", -5, true, true, -5, false},
    };
    for (const Case& c : cases) {
        // A new fixture per row, so that a keeper sent home in one row does not start the next one
        // that way.
        KeeperFixture k;
        Both(k, [&](HiredKeeper& keeper, const char* who) {
            // End day and body are both set while he is still inactive, so enabling sees them
            // together. `Hire` toggles the robot after activation instead.
            keeper.EndContractDay = k.day.today + c.endOffset;
            keeper.ToggleRobot(c.robot);
            keeper.gameObject().SetActive(true);
            k.s.h.Step(1);
            // Enabling decided from the same facts; a day change looks again.
            k.day.today += 0;
            // Called by hand in place of a day change; moving `today` alone does not make a keeper
            // look at his contract at once.
            keeper.CheckContract(k.day.today);
            EXPECT_EQ(keeper.HasContract(), c.has) << c.what << ", " << who;
            EXPECT_EQ(keeper.RemainingContractDay(), c.left) << c.what << ", " << who;
            EXPECT_EQ(keeper.IsGoingHome(), c.homeOnDayChange) << c.what << ", " << who;
        });
    }
    // A contract ending today lapses with the next day's change.
    KeeperFixture k;
    k.Hire(*k.satpam, k.day.today);
    k.Hire(*k.penjaga, k.day.today);
    // From day 10 to day 11 the remaining days go from 0 to -1, which is the first value that
    // sends them home.
    ++k.day.today;
    k.satpam->CheckContract(k.day.today);
    k.penjaga->CheckContract(k.day.today);
    EXPECT_TRUE(k.satpam->IsGoingHome());
    EXPECT_TRUE(k.penjaga->IsGoingHome());
}

TEST(KeeperContract, HireConditionIsStrictlyMoreThanThePrice) {
    KeeperFixture k;
    Both(k, [&](HiredKeeper& keeper, const char* who) {
        // Exactly the price is refused and one more is accepted. Only the condition is read here,
        // so no money leaves the balance.
        k.SetMoney(1000000);
        EXPECT_FALSE(keeper.MoneyContractEnough()) << who;
        k.SetMoney(1000001);
        EXPECT_TRUE(keeper.MoneyContractEnough()) << who;
    });
}

TEST(KeeperContract, StartContractPaysOnceAndSendsToDuty) {
    struct Case {
        const char* what;
        bool resting;
    } cases[] = {{"working", false}, {"resting", true}};
    for (const Case& c : cases) {
        KeeperFixture k;
        Both(k, [&](HiredKeeper& keeper, const char* who) {
            k.SetMoney(1500000);
            // Set before hiring, so the resting flag is already in place when he is enabled and
            // later when the contract starts.
            keeper.IsResting = c.resting;
            // End day 7 on day 10: he is lapsed and on his way home, the situation in which the
            // conversation is offered.
            k.Hire(keeper, k.day.today - 3);
            ASSERT_TRUE(keeper.IsGoingHome()) << who;
            int updates = 0, updatedTo = 0;
            // The listener counts calls as well as keeping the day, so a second notification would
            // show even if it carried the same value.
            keeper.OnContractUpdated.Add([&](int d) {
                ++updates;
                updatedTo = d;
            });
            keeper.OnDialogueAction("Batal");
            EXPECT_EQ(k.MoneyNow(), 1500000) << "another action does nothing, " << who;
            keeper.OnDialogueAction("Start_Contract");
            // The repeat must change nothing, since the first call has already put him under
            // contract: 1,500,000 less 1,000,000 leaves 500,000, with one update.
            keeper.OnDialogueAction("Start_Contract");
            EXPECT_EQ(k.MoneyNow(), 500000) << "paid once, " << c.what << ", " << who;
            // Counted from today and not from the old end day: 10 + 14 = 24, where 7 + 14 would
            // give 21.
            EXPECT_EQ(keeper.EndContractDay, k.day.today + 14) << who;
            EXPECT_EQ(updates, 1) << who;
            EXPECT_EQ(updatedTo, k.day.today + 14) << who;
            // The counter keeper strolls while resting; the stall keeper goes to the stall anyway.
            if (&keeper == k.satpam)
                EXPECT_EQ(k.satpam->CurrentState(), c.resting ? static_cast<const FsmBaseNpcSatpam*>(&k.satpam->stateJalanIdle)
                                                                : &k.satpam->stateJagaLoket)
                    << c.what;
            else
                EXPECT_EQ(k.penjaga->CurrentState(), &k.penjaga->stateJagaWarung) << c.what;
            // With nobody queued, duty ends at the next frame.
            k.s.h.Step(2);
            EXPECT_FALSE(k.satpam->OnCounterDuty());
            EXPECT_FALSE(k.penjaga->IsSelling());
        });
    }
}

TEST(KeeperContract, OfferedOnlyAtTheExitPointAfterALapse) {
    KeeperFixture k;
    // Enabling a lapsed keeper puts him at the exit point straight away, so he can be spoken to
    // after the one step in `Hire`, without any walking.
    k.Hire(*k.satpam, k.day.today - 1);
    EXPECT_TRUE(k.satpam->Interactable()) << "placed at the exit point on enabling";
    EXPECT_EQ(k.satpam->InteractLabel(), "Penjaga Loket");
    EXPECT_EQ(k.penjaga->InteractLabel(), "Penjaga Warung");
    // The distance to the exit point has to be strictly below the stopping distance, so 0 fails
    // even for a keeper standing right on it.
    k.satpam->agent->stoppingDistance = 0.0f;
    EXPECT_FALSE(k.satpam->Interactable()) << "a stopping distance of 0 is never close enough";
    k.satpam->agent->stoppingDistance = 0.3f;
    // End day 13 on day 10 leaves the contract running, so the conversation is not offered
    // wherever he stands.
    k.Hire(*k.penjaga, k.day.today + 3);
    EXPECT_FALSE(k.penjaga->Interactable()) << "under contract";
}

TEST(KeeperRobot, BodiesSwapAndARobotAtTheExitReturnsToWork) {
    KeeperFixture k;
    Both(k, [&](HiredKeeper& keeper, const char* who) {
        k.Hire(keeper, k.day.today - 2);
        ASSERT_TRUE(keeper.IsGoingHome()) << who;
        // The switch alone must end the walk home, without a new contract: the end day stays in
        // the past and a robot needs none.
        keeper.ToggleRobot(true);
        EXPECT_FALSE(keeper.IsGoingHome()) << "back to strolling, " << who;
        EXPECT_TRUE(keeper.HasContract()) << who;
        EXPECT_FALSE(keeper.NormalCharacter->gameObject().activeSelf()) << who;
        EXPECT_TRUE(keeper.RobotCharacter->gameObject().activeSelf()) << who;
        // The animation helper has to follow the visible body, otherwise states would go on
        // playing on the hidden one.
        EXPECT_EQ(keeper.Animation()->animator.get(), keeper.RobotCharacter.get()) << who;
        EXPECT_EQ(keeper.CharacterIcon(), "Icon_Robot") << who;
        // This also moves the day for the keeper checked next. The counter keeper ends on 8 and is
        // checked on 11, the stall keeper ends on 9 and is checked on 12, so both read -3.
        ++k.day.today;
        keeper.CheckContract(k.day.today);
        EXPECT_FALSE(keeper.IsGoingHome()) << "day changes never send a robot home, " << who;
        EXPECT_EQ(keeper.RemainingContractDay(), -3) << who;
    });
    EXPECT_EQ(k.penjaga->Anim.get(), k.penjaga->RobotCharacter.get()) << "the stall keeper talks with the robot body";
    EXPECT_EQ(k.satpam->Anim.get(), k.satpam->NormalCharacter.get()) << "the counter keeper's own animator stays";
}

// ---------------------------------------------------------------- timers

TEST(KeeperTimers, NaturalSleepsAndDisableEnableLeaveOnePendingRunEach) {
    KeeperFixture k;
    Both(k, [&](HiredKeeper& keeper, const char*) {
        // One second awake and half a second asleep. The toilet timer is set to 600 s, far beyond
        // the run, so no visit breaks the rhythm.
        keeper.durationChangeToTidur = {1000.0f, 1001.0f};
        keeper.durationTidurDiKursi = {500.0f, 501.0f};
        keeper.durationChangeToBab = {600000.0f, 600001.0f};
        // Without a chair there is no walk before the sleep, so a period is the two timers alone.
        keeper.posisiKursi = nullptr;  // falls asleep where he stands
        k.Hire(keeper, k.day.today + 10);
    });
    int sleeps[2] = {0, 0};
    bool was[2] = {false, false};
    for (int i = 0; i < 400; ++i) {  // 20 s
        k.f.Run(0.05f);
        HiredKeeper* ks[2] = {k.satpam, k.penjaga};
        for (int j = 0; j < 2; ++j) {
            const bool now = ks[j]->IsSleeping();
            // Counts only the change from awake to asleep, so a sleep lasting many frames is one.
            if (now && !was[j]) ++sleeps[j];
            was[j] = now;
        }
    }
    // One run per period of 1 s awake and 0.5 s asleep: about 13 sleeps, not ever more.
    for (int j = 0; j < 2; ++j) {
        // 20 s / 1.5 s is about 13.3 periods. The lower bound allows for timers ending between
        // 0.05 s frames; timers piling up would give more sleeps and break the upper one.
        EXPECT_GE(sleeps[j], 11) << j;
        EXPECT_LE(sleeps[j], 14) << j;
    }
    Both(k, [&](HiredKeeper& keeper, const char* who) {
        EXPECT_EQ(keeper.sleepTimerRuns, 1) << who;
        EXPECT_EQ(keeper.toiletTimerRuns, 1) << who;
        // Disabling has to take both pending runs away, or they would go on beside the ones that
        // the next enabling starts.
        keeper.gameObject().SetActive(false);
        k.s.h.Step(1);
        EXPECT_EQ(keeper.sleepTimerRuns, 0) << "disabling cancels, " << who;
        EXPECT_EQ(keeper.toiletTimerRuns, 0) << "the toilet timer stops on its source, " << who;
        keeper.gameObject().SetActive(true);
        // On, off and on again with no frame between, so a cancelled run has had no frame to
        // finish in. There must still be just one of each afterwards.
        keeper.gameObject().SetActive(false);
        keeper.gameObject().SetActive(true);
        k.s.h.Step(1);
        EXPECT_EQ(keeper.sleepTimerRuns, 1) << who;
        EXPECT_EQ(keeper.toiletTimerRuns, 1) << who;
    });
}

TEST(KeeperTimers, ToiletTimerInASleepIsNoVisitAndALapsedSleepTimerStops) {
    KeeperFixture k;
    Both(k, [&](HiredKeeper& keeper, const char* who) {
        keeper.durationTidurDiKursi = {5000.0f, 5001.0f};
        keeper.posisiKursi = nullptr;
        k.Hire(keeper, k.day.today + 10);
        keeper.SwitchToSleep();
        // Shortened only after hiring, because the run started by `Hire` already took its long
        // duration. The call below starts a new run that reads the 300 ms and takes the old one's
        // place.
        keeper.durationChangeToBab = {300.0f, 301.0f};
        keeper.DelayChangeToBab();
        // The 300 ms timer runs out about three times within this second. It finds him asleep,
        // starts again and leaves him sleeping, with one run pending.
        k.f.Run(1.0f);
        EXPECT_TRUE(keeper.IsSleeping()) << who;
        EXPECT_EQ(keeper.toiletTimerRuns, 1) << "started again, once, " << who;
        // The run still pending ends during the sleep, and the next one takes this long range. No
        // timer is then due soon after he wakes.
        keeper.durationChangeToBab = {600000.0f, 600001.0f};
    });
    // The counter keeper has now slept through 1 + 1 + 4.5 = 6.5 s and the stall keeper through
    // 5.5 s, both past the 5 s sleep.
    k.f.Run(4.5f);
    Both(k, [&](HiredKeeper& keeper, const char* who) {
        EXPECT_FALSE(keeper.IsSleeping()) << who;
        EXPECT_FALSE(keeper.IsOnToiletVisit()) << "no visit after the sleep either, " << who;
    });
    // A sleep timer that runs out after the contract lapsed sends him home and stops.
    Both(k, [&](HiredKeeper& keeper, const char*) {
        keeper.durationChangeToTidur = {200.0f, 201.0f};
        keeper.DelayChangeToSleep();
    });
    // Day 21 is past the end day 20. `CheckContract` is not called here, so the sleep timer that
    // ends after 0.2 s has to find the lapse itself.
    k.day.today += 11;
    k.f.Run(0.5f);
    Both(k, [&](HiredKeeper& keeper, const char* who) {
        EXPECT_TRUE(keeper.IsGoingHome()) << who;
        // The sleep timer does not start again once he goes home, while the toilet timer keeps its
        // one run.
        EXPECT_EQ(keeper.sleepTimerRuns, 0) << who;
        EXPECT_EQ(keeper.toiletTimerRuns, 1) << who;
    });
}

// ---------------------------------------------------------------- counter keeper

Ref<Tenant> QueueAtCounter(KeeperFixture& k) {
    // Brings a tenant to the counter and returns once the line reports him in place and the
    // counter holds him, or after 30 s.
    Ref<Tenant> t = k.f.Arrive({0, 0, -12});
    const bool front = k.f.RunUntil([&] { return k.f.counterLine->isAntrianSudahDiPosisiAntri && k.f.loket->tenant; }, 30.0f);
    // EXPECT rather than ASSERT, because gtest's fatal checks return without a value and this
    // function has one to return.
    EXPECT_TRUE(front) << "the tenant waits at the counter";
    return t;
}

TEST(SatpamBooth, SeatsHimAcceptsAndLeavesForStrollToiletOrSleep) {
    KeeperFixture k;
    k.Hire(*k.satpam, k.day.today + 10);
    SatpamNpc& s = *k.satpam;
    EXPECT_EQ(s.CurrentState(), &s.stateJalanIdle);
    EXPECT_EQ(s.nameState, "SatpamStateJalanIdle");
    // The least time he strolls before he may take the booth, picked from 5000 up to but not
    // including 10000 ms.
    EXPECT_GE(s.remainingTimeMinimumIdleJalan2, 5000.0f);
    EXPECT_LT(s.remainingTimeMinimumIdleJalan2, 10000.0f);
    Ref<Tenant> t = QueueAtCounter(k);
    // The limit has to cover up to 10 s of stroll still to run and then the walk to the booth.
    ASSERT_TRUE(k.f.RunUntil([&] { return k.f.loket->isAutoAcceptTenant; }, 40.0f)) << "seated in the booth";
    EXPECT_EQ(s.CurrentState(), &s.stateJagaLoket);
    EXPECT_TRUE(k.f.loket->isSatpamInLoket);
    EXPECT_TRUE(k.f.RunUntil([&] { return !k.f.loket->tenant && k.f.rooms[0]->occupied; }, 6.0f))
        << "the counter accepts by itself within 5 s";
    // Nobody tells him to go: once the line is empty he leaves the booth by himself, and both
    // counter flags clear with it.
    ASSERT_TRUE(k.f.RunUntil([&] { return s.CurrentState() == &s.stateJalanIdle; }, 10.0f)) << "queue empty: stroll";
    EXPECT_FALSE(k.f.loket->isAutoAcceptTenant);
    EXPECT_FALSE(k.f.loket->isSatpamInLoket);

    // Toilet and sleep take him out of the booth while tenants queue.
    for (int leave = 0; leave < 2; ++leave) {
        // One round for the toilet and one for sleep, each with a new tenant and a new wait for
        // the keeper to be seated.
        Ref<Tenant> next = QueueAtCounter(k);
        ASSERT_TRUE(k.f.RunUntil([&] { return k.f.loket->isAutoAcceptTenant; }, 40.0f)) << leave;
        if (leave == 0) s.ChangeStateToStateKeWc();
        else s.ChangeStateToTidur();
        // Read before any frame runs, so leaving the state has to clear the flag itself and not
        // some later update.
        EXPECT_FALSE(k.f.loket->isAutoAcceptTenant) << leave;
        // Longer than the 5 s within which the counter accepts by itself, so an acceptance still
        // pending from before he left would show.
        k.f.Run(6.0f);
        EXPECT_TRUE(k.f.loket->tenant) << "no acceptance while he is away, " << leave;
        // Turns the waiting tenant away so the next round starts with an empty counter, then sends
        // the keeper strolling again.
        k.f.loket->TolakNpcSewaKos();
        s.ChangeStateToStateJalanIdle();
        k.f.Run(1.0f);
    }
}

TEST(SatpamBooth, OnlyHisOwnCounterSeatsHim) {
    KeeperFixture k;
    k.Hire(*k.satpam, k.day.today + 10);
    TenantNgantriManager* otherLine = MakeLine("Loket2", {30, 0, 0}, {30, 0, 2});
    Loket& other = otherLine->gameObject().AddComponent<Loket>();
    engine::GameObject& booth = KeeperFixture::Trigger("Booth2", &other.transform(), {0, 1, 0}, {2, 2, 2});
    k.s.h.Step(1);
    // Put on duty by hand and given the other counter's trigger directly, so the walk plays no
    // part and only the choice of counter is tested.
    k.satpam->TransitionToState(k.satpam->stateJagaLoket);
    k.satpam->DetectLoketCollider(booth.GetComponent<engine::Collider>());
    EXPECT_FALSE(other.isAutoAcceptTenant);
    EXPECT_FALSE(k.f.loket->isAutoAcceptTenant);
    // Being seated switches the agent off, so an enabled agent shows that the foreign trigger did
    // not stop him.
    EXPECT_TRUE(k.satpam->agent->enabled()) << "still walking";
}

TEST(SatpamBooth, WorkingToggleSendsHimStrollingAndRestingKeepsHimOut) {
    KeeperFixture k;
    k.Hire(*k.satpam, k.day.today + 10);
    Ref<Tenant> t = QueueAtCounter(k);
    ASSERT_TRUE(k.f.RunUntil([&] { return k.f.loket->isAutoAcceptTenant; }, 40.0f));
    EXPECT_TRUE(k.f.loket->HasNPCWorking());
    // Goes through the counter to its keeper: he leaves the booth, is marked as resting, and the
    // counter's record stores that he is not working.
    k.f.loket->ToggleNPCWorking(false);
    EXPECT_EQ(k.satpam->CurrentState(), &k.satpam->stateJalanIdle);
    EXPECT_TRUE(k.satpam->IsResting);
    EXPECT_FALSE(k.f.loket->Data->IsNPCWorking);
    // The two questions differ: a resting keeper is still hired, but he does not count as working.
    EXPECT_TRUE(k.f.loket->HasNPC());
    EXPECT_FALSE(k.f.loket->HasNPCWorking());
    // Longer than the longest stroll wait of 10 s, so it is the resting flag and not that wait
    // that keeps him out.
    k.f.Run(15.0f);
    EXPECT_FALSE(k.f.loket->isAutoAcceptTenant) << "a resting keeper only strolls";
    EXPECT_EQ(k.satpam->CurrentState(), &k.satpam->stateJalanIdle);
}

TEST(SatpamPatrol, IndexIsKeptFromOneStrollToTheNext) {
    KeeperFixture k;
    k.Hire(*k.satpam, k.day.today + 10);
    SatpamNpc& s = *k.satpam;
    // Index 1 means that the first patrol point is behind him and the second is his target.
    ASSERT_TRUE(k.f.RunUntil([&] { return s.currentPointIndex == 1; }, 30.0f));
    k.f.Run(0.5f);  // walking to the second point
    // A sleep in the middle of the walk leaves the stroll state. The index belongs to the keeper
    // and not to the visit to the state, so it must survive.
    s.ChangeStateToTidur();
    k.f.Run(0.5f);
    s.ChangeStateToStateJalanIdle();
    EXPECT_EQ(s.currentPointIndex, 1) << "the next stroll walks to the same point first";
    // With no points the index has nothing to refer to, so the stroll must do without a target and
    // not read from the list.
    s.pointMondarMandir.clear();
    s.ChangeStateToStateJalanIdle();
    k.f.Run(1.0f);
    EXPECT_EQ(s.CurrentState(), &s.stateJalanIdle) << "no patrol points: he stands still";
}

TEST(KeeperRocks, CounterNeedsThreeForTheFirstWakeThenOneStallThreeEverySleep) {
    KeeperFixture k;
    k.Hire(*k.satpam, k.day.today + 10);
    k.Hire(*k.penjaga, k.day.today + 10);
    // A hit while he is awake must not use up one of the three, or his first wake would come too
    // early.
    k.satpam->OnRockHit();  // awake: nothing counts
    EXPECT_EQ(k.satpam->rockNeededToWakeUp, 3);
    // hits needed for wake-ups 1, 2, 3
    const int counter[3] = {3, 1, 1};
    // The stall keeper's count goes back to three with each sleep, while the counter keeper needs
    // just one hit after his first wake.
    const int stall[3] = {3, 3, 3};
    for (int round = 0; round < 3; ++round) {
        struct {
            HiredKeeper* k;
            int need;
        } each[2] = {{k.satpam, counter[round]}, {k.penjaga, stall[round]}};
        for (auto& e : each) {
            e.k->SwitchToSleep();
            // All hits but the last must leave him asleep. With a need of 1 this loop does not run
            // and the single hit below wakes him.
            for (int hit = 1; hit < e.need; ++hit) {
                e.k->OnRockHit();
                EXPECT_TRUE(e.k->IsSleeping()) << e.k->InteractLabel() << " round " << round << " hit " << hit;
            }
            e.k->OnRockHit();
            EXPECT_FALSE(e.k->IsSleeping()) << e.k->InteractLabel() << " round " << round;
        }
    }
    // Hits spread over sleeps count for the counter keeper's first wake.
    KeeperFixture k2;
    k2.Hire(*k2.satpam, k2.day.today + 10);
    k2.satpam->SwitchToSleep();
    k2.satpam->OnRockHit();
    k2.satpam->OnRockHit();
    // Woken by other means after two hits. The count is not reset by this or by the next sleep, so
    // one more hit makes three.
    k2.satpam->SwitchToStroll();
    k2.satpam->SwitchToSleep();
    k2.satpam->OnRockHit();
    EXPECT_FALSE(k2.satpam->IsSleeping());
}

// ---------------------------------------------------------------- stall keeper

TEST(PenjagaWarungStall, BuyerCheckAfterFiveSecondsEntrySetsFlagsLeavingClearsThem) {
    KeeperFixture k;
    k.Hire(*k.penjaga, k.day.today + 10);
    PenjagaWarungNpc& p = *k.penjaga;
    // A buyer with an order stands at the front of the stall's line, which is what the keeper's
    // check looks for.
    Ref<Tenant> t = k.AtFront("EsTeh");
    const float waited = 0.0f;
    (void)waited;
    // The check started when he began strolling; once a buyer waits he comes within its 5 s.
    ASSERT_TRUE(k.f.RunUntil([&] { return p.CurrentState() == &p.stateJagaWarung; }, 6.0f));
    // Set as soon as he heads for the stall. Cooking and serving wait until he is inside, as the
    // next lines show.
    EXPECT_TRUE(k.stall->isAdaPenjagaWarung);
    ASSERT_TRUE(k.f.RunUntil([&] { return p.isInsideWarung; }, 20.0f)) << "walks into his stall";
    EXPECT_TRUE(k.stall->isAutoCookFoodActive);
    EXPECT_TRUE(k.stall->isAutoBeriMakanan);
    // Gives the animator time to reach the selling state before its layer is read.
    k.f.Run(1.0f);
    EXPECT_EQ(KeeperFixture::Upper(p), "Jualan") << "a buyer stands at the service point";
    // Any leaving clears both flags at once, queue or not.
    p.ChangeStateToStateBab();
    // Read with no frame between, so the change of state itself has to clear the flags. Otherwise
    // the stall would go on cooking and serving without him.
    EXPECT_FALSE(k.stall->isAutoCookFoodActive);
    EXPECT_FALSE(k.stall->isAutoBeriMakanan);
    EXPECT_FALSE(k.stall->isAdaPenjagaWarung);
    EXPECT_FALSE(p.isInsideWarung);
}

TEST(PenjagaWarungStall, NoBuyerBeforeFiveSecondsAndOnlyHisOwnStall) {
    KeeperFixture k;
    k.Hire(*k.penjaga, k.day.today + 10);
    PenjagaWarungNpc& p = *k.penjaga;
    // A buyer already at the front when the stroll begins.
    Ref<Tenant> t = k.AtFront("MieAyam");
    // Starts the stroll again so that the 5 s check counts from this moment and not from the hire.
    p.ChangeStateToStateJalan2();
    // 4.9 s is just short of the check and the next 0.2 s brings it to 5.1 s, which pins the delay
    // from both sides.
    k.f.Run(4.9f);
    EXPECT_EQ(p.CurrentState(), &p.stateJalan2) << "the check waits 5000 ms";
    k.f.Run(0.2f);
    EXPECT_EQ(p.CurrentState(), &p.stateJagaWarung);
    // Another stall's trigger does not take him in.
    WarungData second;
    TenantNgantriManager* line2 = MakeLine("Warung2", {10, 0, 10}, {10, 0, 12});
    Warung& other = BusinessFixture::AddStall(*line2, 2, second);
    engine::GameObject& inside = KeeperFixture::Trigger("Dalam2", &other.transform(), {0, 1, 0}, {2, 2, 2});
    k.s.h.Step(1);
    // Hands him the other stall's trigger directly. He is on duty at this point, so only the owner
    // of the trigger can be the reason he stays out.
    p.MasukWarung(inside.GetComponent<engine::Collider>());
    EXPECT_FALSE(p.isInsideWarung);
    EXPECT_FALSE(other.isAutoCookFoodActive);
}

TEST(PenjagaWarungStall, RestingKeeperOnlyStartsFreshStrollsAndHiredGoesAnyway) {
    KeeperFixture k;
    k.penjaga->IsResting = true;
    k.Hire(*k.penjaga, k.day.today + 10);
    PenjagaWarungNpc& p = *k.penjaga;
    Ref<Tenant> t = k.AtFront("NasiGoreng");
    // Long enough for the 5 s check to come round twice with a buyer waiting, so neither the first
    // nor a repeated check may send him to work.
    k.f.Run(12.0f);
    EXPECT_EQ(p.CurrentState(), &p.stateJalan2);
    EXPECT_FALSE(k.stall->isAutoBeriMakanan);
    // The stall's working toggle sends a keeper inside it strolling.
    p.IsResting = false;
    // Only the flag was changed and no state was asked for, so the check must still be repeating
    // for him to notice the waiting buyer.
    ASSERT_TRUE(k.f.RunUntil([&] { return p.isInsideWarung; }, 30.0f));
    // Called on the stall, which passes it to the keeper inside. He goes back to strolling and
    // serving stops at once.
    k.stall->ToggleNPCWorking(false);
    EXPECT_EQ(p.CurrentState(), &p.stateJalan2);
    EXPECT_FALSE(k.stall->isAutoBeriMakanan);
}

// ---------------------------------------------------------------- site binding, hires, robot

TEST(KeeperSite, BindingHireAndRobotPurchaseReachTheRecord) {
    KeeperFixture k;
    ASSERT_TRUE(Instance::Has<KavlingData>());
    KavlingData& site = *Instance::Get<KavlingData>();
    // One counter and one stall in the record, so index 0 is the only one that exists for either.
    site.Loket = {LoketData{}};
    site.Warung = {WarungData{}};
    site.Loket[0].PenjagaLoketUnlocked = true;
    // The record is filled before the link exists, because binding reads it: hired, lapsed since
    // yesterday and not working.
    site.Loket[0].PenjagaLoketEndOfContractDay = k.day.today - 1;
    site.Loket[0].IsNPCWorking = false;
    auto* mgrGo = engine::Runtime::Current().CreateGameObject("KavlingManager");
    auto& manager = mgrGo->AddComponent<KavlingManager>();
    // Counts the writes of the site record in the store's log, so a change can be checked for how
    // often it saves and not just for its values.
    auto kavlingWrites = [&] {
        int n = 0;
        for (const auto& key : k.s.store->WriteLog()) n += key == "Kavling" ? 1 : 0;
        return n;
    };
    auto* linkGo = engine::Runtime::Current().CreateGameObject("SiteBusinessLink");
    auto& link = linkGo->AddComponent<SiteBusinessLink>();
    // The place in this list is the stall's index in the record, so the first stall is
    // `site.Warung[0]`.
    link.Warungs = {k.stall};
    k.s.h.Step(2);
    ASSERT_TRUE(link.Bound());
    EXPECT_TRUE(k.satpam->gameObject().activeSelf());
    EXPECT_TRUE(k.satpam->IsGoingHome()) << "a lapsed record: at the exit point";
    // Comes from `IsNPCWorking` being false in the record: the keeper holds the opposite flag.
    EXPECT_TRUE(k.satpam->IsResting);
    // His record was left at its defaults, so binding finds no hire and leaves him switched off.
    EXPECT_FALSE(k.penjaga->gameObject().activeSelf()) << "not hired yet";
    // First hire of the stall keeper by the scene event.
    manager.UnlockPenjagaWarung1();
    EXPECT_TRUE(k.penjaga->gameObject().activeSelf());
    EXPECT_EQ(k.penjaga->EndContractDay, k.day.today + 14);
    EXPECT_EQ(site.Warung[0].PenjagaWarungEndOfContractDay, k.day.today + 14);
    // The store's robot purchase for the counter keeper.
    const int before = kavlingWrites();
    // `false` picks the counter keeper and 0 is his index. One call sets the robot flag, gives a
    // new 14 days and sends the lapsed keeper back to work.
    ASSERT_TRUE(link.MakeRobotKeeper(false, 0));
    EXPECT_TRUE(site.Loket[0].IsRobotNPC);
    EXPECT_EQ(site.Loket[0].PenjagaLoketEndOfContractDay, k.day.today + 14);
    EXPECT_TRUE(k.satpam->isRobot);
    EXPECT_FALSE(k.satpam->IsGoingHome()) << "a robot goes back to work";
    // The body and the end day both change, yet they reach the store in a single write.
    EXPECT_EQ(kavlingWrites(), before + 1) << "saved once";
    // There is no counter at index 3, so the purchase is refused.
    EXPECT_FALSE(link.MakeRobotKeeper(false, 3));
}

}  // namespace
}  // namespace griya::test

namespace griya::test {
namespace {

TEST(KeeperMenus, CounterMenuShowsTheContractRenewsOnceAndTogglesWork) {
    KeeperFixture k;
    auto& rt = engine::Runtime::Current();
    auto* go = rt.CreateGameObject("LoketMenu");
    auto& menu = go->AddComponent<LoketMenu>();
    // The menu reaches its widgets through these fields, so the ones it uses here are made by hand
    // and no scene is loaded.
    menu.ContractText = &rt.CreateGameObject("ContractText", &go->transform())->AddComponent<engine::ui::Text>();
    menu.ContractBar = &rt.CreateGameObject("ContractBar", &go->transform())->AddComponent<engine::ui::Image>();
    menu.ContractButton = &rt.CreateGameObject("Perbarui", &go->transform())->AddComponent<engine::ui::Button>();
    menu.buttonNPCIstirahat = &rt.CreateGameObject("Istirahat", &go->transform())->AddComponent<engine::ui::Button>();
    menu.OccupiedPanel = rt.CreateGameObject("Bertugas", &go->transform());
    menu.UnoccupiedPanel = rt.CreateGameObject("TidakBertugas", &go->transform());
    menu.CashierImages = {&rt.CreateGameObject("Foto", &go->transform())->AddComponent<engine::ui::Image>()};
    k.s.h.Step(1);
    k.Hire(*k.satpam, k.day.today + 5);
    menu.Show(k.f.loket, {});
    EXPECT_EQ(menu.ContractText->text, "Kontrak berakhir dalam 5 hari");
    // The bar shows the remaining days as a part of the full 14.
    EXPECT_NEAR(menu.ContractBar->fillAmount, 5.0f / 14.0f, 1e-5f);
    EXPECT_TRUE(menu.ContractButton->gameObject().activeSelf()) << "fewer than 8 days left";
    EXPECT_TRUE(menu.OccupiedPanel->activeSelf());
    EXPECT_FALSE(menu.UnoccupiedPanel->activeSelf());
    EXPECT_EQ(menu.CashierImages[0]->sprite, "Icon_Penjaga");
    // Whole-number division comes first: 1,000,000 / 14 = 71,428, times the 9 missing days =
    // 642,852. Multiplying first would give 642,857.
    EXPECT_EQ(LoketMenu::RenewalPrice(5, 1000000), 642852);
    EXPECT_EQ(LoketMenu::RenewalPrice(7, 1000000), 499996);
    // Not enough money: nothing charged, the contract stays.
    k.SetMoney(642851);
    // One below the price of 642,852. A refusal has to leave both the balance and the end day as
    // they were.
    EXPECT_FALSE(menu.ConfirmUpdateContract());
    EXPECT_EQ(k.MoneyNow(), 642851);
    EXPECT_EQ(k.satpam->EndContractDay, k.day.today + 5);
    k.SetMoney(700000);
    EXPECT_TRUE(menu.ConfirmUpdateContract());
    // Leaves 57,148. The price is taken once, and the new end day counts from today and not from
    // the old one.
    EXPECT_EQ(k.MoneyNow(), 700000 - 642852);
    EXPECT_EQ(k.satpam->EndContractDay, k.day.today + 14);
    EXPECT_EQ(menu.ContractText->text, "Kontrak berakhir dalam 14 hari") << "refreshed";
    // With 14 days left the contract is no longer below the 8 days at which renewing is offered,
    // so the button hides.
    EXPECT_FALSE(menu.ContractButton->gameObject().activeSelf());
    // The renewal and rest buttons. Refreshing the menu must not add their listeners again, or one
    // press would act twice.
    EXPECT_EQ(menu.BoundKeeperButtonCount(), 2u) << "bound once across the refresh";
    // Pressed through its listener, so this also shows that the binding still works after the
    // refresh.
    menu.buttonNPCIstirahat->onClick.Invoke();
    EXPECT_TRUE(k.satpam->IsResting);
    EXPECT_FALSE(menu.OccupiedPanel->activeSelf());
    EXPECT_TRUE(menu.UnoccupiedPanel->activeSelf());
    menu.Close();
    // Closing takes the listeners off, so showing the menu again starts from none.
    EXPECT_EQ(menu.BoundKeeperButtonCount(), 0u);
}

}  // namespace
}  // namespace griya::test
