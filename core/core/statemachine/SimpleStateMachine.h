/*
 * The constructor only stores the initial state; Start enters it, and SetState may replace it at
 * any later time.
 */
#pragma once
// Runs one SimpleStateBase at a time.
#include <memory>

#include "core/core/statemachine/SimpleStateBase.h"

namespace Solvane::Core::StateMachine {

class SimpleStateMachine {
public:
    explicit SimpleStateMachine(std::shared_ptr<SimpleStateBase> initialState);
    virtual ~SimpleStateMachine() = default;

    virtual void Start();
    virtual void Update();
    virtual void Exit();
    virtual void SetState(std::shared_ptr<SimpleStateBase> state);

    // May be null: the steps then do nothing, and SetState with null leaves the machine idle.
    std::shared_ptr<SimpleStateBase> CurrentState;
};

}  // namespace Solvane::Core::StateMachine
