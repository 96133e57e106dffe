/*
 * Decides what a tenant does on entering, during and on leaving each state of its stay. Entry
 * hooks set the walk and destination, join or leave lines and start the waits; update hooks mostly
 * feed the walking speed to the animation; exit hooks cancel waits and tidy up. The waits are
 * coroutines that switch the state themselves when they finish, so two of them often race and the
 * first to end wins. A place in a line can outlive one state on purpose, which is why several
 * states leave lines they never joined.
 */
#include "tenants/npc/TenantStates.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "tenants/counter/Loket.h"
#include "tenants/npc/NpcTenantWarung.h"
#include "tenants/npc/Tenant.h"
#include "tenants/npc/TenantAnimations.h"
#include "tenants/queue/TenantNgantriManager.h"
#include "tenants/services/TenantPlaces.h"
#include "tenants/shared/TenantRegistries.h"

using engine::CancellationToken;
using engine::Task;
using griya::npc::Countdown;
using griya::npc::DrawMilliseconds;

namespace {

// Empties only the gesture layer; the walk on layer 0 goes on.
void ClearUpperBody(Tenant& npc) {
    if (npc.tenantAnimations) npc.tenantAnimations->AnimationEmptyLayer1();
}

// Asks for membership first, so any state may call it whether or not the tenant is queued at the
// stall.
void LeaveStallLine(Tenant& npc) {
    if (npc.warungNgantriManager && npc.agent && npc.warungNgantriManager->IsCointainTenant(npc.agent.get()))
        npc.warungNgantriManager->RemoveAgentInList(npc.agent.get());
}

void LeaveToiletLine(Tenant& npc) {
    if (npc.wcNgantriManager && npc.agent) npc.wcNgantriManager->RemoveAgentInList(npc.agent.get());
}

// The counter's patience: at 0 the tenant gives up and walks out.
Task<bool> GiveUpAtCounter(Tenant* t, float ms, float* remaining, CancellationToken token, bool afterArrival,
                           const char* line) {
    // With afterArrival the countdown gets a test for having reached the destination, so the walk
    // does not use up patience. Otherwise the function stays empty and there is no such test.
    std::function<bool()> start;
    if (afterArrival) start = [t] { return t->HasReachedDestination(); };
    auto run = Countdown(ms, remaining, token, start);
    if (!co_await run) co_return false;
    // The switch leaves the state that owns this timer, and its exit hook cancels it. Nothing
    // after this point may wait on the token again.
    t->ChangeStateToCapekNgantriPergi();
    t->Log(line);
    co_return true;
}

// Walks out after a short pause (rejected or evicted).
Task<bool> WalkOutAfter(Tenant* t, int ms, CancellationToken token) {
    // No field shows this pause, hence the null where the remaining time would go.
    auto run = Countdown(static_cast<float>(ms), nullptr, token);
    if (!co_await run) co_return false;
    // The way out is set only after the pause; a pause that does not run to its end leaves the
    // destination alone.
    t->SetNpcDestionation(t->keluarDaerah.get());
    t->isAgentMove = true;
    t->Log("Di tolak sewa kos");
    co_return true;
}

}  // namespace

// ---- counter road ---------------------------------------------------------------------------

void TenantStateAntriLoket::EnterState(Tenant& npc) {
    npc.nameState = "NpcPenyewaStateAntriLoket";
    npc.Log("######## EnterState NpcPenyewaStateAntriLoket");
    npc.RandomPickLocomotion();
    // First of two racing waits: reaching the head of the line leads on to the acceptance state.
    [](Tenant* t, CancellationToken token) -> Task<bool> {
        co_await engine::WaitUntil([t] { return t->CheckNpcAntrianPertama(); }, token);
        t->ChangeStateToMenungguAcceptDiLoket();
        co_return true;
    }(&npc, npc.ctsDelayAntriLoket.Restart(npc.TimerLife()))
        .Forget();
    npc.isAgentMove = true;
    // Second wait: patience, counted from the arrival at the place in the line. Its remaining time
    // is kept in remaininTimeNgantriLoket.
    GiveUpAtCounter(&npc, static_cast<float>(DrawMilliseconds(npc.Durations().durationNgantriLoket)),
                    &npc.remaininTimeNgantriLoket, npc.ctsCapekAntriLoket.Restart(npc.TimerLife()), true,
                    "Menunggu di accept di loket")
        .Forget();
    npc.RandomPickLocomotion();
    npc.OnNpcNgantri.Invoke();
    // Joining comes last on purpose. If it fails, the tenant switches away at once, and the exit
    // hook can only cancel waits that have already been started; a wait started after the switch
    // would live on into the leaving state.
    if (!npc.NgantriDiAntrianLoket()) npc.ChangeStateToCapekNgantriPergi();
}

