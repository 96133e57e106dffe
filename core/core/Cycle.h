#pragma once
// Runs resumable routines one after another on a host component.
//
//   CycleExtension::StartCycle(this, {FadeIn(), ShowText(), FadeOut()})
//       .Then([this] { Close(); });
//
// A routine steers the cycle by the last value it yields: nothing (or null) ends the cycle
// without its Then actions; 220 (Cycle::SkipOnce) skips the next routine; 219 (the value of
// Cycle::Jump, which swaps the list) starts again at the first routine of the current list.
// The text forms "220" and "219" count the same. Then actions run after the last routine.
//
// A Cycle is a handle: copies share one running cycle; a default-made one is none. As a
// truth value it is true when it exists and is active.
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/Routine.h"

// One routine of a cycle: a routine object, or a function that makes a fresh one each time
// the cycle reaches it (so a restarted cycle runs it again from its start; a plain routine
// that has already run only gives its last value again).
class CycleStep {
public:
    CycleStep(engine::Routine routine) : routine_(std::move(routine)) {}
    CycleStep(std::function<engine::Routine()> factory) : factory_(std::move(factory)) {}
    engine::Routine Take();
    // True when reaching this step again would run nothing new (a finished plain routine).
    bool Spent() const { return !factory_ && routine_.done(); }

private:
    engine::Routine routine_;
    std::function<engine::Routine()> factory_;
};

class Cycle {
public:
    static constexpr int SkipCode = 220;
    static constexpr int RestartCode = 219;

    Cycle() = default;

    // Adds an action to run when the last routine has finished; returns the same cycle.
    Cycle& Then(std::function<void()> action);
    // Stops the cycle on its host: the running routine of the list ends with it, no further
    // routine starts, and the Then actions do not run.
    void Stop();
    // Stops the cycle's routine on the given host instead.
    void Stop(engine::Behaviour* host);
    // Replaces the list at once; yield the result to start the new list from its first routine.
    int Jump(std::vector<CycleStep> routines);
    // Yield the result to skip the next routine.
    static int SkipOnce() { return SkipCode; }

    bool Active() const;
    explicit operator bool() const { return Active(); }
    bool Exists() const { return state_ != nullptr; }

    // The cycle's own routine, on its host.
    engine::Coroutine Routine() const;
    engine::Behaviour* Host() const;
    // The list now being worked through (empty for none).
    const std::vector<CycleStep>& CurrentRoutines() const;
    engine::Event<>& OnFinished();

    friend bool operator==(const Cycle& a, const Cycle& b) { return a.state_ == b.state_; }

private:
    friend class CycleExtension;
    struct State {
        engine::Coroutine routine;
        bool routineSet = false;
        engine::Ref<engine::Behaviour> host;
        std::vector<CycleStep> currentRoutines;
        bool active = false;
        engine::Event<> onFinished;
    };
    explicit Cycle(std::shared_ptr<State> s) : state_(std::move(s)) {}
    static engine::Routine Run(std::shared_ptr<State> state, std::vector<CycleStep> routines);
    std::shared_ptr<State> state_;
};

class CycleExtension {
public:
    // Creates a cycle and starts it on the host at once: when this returns, the cycle is
    // active and its first routine has taken its first step (an empty list has already
    // finished, before any Then could be added).
    static Cycle StartCycle(engine::Behaviour* host, std::vector<CycleStep> routines);
};
