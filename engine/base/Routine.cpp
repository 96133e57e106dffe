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
std::suspend_always Routine::promise_type::yield_value(int v) {
    return SetWait(frame, WaitKind::NextFrame, YieldValue::Number(v));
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
    // The task waits, yielded from a routine: the same wait without a cancellation token.
    auto f = frame.lock();
    switch (a.wait.kind) {
        case TaskWait::Kind::Until:
            if (f) f->predicate = std::move(a.wait.predicate);
            return SetWait(frame, WaitKind::Until, YieldValue::Instruction("WaitUntil"));
        case TaskWait::Kind::Milliseconds:
            if (f) f->remaining = a.wait.remaining / 1000.0f;
            return SetWait(frame, a.wait.realtime ? WaitKind::SecondsRealtime : WaitKind::Seconds,
                           YieldValue::Instruction("WaitForSeconds"));
        case TaskWait::Kind::Frames: break;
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

bool Routine::done() const { return frame_ && frame_->finished; }
bool Routine::started() const { return frame_ && frame_->started; }
const YieldValue& Routine::LastValue() const {
    static const YieldValue none;
    return frame_ ? frame_->last : none;
}

bool Coroutine::running() const {
    auto e = entry_.lock();
    return e && !e->done && !e->stopped;
}

// ---------------------------------------------------------------------------------------------

Coroutine RoutineScheduler::Start(Behaviour* host, Routine routine) {
    if (!routine.valid()) return {};
    if (routine.started()) {
        Log::Error("StartCoroutine: this routine has already been started");
        return {};
    }
    auto e = std::make_shared<RoutineEntry>();
    e->host = host;
    e->hostLife = LifeGuard(host);
    e->routine = std::move(routine);
    entries_.push_back(e);
    Coroutine handle(e);
    Advance(e);
    return handle;
}

void RoutineScheduler::StopEntry(RoutineEntry& e) {
    e.stopped = true;
    if (e.child) StopEntry(*e.child);
}

void RoutineScheduler::Stop(const Coroutine& handle) {
    if (auto e = handle.entry_.lock()) {
        // Stopping a nested routine's outer routine stops the nested one with it.
        StopEntry(*e);
    }
}

void RoutineScheduler::StopAll(const Behaviour* host) {
    for (auto& e : entries_)
        if (e->host == host) e->stopped = true;
}

void RoutineScheduler::Advance(std::shared_ptr<RoutineEntry> entry) {
    while (entry) {
        if (entry->stopped || !entry->hostLife.Alive()) {
            entry->stopped = true;
            return;
        }
        Routine keep = entry->routine;  // the frame must outlive its own resumption
        RoutineFrame& f = *keep.frame();
        f.wait = WaitKind::None;
        f.started = true;
        f.handle.resume();
        if (f.handle.done()) {
            f.finished = true;
            entry->done = true;
            auto parent = entry->parent;
            entry->parent.reset();
            if (parent && !parent->stopped) {
                parent->child.reset();
                entry = parent;
                continue;
            }
            return;
        }
        f.yieldFrame = Time::frameCount;
        if (f.wait != WaitKind::Nested) return;

        Routine nested = std::move(f.nested);
        f.nested = Routine();
        if (!nested.valid() || nested.done()) continue;  // nothing to wait for: go on at once
        if (nested.started()) {
            Log::Error("A routine yielded a routine that is already running elsewhere");
            f.wait = WaitKind::NextFrame;
            return;
        }
        auto child = std::make_shared<RoutineEntry>();
        child->host = entry->host;
        child->hostLife = entry->hostLife;
        child->routine = std::move(nested);
        child->parent = entry;
        entry->child = child;
        entries_.push_back(child);
        entry = child;
    }
}

void RoutineScheduler::ResumeFrame() {
    for (size_t i = 0; i < entries_.size(); ++i) {
        auto e = entries_[i];
        if (e->done || e->stopped || e->child) continue;
        if (!e->hostLife.Alive()) {
            e->stopped = true;
            continue;
        }
        RoutineFrame& f = *e->routine.frame();
        if (f.yieldFrame >= Time::frameCount) continue;  // yielded during this frame
        bool go = false;
        switch (f.wait) {
            case WaitKind::NextFrame: go = true; break;
            case WaitKind::Seconds:
                f.remaining -= Time::deltaTime;
                go = f.remaining <= 0.0f;
                break;
            case WaitKind::SecondsRealtime:
                f.remaining -= Time::unscaledDeltaTime;
                go = f.remaining <= 0.0f;
                break;
            case WaitKind::Until: go = !f.predicate || f.predicate(); break;
            case WaitKind::While: go = !f.predicate || !f.predicate(); break;
            default: break;
        }
        if (go) Advance(e);
    }
    Compact();
}

void RoutineScheduler::ResumeKind(WaitKind kind) {
    // Only what waited before this pass began: a routine that yields the same wait again
    // while it runs waits for the next such point.
    std::vector<std::shared_ptr<RoutineEntry>> ready;
    for (auto& e : entries_)
        if (!e->done && !e->stopped && !e->child && e->routine.frame()->wait == kind) ready.push_back(e);
    for (auto& e : ready)
        if (!e->done && !e->stopped && e->routine.frame()->wait == kind) Advance(e);
}

void RoutineScheduler::ResumeEndOfFrame() {
    ResumeKind(WaitKind::EndOfFrame);
    Compact();
}

void RoutineScheduler::ResumeFixed() { ResumeKind(WaitKind::FixedUpdate); }

void RoutineScheduler::Compact() {
    std::erase_if(entries_, [](const std::shared_ptr<RoutineEntry>& e) {
        if (!e->done && !e->stopped) return false;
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
}

}  // namespace engine
