#pragma once
// A state of a StateMachine: a host component's behaviour for a while. Every step is empty
// by default; a state overrides what it needs.
#include <memory>

#include "engine/base/Component.h"

namespace engine {
class Collider;
struct Collision;
}  // namespace engine

namespace Solvane::Core::StateMachine {

class StateMachine;

class StateBase {
public:
    virtual ~StateBase() = default;

    // Stores the machine and the host, then the state begins.
    virtual void StartState(StateMachine* machine, engine::Behaviour* host);
    virtual void ExitState() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter(engine::Collider*) {}
    virtual void OnTriggerStay(engine::Collider*) {}
    virtual void OnTriggerExit(engine::Collider*) {}
    virtual void OnCollisionEnter(const engine::Collision&) {}
    virtual void OnCollisionStay(const engine::Collision&) {}
    virtual void OnCollisionExit(const engine::Collision&) {}
    // Asks the machine to switch to the given state.
    virtual void NextState(std::shared_ptr<StateBase> state);
    virtual void SetHost(engine::Behaviour* host) { Host = host; }

    // The machine that entered this state last (it must outlive the state's use).
    StateMachine* Machine = nullptr;
    engine::Ref<engine::Behaviour> Host;
};

}  // namespace Solvane::Core::StateMachine
