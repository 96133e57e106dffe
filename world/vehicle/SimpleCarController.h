#pragma once
// A minimal sphere-driven car for test maps, kept beside the player vehicle though that
// vehicle does not use it: the move keys' vertical axis pushes a sphere rigid body (set
// free of this object at start) along this object's heading, the horizontal axis turns the
// heading while the sphere rolls, and this object follows the sphere's position and yaw.
#include "engine/base/Component.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"

namespace engine {
class Rigidbody;
}

class SimpleCarController : public engine::Behaviour {
public:
    engine::Ref<engine::Rigidbody> Sphere;
    float ForwardAcceleration = 8.0f;  // m/s² at full throttle
    float ReverseAcceleration = 4.0f;
    float TurnStrength = 120.0f;       // degrees per second at full steer
    engine::Vec3 Offset{0.0f, -0.4f, 0.0f};  // this object's place relative to the sphere's centre

    template <class V>
    void Visit(V& v) {
        v("Sphere", Sphere);
        v("ForwardAcceleration", ForwardAcceleration);
        v("ReverseAcceleration", ReverseAcceleration);
        v("TurnStrength", TurnStrength);
        v("Offset", Offset);
    }

    float Yaw = 0.0f;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    engine::Vec2 Axes() const;
};
