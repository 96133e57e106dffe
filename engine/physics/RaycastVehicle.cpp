/*
 * Holds up, steers, drives and brakes a vehicle purely by forces on the Rigidbody of its object.
 * SetInput stores the inputs, and FixedUpdate gives each wheel that finds ground a spring load,
 * which then limits its side grip. Compressions persist between steps because the damper needs the
 * previous one. Forces only accumulate until the world steps, so every wheel reads the same body
 * velocity.
 */
#include "engine/physics/RaycastVehicle.h"

#include <algorithm>
#include <cmath>

#include "engine/base/GameObject.h"
#include "engine/base/Time.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void RaycastVehicle::SetInput(float t, float s, float b, bool hb) {
    throttle = std::clamp(t, -1.0f, 1.0f);
    steer = std::clamp(s, -1.0f, 1.0f);
    brake = std::clamp(b, 0.0f, 1.0f);
    handbrake = hb;
}

float RaycastVehicle::ForwardSpeed() const {
    auto* rb = GetComponent<Rigidbody>();
    return rb ? glm::dot(rb->velocity(), transform().forward()) : 0.0f;
}

int RaycastVehicle::GroundedWheelCount() const {
    return static_cast<int>(std::count(grounded_.begin(), grounded_.end(), true));
}

void RaycastVehicle::FixedUpdate() {
    auto* rb = GetComponent<Rigidbody>();
    // Returning here leaves grounded_ and compression_ untouched, so the wheel getters keep
    // reporting the last computed step.
    if (!rb || rb->isKinematic) return;
    PhysicsWorld& world = PhysicsWorld::Current();
    float dt = Time::fixedDeltaTime;
    if (dt <= 0.0f) return;
    Transform& t = transform();
    const Vec3 up = t.up();
    const Vec3 bodyForward = t.forward();
    const Vec3 mounts[4] = {frontLeft, frontRight, rearLeft, rearRight};
    const float rayLength = suspensionRestLength + wheelRadius;
    const float massShare = rb->mass / 4.0f;
    const int driven = (frontDrive ? 2 : 0) + (rearDrive ? 2 : 0);
    const float speed = glm::dot(rb->velocity(), bodyForward);
    const float thr = std::clamp(throttle, -1.0f, 1.0f);
    const float brk = std::clamp(brake, 0.0f, 1.0f);
    const float steerAngle = std::clamp(steer, -1.0f, 1.0f) * maxSteerAngle;

    Vec3 hitPoints[4];
    for (int w = 0; w < 4; ++w) {
        Vec3 mount = t.TransformPoint(mounts[w]);
        float prev = compression_[w];
        grounded_[w] = false;
        compression_[w] = 0.0f;
        // The nearest hit that is not part of this vehicle.
        world.RaycastAll(mount, -up, rayLength, groundMask, QueryTriggerInteraction::Ignore, hits_);
        const auto& hits = hits_;
        // Points into hits_, so it is valid only until the next wheel's cast refills that vector.
        const RaycastHit* hit = nullptr;
        for (auto& h : hits)
            if (h.collider->attachedRigidbody() != rb) {
                hit = &h;
                break;
            }
        if (!hit) continue;
        grounded_[w] = true;
        compression_[w] = std::clamp(rayLength - hit->distance, 0.0f, rayLength);
        hitPoints[w] = hit->point;
        float compressionSpeed = (compression_[w] - prev) / dt;
        // With the defaults the ray is 0.65 m long. A hit at 0.55 m compresses 0.10 m; coming from
        // 0.08 m with dt 0.02 that is 1 m/s, so load is 3000 + 3000 = 6000 N. The floor at zero
        // stops a fast rebound from pulling the body down.
        float load = std::max(0.0f, compression_[w] * suspensionStiffness + compressionSpeed * suspensionDamping);
        rb->AddForceAtPosition(up * load, mount);

        bool front = w < 2;
        Vec3 fwd = front ? math::AngleAxis(steerAngle, up) * bodyForward : bodyForward;
        Vec3 right = glm::normalize(glm::cross(up, fwd));
        Vec3 v = rb->GetPointVelocity(hit->point);
        // Side grip: cancel sideways sliding, up to what the load allows.
        float g = (!front && handbrake) ? handbrakeGrip : grip;
        float lateral = glm::dot(v, right);
        float limit = g * load;
        // Aims to stop the slide within one step: a 300 kg share at 0.5 m/s and dt 0.02 wants 7500
        // N, but a 6000 N load at grip 1.2 allows 7200 N, so some sliding remains.
        float side = std::clamp(-lateral * massShare / dt, -limit, limit);
        Vec3 force = right * side;
        // Drive.
        bool isDriven = front ? frontDrive : rearDrive;
        // Above maxSpeed throttle still works against the motion: at 35 m/s with a limit of 30,
        // throttle 1 adds nothing but -1 pushes back.
        if (isDriven && driven > 0 && (std::abs(speed) < maxSpeed || thr * speed < 0.0f))
            force += fwd * (thr * motorForce / static_cast<float>(driven));
        // Brakes (the handbrake works on the rear wheels).
        float brakeAmount = brk + ((!front && handbrake) ? 1.0f : 0.0f);
        float along = glm::dot(v, fwd);
        if (brakeAmount > 0.0f && std::abs(along) > 1e-3f) {
            // The force that halts this wheel's mass share in one step; capping there keeps brakes
            // from reversing the motion.
            float stop = std::abs(along) * massShare / dt;
            float b = std::min(std::min(brakeAmount, 1.0f) * brakeForce / 4.0f, stop);
            force -= fwd * (along > 0.0f ? b : -b);
        }
        rb->AddForceAtPosition(force, hit->point + up * wheelRadius);
    }

    // Anti-roll: lift the less compressed side of each axle toward the other.
    for (int axle = 0; axle < 2; ++axle) {
        int l = axle * 2, r = axle * 2 + 1;
        float f = (compression_[l] - compression_[r]) * antiRoll;
        if (grounded_[l]) rb->AddForceAtPosition(-up * f, t.TransformPoint(mounts[l]));
        if (grounded_[r]) rb->AddForceAtPosition(up * f, t.TransformPoint(mounts[r]));
    }

    // Upright: turn the body's up axis back toward the world's.
    Vec3 axis = glm::cross(up, Vec3(0.0f, 1.0f, 0.0f));
    float s = glm::length(axis);
    // The length is the sine of the tilt and up.y its cosine, so atan2 covers tilts beyond 90
    // degrees. Near zero length, upright or upside down, there is no axis to divide out.
    if (s > 1e-4f && uprightTorque > 0.0f) {
        float angle = std::atan2(s, up.y);
        rb->AddTorque(axis / s * (angle * uprightTorque));
    }
}

GRIYA_COMPONENT(RaycastVehicle);

}  // namespace engine
