/*
 * Runs a thief as a chain of states, where entering a state starts one coroutine that orders a
 * walk, waits for the arrival and then switches to the next state. The chain leads from the
 * entrance to a room and the exit, and ends in a run between flee points that repeats. Update
 * drives the current state each frame, and there lost health breaks the chain and leads to the
 * beaten state. Each state has its own timer, cancelled on exit, so a walk cut short cannot switch
 * states later. The stolen sum is kept on the thief, which ties the theft to the refund.
 */
#include "business/thief/NpcPencuri.h"

#include "business/thief/NpcPencuriAnimation.h"
#include "business/thief/PencuriManager.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "state/currency/Income.h"
#include "state/currency/Money.h"
#include "state/npc/NPC.h"

GRIYA_COMPONENT(NpcPencuri);

using engine::CancellationToken;
using engine::Task;

// ---------------------------------------------------------------------------------------------
// lifecycle

void NpcPencuri::Awake() {
    // References set in the scene win; the object's own components only fill empty ones.
    if (!agent) agent = GetComponent<engine::NavMeshAgent>();
    if (!animation) animation = GetComponent<NpcPencuriAnimation>();
}

void NpcPencuri::OnEnable() {
    // The run begins on enable rather than in Start, so an object switched on again starts over
    // from its spawn point.
    ChangeStateToDatangMencuri();
    if (iconUang) iconUang->SetActive(true);
    if (iconKabur) iconKabur->SetActive(false);
}

void NpcPencuri::OnDisable() {
    // Gives back the place that PencuriManager::SpawnMaling counted for this thief. A thief placed
    // without a manager has no count to lower.
    if (pencuriManager) --pencuriManager->currentNpcInScene;
}

void NpcPencuri::Update() {
    RetryRefusedMove();
    fsm.Update(*this);
}

void NpcPencuri::Log(const std::string& line) const {
    if (isDebugActive) engine::Log::Info(line);
}

// ---------------------------------------------------------------------------------------------
// movement

bool NpcPencuri::HasReachedDestination() {
    const NPC::Arrival a = NPC::Arrive(NavNpcAgent(agent.get()), isAgentMove);
    // Why a thief is stuck is always worth a line; only the plain "not yet" waits for debug.
    if (a == NPC::Arrival::OnTheWay) Log(NPC::ArrivalLine(a));
    else engine::Log::Info(NPC::ArrivalLine(a));
    // Being stuck also counts as not arrived, so GoTo keeps waiting instead of moving on to the
    // next state.
    return a == NPC::Arrival::Arrived;
}

// True only when the walk was accepted and the target is already reached. False can mean a refused
// walk, a missing agent or target, or simply that the thief is still on the way, so callers must
// not read it as a failure.
bool NpcPencuri::SetNpcDestionation(engine::Transform* target) {
    if (!agent || !target) return false;
    NavNpcAgent a(agent.get());
    if (!NPC::Walk(a, target->position(), isAgentMove, {.agentMustBeOn = false})) {
        refusedMove_ = target;  // off the navigation mesh: tried again once it is on
        return false;
    }
    // An accepted order drops an older refused one, which would otherwise be retried later and
    // pull the thief back to an outdated target.
    refusedMove_ = nullptr;
    return HasReachedDestination();
}

void NpcPencuri::RetryRefusedMove() {
    if (!refusedMove_ || !agent || !agent->isOnNavMesh()) return;
    engine::Transform* target = refusedMove_.get();
    refusedMove_ = nullptr;  // once: a second refusal is not remembered again here
    NavNpcAgent a(agent.get());
    NPC::Walk(a, target->position(), isAgentMove, {.agentMustBeOn = false});
}

void NpcPencuri::SetLocomotionAnimationSpeed() { NPC::UpdateLocomotionBlend(agent.get(), animation.get()); }

