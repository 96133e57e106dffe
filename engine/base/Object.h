#pragma once
// Liveness and weak handles. Every engine object carries a life token; a Ref<T> reads as
// null once the object it names has been destroyed, which is how the game tells that a
// scene object has gone ("a destroyed object equals null").
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

struct LifeToken {
    bool alive = true;
};

// Counts changes to what a scene holds and how it hangs together: objects made or freed,
// components added or removed, objects re-parented (not activation). Caches of what stands
// below an object (the UI layout's plans) keep their answer while it stands still and read each
// one's state when used. It only ever grows, so one counter serves every run.
class StructureEpoch {
public:
    static uint64_t Now() { return value_; }
    static void Bump() { ++value_; }

private:
    static inline uint64_t value_ = 0;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<LifeToken>& Life() const { return life_; }
    bool IsAlive() const { return life_->alive; }
    uint64_t GetInstanceID() const { return id_; }

protected:
    // Called by the owner at the moment of destruction, before the destructor, so that
    // every Ref reads as null from then on even while the object is being torn down.
    void MarkDead() {
        life_->alive = false;
    }
    friend class Runtime;
    friend class GameObject;

private:
    std::shared_ptr<LifeToken> life_;
    uint64_t id_;
};

// Ref<I> also names an object through an interface it implements (Ref<IInteractable>):
// the life token is found from the object behind the interface, so the handle reads as null
// once that component is destroyed. An implementer that is no engine object cannot be
// destroyed by the engine, and its handle stays set.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (!p) return;
        if constexpr (std::is_base_of_v<Object, T>) {
            life_ = p->Life();
        } else {
            static_assert(std::is_polymorphic_v<T>, "Ref<I> needs an interface with a virtual member");
            if (auto* o = dynamic_cast<const Object*>(p)) life_ = o->Life();
            else life_ = Untracked();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : life_(other.life_), ptr_(other.ptr_) {}

    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    void reset() {
        life_.reset();
        ptr_ = nullptr;
    }
    // True when the handle once named an object that has since been destroyed.
    bool IsDestroyed() const { return life_ && !life_->alive; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    template <class U>
    friend class Ref;
    static const std::shared_ptr<LifeToken>& Untracked() {
        static const std::shared_ptr<LifeToken> always = std::make_shared<LifeToken>();  // never marked dead
        return always;
    }
    std::shared_ptr<LifeToken> life_;
    T* ptr_ = nullptr;
};

// Checked down-cast of a handle; an object of another class gives a null handle.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.get()));
}

// Binds a callback's run to a life token: true while the owner is still there.
struct LifeGuard {
    std::shared_ptr<LifeToken> life;
    bool bound = false;
    LifeGuard() = default;
    explicit LifeGuard(const Object* owner) : bound(owner != nullptr) {
        if (owner) life = owner->Life();
    }
    bool Alive() const { return !bound || (life && life->alive); }
};

}  // namespace engine
