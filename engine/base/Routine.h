#pragma once
// Resumable routines: C++20 coroutines that run on a host behaviour and wait between steps.
//
//   engine::Routine Blink(Lamp* lamp) {
//       for (int i = 0; i < 3; ++i) { lamp->Toggle(); co_yield engine::WaitForSeconds{0.5f}; }
//   }
//   host->StartCoroutine(Blink(lamp));
//
// What a routine may yield:
//   nullptr, a number or a text   wait for the next frame; the value becomes LastValue()
//   WaitForNextFrame{}            the next frame
//   WaitForEndOfFrame{}           the end of this frame (after drawing)
//   WaitForFixedUpdate{}          after the next physics step
//   WaitForSeconds{s}             s seconds of scaled game time, counted once per frame
//   WaitForSecondsRealtime{s}     s real seconds
//   WaitUntil(pred) / WaitWhile{pred}   tested once per frame (WaitUntil is the task wait, Task.h)
//   another Routine               runs it nested; resumes when it has finished
//   a Coroutine handle            waits until that started routine has ended
//   the task waits Delay / DelayFrame / NextFrame / WaitUntil (Task.h); a cancelled token
//   stops the routine quietly
// Parameters of a routine are copied into it; a lambda coroutine must not capture by reference.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/base/Task.h"

namespace engine {

class Behaviour;
class Coroutine;

struct WaitForNextFrame {};
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};
struct WaitForSeconds {
    float seconds = 0.0f;
};
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
};
// Short forms: co_yield WaitSeconds(0.5f).
inline WaitForSeconds WaitSeconds(float seconds) { return {seconds}; }
inline WaitForSecondsRealtime WaitSecondsRealtime(float seconds) { return {seconds}; }
struct WaitWhile {
    std::function<bool()> predicate;
};

// The last value a routine yielded, as a caller can read it back.
class YieldValue {
public:
    enum class Kind { Null, Number, Text, Instruction };
    YieldValue() = default;
    static YieldValue Number(long long v) {
        YieldValue y;
        y.kind_ = Kind::Number;
        y.number_ = v;
        return y;
    }
    static YieldValue Text(std::string t) {
        YieldValue y;
        y.kind_ = Kind::Text;
        y.text_ = std::move(t);
        return y;
    }
    static YieldValue Instruction(std::string name) {
        YieldValue y;
        y.kind_ = Kind::Instruction;
        y.text_ = std::move(name);
        return y;
    }
    Kind kind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    // The value's text form: the digits of a number, the text itself, or the wait's name.
    std::string ToText() const;
    // The whole number the text form spells, if it spells one.
    std::optional<long long> AsWholeNumber() const;

private:
    Kind kind_ = Kind::Null;
    long long number_ = 0;
    std::string text_;
};

enum class WaitKind { None, NextFrame, Frames, EndOfFrame, FixedUpdate, Seconds, SecondsRealtime, Until, While, Nested };

struct RoutineFrame;

class Routine {
public:
    struct promise_type {
        std::weak_ptr<RoutineFrame> frame;

        Routine get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always yield_value(std::nullptr_t);
        std::suspend_always yield_value(long long v);
        // Any other whole number (int, long, unsigned, ...) is kept as a number too.
        template <class I>
            requires(std::is_integral_v<I> && !std::is_same_v<I, long long> && !std::is_same_v<I, bool>)
        std::suspend_always yield_value(I v) {
            return yield_value(static_cast<long long>(v));
        }
        // A real number is kept as its shortest text form ("1.5", "2").
        std::suspend_always yield_value(double v);
        std::suspend_always yield_value(const char* t);
        std::suspend_always yield_value(std::string t);
        std::suspend_always yield_value(WaitForNextFrame);
        std::suspend_always yield_value(WaitForEndOfFrame);
        std::suspend_always yield_value(WaitForFixedUpdate);
        std::suspend_always yield_value(WaitForSeconds w);
        std::suspend_always yield_value(WaitForSecondsRealtime w);
        std::suspend_always yield_value(TaskWaitAwaiter w);  // WaitUntil(pred)
        std::suspend_always yield_value(WaitWhile w);
        std::suspend_always yield_value(Routine nested);
        std::suspend_always yield_value(const Coroutine& running);  // waits until it ends
    };

    Routine() = default;
    bool valid() const { return frame_ != nullptr; }
    bool done() const;
    bool started() const;
    const YieldValue& LastValue() const;
    const std::shared_ptr<RoutineFrame>& frame() const { return frame_; }

private:
    explicit Routine(std::shared_ptr<RoutineFrame> f) : frame_(std::move(f)) {}
    std::shared_ptr<RoutineFrame> frame_;
};

// One coroutine frame and what it waits for.
struct RoutineFrame {
    std::coroutine_handle<Routine::promise_type> handle;
    YieldValue last;
    WaitKind wait = WaitKind::None;
    double remaining = 0.0;  // seconds, or frames for WaitKind::Frames
    int yieldFrame = -1;
    std::function<bool()> predicate;
    CancellationToken token;  // a task wait's token, yielded from a routine
    Routine nested;
    bool started = false;
    bool finished = false;
    bool failed = false;

    ~RoutineFrame();
};

struct RoutineEntry;

// Handle of a running routine, as StartCoroutine returns it. Empty when the start failed.
class Coroutine {
public:
    Coroutine() = default;
    bool valid() const { return !entry_.expired(); }
    // Still running: neither finished nor stopped.
    bool running() const;

private:
    friend class RoutineScheduler;
    explicit Coroutine(std::weak_ptr<RoutineEntry> e) : entry_(std::move(e)) {}
    std::weak_ptr<RoutineEntry> entry_;
};

}  // namespace engine
