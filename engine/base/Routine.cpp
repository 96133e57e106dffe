#include "engine/base/Routine.h"

#include <charconv>
#include <exception>

#include "engine/base/Log.h"
#include "engine/base/RoutineScheduler.h"
#include "engine/base/Time.h"
#include "engine/base/Component.h"

namespace engine {

std::string YieldValue::ToText() const {
    switch (kind_) {
        case Kind::Null: return {};
        case Kind::Number: return std::to_string(number_);
        case Kind::Text:
        case Kind::Instruction: return text_;
    }
    return {};
}

std::optional<long long> YieldValue::AsWholeNumber() const {
    if (kind_ == Kind::Number) return number_;
    if (kind_ != Kind::Text || text_.empty()) return std::nullopt;
    long long v = 0;
    const char* b = text_.data();
    const char* e = b + text_.size();
    auto r = std::from_chars(b, e, v);
    if (r.ec != std::errc() || r.ptr != e) return std::nullopt;
    return v;
}

RoutineFrame::~RoutineFrame() {
    if (handle) handle.destroy();
}

Routine Routine::promise_type::get_return_object() {
    auto f = std::make_shared<RoutineFrame>();
    f->handle = std::coroutine_handle<promise_type>::from_promise(*this);
    frame = f;
    return Routine(f);
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& ex) {
        Log::Error(std::string("Exception in routine: ") + ex.what());
    } catch (...) {
        Log::Error("Exception in routine");
    }
    if (auto f = frame.lock()) f->failed = true;
}

namespace {
std::suspend_always SetWait(std::weak_ptr<RoutineFrame>& wf, WaitKind kind, YieldValue value) {
    if (auto f = wf.lock()) {
        f->wait = kind;
        f->last = std::move(value);
    }
    return {};
}
}  // namespace

std::suspend_always Routine::promise_type::yield_value(std::nullptr_t) {
    return SetWait(frame, WaitKind::NextFrame, YieldValue());
}
std::suspend_always Routine::promise_type::yield_value(double v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return SetWait(frame, WaitKind::NextFrame, YieldValue::Text(std::string(buf, r.ptr)));
}
std::suspend_always Routine::promise_type::yield_value(long long v) {
    return SetWait(frame, WaitKind::NextFrame, YieldValue::Number(v));
}
std::suspend_always Routine::promise_type::yield_value(const char* t) {
    return SetWait(frame, WaitKind::NextFrame, YieldValue::Text(t ? t : ""));
}
std::suspend_always Routine::promise_type::yield_value(std::string t) {
    return SetWait(frame, WaitKind::NextFrame, YieldValue::Text(std::move(t)));
}
std::suspend_always Routine::promise_type::yield_value(WaitForNextFrame) {
    return SetWait(frame, WaitKind::NextFrame, YieldValue::Instruction("WaitForNextFrame"));
}
std::suspend_always Routine::promise_type::yield_value(WaitForEndOfFrame) {
    return SetWait(frame, WaitKind::EndOfFrame, YieldValue::Instruction("WaitForEndOfFrame"));
}
std::suspend_always Routine::promise_type::yield_value(WaitForFixedUpdate) {
    return SetWait(frame, WaitKind::FixedUpdate, YieldValue::Instruction("WaitForFixedUpdate"));
}
std::suspend_always Routine::promise_type::yield_value(WaitForSeconds w) {
    if (auto f = frame.lock()) f->remaining = w.seconds;
    return SetWait(frame, WaitKind::Seconds, YieldValue::Instruction("WaitForSeconds"));
}
std::suspend_always Routine::promise_type::yield_value(WaitForSecondsRealtime w) {
    if (auto f = frame.lock()) f->remaining = w.seconds;
    return SetWait(frame, WaitKind::SecondsRealtime, YieldValue::Instruction("WaitForSecondsRealtime"));
}
std::suspend_always Routine::promise_type::yield_value(TaskWaitAwaiter a) {
    // A task wait yielded from a routine: the same wait; a cancelled token stops the routine.
    auto f = frame.lock();
    if (f) f->token = std::move(a.wait.token);
    switch (a.wait.kind) {
        case TaskWait::Kind::Until:
            if (f) f->predicate = std::move(a.wait.predicate);
            return SetWait(frame, WaitKind::Until, YieldValue::Instruction("WaitUntil"));
        case TaskWait::Kind::Milliseconds:
            if (f) f->remaining = a.wait.remaining / 1000.0;
            return SetWait(frame, a.wait.realtime ? WaitKind::SecondsRealtime : WaitKind::Seconds,
                           YieldValue::Instruction("WaitForSeconds"));
        case TaskWait::Kind::Frames:
            if (f) f->remaining = a.wait.remaining;
            return SetWait(frame, WaitKind::Frames, YieldValue::Instruction("WaitForFrames"));
    }
    return SetWait(frame, WaitKind::NextFrame, YieldValue::Instruction("WaitForNextFrame"));
}
std::suspend_always Routine::promise_type::yield_value(WaitWhile w) {
    if (auto f = frame.lock()) f->predicate = std::move(w.predicate);
    return SetWait(frame, WaitKind::While, YieldValue::Instruction("WaitWhile"));
}
std::suspend_always Routine::promise_type::yield_value(Routine nested) {
    if (auto f = frame.lock()) f->nested = std::move(nested);
    return SetWait(frame, WaitKind::Nested, YieldValue::Instruction("Routine"));
}
std::suspend_always Routine::promise_type::yield_value(const Coroutine& running) {
    if (auto f = frame.lock()) f->predicate = [running] { return !running.running(); };
    return SetWait(frame, WaitKind::Until, YieldValue::Instruction("Coroutine"));
}

