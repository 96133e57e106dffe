#pragma once
// Colliders: the shapes objects present to the physics world. A collider without a rigid
// body in its parents is static; under an enabled Rigidbody it becomes part of that body.
// Triggers report overlaps (OnTriggerEnter/Stay/Exit) and never push anything.
// Enabling or disabling a collider takes effect in the world at the next step or query;
// the flag may be set while the object is inactive and holds once it is active again.
#include <array>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Math.h"
#include "engine/physics/Bounds.h"

class btCollisionShape;

namespace engine {

class Rigidbody;
class PhysicsWorld;
struct ColliderEntry;

// The numbers a collider's shape is made from, compared at each physics step for every
// collider, so it is kept in place rather than on the heap. More numbers than it holds make
// it unequal to everything: the shape is then rebuilt each step, never wrongly kept.
class ShapeSignature {
public:
    static constexpr std::size_t kCapacity = 16;
    void Clear() { count_ = 0; }
    void Add(float v) {
        if (count_ < kCapacity) values_[count_] = v;
        ++count_;
    }
    void Add(std::initializer_list<float> vs) {
        for (float v : vs) Add(v);
    }
    bool operator==(const ShapeSignature& o) const {
        if (count_ != o.count_ || count_ > kCapacity) return false;
        for (std::size_t i = 0; i < count_; ++i)
            if (values_[i] != o.values_[i]) return false;
        return true;
    }

private:
    std::array<float, kCapacity> values_{};
    std::size_t count_ = 0;
};

class Collider : public Behaviour {
public:
    bool isTrigger = false;
    Vec3 center{0.0f};  // shape centre in the object's local space

    ~Collider() override;

    // The enabled body this collider belongs to (itself or a parent's), or null.
    Rigidbody* attachedRigidbody() const;
    // World-space axis-aligned box around the shape (from the physics world when the
    // collider is in it, else from its current pose).
    Bounds bounds() const;
    // The collider's centre in world space.
    Vec3 WorldCenter() const;

    void OnEnable() override;
    void OnDisable() override;

    template <class V>
    void Visit(V& v) {
        v("isTrigger", isTrigger);
        v("center", center);
    }

    // The shape in the collider's own frame (centre excluded), scaled by `scale`.
    virtual std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const = 0;
    // Values that, when changed, make the world rebuild the shape.
    virtual void AppendSignature(ShapeSignature& out) const;
    // True for the character controller, which the world moves only through Move.
    virtual bool IsController() const { return false; }

private:
    friend class PhysicsWorld;
    ColliderEntry* entry_ = nullptr;
};

}  // namespace engine
