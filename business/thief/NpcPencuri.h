#pragma once
// A thief: walks in from its spawn point to the kost entrance, then to a random room point,
// takes a random sum from the money wallet there, runs to the kost exit and then between
// random flee points, a new one every 7 s, for as long as it lives. Each thrown rock costs it
// one health point; at 0 (tested each frame, in any state) it gives the whole sum back, shows
// the run-away icon, runs to its retreat point and switches itself off. Nothing is saved.
//
// A move ordered while the agent is off the navmesh is remembered and ordered once more as soon
// as the agent is back on it, so the arrival wait that follows can end.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Math.h"
#include "engine/base/Task.h"
#include "tenants/fsm/FsmState.h"
#include "tenants/fsm/NpcTimer.h"
#include "world/probe/IRockTarget.h"

namespace engine {
class NavMeshAgent;
class Transform;
class GameObject;
}  // namespace engine
class NpcPencuri;
class NpcPencuriAnimation;
class PencuriManager;

// A designer range of whole numbers: min included, max excluded.
struct RangeInt32 {
    int32_t min = 0;
    int32_t max = 0;
    template <class V>
    void Visit(V& v) {
        v("min", min);
        v("max", max);
    }
};

using FsmBaseNpcPencuri = griya::npc::FsmState<NpcPencuri>;
// The same state base for another character built like the thief (its own host type).
template <class Host>
using FsmBaseNpcPencuriOf = griya::npc::FsmStateDefaults<Host>;

// Every thief state logs its entry and keeps the walk blend up to date; all but the beaten
// state switch to it once health is gone.
class PencuriStateBase : public griya::npc::FsmStateDefaults<NpcPencuri> {
public:
    void EnterState(NpcPencuri& npc) override;
    void UpdateState(NpcPencuri& npc) override;

protected:
    virtual const char* Name() const = 0;
    virtual void Begin(NpcPencuri& npc) = 0;
    virtual bool Beatable() const { return true; }
};

class PencuriStateDatangMencuri : public PencuriStateBase {
public:
    void ExitState(NpcPencuri& npc) override;

protected:
    const char* Name() const override { return "PencuriStateDatangMencuri"; }
    void Begin(NpcPencuri& npc) override;
};

class PencuriStateMemilihKost : public PencuriStateBase {
public:
    void ExitState(NpcPencuri& npc) override;

protected:
    const char* Name() const override { return "PencuriStateMemilihKost"; }
    void Begin(NpcPencuri& npc) override;
};

class PencuriStateKaburDariKost : public PencuriStateBase {
public:
    void ExitState(NpcPencuri& npc) override;

protected:
    const char* Name() const override { return "PencuriStateKaburDariKost"; }
    void Begin(NpcPencuri& npc) override;
};

class PencuriStateKaburLariKeliling : public PencuriStateBase {
public:
    void ExitState(NpcPencuri& npc) override;

protected:
    const char* Name() const override { return "PencuriStateKaburLariKeliling"; }
    void Begin(NpcPencuri& npc) override;
};

class PencuriStateKalahMencuri : public PencuriStateBase {
public:
    void ExitState(NpcPencuri& npc) override;

protected:
    const char* Name() const override { return "PencuriStateKalahMencuri"; }
    void Begin(NpcPencuri& npc) override;
    bool Beatable() const override { return false; }
};

class NpcPencuri : public engine::Behaviour, public IRockTarget {
public:
    static constexpr int kFleePointMs = 7000;

    // ---- designer fields ----
    bool isDebugActive = false;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Transform> posisiSpawnPointPencuri;
    engine::Ref<engine::Transform> posisiMasukPencuri;
    engine::Ref<engine::Transform> posisiKeluarPencuri;
    engine::Ref<engine::Transform> posisiKaburKalah;
    std::vector<engine::Ref<engine::Transform>> listPosisiKamarKost;
    std::vector<engine::Ref<engine::Transform>> listPosisiKaburKeliling;
    engine::Ref<NpcPencuriAnimation> animation;
    RangeInt32 jumlahUangCurian{100000, 150000};
    int32_t health = 5;
    engine::Ref<engine::GameObject> iconUang;
    engine::Ref<engine::GameObject> iconKabur;

    template <class V>
    void Visit(V& v) {
        v("isDebugActive", isDebugActive);
        v("agent", agent);
        v("posisiSpawnPointPencuri", posisiSpawnPointPencuri);
        v("posisiMasukPencuri", posisiMasukPencuri);
        v("posisiKeluarPencuri", posisiKeluarPencuri);
        v("posisiKaburKalah", posisiKaburKalah);
        v("listPosisiKamarKost", listPosisiKamarKost);
        v("listPosisiKaburKeliling", listPosisiKaburKeliling);
        v("animation", animation);
        v("jumlahUangCurian", jumlahUangCurian);
        v("health", health);
        v("iconUang", iconUang);
        v("iconKabur", iconKabur);
    }

    // ---- run-time fields ----
    std::string nameState = "Null";
    bool isAgentMove = false;
    int32_t currentJumlahUangCurian = 0;
    engine::Ref<PencuriManager> pencuriManager;
    griya::npc::NpcTimer ctsDelayDatangMencuri, ctsMemilihKost, ctsKaburDariKost, ctsKaburKelilingLari,
        ctsLariKalahMencuri;

    // ---- states ----
    PencuriStateDatangMencuri stateDatangMencuri;
    PencuriStateMemilihKost stateMemilihKost;
    PencuriStateKaburDariKost stateKaburDariKost;
    PencuriStateKaburLariKeliling stateKaburLariKeliling;
    PencuriStateKalahMencuri stateKalahMencuri;
    griya::npc::StateMachine<NpcPencuri> fsm;

    FsmBaseNpcPencuri* CurrentState() const { return fsm.currentState; }
    void TransitionToState(FsmBaseNpcPencuri& state) { fsm.TransitionToState(*this, state); }
    void ChangeStateToDatangMencuri() { TransitionToState(stateDatangMencuri); }
    void ChangeStateToMemilihKost() { TransitionToState(stateMemilihKost); }
    void ChangeStateToKaburDariKost() { TransitionToState(stateKaburDariKost); }
    void ChangeStateToKaburLariKeliling() { TransitionToState(stateKaburLariKeliling); }
    void ChangeStateToKalahMencuri() { TransitionToState(stateKalahMencuri); }

    // ---- frame hooks ----
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // ---- rocks and health ----
    void OnRockHit() override { DecreaseHealth(); }
    void DecreaseHealth() { --health; }
    void HealthEmpty() {
        if (health <= 0) ChangeStateToKalahMencuri();
    }

    // ---- movement ----
    bool HasReachedDestination();
    bool SetNpcDestionation(engine::Transform* target);
    void SetLocomotionAnimationSpeed();
    engine::Transform* MemilihTargetKamarKost() const;
    engine::Transform* MemilihPosisiKaburKeliling() const;
    void StartPosisiMencuri();

    // ---- money ----
    void CuriUangKost();
    void BalikinBarangCurian();

    // ---- timers ----
    void DelayDatangMencuri();
    void DelayMemilihKost();
    void DelayKaburDariKost();
    void DelayKelilingLari2();
    void DelayLariKalahMencuri();

    void Log(const std::string& line) const;

private:
    // A move refused off the navmesh, ordered again once the agent is back on it.
    engine::Ref<engine::Transform> refusedMove_;
    void RetryRefusedMove();
    // Orders a move and waits for the arrival; false when cancelled.
    engine::Task<bool> GoTo(engine::Transform* target, engine::CancellationToken token);
};
