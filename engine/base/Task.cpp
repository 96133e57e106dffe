#include "engine/base/Task.h"

#include <exception>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Time.h"

namespace engine {

namespace {
// Time left within this much counts as elapsed: float frame deltas do not add up exactly.
constexpr double kMillisecondEpsilon = 1e-3;

void LogCurrentException(const char* where) {
    try {
        throw;
    } catch (const std::exception& ex) {
        Log::Error(std::string("Exception in ") + where + ": " + ex.what());
    } catch (...) {
        Log::Error(std::string("Exception in ") + where);
    }
}
}  // namespace

void LogTaskException() { LogCurrentException("task"); }

void TaskStateBase::RunOnDone() {
    auto fns = std::move(onDone);
    onDone.clear();
    for (auto& f : fns) {
        try {
            f();
        } catch (...) {
            LogCurrentException("task completion callback");
        }
    }
}

void EndTaskChain(const std::shared_ptr<TaskStateBase>& first, TaskStatus status) {
    std::shared_ptr<TaskStateBase> state = first;  // `first` may live in a frame destroyed below
    while (state) {
        auto next = std::move(state->continuationState);
        auto handle = state->handle;
        state->continuation = {};
        state->continuationState.reset();
        state->handle = {};
        if (state->status == TaskStatus::Running) state->status = status;
        if (handle) handle.destroy();
        state->RunOnDone();
        state = std::move(next);
    }
}

void CancelTaskChain(const std::shared_ptr<TaskStateBase>& state) { EndTaskChain(state, TaskStatus::Canceled); }

TaskScheduler::~TaskScheduler() { Clear(); }

void TaskScheduler::Add(TaskWait wait) {
    wait.startFrame = Time::frameCount;
    if (walking_) incoming_.push_back(std::move(wait));
    else waits_.push_back(std::move(wait));
}

void TaskScheduler::ResumeFrame() {
    // Decide first, resume after: a resumed task may add waits, and must not see this walk.
    const int frame = Time::frameCount;
    const double scaledMs = static_cast<double>(Time::deltaTime) * 1000.0;
    const double realMs = static_cast<double>(Time::unscaledDeltaTime) * 1000.0;
    walking_ = true;
    fire_.clear();
    size_t kept = 0;
    for (size_t i = 0; i < waits_.size(); ++i) {
        TaskWait& w = waits_[i];
        bool go = !w.state || w.state->IsDone() || w.token.IsCancellationRequested();
        if (!go && w.startFrame < frame) {
            switch (w.kind) {
                case TaskWait::Kind::Frames: go = (w.remaining -= 1.0) <= 0.5; break;
                case TaskWait::Kind::Milliseconds:
                    go = (w.remaining -= (w.realtime ? realMs : scaledMs)) <= kMillisecondEpsilon;
                    break;
                case TaskWait::Kind::Until:
                    try {
                        go = !w.predicate || w.predicate();
                    } catch (...) {
                        LogCurrentException("task condition");
                        go = w.failed = true;
                    }
                    break;
            }
        }
        if (go) fire_.push_back(std::move(w));
        else {
            if (kept != i) waits_[kept] = std::move(w);
            ++kept;
        }
    }
    waits_.resize(kept);
    walking_ = false;
    for (auto& w : incoming_) waits_.push_back(std::move(w));
    incoming_.clear();
    // Resume in the order the waits began. A task resumed here may cancel a later one's
    // token: that one then ends without running.
    auto fire = std::move(fire_);
    for (auto& w : fire) {
        if (!w.state || w.state->IsDone()) continue;
        if (w.failed) EndTaskChain(w.state, TaskStatus::Faulted);
        else if (w.token.IsCancellationRequested()) CancelTaskChain(w.state);
        else w.handle.resume();
    }
    fire.clear();
    fire_ = std::move(fire);
}

void TaskScheduler::EndCancelled() {
    if (walking_) return;
    fire_.clear();
    size_t kept = 0;
    for (size_t i = 0; i < waits_.size(); ++i) {
        TaskWait& w = waits_[i];
        if (w.token.IsCancellationRequested()) fire_.push_back(std::move(w));
        else {
            if (kept != i) waits_[kept] = std::move(w);
            ++kept;
        }
    }
    waits_.resize(kept);
    if (fire_.empty()) return;
    auto ended = std::move(fire_);
    fire_.clear();
    for (auto& w : ended)
        if (w.state && !w.state->IsDone()) CancelTaskChain(w.state);
    ended.clear();
    if (fire_.capacity() < ended.capacity()) fire_ = std::move(ended);
}

void TaskScheduler::Clear() {
    auto all = std::move(waits_);
    waits_.clear();
    for (auto& w : incoming_) all.push_back(std::move(w));
    incoming_.clear();
    for (auto& w : all)
        if (w.state && !w.state->IsDone()) CancelTaskChain(w.state);
    // Ending a task may run callbacks that start new waits: end those too.
    if (!waits_.empty() || !incoming_.empty()) Clear();
}

}  // namespace engine
