/*
 * Drives a host component's states: the host forwards its hooks to the machine, which hands each
 * to whichever state is current at that moment. A state switches by calling NextState, which comes
 * back into SetState on the stored machine. With no current state every hook does nothing.
 */
#include "core/core/statemachine/StateMachine.h"

namespace Solvane::Core::StateMachine {

// An override must call this or set Machine itself, because NextState silently does nothing while
// Machine is null.
void StateBase::StartState(StateMachine* machine, engine::Behaviour* host) {
    Machine = machine;
    Host = host;
}

void StateBase::NextState(std::shared_ptr<StateBase> state) {
    if (Machine) Machine->SetState(std::move(state));
}

StateMachine::StateMachine(engine::Behaviour* host, std::shared_ptr<StateBase> initialState)
    : Host(host), CurrentState(std::move(initialState)) {}

void StateMachine::Start() {
    if (CurrentState) CurrentState->StartState(this, Host.get());
}

void StateMachine::Update() {
    if (CurrentState) CurrentState->Update();
}

void StateMachine::Exit() {
    // CurrentState stays set after its exit, so later steps still reach it.
    if (CurrentState) CurrentState->ExitState();
}

void StateMachine::SetState(std::shared_ptr<StateBase> state) {
    // Keep the old state alive through its own exit, even when it asked for the switch.
    auto old = CurrentState;
    if (old) old->ExitState();
    // The new state is made current before it starts, so a StartState that calls NextState at once
    // exits the right state.
    CurrentState = std::move(state);
    if (CurrentState) CurrentState->StartState(this, Host.get());
}

void StateMachine::FixedUpdate() {
    if (CurrentState) CurrentState->FixedUpdate();
}
void StateMachine::LateUpdate() {
    if (CurrentState) CurrentState->LateUpdate();
}
void StateMachine::OnTriggerEnter(engine::Collider* other) {
    if (CurrentState) CurrentState->OnTriggerEnter(other);
}
void StateMachine::OnTriggerStay(engine::Collider* other) {
    if (CurrentState) CurrentState->OnTriggerStay(other);
}
void StateMachine::OnTriggerExit(engine::Collider* other) {
    if (CurrentState) CurrentState->OnTriggerExit(other);
}
void StateMachine::OnCollisionEnter(const engine::Collision& collision) {
    if (CurrentState) CurrentState->OnCollisionEnter(collision);
}
void StateMachine::OnCollisionStay(const engine::Collision& collision) {
    if (CurrentState) CurrentState->OnCollisionStay(collision);
}
void StateMachine::OnCollisionExit(const engine::Collision& collision) {
    if (CurrentState) CurrentState->OnCollisionExit(collision);
}

}  // namespace Solvane::Core::StateMachine