void TenantStateAntriLoket::UpdateState(Tenant& npc) {
    npc.SetLocomotionAnimationSpeed();
    // Checked every update, so a counter that closes sends its queue away without waiting for
    // anyone's patience to end.
    if (npc.IsLoketTutup()) npc.ChangeStateToCapekNgantriPergi();
}

// Cancels the waits but keeps the place in the line, since the acceptance state still needs it.
// That state's exit hook or the tired state's entry gives the place up.
void TenantStateAntriLoket::ExitState(Tenant& npc) {
    npc.ctsDelayAntriLoket.Cancel();
    npc.ctsCapekAntriLoket.Cancel();
}

// The partner has no place of its own in the line. It follows slot 0 and, once it has arrived,
// lets slot 0 turn the pair to the counter.
void TenantStateCoupleIkutNgantri::EnterState(Tenant& npc) {
    npc.nameState = "TenantStateCoupleIkutNgantri";
    npc.Log("EnterState TenantStateCoupleIkutNgantri");
    npc.RandomPickLocomotion();
    [](Tenant* t, CancellationToken token) -> Task<bool> {
        t->isAgentMove = true;
        co_await engine::WaitUntil([t] { return t->HasReachedDestination(); }, token);
        if (!t->tenantListCouple.empty() && t->tenantListCouple[0]) t->tenantListCouple[0]->Tenant2Menghadaploket();
        co_return true;
    }(&npc, npc.ctsDelayCouple2NgantriLoket.Restart(npc.TimerLife()))
        .Forget();
}

// Aims anew each update because the one it follows moves up with the line. With slot 0 at x = 4
// the partner heads for x = 4.7. The comparison with npc keeps a tenant from chasing its own
// position.
void TenantStateCoupleIkutNgantri::UpdateState(Tenant& npc) {
    if (!npc.tenantListCouple.empty() && npc.tenantListCouple[0] && npc.tenantListCouple[0].get() != &npc)
        npc.SetNpcDestionation(npc.tenantListCouple[0]->transform().position() + engine::Vec3(0.7f, 0.0f, 0.0f));
    npc.SetLocomotionAnimationSpeed();
}

void TenantStateCoupleIkutNgantri::ExitState(Tenant& npc) { npc.ctsDelayCouple2NgantriLoket.Cancel(); }

// Runs two limits drawn separately from the same range. One starts when the tenant reaches the
// counter, the other has no arrival test and also covers a tenant that never gets there. With
// draws of 20000 and 30000 ms and a walk of 12000 ms, they would end at 32000 and 30000 ms, so the
// second one decides.
void TenantStateMenungguAcceptDiLoket::EnterState(Tenant& npc) {
    npc.nameState = "NpcPenyewaStateMenungguAcceptDiLoket";
    npc.Log("EnterState NpcPenyewaStateMenungguAcceptDiLoket");
    npc.isAgentMove = true;
    [](Tenant* t, float ms, CancellationToken token) -> Task<bool> {
        co_await engine::WaitUntil([t] { return t->HasReachedDestination(); }, token);
        if (Loket* l = t->CurrentLoket()) {
            // The counter gets its tenant only on arrival, not while the tenant is still walking
            // up.
            l->tenant = t;
            if (t->posLoketNgantriManager) t->LookAt(t->posLoketNgantriManager->transform().position());
        }
        auto run = Countdown(ms, &t->remaininTimeNgantriLoket, token);
        if (!co_await run) co_return false;
        t->ChangeStateToCapekNgantriPergi();
        t->Log("Menunggu di accept di loket");
        co_return true;
    }(&npc, static_cast<float>(DrawMilliseconds(npc.Durations().durationNgantriLoket)),
      npc.ctsMenungguAcceptDiLoket.Restart(npc.TimerLife()))
        .Forget();
    GiveUpAtCounter(&npc, static_cast<float>(DrawMilliseconds(npc.Durations().durationNgantriLoket)),
                    &npc.remainingForceTimeNgantriLoket, npc.ctsForceTimeNgantriLoket.Restart(npc.TimerLife()), false,
                    "Paksa keluar dr loket")
        .Forget();
    npc.RandomPickLocomotion();
}

