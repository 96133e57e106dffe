/*
 * Turns each co_yield into a recorded wait and resumes the coroutine once that wait is over. The
 * yield_value overloads only write to the shared RoutineFrame; after the coroutine suspends,
 * Advance reads that record, steps into a nested routine at once and hands other waits to File,
 * which picks a heap or list. The Resume passes take due entries out again, sort them by start
 * order and call Advance. Stopping only sets a flag or raises the host's epoch; Compact and Drop
 * unlink such entries later, and a coroutine's locals are destroyed when the last owner of its
 * RoutineFrame goes.
 */
#include "engine/base/Routine.h"

#include <algorithm>
#include <charconv>
#include <exception>

#include "engine/base/Component.h"
#include "engine/base/Log.h"
#include "engine/base/LogEvents.h"
#include "engine/base/RoutineScheduler.h"
#include "engine/base/Time.h"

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

// Text counts only if from_chars consumes all of it: "42" gives 42, while "1.5" stops at the point
// and gives nothing, as does a number too large for long long. A yielded 2.0 is stored as the text
// "2" and so reads back as 2. Instruction names are not parsed.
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
    // The promise keeps only a weak pointer. It lives inside the coroutine that RoutineFrame
    // destroys, so a strong one would form a cycle and neither would ever be freed.
    frame = f;
    return Routine(f);
}

// Rethrows to learn the type, logs and swallows. The coroutine then goes to its final suspend
// point, so Advance sees it as done and a parent waiting on it continues as after a normal end.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& ex) {
        LogEvents::Exception(std::string("Exception in routine: ") + ex.what());
    } catch (...) {
        LogEvents::Exception("Exception in routine");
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
    // The shortest form of a double needs at most 24 characters, so 32 always suffice and the
    // result's error code needs no check.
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
    // This is still a duration; File adds the clock's time to it to get the deadline.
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
    // Stored for every kind of task wait, before the switch, so that ResumeFrame and Compact can
    // end the routine on cancellation whatever it waits for.
    if (f) f->token = std::move(a.wait.token);
    switch (a.wait.kind) {
        case TaskWait::Kind::Until:
            if (f) f->predicate = std::move(a.wait.predicate);
            return SetWait(frame, WaitKind::Until, YieldValue::Instruction("WaitUntil"));
        case TaskWait::Kind::Milliseconds:
            // Milliseconds become seconds, the unit File expects: 1500 is stored as 1.5.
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
    // The lambda copies the handle, which holds only a weak pointer, so waiting on a routine does
    // not keep it alive. A stopped or freed routine counts as ended just like a finished one.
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
    // IsStopped is asked as well, because an entry stopped through its host stays allocated until
    // a later sweep.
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
        LogEvents::Exception(std::string("Exception in routine condition: ") + ex.what());
    } catch (...) {
        LogEvents::Exception("Exception in routine condition");
    }
    failed = true;
    return false;
}
}  // namespace

RoutineScheduler::~RoutineScheduler() { Clear(); }

namespace {
// Earliest deadline on top; equal deadlines by start order.
bool LaterEntry(const std::shared_ptr<RoutineEntry>& a, const std::shared_ptr<RoutineEntry>& b) {
    // The standard heap functions put the greatest element in front, so the comparison is
    // reversed: of the deadlines 2.0 and 1.5, the entry with 1.5 is at the front.
    return a->deadline != b->deadline ? a->deadline > b->deadline : a->order > b->order;
}
bool StartedBefore(const std::shared_ptr<RoutineEntry>& a, const std::shared_ptr<RoutineEntry>& b) {
    return a->order < b->order;
}
}  // namespace

// The life check must come first, since the host pointer may be read only while the host is alive.
// If a host's epoch goes from 3 to 4, entries that began under 3 are stopped and those started
// afterwards run.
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
    e->order = nextOrder_++;
    e->liveCount = &live_;
    ++live_;
    if (host) host->hasRoutines_ = true;
    e->routine = std::move(routine);
    // Made before Advance takes the entry away. Advance runs the first step at once, so a routine
    // that ends without waiting has already been freed on return and the handle is expired.
    Coroutine handle(e);
    Advance(std::move(e));
    return handle;
}

// Only marks, because the entry may be the one running right now and its coroutine cannot be
// destroyed in mid-step. The dirty flag makes the next Compact remove it.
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
    // Hosts that never started a routine do not cause a sweep.
    if (host->hasRoutines_) dirty_ = true;
}

// The caller must hold an owning pointer to e, since resetting the parent's child link gives up
// another one. A waiting parent sits in no list and is held by its child's link, so the local p
// keeps it alive until this is done. Stopped ancestors are dropped in turn.
void RoutineScheduler::Drop(RoutineEntry& e) {
    // Unlinked from its parent and child, so that neither keeps the other alive.
    if (!e.done) e.stopped = true;
    if (e.child) {
        e.child->stopped = true;
        e.child->parent.reset();
        e.child.reset();
        dirty_ = true;
    }
    if (auto p = std::move(e.parent)) {
        e.parent.reset();
        if (p->child.get() == &e) p->child.reset();
        if (IsStopped(*p)) Drop(*p);
    }
}

