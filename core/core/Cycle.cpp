#include "core/core/Cycle.h"

#include "engine/base/Log.h"
#include "engine/base/PerRun.h"

engine::Routine CycleStep::Take() {
    if (factory_) return factory_();
    return routine_;
}

Cycle& Cycle::Then(std::function<void()> action) {
    if (state_ && action) state_->onFinished.Add(std::move(action));
    return *this;
}

void Cycle::Stop() {
    if (!state_) return;
    Stop(state_->host.get());
}

void Cycle::Stop(engine::Behaviour* host) {
    if (!state_) return;
    if (host && state_->routineSet) host->StopCoroutine(state_->routine);
    state_->active = false;
}

int Cycle::Jump(std::vector<CycleStep> routines) {
    if (state_) state_->currentRoutines = std::move(routines);
    return RestartCode;
}

bool Cycle::Active() const {
    if (!state_ || !state_->active) return false;
    // A cycle whose host went away (or whose routine was stopped by the engine) no longer runs.
    if (!state_->host) return false;
    return !state_->routineSet || state_->routine.running();
}

engine::Coroutine Cycle::Routine() const { return state_ ? state_->routine : engine::Coroutine(); }
engine::Behaviour* Cycle::Host() const { return state_ ? state_->host.get() : nullptr; }

const std::vector<CycleStep>& Cycle::CurrentRoutines() const {
    static const std::vector<CycleStep> none;
    return state_ ? state_->currentRoutines : none;
}

engine::Event<>& Cycle::OnFinished() {
    // A cycle never started has no list of its own; listeners added to this one stay in
    // the run they were added in.
    static engine::PerRun<engine::Event<>> none;
    return state_ ? state_->onFinished : *none;
}

engine::Routine Cycle::Run(std::shared_ptr<State> state, std::vector<CycleStep> routines) {
    state->active = true;
    state->currentRoutines = std::move(routines);
    size_t position = 0;
    while (true) {
        if (position >= state->currentRoutines.size()) {
            state->active = false;
            state->onFinished.Invoke();
            co_return;
        }
        // Running a finished plain routine again takes no time and gives its last value
        // again; after a restart that could spin within one frame for ever, so such a pass
        // waits a frame first.
        if (state->currentRoutines[position].Spent()) co_yield engine::WaitForNextFrame{};
        if (position >= state->currentRoutines.size()) continue;
        engine::Routine current = state->currentRoutines[position].Take();
        ++position;
        co_yield current;
        const engine::YieldValue& last = current.LastValue();
        if (last.IsNull()) {
            state->active = false;
            co_return;
        }
        if (auto code = last.AsWholeNumber()) {
            if (*code == SkipCode) ++position;
            else if (*code == RestartCode) position = 0;
        }
    }
}

Cycle CycleExtension::StartCycle(engine::Behaviour* host, std::vector<CycleStep> routines) {
    auto state = std::make_shared<Cycle::State>();
    state->host = host;
    Cycle cycle(state);
    if (!host) {
        engine::Log::Error("CycleExtension.StartCycle: no host component");
        return cycle;
    }
    state->routine = host->StartCoroutine(Cycle::Run(state, std::move(routines)));
    state->routineSet = true;
    return cycle;
}
