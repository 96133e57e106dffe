/*
 * Runs an anti-roll step for the front and rear axles on every physics step. Travel measures the
 * distance below each wheel, and Stabilize turns the difference between the two sides into
 * opposite forces on the shared body.
 */
#include "world/vehicle/CarStabilizer.h"

#include "engine/base/GameObject.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

GRIYA_COMPONENT(CarStabilizer);

void CarStabilizer::Awake() {
    body_ = GetComponent<engine::Rigidbody>();
    if (!body_) body_ = GetComponentInParent<engine::Rigidbody>();
}

void CarStabilizer::FixedUpdate() {
    if (!body_ || body_->isKinematic) return;
    Stabilize(frontLeftWheel.get(), frontRightWheel.get());
    Stabilize(rearLeftWheel.get(), rearRightWheel.get());
}

bool CarStabilizer::Travel(const engine::Transform& wheel, float& travel) const {
    travel = raycastDistance;
    const engine::Vec3 down = -body_->transform().up();
    engine::Physics::RaycastAll(wheel.position(), down, raycastDistance, engine::Physics::DefaultRaycastLayers,
                                engine::QueryTriggerInteraction::Ignore, hits_);
    for (const auto& h : hits_) {
        // The ray may meet the vehicle's own colliders, which would pass for ground, so they are
        // skipped.
        if (h.collider && h.collider->attachedRigidbody() == body_.get()) continue;
        travel = h.distance;
        return true;
    }
    return false;
}

void CarStabilizer::Stabilize(engine::Transform* left, engine::Transform* right) {
    if (!left || !right) return;
    float leftTravel = 0.0f, rightTravel = 0.0f;
    const bool leftHit = Travel(*left, leftTravel);
    const bool rightHit = Travel(*right, rightTravel);
    // With travels of 0.5 left and 0.7 right, the force is 0.2 * 5000 = 1000, up on the left and
    // down on the right. A wheel with no ground counts as raycastDistance in the difference but
    // gets no push itself.
    const float force = (rightTravel - leftTravel) * antiRoll;
    if (leftHit) body_->AddForceAtPosition(left->up() * force, left->position());
    if (rightHit) body_->AddForceAtPosition(right->up() * -force, right->position());
}
