/*
 * Moves a hired stall keeper between patrol, serving, toilet, sleep and the way home, depending on
 * the queue at his stall and on his contract. Patrol starts a timer that waits for customers.
 * Serving begins with a walk to the stall, where the trigger contact puts him inside and turns on
 * the stall's automatic cooking and serving; leaving that state turns both off again. The stall's
 * flags carry his presence to the rest of the game.
 */
#include "business/warung/PenjagaWarung.h"

#include "business/warung/Warung.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Task.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "tenants/queue/TenantNgantriManager.h"
#include "world/clock/DayNightSystem.h"

GRIYA_COMPONENT(PenjagaWarungNpc);
GRIYA_COMPONENT(PenjagaWarungAnimation);

using engine::CancellationToken;
using engine::Task;

void PenjagaWarungNpc::OnEnable() {
    HiredKeeper::OnEnable();
    // Brings the shown body and Anim in line with the stored isRobot each time he is enabled.
    ToggleRobot(isRobot);
}

void PenjagaWarungNpc::Start() {
    if (!dayNightSystem) dayNightSystem = DayNightSystem::Main();
}

void PenjagaWarungNpc::ToggleRobot(bool robot) {
    HiredKeeper::ToggleRobot(robot);
    // Conversation animations play on the body on show.
    if (RobotCharacter) Anim = robot ? RobotCharacter : NormalCharacter;
}

void PenjagaWarungNpc::ChangeStateToTidur() {
    engine::Log::Info("Change State To Tidur");
    TransitionToState(stateTidur);
}

// A filled queue is not enough: isAntrianSudahDiPosisiAntri must be set too. A missing stall or
// queue manager counts as no customer.
bool PenjagaWarungNpc::IsAdaPembeli() const {
    TenantNgantriManager* line = warung ? warung->warungNgantriManager.get() : nullptr;
    return line && line->JumlahAntrian() > 0 && line->isAntrianSudahDiPosisiAntri;
}

void PenjagaWarungNpc::CheckAdaPembeli() {
    if (!IsAdaPembeli()) return;
    // Without a contract, waiting customers send him home instead of to work. The IsGoingHome test
    // keeps him from entering that state again while he is already on his way.
    if (HasContract()) TransitionToState(stateJagaWarung);
    else if (!IsGoingHome()) TransitionToState(statePulangKampung);
}

void PenjagaWarungNpc::GoToWarung() {
    // Only orders the walk; he gets inside later, when the trigger contact reaches MasukWarung.
    if (warung && agent && agent->enabled() && agent->isOnNavMesh()) SetNpcDestionation(warung->transform().position());
}

void PenjagaWarungNpc::MasukWarung(engine::Collider* other) {
    if (!other || !warung) return;
    // Passing another stall on the way does not put him inside it.
    if (other->gameObject().GetComponentInParent<Warung>() != warung.get()) return;
    // The agent goes off before he is placed, since a running agent steers the object itself and
    // could pull him back to the mesh.
    if (agent) agent->SetEnabled(false);
    if (warung->posisiDalamWarung)
        transform().SetPositionAndRotation(warung->posisiDalamWarung->position(), warung->posisiDalamWarung->rotation());
    // DelayAnimasiJualan waits for this flag before it plays anything.
    isInsideWarung = true;
    warung->isAutoCookFoodActive = true;
    warung->isAutoBeriMakanan = true;
    if (animation) animation->AnimasiIdleDalamWarung();
}

void PenjagaWarungNpc::KeluarWarung() {
    // He is placed at the exit point while the agent is still off; the agent then starts from
    // there, ready for the next walk.
    if (warung && warung->posisiKeluarWarung)
        transform().SetPositionAndRotation(warung->posisiKeluarWarung->position(), warung->posisiKeluarWarung->rotation());
    if (agent) agent->SetEnabled(true);
    isInsideWarung = false;
    if (warung) {
        warung->isAutoCookFoodActive = false;
        warung->isAutoBeriMakanan = false;
    }
    if (animation) animation->AnimationEmptyLayer1();
}

void PenjagaWarungNpc::DelayCheckPembeli() {
    [](PenjagaWarungNpc* k, CancellationToken token) -> Task<bool> {
        // Guarantees at least 5 s of patrol, even when customers are already waiting.
        co_await engine::Delay(5000, token);
        co_await engine::WaitUntil([k] { return k->IsAdaPembeli(); }, token);
        if (k->HasContract()) {
            // A resting keeper does not serve: entering stateJalan2 again starts another patrol
            // and a new wait, so the customers are looked at again 5 s later at the earliest.
            if (k->IsResting) k->TransitionToState(k->stateJalan2);
            else k->TransitionToState(k->stateJagaWarung);
        } else if (!k->IsGoingHome()) {
            k->TransitionToState(k->statePulangKampung);
        }
        co_return true;
    }(this, ctsDelayCheckPembeli.Restart(destroyCancellationToken()))
        .Forget();
}

