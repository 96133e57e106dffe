/*
 * Runs the cleaner as a state machine in which coroutine timers do the waiting. The engine hooks
 * forward to the machine; entering a state starts its timers through Begin, and a timer that has
 * seen its condition met or its time run out asks for the next state. Leaving a state cancels the
 * timers it started, so an old one cannot steer the agent under the new state. The timers share
 * the agent, currentSampah and currentPointIndex, and each is also tied to the component's destroy
 * token, because it works through a plain pointer to the cleaner.
 */
#include "business/cleaner/NpcPembersih.h"

#include <cmath>
#include <limits>

#include "business/cleaner/NpcPembersihAnimation.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "site/rubbish/InteractableRubbish.h"
#include "site/rubbish/RubbishWorkLists.h"
#include "state/npc/NPC.h"
#include "tenants/queue/TenantNgantriManager.h"

GRIYA_COMPONENT(NpcPembersih);

using engine::CancellationToken;
using engine::Task;
using griya::npc::DrawMilliseconds;

// ---------------------------------------------------------------------------------------------
// lifecycle

void NpcPembersih::Awake() {
    // A reference set by the designer wins; the lookup on the same object only fills an empty one.
    if (!agent) agent = GetComponent<engine::NavMeshAgent>();
    if (!animation) animation = GetComponent<NpcPembersihAnimation>();
}

// On the first enabling before Start, started_ is still false and the state is left alone, since
// Start makes the first transition.
void NpcPembersih::OnEnable() {
    // Back from home (or from being switched off mid-visit): work again from patrolling.
    if (started_) ChangeStateToPatroliIdle();
    // Comes after the state change, because going home cancelled this timer and nothing else would
    // bring it back for a cleaner that returns.
    DelayChangeToSleep();
}

void NpcPembersih::Start() {
    started_ = true;
    ChangeStateToPatroliIdle();
}

void NpcPembersih::OnDisable() {
    // Switched off: no timer acts on a cleaner that is not there; enabling starts afresh.
    ctsChangeToSleep.Cancel();
    ctsDelayBab.Cancel();
    ctsDelayPatrolIdle.Cancel();
    ctsNyariSampah.Cancel();
    ctsPatroliBersihin.Cancel();
    ctsTidakAdaSampah.Cancel();
    ctsTidur.Cancel();
    ctsExitArea.Cancel();
    // A cleaner that kept its place in the line would hold up those behind it, who wait to reach
    // index 0.
    LeaveToiletLine();
}

void NpcPembersih::Update() { fsm.Update(*this); }
void NpcPembersih::FixedUpdate() { fsm.FixedUpdate(*this); }
void NpcPembersih::OnTriggerEnter(engine::Collider* other) { fsm.Trigger(*this, other); }

void NpcPembersih::Log(const std::string& line) const {
    if (isDebugActive) engine::Log::Info(line);
}

// ---------------------------------------------------------------------------------------------
// movement

bool NpcPembersih::HasReachedDestination() {
    const NPC::Arrival a = NPC::Arrive(NavNpcAgent(agent.get()), isAgentMove);
    // Relies on the enum's order: OnTheWay and the values after it get a log line, the ones before
    // it stay silent.
    if (a >= NPC::Arrival::OnTheWay) Log(NPC::ArrivalLine(a));
    return a == NPC::Arrival::Arrived;
}

// True only when the walk was accepted and the cleaner is already there. The timers ignore the
// result and wait on HasReachedDestination instead. A null target orders no walk.
bool NpcPembersih::SetNpcDestionation(engine::Transform* target) {
    NavNpcAgent a(agent.get());
    return target && NPC::Walk(a, target->position(), isAgentMove, {.agentMustBeOn = false}) && HasReachedDestination();
}

void NpcPembersih::SetLocomotionAnimationSpeed() { NPC::UpdateLocomotionBlend(agent.get(), animation.get()); }

// Measures a straight line, height included, and not the length of the path. currentDistanceSampah
// keeps its last value when the piece is gone.
bool NpcPembersih::HasReachedDistanceSampah() {
    InteractableRubbish* piece = currentSampah.get();
    if (!piece) return false;
    currentDistanceSampah = glm::distance(transform().position(), piece->transform().position());
    return currentDistanceSampah <= minimumDistance;
}

