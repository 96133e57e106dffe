#pragma once
// Cancellable asynchronous tasks. A Task starts at once and runs until its first wait; waits
// resume on the frame loop (step 4, in the order they began). A wait whose token is cancelled
// ends the task quietly: no further step of it runs, and a task awaiting it ends the same way
// (at once when the token is already cancelled at the wait, else at the next frame's step 4,
// or in the destruction step for a destroyed behaviour's destroyCancellationToken). A task
// that throws is logged and fails; a task awaiting it fails with it, running no further step.
//
//   engine::Task<bool> Patience(engine::CancellationToken token) {
//       co_await engine::Delay(4000, token);   // 4 s of scaled game time
//       co_return true;                         // not reached if cancelled
//   }
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// ---- cancellation ----------------------------------------------------------------------------

struct CancelState {
    // Bumped by every Cancel: the schedulers look for cancelled waits only when it moved, so
    // a frame with no cancellation costs nothing per pending wait.
    static uint64_t& Epoch() {
        static uint64_t epoch = 0;
        return epoch;
    }
    bool cancelled = false;
    std::vector<std::shared_ptr<CancelState>> linked;  // cancelled when any of these is
    bool IsCancelled() const {
        if (cancelled) return true;
        for (auto& l : linked)
            if (l && l->IsCancelled()) return true;
        return false;
    }
};

class CancellationToken {
public:
    CancellationToken() = default;
    static CancellationToken None() { return {}; }
    bool IsCancellationRequested() const { return state_ && state_->IsCancelled(); }
    bool CanBeCanceled() const { return state_ != nullptr; }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<CancelState> s) : state_(std::move(s)) {}
    std::shared_ptr<CancelState> state_;
};

class CancellationTokenSource {
public:
    CancellationTokenSource() : state_(std::make_shared<CancelState>()) {}
    void Cancel() {
        if (!state_->cancelled) ++CancelState::Epoch();
        state_->cancelled = true;
    }
    bool IsCancellationRequested() const { return state_->IsCancelled(); }
    CancellationToken Token() const { return CancellationToken(state_); }
    // A source cancelled when this one or any of the given tokens is.
    static CancellationTokenSource CreateLinkedTokenSource(std::initializer_list<CancellationToken> tokens) {
        CancellationTokenSource s;
        for (auto& t : tokens)
            if (t.state_) s.state_->linked.push_back(t.state_);
        return s;
    }

private:
    std::shared_ptr<CancelState> state_;
};

// ---- task state --------------------------------------------------------------------------------

enum class TaskStatus { Running, Succeeded, Canceled, Faulted };

struct TaskStateBase : std::enable_shared_from_this<TaskStateBase> {
    TaskStatus status = TaskStatus::Running;
    std::coroutine_handle<> handle;                 // this task's frame while it runs
    std::coroutine_handle<> continuation;           // the task awaiting this one
    std::shared_ptr<TaskStateBase> continuationState;
    std::vector<std::function<void()>> onDone;
    virtual ~TaskStateBase() = default;
    bool IsDone() const { return status != TaskStatus::Running; }
    // Runs and drops the completion callbacks; one that throws is logged.
    void RunOnDone();
};

// Ends a suspended task and every task awaiting it, without running any further step.
void CancelTaskChain(const std::shared_ptr<TaskStateBase>& state);
// The same for a fault: a task awaiting a failed task fails with it (logged once, where the
// exception was thrown), as an exception would travel up the awaits.
void EndTaskChain(const std::shared_ptr<TaskStateBase>& state, TaskStatus status);
void LogTaskException();

template <class T>
struct TaskState : TaskStateBase {
    std::optional<T> value;
};
template <>
struct TaskState<void> : TaskStateBase {};

template <class T>
class Task;

namespace detail {

template <class T>
struct PromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();

    Task<T> get_return_object();
    std::suspend_never initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            auto st = h.promise().state;
            auto next = st->continuation;
            auto nextState = std::move(st->continuationState);
            st->continuation = {};
            st->continuationState.reset();
            st->handle = {};
            if (st->status == TaskStatus::Running) st->status = TaskStatus::Succeeded;
            const bool faulted = st->status == TaskStatus::Faulted;
            h.destroy();
            st->RunOnDone();
            if (faulted && nextState) {
                EndTaskChain(nextState, TaskStatus::Faulted);
                return std::noop_coroutine();
            }
            return next ? next : std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() {
        LogTaskException();
        state->status = TaskStatus::Faulted;
    }
};

template <class T>
struct Promise : PromiseBase<T> {
    template <class U>
    void return_value(U&& v) {
        this->state->value = std::forward<U>(v);
    }
};
template <>
struct Promise<void> : PromiseBase<void> {
    void return_void() {}
};

}  // namespace detail

template <class T = void>
class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<T>;

    Task() = default;
    bool valid() const { return state_ != nullptr; }
    bool IsCompleted() const { return state_ && state_->IsDone(); }
    bool IsCanceled() const { return state_ && state_->status == TaskStatus::Canceled; }
    bool IsSucceeded() const { return state_ && state_->status == TaskStatus::Succeeded; }
    TaskStatus Status() const { return state_ ? state_->status : TaskStatus::Canceled; }
    // The result of a finished task; a cancelled or failed one gives T's default.
    T Result() const {
        if constexpr (!std::is_void_v<T>) return state_ && state_->value ? *state_->value : T{};
    }
    // Fire and forget: the task keeps running without this handle.
    void Forget() const {}
    void OnDone(std::function<void()> fn) const {
        if (!state_ || state_->IsDone()) fn();
        else state_->onDone.push_back(std::move(fn));
    }

    // Awaiting a cancelled task ends the awaiting task quietly too; awaiting a failed one
    // fails it (no further step runs).
    bool await_ready() const noexcept { return !state_ || state_->status == TaskStatus::Succeeded; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> awaiting) {
        if (state_->IsDone()) {
            // Destroys the awaiting frame (this awaitable with it): touch nothing after.
            EndTaskChain(awaiting.promise().state, state_->status);
            return;
        }
        state_->continuation = awaiting;
        state_->continuationState = awaiting.promise().state;
    }
    T await_resume() const { return Result(); }

    const std::shared_ptr<TaskState<T>>& state() const { return state_; }

