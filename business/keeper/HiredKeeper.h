#pragma once
#include "state/npc/NpcAnimationBase.h"
// The hired member of staff who runs one service point for the player (the counter keeper and
// the food-stall keeper derive from it). A contract lasts 14 game days from the day of hire or
// renewal; a keeper whose contract lapses walks to his exit point and waits there to be hired
// again in a conversation. Besides his duty he strolls between patrol points, goes to the
// toilet and falls asleep in a chair; thrown rocks wake a sleeper. A robot never runs out of
// contract and never goes to the toilet or to sleep.
//
// Every timer is one NpcTimer field: starting it again cancels the run it replaces, so each
// timer has at most one pending run. The toilet timer is always pending while the keeper is
// enabled, the sleep timer while he has a contract (a sleep timer that runs out without a
// contract is not started again until the next enabling); disabling cancels both.
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "state/interaction/IInteractable.h"
#include "state/npc/NPC.h"
#include "tenants/fsm/NpcTimer.h"
#include "world/probe/IRockTarget.h"

namespace engine {
class Animator;
class GameObject;
class NavMeshAgent;
class Transform;
}  // namespace engine
class DayNightSystem;
class TenantNgantriManager;

// Named animator states of a keeper's body, cross-faded as the tenants' are; the walk blend is
// the float "Locomotion". Without an animator nothing plays.
class KeeperAnimation : public NpcAnimationBase {
public:

    template <class V>
    void Visit(V& v) {
        NpcAnimationBase::Visit(v);
    }


    void AnimasiDudukIdle() { CallAnimation("Duduk Idle", 1); }
    void AnimationEmptyLayer0() { CallAnimation("Empty", 0); }
    void AnimationEmptyLayer1() { CallAnimation("Empty", 1); }
    void AnimationLocomotion1() { CallAnimation("Locomotion 1", 0); }
    void AnimationLocomotion2() { CallAnimation("Locomotion 2", 0); }
    void AnimationLocomotion3() { CallAnimation("Locomotion 3", 0); }
    void AnimationDepanKosMerokok() { CallAnimation("Depan Kos Merokok", 1); }
    void AnimationDepanKosMinumKopi() { CallAnimation("Depan Kos Minum Kopi", 1); }
    void AnimationBeliDiWarung() { CallAnimation("Beli Di Warung", 1); }
    void AnimationIdleNgantri1() { CallAnimation("Idle Ngantri 1", 1); }
    void AnimationIdleNgantri2() { CallAnimation("Idle Ngantri 2", 1); }
    void AnimationIdleNgantri3() { CallAnimation("Idle Ngantri 3", 1); }
};

class HiredKeeper : public NPC, public Wiskara::Interaction::IInteractable, public IRockTarget {
public:
    // ---- designer fields ----
    engine::Ref<engine::NavMeshAgent> agent;
    bool isDebugActive = false;
    engine::Ref<engine::Animator> NormalCharacter, RobotCharacter;
    std::string NormalCharacerIcon, RobotCharacterIcon;  // sprite keys
    engine::Vec2 durationDiDalamWc{5000.0f, 10000.0f};
    engine::Vec2 durationChangeToBab{50000.0f, 90000.0f};
    engine::Vec2 durationTidurDiKursi{20000.0f, 50000.0f};
    engine::Vec2 durationChangeToTidur{60000.0f, 120000.0f};
    engine::Ref<TenantNgantriManager> wcNgantriManager;
    engine::Ref<engine::Transform> keluarDaerah;
    engine::Ref<engine::Transform> posisiKursi, posisiDudukDiKursi, posisiAsliModel;
    engine::Ref<engine::GameObject> SleepFX;
    std::vector<engine::Ref<engine::Transform>> pointMondarMandir;
    float waitMondarMandir = 5.0f;
    std::string Dialogue;  // conversation key under content/dialogue
    int ContractPrice = 1000000;

    template <class V>
    void Visit(V& v) {
        NPC::Visit(v);
        v("agent", agent);
        v("isDebugActive", isDebugActive);
        v("NormalCharacter", NormalCharacter);
        v("RobotCharacter", RobotCharacter);
        v("NormalCharacerIcon", NormalCharacerIcon);
        v("RobotCharacterIcon", RobotCharacterIcon);
        v("durationDiDalamWc", durationDiDalamWc);
        v("durationChangeToBab", durationChangeToBab);
        v("durationTidurDiKursi", durationTidurDiKursi);
        v("durationChangeToTidur", durationChangeToTidur);
        v("wcNgantriManager", wcNgantriManager);
        v("keluarDaerah", keluarDaerah);
        v("posisiKursi", posisiKursi);
        v("posisiDudukDiKursi", posisiDudukDiKursi);
        v("posisiAsliModel", posisiAsliModel);
        v("SleepFX", SleepFX);
        v("pointMondarMandir", pointMondarMandir);
        v("waitMondarMandir", waitMondarMandir);
        v("Dialogue", Dialogue);
        v("ContractPrice", ContractPrice);
    }

