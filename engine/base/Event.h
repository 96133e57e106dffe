#pragma once
// Event lists: the game's notifications (OnChangedCallback, OnDayChanged, ...). A listener
// may be bound to an owner object and is skipped once that owner is destroyed. Raising
// works on a copy of the list, so listeners may add or remove listeners while it runs.
#include <algorithm>
#include <functional>
#include <vector>

#include "engine/base/Object.h"

namespace engine {

using ListenerId = uint64_t;

template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    ListenerId Add(Fn fn) { return Add(nullptr, std::move(fn)); }
    ListenerId Add(const Object* owner, Fn fn) {
        // Listeners whose owner is gone are never called again: drop them here, so a list
        // that owners keep joining does not grow without end.
        if (listeners_.size() >= pruneAt_) {
            std::erase_if(listeners_, [](const Entry& e) { return !e.guard.Alive(); });
            pruneAt_ = std::max<size_t>(16, listeners_.size() * 2);
        }
        ListenerId id = ++nextId_;
        listeners_.push_back({id, LifeGuard(owner), std::make_shared<Fn>(std::move(fn))});
        return id;
    }
    ListenerId operator+=(Fn fn) { return Add(std::move(fn)); }
    void Remove(ListenerId id) {
        listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                        [id](const Entry& e) { return e.id == id; }),
                         listeners_.end());
    }
    void Clear() { listeners_.clear(); }
    size_t Count() const { return listeners_.size(); }
    bool Empty() const { return listeners_.empty(); }

    void Invoke(Args... args) const {
        auto copy = listeners_;
        for (const auto& e : copy) {
            if (e.guard.Alive()) (*e.fn)(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Entry {
        ListenerId id;
        LifeGuard guard;
        std::shared_ptr<Fn> fn;
    };
    std::vector<Entry> listeners_;
    ListenerId nextId_ = 0;
    size_t pruneAt_ = 16;
};

}  // namespace engine
