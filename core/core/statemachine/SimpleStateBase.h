#pragma once
// The host-less state pattern: a state with start, exit and a per-frame step only.
#include <memory>

namespace Solvane::Core::StateMachine {

class SimpleStateMachine;

class SimpleStateBase {
public:
    virtual ~SimpleStateBase() = default;
    virtual void StartState(SimpleStateMachine* machine) { Machine = machine; }
    virtual void ExitState() {}
    virtual void Update() {}
    virtual void NextState(std::shared_ptr<SimpleStateBase> state);

    SimpleStateMachine* Machine = nullptr;
};

}  // namespace Solvane::Core::StateMachine