// Being first in the line counts as being inside. Without a manager or an agent the answer is
// false.
bool NpcPembersih::CheckNpcInsideWc() const {
    return wcNgantriManager && agent && wcNgantriManager->GetAgentOrderIndex(agent.get()) == 0;
}

// The membership test lets the timer, the state's exit and OnDisable all call this for the same
// visit; later calls find nothing to remove.
void NpcPembersih::LeaveToiletLine() {
    if (wcNgantriManager && agent && wcNgantriManager->IsCointainTenant(agent.get()))
        wcNgantriManager->RemoveAgentInList(agent.get());
}

// ---------------------------------------------------------------------------------------------
// rubbish

void NpcPembersih::GetSampahTerdekat() {
    // Starts at infinity so the first existing piece is taken. With distances 5, 3 and 3 the
    // second piece is kept, since an equal distance does not replace it.
    nearestDistance = std::numeric_limits<float>::infinity();
    if (!sampahList) return;
    const engine::Vec3 here = transform().position();
    for (const auto& piece : sampahList->Items) {
        if (!piece) continue;
        const float d = glm::distance(here, piece->transform().position());
        if (d < nearestDistance) {
            currentSampah = piece;
            nearestDistance = d;
        }
    }
}

// A missing list reads as an empty one, so such a cleaner goes on patrolling.
bool NpcPembersih::IsAdaSampah() const { return sampahList && sampahList->Count() > 0; }

void NpcPembersih::MembersihkanKotoran() {
    if (InteractableRubbish* piece = currentSampah.get()) piece->Interact();
}

void NpcPembersih::GetSampahFromList() {
    // Checked first because an empty list has no index to draw.
    if (!IsAdaSampah()) return;
    currentSampah = sampahList->Items[static_cast<size_t>(engine::Random::Range(0, sampahList->Count()))];
}

// ---------------------------------------------------------------------------------------------
// seat

void NpcPembersih::SesuaikanPosisiDuduk() {
    // Moves the model alone, not the cleaner's own transform, so the agent stays where it stopped.
    // ResetPosisiModel undoes this when the sleep state is left.
    if (!modelNpcPembersih || !posisiDudukDiKursi) return;
    modelNpcPembersih->SetPosition(posisiDudukDiKursi->position());
    modelNpcPembersih->SetRotation(posisiDudukDiKursi->rotation());
}

void NpcPembersih::ResetPosisiModel() {
    if (!modelNpcPembersih || !posisiAsliModel) return;
    modelNpcPembersih->SetPosition(posisiAsliModel->position());
    modelNpcPembersih->SetRotation(posisiAsliModel->rotation());
}

// ---------------------------------------------------------------------------------------------
// timers

void NpcPembersih::PatrolToNextPoint() {
    // The cleaner and token are passed as parameters, not captured: a coroutine copies its
    // parameters into its frame, while captures would stay in the temporary lambda and dangle
    // after the first wait. The other timers here follow the same form.
    [](NpcPembersih* c, CancellationToken token) -> Task<bool> {
        for (;;) {
            // No points: nothing to walk to, the cleaner stands still.
            if (c->pointMondarMandir.empty()) co_return false;
            const int n = static_cast<int>(c->pointMondarMandir.size());
            // The index outlives a run, so patrolling resumes at the point it was heading for. The
            // check brings a value outside the list back to 0.
            if (c->currentPointIndex < 0 || c->currentPointIndex >= n) c->currentPointIndex = 0;
            c->isAgentMove = true;
            c->SetNpcDestionation(c->pointMondarMandir[static_cast<size_t>(c->currentPointIndex)].get());
            co_await engine::WaitUntil([c] { return c->HasReachedDestination(); }, token);
            co_await engine::Delay(static_cast<int>(c->waitMondarMandir * 1000.0f), token);
            // Wraps at the end: with 3 points, index 2 gives 3 % 3 = 0. A run cancelled earlier
            // never gets here, so its point is visited again next time.
            c->currentPointIndex = (c->currentPointIndex + 1) % n;
        }
    }(this, ctsDelayPatrolIdle.Restart(destroyCancellationToken()))
        .Forget();
}