    // ---- run-time state ----
    std::string nameState;
    bool isAgentMove = false;
    bool isRobot = false;
    bool IsResting = false;
    int EndContractDay = 0;
    int rockNeededToWakeUp = 3;
    int currentPointIndex = 0;
    engine::Event<int> OnContractUpdated;
    engine::Ref<DayNightSystem> dayNightSystem;
    // Toilet timer, sleep timer, toilet visit, sleep in the chair, walk home, patrol.
    griya::npc::NpcTimer ctsChangeToBab, ctsChangeToSleep, ctsDelayBab, ctsTidur, ctsExitArea, ctsPatrol;
    float remaininTimeChangeToBab = 0.0f, remaininTimeChangeToTidur = 0.0f, remaininTimeTidur = 0.0f,
          remaininTimeDiDalamWc = 0.0f;
    // Live runs of the toilet and sleep timers (at most one each).
    int toiletTimerRuns = 0, sleepTimerRuns = 0;

    void OnEnable() override;
    void OnDisable() override;

    // ---- contract ----
    virtual bool HasContract() const;
    // End day minus today: negative once the contract has lapsed (robot or not).
    int RemainingContractDay() const;
    // The same, never below 0 (what the menus show and price a renewal by).
    virtual int RemainingContractDays() const;
    void StartNewContract();
    void UpdateTo14DayContract();
    void CheckContract(int day);
    // Whether the wallet holds more than one contract's price (exactly the price is not enough).
    bool MoneyContractEnough() const;
    // The conversation's end action: "Start_Contract" pays once and starts the contract.
    void OnDialogueAction(const std::string& action);

    // ---- robot ----
    virtual void ToggleRobot(bool robot);
    const std::string& CharacterIcon() const { return isRobot ? RobotCharacterIcon : NormalCharacerIcon; }

    // ---- interaction and rocks ----
    bool Interactable() const override;
    void Interact() override;
    void OnRockHit() override;

    // ---- movement ----
    bool HasReachedDestination();
    bool SetNpcDestionation(engine::Transform* target);
    bool SetNpcDestionation(engine::Vec3 position);
    void SetLocomotionAnimationSpeed();
    bool CheckNpcInsideWc() const;
    bool reachedKampungDestination() const;
    void SesuaikanPosisiDuduk();
    void ResetPosisiModel();
    // Puts the keeper at the exit point (agent first, then the pose).
    void PlaceAtExit();

    // ---- timers ----
    void DelayChangeToBab();
    void DelayChangeToSleep();
    void PatrolToNextPoint();

    // ---- what each keeper answers ----
    virtual bool IsSleeping() const = 0;
    virtual bool IsOnToiletVisit() const = 0;
    virtual bool IsGoingHome() const = 0;
    virtual void SwitchToStroll() = 0;
    virtual void SwitchToGoingHome() = 0;
    virtual void SwitchToToilet() = 0;
    virtual void SwitchToSleep() = 0;
    // After "Start_Contract".
    virtual void AfterHire() = 0;
    // The animator wrapper on show.
    virtual KeeperAnimation* Animation() const = 0;
    // The body model moved onto the seat while asleep.
    virtual engine::Transform* BodyModel() const = 0;

    void Log(const std::string& line) const;
    void LogEnterState(const std::string& name);

    // The staff timers' and scene events' names for the shared routines below.
    void DelayNpcBabDiWc() { StartToiletVisit(); }
    void DelayNpcSleepInChair() { StartSleepInChair(); }
    void DelayNpcExitArea() { StartWalkHome(); }
    void LeaveToiletLine() { LeaveToilet(); }
    void StopPatrolLoop() { StopPatrol(); }

protected:
    // Sleep in the chair: walk to the chair, sit, sleep the drawn time, then the sleep timer
    // again and back to strolling (home without a contract).
    void StartSleepInChair();
    void EndSleep();
    // The toilet visit: join the line, wait to be first, the toilet time, then stroll (home).
    void StartToiletVisit();
    void LeaveToilet();
    // Walk to the exit point and wait there.
    void StartWalkHome();
    void StartPatrol();
    void StopPatrol();
    // What a third (or, for some keepers, any later) rock hit does to a sleeper.
    virtual void WakeUpByRocks() { SwitchToStroll(); }
    // Whether the patrol loop goes on at its next step.
    virtual bool PatrolAllowed() const { return true; }

private:
    void ListenDayChanged();
    engine::ListenerId dayListener_ = 0;
    engine::Ref<DayNightSystem> dayListened_;
};