bool Routine::done() const { return frame_ && frame_->finished; }
bool Routine::started() const { return frame_ && frame_->started; }
const YieldValue& Routine::LastValue() const {
    static const YieldValue none;
    return frame_ ? frame_->last : none;
}

bool Coroutine::running() const {
    auto e = entry_.lock();
    return e && !e->done && !RoutineScheduler::IsStopped(*e);
}

// ---------------------------------------------------------------------------------------------

namespace {
// Time left within this much counts as elapsed: float frame deltas do not add up exactly
// (sixty steps of 1/60 s may fall a hair short of one second).
constexpr double kTimeEpsilon = 1e-6;

// A condition that throws is logged and read as "stop this routine".
bool TestPredicate(const std::function<bool()>& p, bool& failed) {
    try {
        return !p || p();
    } catch (const std::exception& ex) {
        Log::Error(std::string("Exception in routine condition: ") + ex.what());
    } catch (...) {
        Log::Error("Exception in routine condition");
    }
    failed = true;
    return false;
}
}  // namespace

RoutineScheduler::~RoutineScheduler() { Clear(); }

bool RoutineScheduler::IsStopped(const RoutineEntry& e) {
    if (e.stopped || !e.hostLife.Alive()) return true;
    return e.host && e.host->routineEpoch_ != e.epoch;
}

Coroutine RoutineScheduler::Start(Behaviour* host, Routine routine) {
    if (!routine.valid()) return {};
    if (routine.started()) {
        Log::Error("StartCoroutine: this routine has already been started");
        return {};
    }
    auto e = std::make_shared<RoutineEntry>();
    e->host = host;
    e->hostLife = LifeGuard(host);
    e->epoch = host ? host->routineEpoch_ : 0;
    e->routine = std::move(routine);
    entries_.push_back(e);
    Coroutine handle(e);
    Advance(std::move(e));
    return handle;
}

void RoutineScheduler::StopEntry(RoutineEntry& e) {
    e.stopped = true;
    dirty_ = true;
    if (e.child) StopEntry(*e.child);
}

void RoutineScheduler::Stop(const Coroutine& handle) {
    // Stopping an outer routine stops the nested one it waits on.
    if (auto e = handle.entry_.lock()) StopEntry(*e);
}

void RoutineScheduler::StopAll(Behaviour* host) {
    if (!host) return;
    ++host->routineEpoch_;
    dirty_ = true;
}

