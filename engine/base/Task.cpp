/*
 * Parks suspended coroutines until a frame count, a clock or a condition lets them go on, and ends
 * them when they are cancelled or their condition throws. Add stamps a wait and files it in a
 * deadline heap or the polled list; ResumeFrame first gathers what is due into fire_, then resumes
 * it in starting order. Cancelled waits are looked for when CancelState::Epoch differs from the
 * value last seen. Ending a waiting task goes through EndTaskChain, which also ends whatever
 * awaits it.
 */
#include "engine/base/Task.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/LogEvents.h"
#include "engine/base/Time.h"

namespace engine {

namespace {
// Time left within this much counts as elapsed: float frame deltas do not add up exactly.
constexpr double kMillisecondEpsilon = 1e-3;

// Rethrows the exception in flight to learn its type, so it must be called inside a catch block;
// with none in flight, `throw;` terminates the program.
void LogCurrentException(const char* where) {
    try {
        throw;
    } catch (const std::exception& ex) {
        LogEvents::Exception(std::string("Exception in ") + where + ": " + ex.what());
    } catch (...) {
        LogEvents::Exception(std::string("Exception in ") + where);
    }
}
}  // namespace

void LogTaskException() { LogCurrentException("task"); }

void TaskStateBase::RunOnDone() {
    // Moved out first, so a callback that reaches this state again finds the list empty and none
    // runs twice.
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
        // The links are taken out of the state before its frame is destroyed, since that runs the
        // destructors of the frame's locals, which may reach this state.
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

namespace {
// Earliest deadline on top; equal deadlines by the order they began.
bool LaterWait(const TaskWait& a, const TaskWait& b) {
    // Standard heaps keep the greatest element in front, so the comparison is reversed: of
    // deadlines 500 and 800, 500 comes out first.
    return a.deadline != b.deadline ? a.deadline > b.deadline : a.order > b.order;
}
bool Abandoned(const TaskWait& w) { return !w.state || w.state->IsDone() || w.token.IsCancellationRequested(); }
}  // namespace

void TaskScheduler::Add(TaskWait wait) {
    wait.startFrame = Time::frameCount;
    wait.order = nextOrder_++;
    // A delay becomes a fixed point on its own clock: Delay(4000) begun at 2.5 s gets the deadline
    // 6500.
    if (wait.kind == TaskWait::Kind::Milliseconds)
        wait.deadline = (wait.realtime ? Time::unscaledTime : Time::time) * 1000.0 + wait.remaining;
    // A condition tested during the walk may start a task that waits. Growing polled_ then could
    // invalidate the walk's reference into it, so the wait is parked.
    if (walking_) incoming_.push_back(std::move(wait));
    else File(std::move(wait));
}

void TaskScheduler::File(TaskWait wait) {
    if (wait.kind == TaskWait::Kind::Milliseconds) {
        auto& heap = wait.realtime ? realtime_ : scaled_;
        heap.push_back(std::move(wait));
        std::push_heap(heap.begin(), heap.end(), LaterWait);
    } else {
        polled_.push_back(std::move(wait));
    }
}

void TaskScheduler::TakeEnded(std::vector<TaskWait>& out) {
    seenCancelEpoch_ = CancelState::Epoch();
    auto take = [&](std::vector<TaskWait>& list) {
        size_t before = out.size();
        size_t kept = 0;
        // Kept waits slide down over the gaps. That can break the heap order, so a heap is rebuilt
        // below when something was taken from it.
        for (size_t i = 0; i < list.size(); ++i) {
            if (Abandoned(list[i])) out.push_back(std::move(list[i]));
            else {
                if (kept != i) list[kept] = std::move(list[i]);
                ++kept;
            }
        }
        list.resize(kept);
        return out.size() != before;
    };
    if (take(scaled_)) std::make_heap(scaled_.begin(), scaled_.end(), LaterWait);
    if (take(realtime_)) std::make_heap(realtime_.begin(), realtime_.end(), LaterWait);
    take(polled_);
}

void TaskScheduler::PopDue(std::vector<TaskWait>& heap, double nowMs, int frame, std::vector<TaskWait>& out,
                           std::vector<TaskWait>& later) {
    while (!heap.empty() && heap.front().deadline <= nowMs + kMillisecondEpsilon) {
        std::pop_heap(heap.begin(), heap.end(), LaterWait);
        // A wait begun during this frame is first counted in the next one.
        if (heap.back().startFrame < frame) out.push_back(std::move(heap.back()));
        else later.push_back(std::move(heap.back()));
        heap.pop_back();
    }
    // Put back only after the loop: a Delay(0) begun in this frame is already due and would
    // otherwise be popped again without end.
    for (auto& w : later) {
        heap.push_back(std::move(w));
        std::push_heap(heap.begin(), heap.end(), LaterWait);
    }
    later.clear();
}

void TaskScheduler::ResumeFrame() {
    // Decide first, resume after: a resumed task may add waits, and must not see this walk.
    const int frame = Time::frameCount;
    walking_ = true;
    fire_.clear();
    if (seenCancelEpoch_ != CancelState::Epoch()) TakeEnded(fire_);
    PopDue(scaled_, Time::time * 1000.0, frame, fire_, later_);
    PopDue(realtime_, Time::unscaledTime * 1000.0, frame, fire_, later_);
    size_t kept = 0;
    for (size_t i = 0; i < polled_.size(); ++i) {
        TaskWait& w = polled_[i];
        bool go = Abandoned(w);
        if (!go && w.startFrame < frame) {
            switch (w.kind) {
                // DelayFrame(2) begun in frame 10 drops to 1 in frame 11 and to 0 in frame 12,
                // where it fires.
                case TaskWait::Kind::Frames: go = (w.remaining -= 1.0) <= 0.5; break;
                case TaskWait::Kind::Until:
                    try {
                        go = !w.predicate || w.predicate();
                    } catch (...) {
                        LogCurrentException("task condition");
                        go = w.failed = true;
                    }
                    break;
                case TaskWait::Kind::Milliseconds: go = true; break;  // never filed here
            }
        }
        if (go) fire_.push_back(std::move(w));
        else {
            if (kept != i) polled_[kept] = std::move(w);
            ++kept;
        }
    }
    polled_.resize(kept);
    walking_ = false;
    for (auto& w : incoming_) File(std::move(w));
    incoming_.clear();
    // Resume in the order the waits began. A task resumed here may cancel a later one's
    // token: that one then ends without running.
    if (fire_.empty()) return;
    // Worked through in a local list, because resumed code may call EndCancelled, which uses fire_
    // too. Sorting merges both heaps and the polled list.
    auto fire = std::move(fire_);
    std::sort(fire.begin(), fire.end(), [](const TaskWait& a, const TaskWait& b) { return a.order < b.order; });
    for (auto& w : fire) {
        // An earlier task in this list may have ended this one and destroyed its frame, leaving
        // the handle dangling.
        if (!w.state || w.state->IsDone()) continue;
        if (w.failed) EndTaskChain(w.state, TaskStatus::Faulted);
        else if (w.token.IsCancellationRequested()) CancelTaskChain(w.state);
        else w.handle.resume();
    }
    fire.clear();
    fire_ = std::move(fire);
}

void TaskScheduler::EndCancelled() {
    // During the walk the lists are half compacted, so nothing is touched; the epoch stays unseen
    // and a later call still finds the cancellation.
    if (walking_ || seenCancelEpoch_ == CancelState::Epoch()) return;
    fire_.clear();
    TakeEnded(fire_);
    if (fire_.empty()) return;
    auto ended = std::move(fire_);
    fire_.clear();
    std::sort(ended.begin(), ended.end(), [](const TaskWait& a, const TaskWait& b) { return a.order < b.order; });
    for (auto& w : ended)
        if (w.state && !w.state->IsDone()) CancelTaskChain(w.state);
    ended.clear();
    if (fire_.capacity() < ended.capacity()) fire_ = std::move(ended);
}

void TaskScheduler::Clear() {
    std::vector<TaskWait> all;
    // The lists are emptied before any task is ended, since a callback may add new waits to them.
    for (auto* list : {&scaled_, &realtime_, &polled_, &incoming_}) {
        for (auto& w : *list) all.push_back(std::move(w));
        list->clear();
    }
    std::sort(all.begin(), all.end(), [](const TaskWait& a, const TaskWait& b) { return a.order < b.order; });
    for (auto& w : all)
        if (w.state && !w.state->IsDone()) CancelTaskChain(w.state);
    // Ending a task may run callbacks that start new waits: end those too.
    if (Count() > 0) Clear();
}

}  // namespace engine
