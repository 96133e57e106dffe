#pragma once
// A raycast-wheel vehicle on the Rigidbody of its object: each fixed step every wheel casts
// down from its mount point; a hit compresses a spring-damper that holds the body up, and
// the contact passes on drive, brake and side grip. An anti-roll bar per axle and an
// upright torque keep the body from tipping. Inputs are -1..1 (throttle, steer) and 0..1
// (brake); the handbrake locks the rear wheels and loosens their grip.
#include <array>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Math.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Rigidbody;

class RaycastVehicle : public Behaviour {
public:
    // Wheel mount points in the body's local space (0 front left, 1 front right, 2 rear
    // left, 3 rear right). A motorbike puts both wheels of an axle at the same point.
    Vec3 frontLeft{-0.8f, 0.0f, 1.3f};
    Vec3 frontRight{0.8f, 0.0f, 1.3f};
    Vec3 rearLeft{-0.8f, 0.0f, -1.3f};
    Vec3 rearRight{0.8f, 0.0f, -1.3f};
    float wheelRadius = 0.35f;
    float suspensionRestLength = 0.3f;
    float suspensionStiffness = 30000.0f;  // N per metre
    float suspensionDamping = 3000.0f;     // N per metre per second
    float motorForce = 6000.0f;            // N at full throttle, shared by the driven wheels
    float brakeForce = 8000.0f;            // N at full brake
    float maxSteerAngle = 30.0f;           // degrees
    float grip = 1.2f;                     // side friction as a share of the wheel's load
    float handbrakeGrip = 0.4f;
    float maxSpeed = 30.0f;                // m/s, drive stops pushing above it
    float antiRoll = 4000.0f;              // N per metre of compression difference
    float uprightTorque = 3000.0f;         // N m per radian of tilt
    bool frontDrive = false;
    bool rearDrive = true;
    int groundMask = -1;

    // Inputs
    float throttle = 0.0f;
    float brake = 0.0f;
    float steer = 0.0f;
    bool handbrake = false;

    template <class V>
    void Visit(V& v) {
        v("frontLeft", frontLeft);
        v("frontRight", frontRight);
        v("rearLeft", rearLeft);
        v("rearRight", rearRight);
        v("wheelRadius", wheelRadius);
        v("suspensionRestLength", suspensionRestLength);
        v("suspensionStiffness", suspensionStiffness);
        v("suspensionDamping", suspensionDamping);
        v("motorForce", motorForce);
        v("brakeForce", brakeForce);
        v("maxSteerAngle", maxSteerAngle);
        v("grip", grip);
        v("handbrakeGrip", handbrakeGrip);
        v("maxSpeed", maxSpeed);
        v("antiRoll", antiRoll);
        v("uprightTorque", uprightTorque);
        v("frontDrive", frontDrive);
        v("rearDrive", rearDrive);
        v("groundMask", groundMask);
    }

    void SetInput(float throttleInput, float steerInput, float brakeInput, bool handbrakeOn);
    // Speed along the body's forward axis; negative when reversing.
    float ForwardSpeed() const;
    bool IsWheelGrounded(int wheel) const { return wheel >= 0 && wheel < 4 && grounded_[wheel]; }
    // Compression of a wheel's spring in metres (0 when in the air).
    float WheelCompression(int wheel) const { return wheel >= 0 && wheel < 4 ? compression_[wheel] : 0.0f; }
    int GroundedWheelCount() const;

    void FixedUpdate() override;

private:
    std::array<bool, 4> grounded_{};
    std::array<float, 4> compression_{};
    std::vector<RaycastHit> hits_;  // room for the wheel rays, kept between steps
};

}  // namespace engine