engine::Transform* NpcPencuri::MemilihTargetKamarKost() const {
    if (listPosisiKamarKost.empty()) return nullptr;
    // The upper bound is excluded: with three points the draw is 0, 1 or 2. The empty list is
    // handled first because it has no valid index.
    const int i = engine::Random::Range(0, static_cast<int>(listPosisiKamarKost.size()));
    return listPosisiKamarKost[static_cast<size_t>(i)].get();
}

engine::Transform* NpcPencuri::MemilihPosisiKaburKeliling() const {
    // Without flee points no walk is ordered, but DelayKelilingLari2 keeps its rhythm and asks
    // again after the next delay.
    if (listPosisiKaburKeliling.empty()) return nullptr;
    const int i = engine::Random::Range(0, static_cast<int>(listPosisiKaburKeliling.size()));
    return listPosisiKaburKeliling[static_cast<size_t>(i)].get();
}

void NpcPencuri::StartPosisiMencuri() {
    if (!posisiSpawnPointPencuri) return;
    const engine::Vec3 p = posisiSpawnPointPencuri->position();
    // On the mesh the agent is warped, so that it moves together with the object; off the mesh the
    // transform is set directly.
    if (agent && agent->isOnNavMesh()) agent->Warp(p);
    else transform().SetPosition(p);
}

// ---------------------------------------------------------------------------------------------
// money

void NpcPencuri::CuriUangKost() {
    // With the default range the sum lies between 100000 and 149999. It is kept in the field
    // because the refund pays back exactly this number.
    currentJumlahUangCurian = engine::Random::Range(jumlahUangCurian.min, jumlahUangCurian.max);
    griya::state::LoseMoney(currentJumlahUangCurian);
}

// Leaves the sum as it is; the next entry into PencuriStateDatangMencuri clears it.
void NpcPencuri::BalikinBarangCurian() { griya::state::EarnMoney(currentJumlahUangCurian); }

// ---------------------------------------------------------------------------------------------
// timers

Task<bool> NpcPencuri::GoTo(engine::Transform* target, CancellationToken token) {
    // The result is ignored on purpose: a walk refused now may still be ordered by
    // RetryRefusedMove, and the wait below covers both cases.
    SetNpcDestionation(target);
    co_await engine::WaitUntil([this] { return HasReachedDestination(); }, token);
    co_return true;
}

// The lambda takes the thief as a parameter and captures nothing, because parameters are copied
// into the coroutine's frame, while captures would be gone with the temporary lambda after this
// statement. The other timers follow the same pattern.
void NpcPencuri::DelayDatangMencuri() {
    [](NpcPencuri* t, CancellationToken token) -> Task<bool> {
        auto walk = t->GoTo(t->posisiMasukPencuri.get(), token);
        co_await walk;
        t->ChangeStateToMemilihKost();
        co_return true;
    }(this, ctsDelayDatangMencuri.Restart(destroyCancellationToken()))
        .Forget();
}

void NpcPencuri::DelayMemilihKost() {
    [](NpcPencuri* t, CancellationToken token) -> Task<bool> {
        auto walk = t->GoTo(t->MemilihTargetKamarKost(), token);
        co_await walk;
        // The money is taken on entry to the next state, so a thief beaten on the way to the room
        // has stolen nothing.
        t->ChangeStateToKaburDariKost();
        co_return true;
    }(this, ctsMemilihKost.Restart(destroyCancellationToken()))
        .Forget();
}

void NpcPencuri::DelayKaburDariKost() {
    [](NpcPencuri* t, CancellationToken token) -> Task<bool> {
        auto walk = t->GoTo(t->posisiKeluarPencuri.get(), token);
        co_await walk;
        t->ChangeStateToKaburLariKeliling();
        co_return true;
    }(this, ctsKaburDariKost.Restart(destroyCancellationToken()))
        .Forget();
}