void PenjagaWarungNpc::DelayAnimasiJualan() {
    [](PenjagaWarungNpc* k, CancellationToken token) -> Task<bool> {
        co_await engine::WaitUntil([k] { return k->isInsideWarung; }, token);
        // Each round takes 3 s: 2 s of selling if a customer is there, then 1 s idle. The loop
        // ends only by cancellation, when he leaves the serving state or is destroyed.
        for (;;) {
            if (k->IsAdaPembeli() && k->animation) k->animation->AnimasiJualMakanan();
            co_await engine::Delay(2000, token);
            if (k->animation) k->animation->AnimasiIdleDalamWarung();
            co_await engine::Delay(1000, token);
        }
    }(this, ctsDelayAnimJualan.Restart(destroyCancellationToken()))
        .Forget();
}

// ---------------------------------------------------------------- states

void PenjagaWarungStateJalan2::EnterState(PenjagaWarungNpc& npc) {
    npc.LogEnterState("PenjagaWarungStateJalan2");
    npc.PatrolToNextPoint();
    npc.DelayCheckPembeli();
}
void PenjagaWarungStateJalan2::UpdateState(PenjagaWarungNpc& npc) { npc.SetLocomotionAnimationSpeed(); }
void PenjagaWarungStateJalan2::ExitState(PenjagaWarungNpc& npc) {
    npc.StopPatrolLoop();
    // A check left running could switch states in the middle of whatever he does next.
    npc.ctsDelayCheckPembeli.Cancel();
}

void PenjagaWarungStateInsideWarung::EnterState(PenjagaWarungNpc& npc) {
    npc.LogEnterState("PenjagaWarungStateInsideWarung");
    // Set while he is still walking to the stall; the two automatic flags wait until he is inside.
    if (npc.warung) npc.warung->isAdaPenjagaWarung = true;
    npc.GoToWarung();
    npc.DelayAnimasiJualan();
}
void PenjagaWarungStateInsideWarung::UpdateState(PenjagaWarungNpc& npc) {
    npc.SetLocomotionAnimationSpeed();
    TenantNgantriManager* line = npc.warung ? npc.warung->warungNgantriManager.get() : nullptr;
    // Tests only the number in line, unlike IsAdaPembeli, so he stays while customers are still
    // moving into place. A missing stall or queue counts as empty.
    if (!line || line->JumlahAntrian() == 0) {
        if (npc.HasContract()) npc.ChangeStateToStateJalan2();
        else npc.ChangeStateToStatePulangKampung();
    }
}
void PenjagaWarungStateInsideWarung::OnTriggerState(PenjagaWarungNpc& npc, engine::Collider* other) {
    npc.MasukWarung(other);
}
void PenjagaWarungStateInsideWarung::ExitState(PenjagaWarungNpc& npc) {
    // Stopped first, so the loop cannot start another animation after KeluarWarung has cleared the
    // layer.
    npc.ctsDelayAnimJualan.Cancel();
    if (npc.warung) npc.warung->isAdaPenjagaWarung = false;
    npc.isInsideWarung = false;
    npc.KeluarWarung();
}

void PenjagaWarungStateBab::EnterState(PenjagaWarungNpc& npc) {
    npc.LogEnterState("PenjagaWarungStateBab");
    if (npc.animation) npc.animation->AnimationLocomotion1();
    npc.DelayNpcBabDiWc();
}
void PenjagaWarungStateBab::UpdateState(PenjagaWarungNpc& npc) { npc.SetLocomotionAnimationSpeed(); }
void PenjagaWarungStateBab::ExitState(PenjagaWarungNpc& npc) { npc.LeaveToiletLine(); }

void PenjagaWarungStateTidur::EnterState(PenjagaWarungNpc& npc) {
    npc.LogEnterState("PenjagaWarungStateTidur");
    // Set on each entry, so a value left from an earlier sleep does not carry over.
    npc.rockNeededToWakeUp = 3;
    npc.DelayNpcSleepInChair();
}
void PenjagaWarungStateTidur::UpdateState(PenjagaWarungNpc& npc) { npc.SetLocomotionAnimationSpeed(); }
void PenjagaWarungStateTidur::ExitState(PenjagaWarungNpc& npc) {
    // The timer ends before the pose is reset, so it cannot act on him afterwards. The cleanup is
    // the same however the sleep ended.
    npc.ctsTidur.Cancel();
    npc.ResetPosisiModel();
    if (npc.animation) npc.animation->AnimationEmptyLayer1();
    if (npc.SleepFX) npc.SleepFX->SetActive(false);
}

void PenjagaWarungStatePulangKampung::EnterState(PenjagaWarungNpc& npc) {
    npc.LogEnterState("PenjagaWarungStatePulangKampung");
    npc.DelayNpcExitArea();
}
void PenjagaWarungStatePulangKampung::UpdateState(PenjagaWarungNpc& npc) { npc.SetLocomotionAnimationSpeed(); }
