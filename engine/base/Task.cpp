#include "engine/base/Task.h"

#include <exception>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Time.h"

namespace engine {

void LogTaskException() {
    try {
        throw;
    } catch (const std::exception& ex) {
        Log::Error(std::string("Exception in task: ") + ex.what());
    } catch (...) {
        Log::Error("Exception in task");
    }
}

void CancelTaskChain(const std::shared_ptr<TaskStateBase>& first) {
    std::shared_ptr<TaskStateBase> state = first;
    while (state) {
        auto next = state->continuationState;
        auto handle = state->handle;
        state->continuation = {};
        state->continuationState.reset();
        state->handle = {};
        state->status = TaskStatus::Canceled;
        if (handle) handle.destroy();
        state->RunOnDone();
        state = next;
    }
}

void TaskScheduler::Add(TaskWait wait) {
    wait.startFrame = Time::frameCount;
    if (walking_) incoming_.push_back(std::move(wait));
    else waits_.push_back(std::move(wait));
}

void TaskScheduler::ResumeFrame() {
    // Decide first, resume after: a resumed task may add waits, and must not see this walk.
    walking_ = true;
    std::vector<TaskWait> keep;
    std::vector<TaskWait> fire;
    keep.reserve(waits_.size());
    for (auto& w : waits_) {
        bool go = w.token.IsCancellationRequested();
        if (!go && w.startFrame < Time::frameCount) {
            switch (w.kind) {
                case TaskWait::Kind::Frames: go = (w.remaining -= 1.0f) <= 0.0f; break;
                case TaskWait::Kind::Milliseconds:
                    w.remaining -= (w.realtime ? Time::unscaledDeltaTime : Time::deltaTime) * 1000.0f;
                    go = w.remaining <= 0.0f;
                    break;
                case TaskWait::Kind::Until: go = !w.predicate || w.predicate(); break;
            }
        }
        (go ? fire : keep).push_back(std::move(w));
    }
    waits_ = std::move(keep);
    walking_ = false;
    for (auto& w : incoming_) waits_.push_back(std::move(w));
    incoming_.clear();
    // Resume in the order the waits began.
    for (auto& w : fire) {
        if (!w.state || w.state->IsDone()) continue;
        if (w.token.IsCancellationRequested()) CancelTaskChain(w.state);
        else w.handle.resume();
    }
}

void TaskScheduler::Clear() {
    auto all = std::move(waits_);
    waits_.clear();
    for (auto& w : incoming_) all.push_back(std::move(w));
    incoming_.clear();
    for (auto& w : all)
        if (w.state && !w.state->IsDone()) CancelTaskChain(w.state);
}

}  // namespace engine