void RoutineScheduler::Advance(std::shared_ptr<RoutineEntry> entry) {
    while (entry) {
        if (IsStopped(*entry)) {
            entry->stopped = true;
            dirty_ = true;
            return;
        }
        Routine keep = entry->routine;  // the frame must outlive its own resumption
        RoutineFrame& f = *keep.frame();
        f.wait = WaitKind::None;
        f.predicate = nullptr;
        f.token = {};
        f.started = true;
        f.handle.resume();
        if (f.handle.done()) {
            f.finished = true;
            entry->done = true;
            dirty_ = true;
            auto parent = std::move(entry->parent);
            entry->parent.reset();
            if (parent) parent->child.reset();
            if (parent && !IsStopped(*parent)) {
                entry = std::move(parent);
                continue;
            }
            return;
        }
        f.yieldFrame = Time::frameCount;
        if (f.wait != WaitKind::Nested) return;

        Routine nested = std::move(f.nested);
        f.nested = Routine();
        if (IsStopped(*entry)) return;  // stopped by its own step: start nothing more
        if (!nested.valid() || nested.done()) continue;  // nothing to wait for: go on at once
        if (nested.started()) {
            Log::Error("A routine yielded a routine that is already running elsewhere");
            f.wait = WaitKind::NextFrame;
            return;
        }
        auto child = std::make_shared<RoutineEntry>();
        child->host = entry->host;
        child->hostLife = entry->hostLife;
        child->epoch = entry->epoch;
        child->routine = std::move(nested);
        child->parent = entry;
        entry->child = child;
        entries_.push_back(child);
        entry = std::move(child);
    }
}

void RoutineScheduler::ResumeFrame() {
    const int frame = Time::frameCount;
    const double dt = Time::deltaTime;
    const double udt = Time::unscaledDeltaTime;
    // By index: a step may start routines, which are appended and first tested next frame.
    for (size_t i = 0; i < entries_.size(); ++i) {
        RoutineEntry* e = entries_[i].get();
        if (e->done || e->child) continue;
        if (e->stopped || IsStopped(*e)) {
            e->stopped = true;
            dirty_ = true;
            continue;
        }
        RoutineFrame& f = *e->routine.frame();
        if (f.yieldFrame >= frame) continue;  // yielded during this frame
        if (f.token.IsCancellationRequested()) {
            e->stopped = true;
            dirty_ = true;
            continue;
        }
        bool go = false;
        bool failed = false;
        switch (f.wait) {
            case WaitKind::NextFrame: go = true; break;
            case WaitKind::Frames: go = (f.remaining -= 1.0) <= 0.5; break;
            case WaitKind::Seconds: go = (f.remaining -= dt) <= kTimeEpsilon; break;
            case WaitKind::SecondsRealtime: go = (f.remaining -= udt) <= kTimeEpsilon; break;
            case WaitKind::Until: go = TestPredicate(f.predicate, failed); break;
            case WaitKind::While: go = !TestPredicate(f.predicate, failed) && !failed; break;
            default: break;
        }
        if (failed) {
            e->stopped = true;
            dirty_ = true;
            continue;
        }
        if (go) Advance(entries_[i]);
    }
    Compact();
}

void RoutineScheduler::ResumeKind(WaitKind kind) {
    // Only what waited before this pass began: a routine that yields the same wait again
    // while it runs waits for the next such point.
    ready_.clear();
    for (auto& e : entries_)
        if (!e->done && !e->child && !e->stopped && e->routine.frame()->wait == kind) ready_.push_back(e);
    if (ready_.empty()) return;
    auto ready = std::move(ready_);  // a step never re-enters this pass, but stay safe
    ready_.clear();
    for (auto& e : ready) {
        if (e->done || e->stopped || e->child || e->routine.frame()->wait != kind) continue;
        if (e->routine.frame()->token.IsCancellationRequested()) {
            e->stopped = true;
            dirty_ = true;
            continue;
        }
        Advance(e);
    }
    ready.clear();
    ready_ = std::move(ready);
}

void RoutineScheduler::ResumeEndOfFrame() {
    ResumeKind(WaitKind::EndOfFrame);
    Compact();
}

void RoutineScheduler::ResumeFixed() { ResumeKind(WaitKind::FixedUpdate); }

void RoutineScheduler::Compact() {
    if (!dirty_) return;
    dirty_ = false;
    std::erase_if(entries_, [](const std::shared_ptr<RoutineEntry>& e) {
        if (!e->done && !IsStopped(*e)) return false;
        e->stopped = e->stopped || !e->done;
        if (e->child) e->child->stopped = true;
        e->child.reset();  // break the parent/child cycle
        e->parent.reset();
        return true;
    });
}

size_t RoutineScheduler::Count() const { return entries_.size(); }

void RoutineScheduler::Clear() {
    for (auto& e : entries_) e->stopped = true;
    auto old = std::move(entries_);
    entries_.clear();
    for (auto& e : old) {
        e->parent.reset();
        e->child.reset();
    }
    old.clear();  // coroutine frames go here; their locals may start nothing that survives
    entries_.clear();
}

}  // namespace engine
