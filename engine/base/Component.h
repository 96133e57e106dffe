#pragma once
// Components live on game objects and are owned by them. Behaviour adds the enabled flag and
// the lifecycle hooks the frame loop calls (see Runtime.h for the order).
#include <cstddef>
#include <cstdint>
#include <string>
#include <typeinfo>

#include "engine/base/Object.h"
#include "engine/base/Routine.h"
#include "engine/base/Task.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    // Kept beside the object: asked in every hot loop, and an object's transform never changes.
    Transform& transform() const { return *transform_; }
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // True once Destroy has been asked for this component or its object.
    bool IsDestroyPending() const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Runtime;
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;
    bool destroyPending_ = false;
};

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The frame loop calls these only on behaviours that override them: the base versions
    // note that they ran, and the loop stops calling them. (An override that calls the base
    // Behaviour version would be dropped too; there is nothing there to call.)
    virtual void Update() { notOverridden_ |= kUpdateBit; }
    virtual void LateUpdate() { notOverridden_ |= kLateUpdateBit; }
    virtual void FixedUpdate() { notOverridden_ |= kFixedUpdateBit; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}

    // Runs the routine's first step now, the rest on the frame loop. Routines stop when
    // this behaviour is destroyed or its object deactivated (not when it is disabled).
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& handle);
    void StopAllCoroutines();

    // Cancelled when this behaviour is destroyed: hand it to tasks that must not outlive it.
    CancellationToken destroyCancellationToken();

    bool HasAwoken() const { return awoken_; }
    bool HasStarted() const { return started_; }

private:
    friend class GameObject;
    friend class Runtime;
    friend class RoutineScheduler;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
    bool startQueued_ = false;
    bool destroyCalled_ = false;   // OnDestroy has run
    int slot_ = -1;                // index in the runtime's behaviour list
    uint32_t routineEpoch_ = 0;    // bumped by StopAllCoroutines: older routines are stopped
    bool hasRoutines_ = false;     // some routine was started on it (its death needs a sweep)
    static constexpr uint8_t kFixedUpdateBit = 1, kUpdateBit = 2, kLateUpdateBit = 4;
    uint8_t notOverridden_ = 0;    // messages whose base version ran
    int messageSlot_[3] = {-1, -1, -1};  // index in the runtime's list per message
    CancellationTokenSource destroySource_;
};

// dynamic_cast<T*>(c), answered from a small table per target type. A cast that fails walks
// the component's whole class hierarchy comparing type names, and searches by component type
// (GetComponent, the layout, the physics' bodies) ask it of every component they pass, every
// frame. For one most-derived type the answer is always the same: fails, or the same offset.
template <class T>
T* ComponentCast(Component* c) {
    if (!c) return nullptr;
    struct Entry {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
        bool is = false;
    };
    static Entry table[32];
    const std::type_info* type = &typeid(*c);
    Entry& e = table[(reinterpret_cast<std::uintptr_t>(type) >> 4) % 32];
    if (e.type != type) {
        T* t = dynamic_cast<T*>(c);
        e.is = t != nullptr;
        e.offset = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : 0;
        e.type = type;
        return t;
    }
    return e.is ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e.offset) : nullptr;
}
template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<const T>(const_cast<Component*>(c));
}

}  // namespace engine
