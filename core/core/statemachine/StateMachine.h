#pragma once
// Runs one state at a time for a host component; every step and contact is passed on to the
// current state. The host calls the steps from its own hooks.
#include <memory>

#include "core/core/statemachine/StateBase.h"

namespace Solvane::Core::StateMachine {

class StateMachine {
public:
    StateMachine(engine::Behaviour* host, std::shared_ptr<StateBase> initialState);
    virtual ~StateMachine() = default;

    // Enters the current state with this machine and the host.
    virtual void Start();
    virtual void Update();
    // Exits the current state.
    virtual void Exit();
    // Exits the current state, makes the target current and enters it.
    virtual void SetState(std::shared_ptr<StateBase> state);
    virtual void FixedUpdate();
    virtual void LateUpdate();
    virtual void OnTriggerEnter(engine::Collider* other);
    virtual void OnTriggerStay(engine::Collider* other);
    virtual void OnTriggerExit(engine::Collider* other);
    virtual void OnCollisionEnter(const engine::Collision& collision);
    virtual void OnCollisionStay(const engine::Collision& collision);
    virtual void OnCollisionExit(const engine::Collision& collision);

    engine::Ref<engine::Behaviour> Host;
    std::shared_ptr<StateBase> CurrentState;
};

}  // namespace Solvane::Core::StateMachine
