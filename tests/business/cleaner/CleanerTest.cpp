// The cleaner: reach and nearest-piece rules, patrol and cleaning driven by its group's work
// list, a vanished target, the toilet by scene event, and its sleep timer, which has one run
// pending whatever happened before, stops while the cleaner is away and on the way home.
#include <gtest/gtest.h>

#include "state/data/GameEvent.h"
#include "tests/business/cleaner/CleanerFixture.h"

namespace griya::test {
namespace {

using engine::Vec3;

// The piece is dropped straight along x from the cleaner, so the distance to it equals the case's
// number exactly. That makes the inclusive limit testable: 3.0 counts as reached, 3.01 does not.
// The call also stores the measured distance in currentDistanceSampah, which is compared with the
// same number.
TEST(Cleaner, ReachIsWithinThreeUnitsBoundaryIncluded) {
    struct Case {
        const char* what;
        float distance;
        bool reached;
    };
    const Case cases[] = {
        {"exactly at the reach", 3.0f, true},
        {"just beyond", 3.01f, false},
        {"close by", 0.5f, true},
    };
    CleanerWorld w({.patrolPoints = false});
    const Vec3 here(0.0f, 0.0f, 10.0f);
    for (const Case& c : cases) {
        // Put back before every case, because the step at the end of the previous pass may have
        // moved the cleaner and the distance would no longer be the one in the table.
        w.cleaner->transform().SetPosition(here);
        InteractableRubbish* piece = w.Drop(here + Vec3(c.distance, 0, 0), w.plotA);
        w.cleaner->currentSampah = piece;
        EXPECT_EQ(w.cleaner->HasReachedDistanceSampah(), c.reached) << c.what;
        EXPECT_FLOAT_EQ(w.cleaner->currentDistanceSampah, c.distance) << c.what;
        engine::Destroy(&piece->gameObject());
        // The destroyed piece is gone after this step, while currentSampah is left as it was set,
        // so the next check runs against a target that has vanished.
        w.s.h.Step(1);
        EXPECT_FALSE(w.cleaner->HasReachedDistanceSampah()) << c.what << ": a piece that is gone is never reached";
    }
    w.cleaner->currentSampah = nullptr;
    EXPECT_FALSE(w.cleaner->HasReachedDistanceSampah()) << "no piece";
}

// The search walks the group's work list and replaces its choice only for a strictly smaller
// distance. East and west both lie 4 units away and the third piece 9, so east wins as the first
// listed. Once east is gone west wins with 4 against 9, and after that only the far one is left.
TEST(Cleaner, NearestPieceKeepsTheEarlierOnATieAndSkipsGonePieces) {
    CleanerWorld w({.patrolPoints = false});
    w.cleaner->gameObject().SetActive(false);  // only the search is under test
    const Vec3 here = w.cleaner->transform().position();
    InteractableRubbish* east = w.Drop(here + Vec3(4, 0, 0), w.plotA);
    InteractableRubbish* west = w.Drop(here + Vec3(-4, 0, 0), w.plotA);
    InteractableRubbish* far = w.Drop(here + Vec3(0, 0, 9), w.plotB);
    // One step lets the dropped pieces enter the work list; the search reads that list, so the
    // count is asserted before the first search.
    w.s.h.Step(1);
    ASSERT_EQ(w.workABC->Count(), 3);
    w.cleaner->GetSampahTerdekat();
    EXPECT_EQ(w.cleaner->currentSampah.get(), east) << "ties keep the piece earlier in the list";
    EXPECT_FLOAT_EQ(w.cleaner->nearestDistance, 4.0f);
    engine::Destroy(&east->gameObject());
    w.s.h.Step(1);
    w.cleaner->GetSampahTerdekat();
    EXPECT_EQ(w.cleaner->currentSampah.get(), west);
    // The list still naming a piece that has just gone: it is passed over.
    w.workABC->Items.insert(w.workABC->Items.begin(), engine::Ref<InteractableRubbish>());
    engine::Destroy(&west->gameObject());
    w.s.h.Step(1);
    w.cleaner->GetSampahTerdekat();
    EXPECT_EQ(w.cleaner->currentSampah.get(), far);
    engine::Destroy(&far->gameObject());
    w.s.h.Step(1);
    // Cleared by hand so that a piece showing up afterwards could only have come from this last
    // search.
    w.cleaner->currentSampah = nullptr;
    w.cleaner->GetSampahTerdekat();
    EXPECT_EQ(w.cleaner->currentSampah.get(), nullptr) << "an empty list leaves the choice as it was";
}

// The setter clears the work lists both when it is switched off and when it is switched on. One
// piece per group, on plotA and plotD, also shows that a piece is listed only under the group its
// plot belongs to.
TEST(Cleaner, SetterFillsThePlotListsAndEmptiesTheWorkLists) {
    CleanerWorld w;
    ASSERT_EQ(w.plotsABC->Kavlings.size(), 2u);
    EXPECT_EQ(w.plotsABC->Kavlings[0].get(), w.plotA);
    EXPECT_EQ(w.plotsDEF->Kavlings.size(), 1u);
    w.Drop({8, 0, 4}, w.plotA);
    w.Drop({8, 0, 6}, w.plotD);
    w.s.h.Step(1);
    EXPECT_EQ(w.workABC->Count(), 1);
    EXPECT_EQ(w.workDEF->Count(), 1);
    w.setter->gameObject().SetActive(false);
    EXPECT_EQ(w.workABC->Count(), 0);
    EXPECT_EQ(w.workDEF->Count(), 0);
    // An entry is added while the setter is off. Without it the list would still be empty from the
    // switch-off, and the check after enabling would prove nothing.
    w.workABC->Items.emplace_back();
    w.setter->gameObject().SetActive(true);
    EXPECT_EQ(w.workABC->Count(), 0) << "enabling empties the lists too";
}

// Follows one whole round: patrol, a piece in the list, cleaning one piece, the rest, the second
// piece, and patrol again once the list is empty.
TEST(Cleaner, PatrolsWhileTheListIsEmptyAndCleansWhileNot) {
    CleanerWorld w;
    EXPECT_TRUE(w.In(w.cleaner->statePatroliIdle));
    EXPECT_EQ(w.cleaner->nameState, "PembersihStatePatroliIdle");
    // Patrol points in order, the index kept while walking.
    ASSERT_TRUE(w.RunUntil([&] { return w.cleaner->currentPointIndex == 1; }, 20.0f));
    ASSERT_TRUE(w.RunUntil([&] { return w.cleaner->currentPointIndex == 0; }, 20.0f)) << "wraps round";

    // A piece of the other group changes nothing.
    w.Drop({4, 0, 4}, w.plotD);
    w.Run(2.0f);
    EXPECT_TRUE(w.In(w.cleaner->statePatroliIdle));

    // The event counter may already be above zero, so the test compares the difference, which must
    // be 2 for the two pieces cleaned.
    const int before = Solvane::Data::GameEvent::Get("Trash_Cleaned");
    // Held through Ref because cleaning removes the piece from the scene. The reference then tests
    // false, which is how the waits below notice that a piece is finished; a raw pointer would
    // dangle.
    engine::Ref<InteractableRubbish> near(w.Drop({3, 0, 6}, w.plotA));
    engine::Ref<InteractableRubbish> other(w.Drop({-8, 0, 4}, w.plotB));
    w.s.h.Step(2);
    EXPECT_TRUE(w.In(w.cleaner->statePatroliBersih2));
    ASSERT_TRUE(w.RunUntil([&] { return near && near->isCleaning; }, 20.0f));
    EXPECT_FALSE(other->isCleaning) << "one piece at a time, nearest first";
    ASSERT_TRUE(w.RunUntil([&] { return !near; }, 5.0f));
    // The 7 s rest before the next piece.
    w.Run(3.0f);
    // Only 3 s of the 7 s rest have passed, so the second piece must still be untouched.
    EXPECT_FALSE(other->isCleaning);
    // 30 s has to cover what remains of the rest, the walk to the other piece and the cleaning
    // itself.
    ASSERT_TRUE(w.RunUntil([&] { return !other; }, 30.0f));
    EXPECT_EQ(Solvane::Data::GameEvent::Get("Trash_Cleaned") - before, 2);
    ASSERT_TRUE(w.RunUntil([&] { return w.In(w.cleaner->statePatroliIdle); }, 10.0f))
        << "an empty list sends it back to patrolling";
}

// A target that disappears during the walk does not make the cleaner choose again. It stays in the
// cleaning state as long as its list holds another piece, and goes back to patrolling only when
// the list is empty.
TEST(Cleaner, WaitsByAVanishedTargetUntilTheListEmpties) {
    CleanerWorld w;
    engine::Ref<InteractableRubbish> first(w.Drop({8, 0, 2}, w.plotA));
    engine::Ref<InteractableRubbish> second(w.Drop({-10, 0, 2}, w.plotA));
    w.s.h.Step(2);
    ASSERT_TRUE(w.In(w.cleaner->statePatroliBersih2));
    ASSERT_EQ(w.cleaner->currentSampah.get(), first.get());
    // Short enough that the cleaner is still on its way when the target is taken.
    w.Run(0.5f);
    engine::Destroy(&first->gameObject());  // the player took it meanwhile
    // Far longer than the 7 s rest between pieces, so a fresh choice would have shown by now.
    w.Run(20.0f);
    EXPECT_TRUE(w.In(w.cleaner->statePatroliBersih2));
    EXPECT_FALSE(second->isCleaning) << "it does not pick another piece meanwhile";
    // The last piece is cleared without the cleaner's help, which empties the list and releases it
    // from waiting.
    second->Interact();
    w.Run(4.0f);
    EXPECT_TRUE(w.In(w.cleaner->statePatroliIdle));
}

// With no points to walk to, the idle patrol state must neither fail nor leave for another state.
// The 0.05 tolerance leaves room for the agent settling.
TEST(Cleaner, WithoutPatrolPointsItStandsStill) {
    CleanerWorld w({.patrolPoints = false});
    const Vec3 start = w.cleaner->transform().position();
    w.Run(10.0f);
    EXPECT_TRUE(w.In(w.cleaner->statePatroliIdle));
    EXPECT_LT(glm::distance(w.cleaner->transform().position(), start), 0.05f);
}

// Being first in line starts the stay in the toilet. A zero-length stay ends at once, so three
// steps are enough to enter, leave the line and return to patrol at speed 3.
TEST(Cleaner, ToiletVisitFromASceneEventEndsWhenFirstInLineWithAZeroRange) {
    CleanerWorld w;
    w.cleaner->durationDiDalamWc = {0.0f, 0.0f};
    // A value the draw cannot give, so reading 0 later proves that the visit wrote the field.
    w.cleaner->remaininTimeDiDalamWc = 99.0f;
    TenantNgantriManager* line = w.f.rooms[0]->toilet;
    w.cleaner->ChangeStateToKeWc();
    EXPECT_TRUE(w.In(w.cleaner->stateKeWc));
    // Checked before any step: the switch of state itself puts the cleaner in the line.
    EXPECT_EQ(line->GetAgentOrderIndex(w.cleaner->agent.get()), 0);
    w.s.h.Step(3);
    EXPECT_EQ(w.cleaner->remaininTimeDiDalamWc, 0.0f) << "a (0, 0) draw is 0";
    EXPECT_TRUE(w.In(w.cleaner->statePatroliIdle));
    EXPECT_EQ(line->JumlahAntrian(), 0) << "left the line";
    EXPECT_FLOAT_EQ(w.cleaner->agent->speed, 3.0f);
}

// Watches the cleaner frame by frame and records when it falls asleep and wakes.
struct SleepLog {
    // Both lists hold times on the log's own clock, now, which advances only inside Watch. Time
    // that passes in other calls is not counted.
    std::vector<float> enters, leaves;
    float now = 0.0f;
    bool asleep = false;
    void Watch(CleanerWorld& w, float seconds, float dt = 0.05f) {
        for (float t = 0.0f; t < seconds; t += dt) {
            w.s.h.Step(1, dt);
            now += dt;
            // A switched-off cleaner keeps its last state, so without the activeSelf test one
            // switched off during a nap would go on counting as asleep.
            const bool inChair = w.cleaner->gameObject().activeSelf() && w.In(w.cleaner->stateTidur);
            if (inChair && !asleep) enters.push_back(now);
            if (!inChair && asleep) leaves.push_back(now);
            asleep = inChair;
        }
    }
    // The shortest awake gap between leaving the chair and falling asleep again.
    float ShortestGap() const {
        // Every earlier waking is compared, not just the last; older ones give larger gaps, so the
        // minimum is still right. With wakings at 4 and 9 and a sleep at 12 the gaps are 8 and 3,
        // and 3 is kept. With no such pair the result stays 1e9.
        float best = 1e9f;
        for (float e : enters)
            for (float l : leaves)
                if (l < e) best = std::min(best, e - l);
        return best;
    }
};

// The ranges are in milliseconds: about 3 s awake, then about 1 s asleep. If a switch left an
// older run pending beside the new one, the older would fire first and some awake gap would drop
// below 3 s.
TEST(Cleaner, SleepTimerHasOneRunPendingAfterSleepsAndSwitches) {
    CleanerWorld w;
    w.cleaner->durationChangeToTidur = {3000.0f, 3001.0f};
    w.cleaner->durationTidurDiKursi = {1000.0f, 1001.0f};
    // Started again after the range is changed, so that the pending wait is drawn from the new
    // numbers.
    w.cleaner->DelayChangeToSleep();
    SleepLog log;
    log.Watch(w, 30.0f);
    ASSERT_GE(log.enters.size(), 3u) << "natural sleeps";
    // Scene events while a run is pending: a sleep, then another straight after.
    w.cleaner->ChangeStateToTidur();
    w.cleaner->ChangeStateToTidur();
    // No step runs between these three switches, so the log sees only the patrol state they end
    // in.
    w.cleaner->ChangeStateToPatroliIdle();
    log.Watch(w, 0.5f);
    // Switched off and on again.
    w.cleaner->gameObject().SetActive(false);
    const std::string away = w.cleaner->nameState;
    log.Watch(w, 10.0f);
    EXPECT_EQ(w.cleaner->nameState, away) << "no timer acts on a cleaner that is switched off";
    const size_t whileAway = log.enters.size();
    w.cleaner->gameObject().SetActive(true);
    EXPECT_TRUE(w.In(w.cleaner->statePatroliIdle));
    log.Watch(w, 40.0f);
    EXPECT_GT(log.enters.size(), whileAway) << "enabling starts the timer again";
    // 3 s less one 0.05 s frame, since the log notices sleeping and waking only at the end of a
    // frame.
    EXPECT_GE(log.ShortestGap(), 2.95f) << "no older run fires early: one run pending at a time";
}

TEST(Cleaner, GoingHomeCancelsTheSleepTimerAndComingBackPatrols) {
    CleanerWorld w;
    w.cleaner->durationChangeToTidur = {2000.0f, 2001.0f};
    w.cleaner->DelayChangeToSleep();
    // The order matters: a 2 s run is already pending when the cleaner is sent home, so the 40 s
    // without a nap show that leaving cancelled it.
    w.cleaner->ChangeStateToPulangKampung();
    SleepLog log;
    log.Watch(w, 40.0f);
    EXPECT_TRUE(log.enters.empty()) << "no nap on the way home nor once gone";
    EXPECT_FALSE(w.cleaner->gameObject().activeSelf()) << "left the scene at the exit";
    EXPECT_LT(glm::distance(w.cleaner->transform().position(), w.f.exit->position()), 1.0f);
    w.cleaner->gameObject().SetActive(true);
    EXPECT_TRUE(w.In(w.cleaner->statePatroliIdle));
    log.Watch(w, 5.0f);
    EXPECT_FALSE(log.enters.empty()) << "the timer runs again once it is back";
}

// The effect coming on marks the moment the cleaner is seated. Only the model is moved onto the
// seat, so the test compares the model's position: with the seat during the nap, with the
// cleaner's own transform afterwards.
TEST(Cleaner, SleepsInTheChairWithItsPoseAndEffect) {
    CleanerWorld w;
    w.cleaner->durationTidurDiKursi = {2000.0f, 2001.0f};
    w.cleaner->ChangeStateToTidur();
    ASSERT_TRUE(w.RunUntil([&] { return w.sleepFx->activeSelf(); }, 20.0f));
    EXPECT_LT(glm::distance(w.model->position(), w.seat->position()), 1e-3f) << "seated";
    // The nap lasts 2 s, so 3 s leaves one second to spare for waking up.
    ASSERT_TRUE(w.RunUntil([&] { return w.In(w.cleaner->statePatroliIdle); }, 3.0f));
    EXPECT_FALSE(w.sleepFx->activeSelf());
    EXPECT_LT(glm::distance(w.model->position(), w.cleaner->transform().position()), 1e-3f) << "back in pose";
}

}  // namespace
}  // namespace griya::test
