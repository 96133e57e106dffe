/*
 * Drives a counter keeper through one current state at a time: stroll, counter duty, toilet,
 * sleep, going home or chase. A queue that has lined up draws him from the stroll to the booth; an
 * empty one sends him back to strolling, or home without a contract. Timers started on entering a
 * state are cancelled when it is left, so that a late one cannot move him in the next state.
 * Toilet and sleep give way to each other by restarting their own timer.
 */
#include "business/keeper/SatpamNpc.h"

#include "engine/base/GameObject.h"
#include "engine/base/Random.h"
#include "engine/base/Task.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "tenants/counter/Loket.h"
#include "tenants/queue/TenantNgantriManager.h"

GRIYA_COMPONENT(SatpamNpc);
GRIYA_COMPONENT(SatpamAnimation);

using engine::CancellationToken;
using engine::Task;

// ---------------------------------------------------------------- switches

void SatpamNpc::ChangeStateToJagaLoket() {
    if (IsResting) TransitionToState(stateJalanIdle);
    else TransitionToState(stateJagaLoket);
}

void SatpamNpc::ChangeStateToStateKeWc() {
    // A sleeper is not woken for the toilet: the timer that just ran out starts over, and the
    // visit is tried again when it next ends.
    if (IsSleeping()) DelayChangeToBab();
    else TransitionToState(stateKeWc);
}

void SatpamNpc::ChangeStateToTidur() {
    if (IsOnToiletVisit()) DelayChangeToSleep();
    else TransitionToState(stateTidur);
}

// ---------------------------------------------------------------- helpers

void SatpamNpc::GoToLoket() {
    if (loket) SetNpcDestionation(loket->transform().position());
}

void SatpamNpc::KeluarLoket() {
    if (loket && loket->pintuLoketSatpamPosition) transform().SetPosition(loket->pintuLoketSatpamPosition->position());
}

void SatpamNpc::DetectLoketCollider(engine::Collider* other) {
    if (!other || !loket) return;
    Loket* entered = other->gameObject().GetComponentInParent<Loket>();
    // Another counter's booth on the way is not this keeper's seat.
    if (entered != loket.get()) return;
    // He is seated by setting his pose, so the agent goes off first; leaving duty turns it on
    // again.
    if (agent) agent->SetEnabled(false);
    if (loket->insideLoketSatpamPosition)
        transform().SetPositionAndRotation(loket->insideLoketSatpamPosition->position(),
                                           loket->insideLoketSatpamPosition->rotation());
    // Set only on reaching the booth, whereas isSatpamInLoket is already true during the walk
    // there.
    loket->isAutoAcceptTenant = true;
    if (animation) animation->AnimationBicaraDenganCalonTenant();
}

void SatpamNpc::DetectPencuri() {
    if (!isAdaPencuri) return;
    if (loket && loket->isSatpamInLoket) KeluarLoket();
    ChangeStateToStateNgejarPencuri();
}

void SatpamNpc::KejarMaling() {
    if (npcPencuri) SetNpcDestionation(npcPencuri->transform().position());
}

void SatpamNpc::DelaySatpamMinimumTimeJalan2() {
    // The keeper is a parameter, not a capture: the coroutine frame keeps its own copy of
    // parameters, while captures would die with this temporary lambda.
    [](SatpamNpc* k, CancellationToken token) -> Task<bool> {
        const float ms = static_cast<float>(engine::Random::Range(5000, 10000));
        auto run = griya::npc::Countdown(ms, &k->remainingTimeMinimumIdleJalan2, token);
        if (!co_await run) co_return false;
        // The minimum stroll comes first, then the queue: with a draw of 7000 ms, tenants lined up
        // after 2 seconds still wait the other 5.
        co_await engine::WaitUntil(
            [k] {
                TenantNgantriManager* line = k->loket ? k->loket->ngantriManager.get() : nullptr;
                return line && line->JumlahAntrian() > 0 && line->isAntrianSudahDiPosisiAntri;
            },
            token);
        // Must stay the last step, as leaving the stroll cancels this very timer.
        k->ChangeStateToJagaLoket();
        co_return true;
    }(this, ctsDelayJalan2.Restart(destroyCancellationToken()))
        .Forget();
}

// ---------------------------------------------------------------- states

