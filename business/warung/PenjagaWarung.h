#pragma once
// The food-stall keeper: runs one food stall for the player. While tenants queue he stands
// inside the stall, and the stall then cooks and serves by itself; while nobody queues he
// strolls between his patrol points and looks for a buyer every 5 s. Every sleep takes three
// rock hits to cut short. Leaving the stall for any reason switches its automatic cooking and
// serving off at once. Hired again in the conversation he goes straight to the stall.
// His map marker shows while he has no contract ("hire me").
#include "business/keeper/HiredKeeper.h"
#include "tenants/fsm/FsmState.h"
#include "world/map/IMapMarkerSource.h"

class PenjagaWarungNpc;
class Warung;

class PenjagaWarungAnimation : public KeeperAnimation {
public:
    void AnimasiJualMakanan() { CallAnimation("Jualan", 1); }
    void AnimasiIdleDalamWarung() { CallAnimation("Jualan Idle", 1); }
    void AnimationDepanKosSantai() { CallAnimation("Depan Kos Santai", 1); }
};

class PenjagaWarungStateInsideWarung : public griya::npc::FsmStateDefaults<PenjagaWarungNpc> {
public:
    void EnterState(PenjagaWarungNpc& npc) override;
    void UpdateState(PenjagaWarungNpc& npc) override;
    void OnTriggerState(PenjagaWarungNpc& npc, engine::Collider* other) override;
    void ExitState(PenjagaWarungNpc& npc) override;
};
class PenjagaWarungStateJalan2 : public griya::npc::FsmStateDefaults<PenjagaWarungNpc> {
public:
    void EnterState(PenjagaWarungNpc& npc) override;
    void UpdateState(PenjagaWarungNpc& npc) override;
    void ExitState(PenjagaWarungNpc& npc) override;
};
class PenjagaWarungStateBab : public griya::npc::FsmStateDefaults<PenjagaWarungNpc> {
public:
    void EnterState(PenjagaWarungNpc& npc) override;
    void UpdateState(PenjagaWarungNpc& npc) override;
    void ExitState(PenjagaWarungNpc& npc) override;
};
class PenjagaWarungStateTidur : public griya::npc::FsmStateDefaults<PenjagaWarungNpc> {
public:
    void EnterState(PenjagaWarungNpc& npc) override;
    void UpdateState(PenjagaWarungNpc& npc) override;
    void ExitState(PenjagaWarungNpc& npc) override;
};
class PenjagaWarungStatePulangKampung : public griya::npc::FsmStateDefaults<PenjagaWarungNpc> {
public:
    void EnterState(PenjagaWarungNpc& npc) override;
    void UpdateState(PenjagaWarungNpc& npc) override;
};

class PenjagaWarungNpc : public HiredKeeper, public IMapMarkerSource {
public:
    using FsmBaseNpc = griya::npc::FsmState<PenjagaWarungNpc>;

    engine::Ref<Warung> warung;
    engine::Ref<PenjagaWarungAnimation> animation;
    engine::Ref<engine::Transform> modelPenjagaWarung;

    template <class V>
    void Visit(V& v) {
        HiredKeeper::Visit(v);
        v("warung", warung);
        v("animation", animation);
        v("modelPenjagaWarung", modelPenjagaWarung);
    }

    PenjagaWarungNpc() {
        // Constructor defaults in milliseconds; the scene sets the values the game plays with.
        durationDiDalamWc = {0.0f, 0.0f};
        durationTidurDiKursi = {500.0f, 540.0f};
        durationChangeToTidur = {500.0f, 540.0f};
        durationChangeToBab = {180.0f, 220.0f};
        OnContractUpdated.Add([this](int) { OnMarkerStateChanged.Invoke(); });
    }
    bool WantsMarker() const override { return !HasContract(); }

    bool isInsideWarung = false;
    griya::npc::NpcTimer ctsDelayAnimJualan, ctsDelayCheckPembeli;

    griya::npc::StateMachine<PenjagaWarungNpc> fsm;
    PenjagaWarungStateInsideWarung stateJagaWarung;
    PenjagaWarungStateJalan2 stateJalan2;
    PenjagaWarungStateBab stateBab;
    PenjagaWarungStateTidur stateTidur;
    PenjagaWarungStatePulangKampung statePulangKampung;
    const FsmBaseNpc* CurrentState() const { return fsm.currentState; }

    void OnEnable() override;
    void Start() override;
    void Update() override { fsm.Update(*this); }
    void FixedUpdate() override { fsm.FixedUpdate(*this); }
    void OnTriggerEnter(engine::Collider* other) override { fsm.Trigger(*this, other); }

    void TransitionToState(FsmBaseNpc& state) { fsm.TransitionToState(*this, state); }
    void ChangeStateToJagaWarung() { TransitionToState(stateJagaWarung); }
    virtual void ChangeStateToStateJalan2() { TransitionToState(stateJalan2); }
    void ChangeStateToStateBab() { TransitionToState(stateBab); }
    void ChangeStateToStatePulangKampung() { TransitionToState(statePulangKampung); }
    void ChangeStateToTidur();

    // Whether he is on stall duty (inside the stall or on his way in).
    virtual bool IsSelling() const { return fsm.currentState == &stateJagaWarung; }
    bool GetIsInsideWarung() const { return isInsideWarung; }
    // The stall line's front agent stands at the service point.
    bool IsAdaPembeli() const;
    void CheckAdaPembeli();
    void GoToWarung();
    // Stall entry: only the keeper's own stall takes him in.
    void MasukWarung(engine::Collider* other);
    void KeluarWarung();
    void DelayCheckPembeli();
    void DelayAnimasiJualan();

    std::string InteractLabel() const override { return "Penjaga Warung"; }
    void ToggleRobot(bool robot) override;

    // ---- the staff base ----
    bool IsSleeping() const override { return fsm.currentState == &stateTidur; }
    bool IsOnToiletVisit() const override { return fsm.currentState == &stateBab; }
    bool IsGoingHome() const override { return fsm.currentState == &statePulangKampung; }
    void SwitchToStroll() override { TransitionToState(stateJalan2); }
    void SwitchToGoingHome() override { ChangeStateToStatePulangKampung(); }
    void SwitchToToilet() override { ChangeStateToStateBab(); }
    void SwitchToSleep() override { ChangeStateToTidur(); }
    void AfterHire() override { ChangeStateToJagaWarung(); }
    KeeperAnimation* Animation() const override { return animation.get(); }
    engine::Transform* BodyModel() const override { return modelPenjagaWarung.get(); }
};