void RoutineScheduler::File(EntryPtr entry) {
    // The frame stays valid after the entry is moved into a container, because the entry owns it
    // through its routine.
    RoutineFrame& f = *entry->routine.frame();
    switch (f.wait) {
        case WaitKind::Seconds:
        case WaitKind::SecondsRealtime: {
            const bool real = f.wait == WaitKind::SecondsRealtime;
            entry->deadline = (real ? Time::unscaledTime : Time::time) + f.remaining;
            auto& heap = real ? realtime_ : scaled_;
            heap.push_back(std::move(entry));
            std::push_heap(heap.begin(), heap.end(), LaterEntry);
            return;
        }
        case WaitKind::EndOfFrame: endOfFrame_.push_back(std::move(entry)); return;
        case WaitKind::FixedUpdate: fixed_.push_back(std::move(entry)); return;
        default: polled_.push_back(std::move(entry)); return;
    }
}

// Runs one entry until it has to wait, looping instead of recursing through nested routines. If A
// yields B and B yields C, only C is filed; when C ends, B resumes in the same call, and if B ends
// too, A follows.
void RoutineScheduler::Advance(std::shared_ptr<RoutineEntry> entry) {
    while (entry) {
        if (IsStopped(*entry)) {
            Drop(*entry);
            return;
        }
        Routine keep = entry->routine;  // the frame must outlive its own resumption
        RoutineFrame& f = *keep.frame();
        // The old wait is wiped before resuming. Most yields do not touch the token, so a stale
        // one, cancelled later, would end the routine during an unrelated wait.
        f.wait = WaitKind::None;
        f.predicate = nullptr;
        f.token = {};
        f.started = true;
        f.handle.resume();
        if (f.handle.done()) {
            f.finished = true;
            entry->done = true;
            auto parent = std::move(entry->parent);
            entry->parent.reset();
            // The link must go before the parent is filed again, because the resume passes skip an
            // entry that still has a child.
            if (parent) parent->child.reset();
            if (parent && !IsStopped(*parent)) {
                entry = std::move(parent);
                continue;
            }
            if (parent) Drop(*parent);
            return;
        }
        f.yieldFrame = Time::frameCount;
        if (f.wait != WaitKind::Nested) {
            File(std::move(entry));
            return;
        }

        Routine nested = std::move(f.nested);
        // The outer frame gives up its share, leaving the child entry to own the nested routine.
        f.nested = Routine();
        if (IsStopped(*entry)) {  // stopped by its own step: start nothing more
            Drop(*entry);
            return;
        }
        if (!nested.valid() || nested.done()) continue;  // nothing to wait for: go on at once
        if (nested.started()) {
            Log::Error("A routine yielded a routine that is already running elsewhere");
            // Left at Nested, the entry would be polled but never resumed; as NextFrame the outer
            // routine goes on one frame later.
            f.wait = WaitKind::NextFrame;
            File(std::move(entry));
            return;
        }
        auto child = std::make_shared<RoutineEntry>();
        child->host = entry->host;
        child->hostLife = entry->hostLife;
        // Host, life guard and epoch are the parent's, so whatever stops the host's routines stops
        // both levels.
        child->epoch = entry->epoch;
        child->order = nextOrder_++;
        child->liveCount = &live_;
        ++live_;
        child->routine = std::move(nested);
        child->parent = entry;
        entry->child = child;
        entry = std::move(child);
    }
}

void RoutineScheduler::PopDue(std::vector<EntryPtr>& heap, double now, int frame) {
    while (!heap.empty() && heap.front()->deadline <= now + kTimeEpsilon) {
        std::pop_heap(heap.begin(), heap.end(), LaterEntry);
        // A wait begun during this frame is first counted in the next one.
        if (heap.back()->routine.frame()->yieldFrame < frame) ready_.push_back(std::move(heap.back()));
        else later_.push_back(std::move(heap.back()));
        heap.pop_back();
    }
    for (auto& e : later_) {
        heap.push_back(std::move(e));
        std::push_heap(heap.begin(), heap.end(), LaterEntry);
    }
    later_.clear();
}

