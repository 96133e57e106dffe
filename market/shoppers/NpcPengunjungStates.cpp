/*
 * Connects each shopper state to the host's routines. Entry either starts forgotten tasks or makes
 * a direct call that decides what comes next, and exit cancels the token sources the host keeps
 * for those tasks. Since the tasks are not awaited, these sources are the states' only hold on
 * them. Trigger contacts are passed on to the host's detection methods.
 */
#include "market/shoppers/NpcPengunjungStates.h"

// Enter may change state before it returns, as the walk-in arrival does. The name is therefore
// written first; written afterwards, it would replace the newer state's name with this one.
void NpcPengunjungStateBase::EnterState(NpcPengunjung& npc) {
    npc.nameState = Name();
    npc.DebugLog(std::string("EnterState ") + Name());
    Enter(npc);
}

namespace {
// A routine added to an Enter needs its source cancelled in the matching ExitState, or it could go
// on steering the shopper in the next state.
void Cancel(engine::CancellationTokenSource& s) { s.Cancel(); }
}  // namespace

// Arrivals: the first-frame state hands over at once.
void NpcPengunjungStateDatangTurunMobil::Enter(NpcPengunjung&) {}
// Entry starts nothing, so there is nothing to cancel, and the shopper stays here until other code
// changes its state.
void NpcPengunjungStateDatangTurunMobil::ExitState(NpcPengunjung&) {}
void NpcPengunjungStateDatangTurunMobil::OnTriggerEnterState(NpcPengunjung&, engine::Collider*) {}

// The change happens inside entry, so code added after this call would run when the shopper may
// already be in another state.
void NpcPengunjungStateDatangJalanKaki::Enter(NpcPengunjung& npc) { npc.ChangeStateToDatangMasukMall(); }
void NpcPengunjungStateDatangJalanKaki::ExitState(NpcPengunjung&) {}
void NpcPengunjungStateDatangJalanKaki::OnTriggerEnterState(NpcPengunjung&, engine::Collider*) {}

void NpcPengunjungStateDatangMasukMall::Enter(NpcPengunjung& npc) {
    // The fail-safe starts before the main routine. If that routine changes state before its first
    // wait, exit can still cancel the fail-safe; in the reverse order it would start after the
    // exit and outlive the state.
    npc.TaskFailSafeToKelilingMall().Forget();
    npc.TaskMasukKeMall().Forget();
}
void NpcPengunjungStateDatangMasukMall::ExitState(NpcPengunjung& npc) {
    Cancel(npc.ctsTaskMasukKeMall);
    Cancel(npc.ctsTaskFailSafeToKelilingMall);
}
void NpcPengunjungStateDatangMasukMall::OnTriggerEnterState(NpcPengunjung&, engine::Collider*) {}

// Deciding: no timer runs here.
void NpcPengunjungStateKelilingMall::Enter(NpcPengunjung& npc) { npc.BerpikirJalanKemana(); }
void NpcPengunjungStateKelilingMall::ExitState(NpcPengunjung&) {}
void NpcPengunjungStateKelilingMall::OnTriggerEnterState(NpcPengunjung&, engine::Collider*) {}

void NpcPengunjungStateJalanKeSudutMall::Enter(NpcPengunjung& npc) {
    npc.TaskFailSafeToKelilingMall().Forget();
    npc.TaskKeRandomSudutLantai().Forget();
}
void NpcPengunjungStateJalanKeSudutMall::ExitState(NpcPengunjung& npc) {
    Cancel(npc.ctsKeRandomSudutLantai);
    Cancel(npc.ctsTaskFailSafeToKelilingMall);
}
void NpcPengunjungStateJalanKeSudutMall::OnTriggerEnterState(NpcPengunjung& npc, engine::Collider* other) {
    npc.DeteksiTokoSekitar(other);
}

void NpcPengunjungStateSinggahDiToko::Enter(NpcPengunjung& npc) {
    npc.TaskFailSafeToKelilingMall().Forget();
    npc.TaskMasukDalamToko().Forget();
}
// Entry starts two routines but four sources are cancelled, so work running on the other two also
// ends with the visit.
void NpcPengunjungStateSinggahDiToko::ExitState(NpcPengunjung& npc) {
    Cancel(npc.ctsDalamTokoMondarMandir);
    Cancel(npc.ctsTaskDurasiDalamToko);
    Cancel(npc.ctsTaskMasukDalamToko);
    Cancel(npc.ctsTaskFailSafeToKelilingMall);
    // Done on every exit, whether the visit finished or the fail-safe ended it, so that limits set
    // on the agent inside the shop don't follow it into the next state.
    npc.SetAreaMaskAgentToEverything();
}
void NpcPengunjungStateSinggahDiToko::OnTriggerEnterState(NpcPengunjung&, engine::Collider*) {}