void NpcPembersih::DelayNyariSampah() {
    [](NpcPembersih* c, CancellationToken token) -> Task<bool> {
        co_await engine::WaitUntil([c] { return c->IsAdaSampah(); }, token);
        // The switch leaves the patrol state, which cancels this very timer, so no further wait
        // may follow it. The other timers that end in a switch keep to this too.
        c->ChangeStateToPatroliBersih2();
        co_return true;
    }(this, ctsNyariSampah.Restart(destroyCancellationToken()))
        .Forget();
}

void NpcPembersih::DelayPatroliBersihinSampah() {
    [](NpcPembersih* c, CancellationToken token) -> Task<bool> {
        for (;;) {
            // Chosen afresh each round, from where the last piece was cleaned. A piece still in
            // the list after the rest can be picked again.
            c->GetSampahTerdekat();
            if (c->animation) c->animation->AnimationEmptyLayer1();
            if (InteractableRubbish* piece = c->currentSampah.get()) {
                c->SetNpcDestionation(&piece->transform());
            } else if (!c->pointMondarMandir.empty()) {
                // Reached when the list counts entries but no existing piece could be chosen.
                c->SetNpcDestionation(c->pointMondarMandir.front().get());
            } else {
                co_return false;  // nowhere to go: stands still until the list empties
            }
            // A piece gone meanwhile keeps this wait open: the cleaner waits where it stopped.
            co_await engine::WaitUntil([c] { return c->HasReachedDistanceSampah(); }, token);
            c->MembersihkanKotoran();
            co_await engine::Delay(static_cast<int>(c->durasiBersihinSampah * 1000.0f), token);
        }
    }(this, ctsPatroliBersihin.Restart(destroyCancellationToken()))
        .Forget();
}

// Runs beside DelayPatroliBersihinSampah and ends it: once the list is empty, the switch cancels
// that timer even in the middle of its rest, so the cleaner need not sit out the full 7 seconds.
void NpcPembersih::DelayTidakAdaSampahLagi() {
    [](NpcPembersih* c, CancellationToken token) -> Task<bool> {
        co_await engine::WaitUntil([c] { return !c->IsAdaSampah(); }, token);
        c->ChangeStateToPatroliIdle();
        co_return true;
    }(this, ctsTidakAdaSampah.Restart(destroyCancellationToken()))
        .Forget();
}

void NpcPembersih::DelayNpcBabDiWc() {
    [](NpcPembersih* c, CancellationToken token) -> Task<bool> {
        c->isAgentMove = true;
        // Ends the timer but not the state; the sleep timer or a scene event still moves the
        // cleaner on.
        if (!c->wcNgantriManager) co_return false;
        c->wcNgantriManager->AddAgentToList(c->agent.get());
        c->wcNgantriManager->LineUpAgents();
        co_await engine::WaitUntil([c] { return c->CheckNpcInsideWc(); }, token);
        const int d = DrawMilliseconds(c->durationDiDalamWc);
        // Holds the whole drawn time; nothing here counts it down.
        c->remaininTimeDiDalamWc = static_cast<float>(d);
        co_await engine::Delay(d, token);
        // Frees the place before the switch. The state's exit repeats the call, which then does
        // nothing.
        c->LeaveToiletLine();
        if (c->agent) c->agent->speed = 3.0f;
        c->ChangeStateToPatroliIdle();
        co_return true;
    }(this, ctsDelayBab.Restart(destroyCancellationToken()))
        .Forget();
}

void NpcPembersih::DelayNpcSleepInChair() {
    [](NpcPembersih* c, CancellationToken token) -> Task<bool> {
        c->SetNpcDestionation(c->posisiKursi.get());
        co_await engine::WaitUntil([c] { return c->HasReachedDestination(); }, token);
        // Only after arrival, since the model would otherwise jump to the seat while the agent is
        // still walking.
        c->SesuaikanPosisiDuduk();
        if (c->animation) c->animation->AnimasiDudukIdle();
        if (c->SleepFX) c->SleepFX->SetActive(true);
        co_await engine::Delay(DrawMilliseconds(c->durationTidurDiKursi), token);
        c->ChangeStateToPatroliIdle();
        co_return true;
    }(this, ctsTidur.Restart(destroyCancellationToken()))
        .Forget();
}

