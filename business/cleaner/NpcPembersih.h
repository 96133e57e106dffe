#pragma once
// The cleaner: keeps one plot group clean. While its group's work list is empty it walks its
// patrol points in order; while pieces lie in the list it walks to the nearest, cleans it as
// the player does and rests before the next. A sleep timer sends it to its chair now and then;
// the toilet and going home come only from scene events. No contract, no save.
//
// Timers: each has one field, and starting one cancels the run it replaces, so a timer never
// has two runs pending. The sleep timer runs while the cleaner is enabled (enabling starts it,
// disabling cancels it and any toilet visit) and going home cancels it.
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Math.h"
#include "tenants/fsm/FsmState.h"
#include "tenants/fsm/NpcTimer.h"

namespace engine {
class NavMeshAgent;
class Transform;
class GameObject;
}  // namespace engine
class InteractableRubbish;
class SampahListVar;
class TenantNgantriManager;
class NpcPembersihAnimation;
class NpcPembersih;

// Every cleaner state plays "Locomotion 1" on entry and keeps the walk blend up to date.
class PembersihStateBase : public griya::npc::FsmStateDefaults<NpcPembersih> {
public:
    void EnterState(NpcPembersih& npc) override;
    void UpdateState(NpcPembersih& npc) override;

protected:
    virtual const char* Name() const = 0;
    virtual void Begin(NpcPembersih& npc) = 0;
};

class PembersihStatePatroliIdle : public PembersihStateBase {
public:
    void ExitState(NpcPembersih& npc) override;

protected:
    const char* Name() const override { return "PembersihStatePatroliIdle"; }
    void Begin(NpcPembersih& npc) override;
};

class PembersihStatePatroliBersih2 : public PembersihStateBase {
public:
    void ExitState(NpcPembersih& npc) override;

protected:
    const char* Name() const override { return "PembersihStatePatroliBersih2"; }
    void Begin(NpcPembersih& npc) override;
};

class PembersihStateKeWc : public PembersihStateBase {
public:
    void ExitState(NpcPembersih& npc) override;

protected:
    const char* Name() const override { return "PembersihStateKeWc"; }
    void Begin(NpcPembersih& npc) override;
};

class PembersihStateTidur : public PembersihStateBase {
public:
    void ExitState(NpcPembersih& npc) override;

protected:
    const char* Name() const override { return "PembersihStateTidur"; }
    void Begin(NpcPembersih& npc) override;
};

class PembersihStatePulangKampung : public PembersihStateBase {
public:
    void ExitState(NpcPembersih& npc) override;

protected:
    const char* Name() const override { return "PembersihStatePulangKampung"; }
    void Begin(NpcPembersih& npc) override;
};

class NpcPembersih : public engine::Behaviour {
public:
    // The state base of the cleaner's states.
    using FsmBaseNpc = griya::npc::FsmState<NpcPembersih>;

    // ---- designer fields ----
    bool isDebugActive = false;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<SampahListVar> sampahList;
    engine::Vec2 durationDiDalamWc{0.0f, 0.0f};
    engine::Vec2 durationChangeToBab{30000.0f, 60000.0f};
    engine::Vec2 durationTidurDiKursi{40000.0f, 60000.0f};
    engine::Vec2 durationChangeToTidur{90000.0f, 120000.0f};
    engine::Ref<NpcPembersihAnimation> animation;
    engine::Ref<TenantNgantriManager> wcNgantriManager;
    std::vector<engine::Ref<engine::Transform>> pointMondarMandir;
    float waitMondarMandir = 1.0f;
    engine::Ref<engine::Transform> keluarDaerah;
    float durasiBersihinSampah = 7.0f;
    float minimumDistance = 3.0f;
    engine::Ref<engine::Transform> modelNpcPembersih;
    engine::Ref<engine::Transform> posisiKursi;
    engine::Ref<engine::Transform> posisiDudukDiKursi;
    engine::Ref<engine::Transform> posisiAsliModel;
    engine::Ref<engine::GameObject> SleepFX;

