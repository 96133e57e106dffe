/*
 * Passes velocities, forces and sleep state to the Bullet body while the world simulates this
 * component, and falls back to local state otherwise. Body() makes that choice on each call:
 * without a Bullet body, velocities go to the pending fields, while forces, torques and sleep
 * requests are dropped. OnEnable registers with the world and OnDisable takes the body out again.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/base/Frame.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using bt::FromBt;
using bt::ToBt;

namespace {
// Unlike PhysicsWorld::Current(), this can return null, so teardown and plain reads do not need a
// running world.
PhysicsWorld* ExistingWorld() { return Runtime::HasCurrent() ? Runtime::Current().Find<PhysicsWorld>() : nullptr; }
btRigidBody* Body(const Rigidbody* rb) {
    auto* w = ExistingWorld();
    return w ? w->BulletBody(rb) : nullptr;
}
}  // namespace

Rigidbody::~Rigidbody() {
    // A set entry_ means the world may still refer to this object, so it must be unregistered
    // before the memory goes.
    if (entry_)
        if (auto* w = ExistingWorld()) w->Unregister(this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Current().Register(this); }

void Rigidbody::OnDisable() {
    if (auto* w = ExistingWorld()) w->Unregister(this);
}

Vec3 Rigidbody::velocity() const {
    if (auto* b = Body(this)) return FromBt(b->getLinearVelocity());
    return pendingVelocity_;
}

void Rigidbody::SetVelocity(Vec3 v) {
    if (auto* b = Body(this)) {
        b->setLinearVelocity(ToBt(v));
        // Setting a velocity does not wake a sleeping Bullet body; without this it would stay put.
        b->activate(true);
    } else {
        pendingVelocity_ = v;
    }
}

Vec3 Rigidbody::angularVelocity() const {
    if (auto* b = Body(this)) return FromBt(b->getAngularVelocity());
    return pendingAngular_;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    if (auto* b = Body(this)) {
        b->setAngularVelocity(ToBt(w));
        b->activate(true);
    } else {
        pendingAngular_ = w;
    }
}

Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }

Vec3 Rigidbody::GetPointVelocity(Vec3 p) const {
    if (auto* b = Body(this)) return FromBt(b->getVelocityInLocalPoint(ToBt(p) - b->getCenterOfMassPosition()));
    // The same sum Bullet makes, with the Transform's position as centre: a spin of (0, 2, 0) at a
    // point 1 m along +x adds (0, 0, -2).
    return pendingVelocity_ + glm::cross(pendingAngular_, p - position());
}

void Rigidbody::AddForce(Vec3 f, ForceMode mode) { AddForceAtPosition(f, position(), mode); }

void Rigidbody::AddRelativeForce(Vec3 f, ForceMode mode) { AddForce(transform().TransformDirection(f), mode); }

void Rigidbody::AddForceAtPosition(Vec3 f, Vec3 p, ForceMode mode) {
    btRigidBody* b = Body(this);
    if (!b || isKinematic) return;
    btVector3 rel = ToBt(p) - b->getCenterOfMassPosition();
    // Acceleration and VelocityChange multiply by mass so that Bullet's division cancels it: 2
    // m/s² on 4 kg becomes 8 N. An inverse mass of zero gives m = 0, and those modes then add
    // nothing.
    float m = b->getInvMass() > 0.0f ? 1.0f / b->getInvMass() : 0.0f;
    switch (mode) {
        case ForceMode::Force: b->applyForce(ToBt(f), rel); break;
        case ForceMode::Acceleration: b->applyForce(ToBt(f * m), rel); break;
        case ForceMode::Impulse: b->applyImpulse(ToBt(f), rel); break;
        case ForceMode::VelocityChange: b->applyImpulse(ToBt(f * m), rel); break;
    }
    b->activate(true);
}

void Rigidbody::AddTorque(Vec3 t, ForceMode mode) {
    btRigidBody* b = Body(this);
    if (!b || isKinematic) return;
    btVector3 bt = ToBt(t);
    switch (mode) {
        case ForceMode::Force: b->applyTorque(bt); break;
        // Inverting the inverse tensor yields the world-space inertia, which plays the part mass
        // has for linear forces.
        case ForceMode::Acceleration: b->applyTorque(b->getInvInertiaTensorWorld().inverse() * bt); break;
        case ForceMode::Impulse: b->applyTorqueImpulse(bt); break;
        case ForceMode::VelocityChange: b->applyTorqueImpulse(b->getInvInertiaTensorWorld().inverse() * bt); break;
    }
    b->activate(true);
}

void Rigidbody::AddRelativeTorque(Vec3 t, ForceMode mode) { AddTorque(transform().TransformDirection(t), mode); }

void Rigidbody::MovePosition(Vec3 p) {
    // Only a registered kinematic body travels to the pose during the next step; any other is
    // placed at once through its Transform. The null argument stands for the part not being set.
    if (entry_ && isKinematic) {
        PhysicsWorld::Current().SetMoveTarget(this, &p, nullptr);
    } else {
        transform().SetPosition(p);
    }
}

void Rigidbody::MoveRotation(Quat q) {
    if (entry_ && isKinematic) {
        PhysicsWorld::Current().SetMoveTarget(this, nullptr, &q);
    } else {
        transform().SetRotation(q);
    }
}

bool Rigidbody::IsSleeping() const {
    auto* b = Body(this);
    // A body that is not simulated counts as awake.
    return b && !b->isActive();
}

void Rigidbody::Sleep() {
    if (auto* b = Body(this)) b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (auto* b = Body(this)) b->activate(true);
}

GRIYA_COMPONENT(Rigidbody);

}  // namespace engine