void TenantStateMenungguAcceptDiLoket::UpdateState(Tenant& npc) {
    npc.SetLocomotionAnimationSpeed();
    if (npc.IsLoketTutup()) npc.ChangeStateToCapekNgantriPergi();
}

// Gives up the place in the line however the wait ended, whether accepted, refused or tired, so
// the next tenant can move up.
void TenantStateMenungguAcceptDiLoket::ExitState(Tenant& npc) {
    if (npc.posLoketNgantriManager) npc.posLoketNgantriManager->RemoveAgentInList(npc.agent.get());
    npc.ctsMenungguAcceptDiLoket.Cancel();
    npc.ctsForceTimeNgantriLoket.Cancel();
}

// A state passed through in one go: it raises the event and moves on to the room. The event must
// come first, as the room state starts choosing places and activities at once.
void TenantStateDiTerimaSewaKos::EnterState(Tenant& npc) {
    npc.nameState = "NpcPenyewaStateDiTerimaSewaKos";
    npc.OnNpcMasukSewaKos.Invoke();
    npc.ChangeStateToIdleDiRuanganKosan();
}

void TenantStateDiTerimaSewaKos::UpdateState(Tenant& npc) { npc.SetLocomotionAnimationSpeed(); }

void TenantStateDiTerimaSewaKos::ExitState(Tenant&) {}

// Runs two timers side by side: a short random pause before the walk out, and the exit wait
// started by DelayNpcExitArea. Leaving the state cancels both.
void TenantStateDiTolakSewaKosan::EnterState(Tenant& npc) {
    engine::Log::Info("DITOLAK");
    npc.nameState = "NpcPenyewaStateDiTolakSewaKosan";
    npc.RandomPickLocomotion();
    WalkOutAfter(&npc, engine::Random::Range(50, 1600), npc.ctsDiTolakSewaKos.Restart(npc.TimerLife())).Forget();
    npc.DelayNpcExitArea();
}

void TenantStateDiTolakSewaKosan::UpdateState(Tenant& npc) { npc.SetLocomotionAnimationSpeed(); }

void TenantStateDiTolakSewaKosan::ExitState(Tenant& npc) {
    npc.ctsExitArea.Cancel();
    npc.ctsDiTolakSewaKos.Cancel();
}

void TenantStateCapekNgantriPergi::EnterState(Tenant& npc) {
    npc.nameState = "NpcPenyewaStateCapekNgantriPergi";
    if (npc.isCouple && npc.tenantListCouple.size() > 1) {
        Tenant* partner = npc.tenantListCouple[1].get();
        // Takes the partner along. The test against npc stops the partner, who finds itself in
        // slot 1, from calling itself, and the state test avoids entering the state a second time.
        if (partner && partner != &npc && partner->CurrentState() != &partner->stateCapekNgantriPergi)
            partner->ChangeStateToCapekNgantriPergi();
    }
    npc.RandomPickLocomotion();
    if (Loket* l = npc.CurrentLoket()) {
        // Clears the counter only if this tenant is the one being served; someone giving up
        // further back must not wipe out another's turn. The display is refreshed in both cases.
        if (l->tenant.get() == &npc) l->tenant = nullptr;
        l->UpdateUi();
    }
    // Needed for tenants coming straight from the queueing state, whose exit hook keeps the place.
    if (npc.posLoketNgantriManager) npc.posLoketNgantriManager->RemoveAgentInList(npc.agent.get());
    npc.SetNpcDestionation(npc.keluarDaerah.get());
    npc.DelayNpcExitArea();
}

void TenantStateCapekNgantriPergi::UpdateState(Tenant& npc) { npc.SetLocomotionAnimationSpeed(); }

void TenantStateCapekNgantriPergi::ExitState(Tenant& npc) { npc.ctsExitArea.Cancel(); }