void NpcPencuri::DelayKelilingLari2() {
    [](NpcPencuri* t, CancellationToken token) -> Task<bool> {
        t->SetNpcDestionation(t->MemilihPosisiKaburKeliling());
        co_await engine::Delay(kFleePointMs, token);
        // Starts the next round whether or not the last flee point was reached. The loop has no
        // end of its own; leaving the state or destroying the thief stops it.
        t->DelayKelilingLari2();
        co_return true;
    }(this, ctsKaburKelilingLari.Restart(destroyCancellationToken()))
        .Forget();
}

void NpcPencuri::DelayLariKalahMencuri() {
    [](NpcPencuri* t, CancellationToken token) -> Task<bool> {
        auto walk = t->GoTo(t->posisiKaburKalah.get(), token);
        co_await walk;
        // Switching off runs OnDisable, which frees the thief's place in the manager's count.
        t->gameObject().SetActive(false);
        co_return true;
    }(this, ctsLariKalahMencuri.Restart(destroyCancellationToken()))
        .Forget();
}

// ---------------------------------------------------------------------------------------------
// states

void PencuriStateBase::EnterState(NpcPencuri& npc) {
    npc.nameState = Name();
    npc.Log(std::string("EnterState ") + Name());
    Begin(npc);
}

void PencuriStateBase::UpdateState(NpcPencuri& npc) {
    npc.SetLocomotionAnimationSpeed();
    // Health is polled here because a rock only lowers the number. From 5, the fifth rock gives 0
    // and the next update switches; several rocks in one frame may take it below 0, hence the <=.
    // The beaten state is not Beatable, or it would enter itself again every frame.
    if (Beatable() && npc.health <= 0) npc.ChangeStateToKalahMencuri();
}

void PencuriStateDatangMencuri::Begin(NpcPencuri& npc) {
    if (npc.animation) npc.animation->AnimationLocomotion1();
    // Cleared before anything else, so a thief beaten before the theft has 0 here and no refund is
    // paid.
    npc.currentJumlahUangCurian = 0;
    // Must come before the walk is ordered, so that the walk starts from the spawn point.
    npc.StartPosisiMencuri();
    npc.DelayDatangMencuri();
    if (npc.iconUang) npc.iconUang->SetActive(true);
}
void PencuriStateDatangMencuri::ExitState(NpcPencuri& npc) { npc.ctsDelayDatangMencuri.Cancel(); }

void PencuriStateMemilihKost::Begin(NpcPencuri& npc) {
    if (npc.animation) npc.animation->AnimationLocomotion1();
    npc.DelayMemilihKost();
}
void PencuriStateMemilihKost::ExitState(NpcPencuri& npc) { npc.ctsMemilihKost.Cancel(); }

void PencuriStateKaburDariKost::Begin(NpcPencuri& npc) {
    if (npc.animation) npc.animation->AnimationLocomotion1();
    // Taking the money on entry, not in the update, makes it happen once per visit to this state.
    npc.CuriUangKost();
    npc.DelayKaburDariKost();
}
void PencuriStateKaburDariKost::ExitState(NpcPencuri& npc) { npc.ctsKaburDariKost.Cancel(); }

void PencuriStateKaburLariKeliling::Begin(NpcPencuri& npc) {
    if (npc.animation) npc.animation->AnimationLocomotion1();
    npc.DelayKelilingLari2();
}
void PencuriStateKaburLariKeliling::ExitState(NpcPencuri& npc) { npc.ctsKaburKelilingLari.Cancel(); }

void PencuriStateKalahMencuri::Begin(NpcPencuri& npc) {
    if (npc.currentJumlahUangCurian != 0) npc.BalikinBarangCurian();
    npc.DelayLariKalahMencuri();
    if (npc.iconUang) npc.iconUang->SetActive(false);
    if (npc.iconKabur) npc.iconKabur->SetActive(true);
}
void PencuriStateKalahMencuri::ExitState(NpcPencuri& npc) { npc.ctsLariKalahMencuri.Cancel(); }