void NpcPembersih::DelayNpcExitArea() {
    [](NpcPembersih* c, CancellationToken token) -> Task<bool> {
        c->SetNpcDestionation(c->keluarDaerah.get());
        co_await engine::WaitUntil([c] { return c->HasReachedDestination(); }, token);
        // Switching the object off runs OnDisable, which cancels this timer too, so it is the last
        // step.
        c->gameObject().SetActive(false);
        co_return true;
    }(this, ctsExitArea.Restart(destroyCancellationToken()))
        .Forget();
}

// The switch at the end asks nothing about the current state, so a nap also breaks off cleaning or
// a toilet visit. By default it comes 90 to 120 seconds after the start.
void NpcPembersih::DelayChangeToSleep() {
    [](NpcPembersih* c, CancellationToken token) -> Task<bool> {
        co_await engine::Delay(DrawMilliseconds(c->durationChangeToTidur), token);
        c->ChangeStateToTidur();
        co_return true;
    }(this, ctsChangeToSleep.Restart(destroyCancellationToken()))
        .Forget();
}

// ---------------------------------------------------------------------------------------------
// states

void PembersihStateBase::EnterState(NpcPembersih& npc) {
    // The shared part comes first and Begin last, so timers start with the name and walk animation
    // already set.
    npc.nameState = Name();
    npc.Log(std::string("EnterState ") + Name());
    if (npc.animation) npc.animation->AnimationLocomotion1();
    Begin(npc);
}

void PembersihStateBase::UpdateState(NpcPembersih& npc) { npc.SetLocomotionAnimationSpeed(); }

// The two timers run side by side: one walks the points endlessly, the other watches for rubbish
// and is the one that ends the state.
void PembersihStatePatroliIdle::Begin(NpcPembersih& npc) {
    npc.PatrolToNextPoint();
    npc.DelayNyariSampah();
}
void PembersihStatePatroliIdle::ExitState(NpcPembersih& npc) {
    npc.ctsDelayPatrolIdle.Cancel();
    npc.ctsNyariSampah.Cancel();
}

void PembersihStatePatroliBersih2::Begin(NpcPembersih& npc) {
    npc.DelayPatroliBersihinSampah();
    npc.DelayTidakAdaSampahLagi();
}
void PembersihStatePatroliBersih2::ExitState(NpcPembersih& npc) {
    npc.ctsPatroliBersihin.Cancel();
    npc.ctsTidakAdaSampah.Cancel();
}

void PembersihStateKeWc::Begin(NpcPembersih& npc) { npc.DelayNpcBabDiWc(); }
void PembersihStateKeWc::ExitState(NpcPembersih& npc) {
    npc.ctsDelayBab.Cancel();
    // Needed when the visit is broken off while queueing or inside, where the timer never reaches
    // its own call.
    npc.LeaveToiletLine();
}

void PembersihStateTidur::Begin(NpcPembersih& npc) { npc.DelayNpcSleepInChair(); }
void PembersihStateTidur::ExitState(NpcPembersih& npc) {
    npc.ctsTidur.Cancel();
    npc.ResetPosisiModel();
    if (npc.animation) npc.animation->AnimationEmptyLayer1();
    if (npc.SleepFX) npc.SleepFX->SetActive(false);
    // The next nap is counted from the end of this one. When the cleaner leaves the chair to go
    // home, the next state's Begin cancels this fresh timer, so exit must run before Begin.
    npc.DelayChangeToSleep();
}

void PembersihStatePulangKampung::Begin(NpcPembersih& npc) {
    npc.ctsChangeToSleep.Cancel();  // no nap on the way home or once gone
    npc.DelayNpcExitArea();
}
void PembersihStatePulangKampung::ExitState(NpcPembersih& npc) { npc.ctsExitArea.Cancel(); }