// The stay can end during any activity, so this entry undoes whatever may be open: the outdoor
// count, the gesture and the places in the laundry, stall and toilet lines. The exit event is
// raised before the plot is looked up and the way out is set.
void TenantStateKeluarSelesaiSewaKos::EnterState(Tenant& npc) {
    npc.nameState = "TenantStateKeluarSelesaiSewaKos";
    npc.ctsForceExit.Cancel();  // the stay is over: nothing is left to watch
    npc.ClearOutdoor();
    ClearUpperBody(npc);
    npc.RandomPickLocomotion();
    npc.OnNpcKeluarSewaKos.Invoke();
    TenantPlot* plot = npc.Plot();
    // Prefers the plot's own kick target point and falls back to the general exit when there is no
    // plot or no such point.
    npc.SetNpcDestionation(plot && plot->KickTargetPoint() ? plot->KickTargetPoint() : npc.keluarDaerah.get());
    npc.isAgentMove = true;
    npc.DelayNpcExitArea();
    // Runs beside the ordinary exit wait on a timer of its own, ctsExitLimit.
    npc.DelayNpcExitAreaForceTimer();
    npc.KeluarAntrianLaundry();
    LeaveStallLine(npc);
    LeaveToiletLine(npc);
}

void TenantStateKeluarSelesaiSewaKos::UpdateState(Tenant& npc) { npc.SetLocomotionAnimationSpeed(); }

void TenantStateKeluarSelesaiSewaKos::ExitState(Tenant& npc) {
    npc.ctsExitArea.Cancel();
    npc.ctsExitLimit.Cancel();
}

// Like a refusal, but the tenant may come from the stall line, so it leaves that first. The pause
// is drawn from 50 to 2000 ms.
void TenantStateDiUsir::EnterState(Tenant& npc) {
    engine::Log::Info("DIUSIR");
    npc.nameState = "TenantStateDiUsir";
    LeaveStallLine(npc);
    npc.RandomPickLocomotion();
    WalkOutAfter(&npc, engine::Random::Range(50, 2000), npc.ctsTenantDiUsir.Restart(npc.TimerLife())).Forget();
    npc.DelayNpcExitArea();
}

void TenantStateDiUsir::UpdateState(Tenant& npc) { npc.SetLocomotionAnimationSpeed(); }

void TenantStateDiUsir::ExitState(Tenant& npc) { npc.ctsExitArea.Cancel(); }

// ---- room life ------------------------------------------------------------------------------

void TenantStateIdleDiRuanganKosan::EnterState(Tenant& npc) {
    // Hub of room life: the outings fall back to it when they cannot go ahead. It clears what an
    // outing may have left open, sends the tenant to its place and starts two independent timers,
    // one choosing the next activity and one for strolling about.
    npc.nameState = "NpcPenyewaStateIdleDiRuanganKosan";
    npc.ClearOutdoor();
    LeaveStallLine(npc);
    npc.KeluarAntrianLaundry();
    npc.udahSampaiDiKamarKos = false;
    // A tenant still holding its basket keeps the carrying walk instead of drawing a random one.
    if (npc.CarriesBasket() && npc.tenantAnimations) npc.tenantAnimations->AnimationLocomotionLaundry();
    else npc.RandomPickLocomotion();
    // True only for the tenant in slot 1 of its own couple list. It goes beside the front of the
    // room while the other one goes to the room itself.
    const bool partner = npc.isCouple && npc.tenantListCouple.size() > 1 && npc.tenantListCouple[1].get() == &npc;
    if (!partner && npc.kamarNpc) npc.SetNpcDestionation(npc.kamarNpc.get());
    npc.ForceTenantToExit();
    if (partner) npc.SetNpcDestionation(npc.depanKamarNpc.get(), engine::Vec3(1.1f, 0.0f, 0.0f));
    npc.RandomStateWhenIdleInKosan();
    const engine::Vec2 range = npc.Durations().durationRandomPatrolIdleDiKamar;
    npc.RandomDurationRandomMovement(static_cast<int>(range.x), static_cast<int>(range.y));
}

void TenantStateIdleDiRuanganKosan::UpdateState(Tenant& npc) { npc.SetLocomotionAnimationSpeed(); }

// Ends the choice of activity, the stroll and the area wait, then shows the mesh again, so a
// tenant that was hidden in its room is visible once it goes elsewhere.
void TenantStateIdleDiRuanganKosan::ExitState(Tenant& npc) {
    npc.ctsRandomStateWhenIdleInKosan.Cancel();
    npc.ctsRandomPatrolIdleInKosan.Cancel();
    npc.ctsDelayRandomArea.Cancel();
    npc.udahSampaiDiKamarKos = false;
    npc.SetActiveMeshNpc(true);
}

