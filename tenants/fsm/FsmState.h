#pragma once
// The hand-written state machine every autonomous character runs. A state holds no data:
// everything it needs lives on its host. Each family (tenants, keepers, cleaners, thieves,
// shoppers) names its base as an alias of FsmState<Host>. A switch runs the old state's
// exit, then the new state's entry; switching to the current state exits and re-enters it.
namespace engine {
class Collider;
}

namespace griya::npc {

template <class Host>
class FsmState {
public:
    virtual ~FsmState() = default;
    virtual void EnterState(Host& npc) = 0;
    virtual void UpdateState(Host& npc) = 0;
    virtual void FixUpdate(Host& npc) = 0;
    virtual void OnTriggerState(Host& npc, engine::Collider* other) = 0;
    virtual void ExitState(Host& npc) = 0;
};

// A state that only needs some of the five steps.
template <class Host>
class FsmStateDefaults : public FsmState<Host> {
public:
    void UpdateState(Host&) override {}
    void FixUpdate(Host&) override {}
    void OnTriggerState(Host&, engine::Collider*) override {}
    void ExitState(Host&) override {}
};

// The current state of one host and the forwarding of the frame steps to it.
template <class Host>
class StateMachine {
public:
    FsmState<Host>* currentState = nullptr;
    // While an exit runs: the state that replaces it (so an exit can tell where it goes).
    FsmState<Host>* nextState = nullptr;

    void TransitionToState(Host& host, FsmState<Host>& next) {
        if (currentState) {
            FsmState<Host>* outer = nextState;
            nextState = &next;
            currentState->ExitState(host);
            nextState = outer;
        }
        currentState = &next;
        next.EnterState(host);
    }
    void Update(Host& host) {
        if (currentState) currentState->UpdateState(host);
    }
    void FixedUpdate(Host& host) {
        if (currentState) currentState->FixUpdate(host);
    }
    void Trigger(Host& host, engine::Collider* other) {
        if (currentState) currentState->OnTriggerState(host, other);
    }
};

}  // namespace griya::npc