private:
    friend struct detail::PromiseBase<T>;
    explicit Task(std::shared_ptr<TaskState<T>> s) : state_(std::move(s)) {}
    std::shared_ptr<TaskState<T>> state_;
};

template <class T>
Task<T> detail::PromiseBase<T>::get_return_object() {
    state->handle = std::coroutine_handle<Promise<T>>::from_promise(static_cast<Promise<T>&>(*this));
    return Task<T>(state);
}

// ---- waits -------------------------------------------------------------------------------------

enum class DelayType { DeltaTime, Realtime };

struct TaskWait {
    enum class Kind { Frames, Milliseconds, Until };
    Kind kind = Kind::Frames;
    double remaining = 0.0;  // frames or milliseconds
    bool realtime = false;
    std::function<bool()> predicate;
    CancellationToken token;
    int startFrame = 0;
    uint64_t order = 0;     // when it began, among all waits (the resumption order)
    double deadline = 0.0;  // a timed wait's end, in milliseconds of its clock
    bool failed = false;    // its condition threw
    std::coroutine_handle<> handle;
    std::shared_ptr<TaskStateBase> state;
};

// Registers a wait with the current runtime's task scheduler.
void ScheduleTaskWait(TaskWait wait);

struct TaskWaitAwaiter {
    TaskWait wait;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        if (wait.token.IsCancellationRequested()) {
            // Already cancelled: end now. This destroys the frame (and this awaiter).
            CancelTaskChain(h.promise().state);
            return;
        }
        wait.handle = h;
        wait.state = h.promise().state;
        ScheduleTaskWait(std::move(wait));
    }
    void await_resume() const noexcept {}
};

// Waits `milliseconds` of scaled game time (or real time with DelayType::Realtime).
inline TaskWaitAwaiter Delay(int milliseconds, CancellationToken token = {}, DelayType type = DelayType::DeltaTime) {
    TaskWait w;
    w.kind = TaskWait::Kind::Milliseconds;
    w.remaining = milliseconds;
    w.realtime = type == DelayType::Realtime;
    w.token = std::move(token);
    return {std::move(w)};
}
inline TaskWaitAwaiter Delay(int milliseconds, DelayType type, CancellationToken token = {}) {
    return Delay(milliseconds, std::move(token), type);
}
inline TaskWaitAwaiter DelayFrame(int frames, CancellationToken token = {}) {
    TaskWait w;
    w.kind = TaskWait::Kind::Frames;
    w.remaining = frames < 1 ? 1 : frames;
    w.token = std::move(token);
    return {std::move(w)};
}
inline TaskWaitAwaiter NextFrame(CancellationToken token = {}) { return DelayFrame(1, std::move(token)); }
inline TaskWaitAwaiter Yield(CancellationToken token = {}) { return DelayFrame(1, std::move(token)); }
// Tested once per frame, from the frame after the wait begins.
inline TaskWaitAwaiter WaitUntil(std::function<bool()> predicate, CancellationToken token = {}) {
    TaskWait w;
    w.kind = TaskWait::Kind::Until;
    w.predicate = std::move(predicate);
    w.token = std::move(token);
    return {std::move(w)};
}

// Timed waits sit in a deadline heap per clock and frame or condition waits in a list tested
// each frame, so a frame costs what is due, not what is pending. Cancelled waits are looked
// for only after some token was cancelled (CancelState::Epoch).
class TaskScheduler {
public:
    TaskScheduler() = default;
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    void Add(TaskWait wait);
    // Step 4 of the frame.
    void ResumeFrame();
    size_t Count() const { return scaled_.size() + realtime_.size() + polled_.size() + incoming_.size(); }
    // Ends every waiting task quietly (the runtime is going away).
    void Clear();
    // Ends now the tasks whose wait's token is cancelled (the runtime calls it before freeing
    // dead objects, whose destroy tokens are cancelled).
    void EndCancelled();

private:
    void File(TaskWait wait);
    // Moves every wait whose token is cancelled (or whose task has ended) into `out`.
    void TakeEnded(std::vector<TaskWait>& out);
    static void PopDue(std::vector<TaskWait>& heap, double nowMs, int frame, std::vector<TaskWait>& out,
                       std::vector<TaskWait>& later);

    std::vector<TaskWait> scaled_;    // heap by deadline (scaled game time)
    std::vector<TaskWait> realtime_;  // heap by deadline (real time)
    std::vector<TaskWait> polled_;    // frame counts and conditions
    std::vector<TaskWait> incoming_;  // added while the walk runs
    std::vector<TaskWait> fire_;      // reused each frame
    std::vector<TaskWait> later_;     // due but begun this frame
    uint64_t nextOrder_ = 0;
    uint64_t seenCancelEpoch_ = 0;
    bool walking_ = false;
};

}  // namespace engine