void TenantStateDudukDiDepanPintuKos::EnterState(Tenant& npc) {
    npc.nameState = "NpcPenyewaStateDudukDiDepanPintuKos";
    LeaveStallLine(npc);
    npc.ForceTenantToExit();
    npc.RandomPickLocomotion();
    // Without a place in front of the room there is nothing to do here, so the tenant goes back to
    // the room state and no timer is started.
    if (!npc.depanKamarNpc) npc.ChangeStateToIdleDiRuanganKosan();
    else npc.RandomStateWhenIdleDepanKosan();
}

void TenantStateDudukDiDepanPintuKos::UpdateState(Tenant& npc) { npc.SetLocomotionAnimationSpeed(); }

void TenantStateDudukDiDepanPintuKos::ExitState(Tenant& npc) {
    npc.ctsStateDepanKamarKos.Cancel();
    ClearUpperBody(npc);
}

// Leaves the stall and laundry lines first, so the tenant does not hold a place there while it
// queues for the toilet.
void TenantStatePergiKeWc::EnterState(Tenant& npc) {
    npc.nameState = "NpcPenyewaStatePergiKeWc";
    LeaveStallLine(npc);
    npc.KeluarAntrianLaundry();
    npc.RandomPickLocomotion();
    npc.MarkOutdoor();
    npc.sameStateIdleDepanKos = 0;
    npc.ForceTenantToExit();
    // The wait inside starts only if the line took the tenant. Otherwise it returns to the room
    // state, whose entry also clears the outdoor mark set a few steps above.
    if (npc.NgantriDiAntrianWc()) npc.DelayNpcInsideWc();
    else npc.ChangeStateToIdleDiRuanganKosan();
}

void TenantStatePergiKeWc::UpdateState(Tenant& npc) { npc.SetLocomotionAnimationSpeed(); }

// Leaves the line on every way out, including an eviction in the middle of the wait.
void TenantStatePergiKeWc::ExitState(Tenant& npc) {
    npc.ctsDelayInsideWc.Cancel();
    LeaveToiletLine(npc);
}

void TenantStateKamarBerantakan::EnterState(Tenant& npc) {
    npc.nameState = "KamarBerantakan";
    // Only raises the flag: no destination and no timer are set here, so something else has to
    // move the tenant on.
    npc.isKamarBerantakan = true;
}

void TenantStateKamarBerantakan::ExitState(Tenant&) {}

// ---- food stall -----------------------------------------------------------------------------

void TenantStateNgantriJajanDiWarung::EnterState(Tenant& npc) {
    npc.nameState = "NpcPenyewaStateJajanDiWarung";
    npc.RandomPickLocomotion();
    npc.ForceTenantToExit();
    npc.KeluarAntrianLaundry();
    npc.ResetSameStatsCount();
    LeaveToiletLine(npc);
    // Joins first and lines up second, so the new place is part of the ordering. The two waits
    // follow, one for patience and one for the turn at the stall.
    npc.warungNgantriManager->AddAgentToList(npc.agent.get());
    npc.warungNgantriManager->LineUpAgents();
    npc.DelayNpcCapekNgantriWarung();
    npc.isAgentMove = true;
    npc.DelayNpcNgantriWarung();
    npc.MarkOutdoor();
}

void TenantStateNgantriJajanDiWarung::UpdateState(Tenant& npc) { npc.SetLocomotionAnimationSpeed(); }

// Does not leave the line: a tenant going on to wait for its order keeps its place. The place is
// given up when that wait ends, or on entering the room, front-of-room, toilet, eviction or final
// leaving state.
void TenantStateNgantriJajanDiWarung::ExitState(Tenant& npc) {
    npc.ctsDelayNgantriWarung.Cancel();
    npc.ctsDelayCapekNgantriWarung.Cancel();
    ClearUpperBody(npc);
}

void TenantStateMenungguBeliDiWarung::EnterState(Tenant& npc) {
    npc.nameState = "TenantStateMenungguBeliDiWarung";
    npc.Log("EnterState TenantStateMenungguBeliDiWarung");
    npc.ForceTenantToExit();
    npc.isAgentMove = true;
    npc.RandomPickLocomotion();
    // Picks the food before the order wait begins, so the choice is made by the time that wait
    // runs.
    if (npc.npcTenantWarung) npc.npcTenantWarung->RandomPickMakanan();
    npc.DelayNpcMenungguPesananWarung();
}

