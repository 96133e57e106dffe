#pragma once
// The counter keeper: runs one rental counter for the player. While tenants queue he sits in
// the counter's booth and the counter accepts the front tenant by itself; while nobody queues
// he strolls between his patrol points. Rocks wake him: the first wake-up takes three hits in
// all (counted over any number of sleeps), every later one a single hit. Resting, he strolls
// and does not take the booth. His chase state exists, but nothing sends him after thieves:
// the player's rocks drive thieves off.
#include "business/keeper/HiredKeeper.h"
#include "tenants/counter/LoketKeeper.h"
#include "tenants/fsm/FsmState.h"

class Loket;
class SatpamNpc;

using FsmBaseNpcSatpam = griya::npc::FsmState<SatpamNpc>;

class SatpamAnimation : public KeeperAnimation {
public:
    void AnimationBicaraDenganCalonTenant() { CallAnimation("Bicara Dengan Calon Tenant", 1); }
};

class SatpamStateJalanIdle : public griya::npc::FsmStateDefaults<SatpamNpc> {
public:
    void EnterState(SatpamNpc& npc) override;
    void UpdateState(SatpamNpc& npc) override;
    void ExitState(SatpamNpc& npc) override;
};
class SatpamStateJagaLoket : public griya::npc::FsmStateDefaults<SatpamNpc> {
public:
    void EnterState(SatpamNpc& npc) override;
    void UpdateState(SatpamNpc& npc) override;
    void OnTriggerState(SatpamNpc& npc, engine::Collider* other) override;
    void ExitState(SatpamNpc& npc) override;
};
class SatpamStateKeWc : public griya::npc::FsmStateDefaults<SatpamNpc> {
public:
    void EnterState(SatpamNpc& npc) override;
    void UpdateState(SatpamNpc& npc) override;
    void ExitState(SatpamNpc& npc) override;
};
class SatpamStateTidur : public griya::npc::FsmStateDefaults<SatpamNpc> {
public:
    void EnterState(SatpamNpc& npc) override;
    void UpdateState(SatpamNpc& npc) override;
    void ExitState(SatpamNpc& npc) override;
};
class SatpamStatePulangKampung : public griya::npc::FsmStateDefaults<SatpamNpc> {
public:
    void EnterState(SatpamNpc& npc) override;
    void UpdateState(SatpamNpc& npc) override;
    void ExitState(SatpamNpc& npc) override;
};
class SatpamStateNgejarPencuri : public griya::npc::FsmStateDefaults<SatpamNpc> {
public:
    void EnterState(SatpamNpc& npc) override;
    void UpdateState(SatpamNpc& npc) override;
};

class SatpamNpc : public HiredKeeper, public LoketKeeper {
public:
    engine::Ref<Loket> loket;
    engine::Ref<SatpamAnimation> animation;
    engine::Ref<engine::Transform> modelSatpam;

    template <class V>
    void Visit(V& v) {
        HiredKeeper::Visit(v);
        v("loket", loket);
        v("animation", animation);
        v("modelSatpam", modelSatpam);
    }

    bool isAdaPencuri = false;
    engine::Ref<engine::Behaviour> npcPencuri;  // the thief to chase (nothing sets it)
    float remainingTimeMinimumIdleJalan2 = 0.0f;
    bool isMondarMandir = false;
    griya::npc::NpcTimer ctsDelayJalan2;

    griya::npc::StateMachine<SatpamNpc> fsm;
    SatpamStateJalanIdle stateJalanIdle;
    SatpamStateJagaLoket stateJagaLoket;
    SatpamStateKeWc stateKeWc;
    SatpamStateTidur stateTidur;
    SatpamStatePulangKampung statePulangKampung;
    SatpamStateNgejarPencuri stateNgejarPencuri;
    const FsmBaseNpcSatpam* CurrentState() const { return fsm.currentState; }

    void Update() override { fsm.Update(*this); }
    void FixedUpdate() override { fsm.FixedUpdate(*this); }
    void OnTriggerEnter(engine::Collider* other) override { fsm.Trigger(*this, other); }

    void TransitionToState(FsmBaseNpcSatpam& state) { fsm.TransitionToState(*this, state); }
    void ChangeStateToJagaLoket();
    void ChangeStateToStateJalanIdle() override { TransitionToState(stateJalanIdle); }
    void ChangeStateToStateKeWc();
    void ChangeStateToTidur();
    void ChangeStateToPulangKampung() { TransitionToState(statePulangKampung); }
    void ChangeStateToStateNgejarPencuri() { TransitionToState(stateNgejarPencuri); }

    void GoToLoket();
    void KeluarLoket();
    // Booth entry: only the keeper's own counter seats him.
    void DetectLoketCollider(engine::Collider* other);
    void DetectPencuri();
    void KejarMaling();
    void DelaySatpamMinimumTimeJalan2();

    std::string InteractLabel() const override { return "Penjaga Loket"; }

    // ---- the counter's view ----
    bool KeeperActive() const override { return gameObject().activeInHierarchy(); }
    bool HasContract() const override { return HiredKeeper::HasContract(); }
    bool Resting() const override { return IsResting; }
    void SetResting(bool resting) override { IsResting = resting; }
    bool OnCounterDuty() const override { return fsm.currentState == &stateJagaLoket; }
    int RemainingContractDay() const override { return HiredKeeper::RemainingContractDay(); }
    int KeeperContractPrice() const override { return ContractPrice; }
    bool Robot() const override { return isRobot; }
    std::string KeeperIcon() const override { return CharacterIcon(); }
    void UpdateTo14DayContract() override { HiredKeeper::UpdateTo14DayContract(); }

    // ---- the staff base ----
    bool IsSleeping() const override { return fsm.currentState == &stateTidur; }
    bool IsOnToiletVisit() const override { return fsm.currentState == &stateKeWc; }
    bool IsGoingHome() const override { return fsm.currentState == &statePulangKampung; }
    void SwitchToStroll() override { ChangeStateToStateJalanIdle(); }
    void SwitchToGoingHome() override { ChangeStateToPulangKampung(); }
    void SwitchToToilet() override { ChangeStateToStateKeWc(); }
    void SwitchToSleep() override { ChangeStateToTidur(); }
    void AfterHire() override { ChangeStateToJagaLoket(); }
    KeeperAnimation* Animation() const override { return animation.get(); }
    engine::Transform* BodyModel() const override { return modelSatpam.get(); }

protected:
    bool PatrolAllowed() const override { return isMondarMandir; }
};