void RoutineScheduler::ResumeFrame() {
    const int frame = Time::frameCount;
    // A cancelled token leaves no mark on the entries, so a changed cancel epoch is what triggers
    // the sweep, which also reaches timed waits that are not yet due.
    if (seenCancelEpoch_ != CancelState::Epoch()) dirty_ = true;
    Compact();
    ready_.clear();
    PopDue(scaled_, Time::time, frame);
    PopDue(realtime_, Time::unscaledTime, frame);
    for (auto& e : polled_) ready_.push_back(std::move(e));
    polled_.clear();
    if (ready_.empty()) return;
    std::sort(ready_.begin(), ready_.end(), StartedBefore);
    // A step may start routines: they are filed anew and first tested next frame.
    auto ready = std::move(ready_);
    ready_.clear();
    for (auto& entry : ready) {
        RoutineEntry* e = entry.get();
        if (e->done || e->child) continue;
        if (IsStopped(*e)) {
            Drop(*e);
            continue;
        }
        RoutineFrame& f = *e->routine.frame();
        // A routine started in Update of frame 12 has yieldFrame 12, so this pass puts it back and
        // frame 13 resumes it.
        if (f.yieldFrame >= frame) {  // yielded during this frame
            polled_.push_back(std::move(entry));
            continue;
        }
        // Asked again after Compact, since an earlier step of this same pass may have cancelled
        // the token.
        if (f.token.IsCancellationRequested()) {
            Drop(*e);
            continue;
        }
        bool go = false;
        bool failed = false;
        switch (f.wait) {
            case WaitKind::NextFrame: go = true; break;
            // A count of 3 falls to 2, 1 and 0 and resumes on the third frame after the yield; 0
            // and 1 both resume on the next.
            case WaitKind::Frames: go = (f.remaining -= 1.0) <= 0.5; break;
            case WaitKind::Seconds:
            case WaitKind::SecondsRealtime: go = true; break;  // only due ones come here
            case WaitKind::Until: go = TestPredicate(f.predicate, failed); break;
            case WaitKind::While: go = !TestPredicate(f.predicate, failed) && !failed; break;
            default: break;
        }
        if (failed) {
            Drop(*e);
            continue;
        }
        if (go) Advance(std::move(entry));
        else polled_.push_back(std::move(entry));
    }
    ready.clear();
    // Hands the larger buffer back so that later passes need not allocate again.
    if (ready_.capacity() < ready.capacity()) ready_ = std::move(ready);
    Compact();
}

void RoutineScheduler::ResumeKind(std::vector<EntryPtr>& list) {
    // Only what waited before this pass began: a routine that yields the same wait again
    // while it runs waits for the next such point.
    if (list.empty()) return;
    ready_.clear();
    // The swap leaves the list empty, so that File can add new waits to it while this pass runs.
    ready_.swap(list);
    std::sort(ready_.begin(), ready_.end(), StartedBefore);
    auto ready = std::move(ready_);
    ready_.clear();
    for (auto& entry : ready) {
        RoutineEntry* e = entry.get();
        if (e->done || e->child) continue;
        if (IsStopped(*e) || e->routine.frame()->token.IsCancellationRequested()) {
            Drop(*e);
            continue;
        }
        Advance(std::move(entry));
    }
    ready.clear();
    if (ready_.capacity() < ready.capacity()) ready_ = std::move(ready);
}

void RoutineScheduler::ResumeEndOfFrame() {
    ResumeKind(endOfFrame_);
    Compact();
}

// Does not sweep; entries stopped here stay until the next Compact, such as the one in
// ResumeFrame.
void RoutineScheduler::ResumeFixed() { ResumeKind(fixed_); }

void RoutineScheduler::Compact() {
    if (!dirty_) return;
    // Cleared before purging, because Drop may set it again for a child it stops, and that request
    // must survive.
    dirty_ = false;
    seenCancelEpoch_ = CancelState::Epoch();
    auto purge = [&](std::vector<EntryPtr>& list) {
        size_t before = list.size();
        std::erase_if(list, [&](const EntryPtr& e) {
            if (!e->done && !IsStopped(*e) && !e->routine.frame()->token.IsCancellationRequested()) return false;
            Drop(*e);
            return true;
        });
        return list.size() != before;
    };
    // Erasing breaks the heap order, so the heap is rebuilt, but only if something was removed.
    if (purge(scaled_)) std::make_heap(scaled_.begin(), scaled_.end(), LaterEntry);
    if (purge(realtime_)) std::make_heap(realtime_.begin(), realtime_.end(), LaterEntry);
    purge(polled_);
    purge(endOfFrame_);
    purge(fixed_);
    // Dropping may have stopped more (children of stopped parents): they go next time.
}

void RoutineScheduler::Clear() {
    // Frames are destroyed here; their locals may start routines, which are ended too.
    for (int round = 0; round < 8; ++round) {
        std::vector<EntryPtr> all;
        for (auto* list : {&scaled_, &realtime_, &polled_, &endOfFrame_, &fixed_, &ready_, &later_}) {
            for (auto& e : *list) all.push_back(std::move(e));
            list->clear();
        }
        if (all.empty()) break;
        for (auto& e : all) {
            e->stopped = true;
            // Ancestors are marked before anything is dropped, so that Drop climbs the whole chain
            // and handles read as not running while the frames are destroyed.
            for (auto p = e->parent; p; p = p->parent) p->stopped = true;
        }
        for (auto& e : all) Drop(*e);
        all.clear();
    }
}

}  // namespace engine
