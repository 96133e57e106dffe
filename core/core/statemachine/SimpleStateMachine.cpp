/*
 * Forwards start, step and exit to the current state, and switches states by exiting the old one
 * before entering the new. A state asks for a switch through NextState, which does nothing until
 * StartState has stored the machine.
 */
#include "core/core/statemachine/SimpleStateMachine.h"

namespace Solvane::Core::StateMachine {

void SimpleStateBase::NextState(std::shared_ptr<SimpleStateBase> state) {
    if (Machine) Machine->SetState(std::move(state));
}

SimpleStateMachine::SimpleStateMachine(std::shared_ptr<SimpleStateBase> initialState)
    : CurrentState(std::move(initialState)) {}

void SimpleStateMachine::Start() {
    if (CurrentState) CurrentState->StartState(this);
}

void SimpleStateMachine::Update() {
    if (CurrentState) CurrentState->Update();
}

void SimpleStateMachine::Exit() {
    if (CurrentState) CurrentState->ExitState();
}

void SimpleStateMachine::SetState(std::shared_ptr<SimpleStateBase> state) {
    // This copy keeps the old state alive until SetState returns, even if it called NextState
    // itself.
    auto old = CurrentState;
    if (old) old->ExitState();
    CurrentState = std::move(state);
    if (CurrentState) CurrentState->StartState(this);
}

}  // namespace Solvane::Core::StateMachine
