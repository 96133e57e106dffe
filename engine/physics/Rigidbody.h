#pragma once
// A body the physics world moves (dynamic) or that moves others (kinematic). Its shape is
// every solid collider on its object and its children (down to the next body). The world
// writes the pose back to the Transform after each step; moving the Transform by hand
// teleports the body.
#include <cstdint>

#include "engine/base/Component.h"
#include "engine/base/Math.h"

namespace engine {

struct BodyEntry;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Freezes movement or rotation along world axes.
enum RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

class Rigidbody : public Behaviour {
public:
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    int constraints = RigidbodyConstraints::None;
    float friction = 0.6f;
    float bounciness = 0.0f;

    ~Rigidbody() override;

    template <class V>
    void Visit(V& v) {
        v("mass", mass);
        v("drag", drag);
        v("angularDrag", angularDrag);
        v("useGravity", useGravity);
        v("isKinematic", isKinematic);
        v("constraints", constraints);
        v("friction", friction);
        v("bounciness", bounciness);
    }

    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    Vec3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(Vec3 w);
    Vec3 position() const;
    Quat rotation() const;
    // Velocity of the body at a world point (linear plus the spin's share).
    Vec3 GetPointVelocity(Vec3 worldPoint) const;

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vec3 localTorque, ForceMode mode = ForceMode::Force);
    // Kinematic bodies: reach this pose at the next step, pushing dynamic bodies on the way.
    void MovePosition(Vec3 p);
    void MoveRotation(Quat q);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    BodyEntry* entry_ = nullptr;
    // Held while the body is not in a world, applied when it joins one.
    Vec3 pendingVelocity_{0.0f};
    Vec3 pendingAngular_{0.0f};
};

}  // namespace engine