// Only the fail-safe is started here; the state begins no routine of its own for the machine.
void NpcPengunjungStateSinggahDiMesinHiburan::Enter(NpcPengunjung& npc) { npc.TaskFailSafeToKelilingMall().Forget(); }
void NpcPengunjungStateSinggahDiMesinHiburan::ExitState(NpcPengunjung& npc) { Cancel(npc.ctsTaskFailSafeToKelilingMall); }
void NpcPengunjungStateSinggahDiMesinHiburan::OnTriggerEnterState(NpcPengunjung&, engine::Collider*) {}

// Walking home uses its own fail-safe with its own source, so exit must cancel that one and not
// the one most states share.
void NpcPengunjungStatePulangJalanKaki::Enter(NpcPengunjung& npc) {
    npc.TaskFailSafeToPulangJalanKaki().Forget();
    npc.TaskPulangJalanKaki().Forget();
}
void NpcPengunjungStatePulangJalanKaki::ExitState(NpcPengunjung& npc) {
    Cancel(npc.ctsTaskPulangJalanKaki);
    Cancel(npc.ctsTaskFailSafeToPulangJalanKaki);
}
void NpcPengunjungStatePulangJalanKaki::OnTriggerEnterState(NpcPengunjung&, engine::Collider*) {}

void NpcPengunjungStatePulangNaikMobil::Enter(NpcPengunjung& npc) { npc.TaskPulangNaikMobil().Forget(); }
void NpcPengunjungStatePulangNaikMobil::ExitState(NpcPengunjung& npc) { Cancel(npc.ctsTaskPulangNaikMobil); }
void NpcPengunjungStatePulangNaikMobil::OnTriggerEnterState(NpcPengunjung&, engine::Collider*) {}

// Deciding the way to another floor: no timer runs here either.
void NpcPengunjungStatePindahLantai::Enter(NpcPengunjung& npc) { npc.PindahLantai(); }
void NpcPengunjungStatePindahLantai::ExitState(NpcPengunjung&) {}
void NpcPengunjungStatePindahLantai::OnTriggerEnterState(NpcPengunjung&, engine::Collider*) {}

void NpcPengunjungStateNaikLift::Enter(NpcPengunjung& npc) {
    npc.TaskFailSafeToKelilingMall().Forget();
    npc.TaskNaikLift().Forget();
}
void NpcPengunjungStateNaikLift::ExitState(NpcPengunjung& npc) {
    Cancel(npc.ctsKeRandomSudutLantai);
    Cancel(npc.ctsTaskFailSafeToKelilingMall);
}
void NpcPengunjungStateNaikLift::OnTriggerEnterState(NpcPengunjung&, engine::Collider*) {}

// The fail-safe here is the one for changing floors, also with its own source. The direction is
// settled by a direct call, while the source for the ride is cancelled on exit.
void NpcPengunjungStateNaikTangga::Enter(NpcPengunjung& npc) {
    npc.TaskFailSafeToPindahLantai().Forget();
    npc.TentukanNaikAtauTurunTangga();
}
void NpcPengunjungStateNaikTangga::ExitState(NpcPengunjung& npc) {
    Cancel(npc.ctsTaskNaikTangga);
    Cancel(npc.ctsTaskFailSafeToPindahLantai);
}
// Every contact is offered to all three handlers in this order, so each has to ignore colliders
// that are not its own kind.
void NpcPengunjungStateNaikTangga::OnTriggerEnterState(NpcPengunjung& npc, engine::Collider* other) {
    npc.DeteksiTriggerMasukEskalator(other);
    npc.DeteksiTriggerKeluarEskalator(other);
    npc.SetCurrentLantaiTrigger(other);
}

void NpcPengunjungStateKeWc::Enter(NpcPengunjung& npc) {
    npc.TaskFailSafeToKelilingMall().Forget();
    npc.TaskMasukWc().Forget();
}
void NpcPengunjungStateKeWc::ExitState(NpcPengunjung& npc) {
    Cancel(npc.ctsMasukWc);
    Cancel(npc.ctsTaskFailSafeToKelilingMall);
}
void NpcPengunjungStateKeWc::OnTriggerEnterState(NpcPengunjung&, engine::Collider*) {}

void NpcPengunjungStateBelanjaDiToko::Enter(NpcPengunjung& npc) {
    npc.TaskFailSafeToKelilingMall().Forget();
    npc.TaskBelanjaDiToko().Forget();
}
// Both are cancelled whichever one ended the state, so a completed purchase is not followed by a
// late fail-safe.
void NpcPengunjungStateBelanjaDiToko::ExitState(NpcPengunjung& npc) {
    Cancel(npc.ctsTaskFailSafeToKelilingMall);
    Cancel(npc.ctsTaskBelanjaDiToko);
}
void NpcPengunjungStateBelanjaDiToko::OnTriggerEnterState(NpcPengunjung&, engine::Collider*) {}
