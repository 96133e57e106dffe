#pragma once
// What a collision callback learns about the other party.
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};  // pointing from the other collider toward this one
    float separation = 0.0f;
};

struct Collision {
    Collider* collider = nullptr;     // the other collider
    Rigidbody* rigidbody = nullptr;   // the other collider's body, if any
    GameObject* gameObject = nullptr; // the other collider's object
    Transform* transform = nullptr;
    Vec3 relativeVelocity{0.0f};      // the other's velocity minus this one's
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    // The root of the other object's hierarchy.
    Transform* root() const;
    // The other object's tag.
    const std::string& tag() const;
};

}  // namespace engine
