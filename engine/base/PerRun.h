#pragma once
// Per-run values, hooks and events: a static member whose storage is on the current Runtime.
//
//   static inline engine::PerRun<GameData*> Main;                 // null in every new run
//   static inline engine::PerRunHook<std::string()> PlayerName = [] { return std::string(); };
//   static inline engine::PerRunEvent<const MissionInfo&> OnMissionNew;
//
// The static object is only a tag: the value it names is made on first use in each Runtime
// (from the declared initial value, or value-initialised) and goes with that Runtime, so a
// new run starts clean and two runs never see each other's listeners, hooks or pointers.
// Using one with no Runtime current is a programming error (Runtime::Current says so);
// TryGet is for teardown code that may run after its Runtime has gone.
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/base/Event.h"
#include "engine/base/Runtime.h"

namespace engine {

template <class T>
class PerRun {
public:
    constexpr PerRun() = default;
    template <class U>
        requires(!std::is_same_v<std::remove_cvref_t<U>, PerRun> && std::is_constructible_v<T, U &&>)
    PerRun(U&& initial)  // NOLINT: implicit, so a declaration reads `PerRun<F> Hook = [] {...};`
        : initial_(std::make_shared<const T>(std::forward<U>(initial))) {}
    PerRun(const PerRun&) = delete;
    PerRun& operator=(const PerRun&) = delete;

    // This run's value, made on first use.
    T& Get() const {
        return Runtime::Current().PerRunSlot<T>(Tag(), [this]() -> T {
            if constexpr (std::is_copy_constructible_v<T>)
                if (initial_) return T(*initial_);
            return T();
        });
    }
    // This run's value when a run is current and has made it; otherwise null.
    T* TryGet() const {
        if (!Runtime::HasCurrent() || tag_ == 0) return nullptr;
        return Runtime::Current().FindPerRunSlot<T>(tag_);
    }

    T& operator*() const { return Get(); }
    auto operator->() const {
        if constexpr (std::is_pointer_v<T>) return Get();
        else return &Get();
    }
    operator T&() const { return Get(); }  // NOLINT: reads as the value it names
    // For a handle (Ref, unique_ptr, shared_ptr): the object it points at, spelt as on the
    // handle itself.
    auto get() const
        requires requires(T& t) { t.get(); }
    {
        return Get().get();
    }

    template <class U>
        requires std::is_assignable_v<T&, U &&>
    PerRun& operator=(U&& value) {
        Get() = std::forward<U>(value);
        return *this;
    }

    explicit operator bool() const
        requires std::is_constructible_v<bool, const T&>
    {
        return static_cast<bool>(Get());
    }

    template <class... Args>
        requires std::is_invocable_v<T&, Args...>
    decltype(auto) operator()(Args&&... args) const {
        return std::invoke(Get(), std::forward<Args>(args)...);
    }

private:
    size_t Tag() const {
        if (tag_ == 0) tag_ = Runtime::NewPerRunTag();
        return tag_;
    }
    mutable size_t tag_ = 0;  // given on first use, so use during static start-up is safe
    std::shared_ptr<const T> initial_;
};

// A hook the game fills per run (a std::function on the current Runtime).
template <class Signature>
using PerRunHook = PerRun<std::function<Signature>>;

// An event list on the current Runtime, spelt as an engine::Event.
template <class... Args>
class PerRunEvent {
public:
    using Fn = typename Event<Args...>::Fn;

    Event<Args...>& Get() const { return list_.Get(); }
    operator Event<Args...>&() const { return Get(); }  // NOLINT: reads as the event it names

    ListenerId Add(Fn fn) const { return Get().Add(std::move(fn)); }
    ListenerId Add(const Object* owner, Fn fn) const { return Get().Add(owner, std::move(fn)); }
    ListenerId operator+=(Fn fn) const { return Get().Add(std::move(fn)); }
    void Remove(ListenerId id) const {
        if (auto* e = list_.TryGet()) e->Remove(id);
    }
    void Clear() const {
        if (auto* e = list_.TryGet()) e->Clear();
    }
    size_t Count() const {
        auto* e = list_.TryGet();
        return e ? e->Count() : 0;
    }
    bool Empty() const { return Count() == 0; }
    void Invoke(Args... args) const {
        if (auto* e = list_.TryGet()) e->Invoke(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    PerRun<Event<Args...>> list_;
};

}  // namespace engine