    template <class V>
    void Visit(V& v) {
        v("isDebugActive", isDebugActive);
        v("agent", agent);
        v("sampahList", sampahList);
        v("durationDiDalamWc", durationDiDalamWc);
        v("durationChangeToBab", durationChangeToBab);
        v("durationTidurDiKursi", durationTidurDiKursi);
        v("durationChangeToTidur", durationChangeToTidur);
        v("animation", animation);
        v("wcNgantriManager", wcNgantriManager);
        v("pointMondarMandir", pointMondarMandir);
        v("waitMondarMandir", waitMondarMandir);
        v("keluarDaerah", keluarDaerah);
        v("durasiBersihinSampah", durasiBersihinSampah);
        v("minimumDistance", minimumDistance);
        v("modelNpcPembersih", modelNpcPembersih);
        v("posisiKursi", posisiKursi);
        v("posisiDudukDiKursi", posisiDudukDiKursi);
        v("posisiAsliModel", posisiAsliModel);
        v("SleepFX", SleepFX);
    }

    // ---- run-time fields ----
    std::string nameState = "Null";
    bool isAgentMove = false;
    engine::Ref<InteractableRubbish> currentSampah;
    float remaininTimeDiDalamWc = 0.0f;
    int32_t currentPointIndex = 0;
    float currentDistanceSampah = 0.0f;
    float nearestDistance = 0.0f;
    griya::npc::NpcTimer ctsDelayPatrolIdle, ctsNyariSampah, ctsPatroliBersihin, ctsTidakAdaSampah, ctsDelayBab,
        ctsExitArea, ctsTidur, ctsChangeToSleep;

    // ---- states ----
    PembersihStatePatroliIdle statePatroliIdle;
    PembersihStatePatroliBersih2 statePatroliBersih2;
    PembersihStateKeWc stateKeWc;
    PembersihStateTidur stateTidur;
    PembersihStatePulangKampung statePulangKampung;
    griya::npc::StateMachine<NpcPembersih> fsm;

    FsmBaseNpc* CurrentState() const { return fsm.currentState; }
    void TransitionToState(FsmBaseNpc& state) { fsm.TransitionToState(*this, state); }

    // ---- switches (for scene events; the toilet and going home come only from here) ----
    void ChangeStateToPatroliIdle() { TransitionToState(statePatroliIdle); }
    void ChangeStateToPatroliBersih2() { TransitionToState(statePatroliBersih2); }
    void ChangeStateToKeWc() { TransitionToState(stateKeWc); }
    void ChangeStateToTidur() { TransitionToState(stateTidur); }
    void ChangeStateToPulangKampung() { TransitionToState(statePulangKampung); }

    // ---- frame hooks ----
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnDisable() override;

    // ---- movement ----
    bool HasReachedDestination();
    bool SetNpcDestionation(engine::Transform* target);
    void SetLocomotionAnimationSpeed();
    // The current piece is within minimumDistance (boundary included); false when it is gone.
    bool HasReachedDistanceSampah();
    bool CheckNpcInsideWc() const;

    // ---- rubbish ----
    // The nearest existing piece of the work list becomes currentSampah; ties keep the
    // earlier piece; with none, currentSampah stays as it was.
    void GetSampahTerdekat();
    bool IsAdaSampah() const;
    void MembersihkanKotoran();
    void GetSampahFromList();

    // ---- seat ----
    void SesuaikanPosisiDuduk();
    void ResetPosisiModel();

    // ---- timers ----
    void PatrolToNextPoint();
    void DelayNyariSampah();
    void DelayPatroliBersihinSampah();
    void DelayTidakAdaSampahLagi();
    void DelayNpcBabDiWc();
    void DelayNpcSleepInChair();
    void DelayNpcExitArea();
    void DelayChangeToSleep();

    void Log(const std::string& line) const;
    void LeaveToiletLine();

private:
    bool started_ = false;
};
