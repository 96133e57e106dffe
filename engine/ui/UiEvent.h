#pragma once
// The callback list of a widget (a button's onClick, a slider's onValueChanged): listeners
// run in the order they were added; removing all of them is how a menu rewires a button.
// A listener may be bound to an owner object and is skipped once the owner is destroyed.
#include <utility>

#include "engine/base/Event.h"

namespace engine::ui {

template <class... Args>
class UiEvent {
public:
    using Fn = typename Event<Args...>::Fn;

    ListenerId AddListener(Fn fn) { return event_.Add(std::move(fn)); }
    ListenerId AddListener(const Object* owner, Fn fn) { return event_.Add(owner, std::move(fn)); }
    void RemoveListener(ListenerId id) { event_.Remove(id); }
    void RemoveAllListeners() { event_.Clear(); }
    size_t GetListenerCount() const { return event_.Count(); }
    void Invoke(Args... args) const { event_.Invoke(args...); }

private:
    Event<Args...> event_;
};

}  // namespace engine::ui
