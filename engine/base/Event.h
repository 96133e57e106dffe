#pragma once
// Event lists: the game's notifications (OnChangedCallback, OnDayChanged, ...). A listener
// may be bound to an owner object and is skipped once that owner is destroyed. Raising
// works on the list as it was when raising began, so listeners may add or remove listeners
// while it runs (an added one is first called next time; a removed one still gets this call).
//
// The list is shared copy-on-write: raising takes no copy and allocates nothing; a change
// made while the list is being raised copies it first.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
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
        auto& list = Mutable();
        // Listeners whose owner is gone are never called again: drop them now and then, so
        // a list that owners keep joining does not grow without end.
        if (list.size() >= pruneAt_) {
            std::erase_if(list, [](const Entry& e) { return !e.guard.Alive(); });
            pruneAt_ = std::max<size_t>(16, list.size() * 2);
        }
        ListenerId id = ++nextId_;
        list.push_back({id, LifeGuard(owner), std::make_shared<Fn>(std::move(fn))});
        return id;
    }
    ListenerId operator+=(Fn fn) { return Add(std::move(fn)); }
    void Remove(ListenerId id) {
        if (!list_) return;
        auto& list = Mutable();
        list.erase(std::remove_if(list.begin(), list.end(), [id](const Entry& e) { return e.id == id; }), list.end());
    }
    void Clear() { list_.reset(); }
    size_t Count() const { return list_ ? list_->size() : 0; }
    bool Empty() const { return Count() == 0; }

    void Invoke(Args... args) const {
        if (!list_) return;
        std::shared_ptr<const std::vector<Entry>> snapshot = list_;  // pins this version
        for (const auto& e : *snapshot)
            if (e.guard.Alive()) (*e.fn)(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Entry {
        ListenerId id;
        LifeGuard guard;
        std::shared_ptr<Fn> fn;
    };
    // The list to change: a fresh copy when someone (a running Invoke, a copied Event)
    // shares the current one.
    std::vector<Entry>& Mutable() {
        if (!list_) list_ = std::make_shared<std::vector<Entry>>();
        else if (list_.use_count() > 1) list_ = std::make_shared<std::vector<Entry>>(*list_);
        return *list_;
    }
    std::shared_ptr<std::vector<Entry>> list_;
    ListenerId nextId_ = 0;
    size_t pruneAt_ = 16;
};

}  // namespace engine