void TenantStateMenungguBeliDiWarung::UpdateState(Tenant& npc) { npc.SetLocomotionAnimationSpeed(); }

// Here the stall visit ends, so the place in the line kept since queueing is given up, whatever
// cut the wait short.
void TenantStateMenungguBeliDiWarung::ExitState(Tenant& npc) {
    LeaveStallLine(npc);
    npc.ctsDelayMenungguPesananWarung.Cancel();
    ClearUpperBody(npc);
}

// ---- laundry --------------------------------------------------------------------------------

void TenantStateMenujuLaundry::EnterState(Tenant& npc) {
    npc.nameState = "TenantState MenujuLaundry";
    ClearUpperBody(npc);
    if (npc.tenantAnimations) npc.tenantAnimations->AnimationLocomotionLaundry();
    npc.ForceTenantToExit();
    npc.ResetSameStatsCount();
    npc.MarkOutdoor();
    // The clothes are made up first, then the dirty basket, and only then does the tenant join the
    // line and have it ordered. Both waits come last: one for patience, one for the turn.
    npc.GeneratePakaianData();
    npc.SpawnKeranjangLaundryKotor();
    npc.AddAgentToAntrianLaundry();
    npc.AturUrutanAntrianLaundry();
    npc.DelayCapekNgantriLaundry();
    npc.DelayMenungguAntrianLaundry();
}

void TenantStateMenujuLaundry::UpdateState(Tenant& npc) { npc.SetLocomotionAnimationSpeed(); }

// Keeps the place in the line, because check-in happens at its head; leaving check-in gives it up.
void TenantStateMenujuLaundry::ExitState(Tenant& npc) {
    npc.ctsDelayCapekNgantriLaundry.Cancel();
    npc.ctsDelayMenungguAntrianLaundry.Cancel();
    ClearUpperBody(npc);
}

void TenantStateLaundryCheckin::EnterState(Tenant& npc) {
    npc.nameState = "TenantState LaundryCheckin";
    if (npc.tenantAnimations) npc.tenantAnimations->AnimationLocomotionLaundry();
    npc.ForceTenantToExit();
    // Must come before the waits below, or an acceptance left from an earlier visit could pass for
    // a new one.
    npc.ResetDiTerimaLaundry();
    npc.SetActiveTasLaundry(true);
    npc.AturUrutanAntrianLaundry();
    // Two waits race from here: growing tired of check-in and being accepted. Leaving the state
    // cancels both.
    npc.DelayCapekLaundryCheckin();
    npc.DelayDiTerimaLaundryCheckin();
}

void TenantStateLaundryCheckin::UpdateState(Tenant& npc) { npc.SetLocomotionAnimationSpeed(); }

// Gives up the place in the line kept since the walk to the laundry. The next state is already
// known at this point, which lets the last step tell going on to wash from any other way out.
void TenantStateLaundryCheckin::ExitState(Tenant& npc) {
    npc.ctsDelayLaundryCheckin.Cancel();
    npc.ctsDelayLaundryCheckinAccept.Cancel();
    ClearUpperBody(npc);
    npc.KeluarAntrianLaundry();
    // A machine handed over at acceptance is freed unless the tenant goes on to use it.
    if (npc.isDiTerimaLaundry && npc.fsm.nextState != &npc.stateLaundryCuciSendiri) npc.ResetPemakaianMesinCuci();
}

// Takes over the machine handed out at check-in, which is why check-in does not free it on this
// one path.
void TenantStateLaundryCuciSendiri::EnterState(Tenant& npc) {
    npc.nameState = "TenantState LaundryCuciSendiri";
    if (npc.tenantAnimations) npc.tenantAnimations->AnimationLocomotionLaundry();
    npc.ForceTenantToExit();
    npc.DelayMencuciDiMesinCuci();
}

void TenantStateLaundryCuciSendiri::UpdateState(Tenant& npc) { npc.SetLocomotionAnimationSpeed(); }

// Frees the machine however washing ends, finished or cut short by an eviction or the end of the
// stay, so it cannot stay taken by a tenant that has gone.
void TenantStateLaundryCuciSendiri::ExitState(Tenant& npc) {
    npc.ctsDelayMencuciSendiri.Cancel();
    ClearUpperBody(npc);
    npc.ResetPemakaianMesinCuci();
}