void SatpamStateJalanIdle::EnterState(SatpamNpc& npc) {
    npc.LogEnterState("SatpamStateJalanIdle");
    if (npc.agent) npc.agent->SetEnabled(true);
    // Set before the patrol starts, because PatrolAllowed reads it to decide whether the loop goes
    // on.
    npc.isMondarMandir = true;
    npc.DelaySatpamMinimumTimeJalan2();
    npc.PatrolToNextPoint();
}
void SatpamStateJalanIdle::UpdateState(SatpamNpc& npc) {
    npc.SetLocomotionAnimationSpeed();
    npc.DetectPencuri();
}
void SatpamStateJalanIdle::ExitState(SatpamNpc& npc) {
    npc.isMondarMandir = false;
    npc.ctsDelayJalan2.Cancel();
    npc.StopPatrolLoop();
}

void SatpamStateJagaLoket::EnterState(SatpamNpc& npc) {
    npc.LogEnterState("SatpamStateJagaLoket");
    if (npc.agent) npc.agent->SetEnabled(true);
    npc.GoToLoket();
    if (npc.loket) npc.loket->isSatpamInLoket = true;
}
void SatpamStateJagaLoket::UpdateState(SatpamNpc& npc) {
    npc.SetLocomotionAnimationSpeed();
    npc.DetectPencuri();
    // DetectPencuri may have switched to the chase; going on would let an empty queue pull him out
    // of it at once.
    if (npc.CurrentState() != this) return;
    if (npc.loket && npc.loket->GetAntrianKosong()) {
        if (npc.HasContract()) npc.ChangeStateToStateJalanIdle();
        else npc.ChangeStateToPulangKampung();
    }
}
void SatpamStateJagaLoket::OnTriggerState(SatpamNpc& npc, engine::Collider* other) { npc.DetectLoketCollider(other); }
void SatpamStateJagaLoket::ExitState(SatpamNpc& npc) {
    if (npc.loket) {
        npc.loket->isAutoAcceptTenant = false;
        npc.loket->isSatpamInLoket = false;
    }
    if (npc.animation) npc.animation->AnimationEmptyLayer1();
    if (npc.agent) npc.agent->SetEnabled(true);
    npc.KeluarLoket();
}

void SatpamStateKeWc::EnterState(SatpamNpc& npc) {
    npc.LogEnterState("SatpamStateKeWc");
    if (npc.agent) npc.agent->SetEnabled(true);
    npc.DelayNpcBabDiWc();
}
void SatpamStateKeWc::UpdateState(SatpamNpc& npc) { npc.SetLocomotionAnimationSpeed(); }
void SatpamStateKeWc::ExitState(SatpamNpc& npc) {
    if (npc.animation) npc.animation->AnimationEmptyLayer1();
    if (npc.agent) npc.agent->SetEnabled(true);
    npc.LeaveToiletLine();
}

void SatpamStateTidur::EnterState(SatpamNpc& npc) {
    npc.LogEnterState("SatpamStateTidur");
    npc.DelayNpcSleepInChair();
}
void SatpamStateTidur::UpdateState(SatpamNpc& npc) { npc.SetLocomotionAnimationSpeed(); }
void SatpamStateTidur::ExitState(SatpamNpc& npc) {
    if (npc.animation) npc.animation->AnimationEmptyLayer1();
    // Waking by rocks can end the sleep early, so the run is stopped here and the body model put
    // back from the seat.
    npc.ctsTidur.Cancel();
    npc.ResetPosisiModel();
    if (npc.SleepFX) npc.SleepFX->SetActive(false);
}

void SatpamStatePulangKampung::EnterState(SatpamNpc& npc) {
    npc.LogEnterState("SatpamStatePulangKampung");
    npc.DelayNpcExitArea();
}
void SatpamStatePulangKampung::UpdateState(SatpamNpc& npc) { npc.SetLocomotionAnimationSpeed(); }
// This state covers both the walk and the wait at the exit, so a hire can arrive midway and must
// stop the walk.
void SatpamStatePulangKampung::ExitState(SatpamNpc& npc) { npc.ctsExitArea.Cancel(); }

void SatpamStateNgejarPencuri::EnterState(SatpamNpc& npc) { npc.LogEnterState("SatpamStateNgejarPencuri"); }
void SatpamStateNgejarPencuri::UpdateState(SatpamNpc& npc) {
    npc.SetLocomotionAnimationSpeed();
    npc.KejarMaling();
}
